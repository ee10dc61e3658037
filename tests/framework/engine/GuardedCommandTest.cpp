#include "framework/engine/GuardedCommand.h"

#include "framework/values/Uvar.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

enum class Fails { Nothing, Preparing, Executing, Finishing };

struct StageCase {
    Fails fails;
    bool rtlError;         // the stage raises the framework's own error, else a standard one
    const char* expected;  // the message, or the result's text when nothing fails
    bool executed;
};

class GuardedCommand : public testing::TestWithParam<StageCase> {};

// Each stage names itself before the command and the message of what failed in it; a failed preparation
// leaves the command unrun.
TEST_P(GuardedCommand, StageErrorsCarryTheStageText) {
    const StageCase& c = GetParam();
    const auto fail = [&] {
        if (c.rtlError)
            throw rtl::Exception(QStringLiteral("нет окна"));
        throw std::runtime_error("no window");
    };
    bool executed = false;
    QString outcome;
    try {
        std::unique_ptr<TPPUParam> result = RunGuardedCommand(
            QStringLiteral("Show"),
            [&] {
                if (c.fails == Fails::Preparing)
                    fail();
            },
            [&] {
                executed = true;
                if (c.fails == Fails::Executing)
                    fail();
                auto value = std::make_unique<TVarValue>(typString);
                // Longer than a parameter record holds: packing it fails.
                value->WAsString(c.fails == Fails::Finishing ? QString(70000, u'x')
                                                             : QStringLiteral("готово"));
                return value;
            });
        outcome = ParamToVarValue(result.get())->RAsString();
    } catch (const rtl::Exception& e) {
        outcome = e.message();
    }
    if (c.fails == Fails::Finishing)
        EXPECT_TRUE(outcome.startsWith(QString::fromUtf8(c.expected))) << outcome.toStdString();
    else
        EXPECT_EQ(outcome, QString::fromUtf8(c.expected));
    EXPECT_EQ(executed, c.executed);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, GuardedCommand,
    testing::Values(StageCase{Fails::Nothing, true, "готово", true},
                    StageCase{Fails::Preparing, true, "Ошибка подготовки команды Show \"нет окна\"", false},
                    StageCase{Fails::Preparing, false, "Ошибка подготовки команды Show \"no window\"", false},
                    StageCase{Fails::Executing, true, "Ошибка выполнения команды Show \"нет окна\"", true},
                    StageCase{Fails::Executing, false, "Ошибка выполнения команды Show \"no window\"", true},
                    StageCase{Fails::Finishing, true, "Ошибка завершения команды Show \"", true}));

// A stub with nothing to take beforehand runs the same stages without one.
TEST(GuardedCommandWithoutPreparing, RunsTheCommand) {
    const std::unique_ptr<TPPUParam> result = RunGuardedCommand(QStringLiteral("Count"), [] {
        auto value = std::make_unique<TVarValue>(typInteger);
        value->WAsInteger(3);
        return value;
    });
    EXPECT_EQ(ParamToVarValue(result.get())->RAsInteger(), 3);
}

}  // namespace
