/*
 * Connects the general manager, table and index classes to the xBase engine, and sets the engine's
 * record and date handling when a manager is made. A table configures its dataset from the
 * definition and the manager; opening it refreshes outdated indexes, opens the index files,
 * selects an order and then applies conditions. Master and detail tables are tied by filters: each
 * scroll of a master goes through AfterScrollTbl and LnkEHndl to Query on its details, which pass
 * it on to their own. Conditions set on a closed table wait in PendingQuery until it opens.
 */
#include "framework/dbmanager/UQorApolloDBManager.h"

#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/LinkExpression.h"
#include "framework/dbmanager/UComplexSearchApollo.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/TextCompare.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/DbfError.h"

#include <QAction>
#include <QVBoxLayout>

namespace {

// The engine's date format that writes dates as the locale's short date format does.
void setEngineDatesAsLocale() {
    // The order of the tests matters: "yyyy-mm-dd" also contains a dash and "m/d/yyyy" a slash, so
    // the leading part is looked at first. "dd/mm/yyyy" then gives 2, "dd-mm-yyyy" gives 5, and
    // "dd.mm.yyyy" matches nothing and keeps 4.
    const QString f = rtl::formatSettings().shortDateFormat.toLower();
    int format = 4;  // German: dd.mm.yyyy
    if (f.startsWith(QLatin1String("yy")))
        format = 1;  // ANSI: yyyy.mm.dd
    else if (f.startsWith(QLatin1String("m")))
        format = 0;  // American: mm/dd/yyyy
    else if (f.contains(u'/'))
        format = 2;  // British: dd/mm/yyyy
    else if (f.contains(u'-'))
        format = 5;  // Italian: dd-mm-yyyy
    sx_SetDateFormat(format);
    // "dd.mm.yy" has no four-digit year, so the engine then writes years without the century.
    sx_SetCentury(f.contains(QLatin1String("yyyy")));
}

}  // namespace

// ---------------------------------------------------------------------------------------- manager

TQorApolloDBManager::~TQorApolloDBManager() {
    if (SearchAttached) {
        ClearDBSearchForm();
        ClearLightSearch();
    }
    delete SearchForm.data();
}

void TQorApolloDBManager::SetDBSearchForm(QWidget* parent, vcl::DataSource* gridSource,
                                          const std::function<void()>& event) {
    // The form and its two operators are made once; later calls only move it to another parent and
    // give it a new source and event.
    if (!SearchForm) {
        SearchForm = new TDBSearchForm;
        SearchForm->SetUP(std::make_unique<TApolloDBOperator>(SearchForm->Searcher),
                          std::make_unique<TApolloTabloDBOperator>());
    }
    SearchForm->setParent(parent);
    if (parent) {
        if (!parent->layout())
            new QVBoxLayout(parent);
        parent->layout()->setContentsMargins(0, 0, 0, 0);
        parent->layout()->addWidget(SearchForm);
    }
    SearchForm->SetDataSource(gridSource);
    SearchForm->Event = event;
    // Qt hides a widget when its parent changes, so the form has to be shown again after each
    // move.
    SearchForm->show();
    SearchAttached = true;
}

void TQorApolloDBManager::ClearDBSearchForm() {
    if (!SearchForm)
        return;
    // From the last column down: removing from the front while counting up would skip every other one.
    for (int i = SearchForm->ColumnCount() - 1; i >= 0; --i) {
        // This also runs from the destructor, which must let no exception out, so a column that
        // cannot be deleted ends the clearing.
        try {
            SearchForm->DeleteColumn(i);
        } catch (const std::exception&) {
            break;
        }
    }
}

void TQorApolloDBManager::SetLightSearch(QAction* fieldButton, QLineEdit* searchEdit, QAction* firstButton,
                                         QAction* nextButton, QAction* filterButton,
                                         vcl::DataSource* gridSource,
                                         const std::function<void()>& filterEvent,
                                         const std::function<void()>& refreshEvent,
                                         const std::function<void(TQorTables*& tables)>& currentTablesEvent) {
    (void)refreshEvent, (void)currentTablesEvent;
    LightSearch.SetFieldButton(fieldButton);
    LightSearch.SetSearchEdit(searchEdit);
    LightSearch.SetFirstButton(firstButton);
    LightSearch.SetNextButton(nextButton);
    LightSearch.SetFilterButton(filterButton);
    LightSearch.SetDataSource(gridSource);
    // Either button may be null; only those that exist are made visible.
    for (QAction* button : {firstButton, nextButton})
        if (button)
            button->setVisible(true);
    LightSearch.Event = filterEvent;
    SearchAttached = gridSource != nullptr;
}

