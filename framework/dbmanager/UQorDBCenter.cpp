/*
 * Keeps the list of document bases, where a base is a key in the settings file's alias section
 * plus a ".edd" file in the profile folder, so adding, renaming and deleting have to change both.
 * Packages are loaded by the constructor and register manager factories by class name; opening a
 * base reads the class name from its profile and calls the matching factory. The profile reads
 * share the one Profiles object: each opens it on a file, takes what it needs and closes it with
 * an empty name. The view settings go straight to the settings file and are not cached here.
 */
#include "framework/dbmanager/UQorDBCenter.h"

#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrPackage.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/FAddAlias.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

const QString kCenterInit = QStringLiteral("Init");
const QString kCenterAliases = QStringLiteral("Aliases");

// The map is made on first use, so a registration object built during static initialisation or
// while a package loads finds it ready, whatever the order of initialisation.
std::map<QString, TQorDBManagerFactory>& managerClasses() {
    static std::map<QString, TQorDBManagerFactory> classes;
    return classes;
}

void warnCenter(const QString& text) {
    rtl::ask(rtl::DlgKind::Warning, QString(), text, rtl::mbOK);
}

QString duplicateMessage(const QString& name) {
    return QStringLiteral("База документов с именем ") + name + QStringLiteral(" уже есть");
}

}  // namespace

void RegisterDBManagerClass(const QString& name, TQorDBManagerFactory factory) {
    managerClasses()[name.toUpper()] = std::move(factory);
}

void UnRegisterDBManagerClass(const QString& name) {
    managerClasses().erase(name.toUpper());
}

// The pointer leads into the map itself, so it holds only until the name is unregistered. Use it
// at once rather than keeping it past a package unload.
const TQorDBManagerFactory* FindDBManagerClass(const QString& name) {
    const auto found = managerClasses().find(name.toUpper());
    return found == managerClasses().end() ? nullptr : &found->second;
}

TQorDBManagerRegistration::TQorDBManagerRegistration(const QString& name, TQorDBManagerFactory factory)
    : name_(name) {
    RegisterDBManagerClass(name, std::move(factory));
}

TQorDBManagerRegistration::~TQorDBManagerRegistration() {
    UnRegisterDBManagerClass(name_);
}

// Profiles is declared before programFolder_ and so is initialised first; that is why the folder
// is worked out from the parameter twice instead of being read from the member. The packages are
// loaded in the body because LoadPacks reads their names from Settings.
TQorDBCenter::TQorDBCenter(const QString& settingsFile, const QString& programFolder)
    : Profiles(programFolder.isEmpty() ? qOrGetModulePath() : programFolder),
      Settings(settingsFile),
      programFolder_(programFolder.isEmpty() ? qOrGetModulePath() : programFolder) {
    LoadPacks();
}

TQorDBCenter::~TQorDBCenter() {
    UnLoadPacks();
}

// No separator is added between the two parts: "C:\App\" and the default "Profiles" give
// "C:\App\Profiles".
QString TQorDBCenter::GetProfilDir() const {
    return programFolder_ +
           Settings.readString(kCenterInit, QStringLiteral("ProfilDir"), QStringLiteral("Profiles"));
}

QString TQorDBCenter::AbstProfFileByName(const QString& type) const {
    return GetProfilDir() + u'\\' + type + QStringLiteral(".eda");
}

QString TQorDBCenter::ProfFileByName(const QString& base) const {
    return GetProfilDir() + u'\\' + base + QStringLiteral(".edd");
}

void TQorDBCenter::LoadAbstractProfiles(QStringList& list) const {
    const QDir dir(dbpaths::realPath(GetProfilDir()));
    // completeBaseName cuts only the last suffix, so "a.b.eda" is listed as "a.b" and
    // AbstProfFileByName leads back to the same file. Names are appended; the caller's list is not
    // cleared.
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.eda")}, QDir::Files, QDir::Name))
        list << info.completeBaseName();
}

void TQorDBCenter::LoadDBAliases(QStringList& list) const {
    list << Settings.keys(kCenterAliases);
}

std::unique_ptr<TQorDBManager> TQorDBCenter::GetDBManager(const QString& base) {
    const QString file = ProfFileByName(base);
    if (!dbpaths::fileExists(file))
        return nullptr;
    return NewDBManager(Profiles, file);
}

std::unique_ptr<TQorDBManager> NewDBManager(TProfilManager& profiles, const QString& file) {
    // The profile stays open until the factory has returned. The class name is looked up only when
    // it is not empty, and both an empty and an unknown name leave the manager null.
    profiles.SetProfilName(file);
    const QString className = profiles.GetDBManClassName();
    std::unique_ptr<TQorDBManager> manager;
    if (const TQorDBManagerFactory* factory = className.isEmpty() ? nullptr : FindDBManagerClass(className))
        manager = (*factory)(file);
    profiles.SetProfilName(QString());
    return manager;
}

