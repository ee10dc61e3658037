// The goods description dialog: the customs name's 250 characters and its counters, the references
// and tabs cleaned on OK, the copy-to choice, the line-length question, copying from another item and
// the description composed from the assortment.
#include "GoodsFormFixture.h"

#include "core/ui/LimitMemo.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/assortment/GoodInf.h"
#include "ui/declaration/GoodDescr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds typing to the goods form fixture, because the length limit acts on key presses and not on
// text set by the program.
class GoodDescrTest : public goodstest::GoodsFormFixture {
  protected:
    void type(QWidget* target, QChar c) {
        // The key code is 0 and only the text is filled in, which is enough for an edit that
        // inserts the event's text. sendEvent delivers at once, so the result can be checked on
        // the next line.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
};

// The reference is found in any letter case and removed once per line, so the second one in the
// fourth line survives. Blanks around it stay, as in "товар ". A line left blank is dropped, and
// so is one that was blank already.
TEST(StripBackReferencesTest, ReferencesGoOnceALineAndBlankLinesWithThem) {
    const QStringList lines = {u"товар см. на обороте"_s, u"СМ. НА ОБОРОТЕ"_s, u"  "_s,
                               u"а см. на обороте б см. на обороте"_s, u"прочее"_s};
    EXPECT_EQ(StripBackReferences(lines),
              (QStringList{u"товар "_s, u"а  б см. на обороте"_s, u"прочее"_s}));
}

// Shows the order and punctuation of the composed text, and that parts without data disappear
// together with their separators.
TEST(ComposeAssortmentDescriptionTest, TheFirstLineGivesTheDescription) {
    TMemTable lines;
    MakeAssortmentStructure(lines);
    lines.Append();
    const std::pair<const char16_t*, const char16_t*> fields[] = {
        {u"NAME", u"Болт"},   {u"DETAL", u"М8"},       {u"DOP_INFO", u"оцинк."}, {u"PK_NAME", u"ящик"},
        {u"PK_NUM", u"2"},    {u"PK_VOL", u"100"},     {u"PK_ED_NAME", u"шт"},  {u"PHYS_NAME", u"кг"},
        {u"PHYS_NUM", u"15"}, {u"COST", u"300.00"},    {u"VAL_NAME", u"USD"}};
    for (const auto& [name, value] : fields)
        lines.SetFieldText(QString::fromUtf16(name), QString::fromUtf16(value));
    // This also makes the second row the current one, so the function has to go back to the first
    // row by itself to give "Болт".
    lines.Append();
    lines.SetFieldText(u"NAME"_s, u"Гайка"_s);
    EXPECT_EQ(ComposeAssortmentDescription(lines),
              u"Болт,М8 (оцинк.); ящик 2 x 100 шт; 15 кг; 300.00 USD"_s);
    TMemTable bare;
    MakeAssortmentStructure(bare);
    bare.Append();
    bare.SetFieldText(u"NAME"_s, u"Гайка"_s);
    // A package count without a package name or volume must not leave a stray "2 x" behind; only
    // the name remains.
    bare.SetFieldText(u"PK_NUM"_s, u"2"_s);
    EXPECT_EQ(ComposeAssortmentDescription(bare), u"Гайка"_s);
}

// Fills the name to exactly 250, then checks that a key is swallowed at the limit and accepted
// again after one deletion.
TEST_F(GoodDescrTest, TheCustomsNameStopsAt250CharactersWithLineBreaksCounted) {
    TfrmGoodDescr d;
    d.SetCustomsName({QString(100, u'а'), QString(148, u'б')});  // 100 + CR LF + 148 = 250
    d.UpdateCounters();
    EXPECT_EQ(d.LNumChar->text(), u"250"_s);
    type(d.ediFace, u'в');
    // 249 and not 250: the plain text holds a line break as one character, while the counter takes
    // it as two (CR LF).
    EXPECT_EQ(d.ediFace->toPlainText().size(), 249) << "no character goes in at the limit";
    // textCursor() returns a copy. Deleting through it changes the document, but the widget's own
    // cursor moves only with setTextCursor below.
    QTextCursor end = d.ediFace->textCursor();
    end.movePosition(QTextCursor::End);
    end.deletePreviousChar();
    d.ediFace->setTextCursor(end);
    type(d.ediFace, u'в');
    EXPECT_EQ(d.ediFace->toPlainText().size(), 249) << "one deleted, one typed";
    // Exactly 250 is still allowed. isHidden is used because the dialog is never shown, and
    // isVisible would be false for every child in that case.
    EXPECT_TRUE(d.LWarning->isHidden());
}

// SetCustomsName takes a text over the limit, unlike typing, so the count and the OK button have
// to catch it: 251 characters are shown in red and OK ends in a message.
TEST_F(GoodDescrTest, Over250TheCountIsRedAndOkIsRefused) {
    TfrmGoodDescr d;
    d.SetCustomsName({QString(251, u'а')});
    d.UpdateCounters();
    EXPECT_FALSE(d.LWarning->isHidden());
    EXPECT_TRUE(d.LNumChar->styleSheet().contains(u"red"_s));
    rtl::ScriptedQuestioner answers;
    // Queued before the click, since the message waits for its answer inside BitBtn1Click.
    answers.answer(rtl::mrOk);
    d.BitBtn1Click();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Таможенное наименование не должно содержать более 250 !!!"_s);
    // Still 0, the value a dialog has before it is accepted, so the refused OK did not close it
    // with success.
    EXPECT_EQ(d.result(), 0);
}

// The edge of the line count: 7 is shown normally, 8 in red. Each round uses a new dialog, so no
// colour is carried over.
TEST_F(GoodDescrTest, EightLinesOfTheCustomsNameAreRed) {
    for (int count : {7, 8}) {
        TfrmGoodDescr d;
        d.SetCustomsName(QStringList(count, u"строка"_s));
        d.UpdateCounters();
        EXPECT_EQ(d.LCountStr->text(), QString::number(count));
        EXPECT_EQ(d.LCountStr->styleSheet().contains(u"red"_s), count == 8);
    }
}

// The cleaning happens on OK, before the lines are read back: the description line that was only a
// reference vanishes, and the customs name keeps the blank before its reference.
TEST_F(GoodDescrTest, OkStripsReferencesAndTurnsTabsIntoSixBlanks) {
    TfrmGoodDescr d;
    d.SetCustomsName({u"имя см. на обороте"_s});
    d.SetDescription(u"а\tб\nСМ. НА ОБОРОТЕ"_s, false);
    d.BitBtn1Click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.CustomsNameLines(), QStringList{u"имя "_s});
    EXPECT_EQ(d.DescriptionLines(), QStringList{u"а      б"_s});
    // The cleaning itself counts as a change of the description; nothing was typed here.
    EXPECT_TRUE(d.BackChanged());
}

