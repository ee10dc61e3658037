// The tools library's string functions with the library's own defaults, as the texts call them.
#include "RuntimeFixture.h"

namespace convtest {
namespace {

struct ToolsCase {
    const char* text;
    const char* shown;
};

void PrintTo(const ToolsCase& c, std::ostream* os) {
    *os << c.text;
}

class ToolsFunctions : public RuntimeTest, public ::testing::WithParamInterface<ToolsCase> {};

TEST_P(ToolsFunctions, AnswerAsTheLibraryDoes) {
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Library, ToolsFunctions,
    ::testing::Values(
        // The default delimiters: blanks, punctuation, and the two bytes 138 and 141 (CP866 К and Н).
        ToolsCase{"TOKEN(\"Hello, World!\")", "C:World"}, ToolsCase{"TOKEN(\"a;b-c/d\", , 3)", "C:c"},
        ToolsCase{"TOKEN(\"x(y)z\", , 2)", "C:y"}, ToolsCase{"TOKEN(\"ДОКУМЕНТ\", , 1)", "C:ДО"},
        ToolsCase{"TOKEN(\"Hello, World!\", , 2, 1)", "C:"}, ToolsCase{"TOKEN(\"Hello, World!\", \",\", 2, 1)", "C: World!"},
        ToolsCase{"TOKEN(\"Hello, World!\", \" \", 2, 1)", "C:World!"}, ToolsCase{"TOKEN(\"a b\", , 5)", "C:"},
        ToolsCase{"ATTOKEN(\"Hello, World!\")", "N:8"}, ToolsCase{"ATTOKEN(\"a;b-c\", , 2)", "N:3"},
        ToolsCase{"ATTOKEN(\"a b\", \"#\", 2)", "N:0"}, ToolsCase{"NUMAT(\"aa\", \"aaaa\")", "N:2"},
        ToolsCase{"NUMAT(\"a\", \"banana\", 2)", "N:2"}, ToolsCase{"NUMAT(\"\", \"abc\")", "N:0"},
        ToolsCase{"BEFORATNUM(\"!\", \"What is the answer ? 4 ! 5 !\")", "C:What is the answer ? 4 ! 5 "},
        ToolsCase{"BEFORATNUM(\"!\", \"What is the answer ? 4 ! 5 ?\")", "C:What is the answer ? 4 "},
        ToolsCase{"BEFORATNUM(\"-\", \"a-b-c\", 1)", "C:a"}, ToolsCase{"BEFORATNUM(\"-\", \"a-b-c\", 3)", "C:"},
        ToolsCase{"AFTERATNUM(\"!\", \"What is the answer ? 4 ! 5 !\")", "C:"},
        ToolsCase{"AFTERATNUM(\"!\", \"What is the answer ? 4 ! 5 ?\")", "C: 5 ?"},
        ToolsCase{"AFTERATNUM(\"-\", \"a-b-c\", 1)", "C:b-c"},
        ToolsCase{"CHARREPL(\"1234\", \"1x2y3z\", \"abcd\")", "C:axbycz"},
        ToolsCase{"CHARREPL(\"abcdefghij\", \"jhfdb\", \"12345\")", "C:55542"},
        ToolsCase{"CHARREPL(\"1234\", \"1234\", \"234A\")", "C:AAAA"},
        ToolsCase{"CHARREPL(\"1234\", \"1234\", \"234A\", .T.)", "C:234A"},
        ToolsCase{"CHARONE(\"122333a123\")", "C:123a123"}, ToolsCase{"CHARONE(\" \", \"A  B  AA  B\")", "C:A B AA B"},
        ToolsCase{"POSRANGE(\"0\", \"9\", \"abc5d\")", "N:4"}, ToolsCase{"POSRANGE(\"a\", \"z\", \"abc5\", .T.)", "N:4"},
        ToolsCase{"POSRANGE(\"a\", \"z\", \"abcd\", , 2)", "N:3"}, ToolsCase{"POSRANGE(\"0\", \"9\", \"abc\")", "N:0"},
        ToolsCase{"REMRIGHT(\"abc   \")", "C:abc"}, ToolsCase{"REMRIGHT(\"abcxx\", \"x\")", "C:abc"},
        ToolsCase{"REMRIGHT(\"abc00\", 48)", "C:abc"}, ToolsCase{"REMRIGHT(\"abxy\", \"yx\")", "C:abx"}));

}  // namespace
}  // namespace convtest
