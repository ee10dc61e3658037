/*
 * Builds the whole window in the constructor: an outer layout without margins holds the raised
 * panel, whose row holds the icon and the caption. Size and position are worked out last, from the
 * finished content.
 */
#include "exchange/print/frmSplash.h"

#include "core/base/ProgramPaths.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // It only tells what takes the time: the window the user works in keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlSplash"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 16, 12);
    row->setSpacing(12);
    imgPicture = new QLabel(panel);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    row->addWidget(imgPicture);
    lblCaption = new QLabel(QStringLiteral("Модуль печати"), panel);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // A font object of its own, so the new size and weight do not touch AppFont.
    QFont font(AppFont);
    font.setPointSize(12);
    font.setBold(true);
    lblCaption->setFont(font);
    row->addWidget(lblCaption);
    // The final size must be known before the centring below, which uses rect().
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A 300 by 60 window on a 1920 by 1080 screen goes to (959, 539) - (149, 29) = (810, 510).
        move(area.center() - rect().center());
    }
}
