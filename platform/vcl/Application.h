// The application object as the program's code relies on it: an error thrown by a handler never leaves
// the event dispatch (it is shown by the exception handler, the error dialog by default, and the loop goes
// on); a message filter that sees every event first; the hint of the control under the mouse, with a
// handler that may change or refuse a hint before it shows; and letting pending messages run from inside
// long work on the window thread, throttled and never re-entered.
#pragma once

#include <QApplication>
#include <QPoint>

#include <exception>
#include <functional>

namespace vcl {

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The application object, when it is one of ours; nullptr otherwise.
    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error that reached the loop. The default shows the error dialog.
    using ExceptionHandler = std::function<void(const std::exception* e)>;
    ExceptionHandler setExceptionHandler(ExceptionHandler h);
    // Shows e (nullptr: an error of no known kind) through the handler; a second error while the first is
    // being shown is written to the log only.
    void handleException(const std::exception* e);

    // Sees every event before its receiver; true means handled, the receiver does not get it.
    using MessageFilter = std::function<bool(QObject* receiver, QEvent* event)>;
    MessageFilter setMessageFilter(MessageFilter f);

    // The long part of the hint of the control under the mouse; empty over a control without one.
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    // Asked before a control's hint shows: may change the text and the place (global coordinates);
    // false shows none.
    using ShowHintHandler = std::function<bool(QWidget* control, QString& text, QPoint& where)>;
    ShowHintHandler setShowHintHandler(ShowHintHandler h);

  signals:
    // The hint changed (the control under the mouse changed).
    void hintChanged(const QString& hint);

  private:
    bool dispatch(QObject* receiver, QEvent* event);

    ExceptionHandler exceptionHandler_;
    MessageFilter messageFilter_;
    ShowHintHandler showHintHandler_;
    QString hint_;
    bool handlingException_ = false;
};

// A control's hint is "short|long": the short part shows over the control, the long part goes to the
// status line; a hint without "|" is both.
QString shortHint(const QString& hint);
QString longHint(const QString& hint);

// Lets pending window messages run. Throttled: a call within kProcessMessagesInterval of the last run
// does nothing; a call from inside a run (re-entry) does nothing. True when messages were processed.
inline constexpr int kProcessMessagesIntervalMs = 20;
bool processMessages();
// The same without the throttle (still never re-entered).
bool processAllMessages();

}  // namespace vcl
