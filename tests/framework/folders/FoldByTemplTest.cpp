// Folders made, opened and force-created by a document template.
#include "FolderSupport.h"
#include "TemplFixture.h"

#include "framework/folders/UEFoldByTempl.h"
#include "framework/folders/UQorFoldManTempl.h"
#include "framework/folders/UQorTemplTreeSearcher.h"

namespace foldertest {
namespace {

class FoldByTemplTest : public FolderTest {
  protected:
    // TEFoldByTempl already holds the address of templ when the pages are filled here. Several
    // tests edit templ later still and expect the change to take effect, so nothing may be copied
    // out of it at construction.
    FoldByTemplTest() { buildTemplate(templ); }
    TQorFolderPtr makeRoot() { return by.CreateRootF(); }
    // The kind, the own paths found and the property, "Kind|path|.prop".
    static QString shape(const TQorTreeSearchObj& r) {
        // ResType indexes this table directly, so the entries have to follow the order of the
        // enum, and a new kind needs an entry here before it can be printed.
        static const char* kinds[] = {"Empty", "Prp", "Folder", "ColFolder", "FolderList", "PrpList"};
        QStringList out{QString::fromUtf8(kinds[r.ResType])};
        // A result for one folder fills Folder and a list fills Folders. A property of item 0
        // therefore prints as "Prp|&Decl&Goods&0|.Name", and the same property of two items has
        // both paths before the name.
        if (r.Folder)
            out << r.Folder->GetOwnPath();
        for (const TQorFolderPtr& f : r.Folders)
            out << f->GetOwnPath();
        if (!r.PropName.isEmpty())
            out << u'.' + r.PropName;
        return out.join(u'|');
    }
    // Counts through the store and not through a handle a test holds. The -1 tells a collection
    // that was never made from one that is empty.
    int goodsCount() {
        TQorFolderPtr goods = store.GetFolderByPath(QStringLiteral("&Decl&Goods"));
        return goods ? goods->GetSubFoldersCount() : -1;
    }

    // Declared before the TEFoldByTempl that points to it, so that it is destroyed after it.
    TQorDocTemplate templ;
    TEFoldByTempl by{&templ, &store};
};

TEST_F(FoldByTemplTest, TheRootIsMadeByTheDocumentInfo) {
    TEditorQorFolderPtr root = by.CreateRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Folder->Name, "Decl");
    EXPECT_EQ(root->Template->Name, "RootT");
    EXPECT_EQ(root->ViewType, ecvGridCard);
    // The store is asked separately, because caption and template name have to be in the stored
    // root and not just in the answered editor folder.
    TQorFolderPtr stored = store.GetRoot();
    EXPECT_EQ(stored->FolderCaption, "Декларация");
    EXPECT_EQ(stored->Template, "RootT");
    EXPECT_EQ(by.GetFolderTemplate(*stored)->Name, "RootT");
}

TEST_F(FoldByTemplTest, ARootWithoutItsTemplateIsMadeButNotAnswered) {
    TTemplDocInfo info = templ.GetTemplDocInfo();
    info.RootTemplate = QStringLiteral("Missing");
    templ.SetTemplDocInfo(info);
    EXPECT_FALSE(by.CreateRoot());
    // The root is in the store although the answer was empty, so a caller cannot take an empty
    // answer to mean that nothing was made.
    ASSERT_TRUE(store.GetRoot());
    EXPECT_EQ(store.GetRoot()->Name, "Decl");
}

TEST_F(FoldByTemplTest, OnlyPrescribedSubFoldersAreMadeWithTheirTemplatesAndProperties) {
    TQorFolderPtr root = makeRoot();
    EXPECT_FALSE(by.CreateSubF(*root, QStringLiteral("Other")));
    // A refused name leaves no trace in the parent.
    EXPECT_EQ(root->GetSubList(), QStringList());
    // The name is matched without regard to case, and the template decides that the result is a
    // collection.
    TQorFolderPtr goods = by.CreateSubF(*root, QStringLiteral("goods"));
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->GetFolderType(), tefCol);
    TQorFolderPtr stored = root->GetAutoFolder(QStringLiteral("Goods"));
    EXPECT_EQ(stored->FolderCaption, "Товары");
    EXPECT_EQ(stored->Template, "GoodsT");

