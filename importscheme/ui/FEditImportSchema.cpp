/*
 * Joins three views of one import scheme: the tree of its tables, fields and blocks, the grid with
 * the original's sheets, and a preview of the resulting records. A command changes schema_,
 * rebuilds or updates the tree, selects an item again and calls MarkChanged(), which refreshes the
 * preview. Tree nodes and preview datasets refer to scheme items, so they are dropped or detached
 * before a load or deletion destroys those items. rebuildingTree_ and filling_ hold off handlers
 * that would run in the middle of such work. Closing passes through CloseQuery(), which can refuse
 * it.
 */
#include "importscheme/ui/FEditImportSchema.h"

#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/ui/CursorStack.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/Resources.h"
#include "importscheme/ui/SchemaEditing.h"
#include "importscheme/ui/SchemaTree.h"
#include "importscheme/ui/SchemeDialogs.h"
#include "importscheme/ui/SheetCellPainter.h"
#include "importscheme/ui/SheetGrid.h"
#include "importscheme/ui/StatusProgress.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSchemaFilter = u"Файлы схем импорта (*.ims)"_s;
const QString kOriginFilter = u"Файлы Excel (*.xls)"_s;

// SwitchExpert() shows and hides these; whether they are enabled is decided separately by
// UpdateActions().
const char* const kExpertActions[] = {"aAddDataSetArea", "aEditDataSetArea", "aAddFieldArea",
                                      "aEditFieldArea"};

// The name a file dialog gives back must fit the caller's buffer with its terminating zero.
bool nameFitsBuffer(const QString& name) {
    // The limit counts encoded bytes, not letters: in UTF-8 a name of 600 Cyrillic letters takes
    // 1200 bytes and is refused. 1023 bytes still fit, with the zero as the 1024th.
    return QFile::encodeName(name).size() < 1024;
}

}  // namespace

// --- opening and saving ------------------------------------------------------------------------------

void TfrmEditImportSchema::Activate() {
    if (activated_)
        return;
    // Set before the work, because filling the grid processes events and a second activation could
    // arrive while the first is still loading.
    activated_ = true;
    PushCursorAndWait();
    // The destructor puts the cursor back on every way out, an exception included.
    struct Pop {
        ~Pop() { PopCursor(); }
    } pop;
    // The original comes first: LoadSchema() measures the sheets that are open at that time and
    // fits the blocks to them.
    OpenOrigin(false);
    LoadSchema();
}

