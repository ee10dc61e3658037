/*
 * Follows one search window through its life: it is created by the first Execute, reports a search
 * through OnFind without closing, hides on cancel and is reused by the next Execute. FindText
 * takes the edit's text on either button.
 */
#include "ui/kit/SearchDislog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SearchDislog, BuiltOnFirstUse_ButtonsCentredAsAPair_CancelHidesAndKeepsTheText) {
    TSearchDislog find;
    EXPECT_EQ(find.Window(), nullptr);
    EXPECT_EQ(find.Style, TSearchDislog::fsStayOnTop);
    int finds = 0;
    find.OnFind = [&](QObject*) { ++finds; };
    find.Caption = u"Поиск"_s;
    find.Prompt = u"Текст:"_s;
    find.Execute();
    QDialog* w = find.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), u"Поиск"_s);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->width(), 280);
    QPushButton* ok = find.OkButton();
    QPushButton* cancel = find.CancelButton();
    EXPECT_EQ(ok->size(), QSize(77, 27));
    EXPECT_EQ(cancel->size(), QSize(77, 27));
    // QRect::right() is left + width - 1, hence the extra 1. The pair takes 77 + 10 + 77 = 164 of
    // 280 pixels, leaving 58 on each side.
    EXPECT_EQ(cancel->x() - ok->geometry().right() - 1, 10);
    EXPECT_EQ(ok->x(), w->width() - cancel->geometry().right() - 1);
    EXPECT_EQ(w->height(), cancel->geometry().bottom() + 1 + 10);
    EXPECT_EQ(find.Edit()->x(), 10);
    EXPECT_EQ(find.Edit()->width(), 260);

    find.Edit()->setText(u"тара"_s);
    ok->click();
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(find.FindText, u"тара"_s);
    EXPECT_TRUE(w->isVisible());

    find.Edit()->setText(u"брутто"_s);
    cancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(find.FindText, u"брутто"_s);
    EXPECT_EQ(finds, 1);
    // Reopening shows the same window with the old text selected, so typing replaces it.
    find.Execute();
    EXPECT_EQ(find.Window(), w);
    EXPECT_EQ(find.Edit()->selectedText(), u"брутто"_s);
}
