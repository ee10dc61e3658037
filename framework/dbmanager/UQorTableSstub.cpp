/*
 * Runs the table commands of scripts. RunName passes a command to Execute, which first drops a
 * shared base whose manager has gone, then finds the command by name and reads its parameters by
 * position. OpenDBProfil and ShareManager put a base in place through takeBase; until one of them
 * has done so, the table commands return null. Records pass between a script data source and a
 * dataset through DSToDBRec and DBRecToDS. A save cycle is BeginSave, a SaveRecord for each
 * record, then EndSave, and it keeps its state in SavedCount and savedOrders_.
 */
#include "framework/dbmanager/UQorTableSstub.h"

#include "framework/bufferstubs/UDBRecVars.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/engine/DSSegment.h"
#include "framework/engine/GuardedCommand.h"
#include "framework/values/CompareNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/CodePage.h"

#include <QFile>

namespace {

std::unique_ptr<TVarValue> integerValue(int32_t v) {
    auto value = std::make_unique<TVarValue>(typInteger);
    value->WAsInteger(v);
    return value;
}

// A dataset that stands at its end and its beginning at once has no records, so no count is
// needed.
bool isEmpty(const TQorTable& table) {
    return table.GetEOF() && table.GetBOF();
}

// The record being edited or inserted is posted, or given up when a value does not fit.
template <typename Fill>
void writeRecord(vcl::TableDataset& d, const Fill& fill) {
    // The caller has already called edit() or append(), so the dataset must leave that state
    // whichever way this ends. A failing post() is cancelled just like a failing fill, and the
    // error goes on to the caller.
    try {
        fill();
        d.post();
    } catch (...) {
        d.cancel();
        throw;
    }
}

}  // namespace

void qortablesstb::Register() {
    // A function-local static is built on the first call only, which is what makes a repeated call
    // harmless.
    static const vcl::ClassRegistration<TQorTableSStub> registration;
}

TQorTableSStub::TQorTableSStub() = default;

TQorTableSStub::~TQorTableSStub() {
    // This must come before dropBase: tables whose manager has gone need their datasets closed
    // before they are deleted.
    dropGoneManager();
    dropBase();
}

// Tables are deleted before the manager because they hold a reference to it and use definitions
// its profile owns. What the stub does not own is only forgotten. The saved orders are cleared
// too, since their keys are pointers to the deleted tables.
void TQorTableSStub::dropBase() {
    if (OwnsTables)
        delete Tables;
    if (OwnsManager)
        delete Manager;
    Tables = nullptr;
    Manager = nullptr;
    OwnsTables = OwnsManager = false;
    sharedHandle_ = 0;
    savedOrders_.clear();
}

void TQorTableSStub::takeBase(TQorDBManager* manager, bool owns, std::unique_ptr<TQorTables> tables) {
    // The earlier base goes only once the new one is there; the host's manager is never the stub's, and a
    // manager the stub owns and is handed again stays its own.
    if (manager == Manager && OwnsManager) {
        // Happens when a script passes ShareManager the id of the manager this stub opened itself.
        // Clearing OwnsManager keeps dropBase from deleting the manager that is about to be
        // installed, while the local owns carries the ownership over.
        owns = true;
        OwnsManager = false;
    }
    // Holds the manager while the old base is dropped, so that it is freed if that step throws.
    std::unique_ptr<TQorDBManager> owned(owns ? manager : nullptr);
    dropBase();
    Manager = owned ? owned.release() : manager;
    OwnsManager = owns;
    Tables = tables.release();
    OwnsTables = true;
    // An owned manager cannot go without the stub, so only a shared one needs its id remembered
    // for dropGoneManager.
    sharedHandle_ = owns ? 0 : manager->Handle();
}

void TQorTableSStub::dropGoneManager() {
    // Manager may dangle here, so it is only compared and never followed. Ids are not reused, so a
    // new manager at the same address is not taken for the old one.
    if (!Manager || OwnsManager || TQorDBManager::FindByHandle(sharedHandle_) == Manager)
        return;
    // The tables' definitions went with the manager's profile: their datasets close on their own.
    if (OwnsTables && Tables)
        for (const auto& table : Tables->Items)
            table->GetDataSet()->close();
    dropBase();
}

