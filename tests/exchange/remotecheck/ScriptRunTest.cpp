/*
 * Runs the whole check script against a local server with scripted answers and compares what was
 * sent, logged and left in the environment. The fixture fills the environment as the application
 * would, catches the output lines in lists and replaces the pause clock, so waiting takes no real
 * time. A test scripts the server first and then calls run(), which sets the environment up and
 * goes through the steps that the answers select. The history string records those steps, and a
 * failure shows as a condition in the environment.
 */
#include "exchange/remotecheck/Commands.h"
#include "exchange/remotecheck/ParamNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"

#include "CheckServer.h"
#include "TestText.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rctest;

namespace {

// Heading and message form one log entry, so tests look for both together in log.last().
const QString kCritical = QStringLiteral("============== КРИТИЧЕСКАЯ ОШИБКА ===============\r\n");
const QString kMismatch = QStringLiteral(
    "отправленный идентификатор сессии не совпадает с полученным, возможно возникновение ошибки в результате "
    "обмена данными.");
// The length is explicit because of the zero bytes inside, and 12 also takes in the zero that
// closes the literal. The CR LF pairs check that binary data passes through the line-based layout
// whole.
const QByteArray kZip("PK\x03\x04\0\0\r\n\x1a\r\n", 12);

// Holds one server and one environment per test. A test that runs several cases reuses the
// environment, so it has to point Iport at each new server and clear the lists it compares.
class ScriptRun : public ::testing::Test {
  protected:
    ScriptRun() {
        // What the viewer hands over, then what the check window sets.
        for (const auto& [name, value] :
             std::initializer_list<std::pair<QString, QString>>{{rcparam::DdeclArchNum, "42"},
                                                                {rcparam::DdeclDate, "05.03.2024"},
                                                                {rcparam::DdeclCustoms, "10005000"},
                                                                {rcparam::DdeclFkn14, "1234567890"},
                                                                {rcparam::DdeclFkn54, "0987654321"},
                                                                {rcparam::Pversion, "3"}})
            env.SetText(name, value);
        // Added after the other declaration values on purpose: CHECK sends them in the order of
        // adding, and the full check expects the zip last.
        env.Parameters().Add(std::make_unique<TParam>(rcparam::Ddecl, QByteArray(kZip)));
        for (const auto& [name, value] : std::initializer_list<std::pair<QString, QString>>{
                 {rcparam::Imethod, "POST"},
                 {rcparam::Iresource, "/rmi/check.php"},
                 {rcparam::IuseSSL, "0"},
                 {rcparam::Ihost, "127.0.0.1"},
                 {rcparam::Iport, QString::number(server.port())},
                 {rcparam::Ilogin, "user"},
                 {rcparam::Ipassword, "secret"},
                 {rcparam::Dpassword, "secret"},
                 {rcparam::Dlogin, "user"},
                 {rcparam::Derror, ""},
                 {rcparam::Pdeclarant, "Иванов И."},
                 {rcparam::Iproxy, ""},
                 {rcparam::IproxyPort, "0"},
                 {rcparam::Isession, ""},
                 {rcparam::IreturnedSession, ""},
                 {rcparam::DcurDate, "05.03.2024"}})
            env.SetText(name, value);
        // The first function tells the time and the second is called while a pause lasts. Each
        // call moves the time on by 1000 ms, so a pause of 5 seconds ends after five calls.
        env.SetPauseClock({[this] { return now; },
                           [this] {
                               now += 1000;
                               // The length of the log marks which pause a call belongs to;
                               // pauses() relies on it.
                               pumps.push_back(int(log.size()));
                               // The call is counted before the hook runs, so the hook sees 1 for
                               // the first.
                               if (onPump)
                                   onPump(int(pumps.size()));
                           }});
    }
    // Kept apart from run() for tests that expect the set-up itself to fail or that execute a
    // command by hand.
    void setUp() {
        env.SetUp([this](const QString& l) { log << l; }, [this](const QString& l) { agent << l; },
                  [this](const QString& l) { account << l; }, [this](const QString& l) { warnings << l; },
                  [this](const QString& l) { notes << l; });
    }
    void run() {
        setUp();
        env.Run();
    }
    // The lengths of the pauses, in order.
    std::vector<int> pauses() const {
        std::vector<int> out;
        for (size_t i = 0; i < pumps.size(); ++i) {
            // Calls made at the same log length belong to one pause, since the script writes to
            // the log between two pauses. Marks of 7, 7, 10 give pauses of 2000 and 1000. Two
            // pauses with no log line between them would be counted as one.
            if (i == 0 || pumps[i] != pumps[i - 1])
                out.push_back(0);
            out.back() += 1000;
        }
        return out;
    }
    QString bytes(const QString& name) const {
        const TParam* p = env.Parameters().Find(name);
        // A missing parameter gives a text that can't be mistaken for hex digits.
        return p ? QString::fromLatin1(p->Stream().toHex()) : QStringLiteral("(missing)");
    }

