/*
 * Checks how a user is let into the program, from the stored form of a password up to a complete
 * TdmAdmin::Login with its dialogs. A login test writes an ADMIN.DBF into a temporary program
 * folder, queues answers on the scripted user and then calls Login, which uses them up as its
 * dialogs appear. The answers therefore have to be queued before the call and in dialog order.
 * Afterwards asked() and texts() tell what was shown, and pending() tells whether an answer was
 * left over.
 */
#include "AdminTestSupport.h"
#include "core/data/AdminModule.h"
#include "core/settings/Settings.h"
#include "platform/xbase/Sx.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using admintest::Folders;
using admintest::UserRow;

namespace {

const QString kNotRegistered = QStringLiteral("Пользователь не зарегистрирован или неверен пароль!");

// Administrator, two users with numbers of their own and one whose number is its record's.
const std::vector<UserRow> kUsers = {
    {"0", "Админ", "secret", "-------", "ADMIN"},
    {"5", "Иванов", "pw2", "", ""},
    {"0", "O'Brien \"Jr\"", "q'\"", "+", ""},
    {"7", "  Петров  ", "pw4  ", "+-", ""},
};

// The digest is salted, so two digests of one password differ and a check has to go through
// PasswordMatches instead of comparing strings. StoredPasswordForm returns a digest unchanged;
// hashing it again would lock the user out.
TEST(StoredPassword, DigestHasTheFixedFormAndMatchesOnlyItsPassword) {
    const QString digest = PasswordDigest(QStringLiteral("пароль"));
    EXPECT_EQ(digest.size(), 48);
    EXPECT_TRUE(digest.startsWith(QStringLiteral("$P1$")));
    EXPECT_TRUE(IsPasswordDigest(digest));
    EXPECT_NE(digest, PasswordDigest(QStringLiteral("пароль")));  // salted
    EXPECT_TRUE(PasswordMatches(digest, QStringLiteral("пароль")));
    EXPECT_FALSE(PasswordMatches(digest, QStringLiteral("Пароль")));
    EXPECT_EQ(StoredPasswordForm(digest), digest);

    const QString plain = QStringLiteral("secret");
    EXPECT_FALSE(IsPasswordDigest(plain));
    // Blanks behind a stored plain password are ignored, as a fixed-width table field is padded
    // with them; blanks in front count.
    EXPECT_TRUE(PasswordMatches(QStringLiteral("secret   "), plain));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("  secret"), plain));
    EXPECT_TRUE(PasswordMatches(StoredPasswordForm(plain), plain));
    EXPECT_FALSE(IsPasswordDigest(digest.left(47) + u'!'));
}

// While no settings are loaded, the file is read afresh and the second value is seen at once.
// After Load the settings object is the source: the third value, written to the file alone, goes
// unnoticed, and the fourth, set in memory, counts.
TEST_F(Folders, UsersTablePasswordIsReadFromTheFileUntilTheSettingsAreLoaded) {
    EXPECT_EQ(UsersTablePassword(), "tremol");
    setSetting(QStringLiteral("GtdAccess"), QStringLiteral("AdminPassword"), QStringLiteral("другой"));
    EXPECT_EQ(UsersTablePassword(), "другой");
    CreateSettings();
    Settings()->Load();
    setSetting(QStringLiteral("GtdAccess"), QStringLiteral("AdminPassword"), QStringLiteral("третий"));
    EXPECT_EQ(UsersTablePassword(), "другой");
    Settings()->SetAccess->AdminPassword->Value = QStringLiteral("четвёртый");
    EXPECT_EQ(UsersTablePassword(), "четвёртый");
    // Settings left loaded would answer in later tests in place of their own files. The checks
    // above are EXPECT, so a failure still gets here.
    DestroySettings();
}

// A missing table and a table without records mean the same: Login succeeds without a dialog and
// gives rights 1 to 6. Right 0, needed to set up the first administrator, also takes a work folder
// equal to the program folder.
TEST_F(Folders, WithoutUsersTheLoginIsSilentAndRightsFollowTheFolder) {
    struct Case {
        bool tableExists;
        bool sameFolder;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "table " << c.tableExists << ", same folder " << c.sameFolder);
        QFile::remove(QString::fromStdString(adminFile()));
        if (c.tableExists)
            olderTable({});
        useFolders(c.sameFolder);
        TdmAdmin admin;
        EXPECT_TRUE(admin.Login());
        EXPECT_FALSE(admin.IsAdminEnabled());
        EXPECT_EQ(admin.CurrentUserNo(), 0);
        for (int right = 1; right <= 6; ++right)
            EXPECT_TRUE(admin.HasRight(right)) << right;
        EXPECT_EQ(admin.HasRight(0), c.sameFolder);
    }
    EXPECT_TRUE(user.asked().empty());
}

