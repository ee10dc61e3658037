/*
 * Exercises the file and folder helpers on real files inside a temporary folder. Paths are often
 * given with backslashes or in another letter case than on disk, so the name lookup is tested
 * along with the action. Write protection is produced by a child process with its own mounts, and
 * user dialogs are answered by a script. Failures show up as a false result, a return code or an
 * exception, depending on the helper.
 */
#include "core/text/FileRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/Registry.h"

#include "QStringPrint.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using systest::readBytes;
using systest::TempFolder;
using systest::writeBytes;

namespace {

// Runs body in a child process that sees folder as a read-only mount (a bind mount remounted read-only
// in a private mount namespace; root does not bypass that). Answers the child's exit code, or 77 when
// this machine gives no mount namespace.
int inReadOnlyMount(const QString& folder, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        std::string dir = folder.toStdString();
        bool root = geteuid() == 0;
        // Only the child leaves the shared mount namespace. Without root it also needs a user
        // namespace of its own, since that is what grants it the right to mount.
        if (unshare(root ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER) != 0)
            _exit(77);
        // The order matters. The tree is made private first so that later mounts do not spread
        // back to the parent. The folder is then bound onto itself, because only a mount point can
        // be remounted, and the read-only flag is applied in a separate remount, since a plain
        // bind ignores it.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(77);
        // No exception may leave the child, or it would carry on running the tests as a second
        // copy of the process. _exit also skips the exit handlers and buffered output inherited
        // from the parent.
        try {
            _exit(body());
        } catch (...) {
            _exit(99);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 98 stands for a child that did not exit normally, for instance one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace

TEST(FileRoutines, CheckDirWritableOnAReadOnlyMountAnswersFalseAndAsksWhenTold) {
    TempFolder t;
    QDir().mkpath(t.file("ro"));
    int quiet = inReadOnlyMount(t.file("ro"), [&] {
        // Without asking: no question at all (an unanswered one would raise).
        return CheckDirWritable(t.file("ro"), false) ? 1 : 0;
    });
    if (quiet == 77)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(quiet, 0);

    // Only the exit code comes back from the child, so the checks on the questions are folded into
    // one bool there instead of using test macros.
    int asked = inReadOnlyMount(t.file("ro"), [&] {
        rtl::ScriptedQuestioner answers;
        // Retry must lead to a second probe and a second question, and Cancel then ends the loop,
        // hence the expected count of two.
        answers.answer(rtl::mrRetry).answer(rtl::mrCancel);
        bool writable = CheckDirWritable(t.file("ro"), true);
        const auto& q = answers.questions();
        bool right = q.size() == 2 && q[0].title == "Диск защищен от записи!" &&
                     q[0].text.startsWith("Разрешите запись на диск") && q[0].kind == rtl::DlgKind::Error &&
                     q[0].buttons == (rtl::mbRetry | rtl::mbCancel);
        return !writable && right ? 0 : 1;
    });
    EXPECT_EQ(asked, 0);
    // Outside the namespace the folder takes writes, and the probe leaves nothing behind.
    EXPECT_TRUE(CheckDirWritable(t.file("ro"), false));
    EXPECT_TRUE(QDir(t.file("ro")).isEmpty());
}

TEST(FileRoutines, CheckDirWritableCreatesAMissingFolder) {
    TempFolder t;
    EXPECT_TRUE(CheckDirWritable(t.path() + "\\New\\Deeper", false));
    EXPECT_TRUE(QFileInfo(t.file("New/Deeper")).isDir());
    // An unmapped drive is no folder here.
    EXPECT_FALSE(CheckDirWritable("Q:\\TALVIR", false));
}

TEST(FileRoutines, DriveChecksTestTheFoldersFileSystem) {
    TempFolder t;
    EXPECT_TRUE(CheckDriveValid(t.path(), false));
    // A folder that does not exist yet is enough for the drive check, while the ready check below
    // wants an existing one.
    EXPECT_TRUE(CheckDriveValid(t.file("not/yet/made"), false));
    EXPECT_TRUE(CheckDiskReady(t.path(), false));
    EXPECT_FALSE(CheckDiskReady(t.file("missing"), false));
    EXPECT_FALSE(CheckDriveValid("\\\\server\\share", false));

    EXPECT_FALSE(CheckDriveValid("D", false));
    // The same letter failed just before this entry was written, which shows that the mapping
    // makes it valid. Letter case and a trailing colon make no difference.
    win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(), "D", t.path());
    EXPECT_TRUE(CheckDriveValid("d", false));
    EXPECT_TRUE(CheckDiskReady("D:", false));

    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrCancel);
    EXPECT_FALSE(CheckDriveValid("E", true));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].title, "Введено некорректное имя диска.");
    EXPECT_EQ(answers.questions()[0].text,
              "Убедитесь, что диск с указанным именем существует и нажмите \"Повторить\", иначе нажмите "
              "клавишу \"Отмена\"");
}

