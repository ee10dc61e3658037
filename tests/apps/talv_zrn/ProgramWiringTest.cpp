// The program's wiring as the running program has it: every hook of the program's hook holders is set,
// or its unset state is what its layer says it does, or it waits for the issue that builds it; every
// handler name the main window's menus and toolbar, the cargo declaration window, the value
// declaration windows and the transit windows emit reaches a handler that their own install code
// registered, or waits for an issue. The table of what waits is the one below: an issue that builds
// its part takes its lines out.
#include "archive/ArchView.h"
#include "core/base/LongProcess.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/startup/ArchiveCounter.h"
#include "core/startup/SuppliedRates.h"
#include "core/startup/UpdateProgress.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/LongProcessForm.h"
#include "exchange/choice/ChoiceCommands.h"
#include "exchange/comm/RequestResults.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/boxes/ClassifierAnswer.h"
#include "model/boxes/GoodsBuilder.h"
#include "model/declaration/Sclad.h"
#include "model/declaration/TemporaryMonths.h"
#include "model/documents/AmountValue.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/RateDate.h"
#include "model/tree/GraphTable.h"
#include "model/tree/SpravValue.h"
#include "refdata/assortment/MyGlobal.h"
#include "refdata/tariff/TariffDate.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/DclBoxCommands.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/DclParties.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/FormDclViewGoods.h"
#include "ui/dialogs/frmGood.h"
#include "ui/docwindow/CommBar.h"
#include "ui/docwindow/DocGoodsItems.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocPrint.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "ui/kit/GetForm.h"
#include "ui/rates/RateFilesFetch.h"
#include "ui/shell/FillOrder.h"
#include "ui/shell/MainMenuTable.h"
#include "ui/shell/SettingsForm.h"
#include "ui/shell/ShellHooks.h"
#include "ui/valuedocs/ValueDocView.h"

#include <QAction>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// What waits for an issue: the hooks it installs and the handlers it registers.
struct Waiting {
    // Printed in the failure message of the last loop of the test, so that a stale line of the
    // table can be traced to the issue it belongs to.
    int issue;
    const char* standsFor;
    // One list holds hook names and handler names together. A hook is spelled exactly as in the
    // Hook tables below, for example "ShellHooks().StartAutoUpdate", and a handler as the window
    // emits it, for example "spCommClick", because the lookup compares whole strings and respects
    // case.
    QStringList names;
};

// The one source of what may still be missing. With the table empty, waits() is false for every
// name, so a hook without an unsetMeans text has to be set, every emitted handler name has to be
// handled, and the closing loop of the test has nothing to check.
const std::vector<Waiting>& waitingForIssues() {
    // Static, so the table is built once and the reference handed out stays valid for callers that
    // loop over it.
    static const std::vector<Waiting> table{};
    return table;
}

// Decides which rule checkHooks and checkHandlers apply to a name. The search goes through the
// lines in order and stops at the first that holds the name, so listing a name twice changes
// nothing here.
bool waits(const QString& name) {
    for (const Waiting& w : waitingForIssues())
        if (w.names.contains(name))
            return true;
    return false;
}

// A hook holder's field: whether it is set, and whether it must be (else its unset state is its layer's
// own behaviour, named here, or it waits).
struct Hook {
    // Serves both as the key looked up in the waiting table and as the text of the failure
    // message, so renaming an entry here means renaming it in that table too.
    QString name;
    // A reading taken when the table is built, not a live view: a hook installed afterwards still
    // counts as unset in that table.
    bool set;
    // Null means the hook must be set. Any text turns the rule round: the hook must then be unset,
    // and the text is quoted in the failure if it is not. Entries that give only two values get
    // the null.
    const char* unsetMeans = nullptr;  // the behaviour of the unset state, by its layer
};

