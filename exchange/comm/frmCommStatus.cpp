/*
 * Runs the communication manager for one request and waits in a modal window for the answer.
 * RunRequest reads the manager's settings, then the first showing sends the packet through
 * PrepareMail and GetMail. After that a one-second timer counts down to the next call, and
 * btnPingClick calls GetMail and looks for REZULT.TXT in the receive folder; once it is there, the
 * files move to the request's folder and the dialog is accepted. Cancelled is the flag that timer,
 * buttons and the wait for the manager share, so it has to be set before the window is closed.
 */
#include "exchange/comm/frmCommStatus.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/Win95Gauge.h"
#include "exchange/comm/ManagerLocks.h"
#include "exchange/comm/PacketId.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/TalvrelConfig.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QPointer<TfrmCommStatus>& openStatusForm() {
    static QPointer<TfrmCommStatus> form;
    return form;
}

TSetTalvrel* talvrel() {
    return Settings() ? Settings()->SetTalvrel : nullptr;
}

// Missing settings or a text that is not a number give 0, which the rest of the code treats as the
// Windows manager; only 1 selects the DOS one.
int talvrelVersion() {
    TSetTalvrel* t = talvrel();
    return t ? t->TalvrelVersion->Value.trimmed().toInt() : 0;
}

}  // namespace

