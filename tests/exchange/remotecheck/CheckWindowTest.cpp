#include "exchange/remotecheck/frmRemoteDeclChecking.h"

#include "core/base/ProgramPaths.h"
#include "exchange/remotecheck/Environment.h"
#include "exchange/remotecheck/ParamNames.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TestCertificates.h"

#include "CheckServer.h"
#include "TestText.h"
#include "TestZip.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rctest;

namespace {

// The length is given because the text holds zero bytes: taken as a plain C string it would end
// after the first 4 bytes instead of 22.
const QByteArray kDecl("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

// Empty lines are kept, so the blank lines the window logs can be compared too. An empty box gives
// one empty string, not an empty list.
QStringList lines(const QPlainTextEdit* box) {
    return box->toPlainText().split(u'\n');
}

class CheckWindow : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the server already has its port when
    // remote.ini is written. ProgramDir has to be set before remoteIni, which writes into that
    // folder.
    CheckWindow() : savedProgramDir_(ProgramDir) {
        QDir root(QString::fromStdString(dir_.path()));
        for (const char* folder : {"prog", "copy", "result"})
            root.mkpath(QString::fromLatin1(folder));
        ProgramDir = StoredFolder(path("prog"));
        QFile decl(path("copy/DECL.ZIP"));
        decl.open(QIODevice::WriteOnly);
        decl.write(kDecl);
        decl.close();
        remoteIni({{"Connection", "host", "127.0.0.1"},
                   {"Connection", "port", QString::number(server.port())},
                   {"Connection", "resource", "/rmi/check.php"},
                   {"Connection", "ssl", "0"},
                   {"Connection", "login", "user"},
                   {"Connection", "password", "secret"},
                   {"Declarant", "declarant", "Иванов"}});
        fill(env);
    }
    // ProgramDir is a global, so a test that left it changed would point later tests of the same
    // process at a deleted folder.
    ~CheckWindow() override { ProgramDir = savedProgramDir_; }

    QString path(const QString& name) const { return QString::fromStdString(dir_.path()) + u'/' + name; }
    struct Key {
        const char* section;
        const char* key;
        QString value;
    };
    // Replaces the settings as a whole. The old file is removed first, so a key that is not in the
    // list is really absent: after a call with the host alone, the login and password written by
    // the constructor are gone.
    void remoteIni(const std::vector<Key>& keys) {
        QFile::remove(path("prog/remote.ini"));
        win::IniFile ini(ProgramDir + QStringLiteral("remote.ini"));
        for (const Key& k : keys)
            ini.writeString(QString::fromLatin1(k.section), QString::fromLatin1(k.key), k.value);
    }
    // What the viewer hands over, and a clock whose pauses cost no time and count the window's seconds.
    void fill(TEnvironment& e) {
        e.SetText(rcparam::DdeclArchNum, QStringLiteral("42"));
        e.SetText(rcparam::DdeclDate, QStringLiteral("05.03.2024"));
        e.SetText(rcparam::DdeclCustoms, QStringLiteral("10005000"));
        e.SetText(rcparam::DdeclFkn14, QStringLiteral("1"));
        e.SetText(rcparam::DdeclFkn54, QStringLiteral("2"));
        e.SetText(rcparam::DpathDECL, StoredFolder(path("copy")));
        e.SetText(rcparam::DpathDIZOV, StoredFolder(path("result")));
        e.SetText(rcparam::Pversion, QStringLiteral("3"));
        // The clock is a pair: one function tells the time, the other stands for a pause. A pause
        // moves the time on by 1000 and ticks the window's seconds counter by hand. The window is
        // looked up at each pause, because fill runs before the test has made it, and a test may
        // replace it later.
        e.SetPauseClock({[this] { return now_; },
                         [this] {
                             now_ += 1000;
                             if (window)
                                 window->SecondsTimerTimer();
                         }});
    }
    // Shows the window over the environment; the start timer fires at once, then the test looks at the
    // finished window and closes it (or lets the closing timer do it).
    void check(TEnvironment& e, std::function<void(TfrmRemoteDeclChecking&)> look, bool closesItself) {
        // The window is kept in the member and not in a local, because the pause clock ticks
        // whatever window the member holds.
        window = std::make_unique<TfrmRemoteDeclChecking>(e);
        form_script::FormScript user;
        // The step is only stored here and runs inside Execute below, so what it captures by
        // reference is still alive then.
        user.act([&](QDialog&) {
            window->StartTimerTimer();
            look(*window);
            // An active closing timer is how the window shows that it will go away by itself. Its
            // handler is then called directly, which spares the test the wait.
            EXPECT_EQ(window->tmClose->isActive(), closesItself);
            if (closesItself)
                window->CloseTimerTimer();
            else
                window->close();
        });
        window->Execute();
        // Execute returning is not enough: the window must also be hidden, whichever way it was
        // closed.
        EXPECT_FALSE(window->isVisible());
    }
    QStringList log() const { return lines(window->memLog); }

    testsupport::OwnConfigFolder config_;
    testsupport::TempDir dir_;
    QString savedProgramDir_;
    CheckServer server;
    TEnvironment env;
    // The time the environment sees, in milliseconds. Nothing but the pause function moves it.
    qint64 now_ = 0;
    // Declared last so that it is destroyed first, while the environment and the server it worked
    // with still exist.
    std::unique_ptr<TfrmRemoteDeclChecking> window;
};

const QString kReport = QStringLiteral("===================== ОТЧЁТ =====================");

}  // namespace

