/*
 * Tests how a user book is described and how supplied records are merged into the user's table. A
 * TUserBase is filled from a semicolon-separated line or from a catalogue record, and its folder
 * is resolved through the global path variables, which the fixture sets to fixed values and
 * restores afterwards. The merge tests write two small tables with the same fields, merge them in
 * one of three modes and compare the user's table row by row.
 */
#include "core/data/UserBooks.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class UserBooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown restores these by index, so both lists must keep the same order.
        saved = {WorkDir, ArchiveFolderPath, SharedFolderPath, DbfDir, ProgramDir};
        WorkDir = QStringLiteral("C:\\WORK\\");
        // The blanks around the path and the missing final backslash are deliberate: "%A%\2004\"
        // must still give "C:\ARCH\2004\".
        ArchiveFolderPath = QStringLiteral(" C:\\ARCH ");
        SharedFolderPath = QString();
        DbfDir = QStringLiteral("C:\\PROG\\DBF\\");
        ProgramDir = QStringLiteral("C:\\PROG\\");
    }
    void TearDown() override {
        xbase::workAreas().closeAll();
        WorkDir = saved[0];
        ArchiveFolderPath = saved[1];
        SharedFolderPath = saved[2];
        DbfDir = saved[3];
        ProgramDir = saved[4];
    }
    void open(TLTable& t, const char* name) {
        t.OpenMode = 2;
        t.SetNormalName(dir.folder() + u'\\' + QString::fromLatin1(name));
        t.Open();
    }
    // Field widths of printed boxes: the user's copy and the supplied one, both keyed by NAME.
    void makeWidthTables(const std::vector<std::vector<std::string>>& user,
                         const std::vector<std::vector<std::string>>& supplied) {
        const std::vector<Field> fields = {{"NAME", 'C', 6},   {"WIDTH", 'N', 3},   {"DEC", 'N', 2},
                                           {"VISNUM", 'C', 2}, {"VISNAME", 'C', 8}, {"MOD_1", 'N', 3},
                                           {"MOD_2", 'N', 3},  {"NOTE", 'C', 8}};
        // Writes both tables anew on each call, so tables opened from an earlier call have to be
        // closed first.
        makeTable(dir.file("USER.DBF"), fields, user);
        makeTable(dir.file("SUPP.DBF"), fields, supplied);
    }
    QStringList rows(TLTable& t) {
        QStringList out;
        // Order 0 is the record order. It shows appended records at the end, where the NAME tag
        // would sort them in.
        t.SetOrder(0);
        for (t.GoTop(); !t.Eof(); t.Skip()) {
            QStringList values;
            for (const char* f : {"NAME", "WIDTH", "MOD_1", "MOD_2", "NOTE"})
                values << t.GetTrimText(QString::fromLatin1(f)).trimmed();
            out << values.join(u'/');
        }
        return out;
    }

    std::vector<QString> saved;
    TempDir dir;
};

TEST_F(UserBooksTest, FromLine_ResolvesFolderReferencesAndDropsLonePercents) {
    struct Case {
        const char* line;
        int number;
        const char* file;
        const char* folder;
    };
    // WorkDir already ends in a backslash, yet "%U%\USERBOOK\" gives a single one. The lone
    // percent in "A%B" is dropped. An empty shared folder takes the backslash after it along,
    // leaving "SUB\", and the unknown "%Q%" leaves nothing. A number that cannot be read becomes
    // 0, and missing parts stay empty.
    const Case cases[] = {
        {"3; USERCUST.DBF ;CUST;NAME;Клиенты;%U%\\USERBOOK\\", 3, "USERCUST.DBF", "C:\\WORK\\USERBOOK\\"},
        {"x;A.DBF;;;;%A%\\2004\\", 0, "A.DBF", "C:\\ARCH\\2004\\"},
        {"1;B.DBF;;;;A%B\\%D%\\X", 1, "B.DBF", "AB\\C:\\PROG\\DBF\\X"},
        {"2;C.DBF;;;;%C%\\SUB\\", 2, "C.DBF", "SUB\\"},
        {"4;D.DBF;;;;%Q%\\%", 4, "D.DBF", ""},
        {"5", 5, "", ""},
    };
    for (const Case& c : cases) {
        TUserBase book;
        book.FromLine(QString::fromUtf8(c.line));
        EXPECT_EQ(book.Number, c.number) << c.line;
        EXPECT_EQ(book.FileName, QString::fromUtf8(c.file)) << c.line;
        EXPECT_EQ(book.Folder, QString::fromUtf8(c.folder)) << c.line;
    }
    TUserBase book;
    book.FromLine(QStringLiteral("7;F.DBF;DEF;TAG1 ; Описание ;"));
    EXPECT_EQ(book.DefaultFile, QStringLiteral("DEF"));
    EXPECT_EQ(book.CompareTag, QStringLiteral("TAG1"));
    EXPECT_EQ(book.Description, QStringLiteral("Описание"));
}

