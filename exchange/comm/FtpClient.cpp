/*
 * Runs FTP steps over one libcurl handle, and each public step is a single call of perform with a
 * different URL and transfer mode. Because the handle survives between steps, so does the login,
 * but so do its options, which perform therefore sets afresh each time. ChangeDir only checks a
 * folder and remembers it in folder_, and List and Get build their URLs from that. Server replies
 * come through libcurl's debug callback and leave line by line through OnReply. ErrorText has a
 * meaning only after a step that answered false.
 */
#include "exchange/comm/FtpClient.h"

#include "platform/http/HttpClient.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr long kTimeoutSeconds = 20;

// libcurl aborts the transfer when the callback returns another number than it was handed, so a
// short write to disk ends the step as an error.
size_t writeToFile(char* data, size_t size, size_t count, void* file) {
    const qint64 bytes = qint64(size * count);
    return static_cast<QFile*>(file)->write(data, bytes) == bytes ? size * count : 0;
}

}  // namespace

TFtpClient::TFtpClient() {
    http::ensureCurl();
}

TFtpClient::~TFtpClient() {
    Disconnect();
}

int TFtpClient::debug(void*, int type, char* data, size_t size, void* self) {
    auto* client = static_cast<TFtpClient*>(self);
    if (type != CURLINFO_HEADER_IN)
        return 0;
    // A reply can arrive in pieces, so the bytes wait here until a line feed completes them: "220
    // Rea" and then "dy\r\n" reach OnReply as the one line "220 Ready".
    client->pending_.append(data, qsizetype(size));
    qsizetype end;
    while ((end = client->pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLatin1(client->pending_.left(end)).trimmed();
        client->pending_.remove(0, end + 1);
        if (!line.isEmpty() && client->OnReply)
            client->OnReply(line);
    }
    return 0;
}

bool TFtpClient::perform(const QString& path, bool noBody, bool listOnly, const QString& localFile) {
    if (!curl_) {
        curl_ = curl_easy_init();
        if (!curl_) {
            error_ = u"Недостаточно памяти"_s;
            return false;
        }
    }
    CURL* curl = curl_;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = "ftp://" + Host.toUtf8() + '/' + path.toUtf8();
    const QByteArray user = UserName.toUtf8();
    const QByteArray password = Password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Null keeps passive mode; "-" asks for active mode with the machine's own default address.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, Passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // Together with the next option this gives up a transfer that stays below one byte a second
    // for 20 seconds, so a long but moving download is not cut off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without a body the step only logs in and walks to the folder in the URL, which is all that
    // Connect and ChangeDir need.
    curl_easy_setopt(curl, CURLOPT_NOBODY, noBody ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, listOnly ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &TFtpClient::debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    QFile file(localFile);
    if (!localFile.isEmpty()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error_ = u"Не удалось создать файл "_s + localFile;
            return false;
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    } else {
        // The handle may still hold the address of an earlier step's QFile, which ended with that
        // call, so both options are put back.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // An unfinished reply line must not be glued to the first reply of the next step.
    pending_.clear();
    if (code == CURLE_OK)
        return true;
    error_ = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    return false;
}

bool TFtpClient::Connect() {
    folder_.clear();
    return perform(QString(), true, false, QString());
}

bool TFtpClient::ChangeDir(const QString& folder) {
    QString path = folder;
    // The closing slash makes libcurl take the path for a folder and not for a file:
    // "currency/2024" becomes "currency/2024/".
    if (!path.endsWith(u'/'))
        path += u'/';
    if (!perform(path, true, false, QString()))
        return false;
    // Stored only after the server accepted it, so a refused change leaves the former folder in
    // force. Each path counts from the login folder, not from the one stored before.
    folder_ = path;
    return true;
}

bool TFtpClient::List(const QString& localFile) {
    return perform(folder_, false, true, localFile);
}

bool TFtpClient::Get(const QString& name, const QString& localFile) {
    // The name is percent-encoded because it becomes part of a URL: "A B.TXT" is requested as
    // "A%20B.TXT", and a "#" or "?" stays within the name.
    return perform(folder_ + QString::fromUtf8(QUrl::toPercentEncoding(name)), false, false, localFile);
}

// May be called again without effect; a later step would make a new handle and log in anew.
void TFtpClient::Disconnect() {
    if (curl_)
        curl_easy_cleanup(curl_);
    curl_ = nullptr;
}
