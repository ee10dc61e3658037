#include "framework/ResourceFolders.h"
#include "framework/ScriptEngine.h"

#include "framework/engine/ScriptFiles.h"

#include <QDir>
#include <QFile>

namespace {

class Scripts : public ResourceFolders, public ScriptEngine {
  protected:
    // A script file of the test's own folder, named as the main source's folder will name it.
    QString script(const QString& name, const QByteArray& text) {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return p;
    }
    // The next texts are read as the main file of the test's folder.
    void mainIn() { engine.SetSourceName(path("main.txt")); }
};

}  // namespace

TEST_F(Scripts, StatementsAndTheirValues) {
    run("Func('G', 'Global', 0, , , 1)");
    const struct {
        const char* text;
        const char* result;  // type:text, or the error the host heard
    } cases[] = {
        {"If(1<2, 'a', 'b')", "0:a"},
        {"If(0, 5)", "1:0"},
        {"If(0, 'a,b', 1)", "1:1"},  // a constant's comma is no end of the skipped branch
        {"If(1, 'x', Nobody(')'))", "0:x"},
        {"Block()", "1:0"},
        {"Block(1, 'x', G())", "1:0"},
        {"Length('abc')", "1:3"},  // a driver function of the local library
        {"LOCAL.Copy('abcdef', 2, 3)", "0:bcd"},
        {"While(0, Nobody)", "1:0"},
        {"Convert('12', 1) + 1", "1:13"},
        {"SelfName(1)", "0:Global"},
        {"SelfName('x')", "0:x"},
        {"SelfName(2.5)", "0:"},
        {"Value(#LOCAL)", "0:Local"},
        {"Value('local')", "0:Local"},
        {"Run(#G())", "1:1"},
        {"Run('Global.G', 7)", "1:1"},
        {"Let(#G(), 5)", "! Ожидается переменная"},
        {"Let(2.5, 1)", "! Неверный тип ссылки"},
        {"Value(#G())", "! Ожидается переменная"},
        {"Run(#LOCAL)", "! Ожидается функция"},
        {"Run(#Let())", "! Ожидается функция"},
        {"Var('X', 1, 2.5)", "! Неверный тип  источника данных"},
        {"Var('X', 1, 'Nowhere')", "! Неопределен источник данных"},
        {"Const('X', 1)", "! Ожидается \",\""},
        {"Param('N', 1)", "! Переменная отсутствует в сегменте"},
        {"If(1<2)", "! Ожидается \",\""},
    };
    for (const auto& c : cases) {
        reports.clear();
        const QString got = run(QString::fromUtf8(c.text));
        const QString expected = QString::fromUtf8(c.result);
        if (expected.startsWith(u'!'))
            EXPECT_EQ(reports.value(0), expected) << c.text;
        else
            EXPECT_EQ(got, expected) << c.text << " " << reports.join('|').toStdString();
    }
}

TEST_F(Scripts, VariablesLoopsAndDebugTexts) {
    EXPECT_EQ(run("Block(Var('N', 1, 'Global'), Let(#N, 1), While(N<10, Let(#N, N*2)), Debug(N))"), "1:0");
    EXPECT_EQ(reports, QStringList{"16"});
    EXPECT_EQ(global("N")->RAsInteger(), 16);

    EXPECT_EQ(run("Block(Var(' i ', 0, 1), Let(@I, 5), Const('C', 2, 'Global', I))"), "1:0");
    EXPECT_EQ(global("I")->RAsString(), "5");  // converted to the variable's type
    EXPECT_EQ(global("C")->VarType(), typFloat);
    EXPECT_EQ(run("DropVar(@I)"), "1:0");
    EXPECT_EQ(engine.Segment->cmdDSByName("Global")->Vars->cmdVarIndexByName("I"), -1);

    // A local of data source 0 lives in its frame only: the run's, or a function's.
    run("Block(Var('T', 1), Let(#T, 3))");
    reports.clear();
    run("T");
    EXPECT_EQ(reports.value(0), "! Переменная не определена \"T\"");
}

