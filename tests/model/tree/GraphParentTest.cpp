/*
 * Checks how a tree node orders, finds, numbers and releases its children, and how texts move
 * between trees. Nodes are created with new under a parent that then owns them, so a root on the
 * stack takes its whole tree with it. Index paths run from an ancestor down to a node and follow
 * the current child order, which the first lookup by name changes. Merging and exchanging need two
 * trees of the same shape, while copying to documents needs a node of the same class at the same
 * path.
 */
#include "model/tree/GraphParent.h"

#include "support/TreeTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "model/tree/GraphMain.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

#include <memory>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A null list gives an empty vector, so a missing path and a path of length zero look alike here;
// a test that must tell them apart compares the pointer with nullptr.
std::vector<int> pathOf(const TIntList* list) {
    std::vector<int> v;
    for (int i = 0; list && i < list->Count(); ++i)
        v.push_back(list->GetItem(i));
    return v;
}

// Reads by index and not by name, because a lookup by name would itself change the order being
// checked.
QStringList childNames(const TGraphParent& node) {
    QStringList names;
    for (int i = 0; i < node.ChildCount(); ++i)
        names << node.Child(i)->Name();
    return names;
}

// A table box of the tests: its rows are its children, listed in reverse order of creation, so a row's
// place among the rows differs from its place among the children.
class ReversedRows : public TGraphParent, public TRowHolder {
  public:
    using TGraphParent::TGraphParent;
    // Positions count from 1 and 0 means no row of this table. With two children, child 0 has
    // position 2 - 0 = 2 and child 1 has position 1.
    int RowPosition(const TGraphParent* row) const override {
        const int i = IndexOfChild(row);
        return i < 0 ? 0 : ChildCount() - i;
    }
    // The inverse of RowPosition: with two children, position 2 leads to Child(0). The range check
    // comes first because Child throws on a bad index.
    TGraphParent* RowAtPosition(int position) const override {
        return position >= 1 && position <= ChildCount() ? Child(ChildCount() - position) : nullptr;
    }
};

TEST(GraphParentTest, GetPath_RootNameThenPointSeparatedNames) {
    TGraphParent root(u"Doc"_s, nullptr);
    auto* box = new TGraphParent(u"GR31"_s, &root);
    auto* v = new TValue(u"tzFV33"_s, box, {u"FV33"_s});
    EXPECT_EQ(root.GetPath(), u"Doc"_s);
    EXPECT_EQ(box->GetPath(), u"Doc.GR31"_s);
    EXPECT_EQ(v->GetPath(), u"Doc.GR31.tzFV33"_s);
    // An unnamed root adds no point.
    TGraphParent unnamed(QString(), nullptr);
    EXPECT_EQ((new TGraphParent(u"A"_s, &unnamed))->GetPath(), u"A"_s);
}

TEST(GraphParentTest, ArchiveIndex_InheritedFromParentOrSetById) {
    TGraphParent root(u"Doc"_s, nullptr);
    EXPECT_EQ(root.GetArchiveIndex(), 0);
    // A node built with a number keeps it, the others take that of the nearest ancestor that has
    // one. So row gets 3 from table3, and leaf gets 5 from inner although table3 lies above both.
    auto* table3 = new TGraphParent(u"Back"_s, 3, &root);
    auto* row = new TGraphParent(u"Row"_s, table3);
    auto* inner = new TGraphParent(u"Inner"_s, 5, row);
    auto* leaf = new TGraphParent(u"Leaf"_s, inner);
    EXPECT_EQ(row->GetArchiveIndex(), 3);
    EXPECT_EQ(inner->GetArchiveIndex(), 5);
    EXPECT_EQ(leaf->GetArchiveIndex(), 5);
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.Child(0), table3);
    // Only direct children have an index; leaf lies further down.
    EXPECT_EQ(root.IndexOfChild(leaf), -1);
    EXPECT_THROW(root.Child(1), rtl::ListError);
}

