// The tools library's string functions with the library's own defaults, as the texts call them.
#include "RuntimeFixture.h"

namespace convtest {
namespace {

// Left-out arguments bring in the defaults: TOKEN and ATTOKEN without a number take the last
// token, BEFORATNUM and AFTERATNUM the last match. A 1 as TOKEN's fourth argument makes each
// delimiter count by itself, so the comma and the blank of "Hello, World!" enclose an empty second
// token. CHARREPL applies its pairs one after another, so 1 becomes 2, 3, 4 and at last A, unless
// .T. stops at the first replacement; a short replacement list repeats its last character, which
// turns j, h and f into 5. NUMAT counts matches without overlap: two in "aaaa".
INSTANTIATE_TEST_SUITE_P(
    ToolsLibrary, TextCases,
    ::testing::Values(
        // The default delimiters: blanks, punctuation, and the two bytes 138 and 141 (CP866 К and Н).
        TextCase{"TOKEN(\"Hello, World!\")", "C:World"}, TextCase{"TOKEN(\"a;b-c/d\", , 3)", "C:c"},
        TextCase{"TOKEN(\"x(y)z\", , 2)", "C:y"}, TextCase{"TOKEN(\"ДОКУМЕНТ\", , 1)", "C:ДО"},
        TextCase{"TOKEN(\"Hello, World!\", , 2, 1)", "C:"}, TextCase{"TOKEN(\"Hello, World!\", \",\", 2, 1)", "C: World!"},
        TextCase{"TOKEN(\"Hello, World!\", \" \", 2, 1)", "C:World!"}, TextCase{"TOKEN(\"a b\", , 5)", "C:"},
        TextCase{"ATTOKEN(\"Hello, World!\")", "N:8"}, TextCase{"ATTOKEN(\"a;b-c\", , 2)", "N:3"},
        TextCase{"ATTOKEN(\"a b\", \"#\", 2)", "N:0"}, TextCase{"NUMAT(\"aa\", \"aaaa\")", "N:2"},
        TextCase{"NUMAT(\"a\", \"banana\", 2)", "N:2"}, TextCase{"NUMAT(\"\", \"abc\")", "N:0"},
        TextCase{"BEFORATNUM(\"!\", \"What is the answer ? 4 ! 5 !\")", "C:What is the answer ? 4 ! 5 "},
        TextCase{"BEFORATNUM(\"!\", \"What is the answer ? 4 ! 5 ?\")", "C:What is the answer ? 4 "},
        TextCase{"BEFORATNUM(\"-\", \"a-b-c\", 1)", "C:a"}, TextCase{"BEFORATNUM(\"-\", \"a-b-c\", 3)", "C:"},
        TextCase{"AFTERATNUM(\"!\", \"What is the answer ? 4 ! 5 !\")", "C:"},
        TextCase{"AFTERATNUM(\"!\", \"What is the answer ? 4 ! 5 ?\")", "C: 5 ?"},
        TextCase{"AFTERATNUM(\"-\", \"a-b-c\", 1)", "C:b-c"},
        TextCase{"CHARREPL(\"1234\", \"1x2y3z\", \"abcd\")", "C:axbycz"},
        TextCase{"CHARREPL(\"abcdefghij\", \"jhfdb\", \"12345\")", "C:55542"},
        TextCase{"CHARREPL(\"1234\", \"1234\", \"234A\")", "C:AAAA"},
        TextCase{"CHARREPL(\"1234\", \"1234\", \"234A\", .T.)", "C:234A"},
        TextCase{"CHARONE(\"122333a123\")", "C:123a123"}, TextCase{"CHARONE(\" \", \"A  B  AA  B\")", "C:A B AA B"},
        TextCase{"POSRANGE(\"0\", \"9\", \"abc5d\")", "N:4"}, TextCase{"POSRANGE(\"a\", \"z\", \"abc5\", .T.)", "N:4"},
        TextCase{"POSRANGE(\"a\", \"z\", \"abcd\", , 2)", "N:3"}, TextCase{"POSRANGE(\"0\", \"9\", \"abc\")", "N:0"},
        TextCase{"REMRIGHT(\"abc   \")", "C:abc"}, TextCase{"REMRIGHT(\"abcxx\", \"x\")", "C:abc"},
        TextCase{"REMRIGHT(\"abc00\", 48)", "C:abc"}, TextCase{"REMRIGHT(\"abxy\", \"yx\")", "C:abx"}));

}  // namespace
}  // namespace convtest
