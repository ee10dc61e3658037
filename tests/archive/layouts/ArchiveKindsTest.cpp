/*
 * Pins down the tables that tie a document kind to its card layout group, its goods grid and its
 * linked kinds, and the two functions that add kinds to a titled list. Kinds are multiples of 7
 * from 0 to 210. The first test compares each kind with a full table, and the second grows one
 * list step by step, so its calls depend on their order.
 */
#include "archive/layouts/ArchiveKinds.h"

#include "core/base/DocKinds.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ArchiveKinds, LayoutGroupGoodsGridAndLinkedKindsOfEveryKind) {
    const struct {
        int kind, group;
        bool goods;
        QList<int> linked;
    } cases[] = {
        {0, 1, true, {21, 28}}, {7, 15, true, {}},    {14, 6, true, {0}},   {21, 2, false, {0}},
        {28, 3, false, {0}},    {35, 1, true, {}},    {42, 4, false, {}},   {49, 5, false, {}},
        {56, 5, false, {}},     {63, 9, false, {}},   {70, 10, false, {}},  {77, 0, false, {}},
        {84, 7, false, {}},     {91, 11, false, {}},  {98, 12, false, {}},  {105, 0, false, {}},
        {112, 14, false, {0}},  {119, 0, false, {}},  {126, 16, false, {}}, {133, 16, false, {}},
        {140, 18, false, {}},   {147, 17, false, {}}, {154, 1, true, {}},   {161, 0, false, {}},
        {168, 19, false, {}},   {175, 20, false, {}}, {182, 21, true, {}},  {189, 22, true, {}},
        {196, 1, false, {}},    {203, 23, false, {}}, {210, 24, false, {}},
    };
    // The table needs one row for each kind; a new kind fails here until its row is added.
    ASSERT_EQ(std::size(cases), size_t(DocKindCount));
    for (const auto& c : cases) {
        EXPECT_EQ(CardLayoutIndex(c.kind), c.group) << c.kind;
        EXPECT_EQ(KindHasGoodsGrid(c.kind), c.goods) << c.kind;
        EXPECT_EQ(LinkedDocTypes(uint8_t(c.kind)), c.linked) << c.kind;
        EXPECT_NE(CardLayoutIndex(c.kind), 8) << c.kind;
    }
}

TEST(ArchiveKinds, KindsAreAddedInRisingOrderUnderTheirTitles) {
    TKindList list{{u"Все"_s, -1}};
    // The answer is the index of the first added entry, 1 after "Все". The kinds come out sorted
    // as 0, 21, 28, while 300 and -7 are dropped.
    EXPECT_EQ(AddKindsToList(list, {28, 0, 300, 21, -7}), 1);
    EXPECT_EQ(list, (TKindList{{u"Все"_s, -1}, {u"ГТД"_s, 0}, {u"ДТС1"_s, 21}, {u"ДТС2"_s, 28}}));
    EXPECT_EQ(AddKindsToList(list, {}), -1);
    // Kind 112 links to kind 0, which is appended at index 4 although the list already holds it:
    // duplicates are kept.
    EXPECT_EQ(AddLinkedKinds(list, 112), 4);
    EXPECT_EQ(list.last(), (QPair<QString, int>{u"ГТД"_s, 0}));
    // A kind without linked kinds adds nothing and answers 0.
    EXPECT_EQ(AddLinkedKinds(list, 7), 0);
    EXPECT_EQ(list.size(), 5);
}

}  // namespace