// Reads the state of the program-wide hooks into a list that checkHooks judges. It needs the
// running main window, since the shown-documents entry is found by changing that window's list for
// a moment; the list is back to its former length on return.
std::vector<Hook> programHooks(TMainFormTalvir& main) {
    const TShellHooks& s = ShellHooks();
    const TBackSideHooks& b = BackSideHooks();
    const TDclPartyBooks& parties = DclPartyBooks();
    const TValueDocBooks& books = ValueDocBooks();
    // Shared by the entries whose window falls back on a book or picker of its own. As a non-null
    // unsetMeans it makes checkHooks demand that these hooks are empty in the running program.
    const char* ownBook = "the window's own book or picker (a test puts another in)";
    // The tariff date reads the main window's shown documents.
    main.ShownDocuments << TShowDocument{};
    // The provider counts as wired if it returns as many documents as the window's own list holds.
    // The blank row added above gives the comparison its force: with no document shown the list
    // has 1 row, so an empty answer gives 0 against 1 and fails, where without the row 0 would
    // equal 0.
    const bool shownDocuments = ShownDocuments().size() == size_t(main.ShownDocuments.size());
    // The blank row goes again as soon as the comparison is stored, so the checks that follow and
    // the exit never meet a document that does not exist. This is also why the result is kept in a
    // variable and not worked out inside the list below.
    main.ShownDocuments.removeLast();
    // Two values in an entry mean "must be set", a third means "must be unset". The bool(...)
    // entries test whether the hook holds something and do not run it. The long-process entry
    // tests the type instead: the object in use has to be a TLongProcessForm, so a different
    // implementation counts as not installed.
    return {
        {"ShellHooks().CreateNewDocument", bool(s.CreateNewDocument)},
        {"ShellHooks().OpenDocumentFromArchive", bool(s.OpenDocumentFromArchive)},
        {"ShellHooks().OpenDocumentWindow", bool(s.OpenDocumentWindow)},
        {"ShellHooks().FindDocumentWindow", bool(s.FindDocumentWindow)},
        {"ShellHooks().DocumentReleased", bool(s.DocumentReleased)},
        {"ShellHooks().CheckDocumentForm", bool(s.CheckDocumentForm)},
        {"ShellHooks().MakeArchiveBrowser", bool(s.MakeArchiveBrowser)},
        {"ShellHooks().StartupDataCheck", bool(s.StartupDataCheck), "the main window's own start-up data check"},
        {"ShellHooks().ShowSettingsWindow", bool(s.ShowSettingsWindow)},
        {"ShellHooks().ApplyUserMenu", bool(s.ApplyUserMenu)},
        {"ShellHooks().CloseDocumentWindow", bool(s.CloseDocumentWindow)},
        {"ShellHooks().ShowUpdateReport", bool(s.ShowUpdateReport), "the main window shows the update report itself"},
        {"ShellHooks().StartAutoUpdate", bool(s.StartAutoUpdate)},
        {"ShellHooks().CommSessionRunning", bool(s.CommSessionRunning)},
        {"ShellHooks().StopCommSession", bool(s.StopCommSession)},
        {"ShellHooks().MakeArchiveLock", bool(s.MakeArchiveLock)},
        {"ShellHooks().ShownDocumentsChanged", bool(s.ShownDocumentsChanged)},
        {"ShellHooks().MainWindowClosing", bool(s.MainWindowClosing)},
        {"ShellHooks().LoadRequestQueue", bool(s.LoadRequestQueue)},
        {"ShellHooks().ClearRequestQueue", bool(s.ClearRequestQueue)},
        {"ShellHooks().SaveRequestQueue", bool(s.SaveRequestQueue)},
        {"BackSideHooks().PickerButtonClick", bool(b.PickerButtonClick), "the back-side editor's own pickers"},
        {"BackSideHooks().CorrectedGoodsNumber", bool(b.CorrectedGoodsNumber)},
        {"BackSideHooks().Save", bool(b.Save), "the back-side editor's own save (SaveBackSide)"},
        {"PrintBridge().PrintDocument", bool(PrintBridge().PrintDocument)},
        {"PrintBridge().PrintData", bool(PrintBridge().PrintData)},
        {"ElectronicCopyBridge().MakeElectronicCopy", bool(ElectronicCopyBridge().MakeElectronicCopy)},
        {"ElectronicCopyBridge().ChooseLinkedDocuments", bool(ElectronicCopyBridge().ChooseLinkedDocuments)},
        {"ElectronicCopyOfChosen()", bool(ElectronicCopyOfChosen())},
        {"SetCommBarMaker", CommBarMakerInstalled()},
        {"NationalCurrencyHooks.InCargoDeclaration", bool(NationalCurrencyHooks.InCargoDeclaration)},
        {"NationalCurrencyHooks.PaymentRowCurrencies", bool(NationalCurrencyHooks.PaymentRowCurrencies)},
        {"DclPartyBooks().ForeignFirms", bool(parties.ForeignFirms), ownBook},
        {"DclPartyBooks().DomesticFirms", bool(parties.DomesticFirms), ownBook},
        {"DclPartyBooks().Bank28", bool(parties.Bank28), ownBook},
        {"DclPartyBooks().Persons", bool(parties.Persons), ownBook},
        {"DclPartyBooks().Accounts", bool(parties.Accounts), ownBook},
        {"DclPartyBooks().DomesticFirm", bool(parties.DomesticFirm), ownBook},
        {"DclPartyBooks().ForeignFirm", bool(parties.ForeignFirm), ownBook},
        {"ValueDocBooks().Book", bool(books.Book), ownBook},
        {"ValueDocBooks().Declarants", bool(books.Declarants), ownBook},
        {"ValueDocBooks().Persons", bool(books.Persons), ownBook},
        {"ValueDocBooks().Goods", bool(books.Goods), ownBook},
        {"ValueDocBooks().ArchiveDeclaration", bool(books.ArchiveDeclaration)},
        {"ValueDocBooks().CommodityCode", bool(books.CommodityCode), "the main window's classifier link"},
        {"ValueDocBooks().Regime", bool(books.Regime), ownBook},
        {"BrokOpFormMaker()", bool(BrokOpFormMaker())},
        {"ClientGoodsLoader()", bool(ClientGoodsLoader())},
        {"ArchiveItemLoader()", bool(ArchiveItemLoader())},
        {"ArchViewCommands().SetFilterClick", bool(ArchViewCommands().SetFilterClick)},
        {"ArchViewCommands().BookMenuClick", bool(ArchViewCommands().BookMenuClick)},
        {"ArchViewCommands().SelectMenuClick", bool(ArchViewCommands().SelectMenuClick)},
        {"ArchViewCommands().GridMouseDown", bool(ArchViewCommands().GridMouseDown)},
        {"ArchViewCommands().DeleteClick", bool(ArchViewCommands().DeleteClick)},
        {"ArchViewCommands().PackClick", bool(ArchViewCommands().PackClick)},
        {"ArchViewCommands().ClearClick", bool(ArchViewCommands().ClearClick)},
        {"ArchViewCommands().ProcessBrokerBook", bool(ArchViewCommands().ProcessBrokerBook)},
        {"ArchViewCommands().BackupMoveClick", bool(ArchViewCommands().BackupMoveClick)},
        {"ArchViewCommands().ImportClick", bool(ArchViewCommands().ImportClick)},
        {"ArchViewCommands().ExportClick", bool(ArchViewCommands().ExportClick)},
        {"VehicleRows().RowCount", bool(VehicleRows().RowCount)},
        {"VehicleRows().LoadRow", bool(VehicleRows().LoadRow)},
        {"SetCommodityCodeChooser", CommodityCodeChooserInstalled()},
        {"SetAssortmentLoadingNumber", AssortmentLoadingNumberInstalled()},
        {"SetSpravBrowser", SpravBrowserInstalled()},
        {"SetScladCard", InstalledScladCard() != nullptr},
        {"SetTemporaryMonthsAsker", TemporaryMonthsAskerInstalled()},
        {"SetClassifierAnswerSource", InstalledClassifierAnswerSource() != nullptr},
        {"SetGoodsDescriptionBuilder", GoodsDescriptionBuilder() != nullptr},
        {"SetDocumentModelMaker", DocumentModelMakerInstalled()},
        {"SetRatesForDateLoader", RatesForDateLoaderInstalled()},
        {"SetSelectConstantHook", SelectConstantHookInstalled()},
        {"SetOpisSettingsWindow", OpisSettingsWindowInstalled()},
        {"SetRegimeChooser", RegimeChooserInstalled()},
        {"SetRateStore", RateStore() != nullptr},
        {"SetEditRatesCommand", EditRatesCommandInstalled()},
        {"SetUpdateProgressFactory", UpdateProgressFactoryInstalled(), "the structure-check window shows the progress"},
        {"SetArchiveTablesCheck", ArchiveTablesCheckInstalled(), "the structure check makes the archive tables"},
        {"SetShownDocumentsProvider", shownDocuments},
        {"SetLongProcess", dynamic_cast<TLongProcessForm*>(&LongProcess()) != nullptr},
        {"SetBookCard(RegTi)", bool(BookCard(TBookCard::RegTi))},
        {"SetBookCard(RegIn)", bool(BookCard(TBookCard::RegIn))},
        {"SetBookCard(ShetOrg)", bool(BookCard(TBookCard::ShetOrg))},
        {"SetBookCard(Sklad)", bool(BookCard(TBookCard::Sklad))},
        {"SetBookCard(FioDecl)", bool(BookCard(TBookCard::FioDecl))},
        {"TMyGlobal::AskGoodsNumber()", bool(TMyGlobal::AskGoodsNumber())},
        {"OpisDeclNumberEditor()", bool(OpisDeclNumberEditor())},
        {"ReopenSharedNsiTables", bool(ReopenSharedNsiTables)},
        {"ClearRateCache", bool(ClearRateCache)},
        {"RecodeRubleCodes", bool(RecodeRubleCodes)},
        {"ExecuteSetCommWindow", bool(ExecuteSetCommWindow)},
        {"RequestResultViewers().ShowCopyResults", bool(RequestResultViewers().ShowCopyResults)},
        {"DocumentReleaseHook()", bool(DocumentReleaseHook())},
        {"RequestResultViewers().ShowAccountAnswer", bool(RequestResultViewers().ShowAccountAnswer)},
        {"RateFilesFetch().Download", bool(RateFilesFetch().Download)},
        {"RateFilesFetch().Abort", bool(RateFilesFetch().Abort)},
        {"CalculatorsRetarget", bool(CalculatorsRetarget), "installed with the first calculator shown"},
    };
}

