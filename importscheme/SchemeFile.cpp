// The scheme's file: written in the text form, read as text or, failing that, as the older binary
// resource form; a file that is neither leaves the scheme emptied.
#include "importscheme/ComponentStream.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/ObjectText.h"
#include "importscheme/ResourceFile.h"
#include "importscheme/SchemeStream.h"
#include "platform/win/FileOps.h"

#include <QFile>

void TImportSchema::SaveToFile(const QString& fileName, bool textForm) const {
    if (fileName.isEmpty())
        return;
    const std::string binary = SchemeToBinary(*this);
    const std::string bytes =
        textForm ? SchemeToText(binary) : ComponentResourceFile("TImportSchema", binary);
    win::replaceFile(QFile::encodeName(fileName).toStdString(), bytes);
}

void TImportSchema::LoadFromFile(const QString& fileName) {
    if (fileName.isEmpty())
        return;
    std::optional<std::string> bytes;
    try {
        bytes = win::readFileIfExists(QFile::encodeName(fileName).toStdString());
    } catch (const std::exception&) {
    }
    bool loaded = false;
    if (bytes) {
        try {
            ReadSchemeBinary(ObjectTextToBinary(*bytes), *this);
            loaded = true;
        } catch (const std::exception&) {
        }
        if (!loaded) {
            try {
                ReadSchemeBinary(ComponentResourceData(*bytes), *this);
                loaded = true;
            } catch (const std::exception&) {
            }
        }
    }
    if (!loaded) {
        areas_.Clear();
        ResetUnassigned();
        throw rtl::Exception(QStringLiteral("Файл схемы имеет несовместимый формат."));
    }
}
