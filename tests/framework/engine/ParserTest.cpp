#include "EngineSupport.h"

#include "framework/engine/Parser.h"

#include "support/TempDir.h"

#include <QFile>

namespace {

// A parser on the engine's data sources, reading texts as a run does: from the first character after
// blanks and comments, one expression, its value left on the stack.
class Parsing : public EngineSegment {
  protected:
    Parsing() : parser(seg, nullptr) {
        TVarSegment& global = *seg.cmdDSByName("Global")->Vars;
        global.cmdCreateInteger("ABC", 7);
        global.cmdCreateString("Сумма", "сто");
        global.cmdCreateInteger("P", 2);
        global.cmdVar("Q", typFloat);
        seg.cmdDSByName("DM")->Vars->cmdCreateString("Y", "in DM");
        seg.cmdDSByName("Global")->Funcs.cmdFunc("F", 0, nullptr, nullptr, source("5"));
    }

    // The value as type:text, or the message of the error. As a run does, the text is read in a frame of
    // its own, which goes afterwards with whatever the text left in it.
    QString evaluate(const QString& text) {
        TMemoParserSource src(QStringLiteral("test"), text);
        parser.Source = &src;
        TVarStack& stack = local();
        stack.cmdEnter();
        QString result;
        try {
            src.NextChar();  // the first advance of a run reports no end
            parser.GetChar();
            parser.GetExpression();
            EXPECT_EQ(stack.cmdParamCount(), 1) << text.toStdString();
            const TVarValue* v = stack.cmdTopValue();
            result = QString::number(int(v->VarType())) + u':' + v->RAsString();
        } catch (const rtl::Exception& e) {
            result = e.message();
        }
        stack.cmdExit();
        parser.Source = nullptr;
        EXPECT_EQ(stack.cmdSizeOfVarSegment(), 0) << text.toStdString();  // no frame left behind
        return result;
    }

    // The parser placed on the character after the opening "(" of the text.
    void openAt(TMemoParserSource& src) {
        parser.Source = &src;
        src.NextChar();
        parser.GetChar();
        parser.NextChar();
    }

    TParser parser;
};

}  // namespace

TEST_F(Parsing, TextsAndTheirValues) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"", "Нет идентификатора"},
        {"  { only a comment }  ", "Нет идентификатора"},
        {"{ a { b } c } 5", "1:5"},
        {"5 { open", "Непредвиденный конец файла"},
        {"{ open", "Нет идентификатора"},
        {"'it''s'", "0:it's"},
        {"'it' 's'", "0:it's"},
        {"'Ab c'", "0:Ab c"},  // literal: no upper case, blanks kept
        {"'open", "Непредвиденный конец файла"},
        {"12", "1:12"},
        {"12.5", "2:12.5"},
        {"1.2.3", "TJx7Engine.GetNumberConst> invalid float format"},
        {"99999999999", "TJx7Engine.GetNumberConst> invalid integer format"},
        {"1 2", "1:12"},
        {"\"a\"\"b\"", "4:a\"b\r\n"},
        {"\"--<--\r\nA\r\nB\r\n-->--\"", "4:\r\nA\r\nB\r\n"},
        {"\"--<--\r\nx\"y\r\n-->--\"", "4:\r\nx\"y\r\n"},  // the long form ends only at its marker
        {"2*3+4", "1:10"},
        {"2+3*4", "1:14"},
        {"7\\2", "1:3"},
        {"7/2", "1:3"},
        {"(2<1)", "1:0"},
        {"(2<>1)", "1:1"},
        {"('12'<3)", "0:1"},
        {"2<1", "1:2"},  // the comparison is not read at the top level
        {"F(2<1)", "Ожидается \",\""},
        {"1+2)X", "1:3"},  // a terminator ends the read
        {"(1+2)X", "Ошибка в выражении 1"},
        {"2X", "Ошибка в выражении 1"},
        {"-1", "Нет идентификатора"},
        {"(2==1)", "Неизвестный оператор сравнения \"==\""},
        {"AB C", "1:7"},  // the name ABC
        {"abc", "1:7"},
        {"'a'+ABC*2", "0:a14"},
        {"(7-ABC)/0", "Division by zero"},
        {"Nobody", "Переменная не определена \"NOBODY\""},
        {"G()", "Неизвестная функция \"G\""},
        {"F()+1", "1:6"},
        {"F(1, 'x')", "1:5"},
        {"F(", "Нет идентификатора"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}

TEST_F(Parsing, NamesReferencesAndPrefixes) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"СУММА", "0:сто"},  // a Cyrillic name keeps its case and matches in any case
        {"сумма", "0:сто"},
        {"#ABC", "1:65536"},
        {"@abc", "0:Global.ABC"},
        {"#F()+1", "1:98305"},  // both parentheses taken
        {"@F()", "0:Global.F()"},
        {"P.Y", "0:in DM"},  // P holds 2, the index of DM
        {"Self", "1:3"},
        {"SELF.Y", "Переменная отсутствует в сегменте"},
        {"Q.Y", "Недопустимый тип для ссылки"},
    };
    parser.SelfDS = 3;
    for (const auto& c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
    parser.SelfDS = 2;
    EXPECT_EQ(evaluate("SELF.Y"), "0:in DM");
    seg.cmdDSByName("Global")->Vars->cmdCreateString("PS", "DM");  // a name selects too
    EXPECT_EQ(evaluate("PS.Y"), "0:in DM");
    seg.cmdDSByName("Global")->Vars->cmdVar("R", typString)->WAsString("Nowhere");
    EXPECT_EQ(evaluate("R.Y"), "Неопределен источник данных");
}