// The hooks of the cargo declaration window that the window's own parts fill when it is made.
std::vector<Hook> declarationWindowHooks(TFormDclView& form) {
    // These hooks belong to one window object, so they are read anew for each form the test makes.
    // FillModeChoice is the single entry here that has to stay unset.
    return {
        {"TFormDclView.HasBackRows", bool(form.HasBackRows)},
        {"TFormDclView.DeleteBackRows", bool(form.DeleteBackRows)},
        {"TFormDclView.HasCarTableRows", bool(form.HasCarTableRows)},
        {"TFormDclView.ClearCarTable", bool(form.ClearCarTable)},
        {"TFormDclView.SetBoxBMarks", bool(form.SetBoxBMarks)},
        {"TFormDclView.LockRegimeBoxes", bool(form.LockRegimeBoxes)},
        {"TFormDclView.UpdateConditionalMark", bool(form.UpdateConditionalMark)},
        {"TFormDclView.FillModeChoice", bool(form.FillModeChoice), "the declaration's regime book or the kind's own choice"},
        {"TFormDclView.ClientImportOn", bool(form.ClientImportOn)},
        {"TFormDclView.RefreshDocManager", bool(form.RefreshDocManager)},
    };
}

// Applies one of three rules to each hook and adds the waiting ones still unset to unsetWaiting,
// which the test compares with the waiting table at the end. The expectations are non-fatal, so
// one run reports every wrong hook and not just the first.
void checkHooks(const std::vector<Hook>& hooks, QSet<QString>& unsetWaiting) {
    for (const Hook& h : hooks) {
        const std::string name = h.name.toStdString();
        // Asked before unsetMeans, so a name in the waiting table is judged as waiting even if its
        // entry also carries a text for the unset state.
        if (waits(h.name)) {
            EXPECT_FALSE(h.set) << name << " is installed now: take it out of the table of what waits";
            // Only a hook that is still missing confirms its line of the table. One that has been
            // installed is left out, so unless its name is confirmed elsewhere the closing loop
            // reports that line as well.
            if (!h.set)
                unsetWaiting << h.name;
        } else if (h.unsetMeans) {
            // A hook with a described unset state fails when it is set: installing it replaces the
            // behaviour the text describes, and the entry must then lose its text.
            EXPECT_FALSE(h.set) << name << " is installed now, though unset it means: " << h.unsetMeans;
        } else {
            EXPECT_TRUE(h.set) << name << " is not installed";
        }
    }
}

