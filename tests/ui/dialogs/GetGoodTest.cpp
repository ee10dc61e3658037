// The goods item choice: the lines of a document's and of a table's goods items, the description
// preview, typed goods numbers, OK and Cancel with the document's current item, the help button and file.
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/dialogs/GetGood.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The goods choice runs modally, so ChooseGoodsItem does not return until the dialog closes. Each
// test therefore queues its steps with whenShown first, and a zero timer runs them inside the
// dialog's own event loop. The steps copy what they see into locals of the test, which are checked
// after the call has returned the goods number, or 0. GoodsChoiceDoc and its items supply the
// lines for the document tests, a small DBF with a compound index those for the table test, and
// choiceInfo names the same fields for both.
class GoodsChoiceItem : public TArcAddition {
  public:
    explicit GoodsChoiceItem(TArcDocument* doc) : TArcAddition(doc, u"GoodsChoiceItem"_s) {
        // The field names have to match CodeField and DescField of choiceInfo, or the dialog would
        // find neither a code nor a description.
        code = new TValue(u"tzFV33"_s, this, {u"FV33"_s});
        desc = new TValue(u"tzFV31"_s, this, {u"FV31"_s});
    }
    TValue* code;
    TValue* desc;
};

class GoodsChoiceDoc : public TArcDocument {
  public:
    explicit GoodsChoiceDoc(int items) : TArcDocument(0, u"GoodsChoiceDoc"_s) {
        // CreateItem is virtual, but called from this constructor it resolves to the override of
        // this class, so GoodsChoiceItem objects are made. Items are numbered from 1.
        for (int i = 0; i < items; ++i)
            items_.push_back(CreateItem());
        SetCurrentItem(1);
    }
    TArcAddition* CreateItem() override { return new GoodsChoiceItem(this); }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    // The cast holds because the constructor fills items_ through CreateItem, which makes nothing
    // but GoodsChoiceItem.
    GoodsChoiceItem* item(int n) { return static_cast<GoodsChoiceItem*>(Item(n)); }
};

TGoodsChoiceInfo choiceInfo(int initial) {
    TGoodsChoiceInfo info;
    // 12 is the archive stored as "000012" in the table test; the document tests leave it without
    // effect on their expected lines.
    info.ArchiveNumber = 12;
    info.InitialGoods = initial;
    info.NumberField = u"G32"_s;
    info.CodeField = u"FV33"_s;
    info.DescField = u"FV31"_s;
    return info;
}

