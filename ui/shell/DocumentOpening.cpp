/*
 * Opens document windows for new documents and for records of the archive, and keeps the main
 * window's list of shown documents together with the shared currency rate date.
 * CreateNewDocument() and OpenDocumentFromArchive() add a list entry, then hand a document model
 * to the window hook; on an exception they take the entry back through ReleaseShownDocument(),
 * which also restores the rate date. ChooseArchiveSource() runs the archive browser and loads the
 * chosen record, while OpenShownDocument() settles which rate date applies.
 * WriteDocumentToArchive() works apart from this and writes selected values of an open document
 * back into its locked records.
 */
#include "ui/shell/DocumentOpening.h"
#include "model/tree/GraphMain.h"
#include "ui/kit/Unwired.h"

#include "core/base/ArchList.h"
#include "core/base/CommonErrors.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/ArchiveSlots.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/settings/Settings.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/frmErrorMessage.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"
#include "model/tree/NdValue.h"
#include "model/tree/RecordLock.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "core/ui/MessageDialogEx.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/xbase/Sx.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/PickDate.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

#include <memory>

namespace {

// The browser offers a new document only while its table holds fewer than this many records: 9
// still allow it, 10 do not.
constexpr int kNewAllowedBelow = 10;
constexpr int kDealPassport = 84;
constexpr int kConditionalRelease = 182;

// Null when no main window exists. The functions that use the list test for this and then leave it
// alone.
TMainFormTalvir* mainWindowOfShell() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainFormTalvir*>(w))
            return main;
    return nullptr;
}

void showOpeningError(const std::exception& e) {
    // The application's own handler is preferred; the dialog is shown directly only when there is
    // no application object.
    if (vcl::Application* app = vcl::Application::instance())
        app->handleException(&e);
    else
        vcl::showExceptionDialog(&e);
}

void openingErrorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

// The hourglass while a scope lives.
struct OpeningWaitCursor {
    // Qt stacks override cursors, so each one set needs exactly one restore. Nested scopes are
    // fine, but a copy would restore once too often, hence the deleted copy operations.
    OpeningWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OpeningWaitCursor() { QApplication::restoreOverrideCursor(); }
    OpeningWaitCursor(const OpeningWaitCursor&) = delete;
    OpeningWaitCursor& operator=(const OpeningWaitCursor&) = delete;
};

// Brings an open editor window of the type to the front; false when there is none.
bool focusOpenWindow(int docType) {
    QWidget* window = ShellHooks().FindDocumentWindow ? ShellHooks().FindDocumentWindow(docType) : nullptr;
    if (!window)
        return false;
    // Only the minimized flag is removed, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The entry joins the list, at most one per kind: one left of the kind gives way to it.
void addShownDocument(const TShowDocument& shown) {
    if (TMainFormTalvir* main = mainWindowOfShell()) {
        // Entries are matched by caption, the same key ReleaseShownDocument() searches by.
        main->ShownDocuments.removeIf([&](const TShowDocument& d) { return d.Caption == shown.Caption; });
        main->ShownDocuments << shown;
        main->lstDocumentsChange();
    }
}

bool hasRateDate(int docType) {
    // A type takes part in the rate-date handling only when it has a field to store that date in.
    return !DocRateDateFieldName(uint8_t(docType)).isEmpty();
}

// A new document takes the shared rate date, which its release gives back.
void takeSharedRateDate(TShowDocument& shown) {
    // Both fields get the date now in force. The release therefore changes nothing unless the
    // shared date was altered while the document was open.
    shown.RateDateSet = RateDate();
    shown.RestoreRateDate = shown.RateDateSet;
}

// Rates older than these are not kept: a document dated before keeps the rates as they are.
rtl::DateTime earliestRateDate() {
    return rtl::encodeDate(1996, 1, 5);
}

// The rate-date question; 1 the document's date, 2 the latest rates, 3 a date to pick.
int askRateDate(rtl::DateTime docDate, rtl::DateTime latest) {
    const QString dd = rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), docDate);
    const QString ld = rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), latest);
    const int answer =
        MessageDlgResArgs(nullptr, 10024, 10025, 10028, mtConfirmation, {dd, ld}, {bkYes, bkNo, bkCustom}, 0,
                          0, {QStringLiteral("Выбрать|Выбрать дату курсов|валют для документа")});
    // Any answer other than yes and the custom button counts as the latest rates.
    return answer == rtl::mrYes ? 1 : answer == -1 ? 3 : 2;
}