TEST_F(Scripts, UserFunctions) {
    run("Func('FACT', 0, 0, Param('N', 1), , If(N<2, 1, N*FACT(N-1)))");
    EXPECT_EQ(run("FACT(5)"), "1:120");  // each call reads the same texts: the outer reading goes on
    EXPECT_EQ(run("FACT('4') + 0"), "1:24");

    // Param with the type 5 keeps the argument's type; another type converts it.
    run("Block(Func('Keep', 0, 0, Param('N', 5), , N), Func('Whole', 0, 0, Param('N', 1), , N))");
    EXPECT_EQ(run("Keep('12')"), "0:12");
    EXPECT_EQ(run("Keep(12)"), "1:12");
    EXPECT_EQ(run("Whole('12')"), "1:12");
    EXPECT_EQ(run("Func('Second', 0, 0, Param('B', 5, 1), , B)"), "1:0");
    EXPECT_EQ(run("Second(1, 'b')"), "0:b");

    // A function sees its callers' locals by name, the nearest first.
    run("Block(Func('Inner', 0, 0, , , V), Func('Outer', 0, 0, Block(Var('V', 0), Let(#V, 'outer')), , "
        "Inner()))");
    EXPECT_EQ(run("Outer()"), "0:outer");

    // A later definition hides an earlier one; a statement's name hides a user function.
    run("Block(Func('Twice', 1, 0, , , 1), Func('Twice', 1, 0, , , 2), Func('If', 1, 0, , , 3))");
    EXPECT_EQ(run("Twice()"), "1:2");
    EXPECT_EQ(run("If(1, 4)"), "1:4");

    // The flag is one byte: 256 is clear, so the body runs and not the driver.
    run("Block(Func('Flag256', 'Global', 256, , , 5), Func('Flag1', 'Global', 1, , , 5))");
    EXPECT_EQ(run("Flag256()"), "1:5");
    reports.clear();
    run("Flag1()");
    EXPECT_EQ(reports.value(0).left(30), "! Class TDSMemDriver (Unit: DS");

    // Self names the running function's data source.
    run("Func('Where', 'DM', 0, , , SelfName(Self))");
    EXPECT_EQ(run("Where()"), "0:DM");
    EXPECT_EQ(run("Self"), "1:0");
}

TEST_F(Scripts, RunawayRecursionIsAScriptError) {
    run("Func('FACT', 0, 0, Param('N', 1), , If(N<2, 1, N*FACT(N-1)))");
    run("FACT(100000)");
    EXPECT_EQ(reports.value(0), "! Слишком глубокая вложенность выражения");
    EXPECT_EQ(run("FACT(6)"), "1:720");
}

TEST_F(Scripts, UsedFilesBesideTheSourceOrThroughTheResourcePaths) {
    script("lib.txt", "Func('Three', 1, 0, , , 3)");
    script("@X.TXT", "'bare'");
    settings("[Setup]\r\nResourcePath=C:\\RES\\\r\n");
    script("C/RES/LIB/X.TXT", "'resolved'");  // drive C is a folder of the test's
    mainIn();
    EXPECT_EQ(run("Use('lib.txt') + Three()"), "1:3");
    EXPECT_EQ(run("Use('@X.TXT')"), "0:bare");
    EXPECT_EQ(run("Use('@LIB\\X.TXT')"), "0:resolved");
    run("Use('missing.txt')");
    EXPECT_EQ(reports.value(0), QStringLiteral("! Use-Файл \"%1\" не найден").arg(path("missing.txt")));
}