    CheckServer server;
    TEnvironment env;
    QStringList log, agent, account, warnings, notes;
    qint64 now = 0;
    std::vector<int> pumps;
    std::function<void(int)> onPump;
};

}  // namespace

TEST_F(ScriptRun, AFullCheckAsksEveryFiveSecondsUntilTheResultComes) {
    // CHECK and the first four REQUESTs are answered with CHECKING, and the fifth REQUEST brings
    // the result. That makes five pauses and 1 + 1 + 5 + 1 = 8 exchanges.
    server.on("CONNECT", word("READY"))
        .on("CHECK", word("CHECKING"))
        .on("REQUEST", word("CHECKING"))
        .on("REQUEST", word("CHECKING"))
        .on("REQUEST", word("CHECKING"))
        .on("REQUEST", word("CHECKING"))
        .on("REQUEST", word("RESULT", {{"resultTXT", cp1251("итог")}, {"resultZIP", kZip}}))
        .on("END", word("DISCONNECT"));
    run();
    EXPECT_FALSE(env.Condition().IsSet()) << show(env.Condition().Text());
    // The pair $h$j stands once for each REQUEST, five times here; it is absent when CHECK brings
    // the result at once.
    EXPECT_EQ(env.History(), QStringLiteral("$a$c$e$h$j$h$j$h$j$h$j$h$j$f$m$k$z"));
    // A pause comes before every REQUEST, the first included, and none follows the result.
    EXPECT_EQ(pauses(), std::vector<int>(5, 5000));
    QStringList expected = {
        "Подключение к сети Интернет...", "подключение установлено", "CONNECT ...", "ОК", "CHECK ...", "OK"};
    for (int i = 0; i < 5; ++i)
        expected << "запрос готовности результата, пауза - 5 сек ..."
                 << "REQUEST ..."
                 << "OK ...";
    expected << "PREPARE_RESULT ..."
             << "OK"
             << "END ..."
             << "OK";
    EXPECT_EQ(log, expected);
    // The error flag turns to "0" because a result text arrived; without one it stays as it was.
    EXPECT_EQ(env.Text(rcparam::Derror), QStringLiteral("0"));
    EXPECT_EQ(env.Text(rcparam::DresultTXT), QStringLiteral("итог"));
    EXPECT_EQ(env.Parameters().Find(rcparam::DresultZIP)->Stream(), kZip);
    EXPECT_FALSE(env.Connector()->InternetOpen());

    const std::vector<Received> got = server.received();
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "CHECK", "REQUEST", "REQUEST", "REQUEST", "REQUEST",
                                              "REQUEST", "END"}));
    // CONNECT names itself by date, login and password, as there is no server session yet.
    EXPECT_EQ(got[0].session, QStringLiteral("05.03.2024_user_secret"));
    EXPECT_EQ(got[0].names, QStringList({"declarant", "version"}));
    EXPECT_EQ(got[0].values, QList<QByteArray>({"\xc8\xe2\xe0\xed\xee\xe2 \xc8.", "3"}));
    // From here on the client repeats the session that the answer to CONNECT gave.
    EXPECT_EQ(got[1].session, QStringLiteral("SRV-1"));
    EXPECT_EQ(got[1].names,
              QStringList({"declArchNum", "declDate", "declCustoms", "declFkn14", "declFkn54", "decl"}));
    EXPECT_EQ(got[1].values.last(), kZip);
    // REQUEST and END carry no parameters, so their packets are the three header lines alone.
    EXPECT_EQ(got[2].bytes, QByteArray("SRV-1\r\nOK \r\nREQUEST\r\n"));
    EXPECT_EQ(got[7].bytes, QByteArray("SRV-1\r\nOK \r\nEND\r\n"));
}