// Told without waiting when the picked date is later than the rates kept.
void warnNoRatesOn(rtl::DateTime latest) {
    const QString text = QStringLiteral(
        "{\\rtf{\\colortbl;\\red230\\green0\\blue0;\\red10\\green10\\blue200;}\\fs20{Валюта на выбраннуя "
        "дату "
        "\\b\\cf1 отсутствует}{ в базе курсов валют.\\par Будет использована валюта на\\b\\cf1 %s}{.}}");
    ShowMessageFormModeless(QStringLiteral("Внимание!"), mtWarning,
                            {rtl::format(text, {rtl::formatDateTime(QStringLiteral("dd.mm.yyyy"), latest)})},
                            ButtonMask(bkOk));
}

struct WorkAreaKeeper {
    // The sx_ calls act on the selected work area, so code that switches areas has to give the
    // caller's selection back. An area of 0 or less is not selected again.
    int area = sx_WorkArea({});
    ~WorkAreaKeeper() {
        if (area > 0)
            sx_Select(area);
    }
};

}  // namespace

QString ShownDocumentCaption(int docType) {
    TArchSlot slot;
    // Empty for a type without an archive slot.
    return ArchiveSlots().GetSlot(docType, slot) ? slot.Title : QString();
}

bool ReleaseShownDocument(int docType, int record) {
    TMainFormTalvir* main = mainWindowOfShell();
    if (!main)
        return false;
    // The caption is rebuilt from the type because it is the key of the list.
    const QString title = ShownDocumentCaption(docType);
    const auto entryOf = [&] {
        return std::find_if(main->ShownDocuments.begin(), main->ShownDocuments.end(),
                            [&](const TShowDocument& d) { return d.Caption == title; });
    };
    if (entryOf() == main->ShownDocuments.end())
        return false;
    // A copy, since the hook called below may change the list and would leave a reference into it
    // dangling.
    const TShowDocument shown = *entryOf();
    // Zero means that this document put no rate date of its own in force, so there is nothing to
    // give back.
    if (shown.RateDateSet != 0) {
        const OpeningWaitCursor wait;
        if (RateDate() != shown.RestoreRateDate)
            SetRateDate(shown.RestoreRateDate);
    }
    // The parent window hears of the release only when a real record was written, the document has
    // a parent and that parent's window is still open. The error paths pass kNoRecord and so skip
    // this.
    if (record != kNoRecord && shown.ParentKind != kNoParentKind && ShellHooks().FindDocumentWindow &&
        ShellHooks().DocumentReleased)
        if (QWidget* parent = ShellHooks().FindDocumentWindow(shown.ParentKind))
            ShellHooks().DocumentReleased(parent, docType, record);
    // The window told may have changed the list: the entry is looked up again.
    if (const auto entry = entryOf(); entry != main->ShownDocuments.end())
        main->ShownDocuments.erase(entry);
    main->lstDocumentsChange();
    return true;
}

// The result is read by OpenShownDocument(): 1 takes the document's own date, 2 the latest rates,
// 0 asks the user.
int RateDateMode(bool fromArchive, int target, int source) {
    if (fromArchive)
        return target == 14 || target == 182 ? 1 : 0;
    switch (target) {
        case 0:
            // For target 0 a source of type 21, 28 or 182 keeps its own date, while a copy of
            // another 0 takes the latest rates.
            return source == 21 || source == 28 || source == 182 ? 1 : 2;
        case 7:
        case 105:
            return 2;
        case 126:
        case 133:
        case 147:
            return source == 0 || source == 7 ? 1 : 0;
        case 182:
            return 1;
        default:
            // The order counts for target 14: a copy of a 14 gets the latest rates here, and a
            // source of another type reaches the own-date result below. Target 49 gives 2 from a
            // 49, 1 from a 0 and 0 from a 21.
            if (source == target)
                return 2;
            if (source == 0)
                return 1;
            return target == 14 ? 1 : 0;
    }
}

