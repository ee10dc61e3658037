// Entry in the declaration window as the user meets it, typed and clicked through the shown window: a
// number typed into a number box replaces the value shown, a moved caret inserts, comma and point both
// give the decimals; Esc gives a box its stored value back and never hides the window; a key in box 31
// opens the goods description editor; a party panel rolls out on a click into any of its boxes and every
// box of it takes typing; the wheel over box 32 scrolls and offers no new goods item.
#include "DclWindowFixture.h"

#include "core/ui/LimitMemo.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Binding.h"
#include "platform/vcl/Component.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/GoodDescr.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormDclViewEntry : public dcltest::DclWindowFixture {
  protected:
    // A click of the mouse on the box where it stands on its page, as the user clicks it.
    void mouseClickBox(const QString& name) {
        QWidget* box = child(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        form->FNotebook->setCurrentIndex(form->PageOfControl(box));
        if (QScrollArea* area = TDocShowForm::ScrollBoxOf(box))
            area->ensureWidgetVisible(box);
        settle();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        settle();
    }
    // Another window of the program is active (a box note, a message just closed): the window's own
    // message hook is off then, and its widgets take what comes to them.
    void activateOther() {
        other_ = std::make_unique<QWidget>();
        other_->show();
        other_->activateWindow();
        QApplication::setActiveWindow(other_.get());
        settle();
        ASSERT_FALSE(form->isActiveWindow());
    }
    std::unique_ptr<QWidget> other_;
    // The box's value as typed and left with Tab.
    QString enter(const QString& box, const QString& text) {
        clickBox(box);
        type(text);
        press(Qt::Key_Tab);
        return shown(box);
    }
};