    // Items carry no template: their collection's item template applies.
    TQorFolderPtr item = static_cast<TColQorFolder&>(*goods).NewItem();
    EXPECT_EQ(item->Template, QString());
    EXPECT_EQ(by.GetFolderTemplate(*item)->Name, "ItemT");
    EXPECT_EQ(by.GetColItemFolderTemplate(*goods)->Name, "ItemT");
    by.InitPrps(*item);
    // The test does not call Save on the item; the properties are expected back through the
    // collection after InitPrps alone.
    TQorFolderPtr back = goods->GetFolders(0);
    ASSERT_TRUE(back->Props.GetFldPrp(QStringLiteral("Code")));
    EXPECT_EQ(back->Props.GetFldPrp(QStringLiteral("Code"))->VarType(), typInteger);
    // An untouched integer holds the empty marker and not 0, which could be a real value. As text
    // it reads empty, and the default "x" is not used because the property exists.
    EXPECT_EQ(back->Props.GetFldPrp(QStringLiteral("Code"))->RAsInteger(), kEmptyInteger);
    EXPECT_EQ(back->GetString(QStringLiteral("Code"), QStringLiteral("x")), QString());
    EXPECT_EQ(back->Props.GetFldPrp(QStringLiteral("Kind"))->VarType(), typString);
}

TEST_F(FoldByTemplTest, SubFolderDescriptionsTellWhereTheyAreKnown) {
    TQorFolderPtr root = makeRoot();
    by.CreateSubF(*root, QStringLiteral("Goods"));
    // This handle was read before Goods was made, so it is reloaded before its own sub-folders are
    // merged with those of the template.
    root->Reload();
    auto rootTemplate = by.GetFolderTemplate(*root);
    const TQorSubsInfo all = TEFoldByTempl::GetAllSubsInfo(rootTemplate.get(), root.get());
    ASSERT_EQ(all.Count(), 2);
    // Goods is both stored and prescribed, while Notes is prescribed but not yet made. The lookup
    // by name ignores case.
    EXPECT_EQ(all.getSubInfo(QStringLiteral("GOODS"))->LocInfo, sliStorTempl);
    EXPECT_EQ(all.getSubInfo(QStringLiteral("Notes"))->LocInfo, sliTempl);
    EXPECT_EQ(all.getSubs(0)->Caption, "Товары");
    EXPECT_EQ(all.getSubs(0)->PopupWidth, 200);
    const TQorSubsInfo embedded = TEFoldByTempl::GetEmbedSubsInfo(rootTemplate.get(), root.get());
    const TQorSubsInfo others = TEFoldByTempl::GetNotEmbedSubsInfo(rootTemplate.get(), root.get());
    // The two lists split the full one between them: Goods, viewed as an embedded collection, in
    // the first and Notes in the second.
    ASSERT_EQ(embedded.Count(), 1);
    EXPECT_EQ(embedded.getSubs(0)->Name, "Goods");
    ASSERT_EQ(others.Count(), 1);
    EXPECT_EQ(others.getSubs(0)->Name, "Notes");
    // Without a template the list is empty, even though the root does hold Goods.
    EXPECT_EQ(TEFoldByTempl::GetAllSubsInfo(nullptr, root.get()).Count(), 0);
}