// Decides on the rate date for the record the module stands on, so the caller has to position
// table 1 first. A result other than 0 is a date the caller must write into the document; 0 leaves
// the document's dates alone. What the later release has to undo is noted in shown.
rtl::DateTime OpenShownDocument(TArchivModule& module, TShowDocument& shown, int mode, bool keepConditional) {
    // Cleared first, so that the early returns leave nothing for the release to restore.
    shown.RateDateSet = 0;
    shown.RestoreRateDate = 0;
    const int kind = module.Kind();
    TLTable* main = module.Table(1);
    if (!hasRateDate(kind) || !main || !main->GetActive())
        return 0;
    rtl::DateTime latest = ValKurs().GetLatestUsdDate();
    const rtl::DateTime docDate = DocDateFromTable(*main, kind);
    const QString number = DocNumberFromTable(*main, false);
    module.DocDate = docDate;
    module.RateDate = docDate;
    // Outside the range of kept rates the shared date stays untouched. The module has already been
    // given the document's date at this point.
    if (docDate < earliestRateDate() || docDate > latest)
        return 0;
    // The own date and the latest one are the same here, so there is nothing to ask.
    if (docDate == latest) {
        shown.RateDateSet = docDate;
        shown.RestoreRateDate = latest;
        return 0;
    }
    const qsizetype conditional = number.indexOf(QStringLiteral("Усл"));
    int choice = 1;  // 1 own date, 2 latest rates, 3 a date to pick
    // A number containing "Усл" keeps the own date without a question. The exception is a number
    // that begins with it when keepConditional is false: "Усл12" is then treated by mode like any
    // other number.
    if (conditional < 0 || (conditional == 0 && !keepConditional))
        choice = mode == 1 ? 1 : mode == 2 ? 2 : askRateDate(docDate, latest);
    if (choice == 1) {
        const OpeningWaitCursor wait;
        SetRateDate(docDate);
        // Noted after the switch, so the entry claims a date only once it is in force.
        shown.RateDateSet = docDate;
        shown.RestoreRateDate = latest != 0 ? latest : rtl::currentDate();
        return 0;
    }
    if (choice == 3) {
        rtl::DateTime picked = latest;
        // When the user cancels the picker, the latest rates are used as in choice 2.
        if (PickDate(mainWindowOfShell(), picked)) {
            if (latest < picked)
                warnNoRatesOn(latest);
            // Has to be saved before latest is overwritten with the picked date, or the release
            // would restore the picked date itself.
            shown.RestoreRateDate = latest;
            const OpeningWaitCursor wait;
            SetRateDate(picked);
            shown.RateDateSet = picked;
            latest = picked;
        }
    }
    // Choices 2 and 3 meet here. For choice 2 shown still holds zeros, so the release leaves the
    // latest rates in force.
    module.RateDate = latest;
    SetRateDate(latest);
    return latest;
}

QStringList RecordNumbersAsText(const QList<uint32_t>& numbers) {
    QStringList texts;
    for (uint32_t n : numbers)
        texts << QString::number(n);
    return texts;
}

// Opens and closes the table itself, so the caller must not count on it being open afterwards. An
// empty field name means nothing to do and counts as success.
bool ResetKeyFieldInAllRecords(TLTable& table, const QString& fieldName, int number) {
    if (fieldName.isEmpty())
        return true;
    if (table.OpenWithRetry() != orDone)
        return false;
    // Walks in the order of the records. Under an index on the changed field, each write would
    // move the record and Skip could miss some.
    table.SetOrder(0);
    for (table.GoTop(); !table.Eof(); table.Skip(1))
        table.PutFieldText(fieldName, QString::number(number));
    table.Commit();
    table.Close();
    return true;
}

namespace {

// The six digits of a document number, and the lowest and highest keys of the index that begin with them.
std::pair<QString, QString> currentKeyRange(QString key, int keyLength) {
    // With a key length of 9 the number "123" becomes "000123" and gives the range "000123000" to
    // "000123999". From a longer number only the last six characters count.
    key = key.length() > 6 ? key.right(6) : key.rightJustified(6, u'0');
    return {key.leftJustified(keyLength, u'0'), key.leftJustified(keyLength, u'9')};
}

}  // namespace

