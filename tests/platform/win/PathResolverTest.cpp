/*
 * Checks how stored Windows paths are turned into real ones: backslashes become slashes, and each
 * part takes the spelling found on disk whatever its case. The tests resolve paths against a small
 * tree with mixed-case and Cyrillic names. Drive letters go through a map kept in the registry,
 * and a path on an unmapped drive or a network share becomes one that can be neither found nor
 * created.
 */
#include "platform/win/PathResolver.h"
#include "platform/win/Registry.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using testing_win::TempFolder;
using testing_win::writeBytes;

namespace {

// The base class is built first, so the folder is there when the files are written. The two twins
// differ only in case, which needs a file system that tells them apart.
struct Tree : TempFolder {
    Tree() {
        writeBytes(file("Data/SubDir/File.DBF"), "x");
        writeBytes(file("Data/readme.txt"), "x");
        writeBytes(file("Папка/Файл.txt"), "x");
        writeBytes(file("twins/abc"), "lower");
        writeBytes(file("twins/ABC"), "upper");
    }
};

}  // namespace

TEST(PathResolver, MixedCaseTreeResolvesFromAnyCaseAndBackslashes) {
    Tree t;
    std::string root = t.str();
    // Doubled separators shrink to one and a separator at the end is kept. Dot parts stay in the
    // result, but the search follows them, so README.txt after subdir and .. is found in Data.
    struct Case {
        std::string stored;
        std::string expected;
    } cases[] = {
        {root + "/Data/SubDir/File.DBF", root + "/Data/SubDir/File.DBF"},
        {root + "/data/subdir/file.dbf", root + "/Data/SubDir/File.DBF"},
        {root + "\\DATA\\SUBDIR\\FILE.DBF", root + "/Data/SubDir/File.DBF"},
        {root + "\\DATA\\README.TXT", root + "/Data/readme.txt"},
        {root + "\\data\\subdir\\", root + "/Data/SubDir/"},
        {root + "\\ПАПКА\\файл.TXT", root + "/Папка/Файл.txt"},
        {root + "\\data\\\\subdir", root + "/Data/SubDir"},
        {root + "\\data\\.\\subdir\\..\\README.txt", root + "/Data/./SubDir/../readme.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::resolvePath(c.stored), c.expected) << c.stored;
}

TEST(PathResolver, ExactNameWinsOverOneDifferingInCase) {
    Tree t;
    std::string twins = t.str("twins");
    EXPECT_EQ(win::resolvePath(twins + "\\abc"), twins + "/abc");
    EXPECT_EQ(win::resolvePath(twins + "\\ABC"), twins + "/ABC");
    // No exact entry: the first in byte order, the same every time.
    EXPECT_EQ(win::resolvePath(twins + "\\Abc"), twins + "/ABC");
}

TEST(PathResolver, MissingComponentsKeepTheStoredSpelling) {
    Tree t;
    std::string root = t.str();
    // DATA exists and takes its real spelling; from NewDir on nothing exists, so the rest keeps
    // its case and only the separators change.
    EXPECT_EQ(win::resolvePath(root + "\\DATA\\NewDir\\New.Txt"), root + "/Data/NewDir/New.Txt");
    EXPECT_EQ(win::resolvePath(""), "");
}

TEST(PathResolver, RelativePathsResolveAgainstTheCurrentFolderAndStayRelative) {
    Tree t;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(t.str().c_str()), 0);
    std::string got = win::resolvePath("DATA\\subdir\\file.dbf");
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(got, "Data/SubDir/File.DBF");
}

TEST(PathResolver, UnmappedDriveAndUncPathsDoNotExist) {
    TempFolder t;
    for (std::string stored : {"C:\\TALVIR\\TALVIR.INI", "\\\\server\\share\\file.dbf", "z:relative.txt"}) {
        std::string real = win::resolvePath(stored);
        // An ordinary relative name would let a write land in the current folder under a name like
        // C:\TALVIR. The checks below make sure that looking, making folders and opening for
        // writing all fail.
        EXPECT_TRUE(win::isUnreachablePath(real)) << real;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(real)));
        EXPECT_FALSE(QDir().mkpath(QString::fromStdString(real)));
        QFile f(QString::fromStdString(real));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
    }
}

TEST(PathResolver, MappedDriveLetterResolvesUnderItsFolder) {
    Tree t;
    // The letter is stored in upper case and looked up in either case; the folder comes back with
    // exactly one slash at its end.
    win::Registry::writeString(win::RegistryRoot::CurrentUser, win::driveMapKey(), "X", t.path() + "/Data/");
    EXPECT_EQ(win::driveFolder('x'), t.str("Data") + "/");
    EXPECT_EQ(win::resolvePath("x:\\SUBDIR\\file.dbf"), t.str("Data/SubDir/File.DBF"));
    EXPECT_EQ(win::resolvePath("X:\\"), t.str("Data") + "/");
    // Without a separator after the colon the path still starts at the mapped folder.
    EXPECT_EQ(win::resolvePath("X:readme.TXT"), t.str("Data/readme.txt"));
    EXPECT_TRUE(win::isUnreachablePath(win::resolvePath("Y:\\SUBDIR")));
}
