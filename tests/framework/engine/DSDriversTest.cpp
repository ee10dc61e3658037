/*
 * Runs driver commands through the fixture's run() and checks both the returned value and the
 * state left in the segment. A command's arguments travel in a frame on Local's stack, and memo
 * variables of Global serve as the string lists that commands name by text or by global index.
 * Failures are compared by message text, so the wording of those messages is part of what is
 * tested. The class-stub test also needs the two QObject classes here, found by their registered
 * names. Within a test the steps build on each other and cannot be reordered freely.
 */
#include "EngineSupport.h"

#include "framework/engine/DSDrivers.h"

#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/TextCodec.h"

#include "support/TempDir.h"

#include <QFile>

namespace {

using Drivers = EngineSegment;

// WriteOnly truncates a file that is already there, so earlier content does not survive. The QFile
// destructor closes the file, which makes the bytes available to the command the caller runs next.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A stub that answers with what it was given, and counts the stubs alive.
class TFrameStub : public TQorClassStub {
    Q_OBJECT
  public:
    // Q_INVOKABLE exposes the constructor to Qt's meta-object system, so an instance can be made
    // from the class's meta-object without naming the type.
    Q_INVOKABLE TFrameStub() { ++alive; }
    ~TFrameStub() override { --alive; }
    // Shared by all instances for the whole process. The test compares absolute counts, so a stub
    // left over from elsewhere would upset them.
    static inline int alive = 0;

  protected:
    // "Fire", in any letter case, passes its first parameter to RunEvent and returns null. Other
    // names come back as text: the name, then type:text for each parameter, joined by spaces, so
    // Show with "a" and 2 gives "Show 0:a 1:2".
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override {
        if (name.compare("Fire", Qt::CaseInsensitive) == 0) {
            RunEvent(GetString(&params, 0));
            return nullptr;
        }
        QStringList got{name};
        for (uint16_t i = 0; i < params.Count; ++i)
            got << QString::number(GetType(&params, i)) + ":" + GetString(&params, i);
        const TVarValue v = str(got.join(u' '));
        return VarValueToParam(&v);
    }
};

// A namespace-scope object, constructed during static initialisation, so the name is there before
// a test asks for it.
const vcl::ClassRegistration<TFrameStub> registration;

// Registered like the stub but not derived from TQorClassStub, so that Create is tried with a name
// that is known and still unusable.
class TNotAStub : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE TNotAStub() = default;
};

const vcl::ClassRegistration<TNotAStub> notAStub;

}  // namespace

// The rows share one list and run in order: the lines after one row are the input of the next. A
// row inserted in the middle changes what the later rows must expect.
TEST_F(Drivers, StringListsInMemoVariables) {
    memoVar("L", {});
    memoVar("S", {"x", "y"});
    const QString L = "Global.L";
    const struct {
        const char* command;
        std::vector<TVarValue> args;
        const char* result;  // "<none>" for no value
        QStringList after;   // the lines of L afterwards
    } cases[] = {
        {"AddString", {str(L), str("a")}, "<none>", {"a"}},
        {"StringsCount", {str(L)}, "1", {"a"}},
        {"addstring",
         {integer(seg.cmdGlobalIndexByGlobalName(L)), str("b")},
         "<none>",
         {"a", "b"}},  // by index
        {"InsertString", {str(L), integer(1), str("c")}, "<none>", {"a", "c", "b"}},
        {"InsertStrings", {str(L), integer(2), str("Global.S")}, "<none>", {"a", "c", "x", "y", "b"}},
        {"GetString", {str(L), integer(1)}, "c", {"a", "c", "x", "y", "b"}},
        {"PutString", {str(L), integer(1), str("k=v")}, "<none>", {"a", "k=v", "x", "y", "b"}},
        {"GetStringValue", {str(L), str("K")}, "v", {"a", "k=v", "x", "y", "b"}},
        {"GetIndexOfString", {str(L), str("X")}, "2", {"a", "k=v", "x", "y", "b"}},
        {"GetIndexOfString", {str(L), str("z")}, "-1", {"a", "k=v", "x", "y", "b"}},
        {"ExchangeStrings", {str(L), integer(0), integer(4)}, "<none>", {"b", "k=v", "x", "y", "a"}},
        {"DeleteString", {str(L), integer(1)}, "<none>", {"b", "x", "y", "a"}},
        {"AddStrings", {str(L), str(L)}, "<none>", {"b", "x", "y", "a", "b", "x", "y", "a"}},
        {"ClearStrings", {str(L)}, "<none>", {}},
    };
    // Command names match without regard to case, as the "addstring" row shows. In the AddStrings
    // row L is both source and target and must double exactly once, from four lines to eight.
    for (const auto& c : cases) {
        const std::unique_ptr<TVarValue> r = run("DM", c.command, c.args);
        EXPECT_EQ(text(r), c.result) << c.command;
        EXPECT_EQ(lines(L), c.after) << c.command;
    }
    // The last row cleared L, so even index 0 is out of range here.
    EXPECT_EQ(messageOf([&] {
                  run("DM", "GetString", {str(L), integer(0)});
              }),
              "List index out of bounds (0)");
}

