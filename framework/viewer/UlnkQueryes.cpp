/*
 * Wraps each table of a document base in a linked query and lets the set pick one as master and
 * one as detail for the two grids. Choosing a master closes the previous pair, drops the detail,
 * applies the key filter, opens the table and then fills the grid; a detail is chosen after that,
 * linked to the master by name and opened only if the master is open. Both choices end by
 * rebuilding the print mapper, which is bound to one query and the designer. Grid layouts live in
 * one ini file per table and role, and the file name comes from the query, so a layout has to be
 * saved while its query and columns still exist.
 */
#include "framework/viewer/UlnkQueryes.h"

#include "framework/viewer/PrintMapper.h"

#include "framework/bufferstubs/UDBRecVars.h"
#include "framework/dbmanager/UKeyFilter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/designer/Fdesign.h"
#include "framework/document/Udocfld.h"
#include "framework/engine/qorfileutil.h"
#include "framework/gridviews/Ugridviewstorage.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/values/Uvar.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFileInfo>

// ------------------------------------------------------------------------------------------ query

TLinkedQuery::TLinkedQuery(TLinkedQueryes& Owner, TQorTable& Table) : Table(Table), Owner(Owner) {
    Table.SetFiltered(true);
    if (!Table.IndexList)
        return;
    // SortOrders borrows pointers owned by the table's index list. Positions can differ between
    // the two: with indexes A, B, C where only B and C are for sorting, sort order 0 is B.
    for (const std::unique_ptr<TQorIndex>& index : Table.IndexList->Items)
        if (index->Def && index->Def->GetUseInSort())
            SortOrders.push_back(index.get());
}

// The role is not stored in the query but compared with the owner's pointer, so it changes the
// moment the set picks another master.
bool TLinkedQuery::IsMaster() const {
    return Owner.MasterQuery == this;
}

bool TLinkedQuery::IsDetail() const {
    return Owner.DetailQuery == this;
}

TQueryDefObj& TLinkedQuery::GetTableDefObj() const {
    return *Table.Def;
}

QString TLinkedQuery::GetName() const {
    return Table.GetName();
}

// In the default mode a table without a caption falls back to its name, so the title is blank only
// if both are.
QString TLinkedQuery::GetCaption() const {
    const QString caption = GetTableDefObj().GetCaption();
    switch (Owner.TitleViewMode) {
        case tvmName:
            return GetName();
        case tvmCaptionAndName:
            return GetName() + u'/' + caption;
        default:
            return caption.isEmpty() ? GetName() : caption;
    }
}

QString TLinkedQuery::GetHint() const {
    return GetTableDefObj().GetHint();
}

QString TLinkedQuery::GetPictureFileName() const {
    return GetTableDefObj().GetPictureFileName();
}

vcl::TableDataset* TLinkedQuery::GetDataSet() const {
    return Table.GetDataSet();
}

bool TLinkedQuery::GetActive() const {
    return Table.GetActive();
}

void TLinkedQuery::SetActive(bool Active) {
    Table.SetActive(Active);
}

bool TLinkedQuery::GetEof() const {
    return Table.GetEOF();
}

bool TLinkedQuery::GetBof() const {
    return Table.GetBOF();
}

int TLinkedQuery::Count() const {
    return Table.Count();
}

void TLinkedQuery::First() {
    Table.First();
}

void TLinkedQuery::Next() {
    Table.Next();
}

void TLinkedQuery::DisableControls() {
    Table.DisableControls();
}

void TLinkedQuery::EnableControls() {
    Table.EnableControls();
}

void TLinkedQuery::Query(const QString& Condition) {
    Table.Query(Condition);
}

vcl::Field* TLinkedQuery::FindField(const QString& Name) const {
    return Table.FindField(Name);
}

vcl::Field& TLinkedQuery::FieldByName(const QString& Name) const {
    return Table.FieldByName(Name);
}

void TLinkedQuery::Refresh(bool DeleteFirst) {
    Table.RefreshViewer(DeleteFirst);
}

bool TLinkedQuery::Locate(const QString& KeyFields, const QVariant& KeyValues, unsigned Options) {
    return Table.Locate(KeyFields, KeyValues, Options);
}

