// A script engine as a host holds it, with the prelude run (tests/framework/prelude.jx7: the prefix
// variables LOCAL, GLOBAL, DM, LORD and the driver functions of the local library and the data module),
// every debug report recorded, and the host's answer to each chosen by the test.
#pragma once

#include "framework/engine/uqoreng.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/FormatSettings.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

inline QString preludeFile() {
    return QStringLiteral(TALV_SOURCE_DIR "/tests/framework/prelude.jx7");
}

class ScriptEngine {
  public:
    ScriptEngine() {
        rtl::FormatSettings& fs = rtl::formatSettings();
        fs.decimalSeparator = u'.';
        fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        fs.longTimeFormat = QStringLiteral("hh:nn:ss");
        engine.SetOnDebug([this](const QString& msg, bool isError) {
            reports << (isError ? QStringLiteral("! ") : QString()) + msg;
            return answer ? answer(msg, isError) : false;
        });
        engine.SetSourceFile(preludeFile());
        engine.Run();
        EXPECT_EQ(reports, QStringList()) << "the prelude";
        local().cmdPop();
    }

    TVarStack& local() { return *engine.Segment->cmdDSByIndex(0)->Stack(); }

    // The run's value as type:text, taken off the stack, which must then be as before the run.
    QString run(const QString& text) {
        engine.SetSource(text);
        const int before = local().cmdSizeOfVarSegment();
        engine.Run();
        EXPECT_EQ(local().cmdSizeOfVarSegment(), before + 1) << text.toStdString();
        EXPECT_EQ(local().cmdBase(), 0) << text.toStdString();
        if (local().cmdSizeOfVarSegment() == 0)
            return QStringLiteral("<no value>");
        const TVarValue* v = local().cmdTopValue();
        const QString result = QString::number(int(v->VarType())) + u':' + v->RAsString();
        local().cmdPop();
        return result;
    }

    // The first report of a run that is to stop with an error ("! " and its text), "" for none; the run's
    // value, if any, is left on the stack.
    QString firstReport(const QString& text) {
        reports.clear();
        engine.SetSource(text);
        engine.Run();
        return reports.value(0);
    }

    TVarValue* global(const QString& name) {
        return engine.Segment->cmdDSByName("Global")->Vars->cmdVarByName(name);
    }

    TQorEngine engine;
    QStringList reports;  // "! " before an error's text
    std::function<bool(const QString& msg, bool isError)> answer;

  private:
    rtl::FormatSettingsGuard guard_;
};
