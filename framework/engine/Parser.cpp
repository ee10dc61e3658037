// The grammar levels, names and calls of the expression language.
#include "framework/engine/Parser.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/ParserGuards.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace {

[[noreturn]] void fail(const char* message) {
    throw rtl::Exception(QString::fromUtf8(message));
}

// The nesting a text has reached; one level deeper than kMaxDepth fails before the C++ stack could.
class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > TParser::kMaxDepth) {
            // A constructor that throws gets no destructor call, so the level is given back by
            // hand; otherwise each such failure would leave the parser one level less to use.
            --depth_;
            fail("Слишком глубокая вложенность выражения");
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

// Every code from 127 up counts, which takes in Cyrillic letters; the underscore does not.
bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    return u == '#' || u == '.' || u == '@' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || u >= 127;
}

bool isOneOf(QChar c, const char* set) {
    // strchr also finds the terminating zero, so without the first test the 0 that stands for the
    // end of the text would match every set.
    return c.unicode() != 0 && c.unicode() < 128 && std::strchr(set, char(c.unicode()));
}

}  // namespace

TParser::TParser(TDSSegment& segment, TParserDebug* debug)
    : Stack(segment.cmdDSByIndex(0)->Stack()), Segment(&segment), Debug(debug) {
    if (!Stack)
        throw rtl::Exception(QStringLiteral("Неизвестный драйвер"));
    segment.Parser = this;
    segment.EventHook = [this](int32_t ds, const QString& text) { return RunEvent(ds, text); };
}

void TParser::step() {
    if (Debug)
        Debug->Step(*this);
}

void TParser::spend() {
    // With a budget of 2 two charges pass and the third fails.
    if (Budget == 0)
        throw rtl::Exception(QStringLiteral("Сценарий превысил допустимое число шагов"));
    if (Budget > 0)
        --Budget;
}

QChar TParser::GetChar() {
    QChar c = Source->GetChar();
    if (!Source->Raw && c >= u'a' && c <= u'z')
        c = QChar(char16_t(c.unicode() - 32));
    Ch = c;
    return c;
}

void TParser::NextChar() {
    if (!Source->NextChar())
        fail("Непредвиденный конец файла");
    GetChar();
}

bool TParser::AtEnd() const {
    return Source->Pos >= Source->Size();
}

void TParser::WaitZ() const {
    if (!CheckZ())
        fail("Ожидается \",\"");
}

void TParser::WaitC() const {
    if (!CheckC())
        fail("Ожидается \")\"");
}

void TParser::WaitZC() const {
    if (!CheckZ() && !CheckC())
        fail("Ожидается \",\" или \")\"");
}

// The left value is already on the stack when the operator is read, and the right one goes above
// it. At most one comparison is taken: in (1<2<3) the second < is left current and the WaitC of
// GetF rejects it.
void TParser::GetSolveExpression() {
    GetExpression();
    if (!isOneOf(Ch, "<=>"))
        return;
    QString op = Ch;
    NextChar();
    if (isOneOf(Ch, "=>")) {
        op += Ch;
        NextChar();
    }
    GetExpression();
    Stack->cmdCompare(op);
}

void TParser::GetExpression() {
    // Parentheses, call arguments and function texts come back through here, so the guard on the
    // nesting sits at this one place.
    const DepthGuard guard(depth_);
    GetY1();
    GetY2();
}

void TParser::GetY2() {
    // The loop groups operators to the left: 7-2-1 pushes 7 and 2, leaves 5, pushes 1 and leaves
    // 4. GetY1 finishes a whole term first, so 2+3*4 multiplies to 12 before it adds.
    while (Ch == u'+' || Ch == u'-') {
        const QChar op = Ch;
        NextChar();
        GetY1();
        if (op == u'+')
            Stack->cmdAdd();
        else
            Stack->cmdSub();
    }
    if (!AtEnd() && !isOneOf(Ch, "(),<=>"))
        fail("Ошибка в выражении 2");
}

