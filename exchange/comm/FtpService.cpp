/*
 * Finds a way to the internet and downloads the currency-rate files from a given day on.
 * DownloadCurrencyFiles makes one TdtmFTPService for the run, and its DownloadRates settles the
 * start day, the connection and the dial before fetch opens the FTP session. ChooseConnection must
 * come first, since dial and fetch work from the fields it fills. The dialer's events and Cancel
 * leave their news in flags, which the waiting loops read between pauses. Errors raised on the way
 * end as a message box in DownloadCurrencyFiles.
 */
#include "exchange/comm/FtpService.h"

#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "exchange/comm/Dialer.h"
#include "exchange/comm/FtpClient.h"
#include "exchange/comm/frmFTPSetup.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "ui/docwindow/Quillmap.h"
#include "ui/rates/frmGetVal.h"
#include "ui/shell/PickDate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryFile>
#include <QThread>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSection = u"INTERNET"_s;
const QString kPermanent = u"Постоянное подключение"_s;
// The publisher's server when the settings name none.
const QString kDefaultFtpHost = u"ftp.klb.by"_s;
const QString kDefaultFtpPassword = u"plumo"_s;
constexpr int kRedialSeconds = 14;

// The innermost living module; each one remembers its predecessor, so modules must be destroyed in
// the reverse order of their making.
TdtmFTPService* running = nullptr;

win::IniFile internetIni() {
    return win::IniFile(RealPath(ProgramDir + u"TALVIR.INI"_s));
}

bool readBool(const win::IniFile& ini, const QString& key) {
    const QString v = ini.readString(kSection, key, QString()).trimmed();
    // Any other text, and a missing key, counts as false; boolText writes the "1" and "0" that are
    // read back here.
    return v == u"1"_s || v.compare(u"true"_s, Qt::CaseInsensitive) == 0;
}

QString boolText(bool value) {
    return value ? u"1"_s : u"0"_s;
}

// A name from the server's listing is kept only as a bare file name, so it cannot land outside the
// download folder.
bool bareName(const QString& name) {
    // Two dots in a row refuse a name wherever they stand, so even "A..TXT" is dropped.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"."_s &&
           name != u".."_s && !name.contains(u".."_s);
}

bool twoDigits(const QString& text, int from, int& value) {
    bool ok = false;
    value = text.mid(from, 2).toInt(&ok);
    // toInt alone would also take "+5" or " 5", hence the test of both characters. The length is
    // tested before them, so a name that is too short is never indexed past its end.
    return ok && text.mid(from, 2).size() == 2 && text[from].isDigit() && text[from + 1].isDigit();
}

}  // namespace

TFtpServiceTime& FtpServiceTime() {
    static TFtpServiceTime time{[] { return rtl::currentDate(); },
                                [] { return QDateTime::currentMSecsSinceEpoch(); },
                                [](int ms) {
                                    // Running the window messages here is what lets an abort click
                                    // reach Cancel while a loop is waiting.
                                    vcl::processMessages();
                                    QThread::msleep(ms);
                                }};
    return time;
}

// Names beginning with V carry day and month, those with Z only a month, which stands for its
// first day. "V001503.TXT" gives 15 March (day at index 3, month at 5) and "Z00012.TXT" gives 1
// December (month at index 4). Other first letters are refused.
bool RateFileDate(const QString& fileName, rtl::DateTime today, rtl::DateTime& date) {
    const QString name = fileName.toUpper();
    int day = 1;
    int month = 0;
    if (name.startsWith(u'V')) {
        if (!twoDigits(name, 3, day) || !twoDigits(name, 5, month))
            return false;
    } else if (name.startsWith(u'Z')) {
        if (!twoDigits(name, 4, month))
            return false;
    } else {
        return false;
    }
    int year, m, d;
    rtl::decodeDate(today, year, m, d);
    if (!rtl::tryEncodeDate(year, month, day, date))
        return false;
    // The name has no year, so this year is tried first, and a date more than seven days ahead is
    // taken as last year's: on 3 January 2024 a file of 30 December belongs to 2023.
    if (date - today > 7 && !rtl::tryEncodeDate(year - 1, month, day, date))
        return false;
    return true;
}

