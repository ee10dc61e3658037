// One remote check run, from the first CONNECT to the last answer. The environment owns the parameters,
// the grammar, the command condition, the connector and the last answer; it routes the information
// texts of the answers to the check window's text boxes, and repeats three steps (ask the grammar for
// the next symbol, run the command of that symbol, extend the history) until the dialogue is complete
// or fails. A failed command is repeated up to three times; a critical one ends the run. The run never
// raises: its outcome is the condition, the parameters and the log.
#pragma once

#include "exchange/remotecheck/Condition.h"
#include "exchange/remotecheck/Grammatic.h"
#include "exchange/remotecheck/HTTPConnector.h"
#include "exchange/remotecheck/Package.h"
#include "exchange/remotecheck/Parameters.h"

#include <QString>

#include <functional>
#include <memory>

// A list of lines the run appends to: a text box of the check window; empty for none.
using TLines = std::function<void(const QString& line)>;

// The time of the pauses between requests and the window messages served during them; the program
// uses the real clock and event loop, a test its own.
struct TPauseClock {
    std::function<qint64()> Now;            // milliseconds, never going back
    std::function<void()> ProcessMessages;  // one round of the window's messages
};

class TEnvironment {
  public:
    TEnvironment();
    virtual ~TEnvironment();
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    TParameters& Parameters() { return params_; }
    const TParameters& Parameters() const { return params_; }
    // None before set-up.
    THTTPConnector* Connector() const { return connector_.get(); }
    TCondition& Condition() { return condition_; }
    const TCondition& Condition() const { return condition_; }
    const TGrammatic& Grammar() const { return grammar_; }
    const TServerPackage* LastPacket() const { return lastPacket_.get(); }

    // Keeps the five lists and makes the connector from "Ihost", "Iport", "Ilogin", "Ipassword",
    // "Iproxy" and "IproxyPort". A port that is no whole number raises rtl::ConvertError.
    void SetUp(TLines log, TLines agent, TLines account, TLines warnings, TLines notes);
    // The connector's time and size limits, for the connectors set up from now on.
    void SetConnectorLimits(const THTTPLimits& limits) { limits_ = limits; }
    void SetPauseClock(TPauseClock clock) { clock_ = std::move(clock); }
    const TPauseClock& PauseClock() const { return clock_; }

    virtual void Run();
    void Log(const QString& line) const;
    // The last answer; the one it replaces is freed.
    void StorePacket(std::unique_ptr<TServerPackage> packet);
    // Every parameter but the declaration and the results goes to its text box.
    void ShowAnswerInformation(const TParameters& params);
    // "agentInfo", "accountInfo", "warningInfo" (which also marks the run as warned, even when empty),
    // "noteInfo"; the trimmed value split at every "<br>" into lines. Other names are passed over.
    void RouteInformation(const QString& value, const QString& name);

    // The symbols of the dialogue so far.
    const QString& History() const { return history_; }

    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }
    // Sets the cancel condition and ends the run.
    [[noreturn]] void FailCancelled();
    bool WarningsReceived() const { return warningsReceived_; }

    // The value of a parameter as text, empty when missing.
    QString Text(const QString& name) const { return params_.Text(name); }
    void SetText(const QString& name, const QString& text) { params_.Add(name, text); }

  private:
    void runScript();

    TParameters params_;
    TGrammatic grammar_;
    TCondition condition_;
    std::unique_ptr<THTTPConnector> connector_;
    THTTPLimits limits_;
    std::unique_ptr<TServerPackage> lastPacket_;
    TLines log_, agent_, account_, warnings_, notes_;
    TPauseClock clock_;
    QString history_;
    bool cancelled_ = false;
    bool warningsReceived_ = false;
};
