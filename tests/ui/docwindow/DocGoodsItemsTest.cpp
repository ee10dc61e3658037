/*
 * Checks how the goods combo of a document window, its entry for a new item and the loading of an
 * item from the archive act on the document. The fixture joins a TestDoc to a GoodsForm whose
 * change handler and RefreshView do nothing but count, so a test reads from the counters which
 * path a choice took. Questions and messages are answered by scripts, and the archive loader is
 * swapped for a lambda. withItems sets up the items, refills the combo and clears the counters, so
 * it has to run before the choice under test.
 */
#include "ConfirmationsTestStore.h"
#include "DocWindowTestSupport.h"

#include "core/ui/AskOnce.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/Registry.h"
#include "ui/docwindow/DocGoodsItems.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A window with the goods combo (tag 0) and the goods box of the items; its own change handler and
// redraw are counted.
class GoodsForm : public TestForm {
  public:
    GoodsForm() : TestForm(1) {
        combo = new QComboBox(box->parentWidget());
        vcl::setTag(combo, 0);
        goodsBox = new TExtLabelVar(box->parentWidget());
        goodsBox->setObjectName(u"dbeFV31"_s);
        // The sender is kept because it tells the two routes apart: it is the combo for a choice
        // made in the list and null when GoToGoods selects the entry.
        FGoodsComboOnChange = [this](QObject* sender) {
            ++own;
            ownSender = sender;
        };
    }
    bool CanInsertGoods() override { return canInsert; }
    void RefreshView() override { ++refreshed; }
    QComboBox* combo;
    TExtLabelVar* goodsBox;
    bool canInsert = true;
    int own = 0;
    int refreshed = 0;
    QObject* ownSender = nullptr;
};

// The remembered answers live in a registry file of the test's own.
class GoodsItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc = new TestDoc(7);
        form.PrepareForm();
        form.BindDocument(doc);
    }
    // Items are added but not removed, so within one test the counts must not fall; the cases
    // below run 3, 3, 3, 3, 99, 100. The counters are cleared last, so calls caused by filling the
    // combo are not counted.
    void withItems(int n, int current) {
        while (doc->ItemCount() < n)
            doc->addItem();
        doc->SetCurrentItem(current);
        form.FillGoodsCombo();
        form.own = form.refreshed = 0;
    }
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < form.combo->count(); ++i)
            texts << form.combo->itemText(i);
        return texts;
    }
    Folders folders;
    // Takes its path from folders and so must be declared after it; members are built in the order
    // of declaration.
    ConfirmationsTestStore home{folders.dir.path()};
    GoodsForm form;
    TestDoc* doc = nullptr;
};

TEST_F(GoodsItemsTest, TheComboListsTheItemsAndNew) {
    EXPECT_EQ(form.FGoodsCombo, form.combo);
    form.FillGoodsCombo();
    EXPECT_EQ(entries(), (QStringList{u"  - 1 -"_s, u"Новый"_s}));  // no goods: item 1 all the same
    withItems(3, 2);
    EXPECT_EQ(entries(), (QStringList{u"  - 1 -"_s, u"  - 2 -"_s, u"  - 3 -"_s, u"Новый"_s}));
    // Filling selects the first entry although item 2 is the current one.
    EXPECT_EQ(form.combo->currentIndex(), 0);
}

TEST_F(GoodsItemsTest, NewIsAskedForWithinTheLimitAndRefusedBeyondIt) {
    struct Case {
        const char* what;
        int items;
        bool canInsert;
        QString remembered;  // the stored answer of "InsertGoodNumber"
        QString press;       // the question's button, empty when it must not come
        bool limitMessage;
        bool added;
    };
    const Case cases[] = {
        {"asked and agreed", 3, true, {}, u"OK"_s, false, true},
        {"asked and cancelled", 3, true, {}, u"Отмена"_s, false, false},
        {"adding not allowed: refused unasked", 3, false, {}, {}, false, false},
        {"a remembered OK adds unasked", 3, true, u"1"_s, {}, false, true},
        {"99 items still ask", 99, true, {}, u"OK"_s, false, true},
        {"100 items: the limit", 100, true, {}, {}, true, false},
    };
    // An ordinary entry goes straight to the form's handler and the redraw.
    withItems(3, 1);
    // Entries count from 0 and items from 1, so entry 2 stands for item 3.
    form.combo->setCurrentIndex(2);
    EXPECT_EQ(form.own, 1);
    EXPECT_EQ(form.refreshed, 1);
    EXPECT_EQ(form.ownSender, form.combo);
    // While the document is bound it sets the entry itself: no question, no redraw.
    withItems(3, 1);
    doc->SetState(dsBinding);
    // With three items, entry 3 is the one for a new item, which outside binding would bring up
    // the question.
    form.combo->setCurrentIndex(3);
    doc->SetState(dsIdle);
    EXPECT_EQ(form.own, 1);
    EXPECT_EQ(form.refreshed, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case agrees with the box ticked; its stored answer would let the next case add
        // an item unasked.
        home.store->eraseSection(kConfirmationsSection);
        if (!c.remembered.isEmpty())
            home.store->writeString(kConfirmationsSection, u"InsertGoodNumber"_s, c.remembered);
        withItems(c.items, 2);
        form.canInsert = c.canInsert;
        vcl::ScriptedDialogs user;
        if (!c.press.isEmpty())
            user.pressChecked(c.press, true);
        rtl::ScriptedQuestioner messages;
        if (c.limitMessage)
            messages.answer(rtl::mrOk);
        // The entry for a new item is the last one: index 3 for 3 items, index 100 for 100.
        form.combo->setCurrentIndex(form.combo->count() - 1);
        // A wrong count must end the test here, because the checks below read the first question.
        ASSERT_EQ(user.asked().size(), c.press.isEmpty() ? 0u : 1u);
        if (!c.press.isEmpty()) {
            EXPECT_EQ(user.asked()[0].text, u"Добавить новый товар в документ"_s);
            EXPECT_EQ(user.asked()[0].checkBoxText, u"Больше не спрашивать"_s);
        }
        ASSERT_EQ(messages.questions().size(), c.limitMessage ? 1u : 0u);
        if (c.limitMessage) {
            EXPECT_EQ(messages.questions()[0].text, u"ГТД не может содержать более 100 товаров !"_s);
        }
        // The form's own handler always runs (it adds the item); the redraw follows an accepted choice.
        EXPECT_EQ(form.own, 1);
        EXPECT_EQ(form.refreshed, c.added ? 1 : 0);
        // After a refusal the combo shows entry 1, that of the current item 2, and not entry 0,
        // which was selected when the list was filled.
        EXPECT_EQ(form.combo->currentIndex(), c.added ? form.combo->count() - 1 : 1);
        // Cancel is never remembered, even with the box ticked.
        if (c.press == u"Отмена") {
            EXPECT_EQ(home.store->readString(kConfirmationsSection, u"InsertGoodNumber"_s, u"<none>"_s), u"<none>"_s);
        }
    }
}