TdtmFTPService::TdtmFTPService(QWidget* owner)
    : owner_(owner), ownedByBook_(qobject_cast<TfrmGetVal*>(owner) != nullptr), previous_(running) {
    running = this;
}

TdtmFTPService::~TdtmFTPService() {
    // Gives Running() back to the module that was active before, or to none.
    running = previous_;
}

TdtmFTPService* TdtmFTPService::Running() {
    return running;
}

void TdtmFTPService::show(const QString& text) {
    // The constructor's qobject_cast has already established the owner's type, so the plain cast
    // is enough here and in DialUpAsyncEvent.
    if (ownedByBook_) {
        static_cast<TfrmGetVal*>(owner_)->lblStatus->setText(text);
        vcl::processMessages();
    }
    WriteLogLine(text);
}

// Loads the stored choice and asks the user only when forced, when nothing was ever stored, or
// when the stored dial-up entry is no longer in the list. False means the user cancelled, and then
// nothing is written to the settings.
bool TdtmFTPService::ChooseConnection(bool forced) {
    Choices = QStringList{kPermanent} + Dialer().Entries();
    win::IniFile ini = internetIni();
    const QString dialUpText = ini.readString(kSection, u"DialUp"_s, QString()).trimmed();
    DialUp = readBool(ini, u"DialUp"_s);
    Connection = ini.readString(kSection, u"Connection"_s, QString());
    ViaProxy = readBool(ini, u"ViaProxy"_s);
    ProxyName = ini.readString(kSection, u"ProxyName"_s, QString());
    PassiveMode = readBool(ini, u"PassiveMode"_s);
    // Index 0 is the permanent connection and the dialer's entries follow it; -1 means the stored
    // entry has vanished from the dialer.
    const int position = DialUp ? int(Choices.indexOf(Connection)) : 0;
    if (forced || dialUpText.isEmpty() || (DialUp && position < 0)) {
        int index = position < 0 ? 0 : position;
        if (!ChooseConnectionDialog(u"Выберите соединение для связи с ИНТЕРНЕТ"_s, Choices, index,
                                    PassiveMode, ProxyName, ViaProxy))
            return false;
        DialUp = index > 0;
        Connection = DialUp ? Choices.value(index) : QString();
        ini.writeString(kSection, u"DialUp"_s, boolText(DialUp));
        ini.writeString(kSection, u"Connection"_s, Connection);
        ini.writeString(kSection, u"ViaProxy"_s, boolText(ViaProxy));
        ini.writeString(kSection, u"ProxyName"_s, ProxyName);
        ini.writeString(kSection, u"PassiveMode"_s, boolText(PassiveMode));
    }
    return true;
}

void TdtmFTPService::DialUpAsyncEvent(int state, const QString& message, int code) {
    // A non-zero code ends waitForDial without an exception, which is what leaves dial free to try
    // again on a busy line.
    DialError = code;
    DialState = state;
    Connected = state == kDialConnected;
    if (ownedByBook_)
        static_cast<TfrmGetVal*>(owner_)->lblStatus->setText(message);
    WriteLogLine(u"DialUpAsyncEvent(%1, %2, %3, '%4');"_s.arg(u"DialUp"_s).arg(state).arg(code).arg(message));
}

void TdtmFTPService::DialUpError(int code, const QString& message) {
    // Unlike a code in a state event, this flag makes waitForDial raise an exception, so no redial
    // follows.
    DialFailed = true;
    DialError = code;
    DialErrorText = u"%1\r(Код ошибки - %2)"_s.arg(message).arg(code);
    WriteLogLine(u"DialUpError(%1, %2, '%3');"_s.arg(u"DialUp"_s).arg(code).arg(message));
}

// Waits for the dialer's events or an abort. True means connected, false means a state event
// brought an error code; a reported failure or an abort before the connection raises an exception.
bool TdtmFTPService::waitForDial() {
    while (!Connected && DialError == 0 && !DialFailed && !CancelRequested)
        FtpServiceTime().Pause(10);
    if (DialFailed)
        throw rtl::Exception(u"Не удалось установить соединение\r"_s + DialErrorText);
    // An abort that arrives after the line is up does not undo the connection.
    if (CancelRequested && !Connected)
        throw rtl::Exception(u"Соединение прервано"_s);
    return Connected;
}

