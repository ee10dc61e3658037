/*
 * Exercises TVarStack, a stack of named values built on the segment's entries. Operators take the
 * two top entries and leave one result, whose type is that of the lower operand. cmdEnter opens a
 * frame for arguments and cmdExit drops it, restoring the outer base. Counters of pushes, pops,
 * enters and exits run on through the stack's life, and new entries get their names from them.
 */
#include "framework/ValueSupport.h"

#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

namespace {

using Stacks = ProgramSettings;

}  // namespace

TEST_F(Stacks, TheLowerEntrysTypeDecidesTheOperation) {
    // The top operand is converted to the lower one's type first. So 2 and "3" add up to 5, but
    // "2" and 3 join to "23"; as texts "12" is less than "3", as numbers 12 is not less than 3.
    const struct {
        TVarValue lower;
        TVarValue top;
        std::function<void(TVarStack&)> step;
        TVarType type;
        const char* text;
    } cases[] = {
        {integer(2), str("3"), [](TVarStack& s) { s.cmdAdd(); }, typInteger, "5"},
        {str("2"), integer(3), [](TVarStack& s) { s.cmdAdd(); }, typString, "23"},
        {integer(7), integer(2), [](TVarStack& s) { s.cmdSub(); }, typInteger, "5"},
        {flt(1.5), integer(2), [](TVarStack& s) { s.cmdMul(); }, typFloat, "3"},
        {integer(7), integer(2), [](TVarStack& s) { s.cmdDiv(); }, typInteger, "3"},
        // The parser's comparisons rest on this: the texts "12" and "3".
        {str("12"), integer(3), [](TVarStack& s) { s.cmdCompare("<"); }, typString, "1"},
        {integer(12), str("3"), [](TVarStack& s) { s.cmdCompare("<"); }, typInteger, "0"},
    };
    for (const auto& c : cases) {
        TVarStack s;
        s.cmdPush(c.lower.VarType(), c.lower);
        s.cmdPush(c.top.VarType(), c.top);
        c.step(s);
        ASSERT_EQ(s.cmdSizeOfVarSegment(), 1) << c.text;
        EXPECT_EQ(s.cmdTopValue()->VarType(), c.type) << c.text;
        EXPECT_EQ(s.cmdTopValue()->RAsString(), c.text);
        // One pop for two operands: the result stays in the lower entry instead of being pushed
        // anew.
        EXPECT_EQ(s.PopCount(), 1);
    }
}

TEST_F(Stacks, PushedEntriesAreNamedByTheRunningCount) {
    TVarStack s;
    for (int i = 0; i < 3; ++i)
        s.PushInteger(i);
    EXPECT_EQ(s.cmdVarIndexByName("VAR1"), 0);  // ordinary names to a lookup
    for (int i = 0; i < 3; ++i)
        s.cmdPop();
    // The name comes from the number of pushes so far, not from the depth. After three pushes and
    // three pops this is the fourth push, hence VAR4.
    s.PushString("x");
    EXPECT_EQ(s.cmdTopName(), "VAR4");
    s.PushBoolean(true);
    EXPECT_EQ(entriesOf(s), (QStringList{"VAR4=x", "VAR5=1"}));
    EXPECT_EQ(s.PushCount(), 5);
    EXPECT_EQ(s.PopCount(), 3);

    // A copy in the given type: the caller keeps its value, and a conversion error pushes nothing.
    TVarValue twelve = str("12");
    // The call returns the pushed entry, so writing 13 through it changes the stack but not the
    // caller's value.
    s.cmdPush(typInteger, twelve)->WAsInteger(13);
    EXPECT_EQ(twelve.RAsString(), "12");
    EXPECT_THROW(s.cmdPush(typInteger, str("abc")), rtl::ConvertError);
    EXPECT_EQ(entriesOf(s), (QStringList{"VAR4=x", "VAR5=1", "VAR6=13"}));
}