// A stored number of 0 is replaced by the record's zero-based position: O'Brien is the third
// record and gets 2, while Иванов keeps his stored 5. Login leaves the table as it is, so "pw2" is
// still plain afterwards.
TEST_F(Folders, EachUserLogsInWithTheirNumberAndThePlainPasswordStaysAsItWas) {
    olderTable(kUsers);
    struct Case {
        QString name, password;
        int number;
        bool administrator;
    };
    const Case cases[] = {
        {QStringLiteral("Админ"), QStringLiteral("secret"), 0, true},
        {QStringLiteral("Иванов"), QStringLiteral("pw2"), 5, false},
        {QStringLiteral("O'Brien \"Jr\""), QStringLiteral("q'\""), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TdmAdmin admin;
        user.login(c.name, c.password);
        EXPECT_TRUE(admin.Login());
        EXPECT_EQ(admin.CurrentUserName(), c.name);
        EXPECT_EQ(admin.CurrentUserNo(), c.number);
        EXPECT_EQ(admin.IsAdministrator(), c.administrator);
        // The first login pins the name, so the next one starts with it.
        setSetting(QStringLiteral("User"), QStringLiteral("Name"), QString());
    }
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[0].title, "Ввод имени и пароля");
    EXPECT_EQ(user.asked()[0].checkBoxText, "Закрепить имя за каталогом");
    EXPECT_EQ(storedUsers()[1].passw, "pw2");
}

// The failures are an unknown name, a password in the wrong case and one typed with its field's
// trailing blanks. Петров's rights would bar him anyway, yet he gets the password message: the
// password is checked before the right to enter.
TEST_F(Folders, WrongNameOrPasswordGetsOneMessageAndTheThirdFailureStops) {
    olderTable(kUsers);
    TdmAdmin admin;
    user.login(QStringLiteral("Сидоров"), QStringLiteral("pw2"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Иванов"), QStringLiteral("PW2"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Петров"), QStringLiteral("pw4  "))  // blanks behind a plain one are not typed
        .press(QStringLiteral("OK"));
    EXPECT_FALSE(admin.Login());
    EXPECT_EQ(user.pending(), 0u);
    QStringList errors;
    for (const vcl::DialogRecord& r : user.asked()) {
        if (r.sort == "message") {
            EXPECT_EQ(r.title, "Проверка пароля...");
            errors << r.text;
        }
    }
    EXPECT_EQ(errors, QStringList(3, kNotRegistered));
}

// Two empty entries and two wrong passwords come before the right one. Since the third failure
// ends Login, it can succeed here only if the empty entries don't count: 2 failures, not 4.
TEST_F(Folders, EmptyNameOrPasswordKeepsTheDialogOpenWithoutCountingAFailure) {
    olderTable(kUsers);
    TdmAdmin admin;
    user.login(QString(), QStringLiteral("pw2"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Иванов"), QString())
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Иванов"), QStringLiteral("x"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Иванов"), QStringLiteral("y"))
        .press(QStringLiteral("OK"))
        .login(QStringLiteral("Иванов"), QStringLiteral("pw2"));
    EXPECT_TRUE(admin.Login());
    const QStringList texts = user.texts();
    // The dialog once, then what was said while it stayed open.
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("Введите имя"), QStringLiteral("Необходимо указать имя"),
                           QStringLiteral("Необходимо указать пароль"), kNotRegistered, kNotRegistered}));
}