void ScopeToCurrentKey(TLTable& table, int docType) {
    // The table has to stand on a record of the document and have its index set: the number comes
    // from the current record, and the key length from evaluating the index expression on it.
    const auto [low, high] = currentKeyRange(table.GetTrimText(DocKeyFieldName(uint8_t(docType))),
                                             int(table.EvalString(table.IndexKey()).length()));
    table.SetScope(low, high);
}

void ScopeToCurrentKey(TSouz& table, int docType) {
    // The same range for a TSouz table, under the same conditions.
    const auto [low, high] = currentKeyRange(table.FieldAsTrimString(DocKeyFieldName(uint8_t(docType))),
                                             int(table.evalString(table.indexKey()).length()));
    table.setScope(low, high);
}

// Returns 1 when the values were written and 0 when a table, the main record or a lock could not
// be had. Tables passed in stay open and the main one returns to its record; without them the
// function opens its own and closes them at the end.
int WriteDocumentToArchive(TLTable* mainTable, TLTable* goodsTable, TArcDocument& document, bool& modified) {
    // Declared first and so destroyed last: the caller's work area is selected again after the
    // function's own tables are gone.
    const WorkAreaKeeper keeper;
    const OpeningWaitCursor wait;
    const int docType = document.Kind();
    std::unique_ptr<TLTable> ownMain;
    std::unique_ptr<TLTable> ownGoods;
    uint32_t mainRecord = 0;
    if (mainTable) {
        mainRecord = mainTable->RecNo();
    } else {
        // Opens one archive table with the order on the NOM_P tag, which the searches below rely
        // on. Null when it cannot be opened.
        auto open = [&](int slot) -> std::unique_ptr<TLTable> {
            auto table = std::make_unique<TLTable>();
            table->SetNormalName(ArchiveFolderPath + ArchiveSlotName(slot));
            table->SetTranslate(true);
            if (table->OpenWithRetry() != orDone)
                return nullptr;
            table->SetOrder(table->TagArea(QStringLiteral("NOM_P")));
            return table;
        };
        ownMain = open(docType);
        if (!ownMain)
            return 0;
        // The goods table sits in the slot after the document's own. A type without a name there
        // has no goods part.
        if (!ArchiveSlotName(docType + 1).isEmpty()) {
            ownGoods = open(docType + 1);
            if (!ownGoods)
                return 0;
        }
        mainTable = ownMain.get();
        goodsTable = ownGoods.get();
    }
    // Runs on each way out, including the failing ones. It does nothing for a table opened here,
    // because that one is closed anyway.
    struct PutBack {
        TLTable* given;
        uint32_t record;
        ~PutBack() {
            if (given && record > 0)
                given->Go(record);
        }
    } putBack{ownMain ? nullptr : mainTable, mainRecord};

    const QString key = ArchKey(document.KeyValue() ? document.KeyValue()->GetAsInteger() : 0);
    // The lock gets only a record number and no table, so the main table's area has to be selected
    // beforehand.
    sx_Select(mainTable->WorkArea());
    if (!mainTable->Seek(key) || !LockRecordWithRetry(mainTable->RecNo()))
        return 0;
    const int16_t mainArea = mainTable->WorkArea();
    if (auto* declaration = dynamic_cast<TDclTypeDocument*>(&document)) {
        TValue* contract = declaration->tzGR54 && declaration->tzGR54->Dogovor
                               ? declaration->tzGR54->Dogovor->Items()[0]
                               : nullptr;
        for (TValue* v : std::initializer_list<TValue*>{contract, declaration->FV_OTSR, declaration->FV_PROSR, declaration->FV_SHTRAF,
                          declaration->FV46_All, declaration->FV_Dollar,
                          declaration->tzGR07})
            if (v)
                v->SaveToArchive(mainArea);
        // Selected again because the commit names no area and the saves above may have left
        // another one selected.
        sx_Select(mainArea);
        sx_Commit();
        if (goodsTable) {
            const int savedItem = document.CurrentItemIndex();
            // Puts the user's current goods item back however the loop ends, including the return
            // on a refused lock.
            struct ItemBack {
                TArcDocument& doc;
                int item;
                ~ItemBack() { doc.SetCurrentItem(item); }
            } itemBack{document, savedItem};
            for (int n = 1; n <= document.ItemCount(); ++n) {
                document.SetCurrentItem(n);
                auto* item = dynamic_cast<TAdditionList*>(document.Item(n));
                sx_Select(goodsTable->WorkArea());
                // The goods key is the six-digit number plus the item number in three digits:
                // document "000123" and item 7 give "000123007". An item without a record in the
                // archive is skipped.
                if (!item || !goodsTable->Seek(key.left(6) + QString::number(n).rightJustified(3, u'0')))
                    continue;
                // A goods record the user gave up on stops the write-back: the document stays modified.
                if (!LockRecordWithRetry(goodsTable->RecNo()))
                    return 0;
                for (int i = 0; i < 3; ++i)
                    if (TValue* v = item->Overdue(i))
                        v->SaveToArchive(goodsTable->WorkArea());
                if (item->CustomsPrice() && item->CustomsPrice()->RealTamCost())
                    item->CustomsPrice()->RealTamCost()->SaveToArchive(goodsTable->WorkArea());
                sx_Select(goodsTable->WorkArea());
                sx_Commit();
            }
        }
    }
    sx_Select(mainArea);
    if (TValue* status = document.StatusValue())
        status->SaveToArchive(mainArea);
    sx_Select(mainArea);
    sx_Commit();
    // Cleared only after the last commit, so each earlier return leaves the document marked as
    // modified, even if part of the values has been written by then.
    modified = false;
    return 1;
}

