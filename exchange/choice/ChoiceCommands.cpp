/*
 * Runs the main window's print and conversion commands and gathers linked documents for a document
 * window. Both commands switch the main window off, show the choice window, turn its ticked kinds
 * into entries and pass these to printing or to the electronic copy hook. A document window comes
 * in through the bridge instead, with its declaration known and a list to be extended.
 * InstallDocumentChoice connects both paths.
 */
#include "exchange/choice/ChoiceCommands.h"

#include "core/base/ArchList.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/choice/frmGetCvDocument.h"
#include "exchange/convert/DocPrint.h"
#include "model/documents/ArcDocument.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "ui/kit/Unwired.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window's menu and toolbar are off while a command's windows are up.
struct MainWindowBusy {
    explicit MainWindowBusy(TMainFormTalvir* window) : main(window) {
        if (main)
            main->EnableMainMenu(false);
    }
    // The guard is declared first in each command and so destroyed last: the menu returns after
    // the choice window and the collected entries are gone. FreeIdents runs even without a main
    // window.
    ~MainWindowBusy() {
        FreeIdents();
        if (main) {
            main->EnableMainMenu(true);
            main->activateWindow();
        }
    }
    TMainFormTalvir* main;
};

void printCommand() {
    MainWindowBusy busy(ProgramMainWindow());
    TfrmGetCvDocument form(busy.main, TfrmGetCvDocument::cmPrint);
    form.InitTypes(false);
    if (form.ShowModal() != QDialog::Accepted)
        return;
    // In print mode the result is null or holds a single kind, so entry 0 is the whole choice.
    const std::unique_ptr<TDocs> docs = form.CollectDocs(true);
    if (docs && docs->Count() > 0)
        PrintChosenDocument(form, *docs->GetDoc(0));
}

void conversionCommand() {
    MainWindowBusy busy(ProgramMainWindow());
    TfrmGetCvDocument form(busy.main, TfrmGetCvDocument::cmConvert);
    form.InitTypes(false);
    if (form.ShowModal() != QDialog::Accepted)
        return;
    QCoreApplication::processEvents();
    // Declared outside the block so that the busy cursor is gone before the message or the copy
    // hook runs.
    std::unique_ptr<TDocs> docs;
    {
        const vcl::BusyCursor wait;
        docs = form.CollectDocs(false);
    }
    if (!docs || docs->Count() == 0)
        return;
    if (!ElectronicCopyOfChosen()) {
        ReportUnwired(u"ElectronicCopyOfChosen()"_s, true);
        return;
    }
    ElectronicCopyOfChosen()(*docs);
}

// The declaration of the window and the documents linked to it of the kinds the user keeps (the
// declaration itself always), added to the window's list; accepted unseen when silent.
bool chooseLinkedDocuments(QWidget* window, bool silent, QList<TConvertEntry>& list) {
    auto* form = qobject_cast<TDocShowForm*>(window);
    TArcDocument* document = form ? form->CurrentDocument() : nullptr;
    if (!document || list.isEmpty())
        return false;
    TfrmGetCvDocument choice(window, TfrmGetCvDocument::cmConvert);
    choice.InitTypes(true);
    choice.cbTypeDocs->setEnabled(false);
    if (QListWidgetItem* own = choice.ListDocs->item(0))
        own->setFlags(own->flags() & ~Qt::ItemIsEnabled);
    // A silent run keeps the kinds ticked as InitTypes(true) left them, and since the window is
    // never run and closed, the remembered choice is not overwritten.
    if (!silent && choice.ShowModal() != QDialog::Accepted)
        return false;
    TDoc declaration(0);
    declaration.ExtCode = list.first().SlotCode;
    declaration.Title = list.first().Title;
    auto own = std::make_shared<TIdent>();
    own->AssignFromDocument(*document);
    declaration.Add(own);
    // An automatic job asks nothing about kinds it does not find.
    bool skipAll = silent;
    // The declaration has one identifier, hence no more to come; a cancelled question returns here
    // before the list is touched.
    if (!choice.CollectDocsOfKind(declaration, 0, skipAll, false))
        return false;
    // Entries are made per identifier, not per kind: two linked kinds with two and one identifiers
    // add three entries.
    for (int l = 0; l < declaration.LinkedCount(); ++l) {
        const TDoc& linked = *declaration.GetLinked(l);
        for (int i = 0; i < linked.Count(); ++i)
            list << TConvertEntry{linked.DocType, linked.ExtCode, linked.Title,
                                  linked.GetIdent(i)->ArchNumber.toInt(), linked.Item(i)};
    }
    return true;
}

}  // namespace

void PrintChosenDocument(TfrmGetCvDocument& choice, TDoc& entry) {
    // An unset hook, no window, or a window of another class leads to PrintDoc below.
    QWidget* window =
        ShellHooks().FindDocumentWindow ? ShellHooks().FindDocumentWindow(entry.DocType) : nullptr;
    if (auto* open = qobject_cast<TDocShowForm*>(window)) {
        const int answer = ShowMessageForm(entry.Title + choice.Strings[0], mtConfirmation,
                                           {choice.Strings[1], choice.Strings[2]}, 24576);
        if (answer == rtl::mrOk)
            open->PrintDocument(0);
        else
            choice.setResult(0);
        return;
    }
    PrintDoc(entry);
}

std::function<void(TDocs& docs)>& ElectronicCopyOfChosen() {
    // One object shared by the whole program, made at the first call; it is set by assigning
    // through the returned reference.
    static std::function<void(TDocs&)> hook;
    return hook;
}

void InstallDocumentChoice() {
    TShellHooks& hooks = ShellHooks();
    // The main window is looked up when a command runs, not here.
    hooks.Commands.insert(u"mnuPrintDocClick"_s, [](QObject*) { printCommand(); });
    hooks.Commands.insert(u"mnuConvGtdClick"_s, [](QObject*) { conversionCommand(); });
    ElectronicCopyBridge().ChooseLinkedDocuments = chooseLinkedDocuments;
}
