/*
 * Takes documents out of one kind's archive by running the browser form, either shown modally or
 * silent over an index scope or a filter. A choice restricts the form's first table, collects
 * identities from its records and writes the scope bounds back before the tables close. A double
 * click on a linked kind instead borrows that kind's module, loads the newest matching document
 * into a model, puts the borrowed table back and hands the model to a document window.
 */
#include "archive/ArchiveChoice.h"

#include "archive/ArchView.h"
#include "archive/ArchivGrid.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/documents/DocumentFactory.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kControlDocumentKind = 91;
constexpr int kVehicleCardKind = 42;
constexpr int kPassportKind = 84;

// Pads but does not cut: 42 gives "000042", while 1234567 keeps its seven digits. Scope bounds and
// key searches below are built with it.
QString sixDigits(int number) {
    return QString::number(number).rightJustified(6, u'0');
}

// A closed table, a blank field and text that is no integer all give 0, so a bound built from it
// reads "000000".
int archiveNumber(TSouz& table, int kind) {
    return table.active() ? table.FieldAsTrimString(DocKeyFieldName(uint8_t(kind))).toInt() : 0;
}

TIdentPtr identOf(TSouz& table, int kind) {
    auto ident = std::make_shared<TIdent>(kind);
    ident->AssignFromRecord(table, kind);
    return ident;
}

// The grid's import and export, with the separator before them, have no place in a choice.
void hideCopyItems(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->objectName() == u"mnuImport"_s || items[i]->objectName() == u"mnuExport"_s) {
            items[i]->setVisible(false);
            if (i > 0 && items[i - 1]->isSeparator())
                items[i - 1]->setVisible(false);
        }
}

int modalAnswer(int result) {
    if (result == QDialog::Accepted)
        return asTaken;
    return result == TfrmArchView::mrNewDocument ? asLast : asCancelled;
}

void writeBackScope(TfrmArchView& form, TArchivSelect& request) {
    // A lower bound the caller supplied is kept, together with its upper one, for every kind but
    // 91.
    if (request.DocType != kControlDocumentKind && !request.ScopeLow.isEmpty())
        return;
    TSouz& main = *form.FTables[0];
    // The upper bound is read before the move to the first mark, since that move changes the
    // current record. Without marks both bounds get the same number.
    request.ScopeHigh = sixDigits(archiveNumber(main, request.DocType));
    if (!form.FMarked.isEmpty() && main.active())
        main.go(form.FMarked.first());
    request.ScopeLow = sixDigits(archiveNumber(main, request.DocType));
}

}  // namespace

QString ArchiveSlotTitle(int kind) {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    return slot.Title;
}

