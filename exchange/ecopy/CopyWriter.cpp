/*
 * Turns a tree of documents into an electronic copy on disk and then leads on to the viewer or the
 * check report. Both installed entry points end in MakeElectronicCopy, one of them after building
 * the tree from a document window's flat list. The choice form supplies the lines, and the table
 * names gathered along with them tell whether the folder already holds a copy, which settles the
 * flags of the converter's task. Stamping, marking and viewing follow only a task that succeeded,
 * in that order.
 */
#include "exchange/ecopy/CopyWriter.h"

#include "core/base/ProgramPaths.h"
#include "core/data/ArchBases.h"
#include "core/data/ExternList.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "exchange/checkerrors/CheckReport.h"
#include "exchange/choice/ChoiceCommands.h"
#include "exchange/convert/ConvertTask.h"
#include "exchange/convert/DocsTask.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/CopyMarks.h"
#include "exchange/ecopy/CopyViewerMode.h"
#include "exchange/ecopy/DclHeadStamp.h"
#include "exchange/ecopy/OldCopyQuestion.h"
#include "exchange/ecopy/RemoteHost.h"
#include "model/documents/ArcDocument.h"
#include "model/linkeddocs/Docs.h"
#include "platform/win/StoredPath.h"
#include "ui/dialogs/frmChoiceLinkedDocs.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/ElectronicCopy.h"
#include "ui/shell/MainFormTalvir.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDeclarationSlot = 0;
// TalvrelVersion of the communication manager that takes remote checks itself.
constexpr int kRemoteSendVersion = 3;

// Starts the search at -1 and passes the last index found to get the next one. Names are trimmed
// and upper-cased before the duplicate test, so "a.dbf " and "A.DBF" make one entry.
void addTables(QStringList& tables, int slot) {
    if (!ExternList)
        return;
    for (int i = ExternList->FindNextOfLevel(CopyTableSlot(slot), -1); i >= 0;
         i = ExternList->FindNextOfLevel(CopyTableSlot(slot), i)) {
        const QString file = ExternList->GetItem(i).File.trimmed().toUpper();
        if (!file.isEmpty() && !tables.contains(file))
            tables << file;
    }
}

QString lineText(const TDoc& doc, const TIdent& ident) {
    return doc.Title + u" с номером: "_s + ident.ArchNumber;
}