// The shortest successful exchange: the server answers the first packet with DISCONNECT, so one
// request is enough to reach the report.
TEST_F(CheckWindow, SetsTheRunsParametersInOrderAndReportsASuccess) {
    server.on("CONNECT", word("DISCONNECT"));
    check(
        env,
        [&](TfrmRemoteDeclChecking& w) {
            // The tail is compared, not the entire log, so the progress lines before the report
            // are free to change.
            EXPECT_EQ(lines(w.memLog).mid(lines(w.memLog).size() - 4),
                      QStringList({"", "", kReport, "Проверка декларации завершилась успешно!"}));
            EXPECT_FALSE(w.btnCancel->isEnabled());
            EXPECT_FALSE(w.btnSettings->isEnabled());
            EXPECT_TRUE(w.Finished());
        },
        true);
    const QStringList names = env.Parameters().Names();
    // The list is cut at Ddecl because fill has already put its own parameters in front. From
    // there on the names must come in the order in which the window sets them.
    EXPECT_EQ(names.mid(names.indexOf("Ddecl")),
              QStringList({"Ddecl", "Imethod", "Iresource", "IuseSSL", "Ihost", "Iport", "Ilogin",
                           "Ipassword", "Dpassword", "Dlogin", "Derror", "Pdeclarant", "Iproxy", "IproxyPort",
                           "Isession", "IreturnedSession", "DcurDate"}));
    EXPECT_EQ(env.Parameters().Find("Ddecl")->Stream(), kDecl);
    EXPECT_EQ(env.Text("Imethod"), QStringLiteral("POST"));
    EXPECT_EQ(env.Text("Iresource"), QStringLiteral("/rmi/check.php"));
    EXPECT_EQ(env.Text("Pdeclarant"), QStringLiteral("Иванов"));
    EXPECT_EQ(env.Text("Iproxy"), QString());
    // remote.ini has no proxy keys here: the missing host reads as an empty text and the missing
    // port as 0.
    EXPECT_EQ(env.Text("IproxyPort"), QStringLiteral("0"));
    EXPECT_EQ(env.Text("DcurDate"), QDate::currentDate().toString("dd.MM.yyyy"));
    // The plain password of the file logs in.
    ASSERT_EQ(server.received().size(), 1u);
    // The session joins today's date, the login and the password with underscores, so it ends in
    // "_user_secret". The declaration's own date, 05.03.2024, takes no part in it.
    EXPECT_EQ(server.received()[0].session, env.Text("DcurDate") + QStringLiteral("_user_secret"));
}

