// The currency-rate download against an FTP server started on 127.0.0.1 for the test (pyftpdlib, anonymous
// login, a "currency/<year>" folder), with a scripted dialer for the dial road and the download's clock
// in the test's hands.
#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "exchange/comm/Dialer.h"
#include "exchange/comm/FtpService.h"
#include "exchange/comm/frmFTPSetup.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "refdata/rates/BookFixture.h"
#include "support/FormScript.h"
#include "support/ProgramWorkFolder.h"
#include "support/TreeTestSupport.h"
#include "ui/rates/frmGetVal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// An anonymous FTP server over a folder; perm "elr" lets the user in, through folders, list and read,
// "e" refuses the listing, an empty perm refuses the login.
class FtpPeer {
  public:
    FtpPeer(const QString& root, const QString& perm) {
        // The port has to be flushed at once: standard output is a pipe here, and serve_forever
        // does not return to let the buffer empty by itself.
        static const char* script = R"(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
a = DummyAuthorizer()
if sys.argv[2]:
    a.add_anonymous(sys.argv[1], perm=sys.argv[2])
FTPHandler.authorizer = a
s = FTPServer(('127.0.0.1', 0), FTPHandler)
print(s.address[1], flush=True)
s.serve_forever()
)";
        // With -c, Python puts "-c" itself in sys.argv[0], so the script finds the root folder in
        // argv[1] and the permissions in argv[2].
        process_.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromLatin1(script), root, perm});
        // The port is printed after the server socket is bound, so a client may connect as soon as
        // this wait ends.
        process_.waitForReadyRead(10000);
        port_ = process_.readLine().trimmed().toInt();
    }
    // The script has no end of its own, so it is killed, and the wait keeps the QProcess from
    // being destroyed while its child still runs.
    ~FtpPeer() {
        process_.kill();
        process_.waitForFinished();
    }
    QString host() const { return u"127.0.0.1:"_s + QString::number(port_); }

  private:
    QProcess process_;
    int port_ = 0;
};

// Dials by script: each dial plays its outcome (a state with its code, or an error) once the wait runs.
struct ScriptedDialer : TDialer {
    // One answer to a dial. With error set it goes to OnError and state is not used; otherwise it
    // goes to OnState.
    struct Outcome {
        int state = 0;
        int code = 0;
        QString message;
        bool error = false;
    };
    // The default entry has the name that chosen() writes for a dial-up connection, so a stored
    // choice is found among the entries until a test clears them.
    QStringList entries{u"Офис"_s};
    QStringList active;
    std::vector<Outcome> outcomes;
    int dials = 0;
    int hangUps = 0;
    // Counts the calls of ActiveConnections. Tests take 0 as the sign that a download was given up
    // before it looked for a connection.
    int asked = 0;

    QStringList Entries() override { return entries; }
    QStringList ActiveConnections() override {
        ++asked;
        return active;
    }
    bool StoredCredentials(const QString&, QString& user, QString& password) override {
        user = u"user"_s;
        password = u"secret"_s;
        return true;
    }
    // The number of dials so far picks the outcome, and the last outcome repeats: with two
    // outcomes, dials 0, 1 and 2 play outcomes 0, 1 and 1. An empty script plays a default
    // Outcome, a state event with state 0 and code 0.
    void Dial(const QString&, const QString&, const QString&, const TDialEvents& events) override {
        const Outcome o =
            outcomes.empty() ? Outcome{} : outcomes[std::min<size_t>(dials, outcomes.size() - 1)];
        ++dials;
        // The event comes from the event loop after Dial has returned, as a real dialer's would.
        // Both the outcome and the handlers are captured by value, since the local and the
        // reference are gone by then.
        QTimer::singleShot(0, [o, events] {
            if (o.error)
                events.OnError(o.code, o.message);
            else
                events.OnState(o.state, o.message, o.code);
        });
    }
    void HangUp() override { ++hangUps; }
};

