/*
 * Opens the document profile that a base file names, and turns its query definitions into lists of
 * tables. PrepareDB checks which defined tables and indexes exist and keeps the found ones as
 * templates; GetQorTables then builds a new, independent list from those templates on each call,
 * so PrepareDB has to run first. Templates and tables hold plain pointers to the profile's
 * definitions, which ties their use to the life of the loaded profile. The table and index classes
 * here give the common behaviour, and concrete managers supply the datasets and presence tests.
 */
#include "framework/dbmanager/UQorDBManager.h"

#include "framework/dbmanager/DbPaths.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/win/IniFile.h"

#include <map>

// --------------------------------------------------------------------------------------- manager

namespace {

// The live managers by the id scripts are given.
std::map<int, TQorDBManager*>& liveManagers() {
    static std::map<int, TQorDBManager*> managers;
    return managers;
}

}  // namespace

// Handles start at 1 and are not reused, so a script holding the handle of a destroyed manager
// gets null from FindByHandle rather than some later manager.
TQorDBManager::TQorDBManager(const QString& FileName) : BaseFileName(FileName) {
    static int last = 0;
    handle_ = ++last;
    liveManagers().emplace(handle_, this);
    LoadDocProfil();
}

TQorDBManager::~TQorDBManager() {
    liveManagers().erase(handle_);
    DestroyProfilObj();
}

TQorDBManager* TQorDBManager::FindByHandle(int handle) {
    const auto it = liveManagers().find(handle);
    return it == liveManagers().end() ? nullptr : it->second;
}

void TQorDBManager::showMessage(const QString& text) const {
    rtl::ask(rtl::DlgKind::Warning, QString(), text, rtl::mbOK);
}

// Folder and name are joined without a separator, so a ProfilDir value must end with its own;
// without that key the base file's folder is used. If the profile is not found, the manager still
// exists but with no definitions, which is why QueryDefs is tested for null before use.
void TQorDBManager::LoadDocProfil() {
    const win::IniFile ini(BaseFileName);
    const QString profilDir =
        ini.readString(QStringLiteral("Root"), QStringLiteral("ProfilDir"), dbpaths::folderOf(BaseFileName));
    const QString docProfil = ini.readString(QStringLiteral("Root"), QStringLiteral("DocProfil"), QString());
    const QString path = dbpaths::resolveAliased(profilDir + docProfil + QStringLiteral(".edp"));
    if (dbpaths::fileExists(path))
        SetProfileName(path);
    else
        showMessage(QStringLiteral("Не найден файл описания базы данных ") + path);
}

QString TQorDBManager::GetProfileName() const {
    return ProfileConf ? ProfileConf->FileName() : QString();
}

void TQorDBManager::SetProfileName(const QString& name) {
    if (name == GetProfileName())
        return;
    // The old objects go first, then the new ones are built from the bottom up: RootObj works over
    // ProfileConf, and KeyDef and QueryDefs work over sub-objects of RootObj. Setting the name
    // already loaded returns above and keeps the templates.
    DestroyProfilObj();
    ProfileConf = std::make_unique<TConfManager>(name);
    RootObj = std::make_unique<TConfOBj>();
    RootObj->Associate(QStringLiteral("root"), ProfileConf.get());
    KeyDef = std::make_unique<TInstConfObj>();
    KeyDef->SetConfObj(RootObj->GetAutoSubObject(QStringLiteral("key")));
    QueryDefs = std::make_unique<TQueryDefsObj>();
    QueryDefs->SetConfObj(RootObj->GetAutoSubObject(QStringLiteral("queryes")));
}

void TQorDBManager::DestroyProfilObj() {
    // The templates point into the profile's definitions.
    Templates.clear();
    if (!ProfileConf)
        return;
    // Reverse order of creation, so that no object outlives the one it was built on.
    QueryDefs.reset();
    KeyDef.reset();
    RootObj.reset();
    ProfileConf.reset();
}

QString TQorDBManager::GetAutomatedScript() const {
    return win::IniFile(BaseFileName).readString(QStringLiteral("root"), QStringLiteral("Script"), QString());
}

// Only a permanent table is looked for; any other counts as existing, so PrepareDB makes a
// template for it without a test.
bool TQorDBManager::TableExists(TQueryDefObj& def) {
    return def.GetPermanent() ? InternalTableExists(def) : true;
}