TEST(GraphParentTest, FindChild_SortsOnceAndLaterNamesTakeTheirPlace) {
    TGraphParent root(u"R"_s, nullptr);
    auto* c = new TGraphParent(u"c"_s, &root);
    auto* a = new TGraphParent(u"A"_s, &root);
    new TGraphParent(u"b"_s, &root);
    EXPECT_EQ(childNames(root), (QStringList{u"c"_s, u"A"_s, u"b"_s}));
    // This first lookup sorts the list without regard to case, so the order of creation has to be
    // checked before it.
    EXPECT_EQ(root.FindChild(u"a"_s), a);
    EXPECT_EQ(root.FindChild(u"C"_s), c);
    EXPECT_EQ(root.FindChild(u"z"_s), nullptr);
    EXPECT_EQ(childNames(root), (QStringList{u"A"_s, u"b"_s, u"c"_s}));
    // c was created first but now stands at index 2, so a path taken before the first lookup need
    // not lead to the same node afterwards.
    EXPECT_EQ(pathOf(c->GetIndexPath(&root).get()), std::vector<int>{2});

    // A later child goes to its sorted place; one whose name is taken is not listed but still belongs
    // to the parent (the sanitizer build sees it freed).
    new TGraphParent(u"B0"_s, &root);
    auto* second = new TGraphParent(u"a"_s, &root);
    EXPECT_EQ(childNames(root), (QStringList{u"A"_s, u"b"_s, u"B0"_s, u"c"_s}));
    EXPECT_EQ(root.FindChild(u"a"_s), a);
    EXPECT_EQ(second->Parent(), &root);
    // The parent is set, but without a place in the list there is no index to put into a path.
    EXPECT_EQ(second->GetIndexPath(&root), nullptr);
    delete second;  // leaves the listed namesake where it is
    EXPECT_EQ(childNames(root), (QStringList{u"A"_s, u"b"_s, u"B0"_s, u"c"_s}));
    EXPECT_EQ(root.FindChild(u"a"_s), a);

    // Refused children go with their parent, listed ones and refused ones alike.
    auto* box = new TGraphParent(u"Box"_s, nullptr);
    // Finds nothing in the empty box, but from here on the box keeps sorted, unique names. Without
    // this call all three values below would be listed.
    box->FindChild(u"v"_s);
    new TValue(u"v"_s, box, {u"F"_s});
    new TValue(u"V"_s, box, {u"G"_s});
    new TValue(u"v"_s, box, {u"H"_s});
    const int alive = TGraphMain::LiveCount();
    EXPECT_EQ(box->ChildCount(), 1);
    delete box;
    // Three and not four: the values count as TGraphMain objects, the plain TGraphParent box does
    // not.
    EXPECT_EQ(TGraphMain::LiveCount(), alive - 3);
}

TEST(GraphParentTest, Destroy_RemovesExactlyThatChildWhenNamesRepeat) {
    TGraphParent root(u"R"_s, nullptr);
    auto* first = new TGraphParent(u"X"_s, &root);
    // No lookup has run on root, so a repeated name is still listed. Removal has to go by pointer,
    // since a search for X could hit first instead.
    auto* second = new TGraphParent(u"X"_s, &root);
    auto* third = new TGraphParent(u"Y"_s, &root);
    new TValue(u"v"_s, second, {u"F"_s});
    const int alive = TGraphMain::LiveCount();
    delete second;
    // The one counted object is the value below second, which goes with its parent.
    EXPECT_EQ(TGraphMain::LiveCount(), alive - 1);
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.Child(0), first);
    EXPECT_EQ(root.Child(1), third);
}

