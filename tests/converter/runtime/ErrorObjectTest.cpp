// Errors of texts, functions and tables reach the one handler as error objects with the codes the
// handler tells them apart by.
#include "RuntimeFixture.h"

#include "platform/xbase/SxIndex.h"
#include "platform/xbase/TableEvalContext.h"
#include "support/ProcessHolder.h"

namespace convtest {
namespace {

using converter::ErrorObject;
using xbase::Value;

class RuntimeErrors : public RuntimeTest {
  protected:
    // A handler that records each error and answers `answer`.
    void answerWith(Value answer) {
        // The answer is copied into the handler, while the errors go to the fixture's list in the
        // order they occur. What the handler returns takes the place of the failed operation.
        rt.setErrorHandler([this, answer](const ErrorObject& e) {
            seen.push_back(e);
            return answer;
        });
    }
    // Descriptions are held in code page 866 and are converted so they can be searched and
    // printed. An index past the recorded errors throws instead of reading beyond the list.
    std::string described(size_t i) const { return win::toUtf8(seen.at(i).description, win::CodePage::Cp866); }

    std::vector<ErrorObject> seen;
};

TEST_F(RuntimeErrors, DivisionByZeroInARuleGivesTheHandlersValue) {
    answerWith(Value::numeric(0));
    // The handler's 0 stands for 1 / 0 only, and the rest of the text still runs: 0 + 5 gives 5.
    EXPECT_EQ(eval("1 / 0 + 5"), "N:5");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].genCode, converter::kGenZeroDiv);
    EXPECT_EQ(seen[0].subSystem, "BASE");
}

TEST_F(RuntimeErrors, DivisionByZeroInAnIndexKeyStaysTheEnginesError) {
    answerWith(Value::numeric(0));
    // The key is compiled against the engine's own area context, not through rt, so the handler
    // set above has no part in it.
    xbase::Expression key = xbase::Expression::compile("1 / 0", &xbase::evalContextOf(xbase::workAreas().current()));
    EXPECT_THROW(key.evaluate(&xbase::evalContextOf(xbase::workAreas().current())), xbase::ExprError);
    // The same division met while building an index comes out as the engine's error type.
    EXPECT_THROW(sx_IndexTag("", "BAD", "G32 / 0", 0, false, ""), xbase::EngineError);
    EXPECT_TRUE(seen.empty());
}

TEST_F(RuntimeErrors, WithoutAHandlerOfItsOwnAnErrorEndsTheRun) {
    try {
        // No handler was set here, so the default one must leave by throwing; returning from this
        // call is the failure.
        eval("1 / 0");
        FAIL() << "the run went on";
    } catch (const converter::RunEnd& end) {
        // The exception carries the error object, so whoever ends the run can still tell what
        // happened.
        EXPECT_EQ(end.error.genCode, converter::kGenZeroDiv);
    }
}

TEST_F(RuntimeErrors, AnUnknownNameOrAClosedAliasIsNamed) {
    answerWith(Value());
    EXPECT_EQ(eval("NOSUCH"), "U");
    EXPECT_EQ(eval("Src1->NOFIELD"), "U");
    EXPECT_EQ(eval("Gone->NAME"), "U");
    // Src2 is closed to test an alias that was valid before, unlike Gone, which never was. Src1 is
    // selected again so that the next text runs in an open area.
    sx_Select(sx_WorkArea("SRC2"));
    sx_Close();
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("Src2->(FIELDGET(1))"), "U");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].genCode, converter::kGenNoVar);
    EXPECT_NE(described(0).find("NOSUCH"), std::string::npos) << described(0);
    EXPECT_EQ(seen[1].genCode, converter::kGenNoVar);
    EXPECT_NE(described(1).find("SRC1->NOFIELD"), std::string::npos) << described(1);
    EXPECT_EQ(seen[2].genCode, converter::kGenNoAlias);
    EXPECT_NE(described(2).find("GONE"), std::string::npos) << described(2);
    EXPECT_EQ(seen[3].genCode, converter::kGenNoAlias);
    EXPECT_NE(described(3).find("SRC2"), std::string::npos) << described(3);
}

TEST_F(RuntimeErrors, AFunctionsErrorIsOneToo) {
    answerWith(Value::numeric(-1));
    EXPECT_EQ(eval("ASIZE(5, 1)"), "N:-1");
    // The array has one element, so subscript 3 is a bound error, while the number given to ASIZE
    // above is an argument error.
    EXPECT_EQ(eval("{1}[3]"), "N:-1");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].genCode, converter::kGenArg);
    EXPECT_EQ(seen[1].genCode, converter::kGenBound);
}

TEST_F(RuntimeErrors, ATableAnotherProgramHoldsExclusivelyIsAnOpenErrorWithTheSharingCode) {
    testsupport::makeDbfTable(file("HELD"), {{"A", 'C', 1}});
    const std::string path = file("HELD");
    // The holder plays the other program and must stay alive until the open below has been tried.
    testsupport::ProcessHolder holder([&] { sx_Use(path, "HELD", xbase::kOpenExclusive, xbase::kDriverCdx); });
    answerWith(Value::boolean(false));
    EXPECT_EQ(open("HELD", xbase::kOpenShared), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].genCode, converter::kGenOpen);
    EXPECT_EQ(seen[0].osCode, converter::kOsSharingViolation);
    EXPECT_EQ(seen[0].operation, "DBUSEAREA");
    EXPECT_NE(seen[0].fileName.find("HELD"), std::string::npos);
}

TEST_F(RuntimeErrors, AnAppendWhileAnotherProgramLocksTheTableIsAnAppendLockError) {
    testsupport::makeDbfTable(file("SHARED"), {{"A", 'C', 1}}, {{"x"}});
    const std::string path = file("SHARED");
    testsupport::ProcessHolder holder([&] {
        sx_Use(path, "LOCKER", xbase::kOpenShared, xbase::kDriverCdx);
        // Without this check a lock that was not obtained would leave the test without the
        // condition it is about.
        if (!sx_Flock())
            throw std::runtime_error("no file lock");
    });
    // Both sides open the table shared, so the open succeeds and only the append runs into the
    // lock.
    ASSERT_GT(open("SHARED", xbase::kOpenShared), 0);
    answerWith(Value::boolean(false));
    EXPECT_FALSE(rt.appendRecord());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].genCode, converter::kGenAppendLock);
}

TEST_F(RuntimeErrors, AQuietTypeTellsTheHandlerNothing) {
    answerWith(Value());
    // The joined letters read U, U and UE: a failing evaluation and an unknown name give U, a text
    // that does not compile gives UE.
    EXPECT_EQ(eval("TYPE(\"1 / 0\") + TYPE(\"NOSUCH\") + TYPE(\"1 +\")"), "C:UUUE");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace convtest
