#include "core/ui/FrmWait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

QLabel* label(QWidget* parent, const QString& text, const QRect& place, const QString& name = QString()) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

}  // namespace

TFrmWait::TFrmWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmWait"));
    setWindowTitle(QStringLiteral("Архив электронных копий занят..."));
    setFixedSize(330, 150);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    setPalette(yellow);
    setAutoFillBackground(true);
    label(this, QStringLiteral("Архив занят другим пользователем или приложением."), QRect(10, 10, 310, 16));
    label(this, QStringLiteral("Архив занят пользователем : "), QRect(10, 32, 170, 16));
    LUser = label(this, QString(), QRect(180, 32, 140, 16), QStringLiteral("LUser"));
    label(this, QStringLiteral("Заявка находится в очереди..."), QRect(10, 54, 310, 16));
    label(this, QStringLiteral("Попытка записи через : "), QRect(10, 76, 170, 16));
    LTime = label(this, QString(), QRect(180, 76, 140, 16), QStringLiteral("LTime"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(120, 108, 90, 28);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmWait::reject);
    MyTimer = new QTimer(this);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    MyTimer->setInterval(1000);
    connect(MyTimer, &QTimer::timeout, this, &TFrmWait::MyTimerTimer);
}

TFrmWait::~TFrmWait() = default;

void TFrmWait::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    MyTimer->stop();
    wait_ = std::make_unique<TMarkerWait>(FileName);
    wait_->Start();
    result_ = wait_->Result();
    LTime->setText(wait_->TimeText());
    MyTimer->start();
    // A window cannot end its modal run while it is still being shown: it closes right after.
    if (wait_->Done())
        QTimer::singleShot(0, this, [this] { finishIfDone(); });
}

void TFrmWait::MyTimerTimer() {
    if (!wait_)
        return;
    wait_->Tick();
    LTime->setText(wait_->TimeText());
    finishIfDone();
}

void TFrmWait::finishIfDone() {
    if (!wait_ || !wait_->Done() || !isVisible())
        return;
    MyTimer->stop();
    result_ = wait_->Result();
    accept();
}

void TFrmWait::reject() {
    MyTimer->stop();
    result_ = false;
    QDialog::reject();
}
