// The table entry points: areas and aliases, creation, every field type through replace and get with
// and without OEM translation, navigation with hidden deleted records, a visibility rule and an order,
// copy, locks between work areas and the busy codes.
#include "support/TempDir.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Order.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace xbase;

namespace {

// Runs the table calls on real DBF files in a temporary directory and checks the outcome through
// the same calls, through a reopened file or through Table directly. Most calls work on the
// selected area, so a test opens or selects a table, positions it and then reads or changes it.
// Refusals arrive as EngineError, which errorCode turns into a number to compare. The fixture
// closes the areas and puts the environment back after each test, so settings such as hidden
// deleted records do not carry over. Literals are UTF-8 in the source and are converted here to
// CP1251, the code page in which the tests pass text to the engine.
std::string ansi(const char* utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp1251);
}

// Zero means that nothing was thrown. Other exception types are not caught and fail the test by
// themselves.
int errorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return e.code();
    }
    return 0;
}

class SxTable : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = environment();
    }
    void TearDown() override {
        // Areas close while the settings they worked under are still in force; the saved
        // environment comes back after that.
        workAreas().closeAll();
        environment() = saved_;
    }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // ALL.DBF with one field of each type the program creates.
    std::string createAllTypes(int driver) {
        // The driver decides the name, so a second call with the same driver creates the table
        // again over the earlier file.
        const std::string path = file(driver == kDriverCdx ? "ALLFOX.DBF" : "ALLNTX.DBF");
        // The last argument is the number of fields and matches the seven sx_CreateField calls
        // that follow.
        const int area = sx_CreateNew(path, "XXXXXXXXXX", driver, 7);
        EXPECT_NE(area, 0);
        EXPECT_TRUE(sx_CreateField("NAME", "C", 30, 0));
        EXPECT_TRUE(sx_CreateField("SUMMA", "N", 12, 2));
        EXPECT_TRUE(sx_CreateField("CNT", "N", 5, 0));
        EXPECT_TRUE(sx_CreateField("DATA", "D", 8, 0));
        EXPECT_TRUE(sx_CreateField("FLAG", "L", 1, 0));
        EXPECT_TRUE(sx_CreateField("NOTE", "M", 10, 0));
        EXPECT_TRUE(sx_CreateField("RATE", "B", 8, 4));
        EXPECT_TRUE(sx_CreateExec());
        return path;
    }

    // NAMES.DBF: NAME C10 "R1" .. "R<n>".
    int openNames(int n, int mode = kOpenShared, const std::string& alias = "NAMES") {
        const std::string path = file("NAMES.DBF");
        // The file is built on the first call of a test. Later calls open the same file again,
        // under another alias or mode, and ignore n.
        if (!std::filesystem::exists(path)) {
            Table::create(path, {{"NAME", 'C', 10, 0}}, TableKind::Fox);
            const int a = sx_Use(path, "BUILD", kOpenExclusive, kDriverCdx);
            for (int i = 1; i <= n; ++i) {
                sx_AppendBlank();
                sx_Replace("NAME", kReplaceText, std::string_view("R" + std::to_string(i)));
            }
            // The building area holds the file exclusively and has to be closed before the open
            // below, which may be shared.
            workAreas().close(a);
        }
        return sx_Use(path, alias, mode, kDriverCdx);
    }

    testsupport::TempDir dir_;
    Environment saved_;
};

TEST_F(SxTable, AreasAliasesAndSelection) {
    const int a = openNames(3, kOpenShared, "MY_FILE_");
    EXPECT_EQ(sx_WorkArea("my_file_"), a);
    EXPECT_EQ(sx_WorkArea("NOPE"), 0) << "a free alias has no area";
    EXPECT_EQ(sx_WorkArea(""), a) << "no alias: the selected area";
    const int b = openNames(3, kOpenShared, "MY_FILE__12");  // longer than 8 characters
    EXPECT_EQ(sx_WorkArea("MY_FILE__12"), b);
    // Aliases clash regardless of case. The refused open also leaves b selected, as the next
    // sx_Select shows by answering b.
    EXPECT_EQ(errorCode([&] { openNames(3, kOpenShared, "my_file_"); }), kErrAlias);
    EXPECT_EQ(sx_Select(a), b) << "select answers the area selected before";
    EXPECT_EQ(sx_Select(b), a);
    sx_Close();
    EXPECT_EQ(sx_WorkArea("MY_FILE__12"), 0);
    sx_Select(a);
    EXPECT_EQ(sx_RecCount(), 3u);
}

