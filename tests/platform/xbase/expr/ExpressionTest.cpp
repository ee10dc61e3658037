/*
 * Evaluates expressions against small in-memory tables and compares the results as text. For most
 * checks evalText converts the expression to the table's code page, compiles it, evaluates it on
 * the current record and has show turn the value into a type letter and its text. A large table of
 * cases covers operators and functions under the default settings. The other tests cover case
 * mapping per page, changed settings, aliases, static types, host functions and evaluation without
 * a table, and some of them compile once and evaluate repeatedly.
 */
#include "platform/xbase/expr/Expression.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/MemoryTable.h"

namespace xbase {
namespace {

using test::MemoryTable;

// The letter in front keeps types apart that would print alike: the text "5" is "C:5" and the
// number 5 is "N:5". Character values are converted from the table's page to UTF-8, so that the
// expected strings can be written as plain source text.
std::string show(const Value& v, TextPage page) {
    char buf[64];
    switch (v.type) {
        case ValueType::Character:
            return "C:" + win::toUtf8(v.text,
                                      page == TextPage::Cp866 ? win::CodePage::Cp866 : win::CodePage::Cp1251);
        case ValueType::Numeric:
            // Ten significant digits hide binary noise, so 0.30000000000000004 prints as 0.3. Very
            // small numbers come out in exponent form, as in -1.24e-07.
            std::snprintf(buf, sizeof buf, "N:%.10g", v.number);
            return buf;
        case ValueType::Date:
            // An empty date gives eight blanks after the prefix, not an empty text.
            return "D:" + dtosFromJulian(v.julian);
        case ValueType::Logical:
            return v.logical ? "L:T" : "L:F";
        case ValueType::Array:
        case ValueType::Block:
        case ValueType::Nil:
            break;
    }
    // Arrays, blocks and Nil share one mark, since the tests here do not compare their contents.
    return "U";
}

// NAME C20, SUMMA N12.2, DATA D, FLAG L, KOD C5, CNT N6 (blank), EMPTYD D (blank), NOTE M.
MemoryTable makeClients(TextPage page = TextPage::Cp1251) {
    // The widths matter to the expected results: STR(SUMMA) fills the 12 places and 2 decimals of
    // its field, LEN(NAME) is 20 whatever the name, and a comparison with == sees the trailing
    // blanks.
    MemoryTable t({{"NAME", 'C', 20},
                   {"SUMMA", 'N', 12, 2},
                   {"DATA", 'D', 8},
                   {"FLAG", 'L', 1},
                   {"KOD", 'C', 5},
                   {"CNT", 'N', 6},
                   {"EMPTYD", 'D', 8},
                   {"NOTE", 'M', 10}},
                  page);
    // Four equal records with a different name and a small SUMMA, so that the filter test has
    // something to tell apart from record 5.
    for (int i = 1; i <= 4; ++i)
        t.add({"Петров", "1.00", "20000101", "F", "00001", "", "", ""});
    // The record added last is the current one, so the expected values in the cases come from this
    // row. CNT and EMPTYD are left blank to show how empty numbers and dates behave.
    t.add({"Иванов", "150.25", "20240315", "T", "00012", "", "", "memo text"});
    return t;  // current record: 5
}

// Compiles afresh on each call, so settings changed on the table between two calls are in force
// for the second. Pass UTF-8; the table's page is used for the bytes of the expression and for
// reading the result.
std::string evalText(const std::string& utf8, MemoryTable& t) {
    Expression e = Expression::compile(t.bytes(utf8), &t);
    return show(e.evaluate(&t), t.textPage());
}

struct Case {
    // Written in UTF-8 and converted by evalText, so one spelling serves for either page.
    const char* expr;
    // The form that show returns. "2 ^ 3 ^ 2" gives 64 because powers group from the left,
    // (2^3)^2, and "-2 ** 2" gives 4 because the sign binds first. "ABC" = "AB" holds as the right
    // side is a beginning of the left, while the reverse does not. Two-digit years split at 60: 59
    // is read as 2059 and 60 as 1960.
    const char* expected;
};

// Every operator and function, mixed types, empty values, the = and == rules, STR rounding, dates.
const Case kCases[] = {
    // arithmetic and precedence
    {"1 + 2", "N:3"},
    {"2 + 3 * 4", "N:14"},
    {"(2 + 3) * 4", "N:20"},
    {"2 * 3 ** 2", "N:18"},
    {"2 ^ 3 ^ 2", "N:64"},
    {"-2 ** 2", "N:4"},
    {"- -5 + +2", "N:7"},
    {"7 / 2", "N:3.5"},
    {"7 % 3", "N:1"},
    {"-7 % 3", "N:-1"},
    {".5 + 1.25", "N:1.75"},
    {"SUMMA * 2", "N:300.5"},
    // text operators
    {"\"AB\" + 'CD' + [EF]", "C:ABCDEF"},
    {"\"AB  \" - \"CD\"", "C:ABCD  "},
    {"[it's \"q\"]", "C:it's \"q\""},
    {"\"BC\" $ \"ABCD\"", "L:T"},
    {"\"X\" $ \"ABCD\"", "L:F"},
    {"\"\" $ \"ABCD\"", "L:F"},
    // = and == with SET EXACT off
    {"\"ABC\" = \"AB\"", "L:T"},
    {"\"AB\" = \"ABC\"", "L:F"},
    {"\"ABC\" = \"\"", "L:T"},
    {"\"ABC\" == \"AB\"", "L:F"},
    {"\"AB\" == \"AB\"", "L:T"},
    {"\"AB \" == \"AB\"", "L:F"},
    {"\"ABC\" != \"AB\"", "L:F"},
    {"\"ABC\" <> \"ABD\"", "L:T"},
    {"\"ABC\" # \"ABC\"", "L:F"},
    {"\"ABC\" < \"ABD\"", "L:T"},
    {"\"AB\" < \"ABC\"", "L:T"},
    {"\"ABC\" > \"AB\"", "L:F"},
    {"\"ABC\" >= \"AB\"", "L:T"},
    {"\"B\" > \"A\"", "L:T"},
    {"NAME = \"Иван\"", "L:T"},
    {"NAME == \"Иванов\"", "L:F"},
    {"TRIM(NAME) == \"Иванов\"", "L:T"},
    // Cyrillic compares by its bytes in the table's page
    {"\"Б\" > \"А\"", "L:T"},
    {"\"я\" > \"Я\"", "L:T"},
    {"\"Ё\" < \"А\"", "L:T"},
    {"UPPER(NAME) = \"ИВАНОВ\"", "L:T"},
    // numbers, dates, logicals compared
    {"1 = 1.0", "L:T"},
    {"0.1 + 0.2 = 0.3", "L:T"},
    {"SUMMA > 100 .AND. FLAG", "L:T"},
    {".NOT. FLAG .OR. SUMMA < 0", "L:F"},
    {"(SUMMA < 0)OR(FLAG)", "L:T"},
    {"(FLAG)AND(SUMMA > 1000)", "L:F"},
    {"FLAG and SUMMA > 100 or .F.", "L:T"},
    {"FLAG and (not deleted())", "L:T"},
    {"not FLAG or not (SUMMA > 100)", "L:F"},
    {"NOT .F. and not not FLAG", "L:T"},
    {"!FLAG", "L:F"},
    {"!1 = 2", "L:T"},
    {".T. .and. .F.", "L:F"},
    {".F. .or. .T.", "L:T"},
    {".F. < .T.", "L:T"},
    {"FLAG = .T.", "L:T"},
    {"DATA > CTOD(\"01.01.2024\")", "L:T"},
    {"EMPTYD < DATA", "L:T"},
    // dates
    {"DATA + 1", "D:20240316"},
    {"1 + DATA", "D:20240316"},
    {"DATA - 15", "D:20240229"},
    {"DATA - CTOD(\"01.03.2024\")", "N:14"},
    {"EMPTYD + 1", "D:        "},
    {"DATA - EMPTYD", "N:0"},
    {"DTOS(DATA)", "C:20240315"},
    {"DTOS(EMPTYD)", "C:        "},
    {"DTOC(DATA)", "C:15.03.2024"},
    {"DTOC(EMPTYD)", "C:  .  .    "},
    {"CTOD(\"15.03.2024\")", "D:20240315"},
    {"CTOD(\"15.03.24\")", "D:20240315"},
    {"CTOD(\"1.3.59\")", "D:20590301"},
    {"CTOD(\"01.03.60\")", "D:19600301"},
    {"CTOD(\"31.02.2024\")", "D:        "},
    {"CTOD(\"\")", "D:        "},
    {"CTOD(\"  .  .    \")", "D:        "},
    {"STOD(\"20240315\")", "D:20240315"},
    {"STOD(\"\")", "D:        "},
    {"YEAR(DATA)", "N:2024"},
    {"MONTH(DATA)", "N:3"},
    {"DAY(DATA)", "N:15"},
    {"YEAR(EMPTYD)", "N:0"},
    {"DATE() > CTOD(\"01.01.2020\")", "L:T"},
    // STR and its rounding
    {"STR(12.345, 8, 2)", "C:   12.35"},
    {"STR(2.675, 5, 2)", "C: 2.68"},
    {"STR(-2.675, 6, 2)", "C: -2.68"},
    {"STR(-2.5, 3)", "C: -3"},
    {"STR(2.5, 1)", "C:3"},
    {"STR(0.5, 1)", "C:1"},
    {"STR(1234, 3)", "C:***"},
    {"STR(-0.001, 5, 2)", "C: 0.00"},
    {"STR(SUMMA)", "C:      150.25"},
    {"STR(123)", "C:       123"},
    {"STR(3.14)", "C:         3.14"},
    {"STR(RECNO())", "C:      5"},
    {"STR(VAL(\"1.50\"))", "C:         1.50"},
    {"STR(1/3, 6, 3)", "C: 0.333"},
    {"STRZERO(5, 3)", "C:005"},
    {"STRZERO(-5, 4)", "C:-005"},
    {"STRZERO(12.5, 6, 1)", "C:0012.5"},
    {"STRZERO(1234, 3)", "C:***"},
    {"STRZERO(CNT, 3, 0) + KOD", "C:00000012"},
    {"VAL(\"  12.50abc\")", "N:12.5"},
    {"VAL(\"\")", "N:0"},
    {"VAL(\"-3\")", "N:-3"},
    // text functions
    {"UPPER(\"abcабвёя\")", "C:ABCАБВЁЯ"},
    {"LOWER(\"ABCАБВЁЯ\")", "C:abcабвёя"},
    {"SUBSTR(\"ABCDEF\", 2, 3)", "C:BCD"},
    {"SUBSTR(\"ABCDEF\", 4)", "C:DEF"},
    {"SUBSTR(\"ABCDEF\", -2)", "C:EF"},
    {"SUBSTR(\"ABC\", 5)", "C:"},
    {"SUBSTR(\"ABC\", 0, 2)", "C:AB"},
    {"SUBSTR(\"ABC\", 2, -1)", "C:"},
    {"SUBSTR(\"ABC\", 2, 100)", "C:BC"},
    {"LEFT(\"ABCDEF\", 2)", "C:AB"},
    {"LEFT(\"AB\", 5)", "C:AB"},
    {"RIGHT(\"ABCDEF\", 2)", "C:EF"},
    {"RIGHT(\"AB\", 0)", "C:"},
    {"TRIM(\"  A  \")", "C:  A"},
    {"RTRIM(\"  A  \")", "C:  A"},
    {"LTRIM(\"  A  \")", "C:A  "},
    {"ALLTRIM(\"  A  \")", "C:A"},
    {"ALLTRIM(\"   \")", "C:"},
    {"PADL(\"AB\", 4)", "C:  AB"},
    {"PADR(\"AB\", 4, \"*\")", "C:AB**"},
    {"PADC(\"AB\", 5, \"-\")", "C:-AB--"},
    {"PADL(\"ABCDEF\", 3)", "C:ABC"},
    {"PADL(5, 3)", "C:  5"},
    {"PADR(DATA, 11)", "C:15.03.2024 "},
    {"SPACE(3)", "C:   "},
    {"SPACE(-1)", "C:"},
    {"REPLICATE(\"ab\", 3)", "C:ababab"},
    {"REPLICATE(\"x\", 0)", "C:"},
    {"AT(\"B\", \"ABCB\")", "N:2"},
    {"RAT(\"B\", \"ABCB\")", "N:4"},
    {"AT(\"\", \"ABC\")", "N:0"},
    {"AT(\"Z\", \"ABC\")", "N:0"},
    {"AT('ВАН', UPPER(NAME)) <> 0", "L:T"},
    {"LEN(NAME)", "N:20"},
    {"LEN(TRIM(NAME))", "N:6"},
    {"LEN(NOTE)", "N:9"},
    {"LEN(\"\")", "N:0"},
    {"ASC(\"A\")", "N:65"},
    {"ASC(\"\")", "N:0"},
    {"CHR(65)", "C:A"},
    {"CHR(321)", "C:A"},
    // numeric functions
    {"INT(3.7)", "N:3"},
    {"INT(-3.7)", "N:-3"},
    {"ROUND(2.675, 2)", "N:2.68"},
    {"ROUND(-2.5, 0)", "N:-3"},
    {"ROUND(1234.5, -2)", "N:1200"},
    {"ROUND(1.005, 2)", "N:1.01"},
    {"ROUND(999.995, 2)", "N:1000"},
    {"ROUND(-0.0000001235, 9)", "N:-1.24e-07"},
    {"ROUND(12345.125, 2)", "N:12345.13"},
    {"ABS(-3)", "N:3"},
    {"MAX(1, 2)", "N:2"},
    {"MIN(1, 2)", "N:1"},
    {"MAX(DATA, CTOD(\"01.01.2030\"))", "D:20300101"},
    {"MIN(\"B\", \"A\")", "C:A"},
    // values and records
    {"IIF(FLAG, \"Y\", \"N\")", "C:Y"},
    {"IIF(.F., 1, 2)", "N:2"},
    {"IF(.T., 1, 2)", "N:1"},
    {"IIF(.T., 1, 1/0)", "N:1"},
    {"EMPTY(\"  \")", "L:T"},
    {"EMPTY(0)", "L:T"},
    {"EMPTY(EMPTYD)", "L:T"},
    {"EMPTY(.F.)", "L:T"},
    {"EMPTY(NAME)", "L:F"},
    {"EMPTY(CNT)", "L:T"},
    {"EMPTY(NOTE)", "L:F"},
    {"DELETED()", "L:F"},
    {"RECNO()", "N:5"},
    {"RECCOUNT()", "N:5"},
    // fields by FIELD-> and keys as the programs build them
    {"FIELD->KOD", "C:00012"},
    {"DTOS(DATA) + KOD", "C:2024031500012"},
    {"NOTE = \"memo\"", "L:T"},
    {"'|' + LTRIM(STR(RECNO())) + '|' $ '|5|17|'", "L:T"},
    {"DTOS(DATA) <= \"20240315\" .and. (EMPTY(EMPTYD) .or. DTOS(EMPTYD) >= \"20240315\")", "L:T"},
    {"kod + ' ' + IIF(kod = '00', '  ', kod)", "C:00012   "},
};

TEST(Expression, TableOfOperatorsAndFunctions) {
    // One table serves the whole list; the cases read it and leave the current record at 5.
    MemoryTable t = makeClients();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expr);
        // An exception is turned into a failure of its own case, so one broken expression does not
        // hide the results of those after it.
        try {
            EXPECT_EQ(evalText(c.expr, t), c.expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(Expression, UpperAndLowerMapCyrillicOfEachPage) {
    // The same letters have different byte values in the two pages, so a mapping that works in one
    // proves nothing about the other.
    for (TextPage page : {TextPage::Cp1251, TextPage::Cp866}) {
        MemoryTable t = makeClients(page);
        EXPECT_EQ(evalText("UPPER(\"абвгдежзийклмнопрстуфхцчшщъыьэюя\")", t),
                  "C:АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
        EXPECT_EQ(evalText("LOWER(\"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ\")", t),
                  "C:абвгдежзийклмнопрстуфхцчшщъыьэюя");
        EXPECT_EQ(evalText("UPPER(NAME) = \"ИВАНОВ\"", t), "L:T");
    }
    // The letters outside а to я differ between the pages: CP1251 maps these, so the checks are
    // split by page from here on.
    MemoryTable ansi = makeClients(TextPage::Cp1251);
    EXPECT_EQ(evalText("UPPER(\"ёєїў\")", ansi), "C:ЁЄЇЎ");
    EXPECT_EQ(evalText("LOWER(\"ЁЄЇЎ\")", ansi), "C:ёєїў");
    // In 866 these keep their case, as the other writers of CP866 indexes leave them.
    MemoryTable oem = makeClients(TextPage::Cp866);
    // The same four letters as above, now expected back unchanged in both directions.
    EXPECT_EQ(evalText("UPPER(\"ёєїў\")", oem), "C:ёєїў");
    EXPECT_EQ(evalText("LOWER(\"ЁЄЇЎ\")", oem), "C:ЁЄЇЎ");
    // These letters are checked against the CP1251 table alone. With the four above they make up
    // the 15 additional pairs of that page.
    EXPECT_EQ(evalText("UPPER(\"ђѓљњќћџіјґѕ\")", ansi), "C:ЂЃЉЊЌЋЏІЈҐЅ");
}

TEST(Expression, SettingsChangeExactRuleAndDateTexts) {
    MemoryTable t = makeClients();
    ExprSettings s;
    // With exact on, the right side being a beginning of the left is no longer enough, but
    // trailing blanks are still ignored by =. The == operator counts them in either setting.
    s.exact = true;
    t.setSettings(s);
    EXPECT_EQ(evalText("\"ABC\" = \"AB\"", t), "L:F");
    EXPECT_EQ(evalText("\"AB  \" = \"AB\"", t), "L:T");
    EXPECT_EQ(evalText("\"AB  \" == \"AB\"", t), "L:F");
    // Back to the defaults, so that exact does not stay on for the date checks.
    s = ExprSettings{};
    // Without the century DTOC writes two year digits, and the text of an empty date shrinks with
    // it from 10 to 8 characters. Index keys built from DTOC would change length in the same way.
    s.century = false;
    t.setSettings(s);
    EXPECT_EQ(evalText("DTOC(DATA)", t), "C:15.03.24");
    EXPECT_EQ(evalText("DTOC(EMPTYD)", t), "C:  .  .  ");
    s.dateFormat = DateFormat::American;
    s.century = true;
    // The epoch is the first year of the hundred that two digits can mean: with 1930, the year 29
    // becomes 2029 and 30 stays 1930.
    s.epoch = 1930;
    t.setSettings(s);
    EXPECT_EQ(evalText("DTOC(DATA)", t), "C:03/15/2024");
    EXPECT_EQ(evalText("CTOD(\"03/15/29\")", t), "D:20290315");
    EXPECT_EQ(evalText("CTOD(\"03/15/30\")", t), "D:19300315");
    // Only the format changes here; the full century set above remains, so the year still has four
    // digits and now comes first.
    s.dateFormat = DateFormat::Ansi;
    t.setSettings(s);
    EXPECT_EQ(evalText("DTOC(DATA)", t), "C:2024.03.15");
    EXPECT_EQ(evalText("CTOD(\"2024.03.15\")", t), "D:20240315");
}

TEST(Expression, CompiledOnceEvaluatesPerRecord) {
    MemoryTable t = makeClients();
    // The name field is padded to 20, yet the comparison holds, because = accepts a right side
    // that is a beginning of the left.
    Expression filter = Expression::compile(t.bytes("UPPER(NAME) = \"ПЕТРОВ\" .AND. SUMMA < 100"), &t);
    int hits = 0;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
        // The compiled filter holds no record of its own: moving the table is enough for the next
        // test call to see other values.
        t.go(r);
        hits += filter.test(&t) ? 1 : 0;
    }
    // Records 1 to 4 match by name and have SUMMA 1.00; record 5 fails on both conditions.
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(filter.type(), ValueType::Logical);
}

TEST(Expression, AliasFieldsReadTheOtherTable) {
    MemoryTable t = makeClients();
    MemoryTable rates({{"KURS", 'N', 10, 4}, {"KOD", 'C', 3}});
    rates.add({"95.1234", "840"});
    // VAL is also the name of a function. The arrow after it makes it an alias, so the two can
    // exist side by side.
    t.addAlias("VAL", &rates);
    EXPECT_EQ(evalText("VAL->KURS * 2", t), "N:190.2468");
    // Aliases are found in any case. KOD without an alias belongs to the main table, so "840" and
    // "00012" are joined.
    EXPECT_EQ(evalText("val->KOD + KOD", t), "C:84000012");
    // STR takes width 10 and 4 decimals from the field of the other table, which gives three
    // blanks before 95.1234.
    EXPECT_EQ(evalText("STR(VAL->KURS)", t), "C:   95.1234");
}

TEST(Expression, StaticTypeIsKnownBeforeEvaluation) {
    MemoryTable t = makeClients();
    // A date minus a date is a number, and MAX takes the type of its arguments. The IIF whose
    // branches differ has no single type, so Nil stands for "known only after evaluation".
    const struct {
        const char* expr;
        ValueType type;
    } cases[] = {{"NAME", ValueType::Character},
                 {"SUMMA + 1", ValueType::Numeric},
                 {"DATA", ValueType::Date},
                 {"FLAG .AND. .T.", ValueType::Logical},
                 {"NOTE", ValueType::Character},
                 {"DATA - DATA", ValueType::Numeric},
                 {"MAX(DATA, DATA)", ValueType::Date},
                 {"IIF(FLAG, 1, 'a')", ValueType::Nil}};
    for (const auto& c : cases) {
        EXPECT_EQ(Expression::compile(c.expr, &t).type(), c.type) << c.expr;
    }
}

TEST(Expression, HostFunctionsAreAddedByName) {
    MemoryTable t = makeClients();
    FunctionTable own;
    int calls = 0;
    // The last two arguments declare a numeric result and a numeric parameter, which lets the
    // compiler check "Twice(SUMMA) + 1" before any call.
    own.add(
        "TWICE", 1, 1,
        [&](FunctionCall& c) {
            // Counts calls through a reference to the local variable, to show that compiling does
            // not run the function.
            ++calls;
            c.result.setNumeric(c.number(0) * 2);
        },
        'N', "N");
    // The function table has to be passed to compile, and the name is found although its case
    // differs. SUMMA is 150.25, so the result is 150.25 * 2 + 1 = 301.5.
    Expression e = Expression::compile("Twice(SUMMA) + 1", &t, own);
    EXPECT_EQ(show(e.evaluate(&t), t.textPage()), "N:301.5");
    EXPECT_EQ(calls, 1);
    // Replacing a function reaches expressions compiled before.
    own.add(
        "TWICE", 1, 1, [](FunctionCall& c) { c.result.setNumeric(c.number(0) * 3); }, 'N', "N");
    // The same compiled expression now gives 150.25 * 3 + 1 = 451.75, so the function is not fixed
    // at compile time.
    EXPECT_EQ(show(e.evaluate(&t), t.textPage()), "N:451.75");
    // The engine's own table does not know it; the global one does once registered.
    EXPECT_THROW(Expression::compile("TWICE(1)", &t), ExprError);
    // Nothing here takes the function out again, so it stays known to later tests in the same
    // process. The unusual name keeps it from replacing one that they use.
    FunctionTable::global().add("HOSTNAME_TEST", 0, 0,
                                [](FunctionCall& c) { c.result.setCharacter("host"); });
    EXPECT_EQ(show(Expression::compile("HOSTNAME_TEST() + '!'", &t).evaluate(&t), t.textPage()), "C:host!");
}

TEST(Expression, WithoutTableConstantsEvaluateAndFieldsAreUnknown) {
    Expression e = Expression::compile("STR(RECNO()) + DTOS(STOD('20240101'))", nullptr);
    // Without a table RECNO() is 0, and STR gives it 7 places: six blanks and "0", followed
    // directly by the date text.
    EXPECT_EQ(show(e.evaluate(nullptr), TextPage::Cp1251), "C:      020240101");
    // With no table there are no fields to look in, so the name fails at compile time rather than
    // giving an empty value.
    EXPECT_THROW(Expression::compile("NAME", nullptr), ExprError);
}

}  // namespace
}  // namespace xbase