QString TQorDBCenter::BadAliasNameMessage(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Не задано имя профиля");
    // A slash, a colon or ".." could lead the file name out of the profile folder, and "=" would
    // end the key early in the settings file. A single dot passes, so "base.v1" is accepted.
    static const QStringList forbidden{QStringLiteral("\\"), QStringLiteral("/"), QStringLiteral(":"),
                                       QStringLiteral(".."), QStringLiteral("=")};
    // A leading "[" or ";" would make the line read as a section header or a comment. The trimmed
    // name is tested, so leading spaces do not hide them: " ;x" is refused too.
    bool bad = trimmed.startsWith(u'[') || trimmed.startsWith(u';');
    for (const QString& part : forbidden)
        bad = bad || name.contains(part);
    return bad ? QStringLiteral("Недопустимое имя базы документов ") + name : QString();
}

QString TQorDBCenter::RefuseNewName(const QString& name, const QString& except) const {
    const QString bad = BadAliasNameMessage(name);
    if (!bad.isEmpty())
        return bad;
    // Must come before the search for duplicates, which would find the base itself: renaming
    // "Docs" to "docs" is allowed because except is "Docs". The character check above still
    // applies to such a name.
    const bool itself = !except.isEmpty() && name.compare(except, Qt::CaseInsensitive) == 0;
    if (itself)
        return QString();
    // Either trace of a base blocks the name: an alias whose file is gone, or a ".edd" that no
    // alias lists.
    if (Settings.keys(kCenterAliases).contains(name, Qt::CaseInsensitive) ||
        dbpaths::fileExists(ProfFileByName(name)))
        return duplicateMessage(name);
    return QString();
}

// Makes the profile from the type's template, lists the alias, then runs the new manager's Setup.
// If no manager can be made or Setup returns false, DeleteAlias takes back both the file and the
// key, so a base stays listed only after a successful Setup.
bool TQorDBCenter::AddAlias(const QString& base, const QString& type) {
    const QString refused = RefuseNewName(base);
    if (!refused.isEmpty()) {
        warnCenter(refused);
        return false;
    }
    // QFile::copy does not overwrite, and RefuseNewName has just found the target absent. A copy
    // that fails shows up below, where GetDBManager finds no ".edd" and returns null.
    QFile::copy(dbpaths::realPath(AbstProfFileByName(type)), dbpaths::realPath(ProfFileByName(base)));
    Settings.writeString(kCenterAliases, base, QString());
    bool result = false;
    if (std::unique_ptr<TQorDBManager> manager = GetDBManager(base)) {
        result = manager->Setup();
        if (!result)
            DeleteAlias(base);
    } else {
        DeleteAlias(base);
        // The first letter is the Latin O, as the message has always been written.
        warnCenter(QStringLiteral("Oшибка при создании банка данных"));
    }
    return result;
}

// Unlike AddAlias, a false Setup here removes nothing, since the base existed before. False also
// means that no manager could be made.
bool TQorDBCenter::EditAlias(const QString& base) {
    std::unique_ptr<TQorDBManager> manager = GetDBManager(base);
    return manager && manager->Setup();
}

// Removes only the profile file and the list entry; the folders and tables of the base are not
// touched. A file already gone does not stop the key from being deleted.
void TQorDBCenter::DeleteAlias(const QString& base) {
    QFile::remove(dbpaths::realPath(ProfFileByName(base)));
    Settings.deleteKey(kCenterAliases, base);
}

bool TQorDBCenter::ReNameAlias(int position, const QString& newName) {
    // The position counts the keys in settings order, the same order LoadDBAliases gives.
    QStringList aliases = Settings.keys(kCenterAliases);
    if (position < 0 || position >= aliases.size())
        return false;
    const QString oldName = aliases[position];
    const QString refused = RefuseNewName(newName, oldName);
    if (!refused.isEmpty()) {
        warnCenter(refused);
        return false;
    }
    const QString oldFile = dbpaths::realPath(ProfFileByName(oldName));
    // A new name that differs only in case may resolve to the same file, which then stays as it is.
    const QString newFile = dbpaths::realPath(ProfFileByName(newName));
    // The file is renamed before the list is touched, so a failed rename leaves the aliases as
    // they were. When the old file does not exist, only the alias changes.
    if (QFile::exists(oldFile) && newFile != oldFile && !QFile::rename(oldFile, newFile))
        return false;
    aliases[position] = newName;
    // The whole section is written anew so that the renamed base keeps its place: A, B, C with
    // position 1 renamed to X becomes A, X, C.
    Settings.eraseSection(kCenterAliases);
    Settings.addSection(kCenterAliases);
    for (const QString& alias : aliases)
        Settings.writeString(kCenterAliases, alias, QString());
    return true;
}