// Each of the four rounds writes one record from typed values and one from text, closes the table
// and reads both back through a read-only open. The translation setting must be the same for
// writing and reading, or the Cyrillic would come back changed.
TEST_F(SxTable, EveryFieldTypeRoundTripsWithCyrillicInBothCodePages) {
    for (int driver : {kDriverCdx, kDriverNtx}) {
        for (bool translate : {true, false}) {
            const std::string path = createAllTypes(driver);
            EXPECT_TRUE(workAreas().all().empty()) << "creation leaves no area open";
            const std::string name = ansi("Ёжиков Юрий ЩЪ №5 ё");
            const std::string memo = ansi("Примечание: съешь же ещё этих мягких булок\r\nвторая строка");
            sx_Use(path, "", kOpenShared, driver);
            sx_SetTranslate(translate);
            sx_AppendBlank();
            sx_Replace("NAME", kReplaceText, std::string_view(name));
            sx_Replace("SUMMA", kReplaceDouble, -1234.5);
            sx_Replace("CNT", kReplaceLong, int32_t(77));
            sx_Replace("DATA", kReplaceText, std::string_view("20240229"));
            sx_Replace("FLAG", kReplaceLogical, true);
            sx_Replace("NOTE", kReplaceMemo, std::string_view(memo));
            sx_Replace("RATE", kReplaceDouble, 3.1415);
            sx_AppendBlank();
            // Text for a numeric field may have blanks around it and is rounded to the field's
            // decimals: " 12.346 " is read back as 12.35.
            sx_Replace("SUMMA", kReplaceText, std::string_view(" 12.346 "));
            sx_Replace("CNT", kReplaceText, std::string_view("42"));
            sx_Replace("DATA", kReplaceText, std::string_view(""));
            sx_Replace("FLAG", kReplaceText, std::string_view(".T."));
            sx_Close();

            sx_Use(path, "", kOpenReadOnly, driver);
            sx_SetTranslate(translate);
            sx_GoTop();
            EXPECT_EQ(sx_GetTrimString("NAME"), name);
            EXPECT_EQ(sx_GetString("NAME").size(), 30u);
            EXPECT_DOUBLE_EQ(sx_GetDouble("SUMMA"), -1234.5);
            EXPECT_EQ(sx_GetString("SUMMA"), "    -1234.50");
            // Trimming removes trailing blanks alone, so the four blanks that right-align
            // "-1234.50" in twelve columns stay.
            EXPECT_EQ(sx_GetTrimString("SUMMA"), "    -1234.50");
            EXPECT_EQ(sx_GetTrimString("NOTE"), memo);
            EXPECT_EQ(sx_GetLong("CNT"), 77);
            EXPECT_EQ(sx_GetString("DATA"), "20240229");
            EXPECT_EQ(sx_GetDateString("DATA"), "29.02.2024");
            EXPECT_TRUE(sx_GetLogical("FLAG"));
            // The buffer belongs to the caller and goes back through sx_MemDealloc. Width 0 leaves
            // the line breaks as they were stored.
            char* m = sx_GetMemo("NOTE", 0);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(std::string(m), memo);
            sx_MemDealloc(m);
            EXPECT_DOUBLE_EQ(sx_GetDouble("RATE"), 3.1415);
            sx_Skip(1);
            EXPECT_DOUBLE_EQ(sx_GetDouble("SUMMA"), 12.35);
            EXPECT_EQ(sx_GetInteger("CNT"), 42);
            EXPECT_EQ(sx_GetTrimString("NAME"), "");
            EXPECT_EQ(sx_GetString("DATA"), "        ");
            EXPECT_EQ(sx_GetDateString("DATA"), "  .  .    ");
            EXPECT_TRUE(sx_GetLogical("FLAG"));
            EXPECT_EQ(sx_GetMemo("NOTE", 0), nullptr) << "an empty memo is no buffer";
            sx_Close();

            // What is on disk is CP866 with translation and CP1251 without.
            auto t = Table::open(path, OpenMode::ReadOnly,
                                 driver == kDriverCdx ? TableKind::Fox : TableKind::Clipper);
            // Reads beneath the entry points, where no translation happens. Table counts fields
            // from 0, while the sx_ calls count them from 1.
            t->goTo(1);
            const std::string stored =
                translate ? win::recode(name, win::CodePage::Cp1251, win::CodePage::Cp866) : name;
            // The stored field is padded to 30 bytes, so just its beginning is compared.
            EXPECT_EQ(t->fieldData(0).substr(0, stored.size()), stored);
        }
    }
}

