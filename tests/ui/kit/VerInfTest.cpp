/*
 * Opens the version history window under a temporary program title and closes it by its button.
 * FVerInf() points to the window while it exists and is null once it is destroyed, hence the inner
 * block around it.
 */
#include "ui/kit/VerInf.h"

#include "support/FormScript.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(FVerInf, ShowsTheVersionHistoryUnderTheProgramTitle_ItsButtonClosesIt) {
    // The title is a property of the shared application object, so it is put back at the end for
    // later tests.
    const QVariant savedTitle = qApp->property("Title");
    qApp->setProperty("Title", u"АРМ Талвир"_s);
    {
        TFVerInf window;
        EXPECT_EQ(FVerInf(), &window);
        EXPECT_EQ(window.windowTitle(), u"История версий АРМ Талвир"_s);
        EXPECT_TRUE(window.Memo1->isReadOnly());
        EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QStringList lines = window.Memo1->toPlainText().split(u'\n');
        // An assertion, not an expectation, because the indexing below needs these lines to exist.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], u"                Версия 2.00.01.00  (от 01.04.2008)"_s);
        EXPECT_TRUE(lines[1].isEmpty());
        EXPECT_FALSE(window.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                             Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
        form_script::FormScript user;
        user.press(u"OK"_s);
        EXPECT_EQ(window.Execute(), int(QDialog::Accepted));
        EXPECT_EQ(user.pending(), 0u);
    }
    EXPECT_EQ(FVerInf(), nullptr);
    qApp->setProperty("Title", savedTitle);
}