// Item 2 of 4 is current, so the three marks stand for items 1, 3 and 4. The resulting list begins
// with 2, whatever is chosen.
TEST_F(GoodDescrTest, TheCopyToChoiceGivesTheCurrentItemFirst) {
    openGoods(4);
    TfrmGoodDescr d;
    d.Document = dcl;
    d.GoodsNum = 2;
    d.GoodsList = {2};
    struct Case {
        QList<bool> marks;
        const char16_t* button;
        QList<int> list;
        const char16_t* text;
    };
    // Marking only the second entry gives item 3, not 2, as the current item is not offered. The
    // text names the other items alone. The two outer buttons ignore the marks: "Текущий товар"
    // with item 1 marked still gives {2}.
    const Case cases[] = {{{true, true, true}, u"OK", {2, 1, 3, 4}, u"Все товары"},
                          {{false, true, false}, u"OK", {2, 3}, u"3"},
                          {{true, false, true}, u"OK", {2, 1, 4}, u"1, 4"},
                          {{false, false, false}, u"OK", {2}, u"Текущий товар"},
                          {{true, false, false}, u"Текущий товар", {2}, u"Текущий товар"},
                          {{false, false, false}, u"Все товары", {2, 1, 3, 4}, u"Все товары"}};
    for (const Case& c : cases) {
        // Put back for each case, so a choice cannot lean on the list of the one before.
        d.GoodsList = {2};
        vcl::ScriptedDialogs user;
        user.mark(c.marks, QString::fromUtf16(c.button));
        d.spBackCopyClick();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].buttons, (QStringList{u"Текущий товар"_s, u"OK"_s, u"Все товары"_s}));
        EXPECT_EQ(d.GoodsList, c.list);
        EXPECT_EQ(d.ediBackCopy->text(), QString::fromUtf16(c.text));
    }
    // The box starts the choice anew; unticked, the description goes to the current item alone.
    d.chkCopy->setChecked(false);
    // The last case left all four items in the list; the click handler must cut it back to item 2.
    d.chkCopyClick();
    EXPECT_FALSE(d.spBackCopy->isEnabled());
    EXPECT_EQ(d.GoodsList, QList<int>{2});
}