// Centred across the screen, just below the main window (a strip at the top of the screen).
void placeBelowMainWindow(QWidget& form) {
    // The size must be settled first, since the centring below uses the form's width and height.
    form.adjustSize();
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QPoint at(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
    // bottom() is the last row inside the frame, so 1 steps past it and 10 is the gap: a frame of
    // rows 0 to 99 puts the form at 110.
    if (const TMainFormTalvir* main = ProgramMainWindow())
        at.setY(main->frameGeometry().bottom() + 1 + 10);
    form.move(at);
}

// Where an automatic job writes: the warehouse add-on's folder for its job, the work folder's otherwise.
QString automaticFolder(bool warehouse) {
    if (warehouse)
        return AddBackslash(Settings()->SetSarvent->SarventDir->Value.trimmed()) + u"_F_GTD\\"_s;
    return AddBackslash(WorkDir) + u"DIZOV\\"_s;
}

void showAfterCopy(TDocs& docs, TDocShowForm* window, const TCopyCommand& command, const QString& folder) {
    // An ordinary copy opens the viewer only with ShowECopy on; a check command goes on whatever
    // that setting says.
    const bool fromCheckCommand = command.Command15 || command.Command16or18;
    if (!fromCheckCommand && !Settings()->SetConvert->ShowECopy->Value)
        return;
    TfrmCnvView* view = GetCnvView(true);
    view->SetReportForm(window ? window->Document() : nullptr);
    const TCopyCheckCommand check = command.Command15       ? TCopyCheckCommand::Local
                                    : command.Command16or18 ? TCopyCheckCommand::Remote
                                                            : TCopyCheckCommand::None;
    // The present mode is passed in because CopyViewerMode may answer with it unchanged.
    view->SetMode(CopyViewerMode(check, Settings()->SetGlobal->UseUK->Value,
                                 Settings()->SetGlobal->UseKGTD->Value,
                                 docs.HasMarked(kDeclarationSlot, false), view->Mode()));
    view->SetCheckFolderMode(fromCheckCommand);
    if (!fromCheckCommand) {
        view->show();
        view->raise();
        view->activateWindow();
        return;
    }
    view->PrimaryCheck = command.Command16;
    // Only version 3 hands the check to Send. A changed remote host adds 10, so Command16 sends 0
    // or 10 and the other check commands send 1 or 11.
    if (Settings()->SetTalvrel->TalvrelVersion->Value.trimmed().toInt() == kRemoteSendVersion) {
        const int mode = command.Command16 ? 0 : 1;
        view->Send(RemoteHostChanged(ProgramDir) ? mode + 10 : mode);
    } else {
        view->FormShow();
        view->close();
    }
    // Pending events run before the folder is searched for result files; either file is enough to
    // open the report.
    QCoreApplication::processEvents();
    if (TableFileExists(JoinNormalName(folder, u"ERRORS.DBF"_s)) ||
        TableFileExists(JoinNormalName(folder, u"REZULT.TXT"_s)))
        ShowCheckReport(nullptr, window, folder, QString(), true,
                        window ? window->CurrentDocument() : nullptr, true);
}

// The document window's list as the copy's tree: its own document (the window's) with the linked ones the
// choice found under it, by kind.
void copyOfWindowList(const QList<TConvertEntry>& list, QWidget* owner, const TCopyCommand& command) {
    // An owner of another class gives a null window, and the first identity then stays as
    // constructed.
    auto* window = qobject_cast<TDocShowForm*>(owner);
    if (list.isEmpty())
        return;
    TDocs docs;
    TDoc& own = docs.Add(std::make_unique<TDoc>(list.first().Kind));
    own.ExtCode = list.first().SlotCode;
    own.Title = list.first().Title;
    auto ident = std::make_shared<TIdent>();
    if (TArcDocSetOrOne* document = window ? window->Document() : nullptr)
        ident->AssignFromDocument(*document);
    own.Add(ident);
    // Entry 0 is the window's own document, added above, so the linked ones start at 1. An entry
    // without an identity is skipped before its kind is looked up, so it cannot leave an empty
    // kind behind.
    for (qsizetype e = 1; e < list.size(); ++e) {
        const TConvertEntry& entry = list[e];
        if (!entry.Ident)
            continue;
        // Entries of one kind share a node: kinds 5, 7, 5 make two nodes, the first with two
        // identities. Slot code and title come from the first entry of the kind.
        TDoc* kind = nullptr;
        for (int l = 0; l < own.LinkedCount() && !kind; ++l)
            if (own.GetLinked(l)->DocType == entry.Kind)
                kind = own.GetLinked(l);
        if (!kind) {
            kind = &own.Linked.Add(std::make_unique<TDoc>(entry.Kind));
            kind->ExtCode = entry.SlotCode;
            kind->Title = entry.Title;
        }
        kind->Add(entry.Ident);
    }
    MakeElectronicCopy(docs, window, command);
}

}  // namespace

// Slot 154 gives 0 and slot 12 stays 12, so a tree with both a declaration and slot 35 looks up
// the same tables, which addTables keeps once.
int CopyTableSlot(int slot) {
    return slot == 35 || slot == 154 || slot == 182 ? kDeclarationSlot : slot;
}

