// The debugging contract between a running script and its host. The parser reports steps (before and
// after every call), debug texts and errors to one host method; the host answers whether the script is
// to stop, and a stop travels as the error "Прервано пользователем" to the nearest run boundary. Once the
// host has asked to stop, nothing more is reported until the stop state is cleared.
#pragma once

#include <QString>

#include <functional>

class TParser;

// The host's answer: true asks the script to stop.
using TDebugEvent = std::function<bool(const QString& msg, bool isError)>;

class TParserDebug {
  public:
    bool Stopped = false;
    TDebugEvent OnDebug;
    bool Debug = true;         // debug texts and steps are reported only while it is on
    bool Trace = false;        // steps are reported only while it is on too
    bool GoDown = true;        // while off, Debug is off inside functions, used files and events
    bool StopOnError = false;  // kept for the host; the engine does not act on it

    void Step(TParser& parser);
    // The Debug statement's text (a flag of that name holds the switch, so the report has this name).
    void DebugText(TParser& parser, const QString& text);
    // The parser's ErrorText as an error, whatever the flags.
    void Error(TParser& parser);
    void ForgetAll() { Stopped = false; }
    void CallDebug(TParser& parser, const QString& text, bool isError);
};
