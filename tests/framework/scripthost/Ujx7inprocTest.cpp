/*
 * Checks the life of a script host: start, events, script errors, the order of handlers, and
 * closing. The ScriptHost fixture plays the calling program, whose handler serves some Lord
 * functions and counts the OnDestroy calls. Tests run event texts and compare global variables,
 * messages and the size of the local stack. An event raised while a script is running is dropped,
 * not queued for later.
 */
#include "ScriptHost.h"

#include "framework/scripthost/Ujx7inproc.h"

#include "platform/rtl/Exceptions.h"

#include <QTimer>
#include <QToolButton>

using HostRuns = ScriptHost;

TEST_F(HostRuns, PreScriptThenStartScriptAndTheHostsOwnLog) {
    start(
        "Block(Var('T', 1, 'Global'), Let(#T, Type(Lord.Log('x'))), Var('R', 0, 'Global'), "
        "Let(#R, Lord.Mine()))");
    EXPECT_TRUE(host->Engine());
    EXPECT_EQ(global("T"), "1");  // no value: the engine stands a null integer in
    EXPECT_EQ(global("R"), "program");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(HostRuns, ErrorsOfScriptsAreShownAndTheHostRunsOn) {
    // The first answer serves the start script's error, the second the failing event further down.
    dialogs.press("OK").press("OK");
    start("Block(Var('R', 1, 'Global'), Lord.F(), Let(#R, 1))");
    EXPECT_EQ(messages(), QStringList{"Jx7:Неизвестная функция \"F\""});
    // F is declared but nobody serves it, so the script stops there and Let(#R, 1) is not reached.
    EXPECT_EQ(global("R"), "0");
    ASSERT_TRUE(host->Engine());

    host->RunEvnt("Block(Let(#R, 2), 1+)");
    EXPECT_EQ(messages().value(1), "Jx7:Нет идентификатора");
    // The statement before the faulty "1+" has taken effect: an error does not undo what the
    // script did up to that point.
    EXPECT_EQ(global("R"), "2");
}

TEST_F(HostRuns, WithoutLordNoHostFunctionIsReached) {
    // Replaces the fixture's pre-script, so it must be written before start(). Without the prelude
    // there is no variable Lord, and both the start script and the OnDestroy call in Close() fail
    // on it.
    write("pre.jx7", "Func('Mine', 'Lord', 1, , , )");
    dialogs.press("OK").press("OK");
    start("Lord.Mine()");
    host->Close();
    EXPECT_EQ(messages(), (QStringList{"Jx7:Переменная не определена \"LORD\"",
                                       "Jx7:Переменная не определена \"LORD\""}));
}

TEST_F(HostRuns, TheEarlierHandlerServesANameTwoKnow) {
    QDir().mkpath(path("d"));
    start("Block(Var('R', 0, 'Global'), Let(#R, Lord.GetRes('" + path("d") + "')))");
    EXPECT_EQ(global("R"), path("d"));  // the package list's, not the program's "program"
}

TEST_F(HostRuns, EventsLeaveNoValueAndWaitForARunningScript) {
    start("Block(Var('R', 1, 'Global'), Var('S', 1, 'Global'))");
    const int before = local().cmdSizeOfVarSegment();
    host->RunEvnt("Let(#R, R + 1)");
    EXPECT_EQ(local().cmdSizeOfVarSegment(), before);
    EXPECT_EQ(global("R"), "1");

    // An event asked for while a script runs changes neither the script's text nor its stack.
    during = [&] {
        const int inside = local().cmdSizeOfVarSegment();
        host->RunEvnt("Let(#S, 99)");
        host->Run(path("start.jx7"));
        EXPECT_EQ(local().cmdSizeOfVarSegment(), inside);
    };
    host->RunEvnt("Block(Lord.During(), Let(#R, R + 10))");
    EXPECT_EQ(global("R"), "11");
    EXPECT_EQ(global("S"), "0");
    EXPECT_EQ(local().cmdSizeOfVarSegment(), before);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(HostRuns, CloseRunsOnDestroyOnceAndOnlyOnARunningHost) {
    start("1");
    host->Close();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(host->Engine());
    host->Close();
    host.reset();
    EXPECT_EQ(destroyed, 1);

    // A host that was never started can be closed as well and still has no engine.
    Tjx7inproc never;
    never.Close();
    EXPECT_FALSE(never.Engine());
}

TEST_F(HostRuns, InitFailingOutsideTheScriptsGivesAClosedHost) {
    dialogs.press("OK");
    Tjx7inproc::EngineCreationHook = [] { throw rtl::Exception("no engine"); };
    start("1");
    // The hook is static and would make every later host in this process fail if it stayed set.
    Tjx7inproc::EngineCreationHook = nullptr;
    EXPECT_EQ(messages(), QStringList{"Ошибка инициализации скриптов"});
    EXPECT_FALSE(host->Engine());
    // OnDestroy is not run for a host whose engine was never created.
    EXPECT_EQ(destroyed, 0);
}

TEST(HostFunctions, DeleteFuncRemovesEveryHandlerOfItsOwner) {
    Tjx7inproc host;
    int a = 0, b = 0;
    const auto handler = [](int& n) {
        // The address of a counter serves as the owner key. With owners a, b, a, deleting a has to
        // remove entries on both sides of b.
        return [&n](TQorEngine&, const QString&, const QString&, TVarStack&, std::unique_ptr<TVarValue>&,
                    bool&) { ++n; };
    };
    host.AddFunc(&a, handler(a));
    host.AddFunc(&b, handler(b));
    host.AddFunc(&a, handler(a));
    host.DeleteFunc(&a);
    ASSERT_EQ(host.Funcs().Count(), 1);
    // Only index 0 is left; an index past the end or below zero gives an empty function.
    EXPECT_FALSE(host.Funcs().GetFunc(1));
    EXPECT_FALSE(host.Funcs().GetFunc(-1));
}

TEST_F(HostRuns, AnEventDuringAScriptsDialogDoesNothing) {
    start("Block(Var('D', 1, 'Global'), Var('S', 1, 'Global'))");
    host->RunEvnt("Lord.CreateBtn('Основная', 'Ещё', '', 'Let(#S, 5)')");
    QToolButton* other = nullptr;
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->text() == "Ещё")
            other = b;
    ASSERT_TRUE(other);
    const int before = local().cmdSizeOfVarSegment();
    // Queued beforehand, since RunEvnt blocks while its dialog is open; the lambda runs in that
    // dialog's event loop.
    QTimer::singleShot(0, [&] {
        host->RunEvnt("Let(#S, 99)");
        other->click();
    });
    dialogs.press("Да");
    host->RunEvnt("Block(Let(#D, Lord.Dialog('Дальше?')), Let(#D, D + 10))");
    // The answer "Да" gives 1 and the script then goes on to add 10.
    EXPECT_EQ(global("D"), "11");
    EXPECT_EQ(global("S"), "0");
    EXPECT_EQ(local().cmdSizeOfVarSegment(), before);
    // The same button works once no script is running.
    other->click();
    EXPECT_EQ(global("S"), "5");
}