// A base without a profile file falls back to the program folder. Otherwise the folder named by
// the profile is created with any missing parents; mkpath also succeeds when it already exists.
QString TQorDBCenter::GetGridSetupDir(const QString& base) {
    QString dir = programFolder_;
    const QString file = ProfFileByName(base);
    if (dbpaths::fileExists(file)) {
        Profiles.SetProfilName(file);
        dir = Profiles.GetGridSetupDir();
        QDir().mkpath(dbpaths::realPath(dir));
        Profiles.SetProfilName(QString());
    }
    return dir;
}

QString TQorDBCenter::GetDocProfNameByName(const QString& base) {
    const QString file = ProfFileByName(base);
    if (!dbpaths::fileExists(file))
        return QString();
    Profiles.SetProfilName(file);
    const QString name = Profiles.GetDocProfil();
    Profiles.SetProfilName(QString());
    return name;
}

// A missing, empty or non-numeric value gives the default, while a stored "0" is a real value. So
// ViewAliases, whose default is 1, is off only when the file holds a number equal to zero.
int TQorDBCenter::readInit(const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = Settings.readString(kCenterInit, key, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

QString TQorDBCenter::GetCurrentAlias() const {
    return Settings.readString(kCenterInit, QStringLiteral("CurAlias"), QString());
}

void TQorDBCenter::SetCurrentAlias(const QString& name) {
    Settings.writeString(kCenterInit, QStringLiteral("CurAlias"), name);
}

bool TQorDBCenter::GetViewAliases() const {
    return readInit(QStringLiteral("ViewAliases"), 1) != 0;
}

void TQorDBCenter::SetViewAliases(bool on) {
    Settings.writeString(kCenterInit, QStringLiteral("ViewAliases"),
                         on ? QStringLiteral("1") : QStringLiteral("0"));
}

int TQorDBCenter::GetViewerPanelOrient() const {
    return readInit(QStringLiteral("PanelDiv"), 0);
}

void TQorDBCenter::SetViewerPanelOrient(int value) {
    Settings.writeString(kCenterInit, QStringLiteral("PanelDiv"), QString::number(value));
}

int TQorDBCenter::GetTitleViewMode() const {
    return readInit(QStringLiteral("TitleViewMode"), 0);
}

void TQorDBCenter::SetTitleViewMode(int value) {
    Settings.writeString(kCenterInit, QStringLiteral("TitleViewMode"), QString::number(value));
}

void TQorDBCenter::LoadPacks() {
    for (const QString& name : Settings.keys(QStringLiteral("DBPacks"))) {
        // The slot is added before the load is tried, so Packages keeps one entry per listed name,
        // in the same order, even where a package has no file or fails to load.
        Packages.emplace_back();
        const QString file = qOrPackageFile(name);
        if (file.isEmpty())
            continue;
        auto library = std::make_unique<QLibrary>(file);
        if (library->load())
            Packages.back() = std::move(library);
    }
}

// The unload is explicit because destroying a QLibrary does not unload its library. Unloading runs
// the packages' static destructors, which withdraw their registered classes, so managers made by
// those classes must be gone by then.
void TQorDBCenter::UnLoadPacks() {
    for (std::unique_ptr<QLibrary>& package : Packages)
        if (package)
            package->unload();
    Packages.clear();
}

void TQorDBCenter::PrepareViewProfil(int& picIndex, const QString& type) {
    Profiles.SetProfilName(AbstProfFileByName(type));
    picIndex = Profiles.GetDBManPicIndex();
    Profiles.SetProfilName(QString());
}

// Writes ok and message only when the alias is taken; for a free name both keep what the caller
// put in them.
void TQorDBCenter::CheckProfil(bool& ok, QString& message, const QString& name) const {
    if (Settings.keys(kCenterAliases).contains(name, Qt::CaseInsensitive)) {
        message = duplicateMessage(name);
        ok = false;
    }
}

bool TQorDBCenter::AddAliasVisual(QString& base) {
    TAddAliasForm form;
    QStringList types;
    LoadAbstractProfiles(types);
    form.OnPrepareProfil = [this](int& picIndex, const QString& type) { PrepareViewProfil(picIndex, type); };
    form.OnCheckProfil = [this](bool& ok, QString& message, const QString& name) {
        CheckProfil(ok, message, name);
        // The name becomes a file name and a key: refused here before anything is made of it.
        if (ok) {
            message = RefuseNewName(name);
            ok = message.isEmpty();
        }
    };
    form.SetUp(types);
    vcl::DialogRecord record;
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.buttons = QStringList{QStringLiteral("Применить"), QStringLiteral("Отмена")};
    if (vcl::execDialog(form, record) != QDialog::Accepted)
        return false;
    const QString name = form.GetProfilName();
    // AddAlias checks the name again and undoes its own work on failure, so base is assigned only
    // for a base that was really made.
    if (!AddAlias(name, form.GetAbstractProfilName()))
        return false;
    base = name;
    return true;
}
