/*
 * Drives the user administration window through its list, rights boxes and number field and
 * compares what is shown with the records that Users() returns. The fixture gives each test the
 * same three users, and the list carries one more row at its end for creating a new one. Tests
 * that call Execute queue the user's steps beforehand, because the call returns after the window
 * has closed. The others show the window and call its handlers directly.
 */
#include "core/ui/UsersWindow.h"
#include "platform/vcl/DialogsHost.h"
#include "support/FormScript.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The rights list as the user sees it: "+" ticked, "-" not, each followed by "e" when it may be changed.
QString shownRights(const TfrmAdminDB& w) {
    QString out;
    for (int r = 0; r < w.cblRights->count(); ++r) {
        const QListWidgetItem* item = w.cblRights->item(r);
        out += item->checkState() == Qt::Checked ? u'+' : u'-';
        if (item->flags() & Qt::ItemIsEnabled)
            out += u'e';
    }
    return out;
}

class UsersWindow : public ::testing::Test {
  protected:
    // The arguments are name, rights, password and number. The order of the calls fixes the
    // indexes the tests rely on: 0 for the administrator, 1 and 2 for the ordinary users, which
    // leaves row 3 to the entry for a new user.
    void fill(TfrmAdminDB& w) {
        w.HighestNumber = 9;  // record 1 keeps the highest number given, also of users removed since
        w.AddUser(QStringLiteral("Админ"), QStringLiteral("-------"), QStringLiteral("a"), 0);
        w.AddUser(QStringLiteral("Иванов"), QString(), QStringLiteral("b"), 3);
        w.AddUser(QStringLiteral("Петров"), QStringLiteral("+-"), QStringLiteral("c"), 4);
    }

    vcl::DialogsHost host;
    form_script::FormScript user;
};

TEST_F(UsersWindow, AdministratorHasEveryRightShownAndCannotBeRemoved) {
    TfrmAdminDB w(QStringLiteral("Админ"));
    fill(w);
    w.show();
    ASSERT_EQ(w.lwUsers->count(), 4);
    EXPECT_EQ(w.lwUsers->item(3)->text(), "Новый пользователь");
    // Icon 2 marks the administrator, 1 an ordinary user and 0 the row for a new user.
    const int icons[] = {2, 1, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TfrmAdminDB::IconOf(w.lwUsers->item(i)), icons[i]) << i;
    EXPECT_EQ(w.windowTitle(), "Пользователь Админ");
    // The stored rights are seven minuses, yet all boxes are ticked, and the missing "e" shows
    // that none can be changed.
    EXPECT_EQ(shownRights(w), "+++++++");
    EXPECT_FALSE(w.BitBtn3->isEnabled());
    EXPECT_FALSE(w.edUNumber->isEnabled());
    // The administrator's number is 0, which is shown as an empty field.
    EXPECT_EQ(w.edUNumber->text(), "");
    w.PopupMenu1Popup();
    EXPECT_TRUE(w.actChgPsw->isEnabled());
    EXPECT_FALSE(w.actDelete->isEnabled());
    // The handler is called past its disabled action, so it has to refuse by itself; all three
    // users remain.
    w.actDeleteExecute();
    EXPECT_EQ(w.Users().size(), 3);
}

TEST_F(UsersWindow, OnlyTheAdministratorMayChangeTheAdministrationRight) {
    struct Case {
        QString loggedIn;
        QString shown;
    };
    // The stored rights "+-" cover two of the seven boxes, and the five without a character are
    // shown ticked. The two cases differ in the first box alone, which has its "e" when the
    // administrator is logged in.
    for (const Case& c : {Case{QStringLiteral("Админ"), QStringLiteral("+e-e+e+e+e+e+e")},
                          Case{QStringLiteral("Петров"), QStringLiteral("+-e+e+e+e+e+e")}}) {
        SCOPED_TRACE(c.loggedIn.toStdString());
        TfrmAdminDB w(c.loggedIn);
        fill(w);
        w.show();
        w.lwUsers->setCurrentRow(2);
        EXPECT_EQ(w.windowTitle(), "Пользователь Петров");
        EXPECT_EQ(shownRights(w), c.shown);
        EXPECT_EQ(w.edUNumber->text(), "4");
        EXPECT_TRUE(w.BitBtn3->isEnabled());
    }
}

