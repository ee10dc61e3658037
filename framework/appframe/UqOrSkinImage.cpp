/*
 * Switches a label's picture as the mouse and the enabled state change, and reports clicks. The
 * hover_ and pressed_ flags let each state start once, and endHover closes both on leaving or
 * releasing. Active governs only the hover and pressed pictures; the click signals do not depend
 * on it.
 */
#include "framework/appframe/UqOrSkinImage.h"

#include <QMouseEvent>

TqOrSkinImage::TqOrSkinImage(QWidget* parent) : QLabel(parent) {
    setProperty("vclClass", QStringLiteral("TqOrSkinImage"));
    setScaledContents(true);
}

void TqOrSkinImage::ShowPicture(const QPixmap& picture) {
    setPixmap(picture);
}

void TqOrSkinImage::showIfAny(const QPixmap& picture) {
    // A state without a picture of its own keeps the one already on show.
    if (!picture.isNull())
        ShowPicture(picture);
}

void TqOrSkinImage::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (!Active || hover_)
        return;
    // Recorded even while disabled, so that the matching leave is recognised later.
    hover_ = true;
    if (isEnabled())
        showIfAny(PictureMouseHover);
}

void TqOrSkinImage::endHover() {
    if (!Active || !hover_)
        return;
    hover_ = false;
    pressed_ = false;
    if (isEnabled())
        showIfAny(PictureEnabled);
}

void TqOrSkinImage::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    endHover();
}

void TqOrSkinImage::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !Active || pressed_)
        return;
    pressed_ = true;
    if (isEnabled())
        showIfAny(PictureMouseClick);
}

void TqOrSkinImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // The picture is reset before the signal, so a slot sees the button already released.
    // Releasing outside the image cancels the click.
    endHover();
    if (inside && isEnabled())
        emit clicked();
}

void TqOrSkinImage::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TqOrSkinImage::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        showIfAny(isEnabled() ? PictureEnabled : PictureDisabled);
}
