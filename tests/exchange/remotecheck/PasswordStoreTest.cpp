/*
 * Checks that a protected password can be read back while the user's key file exists and reads as
 * empty once it is gone. The steps depend on their order: the file's mode is read after Protect,
 * and the key is removed only after the round trip.
 */
#include "exchange/remotecheck/PasswordStore.h"

#include "support/OwnConfigFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PasswordStore, ProtectsUnderAKeyOfTheUsersOwn) {
    testsupport::OwnConfigFolder config;
    const QString stored = password_store::Protect(QStringLiteral("пароль secret"));
    EXPECT_TRUE(stored.startsWith(password_store::kPrefix));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    // Equal passwords give different stored values, so comparing stored values does not show
    // whether the password changed.
    EXPECT_NE(stored, password_store::Protect(QStringLiteral("пароль secret")));
    EXPECT_EQ(password_store::Unprotect(stored), QStringLiteral("пароль secret"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(password_store::KeyPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A value written by hand is the password itself.
    EXPECT_EQ(password_store::Unprotect(QStringLiteral("plain")), QStringLiteral("plain"));
    // Another user's key, or a damaged value, opens nothing.
    QFile::remove(password_store::KeyPath());
    EXPECT_EQ(password_store::Unprotect(stored), QString());
    EXPECT_EQ(password_store::Unprotect(password_store::kPrefix + QStringLiteral("AAAA")), QString());
}
