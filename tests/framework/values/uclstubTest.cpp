/*
 * Runs commands on class stubs and drivers against a stack frame of arguments. RunStubCommand
 * hands the frame to the stub's RunName as parameters and gives the returned parameter back as a
 * TVarValue the caller owns, or null for no value. A driver instead reads its arguments from the
 * stack itself through Param. The tests also cover creation by registered name, the size limit on
 * texts, errors raised inside a command and base classes that implement nothing.
 */
#include "framework/ValueSupport.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Udriver.h"
#include "framework/values/Uvarstck.h"
#include "framework/values/uclstub.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

// Each command name leads down one path: an argument returned, the argument count, a result over
// the size limit, an exception, and null for every other name.
class TTestStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TTestStub() = default;

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override {
        if (CompareNames(name, "Echo")) {
            // The value is freed when this branch returns, so the parameter made from it must not
            // depend on it.
            const std::unique_ptr<TVarValue> v = GetVarValue(&params, 0);
            return VarValueToParam(v.get());
        }
        if (CompareNames(name, "Count")) {
            const TVarValue n = integer(params.Count);
            return VarValueToParam(&n);
        }
        if (CompareNames(name, "Long")) {
            const TVarValue v = str(QString(70000, u'a'));
            return VarValueToParam(&v);
        }
        if (CompareNames(name, "Fail"))
            throw rtl::Exception("Отказ");
        return nullptr;
    }
};

// A stub class that leaves RunName to its base.
class TSilentStub : public TQorClassStub {
    Q_OBJECT
};

// Registers the class during static initialisation, before any test runs; createStub finds
// TTestStub through it.
const vcl::ClassRegistration<TTestStub> registration;

// Ownership moves to the result only if the object really is a stub. Otherwise the first pointer
// keeps it and frees it, and the caller gets null.
std::unique_ptr<TQorClassStub> createStub(const QString& className) {
    std::unique_ptr<QObject> made = vcl::createClass(className);
    auto* stub = qobject_cast<TQorClassStub*>(made.get());
    if (stub)
        made.release();
    return std::unique_ptr<TQorClassStub>(stub);
}

// A frame holding the arguments.
void frame(TVarStack& stack, const QList<TVarValue>& args) {
    // Opens a new segment first; the arguments are then pushed in order, so index 0 is the first
    // of them.
    stack.cmdEnter();
    for (const TVarValue& a : args)
        stack.cmdPush(a.VarType(), a);
}

class TEchoDriver : public TDSDriver {
  protected:
    std::unique_ptr<TVarValue> RunName(const QString& name) override {
        auto v = std::make_unique<TVarValue>(typString);
        v->WAsString(name + ":" + Param(1)->RAsString());
        return v;
    }
};

using StubCalls = ProgramSettings;

}  // namespace

TEST_F(StubCalls, AStubMadeByItsRegisteredNameAnswersCommands) {
    const std::unique_ptr<TQorClassStub> stub = createStub("ttestSTUB");
    ASSERT_NE(stub, nullptr);
    EXPECT_NE(createStub("TQorClassStub"), nullptr);  // the base is registered too
    TVarStack stack;
    frame(stack, {str("abc"), integer(2)});

    EXPECT_EQ(RunStubCommand(*stub, "Nothing", stack), nullptr);  // no value
    const std::unique_ptr<TVarValue> echo = RunStubCommand(*stub, "echo", stack);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->RAsString(), "abc");
    // The second call frees the first result; the sanitizer build sees a leak or a double free.
    EXPECT_EQ(RunStubCommand(*stub, "Count", stack)->RAsInteger(), 2);
    EXPECT_EQ(RunStubCommand(*stub, "Count", stack)->RAsInteger(), 2);

    // The block is freed when the stub raises, and the error reaches the caller.
    EXPECT_EQ(messageOf([&] { RunStubCommand(*stub, "Fail", stack); }), "Отказ");
    // Running commands, even one that raises, takes nothing off the caller's frame.
    EXPECT_EQ(stack.cmdParamCount(), 2);
}

// 65535 is the first length refused, at one byte for each 'a'. The limit holds in both directions,
// with its own message for arguments and for results.
TEST_F(StubCalls, TextsOver65534BytesAreRefusedNamingTheCommand) {
    const std::unique_ptr<TQorClassStub> stub = createStub("TTestStub");
    TVarStack stack;
    frame(stack, {str(QString(65535, u'a'))});
    EXPECT_EQ(messageOf([&] { RunStubCommand(*stub, "Echo", stack); }),
              "Параметр команды \"Echo\" длиннее 65534 байт");
    EXPECT_EQ(messageOf([&] { RunStubCommand(*stub, "Long", TVarStack()); }),
              "Результат команды \"Long\" длиннее 65534 байт");
}

TEST_F(StubCalls, EventsRunOnlyWhenAHandlerIsSet) {
    TTestStub stub;
    stub.RunEvent("Ignored()");  // nothing to run it
    QString ran;
    stub.OnRunEvent = [&](const QString& event) {
        ran = event;
        return std::unique_ptr<TVarValue>();
    };
    stub.RunEvent("OnClick()");
    EXPECT_EQ(ran, "OnClick()");
}

// The base RunName raises an error when called and is not pure virtual, which is why the base stub
// can be created and registered by itself.
TEST_F(StubCalls, OperationsLeftToTheBaseAreAbstractCalls) {
    TSilentStub stub;
    TVarStack stack;
    EXPECT_THROW(RunStubCommand(stub, "Any", stack), rtl::AbstractError);
    TDSDriver driver;
    EXPECT_THROW(driver.Run("Any", stack), rtl::AbstractError);
}

TEST_F(StubCalls, ADriverRunKeepsTheStackAndReadsTheFrame) {
    TEchoDriver driver;
    // Before its first run a driver has no stack to read from.
    EXPECT_EQ(messageOf([&] { driver.Param(0); }), "Переменная отсутствует в сегменте");
    TVarStack stack;
    // Lies below the frame, to show that Param counts from the frame's start and not from the
    // bottom of the stack.
    stack.PushString("outside");
    frame(stack, {str("a"), str("b")});
    const std::unique_ptr<TVarValue> v = driver.Run("Show", stack);
    EXPECT_EQ(v->RAsString(), "Show:b");
    // The driver still points at the caller's stack after the run, so that stack must outlive any
    // later use of Param.
    EXPECT_EQ(driver.Stack, &stack);
    EXPECT_EQ(driver.Param(0)->RAsString(), "a");
}

#include "uclstubTest.moc"