TEST_F(CheckWindow, MissingKeysReadEmptyAndPortsZero) {
    remoteIni({{"Connection", "host", "127.0.0.1"}});
    window = std::make_unique<TfrmRemoteDeclChecking>(env);
    form_script::FormScript user;
    // The values are checked before StartTimerTimer is called: the settings are read while the
    // window is being shown, not when the check starts.
    user.act([&](QDialog&) {
        for (const char* name :
             {"Iresource", "Ilogin", "Ipassword", "Dlogin", "Dpassword", "Pdeclarant", "Iproxy"})
            EXPECT_EQ(env.Text(QString::fromLatin1(name)), QString()) << name;
        for (const char* name : {"Iport", "IproxyPort", "IuseSSL"})
            EXPECT_EQ(env.Text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
        // Cancelled before it began: nothing is sent.
        window->btnCancel->click();
        // The start still comes after the cancel, as it would from the timer, and has to notice
        // that the run was cancelled.
        window->StartTimerTimer();
        window->close();
    });
    window->Execute();
    EXPECT_TRUE(server.received().empty());
}

// Both failures leave Execute as exceptions of different types, ERemoteCheck for the archive and
// ConvertError for the port, so a caller has to be ready for either.
TEST_F(CheckWindow, AMissingArchiveOrABadPortFailsWhileShowingAndSendsNothing) {
    QFile::remove(path("copy/DECL.ZIP"));
    window = std::make_unique<TfrmRemoteDeclChecking>(env);
    EXPECT_THROW(window->Execute(), ERemoteCheck);
    EXPECT_FALSE(window->isVisible());

    QFile decl(path("copy/DECL.ZIP"));
    decl.open(QIODevice::WriteOnly);
    // Opening and closing leaves an empty file. That gets past the reading of the archive, so the
    // port, whose text ends in a letter o, is the one thing left to fail.
    decl.close();
    remoteIni({{"Connection", "host", "127.0.0.1"}, {"Connection", "port", "8o"}});
    // A new environment, so that nothing the failed window has set is carried into the second
    // attempt.
    TEnvironment other;
    fill(other);
    window = std::make_unique<TfrmRemoteDeclChecking>(other);
    EXPECT_THROW(window->Execute(), rtl::ConvertError);
    EXPECT_TRUE(server.received().empty());
}

// Each row scripts one exchange and names the last log lines it must end in. The warnings row
// shows that a warningInfo parameter counts even when its value is empty, and that a check
// completed with warnings is not a success: the window stays open.
TEST_F(CheckWindow, ReportsWhatTheRunCameTo) {
    const std::string zipPath = path("made.zip").toStdString();
    const QByteArray zip = makeZip(zipPath, {{"REZULT.DBF", "dbf", -1, 0}, {"ERRORS.DBF", "err", -1, 0}});
    // The length of tail sets how many log lines are compared. The success flag decides two things
    // at once: whether the window closes by itself and whether the settings button stays disabled.
    const struct {
        const char* what;
        std::vector<std::pair<QString, Reply>> script;
        bool textInTheWay;
        QStringList tail;
        bool success;
    } cases[] = {
        {"critical",
         {{"CONNECT", word("HELLO")}},
         false,
         {"Не удалось проверить декларацию, поскольку в процессе проверки декларации возникли критические "
          "ошибки"},
         false},
        {"no result",
         {{"CONNECT", word("READY")},
          {"CHECK", word("NO_RESULT", {{"desc", cp1251("Нет связи")}})},
          {"END", word("DISCONNECT")}},
         false,
         {"Декларация НЕ БЫЛА ПРОВЕРЕНА", "Причина: Нет связи"},
         false},
        {"archive only",
         {{"CONNECT", word("READY")},
          {"CHECK", word("RESULT", {{"resultZIP", zip}})},
          {"END", word("DISCONNECT")}},
         false,
         {"Проверка декларации завершилась успешно!"},
         true},
        {"a file that cannot be saved",
         {{"CONNECT", word("READY")},
          {"CHECK", word("RESULT", {{"resultTXT", "text"}, {"resultZIP", zip}})},
          {"END", word("DISCONNECT")}},
         true,
         {"Возникли проблемы при сохранении файла " + StoredFolder(path("result")) + "REZULT.TXT"},
         false},
        {"warnings",
         {{"CONNECT", word("READY", {{"warningInfo", ""}})},
          {"CHECK", word("RESULT", {{"resultTXT", "text"}})},
          {"END", word("DISCONNECT")}},
         false,
         {"Проверка декларации завершена с предупредительными сообщениями !"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each row, otherwise files unpacked by an earlier row would
        // satisfy the checks of a later one.
        QDir(path("result")).removeRecursively();
        QDir().mkpath(path("result"));
        // A folder under the file's own name makes the text impossible to save, without relying on
        // access rights.
        if (c.textInTheWay)
            QDir().mkpath(path("result/REZULT.TXT"));
        // Each row needs its own server, because answers to the same word queue up and the last
        // one is repeated. On a shared server HELLO from the first row would still be first in
        // line for CONNECT in the second.
        CheckServer one;
        for (const auto& [command, reply] : c.script)
            one.on(command, reply);
        // The new server listens on its own port, so the settings are written again for each row.
        remoteIni({{"Connection", "host", "127.0.0.1"}, {"Connection", "port", QString::number(one.port())}});
        TEnvironment e;
        fill(e);
        check(
            e,
            [&](TfrmRemoteDeclChecking& w) {
                const QStringList all = lines(w.memLog);
                EXPECT_EQ(all.mid(all.size() - c.tail.size()), c.tail);
                EXPECT_EQ(w.btnSettings->isEnabled(), !c.success);
                EXPECT_FALSE(w.btnCancel->isEnabled());
            },
            c.success);
        // The archive is unpacked even when the text before it could not be saved, and the archive
        // itself does not stay in the folder.
        if (QString(c.what) == "archive only" || c.textInTheWay) {
            EXPECT_TRUE(QFileInfo::exists(path("result/REZULT.DBF")));
            EXPECT_TRUE(QFileInfo::exists(path("result/ERRORS.DBF")));
            EXPECT_FALSE(QFileInfo::exists(path("result/REZULT.ZIP")));
        }
        // Checked for this row alone: in the row with the folder in the way the path exists by
        // design.
        if (QString(c.what) == "archive only") {
            EXPECT_FALSE(QFileInfo::exists(path("result/REZULT.TXT")));
        }
    }
}

// Of the four entries two are unpacked, one of them with a lower-case name. The other two are
// skipped with a log line each, and skipping them does not spoil the success of the run.
TEST_F(CheckWindow, AnAnswerUnpacksOnlyItsOwnFilesAndNamesTheOthers) {
    // The results folder may be the work folder with its settings.
    QFile ini(path("result/TALVIR.INI"));
    // This file stands in the results folder beforehand, so an entry of the same name in the
    // archive would overwrite it if it were unpacked.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]");
    ini.close();
    const QByteArray zip = makeZip(path("made.zip").toStdString(), {{"ERRORS.DBF", "err", -1, 0},
                                                                    {"errors.fpt", "memo", -1, 0},
                                                                    {"TALVIR.INI", "[Taken]", -1, 0},
                                                                    {"DBF/USERVAL.DBF", "v", -1, 0}});
    server.on("CONNECT", word("READY"));
    server.on("CHECK", word("RESULT", {{"resultZIP", zip}}));
    server.on("END", word("DISCONNECT"));
    check(
        env,
        [&](TfrmRemoteDeclChecking&) {
            const QStringList all = log();
            EXPECT_EQ(all.last(), QStringLiteral("Проверка декларации завершилась успешно!"));
            EXPECT_TRUE(
                all.contains(QStringLiteral("Файл TALVIR.INI архива ответа REZULT.ZIP не распакован")));
            EXPECT_TRUE(
                all.contains(QStringLiteral("Файл DBF/USERVAL.DBF архива ответа REZULT.ZIP не распакован")));
        },
        true);
    EXPECT_TRUE(QFileInfo::exists(path("result/ERRORS.DBF")));
    EXPECT_TRUE(QFileInfo::exists(path("result/errors.fpt")));
    // The refused entry sits in a subfolder, and not even that subfolder may be created.
    EXPECT_FALSE(QFileInfo::exists(path("result/DBF")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The old content proves that the file was left alone: the archive's entry would have made it
    // "[Taken]".
    EXPECT_EQ(ini.readAll(), "[Main]");
}

TEST_F(CheckWindow, ClosingWaitsForTheEndAndCancelAndSettingsServeTheUser) {
    // The last answer to a word is repeated, so REQUEST gets CHECKING for as long as it is asked.
    // Without the cancel below the server would never bring the run to an end.
    server.on("CONNECT", word("READY")).on("CHECK", word("CHECKING")).on("REQUEST", word("CHECKING"));
    window = std::make_unique<TfrmRemoteDeclChecking>(env);
    rtl::ScriptedQuestioner questions;
    form_script::FormScript user;
    int pauses = 0;
    // Takes the place of the clock set by fill, because this test has to count the pauses and act
    // in the middle of one.
    env.SetPauseClock({[this] { return now_; },
                       [&] {
                           now_ += 1000;
                           window->SecondsTimerTimer();
                           // The user presses "Отмена" twice in the second pause.
                           if (++pauses == 7) {
                               window->btnCancel->click();
                               window->btnCancel->click();
                           }
                       }});
    user.act([&](QDialog&) {
            // Before the run is finished neither way out may work: close stands for the window's
            // close button, reject for the Escape key.
            window->close();
            // Called through the base class. The method is virtual, so the window's own handling
            // runs all the same.
            static_cast<QDialog*>(window.get())->reject();
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->btnSettings->isEnabled());
            window->StartTimerTimer();
            // The cancel came at the seventh tick of one second and no tick followed it, so the
            // label stands at 7.
            EXPECT_EQ(window->lblSeconds->text(), QStringLiteral("7 с"));
            EXPECT_TRUE(
                log().contains(QStringLiteral("ОПЕРАЦИЯ УДАЛЁННОЙ ПРОВЕРКИ ГТД ПРЕРВАНА ПОЛЬЗОВАТЕЛЕМ !")));
            EXPECT_FALSE(window->btnCancel->isEnabled());
            ASSERT_TRUE(window->btnSettings->isEnabled());
            // The click opens a second dialog and does not return until it is closed. The next
            // step of the script, pressing "Отмена", does that.
            window->btnSettings->click();
        })
        .press(QStringLiteral("Отмена"))
        .act([&](QDialog&) { window->close(); });
    window->Execute();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].title, QStringLiteral("Настройки удалённой проверки ГТД..."));
    // After the cancel nothing more goes to the server, not even the END that closes a completed
    // exchange.
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "CHECK", "REQUEST"}));
}

