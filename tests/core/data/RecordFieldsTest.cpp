/*
 * Copies records between tables of different layouts through a TRecordFieldList and checks the
 * stored text field by field. ReadRecordFields fills the list from the current record of one work
 * area, and WriteRecordFields or WriteRecordFieldsAndFree puts it into the current record of
 * another. The fixture makes one source table with a field of each type used here; the tests make
 * their own targets beside it.
 */
#include "core/data/RecordFields.h"

#include "TableTestSupport.h"
#include "core/base/ProgramLocale.h"
#include "core/data/LTable.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class RecordFieldsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any conversion, as the expected date text 05.03.2007 depends on the format
        // settings.
        SetProgramLocale();
        makeTable(dir.file("SRC.DBF"),
                  {{"NAME", 'C', 10},
                   {"QTY", 'N', 6, 1},
                   {"DAY", 'D', 8},
                   {"FLAG", 'L', 1},
                   {"NOTE", 'M', 10},
                   {"EXTRA", 'C', 4}},
                  {{"Иванов", "12.5", "20070305", "T", "строка 1\r\nстрока 2", "x"}});
    }
    // Closes the work areas while the folder still exists: dir is a member and is destroyed only
    // after TearDown.
    void TearDown() override { xbase::workAreas().closeAll(); }

    void open(TLTable& t, const char* name) {
        t.SetNormalName(dir.folder() + u'\\' + QString::fromLatin1(name));
        t.Open();
    }

    rtl::FormatSettingsGuard guard;
    TempDir dir;
};

// Each target layout takes the source record by field name, converting by its own field types.
TEST_F(RecordFieldsTest, CopyBetweenLayouts_ConvertsByTheTargetFieldAndReportsMissingFields) {
    struct Case {
        std::vector<Field> fields;
        bool allFound;
        std::vector<std::pair<QString, QString>> texts;  // field, GetText as stored
    };
    // The same 12.5 is stored as " 12.50" in a field of 6 with 2 decimals and rounded to "  13" in
    // one of 4 with none. The second layout lacks NOTE and EXTRA and has an OTHER the source does
    // not know, so the result is false, yet the shared fields are still written.
    const std::vector<Case> cases = {
        {{{"NAME", 'C', 10},
          {"QTY", 'N', 6, 2},
          {"DAY", 'D', 8},
          {"FLAG", 'L', 1},
          {"NOTE", 'M', 10},
          {"EXTRA", 'C', 4}},
         true,
         {{"NAME", "Иванов    "},
          {"QTY", " 12.50"},
          {"DAY", "20070305"},
          {"FLAG", "T"},
          {"NOTE", "строка 1\r\nстрока 2"}}},
        {{{"NAME", 'C', 3}, {"QTY", 'N', 4}, {"DAY", 'C', 10}, {"FLAG", 'C', 5}, {"OTHER", 'C', 2}},
         false,
         {{"NAME", "Ива"}, {"QTY", "  13"}, {"DAY", "05.03.2007"}, {"FLAG", "True "}, {"OTHER", "  "}}},
    };
    TLTable source;
    open(source, "SRC.DBF");
    std::unique_ptr<TRecordFieldList> list;
    ReadRecordFields(nullptr, source.WorkArea(), list);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 6u);
    // The list keeps the order of the table's fields, so index 2 is DAY.
    EXPECT_EQ((*list)[2].Type, u'D');
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "DST" + std::to_string(++n) + ".DBF";
        makeTable(dir.file(name), c.fields);
        TLTable target;
        open(target, name.c_str());
        // The target was made without rows; the write needs a current record to fill.
        target.AppendBlank();
        EXPECT_EQ(WriteRecordFields(nullptr, target.WorkArea(), *list), c.allFound) << name;
        target.Commit();
        for (const auto& [field, text] : c.texts)
            EXPECT_EQ(target.GetText(field), text) << name << ' ' << field.toStdString();
    }
}

TEST_F(RecordFieldsTest, EmptyValues_WriteTheEmptyDateAndLeaveLogicalsAlone) {
    makeTable(dir.file("EMPTY.DBF"), {{"NAME", 'C', 10}, {"DAY", 'D', 8}, {"FLAG", 'L', 1}}, {{"", "", ""}});
    makeTable(dir.file("DST.DBF"), {{"NAME", 'C', 10}, {"DAY", 'D', 8}, {"FLAG", 'L', 1}},
              {{"old", "19991231", "T"}});
    TLTable source, target;
    open(source, "EMPTY.DBF");
    open(target, "DST.DBF");
    std::unique_ptr<TRecordFieldList> list;
    ReadRecordFields(nullptr, source.WorkArea(), list);
    EXPECT_EQ((*list)[1].Converter->GetText(), QString());
    // A blank logical reads as "False", which would be written as a value. Its text is therefore
    // emptied next, and FLAG keeps its old "T", while the blank NAME and DAY do replace "old" and
    // 19991231.
    EXPECT_EQ((*list)[2].Converter->GetText(), QStringLiteral("False"));
    (*list)[2].Converter->SetText(QString());
    EXPECT_TRUE(WriteRecordFieldsAndFree(nullptr, target.WorkArea(), list));
    // The call takes the list over and leaves the pointer empty.
    EXPECT_FALSE(list);
    target.Commit();
    EXPECT_EQ(target.GetText(QStringLiteral("NAME")), QStringLiteral("          "));
    EXPECT_EQ(target.GetText(QStringLiteral("DAY")), QStringLiteral("        "));
    EXPECT_TRUE(target.GetLogical(QStringLiteral("FLAG")));
}

TEST_F(RecordFieldsTest, BlankRecordFields_EmptiesEveryFieldAndKeepsTheSelectedArea) {
    TLTable source, other;
    open(source, "SRC.DBF");
    makeTable(dir.file("OTHER.DBF"), {{"A", 'C', 1}});
    // Opened last, so this is the selected area when the source is blanked by its number.
    open(other, "OTHER.DBF");
    EXPECT_TRUE(BlankRecordFields(source.WorkArea()));
    source.Commit();
    EXPECT_EQ(sx_Select(0), other.WorkArea());
    for (const char* f : {"NAME", "QTY", "DAY", "EXTRA"})
        EXPECT_TRUE(source.FieldIsEmpty(QString::fromLatin1(f))) << f;
    EXPECT_FALSE(source.GetLogical(QStringLiteral("FLAG")));
    // An emptied memo reads as a null pointer, not as an empty text.
    EXPECT_EQ(source.GetMemo(QStringLiteral("NOTE"), 0), nullptr);
}

}  // namespace