TEST_F(SxTable, ReplaceRefusesValuesThatDoNotFitAndNamesTheField) {
    const std::string path = createAllTypes(kDriverCdx);
    sx_Use(path, "", kOpenExclusive, kDriverCdx);
    sx_AppendBlank();
    struct Case {
        const char* field;
        int type;
        SxValue value;
        int code;
    };
    // Six digits do not fit the five columns of CNT, and 1e12 alone needs thirteen where SUMMA has
    // twelve. 30 February has the right form but is no date, so it counts as a wrong type rather
    // than a wrong width.
    const Case cases[] = {
        {"CNT", kReplaceLong, int32_t(123456), kErrDataWidth},
        {"SUMMA", kReplaceDouble, 1e12, kErrDataWidth},
        {"SUMMA", kReplaceText, std::string_view("12,5x"), kErrDataType},
        {"DATA", kReplaceText, std::string_view("20240230"), kErrDataType},
        {"FLAG", kReplaceDouble, 1.0, kErrDataType},
        {"NAME", kReplaceDouble, 1.0, kErrDataType},
        {"NOPE", kReplaceText, std::string_view("x"), kErrNoField},
        {"NAME", 77, std::string_view("x"), kErrDataType},
    };
    for (const Case& c : cases) {
        try {
            sx_Replace(c.field, c.type, c.value);
            // Reached when the replace did not throw, which would mean that an unfit value had
            // been accepted.
            ADD_FAILURE() << c.field << " took the value";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), c.code) << c.field;
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(sx_GetString("CNT"), "     ") << "never a row of stars";
    // Names match as a whole, ignoring case and surrounding blanks; neither a shortened nor a
    // lengthened name finds SUMMA. Zero means no such field.
    EXPECT_EQ(sx_FieldNum("nope"), 0);
    EXPECT_EQ(sx_FieldNum("summa"), 2);
    EXPECT_EQ(sx_FieldNum(" SumMa "), 2);
    EXPECT_EQ(sx_FieldNum("SUMM"), 0);
    EXPECT_EQ(sx_FieldNum("SUMMAX"), 0);
    EXPECT_EQ(sx_FieldNum(""), 0);
    EXPECT_EQ(sx_FieldType("NOTE"), "M");
    EXPECT_EQ(sx_FieldWidth("NAME"), 30);
    EXPECT_EQ(sx_FieldDecimals("SUMMA"), 2);
    // Byte 0 of a DBF record is the deletion mark, so the first field starts at 1 and the next at
    // 1 + 30 = 31. The same byte is the leading 1 in the record size, 75 in all.
    EXPECT_EQ(sx_FieldOffset("NAME"), 1);
    EXPECT_EQ(sx_FieldOffset("SUMMA"), 31);
    EXPECT_EQ(sx_RecSize(), 1 + 30 + 12 + 5 + 8 + 1 + 10 + 8);
    EXPECT_EQ(sx_FieldName(6), "NOTE");
}

// A padded text field reads back without its trailing blanks at every length around the eight bytes the
// blanks are compared by, inner blanks kept, with translation and without.
TEST_F(SxTable, ATrimmedTextLosesOnlyItsTrailingBlanks) {
    const std::string path = file("PADDED.DBF");
    Table::create(path, {{"TEXT", 'C', 40, 0}}, TableKind::Fox);
    // Lengths 7, 8 and 9 lie on both sides of one eight-byte step, and forty Z leave no blank to
    // trim. The last value has a run of eight blanks in its middle that must survive.
    const std::string values[] = {"",          "A",         "ABCDEFG",        "ABCDEFGH",
                                  "ABCDEFGHI", "A       B", "A               ", std::string(40, 'Z'),
                                  ansi("Ёж ё") + "        " + ansi("Я")};
    for (bool translate : {true, false}) {
        sx_Use(path, "", kOpenExclusive, kDriverCdx);
        sx_SetTranslate(translate);
        // The second pass reuses the file, so the rows of the first pass have to go.
        sx_Zap();
        for (const std::string& v : values) {
            sx_AppendBlank();
            sx_Replace("TEXT", kReplaceText, std::string_view(v));
        }
        sx_GoTop();
        for (const std::string& v : values) {
            // For an empty or all-blank value the search gives npos, and npos + 1 wraps to 0, so
            // the expected text is empty.
            const std::string kept = v.substr(0, v.find_last_not_of(' ') + 1);
            EXPECT_EQ(sx_GetTrimString("TEXT"), kept) << '"' << v << '"';
            EXPECT_EQ(sx_GetString("TEXT"), kept + std::string(40 - kept.size(), ' '));
            sx_Skip(1);
        }
        sx_Close();
    }
}

