/*
 * Each showing starts a new TMarkerWait on FileName, and a one-second timer then advances it and
 * refreshes LTime. Once the wait is done, finishIfDone copies its result and accepts, while reject
 * stops the timer and forces the result to false. FileName must be set before showing, since
 * showEvent reads it.
 */
#include "core/ui/FrmWait.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TFrmWait::TFrmWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmWait"));
    setWindowTitle(QStringLiteral("Архив электронных копий занят..."));
    setFixedSize(330, 150);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    setPalette(yellow);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Архив занят другим пользователем или приложением."), this), 0,
                    0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Архив занят пользователем : "), this), 1, 0);
    LUser = new QLabel(this);
    LUser->setObjectName(QStringLiteral("LUser"));
    grid->addWidget(LUser, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Заявка находится в очереди..."), this), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Попытка записи через : "), this), 3, 0);
    LTime = new QLabel(this);
    LTime->setObjectName(QStringLiteral("LTime"));
    grid->addWidget(LTime, 3, 1);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(btnCancel, 4, 0, 1, 2, Qt::AlignHCenter);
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
        // The frame takes in the title bar, so the whole window is centred and not just its
        // contents.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    MyTimer->stop();
    // Replaces the wait of an earlier showing, so that each showing has its own countdown.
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
    // Both the timer and the single shot come here; the visibility check keeps a call that arrives
    // after closing from accepting a second time.
    if (!wait_ || !wait_->Done() || !isVisible())
        return;
    MyTimer->stop();
    result_ = wait_->Result();
    accept();
}

void TFrmWait::reject() {
    MyTimer->stop();
    // Overrides the value that showEvent took from the wait.
    result_ = false;
    QDialog::reject();
}