TEST_F(UsersWindow, ClosingWithOkKeepsTheRightsAndNumberJustEntered) {
    TfrmAdminDB w(QStringLiteral("Админ"));
    fill(w);
    user.act([](QDialog& d) {
        auto& w = dynamic_cast<TfrmAdminDB&>(d);
        w.lwUsers->setCurrentRow(1);
        EXPECT_EQ(shownRights(w), "-e+e+e+e+e+e+e");  // empty rights grant all but administration
        // Row 1 starts as "-++++++"; ticking box 0 and clearing box 2 must give "++-++++" in the
        // record.
        w.cblRights->item(0)->setCheckState(Qt::Checked);
        w.cblRights->item(2)->setCheckState(Qt::Unchecked);
        w.edUNumber->setText(QStringLiteral("12"));
        // The edits are still in the controls at this point, so the click on OK has to carry them
        // into the record of the selected user.
        w.BitBtn1->click();
    });
    EXPECT_TRUE(w.Execute());
    EXPECT_EQ(w.Users()[1].Details.Rights, "++-++++");
    EXPECT_EQ(w.Users()[1].Details.Number, 12);
    EXPECT_EQ(w.Users()[2].Details.Rights, "+-");  // never shown, never rebuilt
    // The typed 12 is above the former 9 and raises the highest number with it; otherwise a later
    // new user could be given 12 again.
    EXPECT_EQ(w.HighestNumber, 12);
    EXPECT_EQ(w.windowTitle(), "Администрирование системы");
}

TEST_F(UsersWindow, NewUserGetsTheNextNumberAndANameTakenIsRefused) {
    TfrmAdminDB w(QStringLiteral("Админ"));
    fill(w);
    // The steps queued after this one are used up while it is still running: selecting the last
    // row opens the login dialog from inside the call. Their order must therefore follow the
    // selections made here.
    user.act([](QDialog& d) {
            auto& w = dynamic_cast<TfrmAdminDB&>(d);
            w.lwUsers->setCurrentRow(3);
            EXPECT_EQ(w.lwUsers->count(), 5);
            // The new user takes row 3 and pushes the entry for a new user down to row 4.
            EXPECT_EQ(w.lwUsers->item(3)->text(), "Сидоров");
            EXPECT_EQ(TfrmAdminDB::IconOf(w.lwUsers->item(3)), 1);
            EXPECT_EQ(TfrmAdminDB::IconOf(w.lwUsers->item(4)), 0);
            EXPECT_EQ(shownRights(w), "-e+e+e+e+e+e+e");
            // The number is 9 + 1, counted from the highest ever given and not from the largest in
            // the list, which is 4.
            EXPECT_EQ(w.edUNumber->text(), "10");
            w.lwUsers->setCurrentRow(4);
            w.lwUsersClick(w.lwUsers->item(4));  // the dialog once more
            EXPECT_EQ(shownRights(w), "-++++++");  // none may be changed
            EXPECT_FALSE(w.cblRights->item(1)->flags() & Qt::ItemIsEnabled);
            w.BitBtn1->click();
        })
        .login(QString(), QStringLiteral("p"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Сидоров"), QStringLiteral("p"))
        .login(QStringLiteral(" Иванов "), QStringLiteral("x"))
        .press(QStringLiteral("OK"))
        .press(QStringLiteral("Cancel"));
    EXPECT_TRUE(w.Execute());
    EXPECT_EQ(user.pending(), 0u);
    const QStringList texts = user.texts();
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(user.asked()[1].title, "Новый пользователь:");
    EXPECT_EQ(texts[2], "Необходимо указать имя");
    // The name was typed as " Иванов " with blanks around it and still counts as taken.
    EXPECT_EQ(texts[4], "Пользователь с таким именем уже существует!");
    ASSERT_EQ(w.Users().size(), 4);
    EXPECT_EQ(w.Users()[3].Name, "Сидоров");
    EXPECT_EQ(w.Users()[3].Details.Password, "p");
    EXPECT_EQ(w.Users()[3].Details.Number, 10);
    EXPECT_EQ(w.HighestNumber, 10);
}

TEST_F(UsersWindow, UserIsRemovedAndAPasswordChangedWhenTypedTwiceAlike) {
    TfrmAdminDB w(QStringLiteral("Админ"));
    fill(w);
    w.show();
    w.lwUsers->setCurrentRow(2);
    w.actDeleteExecute();
    ASSERT_EQ(w.Users().size(), 2);
    EXPECT_EQ(w.lwUsers->count(), 3);
    EXPECT_EQ(w.lwUsers->item(2)->text(), "Новый пользователь");

    w.lwUsers->setCurrentRow(1);
    // The password dialog is the login form with both of its fields used for the password. "n1"
    // and "n2" differ and bring the message, and the second pair agrees.
    user.fill({{QStringLiteral("edName"), QStringLiteral("n1")},
               {QStringLiteral("edPassword"), QStringLiteral("n2")}})
        .press(QStringLiteral("OK"))
        .fill({{QStringLiteral("edName"), QStringLiteral("n")},
               {QStringLiteral("edPassword"), QStringLiteral("n")}});
    w.actChgPswExecute();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(user.asked()[0].title, "Введите новый пароль");
    EXPECT_EQ(user.asked()[1].text, "Вы ошиблись при наборе пароля\rПовторите");
    EXPECT_EQ(w.Users()[1].Details.Password, "n");
    // The other user's password must stay as it was.
    EXPECT_EQ(w.Users()[0].Details.Password, "a");
}

}  // namespace
