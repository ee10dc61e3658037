/*
 * Shows a station waiting for the shared archive and drives its lock with two one-second timers.
 * Showing the window starts the poll timer unless the lock can already be written or is being
 * polled, and each tick advances the lock and copies its texts to the labels. Cancelling only
 * raises a flag, which is read through Cancelled(). BeginWrite starts the heartbeat timer;
 * EndWrite releases the lock and stops both timers.
 */
#include "archive/frmSaveArch.h"

#include "core/base/ProgramPaths.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kTickMs = 1000;

QLabel* label(QWidget* parent, const QString& text, const QRect& place, const QString& name = QString()) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QTimer* timer(QObject* parent, const QString& name) {
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(kTickMs);
    return t;
}

}  // namespace

// The file name is joined as it stands, so ArchiveFolderPath has to end with a separator already.
TfrmSaveArch::TfrmSaveArch(QWidget* owner)
    : TfrmSaveArch(owner, ArchiveFolderPath + QStringLiteral("lock.clt"), OwnLockHolder()) {}

TfrmSaveArch::TfrmSaveArch(QWidget* owner, const QString& storedFileName, const TLockHolder& own)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lock_(storedFileName, own) {
    setObjectName(QStringLiteral("frmSaveArch"));
    setWindowTitle(QStringLiteral("Внимание"));
    // While it waits nothing else of the program may start a command that would want the lock too.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(330, 206);
    auto* message = new QGroupBox(QStringLiteral(" Сообщение "), this);
    message->setObjectName(QStringLiteral("gbMessage"));
    message->setGeometry(8, 4, 314, 48);
    label(message, QStringLiteral("Подождите, пожалуйста... Архив деклараций занят! "),
          QRect(10, 20, 296, 18));
    auto* source = new QGroupBox(QStringLiteral(" Источник блокировки "), this);
    source->setObjectName(QStringLiteral("gbSource"));
    source->setGeometry(8, 58, 314, 100);
    label(source, QStringLiteral("Имя пользователя:"), QRect(10, 22, 120, 18));
    label(source, QStringLiteral("Имя компьютера:"), QRect(10, 46, 120, 18));
    label(source, QStringLiteral("Время блокировки:"), QRect(10, 70, 120, 18));
    lblUser = label(source, QString(), QRect(136, 22, 170, 18), QStringLiteral("lblUser"));
    lblComputer = label(source, QString(), QRect(136, 46, 170, 18), QStringLiteral("lblComputer"));
    lblTimer = label(source, lock_.TimerText(), QRect(136, 70, 170, 18), QStringLiteral("lblTimer"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(120, 168, 90, 28);
    // Only the flag changes here; the window stays open until HideWaiting. Nothing clears the
    // flag, so a cancelled window cannot serve a second request.
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    Timer = timer(this, QStringLiteral("Timer"));
    connect(Timer, &QTimer::timeout, this, &TfrmSaveArch::TimerTimer);
    TmRequest = timer(this, QStringLiteral("TmRequest"));
    connect(TmRequest, &QTimer::timeout, this, &TfrmSaveArch::TmRequestTimer);
}

TfrmSaveArch::~TfrmSaveArch() = default;

void TfrmSaveArch::ShowWaiting() {
    show();
}

void TfrmSaveArch::HideWaiting() {
    hide();
}

void TfrmSaveArch::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events can come more than once, and a poll already running must not be started again.
    if (lock_.CanWrite() || lock_.Polling())
        return;
    lock_.StartPolling();
    TmRequest->start();
    refresh();
}

// QDialog::reject, which would hide the dialog, is not called: Esc or a close request leaves the
// window up, as the button does.
void TfrmSaveArch::reject() {
    cancelled_ = true;
}

void TfrmSaveArch::BeginWrite() {
    lock_.BeginWrite();
    Timer->start();
}

void TfrmSaveArch::EndWrite() {
    lock_.EndWrite();
    Timer->stop();
    TmRequest->stop();
}

void TfrmSaveArch::TimerTimer() {
    lock_.HeartbeatTick();
    refresh();
}

void TfrmSaveArch::TmRequestTimer() {
    lock_.PollTick();
    // PollTick may end the polling, and the timer stops with it; the labels are still refreshed
    // once more to show the final state.
    if (!lock_.Polling())
        TmRequest->stop();
    refresh();
}

void TfrmSaveArch::refresh() {
    lblUser->setText(lock_.UserText());
    lblComputer->setText(lock_.ComputerText());
    lblTimer->setText(lock_.TimerText());
}

void InstallArchiveLockWindow() {
    // The window has a Qt parent besides the unique_ptr, so the pointer must go before a non-null
    // owner does, or the window would be deleted twice.
    ShellHooks().MakeArchiveLock = [](QWidget* owner) -> std::unique_ptr<TArchiveLockWindow> {
        return std::make_unique<TfrmSaveArch>(owner);
    };
}
