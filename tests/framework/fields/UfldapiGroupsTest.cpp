/*
 * Checks that deleting, ungrouping and changing membership keep the two ends of a group link in
 * step: the Slaves list of the master and the Master property of each member. The pages include
 * nested groups, members placed before their master and groups that contain themselves. Field
 * names are matched without regard to case throughout.
 */
#include "framework/fields/Ufldapi.h"

#include "FieldSupport.h"

#include <gtest/gtest.h>

using namespace fieldsupport;
using namespace qor;

TEST(FieldGroups, DeletingAMasterWithoutMembersFreesThemOnThePage) {
    auto doc = makeDoc({{"M", {Slaves({"A", "B"})}}, {"A", {Master("M")}}, {"B", {Master("M")}}, {"C", {}}});
    // With false only the master goes; its members stay but lose Master, which would otherwise
    // name a deleted field.
    cmdDeleteFld(*doc, "m", false);
    EXPECT_EQ(namesOf(*doc), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(has(*doc, "A", "Master"));
    EXPECT_FALSE(has(*doc, "B", "Master"));
}

TEST(FieldGroups, DeletingWithMembersTakesExactlyTheMasterAndItsMembers) {
    // A member and a member's member stand before the master.
    auto doc = makeDoc({{"A", {Master("M"), Slaves({"A1"})}},
                        {"X", {}},
                        {"A1", {Master("A")}},
                        {"M", {Slaves({"A", "B"})}},
                        {"B", {Master("M")}},
                        {"Y", {}}});
    // X and Y stand between and after the group's fields, so a walk that lost its place while
    // removing would show up in the names left.
    cmdDeleteFld(*doc, "M", true);
    EXPECT_EQ(namesOf(*doc), QStringList({"X", "Y"}));
    cmdDeleteFld(*doc, "missing", true);
    EXPECT_EQ(namesOf(*doc), QStringList({"X", "Y"}));
}

TEST(FieldGroups, UngroupingDissolvesNestedGroupsOnlyWhenDeep) {
    for (bool deep : {false, true}) {
        auto doc =
            makeDoc({{"M", {Slaves({"A"})}}, {"A", {Master("M"), Slaves({"B"})}}, {"B", {Master("A")}}});
        cmdUngroupFld(*doc, "M", deep);
        EXPECT_FALSE(has(*doc, "M", "Slaves"));
        EXPECT_FALSE(has(*doc, "A", "Master"));
        // A shallow call cuts only the link between M and A, so A goes on leading B; a deep one
        // cuts that link as well. No field is deleted either way.
        EXPECT_EQ(has(*doc, "A", "Slaves"), !deep);
        EXPECT_EQ(has(*doc, "B", "Master"), !deep);
        EXPECT_EQ(namesOf(*doc), QStringList({"M", "A", "B"}));
    }
}

TEST(FieldGroups, UngroupingThePageDropsTheGroupLayoutEverywhere) {
    auto doc = makeDoc({{"M", {Slaves({"A"}), {"StretchHeight", integer(1)}, {"Left", integer(3)}}},
                        {"A", {Master("M"), {"StretchWidth", integer(1)}}}});
    // The stretch properties go together with the links, while an ordinary position such as Left
    // is kept.
    cmdUngroupDoc(*doc);
    for (const char* fld : {"M", "A"})
        for (const char* prop : {"Master", "Slaves", "StretchHeight", "StretchWidth"})
            EXPECT_FALSE(has(*doc, fld, prop)) << fld << "." << prop;
    EXPECT_EQ(text(*doc, "M", "Left"), "3");
}

TEST(FieldGroups, MembersAreListedOnceAndAnEmptiedListGoes) {
    auto doc = makeDoc({{"M", {}}, {"A", {}}, {"B", {}}});
    cmdAddFldToGroup(*doc, "A", "M");
    // The same pair in another case must neither list A a second time nor change the spelling in
    // its Master.
    cmdAddFldToGroup(*doc, "a", "m");
    cmdAddFldToGroup(*doc, "B", "M");
    // If either the field or the master is missing, the call changes nothing, so B keeps M as its
    // master after the next line.
    cmdAddFldToGroup(*doc, "missing", "M");
    cmdAddFldToGroup(*doc, "B", "missing");
    EXPECT_EQ(slaves(*doc, "M"), QStringList({"A", "B"}));
    EXPECT_EQ(text(*doc, "A", "Master"), "M");
    EXPECT_EQ(doc->cmdFPT("M", "Slaves"), typMemo);
    // Only the member is named; its group is found through its Master property.
    cmdSubFldFromGroup(*doc, "a");
    EXPECT_EQ(slaves(*doc, "M"), QStringList({"B"}));
    EXPECT_FALSE(has(*doc, "A", "Master"));
    cmdSubFldFromGroup(*doc, "B");
    // When the last member leaves, the Slaves property itself is removed, not left as an empty
    // list.
    EXPECT_FALSE(has(*doc, "M", "Slaves"));
    EXPECT_FALSE(has(*doc, "B", "Master"));
}

TEST(FieldGroups, GroupsThatListThemselvesAreWalkedOnce) {
    // A lists B and B lists A; S lists itself.
    const auto cyclic = [] {
        // Following Slaves from A leads to B, back to A, and on to S, which leads to itself, so a
        // walk that did not remember visited fields would never end. Each command gets a fresh
        // page because it changes the one it works on.
        return makeDoc({{"A", {Master("B"), Slaves({"B"})}},
                        {"B", {Master("A"), Slaves({"A", "S"})}},
                        {"S", {Master("S"), Slaves({"S"})}},
                        {"Z", {}}});
    };
    auto deleted = cyclic();
    cmdDeleteFld(*deleted, "A", true);
    EXPECT_EQ(namesOf(*deleted), QStringList({"Z"}));

    auto ungrouped = cyclic();
    cmdUngroupFld(*ungrouped, "A", true);
    for (const char* fld : {"A", "B", "S"})
        EXPECT_FALSE(has(*ungrouped, fld, "Slaves")) << fld;
    EXPECT_FALSE(has(*ungrouped, "A", "Master"));

    auto copied = cyclic();
    EXPECT_EQ(cmdCopyFld(*copied, "A", "", true), "A~1");
    EXPECT_EQ(namesOf(*copied), QStringList({"A", "B", "S", "Z", "A~1", "B~1", "S~1"}));
    EXPECT_EQ(slaves(*copied, "A~1"), QStringList({"B~1"}));
    // B also lists A, but the copy of B lists only S~1: the link back to the field where the
    // copying began is not carried over.
    EXPECT_EQ(slaves(*copied, "B~1"), QStringList({"S~1"}));
}