TEST_F(FoldByTemplTest, FoldersOpenWithTheirTemplatesAndTheParentsDescription) {
    TQorFolderPtr root = makeRoot();
    TQorFolderPtr goods = by.CreateSubF(*root, QStringLiteral("Goods"));
    by.CreateSubF(*root, QStringLiteral("Notes"));
    auto& col = static_cast<TColQorFolder&>(*goods);
    col.NewItem();
    TQorFolderPtr second = col.NewItem();

    // An item opens its collection, at the item, with the collection's view from the root's template.
    TEditorQorFolderPtr e = by.LoadFolder(std::move(second));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Folder->Name, "Goods");
    // The index counts from 0, so the item made second gives 1. Its handle was moved into
    // LoadFolder and must not be used afterwards.
    EXPECT_EQ(static_cast<TColQorFolder&>(*e->Folder).CurItem, 1);
    EXPECT_EQ(e->ItemTemplate->Name, "ItemT");
    EXPECT_EQ(e->ViewType, ecvEmbedCol);
    EXPECT_EQ(e->EmColFld, "Emb");
    EXPECT_TRUE(e->Popup);
    EXPECT_EQ(e->PopupField, "Number");
    EXPECT_EQ(std::pair(e->PopupWidth, e->PopupHeight), std::pair(200, 100));

    // The root has no parent: defaults.
    TEditorQorFolderPtr r = by.LoadFolder(store.GetRoot());
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Popup);
    EXPECT_EQ(r->ViewType, ecvGridCard);
    EXPECT_FALSE(r->ItemTemplate);
    EXPECT_TRUE(by.LoadRoot());

    const TQorSubsInfo subs = TEFoldByTempl::GetAllSubsInfo(r->Template.get(), root.get());
    TEditorQorFolderPtr sub = by.LoadSub(*root, *subs.getSubInfo(QStringLiteral("Goods")));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->ItemTemplate->Name, "ItemT");
    // LoadSub keeps the popup setting of the description but not the embedding field, whereas
    // LoadFolder above gave "Emb" for the same collection.
    EXPECT_EQ(sub->EmColFld, QString());
    EXPECT_TRUE(sub->Popup);
    EXPECT_TRUE(by.LoadSub(*root, *subs.getSubInfo(QStringLiteral("Notes"))));

    TEditorQorFolderPtr parent = by.LoadParent(*col.GetItems(0));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->Folder->Name, "Goods");
    // Reached from an item through LoadParent, the collection opens with the default view and
    // without a popup, although LoadFolder gave it both settings from the root's template.
    EXPECT_EQ(parent->ViewType, ecvGridCard);
    EXPECT_FALSE(parent->Popup);
    EXPECT_FALSE(by.LoadParent(*store.GetRoot()));
}

TEST_F(FoldByTemplTest, ACollectionWithoutItsItemTemplateIsMadeButNotOpened) {
    templ.SetCurFolderTemplByName(QStringLiteral("GoodsT"));
    // The whole record is read, changed and written back, because the setter replaces all the
    // column settings at once.
    TTemplColInfo col = *templ.GetCurFolderTempl()->GetTemplColInfo();
    col.ColItemType = QStringLiteral("Missing");
    templ.GetCurFolderTempl()->SetTemplColInfo(col);
    TQorFolderPtr root = makeRoot();
    EXPECT_FALSE(by.CreateSubF(*root, QStringLiteral("Goods")));
    // As with the root, the folder stays in the store when its editor folder cannot be built, and
    // opening it later fails for the same reason.
    ASSERT_TRUE(root->GetAutoFolder(QStringLiteral("Goods")));
    EXPECT_FALSE(by.LoadFolder(root->GetAutoFolder(QStringLiteral("Goods"))));
}

TEST_F(FoldByTemplTest, AFailedReloadLeavesTheHandleWithTheOldEditorFolder) {
    makeRoot();
    TEditorQorFolderPtr e = by.LoadRoot();
    TQorFolderPtr root = store.GetRoot();
    // The value is saved through a second handle after the editor folder was opened, so it can be
    // seen there only by reloading.
    root->CreatePrpFromString(QStringLiteral("Number"), typString, QStringLiteral("7"));
    root->Save();
    TEditorQorFolderPtr fresh = by.ReLoad(*e);
    ASSERT_TRUE(fresh);
    // A successful reload takes the folder out of the old handle, so the caller has to go on with
    // the new one.
    EXPECT_FALSE(e->Folder);
    EXPECT_EQ(fresh->Folder->GetString(QStringLiteral("Number"), QString()), "7");

    templ.SetCurFolderTemplByName(QStringLiteral("RootT"));
    TTemplFolderInfo info = *templ.GetCurFolderTempl()->GetTemplFolderInfo();
    // The stored root still names RootT. Renaming that page leaves the name without a match, and
    // this makes the next reload fail.
    info.Name = QStringLiteral("Renamed");
    templ.GetCurFolderTempl()->SetTemplFolderInfo(info);
    EXPECT_FALSE(by.ReLoad(*fresh));
    // After a failure the old handle keeps its folder and the caller can carry on with it.
    EXPECT_TRUE(fresh->Folder);
}