TEST_F(Drivers, ListReferencesMustNameMemoVariables) {
    // N has to exist as an integer: the first row must get through name resolution and fail on the
    // variable's type.
    seg.cmdDSByName("Global")->Vars->cmdVar("N", typInteger);
    const struct {
        TVarValue ref;
        const char* message;
    } cases[] = {
        {str("Global.N"), "Ожидается список строк"},
        {str("Global.Missing"), "Переменная отсутствует в сегменте"},
        {str("Nowhere.L"), "Неопределен источник данных"},
        {flt(1), "Неверный тип ссылки"},
    };
    // The rows fail at different stages: wrong variable type, no such variable, no such data
    // source, and a reference that is neither a name nor an integer index.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] {
                      run("DM", "AddString", {c.ref, str("a")});
                  }),
                  QString::fromUtf8(c.message));
    EXPECT_EQ(messageOf([&] { run("DM", "Sort", {}); }), "Неизвестная команда для модуля данных \"Sort\"");
}

TEST_F(Drivers, ListFilesAreWindows1251) {
    const testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.file("list.txt"));
    memoVar("L", {"Привет", "мир"});
    run("DM", "SaveStrings", {str("Global.L"), str(file)});
    // Each Cyrillic letter takes one byte, so "Привет" is six, and the last line is ended with CR
    // LF as well.
    EXPECT_EQ(fileBytes(file), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\r\n"));
    // Overwrites the saved list with two other lines, so the next check shows that loading
    // replaces the old lines and does not append to them.
    writeFile(file, "\xC4\xE0\r\nno\r\n");
    run("DM", "LoadStrings", {str("Global.L"), str(file)});
    EXPECT_EQ(lines("Global.L"), (QStringList{"Да", "no"}));
    const QString missing = QString::fromStdString(dir.file("missing.txt"));
    EXPECT_EQ(messageOf([&] {
                  run("DM", "LoadStrings", {str("Global.L"), str(missing)});
              }),
              QStringLiteral("Файл \"%1\" не найден").arg(missing));
    // The failed load must leave the list as the previous load filled it.
    EXPECT_EQ(lines("Global.L"), (QStringList{"Да", "no"}));
}

TEST_F(Drivers, TemplatesFillParametersFromAList) {
    // Covers a name repeated in other letter case (%SUM%, %Sum%), a name with no value in P
    // (%cur%) and a lone percent sign that opens no parameter.
    memoVar("T", {"Dear %NAME%,", "%SUM% of %Sum% %cur%; 50% off", "%NAME%"});
    memoVar("P", {"name=Ivan", "SUM=10"});
    memoVar("R", {"old"});
    // R starts with the line "old", which must be gone afterwards: the result replaces the target
    // list.
    run("DM", "GetShablonParams", {str("Global.T"), str("Global.R")});
    EXPECT_EQ(lines("Global.R"), (QStringList{"NAME", "SUM", "cur"}));  // once each, in order of first use
    // %name% becomes Ivan and %SUM% becomes 10; the two percent signs left over enclose no name
    // and stay as they are.
    EXPECT_EQ(text(run("DM", "ReplaceString", {str("%name%: %SUM%%%"), str("Global.P")})), "Ivan: 10%%");
    run("DM", "ReplaceShablon", {str("Global.T"), str("Global.P")});
    // A parameter missing from the list keeps its marker, so %cur% survives while both spellings
    // of SUM become 10. The template is rewritten in place.
    EXPECT_EQ(lines("Global.T"), (QStringList{"Dear Ivan,", "10 of 10 %cur%; 50% off", "Ivan"}));
}