TfrmCommStatus::TfrmCommStatus(QWidget* parent) : THelpBtnForm(parent), Clock(SteadyClockMs) {
    setObjectName(QStringLiteral("frmCommStatus"));
    setWindowTitle(QStringLiteral("Связь с обработчиком"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont big = lblStatus->font();
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() + 4);
    big.setBold(true);
    lblStatus->setFont(big);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumWidth(360);
    layout->addWidget(lblStatus);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTime);
    Gauge = new TWin95Gauge(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->SetBoxes(39);
    Gauge->SetBoxWidth(8);
    layout->addWidget(Gauge, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    btnPing = new QPushButton(QStringLiteral("&Звонить"), this);
    btnPing->setObjectName(QStringLiteral("btnPing"));
    btnPing->setEnabled(false);
    btnRemote = new QPushButton(QStringLiteral("Отмена"), this);
    btnRemote->setObjectName(QStringLiteral("btnRemote"));
    buttons->addStretch();
    buttons->addWidget(btnPing);
    buttons->addWidget(btnRemote);
    buttons->addStretch();
    layout->addLayout(buttons);
    TalvrelTimer = new QTimer(this);
    TalvrelTimer->setObjectName(QStringLiteral("TalvrelTimer"));
    TalvrelTimer->setInterval(1000);
    connect(TalvrelTimer, &QTimer::timeout, this, &TfrmCommStatus::timerTick);
    connect(btnPing, &QPushButton::clicked, this, &TfrmCommStatus::btnPingClick);
    connect(btnRemote, &QPushButton::clicked, this, &TfrmCommStatus::btnRemoteClick);
    Gauge->hide();
    openStatusForm() = this;
}

// The pointer is cleared only if it still means this window, so a newer one stays registered.
TfrmCommStatus::~TfrmCommStatus() {
    if (openStatusForm() == this)
        openStatusForm() = nullptr;
}

// Seconds between calls: 10 without settings, never below 0. Text that is not a number counts as
// 0, and then the first tick already calls.
int TfrmCommStatus::interval() const {
    TSetTalvrel* t = talvrel();
    return t ? std::max(0, t->Interval->Value.trimmed().toInt()) : 10;
}

void TfrmCommStatus::setStatus(const QString& text) {
    lblStatus->setText(text);
    emit statusChanged(text);
}

// Throws when the manager, its configuration or the receive folder is missing. In RunRequest this
// happens before the window is shown, and runModal turns it into a message and a false result.
void TfrmCommStatus::InitRequest() {
    setStatus(QStringLiteral("ИНИЦИАЛИЗАЦИЯ ЗАПРОСА"));
    TSetTalvrel* t = talvrel();
    ManagerDir = t ? t->TalvrelPath->Value.trimmed() : QString();
    ManagerExe = JoinPath(ManagerDir,
                          talvrelVersion() == 1 ? QStringLiteral("ZEM.EXE") : QStringLiteral("ZEM_WIN.EXE"));
    if (ManagerDir.isEmpty() || !QFileInfo(RealPath(ManagerExe)).isFile())
        throw rtl::Exception(
            QStringLiteral("Отсутствует исполняемый файл \"Коммуникационного Менеджера\"! "
                           "Измените настройки НАСТРОЙКИ\\КАТАЛОГИ ПРОГРАММЫ !"));
    const QString config = JoinPath(ManagerDir, QStringLiteral("TALVREL.CFG"));
    if (!QFileInfo(RealPath(config)).isFile())
        throw rtl::Exception(QStringLiteral("Файл конфигурации Коммуникационного Менеджера не найден !"));
    const TTalvrelConfig cfg(config);
    ReceivePath = cfg.GetValue(QStringLiteral("ReceivePath")).trimmed();
    UserName = cfg.GetValue(QStringLiteral("UserName")).trimmed();
    LocalHost = cfg.GetValue(QStringLiteral("LocalHost")).trimmed();
    DirectLine = cfg.IsDirect();
    Station = t ? t->Station->Value.trimmed().toInt() : 0;
    // Without a receive folder the answer would be looked for, and taken, in whatever folder is current.
    if (ReceivePath.isEmpty())
        throw rtl::Exception(
            QStringLiteral("В файле конфигурации Коммуникационного Менеджера не указан "
                           "каталог приема (ReceivePath) !"));
}

bool TfrmCommStatus::runModal(const std::function<void()>& prepare) {
    try {
        // The preparation comes first because the dialog must not open when it throws, and because
        // the status text passed on below is the one it has set.
        prepare();
        vcl::execDialog(*this, {objectName(), windowTitle(), lblStatus->text(), {}, {}, {}});
    } catch (const std::exception& e) {
        done(QDialog::Rejected);
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        return false;
    }
    return Received;
}

bool TfrmCommStatus::RunRequest(const QString& requestDir, QWidget* owner, int kind) {
    RequestDir = requestDir;
    PacketFile = JoinPath(requestDir, QStringLiteral("DECL.ZIP"));
    RequestKind = kind;
    Owner = owner;
    return runModal([this] { InitRequest(); });
}

bool TfrmCommStatus::RequestAnswer(TRequest* request) {
    return runModal([this, request] {
        Request = request;
        PacketId = request->Id;
        RequestDir = request->Directory;
        PacketFile = JoinPath(RequestDir, QStringLiteral("DECL.ZIP"));
        RequestKind = request->Kind;
        // With these two cleared, showEvent does not send the packet again and GetMail takes the
        // call for a repeated one. CallNow, set after the countdown has started, makes the first
        // tick call without waiting.
        FirstActivation = false;
        FirstCall = false;
        startCountdown();
        CallNow = true;
    });
}

void TfrmCommStatus::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // Deferred to the event loop, so that the window is shown before the long manager run begins.
    if (FirstActivation)
        QTimer::singleShot(0, this, &TfrmCommStatus::firstActivation);
}

void TfrmCommStatus::firstActivation() {
    // Two showings can queue two calls before the first one runs; the second must not send the
    // packet again.
    if (!FirstActivation)
        return;
    FirstActivation = false;
    showBusyState();
    const bool sent = PrepareMail() && GetMail();
    if (!sent) {
        // The next tick closes the window.
        Cancelled = true;
        TalvrelTimer->setInterval(1);
    }
    startCountdown();
}

void TfrmCommStatus::SetBusy(bool on) {
    // A repeated call with the same value returns here, since it would otherwise start the
    // countdown afresh.
    if (on == busy_)
        return;
    if (on)
        showBusyState();
    else
        startCountdown();
}

void TfrmCommStatus::showBusyState() {
    TalvrelTimer->stop();
    lblTime->clear();
    btnPing->setEnabled(false);
    Gauge->SetProgress(0);
    Gauge->hide();
    ManagerRunning = true;
    busy_ = true;
}

void TfrmCommStatus::startCountdown() {
    SecondsLeft = interval();
    // The maximum stays at least 1 even for an interval of 0.
    Gauge->SetMaxValue(std::max(1, SecondsLeft));
    Gauge->SetProgress(0);
    Gauge->show();
    btnPing->setEnabled(true);
    setStatus(Cancelled ? QStringLiteral("ЗАДАНИЕ СНЯТО") : QStringLiteral("ОЖИДАНИЕ ОТВЕТА"));
    TalvrelTimer->start();
    ManagerRunning = false;
    busy_ = false;
}

// One tick a second. With an interval of 3 the ticks show 2, 1 and 0 while the gauge goes 1, 2, 3,
// and the fourth tick makes the call.
void TfrmCommStatus::timerTick() {
    if (Cancelled) {
        done(QDialog::Rejected);
        return;
    }
    if (SecondsLeft <= 0 || CallNow) {
        btnPingClick();
        return;
    }
    --SecondsLeft;
    lblTime->setText(QStringLiteral("До следующего звонка: %1 сек.").arg(SecondsLeft));
    Gauge->SetProgress(interval() - SecondsLeft);
}

QString TfrmCommStatus::MakePacketId() const {
    const QFileInfo packet(RealPath(PacketFile));
    // A missing packet counts as size 0; the identifier is then made from that and the time.
    return MakePacketIdFor(packet.isFile() ? packet.size() : 0, rtl::now());
}

bool TfrmCommStatus::PrepareMail() {
    setStatus(QStringLiteral("ФОРМИРОВАНИЕ ПАКЕТА"));
    const QString script = RealPath(NewTempFileName());
    // The manager reads the script while it runs, so the file may be deleted only after RunManager
    // has returned; the destructor also covers the exception below.
    struct ScriptGone {
        QString path;
        ~ScriptGone() { QFile::remove(path); }
    } gone{script};
    PacketId = MakePacketId();
    {
        // The inner block closes the file, and so writes it out in full, before the manager is
        // started.
        QFile file(script);
        const QString text = QStringLiteral("Take File to area  000 ") + RealPath(PacketFile) +
                             QStringLiteral("\r\nExecute Command EXTEND\r\n");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251))) < 0)
            throw rtl::Exception(QStringLiteral("Ошибка записи файла ") + script);
    }
    auto request = TRequest::CreateFor(RequestDir, RequestKind, rtl::now(), PacketId);
    // The pointer is taken before the move; from then on the queue owns the entry. It is queued
    // before the manager runs, so it stays there even when the connection fails.
    Request = request.get();
    RequestQueue().Add(std::move(request));
    const bool ran = RunManager(
        {QStringLiteral("PREPAREMAIL"), QString::number(Station), script, QStringLiteral("ID=") + PacketId},
        !TracingOn());
    if (!ran)
        setStatus(QStringLiteral("НЕТ СОЕДИНЕНИЯ"));
    return ran;
}