// Every handler name emitted reaches a handler, or waits.
void checkHandlers(const QString& window, const QStringList& emitted, const std::function<bool(const QString&)>& handles,
                   QSet<QString>& unsetWaiting) {
    // The lookup is passed in as a function because the main window answers through
    // HandlesCommand, while the document windows are searched through their own Handlers.
    for (const QString& name : emitted) {
        // Here the handler is tried first and the waiting table second, so a name that is handled
        // is never added to unsetWaiting by this window.
        if (handles(name)) {
            EXPECT_FALSE(waits(name)) << window.toStdString() << ": " << name.toStdString()
                                      << " has a handler now: take it out of the table of what waits";
        } else if (waits(name)) {
            // A set, so a name that several windows emit without a handler is kept once. One
            // window that lacks the handler is enough to confirm the line of the table.
            unsetWaiting << name;
        } else {
            // Neither handled nor waiting: a command the user could choose with nothing behind it.
            // The failure is recorded and the loop goes on to the remaining names.
            ADD_FAILURE() << window.toStdString() << ": " << name.toStdString() << " reaches no handler";
        }
    }
}

// Builds the list from the same tables that describe the menus and the toolbar, so a new item with
// a handler name is checked without a change here. An empty Handler marks an item without a
// command and is skipped; the test reads the first character, so the pointer itself must not be
// null.
QStringList mainWindowHandlerNames() {
    QStringList names;
    for (auto items : {MainMenuItems(), PopupMenuItems()})
        for (const TMenuItemDef& d : items)
            if (*d.Handler)
                names << QString::fromLatin1(d.Handler);
    // Toolbar buttons follow the same rule as menu items: an empty handler name is passed over.
    for (const TToolButtonDef& d : ToolbarButtons())
        if (*d.Handler)
            names << QString::fromLatin1(d.Handler);
    // The communications button, the print set-up items the start-up adds, the toolbar's double click.
    names << QStringLiteral("spCommClick") << QStringLiteral("PrintSetupItemClick") << QStringLiteral("CustomizeBtnClick");
    // A menu item and a button may name the same handler; without this a missing one would be
    // reported once for each of them.
    names.removeDuplicates();
    return names;
}