// Works the dialog once it shows: the test's own steps, then OK or Cancel.
void whenShown(const std::function<void(TfrmGetGood&)>& steps, bool ok) {
    // The lambda copies steps and ok because whenShown returns before the timer fires. What the
    // steps capture by reference must live until ChooseGoodsItem returns.
    QTimer::singleShot(0, [steps, ok] {
        auto* dialog = qobject_cast<TfrmGetGood*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        steps(*dialog);
        // The steps may have closed the dialog themselves, as Enter does in the typing test; the
        // button is then left alone and the earlier result stands.
        if (dialog->isVisible())
            (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
    });
}

void typeKey(TfrmGetGood& dialog, int key, const QString& text = {}) {
    // The event goes straight to the combo box and is handled before sendEvent returns, so the
    // state can be read right after each key. Backspace and Return carry no text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(dialog.cbGoodNumber, &press);
}

TEST(GetGood, DocumentLinesPreviewAndTheCurrentItem) {
    GoodsChoiceDoc doc(3);
    doc.item(1)->code->SetText(u"0101210000"_s);
    doc.item(3)->code->SetText(u"8703"_s);
    doc.item(2)->desc->SetText(u"ЛОШАДИ\r\n\r\nЧИСТОПОРОДНЫЕ"_s);
    // The current item is set to 2 so that the Cancel below can be seen to return 0 and still
    // leave item 2 current.
    doc.SetCurrentItem(2);
    QStringList lines;
    QString preview;
    whenShown(
        [&](TfrmGetGood& d) {
            for (int i = 0; i < d.cbGoodNumber->count(); ++i)
                lines << d.cbGoodNumber->itemText(i);
            preview = d.memGood->toPlainText();
            EXPECT_TRUE(d.HelpBtn->isHidden());
        },
        false);
    EXPECT_EQ(ChooseGoodsItem(&doc, choiceInfo(2), 0), 0);
    // The number is padded to three places and the code to ten: "8703" gets six blanks in front,
    // after the one that separates it from the word.
    EXPECT_EQ(lines, (QStringList{u"Товар №   1 (код 0101210000)"_s, u"Товар №   2 (код не заполнен)"_s,
                                  u"Товар №   3 (код       8703)"_s}));
    EXPECT_TRUE(preview.startsWith(u"ЛОШАДИ"_s));
    EXPECT_EQ(doc.CurrentItemIndex(), 2);

    // Row 0 is goods number 1, so OK returns 1 although the dialog opened on 2. The document's
    // current item ends elsewhere, so a caller has to take the choice from the return value.
    whenShown([](TfrmGetGood& d) { d.cbGoodNumber->setCurrentIndex(0); }, true);
    EXPECT_EQ(ChooseGoodsItem(&doc, choiceInfo(2), 0), 1);
    EXPECT_EQ(doc.CurrentItemIndex(), 3);  // the last one listed
}

TEST(GetGood, TypedDigitsChooseTheGoodsNumber) {
    // Fifteen items make 12 a valid two-digit number and 20 one past the end.
    GoodsChoiceDoc doc(15);
    QStringList steps;
    whenShown(
        [&](TfrmGetGood& d) {
            typeKey(d, Qt::Key_1, u"1"_s);
            typeKey(d, Qt::Key_2, u"2"_s);
            steps << QString::number(d.cbGoodNumber->currentIndex() + 1) << d.lblSearch->text();
            EXPECT_FALSE(d.lblSearch->isHidden());
            // Backspace shortens "12" to "1" and the selection follows to goods 1. The second one
            // empties the typed number, which hides the label.
            typeKey(d, Qt::Key_Backspace);
            steps << QString::number(d.cbGoodNumber->currentIndex() + 1);
            typeKey(d, Qt::Key_Backspace);
            EXPECT_TRUE(d.lblSearch->isHidden());
            typeKey(d, Qt::Key_2, u"2"_s);
            // "2" followed by "0" would be 20, beyond the 15 items, so the digit is dropped: the
            // selection and TypedNumber both stay at 2.
            typeKey(d, Qt::Key_0, u"0"_s);
            steps << QString::number(d.cbGoodNumber->currentIndex() + 1) << d.TypedNumber();
            typeKey(d, Qt::Key_Return);
        },
        false);
    // Enter pressed OK before the Cancel of the script.
    EXPECT_EQ(ChooseGoodsItem(&doc, choiceInfo(1), 0), 2);
    EXPECT_EQ(steps, (QStringList{u"12"_s, u"  12 "_s, u"1"_s, u"2"_s, u"2"_s}));
}

TEST(GetGood, PreviewOfTheCallbackAndTheDescriptionParts) {
    GoodsChoiceDoc doc(2);
    QList<int> asked;
    whenShown([](TfrmGetGood&) {}, true);
    EXPECT_EQ(ChooseGoodsItem(&doc, choiceInfo(2), 0,
                              [&](QPlainTextEdit* memo, int n) {
                                  // The list records each call, so the expected single 2 also
                                  // proves that the callback ran once, for the initial item.
                                  asked << n;
                                  memo->setPlainText(u"СВОЁ"_s);
                              }),
              2);
    EXPECT_EQ(asked, QList<int>{2});

    // Without a value of the description field: no description.
    TGoodsChoiceInfo info = choiceInfo(1);
    info.DescField = u"FV99"_s;
    QString preview;
    whenShown([&](TfrmGetGood& d) { preview = d.memGood->toPlainText(); }, false);
    // The result is ignored, since this part is about the preview text.
    ChooseGoodsItem(&doc, info, 0);
    EXPECT_EQ(preview, u"Нет описания товара"_s);
}

TEST(GetGood, DescriptionPartsLongDescriptionsAndAPickedLine) {
    GoodsChoiceDoc doc(2);
    QStringList lines;
    bool scrolls = false, labelHidden = false;
    TGoodsChoiceInfo info = choiceInfo(1);
    info.DescField = u"FV3"_s;  // the item has FV31, FV33 but no FV3: its "C", "D", "E" parts are asked for
    whenShown(
        [&](TfrmGetGood& d) {
            lines = d.memGood->toPlainText().split(u'\n');
            // The field is switched while the dialog is open, so the previews that follow read
            // FV31. Item 2 gets its eight lines before it is selected.
            d.DescField = u"FV31"_s;
            doc.item(2)->desc->SetText(u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"_s);
            typeKey(d, Qt::Key_2, u"2"_s);
            EXPECT_FALSE(d.lblSearch->isHidden());
            d.cbGoodNumber->setCurrentIndex(0);
            // Qt emits activated for a user's pick but not for setCurrentIndex, so the signal is
            // sent by hand. It ends the typed search and hides the label.
            emit d.cbGoodNumber->activated(0);
            labelHidden = d.lblSearch->isHidden();
            // Read with item 1 selected again, whose description is empty, so the bar must not be
            // forced on after the long text of item 2.
            scrolls = d.memGood->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        },
        false);
    ChooseGoodsItem(&doc, info, 0);
    EXPECT_EQ(lines, QStringList{u"Нет описания товара"_s});
    EXPECT_TRUE(labelHidden);
    EXPECT_FALSE(scrolls);
}

TEST(GetGood, HelpButtonAndTheHelpFile) {
    ProgramDir = u"C:\\TALV\\"_s;
    qApp->setProperty("HelpFile", u"FILLGTD.HLP"_s);
    GoodsChoiceDoc doc(1);
    QString during;
    whenShown(
        [&](TfrmGetGood& d) {
            // The property has to be read while the dialog is open, because the former help file
            // is back once ChooseGoodsItem returns.
            during = qApp->property("HelpFile").toString();
            EXPECT_FALSE(d.HelpBtn->isHidden());
            d.HelpBtn->click();
        },
        false);
    // The last argument is the help topic: 77 shows the button and is the topic requested by the
    // click, whereas the 0 of the first test keeps the button hidden.
    ChooseGoodsItem(&doc, choiceInfo(1), 77);
    EXPECT_EQ(during, u"C:\\TALV\\TALVIR.HLP"_s);
    EXPECT_EQ(qApp->property("HelpFile").toString(), u"FILLGTD.HLP"_s);
    EXPECT_TRUE(RequestedHelpTopics().contains(77));
}

TEST(GetGood, TheRecordOfADocumentNamesItsKindsGoodsFields) {
    GoodsChoiceDoc doc(3);
    // Item 2 of 3 is neither the first nor the last, so InitialGoods can match only by following
    // the current item.
    doc.SetCurrentItem(2);
    const TGoodsChoiceInfo info = GoodsChoiceInfoOf(doc);
    EXPECT_EQ(info.InitialGoods, 2);
    EXPECT_EQ(info.NumberField, GoodsNumberFieldName(0));
    EXPECT_EQ(info.CodeField, GoodsCodeFieldName(0));
    EXPECT_EQ(info.DescField, GoodsDescFieldName(0));
}

TEST(GetGood, TableLinesByArchiveAndGoodsNumber) {
    treetest::TempDir dir;
    const std::string path = dir.file("GOODS.DBF");
    treetest::makeTable(path, {{"FKOD_ARC", 'C', 6, 0}, {"G32", 'C', 3, 0}, {"FV33", 'C', 10, 0}, {"FV31", 'C', 40, 0}},
                        {{u"000012"_s, u"1"_s, u"0101210000"_s, u"ЛОШАДИ"_s},
                         {u"000012"_s, u"2"_s, u""_s, u""_s},
                         {u"000013"_s, u"1"_s, u"8703"_s, u"АВТО"_s}});
    sx_Use(path, "MAKEGOODS", xbase::kOpenExclusive, xbase::kDriverCdx);
    // Goods "2" of archive 12 gets the key "000012002". Padding with zeros makes text order equal
    // number order, so 2 sorts before 10.
    sx_IndexTag({}, "KEY", "FKOD_ARC+PADL(ALLTRIM(G32),3,'0')", 0, false, {});
    // The exclusive work area must be closed before TSouz can open the same file.
    sx_Close();
    TSouz table;
    table.SetNormalName(StoredFolder(dir.folder()) + u"GOODS.DBF"_s);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    table.setIndexName(u"KEY"_s);
    QStringList lines;
    QString preview;
    whenShown(
        [&](TfrmGetGood& d) {
            for (int i = 0; i < d.cbGoodNumber->count(); ++i)
                lines << d.cbGoodNumber->itemText(i);
            preview = d.memGood->toPlainText();
        },
        true);
    // The table also holds a goods item 1 of archive 13; the two lines expected below show that it
    // is kept out.
    EXPECT_EQ(ChooseGoodsItem(&table, choiceInfo(1), 0), 1);
    EXPECT_EQ(lines, (QStringList{u"Товар №   1 (код 0101210000)"_s, u"Товар №   2 (код не заполнен)"_s}));
    EXPECT_EQ(preview, u"ЛОШАДИ"_s);

    TGoodsChoiceInfo none = choiceInfo(1);
    // No record belongs to archive 99, so the result is 0 although the script asks for OK.
    none.ArchiveNumber = 99;
    whenShown([](TfrmGetGood&) {}, true);
    EXPECT_EQ(ChooseGoodsItem(&table, none, 0), 0);
    table.close();
    xbase::workAreas().closeAll();
}

}  // namespace