TEST_F(UserBooksTest, FromRecord_TakesTheCatalogueFieldsAndThePlaceFolder) {
    makeTable(
        dir.file("DBNAMES.DBF"),
        {{"DBNAME", 'C', 8},
         {"DBEXT", 'C', 3},
         {"DBDESC", 'C', 20},
         {"PLACE", 'C', 1},
         {"SUBDIR", 'C', 10},
         {"DEFAULT", 'C', 8},
         {"CMP_TAG", 'C', 10}},
        {{"USERCUST", "DBF", "Клиенты", "U", "BOOKS", "CUST", "NAME"}, {"X", "DBF", "", "", "", "", ""}});
    TSouz catalogue;
    catalogue.SetNormalName(dir.folder() + QStringLiteral("\\DBNAMES.DBF"));
    ASSERT_EQ(catalogue.OpenWithRetry(), 1);
    TUserBase book;
    book.FromRecord(catalogue);
    EXPECT_EQ(book.FileName, QStringLiteral("USERCUST.DBF"));
    // The extension from DBEXT is added to the default file as well, whereas FromLine takes that
    // name as it is written.
    EXPECT_EQ(book.DefaultFile, QStringLiteral("CUST.DBF"));
    EXPECT_EQ(book.CompareTag, QStringLiteral("NAME"));
    EXPECT_EQ(book.Description, QStringLiteral("Клиенты"));
    EXPECT_EQ(book.Folder, QStringLiteral("C:\\WORK\\BOOKS\\"));
    // The same book is filled a second time, so an empty PLACE has to clear the folder left by the
    // first record.
    catalogue.next();
    book.FromRecord(catalogue);
    EXPECT_EQ(book.Folder, QString());
}

TEST_F(UserBooksTest, MergeReplace_EmptiesTheTargetAndAppendsEverySourceRecord) {
    makeWidthTables({{"OLD", "1", "", "", "", "", "", "mine"}},
                    {{"A", "10", "0", "", "", "1", "0", ""}, {"B", "20"}});
    TLTable user, supplied;
    open(user, "USER.DBF");
    open(supplied, "SUPP.DBF");
    user.IndexTag(QString(), QStringLiteral("NAME"), QStringLiteral("NAME"), 0, false, QString());
    MergeTableRecords(user, supplied, mmReplace, nullptr, 1);
    // OLD is gone although the supplied table has no such key. Numbers left blank in the supplied
    // B read as 0 after the append.
    EXPECT_EQ(rows(user), QStringList({"A/10/1/0/", "B/20/0/0/"}));
}

TEST_F(UserBooksTest, MergeByKey_UpdateKeepsTheUsersRecordOverwriteReplacesIt) {
    struct Case {
        int mode;
        QStringList expected;
    };
    const Case cases[] = {
        // The known key keeps the user's note and first mode; the second mode gets the next free number.
        {mmUpdate, {"A/15/3/3/mine", "C/5/2//mine2", "B/20/0/0/"}},
        {mmOverwrite, {"A/15/0/7/", "C/5/2//mine2", "B/20/0/0/"}},
    };
    // A is in both tables, B only in the supplied one and C only in the user's. In both modes A
    // takes the width 15, B is appended and C stays as it was, its blank MOD_2 included.
    // Overwriting also takes the supplied modes 0 and 7 and the empty note, so "mine" is lost.
    for (const Case& c : cases) {
        makeWidthTables(
            {{"A", "10", "0", "", "", "3", "0", "mine"}, {"C", "5", "0", "", "", "2", "", "mine2"}},
            {{"A", "15", "0", "", "", "0", "7", ""}, {"B", "20"}});
        TLTable user, supplied;
        open(user, "USER.DBF");
        open(supplied, "SUPP.DBF");
        // Records are paired by key, so the user's table gets its NAME tag before the merge.
        user.IndexTag(QString(), QStringLiteral("NAME"), QStringLiteral("NAME"), 0, false, QString());
        MergeTableRecords(user, supplied, c.mode, nullptr, 1);
        EXPECT_EQ(rows(user), c.expected) << c.mode;
        // Both tables are closed before the next case rewrites their files.
        user.Close();
        supplied.Close();
    }
}

}  // namespace