// Everything is checked inside the callback of run(), while the main window exists and the program
// has installed its hooks; the comparison with the waiting table comes after the run, when all
// windows have added to the set.
TEST(ProgramWiring, EveryHookIsSetOrWaitsAndEveryHandlerNameReachesAHandler) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    // The script has to be ready before run() starts: letRun covers the question asked at the
    // start, and the "Да" is kept for the exit question raised at the end of the callback.
    user.letRun().press(QStringLiteral("Да"));
    // Declared outside the callback because it is filled during the run and read after it.
    QSet<QString> unsetWaiting;
    folders.run([&](TMainFormTalvir& main) {
        checkHooks(programHooks(main), unsetWaiting);
        checkHandlers(QStringLiteral("TMainFormTalvir"), mainWindowHandlerNames(),
                      [&main](const QString& name) { return main.HandlesCommand(name); }, unsetWaiting);
        // Kinds that must be made as the cargo declaration window. Each gets a form of its own,
        // since hooks and handlers are filled per window and one kind being complete says nothing
        // about another.
        for (int kind : {0, 35, 182}) {
            // The pointer owns the form, which is never shown and is destroyed at the end of each
            // pass, before the exit is triggered. The cast pointer and the lambda below only
            // borrow it, so they must not outlive the pass.
            const std::unique_ptr<TDocShowForm> made(CreateDocumentForm(kind, 0));
            auto* form = dynamic_cast<TFormDclView*>(made.get());
            // The cast gives null if the factory made another class for this kind, and the lines
            // below dereference the result.
            ASSERT_NE(form, nullptr) << kind;
            checkHooks(declarationWindowHooks(*form), unsetWaiting);
            // Compares two sides of the same object: the names the form emits and the handlers
            // registered in it.
            checkHandlers(made->objectName(), form->HandlerNames(),
                          [form](const QString& name) { return HasDclHandler(form->Handlers, name); }, unsetWaiting);
        }
        // Kinds that must be made as TValueDocView. Only their handler names are checked here, as
        // the books they use are hooks shared by the program and were covered by programHooks.
        for (int kind : {7, 14, 21, 28, 49, 56, 63, 70}) {
            const std::unique_ptr<TDocShowForm> made(CreateDocumentForm(kind, 0));
            auto* form = dynamic_cast<TValueDocView*>(made.get());
            ASSERT_NE(form, nullptr) << kind;
            checkHandlers(made->objectName(), form->HandlerNames(),
                          [form](const QString& name) { return HasDclHandler(form->Handlers, name); }, unsetWaiting);
        }
        // Has to come last: it raises the exit question, the script answers "Да", and the run
        // ends, so no check that needs the main window may follow it.
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    // Every line of the table stands for something that is still missing.
    for (const Waiting& w : waitingForIssues())
        for (const QString& name : w.names)
            EXPECT_TRUE(unsetWaiting.contains(name))
                << name.toStdString() << " (issue " << w.issue << ") was met nowhere: take it out of the table";
}

}  // namespace
