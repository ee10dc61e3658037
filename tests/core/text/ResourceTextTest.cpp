/*
 * Checks the lookup of message texts by number, where an unknown number answers an empty text
 * instead of raising an error.
 */
#include "core/text/ResourceText.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

TEST(ResourceText, KnownTextsAndEmptyForUnknownIds) {
    EXPECT_EQ(ResourceText(10056), "Диск защищен от записи!");
    EXPECT_EQ(ResourceText(9100), "Данное преобразование документов не поддерживается.");
    // A stored single blank is still a known text, which HasResourceText tells apart from the
    // missing 10560.
    EXPECT_EQ(ResourceText(10551), " ");
    EXPECT_EQ(ResourceText(10552), "                                О П И С Ь");
    EXPECT_EQ(ResourceText(65330), "Ошибка");
    EXPECT_TRUE(ResourceText(61442).indexOf("%s") > 0);
    EXPECT_EQ(ResourceText(10560), "");
    EXPECT_FALSE(HasResourceText(10560));
    EXPECT_TRUE(HasResourceText(10551));
    EXPECT_EQ(ResourceText(0), "");
    EXPECT_EQ(ResourceText(99999), "");
}