TEST_F(FormDclViewEntry, TypingIntoANumberBoxReplacesTheValueShown) {
    openWindow();
    const struct {
        QString box, typed, shown;
    } cases[] = {
        {u"dbeFV42"_s, u"12500"_s, u"12500.00"_s},  // the invoice value of the goods item
        {u"dbeFV42"_s, u"12,5"_s, u"12.50"_s},
        {u"dbeFV42"_s, u"12.5"_s, u"12.50"_s},
        {u"dbeFV35"_s, u"1250,75"_s, u"1250.750"_s},  // gross and net weight
        {u"dbeFV38"_s, u"980.5"_s, u"980.500"_s},
        {u"dbeFV_DOLLAR"_s, u"2,4567"_s, u"2.4567"_s},  // the dollar rate of box B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString() + " " + c.typed.toStdString());
        ASSERT_EQ(enter(c.box, u"9"_s).left(1), u"9"_s);
        // Entered again, the box shows its number selected: the first key replaces it.
        clickBox(c.box);
        EXPECT_EQ(editor()->selectedText().trimmed(), editor()->text().trimmed());
        type(c.typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(shown(c.box), c.shown);
    }
}

TEST_F(FormDclViewEntry, DigitsTypedAfterAClickIntoTheOpenEditorAreNeverLost) {
    openWindow();
    // The editor shows the number's whole digits at its left, their blank places, then the decimals: a
    // click past the whole digits stands after them, a click on a decimal overtypes it.
    const struct {
        const char* where;
        int at;  // the character clicked, -1 past the text
        const char16_t* shown;
    } cases[] = {{"past the text", -1, u"12605.000"}, {"on the blank places", 7, u"12605.000"},
                 {"on the first decimal", 11, u"1260.500"}, {"among the whole digits", 2, u"12560.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(enter(u"dbeFV38"_s, u"1260"_s), u"1260.000"_s);
        mouseClickBox(u"dbeFV38"_s);
        ASSERT_EQ(QApplication::focusWidget(), editor());
        const QString text = editor()->text();
        const QFontMetrics metrics(editor()->font());
        const int left = editor()->contentsRect().left() + editor()->textMargins().left() + 2;
        const int x = c.at < 0 ? editor()->width() - 3
                               : left + metrics.horizontalAdvance(text.left(c.at)) +
                                     metrics.horizontalAdvance(text.at(c.at)) / 3;
        QTest::mouseClick(editor(), Qt::LeftButton, {}, QPoint(x, editor()->height() / 2));
        settle();
        type(u"5"_s);
        press(Qt::Key_Tab);
        EXPECT_EQ(shown(u"dbeFV38"_s), QString::fromUtf16(c.shown)) << text.toStdString();
    }
}

TEST_F(FormDclViewEntry, AMovedCaretInsertsAndEscGivesTheStoredValueBack) {
    openWindow();
    ASSERT_EQ(enter(u"dbeFV42"_s, u"125"_s), u"125.00"_s);
    clickBox(u"dbeFV42"_s);
    press(Qt::Key_Home);
    type(u"9"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(shown(u"dbeFV42"_s), u"9125.00"_s);

    clickBox(u"dbeFV42"_s);
    type(u"777"_s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(editor()->isVisible());
    press(Qt::Key_Tab);
    EXPECT_EQ(shown(u"dbeFV42"_s), u"9125.00"_s);
}

TEST_F(FormDclViewEntry, EscNeverHidesTheWindow) {
    openWindow();
    clickBox(u"dbeFV42"_s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    // Also while another window of the program is active (a message just closed, a box note), when the
    // window's own keys are off.
    clickBox(u"dbeFV42"_s);
    activateOther();
    QTest::keyClick(editor(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormDclViewEntry, AKeyInTheGoodsDescriptionOpensItsEditor) {
    openWindow();
    // The editor is prepared for the current goods item and closed at once.
    int opened = 0;
    const auto saved = DclGoodsDescriptionDialog();
    QString typedAhead;
    DclGoodsDescriptionDialog() = [&](TfrmGoodDescr& dialog) {
        ++opened;
        EXPECT_EQ(dialog.GoodsNum, 1);
        typedAhead = dialog.TypedAhead;
        return 3;
    };
    mouseClickBox(u"dbeFV31DESC"_s);
    ASSERT_TRUE(form->FMemoEditor->isVisible());
    type(u"Ш"_s);
    EXPECT_EQ(opened, 1);
    // The key that opened it is the editor's first typed one, not lost.
    EXPECT_EQ(typedAhead, u"Ш"_s);
    // A modifier alone is no typing yet.
    mouseClickBox(u"dbeFV31DESC"_s);
    press(Qt::Key_Shift);
    EXPECT_EQ(opened, 1);
    DclGoodsDescriptionDialog() = saved;
}

TEST_F(FormDclViewEntry, APartyPanelRollsOutOnAClickIntoAnyOfItsBoxesAndEachTakesTyping) {
    openWindow(u"ЭК"_s);
    for (const QString& panelName : {u"pnlG02"_s, u"pnlG08"_s, u"pnlG14"_s}) {
        QWidget* panel = child(panelName);
        ASSERT_NE(panel, nullptr);
        // The party's own boxes (the document, registration and patent lines below them take their codes
        // from books this folder lacks).
        QList<TExtLabelVar*> boxes;
        for (auto* label : panel->findChildren<TExtLabelVar*>(Qt::FindDirectChildrenOnly)) {
            auto* value = dynamic_cast<TValue*>(dcl->FindValue(label->objectName().mid(3), 3));
            if (vcl::ownVisible(label) && label->isEnabled() && value && typeid(*value) == typeid(TValue) &&
                dynamic_cast<TFirmLabel*>(value->Parent()))
                boxes << label;
        }
        ASSERT_GT(boxes.size(), 5) << panelName.toStdString();
        for (TExtLabelVar* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            mouseClickBox(box->objectName());
            EXPECT_EQ(vcl::tag(panel), 1) << "rolled out";
            ASSERT_TRUE(editor()->isVisible());
            EXPECT_FALSE(editor()->visibleRegion().isEmpty()) << "the editor can be seen where the box is";
            const bool date = box->qDataType() == pdtDate;
            type(date ? u"01022024"_s : u"7"_s);
            press(Qt::Key_Tab);
            EXPECT_EQ(shown(box->objectName()), date ? u"01.02.2024"_s : u"7"_s);
        }
    }
}

TEST_F(FormDclViewEntry, TheWheelOverTheGoodsNumberScrollsAndOffersNoNewGoodsItem) {
    openWindow();
    auto* combo = child<QComboBox>(u"dbeFV32"_s);
    form->FNotebook->setCurrentIndex(form->PageOfControl(combo));
    settle();
    const int before = combo->currentIndex();
    form_script::FormScript dialogs;
    activateOther();
    for (const int delta : {-120, -120, 120}) {
        const QPointF at = combo->rect().center();
        QWheelEvent wheel(at, combo->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(combo, &wheel);
        settle();
    }
    EXPECT_EQ(combo->currentIndex(), before);
    EXPECT_EQ(dcl->ItemCount(), 1);
    EXPECT_TRUE(user.texts.filter(u"товар"_s).isEmpty()) << user.texts.join(u"; "_s).toStdString();
    EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