TEST_F(Drivers, DataSourcesAddedAndDroppedByScripts) {
    run("DM", "DS", {str("Extra"), integer(dkMemory)});
    run("DM", "DS", {str("More"), integer(dkIni)});
    // The fixture's four data sources hold positions 0 to 3, so Extra is at 4 and More at 5.
    EXPECT_EQ(seg.cmdDSByIndex(5)->DriverKind, dkIni);
    const int extra = run("DM", "DSByName", {str("Extra")})->RAsInteger();
    const int more = run("DM", "DSByName", {str("More")})->RAsInteger();
    EXPECT_NE(extra, more);
    EXPECT_EQ(extra, seg.cmdDSByName("Extra")->Handle);
    run("DM", "DropDS", {str("Extra")});
    EXPECT_EQ(seg.cmdDSIndexByName("Extra"), -1);
    // With Extra gone, More has moved down from position 5 to 4. A number is accepted here as well
    // as a name.
    run("DM", "DropDS", {integer(4)});
    EXPECT_EQ(seg.cmdSizeOfDSSegment(), 4);
    EXPECT_EQ(messageOf([&] { run("DM", "DropDS", {flt(1)}); }), "Неверный тип ссылки на источник данных");
    EXPECT_EQ(messageOf([&] { run("DM", "DropDS", {integer(9)}); }), "Неопределен источник данных");
    EXPECT_EQ(messageOf([&] { run("DM", "DSByName", {str("Extra")}); }), "Неопределен источник данных");
    // A handle is never given again.
    run("DM", "DS", {str("Extra"), integer(dkMemory)});
    EXPECT_NE(run("DM", "DSByName", {str("Extra")})->RAsInteger(), extra);
}

TEST_F(Drivers, IniFileCommands) {
    const testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.file("app.ini"));
    writeFile(file, "[Main]\r\nC=3\r\nA=old\r\n[Other]\r\nK=1\r\n");
    seg.cmdDS("Ini", dkIni);
    // The data source exists but has no file until Open, and reading before that is an error even
    // though Get carries a default.
    EXPECT_EQ(messageOf([&] { run("Ini", "Get", {str("Main"), str("C"), str("")}); }), "Ini-файл не открыт");
    run("Ini", "Open", {str(file)});
    // Section and key are found without regard to case: "main" and "c" reach C=3 under [Main].
    EXPECT_EQ(text(run("Ini", "Get", {str("main"), str("c"), str("def")})), "3");
    EXPECT_EQ(text(run("Ini", "Get", {str("Main"), str("Missing"), str("def")})), "def");
    // SetSection takes its lines as a memo value. It replaces the whole section, so the old key C
    // is gone and A changes from "old" to 1.
    TVarValue section(typMemo);
    section.RASMemo()->addStrings({"A=1", "B=2"});
    run("Ini", "SetSection", {str("Main"), section});
    EXPECT_EQ(text(run("Ini", "GetSection", {str("Main")})), "A\r\nB\r\n");  // exactly these keys
    EXPECT_EQ(text(run("Ini", "GetSectionValues", {str("Main")})), "A=1\r\nB=2\r\n");
    run("Ini", "Set", {str("Other"), str("K"), str("Привет")});
    run("Ini", "EraseSection", {str("Main")});
    EXPECT_EQ(text(run("Ini", "GetSection", {str("Main")})), "");
    // With [Main] erased only [Other] is left, and its value is written in code page 1251, one
    // byte per letter.
    EXPECT_EQ(fileBytes(file), QByteArray("[Other]\r\nK=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"));
    EXPECT_EQ(messageOf([&] { run("Ini", "Rename", {}); }), "Неизвестная команда для Ini-файла \"Rename\"");
    run("Ini", "Close");
    // The same three strings go to all five commands, though SetSection was given a memo above:
    // the closed file is reported whatever the arguments are.
    for (const char* command : {"Set", "EraseSection", "GetSection", "GetSectionValues", "SetSection"})
        EXPECT_EQ(messageOf([&] {
                      run("Ini", command, {str("Main"), str("K"), str("v")});
                  }),
                  "Ini-файл не открыт");
}

TEST_F(Drivers, HostAndProviderHandEveryNameToTheCallBack) {
    QStringList calls;
    // Must be set before the two data sources below are made, because a driver created earlier
    // does not pick it up.
    seg.CallBack = [&](const QString& provider, const QString& name, TVarStack& stack) {
        calls << provider + "|" + name + "|" + stack.cmdParam(0)->RAsString() + "|" +
                     QString::number(stack.cmdParamCount());
        return std::make_unique<TVarValue>(str("answer"));
    };
    seg.cmdDS("Host", dkHost);
    seg.cmdDS("Prov", dkProvider);
    EXPECT_EQ(text(run("Host", "OnOpen", {str("a")})), "answer");
    run("Prov", "Query", {str("before")});  // an empty provider name before "Connect"
    // "connect" is handled by the provider driver itself: it stores the provider name, returns no
    // value and adds no entry to calls.
    EXPECT_EQ(text(run("Prov", "connect", {str("Sales")})), "<none>");
    run("Prov", "Query", {str("after"), integer(2)});
    EXPECT_EQ(calls, (QStringList{"|OnOpen|a|1", "|Query|before|1", "Sales|Query|after|2"}));
    EXPECT_EQ(text(run("Lord", "Any", {str("x")})), "<none>");  // made before the callback was set
}

