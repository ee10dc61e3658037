/*
 * Runs the application object and the helpers around it with no user present: errors from
 * handlers, message filtering and pumping, hints, cursors and the folder edit. Scripted dialogs or
 * a dialog driver answer in place of a person, and short event loops let timers fire. The
 * application object is shared by all these tests, so a test that sets a handler, filter or driver
 * keeps the earlier one and puts it back at its end.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Throws when there is no application object, so a missing one shows as a clear failure and not as
// a null access. The object has to be made before the tests run.
vcl::Application& app() {
    vcl::Application* a = vcl::Application::instance();
    if (!a)
        throw std::logic_error("the tests need the program's application object");
    return *a;
}

// Counts the events it gets; optionally runs something from inside its handler.
class Counter : public QObject {
  public:
    int seen = 0;
    std::function<void()> inside;
    // Takes User events for itself and leaves the rest to QObject. The count goes up before
    // inside() runs, so a nested call already sees it.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++seen;
        if (inside)
            inside();
        return true;
    }
};

// Lets queued events and short timers run for about 20 ms, then comes back. Timers meant to fire
// within it need a shorter delay.
void runLoopBriefly() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(Application, ErrorInAHandlerIsShownAndTheLoopGoesOn) {
    vcl::ScriptedDialogs user;
    user.press("OK");
    bool later = false;
    QTimer::singleShot(0,
                       [] { throw rtl::ConvertError(QStringLiteral("'abc' - недопустимое целое число")); });
    // Set to fire after the throwing timer, so it can run only if the loop outlived the exception.
    QTimer::singleShot(5, [&] { later = true; });
    runLoopBriefly();

    EXPECT_TRUE(later);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].sort, "error");
    EXPECT_EQ(user.asked()[0].text, "'abc' - недопустимое целое число");
}

TEST(Application, ErrorDialogNamesTheKindUnderDetails) {
    const rtl::ConvertError e(QStringLiteral("нет"));
    vcl::ExceptionDialog d(&e);
    EXPECT_EQ(d.message(), "нет");
    EXPECT_TRUE(d.details().contains("rtl::ConvertError")) << d.details().toStdString();
    // A null pointer stands for something thrown that is not a std::exception, and the dialog
    // falls back to a general text.
    vcl::ExceptionDialog unknown(nullptr);
    EXPECT_EQ(unknown.message(), "Неизвестная ошибка");
}

TEST(Application, OwnHandlerGetsTheErrorAndAnErrorWhileShowingIsOnlyLogged) {
    QStringList shown;
    auto before = app().setExceptionHandler([&](const std::exception* e) {
        shown << (e ? QString::fromUtf8(e->what()) : QStringLiteral("?"));
        throw std::runtime_error("again");  // must not start a second round
    });
    QTimer::singleShot(0, [] { throw std::runtime_error("first"); });
    // An int carries no std::exception, so the handler gets null and writes "?". That it is called
    // at all shows that the throw inside the first call did not put it out of use.
    QTimer::singleShot(0, [] { throw 42; });
    runLoopBriefly();
    app().setExceptionHandler(before);
    EXPECT_EQ(shown, QStringList({"first", "?"}));
}

TEST(Application, MessageFilterSeesEventsFirst) {
    Counter c;
    auto before =
        app().setMessageFilter([&](QObject* r, QEvent* e) { return r == &c && e->type() == QEvent::User; });
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&c, &e);
    app().setMessageFilter(before);
    QCoreApplication::sendEvent(&c, &e);
    EXPECT_EQ(c.seen, 1);
}

TEST(Application, ProcessMessagesIsThrottledAndNeverReentered) {
    Counter c;
    // Starts as true, so the false expected below can only come from the nested call itself.
    bool innerRan = true;
    c.inside = [&] { innerRan = vcl::processAllMessages(); };
    QCoreApplication::postEvent(&c, new QEvent(QEvent::User));
    EXPECT_TRUE(vcl::processAllMessages());
    EXPECT_EQ(c.seen, 1);
    EXPECT_FALSE(innerRan);  // called from inside a run

    c.inside = nullptr;
    // The pace reads a clock that is a few milliseconds coarse (4 to 10 by the kernel's tick).
    const unsigned long paceAndTick = vcl::kProcessMessagesIntervalMs + 15;
    // The run above counts for the pace too, so the interval must pass before the next call may
    // run.
    QThread::msleep(paceAndTick);
    EXPECT_TRUE(vcl::processMessages());
    QCoreApplication::postEvent(&c, new QEvent(QEvent::User));
    EXPECT_FALSE(vcl::processMessages());  // straight after a run
    // The refused call leaves the posted event in the queue; it is delivered by the run after the
    // next pause.
    EXPECT_EQ(c.seen, 1);
    QThread::msleep(paceAndTick);
    EXPECT_TRUE(vcl::processMessages());
    EXPECT_EQ(c.seen, 2);
}

TEST(Application, HintFollowsTheControlUnderTheMouse) {
    EXPECT_EQ(vcl::shortHint("Сохранить|Сохранить изменения"), "Сохранить");
    EXPECT_EQ(vcl::longHint("Сохранить|Сохранить изменения"), "Сохранить изменения");
    EXPECT_EQ(vcl::longHint("Выбрать"), "Выбрать");

    QWidget form;
    form.setToolTip(QStringLiteral("Форма"));
    auto* save = new QWidget(&form);
    save->setToolTip(QStringLiteral("Сохранить|Сохранить изменения"));
    auto* plain = new QWidget(save);  // no hint of its own: its parent's counts
    QStringList changes;
    auto conn =
        QObject::connect(&app(), &vcl::Application::hintChanged, [&](const QString& h) { changes << h; });

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(save, &enter);
    EXPECT_EQ(app().hint(), "Сохранить изменения");
    // The child falls back to its parent's hint, which is already the current one, so no change is
    // signalled and the list below has three entries, not four.
    QCoreApplication::sendEvent(plain, &enter);
    QCoreApplication::sendEvent(save, &leave);
    EXPECT_EQ(app().hint(), "Форма");
    QCoreApplication::sendEvent(&form, &leave);
    EXPECT_EQ(app().hint(), "");
    // The lambda refers to the local list, so it must be cut off before the list goes away.
    QObject::disconnect(conn);
    EXPECT_EQ(changes, QStringList({"Сохранить изменения", "Форма", ""}));
}

TEST(Application, ShowHintHandlerChangesOrRefusesTheHint) {
    QWidget w;
    w.setToolTip(QStringLiteral("Короткая|Длинная"));
    QStringList offered;
    auto before = app().setShowHintHandler([&](QWidget* control, QString& text, QPoint&) {
        // The handler is offered only the part before the bar. It answers false for w, which
        // refuses the hint.
        offered << text;
        return control != &w;
    });
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(10, 10));
    QCoreApplication::sendEvent(&w, &help);
    app().setShowHintHandler(before);
    EXPECT_EQ(offered, QStringList({"Короткая"}));
}

TEST(Application, CursorGuardsStackAndDialogsShowTheArrow) {
    // Takes the place of the user in execDialog(): it notes the cursor while the dialog is up and
    // closes it with result 1. The starting value is a shape that no check expects, so a drive()
    // that never ran would be noticed.
    struct CursorProbe : vcl::DialogDriver {
        Qt::CursorShape during = Qt::BlankCursor;
        void drive(QDialog& d, const vcl::DialogRecord&) override {
            during = vcl::currentCursor();
            d.done(1);
        }
        QString takeFailure() override { return QString(); }
    } probe;
    auto* before = vcl::setDialogDriver(&probe);
    {
        // The wait cursor lasts as long as this guard, so the block's end must bring the arrow
        // back.
        vcl::BusyCursor busy;
        EXPECT_EQ(vcl::currentCursor(), Qt::WaitCursor);
        QDialog d;
        EXPECT_EQ(vcl::execDialog(d, {}), 1);
        EXPECT_EQ(probe.during, Qt::ArrowCursor);
        EXPECT_EQ(vcl::currentCursor(), Qt::WaitCursor);
    }
    vcl::setDialogDriver(before);
    EXPECT_EQ(vcl::currentCursor(), Qt::ArrowCursor);
}

TEST(FolderEdit, ChosenFolderFillsTheEditAndCancelKeepsIt) {
    QTemporaryDir tmp;
    // The folder has to exist: canonicalPath() is empty for a missing one, and two empty paths
    // would compare equal.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("ARCHIV"));
    const QString chosen = tmp.path() + "/ARCHIV";
    vcl::FolderEdit edit;
    edit.setDialogOnly(true);
    edit.setDialogTitle(QStringLiteral("Выбор пути к папке общих файлов..."));
    edit.setText(tmp.path());
    EXPECT_TRUE(edit.lineEdit()->isReadOnly());

    vcl::ScriptedDialogs user;
    // Two answers in order: the first accepts the new folder, the second types the old one but
    // presses cancel. Had the cancel been ignored, the edit would show the old path again.
    user.type(chosen).type(tmp.path(), "Отмена");
    EXPECT_TRUE(edit.browse());
    // Canonical paths are compared, so symbolic links in the temporary path make no difference.
    EXPECT_EQ(QDir(edit.text()).canonicalPath(), QDir(chosen).canonicalPath());
    EXPECT_FALSE(edit.browse());
    EXPECT_EQ(QDir(edit.text()).canonicalPath(), QDir(chosen).canonicalPath());
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].sort, "folder");
    EXPECT_EQ(user.asked()[0].title, "Выбор пути к папке общих файлов...");
}

}  // namespace
