// The base of the remote check's commands, with the steps they share: connecting, sending one command
// and taking its answer apart, checking the session, disconnecting, and the pause before a request.
// Every failure goes into the environment's condition; a command gives back the word that extends the
// history of the dialogue (empty when it failed or was a local step).
#pragma once

#include "exchange/remotecheck/Environment.h"

#include <memory>

// Kinds of the command condition.
enum TConditionKind : int {
    ckTransport = 1,
    ckAnswer,
    ckSession,
    ckRequestClose,
    ckDisconnect,
    ckScript,
    ckCancelled,
};

class TRunnable {
  public:
    explicit TRunnable(TEnvironment& env) : env_(env) {}
    virtual ~TRunnable() = default;
    TRunnable(const TRunnable&) = delete;
    TRunnable& operator=(const TRunnable&) = delete;

    virtual QString Execute() = 0;

  protected:
    // Opens a request, sends the packet and reads the answer; none when the transport failed. A damaged
    // answer or one reporting an error leaves a critical condition; a good one gives its session line to
    // "IreturnedSession".
    std::unique_ptr<TServerPackage> Exchange(const TClientPackage& packet);
    void Connect();
    void Disconnect();
    // "Isession" against "IreturnedSession"; a mismatch is a condition unless one is set already.
    bool CheckSession();
    // Exchanges one command; a request that cannot be closed overrides any condition before.
    std::unique_ptr<TServerPackage> SendCommand(const QString& word, const TSession& session,
                                                std::unique_ptr<TParameters> params);
    // Until the time has passed or the run is cancelled, serving the window's messages; false when
    // cancelled.
    bool Wait(int milliseconds);
    // The pattern of the commands that talk to the server: send under the server's session, then show
    // the answer's texts, keep the answer, log the confirmation, check the session; the answer's word.
    enum class Keep { Before, AfterConfirmation, No };
    QString Converse(const QString& word, std::unique_ptr<TParameters> params, const QString& confirmation,
                     Keep keep = Keep::Before);

    bool Critical() const { return env_.Condition().IsSet() && env_.Condition().IsCritical(); }
    QString ErrorText() const;

    TEnvironment& env_;
};

// A new command for a client word; none for any other word.
std::unique_ptr<TRunnable> MakeCommand(const QString& word, TEnvironment& env);