// A field taken by its number reads and writes as by its name, translation included, and a number the
// table has no field for fails as a missing name does.
TEST_F(SxTable, AFieldByItsNumberActsAsByItsName) {
    const std::string path = createAllTypes(kDriverCdx);
    const std::string name = ansi("Ёжиков Юрий");
    const std::string memo = ansi("примечание");
    sx_Use(path, "", kOpenShared, kDriverCdx);
    sx_SetTranslate(true);
    sx_AppendBlank();
    const int nameNo = sx_FieldNum("NAME"), summaNo = sx_FieldNum("SUMMA"), cntNo = sx_FieldNum("CNT");
    const int dataNo = sx_FieldNum("DATA"), flagNo = sx_FieldNum("FLAG"), noteNo = sx_FieldNum("NOTE");
    sx_ReplaceAt(nameNo, kReplaceText, std::string_view(name));
    // Rounded to two decimals and right-aligned in twelve columns, this reads back as six blanks
    // and "-12.35".
    sx_ReplaceAt(summaNo, kReplaceDouble, -12.345);
    sx_ReplaceAt(cntNo, kReplaceLong, int64_t(42));
    sx_ReplaceAt(dataNo, kReplaceText, std::string_view("20240229"));
    sx_ReplaceAt(flagNo, kReplaceText, std::string_view("T"));
    sx_ReplaceAt(noteNo, kReplaceMemo, std::string_view(memo));
    EXPECT_EQ(sx_GetTrimString("NAME"), name);
    EXPECT_EQ(sx_GetString("SUMMA"), "      -12.35");
    EXPECT_EQ(sx_GetLong("CNT"), 42);
    EXPECT_EQ(sx_GetDateString("DATA"), "29.02.2024");
    EXPECT_TRUE(sx_GetLogical("FLAG"));
    // The calls by name serve as the reference for those by number. RATE was not written, so an
    // untouched field is compared too.
    for (const char* field : {"NAME", "SUMMA", "CNT", "DATA", "FLAG", "NOTE", "RATE"}) {
        const int number = sx_FieldNum(field);
        EXPECT_EQ(sx_GetTrimStringAt(number), sx_GetTrimString(field)) << field;
        EXPECT_EQ(std::string(1, sx_FieldTypeAt(number)), sx_FieldType(field)) << field;
        EXPECT_EQ(sx_FieldDecimalsAt(number), sx_FieldDecimals(field)) << field;
    }
    EXPECT_EQ(errorCode([&] { sx_ReplaceAt(cntNo, kReplaceLong, int32_t(123456)); }), kErrDataWidth);
    // Numbers run from 1 to the field count, so these are the values just outside both ends and a
    // negative one.
    for (int wrong : {0, -1, sx_FieldCount() + 1}) {
        try {
            sx_GetTrimStringAt(wrong);
            ADD_FAILURE() << "field " << wrong << " was read";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), kErrNoField);
            // With no field name to report, the message has to name the table instead.
            EXPECT_NE(std::string(e.what()).find("ALLFOX.DBF"), std::string::npos) << e.what();
        }
        EXPECT_EQ(errorCode([&] { sx_ReplaceAt(wrong, kReplaceText, std::string_view("x")); }), kErrNoField);
        EXPECT_EQ(errorCode([&] { sx_FieldTypeAt(wrong); }), kErrNoField);
    }
    EXPECT_EQ(sx_GetTrimString("NAME"), name) << "a refused value leaves the record as it was";
}

