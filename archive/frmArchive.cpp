/*
 * Lists the documents of one kind in an archive folder and loads, deletes, restores, exports or
 * imports the chosen ones. The list shows the main table through szBase and grdBase, while module_
 * handles whole documents over the same folder. The two are tied by record number: a row's number
 * in the list is used with Go in the module's table 1. Kind and folder must be set before the list
 * opens, because opening the table and making the module both take them from the form. The
 * module's tables are closed again once a command's work is done.
 */
#include "archive/frmArchive.h"

#include "archive/ArchiveChoice.h"
#include "archive/RefusedDocuments.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/startup/ArchiveCounter.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/documents/DocumentFactory.h"
#include "model/linkeddocs/Docs.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/widgets/SelectDir.h"
#include "platform/xbase/DeletedScope.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/valuedocs/ValueDocView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

void showError(const std::exception& e) {
    rtl::ask(rtl::DlgKind::Error, QString(), EngineMessage(e), rtl::mbOK);
}

void refuse(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

// A module over the kind's tables of a foreign folder, for a copy into it or a take from it.
std::unique_ptr<TArchivModule> foreignModule(const QString& folder, int kind) {
    auto module = std::make_unique<TArchivModule>();
    module->SetExclusive(true);
    module->Translate = true;
    module->WarnMissing = false;
    // A folder the module does not accept for this kind gives null, which both callers test before
    // they open the modules' tables.
    if (!module->SetArchive(folder, kind, anArchive))
        return nullptr;
    return module;
}

QString withSeparator(QString folder) {
    // An empty folder stays empty, since a lone separator would name the root of the drive.
    // "D:\ARC" gets one added; a path ending in either slash is kept.
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder;
}

}  // namespace

TfrmArchive::TfrmArchive(QWidget* owner) : TfrmSprav(owner) {
    setObjectName(u"frmArchive"_s);
    // Delete, export and import work on marked rows, so the grid must allow marking.
    grdBase->SetEnableMark(true);
    acExport = new QAction(u"Копирование в..."_s, this);
    acExport->setObjectName(u"acExport"_s);
    acExport->setToolTip(u"Перенос документов в заданный каталог"_s);
    acImport->setText(u"Вставить данные из..."_s);
    acImport->setProperty("hasHandler", true);
    mnImportExport = mainMenu->addMenu(u"Импорт/Экспорт"_s);
    mnImportExport->setObjectName(u"mnImportExport"_s);
    mnImportExport->addAction(acExport);
    mnImportExport->addAction(acImport);
    // The browser's own delete works on one record; here it toggles whole documents.
    disconnect(acDel, &QAction::triggered, this, nullptr);
    connect(acDel, &QAction::triggered, this, [this] { acDelArchiveExecute(); });
    connect(acExport, &QAction::triggered, this, [this] { acExportExecute(); });
    connect(acImport, &QAction::triggered, this, [this] { acImportExecute(); });
    // Defaults for a caller that sets nothing: the archive folder and kind 0.
    folder_ = ArchiveFolderPath;
    SetDocType(0);
}

TfrmArchive::~TfrmArchive() = default;

// Changes kind, title and key field together. A table already open and a module already made keep
// the former kind, so this is called before the list opens.
void TfrmArchive::SetDocType(int kind) {
    kind_ = kind;
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    setWindowTitle(slot.Title);
    // The browser's own column and choice go by the kind's archive number.
    KeyField = DocKeyFieldName(uint8_t(kind));
}

void TfrmArchive::SetFolder(const QString& storedFolder) {
    folder_ = withSeparator(storedFolder);
}

