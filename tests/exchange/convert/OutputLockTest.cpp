// The output folder's lock: made, waited for while another writer's lock stands, taken over once it
// stood still for the wait window's countdown, given up on Cancel; a folder where it cannot be made; a
// copy table another program holds.
#include "ConvertFixture.h"
#include "core/ui/FrmWait.h"
#include "exchange/convert/OutputLock.h"
#include "platform/xbase/Sx.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/ProcessHolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

using converttest::ConvertTest;

// The other writer is played by a file: the tests create ok.ok themselves, restamp it, and read
// its modification time to tell whose lock stands in the folder.
class OutputLockTest : public ConvertTest {
  protected:
    QString lock() const { return path(u"out/ok.ok"_s); }
    // The other writer's lock, stamped some seconds after a fixed moment.
    void stampLock(int seconds) const {
        // ReadWrite creates the file when it is absent and keeps it when it exists, so one helper
        // both makes the foreign lock and restamps it. The file must be open for setFileTime to
        // work.
        QFile f(lock());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addSecs(seconds),
                                  QFileDevice::FileModificationTime));
    }
    // A new QFileInfo for each call, because one that is kept would go on giving its cached time.
    QDateTime lockTime() const { return QFileInfo(lock()).lastModified(); }
};

TEST_F(OutputLockTest, TheLockIsMadeInTheFolderAndRemovedAgain) {
    form_script::FormScript user;
    EXPECT_TRUE(LockOutputFolder(outFolder()));
    EXPECT_TRUE(QFileInfo(lock()).isFile());
    EXPECT_EQ(QFileInfo(lock()).size(), 0);
    UnlockOutputFolder(outFolder());
    EXPECT_FALSE(QFileInfo::exists(lock()));
    // Unlocking a folder that no longer holds a lock must pass quietly and leave it ready to be
    // locked again.
    UnlockOutputFolder(outFolder());
    // The folder without its closing backslash names the same lock.
    EXPECT_TRUE(LockOutputFolder(outFolder().chopped(1)));
    EXPECT_TRUE(QFileInfo::exists(lock()));
}

TEST_F(OutputLockTest, AnotherWritersLockIsTakenOverOnceItStoodStillForTheCountdown) {
    stampLock(0);
    form_script::FormScript user;
    int ticks = 0;
    user.act([&](QDialog& d) {
        auto& wait = static_cast<TFrmWait&>(d);
        EXPECT_EQ(wait.windowTitle(), u"Архив электронных копий занят..."_s);
        // The countdown is driven by hand, without real time passing. The tick that closes the
        // window is counted too, and the limit of 200 ends the loop should the window never close.
        for (; ticks < 200 && wait.isVisible(); ++ticks)
            wait.MyTimerTimer();
    });
    EXPECT_TRUE(LockOutputFolder(outFolder()));
    EXPECT_EQ(ticks, 90);
    // The lock is this writer's now: made afresh.
    EXPECT_NE(lockTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
}

TEST_F(OutputLockTest, ALockWhoseTimeKeepsChangingKeepsTheUserWaitingUntilCancel) {
    stampLock(0);
    form_script::FormScript user;
    bool stillWaiting = false;
    user.act([&](QDialog& d) {
        auto& wait = static_cast<TFrmWait&>(d);
        for (int tick = 1; tick <= 200; ++tick) {
            // The stamp moves on by one second before each tick, so no two ticks see the same
            // time. 200 ticks are well past the 90 after which a lock standing still is taken
            // over.
            stampLock(tick);
            wait.MyTimerTimer();
        }
        // Read before the click, since Cancel ends the wait and the window with it.
        stillWaiting = wait.isVisible();
        wait.btnCancel->click();
    });
    EXPECT_FALSE(LockOutputFolder(outFolder()));
    EXPECT_TRUE(stillWaiting);
    // The other writer's lock stays.
    EXPECT_EQ(lockTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addSecs(200));
}

TEST_F(OutputLockTest, AFolderWhereTheLockCannotBeMadeIsTold) {
    form_script::FormScript user;
    user.press(u"OK"_s);
    const QString missing = StoredFolder(path(u"nowhere/deeper"_s));
    EXPECT_FALSE(LockOutputFolder(missing));
    // The message joins the folder and "ok.ok" directly, so the folder has to carry its closing
    // backslash already.
    EXPECT_EQ(user.texts(), QStringList{u"Не могу создать файл "_s + missing + u"ok.ok"_s});
}

TEST_F(OutputLockTest, ACopyTableHeldByAnotherProgramRefusesTheFolderAndTheLockGoes) {
    const std::string head = path(u"out/DCLHEAD.DBF"_s).toStdString();
    testsupport::makeDbfTable(head, {{"G05", 'C', 3}}, {{"1"}});
    testsupport::makeDbfTable(path(u"out/dcltovar.dbf"_s).toStdString(), {{"G32", 'C', 3}}, {{"1"}});
    EXPECT_TRUE(FindBusyCopyTable(outFolder()).isEmpty());
    // The other program opens the table in shared mode, and even that counts as busy.
    testsupport::ProcessHolder holder([&] { sx_Use(head, "HOLD", xbase::kOpenShared, xbase::kDriverCdx); });
    // Two copy tables lie in the folder; the one named is the one that is held.
    EXPECT_EQ(FindBusyCopyTable(outFolder()), u"DCLHEAD.DBF"_s);
    form_script::FormScript user;
    user.press(u"OK"_s);
    EXPECT_FALSE(LockOutputFolder(outFolder()));
    EXPECT_EQ(user.texts(),
              QStringList{u"Ошибка доступа к файлу DCLHEAD.DBF. Файл занят другим приложением.  "
                          u"Декларацию невозможно сконвертировать в эл. копию !!!"_s});
    EXPECT_FALSE(QFileInfo::exists(lock()));
    holder.release();
    EXPECT_TRUE(FindBusyCopyTable(outFolder()).isEmpty());
    // Pins the length of the list of copy tables: a table added to or dropped from it has to be
    // changed here as well.
    EXPECT_EQ(CopyTableNames().size(), 30);
}

}  // namespace
