/*
 * Wraps one grid form and shows it either in place or behind a clickable caption. Initialize must
 * come first: it creates the grid form, and until then the setters that forward to it do nothing
 * and the getters return null or false. In the pop-up kind a click runs the form as a modal dialog
 * and then rebuilds the caption from the data.
 */
#include "framework/modules/FEmbedCol.h"

#include "framework/designer/DesignerControls.h"
#include "framework/gridviews/dxDBGrid.h"

#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/ModalDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TEmbedColForm::TEmbedColForm(QWidget* Owner)
    : QWidget(Owner), Caption(designer::Named(new QLabel(this), "Caption")) {
    setObjectName(QStringLiteral("EmbedColForm"));
    Caption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Caption);
    Caption->installEventFilter(this);
}

TEmbedColForm::~TEmbedColForm() = default;

void TEmbedColForm::Initialize(TEmbedColKind Kind) {
    kind_ = Kind;
    // A repeated call destroys the old form with its data source and grid. Pointers got from GetDS
    // or GetDbGrid become invalid, and the notifications must be set again.
    delete gridForm_;
    gridForm_ = new TEmbedColFormRed(this);
    if (kind_ == ekDirect) {
        Caption->hide();
        // A dialog is a window of its own even with a parent; the Widget flag lets it sit in the
        // layout. Changing the flags hides it, hence the show() below.
        gridForm_->setWindowFlags(Qt::Widget);
        layout()->addWidget(gridForm_);
        gridForm_->show();
    } else {
        // A separate window that a click on the caption opens.
        gridForm_->setWindowFlags(Qt::Dialog);
    }
}

void TEmbedColForm::SetColCaption(const QString& Value) {
    caption_ = Value;
    Caption->setText(Value);
}

void TEmbedColForm::EvalCaption() {
    if (kind_ == ekPopup) {
        QString text = caption_;
        try {
            vcl::CustomDataset* data = GetDS() ? GetDS()->customDataset() : nullptr;
            if (data && !data->isEmpty()) {
                // This moves the dataset's current record to the first one.
                data->first();
                const QStringList names = data->fieldNames();
                // Field 0 is left out: with the caption "Goods" and the values 7, "x", "y" the
                // text becomes "Goods x y". If a read throws, the parts gathered so far are still
                // shown.
                for (int i = 1; i < names.size(); ++i)
                    text += u' ' + data->fieldValue(names[i]).toString();
            }
        } catch (...) {
        }
        Caption->setText(text);
    } else if (gridForm_) {
        gridForm_->ColInfo->setText(caption_);
    }
}

void TEmbedColForm::SetUp(TEmbedColFormRed::TNotifyEvent Add, TEmbedColFormRed::TNotifyEvent Delete) {
    if (gridForm_)
        gridForm_->SetUp(std::move(Add), std::move(Delete));
}

void TEmbedColForm::SetEmbedColEnter(TEmbedColFormRed::TNotifyEvent Enter) {
    if (gridForm_)
        gridForm_->OnEmbedColEnter = std::move(Enter);
}

vcl::DataSource* TEmbedColForm::GetDS() const {
    return gridForm_ ? gridForm_->GetDS() : nullptr;
}

TdxDBGrid* TEmbedColForm::GetDbGrid() const {
    return gridForm_ ? gridForm_->DbGrid : nullptr;
}

void TEmbedColForm::SetGridFocus() {
    if (TdxDBGrid* grid = GetDbGrid())
        grid->setFocus();
}

bool TEmbedColForm::GetFlagBtnClick() const {
    return gridForm_ && gridForm_->FlagBtnClick;
}

void TEmbedColForm::SetFlagBtnClick(bool Value) {
    if (gridForm_)
        gridForm_->FlagBtnClick = Value;
}

void TEmbedColForm::CaptionClick() {
    if (kind_ != ekPopup || !gridForm_)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = gridForm_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        gridForm_->move(frame.topLeft());
    }
    vcl::execDialog(*gridForm_,
                    {gridForm_->objectName(), gridForm_->windowTitle(), QString(), {}, QString(), {}});
    // The first record may have changed while the dialog was open.
    EvalCaption();
}

// QLabel has no click signal, so the release of any mouse button on it counts as a click.
bool TEmbedColForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Caption && Event->type() == QEvent::MouseButtonRelease)
        CaptionClick();
    return QWidget::eventFilter(Watched, Event);
}