// Position n of the string decides right n. A missing position denies right 0 and grants the
// others, so an empty string gives "-++++++" and "+" gives "+++++++". The ADMIN group outweighs
// the string: seven minuses still give all seven rights. Right 1 is the right to enter, which
// Петров's "+-" denies.
TEST_F(Folders, RightsComeFromTheStringAndTheAdministratorHasThemAll) {
    olderTable(kUsers);
    struct Case {
        QString name, password;
        bool enters;
        QString rights;  // 0 to 6 once logged in
    };
    const Case cases[] = {
        {QStringLiteral("Админ"), QStringLiteral("secret"), true, QStringLiteral("+++++++")},
        {QStringLiteral("Иванов"), QStringLiteral("pw2"), true, QStringLiteral("-++++++")},
        {QStringLiteral("O'Brien \"Jr\""), QStringLiteral("q'\""), true, QStringLiteral("+++++++")},
        {QStringLiteral("Петров"), QStringLiteral("pw4"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TdmAdmin admin;
        user.login(c.name, c.password);
        if (!c.enters)
            user.press(QStringLiteral("OK"));
        EXPECT_EQ(admin.Login(), c.enters);
        if (!c.enters) {
            EXPECT_EQ(user.asked().back().text, "Извините, но вход в программу Вам закрыт!");
            EXPECT_EQ(setting(QStringLiteral("User"), QStringLiteral("Name")), QString());
            continue;
        }
        QString rights;
        for (int r = 0; r <= 6; ++r)
            rights += admin.HasRight(r) ? u'+' : u'-';
        EXPECT_EQ(rights, c.rights);
        setSetting(QStringLiteral("User"), QStringLiteral("Name"), QString());
    }
}

TEST_F(Folders, PinnedNameIsOfferedAndATickedBoxPinsTheNewName) {
    olderTable(kUsers);
    setSetting(QStringLiteral("User"), QStringLiteral("Name"), QStringLiteral("Иванов"));
    TdmAdmin admin;
    bool offered = false, boxClear = false, focusOnPassword = false;
    // This runs inside Login while the dialog is open, so the dialog's state is noted in flags and
    // checked after Login returns.
    user.act([&](QDialog& d) {
        offered = d.findChild<QLineEdit*>(QStringLiteral("edName"))->text() == QStringLiteral("Иванов");
        boxClear = !d.findChild<QCheckBox*>()->isChecked();
        focusOnPassword = d.focusWidget() == d.findChild<QLineEdit*>(QStringLiteral("edPassword"));
        d.findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Админ"));
        d.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QStringLiteral("secret"));
        d.findChild<QCheckBox*>()->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    });
    EXPECT_TRUE(admin.Login());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(boxClear);
    EXPECT_TRUE(focusOnPassword);
    EXPECT_EQ(setting(QStringLiteral("User"), QStringLiteral("Name")), "Админ");
}

// A table that can't be read must not pass for a missing one, because without users Login lets
// everybody in. So Login fails, and IsAdminEnabled throws instead of answering false.
TEST_F(Folders, UnreadableUsersTableStopsTheLoginWithAMessageNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(Folders&)> make;
    };
    const Case cases[] = {
        {"damaged header",
         [](Folders& f) {
             // The length 5 is given because a string made from the literal alone would end at its
             // first zero byte. With the 27 zeros the file has 32 bytes, the size of a DBF header
             // without field descriptions.
             tabletest::writeFileBytes(f.adminFile(),
                                       std::string("\x03\0\0\0\x01", 5) + std::string(27, '\0'));
         }},
        {"encrypted with another password",
         [](Folders& f) {
             f.olderTable(kUsers);
             const int area = sx_Use(f.adminFile(), "", xbase::kOpenExclusive, xbase::kDriverCdx);
             ASSERT_NE(area, 0);
             // The password has to be set before sx_DbfEncrypt uses it. It differs from the one
             // UsersTablePassword gives, which is what makes the table unreadable for Login.
             sx_SetPassword("другой");
             sx_DbfEncrypt();
             sx_Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(*this);
        TdmAdmin admin;
        user.press(QStringLiteral("OK"));
        EXPECT_FALSE(admin.Login());
        ASSERT_FALSE(user.asked().empty());
        EXPECT_EQ(user.asked().back().title, "Проверка пароля...");
        EXPECT_TRUE(user.asked().back().text.contains(QStringLiteral("ADMIN.DBF")))
            << user.asked().back().text.toStdString();
        EXPECT_THROW(admin.IsAdminEnabled(), EAdminError);
    }
}

// The holder has the table open exclusively, so Login can't open it and asks. The first question
// closes by itself and the next try fails too; during the second question the holder lets go, so
// pressing Retry opens the table and the login dialog follows.
TEST_F(Folders, BusyUsersTableIsTriedAgainUntilTheUserGivesUp) {
    olderTable(kUsers);
    const std::string file = adminFile();
    auto holder = std::make_unique<tabletest::Holder>([file] {
        if (sx_Use(file, "", xbase::kOpenExclusive, xbase::kDriverCdx) == 0)
            _exit(1);
    });
    {
        // Closing by itself tries again; Retry after the holder let go opens it.
        TdmAdmin admin;
        user.letAutoClose()
            .act([&](QDialog& d) {
                EXPECT_EQ(holder->release(), 0);
                for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                    if (vcl::plainCaption(b->text()) == QStringLiteral("Повторить"))
                        b->click();
            })
            .login(QStringLiteral("Иванов"), QStringLiteral("pw2"));
        EXPECT_TRUE(admin.Login());
        ASSERT_GE(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[0].text, "Файл паролей занят корректируется...");
        EXPECT_EQ(user.asked()[0].title, "Проверка пароля...");
        EXPECT_EQ(user.asked()[1].text, "Файл паролей занят корректируется...");
    }
    // The block above has ended, so the first module is already destroyed when the new holder asks
    // for exclusive use.
    holder = std::make_unique<tabletest::Holder>([file] {
        if (sx_Use(file, "", xbase::kOpenExclusive, xbase::kDriverCdx) == 0)
            _exit(1);
    });
    TdmAdmin admin;
    user.press(QStringLiteral("Прервать"));
    EXPECT_FALSE(admin.Login());
    EXPECT_EQ(user.pending(), 0u);
}

}  // namespace