void TLinkedQuery::GotoBookMark(const vcl::Bookmark& Bookmark) {
    Table.GotoBookmark(Bookmark);
}

QString TLinkedQuery::GetSortOrders(int Index) const {
    if (Index < 0 || Index >= GetSortOrdersCount())
        return QString();
    return SortOrders[size_t(Index)]->Def->GetSortCaption();
}

// An index outside the list, such as -1 for no selection, leaves the current index of the table as
// it is.
void TLinkedQuery::SetSortOrder(int Index) {
    if (Index >= 0 && Index < GetSortOrdersCount())
        Table.SetCurIndex(SortOrders[size_t(Index)]);
}

QString TLinkedQuery::FldNameByFieldName(const QString& Name) const {
    return GetTableDefObj().PrintMap->GetPrintFld(Name);
}

// In the combined mode a caption equal to the name is shown once: Qty with caption Quantity gives
// "Qty/Quantity", while Qty with caption Qty gives just "Qty".
QString TLinkedQuery::GetFieldCaption(const vcl::Field& Field) const {
    const QString name = Field.fieldName();
    const QString caption = GetTableDefObj().GetFieldCaption(name);
    switch (Owner.TitleViewMode) {
        case tvmName:
            return name;
        case tvmCaptionAndName:
            return caption != name ? name + u'/' + caption : name;
        default:
            return caption;
    }
}

// Without a field the caller's Caption stays untouched.
void TLinkedQuery::OnGetCaption(vcl::Field* Sender, QString& Caption) const {
    if (Sender)
        Caption = GetFieldCaption(*Sender);
}

void TLinkedQuery::loadfieldcaptions() {
    vcl::TableDataset* data = GetDataSet();
    if (!data)
        return;
    // Controls are held off while the labels change, so that attached views need not follow every
    // single label; each disable needs its matching enable.
    DisableControls();
    for (int i = 0; i < data->fieldCount(); ++i)
        data->field(i)->setDisplayLabel(GetFieldCaption(*data->field(i)));
    EnableControls();
}

// The role is part of the file name, so a table keeps separate layouts as master and as detail:
// Orders uses MasterOrders.ini here and DetailOrders.ini below.
QString TLinkedQuery::GetMasterGridViewIniFile() const {
    return Owner.GridSetupDir + QStringLiteral("\\Master") + GetName() + QStringLiteral(".ini");
}

QString TLinkedQuery::GetDetailGridViewIniFile() const {
    return Owner.GridSetupDir + QStringLiteral("\\Detail") + GetName() + QStringLiteral(".ini");
}

// -------------------------------------------------------------------------------------- query set

TLinkedQueryes::TLinkedQueryes(std::unique_ptr<TQorTables> Tables) : Tables(std::move(Tables)) {
    // The parameter hides the member and has already been moved from, so the loop must go through
    // this->Tables. Each query keeps a reference to this set, which therefore must stay at its
    // address.
    for (const std::unique_ptr<TQorTable>& table : this->Tables->Items)
        Queryes.push_back(std::make_unique<TLinkedQuery>(*this, *table));
    // The database type is reached through the manager that owns the tables, so the Tables member
    // has to be in place first.
    KeyFilter = TKeyFilter::CreateFilter(GetTableDef().GetDBType());
}

// Only the grids and the folder are set here. No query is chosen or opened until SetMasterQuery is
// called, and without a DesignForm there is no print mapper.
std::unique_ptr<TLinkedQueryes> TLinkedQueryes::InstanceLQ(TQorDBManager& Manager, TdxDBGrid* MasterGrid,
                                                           TdxDBGrid* DetailGrid,
                                                           const QString& GridSetupDir) {
    auto set = std::make_unique<TLinkedQueryes>(Manager.GetQorTables());
    set->MasterGrid = MasterGrid;
    set->DetailGrid = DetailGrid;
    set->GridSetupDir = GridSetupDir;
    return set;
}