void TfrmArchive::loadColumns() {
    // Columns already in the grid or in the list of lines are kept, and the layout table is not
    // read.
    if (grdBase->Columns().Count() != 0 || !Columns.isEmpty())
        return;
    try {
        TSouz columns;
        columns.setTableType(vcl::TableType::Cdx);
        columns.SetNormalName(DbfDir + u"COLUMNS.DBF"_s);
        // Without a layout table the list keeps the browser's columns, unasked.
        if (!TableFileExists(columns.GetNormalName()))
            return;
        columns.setReadOnly(true);
        if (columns.OpenWithRetry() != 1)
            return;
        // Keeps only this kind's rows: kind 3 gives the filter "Doc_ID=3".
        columns.setFilter(u"Doc_ID="_s + QString::number(kind_));
        struct Row {
            double order;
            QString line;
        };
        std::vector<Row> rows;
        for (columns.first(); !columns.eof(); columns.next())
            rows.push_back({columns.FieldAsFloat(u"ORDER"_s), columns.FieldAsTrimString(u"COLUMN"_s) + u'=' +
                                                                  columns.FieldAsTrimString(u"TITLE"_s)});
        // The sort is stable, so rows of equal ORDER stay as read: orders 2, 1, 1 give the two 1s
        // in table order, then the 2.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.order < b.order; });
        // Filled only after the whole table was read, so an error while reading leaves Columns
        // empty, not half filled.
        for (const Row& r : rows)
            Columns << r.line;
    } catch (const std::exception&) {
        // The list keeps the browser's own columns.
    }
}

bool TfrmArchive::openList() {
    // acImportExecute opens its source list before showing it, and FormShow then comes here again;
    // an open table counts as success.
    if (szBase->active())
        return true;
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind_, slot);
    loadColumns();
    // A source list is given this archive's tags, so its table is written to, though not edited.
    return OpenBook(windowTitle(), folder_ + ArchiveSlotFileName(slot, anArchive), QString(), 0, false,
                    !GetEditAllowed() && !sourceList_);
}

void TfrmArchive::showLast() {
    szBase->last();
    grdBase->GotoRecord(szBase->recNo());
}

void TfrmArchive::FormShow() {
    try {
        openList();
    } catch (const std::exception& e) {
        showError(e);
    }
    // After a failed opening the base class's FormShow is skipped and no module is made here.
    // Delete, export and import test for both a module and an open table.
    if (!szBase->active())
        return;
    TfrmSprav::FormShow();
    // Made once and kept, so a later showing reuses the module with its folder and kind.
    if (!module_) {
        module_ = std::make_unique<TArchivModule>();
        module_->Translate = true;
        module_->SetArchive(folder_, kind_, anArchive);
    }
    showLast();
}

void TfrmArchive::UpdateActions() {
    // The base class goes first, because the lines below narrow the visible and enabled states it
    // has set.
    TfrmSprav::UpdateActions();
    acImport->setVisible(GetEditMode());
    acImport->setEnabled(acImport->isVisible());
    // A new document and deleting one need the user's rights for them.
    acInsert->setEnabled(acInsert->isVisible() && dmAdmin().HasRight(arCreate));
    acDel->setEnabled(acDel->isVisible() && dmAdmin().HasRight(arDelete));
}

// Loads the list's current document. With showFirst the user picks it in the modal list, otherwise
// the record the table stands on is taken. A null document has a model made here, which belongs to
// the caller on success; a model passed in is filled and never deleted here.
bool TfrmArchive::LoadSelected(TArcDocument*& document, bool showFirst) {
    if (showFirst) {
        if (ShowModalBook() != rtl::mrOk)
            return false;
    } else {
        try {
            if (!openList())
                return false;
        } catch (const std::exception& e) {
            showError(e);
            return false;
        }
        // When the list is not shown, FormShow has not made the module.
        if (!module_) {
            module_ = std::make_unique<TArchivModule>();
            module_->SetArchive(folder_, kind_, anArchive);
        }
    }
    if (!szBase->active() || !module_)
        return false;
    const uint32_t record = szBase->recNo();
    // Noted before CreateDocumentModel fills the pointer, since only a model made here may be
    // deleted below.
    const bool made = document == nullptr;
    bool loaded = false;
    try {
        TSouz descTable;
        if (module_->OpenAll() && OpenFieldDescTable(descTable, kind_)) {
            if (made)
                document = CreateDocumentModel(kind_);
            if (document) {
                module_->Table(1)->Go(record);
                // The call names no record, so it relies on the Go before it.
                module_->ScopeToDocument(false);
                document->LoadDocument(module_.get(), descTable.workArea(), false);
                loaded = true;
            }
        }
    } catch (const std::exception& e) {
        showError(e);
    }
    // The catch above does not return, so the tables are closed and the long process is finished
    // after an error too.
    module_->CloseAll();
    LongProcess().Finish();
    // loaded is set last, so a model whose loading broke off halfway is deleted and the caller's
    // pointer is null again.
    if (!loaded && made) {
        delete document;
        document = nullptr;
    }
    return loaded;
}