TQorApolloDBManager::TQorApolloDBManager(const QString& FileName) : TQorDBManager(FileName) {
    // These calls name no table: they set how the engine itself treats deleted records and failed
    // seeks. With soft seek, a key that is not found leaves the position at the next greater one.
    sx_SetDeleted(true);
    sx_SetSoftSeek(true);
    setEngineDatesAsLocale();
}

std::unique_ptr<TQorTables> TQorApolloDBManager::NewTableList() {
    return std::make_unique<TQorApolloTables>(*this);
}

std::unique_ptr<TQorTable> TQorApolloDBManager::NewTable(TQorTables& tables, TQueryDefObj* def) {
    // The static_casts to TQorApolloTable elsewhere in these classes depend on every table of the
    // list being made here.
    return std::make_unique<TQorApolloTable>(tables, def);
}

void TQorApolloDBManager::AddExternalDBPath(const QString& name, const QString& folder) {
    ExternalPaths.append(name + u'=' + folder);
}

QString TQorApolloDBManager::GetExternalDBPath(const QString& name) const {
    for (const QString& line : ExternalPaths) {
        // The first "=" ends the name, so a folder may contain one but a name may not:
        // "Orders=D:\a=b" gives the folder "D:\a=b". Of several lines with one name the first
        // counts, letter case aside, and an unknown name gives an empty string.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && rtl::ansiSameText(line.left(eq), name))
            return line.mid(eq + 1);
    }
    return QString();
}

vcl::TableType TQorApolloDBManager::GetTableType() const {
    // Without query definitions the type counts as 1, and 1 is handled by the default branch, as
    // is every value other than 0 and 2.
    switch (QueryDefs ? QueryDefs->GetTableType() : 1) {
        case 0:
            return vcl::TableType::None;
        case 2:
            return vcl::TableType::Cdx;
        default:
            return vcl::TableType::Ntx;
    }
}

// ------------------------------------------------------------------------------------------ lists

void TQorApolloTables::link(const QString& masterName, const QString& detailName) {
    // Nothing happens unless both tables are found. A detail has one master at a time, so linking
    // it again replaces the former one, and SetMasterTable applies the new condition at once.
    auto* master = static_cast<TQorApolloTable*>(GetAutoTables(masterName));
    auto* detail = static_cast<TQorApolloTable*>(GetAutoTables(detailName));
    if (master && detail)
        detail->SetMasterTable(master);
}

void TQorApolloTables::unlink(const QString& detailName) {
    if (auto* detail = static_cast<TQorApolloTable*>(GetAutoTables(detailName)))
        detail->SetMasterTable(nullptr);
}

// ------------------------------------------------------------------------------------------ table

TQorApolloTable::TQorApolloTable(TQorTables& tables, TQueryDefObj* def) : TQorTable(tables, def) {
    // The definition is read without a null test, so one must be given. The dataset is only set up
    // here; SetInternalActive opens it.
    IndexList = std::make_unique<TQorApolloIndexList>(*this);
    TQorApolloDBManager& m = Manager();
    Table = std::make_unique<vcl::TableDataset>();
    Table->setReadOnly(m.GetReadOnlyTbl());
    Table->setTranslate(def->GetOEMTranslate());
    Table->setTableType(m.GetTableType());
    Table->setDatabaseName(def->GetExtern() ? m.GetExternalDBPath(GetName()) : m.DataDir);
    Table->setTableName(def->GetDBTblName());
    // The handler holds this object's address, so the table must stay where it is as long as its
    // dataset can scroll.
    Table->events().afterScroll = [this](vcl::TableDataset&) { AfterScrollTbl(); };
}

TQorApolloTable::~TQorApolloTable() {
    // A closed table asks nothing of its definition, which may have gone with its manager's profile.
    if (!Table->active())
        return;
    try {
        // Closing also stamps the access time and may throw; a destructor must not let that out,
        // so the message is only logged.
        SetActive(false);
    } catch (const std::exception& e) {
        qWarning("Closing %s: %s", qPrintable(GetName()), e.what());
    }
}

bool TQorApolloTable::GetInternalPresent() const {
    // Asks the disk itself, not the marks of the last preparation.
    return dbpaths::fileExists(dbpaths::joinPath(Table->databaseName(), Table->tableName()));
}

void TQorApolloTable::SetLastAccessTime(rtl::DateTime time) {
    Manager().SetTableLastAccessTime(*Def, time);
}