TEST_F(ScriptRun, ConnectAnsweredWithDisconnectEndsTheRunAndClosesTheSession) {
    // DISCONNECT is a regular end at this point: no END is sent and no condition is set.
    server.on("CONNECT", word("DISCONNECT"));
    run();
    EXPECT_EQ(server.commands(), QStringList({"CONNECT"}));
    EXPECT_FALSE(env.Condition().IsSet());
    EXPECT_EQ(env.History(), QStringLiteral("$a$z"));
    EXPECT_FALSE(env.Connector()->InternetOpen());
}

TEST_F(ScriptRun, ConnectSendsDeclarantAndVersionOnlyWhenSet) {
    // A fresh environment is used because the fixture's own already holds a declarant and a
    // version.
    TEnvironment plain;
    plain.SetText(rcparam::Ihost, "127.0.0.1");
    plain.SetText(rcparam::Iport, QString::number(server.port()));
    plain.SetText(rcparam::IuseSSL, "0");
    plain.SetText(rcparam::Imethod, "POST");
    plain.SetText(rcparam::DcurDate, "01.02.2024");
    server.on("CONNECT", word("DISCONNECT"));
    // Output handlers may be empty; the run must get through without them.
    plain.SetUp({}, {}, {}, {}, {});
    plain.Run();
    ASSERT_EQ(server.received().size(), 1u);
    // Login and password are missing but both underscores stay, so the session keeps its three
    // parts.
    EXPECT_EQ(server.received()[0].bytes, QByteArray("01.02.2024__\r\nOK \r\nCONNECT\r\n"));
}