// Returns 1 only when the window hook reports success. An editor already open for the type is
// brought forward instead, which gives 0.
int CreateNewDocument(const TNewDocumentRequest& request, int parentKind) {
    if (focusOpenWindow(request.DocType))
        return 0;
    if (!dmAdmin().HasRight(arCreate)) {
        openingErrorBox(QStringLiteral("У Вас нет права на создание документа!"));
        return 0;
    }
    // Without the document window layer there is nothing to open a document in.
    if (!ShellHooks().OpenDocumentWindow)
        return 0;
    TShowDocument shown;
    try {
        // The pointer owns the model until it is handed over, so an exception before that still
        // frees it.
        std::unique_ptr<TArcDocument> model(CreateDocumentModel(request.DocType));
        shown.Caption = ShownDocumentCaption(request.DocType);
        shown.DocType = request.DocType;
        shown.Variant = request.Variant;
        shown.ParentKind = parentKind;
        if (hasRateDate(request.DocType))
            takeSharedRateDate(shown);
        // Entered before the window opens, so that the error path below finds the entry and can
        // give the rate date back.
        addShownDocument(shown);
        const OpeningWaitCursor wait;
        TDocOpenRequest open{request.DocType, request.Variant, request.ExtraFields};
        TDocOpenSource source;
        // The model of the request's kind passes to the window.
        source.SourceDocument = model.release();
        return ShellHooks().OpenDocumentWindow(open, source) == 1 ? 1 : 0;
    } catch (const std::exception& e) {
        // Harmless if the exception came before the entry was added: without an entry it only
        // returns false. kNoRecord keeps the parent window from being told.
        ReleaseShownDocument(request.DocType, kNoRecord);
        showOpeningError(e);
        return 0;
    }
}

void OpenDocumentFromArchive(int docType, TOpenMode mode, int variant) {
    if (focusOpenWindow(docType) || !ShellHooks().OpenDocumentWindow)
        return;
    TShowDocument shown;
    shown.Caption = ShownDocumentCaption(docType);
    shown.DocType = docType;
    // A negative variant means that the chosen record decides; ChooseArchiveSource() then sets it.
    if (variant >= 0)
        shown.Variant = variant;
    TPreparedSource prepared;
    bool listed = false;
    // A model of the window's own kind belongs to the window, so only one of another kind, used as
    // a mere source, is deleted here.
    auto dropForeignSource = [&] {
        if (prepared.Document && prepared.Document->Kind() != docType)
            delete prepared.Document;
        prepared.Document = nullptr;
    };
    try {
        ChooseArchiveSource(docType, mode == omFromArchive, prepared, shown);
        if (!prepared.Document) {
            // The choice put a rate date in force for a document that does not open: it goes back.
            if (shown.RateDateSet != 0 && RateDate() != shown.RestoreRateDate)
                SetRateDate(shown.RestoreRateDate);
            return;
        }
        addShownDocument(shown);
        listed = true;
        const OpeningWaitCursor wait;
        TDocOpenRequest open{docType, variant < 0 ? shown.Variant : variant, {}};
        prepared.Source.SourceDocument = prepared.Document;
        // Asked before the window opens, because the window may have deleted its model by the time
        // the hook returns.
        const bool sameKind = prepared.Document->Kind() == docType;
        ShellHooks().OpenDocumentWindow(open, prepared.Source);
        if (sameKind)
            prepared.Document = nullptr;  // the window's now
        dropForeignSource();
    } catch (const EInvalidConversion& e) {
        // The message of a failed conversion is shown as a plain warning, while other exceptions
        // go to the general error display.
        dropForeignSource();
        if (listed)
            ReleaseShownDocument(docType, kNoRecord);
        rtl::ask(rtl::DlgKind::Warning, QString(), e.message(), rtl::mbOK);
    } catch (const std::exception& e) {
        dropForeignSource();
        if (listed)
            ReleaseShownDocument(docType, kNoRecord);
        showOpeningError(e);
    }
}

