// Deleting with retries, moving results out of the work folder, folders and path parts.
#include "LibFixture.h"

#include <sys/stat.h>

#include "converter/lib/Files.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileOps.h"

namespace convtest {
namespace {

namespace fs = std::filesystem;
using converter::RunEnd;

// Checks erasing with retries, moving result files, path parts and folder creation against real
// files in a temp folder. Waiting runs on the fake clock, so a retry loop takes no real time and
// its sleeps can be read afterwards. The move tests share a WORK and an OUT folder with a file of
// the same name in each, and swap the file layer to make a copy fail. Failure is either an
// exception that ends the run or, with the soft flag, a plain false.
TEST_F(LibTest, EraseOfAMissingFileAnswersAtOnce) {
    EXPECT_EQ(converter::erfErase(lib, path("NONE.TXT")), 0);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(LibTest, EraseDeletesAReadOnlyFile) {
    write("RO.TXT", "x");
    ::chmod(path("RO.TXT").c_str(), 0444);
    // The file was written as RO.TXT, so the lower-case name also shows that names are found
    // without regard to case.
    EXPECT_EQ(converter::erfErase(lib, path("ro.txt")), 0);
    EXPECT_FALSE(fs::exists(path("RO.TXT")));
}

TEST_F(LibTest, EraseGivesUpOnAFolderInTheFilesPlaceAfterItsTime) {
    // A folder cannot be deleted as a file, so each attempt fails until the three seconds are used
    // up.
    fs::create_directory(path("BUSY.TXT"));
    EXPECT_EQ(converter::erfErase(lib, path("BUSY.TXT"), 3), -1);
    EXPECT_TRUE(fs::is_directory(path("BUSY.TXT")));
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.front(), 0.5);
    // The clock starts at 1000, so the difference is the time slept: at least the limit of 3
    // seconds, and less than one more half-second step beyond it.
    EXPECT_GE(clock.now - 1000, 3);
    EXPECT_LT(clock.now - 1000, 3.5);
}

class MoveFiles : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        fs::create_directory(path("WORK"));
        fs::create_directory(path("OUT"));
        // Length and letter both differ from the old target, 1000 n against 300 o, so one
        // comparison tells which file is in place.
        write("WORK/RES.DBF", std::string(1000, 'n'));
        write("OUT/RES.DBF", std::string(300, 'o'));
    }
};

// The target is the name or mask given to moveFile, and lands is the file name expected in OUT.
struct MaskCase {
    const char* target;
    const char* lands;
};

class MoveMasks : public MoveFiles, public ::testing::WithParamInterface<MaskCase> {};

// A star takes the matching part of the source's name, so NEW.* with RES.DBF becomes NEW.DBF. The
// first two masks land on the existing OUT/RES.DBF and therefore test replacing it as well.
TEST_P(MoveMasks, BuildTheTargetFromTheSourcesName) {
    EXPECT_TRUE(converter::moveFile(lib, path("WORK\\RES.DBF"), path("OUT") + "\\" + GetParam().target));
    EXPECT_EQ(read(std::string("OUT/") + GetParam().lands), std::string(1000, 'n'));
    EXPECT_FALSE(fs::exists(path("WORK/RES.DBF")));
}

INSTANTIATE_TEST_SUITE_P(Masks, MoveMasks,
                         ::testing::Values(MaskCase{"*.*", "RES.DBF"}, MaskCase{"*.DBF", "RES.DBF"},
                                           MaskCase{"NEW.*", "NEW.DBF"}, MaskCase{"OTHER.TXT", "OTHER.TXT"}));