namespace {

// An environment whose run fails at once with an exception that is not an ERemoteCheck, so the
// window cannot rely on its own error type.
class ThrowingEnvironment : public TEnvironment {
  public:
    void Run() override { throw std::runtime_error("broken"); }
};

}  // namespace

// The exception must stay inside StartTimerTimer. The window then counts as finished, which is
// what lets the user close it, and it does not close by itself.
TEST_F(CheckWindow, AFailureOfTheStartLeavesAWindowThatCanBeClosed) {
    ThrowingEnvironment broken;
    fill(broken);
    check(
        broken,
        [](TfrmRemoteDeclChecking& w) {
            EXPECT_TRUE(w.Finished());
            EXPECT_TRUE(w.btnSettings->isEnabled());
        },
        false);
}

TEST_F(CheckWindow, AnUntrustedServerIsShownAndCanBeTrustedForTheNextCheck) {
    testsupport::TestPki pki(dir_.path());
    // The certificate is signed by the authority of this test, which nothing trusts yet.
    CheckServer secure(pki.signedServer("check"));
    secure.on("CONNECT", word("DISCONNECT"));
    remoteIni({{"Connection", "host", "127.0.0.1"},
               {"Connection", "port", QString::number(secure.port())},
               {"Connection", "ssl", "1"}});
    window = std::make_unique<TfrmRemoteDeclChecking>(env);
    form_script::FormScript user;
    // The first step stays inside StartTimerTimer while the certificate dialog is open. The second
    // step gets that dialog, and the third gets the check window again.
    user.act([&](QDialog&) { window->StartTimerTimer(); })
        .act([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmServerCertificate"));
            EXPECT_EQ(d.findChild<QLabel*>("lblSubject")->text(),
                      QStringLiteral("O = Talv test, CN = check"));
            // A SHA-256 fingerprint has 32 bytes: 64 hexadecimal digits and 31 separators between
            // the pairs make 95 characters.
            EXPECT_EQ(d.findChild<QLabel*>("lblSha256")->text().size(), 95);
            d.findChild<QPushButton*>("btnTrust")->click();
        })
        .act([&](QDialog&) { window->close(); });
    window->Execute();
    const QStringList all = log();
    EXPECT_TRUE(all.filter(QStringLiteral("ERROR_INTERNET_INVALID_CA")).size() == 1) << show(all.join(u'\n'));
    const qsizetype at = all.indexOf(QStringLiteral("Попытка добавления сертификата..."));
    // Both a missing line (-1) and a line with nothing before it (0) must stop the test here,
    // since the comparison below starts one line earlier.
    ASSERT_GE(at, 1);
    EXPECT_EQ(
        all.mid(at - 1, 5),
        QStringList(
            {"", "Попытка добавления сертификата...",
             "для добавления сертификата выберите ПРОСМОТР СЕРТИФИКАТА -> УСТАНОВИТЬ СЕРТИФИКАТ... ", "",
             "Возможно, было осуществлено добавление сертификата. В случае его добавления данная ошибка "
             "не будет повторяться."}));
    // Trusting the certificate does not repeat the request in the same run, so the server has seen
    // no packet so far.
    EXPECT_TRUE(secure.received().empty());

    // Both the environment and the window are new here, so the trust given above must be kept
    // outside them.
    TEnvironment again;
    fill(again);
    check(
        again, [](TfrmRemoteDeclChecking&) {}, true);
    EXPECT_EQ(secure.commands(), QStringList({"CONNECT"}));
}
