// The language's seventeen built-in statements. Each is entered just after its "(", reads its own
// arguments (a branch or loop body not taken is skipped unread, a function's texts are captured unread),
// leaves the closing ")" current and exactly one value on the stack: its result, or NULL. A reference
// names a variable or function by its global index (an integer) or global name (a string).
#include "framework/engine/DSSegment.h"
#include "framework/engine/Parser.h"
#include "framework/engine/ParserDebug.h"
#include "framework/engine/ParserGuards.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

namespace {

[[noreturn]] void statementError(const char* message) {
    throw rtl::Exception(QString::fromUtf8(message));
}

// A type code as scripts give it; the code is a byte, as stored in files.
TVarType typeCode(int type) {
    return TVarType(uint8_t(type));
}

}  // namespace

TVarValue TParser::takeArgument(bool solve) {
    if (solve)
        GetSolveExpression();
    else
        GetExpression();
    TVarValue v = *Stack->cmdTopValue();
    Stack->cmdPop();
    return v;
}

TVarValue TParser::takeReference() {
    TVarValue ref = takeArgument();
    if (ref.VarType() != typInteger && ref.VarType() != typString)
        statementError("Неверный тип ссылки");
    return ref;
}

TVarValue* TParser::variableOf(const TVarValue& reference) const {
    return reference.VarType() == typInteger ? Segment->cmdVarByGlobalIndex(reference.RAsInteger())
                                             : Segment->cmdVarByGlobalName(reference.RAsString());
}

// A switch rather than a table of member pointers: the compiler's bounds sanitizer misreads such a
// table's index and stops every script at its first statement.
void TParser::GetSystemFunction(int n) {
    switch (n) {
        case 0:
            return GetLetFunction();
        case 1:
            return GetBlockFunction();
        case 2:
            return GetIfFunction();
        case 3:
            return GetWhileFunction();
        case 4:
            return GetVarFunction();
        case 5:
            return GetConstFunction();
        case 6:
            return GetUseFunction();
        case 7:
            return GetDebugFunction();
        case 8:
            return GetValueFunction();
        case 9:
            return GetRunFunction();
        case 10:
            return GetConvertFunction();
        case 11:
            return GetFuncFunction();
        case 12:
            return GetParamFunction();
        case 13:
            return GetSelfNameFunction();
        case 14:
            return GetStopFunction();
        case 15:
            return GetTryFunction();
        case 16:
            return GetDropVarFunction();
        default:
            throw rtl::Exception(QStringLiteral("Неизвестная функция"));
    }
}

void TParser::GetLetFunction() {
    const TVarValue ref = takeReference();
    WaitZ();
    NextChar();
    GetExpression();
    // Resolved once the value is read: the value's own pushes may move a local's place in the stack.
    variableOf(ref)->vLet(*Stack->cmdTopValue());
}

void TParser::GetBlockFunction() {
    GetParams(true);
    PushNullValue();
}

void TParser::GetIfFunction() {
    const bool condition = takeArgument(true).RAsInteger() != 0;
    WaitZ();
    NextChar();
    if (condition) {
        GetExpression();
        if (CheckZ()) {
            NextChar();
            SkipParam();
        }
        return;
    }
    SkipParam();
    if (!CheckZ()) {
        PushNullValue();
        return;
    }
    NextChar();
    GetExpression();
}

void TParser::GetWhileFunction() {
    // Every pass reads the condition again from its first character.
    const int condition = Source->Pos;
    for (;;) {
        spend();
        const bool more = takeArgument(true).RAsInteger() != 0;
        WaitZ();
        NextChar();
        if (!more) {
            SkipParam();
            break;
        }
        GetExpression();
        Stack->cmdPop();
        Source->Pos = condition;
        GetChar();
    }
    PushNullValue();
}

void TParser::GetVariable(QString& name, int& type, int& ds) {
    name = StrName(takeArgument().RAsString());
    WaitZ();
    NextChar();
    type = takeArgument().RAsInteger();
    ds = 0;
    if (CheckC())
        return;
    WaitZ();
    NextChar();
    ds = dataSourceOf(takeArgument());
}

int TParser::dataSourceOf(const TVarValue& argument) const {
    if (argument.VarType() == typInteger)
        return argument.RAsInteger();
    if (argument.VarType() == typString)
        return Segment->cmdDSIndexByName(argument.RAsString());
    statementError("Неверный тип  источника данных");
}

void TParser::GetVarFunction() {
    QString name;
    int type = 0, ds = 0;
    GetVariable(name, type, ds);
    Segment->cmdDSByIndex(ds)->Vars->cmdVar(name, typeCode(type));
    PushNullValue();
}

void TParser::GetConstFunction() {
    QString name;
    int type = 0, ds = 0;
    GetVariable(name, type, ds);
    WaitZ();  // the data source is required here
    NextChar();
    // Taken off first, so that a constant of Local lands below the statement's value.
    const TVarValue value = takeArgument();
    Segment->cmdDSByIndex(ds)->Vars->cmdConst(name, typeCode(type), value);
    Stack->cmdPush(value.VarType(), value);
}

