// A data-source segment laid out as the engine lays it out ("Local" on a stack, "Global", "DM", "Lord"),
// and driver commands run as the engine runs them (the arguments in a frame of Local's stack, then Run).
#pragma once

#include "framework/engine/DSSegment.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/FormatSettings.h"

#include "framework/ValueSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A function body's text.
inline std::unique_ptr<TParserSource> source(const QString& text) {
    return std::make_unique<TMemoParserSource>(QString(), text);
}

class EngineSegment : public testing::Test {
  protected:
    EngineSegment() {
        rtl::formatSettings().decimalSeparator = u'.';
        seg.cmdDS("Local", dkStack);
        seg.cmdDS("Global", dkMemory);
        seg.cmdDS("DM", dkDataModule);
        seg.cmdDS("Lord", dkHost);
    }

    TVarStack& local() { return *seg.cmdDSByIndex(0)->Stack(); }

    // The command of the data source's driver with the arguments in a new frame of Local's stack.
    std::unique_ptr<TVarValue> run(const QString& ds, const QString& command,
                                   const std::vector<TVarValue>& args = {}) {
        TVarStack& stack = local();
        stack.cmdEnter();
        for (const TVarValue& a : args)
            stack.cmdPush(a.VarType(), a);
        struct Exit {
            TVarStack& s;
            ~Exit() { s.cmdExit(); }
        } exit{stack};
        return seg.cmdDSByName(ds)->Driver->Run(command, stack);
    }
    QString text(const std::unique_ptr<TVarValue>& v) {
        return v ? v->RAsString() : QStringLiteral("<none>");
    }

    // A memo variable of Global holding the lines.
    TVarValue* memoVar(const QString& name, const QStringList& lines) {
        TVarValue* v = seg.cmdDSByName("Global")->Vars->cmdVar(name, typMemo);
        v->RASMemo()->addStrings(lines);
        return v;
    }
    QStringList lines(const QString& globalName) {
        return seg.cmdVarByGlobalName(globalName)->RASMemo()->toStringList();
    }

    TDSSegment seg;

  private:
    rtl::FormatSettingsGuard guard_;
};