// An empty result means cancelled or too long a name; callers then leave their file as it is.
QString TfrmEditImportSchema::ChooseFile(bool save, const QString& filter, const QString& suffix,
                                         const QString& initial) {
    QFileDialog dialog(this);
    dialog.setObjectName(save ? u"dlgSave"_s : u"dlgOpen"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters{filter, u"Все файлы (*)"_s};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    if (!initial.isEmpty()) {
        dialog.setDirectory(QFileInfo(initial).absolutePath());
        dialog.selectFile(initial);
    }
    if (vcl::execDialog(dialog, {u"file"_s, dialog.windowTitle(), initial, {}, {}, filters}) !=
        QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    if (!nameFitsBuffer(chosen)) {
        ShowInformation(rtl::format(u"Имя файла длиннее %d байт: %s"_s, {1023, chosen}));
        return {};
    }
    return chosen;
}

void TfrmEditImportSchema::OpenSchemaFile() {
    const QString name = ChooseFile(false, kSchemaFilter, u"ims"_s, schemaFileName_);
    if (name.isEmpty())
        return;
    schemaFileName_ = name;
    LoadSchema();
}

// At activation the file name is already known and LoadSchema() takes the sheet sizes afterwards.
// From the action the user chooses the file, and the sizes go into the loaded scheme at the end,
// which marks it changed.
void TfrmEditImportSchema::OpenOrigin(bool fromAction) {
    if (fromAction) {
        const QString name = ChooseFile(false, kOriginFilter, u"xls"_s, originFileName_);
        if (name.isEmpty())
            return;
        // Lets pending repaints, such as that of the place the file dialog covered, run before the
        // load blocks the window.
        QApplication::processEvents();
        originFileName_ = name;
        PushCursorAndBusy();
    }
    struct Pop {
        bool on;
        // Pops only when the busy cursor was pushed; at activation the wait cursor belongs to
        // Activate().
        ~Pop() {
            if (on)
                PopCursor();
        }
    } pop{fromAction};
    DetachPreview();
    try {
        raw_.OpenFile(originFileName_);
    } catch (const std::exception& e) {
        // After a failed open the work goes on, so the tabs and the grid show whatever sheets raw_
        // holds then.
        vcl::showExceptionDialog(&e);
    }
    // Taking tabs out and putting them in changes the current tab, and each change would be
    // signalled. With the signals blocked the first sheet is filled once, by the explicit call
    // below.
    tsGrid_->blockSignals(true);
    while (tsGrid_->count() > 0)
        tsGrid_->removeTab(0);
    const TADODataSetList& sheets = raw_.DataSets();
    for (int i = 0; i < sheets.Count(); ++i) {
        QString name = sheets.Sheets(i)->Name();
        // Only the tab's label loses the final "$": "Data$" is shown as " Data ", while lookups go
        // on using the sheet's full name.
        if (name.endsWith(u'$'))
            name.chop(1);
        tsGrid_->addTab(u' ' + name + u' ');
    }
    // Keeps one tab on the bar without sheets; FillGrid() then shows a blank grid for it.
    if (sheets.Count() == 0)
        tsGrid_->addTab(u"ЛИСТ 1"_s);
    tsGrid_->setCurrentIndex(0);
    tsGrid_->blockSignals(false);
    FillGrid(0);
    RebuildPreviewTabs();
    if (fromAction)
        RefreshSheetSizes(true);
}

// Copies a sheet's texts into the grid. It processes events between rows, so it can be called
// again while it runs; filling_ makes such a call return at once.
void TfrmEditImportSchema::FillGrid(int tab) {
    const TADODataSetList& sheets = raw_.DataSets();
    if (filling_ || tab < 0 || tab >= sheets.Count()) {
        if (sheets.Count() == 0 && !filling_) {
            currentSheet_.clear();
            // No sheets: one header row and one header column around a single empty cell.
            grMain_->SetSize(2, 2);
            grMain_->SetRow(0, {QString(), u"1"_s});
            grMain_->SetRow(1, {u"1"_s});
            grMain_->Invalidate();
        }
        return;
    }
    filling_ = true;
    const TSheetDataSet* sheet = sheets.Sheets(tab);
    currentSheet_ = sheet->Name();
    // One row and one column more for the headers, so a grid position equals the sheet's cell
    // counted from 1. A sheet of 10 rows and 3 columns makes a grid of 11 rows and 4 columns.
    const int rows = sheet->RowCount() + 1;
    const int cols = sheet->ColCount() + 1;
    grMain_->SetSize(cols, rows);
    QStringList header{QString()};
    for (int c = 1; c < cols; ++c)
        header << QString::number(c);
    grMain_->SetRow(0, header);
    {
        TStatusProgress progress(panels_[0]);
        progress.SetMax(rows);
        // Stops early when the user aborts or done() has closed the dialog; the rows not yet
        // reached are then left unfilled.
        for (int r = 1; r < rows && !progress.Aborted() && !closed_; ++r) {
            QStringList texts{QString::number(r)};
            for (int c = 1; c < cols; ++c)
                texts << sheet->CellText(c, r);
            grMain_->SetRow(r, texts);
            progress.StepIt();
            QApplication::processEvents();
        }
    }
    filling_ = false;
    grMain_->Invalidate();
}

void TfrmEditImportSchema::LoadSchema() {
    // The nodes point at items that loading replaces, so they must go first.
    ForgetNodes();
    try {
        schema_.LoadFromFile(schemaFileName_);
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
    RefreshSheetSizes(false);
    // Fitting the blocks to the sheets just now is part of loading and does not count as the
    // user's change.
    changed_ = false;
    RebuildTree();
    if (tvSchema_->topLevelItemCount() > 0)
        tvSchema_->setCurrentItem(tvSchema_->topLevelItem(0));
    grMain_->Invalidate();
    RebuildPreviewTabs();
}

// A failed write throws to the caller, whereas SaveSchemaAs() shows the error itself and returns
// false.
void TfrmEditImportSchema::SaveSchema() {
    schema_.SaveToFile(schemaFileName_, true);
    MarkChanged();
}

bool TfrmEditImportSchema::SaveSchemaAs() {
    const QString name = ChooseFile(true, kSchemaFilter, u"ims"_s, schemaFileName_);
    if (name.isEmpty())
        return false;
    try {
        schema_.SaveToFile(name, true);
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
        return false;
    }
    // The new name is taken over only after the write succeeded; a cancelled or failed save keeps
    // the old one.
    schemaFileName_ = name;
    MarkChanged();
    return true;
}

void TfrmEditImportSchema::RefreshSheetSizes(bool markChanged) {
    // without sheets there is nothing to measure, and the sizes the blocks were laid out on stay
    if (raw_.Active() && raw_.DataSets().Count() > 0) {
        std::vector<TSheetSize> sizes;
        const TADODataSetList& sheets = raw_.DataSets();
        for (int i = 0; i < sheets.Count(); ++i)
            sizes.push_back(
                {sheets.Sheets(i)->Name(), sheets.Sheets(i)->ColCount(), sheets.Sheets(i)->RowCount()});
        // The sizes go in first, since the ranges are adjusted to them.
        schema_.UpdateDataBounds(sizes);
        schema_.AdjustRanges();
    }
    // Names and pictures may change with the sizes, as a block starts or stops fitting its sheet.
    for (int i = 0; i < tvSchema_->topLevelItemCount(); ++i)
        UpdateNode(tvSchema_->topLevelItem(i));
    if (markChanged)
        MarkChanged();
}

void TfrmEditImportSchema::MarkChanged() {
    changed_ = true;
    RefreshPreview();
}

void TfrmEditImportSchema::DetachPreview() {
    // The data source lets go of its dataset before the datasets are closed.
    ds_->setDataset(nullptr);
    db_.DataSets().CloseAll();
}

// Shows the scheme's present state in the pane, keeping the current tab when the tables are still
// the same.
void TfrmEditImportSchema::RefreshPreview() {
    if (!pnlPreview_->isEnabled())
        return;
    // The same areas in the same order are required, compared by address. A table added, removed
    // or moved fails the test and the tabs are built again.
    bool sameTables = db_.DataSets().Count() == schema_.Areas().Count();
    for (int i = 0; sameTables && i < db_.DataSets().Count(); ++i)
        sameTables = db_.DataSet(i)->DataSetArea() == schema_.Areas().Items(i);
    if (!sameTables) {
        RebuildPreviewTabs();
        return;
    }
    if (previewTab_ < 0 || previewTab_ >= db_.DataSets().Count())
        return;
    TTextDataSet* data = db_.DataSets().Items(previewTab_);
    // Closing and opening makes the dataset prepare its fields again, so added or renamed fields
    // show as well as new texts.
    ds_->setDataset(nullptr);
    data->Close();
    ds_->setDataset(data);
    try {
        data->Open();
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

void TfrmEditImportSchema::ClearAll() {
    if (!Confirm(u"Создать новую схему?"_s))
        return;
    // As in LoadSchema(), nodes and preview must let go of the items before these are deleted.
    ForgetNodes();
    if (expertMode_) {
        schema_.Areas().Clear();
    } else {
        // Outside expert mode the tables and fields stay and only the blocks under the fields are
        // cleared, because the user may not edit the rest.
        for (int t = 0; t < schema_.Areas().Count(); ++t) {
            TDataSetArea* table = schema_.Areas().Items(t);
            for (int f = 0; f < table->Areas().Count(); ++f)
                table->Areas().Items(f)->Areas().Clear();
        }
    }
    RefreshSheetSizes(false);
    RebuildTree();
    MarkChanged();
    grMain_->Invalidate();
}

void TfrmEditImportSchema::SwitchExpert(bool on) {
    // Asked only when the mode is being turned on. A refusal turns the request into "off", and
    // setting the action below takes its tick back.
    if (on && !expertMode_ &&
        !AskYesNo(u"Расширенный режим редактирования\nпозволяет изменять параметры таблиц и полей.\n"
                  u"Вы уверены что Вам это действительно необходимо?"_s))
        on = false;
    expertMode_ = on;
    Action(u"aExpertMode"_s)->setChecked(on);
    for (const char* name : kExpertActions)
        Action(QString::fromLatin1(name))->setVisible(on);
    // which labels can be edited follows the mode
    if (tvSchema_->topLevelItemCount() > 0) {
        // The item is remembered rather than its node: rebuilding deletes the nodes, while the
        // items stay in the scheme.
        TSchemaItem* selected = SelectedItem();
        RebuildTree();
        SelectItem(selected);
    }
    UpdateActions();
}

// --- preview ----------------------------------------------------------------------------------------

void TfrmEditImportSchema::SwitchPreview(bool on) {
    pnlPreview_->setVisible(on);
    // The enabled state is what the other preview methods test, so it must be set before
    // RebuildPreviewTabs(), which would otherwise return at once.
    pnlPreview_->setEnabled(on);
    if (!on) {
        DetachPreview();
    } else {
        RebuildPreviewTabs();
    }
    UpdateActions();
}

void TfrmEditImportSchema::RebuildPreviewTabs() {
    if (!pnlPreview_->isEnabled())
        return;
    ds_->setDataset(nullptr);
    // Reset before the datasets are replaced; an old index would make ShowPreviewTab() close a
    // dataset of the new list.
    previewTab_ = -1;
    db_.RebuildDataSets();
    tsDataSet_->blockSignals(true);
    while (tsDataSet_->count() > 0)
        tsDataSet_->removeTab(0);
    for (int i = 0; i < db_.DataSets().Count(); ++i)
        tsDataSet_->addTab(db_.DataSet(i)->DataSetArea()->GetDisplayName());
    tsDataSet_->blockSignals(false);
    if (tsDataSet_->count() > 0) {
        tsDataSet_->setCurrentIndex(0);
        // Called directly, because the first tab may already be current and setCurrentIndex() then
        // signals nothing.
        ShowPreviewTab(0);
    }
}

// Closes the dataset of the tab being left before opening the next. A tab outside the list leaves
// the grid without data.
void TfrmEditImportSchema::ShowPreviewTab(int tab) {
    if (previewTab_ >= 0 && previewTab_ < db_.DataSets().Count())
        db_.DataSets().Items(previewTab_)->Close();
    previewTab_ = tab;
    if (tab < 0 || tab >= db_.DataSets().Count()) {
        ds_->setDataset(nullptr);
        return;
    }
    TTextDataSet* data = db_.DataSets().Items(tab);
    ds_->setDataset(data);
    try {
        data->Open();
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

void TfrmEditImportSchema::ShowPreviewWindow() {
    if (schema_.Areas().isEmpty())
        return;
    QAction* pane = Action(u"aSwitchPreview"_s);
    pane->setChecked(false);
    PreviewImport(&schema_, &raw_, this);
    pane->setChecked(true);
}

// Goes from the selected item to its place in the result: a table gives the tab, a field also the
// column, a block also its first record.
void TfrmEditImportSchema::FindResult() {
    TSchemaItem* s = SelectedItem();
    if (!pnlPreview_->isEnabled() || db_.DataSets().Count() == 0 || !s)
        return;
    TDataSetArea* table = nullptr;
    TFieldArea* field = nullptr;
    auto* range = dynamic_cast<TRange*>(s);
    // The work is in the condition: a selected table needs no field, and its name is found by the
    // same assignment that tests it.
    if ((table = dynamic_cast<TDataSetArea*>(s))) {
    } else if ((field = dynamic_cast<TFieldArea*>(s))) {
        table = dynamic_cast<TDataSetArea*>(field->ParentArea());
    } else if (range && (field = range->OwnerFieldArea())) {
        table = dynamic_cast<TDataSetArea*>(field->ParentArea());
    }
    int tab = -1;
    for (int i = 0; i < db_.DataSets().Count(); ++i)
        if (db_.DataSet(i)->DataSetArea() == table)
            tab = i;
    // No tab belongs to the selection, for example when the item has no table among the previewed
    // ones.
    if (tab < 0)
        return;
    tsDataSet_->setCurrentIndex(tab);
    // Changing the tab may already have shown the dataset through the bar's signal; this covers
    // the case where it has not.
    if (previewTab_ != tab)
        ShowPreviewTab(tab);
    if (!field)
        return;
    if (range) {
        // Record numbers count from 1, and SetRecNo() ignores one outside the records, so the
        // cursor then stays where it was.
        if (auto* data = qobject_cast<TTextDataSet*>(ds_->customDataset()))
            data->SetRecNo(range->FirstRecordOf());
    }
    grResult_->SetFocusedField(field->FieldName());
    grResult_->setFocus();
}

void TfrmEditImportSchema::ViewCurrentRecord() {
    if (auto* data = qobject_cast<TTextDataSet*>(ds_->customDataset()))
        ViewRecord(data, this);
}

// --- adding, editing, deleting ----------------------------------------------------------------------

bool TfrmEditImportSchema::EditItem(TSchemaItem* item, bool isNew) {
    if (!item || IsHolder(schema_, item))
        return false;
    // Given to dialogs that report changes while they are open. The tree's nodes are new after it,
    // so a caller must not keep a node across EditItem().
    const TSchemeChanged changed = [this] {
        TSchemaItem* selected = SelectedItem();
        RebuildTree();
        SelectItem(selected);
        grMain_->Invalidate();
    };
    if (auto* range = dynamic_cast<TRange*>(item)) {
        switch (range->Kind()) {
            case rkRange: {
                QRect cell = grMain_->CellRect(range->FirstCell().Col, range->FirstCell().Row);
                // The dialog gets the block's first cell in screen coordinates; an empty rectangle
                // is passed on unmoved.
                if (!cell.isEmpty())
                    cell.moveTopLeft(grMain_->viewport()->mapToGlobal(cell.topLeft()));
                return EditRange(range, &raw_, isNew, cell, changed, this);
            }
            case rkVariable:
                return EditSchemaVariable(range, &raw_, isNew, changed, this);
            case rkGroup:
                return EditRangeGroup(range, &raw_, isNew, changed, this);
        }
    }
    if (!expertMode_)
        return false;
    if (auto* field = dynamic_cast<TFieldArea*>(item))
        return EditFieldArea(field, isNew, this);
    if (auto* table = dynamic_cast<TDataSetArea*>(item))
        return EditDataSetArea(table, isNew, changed, this);
    return false;
}

// The item is already in the scheme when its dialog opens. Accepted, it stays and the scheme is
// marked changed; refused, it is deleted again and the earlier selection comes back.
void TfrmEditImportSchema::FinishNewItem(TSchemaItem* item, TSchemaItem* previous) {
    if (EditItem(item, true)) {
        RebuildTree();
        SelectItem(item);
        MarkChanged();
    } else {
        // The preview may have a dataset on the new item, so it lets go before the deletion.
        DetachPreview();
        DeleteItem(item);
        RebuildTree();
        SelectItem(previous);
        // Only the preview is refreshed here, so a cancelled addition does not set the changed
        // flag.
        RefreshPreview();
    }
    grMain_->Invalidate();
}

void TfrmEditImportSchema::AddTable() {
    if (!expertMode_)
        return;
    TSchemaItem* previous = SelectedItem();
    TDataSetArea* table = AddNewTable(schema_);
    RebuildTree();
    FinishNewItem(table, previous);
}

void TfrmEditImportSchema::AddField() {
    if (!expertMode_)
        return;
    TSchemaItem* previous = SelectedItem();
    TFieldArea* field = AddNewField(schema_, previous);
    if (!field)
        return;
    RebuildTree();
    FinishNewItem(field, previous);
}

// Needs no expert mode. The grid's selection and the current sheet are handed over for the new
// range, and nothing happens if none can be made from the selected item.
void TfrmEditImportSchema::AddRange(TRangeKind kind) {
    TSchemaItem* previous = SelectedItem();
    TRange* range = AddNewRange(schema_, previous, kind, grMain_->Selection(), currentSheet_);
    if (!range)
        return;
    RebuildTree();
    SelectItem(range);
    if (kind == rkRange)
        grMain_->SetSelection(range->Bounds());
    FinishNewItem(range, previous);
}

void TfrmEditImportSchema::EditSelected() {
    TSchemaItem* s = SelectedItem();
    // Enter in the tree calls this without passing through the action, so the rule that enables
    // the action is checked here again.
    if (!s || !ActionStatesFor(schema_, {s}, expertMode_, false).editArea)
        return;
    if (EditItem(s, false)) {
        if (QTreeWidgetItem* node = tvSchema_->NodeOf(s))
            UpdateNode(node);
        MarkChanged();
        grMain_->Invalidate();
    }
}

void TfrmEditImportSchema::DeleteSelected() {
    const std::vector<QTreeWidgetItem*> nodes = tvSchema_->Selections();
    const std::vector<TSchemaItem*> items = tvSchema_->SelectedItems();
    if (nodes.empty() || !ActionStatesFor(schema_, items, expertMode_, false).delArea)
        return;
    const QString question = nodes.size() == 1 ? rtl::format(u"Удалить \"%s\"?"_s, {nodes.front()->text(0)})
                                               : u"Удалить выделенные объекты?"_s;
    if (!Confirm(question))
        return;
    // Detached before the deletion, since preview datasets refer to the tables being removed.
    DetachPreview();
    // Deleting nodes moves the tree's selection; the flag keeps TreeSelectionChanged() from
    // working on a half-deleted tree.
    rebuildingTree_ = true;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        TSchemaItem* item = TSchemaTree::ItemOf(*it);
        // The holder of unassigned blocks is skipped even when it is selected with others.
        if (IsHolder(schema_, item))
            continue;
        // The node goes before its item, so no node is left pointing at a deleted one.
        delete *it;
        DeleteItem(item);
    }
    rebuildingTree_ = false;
    RebuildTree();
    MarkChanged();
    grMain_->Invalidate();
}

// Groups the selected blocks, passing over other items; fewer than two blocks are left alone.
void TfrmEditImportSchema::GroupSelected() {
    std::vector<TRange*> ranges;
    for (TSchemaItem* item : tvSchema_->SelectedItems())
        if (auto* r = dynamic_cast<TRange*>(item))
            ranges.push_back(r);
    if (ranges.size() < 2)
        return;
    TRange* group = GroupRanges(schema_, ranges);
    if (!group)
        return;
    RebuildTree();
    SelectItem(group);
    if (QTreeWidgetItem* node = tvSchema_->NodeOf(group))
        node->setExpanded(true);
    if (EditItem(group, true)) {
        // the dialog's changes may have rebuilt the tree
        SelectItem(group);
        if (QTreeWidgetItem* node = tvSchema_->NodeOf(group))
            node->setExpanded(true);
        MarkChanged();
    } else {
        // UngroupSelected() works on the selection, so the group must be selected for a refused
        // dialog to be undone.
        SelectItem(group);
        UngroupSelected();
    }
}

void TfrmEditImportSchema::UngroupSelected() {
    std::vector<TRange*> groups;
    for (TSchemaItem* item : tvSchema_->SelectedItems())
        if (IsGroup(item))
            groups.push_back(static_cast<TRange*>(item));
    if (groups.empty())
        return;
    TRange* first = UngroupRanges(groups);
    RebuildTree();
    SelectItem(first);
    MarkChanged();
    grMain_->Invalidate();
}

// A drop the scheme refuses changes nothing, not even the tree.
void TfrmEditImportSchema::DropItem(TSchemaItem* dragged, TSchemaItem* target) {
    if (!Drop(schema_, dragged, target))
        return;
    RebuildTree();
    SelectItem(dragged);
    MarkChanged();
    grMain_->Invalidate();
}

// --- the tree ---------------------------------------------------------------------------------------

TSchemaItem* TfrmEditImportSchema::SelectedItem() const {
    QTreeWidgetItem* node = tvSchema_->currentItem();
    // With multiple selection Qt's current node can be one that is not selected, for instance
    // after a Ctrl-click took it out. The first of the selected nodes then counts.
    if (!node || !node->isSelected()) {
        const std::vector<QTreeWidgetItem*> nodes = tvSchema_->Selections();
        node = nodes.empty() ? nullptr : nodes.front();
    }
    return TSchemaTree::ItemOf(node);
}

// False without an open original, without the named sheet or for an empty block. On a sheet of 10
// rows and 5 columns a block ending at row 10, column 5 fits; one ending at row 11 does not.
bool TfrmEditImportSchema::BlockFitsSheet(const TRange& range) const {
    const TSheetDataSet* sheet = raw_.Active() ? raw_.FindByName(range.SourceDataSetName()) : nullptr;
    return sheet && !range.Bounds().isEmpty() && range.Bottom() <= sheet->RowCount() &&
           range.Right() <= sheet->ColCount();
}

int TfrmEditImportSchema::PictureOf(const TSchemaItem* item) const {
    if (!item)
        return pic::Help;
    // Tested before the table type, because the holder is a table too and would get the ordinary
    // picture.
    if (IsHolder(schema_, item))
        return pic::Unassigned;
    if (dynamic_cast<const TDataSetArea*>(item))
        return pic::Table;
    if (const auto* field = dynamic_cast<const TFieldArea*>(item))
        return field->KeyField() ? pic::KeyField : pic::Field;
    // What is neither table nor field must be a range here; another kind of item would make this
    // cast wrong.
    const auto& range = static_cast<const TRange&>(*item);
    switch (range.Kind()) {
        case rkVariable:
            return pic::Variable;
        case rkGroup:
            return pic::Group;
        case rkRange:
            break;
    }
    return BlockFitsSheet(range) ? pic::FittingBlock : pic::OtherBlock;
}

void TfrmEditImportSchema::FillNode(QTreeWidgetItem* node, TSchemaItem* item) {
    TSchemaTree::SetItem(node, item);
    node->setText(0, item ? item->GetDisplayName() : QString());
    const int picture = PictureOf(item);
    node->setData(0, Qt::UserRole + 1, picture);
    node->setIcon(0, Picture(picture));
    Qt::ItemFlags flags = node->flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Ranges can be renamed in either mode, tables and fields only in expert mode. SwitchExpert()
    // therefore rebuilds the tree.
    const bool editable = item && (expertMode_ || dynamic_cast<TRange*>(item));
    node->setFlags(editable ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable);
}

void TfrmEditImportSchema::UpdateNode(QTreeWidgetItem* node) {
    // The flag marks these changes of text and icon as the form's own. The old value is kept
    // because the method calls itself and may run inside a rebuild: an inner call must not clear
    // the flag for the outer one.
    const bool was = rebuildingTree_;
    rebuildingTree_ = true;
    FillNode(node, TSchemaTree::ItemOf(node));
    for (int i = 0; i < node->childCount(); ++i)
        UpdateNode(node->child(i));
    rebuildingTree_ = was;
}

// To be called before scheme items are deleted or replaced as a whole; RebuildTree() fills the
// tree afterwards.
void TfrmEditImportSchema::ForgetNodes() {
    DetachPreview();
    const bool was = rebuildingTree_;
    rebuildingTree_ = true;
    const QSignalBlocker block(tvSchema_);
    tvSchema_->clear();
    rebuildingTree_ = was;
}

// Makes all nodes anew from the scheme. Earlier node pointers are invalid afterwards and the
// selection is lost, so callers select their item again.
void TfrmEditImportSchema::RebuildTree() {
    const bool was = rebuildingTree_;
    rebuildingTree_ = true;
    const QSignalBlocker block(tvSchema_);
    tvSchema_->clear();
    // A lambda cannot name itself, so it is passed in as self; this lets groups nest to any depth.
    auto addRanges = [this](auto& self, QTreeWidgetItem* parent, TRangeList& list) -> void {
        for (int i = 0; i < list.Count(); ++i) {
            TRange* r = list.Items(i);
            auto* node = new QTreeWidgetItem(parent);
            FillNode(node, r);
            self(self, node, r->Areas());
        }
    };
    auto addTable = [&](TDataSetArea* table) {
        auto* node = new QTreeWidgetItem(tvSchema_);
        FillNode(node, table);
        for (int f = 0; f < table->Areas().Count(); ++f) {
            TFieldArea* field = table->Areas().Items(f);
            auto* fieldNode = new QTreeWidgetItem(node);
            FillNode(fieldNode, field);
            addRanges(addRanges, fieldNode, field->Areas());
        }
        node->setExpanded(true);
    };
    for (int t = 0; t < schema_.Areas().Count(); ++t)
        addTable(schema_.Areas().Items(t));
    // The holder of unassigned blocks, when there is one, comes after the scheme's own tables.
    if (TDataSetArea* holder = schema_.UnassignedTable())
        addTable(holder);
    rebuildingTree_ = was;
    UpdateActions();
}

void TfrmEditImportSchema::SelectItem(TSchemaItem* item) {
    QTreeWidgetItem* node = tvSchema_->NodeOf(item);
    tvSchema_->clearSelection();
    if (node) {
        tvSchema_->setCurrentItem(node);
        node->setSelected(true);
    }
    // Called directly, so that grid, status text and actions follow even when the tree's selection
    // did not change.
    TreeSelectionChanged();
}

void TfrmEditImportSchema::TreeSelectionChanged() {
    if (rebuildingTree_)
        return;
    TSchemaItem* s = SelectedItem();
    if (auto* range = dynamic_cast<TRange*>(s); range && range->Kind() == rkRange) {
        // A block whose sheet is not in the original leads to the first tab. Sheet names are
        // compared without regard to case.
        int tab = 0;
        const TADODataSetList& sheets = raw_.DataSets();
        for (int i = 0; i < sheets.Count(); ++i)
            if (sheets.Sheets(i)->Name().compare(range->SourceDataSetName(), Qt::CaseInsensitive) == 0)
                tab = i;
        if (tab != tsGrid_->currentIndex())
            tsGrid_->setCurrentIndex(tab);
        const TCell first = range->FirstCell();
        // While the grid has the focus it is not scrolled, so a block picked by a click in it does
        // not move away. Row 0 and column 0 are headers and no target.
        if (!grMain_->hasFocus() && first.Col > 0 && first.Col < grMain_->ColCount() && first.Row > 0 &&
            first.Row < grMain_->RowCount())
            grMain_->ScrollTo(first.Col, first.Row);
    }
    grMain_->Invalidate();
    panels_[1]->setText(s ? s->Describe() : QString());
    UpdateActions();
}

void TfrmEditImportSchema::UpdateActions() {
    // isVisibleTo() asks whether the result grid would show within the dialog, so the answer also
    // holds before the dialog is on the screen.
    const TActionStates a = ActionStatesFor(schema_, tvSchema_->SelectedItems(), expertMode_,
                                            grResult_->isVisibleTo(this) && pnlPreview_->isEnabled());
    auto set = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };
    set("aAddDataSetArea", a.addDataSet);
    set("aAddFieldArea", a.addField);
    set("aEditDataSetArea", a.editDataSet);
    set("aEditFieldArea", a.editField);
    set("aEditRange", a.editRange);
    set("aDelArea", a.delArea);
    set("aEditArea", a.editArea);
    set("aGroupRanges", a.group);
    set("aUnGroupRanges", a.ungroup);
    set("aFindResult", a.findResult);
}

bool TfrmEditImportSchema::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Returning true keeps Enter from the dialog, where it would press the default button.
        // While a label is being edited the key goes on to end the edit.
        if (enter && watched == tvSchema_ && !tvSchema_->IsEditing()) {
            EditSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// --- the grid ---------------------------------------------------------------------------------------

void TfrmEditImportSchema::SetZoom(int index) {
    struct Zoom {
        int font, row, col, first;
    };
    static const Zoom zooms[] = {{0, 17, 100, 30}, {7, 10, 75, 20}, {5, 8, 50, 15}, {3, 4, 25, 7}};
    // An index outside the table takes its nearest end: 7 becomes 3, which gives 3-point text,
    // rows of 4, columns of 25 and a first column of 7. A font of 0 means the dialog's own.
    const Zoom z = zooms[std::clamp(index, 0, 3)];
    QFont font = this->font();
    if (z.font > 0) {
        font = QFont(u"Small Fonts"_s);
        font.setPointSize(z.font);
    }
    grMain_->setFont(font);
    grMain_->SetDefaultSizes(z.col, z.row);
    grMain_->SetColWidths(0, z.first);
}

// One block under the cell is selected at once; where several overlap, a menu of their full names
// lets the user choose. A cell without blocks leaves the selection alone.
void TfrmEditImportSchema::HitTest(int col, int row, const QPoint& globalPos) {
    schema_.RangesAt(currentSheet_, col, row, hitRanges_);
    if (hitRanges_.size() == 1) {
        SelectItem(hitRanges_.front());
    } else if (hitRanges_.size() > 1) {
        pmSelectRange_->clear();
        for (TRange* r : hitRanges_)
            connect(pmSelectRange_->addAction(r->FullName()), &QAction::triggered, this,
                    [this, r] { SelectItem(r); });
        pmSelectRange_->popup(globalPos);
    }
    grMain_->Invalidate();
}

void TfrmEditImportSchema::PaintCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) {
    TSheetCell cell;
    cell.Col = col;
    cell.Row = row;
    cell.Text = grMain_->Cells(col, row);
    cell.Fixed = col < TSheetGrid::FixedCols || row < TSheetGrid::FixedRows;
    cell.Selected = selected;
    cell.Current = SelectedItem();
    cell.Sheet = currentSheet_;
    // Header cells belong to no block, so the scheme is asked only about the sheet's own cells.
    if (!cell.Fixed)
        schema_.RangesAt(currentSheet_, col, row, cell.Covering);
    PaintSheetCell(painter, rect, cell);
}

void TfrmEditImportSchema::ShowBlock(const TRange& range) {
    grMain_->SetSelection(range.Bounds());
    grMain_->Invalidate();
}

// Offers the key to the selected range; false means it was not used. A used key shows the block
// again in any case, but only a real change updates its node and marks the scheme.
bool TfrmEditImportSchema::GridKey(QKeyEvent* e) {
    auto* range = dynamic_cast<TRange*>(SelectedItem());
    if (!range)
        return false;
    bool changed = false;
    if (!BlockKey(*range, e->key(), e->modifiers(), grMain_->ColCount(), grMain_->RowCount(), changed))
        return false;
    ShowBlock(*range);
    if (changed) {
        if (QTreeWidgetItem* node = tvSchema_->NodeOf(range))
            UpdateNode(node);
        MarkChanged();
    }
    return true;
}

void TfrmEditImportSchema::OpenOriginInSpreadsheet() {
    // the desktop's program for the file's type, never a command line built from the name
    vcl::openWrittenFile(originFileName_);
}

// --- closing ----------------------------------------------------------------------------------------

QStringList TfrmEditImportSchema::CloseProblems() const {
    QStringList lines;
    // The scheme's own checks come first; the loops below compare the blocks with the open
    // original.
    schema_.ValidateAll(lines);
    for (int t = 0; t < schema_.Areas().Count(); ++t) {
        const TDataSetArea* table = schema_.Areas().Items(t);
        for (int f = 0; f < table->Areas().Count(); ++f) {
            const TRangeList& ranges = table->Areas().Items(f)->Areas();
            for (int i = 0; i < ranges.Count(); ++i) {
                const TRange* r = ranges.Items(i);
                if (r->Kind() == rkRange) {
                    // An original that is not open counts like a missing sheet, so every block
                    // directly under a field is then reported.
                    const TSheetDataSet* sheet =
                        raw_.Active() ? raw_.FindByName(r->SourceDataSetName()) : nullptr;
                    if (!sheet)
                        lines << rtl::format(
                            u"- В оригинале отсутствует \"%s\" на который ссылается область \"%s\" "_s,
                            {r->SourceDataSetName(), r->FullName()});
                    else if (!r->Intersects({1, 1, sheet->ColCount(), sheet->RowCount()}))
                        lines << rtl::format(u"- Область \"%s\" выходит за границы оригинала "_s,
                                             {r->FullName()});
                } else if (r->Kind() == rkGroup && r->Areas().isEmpty()) {
                    lines << rtl::format(u"- Группа \"%s\" пуста"_s, {r->FullName()});
                }
            }
        }
    }
    return lines;
}

// True lets the dialog close. Only accepting it looks for problems; the question about saving
// comes either way when there are changes.
bool TfrmEditImportSchema::CloseQuery(bool ok) {
    if (ok) {
        const QStringList problems = CloseProblems();
        if (!problems.isEmpty() &&
            MessageDlgEx(u"Схема содержит ошибки.\nПродолжить?"_s, problems.join(u'\n'),
                         rtl::DlgKind::Information, rtl::mbYes | rtl::mbNo) != rtl::mrYes)
            return false;
    }
    if (!changed_)
        return true;
    switch (MessageDlgFree(u"Подтверждение"_s, u"Сохранить схему ?"_s, rtl::DlgKind::Confirmation, 0,
                           {rtl::mrYes, rtl::mrNo, rtl::mrCancel}, {u"Да"_s, u"Нет"_s, u"Отмена"_s})) {
        case rtl::mrYes:
            // Without a file name the user has to choose one, and cancelling that choice keeps the
            // dialog open.
            if (schemaFileName_.isEmpty())
                return SaveSchemaAs();
            try {
                SaveSchema();
            } catch (const std::exception& e) {
                vcl::showExceptionDialog(&e);
                return false;
            }
            return true;
        case rtl::mrNo:
            return true;
        // Cancel, and also the 0 of a box that could not be shown, keep the dialog open, so
        // changes are not lost unasked.
        default:
            return false;
    }
}

// QDialog's accept and reject both end here, which makes this the one place to refuse closing.
void TfrmEditImportSchema::done(int result) {
    if (!CloseQuery(result == QDialog::Accepted))
        return;
    // Tells a FillGrid() that is still processing events to stop.
    closed_ = true;
    QDialog::done(result);
}
