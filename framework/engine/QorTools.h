// The parts of the framework's tools library the engine calls, as our own: the INI object the INI driver
// works through (over win::IniFile; its name expander gives the text unchanged) and the templates the
// string-list commands fill. A template marks a parameter as %NAME% (letters, digits and "_"); the
// parameters are a list of name=value lines, names matched by the framework's name comparison. A
// parameter the list does not hold stays as it is.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/win/IniFile.h"

#include <QString>
#include <QStringList>

class TIni {
  public:
    // A stored file name; a bare name lies in the Windows folder, as with the system's profile calls.
    explicit TIni(const QString& fileName);

    const QString& FileName() const { return fileName_; }
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // win::IniError when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section);
    QStringList ReadSection(const QString& section) const;        // the key names
    QStringList ReadSectionValues(const QString& section) const;  // the key=value lines
    QString ParseName(const QString& text) const { return text; }

  private:
    QString fileName_;
    win::IniFile file_;
};

// Every line of lines filled from the parameters.
void ReplaceShablon(rtl::StringList& lines, const rtl::StringList& params);
QString ReplaceString(const QString& text, const rtl::StringList& params);
// The parameter names of the template, each once, in the order of first use.
QStringList GetShablonParams(const rtl::StringList& lines);
