// The script engine a host holds to run texts of the expression language: the data-source segment with
// its four standard data sources, the parser, the main source text and the debug object. It brackets every
// run, and every event that arrives outside a run, with the host's OnRun and OnIdle, and hands the driver
// functions of the host's data source ("Lord") to OnFunction. No error of a script leaves Run: the host
// hears each one through OnDebug.
//   0 "Local"   the local function library, on the stack of all frames
//   1 "Global"  plain variables, no commands
//   2 "DM"      string lists and data sources
//   3 "Lord"    every function to the host (OnFunction)
#pragma once

#include "framework/engine/DSSegment.h"
#include "framework/engine/Parser.h"
#include "framework/engine/ParserDebug.h"

#include <functional>
#include <memory>

inline constexpr const char* kEngineVersion = "Corvanta Expressions Engine 1.2";

class TQorEngine {
  public:
    TQorEngine();
    TQorEngine(const TQorEngine&) = delete;
    TQorEngine& operator=(const TQorEngine&) = delete;
    ~TQorEngine();

    int Active = 0;  // runs and events in progress
    TNotifyLordEvent OnFunction;
    std::function<void(TQorEngine&)> OnRun;
    std::function<void(TQorEngine&)> OnIdle;

    // Owned; freed parser first, then the source, the debug object and the segment.
    std::unique_ptr<TDSSegment> Segment;
    std::unique_ptr<TParserDebug> Debug;
    std::unique_ptr<TMemoParserSource> Source;
    std::unique_ptr<TParser> Parser;

    // Runs the main source; nothing happens while a run or an event is in progress.
    void Run();
    bool GetActive() const { return Active > 0; }

    void SetSource(const QString& text);
    // The main source reads the file and takes its name.
    void SetSourceFile(const QString& fileName);
    QString GetSource() const { return Source->GetText(); }
    void SetSourceName(const QString& name) { Source->Name = name; }
    QString GetSourceName() const { return Source->Name; }

    void setDebug(bool on) { Debug->Debug = on; }
    bool GetDebug() const { return Debug->Debug; }
    void SetTrace(bool on) { Debug->Trace = on; }
    bool GetTrace() const { return Debug->Trace; }
    void SetGoDown(bool on) { Debug->GoDown = on; }
    bool GetGoDown() const { return Debug->GoDown; }
    void SetStopOnError(bool on) { Debug->StopOnError = on; }
    bool GetStopOnError() const { return Debug->StopOnError; }
    void SetOnDebug(TDebugEvent handler) { Debug->OnDebug = std::move(handler); }
    const TDebugEvent& GetOnDebug() const { return Debug->OnDebug; }

    std::unique_ptr<TVarValue> ICallBack(const QString& provider, const QString& name, TVarStack& stack);
    void ParserBeforeEvent(TParser& sender);
    void ParserAfterEvent(TParser& sender);
};