TEST_F(FoldByTemplTest, ForcedPathsMakeWhatTheTemplateAllows) {
    TQorTemplTreeSearcher none(&store, nullptr, &templ);
    // On an empty store a root step makes the root by the template, whatever the step names.
    EXPECT_EQ(shape(*none.ForceTreeObj(QStringLiteral("\\Anything"))), "Folder|&Decl");
    // With a root there, a step naming another root is refused and the root stays as it was.
    EXPECT_EQ(shape(*none.ForceTreeObj(QStringLiteral("\\Other"))), "Empty");
    EXPECT_EQ(store.GetRoot()->Name, "Decl");

    TQorFolderPtr root = store.GetRoot();
    // The searcher gets a plain pointer, so root has to stay alive as long as it is used.
    TQorTemplTreeSearcher s(&store, root.get(), &templ);
    // Goods does not exist yet and is made as prescribed. No item has Code 7, so item 0 is made
    // with that value as an integer, and the step ".Name" then adds the property to it.
    TQorSearchPtr r = s.ForceTreeObj(QStringLiteral("\\Goods(Code=7).Name"));
    EXPECT_EQ(shape(*r), "Prp|&Decl&Goods&0|.Name");
    ASSERT_TRUE(r->GetProp());
    EXPECT_EQ(r->GetFolder()->Props.GetFldPrp(QStringLiteral("Code"))->RAsInteger(), 7);
    // The property is in the handle only.
    EXPECT_FALSE(
        store.GetFolderByPath(QStringLiteral("&Decl&Goods&0"))->Props.GetFldPrp(QStringLiteral("Name")));
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("\\Goods(Code=7).Name"))), "Prp|&Decl&Goods&0|.Name");
    // The same path now finds item 0 by its Code, so no second item appears.
    EXPECT_EQ(goodsCount(), 1);

    // A value list or a property the item template lacks fails, and leaves the new empty item.
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("\\Goods(Code=[1; 2])"))), "Empty");
    EXPECT_EQ(goodsCount(), 2);
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("\\Goods(Weight=1)"))), "Empty");
    // The count goes 1, 2, 3 over the two failures. Nothing is taken back, so a caller that
    // repeats a failing path gathers empty items.
    EXPECT_EQ(goodsCount(), 3);
    // Neither a folder nor a property the template does not prescribe.
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("\\Other"))), "Empty");
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("Weight"))), "Empty");
    // A bare name is a property of the starting folder. Count is in the root's template and Weight
    // is not.
    EXPECT_EQ(shape(*s.ForceTreeObj(QStringLiteral("Count"))), "Prp|&Decl|.Count");

    // Unforced, the base searcher's rules hold.
    EXPECT_EQ(shape(*s.GetTreeObj(QStringLiteral("\\Goods(Code=8)"))), "Empty");
    EXPECT_EQ(goodsCount(), 3);
    EXPECT_EQ(shape(*s.GetTreeObj(QStringLiteral("\\Notes"))), "Empty");
    // Notes is prescribed, so a forced search could make it; the unforced one must leave the store
    // unchanged.
    EXPECT_FALSE(root->GetAutoFolder(QStringLiteral("Notes")));
}

