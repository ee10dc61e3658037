/*
 * Checks how a folder tree is kept in a document and how folder handles work on it. A folder is a
 * page named by its full path, and a sub-folder is also a field on its parent's page, so many
 * tests compare page and field lists as joined text. Handles hold their own copy of the
 * properties: Save writes them to the document and Reload fetches them again. Further tests cover
 * collections, whose items are numbered from 0, with searches by condition, and then deletion and
 * copying of branches.
 */
#include "FolderSupport.h"

#include "framework/document/Udoc.h"

namespace foldertest {
namespace {

const QString kDocs = QStringLiteral("Documents");
const QString kGoods = QStringLiteral("Goods");

TEST_F(FolderTest, RootAndSubFolderLayout) {
    // Before the first save the document has a default name, and there is no root until
    // CreateRoot.
    EXPECT_EQ(store.DocName, QStringLiteral("Безымянный"));
    EXPECT_EQ(store.GetRoot(), nullptr);
    TQorFolderPtr root = store.CreateRoot(kDocs);
    EXPECT_EQ(pages(), QStringLiteral("&Documents"));
    EXPECT_EQ(fields(QStringLiteral("&Documents")), QStringLiteral("Properties,ServProperties"));
    EXPECT_EQ(store.GetDocIdName(), kDocs);
    TDoc* page = store.Doc.GetDocs(0);
    const TDocFld* serv = page->GetDocFld(QStringLiteral("ServProperties"));
    // The default of -1 differs from the expected 0, so a missing ObjType fails as well. The root
    // holding this 0 reads back as tefSimple below.
    EXPECT_EQ(serv->GetInteger(QStringLiteral("ObjType"), -1), 0);
    // Both service properties exist from the start, although no template or caption was given.
    EXPECT_TRUE(serv->GetFldPrp(QStringLiteral("Template")) &&
                serv->GetFldPrp(QStringLiteral("FolderCaption")));

    TQorFolderPtr goods = root->NewSubFolder(kGoods);
    EXPECT_EQ(goods->GetOwnPath(), QStringLiteral("&Documents&Goods"));
    EXPECT_EQ(pages(), QStringLiteral("&Documents,&Documents&Goods"));
    EXPECT_EQ(fields(QStringLiteral("&Documents")), QStringLiteral("Properties,ServProperties,Goods"));
    EXPECT_EQ(root->GetSubFoldersCount(), 1);
    EXPECT_EQ(root->GetSubList(), QStringList{kGoods});
    TQorFolderPtr byIndex = root->GetFolders(0);
    ASSERT_TRUE(byIndex);
    EXPECT_EQ(byIndex->Name, kGoods);
    // An index past the last sub-folder gives null.
    EXPECT_EQ(root->GetFolders(1), nullptr);

    TQorFolderPtr again = store.GetRoot();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetFolderType(), tefSimple);
    EXPECT_TRUE(again->ParentPath.isEmpty());
    EXPECT_EQ(again->Name, kDocs);
}

TEST_F(FolderTest, SavedTreeLoadsBackEqual) {
    TQorFolderPtr root = store.CreateRootByTemplate(kDocs, QStringLiteral("T"), QStringLiteral("Док"));
    // The handle returned by CreateRootByTemplate does not carry the template name; a root read
    // from the document later does.
    EXPECT_TRUE(root->Template.isEmpty());
    TQorFolderPtr col = root->NewColFolder(kGoods);
    col->FolderCaption = QStringLiteral("Товары");
    // Writes the caption to the document; the item's caption checked at the end is built on it.
    col->SaveFormatPrp();
    item(static_cast<TColQorFolder&>(*col), {{"Code", "7"}});
    store.Save(path("tree.ppd"));
    // Saving also makes the file path the document's name.
    EXPECT_EQ(store.DocName, path("tree.ppd"));

    TQorFolderManager other;
    other.Load(path("tree.ppd"));
    EXPECT_EQ(other.Doc.PageNames(), store.Doc.PageNames());
    TQorFolderPtr r = other.GetRoot();
    EXPECT_EQ(r->Template, QStringLiteral("T"));
    EXPECT_EQ(r->FolderCaption, QStringLiteral("Док"));
    TQorFolderPtr it = other.GetFolderByPath(QStringLiteral("&Documents&Goods&0"));
    ASSERT_TRUE(it);
    EXPECT_EQ(it->GetString(QStringLiteral("Code"), QString()), QStringLiteral("7"));
    // The caption counts from one while names count from zero, so item 0 is № 1.
    EXPECT_EQ(it->GetFolderCaption(), QStringLiteral("Товары № 1"));
}

TEST_F(FolderTest, RecreatedSubFolderKeepsItsPageAndContents) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    TQorFolderPtr goods = root->NewSubFolder(kGoods);
    goods->CreatePrpFromString(QStringLiteral("Code"), typInteger, QStringLiteral("5"));
    goods->Save();
    goods->NewSubFolder(QStringLiteral("Sub"));
    // Creating a collection under a name already in use converts the existing folder: its type
    // changes, while its properties and sub-folders stay.
    TQorFolderPtr col = root->NewColFolder(kGoods);
    // The three are Documents, Goods and Sub; the second creation of Goods added no page.
    EXPECT_EQ(store.GetFolderCnt(), 3);
    EXPECT_EQ(root->GetSubFoldersCount(), 1);
    TQorFolderPtr read = root->GetAutoFolder(kGoods);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetFolderType(), tefCol);
    EXPECT_EQ(read->GetString(QStringLiteral("Code"), QString()), QStringLiteral("5"));
    EXPECT_EQ(read->GetSubList(), QStringList{QStringLiteral("Sub")});
}