// The layouts are saved first, since their file names are read from the tables and the columns are
// destroyed right after. The mapper was created over a linked query, so it goes before the tables
// as well.
TLinkedQueryes::~TLinkedQueryes() {
    if (MasterQuery && MasterGrid) {
        GridViewSave(*MasterGrid, MasterQuery->GetMasterGridViewIniFile());
        MasterGrid->DestroyColumns();
    }
    if (DetailQuery && DetailGrid) {
        GridViewSave(*DetailGrid, DetailQuery->GetDetailGridViewIniFile());
        DetailGrid->DestroyColumns();
    }
    KeyFilter.reset();
    PrintMapper.reset();
    // The queries go after the tables they wrap are freed: they only hold references.
    Tables.reset();
    Queryes.clear();
}

TLinkedQuery* TLinkedQueryes::GetQueryes(int Index) const {
    return Index >= 0 && Index < Count() ? Queryes[size_t(Index)].get() : nullptr;
}

// Returns the first match in table order, or nullptr; names that differ only in case count as the
// same.
TLinkedQuery* TLinkedQueryes::GetAutoQueryes(const QString& Name) const {
    const QString wanted = rtl::ansiLowerCase(Name);
    for (const std::unique_ptr<TLinkedQuery>& q : Queryes)
        if (rtl::ansiLowerCase(q->GetName()) == wanted)
            return q.get();
    return nullptr;
}

// A configured name that matches no query is treated like an empty one. With no tables at all the
// result is nullptr.
TLinkedQuery* TLinkedQueryes::GetStartQuery() const {
    const QString start = GetTableDef().GetStartQuery();
    if (TLinkedQuery* q = start.isEmpty() ? nullptr : GetAutoQueryes(start))
        return q;
    return GetQueryes(0);
}

QStringList TLinkedQueryes::GetDetailQueryNames() const {
    QStringList names;
    for (const std::unique_ptr<TLinkedQuery>& q : Queryes)
        if (q.get() != MasterQuery)
            names << q->GetName();
    return names;
}

void TLinkedQueryes::ClearGrid(TdxDBGrid& Grid) {
    Grid.DestroyColumns();
    // Removing a band shifts the rest down, so band 0 is taken each time until none is left;
    // ShowQuery adds one back.
    while (Grid.BandCount() > 0)
        Grid.DeleteBand(Grid.Bands(0));
}

// The order matters: a band for the columns, then the dataset, then the columns, and last the
// saved view, which is applied to columns that exist by then.
void TLinkedQueryes::ShowQuery(TdxDBGrid& Grid, TLinkedQuery& Query, const QString& ViewFile) {
    if (Grid.BandCount() == 0)
        Grid.AddBand();
    // The grid makes its default columns from the dataset its source shows, by itself when that is open.
    if (Grid.DataSource())
        Grid.DataSource()->setDataset(Query.GetDataSet());
    // Columns are created only if attaching the dataset produced none; otherwise they would appear
    // twice.
    if (Grid.ColumnCount() == 0)
        Grid.CreateDefaultColumns();
    const TLinkedQuery* query = &Query;
    // The callback holds a plain pointer to the query, so it may be used only while that query
    // lives.
    GridViewLoad(Grid, ViewFile, &Query.Table,
                 [query](vcl::Field* sender, QString& caption) { query->OnGetCaption(sender, caption); });
}

// There is no early return for the same query: choosing it again reloads everything. A null query
// closes the current pair and leaves both grids empty.
void TLinkedQueryes::SetMasterQuery(TLinkedQuery* Query) {
    // Must come before ClearGrid, which destroys the columns whose layout is being saved.
    if (MasterQuery && MasterGrid)
        GridViewSave(*MasterGrid, MasterQuery->GetMasterGridViewIniFile());
    SetActive(false);
    if (MasterGrid)
        MasterGrid->BeginUpdate();
    for (TdxDBGrid* grid : {MasterGrid, DetailGrid})
        if (grid)
            ClearGrid(*grid);
    MasterQuery = Query;
    // A new master starts without a detail. The old link is removed by name while DetailQuery
    // still points to it, and the caller has to choose a detail again.
    if (DetailQuery)
        unlink(DetailQuery->GetName());
    DetailQuery = nullptr;
    if (Query) {
        // A table without sort orders gets no current index, even if it has indexes that are not
        // meant for sorting.
        TQorTable& table = Query->Table;
        // The first index of the table, not the first sort order.
        table.SetCurIndex(!Query->SortOrders.empty() && table.IndexList ? table.IndexList->GetQorIndexes(0)
                                                                        : nullptr);
        // The filter is put on the master before it is opened. DetailQuery is already null, so
        // SetActive opens the master alone.
        RefreshSQL();
        SetActive(true);
        if (MasterGrid)
            ShowQuery(*MasterGrid, *Query, Query->GetMasterGridViewIniFile());
    }
    if (MasterGrid)
        MasterGrid->EndUpdate();
    InitPrintMapper();
}

