/*
 * Checks reading and writing of INI files down to the exact bytes, as they must follow the Windows
 * profile rules. Most tests write through win::IniFile or lay down raw bytes, then compare the
 * file or the values read back. Names are matched without case, text is stored in code page 1251
 * and lines end in CR LF. A write changes the file at once and builds on what is on disk then, so
 * several programs can share one file. Refused writes throw win::IniError.
 */
#include "platform/win/IniFile.h"
#include "platform/win/TextCodec.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using testing_win::readBytes;
using testing_win::TempFolder;
using testing_win::writeBytes;

namespace {

// Turns expected text into the bytes the file should hold, one byte for each character in this
// page.
QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251));
}

}  // namespace

TEST(IniFile, SeriesOfWritesGivesTheExpectedBytes) {
    TempFolder t;
    win::IniFile ini(t.file("TALVIR.INI"));
    // The steps build on each other: each expected text is the whole file after that step, so
    // their order cannot be changed. Writing to MAIN and version changes the value but keeps the
    // spelling already in the file. A new section is set off by a blank line, which goes again
    // when the section is erased, and deleting an absent key leaves the bytes alone.
    struct Step {
        std::function<void()> call;
        QByteArray expected;
    } steps[] = {
        {[&] { ini.writeString("Main", "Version", "1.20"); }, "[Main]\r\nVersion=1.20\r\n"},
        {[&] { ini.writeString("Main", "IndexOnly", "False"); },
         "[Main]\r\nVersion=1.20\r\nIndexOnly=False\r\n"},
        {[&] { ini.writeString("Dirs", "ArchDir", "C:\\ARCHIV\\"); },
         "[Main]\r\nVersion=1.20\r\nIndexOnly=False\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n"},
        {[&] { ini.writeString("MAIN", "version", "1.21"); },
         "[Main]\r\nVersion=1.21\r\nIndexOnly=False\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n"},
        {[&] { ini.writeString("Main", "Empty", ""); },
         "[Main]\r\nVersion=1.21\r\nIndexOnly=False\r\nEmpty=\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n"},
        {[&] { ini.deleteKey("main", "INDEXONLY"); },
         "[Main]\r\nVersion=1.21\r\nEmpty=\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n"},
        {[&] { ini.deleteKey("Main", "Absent"); },
         "[Main]\r\nVersion=1.21\r\nEmpty=\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n"},
        {[&] { ini.writeString("FormSettings\\TMainFormToolbar", "B1", "1"); },
         "[Main]\r\nVersion=1.21\r\nEmpty=\r\n\r\n[Dirs]\r\nArchDir=C:\\ARCHIV\\\r\n\r\n"
         "[FormSettings\\TMainFormToolbar]\r\nB1=1\r\n"},
        {[&] { ini.eraseSection("dirs"); },
         "[Main]\r\nVersion=1.21\r\nEmpty=\r\n\r\n[FormSettings\\TMainFormToolbar]\r\nB1=1\r\n"},
        {[&] { ini.eraseSection("FormSettings\\TMainFormToolbar"); }, "[Main]\r\nVersion=1.21\r\nEmpty=\r\n"},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.call();
        // Read from disk after each step, so a write held back in memory would fail here.
        EXPECT_EQ(readBytes(ini.path()), s.expected) << "step " << n;
        ++n;
    }
}

