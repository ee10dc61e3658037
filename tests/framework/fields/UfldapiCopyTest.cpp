/*
 * Checks how fields are copied, merged into another page and reordered. Each test builds a small
 * page, runs one or more commands on it and reads back names, Master and Slaves through the
 * helpers. Master and Slaves are two ends of one link, so the tests look at both sides and also at
 * the source fields, which must keep their links.
 */
#include "framework/fields/Ufldapi.h"

#include "FieldSupport.h"

#include <gtest/gtest.h>

using namespace fieldsupport;
using namespace qor;

TEST(FieldCopy, ACopyOfAMemberJoinsTheSameGroup) {
    auto doc = makeDoc({{"M", {Slaves({"A"})}}, {"A", {Master("M"), {"Left", integer(5)}}}});
    EXPECT_EQ(cmdCopyFld(*doc, "A", "", false), "A~1");
    EXPECT_EQ(slaves(*doc, "M"), QStringList({"A", "A~1"}));
    EXPECT_EQ(text(*doc, "A~1", "Master"), "M");
    EXPECT_EQ(text(*doc, "A~1", "Left"), "5");
}

TEST(FieldCopy, ACopyWithMembersCopiesTheWholeGroupOnceUnderNewNames) {
    // The list names A twice, as "A" and "a"; names match without regard to case, so only one copy
    // of A may come out.
    auto doc = makeDoc({{"M", {Slaves({"A", "B", "a"})}},
                        {"A", {Master("M"), Slaves({"C"})}},
                        {"B", {Master("M")}},
                        {"C", {Master("A")}}});
    EXPECT_EQ(cmdCopyFld(*doc, "M", "", true), "M~1");
    // Copies are appended depth first: A~1 is followed by its own member C~1 before B~1 comes.
    EXPECT_EQ(namesOf(*doc), QStringList({"M", "A", "B", "C", "M~1", "A~1", "C~1", "B~1"}));
    EXPECT_EQ(slaves(*doc, "M~1"), QStringList({"A~1", "B~1"}));
    EXPECT_EQ(slaves(*doc, "A~1"), QStringList({"C~1"}));
    EXPECT_EQ(text(*doc, "A~1", "Master"), "M~1");
    EXPECT_EQ(text(*doc, "B~1", "Master"), "M~1");
    EXPECT_EQ(text(*doc, "C~1", "Master"), "A~1");
    EXPECT_FALSE(has(*doc, "M~1", "Master"));
    EXPECT_EQ(slaves(*doc, "M"), QStringList({"A", "B", "a"}));

    // Without members the copy of a master leads a group of its own, still empty.
    EXPECT_EQ(cmdCopyFld(*doc, "M", "Single", false), "Single");
    // slaves() gives an empty list for a missing property too, so has() is needed to tell an empty
    // group from no group.
    EXPECT_TRUE(has(*doc, "Single", "Slaves"));
    EXPECT_EQ(slaves(*doc, "Single"), QStringList());
}

TEST(FieldCopy, ATakenTargetNameOrAMissingSourceLeavesThePageAsItWas) {
    auto doc = makeDoc({{"M", {Slaves({"A"})}},
                        {"A", {Master("M")}},
                        {"T", {Slaves({"X"}), {"Left", integer(1)}}},
                        {"X", {Master("T")}}});
    const QByteArray before = docsupport::bytesOf(*doc);
    // "t" meets the existing T, so nothing is copied and the requested name comes back as given; a
    // missing source gives an empty name instead.
    EXPECT_EQ(cmdCopyFld(*doc, "M", "t", true), "t");
    EXPECT_EQ(cmdCopyFld(*doc, "missing", "", true), "");
    EXPECT_EQ(docsupport::bytesOf(*doc), before);
}

TEST(FieldMerge, AddingAPageTwiceClonesTakenNamesAndRenamesReferencesAmongTheCopies) {
    auto source = makeDoc({{"M", {Slaves({"A", "Outside"})}},
                           {"A", {Master("M"), {"Left", integer(4)}}},
                           {"B", {Master("Elsewhere")}}});
    qor::TDoc dest;
    cmdAddDoc(*source, dest, nullptr);
    // Nothing is taken on an empty page, so the first merge keeps the names and equals the source.
    EXPECT_EQ(docsupport::difference(dest, *source), "");
    rtl::StringList added;
    added.add("kept");
    cmdAddDoc(*source, dest, &added);
    EXPECT_EQ(added.toStringList(), QStringList({"kept", "M~1", "A~1", "B~1"}));
    EXPECT_EQ(namesOf(dest), QStringList({"M", "A", "B", "M~1", "A~1", "B~1"}));
    // Only references to fields of the added page are renamed: A becomes A~1, while Outside and
    // Elsewhere name no field there and stay as they are.
    EXPECT_EQ(slaves(dest, "M~1"), QStringList({"A~1", "Outside"}));
    EXPECT_EQ(text(dest, "A~1", "Master"), "M~1");
    EXPECT_EQ(text(dest, "A~1", "Left"), "4");
    EXPECT_EQ(text(dest, "B~1", "Master"), "Elsewhere");
    EXPECT_EQ(slaves(dest, "M"), QStringList({"A", "Outside"}));
    EXPECT_EQ(text(dest, "A", "Master"), "M");
}

TEST(FieldOrder, AFieldBroughtToFrontIsDrawnLast) {
    const struct {
        const char* name;
        QStringList order;
    } cases[] = {
        {"b", {"A", "C", "D", "B"}},
        {"A", {"B", "C", "D", "A"}},
        {"D", {"A", "B", "C", "D"}},
        {"missing", {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        auto doc = makeDoc({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}});
        // The pointer is taken before the move, so that the check below proves the same object
        // changed its place rather than being made anew.
        TDocFld* moved = doc->GetDocFld(c.name);
        cmdFldToFront(*doc, c.name);
        EXPECT_EQ(namesOf(*doc), c.order) << c.name;
        if (moved) {
            EXPECT_EQ(doc->GetDocFlds(3), moved) << c.name;
        }
    }
}