TEST_F(SxTable, HiddenDeletedRecordsAndTheVisibilityRuleShapeNavigation) {
    // Exclusive because the test ends with a pack. Records 2 and 6 are deleted, one inside the
    // file and one at its end, so that skipping is tried in both places.
    openNames(6, kOpenExclusive);
    sx_Go(2);
    sx_Delete();
    sx_Go(6);
    sx_Delete();
    sx_SetDeleted(true);
    EXPECT_EQ(sx_SysProp(kPropDeleted), 1);
    sx_GoTop();
    std::vector<uint32_t> seen;
    while (!sx_Eof()) {
        seen.push_back(sx_RecNo());
        sx_Skip(1);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3, 4, 5}));
    EXPECT_EQ(sx_RecNo(), 7u) << "EOF is the record past the last";
    sx_GoBottom();
    EXPECT_EQ(sx_RecNo(), 5u);
    sx_Skip(-1);
    EXPECT_EQ(sx_RecNo(), 4u);
    sx_GoTop();
    // Moving back from the first visible record raises Bof but stays on that record.
    sx_Skip(-1);
    EXPECT_TRUE(sx_Bof());
    EXPECT_EQ(sx_RecNo(), 1u);
    sx_Go(7);
    EXPECT_TRUE(sx_Eof());
    // From end of file the step back passes the deleted record 6 and lands on 5.
    sx_Skip(-1);
    EXPECT_EQ(sx_RecNo(), 5u);

    WorkArea& area = workAreas().current();
    // The rule reads the field through the selected area, so it judges the record the area is on
    // at that moment. It adds to the hiding of deleted records: from 1 the skip passes 2 as
    // deleted and 3 by the rule.
    area.setVisibility([] { return sx_GetTrimString("NAME") != "R3"; });
    sx_GoTop();
    sx_Skip(1);
    EXPECT_EQ(sx_RecNo(), 4u);
    // With nothing visible, both ends are reported at once.
    area.setVisibility([] { return false; });
    sx_GoTop();
    EXPECT_TRUE(sx_Eof());
    EXPECT_TRUE(sx_Bof());
    area.setVisibility(nullptr);
    sx_SetDeleted(false);
    EXPECT_EQ(sx_SysProp(kPropDeleted), 0);
    sx_Go(2);
    EXPECT_TRUE(sx_Deleted());
    // Record 2 is recalled, so the pack drops record 6 alone and five of six remain.
    sx_Recall();
    sx_Pack();
    EXPECT_EQ(sx_RecCount(), 5u);
}

TEST_F(SxTable, PackAndZapReportTheirProgressToTheCallback) {
    openNames(4, kOpenExclusive);
    sx_Go(2);
    sx_Delete();
    std::vector<int> seen;
    sx_SetTableProgress([&](int percent) { seen.push_back(percent); });
    sx_Pack();
    // Records 1, 3 and 4 of four are kept, which gives 25, 75 and 100; the deleted record 2 adds
    // no report of its own.
    EXPECT_EQ(seen, (std::vector<int>{25, 75, 100})) << "one report per record kept, each percentage once";
    EXPECT_EQ(sx_RecCount(), 3u);
    seen.clear();
    sx_Zap();
    EXPECT_EQ(seen, (std::vector<int>{100}));
    EXPECT_EQ(sx_RecCount(), 0u);
    // The callback holds a reference to the local list, so it is taken out before the test ends.
    sx_SetTableProgress({});
    seen.clear();
    sx_AppendBlank();
    sx_Pack();
    EXPECT_TRUE(seen.empty()) << "no callback, no report";
}

// An order over a fixed list of record numbers, as an index tag would give.
struct ListOrder : Order {
    std::vector<uint32_t> recs;
    explicit ListOrder(std::vector<uint32_t> r) : recs(std::move(r)) {}
    // Zero stands for no record, here and in the other three methods, since record numbers start
    // at 1.
    uint32_t first() override { return recs.empty() ? 0 : recs.front(); }
    uint32_t last() override { return recs.empty() ? 0 : recs.back(); }
    // The last record and one that is not listed both answer 0. With 4, 2, 5, 1 the record after 2
    // is 5, and there is none after 1 or 3.
    uint32_t next(uint32_t r) override {
        // Comparing i + 1 with the size keeps an empty list out of the loop, where size() - 1
        // would wrap to a huge number.
        for (size_t i = 0; i + 1 < recs.size(); ++i)
            if (recs[i] == r)
                return recs[i + 1];
        return 0;
    }
    uint32_t prev(uint32_t r) override {
        // Starts at the second entry because the first has no predecessor.
        for (size_t i = 1; i < recs.size(); ++i)
            if (recs[i] == r)
                return recs[i - 1];
        return 0;
    }
};