TEST_F(Stacks, FramesHoldTheOuterBase) {
    TVarStack s;
    // Pushes an entry holding the outer base, here 0, and moves the base just above it, to 1. This
    // entry does not use up a VAR number, as the next push is still VAR1.
    s.cmdEnter();
    EXPECT_EQ(entriesOf(s), QStringList{"ENTER1=0"});
    EXPECT_EQ(s.cmdBase(), 1);
    s.PushString("a");
    s.PushString("b");
    EXPECT_EQ(s.cmdParamCount(), 2);
    EXPECT_EQ(s.cmdParam(1)->RAsString(), "b");

    s.cmdEnter();  // nested
    // Indexes 0 to 2 hold ENTER1, a and b, and index 3 the new frame entry, so the base is 4.
    EXPECT_EQ(s.cmdBase(), 4);
    EXPECT_EQ(s.cmdParamCount(), 0);
    s.PushInteger(9);
    EXPECT_EQ(s.cmdParam(0)->RAsInteger(), 9);
    // The limit is the current frame: a and b still lie below on the stack but are no arguments
    // here.
    EXPECT_EQ(messageOf([&] { s.cmdParam(1); }), "Переменная отсутствует в сегменте");
    EXPECT_EQ(messageOf([&] { s.cmdParam(-1); }), "Переменная отсутствует в сегменте");
    // Removes the 9 and the frame entry, and takes the base 1 back from that entry.
    s.cmdExit();
    EXPECT_EQ(s.cmdBase(), 1);
    EXPECT_EQ(entriesOf(s), (QStringList{"ENTER1=0", "VAR1=a", "VAR2=b"}));

    s.cmdExit();
    EXPECT_EQ(s.cmdBase(), 0);
    EXPECT_EQ(s.cmdSizeOfVarSegment(), 0);
    EXPECT_EQ(s.EnterCount(), 2);
    EXPECT_EQ(s.ExitCount(), 2);

    s.PushInteger(1);
    s.PushInteger(2);
    s.cmdExit();  // outside a frame: everything goes
    EXPECT_EQ(s.cmdSizeOfVarSegment(), 0);
    EXPECT_EQ(s.cmdBase(), 0);
}

TEST_F(Stacks, EmptyAndShortStacksAreErrorsThatChangeNothing) {
    TVarStack s;
    EXPECT_EQ(messageOf([&] { s.cmdPop(); }), "Стэк пуст");
    EXPECT_EQ(messageOf([&] { s.cmdTopValue(); }), "Переменная отсутствует в сегменте");
    EXPECT_EQ(messageOf([&] { s.cmdTopName(); }), "Переменная отсутствует в сегменте");
    // Unlike the other calls on an empty stack, this one raises no error, and -1 means empty.
    EXPECT_EQ(s.cmdTopIndex(), -1);
    // With a single entry there is no lower operand, so the operators must fail without popping
    // it.
    s.PushInteger(1);
    for (const auto& step :
         std::vector<std::function<void()>>{[&] { s.cmdAdd(); }, [&] { s.cmdCompare("="); }})
        EXPECT_EQ(messageOf(step), "Переменная отсутствует в сегменте");

    s.PushString("abc");
    // The top value "abc" cannot become an integer; both operands have to stay for the next
    // checks.
    EXPECT_THROW(s.cmdAdd(), rtl::ConvertError);
    EXPECT_EQ(messageOf([&] { s.cmdCompare("=="); }), "Неизвестный оператор сравнения \"==\"");
    EXPECT_EQ(entriesOf(s), (QStringList{"VAR1=1", "VAR2=abc"}));
    s.cmdPop();
    s.PushInteger(0);
    EXPECT_THROW(s.cmdDiv(), rtl::DivByZeroError);
    // Division by zero also keeps both operands. The name VAR3 and the single pop, made by cmdPop
    // itself, show that the failed operators counted nothing.
    EXPECT_EQ(entriesOf(s), (QStringList{"VAR1=1", "VAR3=0"}));
    EXPECT_EQ(s.PopCount(), 1);
}
