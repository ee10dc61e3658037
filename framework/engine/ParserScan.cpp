// The literals of the expression language and the scans that skip or capture an argument unread.
//   'string'  read literally; a quote right after the closing one (blanks and comments between) adds a
//             quote and the constant goes on: 'it''s' and 'it' 's' are it's
//   number    digits with at most one "." (a float), else a 32-bit integer; no sign, no exponent
//   "memo"    read literally, split into lines; "" inside as for strings. The long form "--<-- ... -->--"
//             ends only at -->--" and loses its markers and the line break before the closing one.
// The scans read string and memo constants whole, as the literal readers do, so that commas,
// parentheses and braces inside a constant are text.
#include "framework/engine/Parser.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

#include <QLocale>

namespace {

[[noreturn]] void endOfFile() {
    throw rtl::Exception(QStringLiteral("Непредвиденный конец файла"));
}

const QString kLongOpen = QStringLiteral("--<--");
const QString kLongClose = QStringLiteral("-->--");

// Literal mode for the time a constant is read, also when the read fails.
class RawMode {
  public:
    explicit RawMode(TParserSource& source) : source_(source) { source_.Raw = true; }
    ~RawMode() { source_.Raw = false; }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

  private:
    TParserSource& source_;
};

}  // namespace

void TParser::readRaw(QChar quote, QString& text) {
    const RawMode raw(*Source);
    NextChar();
    // A memo in the long form closes only at a quote after its closing marker.
    while (Ch != quote || (quote == u'"' && text.startsWith(kLongOpen) && !text.endsWith(kLongClose))) {
        if (AtEnd())
            endOfFile();
        text += Ch;
        NextChar();
    }
    literalEnd_ = Source->Pos;
}

QString TParser::readStringLiteral() {
    QString text;
    for (;;) {
        readRaw(u'\'', text);
        NextChar();
        if (Ch != u'\'')
            return text;
        text += u'\'';
    }
}

QString TParser::readMemoLiteral() {
    QString text;
    for (;;) {
        readRaw(u'"', text);
        NextChar();
        if (text.startsWith(kLongOpen)) {
            // The markers go, and the character before the closing one (the line break before it).
            text = text.mid(kLongOpen.size());
            text.chop(kLongClose.size() + 1);
            return text;
        }
        if (Ch != u'"')
            return text;
        text += u'"';
    }
}

void TParser::GetStringConst() {
    Stack->PushString(readStringLiteral());
}

void TParser::GetMemoConst() {
    TVarValue memo(typMemo);
    memo.RASMemo()->SetText(readMemoLiteral());
    Stack->cmdPush(typMemo, memo);
}

void TParser::GetNumberConst() {
    QString text;
    while ((Ch >= u'0' && Ch <= u'9') || Ch == u'.') {
        text += Ch;
        NextChar();
    }
    bool ok = false;
    if (text.contains(u'.')) {
        const double x = QLocale::c().toDouble(text, &ok);
        if (!ok || text.count(u'.') > 1)
            throw rtl::Exception(QStringLiteral("TJx7Engine.GetNumberConst> invalid float format"));
        TVarValue v(typFloat);
        v.WAsFloat(x);
        Stack->cmdPush(typFloat, v);
        return;
    }
    const int i = text.toInt(&ok);
    if (!ok)
        throw rtl::Exception(QStringLiteral("TJx7Engine.GetNumberConst> invalid integer format"));
    Stack->PushInteger(i);
}

void TParser::GetParams(bool discard) {
    bool first = true;
    while (!CheckC()) {
        if (!first) {
            WaitZ();
            NextChar();
        }
        first = false;
        GetExpression();
        if (discard)
            Stack->cmdPop();
    }
}

// Over one argument; first and last get the positions of its first and last characters (last -1 for an
// empty argument).
void TParser::skipArgument(int* first, int* last) {
    *first = Source->Pos;
    *last = -1;
    int depth = 0;
    while (depth > 0 || (Ch != u',' && Ch != u')')) {
        if (AtEnd())
            endOfFile();
        if (Ch == u'\'' || Ch == u'"') {
            if (Ch == u'"')
                readMemoLiteral();
            else
                readStringLiteral();
            *last = literalEnd_;
            continue;
        }
        if (Ch == u'(')
            ++depth;
        else if (Ch == u')')
            --depth;
        *last = Source->Pos;
        NextChar();
    }
}

void TParser::SkipParam() {
    int first = 0, last = 0;
    skipArgument(&first, &last);
}

std::unique_ptr<TMemoParserSource> TParser::GetTextTillZ() {
    int first = 0, last = 0;
    skipArgument(&first, &last);
    auto text = std::make_unique<TMemoParserSource>();
    if (last >= first)
        text->Data = Source->GetText().mid(first, last - first + 1);
    return text;
}