// Unlike SetMasterQuery, choosing the current detail again does nothing, so its columns and
// position are not disturbed. A null query just removes the detail.
void TLinkedQueryes::SetDetailQuery(TLinkedQuery* Query) {
    if (Query == DetailQuery)
        return;
    // The old detail is saved, closed, unlinked and only then cleared from the grid, as both the
    // layout file and the link are found by its name.
    if (DetailQuery) {
        if (DetailGrid)
            GridViewSave(*DetailGrid, DetailQuery->GetDetailGridViewIniFile());
        DetailQuery->SetActive(false);
        unlink(DetailQuery->GetName());
        if (DetailGrid)
            ClearGrid(*DetailGrid);
    }
    DetailQuery = Query;
    if (Query) {
        TQorTable& table = Query->Table;
        // The detail is ordered by the local index its definition names, not by its sort orders;
        // with no such name it has no current index.
        const QString local = Query->GetTableDefObj().GetLocalIndex();
        table.SetCurIndex(!local.isEmpty() && table.IndexList ? table.IndexList->GetQorIndex(local)
                                                              : nullptr);
        // The link is made before opening, so the detail is already tied to the master when it
        // opens. Under a closed master it stays closed, but its grid is still set up.
        if (MasterQuery)
            link(MasterQuery->GetName(), Query->GetName());
        if (MasterQuery && MasterQuery->GetActive())
            Query->SetActive(true);
        if (DetailGrid) {
            DetailGrid->BeginUpdate();
            ShowQuery(*DetailGrid, *Query, Query->GetDetailGridViewIniFile());
            DetailGrid->EndUpdate();
        }
    }
    InitPrintMapper();
}

// The set counts as open by its master alone; the state of the detail has no say.
bool TLinkedQueryes::GetActive() const {
    return MasterQuery && MasterQuery->GetActive();
}

void TLinkedQueryes::SetActive(bool Active) {
    if (MasterQuery)
        MasterQuery->SetActive(Active);
    if (DetailQuery)
        DetailQuery->SetActive(Active);
}

void TLinkedQueryes::RefreshSQL() {
    if (!MasterQuery)
        return;
    QString condition = KeyFilter ? KeyFilter->GetKeyFilter(MasterQuery->GetName()) : QString();
    // "0=0" holds for every record, so it is sent as an empty condition, the same as having no key
    // filter.
    if (condition == QLatin1String("0=0"))
        condition.clear();
    MasterQuery->Query(condition);
}

// The detail is closed while the master's condition changes, then opened against the new result.
// If RefreshSQL throws, the detail stays closed, which the handler in RefreshFilter takes care of.
void TLinkedQueryes::KeyFilterRefresh() {
    if (DetailQuery)
        DetailQuery->SetActive(false);
    RefreshSQL();
    if (DetailQuery)
        DetailQuery->SetActive(true);
}

void TLinkedQueryes::RefreshFilter() {
    try {
        KeyFilterRefresh();
    } catch (const std::exception&) {
        // The message tells the user that the search condition is incorrect.
        rtl::ask(rtl::DlgKind::Error, QString(), QStringLiteral("не корректное условие поиска"), rtl::mbOK);
        GetDocProfMan().ClearLightSearch();
        if (MasterQuery) {
            MasterQuery->SetActive(false);
            MasterQuery->SetActive(true);
        }
        // KeyFilterRefresh had closed the detail before the failure, so it is opened again here,
        // after the master.
        if (DetailQuery)
            DetailQuery->SetActive(true);
    }
}

void TLinkedQueryes::Refresh(bool DeleteFirst) {
    if (!MasterQuery)
        return;
    MasterQuery->Refresh(DeleteFirst);
    // DeleteFirst concerns the master only; the detail is always refreshed with false.
    if (DetailQuery)
        DetailQuery->Refresh(false);
}

