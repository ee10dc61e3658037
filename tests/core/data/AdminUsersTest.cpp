/*
 * Checks TdmAdmin::Administer: with 0 it sets up or edits the list of users, with 1 it changes the
 * user's own password. A test logs in where a table exists, queues the answers for the dialogs to
 * come, calls Administer and then reads ADMIN.DBF back to see what was written. Further logins
 * with a new module prove that the result works from the file and not from the first module's
 * memory.
 */
#include "AdminTestSupport.h"
#include "core/data/AdminModule.h"
#include "core/data/Souz.h"
#include "core/ui/UsersWindow.h"
#include "platform/xbase/Sx.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

using admintest::Folders;
using admintest::StoredUser;
using admintest::UserRow;

namespace {

// The administrator's 9 is the last number given out, not his own user number. A new user gets 10,
// and the administrator's record then holds 10 as well.
const std::vector<UserRow> kUsers = {
    {"9", "Админ", "secret", "-------", "ADMIN"},
    {"5", "Иванов", "pw2", "", ""},
    {"7", "Петров", "pw4", "+-", ""},
    {"8", "Сидоров", "pw5", "+", ""},
};

class Users : public Folders {
  protected:
    // Logs the user in with a module of its own.
    void logIn(TdmAdmin& admin, const QString& name, const QString& password) {
        user.login(name, password);
        ASSERT_TRUE(admin.Login());
    }
    // No password is set here: opening is expected to work without one, and IsEncrypted then tells
    // the state of the table.
    bool encrypted() {
        TSouz table;
        table.SetNormalName(ProgramDir + QStringLiteral("ADMIN.DBF"));
        table.setReadOnly(true);
        QString message;
        EXPECT_EQ(table.TryOpen(message), 1);
        return table.IsEncrypted();
    }
};

// With no table yet, Administer(0) asks whether to start, takes the administrator's name and
// password and goes straight on to the users window. The administrator counts as logged in from
// then on, without a separate Login.
TEST_F(Users, FirstSetUpCreatesTheEncryptedTableWithTheAdministrator) {
    TdmAdmin admin;
    user.press(QStringLiteral("Да"))
        .login(QStringLiteral("Главный"), QStringLiteral("корень"))
        .press(QStringLiteral("Отмена"));  // the users window
    admin.Administer(0);
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_TRUE(user.asked()[0].text.startsWith(QStringLiteral("Включить систему администрирования?")));
    EXPECT_EQ(user.asked()[1].title, "Инициализация администрирования");
    EXPECT_EQ(user.asked()[1].text, "Введите имя администратора системы");
    EXPECT_EQ(user.asked()[2].sort, "TfrmAdminDB");
    EXPECT_EQ(user.asked()[2].items, QStringList{"Главный"});
    EXPECT_TRUE(admin.IsAdminEnabled());
    EXPECT_TRUE(admin.IsAdministrator());
    EXPECT_EQ(admin.CurrentUserNo(), 0);

    EXPECT_TRUE(encrypted());
    const std::vector<StoredUser> stored = storedUsers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fio, "Главный");
    EXPECT_EQ(stored[0].group, "ADMIN");
    EXPECT_TRUE(IsPasswordDigest(stored[0].passw));

    TdmAdmin next;
    logIn(next, QStringLiteral("Главный"), QStringLiteral("корень"));
    EXPECT_TRUE(next.IsAdministrator());
}

