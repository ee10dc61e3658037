/*
 * Brings exchange rates newer than the user's own into the installed rate store, then offers to
 * edit today's rates. MergeSuppliedRates opens the store, walks the supplied table in date order,
 * then the bank's file from its end, and hands each newer rate to SetKurs. The latest dollar date
 * is read afresh before each source and again for the offer, so every step builds on what the one
 * before stored. The store and the edit command are shared by the whole process and have to be
 * installed beforehand; without a store nothing is merged or offered.
 */
#include "core/startup/SuppliedRates.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/NsiTables.h"
#include "core/data/RecordFields.h"
#include "core/data/TableFiles.h"
#include "core/startup/UpdateProgress.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Not owned, so whoever installs a store keeps it alive while it is installed or puts null here
// first.
TRateStore* installedStore = nullptr;

// A static inside the function is built at the first call, so the command can be installed even
// while other files' globals are still being constructed.
std::function<void()>& editRatesCommand() {
    static std::function<void()> command;
    return command;
}

// The user's currencies: the units each rate is quoted for.
constexpr int kUserCurrencies = 1;

QString dateText(rtl::DateTime date) {
    return rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), date);
}

// The date order of the supplied rates table: its tag, made beside it when its index file is missing,
// or an order for this run where the samples cannot be written (a read-only medium).
void selectDateOrder(TLTable& supplied) {
    const QString tag = QStringLiteral("VALUTA");
    const QString key = QStringLiteral("DTOS(DATA)");
    const QString cdx = CdxFileName(supplied.GetNormalName());
    try {
        // Only a missing index file is built; one that is already there is used as it is.
        if (!TableFileExists(cdx))
            supplied.IndexTag(cdx, tag, key, 0, false, {});
    } catch (const std::exception&) {
        // Not writable: the temporary order below serves.
    }
    supplied.SetOrder(supplied.TagArea(tag));
    // Order 0 means the tag could not be selected. sx_IndexTemp names no table, so the supplied
    // table's work area has to be the selected one when it is called.
    if (supplied.IndexOrd() == 0) {
        TSelectedArea area(supplied.WorkArea());
        sx_IndexTemp(key.toStdString(), {}, false);
    }
}

// The supplied rates table: every rate dated after `latest`, in date order.
void mergeSuppliedTable(TRateStore& store, rtl::DateTime latest, TUpdateProgress* window) {
    TLTable supplied;
    supplied.OpenMode = 2;
    supplied.SetNormalName(SamplesDir + QStringLiteral("VALUTA.DBF"));
    QString message;
    // Mode 2 is tried first and mode 1 after it; when both fail the supplied rates are passed over
    // without a message, and the bank's file still gets its turn.
    if (supplied.TryOpen(message) != orDone) {
        supplied.OpenMode = 1;
        if (supplied.TryOpen(message) != orDone)
            return;
    }
    selectDateOrder(supplied);
    // At least 1, so the percentage below cannot divide by zero. With 250 records the fifth one
    // gives 5 * 100 / 250 = 2.
    const uint32_t total = std::max<uint32_t>(1, supplied.RecCount());
    uint32_t done = 0;
    for (supplied.GoTop(); !supplied.Eof(); supplied.Skip()) {
        SendProgressKey(window, std::min<int>(100, static_cast<int>(++done * 100 / total)), true);
        const rtl::DateTime date = supplied.GetDate(QStringLiteral("DATA"));
        // The limit was read once before the loop and does not move as rates are stored, so all
        // currencies of one new date get in. A date equal to the limit is skipped.
        if (date <= latest)
            continue;
        store.SetKurs(supplied.GetTrimText(QStringLiteral("KOD")).trimmed(),
                      supplied.GetInteger(QStringLiteral("KOL")), date,
                      supplied.GetDouble(QStringLiteral("OKURS")));
    }
    supplied.Close();
}

