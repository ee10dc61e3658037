/*
 * Checks the small shared routines: a check digit, dates and numbers read from text, a search by
 * name, the exception texts and the ownership of objects in a string list. The parsers are given a
 * fallback that no good case yields, so a refused text shows at once. Most tests are tables of
 * cases run through one call.
 */
#include "core/base/CommonErrors.h"
#include "core/base/CommonRoutines.h"
#include "core/base/TalvStringList.h"

#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// The valid codes fit this sum: 2830388 with weights 1 to 7 gives 146, and 146 mod 11 is 3, the
// last digit. For 9141777 the sum is 153 with remainder 10, so weights 3 to 9 are tried: 225 mod
// 11 is 5, again the last digit. A remainder of 10 there too stands for 0.
TEST(CommonRoutines, CheckCodeMod11FollowsItsWeightings) {
    const struct {
        const char* code;
        bool valid;
    } cases[] = {
        {"00000001", true},           // zeros and a last digit up to 2 need no sum
        {"0000000002", true},         //
        {"00000003", false},          //
        {"28303883", true},           // 8 digits, first remainder
        {"28303884", false},          //
        {"91417775", true},           // 8 digits, first remainder 10: second weighting
        {"16484550", true},           // ... and a second remainder of 10 wants 0
        {"16484551", false},          //
        {"3170669079", true},         // 10 digits, first remainder
        {"3170669078", false},        //
        {"3374068123", true},         // 10 digits, first remainder 10: second weighting
        {"3374068120", false},        //
        {"2769547810", true},         // ... and a second remainder of 10 wants 0
        {"  28303883 ", true},        // blanks trimmed
        {"283038830", false},         // nine digits
        {"2830388A", false},          // a letter
        {"3170 69079", false},        //
        {"", false},                  //
        {"3170669079000000", false},  // more than 15: cut to 15, still no valid length
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCodeMod11(QString::fromLatin1(c.code)), c.valid) << c.code;
}

TEST(CommonRoutines, DatesFromTextsAndDocumentNumbers) {
    rtl::FormatSettingsGuard keep;
    // The parsers must not depend on this setting nor leave it changed, which the last check of
    // the test confirms.
    rtl::formatSettings().shortDateFormat = QStringLiteral("dd.mm.yy");
    // Day -7 falls in 1899, before every date expected here, so the fallback cannot pass for a
    // parsed date.
    const rtl::DateTime def = -7;
    const auto date = [](int y, int m, int d) { return rtl::encodeDate(y, m, d); };
    const struct {
        const char* text;
        bool docNumber;
        rtl::DateTime expected;
    } cases[] = {
        {"20150315", false, date(2015, 3, 15)},
        {"20150230", false, def},  // no such day
        {"2015031", false, def},
        {"2015 315", false, def},
        {"        ", false, def},
        {"10130010/150315/0001234", true, date(2015, 3, 15)},
        {"10130010/150391/0001234", true, date(1991, 3, 15)},  // above 2090: a century back
        {"10130010/311290/0001234", true, date(2090, 12, 31)},
        {"10130010/20150315/0001234", true, date(2015, 3, 15)},  // eight digits: year first
        {"10130010/15031/0001234", true, def},                   // five digits
        {"10130010/310215/0001234", true, def},                  // no 31 February
        {"10130010/15 315/0001234", true, def},
        {"10130010", true, def},
        {"", true, def},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // In a document number the date is the part between the slashes. Six digits are read day,
        // month, year, as 311290 shows, and eight digits year first.
        EXPECT_EQ(c.docNumber ? DateFromDocNumber(text, def) : DateFromYMD(text, def), c.expected) << c.text;
    }
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, "dd.mm.yy");
}

// There is no thousands separator, so 1.234,5 gives the fallback, as do a repeated comma, an empty
// text and trailing letters. Blanks around the number are dropped.
TEST(CommonRoutines, TextToFloatDefTakesEitherSeparatorButNotBoth) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"  12,5  ", 12.5}, {"12.5", 12.5}, {"-0,25", -0.25}, {"7", 7},    {"1.234,5", -1},
        {"1,234.5", -1},    {"1,2,3", -1},  {"", -1},         {"12a", -1}, {"  ", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToFloatDef(QString::fromLatin1(c.text), -1), c.expected) << c.text;
}

TEST(CommonRoutines, IndexOfNamedItemIgnoresOnlyLatinCase) {
    // A local struct is enough for the search, which needs a member called Name in the entries.
    struct Entry {
        QString Name;
        int value = 0;
    };
    const Entry entries[] = {{"", 0},       {"tzGR24", 1}, {"CExport", 2},
                             {"Страна", 3}, {"Trade", 4},  {"trade", 5}};
    // The bound high is the last index searched, inclusive: "Trade" stands at 4 and is not found
    // with high 3. Of two entries equal but for case the first wins, so TRADE gives 4 and not 5.
    const struct {
        const char* name;
        int high, expected;
    } cases[] = {
        {"TZgr24", 5, 1}, {"cexport", 5, 2}, {"Страна", 5, 3},  {"страна", 5, -1},
        {"TRADE", 5, 4},  {"Trade", 3, -1},  {"Origin", 5, -1}, {"tzGR24", 9, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfNamedItem(std::span<const Entry>(entries), c.high, QString::fromUtf8(c.name)),
                  c.expected)
            << c.name;
}

TEST(CommonRoutines, ExceptionsCarryTheProgramsTexts) {
    EXPECT_EQ(EInvalidConversion().message(), "Данное преобразование документов не поддерживается.");
    EXPECT_EQ(ELockFailed().message(), "Ошибка записи документа: Невозможно захватить базу");
    EXPECT_EQ(TEOpenTable(QStringLiteral("x")).message(), "x");
    EXPECT_EQ(NationalCurrencyCode(), "000");
    EXPECT_TRUE(IsNationalCurrency(QStringLiteral("000")));
    EXPECT_FALSE(IsNationalCurrency(QStringLiteral("643")));
}

TEST(TalvStringList, FreesItsPicturesWhenDestroyed) {
    // The counter is static because a local class cannot use an automatic variable of the function
    // around it.
    static int alive = 0;
    struct Picture : rtl::Object {
        Picture() { ++alive; }
        ~Picture() override { --alive; }
    };
    {
        // The inner block ends the list's life before the last check. It owns the objects handed
        // over as unique_ptr, and an entry without one must not disturb the cleanup.
        TTalvStringList list;
        list.addObject(QStringLiteral("a"), std::make_unique<Picture>());
        list.add(QStringLiteral("no picture"));
        list.addObject(QStringLiteral("b"), std::make_unique<Picture>());
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
