// What the setting groups share beyond the item kinds: making boolean items, writing mirror rows in the
// mirror's forms, and reaching keys of the settings file that no item holds (obsolete keys of older files).
#pragma once

#include "core/settings/SettingItems.h"

#include <initializer_list>

// Set when a load or normalisation changed settings, so the container saves them at once; cleared by the
// container's save.
extern bool SettingsChanged;

// A boolean item registered with its group, which frees it.
inline TBoolean* NewFlag(QObject* group) {
    return new TBoolean(group);
}

// "да1" for "1", "да2" for "2", otherwise "нет": the mirror's form of a three-way choice.
QString MirrorChoiceText(const QString& value);
void WriteMirrorFlags(TMirrorTable& table, std::initializer_list<TBoolean*> items);
void WriteMirrorText(TMirrorTable& table, const TString& item);
// A version item as the date in it, "DD.MM.YYYY"; a version without a date leaves the row blank.
void WriteMirrorVersionDate(TMirrorTable& table, const TString& item);

// Keys of the profile's file, whatever section and entry the profile points at.
bool ProfileKeyExists(const TProfile& profile, const QString& section, const QString& key);
QString ProfileReadString(const TProfile& profile, const QString& section, const QString& key,
                          const QString& defaultValue);
// An obsolete key goes; a file that refuses the change keeps it, which harms nothing, so the load goes on.
void DeleteObsoleteKey(const TProfile& profile, const QString& section, const QString& key);
