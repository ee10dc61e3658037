/*
 * Feeds vcl::DateEdit through key events, direct values and its drop-down calendar, and checks the
 * date and text that result. The text can hold a day that does not exist, so a filled edit does
 * not guarantee a valid date().
 */
#include "platform/vcl/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(DateEdit, ReadsTypedDatesAndTellsTheEmptyDate) {
    vcl::DateEdit edit;
    EXPECT_TRUE(edit.isEmptyDate());
    EXPECT_EQ(edit.dateText(), QString());
    // From position 0 the eight digits are enough; the dots of the mask need no keys.
    edit.setCursorPosition(0);
    for (const QChar c : u"01022005"_s) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &key);
    }
    EXPECT_FALSE(edit.isEmptyDate());
    EXPECT_EQ(edit.date(), QDate(2005, 2, 1));
    EXPECT_EQ(edit.dateText(), u"01.02.2005"_s);
    edit.setValue(u"31.02.2005"_s);
    EXPECT_FALSE(edit.date().isValid());
    EXPECT_EQ(edit.dateText(), u"31.02.2005"_s);
}

TEST(DateEdit, TheCalendarDropsDownAtTheShownDateAndAPickedDayGoesIn) {
    QWidget window;
    auto* edit = new vcl::DateEdit(&window);
    window.show();
    edit->setDate(QDate(2024, 3, 10));
    QDate chosen;
    QObject::connect(edit, &vcl::DateEdit::dateChosen, [&](const QDate& d) { chosen = d; });
    edit->findChild<QAction*>(u"_CalendarButton"_s)->trigger();
    ASSERT_TRUE(edit->droppedDown());
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2024, 3, 10));
    // Emitting clicked takes the place of a mouse press on the 15th; that one signal closes the
    // calendar, stores the date, sets the modified flag and sends dateChosen.
    emit edit->calendar()->clicked(QDate(2024, 3, 15));
    EXPECT_FALSE(edit->droppedDown());
    EXPECT_EQ(chosen, QDate(2024, 3, 15));
    EXPECT_EQ(edit->dateText(), u"15.03.2024"_s);
    EXPECT_TRUE(edit->isModified());
    // Escape in the calendar closes it and keeps the date.
    edit->dropDown();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->calendar(), &escape);
    EXPECT_FALSE(edit->droppedDown());
    EXPECT_EQ(edit->date(), QDate(2024, 3, 15));
}

}  // namespace
