// The custom date texts, declaration numbers, time stamps, and the two routines of texts beside them.
#include "LibFixture.h"

namespace convtest {
namespace {

// Checks conversions between dates and texts, declaration numbers, time comparison and two text
// helpers; the test body is in DictionariesTest.cpp. CUSTDTOC writes day, month and two-digit year
// unless given a mask, and an empty date keeps the mask's separators between blanks. CUSTCTOD
// takes the middle part of a declaration number with six or eight digits, reads year 99 as 1999
// and 24 as 2024, and gives an empty date for 31 February. CONSTRUCND pads the number to seven
// digits, 12 to 0000012. COMPTIME takes missing seconds as zero, so 10:00 equals 10:00:00.
INSTANTIATE_TEST_SUITE_P(
    DateTexts, LibTexts,
    ::testing::Values(
        TextCase{"CUSTDTOC(STOD(\"20240105\"))", "C:050124"},
        TextCase{"CUSTDTOC(STOD(\"20240105\"), \"yyyy-mm-dd\")", "C:2024-01-05"},
        TextCase{"CUSTDTOC(STOD(\"20241231\"), \"DD/MM/YY г.\")", "C:31/12/24 г."},
        TextCase{"CUSTDTOC(STOD(\"\"), \"DD.MM.YYYY\")", "C:  .  .    "},
        TextCase{"DTOS(CUSTCTOD(\"10130010/050124/0001234\"))", "C:20240105"},
        TextCase{"DTOS(CUSTCTOD(\"050199\"))", "C:19990105"},
        TextCase{"DTOS(CUSTCTOD(\"10130010/05012024/0001234\"))", "C:20240105"},
        TextCase{"DTOS(CUSTCTOD(\"10130010/20240105/0001234\"))", "C:20240105"},
        TextCase{"DTOS(CUSTCTOD(\"2024-01-05\", \"YYYY-MM-DD\"))", "C:20240105"},
        TextCase{"EMPTY(CUSTCTOD(\"10130010/310224/1\"))", "L:T"}, TextCase{"EMPTY(CUSTCTOD(\"ab0124\"))", "L:T"},
        TextCase{"EMPTY(CUSTCTOD(\"0501\", \"DDMMYY\"))", "L:T"},
        TextCase{"CONSTRUCND(\" 10130010 \", STOD(\"20240105\"), 1234)", "C:10130010/050124/0001234"},
        TextCase{"CONSTRUCND(\"10130010\", \"050124\", \" 12 \")", "C:10130010/050124/0000012"},
        TextCase{"COMPTIME(STOD(\"20240105\"), \"10:00:00\", STOD(\"20240105\"), \"09:59:59\")", "N:1"},
        TextCase{"COMPTIME(STOD(\"20240104\"), \"23:59\", STOD(\"20240105\"), \"00:00\")", "N:-1"},
        TextCase{"COMPTIME(STOD(\"20240105\"), \"10:00\", STOD(\"20240105\"), \"10:00:00\")", "N:0"},
        TextCase{"RUS_UP2(\"абв ёж abc\")", "C:АБВ ЁЖ abc"},
        TextCase{"ADDERRORMSG(\"DBFCDX\", 1001, \"Ошибка открытия\", \"A.DBF\")", "C:DBFCDX/1001 Ошибка открытия: A.DBF"},
        TextCase{"ADDERRORMSG(\"BASE\", 1068, \"Неверный аргумент\")", "C:BASE/1068 Неверный аргумент"}));

}  // namespace
}  // namespace convtest
