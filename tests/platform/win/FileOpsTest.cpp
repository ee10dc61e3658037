/*
 * Exercises clearing, replacing and copying of files, the making of temporary files and the
 * wording of system errors. Each file test works in its own temporary folder and looks at the disk
 * afterwards, since what must be left alone matters as much as the result: link targets, hidden
 * folders, permissions and the old contents. Failures arrive as win::FileError with the system's
 * error number, except in clearFolder, which answers with a bool.
 */
#include "platform/win/FileOps.h"
#include "platform/win/TempFiles.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using testing_win::readBytes;
using testing_win::TempFolder;
using testing_win::writeBytes;

TEST(FileOps, ClearFolderNeverFollowsALinkOutOfTheFolder) {
    TempFolder t;
    writeBytes(t.file("outside/keep.txt"), "keep");
    writeBytes(t.file("box/a.txt"), "a");
    writeBytes(t.file("box/sub/b.txt"), "b");
    writeBytes(t.file("box/.hidden/c.txt"), "c");
    QFile::link(t.file("outside"), t.file("box/linkdir"));
    QFile::link(t.file("outside/keep.txt"), t.file("box/linkfile"));

    // Both links are removed as links, and the folder and file they point to stay. The call
    // reports success although .hidden is left behind with its contents.
    EXPECT_TRUE(win::clearFolder(t.str("box"), true, true));
    EXPECT_EQ(
        QDir(t.file("box")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({".hidden"}));
    EXPECT_TRUE(QFile::exists(t.file("box/.hidden/c.txt")));
    EXPECT_EQ(readBytes(t.file("outside/keep.txt")), "keep");
}

TEST(FileOps, ClearFolderWithoutRecursionDeletesOnlyFiles) {
    TempFolder t;
    writeBytes(t.file("box/a.txt"), "a");
    writeBytes(t.file("box/sub/b.txt"), "b");
    EXPECT_TRUE(win::clearFolder(t.str("box"), false, false));
    EXPECT_FALSE(QFile::exists(t.file("box/a.txt")));
    EXPECT_TRUE(QFile::exists(t.file("box/sub/b.txt")));
    // A folder that does not exist counts as already cleared.
    EXPECT_TRUE(win::clearFolder(t.str("missing"), true, true));
}

TEST(FileOps, ReplaceFileKeepsPermissionsAndFollowsLinks) {
    TempFolder t;
    writeBytes(t.file("real.ini"), "old");
    // Owner read and write plus group read is 0400 + 0200 + 0040 = 0640, the mode expected below.
    // It differs from the 0644 or 0600 a newly made file commonly gets, so a replacement that lost
    // the old mode would be noticed.
    QFile::setPermissions(t.file("real.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QFile::link(t.file("real.ini"), t.file("link.ini"));
    win::replaceFile(t.str("link.ini"), "new");
    // Replacing through the link must change real.ini and keep link.ini a link; a rename over the
    // link itself would turn it into a plain file.
    EXPECT_TRUE(QFileInfo(t.file("link.ini")).isSymLink());
    EXPECT_EQ(readBytes(t.file("real.ini")), "new");
    struct stat st {};
    ASSERT_EQ(stat(t.str("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The Hidden filter also brings up names that begin with a dot, as temporary files often do.
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"link.ini", "real.ini"}));  // no temporary left
}

TEST(FileOps, FailedCopyLeavesNoPartialTarget) {
    TempFolder t;
    writeBytes(t.file("source.bin"), QByteArray(200000, 'x'));
    // A write that fails half way: the file size limit stops it (as a full disk would).
    pid_t child = fork();
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privileges.
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which
        // the copy can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            win::copyFile(t.str("source.bin"), t.str("target.bin"), 1024);
            _exit(1);
        } catch (const win::FileError& e) {
            // Exit code 0 means the expected error, 2 some other file error and 1 a copy that went
            // through despite the limit.
            _exit(e.errorNumber() == EFBIG ? 0 : 2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Up to 100000 of the 200000 bytes could be written before the failure, so the copy has to
    // remove what it began.
    EXPECT_FALSE(QFile::exists(t.file("target.bin")));

    // The same call without the limit succeeds, so the failure above came from the limit alone.
    win::copyFile(t.str("source.bin"), t.str("target.bin"), 1024);
    EXPECT_EQ(readBytes(t.file("target.bin")), readBytes(t.file("source.bin")));
    EXPECT_THROW(win::copyFile(t.str("missing"), t.str("other.bin")), win::FileError);
    EXPECT_FALSE(QFile::exists(t.file("other.bin")));
    // Onto itself: refused, and the file is still whole.
    EXPECT_THROW(win::copyFile(t.str("source.bin"), t.str("source.bin")), win::FileError);
    EXPECT_EQ(readBytes(t.file("source.bin")).size(), 200000);
}

TEST(TempFiles, CreatesUniqueEmptyFilesWithThePrefix) {
    TempFolder t;
    // Only three characters of the prefix are used: ~FRX gives a name such as ~FR00A1.TMP, with
    // four uppercase hexadecimal digits.
    QString a = win::createTempFile(t.path(), "~FRX");
    // A slash at the end of the folder makes no difference to the resulting path.
    QString b = win::createTempFile(t.path() + "/", "~FR");
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression("^~FR[0-9A-F]{4}\\.TMP$").match(QFileInfo(a).fileName()).hasMatch())
        << a.toStdString();
    EXPECT_EQ(QFileInfo(b).path(), t.path());
    EXPECT_EQ(QFileInfo(a).size(), 0);
    EXPECT_THROW(win::createTempFile(t.file("missing"), "~FR"), win::FileError);
}

TEST(FileOps, TheCommonSystemReasonsAreToldInTheProgramsWords) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{ENOENT, "Нет такого файла или папки"}, {EACCES, "Нет доступа"}, {ENOSPC, "Нет места на диске"}};
    for (const auto& c : cases)
        EXPECT_EQ(win::systemErrorText(c.number), c.text);
    // A file that is not there, as an operation tells it.
    try {
        win::throwFileError("open", "/nonexistent/x", ENOENT);
    } catch (const win::FileError& e) {
        // The message is built from the operation, the path and the reason, joined by a colon and
        // a blank.
        EXPECT_EQ(std::string(e.what()), "open: /nonexistent/x: Нет такого файла или папки");
    }
    // Qt's own texts of a failed open and of a library that will not load.
    QFile missing(QStringLiteral("/nonexistent/x"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    // For a failed open the whole text is replaced. The loader's message holds more than the
    // reason, so below it is only searched for the translated words.
    EXPECT_EQ(win::ownErrorWords(missing.errorString()), QStringLiteral("Нет такого файла или папки"));
    QLibrary library(QStringLiteral("/nonexistent/libx.so"));
    ASSERT_FALSE(library.load());
    EXPECT_TRUE(win::ownErrorWords(library.errorString()).contains(QStringLiteral("Нет такого файла или папки")))
        << library.errorString().toStdString();
}
