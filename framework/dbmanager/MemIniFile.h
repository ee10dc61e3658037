// The class library's memory INI file: the whole file read into memory at once, changed there, and
// written back whole when asked. Sections match without regard to case; inside a section every key line
// is kept in file order with its own value, duplicates included, so a file with the keys "A" and "a"
// reads back both. Lines that are no key lines (comments, text without "=") stay where they stood.
// The file is Windows-1251; writing goes through a temporary file and a rename, so a failed write
// leaves the old file.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

class TMemIniFile {
  public:
    // The file name as given (a stored path); a missing file reads as empty.
    explicit TMemIniFile(const QString& fileName);
    virtual ~TMemIniFile() = default;

    const QString& FileName() const { return fileName_; }

    bool SectionExists(const QString& section) const;
    QStringList ReadSections() const;
    // The keys of the section's key lines, in file order, duplicates kept.
    QStringList ReadSection(const QString& section) const;
    // Every key line of the section as key and its own value, in file order.
    QList<QPair<QString, QString>> ReadSectionLines(const QString& section) const;
    // The value of the first line of the key (letter case ignored), or the default.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // The first line of the key takes the value; without one a line is appended to the section (the
    // section is added at the end when missing).
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Always a new line at the end of the section.
    void AppendString(const QString& section, const QString& key, const QString& value);
    // Removes every key line of the section; its other lines stay.
    void ClearKeys(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

    // Writes the whole file. Failures raise win::FileError.
    void UpdateFile() const;

  private:
    struct Line {
        bool isKey = false;
        QString key;
        QString value;
        QString raw;  // the line as read, for lines that are no key lines
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section* find(const QString& section) const;
    Section& findOrAdd(const QString& section);
    void parse(const QString& text);

    QString fileName_;
    std::vector<Line> head_;  // lines before the first section
    std::vector<Section> sections_;
};