TEST(FileRoutines, TemporaryAndRandomNames) {
    TempFolder t;
    // This call creates the file, so the test has to remove it. RandomFileNameIn below only
    // composes a name and creates nothing.
    QString temp = NewTempFileName();
    EXPECT_TRUE(QFileInfo(temp).isFile());
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith("~FR"));
    QFile::remove(temp);

    QString name = RandomFileNameIn(t.path());
    EXPECT_TRUE(QRegularExpression("\\\\[0-9A-F]{8}$").match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(name.startsWith(t.path() + "\\"));
    EXPECT_FALSE(QFile::exists(t.file(name.right(8))));
}

TEST(FileRoutines, FileSizeOfTheFirstMatch) {
    TempFolder t;
    writeBytes(t.file("Data/B.DBF"), "12345");
    writeBytes(t.file("Data/A.TXT"), "1");
    EXPECT_EQ(FileSizeOf(t.path() + "\\DATA\\b.dbf"), 5);
    EXPECT_EQ(FileSizeOf(t.path() + "\\data\\*.DBF"), 5);
    EXPECT_EQ(FileSizeOf(t.path() + "\\data\\*.*"), 1);  // A.TXT comes first; folders do not count
    // No match answers 0, the same value an empty file would give.
    EXPECT_EQ(FileSizeOf(t.path() + "\\data\\*.NTX"), 0);
}

TEST(FileRoutines, CopyFileBlocksAnswersZeroOrMinusOne) {
    TempFolder t;
    writeBytes(t.file("src.bin"), QByteArray(5000, 'q'));
    // The destination comes first. The source is found despite its letter case, and the new file
    // takes its name as written.
    EXPECT_EQ(CopyFileBlocks(t.path() + "\\DEST.BIN", t.path() + "\\SRC.BIN"), 0);
    EXPECT_EQ(readBytes(t.file("DEST.BIN")), QByteArray(5000, 'q'));
    EXPECT_EQ(CopyFileBlocks(t.file("other.bin"), t.file("missing.bin")), -1);
    // A missing source must not leave an empty destination behind.
    EXPECT_FALSE(QFile::exists(t.file("other.bin")));
    EXPECT_EQ(CopyFileBlocks(t.file("no/folder/x.bin"), t.file("src.bin")), -1);
}

TEST(FileRoutines, DeleteDirectoryRemovesTheTreeButNotWhatLinksPointTo) {
    TempFolder t;
    writeBytes(t.file("keep/precious.txt"), "p");
    writeBytes(t.file("Tree/a.txt"), "a");
    writeBytes(t.file("Tree/Sub/b.txt"), "b");
    QFile::link(t.file("keep"), t.file("Tree/Sub/link"));
    // The link sits two levels down, so this shows that the recursion removes a link without
    // entering it.
    DeleteDirectory(t.path() + "\\TREE", true);
    EXPECT_FALSE(QFileInfo::exists(t.file("Tree")));
    EXPECT_EQ(readBytes(t.file("keep/precious.txt")), "p");

    // A link to a folder goes itself; the folder stays whole.
    QFile::link(t.file("keep"), t.file("alias"));
    DeleteDirectory(t.file("alias"), true);
    // The link itself is queried, because an existence test would follow it to its target.
    EXPECT_FALSE(QFileInfo(t.file("alias")).isSymLink());
    EXPECT_EQ(readBytes(t.file("keep/precious.txt")), "p");

    // Not recursive: the sub-folder stays, so the folder cannot go.
    writeBytes(t.file("Flat/Sub/c.txt"), "c");
    writeBytes(t.file("Flat/d.txt"), "d");
    try {
        DeleteDirectory(t.file("Flat"), false);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Ошибка удаления каталога " + t.file("Flat"));
    }
    // The folder's own files are already gone when the error is raised, so a failed call leaves a
    // partly emptied folder.
    EXPECT_FALSE(QFile::exists(t.file("Flat/d.txt")));
    EXPECT_TRUE(QFile::exists(t.file("Flat/Sub/c.txt")));
    EXPECT_NO_THROW(DeleteDirectory(t.file("missing"), true));
}

TEST(FileRoutines, ClearDirectoryLeavesDotFoldersAndSubfoldersAsAsked) {
    TempFolder t;
    writeBytes(t.file("W/a.txt"), "a");
    writeBytes(t.file("W/.svn/entries"), "e");
    writeBytes(t.file("W/Sub/b.txt"), "b");
    // The second argument descends into sub-folders and the third also removes them. With true and
    // false, Sub is emptied but stays; the later call with both true takes it away. The folder W
    // itself is not removed by the first call.
    ClearDirectory(t.file("W"), true, false);
    EXPECT_TRUE(QFileInfo(t.file("W/Sub")).isDir());
    EXPECT_FALSE(QFile::exists(t.file("W/Sub/b.txt")));
    EXPECT_TRUE(QFile::exists(t.file("W/.svn/entries")));
    EXPECT_FALSE(QFile::exists(t.file("W/a.txt")));
    ClearDirectory(t.file("W"), true, true);
    EXPECT_FALSE(QFileInfo::exists(t.file("W/Sub")));
}