rtl::DateTime day(int y, int m, int d) {
    return rtl::encodeDate(y, m, d);
}

// Gives each test its own work folder, a scripted dialer and a clock that moves when the download
// pauses. A test puts files under root(), starts an FtpPeer over it and writes the peer's address
// with chosen() before it downloads.
class FtpDownload : public ::testing::Test {
  protected:
    treetest::TempDir dir_;
    testsupport::ProgramWorkFolder work_{dir_};
    ScriptedDialer dialer_;
    // Taken before the constructor body puts the test's functions in place; the destructor puts it
    // back. work_ is built from dir_, so dir_ must stay declared first.
    TFtpServiceTime saved_ = FtpServiceTime();
    int64_t clock_ = 0;
    // Called at the end of each pause, after the clock has moved and the events have run. Tests
    // use it to watch the status label or to abort in the middle of a wait.
    std::function<void()> onPause_;

    FtpDownload() {
        SetDialer(&dialer_);
        booktest::makeBook(dir_.file("USERVAL.DBF"), {{u"840", u"ДОЛЛАР США"}});
        ratestest::makeRatesTable(dir_.path() + "/", {{"840", 1, 70.0, "20260301"}});
        // Today is fixed at 10 March 2026, from which the tests count their dates. The clock is
        // read from clock_, which nothing but the pause below moves forward.
        FtpServiceTime() = {[] { return day(2026, 3, 10); }, [this] { return clock_; },
                            [this](int ms) {
                                // The pause adds its length to the clock instead of sleeping, so a
                                // countdown of 14 seconds takes no real time. The events must run
                                // here, or the dialer's zero timer would not fire during the wait.
                                clock_ += ms;
                                vcl::processAllMessages();
                                if (onPause_)
                                    onPause_();
                            }};
    }
    // The dialer and the time functions are global and point into this fixture, so they must be
    // taken out before it is destroyed.
    ~FtpDownload() override {
        SetDialer(nullptr);
        FtpServiceTime() = saved_;
    }
    QString root(const QString& name = QString()) const { return dir_.folder() + u"/ftp/"_s + name; }
    // Makes the folders above the file too, so "currency/2026/X" needs no preparation. The bytes
    // are written without line-end translation.
    void put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(root(name)).path());
        QFile f(root(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // The file is opened anew at each call, so a test reads what the service has written to disk.
    win::IniFile ini() const { return win::IniFile(RealPath(ProgramDir + u"TALVIR.INI"_s)); }
    // A permanent connection to the server, chosen before.
    void chosen(const QString& host, const QString& dialUp = u"0"_s) {
        // For dialUp "1" the connection is "Офис", the dialer's default entry; for "0" its name is
        // empty. The host carries the port, which differs with each FtpPeer, so this must be
        // called again for every new server.
        win::IniFile i = ini();
        i.writeString(u"INTERNET"_s, u"DialUp"_s, dialUp);
        i.writeString(u"INTERNET"_s, u"Connection"_s, dialUp == u"1"_s ? u"Офис"_s : QString());
        i.writeString(u"INTERNET"_s, u"PassiveMode"_s, u"1"_s);
        i.writeString(u"INTERNET"_s, u"FtpHost"_s, host);
    }
    // Sorted by name, so the result can be compared with a fixed list.
    QStringList files(const QString& folder) const {
        return QDir(RealPath(folder)).entryList(QDir::Files, QDir::Name);
    }
};

TEST(RateFileDates, TheNameCarriesTheDayAndMonthAndTheYearGoesBackForADateFarAhead) {
    struct Case {
        const char* name;
        rtl::DateTime today;
        rtl::DateTime date;  // 0: no date
    };
    // VAL names carry day and month, ZKUR names the month alone, which stands for its first day.
    // Seen from 10 March 2026, 17 March is exactly 7 days ahead and keeps the year, while 18 March
    // is 8 days ahead and becomes 2025. In the same way December seen from 5 January 2026 falls in
    // 2025. 3102 would be 31 February, which does not exist, so the name is refused.
    const Case cases[] = {
        {"VAL0503.TXT", day(2026, 3, 10), day(2026, 3, 5)},
        {"val1703.txt", day(2026, 3, 10), day(2026, 3, 17)},
        {"VAL1803.TXT", day(2026, 3, 10), day(2025, 3, 18)},  // more than 7 days ahead
        {"ZKUR12.TXT", day(2026, 1, 5), day(2025, 12, 1)},
        {"ZKUR03.TXT", day(2026, 3, 10), day(2026, 3, 1)},
        {"VAL3102.TXT", day(2026, 3, 10), 0},
        {"VALXX03.TXT", day(2026, 3, 10), 0},
        {"README.TXT", day(2026, 3, 10), 0},
    };
    for (const Case& c : cases) {
        rtl::DateTime date = 0;
        const bool read = RateFileDate(QString::fromLatin1(c.name), c.today, date);
        // The date is compared only when the name was accepted; a refused name promises nothing
        // about it.
        EXPECT_EQ(read, c.date != 0) << c.name;
        if (read) {
            EXPECT_EQ(date, c.date) << c.name;
        }
    }
}

TEST_F(FtpDownload, KeepsTheDatedRateFilesFromTheStartDayAndFetchesThemByteForByte) {
    const QByteArray telegram("\x8a\xe3\xe0\xe1\r\n1 840 \0 66,5\r\n", 22);
    // With a start of 1 March 2026, two files qualify: 5 March, and ZKUR03, whose date is the
    // start day itself. The others each fail for one reason: 28 February is too early, .DOC is the
    // wrong extension, README has no date, and the last lies in another year's folder.
    put(u"currency/2026/VAL0503.TXT"_s, telegram);
    put(u"currency/2026/ZKUR03.TXT"_s, "z");
    put(u"currency/2026/VAL2802.TXT"_s, "before the start");
    put(u"currency/2026/VAL0603.DOC"_s, "not a telegram");
    put(u"currency/2026/README.TXT"_s, "no date");
    put(u"currency/2025/VAL0503.TXT"_s, "last year");
    FtpPeer peer(root(), u"elr"_s);
    chosen(peer.host());
    TfrmGetVal book;
    QString folder;
    rtl::DateTime from = day(2026, 3, 1);
    // An old log is removed first, so the lines checked below come from this download.
    QFile::remove(ProgramLogFileName());
    ModeFlags |= mfTracing;
    {
        TdtmFTPService service(&book);
        ASSERT_TRUE(service.DownloadRates(folder, true, from));
    }
    // The complement is computed as an int, so it is cast back to the byte that the flags are kept
    // in.
    ModeFlags &= uint8_t(~mfTracing);
    QFile logFile(ProgramLogFileName());
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = win::toQString(logFile.readAll().toStdString(), win::CodePage::Cp1251);
    EXPECT_TRUE(log.contains(u"ftp connect: HostName='"_s + peer.host() +
                             u"'; UserName='anonymous'; Passive=True"_s));
    // A missing "получен" line fails here as well: indexOf would give -1, and no position is less
    // than that.
    EXPECT_LT(log.indexOf(u"Запрос файла VAL0503.TXT"_s), log.indexOf(u"Файл VAL0503.TXT получен"_s));
    EXPECT_FALSE(log.contains(u"plumo"_s));
    logFile.close();
    QFile::remove(ProgramLogFileName());
    EXPECT_TRUE(QDir(RealPath(folder)).dirName().startsWith(u"FN~"_s));
    EXPECT_EQ(files(folder), (QStringList{u"VAL0503.TXT"_s, u"ZKUR03.TXT"_s}));
    QFile got(RealPath(folder) + u"/VAL0503.TXT"_s);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), telegram);
    EXPECT_TRUE(book.lblStatus->text().startsWith(u"Файл "_s)) << book.lblStatus->text().toStdString();
    EXPECT_TRUE(book.lblStatus->text().endsWith(u" получен"_s));
    // DialUp is "0", so the download must neither dial nor hang up a line it did not open.
    EXPECT_EQ(dialer_.dials, 0);
    EXPECT_EQ(dialer_.hangUps, 0);
    // The folder with the fetched files is handed over to the caller, who has to remove it.
    QDir(RealPath(folder)).removeRecursively();
}

