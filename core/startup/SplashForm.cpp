/*
 * Paints the start-up picture entirely in code: a frame, a vertical gradient and two centred
 * texts, with no image file to load. The constructor fixes the size first, since the centring
 * reads it back.
 */
#include "core/startup/SplashForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TSplashForm_ZRN::TSplashForm_ZRN(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm_ZRN"));
    setFixedSize(398, 285);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Integer halves: on a 1920 x 1080 screen at 0,0 the window lands at x = 960 - 199 = 761
        // and y = 540 - 142 = 398.
        move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
    }
}

void TSplashForm_ZRN::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    // The lowered frame: dark on the top and left edges, light on the bottom and right.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(all.topLeft(), all.topRight());
    p.drawLine(all.topLeft(), all.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(all.bottomLeft(), all.bottomRight());
    p.drawLine(all.topRight(), all.bottomRight());

    const QRect picture = all.adjusted(2, 2, -2, -2);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(0x1F, 0x3A, 0x6E));
    sky.setColorAt(1, QColor(0x6C, 0x9E, 0xD6));
    p.fillRect(picture, sky);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 26, QFont::Bold);
    p.setFont(title);
    // Raising the bottom edge by 60 moves the centred title 30 pixels above the middle; the next
    // text, its top lowered by 140, sits 70 below it.
    p.drawText(picture.adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("АРМ Талвир"));
    QFont line(QStringLiteral("Arial"), 10);
    p.setFont(line);
    p.drawText(picture.adjusted(0, 140, 0, 0), Qt::AlignCenter,
               QStringLiteral("Рабочее место таможенного декларанта\nЗагрузка..."));
}
