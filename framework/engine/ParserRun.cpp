// The run boundaries of the parser: a whole text (Run), an event text (RunEvent) and the files of Use and
// Try. A run or an event reads one expression in a frame of its own, and the frame is left however the
// reading ends, also when the host stops the script while its error is being reported: later runs would
// otherwise read their parameters from a wrong base.
#include "framework/engine/DSSegment.h"
#include "framework/engine/Parser.h"
#include "framework/engine/ParserDebug.h"
#include "framework/engine/ParserGuards.h"
#include "framework/engine/ScriptFiles.h"

#include "framework/values/Uresour.h"
#include "framework/values/Uvarstck.h"

#include "platform/win/PathResolver.h"

#include <QFileInfo>

namespace {

// Where a stored file name's folder part ends: after its last "\", "/" or drive colon; 0 for none.
qsizetype folderLength(const QString& name) {
    for (qsizetype i = name.size(); i > 0; --i) {
        const QChar c = name[i - 1];
        if (c == u'\\' || c == u'/' || c == u':')
            return i;
    }
    return 0;
}

// The value a frame leaves to its caller: a copy of its top, or NULL when nothing was left in it.
TVarValue frameResult(const TVarStack& stack) {
    if (stack.cmdParamCount() > 0)
        return *stack.cmdTopValue();
    return TVarValue(typInteger);
}

}  // namespace

QString TParser::scriptFile(const QString& name) const {
    if (folderLength(name) > 0)
        return GetResource(name);
    const QString& current = Source ? Source->Name : QString();
    return current.left(folderLength(current)) + name;
}

void TParser::evaluateFile(const QString& path, bool mustExist) {
    CheckScriptFile(path, TScriptFileAccess::Read);
    if (mustExist && !QFileInfo(QString::fromStdString(win::resolvePath(path.toStdString()))).isFile())
        throw rtl::Exception(QStringLiteral("Use-Файл \"%1\" не найден").arg(path));
    TMemoParserSource text;
    text.LoadFromFile(path);
    text.Name = path;
    const TextScope scope(*this, &text);
    text.Pos = -1;
    text.NextChar();  // the first advance reports no end: an empty file fails as an empty text
    GetChar();
    GetExpression();
}

void TParser::trapped(const std::exception& e) {
    ErrorText = QString::fromUtf8(e.what());
    if (!Debug)
        return;
    Debug->Error(*this);
    Debug->ForgetAll();
}

void TParser::evaluateTrapped() {
    try {
        GetExpression();
        ErrorText.clear();
    } catch (const std::exception& e) {
        trapped(e);
    }
}

void TParser::Run(TParserSource& source) {
    TParserSource* const previous = Source;
    Source = &source;
    --source.Pos;
    source.NextChar();
    GetChar();
    Stack->cmdEnter();
    try {
        evaluateTrapped();
    } catch (...) {
        // Stopped while the error was reported: the frame goes all the same, and the run still leaves
        // one value.
        Stack->cmdExit();
        PushNullValue();
        Source = previous;
        throw;
    }
    const TVarValue result = frameResult(*Stack);
    Stack->cmdExit();
    Stack->cmdPush(result.VarType(), result);
    Source = previous;
}

std::unique_ptr<TVarValue> TParser::RunEvent(int, const QString& text) {
    TMemoParserSource event(text, text);
    const TextScope scope(*this, &event);
    event.Pos = -1;
    Stack->cmdEnter();
    struct Frame {
        TVarStack* stack;
        ~Frame() { stack->cmdExit(); }
    } frame{Stack};
    event.NextChar();
    GetChar();
    if (OnBeforeEvent)
        OnBeforeEvent(*this);
    // The host counts events between the two notifications, so the second comes however the event ends.
    try {
        evaluateTrapped();
    } catch (...) {
        if (OnAfterEvent)
            OnAfterEvent(*this);
        throw;
    }
    if (OnAfterEvent)
        OnAfterEvent(*this);
    return nullptr;
}