TEST_F(FtpDownload, AStartDateMoreThanTwoDaysAheadContactsNothing) {
    QString folder;
    // Today is 10 March, so 13 March is three days ahead, one past the limit.
    rtl::DateTime from = day(2026, 3, 13);
    rtl::ScriptedQuestioner answers;
    EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, true));
    EXPECT_EQ(dialer_.asked, 0);
    EXPECT_TRUE(answers.questions().empty());
    // Even the settings file is not created, so the refusal comes before any connection is chosen.
    EXPECT_FALSE(QFile::exists(RealPath(ProgramDir + u"TALVIR.INI"_s)));
}

TEST_F(FtpDownload, TheDateDialogProposesTheNextDayAndStartsTheDayBeforeTheChosenOne) {
    form_script::FormScript script;
    QString proposed;
    // Two dialogs are scripted in order: this one reads the proposal and cancels, the next one
    // enters 14.03.2026 and accepts.
    script.step({{}, {}, u"Отмена"_s, false, [&](QDialog& d) {
                     proposed = d.windowTitle() + u" "_s + d.findChild<QLineEdit*>(u"edDate"_s)->text();
                     d.reject();
                 }});
    script.fill({{u"edDate"_s, u"14.03.2026"_s}});
    QString folder;
    rtl::DateTime from = day(2026, 3, 4);
    EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, false));
    EXPECT_EQ(proposed, u"Запрос валюты, начиная с: 05.03.2026"_s);
    // Cancelling leaves the caller's date as it was, although the dialog proposed 5 March.
    EXPECT_EQ(from, day(2026, 3, 4));
    // 14 March less one lies three days ahead: nothing is contacted.
    EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, false));
    EXPECT_EQ(from, day(2026, 3, 13));
    EXPECT_EQ(dialer_.asked, 0);
}