// It is the table's permanence that decides here, not a property of the index.
bool TQorDBManager::IndexExists(TQueryDefObj& def, TIndexDefObj& index) {
    return def.GetPermanent() ? InternalIndexExists(def, index) : true;
}

// Missing items are reported and left out instead of stopping the run: with three definitions and
// one table absent, two templates result, HasErrors is set and Prepared still becomes true.
// HasErrors is not cleared here, and a profile without definitions returns before Prepared is set.
void TQorDBManager::PrepareDB(const TNotifyEvent& progress) {
    LoadDBProfil();
    InternalPrepareDB(progress);
    if (!QueryDefs || QueryDefs->GetQueryesCount() == 0)
        return;
    Templates.clear();
    for (int i = 0; i < QueryDefs->GetQueryesCount(); ++i) {
        TQueryDefObj& def = *QueryDefs->GetQueryDefs(i);
        if (!TableExists(def)) {
            if (ShowMessages)
                showMessage(QStringLiteral("Не найдена таблица ") + def.GetDBTblName());
            HasErrors = true;
            // The indexes of a missing table are not checked, so it gives one message and not one
            // more for each index.
            continue;
        }
        auto tmpl = std::make_unique<TTemplateQorTable>(&def);
        for (int k = 0; k < def.Indexes->GetIndexCount(); ++k) {
            TIndexDefObj& index = *def.Indexes->GetIndexes(k);
            if (IndexExists(def, index)) {
                // A missing index costs only itself; the table keeps its template with the indexes
                // that were found.
                tmpl->Indexes.push_back(&index);
            } else {
                if (ShowMessages)
                    showMessage(QStringLiteral("Не найден индекс ") + index.GetName());
                HasErrors = true;
            }
        }
        Templates.push_back(std::move(tmpl));
    }
    Prepared = true;
}

// Tables come in the order of the definitions. Before PrepareDB, or after the profile is dropped,
// there are no templates and the list is empty.
std::unique_ptr<TQorTables> TQorDBManager::GetQorTables() {
    auto list = NewTableList();
    for (const auto& tmpl : Templates) {
        auto table = NewTable(*list, tmpl->QueryDef);
        for (TIndexDefObj* index : tmpl->Indexes)
            table->IndexList->AddIndex(index);
        list->Add(std::move(table));
    }
    return list;
}

// ----------------------------------------------------------------------------------------- tables

TQorTables::~TQorTables() {
    // Details go before their masters are gone: each table closes while the others still exist.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it)
        it->reset();
}

TQorTable* TQorTables::GetTables(int index) const {
    return index >= 0 && index < Count() ? Items[size_t(index)].get() : nullptr;
}

// The first match in list order wins, and null means no table has the name.
TQorTable* TQorTables::GetAutoTables(const QString& name) const {
    for (const auto& t : Items) {
        if (rtl::ansiSameText(t->GetName(), name))
            return t.get();
    }
    return nullptr;
}

TQorTable::TQorTable(TQorTables& tables, TQueryDefObj* def) : Def(def), Owner(tables) {}

TQorTable::~TQorTable() = default;

// Acts only on a change of state, so an open dataset is not opened a second time.
void TQorTable::SetInternalActive(bool open) {
    if (GetDataSet()->active() != open)
        GetDataSet()->setActive(open);
}

void TQorTable::SetCurIndex(TQorIndex* index) {
    if (index != CurIndex)
        CurIndex = index;
}

// A permanent table counts as present without being looked for; GetInternalPresent is asked only
// for the others.
bool TQorTable::GetPresent() const {
    return GetPermanent() || GetInternalPresent();
}

// A table that is not present is closed whatever was asked, so SetActive(true) on it leaves the
// dataset closed and raises no message.
void TQorTable::SetActive(bool open) {
    if (GetPresent())
        SetInternalActive(open);
    else
        GetDataSet()->close();
}

// ---------------------------------------------------------------------------------------- indexes

TQorIndexList::~TQorIndexList() = default;

TQorIndex* TQorIndexList::GetQorIndexes(int index) const {
    return index >= 0 && index < Count() ? Items[size_t(index)].get() : nullptr;
}

// The search does not stop at a match, so with two indexes of the same name the last one added is
// returned, unlike GetAutoTables, which takes the first.
TQorIndex* TQorIndexList::GetQorIndex(const QString& name) const {
    TQorIndex* found = nullptr;
    for (const auto& i : Items) {
        if (rtl::ansiSameText(i->GetIndexName(), name))
            found = i.get();
    }
    return found;
}
