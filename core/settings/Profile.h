// One entry of one section of one INI file, read and written as text, integer or Boolean the way the
// system's private-profile calls do it. The settings, the start-up and many windows point a profile at a
// file, a section and an entry; setting those touches no file, reading and writing the entry does.
#pragma once

#include <QObject>
#include <QString>

class TProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DefaultText READ DefaultText WRITE SetDefaultText)
    Q_PROPERTY(QString Entry READ Entry WRITE SetEntry)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Section READ Section WRITE SetSection)
    Q_PROPERTY(bool State READ GetState WRITE SetState)
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(int Value READ GetValue WRITE SetValue)

  public:
    // Registered with its owner (the owner frees it); a null owner leaves it to the caller.
    explicit TProfile(QObject* owner = nullptr);

    const QString& DefaultText() const { return defaultText_; }
    void SetDefaultText(const QString& text);
    const QString& Entry() const { return entry_; }
    void SetEntry(const QString& entry);
    // "WIN.INI" at first; a name without a folder lies in the Windows folder.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName);
    const QString& Section() const { return section_; }
    void SetSection(const QString& section);

    // The entry, DefaultText when it is missing, cut to 255 characters; empty unless Section, Entry and
    // FileName are all set.
    QString GetText();
    // Writes the entry when Section, Entry and FileName are all set. False when nothing was written,
    // because one of them is empty or the file refused the write (the text is then not remembered).
    bool SetText(const QString& text);
    // "TRUE" or "YES" in any case, or exactly "1".
    bool GetState();
    bool SetState(bool value);
    // The entry as a decimal integer; otherwise 1 when it reads as true, else 0.
    int GetValue();
    bool SetValue(int value);

    // The last text read or written successfully.
    const QString& LastText() const { return lastText_; }

  private:
    bool ready() const;
    QString defaultText_;
    QString entry_;
    QString fileName_ = QStringLiteral("WIN.INI");
    QString section_;
    QString lastText_;
};

// Makes sure the INI file is on disk before another program reads it. Every write goes to disk at once
// here, so there is nothing left to do; kept because callers rely on the call.
void FlushIniFile(const QString& fileName);
