/*
 * Runs one remote check from a modal window and shows its course, its messages and its result.
 * Execute first fills the environment with the declaration and the settings, then starts a short
 * timer, and the check itself runs inside that timer's handler once the window is up. While it
 * runs, the environment writes into the text boxes and the Cancel button only passes a request to
 * it. Afterwards report saves the answer files and decides whether the window closes by itself or
 * stays for reading. The finished_ flag keeps the window from being closed before that point.
 */
#include "exchange/remotecheck/frmRemoteDeclChecking.h"

#include "core/base/ProgramPaths.h"
#include "exchange/remotecheck/AnswerFiles.h"
#include "exchange/remotecheck/Environment.h"
#include "exchange/remotecheck/ParamNames.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "exchange/remotecheck/RemoteIni.h"
#include "exchange/remotecheck/Ziper.h"
#include "exchange/remotecheck/frmServerCertificate.h"
#include "exchange/remotecheck/frmSettingsRMI.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"

#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace rcparam;

namespace {

QPlainTextEdit* textBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

// The timer is returned stopped and repeats once started, so a handler that should run once has to
// stop it. The parent owns it.
QTimer* timer(const char* name, int interval, QObject* parent) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
}

// The returned function keeps a bare pointer to the box and must not be called after the box is
// gone.
TLines into(QPlainTextEdit* box) {
    return [box](const QString& line) {
        QString text = line;
        // Makes a Windows line end a single line break, so that no carriage return gets into the
        // box.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->appendPlainText(text);
    };
}

}  // namespace

