/*
 * Shows one record of a dataset as a two-column list of field labels and values. The constructor
 * creates a row for each field once; after that refresh only rewrites the value column and the
 * title. The buttons and the Left and Right keys all end in move, which steps the dataset's own
 * cursor and then calls refresh. The dataset is not owned and is held through a QPointer, so each
 * path checks it before use. ViewRecord runs the dialog modally.
 */
#include "importscheme/ui/FrmViewRecord.h"

#include "importscheme/TextDataSet.h"
#include "importscheme/ui/SchemeDialogs.h"
#include "platform/vcl/ModalDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmViewRecord::TfrmViewRecord(TTextDataSet* dataset, QWidget* parent) : QDialog(parent), dataset_(dataset) {
    setObjectName(u"frmViewRecord"_s);
    setWindowTitle(u"Запись"_s);
    auto* bar = new QToolBar(this);
    // Builds one navigator button; the order of the calls below is the order on the toolbar.
    auto tool = [this, bar](const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        bar->addWidget(b);
        return b;
    };
    btnFirst = tool(u"btnFirst"_s, u"Первая запись"_s, QStyle::SP_MediaSkipBackward);
    btnPrior = tool(u"btnPrior"_s, u"Предыдущая запись"_s, QStyle::SP_MediaSeekBackward);
    btnNext = tool(u"btnNext"_s, u"Следующая запись"_s, QStyle::SP_MediaSeekForward);
    btnLast = tool(u"btnLast"_s, u"Последняя запись"_s, QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    btnClose = new QToolButton(bar);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setText(u"Закрыть"_s);
    bar->addWidget(btnClose);

    vleRecord = new QTableWidget(0, 2, this);
    vleRecord->setObjectName(u"vleRecord"_s);
    vleRecord->setHorizontalHeaderLabels({u"Поле"_s, u"Значение"_s});
    vleRecord->verticalHeader()->hide();
    vleRecord->setColumnWidth(0, 200);
    vleRecord->setColumnWidth(1, 388);
    vleRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    vleRecord->setSelectionMode(QAbstractItemView::SingleSelection);
    vleRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* status = new QStatusBar(this);
    StatusText = new QLabel(status);
    StatusText->setObjectName(u"StatusText"_s);
    status->addWidget(StatusText, 1);
    status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(vleRecord, 1);
    layout->addWidget(status);
    resize(600, 400);

    // Row i stands for field i, and refresh relies on that. Without a dataset the list stays empty
    // and the dialog still opens.
    if (dataset_) {
        for (int i = 0; i < dataset_->FieldCount(); ++i) {
            const int row = vleRecord->rowCount();
            vleRecord->insertRow(row);
            auto* label = new QTableWidgetItem(dataset_->DisplayLabel(i));
            // The field name travels with the label cell, so showField can display it without
            // going back to the dataset.
            label->setData(Qt::UserRole, dataset_->FieldName(i));
            vleRecord->setItem(row, 0, label);
            // The empty value cell has to exist: refresh calls setText on it without a null check.
            vleRecord->setItem(row, 1, new QTableWidgetItem);
        }
        setWindowTitle(u"Запись №%1"_s.arg(dataset_->RecNo()));
    }
    refresh();
    if (vleRecord->rowCount() > 0)
        vleRecord->selectRow(0);
    // The selection signal is not connected yet, so the status line is filled by a direct call.
    showField();

    connect(btnFirst, &QToolButton::clicked, this, [this] { move([](TTextDataSet& d) { d.first(); }); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { move([](TTextDataSet& d) { d.prior(); }); });
    connect(btnNext, &QToolButton::clicked, this, [this] { move([](TTextDataSet& d) { d.next(); }); });
    connect(btnLast, &QToolButton::clicked, this, [this] { move([](TTextDataSet& d) { d.last(); }); });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    // The signal carries four cell coordinates; Qt drops them for a slot without parameters, and
    // showField asks the list for its current row instead.
    connect(vleRecord, &QTableWidget::currentCellChanged, this, &TfrmViewRecord::showField);
    vleRecord->installEventFilter(this);
}

// Applies one cursor step, passed as a callable, and redraws the values. A dataset that is gone or
// closed makes it do nothing. Inside this class the name hides QWidget::move, so positioning the
// window needs the qualified name.
template <class Move>
void TfrmViewRecord::move(Move m) {
    if (!dataset_ || !dataset_->Active())
        return;
    m(*dataset_);
    refresh();
}

void TfrmViewRecord::refresh() {
    // The QPointer turns null when the dataset is destroyed, so the last values shown stay on
    // screen.
    if (!dataset_)
        return;
    for (int i = 0; i < vleRecord->rowCount() && i < dataset_->FieldCount(); ++i)
        vleRecord->item(i, 1)->setText(dataset_->FieldText(i));
    // the caption names the record shown, also after a move
    if (dataset_->Active())
        setWindowTitle(u"Запись №%1"_s.arg(dataset_->RecNo()));
}

void TfrmViewRecord::showField() {
    const int row = vleRecord->currentRow();
    const QTableWidgetItem* label = row >= 0 ? vleRecord->item(row, 0) : nullptr;
    // A field labelled "Price" and named PRICE reads "Price (PRICE)". Passing both texts to one
    // arg call substitutes them in a single pass, so a "%2" inside a label stays as it is. With no
    // current row the line is cleared.
    StatusText->setText(label ? u"%1 (%2)"_s.arg(label->text(), label->data(Qt::UserRole).toString())
                              : QString());
}

// The result says whether the key belongs to navigation, not whether the record changed: Left and
// Right are consumed even when move has nothing to act on.
bool TfrmViewRecord::moveByKey(int key) {
    if (key == Qt::Key_Left)
        move([](TTextDataSet& d) { d.prior(); });
    else if (key == Qt::Key_Right)
        move([](TTextDataSet& d) { d.next(); });
    else
        return false;
    return true;
}

void TfrmViewRecord::keyPressEvent(QKeyEvent* e) {
    // Other keys go on to QDialog, which keeps its handling of Escape.
    if (!moveByKey(e->key()))
        QDialog::keyPressEvent(e);
}

bool TfrmViewRecord::eventFilter(QObject* watched, QEvent* e) {
    // Key presses reach the focused list before the dialog, so they are caught here; returning
    // true keeps them from the list. keyPressEvent covers presses that arrive at the dialog
    // itself.
    if (watched == vleRecord && e->type() == QEvent::KeyPress && moveByKey(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(watched, e);
}

void ViewRecord(TTextDataSet* dataset, QWidget* parent) {
    TfrmViewRecord view(dataset, parent);
    vcl::execDialog(view, {view.objectName(), view.windowTitle(), QString(), {u"Закрыть"_s}, QString(), {}});
}