void TfrmArchive::acInsertExecute() {
    // UpdateActions disables the action as well, but this test also holds when the method is
    // called in another way.
    if (!dmAdmin().HasRight(arCreate)) {
        refuse(u"У Вас нет права на создание документа!"_s);
        return;
    }
    try {
        CreateNewDocument(TNewDocumentRequest{kind_, 0, {}}, kNoParentKind);
    } catch (const std::exception& e) {
        showError(e);
    }
}

// Reverses the state of each marked document, or of the current one when nothing is marked. The
// direction is decided per document, so one run may delete some and restore others.
void TfrmArchive::acDelArchiveExecute() {
    if (!dmAdmin().HasRight(arDelete)) {
        refuse(u"У Вас нет права на удаление документа!"_s);
        return;
    }
    if (!module_ || !szBase->active())
        return;
    std::vector<uint32_t> records;
    if (grdBase->HasMarks()) {
        // xBase record numbers start at 1, so the loop includes recordCount itself. The numbers
        // are gathered before any row is changed.
        for (uint32_t r = 1; r <= szBase->recordCount(); ++r)
            if (grdBase->IsMarked(r))
                records.push_back(r);
    } else {
        records.push_back(szBase->recNo());
    }
    const uint32_t current = szBase->recNo();
    const QString keyField = module_->KeyFieldName();
    // Each document is toggled, so the refusals of either way are told apart.
    QStringList notDeleted, notRestored;
    TDoc kindDoc(kind_);
    kindDoc.Title = ArchiveSlotTitle(kind_);
    {
        // A deleted document is read to be recalled.
        const DeletedVisible visible;
        for (uint32_t r : records) {
            szBase->go(r);
            TIdent ident(kind_);
            ident.ArchNumber = szBase->FieldAsTrimString(keyField);
            // An xBase record buffer begins with the deletion flag, '*' for a deleted row and a
            // blank otherwise. A row with '*' gives deleting = false and is restored.
            const bool deleting = !szBase->recordBuffer().startsWith('*');
            // A refusal is only noted and the loop goes on, so one held document does not stop the
            // rest.
            if (!module_->DeleteDocument(ident.ArchNumber, deleting))
                (deleting ? notDeleted : notRestored) << kindDoc.Line(ident);
        }
    }
    module_->CloseAll();
    // The module wrote through its own tables, so the list is read again. The block above has
    // ended by now, and DeletedVisible with it.
    szBase->refresh();
    szBase->go(current);
    grdBase->RefreshView();
    // Both calls are silent for an empty list, so two boxes appear only when both directions had
    // refusals.
    TellRefusedDocuments(notDeleted, true);
    TellRefusedDocuments(notRestored, false);
}

void TfrmArchive::acExportExecute() {
    QString folder;
    if (!SelectDirectoryDlg(u"Куда переносить документы?"_s, folder, sdAllowCreate | sdPerformCreate, 0))
        return;
    if (!module_ || !szBase->active())
        return;
    std::unique_ptr<TArchivModule> target = foreignModule(withSeparator(folder), kind_);
    if (!target)
        return;
    try {
        // The order counts: the source is opened, the target is prepared and given the missing
        // indexes, and only then is it opened. The first step that fails skips the rest.
        if (!module_->OpenAll() || !module_->PrepareTarget(*target) ||
            !module_->CopyMissingIndexes(*target) || !target->OpenAll()) {
            module_->CloseAll();
            return;
        }
        TLTable* first = module_->Table(1);
        const uint32_t count = first->RecCount();
        for (uint32_t r = 1; r <= count; ++r) {
            // Without marks nothing is copied, unlike the delete command, which then takes the
            // current record.
            if (!grdBase->IsMarked(r))
                continue;
            first->Go(r);
            module_->ScopeToDocument(true);
            // The target is still scoped on the document copied before; the key is sought in all of it.
            target->Table(1)->SetScope(QString(), QString());
            target->CopyDocumentFrom(*module_, true, 0);
            // Lifts the document's scope, so that the next Go has the whole table before it.
            first->SetScope(QString(), QString());
        }
    } catch (const std::exception& e) {
        // The documents copied before stay copied.
        showError(e);
    }
    // Reached after an error too, so the tables of both folders are closed either way.
    module_->CloseAll();
    target->CloseAll();
}

