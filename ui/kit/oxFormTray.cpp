// The decorator's notification-area icon: shown while TrayEnabled on desktops that have a notification
// area, with the form's icon unless one of its own is given.
#include "ui/kit/oxForm.h"

#include <QSystemTrayIcon>

void ToxForm::SetTrayIcon(const QIcon& icon) {
    trayIcon_ = icon;
    UpdateTrayIcon();
}

void ToxForm::SetTrayHint(const QString& hint) {
    if (hint == trayHint_)
        return;
    trayHint_ = hint;
    UpdateTrayIcon();
}

void ToxForm::SetTrayEnabled(bool on) {
    if (on == trayEnabled_)
        return;
    trayEnabled_ = on;
    UpdateTrayIcon();
}

void ToxForm::UpdateTrayIcon() {
    // A desktop without a notification area shows no icon, whatever TrayEnabled says.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!tray_) {
        tray_ = new QSystemTrayIcon(this);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                DoTrayClick();
            else if (reason == QSystemTrayIcon::DoubleClick)
                DoTrayDblClk();
            else if (reason == QSystemTrayIcon::Context) {
                Form()->raise();
                Form()->activateWindow();
                if (trayMenu_)
                    trayMenu_->popup(QCursor::pos());
            }
        });
    }
    tray_->setIcon(trayIcon_.isNull() ? Form()->windowIcon() : trayIcon_);
    tray_->setToolTip(trayHint_.left(63));
    if (trayEnabled_ && !trayShown_)
        tray_->show();
    else if (!trayEnabled_ && trayShown_)
        tray_->hide();
    trayShown_ = trayEnabled_;
}
