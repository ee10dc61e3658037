/*
 * Checks three modal pickers: one returns a chosen item, one lets the user reorder the items and
 * one ticks them. Scripted answers press buttons by caption, while callbacks look into the open
 * window and work its list directly before a button closes it. The returned value tells how the
 * dialog ended, and the caller's selection, order or marks carry the rest; order and marks are
 * expected to stay as they were on cancelling. The goods descriptions shown beside an ordered list
 * come from a small in-memory source.
 */
#include "core/ui/ChoiceDialogs.h"

#include "support/LookingUser.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

const QStringList kItems = {"Первый", "Второй", "Третий", "Четвёртый"};

void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &e);
}

// Results from 0 up are item indexes, so the result of a closing button is negated to keep the two
// apart: Cancel answers 2 and gives -2.
TEST(AskChoice, OkGivesTheCurrentIndexOtherClosesTheNegatedResult) {
    vcl::ScriptedDialogs user;
    user.pick(2).press("Отмена");
    EXPECT_EQ(AskChoice("Выбор", kItems, 0), 2);
    EXPECT_EQ(AskChoice("Выбор", kItems, 0), -2);
    EXPECT_EQ(user.asked()[0].buttons, QStringList({"OK", "Отмена"}));
    EXPECT_EQ(user.asked()[0].items, kItems);
    EXPECT_EQ(user.asked()[0].title, "Выбор");

    int current = -1;
    LookingUser looking([&](QDialog& d) {
        current = d.findChild<QListWidget*>("ComboBox1")->currentRow();
        d.close();
    });
    // A start index of -1 names no item, and the dialog begins at item 0 instead.
    EXPECT_EQ(AskChoice("Выбор", kItems, -1), -2);  // the close box answers as Cancel
    EXPECT_EQ(current, 0);
}

TEST(AskChoice, CallersButtonsGiveTheirResults) {
    // An entry is "result|caption"; without a bar its place from zero is the result, so
    // "Пропустить" at place 4 gives -4. A result that is already negative is kept, so -5 stays -5.
    // Place 0 has no negative form and would look like item 0, so it gives AskChoiceFirstEntry.
    const QStringList buttons = {"Первая без черты", "3|Заменить", "-5|Минус пять",
                                 "1|Выбрать",        "Пропустить", "7|Нет"};
    const struct {
        const char* press;
        int result;
    } cases[] = {
        {"Заменить", -3},   {"Пропустить", -4},
        {"Минус пять", -5}, {"Выбрать", 1},  // result 1 is OK: the current item
        {"Нет", -7},        {"Первая без черты", AskChoiceFirstEntry},
    };
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.pick(1, c.press);
        EXPECT_EQ(AskChoice("Выбор", kItems, 0, &buttons), c.result) << c.press;
        EXPECT_EQ(user.asked()[0].buttons, QStringList({"Первая без черты", "Заменить", "Минус пять",
                                                        "Выбрать", "Пропустить", "Нет"}));
    }
    // Escape presses the button answering 2 or 7; Enter is the one answering 1 or 6.
    bool enterIsChoose = false;
    LookingUser looking([&](QDialog& d) {
        for (auto* b : d.findChildren<QPushButton*>())
            if (b->text() == "Выбрать")
                enterIsChoose = b->isDefault();
        press(&d, Qt::Key_Escape);
    });
    // No entry answers 2 here, so Escape falls to "Нет" with its 7.
    EXPECT_EQ(AskChoice("Выбор", kItems, 0, &buttons), -7);
    EXPECT_TRUE(enterIsChoose);
}

TEST(AskChoice, SelectionStartsAsGivenAndComesBackOnOk) {
    // Index 9 is beyond the four items and is dropped: 0 and 2 start selected, and the callback
    // adds 3.
    QList<int> selection = {0, 2, 9};
    QList<int> shown;
    bool allShown = false;
    LookingUser looking([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ComboBox1");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                shown << i;
        allShown = d.findChild<QPushButton*>("btnAll")->isVisibleTo(&d);
        list->item(3)->setSelected(true);
    });
    looking.scripted.press("OK");
    // The result is still the current item, 1, although that item is not part of the returned
    // selection.
    EXPECT_EQ(AskChoice("Выберите номер ТС", kItems, 1, nullptr, &selection), 1);
    EXPECT_EQ(shown, QList<int>({0, 2}));
    EXPECT_TRUE(allShown);
    EXPECT_EQ(selection, QList<int>({0, 2, 3}));

    // An empty selection starts with the current item; All chooses every one.
    selection.clear();
    shown.clear();
    // In this dialog "Все" selects the items and leaves the window open, so OK has to follow; in
    // AskCheckList it closes the window itself.
    looking.scripted.press("Все").press("OK");
    EXPECT_EQ(AskChoice("Куда копировать?", kItems, 1, nullptr, &selection), 1);
    EXPECT_EQ(shown, QList<int>({1}));
    EXPECT_EQ(selection, QList<int>({0, 1, 2, 3}));
}

TEST(AskChoice, LongItemsGetTheirTextAsHint) {
    const QString longItem = QString("Очень длинная строка списка ").repeated(20);
    QStringList hints;
    LookingUser looking([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ComboBox1");
        list->setFixedWidth(200);
        // Lets the narrowed list settle at its new width, on which it depends whether an item is
        // cut off and needs a hint.
        QCoreApplication::processEvents();
        for (int i = 0; i < list->count(); ++i)
            hints << list->item(i)->toolTip();
    });
    looking.scripted.press("OK");
    AskChoice("Выбор", {"Короткая", longItem}, 0);
    EXPECT_EQ(hints, QStringList({"", longItem}));
}

