/*
 * Shows one picture at its natural size in a scroll area and moves it from the keyboard.
 * ShowPicture supplies the picture and sizes the label inside the scroll area; key presses reach
 * keyPressEvent directly or through the event filter set on the scroll area and its viewport. The
 * window's place is restored at the first show and saved in done, which then tells the owner
 * through OnClosed.
 */
#include "exchange/ecopy/ViewForm.h"

#include "ui/kit/FormStorage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kViewSection = u"TViewForm"_s;
}

TViewForm::TViewForm(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"ViewForm"_s);
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(u"ScrollBox"_s);
    scroller_->setFocusPolicy(Qt::NoFocus);
    picture_ = new QLabel;
    picture_->setObjectName(u"Image"_s);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller_->setWidget(picture_);
    layout->addWidget(scroller_);
    // The keys belong to the window, not to the scroll area's own handling.
    scroller_->installEventFilter(this);
    scroller_->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

void TViewForm::ShowPicture(const QPixmap& picture, const QString& caption) {
    picture_->setPixmap(picture);
    // The scroll area leaves its widget's size alone, so without this the scroll ranges would not
    // follow the new picture.
    picture_->resize(picture.size());
    setWindowTitle(caption);
}

bool TViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // True ends the delivery, so the scroll area does not scroll for the same key as well.
        return true;
    }
    return THelpBtnForm::eventFilter(watched, event);
}

void TViewForm::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = scroller_->verticalScrollBar();
    QScrollBar* horizontal = scroller_->horizontalScrollBar();
    const int page = scroller_->viewport()->height();
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_PageUp:
            // setValue stays within the scroll range: with a viewport 300 high, Page Up goes from
            // 500 to 200 and then to 0.
            vertical->setValue(vertical->value() - page);
            break;
        case Qt::Key_PageDown:
            vertical->setValue(vertical->value() + page);
            break;
        case Qt::Key_Up:
            vertical->setValue(vertical->value() - vertical->singleStep());
            break;
        case Qt::Key_Down:
            vertical->setValue(vertical->value() + vertical->singleStep());
            break;
        case Qt::Key_Left:
            horizontal->setValue(horizontal->value() - horizontal->singleStep());
            break;
        case Qt::Key_Right:
            horizontal->setValue(horizontal->value() + horizontal->singleStep());
            break;
        default:
            break;
    }
    // Keys without a case above are accepted too and go no further.
    event->accept();
}

void TViewForm::showEvent(QShowEvent* event) {
    // Only the first show restores the place; a later one must not undo a move made since.
    if (!placed_) {
        placed_ = true;
        TFormStorage(kViewSection).RestorePlacement(this);
    }
    THelpBtnForm::showEvent(event);
}

void TViewForm::done(int result) {
    TFormStorage(kViewSection).SavePlacement(this);
    THelpBtnForm::done(result);
    if (OnClosed)
        OnClosed();
}
