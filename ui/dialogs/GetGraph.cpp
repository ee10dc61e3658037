/*
 * Lets the user pick a field in two steps: a box number in the left list, then one of that box's
 * fields in the right one. ChooseDeclarationBox fills the left list from the table and switches
 * the index, and FillFields then scopes the same table to the selected box. Each row carries
 * hidden data under Qt::UserRole: the raw box text that becomes the scope, or the record number
 * from which the chosen field name is read at the end. The table belongs to the caller, and
 * TGraphTableState resets it when the choice is over.
 */
#include "ui/dialogs/GetGraph.h"

#include "core/ui/FormFont.h"
#include "ui/dialogs/ChoiceButtons.h"

#include "model/documents/ArcDocument.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table's order, scope and filter as the dialog found them, put back when it goes.
class TGraphTableState {
  public:
    // Reads the index name at once, so the object must be created before the first setIndexName on
    // the table.
    explicit TGraphTableState(vcl::TableDataset* table) : table_(table), order_(table->indexName()) {}
    // Runs on each way out of ChooseDeclarationBox. The catch matters because an exception that
    // leaves a destructor ends the program.
    ~TGraphTableState() {
        try {
            table_->clearScope();
            table_->setFilter(QString());
            table_->setIndexName(order_);
        } catch (const std::exception&) {
            // The table stays as it is; nothing was written to it.
        }
    }
    // A copy would reset the table when it died, possibly while the dialog was still reading it.
    TGraphTableState(const TGraphTableState&) = delete;
    TGraphTableState& operator=(const TGraphTableState&) = delete;

  private:
    vcl::TableDataset* table_;
    QString order_;
};

// A missing column gives an empty string, the same as a blank value, so the callers need no null
// check.
QString graphFieldText(const vcl::TableDataset* table, const QString& name) {
    const vcl::Field* field = table->findField(name);
    return field ? field->text() : QString();
}

}  // namespace

TfrmGetGraph::TfrmGetGraph(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGetGraph"_s);
    setWindowTitle(u"Выбор графы декларации"_s);
    ApplyAppFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    auto* title1 = new QLabel(u"Графа"_s, this);
    title1->setObjectName(u"swDBText1"_s);
    auto* title2 = new QLabel(u"Подраздел данной графы"_s, this);
    title2->setObjectName(u"swDBText2"_s);
    lbNumber = new QListWidget(this);
    lbNumber->setObjectName(u"lbNumber"_s);
    lbGraphs = new QListWidget(this);
    lbGraphs->setObjectName(u"lbGraphs"_s);
    left->addWidget(title1);
    left->addWidget(lbNumber, 1);
    right->addWidget(title2);
    right->addWidget(lbGraphs, 1);
    lists->addLayout(left, 1);
    lists->addLayout(right, 3);
    layout->addLayout(lists, 1);
    const TChoiceButtons buttons = AddChoiceButtons(this, layout);
    OKBtn = buttons.OKBtn;
    CancelBtn = buttons.CancelBtn;
    HelpBtn = buttons.HelpBtn;
    // itemClicked comes from the mouse only. Arrow keys are served by eventFilter, and a row set
    // in code needs its own FillFields call.
    QObject::connect(lbNumber, &QListWidget::itemClicked, this, [this] { FillFields(); });
    QObject::connect(lbGraphs, &QListWidget::itemDoubleClicked, this, [this] { OKBtn->click(); });
    lbNumber->installEventFilter(this);
    lbGraphs->installEventFilter(this);
    lbNumber->setFocus();
}

