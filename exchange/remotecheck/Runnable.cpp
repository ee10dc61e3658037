/*
 * Carries one command to the server and back and turns each failure on the way into the
 * environment's condition. Converse calls SendCommand, which builds the packet, lets Exchange do
 * the transfer and then closes the request. Transport and answer failures are set as critical; a
 * session mismatch, a failed request close and a failed disconnect are not. The connector must
 * exist before these steps are called, and Connect comes before the first exchange.
 */
#include "exchange/remotecheck/Runnable.h"

#include "exchange/remotecheck/ParamNames.h"

namespace {

const QString kCannotReach = QStringLiteral("Не удалось подключиться к указанному серверу. Ошибка: ");

}  // namespace

// Reads the connector's last error, so it has to be called before the connector is used again.
QString TRunnable::ErrorText() const {
    return env_.Connector()->LastErrorText();
}

std::unique_ptr<TServerPackage> TRunnable::Exchange(const TClientPackage& packet) {
    THTTPConnector& connector = *env_.Connector();
    TCondition& condition = env_.Condition();
    const TParam* ssl = env_.Parameters().Find(rcparam::IuseSSL);
    connector.OpenRequest(env_.Text(rcparam::Imethod), env_.Text(rcparam::Iresource),
                          !ssl || ssl->AsBoolean());
    if (connector.LastError() != 0) {
        condition.Set(ckTransport, kCannotReach + ErrorText(), true);
        return nullptr;
    }
    std::optional<QByteArray> answer = connector.Send(packet.Stream());
    if (!answer) {
        condition.Set(ckTransport, kCannotReach + ErrorText(), true);
        return nullptr;
    }
    // From here on a package is returned even when it is damaged or reports an error, so a caller
    // must look at the condition as well as at the pointer. Damage is tested first, since the
    // result of a damaged package means nothing.
    auto package = std::make_unique<TServerPackage>(std::move(*answer));
    if (package->Damaged())
        condition.Set(ckAnswer,
                      QStringLiteral("Целостность полученного пакета нарушена: ") + package->DamageText(),
                      true);
    else if (package->Result()->IsError())
        condition.Set(ckAnswer, QStringLiteral("Сервер сообщает об ошибке: ") + package->Result()->Text(),
                      true);
    else
        env_.SetText(rcparam::IreturnedSession, package->Session());
    return package;
}

void TRunnable::Connect() {
    THTTPConnector& connector = *env_.Connector();
    // A session open already (a repeated CONNECT) is no failure here: the connection step then says so.
    connector.OpenInternet();
    if (connector.LastError() != 0) {
        env_.Condition().Set(
            ckTransport, QStringLiteral("Не удалось открыть соединение с Интернет. Ошибка: ") + ErrorText(),
            true);
        // Without an open session there is nothing to connect through, and going on could replace
        // this condition with a later one.
        return;
    }
    connector.Connect();
    if (connector.LastError() != 0)
        env_.Condition().Set(ckTransport, kCannotReach + ErrorText(), true);
}

void TRunnable::Disconnect() {
    THTTPConnector& connector = *env_.Connector();
    // Closed in the reverse order of Connect. When the connection does not close, the Internet
    // session is left open and only the first failure is reported.
    connector.CloseConnection();
    if (connector.LastError() != 0) {
        env_.Condition().Set(
            ckDisconnect,
            QStringLiteral("Не удалось отключиться от указанного сервера. Ошибка: ") + ErrorText(), false);
        return;
    }
    connector.CloseInternet();
    if (connector.LastError() != 0)
        env_.Condition().Set(
            ckDisconnect, QStringLiteral("Не удалось закрыть соединение с Интернет. Ошибка: ") + ErrorText(),
            false);
}

bool TRunnable::CheckSession() {
    const bool same = env_.Text(rcparam::Isession) == env_.Text(rcparam::IreturnedSession);
    // An earlier condition tells more than the mismatch that may follow from it, so it is kept;
    // the result is false all the same.
    if (!same && !env_.Condition().IsSet())
        env_.Condition().Set(
            ckSession,
            QStringLiteral("отправленный идентификатор сессии не совпадает с полученным, возможно "
                           "возникновение ошибки в результате обмена данными."),
            false);
    return same;
}

std::unique_ptr<TServerPackage> TRunnable::SendCommand(const QString& word, const TSession& session,
                                                       std::unique_ptr<TParameters> params) {
    const TClientPackage packet(session, std::move(params), TCommand(word), TResult(QStringLiteral("OK")));
    std::unique_ptr<TServerPackage> answer = Exchange(packet);
    THTTPConnector& connector = *env_.Connector();
    // Done after a failed exchange too, so that the next command can open a request of its own.
    // Exchange has by then put its error text into the condition, so this call may change the
    // connector's last error.
    connector.CloseRequest();
    if (connector.LastError() != 0)
        env_.Condition().Set(ckRequestClose,
                             QStringLiteral("Не удалось остановить запрос к серверу. Ошибка: ") + ErrorText(),
                             false);
    return answer;
}

// Cancelling comes from the window, so it can only be noticed because messages are served inside
// the loop. A time of zero or less returns at once.
bool TRunnable::Wait(int milliseconds) {
    const TPauseClock& clock = env_.PauseClock();
    const qint64 start = clock.Now();
    while (!env_.IsCancelled() && clock.Now() - start < milliseconds)
        clock.ProcessMessages();
    return !env_.IsCancelled();
}

QString TRunnable::Converse(const QString& word, std::unique_ptr<TParameters> params,
                            const QString& confirmation, Keep keep) {
    std::unique_ptr<TServerPackage> answer =
        SendCommand(word, TServerSession(env_.Text(rcparam::Isession)), std::move(params));
    // Both tests are needed: a transport failure gives no answer, while a damaged or error answer
    // is there but has left a critical condition.
    if (Critical() || !answer)
        return {};
    env_.ShowAnswerInformation(*answer->Parameters());
    // Taken before the packet is stored, because moving the answer away leaves the pointer empty.
    const QString command = answer->Command();
    if (keep == Keep::Before)
        env_.StorePacket(std::move(answer));
    env_.Log(confirmation);
    if (keep == Keep::AfterConfirmation)
        env_.StorePacket(std::move(answer));
    // The result is not used: a mismatch stays in the condition, and the command word is returned
    // nevertheless.
    CheckSession();
    return command;
}
