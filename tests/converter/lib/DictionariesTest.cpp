// Dictionaries, lists and the INI-like reader as the descriptions and the run driver use them.
#include "LibFixture.h"

#include "converter/lib/Dict.h"
#include "converter/lib/IniDict.h"

namespace convtest {
namespace {

using xbase::Value;

// Checks the dictionaries, list helpers and INI reader on which the library's texts rely. This
// body also runs the LibTexts cases of DateTextsTest.cpp and FilesTest.cpp, so those
// instantiations need it linked in. The INI tests call iniToDict directly and look into its result
// with getDict: an outer dictionary of sections, each holding a dictionary of keys.
TEST_P(LibTexts, GiveTheirValues) {
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().text;
}

// Keys are trimmed and compared without case, Cyrillic included, but empty keys do not match each
// other, so adding two gives two entries. GETDICT with a default stores it under a missing key;
// ADDDICT with NIL removes the key. LEN(d) * 10 + GETDICT(d, "a") gives 12 only if one entry is
// left and holds 2. ASCAN accepts "ab" for "a" by its beginning, while AEXACTSCAN goes on to
// position 2.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, LibTexts,
    ::testing::Values(
        TextCase{"d := ADDDICT(NIL, \" key \", 1), GETDICT(d, \"KEY\")", "N:1"},
        TextCase{"d := ADDDICT(NIL, \"ключ\", 1), GETDICT(d, \" КЛЮЧ \")", "N:1"},
        TextCase{"d := {}, GETDICT(d, \"a\", 5), GETDICT(d, \"A\")", "N:5"},
        TextCase{"d := {}, GETDICT(d, \"a\"), LEN(d)", "N:0"},
        TextCase{"d := ADDDICT(NIL, \"a\", 1), d := ADDDICT(d, \"A\", 2), LEN(d) * 10 + GETDICT(d, \"a\")", "N:12"},
        TextCase{"d := ADDDICT(NIL, \"a\", 1), d := ADDDICT(d, \"a\", NIL), LEN(d)", "N:0"},
        TextCase{"d := ADDDICT(ADDDICT(NIL, \"a\", 1), \"b\", 2), GETDICT(d, 2)", "N:2"},
        TextCase{"d := ADDDICT(ADDDICT(NIL, \"\", 1), \"\", 2), LEN(d)", "N:2"},
        TextCase{"GETDICT(5, \"a\", \"x\")", "C:x"}, TextCase{"LEN(LSTASARRI(\"a;;b\"))", "N:3"},
        TextCase{"LSTASARRI(\"a;;b\")[2]", "C:"}, TextCase{"LSTASARRI(\" a ; &1+1\")[2]", "N:2"},
        TextCase{"LSTASARRI(\" a ; &1+\")[2]", "C:&1+"}, TextCase{"LSTASARRI(\" a , b\", \",\")[1]", "C:a"},
        TextCase{"LSTASARRAY(\"a, b\")[2]", "C: b"},
        TextCase{"ARRAY2STR({\" a \", \"\", {1, .T.}, \";b;\"}, \";\")", "C:a;1;Да;b"},
        TextCase{"ARRAY2STR({\"a\", \"\", \"b\"}, \",\", .F.)", "C:a,,b"},
        TextCase{"a := {1}, b := ARCOPY(a), b[1] := 2, a[1]", "N:1"},
        TextCase{"a := {\"x\"}, ARADD(a, {\" x \", \"X\", \"y\"}), LEN(a)", "N:3"},
        TextCase{"ARMIX({{1, \"a\"}, {2, \"b\"}})[2][2]", "C:b"},
        TextCase{"AEXACTSCAN({\"ab\", \"a\"}, \"a\")", "N:2"}, TextCase{"ASCAN({\"ab\", \"a\"}, \"a\")", "N:1"},
        TextCase{"a := {{1}, 2}, b := a[1], CLEARARR(a), LEN(a) + LEN(b)", "N:0"}));

// The parameter is the line end, so the same content is read once with CR LF and once with LF
// alone.
class IniFiles : public LibTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IniFiles, ReadByTheirOwnRules) {
    const std::string eol = GetParam();
    write("TASK.INI", "junk=1" + eol + "[Common]" + eol + " Product = ConvZRN " + eol + "empty=" + eol +
                          "calc=&1+1" + eol + "bad=&1 +" + eol + "9bad=x" + eol + "no equals" + eol + "[Doc1]" + eol +
                          "Id=000" + eol + "[common]" + eol + "product=Again" + eol + "From=C:\\W" + eol);
    const Value ini = converter::iniToDict(lib, path("TASK.INI"));
    ASSERT_EQ(ini.type, xbase::ValueType::Array);
    // [common] continues [Common], which with [Doc1] makes two sections; the line before the first
    // heading belongs to none.
    EXPECT_EQ(ini.array->items.size(), 2u);
    const Value common = converter::getDict(ini, Value::character("COMMON"), Value());
    ASSERT_EQ(common.type, xbase::ValueType::Array);
    const auto key = [&](const char* k) { return shown(converter::getDict(common, Value::character(k), Value())); };
    EXPECT_EQ(key("product"), "C:Again");
    EXPECT_EQ(key("EMPTY"), "U");
    // The five are PRODUCT, EMPTY, CALC, BAD and FROM: the second product line replaces the first
    // value, 9bad is refused as a key for its leading digit, and the line without an equals sign
    // is skipped.
    EXPECT_EQ(common.array->items.size(), 5u) << "EMPTY stays as a key with NIL";
    EXPECT_EQ(key("CALC"), "N:2");
    // An expression after & that cannot be evaluated stays as its text, sign included, while
    // calc=&1+1 becomes the number 2.
    EXPECT_EQ(key("BAD"), "C:&1 +");
    EXPECT_EQ(key("FROM"), "C:C:\\W");
    EXPECT_EQ(key("9BAD"), "U");
    EXPECT_EQ(key("JUNK"), "U");
    const Value doc = converter::getDict(ini, Value::character("doc1"), Value());
    EXPECT_EQ(shown(converter::getDict(doc, Value::character("ID"), Value())), "C:000");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IniFiles, ::testing::Values("\r\n", "\n"));

TEST_F(LibTest, AnEmptyIniFileWithTheReportFlagRaisesTheReadError) {
    write("EMPTY.INI", "");
    std::vector<converter::ErrorObject> seen;
    // The handler records the error and answers NIL, after which the reader still returns its
    // empty list.
    rt.setErrorHandler([&](const converter::ErrorObject& e) {
        seen.push_back(e);
        return Value();
    });
    EXPECT_EQ(shown(converter::iniToDict(lib, path("EMPTY.INI"), false, true)), "A:0");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].severity, 2);
    EXPECT_EQ(seen[0].description, "FOpen");
    EXPECT_EQ(seen[0].subSystem, "DICT2");
    EXPECT_EQ(seen[0].genCode, 100);
    EXPECT_EQ(seen[0].fileName, path("EMPTY.INI"));
    EXPECT_EQ(win::toUtf8(seen[0].operation, win::CodePage::Cp866), "сбой при открытии " + path("EMPTY.INI"));
    // Without the flag, and for a file that cannot be read at all, only the empty list.
    EXPECT_EQ(shown(converter::iniToDict(lib, path("EMPTY.INI"))), "A:0");
    EXPECT_EQ(shown(converter::iniToDict(lib, path("MISSING.INI"))), "A:0");
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace convtest
