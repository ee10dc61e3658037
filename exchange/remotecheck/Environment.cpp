/*
 * Drives one check as a loop: the history of symbols decides the next command, a command that
 * succeeds extends the history, and one that fails reports it through the shared condition. SetUp
 * reads the address, login and ports from the parameters, so they have to be filled in before it
 * is called. runScript returns when the dialogue is complete and throws otherwise; Run turns the
 * exception into a critical condition and a log entry and then closes the session.
 */
#include "exchange/remotecheck/Environment.h"

#include "exchange/remotecheck/ParamNames.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "exchange/remotecheck/Runnable.h"
#include "platform/rtl/FloatText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <exception>

namespace {

const QString kCancelled = QStringLiteral("Удалённая проверка ГТД была прервана пользователем !");
const QString kCancelledLog = QStringLiteral("ОПЕРАЦИЯ УДАЛЁННОЙ ПРОВЕРКИ ГТД ПРЕРВАНА ПОЛЬЗОВАТЕЛЕМ !");

// Both functions go into copyable std::function objects, so the timer is held by a shared pointer:
// copies of the clock keep counting from the same start. The 20 ms sleep keeps a waiting loop from
// taking a whole processor core.
TPauseClock realClock() {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return {[started] { return started->elapsed(); },
            [] {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                QThread::msleep(20);
            }};
}

// A missing port counts as 0, which the connector replaces by 443 or 80 for the server.
int portOf(const TParameters& params, const QString& name) {
    const TParam* param = params.Find(name);
    return param ? param->AsInteger() : 0;
}

}  // namespace

TEnvironment::TEnvironment() : clock_(realClock()) {}

TEnvironment::~TEnvironment() = default;

void TEnvironment::SetUp(TLines log, TLines agent, TLines account, TLines warnings, TLines notes) {
    // Both ports are read before anything is stored, so a conversion error leaves the lists and
    // the connector of an earlier set-up as they were.
    const int port = portOf(params_, rcparam::Iport);
    const int proxyPort = portOf(params_, rcparam::IproxyPort);
    log_ = std::move(log);
    agent_ = std::move(agent);
    account_ = std::move(account);
    warnings_ = std::move(warnings);
    notes_ = std::move(notes);
    connector_ = std::make_unique<THTTPConnector>(Text(rcparam::Ihost), port, Text(rcparam::Ilogin),
                                                  Text(rcparam::Ipassword), Text(rcparam::Iproxy), proxyPort);
    connector_->SetLimits(limits_);
}

void TEnvironment::Log(const QString& line) const {
    if (log_)
        log_(line);
}

void TEnvironment::StorePacket(std::unique_ptr<TServerPackage> packet) {
    lastPacket_ = std::move(packet);
}

void TEnvironment::ShowAnswerInformation(const TParameters& params) {
    const QStringList names = params.Names();
    for (int i = 0; i < params.Count(); ++i) {
        const QString& name = names.at(i);
        if (name == rcparam::decl || name == rcparam::resultTXT || name == rcparam::resultZIP)
            continue;
        RouteInformation(params.At(i).AsText(), name);
    }
}

void TEnvironment::RouteInformation(const QString& value, const QString& name) {
    const TLines* lines = nullptr;
    if (name == rcparam::agentInfo) {
        lines = &agent_;
    } else if (name == rcparam::accountInfo) {
        lines = &account_;
    } else if (name == rcparam::warningInfo) {
        lines = &warnings_;
        // Set before the value and the list are looked at, so the mark does not depend on there
        // being a text box.
        warningsReceived_ = true;
    } else if (name == rcparam::noteInfo) {
        lines = &notes_;
    }
    if (!lines || !*lines)
        return;
    QStringList pieces = value.trimmed().split(QStringLiteral("<br>"));
    // split gives at least one piece, so last() is valid even for an empty value, which then
    // yields no line. "a<br>b<br>" gives "a" and "b"; only one empty piece at the end is dropped.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    for (const QString& piece : pieces)
        (*lines)(piece);
}

void TEnvironment::FailCancelled() {
    // The condition carries the text for the user and the exception the one for the log; Run finds
    // the condition set and keeps its text.
    condition_.Set(ckCancelled, kCancelled, true);
    throw ERemoteCheck(kCancelledLog);
}

void TEnvironment::Run() {
    QString failure;
    try {
        runScript();
    } catch (const rtl::Exception& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) {
        // A condition set by the command keeps its kind and text and only becomes critical, as
        // after a third failed attempt; a failure without one is recorded as a script error.
        if (condition_.IsSet())
            condition_.Set(condition_.Kind(), condition_.Text(), true);
        else
            condition_.Set(ckScript, failure, true);
        Log(QStringLiteral("============== КРИТИЧЕСКАЯ ОШИБКА ===============\r\n") + failure);
    }
    // Whatever the outcome, the session goes with the run; after END it is closed already.
    if (connector_)
        connector_->CloseInternet();
}

void TEnvironment::runScript() {
    const TTerminalAlphabet& terminals = grammar_.Terminals();
    QString& history = history_;
    history.clear();
    int attempt = 1;
    for (;;) {
        // No value means the history fits no rule, an empty list that the dialogue is complete;
        // otherwise exactly one symbol is expected.
        const std::optional<QStringList> next = grammar_.getNextSymbol(history);
        if (!next)
            throw ERemoteCheck(QStringLiteral("Обнаружена несуществующая строка языка: ") + history +
                               QStringLiteral("\r\nДальнейшее продолжение выполнения скрипта невозможно"));
        if (next->isEmpty())
            return;
        if (next->size() > 1) {
            const QString text = QStringLiteral(
                "Обнаружено более одной команды ! Программа не может определить, "
                "какая из них должна выполняться !");
            condition_.Set(ckScript, text, true);
            throw ERemoteCheck(text);
        }
        const QString symbol = next->first();
        const QString word = terminals.WordOf(symbol);
        const std::unique_ptr<TRunnable> command = MakeCommand(word, *this);
        if (!command)
            throw ERemoteCheck(QStringLiteral("Команда ") + word +
                               QStringLiteral(" должна поступить от сервера, а не выполняться программой !"));
        // Has to come before the cancel test, or it would wipe the condition FailCancelled sets.
        condition_.Clear();
        if (cancelled_)
            FailCancelled();
        const QString answer = command->Execute();
        if (condition_.IsSet()) {
            if (condition_.IsCritical() || attempt == 3)
                throw ERemoteCheck(QStringLiteral("В процессе обработки возникла критическая ошибка: ") +
                                   condition_.Text());
            Log(QStringLiteral("В процессе выполнения команды возникла ошибка : ") + condition_.Text());
            // The history is unchanged, so the grammar names the same command again. Failures 1
            // and 2 get here; the third throws above.
            ++attempt;
            continue;
        }
        // The command's own symbol goes first and its answer's symbol after it, the order in which
        // the grammar matches them. An empty answer adds nothing.
        history += symbol;
        if (!answer.isEmpty())
            history += terminals.SymbolOf(answer);
        // The attempts are counted per step, so an earlier repeat does not use up those of the
        // next command.
        attempt = 1;
    }
}