TEST_F(FtpDownload, FailuresAreShownAndTheListingFileGoes) {
    put(u"currency/2025/VAL0503.TXT"_s, "last year only");
    put(u"other/2026/VAL0503.TXT"_s, "x");
    struct Case {
        QString perm;
        QString year;
        QString text;
    };
    // The folder for 2026 exists, so the case with perm "e" gets past the change of folder and
    // fails at the listing. No folder is made for 2027, so that case fails one step earlier.
    put(u"currency/2026/VAL0503.TXT"_s, "x");
    const std::vector<Case> cases{
        {u"elr"_s, u"2027"_s, u"Ошибка перехода на каталог currency/2027\r"_s},
        {u"e"_s, u"2026"_s, u"Ошибка получения списка файлов на FTP\r"_s},
        {QString(), u"2026"_s, QString()},
    };
    // Counts the listing files in the shared temporary folder. The count is compared with the one
    // before the test, since others may already lie there.
    const auto listings = [] {
        return QDir(QDir::tempPath()).entryList({u"FTPLIST*"_s}, QDir::Files).size();
    };
    const auto before = listings();
    for (const Case& c : cases) {
        FtpPeer peer(root(), c.perm);
        chosen(peer.host());
        const int year = c.year.toInt();
        // Today and the start date move to the case's year together, so the download looks in that
        // year's folder and the start is not refused as too far ahead.
        FtpServiceTime().Today = [year] { return day(year, 3, 10); };
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        QString folder;
        rtl::DateTime from = day(year, 3, 1);
        EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, true)) << c.text.toStdString();
        ASSERT_EQ(answers.questions().size(), 1u);
        const QString text = answers.questions()[0].text;
        EXPECT_EQ(answers.questions()[0].kind, rtl::DlgKind::Error);
        if (c.text.isEmpty())
            EXPECT_FALSE(text.isEmpty());  // the client's own words for the refused login
        else
            EXPECT_TRUE(text.startsWith(c.text) && text.size() > c.text.size()) << text.toStdString();
        // A failed download hands no folder to the caller, so there is nothing to remove.
        EXPECT_TRUE(folder.isEmpty());
    }
    EXPECT_EQ(listings(), before);
}

