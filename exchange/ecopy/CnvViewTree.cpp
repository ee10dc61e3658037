// The viewer's tree page: the copy's declarations and their documents, the choice of declarations for
// a check, and the tree's pop-up commands (deleting a declaration, renumbering it, its pictures).
#include "exchange/ecopy/CnvView.h"

#include "core/data/ExternList.h"
#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/ecopy/CopyEntries.h"
#include "exchange/ecopy/CopyTree.h"
#include "exchange/ecopy/DbPictForm.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/transit/frmChangeNd.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tree lines and the items of lbSelected both keep their copy entry's identifier under this role;
// the level is kept on tree lines alone.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Goes depth first, so a line comes before its documents and the list has the order seen on the
// screen.
void collectLines(const QTreeWidgetItem* item, QStringList& lines) {
    lines << item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        collectLines(item->child(i), lines);
}

// Visits the whole branch, though document lines are built without a key: RenameLineKey hands back
// unchanged any text whose key is not oldKey.
void renameLines(QTreeWidgetItem* item, const QString& oldKey, const QString& newKey) {
    item->setText(0, RenameLineKey(item->text(0), oldKey, newKey));
    for (int i = 0; i < item->childCount(); ++i)
        renameLines(item->child(i), oldKey, newKey);
}

}  // namespace

// Turns the flat list of ReadDocumentTree into nested items. Each line carries only its level, so
// the parent is found from the lines before it.
void TfrmCnvView::BuildDocumentTree(const QString& folder) {
    outPackets->clear();
    // Reading may take long, so events are let through for repainting; the user's clicks and keys
    // are held back, so that no command starts on a half-built tree.
    const std::vector<TTreeLine> lines = ReadDocumentTree(
        folder, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
        // A top-level table missing here leaves the grid on no file of the folder.
        [this] { closeGridTable(); });
    // The chain of items from a top-level line down to the last one added.
    std::vector<QTreeWidgetItem*> path;
    for (const TTreeLine& line : lines) {
        // Drops whatever is not above the new line. With levels 0, 1, 2, 1 the last line removes
        // the 2 and the first 1, and so goes under the 0.
        while (!path.empty() && path.back()->data(0, kLevelRole).toInt() >= line.Level)
            path.pop_back();
        auto* item = path.empty() ? new QTreeWidgetItem(outPackets) : new QTreeWidgetItem(path.back());
        item->setText(0, line.Text);
        item->setData(0, kEntryRole, line.EntryId);
        item->setData(0, kLevelRole, line.Level);
        path.push_back(item);
    }
    outPackets->expandAll();
    if (outPackets->topLevelItemCount() > 0)
        outPackets->setCurrentItem(outPackets->topLevelItem(0));
}

QStringList TfrmCnvView::TreeLines() const {
    QStringList lines;
    for (int i = 0; i < outPackets->topLevelItemCount(); ++i)
        collectLines(outPackets->topLevelItem(i), lines);
    return lines;
}

// Climbs from the line to the nearest one with a "#", so a document line yields the key of its
// declaration. The key comes back untrimmed, as the table operations compare it exactly; without a
// line it is empty.
QString TfrmCnvView::NodeKey(const QTreeWidgetItem* line) {
    for (; line; line = line->parent())
        if (line->text(0).contains(u'#'))
            return LineKey(line->text(0));
    return QString();
}

// A null line comes back as null, which the callers test for.
QTreeWidgetItem* TfrmCnvView::TopLevelOf(QTreeWidgetItem* line) {
    while (line && line->parent())
        line = line->parent();
    return line;
}

// The entry belongs to the list of external documents; the result is null for no line and for an
// identifier the list does not have.
const TCopyFile* TfrmCnvView::lineEntry(const QTreeWidgetItem* line) const {
    return line ? CopyEntryById(line->data(0, kEntryRole).toInt()) : nullptr;
}

// Whatever line of a branch is given, its declaration is what gets listed. A key already listed is
// not added twice, it only becomes the current one.
void TfrmCnvView::AddToSelection(QTreeWidgetItem* line) {
    QTreeWidgetItem* top = TopLevelOf(line);
    if (!top)
        return;
    const QString key = NodeKey(top);
    const QList<QListWidgetItem*> present = lbSelected->findItems(key, Qt::MatchExactly);
    QListWidgetItem* chosen = nullptr;
    for (QListWidgetItem* candidate : present)
        if (candidate->text() == key)
            chosen = candidate;
    if (!chosen) {
        chosen = new QListWidgetItem(key, lbSelected);
        // The entry's identifier goes along, since SelectionHasCode looks at it and not at the
        // text.
        chosen->setData(kEntryRole, top->data(0, kEntryRole));
    }
    lbSelected->setCurrentItem(chosen);
}

QStringList TfrmCnvView::SelectedKeys() const {
    QStringList keys;
    for (int i = 0; i < lbSelected->count(); ++i)
        keys << lbSelected->item(i)->text();
    return keys;
}

// The identifier is that of a copy entry, not a place in the list.
bool TfrmCnvView::SelectionHasCode(int id) const {
    for (int i = 0; i < lbSelected->count(); ++i)
        if (lbSelected->item(i)->data(kEntryRole).toInt() == id)
            return true;
    return false;
}

// Tree and list are changed together: AddToSelection finds a listed declaration by its text, so an
// old key left in the list would no longer match its line.
void TfrmCnvView::RenameKey(const QString& oldKey, const QString& newKey) {
    for (int i = 0; i < outPackets->topLevelItemCount(); ++i)
        renameLines(outPackets->topLevelItem(i), oldKey, newKey);
    for (int i = 0; i < lbSelected->count(); ++i)
        if (lbSelected->item(i)->text() == oldKey)
            lbSelected->item(i)->setText(newKey);
}

