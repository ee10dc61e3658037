#include "framework/render/Ucolor.h"

#include <gtest/gtest.h>

TEST(Ucolor, GetContrastMonoByTheMeanOfRedGreenAndBlue) {
    struct Case {
        vcl::Color color, contrast;
    };
    const Case cases[] = {
        {vcl::rgb(128, 128, 128), vcl::clBlack}, {vcl::rgb(127, 127, 127), vcl::clWhite},
        {vcl::rgb(255, 0, 0), vcl::clWhite},     {vcl::rgb(255, 255, 0), vcl::clBlack},
        {vcl::clWindow, vcl::clBlack},  // white in the colour table, though its code's own bytes are dark
        {vcl::clWindowText, vcl::clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qor::GetContrastMono(c.color), c.contrast) << std::hex << c.color;
}