TEST_F(FtpDownload, TheChoiceIsAskedUntilMadeAndWrittenWithItsFiveKeys) {
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form_script::FormScript script;
    QString caption;
    QStringList items;
    // Row 0 is the permanent connection and the dialer's entries follow it, so row 1 is "Офис".
    // With nothing stored yet, row 0 is selected.
    script.step({{}, {}, {}, false, [&](QDialog& d) {
                     auto& f = static_cast<TfrmFTPSetup&>(d);
                     caption = f.windowTitle();
                     for (int i = 0; i < f.lbConnections->count(); ++i)
                         items << f.lbConnections->item(i)->text();
                     EXPECT_EQ(f.lbConnections->currentRow(), 0);
                     f.lbConnections->setCurrentRow(1);
                     f.cbProxy->click();
                     EXPECT_TRUE(f.edProxy->isEnabled());
                     f.edProxy->setText(u"proxy.local"_s);
                     // Three clicks in all leave the box checked, which is why ViaProxy is "1"
                     // below. It is switched on twice, yet one warning is expected.
                     f.cbProxy->click();
                     f.cbProxy->click();
                     f.cbPassive->setChecked(true);
                     f.btnOK->click();
                 }});
    TdtmFTPService service(nullptr);
    ASSERT_TRUE(service.ChooseConnection(false));
    EXPECT_EQ(caption, u"Выберите соединение для связи с ИНТЕРНЕТ"_s);
    EXPECT_EQ(items, (QStringList{u"Постоянное подключение"_s, u"Офис"_s}));
    // The proxy warning comes once a run.
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Работа через прокси-сервер еще не реализована.\rИзвините..."_s);
    const win::IniFile i = ini();
    EXPECT_EQ(i.readString(u"INTERNET"_s, u"DialUp"_s, {}), u"1"_s);
    EXPECT_EQ(i.readString(u"INTERNET"_s, u"Connection"_s, {}), u"Офис"_s);
    EXPECT_EQ(i.readString(u"INTERNET"_s, u"ViaProxy"_s, {}), u"1"_s);
    EXPECT_EQ(i.readString(u"INTERNET"_s, u"ProxyName"_s, {}), u"proxy.local"_s);
    EXPECT_EQ(i.readString(u"INTERNET"_s, u"PassiveMode"_s, {}), u"1"_s);
    // Made: not asked again, until its entry is gone.
    EXPECT_TRUE(service.ChooseConnection(false));
    // The stored name "Офис" no longer matches an entry, so the dialog comes back, and cancelling
    // it means no connection.
    dialer_.entries.clear();
    script.press(u"Cancel"_s);
    EXPECT_FALSE(service.ChooseConnection(false));
}

TEST_F(FtpDownload, NothingChosenAndNothingActiveMeansNoAccess) {
    form_script::FormScript script;
    // No settings were written, so the choice is asked for, and the dialer reports no active
    // connection to fall back on.
    script.press(u"Cancel"_s);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    QString folder;
    rtl::DateTime from = day(2026, 3, 1);
    EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, true));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Не настроен доступ в ИНТЕРНЕТ; получение валюты невозможно"_s);
}