TEST(GraphParentTest, IndexPaths_BuildAndResolveAcrossRowsAndChildren) {
    TGraphParent doc(u"Doc"_s, nullptr);
    new TGraphParent(u"Head"_s, &doc);
    auto* table = new ReversedRows(u"Tab"_s, &doc);
    auto* row1 = new TGraphParent(u"r"_s, table);
    new TGraphParent(u"r"_s, table);
    auto* cell = new TValue(u"cell"_s, row1, {u"F"_s});
    new TValue(u"cell2"_s, row1, {u"G"_s});

    // row1 is the second row of the reversed table but its first child.
    const auto path = cell->GetIndexPath(&doc);
    // 1 is the place of Tab after Head, counted from 0; 2 is the row position, counted from 1 (two
    // rows minus child index 0); the last 0 is the first child of row1.
    EXPECT_EQ(pathOf(path.get()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(doc.ResolveIndexPath(*path, 0), cell);
    // Without an ancestor the walk goes up to the root, here doc.
    EXPECT_EQ(pathOf(cell->GetIndexPath(nullptr).get()), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(pathOf(cell->GetIndexPath(row1).get()), std::vector<int>{0});
    EXPECT_EQ(pathOf(doc.GetIndexPath(&doc).get()), std::vector<int>{});

    // An ancestor the walk never meets, an empty path and positions that lead nowhere give none.
    TGraphParent other(u"Other"_s, nullptr);
    EXPECT_EQ(cell->GetIndexPath(&other), nullptr);
    // doc has two children, so 5 and -1 miss the list; {1, 3} asks for the third of two rows, and
    // {0, 0} for a child of Head, which has none.
    struct Case {
        std::vector<int> path;
    } cases[] = {{{}}, {{5}}, {{1, 3}}, {{0, 0}}, {{-1}}};
    for (const Case& c : cases) {
        TIntList list;
        for (int p : c.path)
            list.Add(p);
        EXPECT_EQ(doc.ResolveIndexPath(list, 0), nullptr) << c.path.size();
    }
}

TEST(GraphParentTest, MergeAndExchange_OnlyBetweenNodesOfTheSameShape) {
    TGraphParent a(u"A"_s, nullptr), b(u"B"_s, nullptr), shorter(u"S"_s, nullptr);
    auto* a1 = new TValue(u"x"_s, &a, {u"X"_s});
    auto* a2 = new TValue(u"y"_s, &a, {u"Y"_s});
    auto* b1 = new TValue(u"x"_s, &b, {u"X"_s});
    auto* b2 = new TValue(u"y"_s, &b, {u"Y"_s});
    new TValue(u"x"_s, &shorter, {u"X"_s});
    a1->SetText(u"a1"_s);
    a2->SetText(u"a2"_s);
    b1->SetText(u"b1"_s);

    // One child against two: both calls refuse before any text has changed.
    EXPECT_FALSE(a.MergeFrom(&shorter, true));
    EXPECT_FALSE(a.Exchange(&shorter));
    EXPECT_EQ(a1->GetText(), u"a1"_s);
    EXPECT_FALSE(a.MergeFrom(a1, true));  // another class

    EXPECT_TRUE(a.Exchange(&b));
    EXPECT_EQ(a1->GetText(), u"b1"_s);
    EXPECT_EQ(b1->GetText(), u"a1"_s);
    EXPECT_EQ(b2->GetText(), u"a2"_s);
    // Empty texts are merged too: b2 held "a2" after the exchange and loses it to the empty a2.
    EXPECT_TRUE(b.MergeFrom(&a, true));
    EXPECT_EQ(b1->GetText(), u"b1"_s);
    EXPECT_TRUE(a2->GetText().isEmpty());
    EXPECT_TRUE(b2->GetText().isEmpty());
}

TEST(GraphParentTest, CopyToDocuments_AssignsTheNodeAtTheSamePlace) {
    // The value lies in a goods item, so its path runs from the item and the targets are items.
    TestDocument source, other;
    // Filled document by document: 0 and 1 belong to source, 2 and 3 to other.
    std::vector<TGraphParent*> items;
    for (TestDocument* d : {&source, &other}) {
        for (int i = 0; i < 2; ++i) {
            auto* item = new TestAddition(u"Item"_s, d);
            new TValue(u"v0"_s, item, {u"F0"_s});
            if (d == &other && i == 0)
                new TGraphParent(u"v1"_s, item);  // another class at the same place
            else
                new TValue(u"v1"_s, item, {u"F1"_s});
            items.push_back(item);
        }
    }
    auto* v = static_cast<TValue*>(items[0]->Child(1));
    v->SetText(u"copied"_s);
    const QList<TGraphParent*> targets{items[1], items[2], items[3]};
    // The dash tells a node of another class from a value with empty text.
    auto textIn = [](TGraphParent* item) {
        auto* t = dynamic_cast<TValue*>(item->Child(1));
        return t ? t->GetText() : u"-"_s;
    };

    // Nothing chosen: nothing happens.
    v->CopyToDocuments(targets, nullptr);
    TIntList none;
    v->CopyToDocuments(targets, &none);
    EXPECT_TRUE(textIn(items[1]).isEmpty());

    // The numbers index targets, not items: 1 is items[2], passed over because its second child is
    // no TValue; 2 is items[3], which gets the text; 7 lies beyond the three targets and is
    // ignored.
    TIntList chosen;
    for (int i : {1, 2, 7})
        chosen.Add(i);
    v->CopyToDocuments(targets, &chosen);
    EXPECT_TRUE(textIn(items[1]).isEmpty());
    EXPECT_EQ(textIn(items[2]), u"-"_s);
    EXPECT_EQ(textIn(items[3]), u"copied"_s);

    // A root has no path to itself.
    EXPECT_THROW(source.CopyToDocuments(targets, &chosen), TCorrectDocumErr);
}

TEST(GraphParentTest, Documents_FoundFromTheParentUp) {
    TestDocument doc;
    QObject form;
    doc.Form = &form;
    auto* item = new TestAddition(u"Item"_s, &doc);
    auto* v = new TValue(u"v"_s, item, {u"F"_s});
    EXPECT_EQ(v->GetDocument(), &doc);
    EXPECT_EQ(v->GetAddition(), item);
    EXPECT_EQ(v->GetForm(), &form);
    // Both searches begin at the parent: doc has none, and the parent of item is no goods item.
    EXPECT_EQ(doc.GetDocument(), nullptr);
    EXPECT_EQ(item->GetAddition(), nullptr);
    EXPECT_TRUE(v->IsDescendantOf(&doc));
    // A node counts as its own descendant.
    EXPECT_TRUE(v->IsDescendantOf(v));
    EXPECT_FALSE(item->IsDescendantOf(v));
}

TEST(GraphParentTest, ChildrenExcept_LoadsAndClearsTheOthersInOrder) {
    TGraphParent box(u"Box"_s, nullptr);
    auto* a = new TValue(u"a"_s, &box, {u"A"_s});
    auto* b = new TValue(u"b"_s, &box, {u"B"_s});
    auto* c = new TValue(u"c"_s, &box, {u"C"_s});
    const TArrGraphParent kept = box.ChildrenExcept({b});
    EXPECT_EQ(kept, (TArrGraphParent{a, c}));
    for (TValue* v : {a, b, c})
        v->SetText(u"x"_s);
    box.Clear();
    EXPECT_TRUE(a->GetText().isEmpty() && b->GetText().isEmpty() && c->GetText().isEmpty());
    EXPECT_EQ(box.FindValue(u"b"_s, 5), b);
    EXPECT_TRUE(box.StoreInReference(0));
}

TEST(GraphParentTest, DumpValueTree_OneLinePerFieldNodeWithAName) {
    TempDir dir;
    const QString log = dir.qfile("dump.log");
    TGraphParent doc(u"Doc"_s, nullptr);
    auto* box = new TGraphParent(u"Box"_s, &doc);
    auto* named = new TValue(u"tzA"_s, box, {u"fa"_s});
    named->SetCaption(u"Графа А   "_s);
    auto* missing = new TValue(u"tzB"_s, box, {u"FB"_s});
    missing->Description().InArchive = false;
    // A blank field name and an empty field list both give no line, so four values make two lines.
    // In those, the field name is put in upper case and the caption loses its trailing blanks.
    new TValue(u"tzNone"_s, box, {u" "_s});
    new TValue(u"tzEmpty"_s, &doc, QStringList{});
    ModeFlags &= uint8_t(~mfTracing);  // forced lines do not ask for tracing
    DumpValueTree(&doc, log);
    EXPECT_EQ(logLines(log),
              (QStringList{u"Doc.Box.tzA: FA - Графа А"_s, u"Doc.Box.tzB: FB - (нет в архиве)"_s}));
}

}  // namespace
