// The manager of one document base: a set of DBF tables described by a document profile. It opens the
// base profile (".edd") and the document profile it names (".edp"), checks which of the described tables
// and indexes are present (PrepareDB), and hands out table facades (TQorTables of TQorTable, each with
// its TQorIndexList of TQorIndex) through which the viewer, the print mappers, the grid views, the
// reference-book picker and the table binding work without knowing the engine. The manager is abstract:
// a concrete one supplies the engine, the presence tests and the folder settings.
//
// Calling order: create the manager, PrepareDB, GetQorTables, open tables (SetActive(true)) and work with
// them; free the table list before the manager.
#pragma once

#include "framework/dbmanager/UDICfg.h"
#include "framework/dbmanager/uquerydefs.h"
#include "platform/vcl/Dataset.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QWidget;
class TQorDBManager;
class TQorIndex;
class TQorIndexList;
class TQorTable;
class TQorTables;

// A present table of the profile and the index definitions found present with it.
class TTemplateQorTable {
  public:
    explicit TTemplateQorTable(TQueryDefObj* def) : QueryDef(def) {}
    TQueryDefObj* QueryDef;  // the profile owns it
    std::vector<TIndexDefObj*> Indexes;
};

class TQorDBManager {
  public:
    using TNotifyEvent = std::function<void(TQorDBManager* Sender)>;

    // Loads the document profile the base profile names; a missing one is reported and leaves the
    // manager without a profile.
    explicit TQorDBManager(const QString& FileName);
    virtual ~TQorDBManager();
    TQorDBManager(const TQorDBManager&) = delete;
    TQorDBManager& operator=(const TQorDBManager&) = delete;

    virtual bool InternalTableExists(TQueryDefObj& def) = 0;
    virtual bool InternalIndexExists(TQueryDefObj& def, TIndexDefObj& index) = 0;
    // The list and table classes of the engine: GetTableListClass.Create, GetTableClass.Create.
    virtual std::unique_ptr<TQorTables> NewTableList() = 0;
    virtual std::unique_ptr<TQorTable> NewTable(TQorTables& tables, TQueryDefObj* def) = 0;
    virtual void LoadDBProfil() = 0;
    virtual void SaveDBProfil() = 0;
    virtual void InternalPrepareDB(const TNotifyEvent& progress) { (void)progress; }
    virtual bool Setup() = 0;
    // The searches over the table a grid shows, given as the grid's data source (all they ask of the
    // grid); a manager without them does nothing.
    virtual void SetDBSearchForm(QWidget* parent, vcl::DataSource* gridSource,
                                 const std::function<void()>& event) {
        (void)parent, (void)gridSource, (void)event;
    }
    virtual void ClearDBSearchForm() {}
    virtual void HideDBSearchForm() {}
    virtual void ShowDBSearchForm() {}
    virtual void SetLightSearch(QAction* fieldButton, QLineEdit* searchEdit, QAction* firstButton,
                                QAction* nextButton, QAction* filterButton, vcl::DataSource* gridSource,
                                const std::function<void()>& filterEvent,
                                const std::function<void()>& refreshEvent,
                                const std::function<void(TQorTables*& tables)>& currentTablesEvent) {
        (void)fieldButton, (void)searchEdit, (void)firstButton, (void)nextButton, (void)filterButton,
            (void)gridSource;
        (void)filterEvent, (void)refreshEvent, (void)currentTablesEvent;
    }
    virtual void SetLSFld(const QString& field) { (void)field; }
    virtual QString GetLSFld() { return QString(); }
    virtual void ClearLightSearch() {}
    virtual bool IsTblSch() { return true; }

    // The id scripts are given for the manager (never its address): set as it is made, found by
    // FindByHandle until it is destroyed, never given twice in a process.
    int Handle() const { return handle_; }
    // The live manager of that id; nullptr for 0, or once it has gone.
    static TQorDBManager* FindByHandle(int handle);

    QString GetProfileName() const;
    void SetProfileName(const QString& name);
    void DestroyProfilObj();
    void LoadDocProfil();
    // "Script" of the base profile's section "root", read anew on every call.
    QString GetAutomatedScript() const;
    bool GetIsAutomated() const { return !GetAutomatedScript().isEmpty(); }

    void PrepareDB(const TNotifyEvent& progress = {});
    // A table that is not permanent is taken as present, and so are its indexes.
    bool TableExists(TQueryDefObj& def);
    bool IndexExists(TQueryDefObj& def, TIndexDefObj& index);
    // New closed tables of every template; the caller owns the list.
    std::unique_ptr<TQorTables> GetQorTables();

    std::unique_ptr<TConfManager> ProfileConf;
    std::unique_ptr<TQueryDefsObj> QueryDefs;
    std::unique_ptr<TConfOBj> RootObj;
    std::unique_ptr<TInstConfObj> KeyDef;
    std::vector<std::unique_ptr<TTemplateQorTable>> Templates;
    bool Prepared = false;
    bool ShowMessages = false;
    bool HasErrors = false;
    QString BaseFileName;

  protected:
    void showMessage(const QString& text) const;

  private:
    int handle_ = 0;
};

