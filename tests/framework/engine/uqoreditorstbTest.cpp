/*
 * Drives the editor stub from scripts while a fake editor window stands in for the real one. The
 * fixture installs a factory, so ED.cmdInit makes a fake that logs each call in a static list; the
 * tests compare that list, the window's state and the script variable CLOSED. They cover commands
 * given before an editor exists, the forwarding of commands, the close check and the freeing of
 * the window together with its stub.
 */
#include "framework/engine/uqoreditorstb.h"

#include "framework/ScriptEngine.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The editor window as the stub sees it: it records what it was asked, and counts the windows alive.
class TFakeDocEditor : public TQorDocEditor {
  public:
    TFakeDocEditor(const QString& a, bool flag, const QString& b) {
        calls << QStringLiteral("cmdInit %1 %2 %3").arg(a).arg(flag).arg(b);
        ++alive;
    }
    ~TFakeDocEditor() override { --alive; }
    void cmdLoadDoc(const QString& f) override { calls << "cmdLoadDoc " + f; }
    void cmdNewDoc(const QString& t) override { calls << "cmdNewDoc " + t; }
    void cmdSaveDoc(const QString& f) override { calls << "cmdSaveDoc " + f; }
    bool cmdShowModal() override {
        // The geometry is taken at the moment of the call, as the stub must place the window
        // before showing it modally.
        shownAt = geometry();
        calls << "cmdShowModal";
        return true;
    }
    void cmdInitNSI() override { calls << "cmdInitNSI"; }
    void cmdCloseNSI() override { calls << "cmdCloseNSI"; }

    // A close attempt as the window's close box makes it; true when the window let itself close.
    bool tryClose() {
        // A close event starts out accepted, so false means that the handler refused it. Sending
        // the event directly neither hides nor deletes the window, which can be tried again.
        QCloseEvent e;
        QCoreApplication::sendEvent(this, &e);
        return e.isAccepted();
    }

    // Static, so the count can still be read after the stub has freed the windows. The fixture
    // clears calls but not this count, which returns to 0 through the destructors.
    static inline int alive = 0;
    static inline QStringList calls;
    static inline QRect shownAt;
};

class EditorStub : public testing::Test, public ScriptEngine {
  protected:
    EditorStub() {
        qoreditorstb::Register();
        TFakeDocEditor::calls.clear();
        // The factory captures the fixture, which is why the destructor removes it. The stub owns
        // the window made here; last only points to it and must not be used once the stub has
        // freed it.
        SetDocEditorFactory([this](const QString& a, bool flag, const QString& b) {
            last = new TFakeDocEditor(a, flag, b);
            return last;
        });
        QString setup =
            "Block(Var('CLOSED', 1, 'Global'), DS('Ed', 7), Const('ED', 0, 'Global', 'Ed'), "
            "Func('Create', 'Ed', 1, , , ), ED.Create('TQorEditorStub')";
        // X is declared only so that the call reaches the stub and is refused there.
        for (const char* c :
             {"cmdInit", "SetOnCheckClose", "SetNoClose", "Show", "Hide", "cmdLoadDoc", "cmdNewDoc",
              "cmdShowModal", "cmdSaveDoc", "CloseNSI", "InitNSI", "SetCaption", "X"})
            setup += QStringLiteral(", Func('%1', 'Ed', 1, , , )").arg(c);
        EXPECT_EQ(run(setup + ")"), "1:0");
        EXPECT_EQ(reports, QStringList());
    }
    ~EditorStub() override { SetDocEditorFactory(nullptr); }

    TFakeDocEditor* last = nullptr;
};

TEST_F(EditorStub, NothingHappensBeforeTheEditorExists) {
    EXPECT_EQ(run("ED.cmdShowModal()"), "1:0");
    EXPECT_EQ(run("ED.SetOnCheckClose('Let(#CLOSED, CLOSED+1)')"), "1:0");
    EXPECT_EQ(run("ED.cmdLoadDoc('a.qdc')"), "1:0");
    EXPECT_EQ(TFakeDocEditor::calls, QStringList());

    // The text given before the editor was not kept for it.
    EXPECT_EQ(run("ED.cmdInit('one', 1, 'two')"), "1:0");
    EXPECT_TRUE(last->tryClose());
    EXPECT_EQ(global("CLOSED")->RAsInteger(), 0);
    EXPECT_EQ(reports, QStringList());
}

TEST_F(EditorStub, CommandsReachTheEditor) {
    QWidget main;
    main.setGeometry(100, 200, 800, 600);
    main.show();
    EXPECT_EQ(run("ED.cmdInit('one', 0, 'two')"), "1:0");
    for (const char* c : {"ED.cmdLoadDoc('a.qdc')", "ED.cmdNewDoc('new')", "ED.cmdSaveDoc('b.qdc')",
                          "ED.InitNSI()", "ED.CloseNSI()", "ED.SetCaption('Документ')"})
        EXPECT_EQ(run(c), "1:0") << c;
    EXPECT_EQ(last->windowTitle(), "Документ");
    EXPECT_EQ(run("ED.cmdShowModal()"), "1:1");
    const QRect r = main.geometry();
    // The editor covers the main window except for a strip of 39 pixels at the top: for a main
    // window at 100,200 sized 800x600 that is 100,239 and 800x561.
    EXPECT_EQ(TFakeDocEditor::shownAt, QRect(r.x(), r.y() + 39, r.width(), r.height() - 39));
    EXPECT_EQ(TFakeDocEditor::calls,
              (QStringList{"cmdInit one 0 two", "cmdLoadDoc a.qdc", "cmdNewDoc new", "cmdSaveDoc b.qdc",
                           "cmdInitNSI", "cmdCloseNSI", "cmdShowModal"}));
    EXPECT_EQ(run("ED.Show()"), "1:0");
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(run("ED.Hide()"), "1:0");
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(reports, QStringList());

    reports.clear();
    engine.SetSource("ED.X()");
    engine.Run();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports[0], "! Ошибка выполнения команды X \"Неизвестная команда  \"X\"\"");
}

TEST_F(EditorStub, CheckCloseRunsTheScriptAndGoesWithTheStub) {
    EXPECT_EQ(run("ED.cmdInit('one', 1, 'two')"), "1:0");
    // The script is passed as quoted text, so it runs at each close attempt and not during this
    // call.
    EXPECT_EQ(run("ED.SetOnCheckClose('Let(#CLOSED, CLOSED+1)')"), "1:0");
    EXPECT_TRUE(last->tryClose());
    EXPECT_EQ(global("CLOSED")->RAsInteger(), 1);
    EXPECT_EQ(run("ED.SetNoClose()"), "1:0");
    // SetNoClose makes the window refuse, yet the script still runs, taking CLOSED from 1 to 2.
    EXPECT_FALSE(last->tryClose());
    EXPECT_EQ(global("CLOSED")->RAsInteger(), 2);

    // A second editor frees the first, which can no longer call back.
    EXPECT_EQ(run("ED.cmdInit('three', 0, 'four')"), "1:0");
    EXPECT_EQ(TFakeDocEditor::alive, 1);

    // Dropping the data source frees the stub and its editor with it.
    EXPECT_EQ(run("DM.DropDS('Ed')"), "1:0");
    EXPECT_EQ(TFakeDocEditor::alive, 0);
    EXPECT_EQ(reports, QStringList());
}

}  // namespace
