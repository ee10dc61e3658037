/*
 * Shows a progress bar while one callback, OnConnect, does the work. Showing the dialog starts a
 * one-second delay, after which StartTimerTimer starts the step ticks and calls OnConnect
 * directly; the first tick after it returns fills the bar and accepts the dialog.
 */
#include "framework/scripthost/ConectForm.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TConnectFrm::TConnectFrm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ConnectFrm"));
    setWindowTitle(QStringLiteral("Идет прием документа на сервере"));
    auto* layout = new QVBoxLayout(this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, 100);
    Bar->setValue(0);
    layout->addWidget(Bar);
    StepTimer = new QTimer(this);
    StepTimer->setInterval(100);
    StartTimer = new QTimer(this);
    StartTimer->setInterval(1000);
    StartTimer->setSingleShot(true);
    connect(StepTimer, &QTimer::timeout, this, &TConnectFrm::StepTimerTimer);
    connect(StartTimer, &QTimer::timeout, this, &TConnectFrm::StartTimerTimer);
    Done = false;
}

void TConnectFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    StartTimer->start();
}

// The user cannot close it: it closes itself when the transfer is done.
void TConnectFrm::closeEvent(QCloseEvent* e) {
    if (!Done)
        e->ignore();
}

void TConnectFrm::DoOnConnect() {
    if (OnConnect)
        OnConnect();
    Done = true;
}

void TConnectFrm::StartTimerTimer() {
    StartTimer->stop();
    Reserve = 50;
    // Started before the call, so the bar can advance if OnConnect lets events through.
    StepTimer->start();
    DoOnConnect();
}

void TConnectFrm::StepTimerTimer() {
    StepTimer->stop();
    Bar->setValue(Bar->value() + 1);
    // Slows down as the end nears: at 50 the interval goes from 100 to 1000 ms and Reserve to 25,
    // at 75 to 10000 ms and 12.
    if (Bar->value() >= Bar->maximum() - Reserve) {
        Reserve /= 2;
        StepTimer->setInterval(StepTimer->interval() * 10);
    }
    if (Done) {
        Bar->setValue(100);
        accept();
        return;
    }
    StepTimer->start();
}

// Runs the pending timer steps by hand, without waiting for the event loop.
bool TConnectFrm::autoClose() {
    if (StartTimer->isActive())
        StartTimerTimer();
    while (isVisible() && StepTimer->isActive())
        StepTimerTimer();
    return !isVisible();
}