class Goods : public TGoodsDescriptions {
  public:
    std::map<std::pair<int, QString>, QString> values;
    // A missing value gives nullopt, which is not the same as a blank text; the cases below use
    // both.
    std::optional<QString> ValueText(int item, const QString& name) const override {
        auto it = values.find({item, name});
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
};

TEST(AskOrderedChoice, DescriptionOfTheGoodsItemAtALine) {
    Goods goods;
    // Expected back as a single line: breaks and runs of spaces each shrink to one space.
    goods.values[{0, "G31_1"}] = "\r\nКофе  в зёрнах\r\n\r\nарабика";
    // Item 1 has no G31_1 value, so its parts C, D and E are used, one line for each part with
    // text; the blank D gives none.
    goods.values[{1, "G31_1C"}] = "Часть C";
    goods.values[{1, "G31_1D"}] = "   ";
    goods.values[{1, "G31_1E"}] = "Часть E";
    goods.values[{2, "G31_1C"}] = "C";
    goods.values[{2, "G31_1D"}] = "D";
    goods.values[{2, "G31_1E"}] = "E";
    const struct {
        int item;
        const char* field;
        QStringList lines;
    } cases[] = {
        {0, "G31_1", {"Кофе в зёрнах арабика"}}, {1, "G31_1", {"Часть C", "Часть E"}},
        {2, "G31_1", {"C", "D", "E"}},           {3, "G31_1", {"Нет описания товара"}},
        {0, "", {"Нет описания товара"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoodsDescriptionLines(&goods, c.item, c.field), c.lines) << c.item << " " << c.field;
    EXPECT_EQ(GoodsDescriptionLines(nullptr, 0, "G31_1"), QStringList({"Нет описания товара"}));
}

TEST(AskOrderedChoice, MovesByButtonsAndKeysAndOkKeepsTheNewOrder) {
    Goods goods;
    goods.values[{1, "G31_1"}] = "Чай";
    QString description;
    LookingUser looking([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("ComboBox1");
        auto* memo = d.findChild<QPlainTextEdit*>("memGood");
        ASSERT_TRUE(memo->isVisibleTo(&d));
        ASSERT_TRUE(d.findChild<QToolButton*>("sbtnMoveUp")->isVisibleTo(&d));
        d.findChild<QToolButton*>("sbtnMoveDown")->click();  // "Первый" to place 1
        press(list, Qt::Key_Down, Qt::ControlModifier);      // and on to place 2
        list->setCurrentRow(3);
        press(list, Qt::Key_Down, Qt::ControlModifier);  // the last stays last
        d.findChild<QToolButton*>("sbtnMoveUp")->click();
        // The order is now Второй, Третий, Четвёртый, Первый. Place 1 holds "Третий", which began
        // at place 2, yet the text expected is that of goods item 1: the description follows the
        // place, not the moved item.
        emit list->itemClicked(list->item(1));  // as a click on the line does
        description = memo->toPlainText();
    });
    QStringList items = kItems;
    looking.scripted.press("OK").press("Отмена");
    EXPECT_TRUE(AskOrderedChoice("Порядок", items, 0, "G31_1", &goods));
    EXPECT_EQ(items, QStringList({"Второй", "Третий", "Четвёртый", "Первый"}));
    EXPECT_EQ(description, "Чай");

    // The callback makes the same moves in this second window, so the unchanged list shows that
    // they reach the caller on OK and not on Cancel.
    QStringList kept = kItems;
    EXPECT_FALSE(AskOrderedChoice("Порядок", kept, 0, "G31_1", &goods));
    EXPECT_EQ(kept, kItems);
}

TEST(AskCheckList, MarksInAndOut) {
    // Marks hold one character per item, '1' for ticked and a space for unticked. OK pads them to
    // the list's length, so "1" becomes "1" and three spaces for four items. "Все" ticks
    // everything and answers 8. Cancel leaves the string as it was, without padding.
    const struct {
        QStringList items;
        const char* marks;
        QList<bool> ticks;  // what the user leaves ticked; empty: leave as shown
        const char* press;
        int result;
        const char* after;
    } cases[] = {
        {kItems, "1", {}, "OK", 1, "1   "},
        {kItems, " 1 1", {true, false, false, true}, "OK", 1, "1  1"},
        {kItems, "1", {}, "Все", 8, "1111"},
        {kItems, " 1", {true, true, true, true}, "Отмена", 2, " 1"},
    };
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        if (c.ticks.isEmpty())
            user.press(c.press);
        else
            user.mark(c.ticks, c.press);
        QString marks = c.marks;
        EXPECT_EQ(AskCheckList("Отметьте", c.items, marks), c.result) << c.marks << " " << c.press;
        EXPECT_EQ(marks, c.after) << c.marks << " " << c.press;
    }
    // Marks shorter than the list mark only the covered items; one item has no All button.
    QList<bool> shown;
    LookingUser looking([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("clbList");
        for (int i = 0; i < list->count(); ++i)
            shown << (list->item(i)->checkState() == Qt::Checked);
    });
    looking.scripted.press("OK");
    QString marks = "1";
    EXPECT_EQ(AskCheckList("Отметьте", {"Один"}, marks), 1);
    EXPECT_EQ(looking.asked[0].buttons, QStringList({"OK", "Отмена"}));
    EXPECT_EQ(shown, QList<bool>({true}));
}

}  // namespace
