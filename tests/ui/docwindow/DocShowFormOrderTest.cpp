/*
 * Checks two commands on a document with goods items: changing the order of the items and editing
 * the back side. Both need a back-side working table on disk before the document is bound, because
 * the window's archive module works on it. The dialogs are driven by scripted steps, each queued
 * before the command that opens its dialog. The first test then compares item objects, item
 * numbers and table records; the second looks at the queue of values to redisplay.
 */
#include "DocWindowTestSupport.h"

#include "core/base/ArchList.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialogs.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/documents/ArchivModule.h"
#include "support/FormScript.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/backside/FrmBackGtd.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;
using backrows::row;

namespace {

// A goods item with its commodity code.
class CodedItem : public TArcAddition {
  public:
    explicit CodedItem(TArcDocument* doc) : TArcAddition(doc, u"CodedItem"_s) {
        // The value of field FV33, whose text appears in the lines of the order dialog.
        code = new TValue(u"tzFV33"_s, this, {u"FV33"_s});
    }
    TValue* code;
};

class CodedDoc : public TestDoc {
  public:
    CodedDoc() : TestDoc(7) {}
    // Makes addItem produce coded items, which is what the cast in item() relies on; items count
    // from 1.
    TArcAddition* CreateItem() override { return new CodedItem(this); }
    CodedItem* item(int n) const { return static_cast<CodedItem*>(Item(n)); }
};

// The order dialog that opens next: its lines noted, the line at `from` moved to `to`, then OK.
std::function<void(QDialog&)> moveLine(QStringList& shown, int from, int to) {
    // The list is held by reference and must outlive the step; the two positions are copied.
    return [&shown, from, to](QDialog& dialog) {
        auto& order = static_cast<TfrmGetCombo&>(dialog);
        shown.clear();
        for (int i = 0; i < order.ComboBox1->count(); ++i)
            shown << order.ComboBox1->item(i)->text();
        // The line is taken out before it is inserted, so the target counts in the shortened list:
        // 2 to 0 turns 1, 2, 3 into 3, 1, 2.
        order.ComboBox1->insertItem(to, order.ComboBox1->takeItem(from));
        order.btnOk->click();
    };
}

class DocShowFormOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { CreateSettings(); }
    void TearDown() override { DestroySettings(); }
    Folders folders;
};

TEST_F(DocShowFormOrderTest, MovingTheLastItemToTheFrontRenumbersItemsAndBackRows) {
    folders.describe(7);
    TArchSlot backSlot;
    // The back side of kind 7 has its own slot, 7 + 2 = 9, which names the working table.
    ArchiveSlots().GetSlot(7 + 2, backSlot);
    const std::string backPath = folders.dir.path() + "/" + backSlot.WorkTable.toStdString();
    // Items 1 and 3 have a row each and item 2 has none, so a mix-up in renumbering shows in the
    // records.
    backrows::makeBackTable(backPath, {row(1, "40", "*", {u"G40_3;A"_s}), row(3, "40", "*", {u"G40_3;C"_s})});
    auto* doc = new CodedDoc;
    for (int i = 0; i < 3; ++i)
        doc->addItem();
    doc->item(1)->code->SetText(u"8471"_s);
    doc->item(3)->code->SetText(u"0901"_s);
    // Kept to prove later that the same object moves, and not a copy of its contents.
    CodedItem* third = doc->item(3);
    TestForm form(1);
    form.FDocKind = 7;
    form.BindDocument(doc);
    // The back table is dereferenced below, so the test must stop here if it is not there.
    ASSERT_TRUE(form.DocArchivModule() && form.DocArchivModule()->Table(3));
    // Clears the flag after the set-up, so the checks below see only what the command does.
    doc->SetModified(false);
    form_script::FormScript script;
    QStringList shown;
    // The same order changes nothing.
    script.act(moveLine(shown, 0, 0));
    form.ChangeGoodsOrder();
    EXPECT_EQ(shown, (QStringList{u"Товар № 1 (код 8471)"_s, u"Товар № 2 (код не введен)"_s,
                                  u"Товар № 3 (код 0901)"_s}));
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(doc->item(3), third);
    TLTable& back = *form.DocArchivModule()->Table(3);
    EXPECT_EQ(backrows::records(back), (QStringList{u"1:40*:---:G40_3;A/"_s, u"3:40*:---:G40_3;C/"_s}));
    // Item 3 to the front: it becomes item 1 and its rows follow.
    script.act(moveLine(shown, 2, 0));
    form.ChangeGoodsOrder();
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(doc->item(1), third);
    EXPECT_EQ(third->Number(), 1);
    EXPECT_EQ(doc->item(2)->code->GetText(), u"8471"_s);
    EXPECT_EQ(doc->item(2)->Number(), 2);
    // The records stay where they are and only their item number changes: old item 1 is now 2, old
    // item 3 is now 1.
    EXPECT_EQ(backrows::records(back), (QStringList{u"2:40*:---:G40_3;A/"_s, u"1:40*:---:G40_3;C/"_s}));
    // The document must be back in its idle state once the renumbering is done.
    EXPECT_EQ(doc->GetState(), dsIdle);
    // Cancelled: nothing moves.
    script.act([](QDialog& dialog) { static_cast<TfrmGetCombo&>(dialog).btnCancel->click(); });
    form.ChangeGoodsOrder();
    EXPECT_EQ(doc->item(1), third);
}

TEST_F(DocShowFormOrderTest, TheBackSideCommandShowsWhatTheSaveChanged) {
    folders.describe(7);
    TArchSlot backSlot;
    ArchiveSlots().GetSlot(7 + 2, backSlot);
    backrows::makeBackTable(folders.dir.path() + "/" + backSlot.WorkTable.toStdString(), {});
    auto* doc = new CodedDoc;
    doc->addItem();
    TestForm form(1);
    form.FDocKind = 7;
    form.BindDocument(doc);
    // Stands in for the save of the back side: it queues a value for redisplay and reports 1.
    BackSideHooks().Save = [doc](TFrmBackGtd&, TLTable&) -> uint8_t {
        doc->RedisplayQueue.push_back(doc->sender);
        return 1;
    };
    form_script::FormScript script;
    script.act([](QDialog& dialog) { dialog.done(1); });
    EXPECT_EQ(form.EditBackSide(uint8_t(6), 0, nullptr), 1);
    // The hook is shared and captures this test's document, so it is cleared before the test ends.
    BackSideHooks().Save = nullptr;
    // The command has to work off the queue itself before it returns.
    EXPECT_TRUE(doc->RedisplayQueue.empty());
}

}  // namespace
