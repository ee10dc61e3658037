// The run driver: the task file, the checks of its folders in order, the files of a run and the exit
// code, as the main program meets them.
#include "RunFixture.h"

namespace convtest {
namespace {

// One failing start: the task (after the usual [Common] folders unless it replaces them), what the
// folders hold, the lines of Error.txt and where it is, the exit code.
struct Failing {
    const char* name;
    const char* task;      // "-" for no task argument; "" for a task file that is not there
    const char* prepare;   // "workfile", "workbusy", "nomirror" or ""
    const char* lines;     // "@" the test's folder; CR LF after each line
    const char* where;     // the folder of Error.txt: "user" or "." (the current folder)
    int code;
};

void PrintTo(const Failing& f, std::ostream* os) {
    *os << f.name;
}

class StartFails : public RunTest, public ::testing::WithParamInterface<Failing> {};

TEST_P(StartFails, WritesItsLinesAndEnds) {
    const Failing& f = GetParam();
    const std::string prepare = f.prepare;
    if (prepare == "workfile")
        write("user/WORK.CNV", "not a folder");
    if (prepare == "workbusy")
        fs::create_directories(path("user/WORK.CNV/X.DBF"));
    if (prepare == "nomirror")
        fs::remove(path("user/voraro.dbf"));
    int code = 0;
    if (std::string(f.task) == "-") {
        code = runWith({});
    } else {
        if (*f.task)
            task(f.task);
        code = run();
    }
    EXPECT_EQ(code, f.code);
    const std::string where = f.where;
    EXPECT_EQ(errorText(where), folders(f.lines));
    if (where != "user") {
        EXPECT_FALSE(exists("user/Error.txt"));
    }
}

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