TEST_F(FtpDownload, ABusyLineIsRedialledAfterFourteenSecondsAndHungUpAtTheEnd) {
    put(u"currency/2026/VAL0503.TXT"_s, "rates");
    FtpPeer peer(root(), u"elr"_s);
    chosen(peer.host(), u"1"_s);
    // The same code reaches the download by two roads in this test: here through OnError, further
    // down through OnState.
    dialer_.outcomes = {{0, kDialLineBusy, u"busy"_s, true}, {kDialConnected, 0, u"Подключено"_s, false}};
    TfrmGetVal book;
    QStringList counts;
    // The label may show the same text over several pauses, so a text is kept only when it differs
    // from the last one.
    onPause_ = [&] {
        const QString t = book.lblStatus->text();
        if (t.contains(u"Перезвон"_s) && (counts.isEmpty() || counts.last() != t))
            counts << t;
    };
    rtl::ScriptedQuestioner answers;
    QString folder;
    rtl::DateTime from = day(2026, 3, 1);
    // A busy line comes as an error event, which ends the dial with its message ...
    answers.answer(rtl::mrOk);
    EXPECT_FALSE(DownloadCurrencyFiles(&book, folder, from, true));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Не удалось установить соединение\rbusy\r(Код ошибки - 676)"_s);
    EXPECT_EQ(dialer_.hangUps, 1);
    // ... a state event with the code counts down and dials again.
    dialer_ = ScriptedDialer{};
    dialer_.outcomes = {{2, kDialLineBusy, u"Линия занята"_s, false},
                        {kDialConnected, 0, u"Подключено"_s, false}};
    EXPECT_TRUE(DownloadCurrencyFiles(&book, folder, from, true));
    EXPECT_EQ(dialer_.dials, 2);
    EXPECT_EQ(dialer_.hangUps, 2);
    // One text for each second from 14 down to 1; the second dial then connects.
    ASSERT_EQ(counts.size(), 14);
    EXPECT_EQ(counts.first(), u"Линия занята\rПерезвон через 14 сек."_s);
    EXPECT_EQ(counts.last(), u"Линия занята\rПерезвон через 1 сек."_s);
    EXPECT_EQ(files(folder), QStringList{u"VAL0503.TXT"_s});
    QDir(RealPath(folder)).removeRecursively();
}

TEST_F(FtpDownload, AbortsAndOtherOwnersEndTheDialWithoutAMessage) {
    // Nothing needs to listen at this address, because no dial in this test connects.
    chosen(u"127.0.0.1:1"_s, u"1"_s);
    // The single outcome repeats for every dial, so the line would stay busy for as long as the
    // download kept redialling.
    dialer_.outcomes = {{2, kDialLineBusy, u"busy"_s, false}};
    rtl::ScriptedQuestioner answers;
    QString folder;
    rtl::DateTime from = day(2026, 3, 1);
    // Not the rate window's module: a busy line ends the dialling at once.
    EXPECT_FALSE(DownloadCurrencyFiles(nullptr, folder, from, true));
    EXPECT_EQ(dialer_.dials, 1);
    // The rate window's abort during the count.
    TfrmGetVal book;
    // The test holds no service of its own, so it reaches the one at work through Running(). The
    // abort comes with 10 seconds left, before a redial, so the total of dials rises by just one
    // to 2.
    onPause_ = [&] {
        if (book.lblStatus->text().endsWith(u"10 сек."_s))
            TdtmFTPService::Running()->Cancel();
    };
    EXPECT_FALSE(DownloadCurrencyFiles(&book, folder, from, true));
    EXPECT_EQ(dialer_.dials, 2);
    EXPECT_TRUE(answers.questions().empty());
    // The total over both runs, each of which dialled once.
    EXPECT_EQ(dialer_.hangUps, 4);
    // The abort while the dial waits.
    dialer_.outcomes = {{1, 0, u"Набор номера"_s, false}};
    // State 1 with code 0 is neither a connection nor a failure, so the dial goes on waiting until
    // the first pause aborts it. Unlike the two runs above, this abort is told to the user.
    onPause_ = [&] { TdtmFTPService::Running()->Cancel(); };
    answers.answer(rtl::mrOk);
    EXPECT_FALSE(DownloadCurrencyFiles(&book, folder, from, true));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Соединение прервано"_s);
}

}  // namespace