TEST_F(Scripts, TryTrapsTheFilesErrors) {
    script("ok.txt", "5");
    script("bad.txt", "1+");
    script("stop.txt", "Stop()");
    mainIn();
    const struct {
        const char* text;
        const char* result;
        const char* heard;  // the reports, joined by "|"
    } cases[] = {
        {"Try('missing.txt', 7)", "1:7", "! Нет идентификатора"},
        {"Try('bad.txt', 7)", "1:7", "! Нет идентификатора"},
        {"Try('bad.txt')", "1:0", "! Нет идентификатора"},
        {"Try('bad.txt', )", "1:0", "! Нет идентификатора"},
        {"Try('bad.txt', , Debug('final'))", "1:0", "! Нет идентификатора|final"},
        {"Try('stop.txt', 8)", "1:8", "! "},
        {"Try('ok.txt')", "1:5", ""},
        {"Try('ok.txt', Nobody(')'), Debug('final'))", "1:5", "final"},  // the handler is skipped unread
    };
    for (const auto& c : cases) {
        reports.clear();
        EXPECT_EQ(run(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(reports.join(u'|'), QString::fromUtf8(c.heard)) << c.text;
        EXPECT_EQ(engine.Parser->ErrorText, "") << c.text;
    }

    // An error text that an event left earlier in the run is no error of the file.
    engine.OnFunction = [&](const QString&, const QString&, TVarStack&) {
        engine.Parser->RunEvent(3, "1+");
        return std::unique_ptr<TVarValue>();
    };
    run("Func('Fire', 'Lord', 1, , , )");
    EXPECT_EQ(run("Fire() * 0 + Try('ok.txt', 7)"), "1:5");
}

TEST_F(Scripts, StopEndsTheRunWithAnEmptyErrorText) {
    EXPECT_EQ(run("Block(Var('Z', 1, 'Global'), Stop(), Let(#Z, 5))"), "1:0");
    EXPECT_EQ(reports, QStringList{"! "});
    EXPECT_EQ(global("Z")->RAsInteger(), 0);
    EXPECT_EQ(engine.Parser->ErrorText, "");
}

TEST_F(Scripts, EventsDuringARunNestTheirFrames) {
    int runs = 0, idles = 0;
    engine.OnRun = [&](TQorEngine&) { ++runs; };
    engine.OnIdle = [&](TQorEngine&) { ++idles; };
    engine.OnFunction = [&](const QString&, const QString& name, TVarStack& stack) {
        engine.Run();  // no run inside a run
        engine.Parser->RunEvent(3, "Let(#E, E + " + stack.cmdParam(0)->RAsString() + ")");
        engine.Parser->RunEvent(3, "Block(Var('Q', 1), 1+)");  // a failing one leaves nothing behind
        auto v = std::make_unique<TVarValue>(typString);
        v->WAsString(name);
        return v;
    };
    run("Block(Var('E', 1, 'Global'), Func('Fire', 'Lord', 1, , , RESULT))");
    runs = idles = 0;
    EXPECT_EQ(run("Fire(5) + E + Fire(2) + E"), "0:FIRE5FIRE7");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(engine.Active, 0);

    // Outside a run an event is bracketed like one.
    engine.Parser->RunEvent(3, "Let(#E, 0)");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(idles, 2);
    EXPECT_EQ(global("E")->RAsInteger(), 0);
    EXPECT_EQ(local().cmdSizeOfVarSegment(), 0);

    // OnRun itself cannot start another run.
    engine.OnRun = [&](TQorEngine& e) {
        ++runs;
        e.Run();
    };
    run("1");
    EXPECT_EQ(runs, 3);
}

TEST_F(Scripts, TheFileGateSeesEveryFileAScriptNames) {
    script("ok.txt", "5");
    mainIn();
    QStringList seen;
    SetScriptFileHook([&](const QString& p, TScriptFileAccess access) {
        seen << QFileInfo(p).fileName() + (access == TScriptFileAccess::Write ? "+" : "");
        throw rtl::Exception("refused");
    });
    run("Block(Var('L', 4, 'Global'), DS('I', 5), Func('Open', 'I', 1, , , ), Const('INI', 0, 'Global', "
        "'I'))");
    for (const char* text :
         {"Use('ok.txt')", "Try('ok.txt', 7)", "SaveStrings(@L, 'l.txt')", "LoadStrings(@L, 'l.txt')",
          "DeleteFile('d.txt')", "ForceDirectories('f')", "INI.Open('i.ini')"}) {
        reports.clear();
        run(QString::fromUtf8(text));
        EXPECT_EQ(reports.value(0), "! refused") << text;
    }
    SetScriptFileHook(nullptr);
    EXPECT_EQ(seen, (QStringList{"ok.txt", "ok.txt", "l.txt+", "l.txt", "d.txt+", "f+", "i.ini"}));
    EXPECT_TRUE(QFile::exists(path("ok.txt")));
}

// ---- the engine and how its reports combine

TEST(Engine, ANewEngine) {
    TQorEngine e;
    const char* names[] = {"Local", "Global", "DM", "Lord"};
    ASSERT_EQ(e.Segment->cmdSizeOfDSSegment(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e.Segment->cmdDSNameByIndex(i), names[i]);
    EXPECT_TRUE(e.GetDebug());
    EXPECT_TRUE(e.GetGoDown());
    EXPECT_FALSE(e.GetTrace());
    EXPECT_FALSE(e.GetStopOnError());
    EXPECT_FALSE(e.GetActive());
    EXPECT_STREQ(kEngineVersion, "Corvanta Expressions Engine 1.2");
}

TEST_F(Scripts, AnErrorIsHeardTwiceUnlessTheHostStops) {
    run("1+");
    EXPECT_EQ(reports, (QStringList{"! Нет идентификатора", "! Нет идентификатора"}));
    reports.clear();
    answer = [](const QString&, bool) { return true; };
    run("1+");  // the frame goes and one value stays, though the stop left the run
    EXPECT_EQ(reports, QStringList{"! Нет идентификатора"});
    answer = nullptr;
    EXPECT_EQ(run("6"), "1:6");
}

TEST_F(Scripts, TraceStepsBeforeAndAfterEveryCall) {
    run("Block(Func('F', 1, 0, , , 1), Func('G', 1, 0, , , 2))");
    engine.SetTrace(true);
    EXPECT_EQ(run("F(G(1))"), "1:1");
    EXPECT_EQ(reports, (QStringList{"", "", "", ""}));

    // A stop asked for at a step ends the run and is heard once as "Прервано пользователем".
    reports.clear();
    answer = [](const QString& msg, bool) { return msg.isEmpty(); };
    run("Block(Var('S', 1, 'Global'), Let(#S, 1))");
    EXPECT_EQ(reports, (QStringList{"", "! Прервано пользователем"}));
    EXPECT_EQ(engine.Segment->cmdDSByName("Global")->Vars->cmdVarIndexByName("S"), -1);

    // Inside functions only while GoDown is on.
    reports.clear();
    answer = nullptr;
    run("Func('H', 1, 0, , , F())");
    reports.clear();
    run("H()");
    EXPECT_EQ(reports.size(), 4);
    engine.SetGoDown(false);
    reports.clear();
    run("H()");
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(Scripts, ABudgetEndsScriptsThatNeverEnd) {
    engine.Parser->Budget = 50;
    run("Block(Func('Again', 1, 0, , , Again()), While(1, 1))");
    EXPECT_EQ(reports.value(0), "! Сценарий превысил допустимое число шагов");
    engine.Parser->Budget = 50;
    reports.clear();
    run("Again()");
    EXPECT_EQ(reports.value(0), "! Сценарий превысил допустимое число шагов");
    engine.Parser->Budget = -1;
    EXPECT_EQ(run("Length('ab')"), "1:2");
}

// Texts the fuzzer found: each once broke the stack's frames or freed what was still running.
TEST_F(Scripts, ScriptsCannotBreakTheFramesOrDropWhatRuns) {
    run("Block(Var('W', 1, 'Global'), Func('DropMine', 'DM', 0, , , DropDS('DM')), Func('Nest', 0, 0, "
        "Var('V', 1), , Inner()), Func('Inner', 0, 0, , , DropVar(@V)))");
    const struct {
        const char* text;
        const char* heard;  // the first report
    } cases[] = {
        {"Block(Let(0, 7), 5)", ""},  // a frame's marker written through its global index
        {"Block(Let(#W, Run(#LOCAL.Pop())), 1)", "! Стэк пуст"},
        {"LOCAL.Pop()", "! Стэк пуст"},
        {"DropDS(0)", "! Источник данных \"Local\" используется"},
        {"DropMine()", "! Источник данных \"DM\" используется"},
        {"Nest()", "! List index out of bounds (2)"},  // a caller's local: its place holds the frame above
    };
    for (const auto& c : cases) {
        reports.clear();
        run(QString::fromUtf8(c.text));
        EXPECT_EQ(reports.value(0), QString::fromUtf8(c.heard)) << c.text;
        EXPECT_EQ(run("If(1, 2)"), "1:2") << c.text;
    }
}
