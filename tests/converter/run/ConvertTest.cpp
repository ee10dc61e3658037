// The run driver: the task file, the checks of its folders in order, the files of a run and the exit
// code, as the main program meets them.
#include "DocumentFixture.h"

namespace convtest {
namespace {

// One failing start: the task (after the usual [Common] folders unless it replaces them), what the
// folders hold, the lines of Error.txt and where it is, the exit code.
struct Failing {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    const char* task;      // "-" for no task argument; "" for a task file that is not there
    const char* prepare;   // "workfile", "workbusy", "nomirror" or ""
    const char* lines;     // "@" the test's folder; CR LF after each line
    const char* where;     // the folder of Error.txt: "user" or "." (the current folder)
    int code;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Failing& f, std::ostream* os) {
    *os << f.name;
}

class StartFails : public RunTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(StartFails, WritesItsLinesAndEnds) {
    const Failing& f = GetParam();
    // Held as a std::string because == between two const char* would compare addresses, not text.
    const std::string prepare = f.prepare;
    // A plain file in the place of the work folder makes creating the folder fail, with OS code
    // 20.
    if (prepare == "workfile")
        write("user/WORK.CNV", "not a folder");
    // A folder with a table's name cannot be deleted as a file, so clearing the work folder stops
    // at it with OS code 21.
    if (prepare == "workbusy")
        fs::create_directories(path("user/WORK.CNV/X.DBF"));
    if (prepare == "nomirror")
        fs::remove(path("user/voraro.dbf"));
    int code = 0;
    if (std::string(f.task) == "-") {
        code = runWith({});
    } else {
        // For "" nothing is written, yet run() still names the task file, which is how the missing
        // task comes about.
        if (*f.task)
            task(f.task);
        code = run();
    }
    EXPECT_EQ(code, f.code);
    const std::string where = f.where;
    // The whole text is compared, so one line too many fails the case as well.
    EXPECT_EQ(errorText(where), folders(f.lines));
    if (where != "user") {
        EXPECT_FALSE(exists("user/Error.txt"));
    }
}

// The rows follow the checks in their order, and each task gives just enough to pass the checks
// before its own. Failures up to the missing user folder report to the current folder, later ones
// to the user's. Exit code 2 stands for a start that could not be completed; an unknown kind of
// work or a missing document gives 1. TargetNotMade puts the target below voraro.dbf, a file, so
// no folder can be made there.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, StartFails,
    ::testing::Values(
        Failing{"NoTaskArgument", "-", "", "Не указан файл задания\r\n", ".", 2},
        Failing{"TaskMissing", "", "",
                "    Ошибка DICT2/2  FOpen: @/task.ini\r\nНеверна структура файла задания\r\n", ".", 2},
        Failing{"NoCommon", "[Doc1]\nId=001\n", "", "Неверна структура файла задания (нет секции [COMMON])\r\n",
                ".", 2},
        Failing{"NoUserFolder", "[Common]\nTo=@/out\n", "", "Не указан путь к файлу Voraro.dbf\r\n", ".", 2},
        Failing{"SourceFolderMissing", "[Common]\nFrom=@/none\nUserDir=@/user\n", "",
                "Не найден каталог @/none\r\n", ".", 2},
        Failing{"UserFolderMissing", "[Common]\nFrom=@/user\nUserDir=@/nouser\n", "",
                "Не найден каталог @/nouser\r\n", ".", 2},
        Failing{"WorkFolderNotMade", "[Common]\nFrom=@/user\n", "workfile",
                "Не удалось создать рабочий каталог @/user/WORK.CNV\r\n( Код ошибки ОС :20 )\r\n", "user", 2},
        Failing{"WorkFileStays", "[Common]\nFrom=@/user\n", "workbusy",
                "Не могу удалить файл\r\nФайл @/user/WORK.CNV/X.DBF\r\n( Код ошибки ОС :21 )\r\n", "user", 2},
        Failing{"MirrorMissing", "[Common]\nFrom=@/user\n", "nomirror", "Не найден файл @/user/voraro.dbf\r\n",
                "user", 2},
        Failing{"TargetNotMade", "[Common]\nFrom=@/user\nTo=@/user/voraro.dbf/out\n", "",
                "Не удалось зоздать каталог @/user/voraro.dbf/out; DOS-ошибка20\r\n", "user", 2},
        Failing{"UnknownWork", "[Common]\nFrom=@/user\nTo=@/out\nDeal=SEND\n", "",
                "Не распознан вид работы: SEND\r\n", "user", 1},
        Failing{"DocumentMissing", "[Common]\nFrom=@/user\nTo=@/out\n", "", "Не найдено задание номер 1\r\n", "user",
                1}),
    [](const ::testing::TestParamInfo<Failing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace convtest

namespace convtest {
namespace {

// ClearOut as the task gives it: the results replace the target's tables, or merge into them.
struct ClearOut {
    const char* line;  // "" leaves the key out
    const char* table;
};

class ClearOutValues : public DocumentRun, public ::testing::WithParamInterface<ClearOut> {};

TEST_P(ClearOutValues, ReplaceOrMerge) {
    // The destination is itself an expression here, so the name of the table written tells what
    // the flag was: REPL.DBF when true, MERGE.DBF when false.
    section("cDstFiles=&IIF(LCLEAROUT, \"REPL\", \"MERGE\")");
    documents({1}, GetParam().line);
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_TRUE(exists(std::string("out/") + GetParam().table + ".DBF")) << GetParam().line;
}

// A missing key counts as yes, and the Russian answer is taken in either case of its first letter.
INSTANTIATE_TEST_SUITE_P(Values, ClearOutValues,
                         ::testing::Values(ClearOut{"", "REPL"}, ClearOut{"ClearOut=YES\n", "REPL"},
                                           ClearOut{"ClearOut=T\n", "REPL"}, ClearOut{"ClearOut=Y\n", "REPL"},
                                           ClearOut{"ClearOut=Да\n", "REPL"}, ClearOut{"ClearOut=да\n", "REPL"},
                                           ClearOut{"ClearOut=NO\n", "MERGE"}));

TEST_F(DocumentRun, RecordZeroReadsTheUsersTablesOtherwiseTheArchive) {
    fs::create_directories(path("arch"));
    // The archive's only number, 9001, does not occur among the user's records, so the result
    // shows which tables were read.
    table("arch/DECL.DBF", {{"ND", 'C', 10}, {"NAME", 'C', 20}}, {{"9001", "Архивный"}}, {{"nom_p", "ND"}});
    section("ArcFiles=DECL\nArcIndEval=ND");
    documents({1}, "Archive=@/arch\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"9001"});
    // Archive is still set, but record 0 passes it by and takes all the user's records. The second
    // result replaces the first because ClearOut is left out, so 9001 must be gone.
    documents({0}, "Archive=@/arch\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), (std::vector<std::string>{"0001", "0002"}));
}

TEST_F(DocumentRun, StartClearsWhatEarlierRunsLeft) {
    section("");
    documents({1});
    write("user/OK.TXT", "ok");
    write("user/ERROR.TXT", "old");
    write("user/Debug.log", "old");
    write("user/WORK.CNV/OLD.DBF", "old");
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(exists("user/OK.TXT"));
    // On a file system that minds case these are two names, so the old report and a new one are
    // checked apart.
    EXPECT_FALSE(exists("user/ERROR.TXT"));
    EXPECT_FALSE(exists("user/Error.txt"));
    EXPECT_EQ(read("user/Debug.log"), "");
    EXPECT_TRUE(fs::is_empty(path("user/WORK.CNV")));
}

TEST_F(DocumentRun, InterpretationErrorsKeepErrorTxtAndDeliver) {
    // The unknown function stands in the second row of the description, which is the line number
    // the message gives.
    describe("HEAD.DBF", {{"ND", "C", 10, 0, "ND"}, {"NAME", "C", 20, 0, "NOSUCHFUNCTION(ND)"}});
    section("");
    documents({1});
    // An expression that fails costs the exit code but not the delivery: the table still reaches
    // the target, with the field that could be worked out.
    EXPECT_EQ(run(), 1);
    EXPECT_NE(errorText().find("Ошибка интерпретации, строка 2"), std::string::npos) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0001"});
}

TEST_F(DocumentRun, FatalErrorInTheSecondDocumentLeavesTheTargetAlone) {
    // Opening this as a table cannot succeed, which makes the second document fatal after the
    // first has been converted.
    write("user/BAD.DBF", "not a table at all, not even close to one");
    scheme("[001]\ncCnvFiles=HEAD.DBF\ncDstFiles=DCLHEAD\nUsrFiles=DECL\nUsrIndEval=ND\n"
           "[002]\ncCnvFiles=HEAD.DBF\ncDstFiles=DCLHEAD\nUsrFiles=BAD\n");
    taskWith("DocCount=3\n", "[Doc1]\nId=001\nRecord=1\n[Doc2]\nId=002\nRecord=1\n[Doc3]\nId=001\nRecord=2\n");
    EXPECT_EQ(run(), 2);
    // The first document's result stays in the work folder, since delivery waits for the last
    // document. Record 2 is missing from it because the third document was never reached.
    EXPECT_EQ(column("user/WORK.CNV/DCLHEAD.dbf", "ND"), std::vector<std::string>{"0001"});
    EXPECT_TRUE(fs::is_empty(path("out")));
}

}  // namespace
}  // namespace convtest