TEST_F(SxTable, NavigationAndCopyFollowTheOrderAndVisibility) {
    openNames(5, kOpenShared);
    ListOrder order({4, 2, 5, 1});  // record 3 is outside the scope
    WorkArea& area = workAreas().current();
    // The area is handed a pointer to a local object, so the order must outlive its use and is
    // detached further down.
    area.setOrder(&order);
    sx_Go(5);
    sx_Delete();
    sx_Commit();
    sx_SetDeleted(true);
    sx_GoTop();
    EXPECT_EQ(sx_RecNo(), 4u);
    sx_Skip(1);
    EXPECT_EQ(sx_RecNo(), 2u);
    sx_Skip(1);
    EXPECT_EQ(sx_RecNo(), 1u) << "the deleted 5 is skipped";
    sx_Skip(1);
    EXPECT_TRUE(sx_Eof());
    sx_GoBottom();
    EXPECT_EQ(sx_RecNo(), 1u);
    // The two steps count visible records: from 1 past the deleted 5 to 2, then to 4.
    sx_Skip(-2);
    EXPECT_EQ(sx_RecNo(), 4u);

    sx_Go(2);
    ASSERT_TRUE(sx_CopyFile(file("COPY.DBF")));
    EXPECT_EQ(sx_RecNo(), 2u) << "copy keeps the position";
    area.setOrder(nullptr);
    sx_Use(file("COPY.DBF"), "", kOpenReadOnly, kDriverCdx);
    std::vector<std::string> names;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        names.push_back(sx_GetTrimString("NAME"));
    // The copy holds the visible records in the sequence of the order: record 3 is outside the
    // list and 5 is deleted.
    EXPECT_EQ(names, (std::vector<std::string>{"R4", "R2", "R1"}));
}

TEST_F(SxTable, CopyStructureWritesAnEmptyTableOfTheSameFields) {
    const std::string path = createAllTypes(kDriverCdx);
    const int source = sx_Use(path, "", kOpenShared, kDriverCdx);
    sx_AppendBlank();
    sx_Replace("NAME", kReplaceText, std::string_view("row"));
    sx_Replace("NOTE", kReplaceMemo, std::string_view("memo"));
    sx_Commit();
    ASSERT_TRUE(sx_CopyStructure(file("EMPTY.DBF")));
    // With no alias given this answers the selected area, so the copy has not moved the selection
    // off the source.
    EXPECT_EQ(sx_WorkArea({}), source);
    EXPECT_EQ(sx_RecCount(), 1u);
    // Describes the selected area, so the same lambda serves both source and copy. SUMMA, for
    // example, becomes "SUMMAN12.2".
    const auto layout = [] {
        std::vector<std::string> fields;
        for (int n = 1; n <= sx_FieldCount(); ++n) {
            const std::string name = sx_FieldName(n);
            fields.push_back(name + sx_FieldType(name) + std::to_string(sx_FieldWidth(name)) + "." +
                             std::to_string(sx_FieldDecimals(name)));
        }
        return fields;
    };
    const std::vector<std::string> sourceLayout = layout();
    sx_Use(file("EMPTY.DBF"), "", kOpenShared, kDriverCdx);
    EXPECT_EQ(sx_RecCount(), 0u);
    EXPECT_EQ(layout(), sourceLayout);
    // The copy takes memos of its own.
    sx_AppendBlank();
    sx_Replace("NOTE", kReplaceMemo, std::string_view("new"));
    sx_Commit();
    char* memo = sx_GetMemo("NOTE", 0);
    ASSERT_NE(memo, nullptr);
    EXPECT_STREQ(memo, "new");
    sx_MemDealloc(memo);
}