TEST_F(ScriptRun, FailuresEndTheRunWithACriticalCondition) {
    // The fields of a Reply given in braces are the command, the parameters, the session, the
    // result line and, last, raw bytes that are sent in place of a built packet. The damaged
    // answer fills only the last: "garbage" is one line, so the result line at index 1 is missing.
    const struct {
        const char* what;
        Reply connect;
        bool refusedPort;
        QString condition;
        QString logged;  // after the critical heading
    } cases[] = {
        {"an answer word the alphabet lacks", word("HELLO"), false,
         QStringLiteral("Несуществующее слово терминального алфавита: HELLO"),
         QStringLiteral("Несуществующее слово терминального алфавита: HELLO")},
        {"a damaged answer",
         {{}, {}, {}, {}, "garbage\r\n"},
         false,
         QStringLiteral("Целостность полученного пакета нарушена: List index out of bounds (1)"),
         QStringLiteral(
             "В процессе обработки возникла критическая ошибка: Целостность полученного пакета нарушена: "
             "List index out of bounds (1)")},
        {"an error answer",
         {"READY", {}, "SRV-1", QStringLiteral("ERROR Нет доступа"), {}},
         false,
         QStringLiteral("Сервер сообщает об ошибке: Нет доступа"),
         QStringLiteral(
             "В процессе обработки возникла критическая ошибка: Сервер сообщает об ошибке: Нет доступа")},
        {"a refused port", word("READY"), true,
         QStringLiteral(
             "Не удалось подключиться к указанному серверу. Ошибка: ERROR_INTERNET_CANNOT_CONNECT (не могу "
             "установить подключение к удалённому серверу)"),
         QStringLiteral(
             "В процессе обработки возникла критическая ошибка: Не удалось подключиться к указанному "
             "серверу. Ошибка: ERROR_INTERNET_CANNOT_CONNECT (не могу установить подключение к удалённому "
             "серверу)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckServer one;
        one.on("CONNECT", c.connect);
        // All cases share one environment, so each run must replace the condition that the case
        // before it left.
        env.SetText(rcparam::Iport, QString::number(c.refusedPort ? testsupport::ClosedPort() : one.port()));
        log.clear();
        run();
        EXPECT_TRUE(env.Condition().IsSet());
        EXPECT_TRUE(env.Condition().IsCritical());
        // Only the beginning is compared, since the text of a damaged answer goes on with the
        // packet's contents.
        EXPECT_TRUE(env.Condition().Text().startsWith(c.condition)) << show(env.Condition().Text());
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith(kCritical + c.logged)) << show(log.last());
        EXPECT_FALSE(env.Connector()->InternetOpen());
    }
}

TEST_F(ScriptRun, AnErrorAnswerToConnectStillShowsItsTexts) {
    // The result line reports an error, yet the texts that came with it must reach their boxes
    // before the run ends, as they may explain the refusal.
    server.on("CONNECT", {"READY", {{"agentInfo", cp1251("Договор не найден")}}, "SRV-1", "ERROR отказ", {}});
    run();
    EXPECT_EQ(agent, QStringList({"Договор не найден"}));
    EXPECT_EQ(env.Condition().Text(), QStringLiteral("Сервер сообщает об ошибке: отказ"));
}

TEST_F(ScriptRun, AnotherSessionInAnAnswerRepeatsTheCommandThreeTimes) {
    // CONNECT sets the session to S-1, and the answer to CHECK names S-2, which counts as a
    // mismatch.
    server.on("CONNECT", word("READY", {}, "S-1")).on("CHECK", word("CHECKING", {}, "S-2"));
    run();
    EXPECT_EQ(env.Text(rcparam::Isession), QStringLiteral("S-1"));
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "CHECK", "CHECK", "CHECK"}));
    // Three tries give two plain entries and a critical one: the first two mismatches are logged
    // and the command repeated, the third ends the run.
    EXPECT_EQ(log.count(QStringLiteral("В процессе выполнения команды возникла ошибка : ") + kMismatch), 2);
    EXPECT_EQ(
        show(log.last()),
        show(kCritical + QStringLiteral("В процессе обработки возникла критическая ошибка: ") + kMismatch));
    EXPECT_TRUE(env.Condition().IsCritical());
}

TEST_F(ScriptRun, EndDropsAMismatchOfItsSession) {
    // The answer to END names S-9, but at that point the work is done, so the mismatch is neither
    // retried nor kept as a condition. The same mismatch on CHECK ends the run.
    server.on("CONNECT", word("READY", {}, "S-1"))
        .on("CHECK", word("RESULT", {{"resultZIP", kZip}}, "S-1"))
        .on("END", word("DISCONNECT", {}, "S-9"));
    run();
    EXPECT_FALSE(env.Condition().IsSet()) << show(env.Condition().Text());
    EXPECT_EQ(env.History(), QStringLiteral("$a$c$e$f$m$k$z"));
    // A result without its text leaves the error flag as the window set it.
    EXPECT_EQ(env.Text(rcparam::Derror), QString());
    EXPECT_FALSE(env.Parameters().Exists(rcparam::DresultTXT));
}

TEST_F(ScriptRun, NoResultKeepsTheServersReason) {
    // Both passes use the same environment and expect the same history, so a new run has to start
    // the history afresh.
    for (const bool withReason : {true, false}) {
        CheckServer one;
        one.on("CONNECT", word("READY"))
            .on("CHECK",
                withReason ? word("NO_RESULT", {{"desc", cp1251("Нет связи с базой")}}) : word("NO_RESULT"))
            .on("END", word("DISCONNECT"));
        env.SetText(rcparam::Iport, QString::number(one.port()));
        // The old text must not survive: a server that gives no reason leaves the description
        // empty.
        env.SetText(rcparam::DerrorDesc, "old");
        run();
        EXPECT_EQ(env.History(), QStringLiteral("$a$c$e$g$n$k$z"));
        EXPECT_EQ(env.Text(rcparam::Derror), QStringLiteral("1"));
        EXPECT_EQ(env.Text(rcparam::DerrorDesc),
                  withReason ? QStringLiteral("Нет связи с базой") : QString());
    }
}

