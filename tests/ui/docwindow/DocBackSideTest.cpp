#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/backside/FrmBackGtd.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

TEST(BackSideSheetNumberTest, SheetOfTheGoodsItem) {
    struct Case {
        uint8_t kind;
        int goods;
        int pageState;
        int sheet;
    };
    // Kind 0: one item on the main sheet, three on each additional one; kind 42 has no goods sheets.
    const Case cases[] = {{0, 1, 1, 1}, {0, 2, 1, 2}, {0, 4, 1, 2},  {0, 5, 1, 3},
                          {0, 7, 1, 3}, {0, 8, 1, 4}, {0, 3, -1, 0}, {42, 1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BackSideSheetNumber(c.kind, c.goods, c.pageState), c.sheet)
            << int(c.kind) << " " << c.goods;
}

class DocBackSideTest : public ::testing::Test {
  protected:
    void SetUp() override { CreateSettings(); }
    void TearDown() override { DestroySettings(); }
    Folders folders;
};

TEST_F(DocBackSideTest, AKindWithoutBackTableWarnsAndTheCommandLeavesTheDocumentUnchanged) {
    int kind = 0;
    while (kind < ArchiveSlotCount && !ArchiveSlotName(kind + 2).isEmpty())
        kind += 7;
    ASSERT_LT(kind, ArchiveSlotCount);
    auto* doc = new TestDoc(uint8_t(kind));
    TestForm form(1);
    form.FDocKind = kind;
    form.BindDocument(doc);
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk).answer(rtl::mrOk);
    EXPECT_EQ(form.EditBackSide(uint8_t(5), 0, nullptr), 0);
    // The declaration model's road and the window's back-side command end in the same warning.
    TBackSideEditor& editor = form;
    EXPECT_FALSE(editor.EditBackSide(5, 0));
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[0].text,
              u"Заполнение данных оборота для документа "_s + slot.Title + u" не поддерживается"_s);
    answers.answer(rtl::mrOk);
    form.CommandClick(13);
    EXPECT_EQ(answers.questions().size(), 3u);
    EXPECT_FALSE(doc->Modified());
}

TEST_F(DocBackSideTest, TheEditorOpensWithThePreparedTextOnceAndItsSaveMarksTheDocument) {
    folders.describe(7);
    TArchSlot back;
    ArchiveSlots().GetSlot(7 + 2, back);
    backrows::makeBackTable(folders.dir.path() + "/" + back.WorkTable.toStdString(), {});
    auto* doc = new TestDoc(7);
    TestForm form(1);
    form.FDocKind = 7;
    form.BindDocument(doc);
    form.FBackSideText = u"перенесенный текст"_s;
    rtl::ScriptedQuestioner answers;
    form_script::FormScript script;
    script.press(u"Отмена"_s);
    EXPECT_EQ(form.EditBackSide(uint8_t(0), 0, nullptr), 0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].sort, u"FrmBackGtd"_s);
    EXPECT_FALSE(form.FBackSideText.has_value());
    EXPECT_FALSE(doc->Modified());
    // The window's back-side command opens the sheet data and marks the document after a save.
    int savedKind = -1;
    BackSideHooks().Save = [&](TFrmBackGtd& editor, TLTable&) -> uint8_t {
        savedKind = editor.Kind();
        return 1;
    };
    script.act([](QDialog& dialog) { dialog.done(1); });
    form.CommandClick(13);
    BackSideHooks().Save = nullptr;
    EXPECT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(savedKind, 12);
    EXPECT_TRUE(doc->Modified());
}

}  // namespace
