/*
 * Shows in a dialog the records that a scheme yields from raw data, with one read-only grid shared
 * by all tabs. The constructor builds the widgets, hands base_ the raw data and the scheme, and
 * fills the tab bar from the resulting datasets, so a tab index is also a dataset index. showTab
 * points source_ at the chosen dataset, opens it and rebuilds the columns, which a zoom change
 * does too. PreviewImport runs the dialog modally.
 */
#include "importscheme/ui/FrmPreviewImport.h"

#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/ui/DialogsEx.h"
#include "importscheme/ui/SchemeDialogs.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmPreviewImport::TfrmPreviewImport(TImportSchema* schema, TRawData* raw, QWidget* parent)
    : QDialog(parent), source_(std::make_unique<vcl::DataSource>()) {
    setObjectName(u"frmPreviewImport"_s);
    setWindowTitle(u"Предварительный просмотр"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* bar = new QToolBar(this);
    btnClose = new QToolButton(bar);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->setText(u"Закрыть"_s);
    bar->addWidget(btnClose);
    bar->addSeparator();
    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(u"cbZoom"_s);
    cbZoom->setToolTip(u"Масштаб оригинала"_s);
    cbZoom->addItems({u"100%"_s, u"75%"_s, u"50%"_s, u"25%"_s});
    bar->addWidget(cbZoom);

    tsDataSet = new QTabBar(this);
    tsDataSet->setObjectName(u"tsDataSet"_s);
    tsDataSet->setShape(QTabBar::RoundedSouth);
    grResult = new TdxDBGrid(this);
    grResult->setObjectName(u"grResult"_s);
    // Only the editing bit is cleared; the grid's other options stay as they were.
    grResult->View()->SetOptions(grResult->View()->Options() & ~unsigned(goEditing));
    grResult->SetDataSource(source_.get());

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusCount = new QLabel(status);
    StatusCount->setObjectName(u"StatusCount"_s);
    StatusName = new QLabel(status);
    StatusName->setObjectName(u"StatusName"_s);
    status->addWidget(StatusCount);
    status->addWidget(StatusName, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(grResult, 1);
    layout->addWidget(tsDataSet);
    layout->addWidget(status);

    base_.SetRawData(raw);
    base_.SetSchema(schema);
    // Tabs follow dataset order. CurrentDataSet and showTab use the tab index directly on base_,
    // so a tab added, left out or moved here would show the wrong table.
    for (int i = 0; i < base_.DataSets().Count(); ++i)
        tsDataSet->addTab(base_.DataSet(i)->DataSetArea()->GetDisplayName());

    // Signals are connected only after the tabs and zoom steps are in place. QTabBar makes its
    // first tab current while it is being filled, and that change must not open a dataset yet; the
    // explicit showTab call below does it once.
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, &TfrmPreviewImport::zoom);
    connect(tsDataSet, &QTabBar::currentChanged, this, &TfrmPreviewImport::showTab);
    grResult->View()->OnDblClick = [this](TDrawGrid*) { viewRecord(); };
    grResult->View()->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            viewRecord();
        }
    };
    if (tsDataSet->count() > 0)
        showTab(tsDataSet->currentIndex());
}

TfrmPreviewImport::~TfrmPreviewImport() {
    // Detaches the dataset while base_ and the grid still exist: members and child widgets are
    // destroyed only after this body.
    source_->setDataset(nullptr);
}

TSchemedDataSet* TfrmPreviewImport::CurrentDataSet() {
    const int index = tsDataSet->currentIndex();
    // With no tabs the current index is -1, so the result is null and callers have to check it.
    return index >= 0 && index < base_.DataSets().Count() ? base_.DataSet(index) : nullptr;
}

void TfrmPreviewImport::showTab(int index) {
    if (index < 0 || index >= base_.DataSets().Count())
        return;
    TSchemedDataSet* data = base_.DataSet(index);
    // The source gets the dataset before it is opened. If Open throws, the error is shown and the
    // method carries on, so the columns and status line still change to the new tab, with a count
    // of 0 for a dataset that is not active.
    source_->setDataset(data);
    try {
        data->Open();
    } catch (const std::exception& e) {
        ShowError(e);
    }
    rebuildColumns();
    StatusCount->setText(u"Записей %1"_s.arg(data->Active() ? data->RecordCount() : 0));
    StatusName->setText(data->DataSetArea()->DataSetName());
}

void TfrmPreviewImport::zoom(int index) {
    // the original's type at full size, else the small screen face in a size for each step
    static const int sizes[] = {0, 7, 5, 3};
    // The size table runs parallel to the items of cbZoom: index 2, "50%", gives 5 points. Index 0
    // keeps the dialog's own font, so its 0 is not used as a size.
    QFont font = this->font();
    if (index > 0) {
        font = QFont(u"Small Fonts"_s);
        font.setPointSize(sizes[index]);
    }
    grResult->setFont(font);
    grResult->BandHeader()->setFont(font);
    rebuildColumns();
}

void TfrmPreviewImport::rebuildColumns() {
    // Recreating the columns discards their captions, so they are set again from the field labels.
    // Column i is taken to show field i, and the loop stops at the shorter of the two counts.
    grResult->DestroyColumns();
    grResult->CreateDefaultColumns();
    if (const TSchemedDataSet* data = CurrentDataSet())
        for (int i = 0; i < grResult->ColumnCount() && i < data->FieldCount(); ++i)
            grResult->Columns(i)->SetCaption(data->DisplayLabel(i));
}

void TfrmPreviewImport::viewRecord() {
    // The record window works on the same dataset as the grid, so moving through records there
    // moves the grid's current record too.
    if (TSchemedDataSet* data = CurrentDataSet(); data && data->Active() && !data->isEmpty())
        ViewRecord(data, this);
}

void PreviewImport(TImportSchema* schema, TRawData* raw, QWidget* parent) {
    TfrmPreviewImport preview(schema, raw, parent);
    preview.setWindowState(Qt::WindowMaximized);
    if (parent)
        preview.move(parent->geometry().center() - preview.rect().center());
    vcl::execDialog(preview,
                    {preview.objectName(), preview.windowTitle(), QString(), {u"Закрыть"_s}, QString(), {}});
}