// A second CreateRoot renames the existing root rather than adding another. The pages below must
// follow, as their names begin with the root's path: &Documents&Goods&Sub becomes
// &Archive&Goods&Sub.
TEST_F(FolderTest, RenamedRootKeepsItsTree) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    root->NewSubFolder(kGoods)->NewSubFolder(QStringLiteral("Sub"));
    TQorFolderPtr archive = store.CreateRoot(QStringLiteral("Archive"));
    EXPECT_EQ(pages(), QStringLiteral("&Archive,&Archive&Goods,&Archive&Goods&Sub"));
    EXPECT_TRUE(archive->GetAutoFolder(kGoods));
    EXPECT_TRUE(store.GetFolderByPath(QStringLiteral("&Archive&Goods&Sub")));
}

// The ampersand separates the steps of a path, and the other two names belong to the fields a
// folder's page already has. They are refused in any letter case tried here.
TEST_F(FolderTest, NamesTheTreeCannotHoldAreRefused) {
    EXPECT_THROW(store.CreateRoot(QStringLiteral("A&B")), EQorFolderName);
    TQorFolderPtr root = store.CreateRoot(kDocs);
    for (const char* name : {"A&B", "properties", "SERVPROPERTIES"}) {
        EXPECT_THROW(root->NewSubFolder(QString::fromUtf8(name)), EQorFolderName) << name;
        EXPECT_THROW(root->NewColFolder(QString::fromUtf8(name)), EQorFolderName) << name;
    }
    // The refused calls must leave no field behind.
    EXPECT_EQ(fields(QStringLiteral("&Documents")), QStringLiteral("Properties,ServProperties"));
}

TEST_F(FolderTest, HandlesAreSnapshots) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    TQorFolderPtr a = root->NewSubFolder(kGoods);
    a->CreatePrpFromString(QStringLiteral("X"), typString, QStringLiteral("1"));
    // Read before a is saved, so b starts without X.
    TQorFolderPtr b = root->GetAutoFolder(kGoods);
    EXPECT_EQ(b->GetString(QStringLiteral("X"), QStringLiteral("none")), QStringLiteral("none"));
    a->Save();
    // Saving a does not update handles that already exist; b sees X after its own Reload.
    EXPECT_EQ(b->GetString(QStringLiteral("X"), QStringLiteral("none")), QStringLiteral("none"));
    b->Reload();
    EXPECT_EQ(b->GetString(QStringLiteral("X"), QString()), QStringLiteral("1"));

    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent()->GetOwnPath(), QStringLiteral("&Documents"));
    TQorFolderPtr col = b->NewColFolder(QStringLiteral("Items"));
    TQorFolderPtr it = static_cast<TColQorFolder&>(*col).NewItem();
    // For the item &Documents&Goods&Items&0, GetLParent passes over the collection Items and gives
    // the folder that holds it.
    EXPECT_EQ(it->GetLParent()->GetOwnPath(), QStringLiteral("&Documents&Goods"));
}

