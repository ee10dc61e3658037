// The lock window "Внимание" as the main window works it: its controls, the holder it shows, the third
// poll, the heartbeat, the release, giving up, and the hook the program installs.
#include "archive/frmSaveArch.h"

#include "LockFolderTest.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// This station's names differ from the "ivanov" and "PC1" that the tests put into the lock file,
// so the file's text alone tells whose lock it is.
const TLockHolder kThisStation{QStringLiteral("petrov"), QStringLiteral("PC2"), 0};

class SaveArch : public LockFolderTest {
  protected:
    // The hook is reached through ShellHooks() and not through the fixture, so a maker installed
    // by one test would still be there for the next one unless it is emptied here.
    ~SaveArch() override { ShellHooks().MakeArchiveLock = {}; }
    // Gathers the text of every label at any depth below the widget, so a caption can be checked
    // without knowing its object name or its parent.
    static QStringList texts(const QWidget& w) {
        QStringList out;
        for (const QLabel* l : w.findChildren<QLabel*>())
            out << l->text();
        return out;
    }
};

// Walks one lock through its whole life, and each step starts from the state the step before left:
// held by another, polled, taken, kept alive, released.
TEST_F(SaveArch, AHeldLockIsShownPolledAndTakenWhenItStoodStillOnTheThirdPoll) {
    put("ivanov\r\nPC1\r\n5\r\n");
    TfrmSaveArch form(nullptr, stored(), kThisStation);
    EXPECT_EQ(form.windowTitle(), "Внимание");
    QStringList groups;
    for (const QGroupBox* g : form.findChildren<QGroupBox*>())
        groups << g->title();
    EXPECT_EQ(groups, (QStringList{" Сообщение ", " Источник блокировки "}));
    for (const char* text : {"Подождите, пожалуйста... Архив деклараций занят! ",
                             "Имя пользователя:", "Имя компьютера:", "Время блокировки:"})
        EXPECT_TRUE(texts(form).contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(form.findChild<QLabel*>("lblUser")->text(), "");
    EXPECT_EQ(form.findChild<QLabel*>("lblComputer")->text(), "");
    EXPECT_EQ(form.findChild<QLabel*>("lblTimer")->text(), "0 секунд");
    EXPECT_EQ(form.btnCancel->text(), "Отмена");
    // Both timers are set to one second but stand still after construction. ShowWaiting() starts
    // TmRequest and BeginWrite() starts Timer.
    for (QTimer* t : {form.Timer, form.TmRequest}) {
        EXPECT_EQ(t->interval(), 1000);
        EXPECT_FALSE(t->isActive());
    }
    EXPECT_FALSE(form.CanWrite());

    form.ShowWaiting();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TmRequest->isActive());
    EXPECT_EQ(form.lblUser->text(), "ivanov");
    EXPECT_EQ(form.lblComputer->text(), "PC1");
    // The "c" is a Latin letter and the rest of the word is Cyrillic, hence the two joined
    // literals. Retyping the word wholly in Cyrillic would make the comparison fail.
    EXPECT_EQ(form.lblTimer->text(), QLatin1String("5 c") + QStringLiteral("екунд"));
    // The polls are called directly, so the test doesn't wait for real seconds. The file keeps the
    // same "5" throughout: two polls leave CanWrite() false, and the third makes it true and stops
    // TmRequest.
    form.TmRequestTimer();
    form.TmRequestTimer();
    EXPECT_FALSE(form.CanWrite());
    form.TmRequestTimer();
    EXPECT_TRUE(form.CanWrite());
    EXPECT_FALSE(form.TmRequest->isActive());

    form.HideWaiting();
    form.BeginWrite();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Timer->isActive());
    EXPECT_EQ(content(), "petrov\r\nPC2\r\n0\r\n");
    // One heartbeat raises the third line of the file from 0 to 1, and the label follows. A
    // waiting station sees from this changing number that the holder is still alive.
    form.TimerTimer();
    EXPECT_EQ(content(), "petrov\r\nPC2\r\n1\r\n");
    EXPECT_EQ(form.lblTimer->text(), QLatin1String("1 c") + QStringLiteral("екунд"));
    // The release deletes the file and stops the heartbeat.
    form.EndWrite();
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(form.Timer->isActive());
    EXPECT_FALSE(form.TmRequest->isActive());
}

// Runs the button and the Escape key through the same checks, since both have to end as a
// cancelled wait that never got the lock.
TEST_F(SaveArch, CancelAndTheWindowsOwnCloseGiveUpAndLeaveTheHoldersFile) {
    const struct {
        const char* name;
        bool escape;
    } cases[] = {{"Отмена", false}, {"Escape", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written afresh for each case, so the second one doesn't depend on what the
        // first left behind.
        put("ivanov\r\nPC1\r\n5\r\n");
        {
            TfrmSaveArch form(nullptr, stored(), kThisStation);
            form.ShowWaiting();
            EXPECT_FALSE(form.Cancelled());
            if (c.escape) {
                // The key goes straight to the form and is handled before sendEvent() returns, so
                // neither keyboard focus nor an event loop is needed.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&form, &escape);
            } else {
                form.btnCancel->click();
            }
            EXPECT_TRUE(form.Cancelled());
            EXPECT_FALSE(form.CanWrite());
        }
        // Checked after the inner block has destroyed the form, so it covers the destructor as
        // well as the cancelling: neither may touch a file that belongs to another holder.
        EXPECT_EQ(content(), "ivanov\r\nPC1\r\n5\r\n");
    }
}

TEST_F(SaveArch, TheProgramsHookMakesTheWindowOnTheArchiveFoldersFileUnderThisStationsNames) {
    InstallArchiveLockWindow();
    ASSERT_TRUE(ShellHooks().MakeArchiveLock);
    std::unique_ptr<TArchiveLockWindow> lock = ShellHooks().MakeArchiveLock(nullptr);
    // The hook hands out the base type, so the cast proves which window was made. The pointer
    // doesn't own the form and is dead after lock.reset().
    auto* form = dynamic_cast<TfrmSaveArch*>(lock.get());
    ASSERT_NE(form, nullptr);
    // The test puts no lock file beforehand, so the first request succeeds at once and the window
    // stays hidden.
    EXPECT_TRUE(lock->CanWrite());
    EXPECT_FALSE(form->isVisible());
    // The expected names are asked for at run time because they depend on the machine and user
    // running the test.
    const TLockHolder own = OwnLockHolder();
    TLockHolder written;
    ReadLockFile(path(), written);
    EXPECT_EQ(written.User, own.User);
    EXPECT_EQ(written.Computer, own.Computer);
    EXPECT_EQ(written.Seconds, 0);
    // A lock that was made but never used goes with its window.
    lock.reset();
    EXPECT_FALSE(QFileInfo::exists(path()));
}

}  // namespace
