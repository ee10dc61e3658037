// The expression engine's evaluation stack: a variable segment whose last entry is the top. Operands are
// pushed as "VAR" and a running number, operators combine the two top entries (the lower one keeps its
// type and takes the result), and a call opens a frame: a marker "ENTER" and a number holding the outer
// Base, then the call's parameters and locals from Base on. The counters run for the stack's life.
// Scripts reach every entry by its global index, markers too, so the frames never rest on what entries
// hold or where they lie: the outer bases are kept apart from the markers, and no pop or drop reaches
// below the current frame.
#pragma once

#include "framework/values/Uvarseg.h"

#include <vector>

class TVarStack : public TVarSegment {
  public:
    // A copy of the value in the type, under the next "VAR" name; a conversion error pushes nothing.
    TVarValue* cmdPush(TVarType type, const TVarValue& value);
    void PushBoolean(bool flag);
    void PushInteger(int32_t value);
    void PushString(const QString& text);
    // "Стэк пуст" on an empty stack or frame.
    void cmdPop();
    // An entry below the current frame is the list's index error: its place holds the frames above.
    void cmdDropVarByIndex(int index) override;

    // "Переменная отсутствует в сегменте" on an empty stack.
    TVarValue* cmdTopValue() const;
    QString cmdTopName() const;
    int cmdTopIndex() const { return cmdSizeOfVarSegment() - 1; }
    int cmdBase() const { return Base_; }

    void cmdEnter();
    // Drops the frame's entries, then the marker, restoring the outer Base; outside a frame it empties
    // the stack.
    void cmdExit();
    // Parameter n (from 0) of the current frame; "Переменная отсутствует в сегменте" beyond it.
    TVarValue* cmdParam(int n) const;
    int cmdParamCount() const { return cmdTopIndex() - Base_ + 1; }

    // The entry below the top takes the result with the top as the other operand, then the top is
    // popped. Fewer than two entries: "Переменная отсутствует в сегменте"; a failing step changes
    // nothing.
    void cmdCompare(const QString& op);
    void cmdAdd();
    void cmdSub();
    void cmdMul();
    void cmdDiv();

    int PushCount() const { return PushCount_; }
    int PopCount() const { return PopCount_; }
    int EnterCount() const { return EnterCount_; }
    int ExitCount() const { return ExitCount_; }

  private:
    void combine(void (TVarValue::*operation)(const TVarValue&));

    int Base_ = 0;
    std::vector<int> outerBases_;
    int PushCount_ = 0;
    int PopCount_ = 0;
    int EnterCount_ = 0;
    int ExitCount_ = 0;
};