void TParser::GetUseFunction() {
    evaluateFile(scriptFile(takeArgument().RAsString()), true);
}

void TParser::GetDebugFunction() {
    GetExpression();
    if (!Debug)
        return;
    const TVarValue& v = *Stack->cmdTopValue();
    if (v.VarType() <= typMemo)
        Debug->DebugText(*this, v.RAsString());
}

void TParser::GetValueFunction() {
    const TVarValue ref = takeReference();
    if (ref.VarType() == typInteger) {
        const TVarValue* v = Segment->cmdVarByGlobalIndex(ref.RAsInteger());
        Stack->cmdPush(v->VarType(), *v);
        return;
    }
    int ds = 0, index = 0;
    GetName(false, ref.RAsString(), ds, index);
    GetItem(ds, index);
}

void TParser::GetRunFunction() {
    const TVarValue ref = takeReference();
    bool isFunc = true;
    int ds = 0, index = 0;
    if (ref.VarType() == typInteger) {
        // A built-in statement's global index is negative: it cannot be run by reference.
        if (ref.RAsInteger() < 0)
            statementError("Ожидается функция");
        TDSSegment::cmdDualIndexByGlobalIndex(ref.RAsInteger(), isFunc, index, ds);
    } else {
        QString name, dsName;
        TDSSegment::cmdDualNameByGlobalName(ref.RAsString(), isFunc, name, dsName);
        isFunc = true;  // a name is taken as a function's, with or without "()"
        Segment->cmdFuncDualIndexByDualName(dsName, name, index, ds);
    }
    if (!isFunc)
        statementError("Ожидается функция");
    Segment->cmdFuncByDualIndex(ds, index);
    step();
    CallUserFunction(ds, index, [this] {
        if (CheckZ()) {
            NextChar();
            GetParams(false);
        }
        WaitC();
    });
    step();
}

void TParser::GetConvertFunction() {
    GetExpression();
    WaitZ();
    NextChar();
    const int type = takeArgument().RAsInteger();
    Stack->cmdTopValue()->Convert(typeCode(type));
}

void TParser::GetFuncFunction() {
    const QString name = StrName(takeArgument().RAsString());
    WaitZ();
    NextChar();
    TDS* target = Segment->cmdDSByIndex(dataSourceOf(takeArgument()));
    WaitZ();
    NextChar();
    // The flag is one byte: 256 is a clear flag.
    const auto flag = uint8_t(takeArgument(true).RAsInteger());
    std::unique_ptr<TParserSource> texts[3];
    const char* const kinds[3] = {" Enter ", " Run ", " Exit "};
    for (int i = 0; i < 3; ++i) {
        WaitZ();
        NextChar();
        texts[i] = GetTextTillZ();
        texts[i]->Name = name + QLatin1String(kinds[i]) + Source->Name;
    }
    target->Funcs.cmdFunc(name, flag, std::move(texts[0]), std::move(texts[1]), std::move(texts[2]));
    PushNullValue();
}

void TParser::GetParamFunction() {
    QString name;
    int type = 0, number = 0;
    GetVariable(name, type, number);
    const int entry = Stack->cmdBase() + number;
    Stack->cmdParam(number);  // "Переменная отсутствует в сегменте" beyond the frame
    const TVarType to = type == typAnyType ? Stack->cmdVarByIndex(entry)->VarType() : typeCode(type);
    Stack->cmdDefineVarByIndex(entry, name, to);
    PushNullValue();
}

void TParser::GetSelfNameFunction() {
    const TVarValue v = takeArgument();
    if (v.VarType() == typString)
        Stack->PushString(v.RAsString());
    else if (v.VarType() == typInteger)
        Stack->PushString(Segment->cmdDSNameByIndex(v.RAsInteger()));
    else
        Stack->PushString(QString());
}

void TParser::GetStopFunction() {
    throw TStopException();
}

void TParser::GetTryFunction() {
    const QString path = scriptFile(takeArgument().RAsString());
    // An error text left by an earlier event is no error of this file.
    ErrorText.clear();
    bool failed = false;
    try {
        evaluateFile(path, false);
    } catch (const std::exception& e) {
        // A trapped Stop has no text, yet the file left no value: it failed all the same.
        failed = true;
        trapped(e);
    }
    failed = failed || !ErrorText.isEmpty();
    if (CheckC()) {
        ErrorText.clear();
        if (failed)
            PushNullValue();
        return;
    }
    WaitZ();
    NextChar();
    if (failed) {
        ErrorText.clear();
        if (CheckZ() || CheckC())
            PushNullValue();
        else
            GetExpression();
    } else {
        SkipParam();
    }
    if (CheckZ()) {
        NextChar();
        if (!CheckC()) {
            GetExpression();
            Stack->cmdPop();
        }
    }
}

void TParser::GetDropVarFunction() {
    const TVarValue ref = takeReference();
    if (ref.VarType() == typInteger)
        Segment->cmdDropVarByGlobalIndex(ref.RAsInteger());
    else
        Segment->cmdDropVarByGlobalName(ref.RAsString());
    PushNullValue();
}