// The bank's rates file: one record a date, one field a currency ("V" and the code), read from the last
// date back while it is newer than the latest dollar rate; the file goes once it is read.
void mergeBankRates(TRateStore& store) {
    const QString bankFile = SharedFolderPath + QStringLiteral("USERAV04.DBF");
    if (!TableFileExists(bankFile))
        return;
    // Asked again after the supplied table was merged, so the bank's file adds only dates later
    // than those just stored.
    const rtl::DateTime latest = store.GetLatestUsdDate();
    TLTable currencies;
    currencies.OpenMode = 1;
    currencies.SetNormalName(NsiFolder(kUserCurrencies) + NsiFileName(kUserCurrencies));
    QString message;
    // The currency table is optional: when it does not open, or a code is not found in it, the
    // units are passed as 0 and SetKurs leaves them unwritten.
    const bool haveCurrencies = currencies.TryOpen(message) == orDone;
    if (haveCurrencies)
        currencies.SetOrder(currencies.TagArea(NsiTagName(kUserCurrencies)));
    TLTable bank;
    bank.OpenMode = 2;
    bank.SetNormalName(bankFile);
    if (bank.TryOpen(message) != orDone)
        return;
    const QString dateField = QStringLiteral("VDATE");
    // Counts down to record 1 and ends at 0, so an empty file is never entered. Stopping at the
    // first date that is not newer relies on the records standing in rising date order.
    for (uint32_t recNo = bank.RecCount(); recNo >= 1; --recNo) {
        bank.Go(recNo);
        const rtl::DateTime date = bank.GetDate(dateField);
        if (date <= latest)
            break;
        for (int i = 1; i <= bank.FieldCount(); ++i) {
            const QString field = bank.FieldName(i);
            if (field.compare(dateField, Qt::CaseInsensitive) == 0)
                continue;
            const double rate = bank.GetDouble(field);
            // A rate this close to zero counts as not quoted, so it does not reach the store.
            if (std::fabs(rate) < 0.00001)
                continue;
            // Drops the leading letter of the field name: "V840" gives "840".
            const QString code = field.mid(1, 10);
            const int units =
                haveCurrencies && currencies.Seek(code) ? currencies.GetInteger(QStringLiteral("KOEF")) : 0;
            store.SetKurs(code, units, date, rate);
        }
    }
    // The table is closed before its file is removed, as Windows does not delete a file that is
    // held open. A file that failed to open returned earlier and stays for another run.
    bank.Close();
    QFile::remove(RealPath(bankFile));
}

}  // namespace

TRateStore::~TRateStore() = default;

void SetRateStore(TRateStore* store) {
    installedStore = store;
}

TRateStore* RateStore() {
    return installedStore;
}

void SetEditRatesCommand(std::function<void()> command) {
    editRatesCommand() = std::move(command);
}

bool EditRatesCommandInstalled() {
    return bool(editRatesCommand());
}

// When the store's table does not open, both merges are skipped but the offer is still made.
void MergeSuppliedRates(TUpdateProgress* window) {
    TRateStore* store = installedStore;
    if (store && store->OpenTable()) {
        mergeSuppliedTable(*store, store->GetLatestUsdDate(), window);
        mergeBankRates(*store);
        store->CloseTable();
    }
    OfferRatesUpdate();
}

void OfferRatesUpdate() {
    TRateStore* store = installedStore;
    if (!store)
        return;
    const rtl::DateTime latest = store->GetLatestUsdDate();
    const rtl::DateTime today = rtl::currentDate();
    if (today <= latest)
        return;
    const QString text = QStringLiteral("Курсы валют возможно устарели.\r\n") +
                         rtl::format(QStringLiteral("Системная дата - %s"), {dateText(today)}) +
                         QStringLiteral("\r\n") +
                         rtl::format(QStringLiteral("Курсы валют за %s"), {dateText(latest)});
    if (MessageDlgText(QStringLiteral("Будем редактировать курсы за сегодня?"), text, mtConfirmation,
                       mbmYesNo) != rtl::mrYes)
        return;
    // The date is set before the command runs, so the editing starts at today's date.
    store->SetRateDate(today);
    if (editRatesCommand())
        editRatesCommand()();
}