void TQorTableSStub::PrepareLocate(const QString& dsName, QString& keyFields, QVariant& keyValues) const {
    // Both results are cleared first, so an unknown data source gives empty keys and not the
    // caller's earlier values.
    keyFields.clear();
    keyValues = QVariant();
    // The leading "::" picks the free function; without it the name would mean this method.
    if (TDS* ds = DSByName(dsName))
        ::PrepareLocate(*ds->Vars, keyFields, keyValues);
}

std::unique_ptr<TPPUParam> TQorTableSStub::RunName(const QString& name, const TPPUParams& params) {
    // Preparing: the base has freed the previous result before the call.
    return RunGuardedCommand(name, [&] { return Execute(name, params); });
}

std::unique_ptr<TVarValue> TQorTableSStub::Execute(const QString& name, const TPPUParams& params) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };
    const auto text = [&](uint16_t i) { return GetString(&params, i); };
    // Has to run before any command, since the commands below follow Manager and Tables without
    // checking that they still live.
    dropGoneManager();

    if (is("ShareManager")) {
        const int handle = GetInteger(&params, 0);
        TQorDBManager* manager = TQorDBManager::FindByHandle(handle);
        if (!manager)
            throw rtl::Exception(QStringLiteral("Не найден менеджер базы данных %1").arg(handle));
        // GetQorTables makes new tables for this stub, so the stub owns its tables even when the
        // manager is the host's.
        takeBase(manager, false, manager->GetQorTables());
        return nullptr;
    }
    // Messages are turned on by exactly 1; another number leaves them off.
    if (is("OpenDBProfil"))
        return integerValue(openDBProfil(text(0), GetInteger(&params, 1) == 1));
    // These names are accepted and do nothing, and they return before the list of table commands
    // could refuse them.
    if (is("ShareTables") || is("OpenBD"))
        return nullptr;
    // Handled ahead of the Tables check because it works on data sources alone and needs no open
    // base.
    if (is("CopyMap")) {
        copyMap(text(0), text(1), text(2), GetInteger(&params, 3) == 1);
        return nullptr;
    }
    // Every other command works on the tables; a name that is none of them is refused first.
    static const char* const kTableCommands[] = {
        "OpenTable",    "CloseTable",   "Link",          "UnLink", "PrepareRecord", "LoadRecord",
        "UpdateRecord", "InsertRecord", "First",         "Last",   "Next",          "Prior",
        "Go",           "ShowNextTime", "QueryRecCount", "Eof",    "Bof",           "Locate",
        "FieldExists",  "TableExists",  "SetSortOrder",  "Delete", "Query",         "BeginSave",
        "SaveRecord",   "EndSave"};
    bool known = false;
    for (const char* c : kTableCommands)
        known = known || is(c);
    // The name is checked before the base, so a misspelt command is reported even when nothing is
    // open.
    if (!known)
        throw rtl::Exception(
            QStringLiteral("Неизвестная команда для библиотеки поддержки системы таблиц \"%1\"").arg(name));
    if (!Tables)
        return nullptr;

    const auto table = [&](uint16_t i) { return Tables->GetAutoTables(text(i)); };
    // A data source and a table, both found, or nothing.
    const auto pair = [&](uint16_t dsAt, uint16_t tableAt) -> std::pair<TDS*, TQorTable*> {
        // Either both pointers are set or both are null, which is why the callers test only the
        // table.
        TDS* ds = DSByName(text(dsAt));
        TQorTable* t = table(tableAt);
        return ds && t ? std::pair(ds, t) : std::pair<TDS*, TQorTable*>(nullptr, nullptr);
    };

    if (is("OpenTable") || is("CloseTable")) {
        if (TQorTable* t = table(0))
            t->SetActive(is("OpenTable"));
    } else if (is("Link")) {
        Tables->link(text(0), text(1));
    } else if (is("UnLink")) {
        Tables->unlink(text(0));
    } else if (is("PrepareRecord")) {
        if (auto [ds, t] = pair(0, 1); t)
            PrepareDS(*t->GetDataSet(), *ds);
    } else if (is("LoadRecord")) {
        if (auto [ds, t] = pair(0, 1); t)
            DBRecToDS(*t->GetDataSet(), *ds, true, true);
    } else if (is("UpdateRecord")) {
        // An empty table has no current record to edit, so the command does nothing there.
        if (auto [ds, t] = pair(0, 1); t && !isEmpty(*t)) {
            vcl::TableDataset& d = *t->GetDataSet();
            d.edit();
            writeRecord(d, [&] { DSToDBRec(*ds, d); });
        }
    } else if (is("InsertRecord")) {
        if (auto [ds, t] = pair(0, 1); t) {
            vcl::TableDataset& d = *t->GetDataSet();
            d.append();
            writeRecord(d, [&] { DSToDBRec(*ds, d); });
        }
    } else if (is("First") || is("Last") || is("Next") || is("Prior")) {
        if (TQorTable* t = table(0))
            is("First") ? t->First() : is("Last") ? t->Last() : is("Next") ? t->Next() : t->Prior();
    } else if (is("Go")) {
        if (TQorTable* t = table(0))
            t->Go(uint32_t(GetInteger(&params, 1)));
    } else if (is("ShowNextTime")) {
    } else if (is("QueryRecCount")) {
        if (TQorTable* t = table(0))
            return integerValue(t->Count());
    } else if (is("Eof")) {
        // A table that is not found counts as being at its end, so a script loop that runs until
        // Eof stops.
        TQorTable* t = table(0);
        return integerValue(!t || t->GetEOF() ? 1 : 0);
    } else if (is("Bof")) {
        if (TQorTable* t = table(0))
            return integerValue(t->GetBOF() ? 1 : 0);
    } else if (is("Locate")) {
        TQorTable* t = table(0);
        if (!t || !DSByName(text(1)))
            return integerValue(0);
        QString fields;
        QVariant values;
        PrepareLocate(text(1), fields, values);
        return integerValue(t->Locate(fields, values, {}) ? 1 : 0);
    } else if (is("FieldExists")) {
        TQorTable* t = table(0);
        return integerValue(t && t->FindField(text(1)) ? 1 : 0);
    } else if (is("TableExists")) {
        return integerValue(table(0) ? 1 : 0);
    } else if (is("SetSortOrder")) {
        if (TQorTable* t = table(0))
            if (TQorIndex* index = t->IndexList->GetQorIndex(text(1)))
                t->SetCurIndex(index);
    } else if (is("Delete")) {
        TQorTable* t = table(0);
        if (!t || !t->GetActive() || isEmpty(*t))
            return nullptr;
        // An empty second parameter calls Delete(); the name of a data source deletes by its keys.
        // A name that matches no data source deletes nothing, so a mistyped one does not fall back
        // to the first case.
        if (text(1).isEmpty()) {
            t->Delete();
        } else if (DSByName(text(1))) {
            QString fields;
            QVariant values;
            PrepareLocate(text(1), fields, values);
            t->MultiDelete(fields, values);
        }
    } else if (is("Query")) {
        if (TQorTable* t = table(0))
            query(*t, text(1));
    } else if (is("BeginSave")) {
        if (TQorTable* t = table(0))
            beginSave(*t, text(1));
    } else if (is("SaveRecord")) {
        if (auto [ds, t] = pair(0, 1); t) {
            vcl::TableDataset& d = *t->GetDataSet();
            // Overwrites the records the query found one after another, then appends once they run
            // out. With 2 found and 3 saved, two are edited and the third is appended.
            t->GetEOF() ? d.append() : d.edit();
            writeRecord(d, [&] {
                DSToDBRec(*ds, d);
                ++t->SavedCount;
            });
            t->Next();
        }
    } else if (is("EndSave")) {
        if (TQorTable* t = table(0); t && t->GetDataSet())
            endSave(*t);
    }
    return nullptr;
}

