// The assortment editor's layout file ini_fields.ini in the user's folder: the widths in pixels of the
// editor's 18 columns under "[SIZE]" and their shown flags under "[SHOW]", one whole number a line. A file
// this run of the program had to create gives the defaults, as does a value that is no whole number.
#pragma once

#include <QList>
#include <QString>

class TMyFields;

class TMyIniFile {
  public:
    // Creates the file when it is missing; when that fails, says so and stays unusable.
    explicit TMyIniFile(const QString& folder);

    QString FileName;
    bool Ready = false;
    bool Created = false;
    QList<int> Widths;
    QList<int> Shown;

    void Load();
    void Save() const;
    void ToFields(TMyFields& fields) const;
    void FromFields(const TMyFields& fields);
};
