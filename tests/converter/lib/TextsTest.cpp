// The library's text, number and date routines.
#include "LibFixture.h"

namespace convtest {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Texts, LibTexts,
    ::testing::Values(
        TextCase{"LSTRIM0(2.50)", "C:2.5"}, TextCase{"LSTRIM0(3.00)", "C:3"}, TextCase{"LSTRIM0(\" 12.300 \")", "C:12.3"},
        TextCase{"LSTRIM0(2.5, 2)", "C:2.50"}, TextCase{"LSTRIM0(7, 1)", "C:7.0"}, TextCase{"LSTRIM0(\"120\")", "C:120"},
        TextCase{"BB_ROUND(2.675, 2)", "N:2.68"}, TextCase{"BB_ROUND(-2.675, 2)", "N:-2.68"},
        TextCase{"ROUND2(1.005, 2)", "N:1.01"}, TextCase{"MYROUND(2.675, 2)", "C:2.68"}, TextCase{"MYROUND(2.5001, 2)", "C:2.5"},
        TextCase{"DATE2RUS(STOD(\"20240105\"))", "C: 5 января 2024 г.  "},
        TextCase{"DATE2RUS(STOD(\"20241231\"), .F.)", "C:31 декабря 2024 г."},
        TextCase{"DTOC8(STOD(\"20240105\")) + DTOC10(STOD(\"20240105\"))", "C:05.01.2405.01.2024"},
        TextCase{"DOSTND(\"a/20240105/b, ,c/240105/d,\")", "C:a/240105/b,c/240105/d"},
        TextCase{"REMCOMMA(\" ,a ,  b,,c, \")", "C:a, b,c"}, TextCase{"REMRIGHTS(\"ab;,;\", \",;\")", "C:ab"},
        TextCase{"VYBOR44(\"Контракт N 15/2 от 01.02.2024\", 1)", "C:15/2"},
        TextCase{"VYBOR44(\"Контракт от 01.02.2024\", 1)", "C:б/н"},
        TextCase{"VYBOR44(\"Контракт N 15 от 01.02.2024\", 2)", "C:01.02.2024"},
        TextCase{"VYBOR44(\"Счёт фактура N 1 от 2\", 3, \"СЧЁТ\", \"N\")", "C:фактура"},
        TextCase{"RUS_UP(\"абвгдеёжзийклмнопрстуфхцчшщъыьэюя abc\")", "C:АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ABC"},
        TextCase{"RUS_LOW(\"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ\")", "C:абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        TextCase{"UPPER(\"ё\") + RUS_UP(\"ё\")", "C:ёЁ"},
        TextCase{"RUS_UP1(\"aceko pxy ABCEHKMOPTXY\")", "C:АСЕКО РХУ АВСЕНКМОРТХУ"},
        TextCase{"ENG_UP1(\"АВЕКМНОРСТУХ Ж\")", "C:ABEKMHOPCTYX Ж"},
        TextCase{"OEM2ANSI(ANSI2OEM(\"x\"))", "C:x"}, TextCase{"LEN(OEM2ANSI(\"Ж\")) + ASC(OEM2ANSI(\"Ж\"))", "N:199"},
        TextCase{"GETFERROR(2)", "C:DOS Error 2; Файл не найден"},
        TextCase{"GETFERROR(32)", "C:DOS Error 32; Нарушение совместного использования"},
        TextCase{"GETFERROR(5)", "C:DOS Error 5; В доступе отказано"},
        TextCase{"GETFERROR(99)", "C:Неизвестная ошибка DOS: 99"}, TextCase{"GETFERROR(67)", "C:Неизвестная ошибка DOS: 67"},
        TextCase{"MYXTOC(.T.) + MYXTOC(.F., .F.) + MYXTOC({1, \"a\"})", "C:Да.F.{1,a}"},
        TextCase{"LEN(J_BLANK(\"abc\")) + J_BLANK(5)", "N:3"}, TextCase{"STRTOBLOCK(\"2 * 3\")", "N:6"},
        TextCase{"M_CMONTH(STOD(\"20240305\")) + M_CMONTH(12)", "C:МартДекабрь"},
        TextCase{"MYVAL(\"12.5\", 0) + YEAR(MYVAL(\"01.02.2024\", DATE()))", "N:2036.5"},
        TextCase{"MYVAL(\"T\", .F.)", "L:T"}, TextCase{"MYTRUENAME(\"c:\\a\\.\\b\\..\\файл.dbf\")", "C:C:\\A\\ФАЙЛ.DBF"},
        TextCase{"Src1->(ISDBT())", "L:F"},
        TextCase{"ALERT(\"x\") + FRMOPEN()", "N:0"}, TextCase{"SETSHARE(7)", "N:7"}, TextCase{"EVIND()", "L:T"}));

}  // namespace
}  // namespace convtest
