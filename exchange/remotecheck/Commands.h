// The client's side of each step of the remote check dialogue, one class per word of the grammar: the
// commands that talk to the server (CONNECT, CHECK, SHOW, REQUEST, END), the local steps that move the
// result of the last answer into the run's parameters, and the user's choice of a declaration to view.
#pragma once

#include "exchange/remotecheck/Runnable.h"

class TComConnect : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

class TComCheck : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

class TComShow : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

// Waits 5 seconds before asking; a cancel during the wait ends the run without asking.
class TComRequest : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

// A session mismatch or a failed disconnect at the end is dropped.
class TComEnd : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

class TComPrepareResult : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

class TComPrepareNoResult : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

class TComSelectMode : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override;
};

// Outcomes of SELECT_MODE; in a normal dialogue they never run.
class TComBeforeShow : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override { return {}; }
};

class TComBeforeCheck : public TRunnable {
  public:
    using TRunnable::TRunnable;
    QString Execute() override { return {}; }
};