bool TdtmFTPService::dial() {
    QString user;
    QString password;
    // Stored credentials count only when both parts are filled; otherwise the user is asked, and a
    // stored name is handed on to the question.
    bool entered =
        Dialer().StoredCredentials(Connection, user, password) && !user.isEmpty() && !password.isEmpty();
    if (!entered) {
        const QString title = u"Ввод имени и пароля"_s;
        const auto name = rtl::questioner().input({title, u"Имя пользователя:"_s, user, QString(), false});
        const auto secret =
            name ? rtl::questioner().input({title, u"Пароль:"_s, QString(), QString(), true}) : std::nullopt;
        entered = name && secret;
        if (entered) {
            user = *name;
            password = *secret;
        }
    }
    TDialEvents events{
        [this](int state, const QString& message, int code) { DialUpAsyncEvent(state, message, code); },
        [this](int code, const QString& message) { DialUpError(code, message); }};
    for (;;) {
        // The results of the previous attempt must be cleared, or waitForDial would return at once
        // on the old code. CancelRequested is left alone, so an abort holds for the whole run.
        Connected = false;
        DialFailed = false;
        DialError = 0;
        if (entered)
            Dialer().Dial(Connection, user, password, events);
        if (waitForDial())
            return true;
        Dialer().HangUp();
        // Only a busy line or a missing answer is worth another attempt.
        if (DialError != kDialLineBusy && DialError != kDialNoAnswer)
            return false;
        // Redialling is reserved for the rate window, whose label shows the countdown.
        if (!ownedByBook_)
            return false;
        const int64_t start = FtpServiceTime().NowMs();
        for (;;) {
            // Measured from the clock and not by counting pauses, because handling window messages
            // can make a pause longer than asked.
            const int64_t left = kRedialSeconds * 1000 - (FtpServiceTime().NowMs() - start);
            if (left <= 0)
                break;
            // Rounded up to whole seconds: 13500 ms left shows 14, and 900 ms still shows 1, so
            // the countdown never shows 0.
            show(u"Линия занята\rПерезвон через %1 сек."_s.arg((left + 999) / 1000));
            FtpServiceTime().Pause(100);
            if (CancelRequested)
                return false;
        }
    }
}

// Returns true once the fetch has run through, even if no file was new enough, and false when the
// user gives up, the start day lies too far ahead or the dial fails without an exception. Both
// folder and from are also results.
bool TdtmFTPService::DownloadRates(QString& folder, bool automatic, rtl::DateTime& from) {
    if (!automatic) {
        TPickDateDialog dialog(owner_);
        dialog.setWindowTitle(u"Запрос валюты, начиная с:"_s);
        // The dialog shows the day after from, and one day is taken off again below: from 10 March
        // appears as 11 March, and confirming it unchanged gives 10 March back.
        dialog.SetDate(from + 1);
        if (vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), {}, {}, {}, {}}) !=
            QDialog::Accepted)
            return false;
        from = dialog.Date() - 1;
    }
    // Dates count in days: with today 10 March, a start of 12 March goes on and one of 13 March
    // ends here.
    if (from - FtpServiceTime().Today() > 2)
        return false;
    // Read before anything is dialled, so that it lists only connections that others have opened.
    Active = Dialer().ActiveConnections();
    // A cancelled choice is fatal only when no connection is up; otherwise the download goes on
    // over the existing one.
    if (!ChooseConnection(false) && Active.isEmpty())
        throw rtl::Exception(u"Не настроен доступ в ИНТЕРНЕТ; получение валюты невозможно"_s);
    // Only a line this run dials itself may be hung up at its end.
    const bool hangUp = DialUp && Active.isEmpty();
    struct Finish {
        bool hangUp;
        // A destructor does this so that the line is dropped on every way out, exceptions from
        // dial and fetch included.
        ~Finish() {
            if (hangUp)
                Dialer().HangUp();
        }
    } finish{hangUp};
    if (hangUp && !dial())
        return false;
    fetch(folder, from);
    return true;
}

