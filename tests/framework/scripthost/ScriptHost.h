// An application host as a framework program builds it: an offscreen main window with a tool bar holding
// the progress item, the scripts' prelude and the Lord functions the tests call declared by the
// pre-script, and the messages answered by the scripted user. The calling program's handler counts the
// calls it serves and records Lord.OnDestroy().
#pragma once

#include "framework/scripthost/Ujx7app.h"

#include "framework/common/UqOrAlias.h"
#include "framework/engine/uqoreng.h"

#include "framework/values/Uvarstck.h"

#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline QString preludeFile() {
    return QStringLiteral(TALV_SOURCE_DIR "/tests/framework/prelude.jx7");
}

class ScriptHost : public testing::Test {
  protected:
    ScriptHost() {
        // Bare INI names lie in the Windows folder: the test's own.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        QDir().mkpath(path("config/talv_zrn"));
        qOrAliasManager = std::make_unique<TqOrAliasManager>();
        bar = window.addToolBar("Основная");
        progress = new QProgressBar;
        bar->addWidget(progress);
        window.show();
        write("pre.jx7", "Block(Use('" + preludeFile() + "'), " + lordFunctions.join(", ") +
                             ", Func('OnDestroy', 'Lord', 0, , , Destroyed()))");
    }
    ~ScriptHost() override {
        host.reset();
        qOrAliasManager.reset();
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QString& text) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return f.fileName();
    }
    // The host on the start script's text, with the package lists given.
    void start(const QString& script, bool debug = false, const QString& list1 = {},
               const QString& list2 = {}) {
        host = Tjx7App::Instance(
            write("start.jx7", script), &window, progress, debug, list1, list2,
            [this](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                   std::unique_ptr<TVarValue>& r, bool& h) { program(e, ds, f, s, r, h); },
            path("pre.jx7"));
        ASSERT_TRUE(host);
    }
    // The run's value after the event as the scripts see it: the global variable's text.
    QString global(const QString& name) const {
        const TVarSegment& vars = *host->Engine()->Segment->cmdDSByName("Global")->Vars;
        const int i = vars.cmdVarIndexByName(name);
        return i >= 0 ? vars.cmdVarByIndex(i)->RAsString() : QStringLiteral("<none>");
    }
    TVarStack& local() const { return *host->Engine()->Segment->cmdDSByIndex(0)->Stack(); }
    QStringList messages() const {
        QStringList texts;
        for (const vcl::DialogRecord& r : dialogs.asked())
            texts << r.text;
        return texts;
    }

    // The calling program's handler.
    void program(TQorEngine&, const QString&, const QString& f, TVarStack&, std::unique_ptr<TVarValue>& r,
                 bool& handled) {
        handled = true;
        if (f.compare("Destroyed", Qt::CaseInsensitive) == 0) {
            ++destroyed;
        } else if (f.compare("GetRes", Qt::CaseInsensitive) == 0 ||
                   f.compare("Mine", Qt::CaseInsensitive) == 0) {
            r = std::make_unique<TVarValue>(typString);
            r->WAsString("program");
        } else if (f.compare("During", Qt::CaseInsensitive) == 0 && during) {
            during();
        } else {
            handled = false;
        }
    }

    QStringList lordFunctions{
        "Func('Log', 'Lord', 1, , , )",          "Func('F', 'Lord', 1, , , )",
        "Func('Destroyed', 'Lord', 1, , , )",    "Func('Mine', 'Lord', 1, , , )",
        "Func('During', 'Lord', 1, , , )",       "Func('GetRes', 'Lord', 1, , , )",
        "Func('LoadPackage', 'Lord', 1, , , )",  "Func('UnloadPackage', 'Lord', 1, , , )",
        "Func('SaveToFile', 'Lord', 1, , , )",   "Func('InitProgress', 'Lord', 1, , , )",
        "Func('StepProgress', 'Lord', 1, , , )", "Func('CloseProgress', 'Lord', 1, , , )",
        "Func('CreateBtn', 'Lord', 1, , , )",    "Func('CreateBtnMenu', 'Lord', 1, , , )",
        "Func('AddBtnMenu', 'Lord', 1, , , )",   "Func('CreateMMSubItem', 'Lord', 1, , , )",
        "Func('Dialog', 'Lord', 1, , , )",       "Func('CheckDialog', 'Lord', 1, , , )",
        "Func('SaveDialog', 'Lord', 1, , , )",   "Func('SetLordResult', 'Lord', 1, , , )",
        "Func('InitRPC', 'Lord', 1, , , )",      "Func('InitRPCfromIni', 'Lord', 1, , , )",
        "Func('SetupRPC', 'Lord', 1, , , )",     "Func('SendFile', 'Lord', 1, , , )",
    };

    QTemporaryDir dir;
    QMainWindow window;
    QToolBar* bar = nullptr;
    QProgressBar* progress = nullptr;
    vcl::DialogsHost dialogsHost;
    vcl::ScriptedDialogs dialogs;
    std::unique_ptr<Tjx7App> host;
    int destroyed = 0;
    std::function<void()> during;

  private:
    QByteArray previousConfig_;
};
