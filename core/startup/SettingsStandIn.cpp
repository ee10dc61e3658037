/*
 * Keeps one process-wide settings object and moves its three texts between memory and TALVIR.INI
 * in the work folder. CreateSettings fills in defaults, Load replaces them with the stored values,
 * and destruction writes them back if Load ever finished. WorkDir must be fixed before Load or
 * Save, because both build the file name from it.
 */
#include "core/startup/SettingsStandIn.h"

#include "core/base/ProgramPaths.h"
#include "core/text/PathText.h"
#include "platform/win/IniFile.h"

namespace {

const QString kGlobals = QStringLiteral("GtdGlobals");

std::unique_ptr<TSettings>& instance() {
    static std::unique_ptr<TSettings> settings;
    return settings;
}

bool unset(const QString& text) {
    return text.isEmpty() || text == QLatin1String("none");
}

// A text setting: the stored text; an emptied one ("none" or blank, key present) stays as it is; a
// missing key gets the default written and takes it.
QString loadText(win::IniFile& ini, const QString& section, const QString& key, const QString& defaultValue) {
    if (const std::optional<QString> stored = ini.value(section, key))
        return *stored;
    ini.writeString(section, key, defaultValue);
    return defaultValue;
}

}  // namespace

TSettings* Settings() {
    return instance().get();
}

void CreateSettings() {
    instance() = std::make_unique<TSettings>();
}

void DestroySettings() {
    instance().reset();
}

TSettings::TSettings() {
    SetDefaults();
}

TSettings::~TSettings() {
    // Without a finished Load the members are only defaults, and saving them would overwrite the
    // user's stored values.
    if (loaded_)
        Save();
}

void TSettings::SetDefaults() {
    ArchDir.clear();
    SharedDir = WorkDir;
    AplFont = QStringLiteral("Arial Cyr");
    refreshSharedFolder();
}

void TSettings::refreshSharedFolder() {
    SharedFolderPath = AddBackslash(SharedDir);
}

void TSettings::Load() {
    FileName = AddBackslash(WorkDir) + QStringLiteral("TALVIR.INI");
    win::IniFile ini(FileName);
    const QString formSettings = QStringLiteral("FormSettings");
    const QString xy = QStringLiteral("XYValues");
    // Stricter than loadText: a key that is present but blank or "none" is also replaced, here by
    // "7,5".
    if (unset(ini.readString(formSettings, xy, QString()).trimmed()))
        ini.writeString(formSettings, xy, QStringLiteral("7,5"));
    ArchDir = loadText(ini, kGlobals, QStringLiteral("ArchDir"), QString());
    SharedDir = loadText(ini, kGlobals, QStringLiteral("SharedDir"), WorkDir);
    AplFont = loadText(ini, kGlobals, QStringLiteral("AplFont"), QStringLiteral("Arial Cyr"));
    // SharedFolderPath is derived from SharedDir, so it has to be refreshed after each change of
    // that member.
    refreshSharedFolder();
    loaded_ = true;
}

void TSettings::Save() {
    FileName = AddBackslash(WorkDir) + QStringLiteral("TALVIR.INI");
    win::IniFile ini(FileName);
    ini.writeString(kGlobals, QStringLiteral("ArchDir"), ArchDir.trimmed());
    ini.writeString(kGlobals, QStringLiteral("SharedDir"), SharedDir.trimmed());
    ini.writeString(kGlobals, QStringLiteral("AplFont"), AplFont.trimmed());
    if (ini.sectionExists(QStringLiteral("ZIP")))
        ini.eraseSection(QStringLiteral("ZIP"));
    refreshSharedFolder();
}
