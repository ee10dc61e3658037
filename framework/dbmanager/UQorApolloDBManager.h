// The document base over our DBF engine: the table facade bound to table datasets, master/detail links
// between the tables of one list, the two kinds of index (a tag of the table's structural compound index,
// or an index file of its own in the work folder), key conditions in the engine's expression syntax, and
// the engine-level manager. The folder settings, the presence tests and the setup dialog stay to the
// concrete manager over it.
//
// A detail table shows the records its link condition selects for the master's current record: the
// condition names master fields as ":NAME", and every scroll of the master writes the master's values
// into it again. A detail of a closed or empty master shows nothing ("0=1").
#pragma once

#include "framework/dbmanager/ULightSCApollo.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/dbmanager/USearchForm.h"
#include "platform/rtl/DateTime.h"

#include <QPointer>
#include <QStringList>

class TQorApolloDBManager : public TQorDBManager {
  public:
    // Loads the document profile, then sets the engine as the base wants it: deleted records hidden,
    // soft seek, dates written as the locale writes them.
    explicit TQorApolloDBManager(const QString& FileName);
    // An attached quick search gives its table back its own filter.
    ~TQorApolloDBManager() override;

    std::unique_ptr<TQorTables> NewTableList() override;
    std::unique_ptr<TQorTable> NewTable(TQorTables& tables, TQueryDefObj* def) override;

    virtual bool GetReadOnlyTbl() { return false; }
    virtual bool GetSlowCount() { return true; }
    virtual void SetTableLastAccessTime(TQueryDefObj& def, rtl::DateTime time) { (void)def, (void)time; }
    // Whether the table's file was changed by someone else since the base last used it.
    virtual bool GetTableExternalAccess(TQueryDefObj& def) {
        (void)def;
        return false;
    }
    // Rebuilds the indexes of a table just opened.
    virtual void PrepareTbl(vcl::TableDataset& table, TQueryDefObj& def) { (void)table, (void)def; }

    void AddExternalDBPath(const QString& name, const QString& folder);
    // The first folder stored for the name; "" when none.
    QString GetExternalDBPath(const QString& name) const;
    bool GetUseInIdx() const { return QueryDefs ? QueryDefs->GetInIdxs() : true; }
    vcl::TableType GetTableType() const;

    // The complex-search form embedded in the parent, filling it, over the grid's table; made on first use.
    void SetDBSearchForm(QWidget* parent, vcl::DataSource* gridSource,
                         const std::function<void()>& event) override;
    // Removes the form's columns, from the last down, as far as it can.
    void ClearDBSearchForm() override;
    void HideDBSearchForm() override {
        if (SearchForm)
            SearchForm->DeactivatePopup();
    }
    void ShowDBSearchForm() override {
        if (SearchForm)
            SearchForm->ActivatePopup();
    }
    // The quick search over the grid's table; the refresh and current-tables events are not used here.
    void SetLightSearch(QAction* fieldButton, QLineEdit* searchEdit, QAction* firstButton,
                        QAction* nextButton, QAction* filterButton, vcl::DataSource* gridSource,
                        const std::function<void()>& filterEvent, const std::function<void()>& refreshEvent,
                        const std::function<void(TQorTables*& tables)>& currentTablesEvent) override;
    void SetLSFld(const QString& field) override { LightSearch.SetSearchField(field); }
    QString GetLSFld() override { return LightSearch.SearchField; }
    void ClearLightSearch() override { LightSearch.ResetFilter(); }

    QPointer<TDBSearchForm> SearchForm;  // its parent may free it first
    TLightSearchApollo LightSearch;
    bool SearchAttached = false;
    QString WorkDir;
    QString DataDir;
    QStringList ExternalPaths;  // "name=folder"
};

class TQorApolloTables : public TQorTables {
  public:
    using TQorTables::TQorTables;
    void link(const QString& masterName, const QString& detailName) override;
    void unlink(const QString& detailName) override;
};

class TQorApolloTable : public TQorTable {
  public:
    TQorApolloTable(TQorTables& tables, TQueryDefObj* def);
    ~TQorApolloTable() override;

    vcl::TableDataset* GetDataSet() const override { return Table.get(); }
    bool GetInternalPresent() const override;
    void SetInternalActive(bool open) override;
    void SetCurIndex(TQorIndex* index) override;
    // Kept while the table is closed and applied when it opens; an empty condition removes it.
    void Query(const QString& condition) override;
    void Delete() override;
    void Refresh() override;
    void RefreshViewer(bool deleteFirst) override;
    void Go(uint32_t recNo) override;
    void MultiDelete(const QString& keyFields, const QVariant& keyValues) override;
    QString GetNativeExpr(const QString& keyFields, const QVariant& keyValues) override;
    int Count() override;
    int QCount() override;

    TQorApolloDBManager& Manager() const { return static_cast<TQorApolloDBManager&>(Owner.Owner); }
    void SetLastAccessTime(rtl::DateTime time);
    bool GetExternalAccess();
    void PrepareTbl();
    void SetMasterTable(TQorApolloTable* master);
    // Sets the link condition from the master's current record.
    void LnkEHndl();
    QString BuildLinkExpression() const;
    // The engine table scrolled: every detail of the same list follows.
    void AfterScrollTbl();

    std::unique_ptr<vcl::TableDataset> Table;
    QString PendingQuery;
    TQorApolloTable* Master = nullptr;

  private:
    bool linking_ = false;  // details following this table: a link back to it does not go round again
};

class TQorApolloIndexList : public TQorIndexList {
  public:
    using TQorIndexList::TQorIndexList;
    void AddIndex(TIndexDefObj* def) override;
    void OpenIndexes();
};

class TQorApolloIndex : public TQorIndex {
  public:
    using TQorIndex::TQorIndex;
    // A tag of the structural index, or an index file of its own, as the definition says.
    static std::unique_ptr<TQorApolloIndex> InstanceIndx(TQorTable& table, TIndexDefObj* def);

  protected:
    vcl::TableDataset& dataset() const { return *Table.GetDataSet(); }
};

class TQorApolloIndexIn : public TQorApolloIndex {
  public:
    using TQorApolloIndex::TQorApolloIndex;
    // The tag opens with the table.
    void Open() override {}
    void SetActive() override;
};

class TQorApolloIndexOut : public TQorApolloIndex {
  public:
    using TQorApolloIndex::TQorApolloIndex;
    // Opens the file from the work folder; a file that cannot be opened leaves Order 0.
    void Open() override;
    void SetActive() override;

    int Order = 0;
};
