// The expression language's parser. It evaluates while it reads, straight from the text: every operand is
// pushed on the local data source's stack and every operator combines the two top values at once. There is
// no token list and no tree; a loop or a function body is read again each time it runs.
//   solve-expression = expression [ ("<" | "=" | ">") ["=" | ">"] expression ]
//   expression       = term { ("+" | "-") term }
//   term             = factor { ("*" | "/" | "\") factor }
//   factor           = "(" solve-expression ")" | 'string' | number | "memo" | name [ "(" arguments ")" ]
// Blanks and comments in braces are skipped between any two characters outside quotes, even inside a name
// or a number; the reader upper-cases a to z only. Every error is an rtl::Exception with the system's
// message; nothing is trapped here.
#pragma once

#include "framework/engine/ParserSource.h"

#include <QString>

#include <functional>
#include <memory>

class TDSSegment;
class TParserDebug;
class TVarStack;

class TParser {
  public:
    // Takes data source 0's stack as its Stack and becomes the parser of the data sources the segment
    // makes from now on.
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
    // A call, the current character being "(": arguments in a new frame, the function run, its result
    // carried out of the frame. Built-in statements are not run here.
    void GetFunction(int ds, int index);
    void RunFunction(int ds, int index);

    // The arguments up to the closing ")", which is left current; with discard set each value is popped.
    void GetParams(bool discard);
    // Over one argument, up to "," or ")" at depth 0; string and memo constants are read whole, so what
    // they hold is text.
    void SkipParam();
    // The same scan, giving the argument's text unchanged (blanks, comments and case kept).
    std::unique_ptr<TMemoParserSource> GetTextTillZ();

  private:
    QString readName();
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