int TQorTableSStub::openDBProfil(const QString& file, bool showMessages) {
    // The new base is built completely before takeBase, so an exception on the way leaves the
    // earlier one in use. Without a manager the result is 0 and the earlier base stays; with
    // HasErrors set the result is also 0, but the new base is already installed.
    TProfilManager profiles{QString()};
    std::unique_ptr<TQorDBManager> manager = NewDBManager(profiles, file);
    if (!manager)
        return 0;
    if (showMessages)
        manager->ShowMessages = true;
    manager->PrepareDB();
    std::unique_ptr<TQorTables> tables = manager->GetQorTables();
    TQorDBManager* made = manager.release();
    takeBase(made, true, std::move(tables));
    return made->HasErrors ? 0 : 1;
}

void TQorTableSStub::query(TQorTable& table, const QString& dsName) {
    TDS* ds = DSByName(dsName);
    if (!ds)
        return;
    QString fields;
    QVariant values;
    PrepareLocate(dsName, fields, values);
    // A data source without variables gives an empty condition, the same one endSave passes when
    // the cycle is over.
    table.Query(fields.isEmpty() ? QString() : table.GetNativeExpr(fields, values));
}

void TQorTableSStub::beginSave(TQorTable& table, const QString& dsName) {
    // A save may change a field of the active order, which would move the record under the cycle: the
    // cycle walks the records in their own order, and EndSave puts the order back.
    vcl::TableDataset& d = *table.GetDataSet();
    if (d.active()) {
        // try_emplace keeps the first order saved. A second BeginSave without an EndSave would
        // otherwise store 0, the order set by the cycle itself.
        savedOrders_.try_emplace(&table, d.activeOrder());
        d.setActiveOrder(0);
    }
    query(table, dsName);
    // endSave subtracts this count from QCount(), so each cycle has to start from zero, on the
    // first record.
    table.SavedCount = 0;
    table.First();
}

