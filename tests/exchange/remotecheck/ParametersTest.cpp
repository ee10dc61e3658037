/*
 * Checks the named values that make up a packet's parameters and the run's environment, and the
 * condition that records a failure. The list compares names without case when adding but with case
 * when searching, so a value stays reachable only under the spelling that was added first. A
 * parameter holds its value as bytes and converts it on reading.
 */
#include "exchange/remotecheck/Condition.h"
#include "exchange/remotecheck/Parameters.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Parameters, ANameAddedAgainInOtherCaseReplacesTheValueInItsFirstPlace) {
    TParameters list;
    EXPECT_TRUE(list.Add(QStringLiteral("decl"), QStringLiteral("1")));
    list.Add(QStringLiteral("Ddecl"), QStringLiteral("x"));
    // The result is true for a replacement as well, so it cannot tell a new name from a known one.
    EXPECT_TRUE(list.Add(QStringLiteral("Decl"), QStringLiteral("2")));
    EXPECT_EQ(list.Names(), QStringList({"decl", "Ddecl"}));
    // The second spelling replaced the value but not the name, so searching for it finds nothing.
    EXPECT_EQ(list.Find(QStringLiteral("Decl")), nullptr);
    EXPECT_FALSE(list.Exists(QStringLiteral("Decl")));
    ASSERT_NE(list.Find(QStringLiteral("decl")), nullptr);
    EXPECT_EQ(list.Find(QStringLiteral("decl"))->AsText(), QStringLiteral("2"));
    EXPECT_EQ(list.Text(QStringLiteral("missing")), QString());
    list.Add(QStringLiteral("Примечание"), QStringLiteral("1"));
    // Case is folded for Cyrillic letters too, not just for ASCII.
    list.Add(QStringLiteral("ПРИМЕЧАНИЕ"), QStringLiteral("2"));
    EXPECT_EQ(list.Names(), QStringList({"decl", "Ddecl", "Примечание"}));
    EXPECT_EQ(list.Text(QStringLiteral("Примечание")), QStringLiteral("2"));
}

TEST(Parameters, NamesWithPrefixInAddingOrderIncludeThePrefixItself) {
    TParameters list;
    for (const char* name : {"DdeclDate", "Imethod", "Ddecl", "ddeclLower", "DdeclArchNum"})
        list.Add(QString::fromLatin1(name), QString());
    // The prefix is matched with its case, which leaves out "ddeclLower".
    EXPECT_EQ(list.NamesWithPrefix(QStringLiteral("Ddecl")),
              QStringList({"DdeclDate", "Ddecl", "DdeclArchNum"}));
}

TEST(Parameters, AParameterWithoutANameIsNotAdded) {
    TParameters list;
    EXPECT_FALSE(list.Add(std::make_unique<TParam>(QString(), QStringLiteral("v"))));
    EXPECT_EQ(list.Count(), 0);
}

TEST(Param, ReadsItsValueAsTextNumberAndFlag) {
    struct Case {
        const char* value;
        bool flag;
    };
    // Of these values only the exact text "0" is false. The flag is not read as a number: "00" is
    // true, and so is an empty value.
    for (const Case& c :
         {Case{"1", true}, Case{"yes", true}, Case{"", true}, Case{"0", false}, Case{"00", true}})
        EXPECT_EQ(TParam(QStringLiteral("f"), QString::fromLatin1(c.value)).AsBoolean(), c.flag) << c.value;
    EXPECT_EQ(TParam(QStringLiteral("n"), QStringLiteral("8080")).AsInteger(), 8080);
    // Trailing letters make the conversion throw; the leading 12 is not used.
    EXPECT_THROW(TParam(QStringLiteral("n"), QStringLiteral("12a")).AsInteger(), rtl::ConvertError);
    const TParam text(QStringLiteral("t"), QStringLiteral("Привет"));
    EXPECT_EQ(text.Size(), 6);
    EXPECT_EQ(text.AsText(), QStringLiteral("Привет"));
    // The parameter writes its own line only. The separator after it comes from the package.
    EXPECT_EQ(TParam(QStringLiteral("e"), QString()).WireForm(), QByteArray("e{0}=\r\n"));
}

TEST(Param, TakesAHandedOverStreamWithoutCopying) {
    QByteArray bytes(1 << 16, '\0');
    bytes[5] = '\r';
    // The pointer is taken after the last write, because writing to a QByteArray may move its
    // data. Equal pointers below prove that the buffer was moved and not copied.
    const char* data = bytes.constData();
    const TParam param(QStringLiteral("Ddecl"), std::move(bytes));
    EXPECT_EQ(param.Stream().constData(), data);
    EXPECT_EQ(param.Size(), 1 << 16);
}

// Clear() resets kind and text, but the critical flag outlives it, so IsCritical() means a current
// failure only together with IsSet().
TEST(Condition, ClearKeepsTheCriticalFlag) {
    TCondition c;
    EXPECT_FALSE(c.IsSet());
    c.Set(3, QStringLiteral("text"), true);
    EXPECT_EQ(c.Kind(), 3);
    EXPECT_EQ(c.Text(), QStringLiteral("text"));
    EXPECT_TRUE(c.IsSet());
    EXPECT_TRUE(c.IsCritical());
    c.Clear();
    EXPECT_EQ(c.Kind(), 0);
    EXPECT_FALSE(c.IsSet());
    EXPECT_EQ(c.Text(), QString());
    EXPECT_TRUE(c.IsCritical());
}
