/*
 * Checks path searches over a small folder tree and the merging of two search results. The fixture
 * builds the tree in its constructor, and its search helper turns a result into one text of kind,
 * folder paths and property name, which the tests compare with tables. The merge tests produce
 * both operands by searching, so they depend on the same tree and on the result kinds the path
 * table checks. Searches go through the store with an optional start folder, or directly through a
 * folder.
 */
#include "FolderSupport.h"

namespace foldertest {
namespace {

// Documents with Sender (Name=S), Goods (a collection of items with Code and Kind) and item 0's
// sub-folder Box.
class SearchTest : public FolderTest {
  protected:
    // Items are named by order of creation, so Codes 1, 2 and 3 lie in &Documents&Goods&0, &1 and
    // &2. The expected paths below depend on this order.
    SearchTest() {
        root = store.CreateRoot(QStringLiteral("Documents"));
        TQorFolderPtr sender = root->NewSubFolder(QStringLiteral("Sender"));
        sender->CreatePrpFromString(QStringLiteral("Name"), typString, QStringLiteral("S"));
        // Until it is saved, the property exists in this handle alone and other handles on the
        // folder do not see it.
        sender->Save();
        TQorFolderPtr c = root->NewColFolder(QStringLiteral("Goods"));
        auto& col = static_cast<TColQorFolder&>(*c);
        item(col, {{"Code", "1"}, {"Kind", "A"}})->NewSubFolder(QStringLiteral("Box"));
        item(col, {{"Code", "2"}, {"Kind", "A"}});
        item(col, {{"Code", "3"}, {"Kind", "B"}});
    }
    // The kind and the own paths found, "Kind|path|path".
    QString search(const char* path, TQorFolder* start = nullptr) {
        TQorSearchPtr r = store.SearchTreeObj(QString::fromUtf8(path), start);
        EXPECT_TRUE(r);
        // Indexed by ResType, so the order must follow the values of that enumeration.
        static const char* kinds[] = {"Empty", "Prp", "Folder", "ColFolder", "FolderList", "PrpList"};
        QStringList out{QString::fromUtf8(kinds[r->ResType])};
        // A single find is in Folder and several are in Folders; a property result also carries
        // PropName, written with a leading dot.
        if (r->Folder)
            out << r->Folder->GetOwnPath();
        for (const TQorFolderPtr& f : r->Folders)
            out << f->GetOwnPath();
        if (!r->PropName.isEmpty())
            out << u'.' + r->PropName;
        return out.join(u'|');
    }
    TQorFolderPtr root;
};

// Without a start folder the first step names the root itself; from the root it names a child. The
// number of matches decides the kind: Kind=B fits item 2 alone, so .Code gives Prp, while Kind=A
// fits items 0 and 1 and gives PrpList. A filter on a simple folder, as in Sender(Name=S), finds
// nothing even though the value agrees.
TEST_F(SearchTest, Results) {
    const struct {
        const char* path;
        bool fromRoot;
        const char* found;
    } cases[] = {
        {"\\Documents", false, "Folder|&Documents"},
        {"\\Sender", false, "Empty"},
        {"\\Sender", true, "Folder|&Documents&Sender"},
        {"\\Goods", true, "ColFolder|&Documents&Goods"},
        {"\\Goods(Kind=A)", true, "FolderList|&Documents&Goods&0|&Documents&Goods&1"},
        {"\\Goods(Kind=B).Code", true, "Prp|&Documents&Goods&2|.Code"},
        {"\\Goods(Kind=A).Code", true, "PrpList|&Documents&Goods&0|&Documents&Goods&1|.Code"},
        {"\\Goods(Kind=C)", true, "Empty"},
        {"\\Sender(Name=S)", true, "Empty"},
        {"\\Sender.Name", true, "Prp|&Documents&Sender|.Name"},
        {"\\Sender.Missing", true, "Empty"},
        {"\\Missing", true, "Empty"},
        {"\\@\\Sender", true, "Folder|&Documents&Sender"},
        {"\\^", true, "Empty"},
        {"\\A\\", true, "Empty"},
        {"\\Goods\\0\\Box", true, "Folder|&Documents&Goods&0&Box"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(c.path, c.fromRoot ? root.get() : nullptr), QString::fromUtf8(c.found)) << c.path;
}

// A parent step from an item passes over its collection: from &Documents&Goods&0 it lands on
// &Documents, not on &Documents&Goods.
TEST_F(SearchTest, ParentStepsPastTheCollection) {
    TQorFolderPtr item = store.GetFolderByPath(QStringLiteral("&Documents&Goods&0"));
    EXPECT_EQ(search("\\^", item.get()), QStringLiteral("Folder|&Documents"));
    EXPECT_EQ(search("\\^\\Sender.Name", item.get()), QStringLiteral("Prp|&Documents&Sender|.Name"));
    TQorSearchPtr r = item->SearchTreeObj(QStringLiteral("Code"));
    // Stops the test on another kind, since GetProp is dereferenced next.
    ASSERT_EQ(r->ResType, tsPrp);
    EXPECT_EQ(r->GetProp()->RAsString(), QStringLiteral("1"));
}

// A folder of the base storage still returns a result object, of the empty kind, so ResType can be
// read.
TEST_F(SearchTest, ThePlainStoreDoesNotSearch) {
    TQorStorage plain;
    TQorFolderPtr r = plain.CreateRoot(QStringLiteral("A"));
    EXPECT_EQ(r->SearchTreeObj(QStringLiteral("@"))->ResType, tsEmpty);
}

// The kinds of AddSO: this object's kind by row, the other's by column.
TEST_F(SearchTest, AddSOMatrix) {
    const char* kinds[] = {"E", "P", "F", "C", "FL", "PL"};
    // Each result is made from the path that yields it.
    auto make = [&](int kind) -> TQorSearchPtr {
        // Path number i must yield kind i, because the matrix uses row and column numbers as
        // kinds.
        static const char* paths[] = {"\\Missing", "\\Sender.Name",   "\\Sender",
                                      "\\Goods",   "\\Goods(Kind=A)", "\\Goods(Kind=A).Code"};
        return store.SearchTreeObj(QString::fromUtf8(paths[kind]), root.get());
    };
    // The result kind and folder count, or "fail".
    const char* expected[6][6] = {
        {"E0", "P1", "F1", "C1", "FL2", "PL2"},       {"P1", "PL1", "fail", "fail", "fail", "PL3"},
        {"F1", "fail", "FL1", "fail", "FL3", "fail"}, {"C1", "fail", "fail", "FL1", "FL3", "fail"},
        {"FL2", "fail", "FL3", "FL3", "FL2", "fail"}, {"PL2", "PL3", "fail", "fail", "fail", "PL2"},
    };
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            // AddSO changes the object it is called on, so a new one is made for each pair.
            TQorSearchPtr self = make(row);
            const bool ok = self->AddSO(make(col));
            QString got;
            if (!ok) {
                got = QStringLiteral("fail");
                // A refused merge does not keep the old content: the object ends up empty.
                EXPECT_EQ(self->ResType, tsEmpty);
                EXPECT_FALSE(self->Folder);
                EXPECT_TRUE(self->Folders.empty());
            } else {
                // A negative count means there is no list, so a lone Folder counts as 1. F + FL
                // gives FL3, Sender plus two items, while FL + FL stays FL2 because both sides
                // hold the same two folders.
                const int count =
                    self->GetFolderCount() >= 0 ? self->GetFolderCount() : (self->Folder ? 1 : 0);
                got = QString::fromUtf8(kinds[self->ResType]) + QString::number(count);
            }
            EXPECT_EQ(got, QString::fromUtf8(expected[row][col])) << kinds[row] << " + " << kinds[col];
        }
    }
}

TEST_F(SearchTest, AddSOKeepsOneEntryPerFolder) {
    TQorSearchPtr r = store.SearchTreeObj(QStringLiteral("\\Sender"), root.get());
    // The lower-case path finds the same folder, so the merge succeeds and the list still has one
    // entry.
    ASSERT_TRUE(r->AddSO(store.SearchTreeObj(QStringLiteral("\\sender"), root.get())));
    EXPECT_EQ(r->GetFolderCount(), 1);
    ASSERT_TRUE(r->AddSO(store.SearchTreeObj(QStringLiteral("\\Goods\\0"), root.get())));
    EXPECT_EQ(r->GetFolderCount(), 2);
    EXPECT_EQ(r->GetFolders(1)->Name, QStringLiteral("0"));
}

}  // namespace
}  // namespace foldertest