// Adding needs lines in the tree; removing, checking and registering need something chosen. Each
// handler that changes the list calls this afterwards.
void TfrmCnvView::UpdateSelectionButtons() {
    const bool lines = outPackets->topLevelItemCount() > 0;
    const bool chosen = lbSelected->count() > 0;
    btnAdd->setEnabled(lines);
    btnAddAll->setEnabled(lines);
    for (QPushButton* b : {btnRemove, btnRemoveAll, btnCheck, btnRegister})
        b->setEnabled(chosen);
}

// The test is on the current line's own entry, while the declaration above it is added.
// ReadDocumentTree shows documents of remote entries only, so just a top-level line can fail it.
void TfrmCnvView::AddClick() {
    QTreeWidgetItem* line = outPackets->currentItem();
    if (const TCopyFile* entry = lineEntry(line); entry && entry->Remote)
        AddToSelection(line);
    UpdateSelectionButtons();
}

// Each addition makes its item current, so the last declaration added ends up selected.
void TfrmCnvView::AddAllClick() {
    for (int i = 0; i < outPackets->topLevelItemCount(); ++i)
        if (const TCopyFile* entry = lineEntry(outPackets->topLevelItem(i)); entry && entry->Remote)
            AddToSelection(outPackets->topLevelItem(i));
    UpdateSelectionButtons();
}

void TfrmCnvView::RemoveClick() {
    // Deleting the item also takes it out of the list widget; with no current item this deletes
    // null, which does nothing.
    delete lbSelected->currentItem();
    UpdateSelectionButtons();
}

void TfrmCnvView::RemoveAllClick() {
    lbSelected->clear();
    UpdateSelectionButtons();
}

// Brings the rest of the window in line with the current tree line: the title, the declaration
// chosen in an open report, the buttons and the grid. With no current line the first one stands
// in.
void TfrmCnvView::ShowTreeSelection(const QString& folder) {
    pnlRemote->show();
    setWindowTitle(StrHolder.value(mode_ == 1 ? 19 : 18));
    activeMenu_ = u"tree"_s;
    QTreeWidgetItem* line = outPackets->currentItem();
    if (!line && outPackets->topLevelItemCount() > 0)
        line = outPackets->topLevelItem(0);
    if (!(btnErrors->isEnabled() && btnLastAnswer->isEnabled()) && tsVid->currentIndex() == pgTreePage &&
        line)
        if (TfrmRCReport* report = ReportWindow()) {
            // The report's list is searched by the trimmed key; a declaration it does not have
            // gives -1 and leaves its choice alone.
            const int at = report->cbDecl->findText(NodeKey(line).trimmed());
            if (at >= 0) {
                report->cbDecl->setCurrentIndex(at);
                report->DeclListChanged();
            }
        }
    if (collapsed_)
        return;
    UpdateSelectionButtons();
    const TCopyFile* entry = lineEntry(line);
    // The error tables are kept out of the grid here, before anything is opened.
    if (!line || !entry || IsErrorTable(entry->File.trimmed()))
        return;
    if (!OpenGridFile(entry->File.trimmed()))
        return;
    Q_UNUSED(folder);
    // The filter uses the entry's own key expression, so a document line shows the rows of its
    // table that belong to the declaration above it. The "==" asks for the whole key, where a
    // single "=" could settle for its beginning.
    szMainDoc->setFilter(u"("_s + entry->Field.trimmed() + u")=="_s + XbaseLiteral(NodeKey(line)));
    grdMainDoc->RefreshView();
}

// Wraps every change to the copy's tables: the grid lets go, the work runs, the folder is opened
// again.
void TfrmCnvView::rewriteTables(const std::function<void()>& work) {
    // The grid's table is let go, so that the copy's tables can be opened exclusively.
    closeGridTable();
    szMainDoc->SetNormalName(QString());
    // The destructor opens the folder again even when the work throws. It must swallow errors
    // itself, because an exception leaving a destructor ends the program.
    struct Reopen {
        TfrmCnvView& view;
        ~Reopen() {
            try {
                view.OpenFolder();
            } catch (const std::exception&) {
                // The lists stay as they were; the next opening of the folder builds them.
            }
        }
    } reopen{*this};
    work();
}

// The whole declaration goes, even when the current line is one of its documents.
void TfrmCnvView::DeleteBranchClick() {
    if (MessageDlgRes(&StrHolder, 7, 8, 9, mtConfirmation, mbmYesNo) != rtl::mrYes)
        return;
    QTreeWidgetItem* top = TopLevelOf(outPackets->currentItem());
    if (!top)
        return;
    // The key is copied out of the line first, so the work does not depend on tree items.
    const QString key = NodeKey(top);
    rewriteTables([&] { DeleteDeclaration(Folder(), key); });
}

void TfrmCnvView::ChangeNumberClick() {
    QTreeWidgetItem* top = TopLevelOf(outPackets->currentItem());
    if (!top)
        return;
    const QString key = NodeKey(top);
    // The dialog gets the present key in number; office, date and sequence are what
    // RenumberDeclaration writes.
    QString number = key, office, sequence;
    rtl::DateTime date = 0;
    if (!EditDeclNumber(QString(), number, office, sequence, date))
        return;
    rewriteTables([&] { RenumberDeclaration(Folder(), key, office, date, sequence); });
}

// Does nothing when no hook is set or the tree has no current line.
void TfrmCnvView::PicturesClick() {
    QTreeWidgetItem* top = TopLevelOf(outPackets->currentItem());
    if (top && DeclarationPicturesHook())
        DeclarationPicturesHook()(NodeKey(top), Folder());
}
