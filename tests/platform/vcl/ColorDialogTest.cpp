/*
 * Answers queued before the calls stand in for the user, so vcl::ColorDialog returns at once and
 * its result, the colour and the recorded prompts can be compared.
 */
#include "platform/vcl/ColorDialog.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(ColorDialog, TheUserTypesAColourOrCancels) {
    vcl::ScriptedDialogs user;
    user.type("#102030").type("#FFFFFF", "Отмена");
    vcl::Color color = vcl::rgb(0, 0, 0x50);
    ASSERT_TRUE(vcl::ColorDialog(color, nullptr, "Цвет"));
    EXPECT_EQ(color, vcl::rgb(0x10, 0x20, 0x30));
    EXPECT_FALSE(vcl::ColorDialog(color));
    EXPECT_EQ(color, vcl::rgb(0x10, 0x20, 0x30));
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].sort, "color");
    EXPECT_EQ(user.asked()[0].title, "Цвет");
    // The third argument of rgb is blue, so 0x50 there reads #000050 in the prompt.
    EXPECT_EQ(user.asked()[0].text, "#000050");
    EXPECT_EQ(user.asked()[1].text, "#102030");
}

TEST(ColorDialog, ASystemColourShowsAsItsTableValue) {
    vcl::ScriptedDialogs user;
    user.press("OK");
    vcl::Color color = vcl::clWindow;
    ASSERT_TRUE(vcl::ColorDialog(color));
    EXPECT_EQ(color, vcl::colorToRGB(vcl::clWindow));
}