TEST_F(GoodsItemsTest, GoingToAnItemSelectsItsEntryAndGivesTheFocusBack) {
    withItems(3, 1);
    doc->BindControls(&form);
    form.show();
    form.activateWindow();
    QCoreApplication::processEvents();
    // Opens the editor on the box, so that GoToGoods has a control to give the focus back to.
    form.MyExtLabelClick(form.box);
    form.GoToGoods(3);
    EXPECT_EQ(form.combo->currentIndex(), 2);
    EXPECT_EQ(form.own, 1);
    EXPECT_EQ(form.ownSender, nullptr);
    EXPECT_EQ(form.refreshed, 1);
    EXPECT_EQ(form.CurrentControl(), form.box);

    // Cancelled in the choice: nothing changes, the focus comes back; to the combo for a disabled box.
    vcl::ScriptedDialogs user;
    user.press(u"Cancel"_s).press(u"Cancel"_s);
    // Number 0 makes GoToGoods ask the user for the item. The two scripted cancels serve this call
    // and the one made with the box disabled.
    form.GoToGoods(0);
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(form.combo->currentIndex(), 2);
    EXPECT_EQ(form.own, 1);
    EXPECT_EQ(form.CurrentControl(), form.box);
    form.box->setEnabled(false);
    form.GoToGoods(0);
    EXPECT_EQ(form.focusWidget(), form.combo);
    EXPECT_EQ(form.own, 1);
}

TEST_F(GoodsItemsTest, AnItemTakenFromTheArchiveKeepsItsNumberIsBoundAndMarksTheDocument) {
    withItems(2, 2);
    form.FDocKind = 7;
    form.FFillMode = 3;
    auto* item = static_cast<TestItem*>(doc->Item(2));
    item->SetNumber(2);
    doc->BindCurrentItem(&form);
    // The loader is a shared hook and the lambda refers to locals of this test, so the former
    // loader is put back before they go out of scope.
    const TArchiveItemLoader before = ArchiveItemLoader();
    struct Asked {
        int kind = -1, source = -1, mode = -1;
        TArcAddition* item = nullptr;
    } asked;
    bool loads = false;
    ArchiveItemLoader() = [&](QWidget*, int kind, int source, TArcAddition* target, int mode) {
        // The loader receives the target before the mode, while Asked holds the mode before the
        // item.
        asked = {kind, source, mode, target};
        if (!loads)
            return false;
        // The loaded record brings its own number 17; the item must still be number 2 afterwards.
        target->SetNumber(17);
        static_cast<TestItem*>(target)->goods->SetText(u"ТОВАР ИЗ АРХИВА"_s);
        return true;
    };
    form.AddGoodsFromArchive(0);
    EXPECT_EQ(asked.item, item);
    EXPECT_FALSE(doc->Modified());  // nothing chosen: nothing changed
    loads = true;
    form.AddGoodsFromArchive(0);
    ArchiveItemLoader() = before;
    EXPECT_EQ(asked.kind, 7);
    EXPECT_EQ(asked.source, 0);
    EXPECT_EQ(asked.mode, 3);
    EXPECT_EQ(item->Number(), 2);
    EXPECT_EQ(form.goodsBox->TextValue(), u"ТОВАР ИЗ АРХИВА"_s);
    EXPECT_EQ(doc->GetState(), dsIdle);
    EXPECT_TRUE(doc->Modified());
}

}  // namespace
