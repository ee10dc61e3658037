/*
 * Turns setting items into mirror rows and reaches INI keys by explicit section and name. The key
 * functions take only the file name from the profile, so its current section and entry stay as
 * they were.
 */
#include "core/settings/SetGroupsCommon.h"

#include "core/settings/Profile.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/IniFile.h"

bool SettingsChanged = false;

QString MirrorChoiceText(const QString& value) {
    if (value == u"1")
        return QStringLiteral("да1");
    if (value == u"2")
        return QStringLiteral("да2");
    return QStringLiteral("нет");
}

void WriteMirrorFlags(TMirrorTable& table, std::initializer_list<TBoolean*> items) {
    for (TBoolean* item : items)
        item->WriteMirror(table);
}

void WriteMirrorText(TMirrorTable& table, const TString& item) {
    WriteMirrorRow(table, item.MirrorRecord, item.Value, item.Key);
}

void WriteMirrorVersionDate(TMirrorTable& table, const TString& item) {
    const double date = item.GetAsFloat();
    // Zero stands for a version without a date and is caught here, since formatDateTime would
    // otherwise print it as a day.
    const QString text = date != 0 ? rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), date) : QString();
    WriteMirrorRow(table, item.MirrorRecord, text, item.Key);
}

bool ProfileKeyExists(const TProfile& profile, const QString& section, const QString& key) {
    // Tells a missing key from a present one, which readString cannot do because it answers with
    // the default.
    return win::IniFile(profile.FileName()).value(section, key).has_value();
}

QString ProfileReadString(const TProfile& profile, const QString& section, const QString& key,
                          const QString& defaultValue) {
    return win::IniFile(profile.FileName()).readString(section, key, defaultValue);
}

void DeleteObsoleteKey(const TProfile& profile, const QString& section, const QString& key) {
    try {
        // Only IniError is swallowed; other exceptions still reach the caller.
        win::IniFile(profile.FileName()).deleteKey(section, key);
    } catch (const win::IniError&) {
    }
}
