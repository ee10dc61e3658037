/*
 * Runs operands and call frames on one segment whose end is the top. An operator writes its result
 * into the entry below the top and then pops the top. cmdEnter and cmdExit work as a pair: Base_
 * is the index of the current frame's first entry, and outerBases_ holds one saved base for each
 * open frame.
 */
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

TVarValue* TVarStack::cmdPush(TVarType type, const TVarValue& value) {
    TVarValue copy(type);
    copy.vLet(value);
    // Counted only after the conversion has succeeded, so a failed push uses up no number. The
    // first entry is VAR1.
    ++PushCount_;
    return append(QStringLiteral("VAR%1").arg(PushCount_), std::move(copy));
}

void TVarStack::PushBoolean(bool flag) {
    PushInteger(flag ? 1 : 0);
}

void TVarStack::PushInteger(int32_t value) {
    TVarValue v(typInteger);
    v.WAsInteger(value);
    cmdPush(typInteger, v);
}

void TVarStack::PushString(const QString& text) {
    TVarValue v(typString);
    v.WAsString(text);
    cmdPush(typString, v);
}

void TVarStack::cmdPop() {
    // Covers both cases: on an empty stack the top index is -1, and in an empty frame the top is
    // the marker at Base_ - 1.
    if (cmdTopIndex() < Base_)
        throw rtl::Exception(QStringLiteral("Стэк пуст"));
    ++PopCount_;
    TVarSegment::cmdDropVarByIndex(cmdTopIndex());
}

// cmdDropVarByName arrives here as well, through the virtual call in the base class.
void TVarStack::cmdDropVarByIndex(int index) {
    if (index >= 0 && index < Base_)
        rtl::throwStringListIndexError(index);
    TVarSegment::cmdDropVarByIndex(index);
}

TVarValue* TVarStack::cmdTopValue() const {
    return cmdVarByIndex(cmdTopIndex());
}

QString TVarStack::cmdTopName() const {
    // Without this check an empty stack would give the list's index error instead.
    if (cmdSizeOfVarSegment() == 0)
        throwNoVariable();
    return cmdVarNameByIndex(cmdTopIndex());
}

void TVarStack::cmdEnter() {
    ++EnterCount_;
    TVarValue marker(typInteger);
    marker.WAsInteger(Base_);
    append(QStringLiteral("ENTER%1").arg(EnterCount_), std::move(marker));
    outerBases_.push_back(Base_);
    // With three entries and Base_ 0, the marker lands at index 3 and Base_ becomes 4, where the
    // first parameter goes.
    Base_ = cmdTopIndex() + 1;
}

void TVarStack::cmdExit() {
    ++ExitCount_;
    while (cmdSizeOfVarSegment() > Base_)
        TVarSegment::cmdDropVarByIndex(cmdTopIndex());
    if (Base_ == 0)
        return;
    // Taken from outerBases_ and not from the marker, whose value a script can change.
    Base_ = outerBases_.back();
    outerBases_.pop_back();
    TVarSegment::cmdDropVarByIndex(cmdTopIndex());  // the marker
}

TVarValue* TVarStack::cmdParam(int n) const {
    // A negative n would reach the marker or the outer frames below Base_.
    if (n < 0)
        throwNoVariable();
    return cmdVarByIndex(Base_ + n);
}

// The operation runs before the pop, so when it throws both operands are still there. Pushing 7
// and then 2 and calling cmdSub leaves 5.
void TVarStack::combine(void (TVarValue::*operation)(const TVarValue&)) {
    if (cmdSizeOfVarSegment() < 2)
        throwNoVariable();
    (cmdVarByIndex(cmdTopIndex() - 1)->*operation)(*cmdTopValue());
    cmdPop();
}

void TVarStack::cmdCompare(const QString& op) {
    if (cmdSizeOfVarSegment() < 2)
        throwNoVariable();
    cmdVarByIndex(cmdTopIndex() - 1)->vCompare(op, *cmdTopValue());
    cmdPop();
}

void TVarStack::cmdAdd() {
    combine(&TVarValue::vAdd);
}
void TVarStack::cmdSub() {
    combine(&TVarValue::vSub);
}
void TVarStack::cmdMul() {
    combine(&TVarValue::vMul);
}
void TVarStack::cmdDiv() {
    combine(&TVarValue::vDiv);
}