TEST_F(MoveFiles, ACopyAcrossFileSystemsReplacesTheTargetAndDeletesTheSource) {
    struct stat a{}, b{};
    // A rename cannot cross file systems, so only two different devices force the copy; on a
    // single one the test would prove nothing about it.
    if (::stat("/dev/shm", &b) != 0 || ::stat(path("OUT").c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    testsupport::TempDir shm("/dev/shm");
    const std::string source = shm.path() + "/RES.DBF";
    std::ofstream(source, std::ios::binary) << std::string(1000, 's');
    EXPECT_TRUE(converter::moveFile(lib, source, path("OUT") + "\\*.*"));
    EXPECT_EQ(read("OUT/RES.DBF"), std::string(1000, 's'));
    EXPECT_FALSE(fs::exists(source));
    // One entry means that no intermediate file is left beside the result.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("OUT")), fs::directory_iterator()), 1);
}

// A copy that comes out short, as a full disk or a lost connection leaves it.
class ShortCopy final : public converter::FileLayer {
  public:
    // Makes a full copy and then cuts it to 10 bytes without raising an error, so the only sign of
    // failure is the size, 10 against 1000.
    void copy(const std::string& source, const std::string& target) override {
        win::copyFile(source, target);
        fs::resize_file(target, 10);
    }
};

TEST_F(MoveFiles, AShortCopyEndsTheRunAndLeavesTheOldTargetWhole) {
    ShortCopy shortCopy;
    lib.setFileLayer(&shortCopy);
    // The copy path, as across file systems: a copy (move flag off) goes the same way.
    try {
        converter::moveFile(lib, path("WORK\\RES.DBF"), path("OUT\\*.*"), false);
        FAIL() << "the run went on";
    } catch (const RunEnd&) {
    }
    EXPECT_EQ(lib.errorLevel, 2);
    // The old 300 bytes survive, so the copy must go to another name and be checked before it
    // takes the target's place.
    EXPECT_EQ(read("OUT/RES.DBF"), std::string(300, 'o'));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("OUT")), fs::directory_iterator()), 1) << "the copy goes";
    // Fetching the text closes the log first, so the file is complete when it is read.
    const std::string text = errorText();
    EXPECT_NE(text.find("Неудача при копировании результатов из рабочего каталога\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(path("WORK") + " => " + path("OUT")), std::string::npos) << text;
    EXPECT_NE(text.find("Файл RES.DBF"), std::string::npos) << text;
}

TEST_F(MoveFiles, TheSoftFlagOnlyAnswersFalse) {
    ShortCopy shortCopy;
    lib.setFileLayer(&shortCopy);
    // The last two flags turn moving off, which forces the copy, and make failure soft. The next
    // call fails for another reason, a source that does not exist, and must answer in the same
    // way.
    EXPECT_FALSE(converter::moveFile(lib, path("WORK\\RES.DBF"), path("OUT\\*.*"), false, true));
    EXPECT_FALSE(converter::moveFile(lib, path("WORK\\NONE.DBF"), path("OUT\\*.*"), true, true));
    EXPECT_EQ(lib.errorLevel, 0);
    EXPECT_FALSE(fs::exists(path("Error.txt")));
    EXPECT_EQ(read("OUT/RES.DBF"), std::string(300, 'o'));
}

// _SLASH trims its text and adds the closing backslash unless it is there already; with .F. it
// removes it instead. A blank path stays empty, so it does not turn into a root.
INSTANTIATE_TEST_SUITE_P(
    Paths, LibTexts,
    ::testing::Values(TextCase{"_SLASH(\" C:\\W \")", "C:C:\\W\\"}, TextCase{"_SLASH(\"C:\\W\\\")", "C:C:\\W\\"},
                      TextCase{"_SLASH(\"C:\\W\\\", .F.)", "C:C:\\W"}, TextCase{"_SLASH(\"C:\\W\", .F.)", "C:C:\\W"},
                      TextCase{"_SLASH(\"  \")", "C:"}, TextCase{"JUSTPATH(\"C:\\A\\B.DBF\")", "C:C:\\A"},
                      TextCase{"JUSTNAME(\"C:\\A\\B.DBF\")", "C:B.DBF"}, TextCase{"JUSTSTEM(\"C:\\A\\B.DBF\")", "C:B"},
                      TextCase{"JUSTEXT(\"C:\\A\\B.DBF\")", "C:DBF"},
                      TextCase{"CHANGEEXT(\"C:\\A\\B.DBF\", \"CDX\")", "C:C:\\A\\B.CDX"},
                      TextCase{"DIR_EXIST(\"\") .AND. DIR_EXIST(\"C:\\\")", "L:T"}));

// BASE must be matched to the existing Base at its own level and the new folders made inside it;
// the last check shows that no second folder in capitals appears. Without the flag the call only
// looks and creates nothing.
TEST_F(LibTest, DirExistCreatesEachLevelThroughTheResolver) {
    fs::create_directory(path("Base"));
    EXPECT_FALSE(converter::dirExist(path("BASE\\One\\Two")));
    EXPECT_TRUE(converter::dirExist(path("BASE\\One\\Two"), true));
    EXPECT_TRUE(fs::is_directory(path("Base/One/Two")));
    EXPECT_FALSE(fs::exists(path("BASE")));
}

}  // namespace
}  // namespace convtest
