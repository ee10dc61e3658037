/*
 * Packs a conversion request into a fixed byte block and passes it to an outside library.
 * MakeConvertBlock builds the bytes, CallConvertExt checks their size and hands over a copy, and
 * LoadConvertDll makes the start-up call, which takes no block. Both calls go through callEntry,
 * which loads and unloads the library around the one entry.
 */
#include "archive/ConvertDll.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"

#include <QLibrary>

#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using TInitConvert = uint8_t (*)();
using TConvertExt = uint8_t (*)(unsigned char*);

void putText(QByteArray& block, int offset, const QString& text, const QString& what) {
    const std::string bytes = win::fromUtf8(text.toStdString(), win::CodePage::Cp1251);
    // The limit counts Windows-1251 bytes, because the length has to fit the single byte that
    // leads the slot.
    if (bytes.size() > 255)
        throw rtl::Exception(
            u"Слишком длинное значение (%1 байт, допустимо 255): %2"_s.arg(bytes.size()).arg(what));
    block[offset] = static_cast<char>(bytes.size());
    std::memcpy(block.data() + offset + 1, bytes.data(), bytes.size());
}

// Runs one entry of the library, loaded for this call alone; false when it is not there or raised.
template <typename Call>
bool callEntry(const char* entry, Call call) {
    QLibrary library(ConvertDllPath());
    if (!library.load())
        return false;
    uint8_t result = 0;
    bool done = false;
    if (QFunctionPointer function = library.resolve(entry)) {
        try {
            result = call(function);
            done = true;
        } catch (...) {
            // QLibrary's destructor does not unload, so the exception is stopped here to let the
            // unload below run.
            done = false;
        }
    }
    library.unload();
    return done && result != 0;
}

}  // namespace

QByteArray MakeConvertBlock(const TConvertBlock& block) {
    QByteArray bytes(ConvertBlockSize, '\0');
    bytes[0] = static_cast<char>(block.Kind);
    // A slot is one length byte and up to 255 text bytes, so the last one, at 1793, ends exactly
    // at 2049. Bytes 1 to 256 and 1025 to 1280 stay zero.
    putText(bytes, 257, block.ArchiveFolder, u"каталог архива"_s);
    putText(bytes, 513, block.DbfFolder, u"каталог справочников"_s);
    putText(bytes, 769, block.WorkFolder, u"рабочий каталог"_s);
    putText(bytes, 1281, block.SourceFolder, u"каталог файлов"_s);
    putText(bytes, 1537, block.SharedFolder, u"общий каталог"_s);
    putText(bytes, 1793, block.Files, u"список файлов"_s);
    return bytes;
}

QString ConvertDllPath() {
    return RealPath(ProgramDir + u"RECAST32.so"_s);
}

bool LoadConvertDll() {
    return callEntry("INIT_CONVERT_DLL",
                     [](QFunctionPointer f) { return reinterpret_cast<TInitConvert>(f)(); });
}

bool CallConvertExt(const QByteArray& block) {
    if (block.size() != ConvertBlockSize)
        return false;
    std::vector<unsigned char> copy(block.begin(), block.end());
    return callEntry("CONVERT_EXT",
                     [&copy](QFunctionPointer f) { return reinterpret_cast<TConvertExt>(f)(copy.data()); });
}
