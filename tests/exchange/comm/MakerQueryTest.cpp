// The package builder over a TALVMOD.DBF of the test's own.
#include "CommFixture.h"
#include "core/base/InOutError.h"
#include "exchange/comm/MakerQuery.h"
#include "model/tree/SpravValue.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// Builds the table that Make reads, one record for each kind. The identifiers are text, and "1"
// and "10" share a beginning, so a lookup that matched by prefix could take the wrong record.
// Record "1" has no job text and record "2" no file list, for the cases that need them. DbfDir
// must already point to the test's folder.
void makeTalvmod() {
    const std::string path = RealPath(DbfDir + QStringLiteral("TALVMOD.DBF")).toStdString();
    testsupport::makeDbfTable(
        path, {{"ID", 'C', 2}, {"ARCH_848", 'M', 10}, {"ARCH_2004", 'M', 10}, {"JOB_TXT", 'M', 10}},
        {{"0", "DECL.DBF\r\nJOB.TXT", "DECL2004.DBF", "CMD=CHECK\r\nPRIORITY=1 "},
         {"1", "DECL.DBF", "", ""},
         {"2", "", "", "CMD=ACCOUNT"},
         {"10", "VIP.DBF", "", "CMD=VIP "}},
        false);
    // The ID tag is built under an exclusive open, and the table must be closed again before Make
    // opens it.
    sx_Use(path, "TALVMOD", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "ID", "ID", 0, false, {});
    sx_Close();
}

// The files are written in code page 1251 and are turned into Unicode here, so they compare with
// the literals of this source.
QString text(const QString& path) {
    return QString::fromUtf8(
        win::toUtf8(commtest::readFile(RealPath(path)).toStdString(), win::CodePage::Cp1251));
}

// For kinds 0 and 10 the job text is followed by the motto, the post and the VIP mark. POST is the
// part of the mask before the first slash: "10130/161226/0000001" gives 10130, while a blank part
// or an empty mask leaves POST out. D= stays even when the motto is empty. Kind 2 takes its job
// text unchanged, whatever the motto and mask. With the 2004 edition the list comes from ARCH_2004
// instead of ARCH_848.
TEST(MakerQuery, TheJobFileAndTheListOfAKind) {
    const struct {
        int kind;
        bool edition2004;
        const char* motto;
        const char* mask;
        const char* job;   // nullptr: none written
        const char* list;  // nullptr: no list file
    } cases[] = {
        {0, false, "ABC", "10130/161226/0000001", "CMD=CHECK\r\nPRIORITY=1 D=ABC POST=10130 VIP=0",
         "DECL.DBF\r\nJOB.TXT"},
        {0, true, "", "   /x", "CMD=CHECK\r\nPRIORITY=1 D= VIP=0", "DECL2004.DBF"},
        {10, false, "ABC", "", "CMD=VIP D=ABC VIP=1", "VIP.DBF"},
        {2, false, "ABC", "10130/", "CMD=ACCOUNT", nullptr},
    };
    for (const auto& c : cases) {
        CommFolders f;
        makeTalvmod();
        Settings()->SetTalvrel->Deviz->Value = QString::fromLatin1(c.motto);
        Settings()->SetConv->NDMask->Value = QString::fromLatin1(c.mask);
        // The edition is a global switch, so it is set back right after Make and before the
        // checks, and later tests see the usual value.
        TariffEdition2004 = c.edition2004;
        const QString folder = StoredFolder(f.queue(QStringLiteral("NEW/SUB")));
        TMakerQuery maker;
        QString list;
        const bool made = maker.Make(c.kind, folder, list);
        TariffEdition2004 = false;
        EXPECT_TRUE(made) << c.kind;
        EXPECT_EQ(maker.Kind(), c.kind);
        EXPECT_EQ(maker.Folder(), folder);
        EXPECT_EQ(text(folder + QStringLiteral("JOB.TXT")), QString::fromUtf8(c.job)) << c.kind;
        EXPECT_FALSE(list.isEmpty()) << "a list name is always given";
        EXPECT_TRUE(list.endsWith(QStringLiteral(".LST")));
        // Kind 2 names no files, so Make succeeds and gives a list name, but no file stands behind
        // it. A caller must check that the file exists before reading it.
        EXPECT_EQ(QFileInfo::exists(RealPath(list)), c.list != nullptr) << c.kind;
        if (c.list) {
            EXPECT_EQ(text(list), QString::fromUtf8(c.list)) << c.kind;
        }
        // Make leaves the list file in place for its caller, so the test removes it.
        QFile::remove(RealPath(list));
    }
}

TEST(MakerQuery, AKindWithoutARecordIsAnIndexErrorAndWritesNothing) {
    CommFolders f;
    makeTalvmod();
    form_script::FormScript user;
    user.press(QStringLiteral("OK"));
    TMakerQuery maker;
    QString list;
    // The table has no record "5". Make tells the user and returns false, with the list name still
    // empty and the folder untouched.
    EXPECT_FALSE(maker.Make(5, StoredFolder(f.queue(QStringLiteral("N"))), list));
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral(
                  "Ошибка индекса в файле настроек Коммуникаций.\rПереиндексируйте указанную базу")});
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(QDir(f.queue(QStringLiteral("N"))).isEmpty());
}

// Record "1" names DECL.DBF but has an empty JOB_TXT. This failure leaves Make as an exception,
// not as false with a message, so callers have to be ready for both.
TEST(MakerQuery, ADeclarationKindWithoutAJobTextFailsWithTheInputOutputError) {
    CommFolders f;
    makeTalvmod();
    TMakerQuery maker;
    QString list;
    EXPECT_THROW(maker.Make(1, StoredFolder(f.queue(QStringLiteral("N"))), list), EInOutError);
    QFile::remove(RealPath(list));
}

TEST(CheckFolderWritable, MakesMissingFoldersAndLeavesNoProbe) {
    CommFolders f;
    // None of the three levels exists beforehand; the second argument asks for missing folders to
    // be made.
    EXPECT_TRUE(CheckFolderWritable(StoredFolder(f.root(QStringLiteral("A/B/C"))), true));
    EXPECT_TRUE(QFileInfo(f.root(QStringLiteral("A/B/C"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.root(QStringLiteral("A/B/C/TEST.TXT"))));
}

TEST(CheckFolderWritable, AFolderThatCannotBeMadeOrWrittenIsTold) {
    CommFolders f;
    // FILE is an ordinary file, so no folder can exist below it. With false as the second argument
    // the check reports the missing folder and returns false.
    commtest::writeFile(f.root(QStringLiteral("FILE")), "x");
    form_script::FormScript user;
    user.press(QStringLiteral("OK"));
    const QString under = StoredFolder(f.root(QStringLiteral("FILE/SUB")));
    EXPECT_FALSE(CheckFolderWritable(under, false));
    EXPECT_EQ(user.texts(), QStringList{under + QStringLiteral(" не существует!")});
    // A folder that refuses every write, the superuser's too.
    const QString refusing = StoredFolder(QStringLiteral("/proc"));
    // A script of its own for the second call, so its texts hold the write message alone.
    form_script::FormScript second;
    second.press(QStringLiteral("OK"));
    EXPECT_FALSE(CheckFolderWritable(refusing, true));
    EXPECT_EQ(second.texts(), QStringList{refusing + QStringLiteral(" не доступен по записи!")});
}

}  // namespace
