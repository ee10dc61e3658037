/*
 * Checks how ReadArchiveField turns a stored field into display text and how WriteArchiveField
 * turns text back into the field's own type. The fixture opens a small table with one filled and
 * one blank record; read() goes through the function under test, while stored() looks at the table
 * directly, so the two directions are checked apart. The last tests cover the side effects: the
 * caller's work area is selected again after a call, and reads advance the current progress gauge.
 */
#include "model/tree/ArchiveField.h"

#include "core/base/LongProcess.h"
#include "core/data/EngineText.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// One field of every type the archive tables use.
const std::vector<xbase::FieldSpec> kFields = {
    {"FNAME", 'C', 20, 0}, {"FSUM", 'N', 10, 2},  {"FQTY", 'N', 6, 0},  {"FDATE", 'D', 8, 0},
    {"FFLAG", 'L', 1, 0},  {"FMEMO", 'M', 10, 0}, {"FCODE", 'I', 4, 0},
};

class ArchiveFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeTable(
            dir.file("ARCH.DBF"), kFields,
            {{u"  Товар"_s, u"12.35"_s, u"7"_s, u"20240131"_s, u"T"_s, u"строка 1\r\nстрока 2"_s, u"42"_s},
             {}});
        area = openTable(dir.file("ARCH.DBF"));
    }
    // Runs before dir is destroyed, so the tables are closed by the time their folder's owner
    // goes.
    void TearDown() override { xbase::workAreas().closeAll(); }

    // The description area is 0, so no description table takes part. The default "def" equals no
    // stored value, which makes a fallback to it visible.
    QString read(const QString& field) {
        TFieldDescription d;
        return ReadArchiveField(area, 0, field, d, 1, u"def"_s);
    }
    // The field as the table stores it (trailing blanks dropped).
    QString stored(const char* field) {
        sx_Select(area);
        return FromEngineText(sx_GetTrimString(field));
    }

    TempDir dir;
    int16_t area = 0;
};

// Numbers come back right-aligned to the column's width: 12.35 in the ten-wide FSUM is five blanks
// and five characters. A date stored as 20240131 reads 31.01.2024. A name of digits alone leaves
// nothing to look up and gives an empty text, not the default.
TEST_F(ArchiveFieldTest, Read_GivesTheTextOfEachType) {
    struct Case {
        QString field;
        QString expected;
    } cases[] = {
        {u"FNAME"_s, u"  Товар"_s},    {u"FSUM"_s, u"     12.35"_s}, {u"FQTY"_s, u"     7"_s},
        {u"FDATE"_s, u"31.01.2024"_s}, {u"FFLAG"_s, u"T"_s},         {u"FMEMO"_s, u"строка 1\r\nстрока 2"_s},
        {u"12FNAME"_s, u"  Товар"_s},  // leading digits are not part of the name
        {u"123"_s, QString()},         {u"fname"_s, u"  Товар"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.field), c.expected) << c.field.toStdString();
    EXPECT_EQ(read(u"FCODE"_s).trimmed(), u"42"_s);

    // The blank second record: an empty date and an empty memo.
    sx_Select(area);
    sx_Go(2);
    EXPECT_EQ(read(u"FDATE"_s), u"  .  .    "_s);
    EXPECT_EQ(read(u"FMEMO"_s), QString());
}

TEST_F(ArchiveFieldTest, Read_MissingFieldGivesTheDefaultAndMarksTheDescription) {
    TFieldDescription d;
    EXPECT_EQ(ReadArchiveField(area, 0, u"NOFIELD"_s, d, 1, u"def"_s), u"def"_s);
    EXPECT_FALSE(d.InArchive);
    // A name outside the engine's letters is no field either.
    TFieldDescription cyrillic;
    EXPECT_EQ(ReadArchiveField(area, 0, u"1ПОЛЕ"_s, cyrillic, 1, u"def"_s), u"def"_s);
    EXPECT_FALSE(cyrillic.InArchive);
    // Work area 0 reads nothing and leaves the flag alone.
    TFieldDescription untouched;
    EXPECT_EQ(ReadArchiveField(0, 0, u"NOFIELD"_s, untouched, 1, u"def"_s), QString());
    EXPECT_TRUE(untouched.InArchive);
}

