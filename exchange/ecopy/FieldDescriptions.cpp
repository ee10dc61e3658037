/*
 * Gives the fields of an open dataset their titles and places from a description table chosen by
 * view name. ApplyFieldDescriptions opens that table with the password from
 * DescriptionTablePassword, then changes matching visible fields record by record. It does not
 * lock read-only fields itself but returns their names for the caller to act on. The password
 * depends on a start value that is read from the settings file at each call.
 */
#include "exchange/ecopy/FieldDescriptions.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/settings/Profile.h"
#include "core/text/Checksum.h"
#include "platform/vcl/Dataset.h"
#include "platform/win/TextCodec.h"

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

uint32_t crcStartValue() {
    TProfile profile;
    profile.SetFileName(WorkDir + u"TALVIR.INI"_s);
    profile.SetSection(u"GtdAccess"_s);
    profile.SetEntry(u"Crc32StartValue"_s);
    bool ok = false;
    // Missing, malformed or overflowing text sets ok to false, and the routine's own start value
    // is used instead.
    const uint32_t value = profile.GetText().trimmed().toUInt(&ok, 16);
    return ok ? value : Crc32StartValue;
}

}  // namespace

QString DescriptionTablePassword(const QString& fileName) {
    // The checksum runs over bytes, so both the upper-casing and the Cp1251 encoding are part of
    // the password; changing either one yields a different password for names they affect.
    const std::string name = win::fromQString(fileName.toUpper(), win::CodePage::Cp1251);
    uint32_t crc = crcStartValue();
    Crc32Update(name.data(), crc, int(name.size()));
    // Leading zeros are kept, so a checksum of 0x1A2B gives "00001A2B".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QStringList ApplyFieldDescriptions(const QString& viewName, vcl::TableDataset& table) {
    QStringList readOnly;
    if (viewName.trimmed().isEmpty() || !table.active())
        return readOnly;
    const QString fileName = viewName.trimmed() + u".DBF"_s;
    TLTable descriptions;
    descriptions.SetNormalName(AppsDir + fileName);
    descriptions.SetSkipIfNotExist(true);
    descriptions.NeedTranslate = true;
    descriptions.SetCrypted(true);
    descriptions.Password = DescriptionTablePassword(fileName);
    descriptions.OpenMode = 2;
    if (descriptions.OpenWithRetry() != orDone)
        return readOnly;
    // Closes the table on every way out from here, including the early return below and an
    // exception from a field call.
    struct Closer {
        TLTable& t;
        ~Closer() { t.Close(); }
    } closer{descriptions};
    if (descriptions.FieldNum(u"FIELD_NAME"_s) == 0)
        return readOnly;
    const bool hasText = descriptions.FieldNum(u"OPIS"_s) != 0;
    const bool hasReadOnly = descriptions.FieldNum(u"READ_ONLY"_s) != 0;
    const bool hasPlace = descriptions.FieldNum(u"VISNUM"_s) != 0;
    for (descriptions.GoTop(); !descriptions.Eof(); descriptions.Skip()) {
        vcl::Field* field = table.findField(descriptions.GetTrimText(u"FIELD_NAME"_s));
        if (!field || !field->visible())
            continue;
        if (hasText) {
            const QString text = descriptions.GetTrimText(u"OPIS"_s).replace(u';', u' ').trimmed();
            field->setDisplayLabel(text.isEmpty() ? field->fieldName()
                                                  : field->fieldName() + u" - "_s + text);
        }
        if (hasReadOnly && descriptions.GetLogical(u"READ_ONLY"_s))
            readOnly << field->fieldName();
        // VISNUM counts from 1 and moveField from 0, so place 1 becomes index 0. Zero or a
        // negative number leaves the field where it is.
        if (hasPlace)
            if (const int place = descriptions.GetInteger(u"VISNUM"_s); place > 0)
                table.moveField(field, place - 1);
    }
    return readOnly;
}