TEST_F(Drivers, KindsWithoutCommandsEndInTheAbstractCallReport) {
    seg.cmdDS("Data", dkData);
    // Neither kind has commands of its own, so even a made-up name ends in the report, which names
    // the driver class. The \n\r order is part of the expected text.
    for (const auto& c : {std::pair{"Global", "TDSMemDriver"}, std::pair{"Data", "TDSDataDriver"}})
        EXPECT_EQ(messageOf([&] { run(c.first, "Any"); }),
                  QStringLiteral(
                      "Class %1 (Unit: DSDrivers; package: Main Program) contains the following abstract "
                      "methods:\n\rIntroduced in: TDSDriver; VMT: 0\n\r")
                      .arg(c.second));
}

TEST_F(Drivers, TheStackDriverNeedsAStack) {
    TDS* global = seg.cmdDSByName("Global");
    EXPECT_EQ(messageOf([&] { global->SetDriver(dkStack); }), "Неизвестный драйвер");
    // The refusal must come before the renaming: the name is still "Global" below.
    EXPECT_EQ(messageOf([&] { seg.cmdDefineDSByName("Global", "Renamed", dkStack); }), "Неизвестный драйвер");
    EXPECT_EQ(global->DriverKind, dkMemory);  // the present driver stays
    EXPECT_NE(dynamic_cast<TDSMemDriver*>(global->Driver.get()), nullptr);
    EXPECT_EQ(seg.cmdDSNameByIndex(1), "Global");
    // The same data source accepts another kind, so the refusals above concern the stack driver
    // and not changing drivers as such.
    global->SetDriver(dkDataModule);
    EXPECT_EQ(global->DriverKind, dkDataModule);
    seg.cmdDSByName("Local")->SetDriver(dkStack);  // a stack takes it again
}

TEST_F(Drivers, ClassStubsByRegisteredName) {
    seg.cmdDS("Cls", dkClass);
    // Before a Create there is no current stub to pass the command to.
    EXPECT_EQ(messageOf([&] { run("Cls", "Show", {}); }), "Библиотека команд не определена \"Show\"");
    EXPECT_EQ(messageOf([&] { run("Cls", "Create", {str("TNowhere")}); }), "Класс \"TNowhere\" не найден\"");
    EXPECT_EQ(messageOf([&] { run("Cls", "Create", {str("TNotAStub")}); }),
              "Класс \"TNotAStub\" не найден\"");
    // Zero stands for no current instance; the two failed Creates have left none behind.
    EXPECT_EQ(run("Cls", "GetInstance")->RAsInteger(), 0);

    // Class names are looked up without regard to case.
    run("Cls", "Create", {str("tframestub")});
    EXPECT_EQ(text(run("Cls", "Show", {str("a"), integer(2)})), "Show 0:a 1:2");  // the frame as a block
    const int first = run("Cls", "GetInstance")->RAsInteger();
    // A second Create makes the new stub current and leaves the first alive, reachable by its
    // instance number.
    run("Cls", "Create", {str("TFrameStub")});  // the first is kept
    const int second = run("Cls", "GetInstance")->RAsInteger();
    EXPECT_EQ(TFrameStub::alive, 2);
    EXPECT_NE(first, second);
    run("Cls", "SetInstance", {integer(first)});
    EXPECT_EQ(run("Cls", "GetInstance")->RAsInteger(), first);
    // Destroys the current stub, which SetInstance has just made the first one; the second lives
    // on.
    run("Cls", "Destroy");
    EXPECT_EQ(TFrameStub::alive, 1);
    EXPECT_EQ(messageOf([&] { run("Cls", "SetInstance", {integer(first)}); }),
              QStringLiteral("Экземпляр класса %1 не найден").arg(first));
    // After Destroy no stub is current. The driver does not fall back to the second one, so it has
    // to be chosen explicitly before Fire can reach it.
    EXPECT_EQ(messageOf([&] { run("Cls", "Show", {}); }), "Библиотека команд не определена \"Show\"");
    run("Cls", "SetInstance", {integer(second)});

    // The stub's events run through the data source's event hook with its Index.
    QString event;
    // Cls was made after the fixture's four data sources, so its Index is 4 and the hook records
    // "4:OnClick()".
    seg.cmdDSByName("Cls")->EventHook = [&](int32_t ds, const QString& text) {
        event = QString::number(ds) + ":" + text;
        return nullptr;
    };
    run("Cls", "Fire", {str("OnClick()")});
    EXPECT_EQ(event, "4:OnClick()");

    // The stubs go with their driver, so none keeps an event hook into a freed data source.
    seg.cmdDropDSByName("Cls");
    // The second stub was still alive until the data source was dropped.
    EXPECT_EQ(TFrameStub::alive, 0);
}

#include "DSDriversTest.moc"