TEST_F(SxTable, LocksBetweenWorkAreasAndTheBusyCodes) {
    // The same file is opened twice in shared mode, which lets two areas of one process compete
    // for its locks.
    const int a = openNames(3, kOpenShared, "A");
    const int b = openNames(3, kOpenShared, "B");
    sx_Select(a);
    ASSERT_TRUE(sx_Rlock(2));
    sx_Select(b);
    EXPECT_FALSE(sx_Rlock(2));
    // A single record locked by the other area is enough to refuse the lock on the whole file.
    EXPECT_FALSE(sx_Flock());
    sx_Go(2);
    EXPECT_EQ(errorCode([] { sx_Replace("NAME", kReplaceText, std::string_view("x")); }), kErrRecordLocked);
    sx_Select(a);
    ASSERT_TRUE(sx_Rlock(3)) << "a second lock lets go of the first";
    sx_Select(b);
    EXPECT_TRUE(sx_Rlock(2));
    sx_Unlock(0);
    // Both areas still have the file open in shared mode, so an exclusive open is refused although
    // b has let go of its lock.
    EXPECT_EQ(errorCode([&] { openNames(3, kOpenExclusive, "C"); }), kErrFileBusy);
    try {
        openNames(3, kOpenExclusive, "D");
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("NAMES.DBF"), std::string::npos) << e.what();
    }
    // The failed open must not leave its alias taken.
    EXPECT_EQ(sx_WorkArea("C"), 0);
}

TEST_F(SxTable, SystemPropertiesAreKeptAndGivenBack) {
    // A call with a value sets the property and answers the one before it; without a value it just
    // reads. The three calls therefore give 0, 1 and 1 and end at the starting value.
    EXPECT_EQ(sx_SysProp(kPropOpenCheck, 1), 0);
    EXPECT_EQ(sx_SysProp(kPropOpenCheck), 1);
    EXPECT_EQ(sx_SysProp(kPropOpenCheck, 0), 1);
    openNames(2, kOpenShared);
    sx_SysProp(kPropHardCommit, 1);
    sx_GoTop();
    sx_Replace("NAME", kReplaceText, std::string_view("hard"));
    EXPECT_NO_THROW(sx_Commit());
    sx_SetDateFormat(4);
    sx_SetCentury(false);
    EXPECT_EQ(environment().expr.dateFormat, DateFormat::German);
    EXPECT_FALSE(environment().expr.century);
    EXPECT_EQ(errorCode([] { sx_SetDateFormat(9); }), kErrBadArgument);
}

TEST_F(SxTable, MemoLinesAreBrokenAtTheGivenWidth) {
    const std::string path = createAllTypes(kDriverCdx);
    sx_Use(path, "", kOpenExclusive, kDriverCdx);
    sx_AppendBlank();
    sx_Replace("NOTE", kReplaceMemo, std::string_view("one two three four\r\nfive"));
    char* m = sx_GetMemo("NOTE", 9);
    ASSERT_NE(m, nullptr);
    // Lines break between words: "one two" is seven characters and "three" would pass nine, just
    // as "three four" with its ten would. The break already in the memo is kept.
    EXPECT_EQ(std::string(m), "one two\r\nthree\r\nfour\r\nfive");
    sx_MemDealloc(m);
}

TEST_F(SxTable, EncryptedTableThroughTheEntryPoints) {
    openNames(3, kOpenExclusive);
    EXPECT_FALSE(sx_IsEncrypted(0));
    // The password has to be set before encrypting. The table is still plain here, so there is
    // nothing yet to check it against.
    sx_SetPassword("pw");
    EXPECT_TRUE(sx_DbfEncrypt());
    EXPECT_TRUE(sx_IsEncrypted(0));
    sx_Close();
    // The file already exists, so this opens the encrypted table instead of building a new one. It
    // is recognised as encrypted before a password is given.
    openNames(3, kOpenShared);
    EXPECT_TRUE(sx_IsEncrypted(0));
    // A wrong password is refused when it is set, not at the first read, and the right one can
    // still follow.
    EXPECT_EQ(errorCode([] { sx_SetPassword("nope"); }), kErrPassword);
    sx_SetPassword("pw");
    sx_GoTop();
    EXPECT_EQ(sx_GetTrimString("NAME"), "R1");
}

}  // namespace

namespace {

TEST_F(SxTable, PictureMemosPassUntranslated) {
    const std::string path = file("PIC.DBF");
    sx_CreateNew(path, "XXXXXXXXXX", kDriverCdx, 1);
    sx_CreateField("PIC", "P", 10, 0);
    sx_CreateExec();
    sx_Use(path, "", kOpenExclusive, kDriverCdx);
    sx_SetTranslate(true);
    // All 256 byte values, including zero and those from 128 up that a code page translation could
    // change. Lengths travel with the strings, so the zero byte does not cut the data short.
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    sx_AppendBlank();
    sx_Replace("PIC", kReplaceMemo, std::string_view(bytes));
    sx_Commit();
    EXPECT_EQ(sx_GetString("PIC"), bytes);
}

}  // namespace