TEST_F(Users, EncryptedTableTakesNewUsersAndIsPackedWhenOneGoes) {
    TdmAdmin admin;
    const auto addTwo = [](QDialog& d) {
        auto& w = dynamic_cast<TfrmAdminDB&>(d);
        // Selecting the last row opens the new-user dialog. count() is asked again in each pass,
        // so the second pass takes the row that is last by then.
        for (int i = 0; i < 2; ++i)
            w.lwUsers->setCurrentRow(w.lwUsers->count() - 1);
        w.BitBtn1->click();
    };
    // The two logins stand behind addTwo because they are used while it is still running: the
    // new-user dialogs open on top of the users window.
    user.press(QStringLiteral("Да"))
        .login(QStringLiteral("Главный"), QStringLiteral("корень"))
        .act(addTwo)
        .login(QStringLiteral("Первый"), QStringLiteral("1"))
        .login(QStringLiteral("Второй"), QStringLiteral("2"));
    admin.Administer(0);
    ASSERT_EQ(storedUsers().size(), 3u);

    user.fill({{QStringLiteral("edPassword"), QStringLiteral("корень")}}).act([](QDialog& d) {
        auto& w = dynamic_cast<TfrmAdminDB&>(d);
        w.lwUsers->setCurrentRow(1);
        w.actDeleteExecute();
        w.BitBtn1->click();
    });
    admin.Administer(0);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_TRUE(encrypted());
    const std::vector<StoredUser> stored = storedUsers();
    ASSERT_EQ(stored.size(), 2u);
    // Первый had number 1 and Второй 2. Packing moves Второй up to the second record, but his
    // number stays, and the administrator's record still holds 2 as the last number given.
    EXPECT_EQ(stored[1].fio, "Второй");
    EXPECT_EQ(stored[1].nomp, 2);
    EXPECT_EQ(stored[0].nomp, 2);

    TdmAdmin next;
    logIn(next, QStringLiteral("Второй"), QStringLiteral("2"));
    EXPECT_EQ(next.CurrentUserNo(), 2);
}

// The holder opens the table shared, so Administer can open it too, but locks record 2. The
// write-back goes record by record: the first already holds its digest when the second asks, Retry
// meets the lock again, and Cancel leaves the rest alone. Record 1 is not rolled back, and
// Сидоров, removed in the window, stays in the table.
TEST_F(Users, RecordHeldElsewhereAsksAndCancelEndsTheWriteBack) {
    olderTable(kUsers);
    const std::string file = adminFile();
    tabletest::Holder holder([file] {
        if (sx_Use(file, "", xbase::kOpenShared, xbase::kDriverCdx) == 0 || !sx_Rlock(2))
            _exit(1);
    });
    TdmAdmin admin;
    logIn(admin, QStringLiteral("Админ"), QStringLiteral("secret"));
    user.fill({{QStringLiteral("edPassword"), QStringLiteral("secret")}})
        .act([](QDialog& d) {
            auto& w = dynamic_cast<TfrmAdminDB&>(d);
            w.lwUsers->setCurrentRow(3);
            w.actDeleteExecute();
            w.BitBtn1->click();
        })
        .press(QStringLiteral("Повторить"))
        .press(QStringLiteral("Отмена"));
    admin.Administer(0);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(user.texts().mid(3), QStringList(2, QStringLiteral("Архив уже редактируется ...")));
    const std::vector<StoredUser> stored = storedUsers();
    ASSERT_EQ(stored.size(), 4u);  // nothing removed, nothing packed
    EXPECT_TRUE(IsPasswordDigest(stored[0].passw));
    EXPECT_EQ(stored[1].passw, "pw2");
    EXPECT_FALSE(stored[3].deleted);
    EXPECT_EQ(holder.release(), 0);
}

// Both refusals must leave no table behind, as an existing one changes what Login does. The count
// staying at 1 shows that the second call asked nothing.
TEST_F(Users, FirstSetUpNeedsTheProgramFolderAndAYes) {
    {
        TdmAdmin admin;
        user.press(QStringLiteral("Нет"));
        admin.Administer(0);
        EXPECT_EQ(user.asked().size(), 1u);
    }
    useFolders(false);
    TdmAdmin admin;
    admin.Administer(0);  // no right 0 outside the program folder: nothing is asked
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(adminFile())));
}

