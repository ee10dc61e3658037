// The per-user registry: keys of text values, kept in one UTF-8 INI file in the user's config folder
// (registry.ini), one section per key named by its root and path ("HKEY_CURRENT_USER\SOFTWARE\..."),
// one entry per value. Key paths and value names match without regard to case, as in the registry; a key
// exists when its section does, even with no values. Values keep leading and trailing blanks and quotes
// (they are quoted in the file when they have them). The system's programs share the store, so its
// folder is the same for all of them. Also holds this machine's own settings: the drive map and the
// Windows folder.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace win {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// $XDG_CONFIG_HOME/talv_zrn (or ~/.config/talv_zrn): the user's config folder of the whole system.
QString configFolder();
QString registryStorePath();

// The key whose values map drive letters ("C") to folders, and the key holding the Windows folder.
inline QString driveMapKey() {
    return QStringLiteral("Platform\\Drives");
}
inline QString windowsFolderKey() {
    return QStringLiteral("Platform");
}

// Errors of reading the store read as absent; writes throw IniError.
class Registry {
  public:
    static bool keyExists(RegistryRoot root, const QString& key);
    static void createKey(RegistryRoot root, const QString& key);
    // The key and every key under it.
    static void deleteKey(RegistryRoot root, const QString& key);
    static std::optional<QString> readString(RegistryRoot root, const QString& key, const QString& name);
    static void writeString(RegistryRoot root, const QString& key, const QString& name, const QString& value);
    static void deleteValue(RegistryRoot root, const QString& key, const QString& name);
    static QStringList valueNames(RegistryRoot root, const QString& key);
    // The names of the keys directly under key.
    static QStringList subKeys(RegistryRoot root, const QString& key);
};

// An INI file kept in the registry under one key: a section is a sub-key of it, an entry a value.
class RegistryIniFile {
  public:
    RegistryIniFile(RegistryRoot root, const QString& key) : root_(root), key_(key) {}

    const QString& key() const { return key_; }
    QString readString(const QString& section, const QString& ident, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& ident, const QString& value);
    // The value as a decimal integer; defaultValue when absent or no integer.
    int readInteger(const QString& section, const QString& ident, int defaultValue) const;
    void writeInteger(const QString& section, const QString& ident, int value);
    // "0" is false, any other integer true; defaultValue when absent or no integer.
    bool readBool(const QString& section, const QString& ident, bool defaultValue) const;
    void writeBool(const QString& section, const QString& ident, bool value);
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& ident) const;
    QStringList readSection(const QString& section) const;        // value names
    QStringList readSectionValues(const QString& section) const;  // "name=value" lines
    // The section's key and the keys under it.
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& ident);

  private:
    QString sectionKey(const QString& section) const;
    RegistryRoot root_;
    QString key_;
};

}  // namespace win