// The tables of one GetQorTables call; it owns them.
class TQorTables {
  public:
    explicit TQorTables(TQorDBManager& owner) : Owner(owner) {}
    virtual ~TQorTables();
    TQorTables(const TQorTables&) = delete;
    TQorTables& operator=(const TQorTables&) = delete;

    virtual void link(const QString& masterName, const QString& detailName) = 0;
    virtual void unlink(const QString& detailName) = 0;

    int Count() const { return int(Items.size()); }
    TQorTable* GetTables(int index) const;
    // The first of that name, letter case ignored.
    TQorTable* GetAutoTables(const QString& name) const;
    void Add(std::unique_ptr<TQorTable> table) { Items.push_back(std::move(table)); }

    TQorDBManager& Owner;
    std::vector<std::unique_ptr<TQorTable>> Items;
};

class TQorTable {
  public:
    TQorTable(TQorTables& tables, TQueryDefObj* def);
    virtual ~TQorTable();
    TQorTable(const TQorTable&) = delete;
    TQorTable& operator=(const TQorTable&) = delete;

    virtual vcl::TableDataset* GetDataSet() const = 0;
    virtual bool GetEOF() const { return GetDataSet()->eof(); }
    virtual bool GetBOF() const { return GetDataSet()->bof(); }
    virtual bool GetActive() const { return GetDataSet()->active(); }
    virtual bool GetFiltered() const { return GetDataSet()->filtered(); }
    virtual bool GetInternalPresent() const = 0;
    virtual void SetInternalActive(bool open);
    virtual void SetFiltered(bool on) { GetDataSet()->setFiltered(on); }
    virtual TQorIndex* GetCurIndex() const { return CurIndex; }
    virtual void SetCurIndex(TQorIndex* index);
    // Raises the dataset's error for a name that is no field.
    virtual vcl::Field& FieldByName(const QString& name) const { return GetDataSet()->fieldByName(name); }
    virtual vcl::Field* FindField(const QString& name) const { return GetDataSet()->findField(name); }
    virtual void DisableControls() { GetDataSet()->disableControls(); }
    virtual void EnableControls() { GetDataSet()->enableControls(); }
    virtual void Query(const QString& condition) { (void)condition; }
    virtual void Delete() {}
    virtual void Refresh() {}
    virtual void RefreshViewer(bool deleteFirst) { (void)deleteFirst; }
    virtual int FieldCount() const { return GetDataSet()->fieldCount(); }
    virtual void First() { GetDataSet()->first(); }
    virtual void Next() { GetDataSet()->next(); }
    virtual void Last() { GetDataSet()->last(); }
    virtual void Prior() { GetDataSet()->prior(); }
    virtual void Go(uint32_t recNo) { (void)recNo; }
    virtual bool Locate(const QString& keyFields, const QVariant& keyValues, vcl::LocateOptions options) {
        return GetDataSet()->locateFields(keyFields, keyValues, options);
    }
    virtual void MultiDelete(const QString& keyFields, const QVariant& keyValues) = 0;
    virtual QString GetNativeExpr(const QString& keyFields, const QVariant& keyValues) {
        (void)keyFields, (void)keyValues;
        return QString();
    }
    virtual int Count() { return 0; }
    virtual int QCount() { return 0; }
    virtual void GotoBookmark(const vcl::Bookmark& bookmark) { GetDataSet()->gotoBookmark(bookmark); }

    // A permanent table is present; another one when its file is there.
    bool GetPresent() const;
    // Opens only a present table; closing always closes.
    void SetActive(bool open);
    QString LinkStr(const QString& detailName) const { return Def->GetAutoLinks(detailName); }
    QString GetName() const { return Def->GetQName(); }
    bool GetPermanent() const { return Def->GetPermanent(); }

    TQueryDefObj* Def;
    // Made by the engine's table class, which knows its index list class.
    std::unique_ptr<TQorIndexList> IndexList;
    TQorTables& Owner;
    TQorIndex* CurIndex = nullptr;
    int SavedCount = 0;
};

// The indexes of one table; it owns them.
class TQorIndexList {
  public:
    explicit TQorIndexList(TQorTable& table) : Table(table) {}
    virtual ~TQorIndexList();
    TQorIndexList(const TQorIndexList&) = delete;
    TQorIndexList& operator=(const TQorIndexList&) = delete;

    virtual void AddIndex(TIndexDefObj* def) = 0;

    int Count() const { return int(Items.size()); }
    TQorIndex* GetQorIndexes(int index) const;
    // The last of that name, letter case ignored.
    TQorIndex* GetQorIndex(const QString& name) const;

    TQorTable& Table;
    std::vector<std::unique_ptr<TQorIndex>> Items;
};

class TQorIndex {
  public:
    TQorIndex(TQorTable& table, TIndexDefObj* def) : Table(table), Def(def) {}
    virtual ~TQorIndex() = default;
    TQorIndex(const TQorIndex&) = delete;
    TQorIndex& operator=(const TQorIndex&) = delete;

    virtual void Open() = 0;
    virtual void SetActive() = 0;
    QString GetIndexName() const { return Def->GetName(); }

    TQorTable& Table;
    TIndexDefObj* Def;  // the profile owns it
};