TEST_F(FolderTest, ItemsAreNumbered) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    TQorFolderPtr c = root->NewColFolder(kGoods);
    auto& col = static_cast<TColQorFolder&>(*c);
    EXPECT_EQ(col.NewItem()->Name, QStringLiteral("0"));
    TQorFolderPtr one = col.NewItem();
    EXPECT_EQ(one->Name, QStringLiteral("1"));
    EXPECT_EQ(col.GetIndex(*one), 1);
    col.SetCurItem(one.get());
    EXPECT_EQ(col.CurItem, 1);
    // Item 0 alone remains, so the next item gets the name 1 again; names are not unique over the
    // life of a collection.
    col.DeleteItem(1);
    EXPECT_EQ(col.NewItem()->Name, QStringLiteral("1"));
    col.NewSubFolder(QStringLiteral("x"));
    // NewItem works with numeric names, and a sub-folder called x makes it throw.
    EXPECT_THROW(col.NewItem(), rtl::ConvertError);
}

// Text that does not fit the type is stored as an empty-value marker, which GetString reads as an
// empty string. The default "def" is for a property that is absent, not for one that is empty.
TEST_F(FolderTest, EmptyValueMarkers) {
    TQorFolderPtr f = store.CreateRoot(kDocs);
    struct Case {
        TVarType type;
        const char* text;
        const char* reads;
    } cases[] = {{typInteger, "abc", ""}, {typInteger, "", ""},   {typInteger, "12", "12"},
                 {typFloat, "x", ""},     {typDateTime, "x", ""}, {typString, "", ""}};
    for (const Case& c : cases) {
        const QString name = QStringLiteral("P%1").arg(int(c.type));
        // The integer cases share one property name, so the previous case must be cleared first.
        f->Props.Clear();
        f->CreatePrpFromString(name, c.type, QString::fromUtf8(c.text));
        EXPECT_EQ(f->GetString(name, QStringLiteral("def")), QString::fromUtf8(c.reads)) << c.text;
    }
    f->Props.Clear();
    f->CreatePrpFromString(QStringLiteral("I"), typInteger, QStringLiteral("abc"));
    // The typed getters return the marker itself, not the default 0 passed here, so callers have
    // to compare with it.
    EXPECT_EQ(f->Props.GetInteger(QStringLiteral("I"), 0), kEmptyInteger);
    f->CreatePrpFromString(QStringLiteral("F"), typFloat, QStringLiteral("abc"));
    EXPECT_EQ(f->Props.GetFloat(QStringLiteral("F"), 0), kEmptyFloat);
    EXPECT_EQ(f->GetString(QStringLiteral("Missing"), QStringLiteral("def")), QStringLiteral("def"));
    // SetString does not create a missing property.
    f->SetString(QStringLiteral("Missing"), QStringLiteral("1"));
    EXPECT_FALSE(f->Props.GetFldPrp(QStringLiteral("Missing")));
}

// Six items, named 0 to 5, with Kind in mixed letter case, a repeated Code 3 and a last item that
// has no Code.
class SeekTest : public FolderTest {
  protected:
    SeekTest() {
        root = store.CreateRoot(kDocs);
        c = root->NewColFolder(kGoods);
        item(col(), {{"Code", "1"}, {"Kind", "A"}});
        item(col(), {{"Code", "2"}, {"Kind", "b"}});
        item(col(), {{"Code", "9"}, {"Kind", "B"}});
        item(col(), {{"Code", "3"}, {"Kind", "a"}});
        item(col(), {{"Code", "3"}, {"Kind", "A"}});
        item(col(), {{"Kind", "A"}});
    }
    // The cast holds because c comes from NewColFolder; the reference is good as long as c keeps
    // the folder.
    TColQorFolder& col() { return static_cast<TColQorFolder&>(*c); }
    QString seek(const QStringList& conditions) {
        QStringList names;
        for (const TQorFolderPtr& f : col().Seek(conditions))
            names << f->Name;
        return names.join(u',');
    }
    TQorFolderPtr root, c;
};

