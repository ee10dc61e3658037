// The viewer's queries: every table of the document base wrapped in a linked query, and the query set
// that knows the master and the detail, links the detail to the master, puts the key filter on the
// master as its query condition and owns the print mapper that fills the printed document (the blank)
// from the records.
#pragma once

#include "framework/dbmanager/uquerydefs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDesignForm;
class TdxDBGrid;
class TInstConfObj;
class TKeyFilter;
class TPrintMapper;
class TQorDBManager;
class TQorIndex;
class TQorTable;
class TQorTables;

namespace qor {
class TDocFld;
}
namespace vcl {
class Field;
class TableDataset;
struct Bookmark;
}  // namespace vcl

enum TTitleViewMode { tvmCaption, tvmName, tvmCaptionAndName };

class TLinkedQueryes;

class TLinkedQuery {
  public:
    // Puts the table in filtered mode; its indexes marked for sorting are the sort orders.
    TLinkedQuery(TLinkedQueryes& Owner, TQorTable& Table);

    bool IsMaster() const;
    bool IsDetail() const;
    TQueryDefObj& GetTableDefObj() const;
    QString GetName() const;
    // By the owner's title view mode.
    QString GetCaption() const;
    QString GetHint() const;
    QString GetPictureFileName() const;

    vcl::TableDataset* GetDataSet() const;
    bool GetActive() const;
    void SetActive(bool Active);
    bool GetEof() const;
    bool GetBof() const;
    int Count() const;
    void First();
    void Next();
    void DisableControls();
    void EnableControls();
    // Empty text: no condition.
    void Query(const QString& Condition);
    vcl::Field* FindField(const QString& Name) const;
    // Raises for a name that is no field.
    vcl::Field& FieldByName(const QString& Name) const;
    void Refresh(bool DeleteFirst);
    bool Locate(const QString& KeyFields, const QVariant& KeyValues, unsigned Options);
    void GotoBookMark(const vcl::Bookmark& Bookmark);

    int GetSortOrdersCount() const { return int(SortOrders.size()); }
    // Empty text out of range.
    QString GetSortOrders(int Index) const;
    // Nothing out of range.
    void SetSortOrder(int Index);

    QString FieldNameByFldName(const QString& Name) const { return Name; }
    QString FldNameByFieldName(const QString& Name) const;
    // The column title of a field by the owner's title view mode, and every field's display label so.
    QString GetFieldCaption(const vcl::Field& Field) const;
    // The same for the grid view loader: the caption comes back in Caption.
    void OnGetCaption(vcl::Field* Sender, QString& Caption) const;
    void loadfieldcaptions();
    QString GetMasterGridViewIniFile() const;
    QString GetDetailGridViewIniFile() const;

    TQorTable& Table;
    TLinkedQueryes& Owner;
    std::vector<TQorIndex*> SortOrders;
};

class TLinkedQueryes {
  public:
    using TNotifyEvent = std::function<void(TLinkedQueryes* Sender)>;

    // One linked query per table, in the tables' order; the key filter for the base's database.
    explicit TLinkedQueryes(std::unique_ptr<TQorTables> Tables);
    // The set over the manager's tables, showing its master and detail in the two grids and keeping
    // their views in the folder.
    static std::unique_ptr<TLinkedQueryes> InstanceLQ(TQorDBManager& Manager, TdxDBGrid* MasterGrid,
                                                      TdxDBGrid* DetailGrid, const QString& GridSetupDir);
    // Saves the grids' views.
    ~TLinkedQueryes();
    TLinkedQueryes(const TLinkedQueryes&) = delete;
    TLinkedQueryes& operator=(const TLinkedQueryes&) = delete;

    int Count() const { return int(Queryes.size()); }
    TLinkedQuery* GetQueryes(int Index) const;
    // Names compared lower-cased.
    TLinkedQuery* GetAutoQueryes(const QString& Name) const;
    // The profile's "StartQuery" when it names a query, else the first.
    TLinkedQuery* GetStartQuery() const;
    // All names but the master's, in order.
    QStringList GetDetailQueryNames() const;

    void SetMasterQuery(TLinkedQuery* Query);
    void SetDetailQuery(TLinkedQuery* Query);
    bool GetActive() const;
    // Master, then detail.
    void SetActive(bool Active);

    // The key filter's condition on the master ("0=0" sends none).
    void RefreshSQL();
    void KeyFilterRefresh();
    // A condition that fails is told, the quick search cleared and the queries opened without it.
    void RefreshFilter();
    void Refresh(bool DeleteFirst);
    void link(const QString& MasterName, const QString& DetailName);
    void unlink(const QString& Name);

    // The key fields of the master's current record as properties of a new field; nullptr without an
    // open master.
    std::unique_ptr<qor::TDocFld> GetKey() const;
    TDBLinkType GetMasterDetailLinkType() const;
    QString GetDocName() const;
    QString GetGridSetupDir() const { return GridSetupDir; }
    TQorDBManager& GetDocProfMan() const;
    TQueryDefsObj& GetTableDef() const;
    // Whether the viewer hides its key-filter button: the root's "showselkeybtn" is "0".
    bool GetShowSelKeyBtn() const;
    void SetTitleViewMode(TTitleViewMode Mode) { TitleViewMode = Mode; }
    // The grids' column titles by the title view mode.
    void ReLoadFieldCaptions();
    // The views of the folder's "def" subfolder in place of the saved ones, and the grids shown so.
    void RestoreViewGridDef();
    TQorTable* CurQorTbls() const;
    void SaveCurInfo() {}
    void GoToCurKey() {}

    // The print mapper: made anew for the detail, else the master, whenever either changes.
    void InitPrintMapper();
    void LoadDoc();
    void DoMapFlds();
    void PrintCurBlank();
    bool IsSyncro() const;
    QString FldNameByFieldName(const QString& Name) const;
    QString FieldNameByFldName(const QString& Name) const;
    bool GetPrintMapperInProcess() const;
    void BreakPrintMapperProcess();
    void DoDocAll();
    void DoDocSeparate();
    // The mapper while the designer it fills is there, else none.
    TPrintMapper* Mapper() const;

    std::unique_ptr<TQorTables> Tables;
    // The viewer's grids; not owned.
    TdxDBGrid* MasterGrid = nullptr;
    TdxDBGrid* DetailGrid = nullptr;
    TLinkedQuery* MasterQuery = nullptr;
    TLinkedQuery* DetailQuery = nullptr;
    // The viewer's embedded designer; not owned, and a script may free it.
    QPointer<TDesignForm> DesignForm;
    std::unique_ptr<TPrintMapper> PrintMapper;
    TNotifyEvent OnDocAll, OnDocSeparate;
    std::unique_ptr<TKeyFilter> KeyFilter;
    TTitleViewMode TitleViewMode = tvmCaption;
    QString GridSetupDir;

  private:
    // The grid's columns for the query's fields, in field order, with the saved view applied.
    static void ShowQuery(TdxDBGrid& Grid, TLinkedQuery& Query, const QString& ViewFile);
    static void ClearGrid(TdxDBGrid& Grid);

    std::vector<std::unique_ptr<TLinkedQuery>> Queryes;
};