void TQorTableSStub::endSave(TQorTable& table) {
    const auto restoreOrder = [&] {
        const auto it = savedOrders_.find(&table);
        if (it == savedOrders_.end())
            return;
        const int order = it->second;
        // The entry is removed even when the table has been closed meanwhile, so that a later
        // cycle saves its order afresh.
        savedOrders_.erase(it);
        if (table.GetActive())
            table.GetDataSet()->setActiveOrder(order);
    };
    try {
        // Still at the beginning means the cycle did not move on, so all the found records are
        // deleted. At the end nothing is left over. In between, the surplus is deleted from the
        // last record: with 5 found and 3 saved, n starts at 2 and Delete runs twice.
        if (table.GetBOF()) {
            while (!isEmpty(table))
                table.Delete();
        } else if (!table.GetEOF()) {
            table.Last();
            for (int n = table.QCount() - table.SavedCount; n > 0; --n)
                table.Delete();
        }
    } catch (...) {
        // The condition and the order are put back on failure too, before the error goes on.
        table.Query(QString());
        restoreOrder();
        throw;
    }
    table.Query(QString());
    restoreOrder();
}

void TQorTableSStub::copyMap(const QString& file, const QString& source, const QString& target,
                             bool reversed) const {
    // The file is opened before the data sources are looked up, so a file that cannot be opened is
    // an error even when a data source is absent.
    QFile map(dbpaths::realPath(dbpaths::resolveAliased(file)));
    if (!map.open(QIODevice::ReadOnly))
        throw rtl::Exception(QStringLiteral("Не удается открыть файл \"%1\"").arg(file));
    TDS* from = DSByName(source);
    TDS* to = DSByName(target);
    const QString all =
        QString::fromStdString(win::toUtf8(map.readAll().toStdString(), win::CodePage::Cp1251));
    for (QString line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!from || !to)
            continue;
        // The line "A=B" copies A of the source into B of the target; with reversed set, B of the
        // source goes into A of the target. Without "=" the left name is empty and the whole line
        // is the right name.
        const int eq = line.indexOf(u'=');
        const QString left = eq < 0 ? QString() : line.left(eq).trimmed();
        const QString right = (eq < 0 ? line : line.mid(eq + 1)).trimmed();
        const QString& fromName = reversed ? right : left;
        const QString& toName = reversed ? left : right;
        const int fromAt = from->Vars->cmdVarIndexByName(fromName);
        const int toAt = to->Vars->cmdVarIndexByName(toName);
        // A line naming a variable that either side lacks is skipped, and the copying goes on.
        if (fromAt < 0 || toAt < 0)
            continue;
        try {
            to->Vars->cmdVarByIndex(toAt)->vLet(*from->Vars->cmdVarByIndex(fromAt));
        } catch (const std::exception&) {
            // A value that does not convert leaves that line.
        }
    }
}