// Plain conditions are applied before ?MAX and ?MIN, whatever their order in the list. With
// Code=?MAX and Kind=A, Kind leaves 0, 3, 4 and 5; their greatest Code is 3, in items 3 and 4, and
// the earlier wins. Extremes then narrow in turn: Code=?MAX leaves item 2, and Kind=?MIN chooses
// from it alone. Values are compared without letter case or outer spaces, a bracketed list accepts
// any of its values, an empty one accepts nothing, and no conditions return every item.
TEST_F(SeekTest, Conditions) {
    const struct {
        QStringList conditions;
        const char* names;
    } cases[] = {
        {{QStringLiteral("Code=[1; 2]")}, "0,1"},
        {{QStringLiteral("Code=[]")}, ""},
        {{QStringLiteral("Kind= a ")}, "0,3,4,5"},
        {{QStringLiteral("Kind=b"), QStringLiteral("Code=9")}, "2"},
        {{QStringLiteral("Code=?MAX"), QStringLiteral("Kind=A")}, "3"},
        {{QStringLiteral("Code=?MIN")}, "0"},
        {{QStringLiteral("Code=?MAX"), QStringLiteral("Kind=?MIN")}, "2"},
        {{QStringLiteral("Other=1")}, ""},
        {{}, "0,1,2,3,4,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seek(c.conditions), QString::fromUtf8(c.names)) << c.conditions.join(u'|').toStdString();
}

TEST_F(SeekTest, ExtremeValuesAreCopies) {
    // Text values: "9" is the greatest; ties keep the earliest item.
    std::unique_ptr<TVarValue> max = col().GetMaxValue(QStringLiteral("Code"));
    ASSERT_TRUE(max);
    EXPECT_EQ(max->RAsString(), QStringLiteral("9"));
    EXPECT_EQ(col().GetMinValue(QStringLiteral("Code"))->RAsString(), QStringLiteral("1"));
    // A property that no item has gives null, so the result needs a check before use.
    EXPECT_EQ(col().GetMaxValue(QStringLiteral("None")), nullptr);
}

TEST_F(FolderTest, DeleteRemovesTheWholeBranch) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    TQorFolderPtr goods = root->NewSubFolder(kGoods);
    goods->NewSubFolder(QStringLiteral("A"))->NewSubFolder(QStringLiteral("B"));
    root->NewSubFolder(QStringLiteral("Kept"));
    // Removes the page, the pages of A and B below it, and the field on the parent's page.
    root->Delete(kGoods);
    EXPECT_EQ(pages(), QStringLiteral("&Documents,&Documents&Kept"));
    EXPECT_EQ(fields(QStringLiteral("&Documents")), QStringLiteral("Properties,ServProperties,Kept"));
    // An unknown name is ignored without an error.
    root->Delete(QStringLiteral("Nothing"));
    // Deletes by index; Kept is the one sub-folder left, at 0.
    root->Delete(0);
    EXPECT_EQ(pages(), QStringLiteral("&Documents"));
}

TEST_F(FolderTest, CopyFolderCopiesAsSimpleFolders) {
    TQorFolderPtr root = store.CreateRoot(kDocs);
    TQorFolderPtr c = root->NewColFolder(kGoods);
    c->FolderCaption = QStringLiteral("Товары");
    c->SaveFormatPrp();
    TQorFolderPtr it = item(static_cast<TColQorFolder&>(*c), {{"Code", "1"}});
    TQorFolderPtr target = root->NewSubFolder(QStringLiteral("Copy"));
    // The source becomes a sub-folder of the target under its own name, so the copy is found as
    // Goods inside Copy.
    target->CopyFolder(*c, true);
    TQorFolderPtr copy = target->GetAutoFolder(kGoods);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFolderType(), tefSimple);
    EXPECT_EQ(copy->FolderCaption, QStringLiteral("Товары"));
    // The copy is no longer a collection, so the former item is fetched by name like any
    // sub-folder.
    TQorFolderPtr copied = copy->GetAutoFolder(QStringLiteral("0"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetString(QStringLiteral("Code"), QString()), QStringLiteral("1"));
    // The numbered caption is held as text in the copy, whose parent is now a simple folder.
    EXPECT_EQ(copied->FolderCaption, QStringLiteral("Товары № 1"));
}

}  // namespace
}  // namespace foldertest
