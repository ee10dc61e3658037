/*
 * Gives the users and login tests their surroundings: it points the global ProgramDir and WorkDir
 * into a temporary folder, writes and reads ADMIN.DBF there, and edits the settings file of the
 * current work folder. Since setSetting and setting look up WorkDir when called, useFolders has to
 * come before them.
 */
#include "AdminTestSupport.h"

#include "core/data/AdminModule.h"
#include "core/data/Souz.h"
#include "core/settings/Profile.h"

#include <QFile>

namespace admintest {

namespace {
// The variable exists for its initializer, which registers the environment before main runs the
// tests. GoogleTest owns and deletes the object.
const ::testing::Environment* const application = ::testing::AddGlobalTestEnvironment(new Application);
}

void Folders::SetUp() {
    programDir_ = ProgramDir;
    workDir_ = WorkDir;
    useFolders(true);
}

// The folders are globals of the whole test program, so tests that follow would otherwise inherit
// this test's paths.
void Folders::TearDown() {
    ProgramDir = programDir_;
    WorkDir = workDir_;
}

void Folders::useFolders(bool sameFolder) {
    QDir().mkpath(dir.folder() + QStringLiteral("/prog"));
    QDir().mkpath(dir.folder() + QStringLiteral("/work"));
    ProgramDir = StoredFolder(dir.folder() + QStringLiteral("/prog"));
    WorkDir = sameFolder ? ProgramDir : StoredFolder(dir.folder() + QStringLiteral("/work"));
}

std::string Folders::adminFile() const {
    return (dir.folder() + QStringLiteral("/prog/ADMIN.DBF")).toStdString();
}

void Folders::olderTable(const std::vector<UserRow>& rows) {
    writeUsersTable(adminFile(), rows);
}

std::vector<StoredUser> Folders::storedUsers() {
    TSouz table;
    table.SetNormalName(ProgramDir + QStringLiteral("ADMIN.DBF"));
    table.setReadOnly(true);
    table.Crypted = true;
    table.SetPassword(UsersTablePassword());
    QString message;
    EXPECT_EQ(table.TryOpen(message), 1) << message.toStdString();
    std::vector<StoredUser> out;
    // Records count from 1 and the result from 0, so stored[1] is record 2. Deleted records are
    // kept and flagged, which lets a test tell a marked record from a packed one.
    for (uint32_t rec = 1; rec <= table.recordCount(); ++rec) {
        table.go(rec);
        StoredUser u;
        u.deleted = table.recordBuffer().startsWith('*');
        u.nomp = int(table.FieldAsFloat(QStringLiteral("NOMP")));
        u.fio = table.FieldAsTrimString(QStringLiteral("FIO"));
        u.passw = table.FieldAsTrimString(QStringLiteral("PASSW"));
        u.rights = table.FieldAsTrimString(QStringLiteral("RIGHTS"));
        u.group = table.FieldAsTrimString(QStringLiteral("GROUP"));
        out.push_back(u);
    }
    return out;
}

void Folders::setSetting(const QString& section, const QString& key, const QString& value) {
    TProfile profile;
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(section);
    profile.SetEntry(key);
    ASSERT_TRUE(profile.SetText(value));
}

QString Folders::setting(const QString& section, const QString& key) {
    TProfile profile;
    profile.SetFileName(WorkDir + QStringLiteral("TALVIR.INI"));
    profile.SetSection(section);
    profile.SetEntry(key);
    return profile.GetText();
}

}  // namespace admintest
