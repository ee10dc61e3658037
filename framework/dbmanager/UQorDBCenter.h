// The document-base center: the list of bases (aliases) in its settings file, their profiles (".edd",
// each made from a type's ".eda") in the profile folder, and the packages whose manager classes the
// profiles name by "DBManClass". A package registers its manager classes by name when it loads.
#pragma once

#include "framework/dbmanager/UProfilManager.h"
#include "platform/win/IniFile.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TQorDBManager;

// Makes the manager of the base profile it is given.
using TQorDBManagerFactory = std::function<std::unique_ptr<TQorDBManager>(const QString& FileName)>;

// Class names compare without regard to case; a later registration of a name replaces the earlier.
void RegisterDBManagerClass(const QString& name, TQorDBManagerFactory factory);
void UnRegisterDBManagerClass(const QString& name);
// The factory registered under the name; none when no class has it.
const TQorDBManagerFactory* FindDBManagerClass(const QString& name);

// The manager of the class the base profile names in "DBManClass", made with the profile's file name;
// none when it names none or a class not registered. The profile manager is left closed.
std::unique_ptr<TQorDBManager> NewDBManager(TProfilManager& profiles, const QString& file);

// Registers for the span of its life (a package's static object: registered on load, withdrawn on unload).
class TQorDBManagerRegistration {
  public:
    TQorDBManagerRegistration(const QString& name, TQorDBManagerFactory factory);
    ~TQorDBManagerRegistration();
    TQorDBManagerRegistration(const TQorDBManagerRegistration&) = delete;
    TQorDBManagerRegistration& operator=(const TQorDBManagerRegistration&) = delete;

  private:
    QString name_;
};

class TQorDBCenter {
  public:
    // programFolder ends with a separator; by default the running program's folder.
    explicit TQorDBCenter(const QString& settingsFile, const QString& programFolder = QString());
    ~TQorDBCenter();
    TQorDBCenter(const TQorDBCenter&) = delete;
    TQorDBCenter& operator=(const TQorDBCenter&) = delete;

    // The program's folder and "ProfilDir", joined as they stand.
    QString GetProfilDir() const;
    QString AbstProfFileByName(const QString& type) const;
    QString ProfFileByName(const QString& base) const;
    // The types (".eda" files of the profile folder) and the bases (keys of [Aliases], in file order).
    void LoadAbstractProfiles(QStringList& list) const;
    void LoadDBAliases(QStringList& list) const;

    // None when the base has no ".edd" or its class is not registered. The caller owns the result.
    std::unique_ptr<TQorDBManager> GetDBManager(const QString& base);
    // Asks for the name and type in the add dialog and makes the base.
    bool AddAliasVisual(QString& base);
    bool AddAlias(const QString& base, const QString& type);
    bool EditAlias(const QString& base);
    void DeleteAlias(const QString& base);
    // False, with nothing changed, when the new name is refused.
    bool ReNameAlias(int position, const QString& newName);
    QString GetGridSetupDir(const QString& base);
    QString GetDocProfNameByName(const QString& base);

    QString GetCurrentAlias() const;
    void SetCurrentAlias(const QString& name);
    bool GetViewAliases() const;
    void SetViewAliases(bool on);
    int GetViewerPanelOrient() const;
    void SetViewerPanelOrient(int value);
    int GetTitleViewMode() const;
    void SetTitleViewMode(int value);

    void LoadPacks();
    void UnLoadPacks();
    void PrepareViewProfil(int& picIndex, const QString& type);
    void CheckProfil(bool& ok, QString& message, const QString& name) const;

    // The message refusing a name that cannot be a base's file name and an [Aliases] key; "" when it can.
    static QString BadAliasNameMessage(const QString& name);

    TProfilManager Profiles;
    win::IniFile Settings;
    std::vector<std::unique_ptr<QLibrary>> Packages;  // a failed load leaves its slot empty

  private:
    // The refusal of a name for a new base (except's own ".edd" and alias may be its own); "" when none.
    QString RefuseNewName(const QString& name, const QString& except = QString()) const;
    int readInit(const QString& key, int defaultValue) const;

    QString programFolder_;
};