TEST(IniFile, ReadsFollowTheProfileRules) {
    TempFolder t;
    writeBytes(t.file("a.ini"),
               "[Main]\r\n"
               "  Spaced  =  some value  \r\n"
               "Empty=\r\n"
               "Quoted=\" keeps blanks \"\r\n"
               "Single='x'\r\n"
               "Half=\"x\r\n"
               "Dup=first\r\n"
               "Dup=second\r\n"
               "NoEquals\r\n"
               ";Comment=no\r\n"
               "[Main]\r\n"
               "Later=in a second copy of the section\r\n"
               "[Long]\r\n"
               "Text=" +
                   QByteArray(1000, 'x') + "\r\n");
    win::IniFile ini(t.file("a.ini"));
    // An empty value and a missing key are different results: Empty gives an empty string, Absent
    // gives nullopt. One matching pair of quotes, double or single, is taken off and the blanks
    // inside it stay; the lone quote of Half is kept. The first of two equal keys wins, and a long
    // value is not cut.
    struct Case {
        QString section, key;
        std::optional<QString> expected;
    } cases[] = {
        {"main", "SPACED", "some value"},
        {"Main", "Empty", ""},
        {"Main", "Quoted", " keeps blanks "},
        {"Main", "Single", "x"},
        {"Main", "Half", "\"x"},
        {"Main", "Dup", "first"},
        {"Main", "NoEquals", std::nullopt},
        {"Main", ";Comment", std::nullopt},
        {"Main", "Later", std::nullopt},  // only the first copy of a section is read
        {"Main", "Absent", std::nullopt},
        {"Absent", "Spaced", std::nullopt},
        {"Long", "Text", QString(1000, u'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.value(c.section, c.key), c.expected)
            << c.section.toStdString() << "/" << c.key.toStdString();

    // Blanks at the end of the default are dropped, while those at its start are kept, as the next
    // line shows.
    EXPECT_EQ(ini.readString("Main", "Absent", "def  "), "def");
    EXPECT_EQ(ini.readString("Absent", "Any", "  def"), "  def");
    // The default is for missing keys only; a key with an empty value does not fall back to it.
    EXPECT_EQ(ini.readString("Main", "Empty", "def"), "");
    EXPECT_TRUE(ini.sectionExists("MAIN"));
    EXPECT_FALSE(ini.sectionExists("Absent"));
    EXPECT_EQ(ini.sections(), QStringList({"Main", "Long"}));
    // Lines without an equals sign and comment lines are no keys. Dup is listed twice although
    // only its first value can be read, and Later is absent because it stands in the second copy
    // of the section.
    EXPECT_EQ(ini.keys("Main"), QStringList({"Spaced", "Empty", "Quoted", "Single", "Half", "Dup", "Dup"}));
    EXPECT_EQ(win::IniFile(t.file("missing.ini")).readString("A", "B", "d"), "d");
}

TEST(IniFile, RewriteKeepsCommentsOrderAndUnknownLines) {
    TempFolder t;
    writeBytes(t.file("c.ini"),
               "; head comment\n"
               "[S]\n"
               "; about k\n"
               "k=v\n"
               "garbage line\n"
               "\n"
               "; about T\n"
               "[T]\n"
               "t=1");
    win::IniFile ini(t.file("c.ini"));
    // The new key goes right after k=v, the last key of its section, and not after the garbage
    // line that follows.
    ini.writeString("S", "new", "n");
    ini.writeString("T", "t", "2");
    // The input had bare line feeds and no line end after t=1. The rewrite gives all lines CR LF,
    // the last one too.
    EXPECT_EQ(readBytes(ini.path()),
              "; head comment\r\n[S]\r\n; about k\r\nk=v\r\nnew=n\r\ngarbage line\r\n\r\n; about "
              "T\r\n[T]\r\nt=2\r\n");
}

TEST(IniFile, Cp1251FilesMatchCyrillicNamesWithoutCase) {
    TempFolder t;
    win::IniFile ini(t.file("r.ini"));
    ini.writeString("Советник", "Позиция", "Слева «сверху»");
    EXPECT_EQ(readBytes(ini.path()), cp1251("[Советник]\r\nПозиция=Слева «сверху»\r\n"));
    EXPECT_EQ(ini.value("СОВЕТНИК", "позиция"), "Слева «сверху»");

    // A character the page lacks: the write fails and the file stays as it was.
    QByteArray before = readBytes(ini.path());
    // The character has no place in code page 1251. The text must be converted before the file is
    // touched, or the old contents would be lost with the failed write.
    EXPECT_THROW(ini.writeString("Советник", "Позиция", "中"), win::IniError);
    EXPECT_EQ(readBytes(ini.path()), before);
}

TEST(IniFile, WritesThatWouldBreakTheLayoutAreRefused) {
    TempFolder t;
    win::IniFile ini(t.file("b.ini"));
    // A line break in a value, a bracket in a section name and an equals sign in a key would be
    // read back as something else, and an empty key could not be found again.
    EXPECT_THROW(ini.writeString("S", "k", "two\r\nlines"), win::IniError);
    EXPECT_THROW(ini.writeString("S]", "k", "v"), win::IniError);
    EXPECT_THROW(ini.writeString("S", "a=b", "v"), win::IniError);
    EXPECT_THROW(ini.writeString("S", "", "v"), win::IniError);
    // A refused write does not even leave an empty file.
    EXPECT_FALSE(ini.exists());
    EXPECT_THROW(win::IniFile(t.file("no/such/folder/x.ini")).writeString("S", "k", "v"), win::IniError);
}

TEST(IniFile, BareNameLiesInTheWindowsFolder) {
    TempFolder t;
    // The expected path lies inside t, so t has to exist before a bare name is looked up.
    win::IniFile ini("VELDRAW.INI");
    EXPECT_EQ(ini.path(), t.file("config/talv_zrn/VELDRAW.INI"));
    ini.writeString("Main", "CDPath", "D:\\");
    // The file name itself is also matched without case: this opens the VELDRAW.INI written above.
    EXPECT_EQ(win::IniFile("veldraw.ini").value("MAIN", "cdpath"), "D:\\");
}

TEST(IniFile, TwoProgramsWritingOneFileLoseNothing) {
    TempFolder t;
    QString path = t.file("shared.ini");
    constexpr int kKeys = 40;
    pid_t child = fork();
    if (child == 0) {
        // Opened after the fork, so that the two processes share nothing but the file on disk.
        win::IniFile ini(path);
        for (int i = 0; i < kKeys; ++i)
            ini.writeString("Child", QString("K%1").arg(i), "c");
        // Skips the destructors, so the child's copy of t does not clean up the folder the parent
        // is still writing to.
        _exit(0);
    }
    win::IniFile ini(path);
    for (int i = 0; i < kKeys; ++i)
        ini.writeString("Parent", QString("K%1").arg(i), "p");
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Each write rewrites the file around one key. If one process wrote back an older copy, keys
    // of the other would vanish and one of the counts would fall below 40.
    EXPECT_EQ(ini.keys("Child").size(), kKeys);
    EXPECT_EQ(ini.keys("Parent").size(), kKeys);
}

TEST(IniFile, ChangesByAnotherProgramAreSeenOnTheNextRead) {
    TempFolder t;
    QString path = t.file("other.ini");
    writeBytes(path, "[S]\r\nk=1\r\n");
    win::IniFile ini(path);
    EXPECT_EQ(ini.value("S", "k"), "1");
    // The next write keeps the length, so the size gives no hint of it; the pause lets the
    // modification time differ.
    QThread::msleep(20);  // past the file clock's tick
    // Rewritten in place with the same size.
    writeBytes(path, "[S]\r\nk=2\r\n");
    EXPECT_EQ(ini.value("S", "k"), "2");
    // Replaced by another file.
    writeBytes(path + ".new", "[S]\r\nk=3\r\n");
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(path + ".new", path));
    EXPECT_EQ(ini.value("S", "k"), "3");
    ini.writeString("S", "j", "4");
    // The write starts from the replaced file: k is still 3, not one of the values read earlier.
    EXPECT_EQ(readBytes(path), "[S]\r\nk=3\r\nj=4\r\n");
    QFile::remove(path);
    // With the file gone the value is gone too, and nothing remembered is returned in its place.
    EXPECT_EQ(ini.value("S", "k"), std::nullopt);
}