TEST_F(Parsing, DriverFunctionsGiveTheirResult) {
    memoVar("L", {"a", "b"});
    seg.cmdDSByName("DM")->Funcs.cmdFunc("StringsCount", 1, nullptr, nullptr, nullptr);
    seg.cmdDSByName("DM")->Funcs.cmdFunc("AddString", 1, nullptr, nullptr, source("{ nothing }"));
    seg.cmdDSByName("Local")->Funcs.cmdFunc("Length", 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(evaluate("StringsCount('Global.L')"), "1:2");
    EXPECT_EQ(evaluate("AddString(@L, 'c')"), "1:0");  // an Exit text of blanks and comments: NULL
    EXPECT_EQ(lines("Global.L"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(evaluate("Length('abc')"), "1:3");
    seg.cmdDSByName("Local")->Funcs.cmdFunc("Sort", 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(evaluate("Sort('abc')"), "Неизвестная команда для стека \"Sort\"");
}

TEST_F(Parsing, NestingIsBounded) {
    const auto nested = [](int depth) { return QString(depth, u'(') + "1" + QString(depth, u')'); };
    EXPECT_EQ(evaluate(nested(TParser::kMaxDepth - 1)), "1:1");
    EXPECT_EQ(evaluate(nested(TParser::kMaxDepth)), "Слишком глубокая вложенность выражения");
    QString calls = "1";
    for (int i = 0; i < TParser::kMaxDepth; ++i)
        calls = "F(" + calls + ")";
    EXPECT_EQ(evaluate(calls), "Слишком глубокая вложенность выражения");
    // A runaway recursion fails the script instead of the program.
    seg.cmdDSByName("Global")->Funcs.cmdFunc("R", 0, nullptr, nullptr, source("R()"));
    EXPECT_EQ(evaluate("R()"), "Слишком глубокая вложенность выражения");
    EXPECT_EQ(local().cmdSizeOfVarSegment(), 0);
}

TEST_F(Parsing, ArgumentsReadSkippedOrCaptured) {
    TMemoParserSource params(QString(), "(1, 'a', F())");
    openAt(params);
    parser.GetParams(true);
    EXPECT_TRUE(parser.CheckC());
    EXPECT_EQ(local().cmdSizeOfVarSegment(), 0);  // nothing left

    // Commas, parentheses and braces inside constants are text to the scans.
    TMemoParserSource skip(QString(),
                           "(0, 'a,b', 1, 'x)y{', \"m,)\", \"--<--\r\n,)\r\n-->--\", F(2, (3)), 9)");
    openAt(skip);
    parser.GetExpression();
    parser.WaitZ();
    parser.NextChar();
    parser.SkipParam();  // 'a,b'
    for (const char* text : {"1", "'x)y{'", "\"m,)\"", "\"--<--\r\n,)\r\n-->--\"", "F(2, (3))"}) {
        parser.WaitZ();
        parser.NextChar();
        EXPECT_EQ(parser.GetTextTillZ()->GetText(), QString::fromUtf8(text));
    }
    parser.WaitZ();
    parser.NextChar();
    parser.GetExpression();
    EXPECT_EQ(local().cmdTopValue()->RAsInteger(), 9);

    TMemoParserSource raw(QString(), "( Param('n', {p} 1) {after}, , x)");
    openAt(raw);
    EXPECT_EQ(parser.GetTextTillZ()->GetText(), "Param('n', {p} 1)");  // as it stands inside
    parser.NextChar();
    EXPECT_EQ(parser.GetTextTillZ()->GetText(), "");
    parser.NextChar();
    EXPECT_EQ(parser.GetTextTillZ()->GetText(), "x");
    EXPECT_TRUE(parser.CheckC());
}

TEST(ParserSource, LineInfoAndCharacters) {
    TMemoParserSource src(QString(), "ab\r\ncd\r\nef");
    src.Pos = 5;  // the d
    int column = 0, line = 0;
    QString text;
    src.GetLineInfo(column, line, text);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(text, "cd");
    src.Pos = 0;
    src.GetLineInfo(column, line, text);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(text, "ab");
    src.SetChar(0, u'X');
    EXPECT_EQ(src.GetText(), "Xb\r\ncd\r\nef");
    for (const int bad : {-1, 10})
        EXPECT_EQ(messageOf([&] { src.SetChar(bad, u'x'); }), "Вввод символа за допустимый диапазон");
    src.Alloc(3);
    EXPECT_EQ(src.GetText(), QString(3, QChar(0)));

    const testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.file("script.jx7"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("\xD1\xF3\xEC\xEC\xE0");
    f.close();
    src.LoadFromFile(file);
    EXPECT_EQ(src.GetText(), "Сумма");
    EXPECT_EQ(src.Pos, 0);
    src.LoadFromFile(QString::fromStdString(dir.file("missing")));
    EXPECT_EQ(src.GetText(), "");
}
