// INI files read and written the way Windows' private-profile calls do it, because the settings files are
// shared with the system's other programs and edited by hand: sections and keys match without regard to
// case, the first occurrence wins, values come back trimmed and without one pair of enclosing quotes, an
// empty value is not an absent key. Every write goes straight to disk (read, change, write a temporary
// file, rename) under a lock on the folder, so other programs see it at once and a failed write leaves the
// old file; comments, blank lines, unknown lines and the order of everything stay as they were. Files are
// Windows-1251 with CRLF line ends unless UTF-8 is asked for.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace win {

// A write that could not be done; the file is left as it was. The message is UTF-8.
class IniError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IniFile {
  public:
    enum class Encoding { Cp1251, Utf8 };

    // fileName is a stored path; a bare name (no folder) lies in the Windows folder (windowsFolder()).
    explicit IniFile(const QString& fileName, Encoding encoding = Encoding::Cp1251);

    // The real path the file lives at.
    const QString& path() const { return path_; }
    bool exists() const;

    // The value as Windows reads it; nullopt when the section or the key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value, or defaultValue without its trailing blanks when the key is absent.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool sectionExists(const QString& section) const;
    // Section names in file order; duplicates (by case-insensitive name) once.
    QStringList sections() const;
    // The keys of the section's key lines, in order.
    QStringList keys(const QString& section) const;
    // Every key line of the section as key and value (as read), in order.
    QList<QPair<QString, QString>> entries(const QString& section) const;

    // Replaces the key's value in place, or adds the key after the section's last key, or adds the
    // section at the end of the file after a blank line. The value is written as given.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Adds an empty section at the end when the file lacks it.
    void addSection(const QString& section);
    // Removes the key's line; nothing when it is absent.
    void deleteKey(const QString& section, const QString& key);
    // Removes the section's header and every line up to the next section; nothing when it is absent.
    void eraseSection(const QString& section);
    // Nothing is cached, so there is nothing to write; kept for the callers that ask for it.
    void flush() {}

  private:
    QString path_;
    Encoding encoding_;
};

// The folder that stands for the Windows folder: a bare INI file name lies there. Set in the registry
// store (key windowsFolderKey(), value "Folder"); by default the user's config folder (configFolder()).
QString windowsFolder();

}  // namespace win
