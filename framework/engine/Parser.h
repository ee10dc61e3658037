// The expression language's parser. It evaluates while it reads, straight from the text: every operand is
// pushed on the local data source's stack and every operator combines the two top values at once. There is
// no token list and no tree; a loop or a function body is read again each time it runs.
//   solve-expression = expression [ ("<" | "=" | ">") ["=" | ">"] expression ]
//   expression       = term { ("+" | "-") term }
//   term             = factor { ("*" | "/" | "\") factor }
//   factor           = "(" solve-expression ")" | 'string' | number | "memo" | name [ "(" arguments ")" ]
// Blanks and comments in braces are skipped between any two characters outside quotes, even inside a name
// or a number; the reader upper-cases a to z only. Every error is an rtl::Exception with the system's
// message. Errors are trapped only at the run boundaries: a run (Run), an event (RunEvent) and a trapped
// file (the Try statement); there the message goes to ErrorText and to the debug hook.
#pragma once

#include "framework/engine/ParserSource.h"

#include "platform/rtl/Exceptions.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TDSSegment;
class TParserDebug;
class TVarStack;
class TVarValue;

// Raised by the Stop statement, with an empty message: the run ends as at an error with no text.
class TStopException : public rtl::Exception {
  public:
    TStopException() : rtl::Exception(QString()) {}
};

class TParser {
  public:
    // Takes data source 0's stack as its Stack and becomes the parser and the event hook (RunEvent) of the
    // data sources the segment makes from now on.
    TParser(TDSSegment& segment, TParserDebug* debug);
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    QChar Ch;
    std::function<void(TParser&)> OnBeforeEvent;
    std::function<void(TParser&)> OnAfterEvent;
    TVarStack* Stack;
    TDSSegment* Segment;
    TParserSource* Source = nullptr;  // not owned; swapped while bodies, files and events are read
    TParserDebug* Debug;
    QString ErrorText;
    int SelfDS = 0;

    // The nesting of expressions, argument lists and calls that a text may reach; one level deeper is
    // "Слишком глубокая вложенность выражения", long before the C++ stack runs out.
    static constexpr int kMaxDepth = 200;

    // Loop passes and calls a run may still make; negative for no bound (the default). Past it every
    // pass and call is an error, so a script that never ends fails instead: a seam for the fuzzer.
    int64_t Budget = -1;

    // One expression of the whole text, read from the source's position on, in a frame of its own; the
    // frame is left however the run ends, and exactly one value (the expression's, or NULL) is left in
    // the caller's frame. An error is trapped: ErrorText takes it and the debug hook hears it; when the
    // host answers stop, that error leaves the run.
    void Run(TParserSource& source);
    // An event text, run in a frame of its own as Run does, between OnBeforeEvent and OnAfterEvent; the
    // event's value is dropped, so there is never a result. The data-source index is not used.
    std::unique_ptr<TVarValue> RunEvent(int ds, const QString& text);

    // The source's character at its position (0 at the end), a to z upper-cased outside literal mode;
    // kept in Ch.
    QChar GetChar();
    // "Непредвиденный конец файла" when the source cannot advance.
    void NextChar();
    bool AtEnd() const;
    bool CheckO() const { return Ch == u'('; }
    bool CheckC() const { return Ch == u')'; }
    bool CheckZ() const { return Ch == u','; }
    void WaitZ() const;
    void WaitC() const;
    void WaitZC() const;

    void GetSolveExpression();
    void GetExpression();
    void GetY1();
    void GetY2();
    void GetF();
    void GetF1();
    void GetFunctionOrItem();

    void GetStringConst();
    void GetNumberConst();
    void GetMemoConst();
    // The integer 0 as a constant named "NULL": the value of a statement that has none.
    void PushNullValue();

    // A name to its data source and index: "P.NAME" takes the data source from the value of the variable
    // P (an index or a name), a plain name is resolved by default name.
    void GetName(bool isFunc, const QString& name, int& ds, int& index);
    // A copy of the variable's value; (-1, 0) is Self, the index of the running function's data source.
    void GetItem(int ds, int index);
    // A call, the current character being "(": a built-in statement (data source -1) reads its own
    // arguments; a user function gets them in a new frame, runs, and its result is carried out of the
    // frame. The debug hook hears a step before and after.
    void GetFunction(int ds, int index);
    // The arguments that readArguments leaves in a new frame, the function run, its result carried out
    // of the frame, which is left however the call ends.
    void CallUserFunction(int ds, int index, const std::function<void()>& readArguments);
    void RunFunction(int ds, int index);

    // The built-in statements, each entered after "(" and leaving the closing ")" current and exactly one
    // value on the stack.
    void GetSystemFunction(int n);
    void GetLetFunction();
    void GetBlockFunction();
    void GetIfFunction();
    void GetWhileFunction();
    void GetVarFunction();
    void GetConstFunction();
    void GetUseFunction();
    void GetDebugFunction();
    void GetValueFunction();
    void GetRunFunction();
    void GetConvertFunction();
    void GetFuncFunction();
    void GetParamFunction();
    void GetSelfNameFunction();
    void GetStopFunction();
    void GetTryFunction();
    void GetDropVarFunction();
    // The declared name (normalised), the type and the data source (0 when ")" follows the type) of
    // Var, Const and Param; the third argument is an index or a data-source name.
    void GetVariable(QString& name, int& type, int& ds);

    // The arguments up to the closing ")", which is left current; with discard set each value is popped.
    void GetParams(bool discard);
    // Over one argument, up to "," or ")" at depth 0; string and memo constants are read whole, so what
    // they hold is text.
    void SkipParam();
    // The same scan, giving the argument's text unchanged (blanks, comments and case kept).
    std::unique_ptr<TMemoParserSource> GetTextTillZ();

  private:
    QString readName();
    // The value of the next argument, taken off the stack.
    TVarValue takeArgument(bool solve = false);
    // A reference argument: a global index or a global name, any other type "Неверный тип ссылки".
    TVarValue takeReference();
    TVarValue* variableOf(const TVarValue& reference) const;
    // A data-source argument: an index, or a name matched exactly; "Неверный тип  источника данных"
    // for any other type.
    int dataSourceOf(const TVarValue& argument) const;
    // A file named by Use or Try: a folder part through the resource paths, a bare name beside the
    // current source.
    QString scriptFile(const QString& name) const;
    // One expression of a file's text in the current frame, its value left on the stack. A missing file
    // is 'Use-Файл "…" не найден' when it must exist, else an empty text.
    void evaluateFile(const QString& path, bool mustExist);
    // One expression of the current source, from its position; an error is trapped.
    void evaluateTrapped();
    // A trapped error: its text to ErrorText and the debug hook, the stop state cleared. When the host
    // answers stop, "Прервано пользователем" leaves here.
    void trapped(const std::exception& e);
    void step();
    void spend();
    // After an opening quote: the characters up to the closing one, read literally, appended to text;
    // the closing quote is left current.
    void readRaw(QChar quote, QString& text);
    QString readStringLiteral();
    QString readMemoLiteral();
    void skipArgument(int* first, int* last);
    void evaluateText(TParserSource& text, bool keep);

    int depth_ = 0;
    int literalEnd_ = -1;  // where the constant read last closed
};