// The cases share one record and run in order. Two-digit years fall into two centuries, 24 into
// 2024 and 85 into 1985. A date that does not exist is stored blank, and text after a number is
// dropped. keepSpaces saves the leading blanks of a character field, but a memo is trimmed even
// with it set.
TEST_F(ArchiveFieldTest, Write_StoresTheTextByTheFieldsType) {
    struct Case {
        const char* field;
        QString text;
        bool keepSpaces;
        QString expected;
    } cases[] = {
        {"FDATE", u"31.01.24"_s, false, u"20240131"_s},
        {"FDATE", u"31.01.85"_s, false, u"19850131"_s},
        {"FDATE", u"01.02.2003"_s, false, u"20030201"_s},
        {"FDATE", u"  .  .    "_s, false, QString()},
        {"FDATE", u"31.02.2024"_s, false, QString()},
        {"FSUM", u"12.345"_s, false, u"     12.35"_s},
        {"FSUM", u""_s, false, u"      0.00"_s},
        {"FSUM", u"3.5abc"_s, false, u"      3.50"_s},
        {"FQTY", u"12"_s, false, u"    12"_s},
        // Integer fields round half away from zero.
        {"FQTY", u"12.345"_s, false, u"    12"_s},
        {"FQTY", u"12.5"_s, false, u"    13"_s},
        {"FQTY", u"-12.5"_s, false, u"   -13"_s},
        {"FQTY", u"слово"_s, false, u"     0"_s},
        {"FNAME", u"  с пробелами  "_s, true, u"  с пробелами"_s},
        {"FNAME", u"  с пробелами  "_s, false, u"с пробелами"_s},
        {"FFLAG", u" F "_s, false, u"F"_s},
        {"FMEMO", u"  текст  "_s, true, u"текст"_s},
    };
    for (const Case& c : cases) {
        WriteArchiveField(area, QString::fromLatin1(c.field), c.text, c.keepSpaces);
        EXPECT_EQ(stored(c.field), c.expected) << c.field << " <- " << c.text.toStdString();
    }
    sx_Select(area);
    const int code = sx_GetInteger("FCODE");
    WriteArchiveField(area, u"FCODE"_s, u"99"_s, false);  // integer fields are read, never written
    EXPECT_EQ(sx_GetInteger("FCODE"), code);
    WriteArchiveField(area, u"7FNAME"_s, u"цифры"_s, false);
    EXPECT_EQ(stored("FNAME"), u"цифры"_s);
    WriteArchiveField(0, u"FNAME"_s, u"нет"_s, false);
    WriteArchiveField(area, u"77"_s, u"нет"_s, false);
    WriteArchiveField(area, u"NOFIELD"_s, u"нет"_s, false);  // a shown-only name: nothing written
    WriteArchiveField(area, u"_FNAME"_s, u"нет"_s, false);
    EXPECT_EQ(stored("FNAME"), u"цифры"_s);
}

TEST_F(ArchiveFieldTest, Calls_SelectTheCallersAreaAgainAlsoAfterAnError) {
    makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {});
    const int16_t other = openTable(dir.file("OTHER.DBF"));
    // The selection has to differ from area here, or the checks below could not tell a restored
    // selection from one left behind.
    ASSERT_EQ(sx_WorkArea({}), other);
    read(u"FNAME"_s);
    WriteArchiveField(area, u"FNAME"_s, u"x"_s, false);
    EXPECT_EQ(sx_WorkArea({}), other);
    makeTable(dir.file("RO.DBF"), {{"X", 'C', 1, 0}}, {{u"a"_s}});
    const int16_t readOnly = int16_t(sx_Use(dir.file("RO.DBF"), {}, xbase::kOpenReadOnly, xbase::kDriverCdx));
    sx_Select(other);
    EXPECT_THROW(WriteArchiveField(readOnly, u"X"_s, u"b"_s, false), std::exception);
    EXPECT_EQ(sx_WorkArea({}), other);
}

// Of the five reads made while the gauge is shown, three count: FNAME, FSUM and FMEMO. NOFIELD is
// not in the table and 123 holds no name, so neither moves it.
TEST_F(ArchiveFieldTest, Read_AdvancesTheShownGaugeOncePerFieldRead) {
    TLongProcess window;
    TLongProcess* before = SetLongProcess(&window);
    read(u"FNAME"_s);  // hidden: no step
    window.StartStepped(u"Ждите..."_s, u"Загрузка документа в память"_s, 0);
    window.SetMaxValue(10);
    for (const char* f : {"FNAME", "FSUM", "FMEMO", "NOFIELD", "123"})
        read(QString::fromLatin1(f));
    EXPECT_EQ(window.GetProgress(), 3);
    // window is a local of this test, so the global pointer to it has to be replaced before the
    // test returns.
    SetLongProcess(before);
}

}  // namespace