void TParser::GetY1() {
    GetF();
    GetF1();
}

void TParser::GetF1() {
    while (Ch == u'*' || Ch == u'/' || Ch == u'\\') {
        const QChar op = Ch;
        NextChar();
        GetF();
        if (op == u'*')
            Stack->cmdMul();
        else
            Stack->cmdDiv();
    }
    // Two operands with no operator between them fail here: in 2 'A' the quote after the 2 is not
    // in the set.
    if (!AtEnd() && !isOneOf(Ch, "()+,-<=>"))
        fail("Ошибка в выражении 1");
}

void TParser::GetF() {
    if (!CheckO()) {
        GetFunctionOrItem();
        return;
    }
    NextChar();
    GetSolveExpression();
    WaitC();
    NextChar();
}

QString TParser::readName() {
    QString name;
    while (isNameChar(Ch)) {
        name += Ch;
        NextChar();
    }
    if (name.isEmpty())
        fail("Нет идентификатора");
    return name;
}

void TParser::GetFunctionOrItem() {
    if (Ch == u'\'') {
        GetStringConst();
        return;
    }
    // Tested before names, because readName would accept a digit as a first character too.
    if (Ch >= u'0' && Ch <= u'9') {
        GetNumberConst();
        return;
    }
    if (Ch == u'"') {
        GetMemoConst();
        return;
    }
    const QString name = readName();
    const bool isFunc = CheckO();
    int ds = 0, index = 0;
    const QChar kind = name[0];
    if (kind != u'#' && kind != u'@') {
        GetName(isFunc, name, ds, index);
        if (isFunc)
            GetFunction(ds, index);
        else
            GetItem(ds, index);
        return;
    }
    // A reference: "#" pushes the global index, "@" the global name; "#F()" takes both parentheses.
    GetName(isFunc, name.mid(1), ds, index);
    if (isFunc) {
        NextChar();
        WaitC();
        NextChar();
    }
    if (kind == u'#') {
        Stack->PushInteger(TDSSegment::cmdGlobalIndexByDualIndex(isFunc, ds, index));
        return;
    }
    QString inName, dsName;
    if (isFunc)
        Segment->cmdFuncDualNameByDualIndex(ds, index, inName, dsName);
    else
        Segment->cmdVarDualNameByDualIndex(ds, index, inName, dsName);
    Stack->PushString(TDSSegment::cmdGlobalNameByDualName(isFunc, dsName, inName));
}

void TParser::PushNullValue() {
    TVarValue zero(typInteger);
    Stack->cmdConst(QStringLiteral("NULL"), typInteger, zero);
}

void TParser::GetName(bool isFunc, const QString& name, int& ds, int& index) {
    // The first dot divides: A.B.C looks up B.C in the data source that A names.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) {
        if (isFunc)
            Segment->cmdFuncDualIndexByDefaultName(name, ds, index);
        else
            Segment->cmdVarDualIndexByDefaultName(name, ds, index);
        return;
    }
    // The prefix is a variable whose value names the data source: SELF.X is X of the running function's.
    int prefixDs = 0, prefixIndex = 0;
    Segment->cmdVarDualIndexByDefaultName(name.left(dot), prefixDs, prefixIndex);
    // The pair (-1, 0) is answered from SelfDS here, as in GetItem, and not looked up in the
    // segment.
    TVarValue self(typInteger);
    self.WAsInteger(SelfDS);
    const TVarValue& ref =
        prefixDs == -1 && prefixIndex == 0 ? self : *Segment->cmdVarByDualIndex(prefixDs, prefixIndex);
    if (ref.VarType() == typInteger)
        ds = ref.RAsInteger();
    else if (ref.VarType() == typString)
        ds = Segment->cmdDSIndexByName(ref.RAsString());
    else
        fail("Недопустимый тип для ссылки");
    const TDS* source = Segment->cmdDSByIndex(ds);
    const QString rest = name.mid(dot + 1);
    // The search stays inside that one data source. An unknown function yields -1, and
    // CallUserFunction fails on it only after the arguments have been read.
    index = isFunc ? source->Funcs.cmdFuncIndexByName(rest) : source->Vars->cmdVarIndexByName(rest);
}