TEST_F(Users, UsersWindowIsWrittenBackByPositionAndTheTablePacked) {
    olderTable(kUsers);
    TdmAdmin admin;
    logIn(admin, QStringLiteral("Админ"), QStringLiteral("secret"));
    user.fill({{QStringLiteral("edPassword"), QStringLiteral("secret")}})
        .act([](QDialog& d) {
            auto& w = dynamic_cast<TfrmAdminDB&>(d);
            w.lwUsers->setCurrentRow(1);
            w.cblRights->item(4)->setCheckState(Qt::Unchecked);
            // The higher row goes first; removing row 2 before row 3 would shift the rows behind
            // it.
            for (int row : {3, 2}) {
                w.lwUsers->setCurrentRow(row);
                w.actDeleteExecute();
            }
            w.lwUsers->setCurrentRow(w.lwUsers->count() - 1);  // the new-user dialog
            w.BitBtn1->click();
        })
        .login(QStringLiteral("Новый"), QStringLiteral("np"));
    admin.Administer(0);
    EXPECT_EQ(user.asked()[1].title, "Проверим пароль...");
    EXPECT_EQ(user.pending(), 0u);

    const std::vector<StoredUser> stored = storedUsers();
    ASSERT_EQ(stored.size(), 3u);
    struct Expected {
        const char* fio;
        int nomp;
        const char* rights;
        QString password;
    };
    // Rights are written out in full. Иванов's empty string stands for "-++++++", and clearing
    // right 4 makes it "-+++-++"; the administrator's minuses become pluses. Новый takes the third
    // record, where Петров was, and the fourth is packed away. Plain passwords become digests even
    // for users not edited.
    const Expected expected[] = {
        {"Админ", 10, "+++++++", QStringLiteral("secret")},
        {"Иванов", 5, "-+++-++", QStringLiteral("pw2")},
        {"Новый", 10, "-++++++", QStringLiteral("np")},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(stored[i].deleted);
        EXPECT_EQ(stored[i].fio, expected[i].fio);
        EXPECT_EQ(stored[i].nomp, expected[i].nomp);
        EXPECT_EQ(stored[i].rights, expected[i].rights);
        EXPECT_TRUE(IsPasswordDigest(stored[i].passw)) << stored[i].passw.toStdString();
        EXPECT_TRUE(PasswordMatches(stored[i].passw, expected[i].password));
    }
    EXPECT_EQ(stored[0].group, "ADMIN");

    TdmAdmin next;
    logIn(next, QStringLiteral("Иванов"), QStringLiteral("pw2"));
    EXPECT_FALSE(next.HasRight(4));
}

// A wrong password ends Administer after one message, before the users window: login, password and
// message make 3 records. Иванов's empty rights string denies him right 0, so the count grows to 4
// by his login alone.
TEST_F(Users, AdministrationAsksForThePasswordAndNeedsTheRight) {
    olderTable(kUsers);
    {
        TdmAdmin admin;
        logIn(admin, QStringLiteral("Админ"), QStringLiteral("secret"));
        user.fill({{QStringLiteral("edPassword"), QStringLiteral("Secret")}}).press(QStringLiteral("OK"));
        admin.Administer(0);
        ASSERT_EQ(user.asked().size(), 3u);
        EXPECT_EQ(user.asked()[2].title, "Неверен пароль!");
        EXPECT_EQ(user.asked()[2].text,
                  "Проверьте раскладку клавиатуры, индикатор CapsLock\rи повторите попытку");
    }
    TdmAdmin admin;
    logIn(admin, QStringLiteral("Иванов"), QStringLiteral("pw2"));
    admin.Administer(0);
    EXPECT_EQ(user.asked().size(), 4u);
}

// Both steps repeat until they succeed: "pw" is refused before "pw2" is accepted, and "new1" with
// "new2" is refused before two equal entries. The new password is typed first into edName and then
// into edPassword. Unlike the users window, this writes just the user's own record.
TEST_F(Users, OwnPasswordIsConfirmedThenTypedTwiceAndStoredHashed) {
    olderTable(kUsers);
    TdmAdmin admin;
    logIn(admin, QStringLiteral("Иванов"), QStringLiteral("pw2"));
    const QString first = QStringLiteral("edName"), second = QStringLiteral("edPassword");
    user.fill({{second, QStringLiteral("pw")}})
        .press(QStringLiteral("OK"))
        .fill({{second, QStringLiteral("pw2")}})
        .fill({{first, QStringLiteral("new1")}, {second, QStringLiteral("new2")}})
        .press(QStringLiteral("OK"))
        .fill({{first, QStringLiteral("новый")}, {second, QStringLiteral("новый")}});
    admin.Administer(1);
    EXPECT_EQ(user.pending(), 0u);
    const QStringList texts = user.texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(user.asked()[1].title, "Подтвердите пароль");
    EXPECT_EQ(texts[2], "Пароль неверен. Повторите");
    EXPECT_EQ(texts[3], "Вы ошиблись при наборе пароля\rПовторите");

    const std::vector<StoredUser> stored = storedUsers();
    EXPECT_TRUE(PasswordMatches(stored[1].passw, QStringLiteral("новый")));
    EXPECT_TRUE(IsPasswordDigest(stored[1].passw));
    EXPECT_EQ(stored[0].passw, "secret");  // records not written keep their plain password

    TdmAdmin next;
    logIn(next, QStringLiteral("Иванов"), QStringLiteral("новый"));
}

}  // namespace