// Rebuilds the right list by walking the shared table, which moves its current record. The list is
// cleared first, so it stays empty when there is no open table or no selected box.
void TfrmGetGraph::FillFields() {
    lbGraphs->clear();
    if (!Table || !Table->active() || !lbNumber->currentItem())
        return;
    const QString box = lbNumber->currentItem()->data(Qt::UserRole).toString();
    // Equal bounds leave just this box's records. The bounds are the untrimmed text stored with
    // the row, and they apply to the current index, so ChooseDeclarationBox selects VISNUM before
    // the first call.
    Table->setScope(box, box);
    QObject* window = Document ? Document->GetBoundForm() : nullptr;
    const QString mode = u"MOD_"_s + QString::number(FillMode);
    for (Table->first(); !Table->eof(); Table->next()) {
        const QString field = graphFieldText(Table, u"FIELD"_s).trimmed();
        // Without a document neither this test nor the window test applies; with a document but no
        // bound form, only the window test is skipped.
        if (Document) {
            if (!Document->FindValue(field, 3))
                continue;
            if (window) {
                // The window's control is found by name: a field ABC needs a control called
                // dbeABC. isHidden looks at the control's own flag, not its parents', so a control
                // on a tab page that is not in front still counts.
                auto* control = window->findChild<QWidget*>(u"dbe"_s + field);
                if (!control || control->isHidden())
                    continue;
            }
        }
        // Fill mode 2 reads column MOD_2 and keeps records with 1 or more there; if the table
        // lacks that column, no record passes. Modes of 0 and below skip the test.
        if (FillMode > 0) {
            const vcl::Field* order = Table->findField(mode);
            if (!order || order->asFloat() < 1)
                continue;
        }
        auto* item = new QListWidgetItem(graphFieldText(Table, u"VISNAME"_s).trimmed(), lbGraphs);
        // Records are skipped above, so the row position says nothing about the record; its number
        // is kept to find it again.
        item->setData(Qt::UserRole, Table->recNo());
    }
    if (lbGraphs->count() > 0)
        lbGraphs->setCurrentRow(0);
}

void TfrmGetGraph::showEvent(QShowEvent* event) {
    // The box row and its fields are set before the dialog shows, so the keyboard starts in the
    // field list despite the focus set in the constructor.
    QDialog::showEvent(event);
    lbGraphs->setFocus();
}

bool TfrmGetGraph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (watched == lbNumber && plain && key->key() == Qt::Key_Right) {
            lbGraphs->setFocus();
            return true;
        }
        if (watched == lbGraphs && plain && key->key() == Qt::Key_Left) {
            lbNumber->setFocus();
            return true;
        }
        // The filter sees the key before the list does, so the current row is still the old one.
        // The queued call runs after the list has moved; a direct call would show the fields of
        // the box just left.
        if (watched == lbNumber && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const bool handled = QDialog::eventFilter(watched, event);
            QMetaObject::invokeMethod(this, [this] { FillFields(); }, Qt::QueuedConnection);
            return handled;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChooseDeclarationBox(vcl::TableDataset* table, TArcDocument* document, int fillMode, QString& fieldName,
                          const QString& initialBox) {
    fieldName.clear();
    if (!table || !table->active())
        return;
    TfrmGetGraph dialog(QApplication::activeWindow());
    dialog.Table = table;
    dialog.Document = document;
    dialog.FillMode = fillMode;
    // From here on each return resets the table. Being declared after the dialog, this object is
    // destroyed before it.
    const TGraphTableState restore(table);
    table->setIndexName(u"VISNUMUNI"_s);
    table->setFilter(u"!EMPTY(VISNUM)"_s);
    int selected = 0;
    // One row is added per record with no check for repeats, so a box appearing once depends on
    // the index and filter set above.
    for (table->first(); !table->eof(); table->next()) {
        const QString box = graphFieldText(table, u"VISNUM"_s);
        auto* item = new QListWidgetItem(box.trimmed(), dialog.lbNumber);
        item->setData(Qt::UserRole, box);
        // Both sides are trimmed, so padding does not spoil the match. With no match, or an empty
        // initial box, the first row stays selected.
        if (!initialBox.isEmpty() && box.trimmed() == initialBox.trimmed())
            selected = dialog.lbNumber->count() - 1;
    }
    if (dialog.lbNumber->count() > 0)
        dialog.lbNumber->setCurrentRow(selected);
    table->setIndexName(u"VISNUM"_s);
    dialog.FillFields();
    const vcl::DialogRecord record{u"frmGetGraph"_s, dialog.windowTitle(), QString(), {u"OK"_s, u"Cancel"_s}, QString(), {}};
    // Cancel, or OK with an empty field list, leaves fieldName empty, as it was cleared at the
    // start.
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || !dialog.lbGraphs->currentItem())
        return;
    // The scope and filter are lifted before the jump, so the record number is looked up in the
    // unrestricted table.
    table->clearScope();
    table->setFilter(QString());
    table->go(dialog.lbGraphs->currentItem()->data(Qt::UserRole).toUInt());
    fieldName = graphFieldText(table, u"FIELD"_s).trimmed();
}