bool TQorApolloTable::GetExternalAccess() {
    return Manager().GetTableExternalAccess(*Def);
}

void TQorApolloTable::PrepareTbl() {
    Manager().PrepareTbl(*Table, *Def);
}

void TQorApolloTable::SetInternalActive(bool open) {
    if (Table->active() == open)
        return;
    if (!open) {
        Table->closeIndexes();
        // The stamp keeps changes made up to now from counting as foreign ones when the table is
        // next opened.
        SetLastAccessTime(rtl::now());
        Table->close();
        // A condition lasts while the table is open, as the engine's query does.
        Table->setFilter(QString());
        return;
    }
    Table->open();
    if (!Table->active())
        return;
    // A file changed since the last stamp may no longer agree with its indexes. They are rebuilt
    // before OpenIndexes below, while this table has none of the separate files open that the
    // rebuild replaces.
    if (GetExternalAccess() && !GetPermanent()) {
        PrepareTbl();
        SetLastAccessTime(rtl::now());
    }
    // This has to come before OpenIndexes, as it would otherwise close the index files opened
    // there as well.
    if (!Manager().GetUseInIdx())
        Table->closeIndexes();
    static_cast<TQorApolloIndexList&>(*IndexList).OpenIndexes();
    if (CurIndex) {
        CurIndex->SetActive();
    } else {
        // With no index chosen, the first order is tried; if the engine refuses it, for instance
        // because the table has none, the records are shown in their natural order.
        try {
            Table->setActiveOrder(1);
            Table->first();
        } catch (const xbase::EngineError&) {
            Table->setActiveOrder(0);
            Table->first();
        }
    }
    // The master may have moved while this table was closed, so it is asked to set the link
    // condition again. That passes through Query, which replaces and clears a condition still
    // waiting in PendingQuery.
    if (Master)
        Master->AfterScrollTbl();
    if (!PendingQuery.isEmpty()) {
        try {
            Table->setFilter(PendingQuery);
        } catch (const std::exception&) {
            // a condition the engine refuses is dropped
        }
        PendingQuery.clear();
    }
}

void TQorApolloTable::SetCurIndex(TQorIndex* index) {
    // On an open table, choosing the same index again still activates it, which goes back to the
    // first record. On a closed one the choice is only remembered until the table opens.
    if (index != CurIndex)
        CurIndex = index;
    if (Table->active() && CurIndex)
        CurIndex->SetActive();
}

void TQorApolloTable::Query(const QString& condition) {
    // While the table is closed the condition waits here, and a later one replaces it. An empty
    // condition lifts the filter.
    PendingQuery = condition;
    if (!Table->active())
        return;
    // Cleared before the filter is set, so a condition that throws now is not tried again at the
    // next opening.
    PendingQuery.clear();
    Table->setFilter(condition);
    // The table stands on its first record of the new condition: its own details follow it.
    AfterScrollTbl();
}

void TQorApolloTable::Delete() {
    Table->deleteRecord();
}

void TQorApolloTable::Refresh() {
    Table->refresh();
}