bool TfrmCommStatus::GetMail() {
    // The first call belongs to the sending and leaves LastCall alone; later calls ask for the
    // answer and record their time in the queue entry.
    if (FirstCall) {
        FirstCall = false;
        setStatus(QStringLiteral("ПОСЫЛКА ДАННЫХ"));
    } else {
        setStatus(QStringLiteral("ЗАПРОС ДАННЫХ"));
        if (Request)
            Request->LastCall = rtl::now();
    }
    return RunManager({QStringLiteral("GETMAIL"), QString::number(Station), QStringLiteral("ID=") + PacketId},
                      false);
}

bool TfrmCommStatus::RunManager(const QStringList& command, bool hidden) {
    const int show = hidden || DirectLine ? SW_HIDE : SW_SHOWNORMAL;
    if (talvrelVersion() == 1) {
        // The DOS variant runs to its end; there is no lock file to wait for.
        try {
            RunDosProgram(WorkDir, JoinPath(ManagerDir, QStringLiteral("ZEM.EXE")), command, ManagerDir,
                          DirectLine ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
            return true;
        } catch (const std::exception& e) {
            MessageDialogButtons(QString::fromUtf8(e.what()), mdtWarning, rtl::mbOK, 5000, QString(), {});
            return false;
        }
    }
    // Lock files left by an earlier run must go before the start, because WaitManager judges the
    // new run by them.
    DeleteManagerLocks(ManagerDir);
    const QString program = JoinPath(ManagerDir, QStringLiteral("ZEM_WIN.EXE"));
    if (!StartProcess(program, command, show, ManagerDir)) {
        LastStart = LastStartError();
        ReportStartError(program, command);
        return false;
    }
    LastStart = 33;
    return WaitManager();
}

bool TfrmCommStatus::WaitManager() {
    // The wait asks the lambda whether to stop, which is how btnRemoteClick ends it. Only a
    // finished run gives true; a manager that never started cancels the whole request.
    switch (WaitForManagerRun(ManagerDir, Clock, [this] { return Cancelled; })) {
        case TManagerRun::Finished:
            return true;
        case TManagerRun::NotStarted:
            rtl::ask(rtl::DlgKind::Error, QString(),
                     QStringLiteral("Ошибка запуска \"Коммуникационного Менеджера\""), rtl::mbOK);
            btnRemoteClick();
            return false;
        case TManagerRun::CancelledWhileRunning:
            DeleteManagerLocks(ManagerDir);
            return false;
        case TManagerRun::CancelledBeforeStart:
            break;
    }
    return false;
}

bool TfrmCommStatus::moveAnswer() {
    const QDir from(RealPath(ReceivePath));
    const QString target = RealPath(RequestDir);
    QDir().mkpath(target);
    // Hidden and system files have to be named, as Qt leaves them out otherwise. Everything in the
    // receive folder is taken, not only REZULT files.
    for (const QFileInfo& file : from.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString copy = QDir(target).filePath(file.fileName());
        // QFile::copy does not overwrite, so an older file of that name goes first. The original
        // is deleted only after its copy has succeeded.
        QFile::remove(copy);
        if (!QFile::copy(file.filePath(), copy)) {
            rtl::ask(rtl::DlgKind::Error, QString(),
                     QStringLiteral("Неудача копирования принятых файлов:\r") + file.filePath(), rtl::mbOK);
            return false;
        }
        QFile::remove(file.filePath());
    }
    return true;
}

void TfrmCommStatus::btnPingClick() {
    CallNow = false;
    showBusyState();
    // The result is not used: the receive folder is looked into even after a failed call, since
    // the answer may already lie there.
    GetMail();
    if (QFileInfo::exists(RealPath(JoinPath(ReceivePath, QStringLiteral("REZULT.TXT"))))) {
        setStatus(QStringLiteral("ДАННЫЕ ПРИНЯТЫ"));
        if (moveAnswer()) {
            Received = true;
            if (Request)
                Request->Done = true;
            done(QDialog::Accepted);
            return;
        }
        // The answer stays where it is: the next call takes it again.
    }
    if (Cancelled)
        done(QDialog::Rejected);
    else
        startCountdown();
}

// Cancelled is set before done, so a wait for the manager still on the stack sees it and returns.
void TfrmCommStatus::btnRemoteClick() {
    TalvrelTimer->stop();
    Cancelled = true;
    if (ManagerRunning)
        StopTimer();
    done(QDialog::Rejected);
}

// Esc and the window's close button come here and cancel just as btnRemote does, ending a running
// wait too.
void TfrmCommStatus::reject() {
    btnRemoteClick();
}

void TfrmCommStatus::StopTimer() {
    TalvrelTimer->stop();
    ManagerRunning = false;
}

void TfrmCommStatus::done(int result) {
    // showBusyState sets ManagerRunning, so the earlier value is saved first. Both branches below
    // leave the flag false.
    const bool waiting = ManagerRunning;
    showBusyState();
    TalvrelTimer->stop();
    if (waiting)
        StopTimer();
    else
        ManagerRunning = false;
    btnRemote->setEnabled(true);
    THelpBtnForm::done(result);
}

bool SendRequestAndWait(const QString& requestDir, QWidget* owner, int kind, TRequest*& request) {
    request = nullptr;
    // Frees a window made here on return, while one that was already open is used again and left
    // alone. The entry handed out through request belongs to the queue and outlives the window.
    std::unique_ptr<TfrmCommStatus> made;
    TfrmCommStatus* form = FindCommStatusForm();
    if (!form) {
        made = std::make_unique<TfrmCommStatus>(owner);
        form = made.get();
    }
    const bool received = form->RunRequest(requestDir, owner, kind);
    request = form->Request;
    return received;
}

TfrmCommStatus* FindCommStatusForm() {
    TfrmCommStatus* form = openStatusForm();
    return form && form->isVisible() ? form : nullptr;
}