void TfrmArchive::acImportExecute() {
    QString folder;
    if (!SelectDirectoryDlg(u"Откуда переносить документы?"_s, folder, sdAllowCreate | sdPerformCreate, 0))
        return;
    if (!module_ || !szBase->active())
        return;
    folder = withSeparator(folder);
    try {
        // The source list is a second form of this class over the other folder, with the same kind
        // and so the same key field.
        auto list = std::make_unique<TfrmArchive>(this);
        list->SettingsStore = SettingsStore;
        list->SetDocType(kind_);
        list->SetFolder(folder);
        // Set before openList, which would otherwise open the table read-only when editing is not
        // allowed, and tags could not be added.
        list->sourceList_ = true;
        list->setWindowTitle(u"Добавление "_s + windowTitle() + u" из каталога "_s + folder);
        if (!list->openList())
            return;
        // The source list sorts and searches by the tags this archive has.
        if (!CopyIndexTags(szBase->workArea(), list->szBase->workArea()))
            return;
        if (list->ShowModalBook() != rtl::mrOk)
            return;
        // The marks are asked through the grid, so they are gathered while the list is still open.
        std::vector<uint32_t> marked;
        for (uint32_t r = 1; r <= list->szBase->recordCount(); ++r)
            if (list->grdBase->IsMarked(r))
                marked.push_back(r);
        // The foreign module opens its tables exclusively, which cannot work while the list holds
        // one of them.
        list->CloseTable();
        std::unique_ptr<TArchivModule> source = foreignModule(folder, kind_);
        // Here this archive supplies the indexes the source lacks. PrepareTarget is left out, as
        // no documents go into that folder.
        if (!source || !module_->OpenAll() || !module_->CopyMissingIndexes(*source) || !source->OpenAll()) {
            module_->CloseAll();
            return;
        }
        takeDocuments(*source, marked);
        source->CloseAll();
    } catch (const std::exception& e) {
        showError(e);
    }
    // Also reached after an error, so documents taken before it appear in the list.
    module_->CloseAll();
    grdBase->SetScope(QString());
    szBase->refresh();
    showLast();
}

// Copies the marked documents here one by one, with a new archive number for those whose key is
// already present. Documents copied before a stop stay.
void TfrmArchive::takeDocuments(TArchivModule& source, const std::vector<uint32_t>& marked) {
    TLTable* from = source.Table(1);
    TLTable* here = module_->Table(1);
    for (uint32_t r : marked) {
        from->Go(r);
        source.ScopeToDocument(true);
        // The key is computed by the source's current index expression and sought here under the
        // same order number, so both tables must have their tags in the same sequence.
        const QString key = from->EvalString(from->IndexKey());
        here->SetOrder(from->IndexOrd());
        // Stays 0 while the key is free here. If 5 and 8 are marked and 5 is already present, 5
        // goes with the next number and 8 with 0.
        int number = 0;
        if (here->Seek(key)) {
            number = NextArchiveNumber(1);
            // A negative number means none was obtained. The source is still scoped at this
            // return, but the caller closes both modules next.
            if (number < 0) {
                refuse(u"Не удалось получить новый номер документа в архиве. Перенос прекращен."_s);
                return;
            }
        }
        module_->CopyDocumentFrom(source, false, number);
        from->SetScope(QString(), QString());
    }
}

// Lets other code ask for an archive document of kind 0 through ValueDocBooks. The list lives only
// for the call; the document LoadSelected makes outlives it and belongs to whoever asked, with
// null for a cancel or a failed load.
void InstallArchiveDocumentList() {
    ValueDocBooks().ArchiveDeclaration = []() -> TArcDocument* {
        TfrmArchive list;
        list.SetDocType(0);
        TArcDocument* chosen = nullptr;
        return list.LoadSelected(chosen, true) ? chosen : nullptr;
    };
}