void TLinkedQueryes::link(const QString& MasterName, const QString& DetailName) {
    Tables->link(MasterName, DetailName);
}

void TLinkedQueryes::unlink(const QString& Name) {
    Tables->unlink(Name);
}

// nullptr means no open master, whereas an empty field means that no key is defined or none of its
// names is in the master. Names without a dataset field are skipped, so the result can hold fewer
// properties than the key definition.
std::unique_ptr<qor::TDocFld> TLinkedQueryes::GetKey() const {
    if (!MasterQuery || !MasterQuery->GetActive())
        return nullptr;
    auto key = std::make_unique<qor::TDocFld>();
    const TInstConfObj* keyDef = GetDocProfMan().KeyDef.get();
    const QStringList names =
        keyDef && keyDef->GetConfObj() ? keyDef->GetConfFlds().GetNamesPrp() : QStringList();
    for (const QString& name : names) {
        const vcl::Field* field = MasterQuery->FindField(name);
        if (!field)
            continue;
        const TVarValue value = FieldToVar(*field);
        key->cmdCFP(name, value.VarType(), &value);
    }
    return key;
}

// Without a complete pair there is no definition to ask, and one-to-many is assumed.
TDBLinkType TLinkedQueryes::GetMasterDetailLinkType() const {
    if (!MasterQuery || !DetailQuery)
        return dbl1toM;
    return MasterQuery->GetTableDefObj().GetLinkType(DetailQuery->GetName());
}

QString TLinkedQueryes::GetDocName() const {
    return GetTableDef().GetDocName();
}

// The manager is reached through Tables, so this and everything built on it works only while
// Tables is set.
TQorDBManager& TLinkedQueryes::GetDocProfMan() const {
    return Tables->Owner;
}

TQueryDefsObj& TLinkedQueryes::GetTableDef() const {
    return *GetDocProfMan().QueryDefs;
}

// The result is the reverse of the setting: "0" gives true, while "1", a missing entry or a
// missing root gives false.
bool TLinkedQueryes::GetShowSelKeyBtn() const {
    const TConfOBj* root = GetDocProfMan().RootObj.get();
    const QString value = root ? root->Flds.readstring(QStringLiteral("showselkeybtn"), QStringLiteral("1"))
                               : QStringLiteral("1");
    return value == QLatin1String("0");
}

// SetTitleViewMode only stores the mode; this call brings it to the grids. It retitles existing
// columns found by field name, so the layout is kept and fields without a column are passed over.
void TLinkedQueryes::ReLoadFieldCaptions() {
    const auto reload = [](TdxDBGrid* grid, TLinkedQuery* query) {
        if (!grid || !query || !query->GetDataSet())
            return;
        grid->BeginUpdate();
        vcl::TableDataset& data = *query->GetDataSet();
        for (int i = 0; i < data.fieldCount(); ++i)
            if (TdxDBGridColumn* column = grid->ColumnByFieldName(data.field(i)->fieldName()))
                column->SetCaption(query->GetFieldCaption(*data.field(i)));
        grid->EndUpdate();
    };
    reload(MasterGrid, MasterQuery);
    reload(DetailGrid, DetailQuery);
}