int SelectArchiveDocuments(TArchivSelect& request, TIdentList& idents, bool& fromSource, bool lastButton) {
    TfrmArchView form;
    std::optional<vcl::BusyCursor> wait(std::in_place);
    idents.ClearIdents();
    hideCopyItems(*form.pmSelect);
    const QString title = ArchiveSlotTitle(request.DocType);
    LongProcess().Start(u"Ждите..."_s,
                        u"Поиск"_s + (request.Interactive ? QString() : u" связанных"_s) +
                            u" документов в архиве "_s + title + u"..."_s,
                        1);
    form.FDocType = request.DocType;
    form.FBuildView = request.Interactive;
    form.FillSourceTypes(false, request.AllowSources, true);
    TSouz& main = *form.FTables[0];
    if (main.active())
        main.last();
    form.FMultiSelect = !lastButton || request.DocType == kVehicleCardKind;
    if (lastButton)
        form.btnNew->setText(u"&Последний"_s);
    else
        form.btnNew->setEnabled(false);
    wait.reset();

    int result = asTaken;
    // A tag named by the caller wins; otherwise a shown list is ordered by KODARC and a silent one
    // by NOM_P.
    const QString tag = !request.OrderTag.trimmed().isEmpty() ? request.OrderTag.trimmed()
                        : request.Interactive                 ? u"KODARC"_s
                                                              : u"NOM_P"_s;
    const int order = main.active() ? main.tagOrder(tag) : 0;
    if (main.active())
        main.setActiveOrder(order);
    // The shown kind's part of a shared table, also where no view was built.
    const QString kind = form.KindFilter();
    bool missingOrder = false;
    if (request.UseScope && main.active()) {
        // Without its order a scope restricts nothing: every document of the type would come back.
        missingOrder = order <= 0;
        if (!missingOrder) {
            main.setFilter(kind);
            main.setScope(request.ScopeLow, request.ScopeHigh);
            main.first();
        }
    } else if (request.UseQuery && main.active()) {
        // A scope takes precedence when both are requested; here any earlier scope is removed so
        // that only the filter restricts the records.
        main.clearScope();
        // The brackets keep an .or. inside the query from escaping the kind condition: kind K with
        // query A.or.B becomes (K).and.(A.or.B).
        main.setFilter(kind.isEmpty() ? request.Query
                                      : u"("_s + kind + u").and.("_s + request.Query + u")"_s);
        main.first();
    } else if (main.active() && !kind.isEmpty()) {
        main.setFilter(kind);
    }
    LongProcess().Finish();

    const auto shows = [&main] { return !main.showsNone(); };
    if (missingOrder) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"В базе "_s + title + u" нет индекса "_s + tag + u". Выбор документа невозможен."_s,
                 rtl::mbOK);
        // A silent caller gets asTaken with an empty list here, so it has to look at the list and
        // not only at the answer.
        result = request.Interactive ? asCancelled : asTaken;
    } else if (request.Interactive && !shows()) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"База "_s + title +
                     (request.UseScope || request.UseQuery ? u" с учетом фильтра"_s : QString()) +
                     u" пуста."_s + u"\r"_s + u" Выбор документа невозможен."_s,
                 rtl::mbOK);
        result = asCancelled;
    } else {
        if (request.Interactive) {
            main.last();
            result = modalAnswer(form.ShowModal());
            if (result == asTaken && main.active()) {
                // Accepting without any mark takes the record the table stands on.
                if (form.FMarked.isEmpty())
                    form.FMarked.append(main.recNo());
                for (uint32_t rec : form.FMarked) {
                    main.go(rec);
                    form.FLinked.Add(identOf(main, request.DocType));
                }
                form.FMarked.clear();
            }
        }
        if (shows() && result == asTaken) {
            const vcl::BusyCursor busy;
            // Any entry but the first in the source list means another source than the archive:
            // one blank identity with record number 0 stands for the choice, and no archive
            // identity is handed over.
            if (form.cbSourceType->currentIndex() > 0) {
                auto blank = std::make_shared<TIdent>(request.DocType);
                blank->RecordNo = 0;
                idents.Add(blank);
                fromSource = true;
            } else if (request.Interactive) {
                // The caller's fromSource is left as it was on this path, so it needs a value
                // before the call.
                for (int i = 0; i < form.FLinked.Count(); ++i)
                    idents.Add(form.FLinked.Item(i));
                form.FLinked.ClearIdents();
            } else {
                fromSource = false;
                for (main.first(); !main.eof(); main.next())
                    idents.Add(identOf(main, request.DocType));
            }
        }
    }
    // Has to precede the closing of the tables: a closed one yields 0, and bounds written back
    // from it would become "000000".
    writeBackScope(form, request);
    form.CloseTables();
    return result;
}

// Closes the table first, so that type, sharing and name change on a table not in use; opening it
// is left to the caller. A type other than 35 or 154 gets the bare folder as its name.
void BindRejectTable(TSouz& table, int docType) {
    table.close();
    table.setTableType(vcl::TableType::Cdx);
    table.setExclusive(false);
    table.setReadOnly(true);
    const QString name = docType == 35 ? u"VGTDREJ.DBF"_s : docType == 154 ? u"STFREJ.DBF"_s : QString();
    table.SetNormalName(name.isEmpty() ? DbfDir : DbfDir + name);
}