// Replacement is repeated, up to a limit of twenty passes. "A=A.x" adds one ".x" in each pass,
// twenty in all. "A=A\A" doubles the runs in each pass, to 2, 4, 8 and so on, which would be over
// a million after twenty, so it answers nullopt.
TEST(FoldManTemplTest, NamedPathsExpand) {
    // In the third case A becomes B and B becomes "\C.D", so one name may lead to another. The
    // fourth has no names at all and shows that a doubled separator still closes up to one.
    const struct {
        const char* path;
        QStringList names;
        const char* expanded;
    } cases[] = {
        {"G.Name", {"G=\\Goods"}, "\\Goods.Name"},
        {"\\x\\g\\y", {"G=Goods"}, "\\x\\Goods\\y"},  // separators stay, names ignore case
        {"A", {"A=B", "B=\\C.D"}, "\\C.D"},           // names that refer to each other
        {"A\\\\B", {}, "A\\B"},
        {"Gx.Name", {"G=\\Goods"}, "Gx.Name"},  // only whole runs
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQorFolderManTempl::ExpandPaths(QString::fromUtf8(c.path), c.names), c.expanded) << c.path;
    // A name holding itself stops after twenty passes.
    EXPECT_EQ(TQorFolderManTempl::ExpandPaths("A", {"A=A.x"}), "A" + QString(".x").repeated(20));
    // One that doubles itself would grow without bound: it gives nothing.
    EXPECT_EQ(TQorFolderManTempl::ExpandPaths("A", {"A=A\\A"}), std::nullopt);
}

TEST_F(FoldByTemplTest, SearchesGoStepByStepWithEachTemplatesNamedPaths) {
    TQorFolderPtr root = makeRoot();
    TQorFolderPtr goods = by.CreateSubF(*root, QStringLiteral("Goods"));
    auto& col = static_cast<TColQorFolder&>(*goods);
    // Two items share Kind A, so a search for it gives a list, and the third differs and has no
    // Name. Their order fixes the paths &0, &1 and &2 expected below.
    item(col, {{"Code", "1"}, {"Kind", "A"}, {"Name", "Болты"}});
    item(col, {{"Code", "2"}, {"Kind", "A"}, {"Name", "Гайки"}});
    item(col, {{"Code", "3"}, {"Kind", "B"}});
    TQorFolderManTempl man(&store, &templ);
    // Each search begins at the folder given, whose template supplies the names for the first
    // step.
    const auto search = [&](TQorFolder* from, const char* path, bool force = false) {
        return shape(*man.SearchTreeObj(from, QString::fromUtf8(path), force));
    };
    EXPECT_EQ(search(root.get(), "G"), "ColFolder|&Decl&Goods");
    // GoodsT's own name First applies past the collection.
    EXPECT_EQ(search(root.get(), "G\\First.Name"), "Prp|&Decl&Goods&0|.Name");
    // More than one match turns the result into a list kind, here a property list with one folder
    // for each match.
    EXPECT_EQ(search(root.get(), "\\Goods(Kind=A).Name"), "PrpList|&Decl&Goods&0|&Decl&Goods&1|.Name");
    EXPECT_EQ(search(root.get(), "\\Goods(Kind=A)"), "FolderList|&Decl&Goods&0|&Decl&Goods&1");
    // A step that finds nothing ends the search, whatever follows it in the path.
    EXPECT_EQ(search(root.get(), "\\Missing\\X"), "Empty");

    // A folder without a template searches nothing.
    TQorFolderPtr plain = root->NewSubFolder(QStringLiteral("Plain"));
    EXPECT_EQ(search(plain.get(), ".Name"), "Empty");

    // Forced, along the steps; a value that does not convert gives an empty result.
    EXPECT_EQ(search(root.get(), "\\Goods(Code=9).Name", true), "Prp|&Decl&Goods&3|.Name");
    // Items 0 to 2 were there before, so the forced Code=9 above matched none of them and made
    // item 3.
    EXPECT_EQ(search(root.get(), "\\Goods(Code=abc)", true), "Empty");
    EXPECT_EQ(search(root.get(), "\\Notes", true), "Folder|&Decl&Notes");
}

}  // namespace
}  // namespace foldertest
