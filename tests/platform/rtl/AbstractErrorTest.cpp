/*
 * Checks that abstractError raises through the installed handler, or by itself when there is none.
 */
#include "platform/rtl/AbstractError.h"

#include <gtest/gtest.h>

namespace {

const rtl::AbstractClass kShape{"TShape", "UShapes", {{"TShape", 0}}};

void namingHandler(const rtl::AbstractClass& cls) {
    throw rtl::AbstractError(QString::fromLatin1(cls.className) + " " + cls.methods.front().introducedIn);
}

// An empty result would mean that nothing was raised.
QString messageOf(const rtl::AbstractClass& cls) {
    try {
        rtl::abstractError(cls);
    } catch (const rtl::AbstractError& e) {
        return e.message();
    }
    return QString();
}

}  // namespace

TEST(AbstractError, TheInstalledHandlerRaisesOtherwiseTheRunTimes) {
    EXPECT_EQ(messageOf(kShape), "Abstract Error");
    // The setter returns the handler it replaces. Passing null at the end restores the default for
    // later tests.
    EXPECT_EQ(rtl::setAbstractErrorHandler(namingHandler), nullptr);
    EXPECT_EQ(messageOf(kShape), "TShape TShape");
    EXPECT_EQ(rtl::setAbstractErrorHandler(nullptr), &namingHandler);
    EXPECT_EQ(messageOf(kShape), "Abstract Error");
}