// Leaves prepared.Document null when the user cancels or something cannot be opened, which the
// caller takes as nothing to open. Otherwise the model passes to the caller as a bare pointer. The
// variant and the rate dates are noted in shown.
void ChooseArchiveSource(int docType, bool fromArchive, TPreparedSource& prepared, TShowDocument& shown) {
    prepared = TPreparedSource();
    if (!ShellHooks().MakeArchiveBrowser) {
        ReportUnwired(QStringLiteral("ShellHooks().MakeArchiveBrowser"), true);
        return;
    }
    std::unique_ptr<TArchiveBrowser> browser = ShellHooks().MakeArchiveBrowser(mainWindowOfShell(), docType);
    if (!browser)
        return;
    TSouz descTable;
    std::unique_ptr<TArcDocument> model;
    std::unique_ptr<TArchivModule> module;
    // Closes the tables on each way out. It is declared after the objects it uses, so it runs
    // while they still exist.
    struct Finally {
        TArchiveBrowser& browser;
        TSouz& desc;
        ~Finally() {
            desc.close();
            browser.CloseTables();
        }
    } finally{*browser, descTable};
    const bool mayCreate = dmAdmin().HasRight(arCreate);
    {
        const OpeningWaitCursor wait;
        browser->FillSourceTypes(true, true);
        if (fromArchive)
            browser->SelectSource(0);
    }
    if (!browser->TableOpen()) {
        openingErrorBox(QStringLiteral("Редактирование документа невозможено"));
        return;
    }
    browser->SetNewEnabled(browser->RecordCount(kNewAllowedBelow) < kNewAllowedBelow);
    browser->First();

    // An answer other than cancel, new or select shows the browser again.
    for (;;) {
        const int answer = browser->ShowModal();
        if (answer == abCancel)
            return;
        if (answer == abNew) {
            if (!mayCreate) {
                openingErrorBox(QStringLiteral("У Вас нет права на создание документа!"));
                return;
            }
            if (hasRateDate(docType))
                takeSharedRateDate(shown);
            // Without the field descriptions no model is made, and the caller then opens nothing.
            if (OpenFieldDescTable(descTable, docType)) {
                prepared.Document = CreateDocumentModel(docType);
                if (docType == kDealPassport)
                    shown.Variant = 1;
            }
            return;
        }
        if (answer == abSelect)
            break;
    }

    // A record was chosen.
    const uint32_t record = browser->RecNo();
    const QList<int> sources = browser->SourceObjects();
    int selected = browser->SelectedSource();
    const int sourceObject = selected >= 0 && selected < sources.size() ? sources[selected] : docType;
    const bool special = sourceObject == srcUserFiles || sourceObject == srcStorageArchive;
    int fillMode = 0;
    // The FSLKT field is read only from records of the document's own type. A blank or non-numeric
    // value gives 0.
    if (sourceObject == docType || special)
        if (const std::optional<QString> slkt = browser->FieldText(QStringLiteral("FSLKT")))
            fillMode = slkt->trimmed().toInt();
    // A passport gets variant 1 when its record holds 9 there, or when it is based on a document
    // of another type.
    if (docType == kDealPassport && (fillMode == 9 || (!special && sourceObject != docType)))
        shown.Variant = 1;
    const QList<uint32_t> marked = browser->MarkedRecords();
    const QString storageFolder = browser->StorageFolder();
    // Called again by the cleanup at the end of the function, so it has to bear a second call.
    browser->CloseTables();
    module = std::make_unique<TArchivModule>();
    module->SetExclusive(false);
    rtl::DateTime rateDate = 0;

    if (sourceObject == srcUserFiles) {
        if (!OpenFieldDescTable(descTable, docType))
            return;
        model.reset(CreateDocumentModel(docType));
        TArchivModule* own = model->ArchivModule();
        if (own && own->OpenAll()) {
            // Mode 1: a user file keeps its own date without a question, as long as that date lies
            // within the kept rates.
            rateDate = OpenShownDocument(*own, shown, 1, fromArchive);
            const TDescriptionReadCache descriptions;
            model->LoadDocument(own, descTable.workArea(), false);
            own->CloseAll();
        }
    } else {
        // Any entry but the first makes it a document based on another.
        const bool onBasis = !fromArchive || selected > 0;
        int sourceType = sourceObject;
        if (sourceObject == srcStorageArchive) {
            // A storage archive is read from its own folder but holds documents of the requested
            // type.
            module->SetArchive(storageFolder, docType, anArchive);
            sourceType = docType;
            browser->SelectSource(0);
        } else {
            module->SetArchive(ArchiveFolderPath, sourceType, anArchive);
        }
        if (!module->OpenAll())
            return;
        struct CloseModule {
            TArchivModule& m;
            ~CloseModule() { m.CloseAll(); }
        } closeModule{*module};
        // Both the rate-date decision and the loading read the current record of table 1, so it
        // has to be set before them.
        if (TLTable* first = module->Table(1))
            first->Go(record);
        model.reset(CreateDocumentModel(sourceType));
        if (!OpenFieldDescTable(descTable, sourceType)) {
            model.reset();
            return;
        }
        if (hasRateDate(docType))
            rateDate = OpenShownDocument(*module, shown,
                                         sourceObject == srcStorageArchive
                                             ? 0
                                             : RateDateMode(fromArchive && !onBasis, docType, sourceType),
                                         fromArchive);
        // From a conditional release only the record numbers are passed on, and its model stays
        // unloaded. Without marks the chosen record stands alone: record 57 gives the list "57".
        if (sourceType == kConditionalRelease && sourceType != docType) {
            prepared.Source.GoodsSelection =
                RecordNumbersAsText(marked.isEmpty() ? QList<uint32_t>{record} : marked);
        } else {
            // Only a source of the same type is treated as a copy; a document of another type is
            // loaded as it is.
            const bool copy = onBasis && sourceType == docType;
            {
                const TDescriptionReadCache descriptions;
                model->LoadDocument(module.get(), descTable.workArea(), copy);
            }
            if (copy) {
                // A fresh copy: no archive number, no keys into the source's back side.
                if (TValue* number = model->ArchNumber())
                    number->SetText(QStringLiteral("0"));
                if (TArchivModule* own = model->ArchivModule()) {
                    if (TLTable* back = own->Table(3))
                        ResetKeyFieldInAllRecords(*back, DocKeyFieldName(uint8_t(docType)), 0);
                    if (DocKindHasLastTable(uint8_t(docType)) && own->Table(7) && module->Table(7))
                        ResetKeyFieldInAllRecords(*own->Table(7), DocCodeFieldName(docType), 0);
                    own->CloseAll();
                }
                if (TValue* registration = model->RegistrationValue())
                    registration->SetText(QString());
            }
        }
    }
    // Read before the assignments below, which may overwrite this very value.
    if (model && model->RateDateValue())
        prepared.Source.StoredRateDate = model->RateDateValue()->GetAsDate();
    if (rateDate != 0 && model) {
        if (TValue* date = model->DateValue())
            date->SetAsDate(rateDate);
        TValue* rate = model->RateDateValue();
        // In some types both may be one and the same value, which then needs no second write.
        if (rate && rate != model->DateValue())
            rate->SetAsDate(rateDate);
    }
    prepared.Source.RateDate = rateDate;
    // The last step, so that on the earlier returns the smart pointer still frees the model.
    prepared.Document = model.release();
}