void TdtmFTPService::fetch(QString& folder, rtl::DateTime from) {
    win::IniFile ini = internetIni();
    const QString server = ini.readString(kSection, u"FtpHost"_s, kDefaultFtpHost);
    TFtpClient ftp;
    ftp.Password = ini.readString(kSection, u"FtpPassword"_s, kDefaultFtpPassword);
    // The proxy is logged in to in place of the server, and the real server's name travels behind
    // the "@" of the user name. Passive mode is then used whatever the setting says.
    if (ViaProxy) {
        ftp.Host = ProxyName;
        ftp.UserName = u"anonymous@"_s + server;
        ftp.Passive = true;
    } else {
        ftp.Host = server;
        ftp.UserName = u"anonymous"_s;
        ftp.Passive = PassiveMode;
    }
    ftp.OnReply = [this](const QString& line) { show(line); };
    WriteLogLine(u"ftp connect: HostName='%1'; UserName='%2'; Passive=%3"_s.arg(
        ftp.Host, ftp.UserName, ftp.Passive ? u"True"_s : u"False"_s));
    if (!ftp.Connect())
        throw rtl::Exception(ftp.ErrorText());
    int year, month, day;
    rtl::decodeDate(FtpServiceTime().Today(), year, month, day);
    // Only the current year's folder is visited, for example "currency/2024".
    const QString dir = u"currency/"_s + QString::number(year);
    if (!ftp.ChangeDir(dir)) {
        const QString text = u"Ошибка перехода на каталог "_s + dir + u"\r"_s + ftp.ErrorText();
        WriteLogLine(text);
        throw rtl::Exception(text);
    }
    QTemporaryFile listing(QDir::tempPath() + u"/FTPLISTXXXXXX"_s);
    if (!listing.open())
        throw rtl::Exception(u"Не удалось создать временный файл"_s);
    // Opening was needed only to create the file under a unique name. The FTP client opens it
    // again by that name, and the QTemporaryFile deletes it when this method ends.
    listing.close();
    if (!ftp.List(listing.fileName())) {
        const QString text = u"Ошибка получения списка файлов на FTP\r"_s + ftp.ErrorText();
        WriteLogLine(text);
        throw rtl::Exception(text);
    }
    QStringList names;
    {
        QFile file(listing.fileName());
        if (file.open(QIODevice::ReadOnly)) {
            const rtl::DateTime today = FtpServiceTime().Today();
            for (const QByteArray& raw : file.readAll().split('\n')) {
                const QString name = QString::fromLatin1(raw).trimmed();
                rtl::DateTime date = 0;
                // The empty piece after the last line feed is refused by bareName. The start day
                // itself is included: with from at 5 March, a file of 4 March is dropped and one
                // of 5 March kept. The name keeps its own letter case, as the server may tell
                // cases apart.
                if (bareName(name) && name.toUpper().endsWith(u".TXT"_s) && RateFileDate(name, today, date) &&
                    date >= from)
                    names << name;
            }
        }
    }
    const QString local = MakeTempFtpDir();
    // Set before the first transfer, so the caller has the folder even if a later file fails;
    // files already received stay in it.
    folder = StoredFolder(local);
    for (const QString& name : names) {
        show(u"Запрос файла "_s + name);
        // The first file that fails ends the whole download.
        if (!ftp.Get(name, local + u"/"_s + name))
            throw rtl::Exception(ftp.ErrorText());
        show(u"Файл "_s + name + u" получен"_s);
    }
}

bool DownloadCurrencyFiles(QWidget* book, QString& folder, rtl::DateTime& from, bool automatic) {
    // Its lifetime is the time during which the rate window's abort can find this download through
    // Running().
    TdtmFTPService service(book);
    try {
        return service.DownloadRates(folder, automatic, from);
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        return false;
    }
}

void RunFtpServiceUpdate() {
    try {
        TdtmFTPService service(nullptr);
        // Forced, so the dialog appears even when a valid choice is stored; the result matters
        // only through the settings it writes.
        service.ChooseConnection(true);
    } catch (const std::exception&) {
    }
}