// A wrong entry repeats the question under an error title, and only a valid number or cancel ends
// it.
TEST_F(GoodDescrTest, TheLineLengthIsAskedAgainUntilAWholeNumber) {
    TfrmGoodDescr d;
    d.SetDescription(u"один два три четыре"_s, false);
    rtl::ScriptedQuestioner answers;
    // "x" is not a number and "-1" is negative, so both are refused; 9 is taken as the third
    // answer.
    answers.inputAnswer(u"x"_s).inputAnswer(u"-1"_s).inputAnswer(u"9"_s);
    d.mnuBackLimitClick();
    ASSERT_EQ(answers.inputs().size(), 3u);
    EXPECT_EQ(answers.inputs()[0].title, u"Ограничение длины строки"_s);
    EXPECT_EQ(answers.inputs()[1].title, u"Ошибка. Исправьтесь..."_s);
    EXPECT_EQ(d.ediBack->MaxLineSize(), 9);
    // An empty optional plays the user cancelling the input.
    answers.inputAnswer(std::nullopt);
    d.mnuBackLimitClick();
    EXPECT_EQ(d.ediBack->MaxLineSize(), 9) << "cancel keeps the limit";
}

// Only item 3 has a stored description, so choosing item 2 must leave both the text and the change
// flag untouched.
TEST_F(GoodDescrTest, CopyingFromAnItemTakesItsStoredDescriptionOnly) {
    backRows({{3, "31", "2", u"GOODDESC"_s, u"описание 3\r\nвторая"_s}});
    openGoods(3);
    TLTable back;
    backrows::pointAt(back, backPath());
    back.Open();
    TfrmGoodDescr d;
    d.Document = dcl;
    d.GoodsNum = 1;
    // The dialog gets a pointer to a table that the test has opened, and the test closes it after
    // the last copy.
    d.BackTable = &back;
    d.SetDescription(u"своё"_s, false);
    const auto saved = TfrmGoodDescr::ChooseSourceGoods();
    int chosen = 2;
    // Captures the number by reference, so setting chosen to 3 later changes the answer without
    // replacing the hook.
    TfrmGoodDescr::ChooseSourceGoods() = [&chosen](TfrmGoodDescr&) { return chosen; };
    d.sbtnCopyFromClick();
    EXPECT_EQ(d.DescriptionLines(), QStringList{u"своё"_s}) << "item 2 has no description";
    EXPECT_FALSE(d.BackChanged());
    chosen = 3;
    d.sbtnCopyFromClick();
    // The stored text is split at its CR LF into two lines and replaces "своё" instead of being
    // added to it.
    EXPECT_EQ(d.DescriptionLines(), (QStringList{u"описание 3"_s, u"вторая"_s}));
    EXPECT_TRUE(d.BackChanged());
    TfrmGoodDescr::ChooseSourceGoods() = saved;
    back.Close();
}

// The replaced window fills in what a user would leave behind, and the dialog has to carry it
// over: the composed text, the net total, the change flag and the number of names.
TEST_F(GoodDescrTest, TheAssortmentOpenedAtOnceComposesTheDescriptionAndClosesWithOk) {
    openGoods();
    TfrmGoodDescr d;
    d.GoodsNum = 1;
    d.SetDescription(u"старое"_s, false);
    // A request kept in the global state for one opening; the click must use it up, as checked
    // below.
    MyGlobal().OpenAssortmentAtOnce = true;
    const auto saved = TfrmGoodDescr::RunGoodInf();
    TfrmGoodDescr::RunGoodInf() = [](TfrmGoodInf& window) {
        TMemTable& lines = window.Holder().Lines();
        lines.Append();
        lines.SetFieldText(u"NAME"_s, u"Болт"_s);
        window.SingleNameOnFace = true;
        window.TotalNetto = u"5"_s;
        window.AssortmentChanged = true;
        // Accepted makes the dialog take over the window's values.
        return int(QDialog::Accepted);
    };
    d.btnGetTovListClick();
    // Put back before the checks, so the replacement lasts for this one click.
    TfrmGoodDescr::RunGoodInf() = saved;
    EXPECT_EQ(d.DescriptionLines(), QStringList{u"Болт"_s});
    EXPECT_EQ(d.TotalNetto, u"5"_s);
    EXPECT_TRUE(d.AssortmentChanged);
    EXPECT_EQ(d.LNum->text(), u"Наименований : 1"_s);
    EXPECT_FALSE(MyGlobal().OpenAssortmentAtOnce);
    EXPECT_FALSE(d.TimerCloseForm->isActive()) << "the composed description cleared the flag: no auto-close";
}

}  // namespace
