/*
 * Runs scripts in the host with debugging on and plays the user who sits at the debugger. A script
 * waits at each stop inside the call that started it, so a timer looks for a waiting debugger from
 * within that call. It performs the next queued action if its condition holds, then presses the
 * run button to go on. Actions are therefore queued before the script is started, and their
 * results are checked inside the action or after the call has returned.
 */
#include "ScriptHost.h"

#include "framework/scripthost/Fdebug.h"
#include "framework/scripthost/fjx7.h"

#include "framework/engine/DSSegment.h"

#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/win/TextCodec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <deque>

namespace {

// The user at the debugger: at each stop of the start script the first action whose condition holds is
// done; every other stop is passed with "Пуск".
class Debugger : public ScriptHost {
  protected:
    // The condition is asked at a stop and the action is done there, once.
    struct Action {
        std::function<bool(TDebugForm&)> when;
        std::function<void(TDebugForm&)> act;
    };

    // An interval of 0 fires whenever the event loop has nothing else to do, and that includes the
    // loop in which the debugger waits.
    Debugger() {
        connect(&pump_, [this] { atStop(); });
        pump_.start(0);
    }
    // The host's close stops in Lord.OnDestroy(): the pump must still be there.
    ~Debugger() override { host.reset(); }
    static void connect(QTimer* t, std::function<void()> f) { QObject::connect(t, &QTimer::timeout, f); }
    void connect(QTimer& t, std::function<void()> f) { connect(&t, std::move(f)); }

    // Null when no debugger window exists, as after the host is gone. The name hides
    // ScriptHost::window, so the main window has to be named in full.
    static TJx7Form* window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TJx7Form*>(w))
                return f;
        return nullptr;
    }
    // Actions are done in the order queued. The front one alone is tested at a stop, so a later
    // action waits until those before it are done, even if its own condition already holds.
    void at(std::function<bool(TDebugForm&)> when, std::function<void(TDebugForm&)> act) {
        actions.push_back({std::move(when), std::move(act)});
    }
    void atFirst(std::function<void(TDebugForm&)> act) {
        at([](TDebugForm&) { return true; }, std::move(act));
    }
    static bool defined(TDebugForm& d, const char* var) {
        return d.Parser->Segment->cmdDSByName("Global")->Vars->cmdVarIndexByName(var) >= 0;
    }

    std::deque<Action> actions;
    int stops = 0;          // stops in the start script
    bool started_ = false;  // the pre-script's stops are passed
    // A script of two functions; the stop before B's assignment is the one where A, B and Twice exist.
    const QString script =
        "Block(Var('A', 1, 'Global'), Var('B', 1, 'Global'),\n"
        "  Func('Twice', 'Local', 0, Param('N', 1), , N * 2),\n"
        "  Func('Show', 'Local', 0, , , Lord.Log('x')),\n"
        "  Let(#B, A + Twice(1)), Show())";

  private:
    void atStop() {
        TJx7Form* w = window();
        // The timer also fires between stops and after a stop request; nothing may be pressed
        // then.
        if (!w || !w->Debugger() || !w->Debugger()->Waiting || w->Debugger()->Stop)
            return;
        TDebugForm& d = *w->Debugger();
        // Once set, this stays set, so stops in code run later through RunEvnt are counted and
        // reach the actions too.
        if (d.NamePanel->text().endsWith("start.jx7"))
            started_ = true;
        if (started_) {
            ++stops;
            if (!actions.empty() && actions.front().when(d)) {
                // The action is copied and taken off the queue before it runs. It may open a
                // dialog whose event loop fires this timer again, and it must not be found and
                // started a second time.
                const Action a = actions.front();
                actions.pop_front();
                a.act(d);
                // The action may have ended the stop itself, for example with the stop button;
                // pressing run as well would act on a state that has passed.
                if (!d.Waiting || d.Stop)
                    return;
            }
        }
        d.btnRun->click();
    }
    QTimer pump_;
};

