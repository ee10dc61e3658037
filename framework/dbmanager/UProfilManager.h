// One document-base profile (".edd") or type (".eda") file, held open for the span of one operation.
// Without an open file every key answers its default.
#pragma once

#include "platform/win/IniFile.h"

#include <QString>

#include <memory>

class TProfilManager {
  public:
    explicit TProfilManager(const QString& programFolder) : programFolder_(programFolder) {}

    // Closes the open file; opens the named one when the name is not empty.
    void SetProfilName(const QString& name);
    QString GetProfilName() const;
    QString GetDBManClassName() const;
    QString GetDocProfil() const;
    int GetDBManPicIndex() const;
    // "GridSetupDir" of [Visual] (the program's folder by default) through the alias table.
    QString GetGridSetupDir() const;

  private:
    QString root(const QString& key) const;

    QString programFolder_;
    std::unique_ptr<win::IniFile> ini_;
};