TEST_F(ScriptRun, APortThatIsNoNumberFailsTheSetUp) {
    env.SetText(rcparam::Iport, "8o");
    // The port is converted during set-up, before the first log line and before any connection.
    // The error reaches the caller as an exception and not as a condition.
    EXPECT_THROW(setUp(), rtl::ConvertError);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(env.Condition().IsSet());
    EXPECT_TRUE(server.received().empty());
}

TEST_F(ScriptRun, CancelDuringAPauseEndsItAndTheRun) {
    server.on("CONNECT", word("READY")).on("CHECK", word("CHECKING")).on("REQUEST", word("RESULT"));
    // Cancels at the second call of the first pause, after 2 of its 5 seconds.
    onPump = [this](int n) {
        if (n == 2)
            env.Cancel();
    };
    run();
    // The pause stops at once instead of running to its end, and the REQUEST due after it is not
    // sent.
    EXPECT_EQ(pauses(), std::vector<int>{2000});
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "CHECK"}));
    EXPECT_TRUE(env.Condition().IsCritical());
    EXPECT_EQ(env.Condition().Text(), QStringLiteral("Удалённая проверка ГТД была прервана пользователем !"));
    // The log entry for a cancelled run has its own wording, different from the condition's text.
    EXPECT_EQ(show(log.last()),
              show(kCritical + QStringLiteral("ОПЕРАЦИЯ УДАЛЁННОЙ ПРОВЕРКИ ГТД ПРЕРВАНА ПОЛЬЗОВАТЕЛЕМ !")));
}

TEST_F(ScriptRun, AnswerTextsGoToTheirBoxes) {
    // Neither resultTXT nor the unknown name may turn up in a box, which the exact comparisons
    // below make sure of.
    server.on("CONNECT",
              word("DISCONNECT", {{"agentInfo", cp1251(" ООО Ромашка<br>ИНН 123<br><br>тел.<br> ")},
                                  {"accountInfo", cp1251("Остаток 10")},
                                  {"warningInfo", ""},
                                  {"noteInfo", "<br>x"},
                                  {"resultTXT", cp1251("не текст окна")},
                                  {"other", "y"}}));
    run();
    // The text is trimmed and then split at <br>. An empty line in the middle is kept, while the
    // break at the end adds none.
    EXPECT_EQ(agent, QStringList({"ООО Ромашка", "ИНН 123", "", "тел."}));
    EXPECT_EQ(account, QStringList({"Остаток 10"}));
    EXPECT_TRUE(warnings.isEmpty());
    // An empty warning adds no line but still counts as received, so the flag can't be derived
    // from the box's contents.
    EXPECT_TRUE(env.WarningsReceived());
    // A break at the beginning does give an empty first line, unlike one at the end.
    EXPECT_EQ(notes, QStringList({"", "x"}));
}

namespace {

// A command that exchanges over a connection it never opened: its request cannot be closed either.
class SendUnconnected : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override {
        // Only this first stage is opened; the connection to the server is left out, so both the
        // sending and the later closing of the request fail.
        env_.Connector()->OpenInternet();
        SendCommand("CHECK", TServerSession("S"), nullptr);
        return {};
    }
};

}  // namespace

TEST_F(ScriptRun, ARequestThatCannotBeClosedOverridesTheConditionBefore) {
    // The environment is set up but not run, because the command is executed directly, outside the
    // script.
    setUp();
    SendUnconnected(env).Execute();
    EXPECT_EQ(
        show(env.Condition().Text()),
        show(QStringLiteral(
            "Не удалось остановить запрос к серверу. Ошибка: Не установлено соединение с сервером ! ")));
    // The failure is recorded without the critical flag, unlike the failures that end a run in the
    // tests above.
    EXPECT_FALSE(env.Condition().IsCritical());
}