TfrmRemoteDeclChecking::TfrmRemoteDeclChecking(TEnvironment& env, QWidget* parent)
    : THelpBtnForm(parent), env_(env) {
    setObjectName(QStringLiteral("frmRemoteDeclChecking"));
    setWindowTitle(QStringLiteral("Удалённая проверка ГТД"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    resize(640, 520);
    auto* root = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    memAgent = textBox("memAgent", QStringLiteral("Экономический агент"), this);
    memAccount = textBox("memAccount", QStringLiteral("Состояние счёта"), this);
    // Hidden from the start, though it is still filled and cleared like the others.
    memAccount->setVisible(false);
    memWarnings = textBox("memWarnings", QStringLiteral("Предупреждения"), this);
    memNotes = textBox("memNotes", QStringLiteral("Другая информация..."), this);
    boxes->addWidget(memAgent, 0, 0);
    boxes->addWidget(memAccount, 0, 1);
    boxes->addWidget(memWarnings, 1, 0);
    boxes->addWidget(memNotes, 1, 1);
    root->addLayout(boxes, 1);
    memLog = textBox("memLog", QString(), this);
    root->addWidget(memLog, 1);
    auto* bottom = new QHBoxLayout;
    lblSeconds = new QLabel(QStringLiteral("0 с"), this);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    btnSettings = new QPushButton(QStringLiteral("Настройки..."), this);
    btnSettings->setObjectName(QStringLiteral("btnSettings"));
    // Settings open only after a run has ended without full success.
    btnSettings->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(lblSeconds);
    bottom->addStretch();
    bottom->addWidget(btnSettings);
    bottom->addWidget(btnCancel);
    root->addLayout(bottom);

    tmStart = timer("tmStart", 500, this);
    tmSeconds = timer("tmSeconds", 1000, this);
    tmClose = timer("tmClose", 2000, this);
    connect(tmStart, &QTimer::timeout, this, &TfrmRemoteDeclChecking::StartTimerTimer);
    connect(tmSeconds, &QTimer::timeout, this, &TfrmRemoteDeclChecking::SecondsTimerTimer);
    connect(tmClose, &QTimer::timeout, this, &TfrmRemoteDeclChecking::CloseTimerTimer);
    // Nothing is closed here: the run has to notice the request and come back through
    // StartTimerTimer.
    connect(btnCancel, &QPushButton::clicked, this, [this] { env_.Cancel(); });
    connect(btnSettings, &QPushButton::clicked, this, [this] { TfrmSettingsRMI::ShowSettings(this); });
}

TfrmRemoteDeclChecking::~TfrmRemoteDeclChecking() = default;

// The declaration is read before anything in the environment is changed, so a file that cannot be
// opened ends the call with an exception and no window appears. The folder parameter must end with
// a separator, as the file name is simply appended.
void TfrmRemoteDeclChecking::prepare() {
    const QString declPath = env_.Text(DpathDECL) + QStringLiteral("DECL.ZIP");
    QFile decl(RealPath(declPath));
    if (!decl.open(QIODevice::ReadOnly))
        throw ERemoteCheck(QStringLiteral("Не удалось открыть файл ") + declPath);
    QByteArray archive = decl.readAll();
    const TRemoteSettings s = ReadRemoteIni(ProgramDir, true);
    TParameters& p = env_.Parameters();
    p.Add(std::make_unique<TParam>(Ddecl, std::move(archive)));
    env_.SetText(Imethod, QStringLiteral("POST"));
    env_.SetText(Iresource, s.resource);
    env_.SetText(IuseSSL, s.ssl);
    env_.SetText(Ihost, s.host);
    env_.SetText(Iport, s.port);
    env_.SetText(Ilogin, s.login);
    env_.SetText(Ipassword, s.password);
    // Login and password are stored twice, under the connection's names and under those of the
    // data.
    env_.SetText(Dpassword, s.password);
    env_.SetText(Dlogin, s.login);
    // Cleared because report takes the value "1" as a declaration that was not checked, and an old
    // value would be read as the new answer.
    env_.SetText(Derror, QString());
    env_.SetText(Pdeclarant, s.declarant);
    env_.SetText(Iproxy, s.proxyIp);
    env_.SetText(IproxyPort, s.proxyPort);
    // Both session values start out empty and so count as equal until one of them is set.
    env_.SetText(Isession, QString());
    env_.SetText(IreturnedSession, QString());
    env_.SetText(DcurDate, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    env_.SetUp(into(memLog), into(memAgent), into(memAccount), into(memWarnings), into(memNotes));
    seconds_ = 0;
    lblSeconds->setText(QStringLiteral("0 с"));
    // Removes the captions that the constructor put into the boxes as their first text.
    for (QPlainTextEdit* box : {memAgent, memAccount, memWarnings, memNotes, memLog})
        box->clear();
}

int TfrmRemoteDeclChecking::Execute() {
    prepare();
    // Started before the dialog because execDialog returns only after the window has closed. The
    // first tick comes after 500 ms, handled by the dialog's own event loop.
    tmStart->start();
    btnCancel->setFocus();
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

void TfrmRemoteDeclChecking::log(const QString& line) {
    into(memLog)(line);
}

void TfrmRemoteDeclChecking::StartTimerTimer() {
    try {
        // Stopped first: the run serves window messages while it waits, so a further tick of this
        // repeating timer would start a second run inside the first.
        tmStart->stop();
        tmSeconds->start();
        env_.Run();
        tmSeconds->stop();
        // The run may end before a connector has been made, so the pointer is tested first. The
        // certificate is offered after the run and the check is not repeated; report below still
        // describes the run that failed.
        if (env_.Connector() && env_.Connector()->CertificateMissing()) {
            log(QString());
            log(QStringLiteral("Попытка добавления сертификата..."));
            log(QStringLiteral(
                "для добавления сертификата выберите ПРОСМОТР СЕРТИФИКАТА -> УСТАНОВИТЬ СЕРТИФИКАТ... "));
            offerCertificate();
        }
        const bool success = report();
        btnCancel->setEnabled(false);
        // Full success closes the window after 2 seconds. Otherwise it stays open, so that the log
        // can be read and the settings changed.
        if (success)
            tmClose->start();
        else
            btnSettings->setEnabled(true);
        finished_ = true;
    } catch (const std::exception&) {
        // The window must stay closable and its settings reachable whatever went wrong.
        tmSeconds->stop();
        btnCancel->setEnabled(false);
        btnSettings->setEnabled(true);
        finished_ = true;
    }
}

// Needs an existing connector, which the caller has tested. When no certificate can be fetched, no
// window is shown and nothing more is logged.
void TfrmRemoteDeclChecking::offerCertificate() {
    const std::optional<http::ServerCertificate> certificate = env_.Connector()->FetchCertificate();
    if (!certificate)
        return;
    TfrmServerCertificate form(*certificate, env_.Connector()->ServerAddress(), this);
    form.Execute();
    log(QString());
    // Worded as a possibility, since the form gives back no result that would tell whether the
    // certificate was added.
    log(QStringLiteral(
        "Возможно, было осуществлено добавление сертификата. В случае его добавления данная ошибка не "
        "будет повторяться."));
}

// Counts timer ticks, not clock time: a stretch in which the run serves no messages is not made up
// for later.
void TfrmRemoteDeclChecking::SecondsTimerTimer() {
    ++seconds_;
    lblSeconds->setText(QString::number(seconds_) + QStringLiteral(" с"));
}

void TfrmRemoteDeclChecking::CloseTimerTimer() {
    tmClose->stop();
    done(QDialog::Accepted);
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed save leaves an
// earlier file untouched. Without the fallback, a folder where no temporary file can be made is a
// failure, not a direct overwrite. The caller gets false after the failure has been logged.
bool TfrmRemoteDeclChecking::saveFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    QSaveFile file(RealPath(folder + name));
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    log(QStringLiteral("Возникли проблемы при сохранении файла ") + folder + name);
    return false;
}

// Goes from the gravest outcome to the mildest: a critical condition, a refusal by the server,
// files that could not be saved, warnings, success. The first two return before any file is
// written. Only the last gives true, which is what lets the window close by itself.
bool TfrmRemoteDeclChecking::report() {
    const QString folder = env_.Text(DpathDIZOV);
    log(QString());
    log(QString());
    log(QStringLiteral("===================== ОТЧЁТ ====================="));
    if (env_.Condition().IsSet() && env_.Condition().IsCritical()) {
        log(QStringLiteral(
            "Не удалось проверить декларацию, поскольку в процессе проверки декларации возникли "
            "критические ошибки"));
        return false;
    }
    if (env_.Text(Derror) == QStringLiteral("1")) {
        log(QStringLiteral("Декларация НЕ БЫЛА ПРОВЕРЕНА"));
        log(QStringLiteral("Причина: ") + env_.Text(DerrorDesc));
        return false;
    }
    // Both result files are optional: an answer without them is not a failure. A text that could
    // not be saved does not keep the archive from being handled.
    bool saved = true;
    if (const TParam* text = env_.Parameters().Find(DresultTXT))
        saved = saveFile(folder, QStringLiteral("REZULT.TXT"), text->Stream());
    if (const TParam* zip = env_.Parameters().Find(DresultZIP)) {
        const QString name = QStringLiteral("REZULT.ZIP");
        if (!saveFile(folder, name, zip->Stream())) {
            saved = false;
        } else {
            // The archive has to be on disk first, because it is split and unpacked by path.
            // Entries left out are named in the log and do not count as a failure.
            const TAnswerEntries entries = SplitAnswerEntries(folder + name);
            for (const QString& entry : entries.Left)
                log(AnswerEntryLeftOut(entry));
            // Zero files is still a success, as when no entry was taken; only -1 means failure.
            const bool unpacked = TZiper().Unpack(folder + name, folder, entries.Taken) >= 0;
            // The archive is removed whether or not it could be unpacked, so the folder keeps just
            // the unpacked files.
            QFile::remove(RealPath(folder + name));
            if (!unpacked) {
                log(QStringLiteral("Возникли проблемы при сохранении файла ") + folder + name);
                saved = false;
            }
        }
    }
    if (!saved)
        return false;
    if (env_.WarningsReceived()) {
        log(QStringLiteral("Проверка декларации завершена с предупредительными сообщениями !"));
        // Warnings count as no full success, which keeps the window open until the user has read
        // them.
        return false;
    }
    log(QStringLiteral("Проверка декларации завершилась успешно!"));
    return true;
}

// Until the run has finished the close button does nothing, as the run's handler is still using
// this window.
void TfrmRemoteDeclChecking::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        event->ignore();
        return;
    }
    THelpBtnForm::closeEvent(event);
}

// Escape reaches QDialog::reject without a close event, so it needs the same guard as closeEvent.
void TfrmRemoteDeclChecking::reject() {
    if (finished_)
        THelpBtnForm::reject();
}