QStringList FillCopyList(TfrmChoiceLinkedDocs& form, const TDocs& docs) {
    QStringList tables;
    for (int d = 0; d < docs.Count(); ++d) {
        const TDoc& doc = *docs.GetDoc(d);
        addTables(tables, doc.DocType);
        for (int i = 0; i < doc.Count(); ++i) {
            const TIdentPtr main = doc.Item(i);
            form.AddLine(lineText(doc, *main), main);
            for (int l = 0; l < doc.LinkedCount(); ++l) {
                const TDoc& linked = *doc.GetLinked(l);
                // Runs again for each identity of the parent, which the duplicate test in
                // addTables makes harmless. The tables count even when no linked document matches
                // the identity.
                addTables(tables, linked.DocType);
                for (int k = 0; k < linked.Count(); ++k) {
                    const TIdentPtr h = linked.Item(k);
                    // Compares only as much of the key as DeclNumber is long; an empty DeclNumber
                    // therefore lists the document under each identity of its parent.
                    if (main->ArchNumber.left(h->DeclNumber.size()) == h->DeclNumber)
                        form.AddLine(u" ... "_s + lineText(linked, *h), h);
                }
            }
        }
    }
    tables.sort();
    return tables;
}

// One table found is enough. With no table names the answer is false, and the caller then treats
// the folder as holding no copy.
bool FolderHoldsCopy(const QString& folder, const QStringList& tables) {
    for (const QString& table : tables)
        if (TableFileExists(JoinNormalName(folder, table)))
            return true;
    return false;
}

void MakeElectronicCopy(TDocs& docs, TDocShowForm* window, const TCopyCommand& command) {
    TfrmChoiceLinkedDocs form(ProgramMainWindow());
    form.SetMode(0);
    const QStringList tables = FillCopyList(form, docs);
    placeBelowMainWindow(form);
    const bool automatic = command.Automatic();
    QString folder;
    // An automatic job fills the same form but never shows it: checking each line stands in for
    // the user's ticks, and the folder comes from the job instead of the form.
    if (automatic) {
        for (int i = 0; i < form.cListDocs->count(); ++i)
            form.cListDocs->item(i)->setCheckState(Qt::Checked);
        folder = automaticFolder(command.Warehouse);
    } else {
        if (form.ShowModal() != QDialog::Accepted)
            return;
        folder = form.OutputFolder;
    }
    // Adding is the starting value, so it serves a folder without a copy as well as the user's
    // answer to add.
    uint8_t flags = kCopyJobAdd;
    if (FolderHoldsCopy(folder, tables)) {
        if (automatic) {
            // Nobody is asked during an automatic job, so an old copy is cleared away here and the
            // task is told to replace.
            ClearDirectory(folder, false, false);
            flags = kCopyJobReplace;
        } else {
            // Replace only changes the flag, with no clearing here. Cancel leaves before the task
            // is written.
            switch (AskOldCopy(folder)) {
                case TOldCopyAnswer::Replace:
                    flags = kCopyJobReplace;
                    break;
                case TOldCopyAnswer::Add:
                    break;
                case TOldCopyAnswer::Cancel:
                    return;
            }
        }
    }
    // The converter writes into the folder and locks it there: it must be there first.
    if (automatic)
        QDir().mkpath(RealPath(folder));
    // The steps below rely on a written copy: on false the header, the settings and the archive
    // marks stay as they were.
    if (!WriteTask(docs, true, folder, automatic, flags))
        return;
    StampDclHead(folder);
    // A warehouse job ends with the stamped copy: its documents are not marked and no viewer
    // opens.
    if (command.Warehouse)
        return;
    // Only a folder the user chose becomes the next default; the fixed folders of automatic jobs
    // must not overwrite it.
    if (!automatic) {
        Settings()->SetConvert->SetConvDefPath->Value = folder;
        Settings()->Save();
    }
    MarkConvertedDocuments(docs);
    showAfterCopy(docs, window, command, folder);
}

void InstallElectronicCopy() {
    ElectronicCopyBridge().MakeElectronicCopy = [](const QList<TConvertEntry>& list, QWidget* window,
                                                   bool command15, bool command16or18, bool command16) {
        // The values follow the order of TCopyCommand's fields: the third is Warehouse, so
        // Command16 comes last. Reordering the struct would silently shift them.
        copyOfWindowList(list, window, {command15, command16or18, false, command16});
    };
    // The empty command is not automatic, so the form is shown and the user picks the folder.
    ElectronicCopyOfChosen() = [](TDocs& docs) { MakeElectronicCopy(docs, nullptr, {}); };
}
