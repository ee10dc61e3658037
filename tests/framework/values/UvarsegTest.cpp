/*
 * Exercises TVarSegment, an ordered list of named and typed values. Entries are added with cmdVar,
 * cmdConst or the cmdCreate calls, found by index or by name without regard to case, and renamed
 * or retyped with the cmdDefine calls. Names need not be unique, so it matters from which end a
 * call searches. Failed calls must leave the list as it was.
 */
#include "framework/ValueSupport.h"

#include "platform/rtl/Exceptions.h"

namespace {

using Segments = ProgramSettings;

}  // namespace

TEST_F(Segments, NamesAreSearchedFromTheEndButWrittenIntoTheFirst) {
    TVarSegment s;
    // Two entries whose names differ just in case. The lookup gives the later one, index 1, while
    // cmdCreateString fills index 0, so reading the name straight after writing it gives the empty
    // text.
    s.cmdVar("X", typString);
    s.cmdVar("x", typString);
    EXPECT_EQ(s.cmdVarIndexByName("X"), 1);
    s.cmdCreateString("X", "first");
    EXPECT_EQ(entriesOf(s), (QStringList{"X=first", "x="}));
    EXPECT_EQ(s.cmdVarByName("x")->RAsString(), "");
    s.cmdCreateString("Y", "new");  // a new string entry
    s.cmdCreateInteger("Z", 3);
    EXPECT_EQ(s.cmdVarByName("y")->VarType(), typString);
    EXPECT_EQ(s.cmdVarByName("Z")->VarType(), typInteger);
    EXPECT_EQ(s.cmdVarIndexByName("nobody"), -1);
    s.cmdVar("Ёж", typInteger);
    // Case is ignored for Cyrillic names as well. The index is 4 because X, x, Y and Z take 0 to
    // 3.
    EXPECT_EQ(s.cmdVarIndexByName("ёЖ"), 4);
}

TEST_F(Segments, WritesConvertToTheEntrysType) {
    TVarSegment s;
    s.cmdVar("N", typInteger);
    s.cmdCreateString("n", "12");
    EXPECT_EQ(s.cmdVarByName("N")->RAsInteger(), 12);
    EXPECT_THROW(s.cmdCreateString("N", "abc"), rtl::ConvertError);
    EXPECT_EQ(s.cmdVarByName("N")->RAsInteger(), 12);
    // The value is converted before the entry is added, so the error leaves the count at 1.
    EXPECT_THROW(s.cmdConst("C", typInteger, str("abc")), rtl::ConvertError);
    EXPECT_EQ(s.cmdSizeOfVarSegment(), 1);  // nothing added
    s.cmdConst("C", typFloat, str("2.5"));
    EXPECT_EQ(s.cmdVarByName("C")->RAsFloat(), 2.5);

    s.cmdDefineVarByName("N", "Text", typString);  // keeps the number as text
    EXPECT_EQ(entriesOf(s), (QStringList{"Text=12", "C=2.5"}));
    // Renaming and converting happen together, and the entry keeps its place: C with 2.5 becomes
    // Whole with 2.
    s.cmdDefineVarByIndex(1, "Whole", typInteger);
    EXPECT_EQ(entriesOf(s), (QStringList{"Text=12", "Whole=2"}));
}

TEST_F(Segments, BadIndexesAndNamesAreErrorsThatChangeNothing) {
    TVarSegment s;
    s.cmdVar("A", typInteger);
    // Calls that drop, define or name an entry report the bad index. An unknown name is looked up
    // first and gives -1, which is why -1 appears in the messages for B.
    const char* listError = "List index out of bounds (%1)";
    const struct {
        std::function<void()> step;
        QString message;
    } cases[] = {
        {[&] { s.cmdVarByIndex(1); }, "Переменная отсутствует в сегменте"},
        {[&] { s.cmdVarByIndex(-1); }, "Переменная отсутствует в сегменте"},
        {[&] { s.cmdVarByName("B"); }, "Переменная отсутствует в сегменте"},
        {[&] { s.cmdDropVarByIndex(1); }, QString(listError).arg(1)},
        {[&] { s.cmdDropVarByName("B"); }, QString(listError).arg(-1)},
        {[&] { s.cmdVarNameByIndex(5); }, QString(listError).arg(5)},
        {[&] { s.cmdDefineVarByIndex(-2, "C", typString); }, QString(listError).arg(-2)},
        {[&] { s.cmdDefineVarByName("B", "C", typString); }, QString(listError).arg(-1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf(c.step), c.message);
    // Checked after the whole table, so a change made by any of the failed steps would show here.
    EXPECT_EQ(entriesOf(s), QStringList{"A=0"});
    EXPECT_EQ(s.cmdVarByName("a")->VarType(), typInteger);

    s.cmdDropVarByName("a");
    EXPECT_EQ(s.cmdSizeOfVarSegment(), 0);
    s.cmdClearVarSegment();  // an empty segment: nothing to do
    EXPECT_EQ(s.cmdSizeOfVarSegment(), 0);
}
