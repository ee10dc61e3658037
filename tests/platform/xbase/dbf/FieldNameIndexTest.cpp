// A field is found by its name in any case of ASCII letters and without the blanks around it; other
// bytes are compared as they stand, the first of equal names wins, and a name that is no field's finds
// nothing, also when it only starts or ends like one.
#include "platform/xbase/dbf/FieldNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xbase {
namespace {

TEST(FieldNameIndex, NamesAreFoundAsTheTableComparesThem) {
    FieldNameIndex index;
    // "\xcd\xce\xcc" is a Cyrillic name in the engine's code page: its bytes are not case-folded.
    index.assign({"NOM", "G_31", "FV31DESC", "nom", "Kod_2", "\xcd\xce\xcc", "ABCDEFGHIJ", "zz", "@A", "[A"});
    const struct {
        std::string name;
        int index;
    } cases[] = {
        {"NOM", 0},
        {"nom", 0},
        {"  Nom ", 0},
        {"g_31", 1},
        {"FV31desc", 2},
        {"KOD_2", 4},
        {"kod_2", 4},
        {"\xcd\xce\xcc", 5},
        {"\xed\xee\xec", -1},
        {"abcdefghij", 6},
        {"ZZ", 7},
        {"NO", -1},
        {"NOMX", -1},
        {"G_3", -1},
        {"ABCDEFGHIJK", -1},
        {"ABCDEFGHIJKLMNOPQRST", -1},
        {"", -1},
        {"   ", -1},
        {std::string("NOM\0", 4), -1},
        {"N OM", -1},
        {"@a", 8},
        {"[a", 9},
        {"`A", -1},
        {"{A", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.find(c.name), c.index) << '"' << c.name << '"';
        EXPECT_EQ(index.find(c.name), c.index) << '"' << c.name << "\" asked again";
    }
}

TEST(FieldNameIndex, EveryFieldOfAWideTableIsFound) {
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("F" + std::to_string(i));
    FieldNameIndex index;
    index.assign(names);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(index.find("f" + std::to_string(i)), i);
    EXPECT_EQ(index.find("F1000"), -1);
}

TEST(FieldNameIndex, AnAssignReplacesTheNamesAndForgetsTheLastAnswer) {
    FieldNameIndex index;
    EXPECT_EQ(index.find("NOM"), -1);
    index.assign({"NOM"});
    EXPECT_EQ(index.find("NOM"), 0);
    index.assign({"KOD", "NOM"});
    EXPECT_EQ(index.find("NOM"), 1);
    index.assign({});
    EXPECT_EQ(index.find("NOM"), -1);
}

}  // namespace
}  // namespace xbase
