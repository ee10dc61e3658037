/*
 * Runs CopyViewerMode over a table of commands, check settings and current modes, and compares the
 * mode returned for each row.
 */
#include "exchange/ecopy/CopyViewerMode.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyViewerModeTest, TheCommandAndTheCheckSettingsGiveTheMode) {
    using C = TCopyCheckCommand;
    struct Case {
        C command;
        bool useUK, useKGTD, declaration;
        int current, mode;
    };
    // Local and Remote give 1 and 0 whatever the current mode; with None a single enabled setting
    // decides, otherwise 2 is expected.
    const Case cases[] = {
        {C::Local, true, true, true, 0, 1},  {C::Remote, false, false, false, 1, 0},
        {C::None, false, true, true, 0, 1},  {C::None, true, false, true, 0, 0},
        {C::None, true, true, true, 2, 2},   {C::None, true, true, false, 0, 2},
        {C::None, false, false, true, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyViewerMode(c.command, c.useUK, c.useKGTD, c.declaration, c.current), c.mode)
            << int(c.command) << c.useUK << c.useKGTD << c.declaration << c.current;
}

}  // namespace
