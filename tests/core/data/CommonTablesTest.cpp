/*
 * Runs the shared table helpers against small tables built in a temporary folder: reopening with
 * its error texts, unit names, the printable field list, the external document list and the
 * archive bindings. The folder globals point into that folder for the length of a test, because
 * several helpers find their table through them and take no path. A table that needs a lookup
 * order first gets a tag from addTag, which must finish before the helper uses it. Where a table
 * is missing, a scripted user answers the message.
 */
#include "core/data/CommonTables.h"

#include "TableTestSupport.h"
#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "core/data/ArchiveSlots.h"
#include "core/data/ExternList.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class CommonTablesTest : public ::testing::Test {
  protected:
    // The order of this list is the one TearDown indexes by. WorkDir is set first because the two
    // other folders are copied from it.
    void SetUp() override {
        saved_ = {DbfDir, WorkDir, PrinterDir};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        PrinterDir = WorkDir;
    }
    // Areas are closed before the folders are put back and before dir is destroyed, so no table is
    // still open in it by then.
    void TearDown() override {
        xbase::workAreas().closeAll();
        DbfDir = saved_[0];
        WorkDir = saved_[1];
        PrinterDir = saved_[2];
    }
    QString stored(const char* file) const { return WorkDir + QString::fromLatin1(file); }
    // A tag of the table's structural CDX.
    void addTag(const char* file, const char* tag, const char* key) {
        // The table is held exclusively while the index is built, then closed so that the test can
        // open it in its own mode.
        sx_Use(dir.file(file), "", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag("", tag, key, 0, false, "");
        sx_Close();
    }

    TempDir dir;
    QStringList saved_;
};

// Turns the outcome into text that a test can compare: the exception's message, or the word
// opened. A failed reopen must also leave the table closed, which is checked here for the failing
// cases together.
QString reopenMessage(TSouz& t, bool exclusive) {
    try {
        ReopenTable(t, exclusive);
    } catch (const TEOpenTable& e) {
        EXPECT_FALSE(t.active());
        return e.message();
    }
    return QStringLiteral("opened");
}