TEST_F(ScriptRun, SelectModeViewsAnEarlierDeclaration) {
    // Only parameters whose names begin with id_ describe declarations; the rest of the name,
    // trimmed, is the id, so "id_ 17 " gives 17. The agentInfo between them must not become a row.
    // The second entry has no archNum.
    server
        .on("CONNECT", word("CAN_SHOW", {{"id_ 17 ", "date=05.03.2024<next>archNum=42<next>customs=10005000"},
                                         {"agentInfo", "a"},
                                         {"id_5", "date=06.03.2024<next>customs=10005000"}}))
        .on("SHOW", word("CHECKING"));
    rtl::ScriptedQuestioner questions;
    // Answers the message that appears when a declaration is asked for with no row selected.
    questions.answer(rtl::mrOk);
    form_script::FormScript user;
    QStringList lines;
    // The first action clicks with no row selected, which brings the message and leaves the dialog
    // open. The second works on that same dialog, hence the single entry in asked() below.
    user.act([&](QDialog& d) {
            auto* list = d.findChild<QListWidget*>("lbDecl");
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            d.findChild<QPushButton*>("btnShow")->click();
        })
        .act([&](QDialog& d) {
            d.findChild<QListWidget*>("lbDecl")->setCurrentRow(0);
            d.findChild<QPushButton*>("btnShow")->click();
        });
    run();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, QStringLiteral("Выбор декларации ..."));
    const QString blanks(10, u' ');
    // A row is the number padded to ten places, the date, and the customs code joined with the
    // date as ddmmyy and the number in six places: 42 on 05.03.2024 ends in /050324/000042. With
    // no number the first column is blank, and -1 fills the six places as 0000-1.
    EXPECT_EQ(lines, QStringList({QStringLiteral("        42") + blanks + "05.03.2024" + blanks +
                                      "10005000/050324/000042",
                                  blanks + blanks + "06.03.2024" + blanks + "10005000/060324/0000-1"}));
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, QStringLiteral("Не выбрана ни одна декларация для проверки !"));
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "SHOW"}));
    // SHOW sends the chosen id as its only value.
    EXPECT_EQ(server.received()[1].values, QList<QByteArray>({"17"}));
    EXPECT_EQ(env.Text(rcparam::Sdecl), QStringLiteral("17"));
    EXPECT_TRUE(log.contains(QStringLiteral("SELECT_MODE : BEFORE_SHOW")));
    // CHECKING in answer to SHOW leads to a history that the script has no continuation for, so
    // the run stops with a critical condition that quotes it.
    EXPECT_EQ(show(log.last()),
              show(kCritical + QStringLiteral("Обнаружена несуществующая строка языка: $a$b$p$p1$d$h\r\n"
                                              "Дальнейшее продолжение выполнения скрипта невозможно")));
    EXPECT_TRUE(env.Condition().IsCritical());
}

TEST_F(ScriptRun, SelectModeMayCheckTheCurrentDeclarationInstead) {
    server.on("CONNECT", word("CAN_SHOW", {{"id_3", "date=01.01.2024<next>archNum=1"}}))
        .on("CHECK", word("RESULT", {{"resultTXT", "ok"}}))
        .on("END", word("DISCONNECT"));
    form_script::FormScript user;
    // Pressing this button leaves the list without a choice, and the run goes on with the
    // declaration already in the environment.
    user.press(QStringLiteral("НЕТ, я хочу проверить текущую декларацию!"));
    run();
    EXPECT_FALSE(env.Condition().IsSet()) << show(env.Condition().Text());
    // The branch shows as $p2 here and as $p1 when an earlier declaration is viewed; from $e on
    // the steps match a plain check with an immediate result.
    EXPECT_EQ(env.History(), QStringLiteral("$a$b$p$p2$e$f$m$k$z"));
    // "0" records that no earlier declaration was chosen, and no SHOW is sent.
    EXPECT_EQ(env.Text(rcparam::Sdecl), QStringLiteral("0"));
    EXPECT_EQ(server.commands(), QStringList({"CONNECT", "CHECK", "END"}));
}
