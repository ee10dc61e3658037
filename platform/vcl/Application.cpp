/*
 * Wraps Qt's event delivery so that errors, message filtering and hints are dealt with in one
 * place. Each event enters through notify, which passes it to dispatch and turns whatever is
 * thrown into a call of handleException. Dispatch asks the filter first, then follows the mouse to
 * keep the current hint, and leaves the rest to QApplication. The free functions at the end run
 * pending events from inside long work, guarded by one shared flag.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/ModalDialog.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <cstdint>
#include <ctime>

namespace vcl {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), exceptionHandler_(showExceptionDialog) {}

Application::~Application() = default;

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Returns the handler it replaces, so a caller can put it back later. With an empty handler,
// errors are only logged.
Application::ExceptionHandler Application::setExceptionHandler(ExceptionHandler h) {
    ExceptionHandler before = std::move(exceptionHandler_);
    exceptionHandler_ = std::move(h);
    return before;
}

Application::MessageFilter Application::setMessageFilter(MessageFilter f) {
    MessageFilter before = std::move(messageFilter_);
    messageFilter_ = std::move(f);
    return before;
}

Application::ShowHintHandler Application::setShowHintHandler(ShowHintHandler h) {
    ShowHintHandler before = std::move(showHintHandler_);
    showHintHandler_ = std::move(h);
    return before;
}

void Application::setHint(const QString& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    emit hintChanged(hint_);
}

void Application::handleException(const std::exception* e) {
    // An error inside the showing of an error must not start a chain of dialogs.
    if (handlingException_ || !exceptionHandler_) {
        qWarning("Unhandled error: %s", e ? e->what() : "unknown");
        return;
    }
    // A question nobody could answer in a test was reported by the scripted user already.
    if (dynamic_cast<const rtl::UnansweredQuestion*>(e) && dialogDriver()) {
        qWarning("Unanswered question: %s", e->what());
        return;
    }
    // A handler that runs an event loop can come back here through notify; the flag sends such an
    // error to the log. Both catch branches lead on to the reset, so the next separate error is
    // shown again.
    handlingException_ = true;
    try {
        exceptionHandler_(e);
    } catch (const std::exception& again) {
        qWarning("Error while showing an error: %s", again.what());
    } catch (...) {
        qWarning("Error while showing an error");
    }
    handlingException_ = false;
}

namespace {

QString hintOf(QWidget* w) {
    // The nearest control with a hint wins. The walk ends at the window itself, so a dialog does
    // not take the hint of the window that owns it.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    }
    return QString();
}

}  // namespace

bool Application::dispatch(QObject* receiver, QEvent* event) {
    if (messageFilter_ && messageFilter_(receiver, event))
        return true;
    if (receiver->isWidgetType()) {
        auto* w = static_cast<QWidget*>(receiver);
        switch (event->type()) {
            case QEvent::Enter:
                setHint(longHint(hintOf(w)));
                break;
            case QEvent::Leave:
                // Moving from a child back onto its parent brings the parent no Enter event, so
                // its hint is set when the child is left.
                setHint(longHint(hintOf(w->isWindow() ? nullptr : w->parentWidget())));
                break;
            case QEvent::ToolTip: {
                const QString full = w->toolTip();
                // A plain hint with no handler set is left to Qt's own tooltip. One such as
                // "Save|Writes the file" is handled here, or the bar and the long part would show
                // too.
                if (full.isEmpty() || (!showHintHandler_ && !full.contains(u'|')))
                    break;
                auto* help = static_cast<QHelpEvent*>(event);
                QString text = shortHint(full);
                QPoint where = help->globalPos();
                if (showHintHandler_ && !showHintHandler_(w, text, where))
                    QToolTip::hideText();
                else
                    QToolTip::showText(where, text, w);
                return true;
            }
            default:
                break;
        }
    }
    return QApplication::notify(receiver, event);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return dispatch(receiver, event);
    } catch (const std::exception& e) {
        // Called inside the catch block, so the exception is still current while the handler runs.
        handleException(&e);
    } catch (...) {
        handleException(nullptr);
    }
    return false;
}

QString shortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

namespace {

bool processing = false;

bool runPending() {
    if (processing || !QCoreApplication::instance())
        return false;
    processing = true;
    // The flag has to be cleared on a throw as well; left set, it would make every later call
    // return false.
    try {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
        processing = false;
        throw;
    }
    processing = false;
    return true;
}

// Milliseconds of the coarse monotonic clock: a few milliseconds fine, which a 20-ms pace does not
// notice, and read without the cost of the precise clock, for callers that ask per field they read.
int64_t coarseMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

bool processMessages() {
    static int64_t last = -1;
    if (last >= 0 && coarseMilliseconds() - last < kProcessMessagesIntervalMs)
        return false;
    // Checked before the clock is stored, so a refused nested call does not push the next run
    // back.
    if (processing)
        return false;
    const bool ran = runPending();
    // Taken after the run, so the pause counts from its end: a run from 100 to 130 ms lets the
    // next start at 150.
    last = coarseMilliseconds();
    return ran;
}

bool processAllMessages() {
    return runPending();
}

}  // namespace vcl