int row(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

TEST_F(Debugger, TheStopShowsTheScriptItsObjectsAndTakesAnEditedValue) {
    atFirst([&](TDebugForm& d) {
        EXPECT_EQ(d.NamePanel->text(), path("start.jx7"));
        EXPECT_EQ(d.Txt->toPlainText(), script);
        // The place of the stop is shown as a selection of one character. Activating the window
        // must not move it.
        EXPECT_EQ(d.Txt->textCursor().selectedText().size(), 1);
        const int at = d.Txt->textCursor().selectionStart();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&d, &activate);
        EXPECT_EQ(d.Txt->textCursor().selectionStart(), at);
        EXPECT_TRUE(d.btnDebug->isChecked());
        EXPECT_TRUE(d.btnTrace->isChecked());
        EXPECT_TRUE(d.btnGoDown->isChecked());
        EXPECT_TRUE(d.btnStopOnError->isChecked());
        EXPECT_TRUE(d.btnRun->isEnabled());
        QStringList sources;
        for (int i = 0; i < d.cbDS->count(); ++i)
            sources << d.cbDS->item(i)->text();
        EXPECT_EQ(sources, (QStringList{"Local", "Global", "DM", "Lord"}));
    });
    at(
        [](TDebugForm& d) {
            // The first stop at which both are defined lies after the Func calls but before the
            // Let, so the functions can be listed and A can still be changed in time for the sum.
            return defined(d, "B") &&
                   d.Parser->Segment->cmdDSByIndex(0)->Funcs.cmdFuncIndexByName("Show") >= 0;
        },
        [&](TDebugForm& d) {
            d.cbDS->setCurrentRow(0);
            ASSERT_GE(row(d.cbFunc, "Twice"), 0);
            d.cbFunc->setCurrentRow(row(d.cbFunc, "Twice"));
            EXPECT_EQ(d.ENB->toPlainText(), "Param('N', 1)");
            EXPECT_EQ(d.RB->toPlainText(), "");
            EXPECT_EQ(d.EXB->toPlainText(), "N * 2");
            d.cbDS->setCurrentRow(1);
            d.VarList->setCurrentRow(row(d.VarList, "A"));
            // A is still 0 here; the 1 in its Var call is not its value.
            EXPECT_EQ(d.EValue->text(), "0");
            d.EValue->setText("abc");
            // The answer is prepared before the click, because the message comes up inside it.
            dialogs.press("OK");
            d.btnSet->click();  // no number: refused, A keeps its value
            d.EValue->setText("5");
            d.btnSet->click();
            d.SpeedButton1->click();  // "Обновить" refills the lists
            EXPECT_EQ(d.cbDS->count(), 4);
        });
    start(script, true);
    // An action whose condition never held would take its checks with it unnoticed; an empty queue
    // proves that both ran.
    EXPECT_TRUE(actions.empty());
    // The edited 5 plus Twice(1), which is 2. Without the edit it would be 2.
    EXPECT_EQ(global("B"), "7");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_FALSE(dialogs.asked()[0].text.isEmpty());
    TJx7Form* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->MLog->toPlainText(), "x");
    host->RunEvnt("1");  // once the engine goes idle
    EXPECT_FALSE(w->Debugger()->btnRun->isEnabled());
    EXPECT_FALSE(w->Debugger()->btnStop->isEnabled());
    EXPECT_EQ(w->Debugger()->Txt->toPlainText(), "");
    EXPECT_EQ(w->Debugger()->Txt->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QCloseEvent close;
    QApplication::sendEvent(w, &close);
    // The debugger window refuses to be closed by its user while the host lives.
    EXPECT_FALSE(close.isAccepted());
}

TEST_F(Debugger, StopEndsTheRunAndTraceOffRunsItToItsEnd) {
    QString heard;
    // This is pressed at the first stop, before the script has declared anything, so B does not
    // exist afterwards.
    atFirst([](TDebugForm& d) { d.btnStop->click(); });
    at([](TDebugForm&) { return true; },
       [&](TDebugForm& d) { heard = d.Msg->text() + d.MsgMemo->toPlainText(); });
    start(script, true);
    EXPECT_EQ(heard, "<Прервано пользователем>Прервано пользователем");
    EXPECT_EQ(global("B"), "<none>");

    // The second half needs a new host, and the counters belong to the fixture, so they are reset
    // by hand.
    host.reset();
    stops = 0;
    started_ = false;
    // With tracing off, the run button pressed after this action carries the script to its end:
    // one stop in all, and B becomes 0 + 2.
    atFirst([](TDebugForm& d) { d.btnTrace->click(); });
    start(script, true);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(global("B"), "2");
}

TEST_F(Debugger, MessagesOfOneAndOfSeveralLinesAndErrorsInRed) {
    struct Seen {
        QString msg;
        bool msgShown, memoShown;
        QColor color;
    };
    std::vector<Seen> seen;
    // isVisibleTo tells whether a label would show within the form, whether or not the form itself
    // is on the screen.
    const auto record = [&](TDebugForm& d) {
        seen.push_back({d.Msg->text(), d.Msg->isVisibleTo(&d), d.PMemo->isVisibleTo(&d),
                        d.Msg->palette().color(QPalette::WindowText)});
    };
    at([](TDebugForm& d) { return d.Msg->text() == "<one>"; }, record);
    at([](TDebugForm& d) { return d.Msg->text().contains("two"); }, record);
    at([](TDebugForm& d) { return !d.Parser->ErrorText.isEmpty(); }, record);
    // The first message fits the label; the second has a line break and goes to the memo, though
    // the label still holds its text. The unfinished "1+" then brings the error.
    start("Block(Debug('one'), Debug('two' + Char(10) + 'lines'), 1+)", true);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].msgShown);
    EXPECT_FALSE(seen[0].memoShown);
    EXPECT_FALSE(seen[1].msgShown);
    EXPECT_TRUE(seen[1].memoShown);
    EXPECT_EQ(seen[2].msg, "<Нет идентификатора>");
    EXPECT_EQ(seen[2].color, QColor(Qt::red));
}

