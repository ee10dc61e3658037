/*
 * Turns a connector error code into the text for the check log. Text picks a source by the code's
 * range: negative codes go to a switch of fixed sentences, 12001 to 12057 index an array of names,
 * and the remaining codes up to 20000 are looked up in a small table, with a general text for
 * those it lacks. The ranges are tested one after another and each test relies on the ones before
 * it, so their order matters. Nothing is kept between calls except constant tables.
 */
#include "exchange/remotecheck/ConnectorErrors.h"

#include <QHash>

namespace connector_errors {

namespace {

// Used for a code the table lacks. It has no line break, so the cut in Text leaves it whole, and
// the number of the code is not part of it.
const QString kUnknown = QStringLiteral("неизвестная ошибка ");

// Covers -1 to -8; a lower code such as -9 falls to the default and gives an empty text, the same
// result Text has for 0.
QString ownText(int code) {
    switch (code) {
        case -1:
            return QStringLiteral(
                "Перед открытием нового соединения необходимо закрыть старое соединение ! ");
        case -2:
            return QStringLiteral(
                "Перед установкой соединения с сервером должно быть установлено соединение с Интернет ! ");
        case -3:
            return QStringLiteral(
                "Перед установкой соединения с сервером необходимо разорвать предыдущее соединение ! ");
        case -4:
            return QStringLiteral("Не установлено соединение с сервером ! ");
        case -5:
            return QStringLiteral("Перед открытием запроса необходимо закрыть предыдущий запрос ! ");
        case -6:
            return QStringLiteral("Перед посылкой запроса необходимо открыть запрос ! ");
        case -7:
            return QStringLiteral("Перед посылкой запроса необходимо закрыть предыдущий запрос ! ");
        case -8:
            return QStringLiteral("Соединение не может быть закрыто, поскольку он не открыто ! ");
        default:
            return {};
    }
}

// The WinInet names of 12001 to 12057 as the SDK spells them; 12035 and 12051 have none.
const char* const kInternetNames[] = {
    "ERROR_INTERNET_OUT_OF_HANDLES",
    "ERROR_INTERNET_TIMEOUT",
    "ERROR_INTERNET_EXTENDED_ERROR",
    "ERROR_INTERNET_INTERNAL_ERROR",
    "ERROR_INTERNET_INVALID_URL",
    "ERROR_INTERNET_UNRECOGNIZED_SCHEME",
    "ERROR_INTERNET_NAME_NOT_RESOLVED",
    "ERROR_INTERNET_PROTOCOL_NOT_FOUND",
    "ERROR_INTERNET_INVALID_OPTION",
    "ERROR_INTERNET_BAD_OPTION_LENGTH",
    "ERROR_INTERNET_OPTION_NOT_SETTABLE",
    "ERROR_INTERNET_SHUTDOWN",
    "ERROR_INTERNET_INCORRECT_USER_NAME",
    "ERROR_INTERNET_INCORRECT_PASSWORD",
    "ERROR_INTERNET_LOGIN_FAILURE",
    "ERROR_INTERNET_INVALID_OPERATION",
    "ERROR_INTERNET_OPERATION_CANCELLED",
    "ERROR_INTERNET_INCORRECT_HANDLE_TYPE",
    "ERROR_INTERNET_INCORRECT_HANDLE_STATE",
    "ERROR_INTERNET_NOT_PROXY_REQUEST",
    "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND",
    "ERROR_INTERNET_BAD_REGISTRY_PARAMETER",
    "ERROR_INTERNET_NO_DIRECT_ACCESS",
    "ERROR_INTERNET_NO_CONTEXT",
    "ERROR_INTERNET_NO_CALLBACK",
    "ERROR_INTERNET_REQUEST_PENDING",
    "ERROR_INTERNET_INCORRECT_FORMAT",
    "ERROR_INTERNET_ITEM_NOT_FOUND",
    "ERROR_INTERNET_CANNOT_CONNECT",
    "ERROR_INTERNET_CONNECTION_ABORTED",
    "ERROR_INTERNET_CONNECTION_RESET",
    "ERROR_INTERNET_FORCE_RETRY",
    "ERROR_INTERNET_INVALID_PROXY_REQUEST",
    "ERROR_INTERNET_NEED_UI",
    "ERROR_35_UNDEFINED_ERROR",
    "ERROR_INTERNET_HANDLE_EXISTS",
    "ERROR_INTERNET_SEC_CERT_DATE_INVALID",
    "ERROR_INTERNET_SEC_CERT_CN_INVALID",
    "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR",
    "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR",
    "ERROR_INTERNET_MIXED_SECURITY",
    "ERROR_INTERNET_CHG_POST_IS_NON_SECURE",
    "ERROR_INTERNET_POST_IS_NON_SECURE",
    "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED",
    "ERROR_INTERNET_INVALID_CA",
    "ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP",
    "ERROR_INTERNET_ASYNC_THREAD_FAILED",
    "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE",
    "ERROR_INTERNET_DIALOG_PENDING",
    "ERROR_INTERNET_RETRY_DIALOG",
    "ERROR_51_UNDEFINED_ERROR",
    "ERROR_INTERNET_HTTPS_HTTP_SUBMIT_REDIR",
    "ERROR_INTERNET_INSERT_CDROM",
    "ERROR_INTERNET_FORTEZZA_LOGIN_NEEDED",
    "ERROR_INTERNET_SEC_CERT_ERRORS",
    "ERROR_INTERNET_SEC_CERT_NO_REV",
    "ERROR_INTERNET_SEC_CERT_REV_FAILED",
};
// Text indexes the array by the code minus 12001, so a name left out or added would shift the ones
// after it to the wrong codes. The count is checked here, the order is not.
static_assert(std::size(kInternetNames) == 57);

// The system's message texts of the other codes the connector gives, as the system writes them, each
// ending with its line break.
const QHash<int, QString>& messageTexts() {
    // Built on the first call and shared afterwards. An entry for a code from 12001 to 12057 would
    // have no effect here, since Text takes those from the name array.
    static const QHash<int, QString> texts = {
        {kNotEnoughMemory, QStringLiteral("Недостаточно памяти для обработки команды.\r\n")},
        {kInvalidServerResponse, QStringLiteral("Ответ сервера не удалось распознать.\r\n")},
        {kSecurityChannelError, QStringLiteral("Ошибка в защищённом канале связи.\r\n")},
        {kInvalidCertificate, QStringLiteral("Недопустимый сертификат SSL.\r\n")},
    };
    return texts;
}

}  // namespace

QString Text(int code, const QString& serverAddress) {
    // 20000 itself passes this test and gets the unknown text; 20001 gives an empty one.
    if (code == 0 || code > 20000)
        return {};
    if (code < 0)
        return ownText(code);
    if (code <= 12000) {
        const QString text = messageTexts().value(code, kUnknown);
        // Cuts the text at its first line break, so 8 gives its sentence up to the full stop; the
        // unknown text has none and is returned as it is.
        const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
        return lineEnd < 0 ? text : text.left(lineEnd);
    }
    // From 12058 to 20000 the text is returned uncut: 12152 keeps the CR LF at its end, unlike 8
    // above.
    if (code > 12057)
        return messageTexts().value(code, kUnknown);
    // The tests above leave only 12001 to 12057, so the index runs from 0 to 56; 12029 gives 28,
    // ERROR_INTERNET_CANNOT_CONNECT.
    const QString name = QString::fromLatin1(kInternetNames[code - 12001]);
    switch (code) {
        case kCannotConnect:
            return name + QStringLiteral(" (не могу установить подключение к удалённому серверу)");
        case kCertNameInvalid:
            return name + QStringLiteral(
                              "  (данный ресурс использует защищённый протокол передачи данных HTTPS. "
                              "Зайдите в настройки и укажите \"Использовать SSL\")");
        // The sentence ends in the address the user is told to open, so the caller has to pass a
        // complete one; for the other codes the argument is not used.
        case kInvalidCa:
            return name +
                   QStringLiteral(
                       "  (SSL-сертификат запрашиваемого узла на Вашем компьютере не найден. "
                       "Будет произведена попытка его добавления. Если сертификат не удастся "
                       "добавить, откройте HTML-страницу по адресу: ") +
                   serverAddress + u')';
        default:
            return name;
    }
}

}  // namespace connector_errors
