/*
 * Reads the settings of one profile file at a time. SetProfilName swaps the open file, and the
 * getters read from it at each call, those of the Root section through root(). With no file open
 * they give an empty string, 0 or the program folder.
 */
#include "framework/dbmanager/UProfilManager.h"

#include "framework/dbmanager/DbPaths.h"

void TProfilManager::SetProfilName(const QString& name) {
    ini_.reset();
    if (!name.isEmpty())
        ini_ = std::make_unique<win::IniFile>(name);
}

QString TProfilManager::GetProfilName() const {
    return ini_ ? ini_->path() : QString();
}

QString TProfilManager::root(const QString& key) const {
    return ini_ ? ini_->readString(QStringLiteral("Root"), key, QString()) : QString();
}

QString TProfilManager::GetDBManClassName() const {
    return root(QStringLiteral("DBManClass"));
}

QString TProfilManager::GetDocProfil() const {
    return root(QStringLiteral("DocProfil"));
}

int TProfilManager::GetDBManPicIndex() const {
    bool ok = false;
    // " 7 " is trimmed and gives 7, while an empty or non-numeric text fails the conversion and
    // gives 0.
    const int index = root(QStringLiteral("DBManPicIndex")).trimmed().toInt(&ok);
    return ok ? index : 0;
}

QString TProfilManager::GetGridSetupDir() const {
    if (!ini_)
        return programFolder_;
    return dbpaths::resolveAliased(
        ini_->readString(QStringLiteral("Visual"), QStringLiteral("GridSetupDir"), programFolder_));
}