TEST_F(CommonTablesTest, ReopenTable_OpensWithTheFlagOrSaysWhyNot) {
    makeTable(dir.file("A.DBF"), {{"NAME", 'C', 10}}, {{"A"}});
    TSouz t;
    t.SetNormalName(stored("A.DBF"));
    EXPECT_EQ(reopenMessage(t, true), "opened");
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(t.exclusive());
    EXPECT_EQ(reopenMessage(t, false), "opened");
    EXPECT_FALSE(t.exclusive());
    t.close();

    // Held exclusively by another program: the engine's busy code.
    Holder holder([&] { sx_Use(dir.file("A.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx); });
    EXPECT_EQ(reopenMessage(t, false),
              QStringLiteral("Невозможно открыть файл\r%1\rОшибка открытия № 11011").arg(stored("A.DBF")));
    EXPECT_EQ(holder.release(), 0);

    // A damaged table: another engine code, told alone.
    writeFileBytes(dir.file("BAD.DBF"), std::string(40, '\x7f'));
    t.SetNormalName(stored("BAD.DBF"));
    // The exact code is not pinned. The text must start with the code line, so no path comes
    // before it, and the code must differ from the busy one.
    const QString damaged = reopenMessage(t, false);
    EXPECT_TRUE(damaged.startsWith("Ошибка открытия № ")) << damaged.toStdString();
    EXPECT_FALSE(damaged.contains("11011"));

    t.SetNormalName(stored("NONE.DBF"));
    EXPECT_EQ(reopenMessage(t, false),
              QStringLiteral("Произошла ошибка открытия базы\r%1\rУбедитесь в правильности путей!")
                  .arg(stored("NONE.DBF")));
}

TEST_F(CommonTablesTest, UnitShortNameAndFillFieldIfEmpty) {
    makeTable(dir.file("ED_IZM2.DBF"), {{"KOD", 'C', 3}, {"SOKR_NAME", 'C', 10}, {"NAME", 'C', 20}},
              {{"166", "кг", ""}, {"796", "шт", "Штука"}});
    addTag("ED_IZM2.DBF", "KOD", "KOD");
    TSouz t;
    t.SetNormalName(stored("ED_IZM2.DBF"));
    ASSERT_EQ(t.OpenWithRetry(), 1);
    t.setIndexName(QStringLiteral("KOD"));
    const struct {
        const char* code;
        const char* name;
    } units[] = {{"166", "кг"}, {"796", "шт"}, {"500", ""}, {"", ""}};
    for (const auto& u : units)
        EXPECT_EQ(UnitShortName(t, QString::fromUtf8(u.code)).trimmed(), QString::fromUtf8(u.name)) << u.code;

    const struct {
        const char* code;  // the record
        const char* field;
        const char* text;
        bool force;
        const char* after;  // the field afterwards
    } fills[] = {
        {"166", "NAME", "Килограмм", false, "Килограмм"},  // empty: filled
        {"796", "NAME", "Штуки", false, "Штука"},          // not empty: kept
        {"796", "NAME", "Штуки", true, "Штуки"},           // forced
        {"796", "NAME", "   ", true, "Штука"},             // a blank text writes nothing
        {"796", "NONE", "Штуки", true, "Штука"},           // no such field
    };
    for (const auto& f : fills) {
        // seek puts the table back on the row's record, and the cancel at the end drops the edit.
        // That is why the fourth row still finds the old text after the third has forced a new
        // one.
        ASSERT_TRUE(t.seek(QString::fromLatin1(f.code)));
        t.edit();
        FillFieldIfEmpty(t, QString::fromLatin1(f.field), QString::fromUtf8(f.text), f.force);
        EXPECT_EQ(t.FieldAsTrimString(QStringLiteral("NAME")), QString::fromUtf8(f.after)) << f.text;
        t.cancel();
    }
}

TEST_F(CommonTablesTest, BackPrintFieldsListBox44FieldsMarkedForPrinting) {
    StepQuestioner user;
    user.answer(rtl::mrOk);
    // Stale text shows that the list is cleared even when the table cannot be read.
    BackPrintFields = QStringLiteral("old");
    LoadBackPrintFields();  // no table: told, and nothing
    EXPECT_TRUE(BackPrintFields.isEmpty());
    EXPECT_EQ(user.texts().size(), 1);

    makeTable(dir.file("PRTBACK.DBF"),
              {{"PR_GR", 'C', 2},
               {"FIELDNAME", 'C', 10},
               {"FIELDLABEL", 'C', 30},
               {"FIELDTYPE", 'C', 1},
               {"PRINT", 'L', 1}},
              {{"44", "FV44_2", "Номер", "C", "T"},
               {"31", "FV31_1", "Места", "C", "T"},
               {"44", "FV44_3", "Дата", "D", "F"},
               {"44", "FV44_1", "Код", "C", "T"}});
    addTag("PRTBACK.DBF", "PR_GR", "PR_GR+FIELDNAME");
    LoadBackPrintFields();
    // The tag orders by group and field name, so FV44_1 comes first although it is the last
    // record. FV31_1 is left out for its group and FV44_3 for its PRINT of F.
    EXPECT_EQ(BackPrintFields, "|FV44_1|Код|C|FV44_2|Номер|C|");
}

TEST_F(CommonTablesTest, ExternList_ReadsIdsInOrderAndWalksAKind) {
    makeTable(dir.file("EXTDOCS.DBF"),
              {{"ID", 'N', 3},
               {"FILE_848", 'C', 14},
               {"VIEW_848", 'C', 12},
               {"FIELD_848", 'C', 10},
               {"DOCNAME", 'C', 20},
               {"SHORTNAME", 'C', 10},
               {"REMOTE", 'L', 1},
               {"LEV_848", 'N', 3},
               {"INTRNTYPE", 'N', 3},
               {"EXTRNTYPE", 'N', 3}},
              {{"5", "E.DBF", "E.FRM", "FKOD_ARC", " Счет ", "СФ", "T", "2", "1", "4"},
               {"1", "ABCDEFGHIJKLMN", "", "", "Опись", "", "F", "1", "15", "19"},
               {"70", "LATE.DBF", "", "", "", "", "F", "1", "1", "0"},
               {"3", "C.DBF", "", "", "Контракт", "", "F", "1", "1", "21"}});
    addTag("EXTDOCS.DBF", "ID", "ID");
    TExternList list;
    ASSERT_EQ(list.Count(), 3);  // IDs above 68 are not read
    EXPECT_EQ(list.GetItem(0).Id, 1);
    // The 14 characters stored in FILE_848 are cut to 12.
    EXPECT_EQ(list.GetItem(0).File, "ABCDEFGHIJKL");
    EXPECT_EQ(list.GetItem(1).Id, 3);
    const TCopyFile& last = list.GetItem(2);
    EXPECT_EQ(last.Id, 5);
    EXPECT_EQ(last.View, "E.FRM");
    EXPECT_EQ(last.Field, "FKOD_ARC");
    EXPECT_EQ(last.DocName, "Счет");
    EXPECT_EQ(last.ShortName, "СФ");
    EXPECT_TRUE(last.Remote);
    EXPECT_EQ(last.Level, 2);
    EXPECT_EQ(last.ExtrnType, 4);
    EXPECT_THROW(list.GetItem(3), rtl::ListError);

    const struct {
        // kind is matched with INTRNTYPE less 1: kind 0 finds the items of type 1 at indexes 1 and
        // 2, kind 14 the item of type 15 at index 0. The search starts after from, so -1 begins
        // it, and -1 as a result ends it.
        int kind, from, next;
    } walks[] = {{0, -1, 1}, {0, 1, 2}, {0, 2, -1}, {14, -1, 0}, {14, 0, -1}, {7, -1, -1}};
    for (const auto& w : walks)
        EXPECT_EQ(list.FindNextOfLevel(w.kind, w.from), w.next) << w.kind << " " << w.from;
}

TEST_F(CommonTablesTest, ExternList_MissingTableLeavesTheListEmpty) {
    StepQuestioner user;
    user.answer(rtl::mrOk);
    TExternList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindNextOfLevel(0, -1), -1);
}

TEST_F(CommonTablesTest, ArchiveSlots_BindWorkingTablesAndReadDateAndNumber) {
    const struct {
        void (*prepare)(TSouz&, int);
        int kind;
        const char* file;
    } binds[] = {{PrepareArchiveTable, 0, "USEROSN.DBF"},
                 {PrepareArchiveTable2, 14, "USERKTT.DBF"},
                 {PrepareArchiveTable3, 21, "USERDTO1.DBF"},
                 {PrepareArchiveTable3, 42, ""},
                 {PrepareArchiveTable4, 0, "USERG47.DBF"},
                 {PrepareArchiveTable4, 7, "USERD47.DBF"}};
    for (const auto& b : binds) {
        TSouz t;
        // These two flags are set opposite to what is expected, so that the checks below prove
        // prepare changes them. Kind 42 has no file of its own, and its name is then just WorkDir.
        t.setReadOnly(true);
        t.SetCreateIfNotExist(true);
        b.prepare(t, b.kind);
        EXPECT_EQ(t.GetNormalName(), WorkDir + QString::fromLatin1(b.file));
        EXPECT_TRUE(t.exclusive());
        EXPECT_FALSE(t.readOnly());
        EXPECT_FALSE(t.CreateIfNotExist());
        EXPECT_FALSE(t.active());
    }

    makeTable(dir.file("MAIN.DBF"),
              {{"FV7", 'C', 25}, {"FV7_2", 'D', 8}, {"FV54A", 'D', 8}, {"FS10BC", 'D', 8}},
              {{" 10130010/150315/0001234 ", "20150316", "20150317", "20150318"}, {"", "", "20150319", ""}});
    TLTable main;
    main.SetNormalName(stored("MAIN.DBF"));
    main.Open();
    const auto day = [](int d) { return rtl::encodeDate(2015, 3, d); };
    const struct {
        uint32_t rec;
        int kind;
        // Kind 14 takes FV7_2, and FV54A when that is blank, as in record 2. Kind 0 takes FV54A
        // and kind 21 FS10BC. An empty date gives 0, and so do kinds 42 and 3.
        double date;
    } dates[] = {{1, 14, day(16)}, {2, 14, day(19)}, {1, 0, day(17)}, {1, 21, day(18)},
                 {2, 21, 0},       {1, 42, 0},       {1, 3, 0}};
    for (const auto& d : dates) {
        main.Go(d.rec);
        EXPECT_EQ(DocDateFromTable(main, d.kind), d.date) << d.rec << " " << d.kind;
    }
    main.Go(1);
    // The blanks around FV7 are trimmed. With true the same record gives an empty number.
    EXPECT_EQ(DocNumberFromTable(main, false), "10130010/150315/0001234");
    EXPECT_EQ(DocNumberFromTable(main, true), "");
    main.Go(2);
    EXPECT_EQ(DocNumberFromTable(main, false), "");
}

}  // namespace
