/*
 * Filters steps and debug texts by their switches and passes them, like errors, to one host call
 * whose answer can end the script.
 */
#include "framework/engine/ParserDebug.h"

#include "framework/engine/Parser.h"

#include "platform/rtl/Exceptions.h"

void TParserDebug::Step(TParser& parser) {
    if (Debug && Trace)
        CallDebug(parser, QString(), false);
}

void TParserDebug::DebugText(TParser& parser, const QString& text) {
    if (Debug)
        CallDebug(parser, text, false);
}

void TParserDebug::Error(TParser& parser) {
    CallDebug(parser, parser.ErrorText, true);
}

void TParserDebug::CallDebug(TParser&, const QString& text, bool isError) {
    if (Stopped || !OnDebug)
        return;
    // Stored before the throw, so when the parser traps that stop and calls Error, the host is not
    // asked again.
    Stopped = OnDebug(text, isError);
    if (Stopped)
        throw rtl::Exception(QStringLiteral("Прервано пользователем"));
}