// Opens the newest document of the double-clicked linked kind that matches the current record of
// the main table. The module's first table may already be open, so its order, scope and record are
// saved before the search and put back on each way out after it.
void TfrmArchView::clbListDocsDblClick() {
    const int index = clbListDocs->currentRow();
    TArchivModule* module =
        index >= 0 && index < int(FLinkedModules.size()) ? FLinkedModules[size_t(index)] : nullptr;
    // Runs on every return, early ones included, so szVar and the module's other tables do not
    // stay open; the mask singles out the first table, whose position restore puts back.
    struct AtEnd {
        TfrmArchView& form;
        TArchivModule* module;
        ~AtEnd() {
            form.szVar.close();
            if (module) {
                TTableMask keepFirst{};
                keepFirst[0] = 1;
                module->CloseTables(keepFirst);
            }
            form.clbListDocs->setCurrentRow(-1);
            if (form.grdArchiv->isVisible() && form.grdArchiv->isEnabled())
                form.grdArchiv->setFocus();
        }
    } atEnd{*this, module};
    QListWidgetItem* item = index >= 0 ? clbListDocs->item(index) : nullptr;
    if (!module || !item || item->checkState() != Qt::Checked || !FTables[0]->active())
        return;
    // LinkedKinds and FLinkedModules are read by the same index, so their order has to stay the
    // same.
    const int kind = LinkedKinds[size_t(index)];
    if (ShellHooks().FindDocumentWindow)
        if (QWidget* open = ShellHooks().FindDocumentWindow(kind)) {
            if (open->isMinimized())
                open->showNormal();
            open->raise();
            open->activateWindow();
            rtl::ask(rtl::DlgKind::Information, QString(),
                     ArchiveSlotTitle(kind) + u" у вас уже редактируется."_s + u"\r"_s +
                         u"Закройте его перед редактированием другого документа."_s,
                     rtl::mbOK);
            return;
        }
    TSouz& main = *FTables[0];
    const bool passport = kind == kPassportKind;
    // Passports are matched by the text of FV28A padded to 27 characters, other kinds by archive
    // number, so that number 42 is sought as "000042".
    const QString tag = passport ? u"APASNO"_s : u"KODARC"_s;
    const QString value = passport ? main.FieldAsTrimString(u"FV28A"_s).leftJustified(27, u' ')
                                   : sixDigits(archiveNumber(main, FDocType));
    TLTable* first = module->Table(1);
    const bool wasOpen = first && first->GetActive();
    const uint32_t rec = wasOpen ? first->RecNo() : 0;
    const int order = wasOpen ? first->IndexOrd() : 0;
    const QString low = wasOpen ? first->GetScope(0) : QString();
    const QString high = wasOpen ? first->GetScope(1) : QString();
    // Captures first by reference, so it works on the pointer fetched again after OpenAll. The
    // order goes back before the scope, as scope bounds are keys of the active order, and the
    // record comes last.
    const auto restore = [&] {
        if (!wasOpen || !first->GetActive())
            return;
        first->SetOrder(order);
        first->SetScope(low, high);
        if (rec != 0)
            first->Go(rec);
    };
    if (!module->OpenAll()) {
        restore();
        return;
    }
    first = module->Table(1);
    const int tagOrder = first->TagArea(tag);
    if (tagOrder <= 0) {
        restore();
        return;
    }
    first->SetOrder(tagOrder);
    first->SetScope(value, value);
    first->GoTop();
    if (first->Eof() || !OpenFieldDescTable(szVar, kind)) {
        restore();
        return;
    }
    // The newest document of the kind the declaration has.
    first->GoBottom();
    module->ScopeToDocument(false);
    std::unique_ptr<TArcDocument> model(CreateDocumentModel(kind));
    if (!model) {
        restore();
        return;
    }
    model->LoadDocument(module, int16_t(szVar.workArea()), false);
    // Read while the table still stands on the found document; restore moves it away.
    const int variant = passport && first->GetTrimText(u"FSLKT"_s).toInt() == 9 ? 1 : 0;
    restore();
    szVar.close();
    // Tested before the release below, so without a window hook the model is still freed by its
    // unique_ptr.
    if (!ShellHooks().OpenDocumentWindow)
        return;
    TDocOpenSource source;
    // Ownership leaves this function here; the unique_ptr no longer frees the model.
    source.SourceDocument = model.release();
    ShellHooks().OpenDocumentWindow(TDocOpenRequest{kind, variant, {}}, source);
}

void InstallArchiveChoice() {
    TArchViewCommands& commands = ArchViewCommands();
    // Items are told apart by object name, so renaming one in the form disconnects it without an
    // error; an unknown name does nothing.
    commands.BookMenuClick = [](TfrmArchView& form, QObject* item) {
        const QString name = item ? item->objectName() : QString();
        if (name == u"mnuRegList"_s || name == u"mnuAddList"_s)
            form.mnuRegListClick(item);
        else if (name == u"mnuTimeSet"_s)
            form.mnuTimeSetClick();
        else if (name == u"mnuReset"_s)
            form.mnuResetClick();
    };
    // Everything but N3, a null item included, goes to N1Click.
    commands.SelectMenuClick = [](TfrmArchView& form, QObject* item) {
        if (item && item->objectName() == u"N3"_s)
            form.N3Click();
        else
            form.N1Click(item);
    };
    commands.DeleteClick = [](TfrmArchView& form) { form.bnDeleteClick(); };
    commands.PackClick = [](TfrmArchView& form) { form.bnPackClick(); };
    commands.ClearClick = [](TfrmArchView& form) { form.bnClearClick(); };
    commands.ProcessBrokerBook = [](TfrmArchView& form) { form.ProcessBrokerBook(); };
    commands.BackupMoveClick = [](TfrmArchView& form) { form.mnuBakMoveClick(); };
    commands.ImportClick = [](TfrmArchView& form) { form.mnuImportClick(); };
    commands.ExportClick = [](TfrmArchView& form) { form.mnuExportClick(); };
    commands.SetFilterClick = [](TfrmArchView& form, QObject* sender) { form.SetFilterClick(sender); };
    commands.GridMouseDown = [](TfrmArchView& form, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                QPoint at) { form.grdArchivMouseDown(button, shift, at); };
    SelectArchiveDocumentsHook() = SelectArchiveDocuments;
}
