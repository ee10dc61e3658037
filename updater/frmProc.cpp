/*
 * Shows that work is going on by adding dots from a timer that runs only while the window is
 * visible. The dots advance only when the event loop runs, so a caller that blocks it sees them
 * stand still.
 */
#include "updater/frmProc.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace updater {

namespace {
constexpr int kTickMs = 20;
constexpr int kMaxDots = 60;
}  // namespace

TfrmProc::TfrmProc(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmProc"));
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    layout->addWidget(lblInfo);
    layout->addWidget(lblProgress);
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmProc::Tick);
    resize(360, 80);
}

// The label's own text is the counter: the tick that would make 61 dots empties it instead.
void TfrmProc::Tick() {
    QString dots = lblProgress->text() + u'.';
    if (dots.size() > kMaxDots)
        dots.clear();
    lblProgress->setText(dots);
}

void TfrmProc::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Timer1->start();
}

// Clearing the line here makes the next showing start without dots.
void TfrmProc::hideEvent(QHideEvent* e) {
    Timer1->stop();
    lblProgress->clear();
    QWidget::hideEvent(e);
}

}  // namespace updater
