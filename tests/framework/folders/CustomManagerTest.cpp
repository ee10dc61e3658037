/*
 * Fills one collection with three items through the custom folder manager, then checks the
 * captions given to items, the seek by property value and the search of the tree by path.
 */
#include "framework/folders/UCustomQorFolderManager.h"

#include <gtest/gtest.h>

namespace {

using namespace qor;

TEST(CustomFolderManager, CaptionsSeekAndSearch) {
    TCustomQorFolderManager store;
    TQorFolderPtr root = store.CreateRoot(QStringLiteral("Documents"));
    TQorFolderPtr c = root->NewColFolder(QStringLiteral("Goods"));
    c->FolderCaption = QStringLiteral("Товары");
    c->SaveFormatPrp();
    auto& col = static_cast<TColQorFolder&>(*c);
    for (const char* kind : {"a", "A", "A"}) {
        TQorFolderPtr it = col.NewItem();
        it->CreatePrpFromString(QStringLiteral("Kind"), typString, QString::fromUtf8(kind));
        it->Save();
    }
    TQorFolderPtr second = col.GetItems(1);
    EXPECT_EQ(second->GetFolderCaption(), QStringLiteral("№    2"));
    // Items 0 to 2 hold "a", "A" and "A". The answer is item "1", so the comparison heeds case and
    // the first match wins over item 2.
    TQorFolderPtr found = TCustomQorFolderManager::Seek(col, {QStringLiteral("Kind=A")});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name, QStringLiteral("1"));
    EXPECT_EQ(TCustomQorFolderManager::Seek(col, {QStringLiteral("Kind=[A]")}), nullptr);
    EXPECT_EQ(TCustomQorFolderManager::Seek(col, {QStringLiteral("Other=A")}), nullptr);
    EXPECT_EQ(root->SearchTreeObj(QStringLiteral("\\Goods"))->ResType, tsEmpty);
}

}  // namespace