void TLinkedQueryes::RestoreViewGridDef() {
    const QString folder = GridSetupDir;
    const QString defaults = folder + QStringLiteral("\\def");
    // Without a folder of defaults nothing is touched, so the saved views are not deleted with
    // nothing to replace them.
    if (!QFileInfo(QString::fromStdString(win::resolvePath(defaults.toStdString()))).isDir())
        return;
    qOrCopyFiles({defaults + QStringLiteral("\\*.def")}, folder, false);
    // The saved views must go before the renaming below, because QFile::rename does not overwrite
    // an existing file.
    qOrDeleteFiles({folder + QStringLiteral("\\*.ini")});
    for (const std::unique_ptr<TLinkedQuery>& q : Queryes) {
        for (const QString& view : {q->GetMasterGridViewIniFile(), q->GetDetailGridViewIniFile()}) {
            // Swaps the four characters of ".ini": MasterOrders.ini becomes MasterOrders.def, the
            // copied default, which is then renamed back to the name the grid loads.
            const QString def = view.left(view.size() - 4) + QStringLiteral(".def");
            const QString real = QString::fromStdString(win::resolvePath(def.toStdString()));
            if (QFileInfo(real).isFile())
                QFile::rename(real, QString::fromStdString(win::resolvePath(view.toStdString())));
        }
    }
    const auto reload = [](TdxDBGrid* grid, TLinkedQuery* query, const QString& file) {
        if (!grid || !query || !query->GetActive())
            return;
        grid->BeginUpdate();
        // Bands are dropped from the end until one is left, so the loaded view does not add to the
        // bands of the old one.
        while (grid->BandCount() >= 2)
            grid->DeleteBand(grid->Bands(grid->BandCount() - 1));
        const TLinkedQuery* q = query;
        GridViewLoad(*grid, file, &query->Table,
                     [q](vcl::Field* sender, QString& caption) { q->OnGetCaption(sender, caption); });
        grid->EndUpdate();
    };
    if (MasterQuery)
        reload(MasterGrid, MasterQuery, MasterQuery->GetMasterGridViewIniFile());
    if (DetailQuery)
        reload(DetailGrid, DetailQuery, DetailQuery->GetDetailGridViewIniFile());
}

TQorTable* TLinkedQueryes::CurQorTbls() const {
    return MasterQuery ? &MasterQuery->Table : nullptr;
}

// ---------------------------------------------------------------------------------- mapper hooks

void TLinkedQueryes::InitPrintMapper() {
    // The old mapper goes first, so none bound to a former query survives when there is no
    // designer or no query. Setting DesignForm does not create a mapper by itself; this has to be
    // called afterwards.
    PrintMapper.reset();
    if (!DesignForm)
        return;
    if (DetailQuery)
        PrintMapper = TPrintMapper::CreateMapper(*DetailQuery, *DesignForm);
    else if (MasterQuery)
        PrintMapper = TPrintMapper::CreateMapper(*MasterQuery, *DesignForm);
}

// DesignForm turns null when the designer is destroyed, while PrintMapper may still exist. Going
// through this check keeps the calls below from using a mapper whose designer is gone.
TPrintMapper* TLinkedQueryes::Mapper() const {
    return DesignForm ? PrintMapper.get() : nullptr;
}

void TLinkedQueryes::LoadDoc() {
    if (TPrintMapper* mapper = Mapper())
        mapper->LoadDoc();
}

void TLinkedQueryes::DoMapFlds() {
    // A mapper from Mapper() implies a live DesignForm, so it can be dereferenced here; fields are
    // mapped only if the document has a page.
    if (TPrintMapper* mapper = Mapper(); mapper && DesignForm->Doc().GetPage())
        mapper->DoMapFlds();
}

void TLinkedQueryes::PrintCurBlank() {
    if (TPrintMapper* mapper = Mapper())
        mapper->Print();
}

bool TLinkedQueryes::IsSyncro() const {
    TPrintMapper* mapper = Mapper();
    return mapper && mapper->GetIsSyncro();
}

// Without a mapper a name stands for itself, here and in the reverse lookup.
QString TLinkedQueryes::FldNameByFieldName(const QString& Name) const {
    TPrintMapper* mapper = Mapper();
    return mapper ? mapper->FldNameByFieldName(Name) : Name;
}

QString TLinkedQueryes::FieldNameByFldName(const QString& Name) const {
    TPrintMapper* mapper = Mapper();
    return mapper ? mapper->FieldNameByFldName(Name) : Name;
}

// Asks PrintMapper directly and not Mapper(), so a running process is still reported, and can be
// asked to break, after the designer is gone.
bool TLinkedQueryes::GetPrintMapperInProcess() const {
    return PrintMapper && PrintMapper->InProcess;
}

void TLinkedQueryes::BreakPrintMapperProcess() {
    // Only raises a flag on the mapper; the call neither stops the process itself nor waits for
    // its end.
    if (PrintMapper)
        PrintMapper->BreakRequested = true;
}

void TLinkedQueryes::DoDocAll() {
    // The handler is optional, and calling an empty std::function would throw.
    if (OnDocAll)
        OnDocAll(this);
}

void TLinkedQueryes::DoDocSeparate() {
    if (OnDocSeparate)
        OnDocSeparate(this);
}