void TQorApolloTable::RefreshViewer(bool deleteFirst) {
    // The controls are enabled again on both ways out, so a failed delete or refresh does not
    // leave them frozen.
    DisableControls();
    try {
        if (deleteFirst)
            Delete();
        Refresh();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TQorApolloTable::Go(uint32_t recNo) {
    if (Table->active())
        Table->go(recNo);
}

int TQorApolloTable::Count() {
    return int(Manager().GetSlowCount() ? Table->visibleCount() : Table->queryCount());
}

int TQorApolloTable::QCount() {
    return int(Table->visibleCount());
}

void TQorApolloTable::SetMasterTable(TQorApolloTable* master) {
    // With a null master the call below lifts the filter, which is how unlink frees a detail.
    Master = master;
    LnkEHndl();
}

void TQorApolloTable::LnkEHndl() {
    if (!Master)
        Query(QString());
    else if (!Master->Table->active() || Master->Table->isEmpty())
        Query(QStringLiteral("0=1"));
    else
        Query(BuildLinkExpression());
}

QString TQorApolloTable::BuildLinkExpression() const {
    const vcl::TableDataset& master = *Master->Table;
    if (master.isEmpty())
        return QStringLiteral("0=1");
    QString text = Master->LinkStr(GetName());
    // The master's name is cut from the link text, so for a master named Orders "Orders.Id"
    // becomes "Id", the form in which its field is looked up.
    text.remove(Master->GetName() + u'.');
    return substituteLinkParameters(
        text, [&](const QString& name) { return linkValueText(master.fieldByName(name)); });
}

void TQorApolloTable::AfterScrollTbl() {
    // Each table has its own flag, so a scroll runs down from master to detail and further. If two
    // tables were linked to each other, the second scroll of the first table would stop here
    // instead of going round without end.
    if (linking_)
        return;
    linking_ = true;
    try {
        for (const auto& t : Owner.Items) {
            auto* table = static_cast<TQorApolloTable*>(t.get());
            if (table->Master == this)
                table->LnkEHndl();
        }
    } catch (...) {
        linking_ = false;
        throw;
    }
    linking_ = false;
}

QString TQorApolloTable::GetNativeExpr(const QString& keyFields, const QVariant& keyValues) {
    // Field names are separated by semicolons. With "A;B" and the list 1, 2, the first term tests
    // A against 1 and the second B against 2; a single value is used for every field. Names the
    // table lacks are passed over, and with no term left the result is empty.
    const QStringList names = keyFields.split(u';');
    const bool isArray = keyValues.typeId() == QMetaType::QVariantList;
    const QVariantList values = keyValues.toList();
    QStringList terms;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const vcl::Field* field = Table->findField(names[i]);
        if (!field)
            continue;
        const QVariant value = isArray ? values.value(i) : keyValues;
        terms.append(keyTerm(*field, value));
    }
    if (terms.isEmpty())
        return QString();
    return terms.join(QStringLiteral(" and ")) + QStringLiteral(" and (not deleted())");
}

void TQorApolloTable::MultiDelete(const QString& keyFields, const QVariant& keyValues) {
    if (!Table->active())
        return;
    const QString condition = GetNativeExpr(keyFields, keyValues);
    // An empty condition would lift the filter and put every record within reach of the delete
    // loop, so the call ends here.
    if (condition.isEmpty())
        return;
    Query(condition);
    // The condition goes again whatever happens to the deletes, so the table is never left narrowed.
    try {
        First();
        // The number is taken before the first delete because the condition leaves out deleted
        // records. If it were asked again each time, four records could shrink to two after two
        // deletes and the loop would stop halfway.
        const uint32_t n = Table->queryCount();
        for (uint32_t i = 0; i < n; ++i)
            Table->deleteRecord();
    } catch (...) {
        Query(QString());
        throw;
    }
    Query(QString());
}

// ---------------------------------------------------------------------------------------- indexes

void TQorApolloIndexList::AddIndex(TIndexDefObj* def) {
    // A null definition yields no index, so the list holds no null entries and OpenIndexes can
    // call each one directly.
    if (auto index = TQorApolloIndex::InstanceIndx(Table, def))
        Items.push_back(std::move(index));
}

void TQorApolloIndexList::OpenIndexes() {
    for (const auto& index : Items)
        index->Open();
}

std::unique_ptr<TQorApolloIndex> TQorApolloIndex::InstanceIndx(TQorTable& table, TIndexDefObj* def) {
    if (!def)
        return nullptr;
    // Only itIn stands for a tag inside the table's own index; every other type is treated as a
    // separate file.
    if (def->GetIdxType() == itIn)
        return std::make_unique<TQorApolloIndexIn>(table, def);
    return std::make_unique<TQorApolloIndexOut>(table, def);
}

void TQorApolloIndexIn::SetActive() {
    if (!dataset().active())
        return;
    // The order number is looked up by tag name at each call and not kept. If the tag is missing,
    // the present order and record stay as they are.
    const int order = dataset().tagOrder(Def->GetsTagName());
    if (order > 0) {
        dataset().setActiveOrder(order);
        dataset().first();
    }
}

void TQorApolloIndexOut::Open() {
    // An order number holds only for the current opening, so the old one is dropped first. If the
    // file does not open it stays 0, and the remaining indexes are still opened.
    Order = 0;
    if (!dataset().active())
        return;
    const auto& manager = static_cast<const TQorApolloTable&>(Table).Manager();
    try {
        Order = dataset().openIndex(dbpaths::joinPath(manager.WorkDir, Def->GetsFileName()));
    } catch (const std::exception&) {
        Order = 0;
    }
}

void TQorApolloIndexOut::SetActive() {
    // After a failed Open the order is 0, so choosing this index leaves the table in the order it
    // has.
    if (Order != 0 && dataset().active()) {
        dataset().setActiveOrder(Order);
        dataset().first();
    }
}