TEST_F(Debugger, TheOemSwitchConvertsTheMessage) {
    const QString text = "Привет";
    // Takes the bytes the text has in code page 1251, converts them from one code page to the
    // other and reads the result as 1251 again, which is how the expected texts are built.
    const auto convert = [](const QString& t, win::CodePage from, win::CodePage to) {
        return win::toQString(win::recode(win::fromQString(t, win::CodePage::Cp1251), from, to),
                              win::CodePage::Cp1251);
    };
    QStringList shown, captions;
    at([](TDebugForm& d) { return d.Msg->text() == "<Привет>"; },
       [&](TDebugForm& d) {
           // The button changes direction with each click: from 866 to 1251, back, and the first
           // way again. Its caption changes along with it.
           for (int i = 0; i < 3; ++i) {
               d.SpeedButton4->click();
               shown << d.Msg->text();
               captions << d.SpeedButton4->text();
           }
           // This character has no place in code page 1251, so the switch brings a message and
           // leaves the text as it was.
           d.Msg->setText("<中>");
           dialogs.press("OK");
           d.SpeedButton4->click();
           shown << d.Msg->text();
       });
    // The action does not match during this run; it waits for the Debug call made through RunEvnt.
    start("1", true);
    host->RunEvnt("Debug('Привет')");
    const QString ansi = convert("<" + text + ">", win::CodePage::Cp866, win::CodePage::Cp1251);
    EXPECT_EQ(shown, (QStringList{ansi, convert(ansi, win::CodePage::Cp1251, win::CodePage::Cp866),
                                  convert(convert(ansi, win::CodePage::Cp1251, win::CodePage::Cp866),
                                          win::CodePage::Cp866, win::CodePage::Cp1251),
                                  "<中>"}));
    EXPECT_EQ(captions, (QStringList{"Dos", "Win", "Dos"}));
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(Debugger, TheWindowKeepsItsPlace) {
    start("1", true);
    TJx7Form* w = window();
    ASSERT_TRUE(w);
    host->ShowDebug();
    w->move(123, 45);
    w->resize(800, 700);
    QCoreApplication::processEvents();
    // Read while the window is still open, so the place must be written as the window moves and
    // not just when it closes.
    const win::IniFile ini("jx7debug.ini");
    EXPECT_EQ(ini.value("Form", "Left"), "123");
    EXPECT_EQ(ini.value("Form", "Top"), "45");
    EXPECT_EQ(ini.value("Form", "Width"), "800");
    EXPECT_EQ(ini.value("Form", "Height"), "700");
    host.reset();
    EXPECT_FALSE(window());
    start("1", true);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->pos(), QPoint(123, 45));
    EXPECT_EQ(window()->size(), QSize(800, 700));
}

// The main window closes its host, as a framework program's window does.
class ClosesHost : public QObject {
  public:
    explicit ClosesHost(Tjx7inproc& host) : host_(host) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            host_.Close();
        // The event is passed on, so the window closes as usual besides closing the host.
        return false;
    }

  private:
    Tjx7inproc& host_;
};

TEST_F(Debugger, ClosingTheApplicationAtAStopWaitsForTheRun) {
    // This run goes by before any action is queued, so the one below is met in the second run.
    start("Var('A', 1, 'Global')", true);
    ClosesHost closes(*host);
    ScriptHost::window.installEventFilter(&closes);
    bool closedInside = true;
    at([](TDebugForm&) { return true; },
       [&](TDebugForm&) {
           ScriptHost::window.close();
           // The script is still running beneath this stop, so the engine must survive the close
           // request. It and the debugger form go once Run has returned, and the destroy step
           // happens once.
           closedInside = host->Engine() == nullptr;
       });
    write("start.jx7", "Let(#A, 1)");
    host->Run(path("start.jx7"));
    EXPECT_FALSE(closedInside);
    EXPECT_FALSE(host->Engine());
    EXPECT_FALSE(host->DebugForm());
    EXPECT_EQ(destroyed, 1);
}
