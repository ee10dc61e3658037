// The demo folder's tables of the remote checks and the account-state check, as make-demo builds them:
// every request kind the programs send finds its package in TALVMOD.DBF with no question asked, and the
// account check's request table opens.
#include "CommFixture.h"
#include "core/data/LTable.h"
#include "exchange/comm/MakerQuery.h"
#include "support/FormScript.h"
#include "support/MadeDemoFolder.h"

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

TEST(DemoRequestTables, EveryKindSentFindsItsPackage) {
    const testsupport::MadeDemoFolder& made = testsupport::madeDemoFolder();
    ASSERT_TRUE(made.made) << made.error;
    const struct {
        int kind;
        const char* job;   // the job file's start
        const char* list;  // a file the package names
    } cases[] = {
        {0, "CMD=CHECK D=", "DCLHEAD.DBF"},     // "Проверка"
        {1, "CMD=CORRECT D=", "DCLTOVAR.DBF"},  // "Регистрация"
        {2, "CMD=ACCOUNT", "USERDKPP.DBF"},     // the account-state check
        {9, "CMD=ACT", "AKTDOSM.DBF"},          // the inspection act
    };
    for (const auto& c : cases) {
        CommFolders f;
        DbfDir = StoredFolder(made.dir.path()) + QStringLiteral("DBF\\");
        form_script::FormScript user;
        const QString folder = StoredFolder(f.queue(QStringLiteral("NEW")));
        TMakerQuery maker;
        QString list;
        EXPECT_TRUE(maker.Make(c.kind, folder, list)) << c.kind;
        EXPECT_TRUE(user.texts().isEmpty()) << c.kind << ": " << user.texts().join(u'|').toStdString();
        EXPECT_TRUE(QString::fromLatin1(commtest::readFile(RealPath(folder + QStringLiteral("JOB.TXT"))))
                        .startsWith(QLatin1String(c.job)))
            << c.kind;
        EXPECT_TRUE(commtest::readFile(RealPath(list)).contains(c.list)) << c.kind;
        QFile::remove(RealPath(list));
    }
}

TEST(DemoRequestTables, TheAccountCheckRequestTableOpens) {
    const testsupport::MadeDemoFolder& made = testsupport::madeDemoFolder();
    ASSERT_TRUE(made.made) << made.error;
    form_script::FormScript user;
    TLTable request;
    request.SetNormalName(StoredFolder(made.dir.path()) + QStringLiteral("USERDKPP.DBF"));
    request.OpenMode = 2;
    ASSERT_EQ(request.OpenWithRetry(), orDone);
    EXPECT_NE(request.FieldNum(QStringLiteral("OKPO")), 0);
    request.Close();
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(u'|').toStdString();
}

}  // namespace
