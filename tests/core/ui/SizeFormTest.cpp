/*
 * Checks that the size a form has before it is first shown becomes its lower limit and that the
 * primary screen's size is its upper one.
 */
#include "core/ui/SizeForm.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(SizeForm, CannotShrinkBelowItsDesignSizeAndGrowsToTheScreen) {
    TSizeForm form;
    form.resize(301, 201);
    form.show();
    EXPECT_EQ(form.DesignSize(), QSize(301, 201));
    form.resize(100, 50);
    EXPECT_EQ(form.size(), QSize(301, 201));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    form.resize(screen + QSize(500, 500));
    EXPECT_EQ(form.size(), screen);
    form.resize(350, 250);
    EXPECT_EQ(form.size(), QSize(350, 250));

    form.CenterOnScreen();
    EXPECT_EQ(form.pos(), QPoint(screen.width() / 2 - 175, screen.height() / 2 - 125));
    // The halves are cut to whole pixels separately: 351 / 2 is 175 and 251 / 2 is 125, so the odd
    // size lands where 350 by 250 did. On a screen 800 wide that is 400 - 175 = 225, while (800 -
    // 351) / 2 would give 224.
    form.resize(351, 251);
    CenterOnScreen(form);
    EXPECT_EQ(form.pos(), QPoint(screen.width() / 2 - 175, screen.height() / 2 - 125));
}

}  // namespace
