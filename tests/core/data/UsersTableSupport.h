// The users table as the tests write it, and the program's own users data module (dmAdmin()) set up for
// tests of code that asks it for rights: the administrator logged in, who has every right, and for a
// test's scope a user with the rights the test names.
#pragma once

#include "core/data/AdminModule.h"
#include "core/data/Souz.h"
#include "platform/win/StoredPath.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace admintest {

struct UserRow {
    std::string nomp, fio, passw, rights, group;
};

// A users table without encryption and with plain passwords, as an older version wrote it.
inline void writeUsersTable(const std::string& path, const std::vector<UserRow>& rows) {
    std::vector<std::vector<std::string>> texts;
    for (const UserRow& r : rows)
        texts.push_back({r.nomp, r.fio, r.passw, r.rights, r.group});
    testsupport::makeDbfTable(
        path, {{"NOMP", 'N', 2}, {"FIO", 'C', 50}, {"PASSW", 'C', 50}, {"RIGHTS", 'C', 50}, {"GROUP", 'C', 20}},
        texts);
}

// The users table of dmAdmin() for a whole test program. The module decides once whether administration
// is on, and windows ask it for rights from the first test on, so the table is given before the first
// test (register this as a global test environment): record 1 is the administrator, who is logged in and
// has every right with user number 0, as when administration is off.
class ProgramUsers : public ::testing::Environment {
  public:
    void SetUp() override {
        write("");
        dmAdmin().szAdmin->SetNormalName(StoredFolder(QString::fromStdString(folder().path())) +
                                         QStringLiteral("ADMIN.DBF"));
        logIn(QStringLiteral("Администратор"));
    }
    // The administrator and one user "Пользователь" with these rights (a character a right by its number,
    // "-" refuses it).
    static void write(const std::string& rights) {
        writeUsersTable(folder().file("ADMIN.DBF"),
                        {{"0", "Администратор", "adm", "", ""}, {"0", "Пользователь", "usr", rights, ""}});
    }
    static void logIn(const QString& name) {
        const bool admin = name == QStringLiteral("Администратор");
        EXPECT_TRUE(dmAdmin().CheckPassword(name, admin ? QStringLiteral("adm") : QStringLiteral("usr")));
        dmAdmin().szAdmin->close();
    }

  private:
    static testsupport::TempDir& folder() {
        static testsupport::TempDir dir;
        return dir;
    }
};

// For its lifetime the program's user is one with these rights ("-" at a right's number refuses it);
// the administrator afterwards. Needs ProgramUsers.
class ScopedUserRights {
  public:
    explicit ScopedUserRights(const std::string& rights) {
        ProgramUsers::write(rights);
        ProgramUsers::logIn(QStringLiteral("Пользователь"));
    }
    ~ScopedUserRights() { ProgramUsers::logIn(QStringLiteral("Администратор")); }
    ScopedUserRights(const ScopedUserRights&) = delete;
    ScopedUserRights& operator=(const ScopedUserRights&) = delete;
};

}  // namespace admintest