void TParser::GetItem(int ds, int index) {
    if (ds == -1 && index == 0) {
        Stack->PushInteger(SelfDS);
        return;
    }
    const TVarValue* v = Segment->cmdVarByDualIndex(ds, index);
    Stack->cmdPush(v->VarType(), *v);
}

void TParser::GetFunction(int ds, int index) {
    // Built-in statements are charged too, and before any argument of the call is read.
    spend();
    step();
    NextChar();
    if (ds < 0)
        GetSystemFunction(index);
    else
        CallUserFunction(ds, index, [this] { GetParams(false); });
    WaitC();
    NextChar();
    step();
}

void TParser::CallUserFunction(int ds, int index, const std::function<void()>& readArguments) {
    Stack->cmdEnter();
    // A failing call leaves its frame, so the stack stays whole for the run boundary that traps the error.
    struct Frame {
        TVarStack* stack;
        bool open = true;
        ~Frame() {
            if (open)
                stack->cmdExit();
        }
    } frame{Stack};
    readArguments();
    RunFunction(ds, index);
    // The result is copied while the frame is open, since the top value belongs to the frame and
    // goes with it, as the arguments do.
    const TVarValue result = *Stack->cmdTopValue();
    // Cleared before cmdExit, so the guard cannot leave the caller's frame as well.
    frame.open = false;
    Stack->cmdExit();
    Stack->cmdPush(result.VarType(), result);
}

void TParser::evaluateText(TParserSource& text, bool keep) {
    // A recursive call reads the same text objects: the outer reading gets its position back, also when
    // the inner one fails and a trapped file goes on reading the outer.
    struct Position {
        TParserSource& text;
        int saved;
        ~Position() { text.Pos = saved; }
    } position{text, text.Pos};
    // Source is not put back here: the TextScope in RunFunction does that for all three texts.
    Source = &text;
    // From -1 the first advance lands on the first character that counts. Its result is ignored,
    // because a text of blanks or comments alone is no error: AtEnd sees it below.
    text.Pos = -1;
    text.NextChar();
    GetChar();
    if (!AtEnd()) {
        GetExpression();
        if (!keep)
            Stack->cmdPop();
    } else if (keep) {
        PushNullValue();
    }
}

void TParser::RunFunction(int ds, int index) {
    // No text is passed, because evaluateText sets the source for each one; the scope is here to
    // restore the caller's source, character and Debug flag however the call ends.
    const TextScope scope(*this, nullptr);
    struct Self {
        int& selfDs;
        int saved;
        ~Self() { selfDs = saved; }
    } self{SelfDS, SelfDS};
    SelfDS = ds;
    TDS* source = Segment->cmdDSByIndex(ds);
    // Counts the calls now running in this data source, nested ones included: a function that has
    // called itself once holds it at 2.
    struct Busy {
        int& count;
        ~Busy() { --count; }
    } busy{++source->Busy};
    const TFuncDef* def = source->Funcs.cmdFuncByIndex(index);
    if (def->Enter && def->Enter->Size() > 0)
        evaluateText(*def->Enter, false);
    if (def->Run && def->Run->Size() > 0)
        evaluateText(*def->Run, false);
    if (def->Flag) {
        const std::unique_ptr<TVarValue> result =
            source->Driver->Run(source->Funcs.cmdFuncNameByIndex(index), *Stack);
        TVarValue zero(typInteger);
        const TVarValue& value = result ? *result : zero;
        Stack->cmdConst(QStringLiteral("RESULT"), value.VarType(), value);
    }
    // The top value must be the result that CallUserFunction copies: the value of the Exit text
    // when there is one, else the driver's RESULT already on the stack, else NULL.
    if (def->Exit && def->Exit->Size() > 0)
        evaluateText(*def->Exit, true);
    else if (!def->Flag)
        PushNullValue();
}
