/*
 * Checks that IsInsideFolderPath accepts plain relative paths with either slash, and refuses an
 * empty path, a leading slash or drive, a doubled backslash, and dot or double-dot parts.
 */
#include "platform/win/StoredPath.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

TEST(IsInsideFolderPath, RelativePathsOnly) {
    const std::pair<QString, bool> cases[] = {
        {u"PAGE.HTM"_s, true},   {u"SUB\\PAGE.HTM"_s, true}, {u"A/B/C.TXT"_s, true}, {u""_s, false},
        {u"..\\X"_s, false},     {u"A\\..\\X"_s, false},     {u"\\X"_s, false},      {u"/X"_s, false},
        {u"C:\\X"_s, false},     {u"A\\\\X"_s, false},       {u".\\X"_s, false},
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(IsInsideFolderPath(path), inside) << path.toStdString();
}
