// The electronic-copy archive's waiting window: the countdown rules second by second over a real marker
// file whose time stamp the test sets, and the window with its texts, its look, its own closing and
// "Отмена".
#include "core/ui/FrmWait.h"

#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

class MarkerFile : public ::testing::Test {
  protected:
    QString path() const { return dir_.filePath(QStringLiteral("ARCHIVE.BSY")); }
    QString stored() const { return StoredFolder(dir_.path()) + QStringLiteral("archive.bsy"); }
    // The marker with a time stamp some minutes after a fixed moment.
    void stamp(int minutes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0)).addSecs(60 * minutes),
                                  QFileDevice::FileModificationTime));
    }
    void remove() const { QFile::remove(path()); }

    QTemporaryDir dir_;
};

TEST_F(MarkerFile, TheWaitEndsWithTheMarkerOrItsStillnessAtZero) {
    // What happens to the marker just before a tick (1: the first second after showing).
    enum Event { Touched, Deleted };
    struct Case {
        const char* name;
        bool markerAtShowing;
        std::map<int, Event> events;
        int endsAt;  // the tick that ends the wait; 0: at showing
    };
    const Case cases[] = {
        {"a marker that never changes", true, {}, 90},
        {"a marker deleted after 5 seconds", true, {{5, Deleted}}, 5},
        {"a marker that changes now and then", true, {{10, Touched}, {60, Touched}}, 90},
        {"a new stamp on the tick the countdown reaches 0", true, {{90, Touched}, {120, Deleted}}, 120},
        {"no marker at showing", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove();
        if (c.markerAtShowing)
            stamp(0);
        TMarkerWait wait(stored());
        wait.Start();
        EXPECT_EQ(wait.Done(), c.endsAt == 0);
        EXPECT_EQ(wait.Result(), c.endsAt == 0);
        EXPECT_EQ(wait.TimeText(), "90 c");
        int touches = 0;
        for (int tick = 1; tick <= c.endsAt; ++tick) {
            ASSERT_FALSE(wait.Done()) << "ended early at " << tick - 1;
            if (auto e = c.events.find(tick); e != c.events.end()) {
                if (e->second == Deleted)
                    remove();
                else
                    stamp(++touches);
            }
            wait.Tick();
            EXPECT_EQ(wait.Countdown(), 90 - tick);
        }
        EXPECT_TRUE(wait.Done());
        EXPECT_TRUE(wait.Result());
        EXPECT_EQ(wait.TimeText(), QString::number(90 - c.endsAt) + " c");
    }
}

// The window is shown as its caller shows it, modally, on the marker; `user` works it once it is up.
bool runWindow(TFrmWait& window, const QString& marker, const std::function<void(TFrmWait&)>& user) {
    window.FileName = marker;
    QTimer::singleShot(0, &window, [&] {
        if (window.isVisible())
            user(window);
    });
    // A window that stays up when the user is done would hang the test.
    QTimer::singleShot(10000, &window, [&] {
        if (window.isVisible()) {
            ADD_FAILURE() << "the window did not close";
            window.done(QDialog::Rejected);
        }
    });
    window.exec();
    return window.Result();
}

TEST_F(MarkerFile, TheWindowCountsDownAndClosesByItselfOrOnCancel) {
    stamp(0);
    TFrmWait window;
    EXPECT_EQ(window.windowTitle(), "Архив электронных копий занят...");
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
    QStringList texts;
    for (const QLabel* l : window.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_EQ(texts, (QStringList{"Архив занят другим пользователем или приложением.",
                                  "Архив занят пользователем : ", "", "Заявка находится в очереди...",
                                  "Попытка записи через : ", ""}));
    EXPECT_EQ(window.LUser->text(), "");
    EXPECT_EQ(window.btnCancel->text(), "Отмена");
    EXPECT_EQ(window.MyTimer->interval(), 1000);
    EXPECT_FALSE(window.MyTimer->isActive());

    // Counted down to the end on a marker that stands still: closed with true.
    QStringList shown;
    bool centred = false;
    EXPECT_TRUE(runWindow(window, stored(), [&](TFrmWait& w) {
        shown << w.LTime->text();
        EXPECT_TRUE(w.MyTimer->isActive());
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            centred = w.frameGeometry().center() == screen->availableGeometry().center();
        for (int i = 0; i < 90 && w.isVisible(); ++i) {
            w.MyTimerTimer();
            if (i < 2)
                shown << w.LTime->text();
        }
    }));
    EXPECT_EQ(shown, (QStringList{"90 c", "89 c", "88 c"}));
    EXPECT_TRUE(centred);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.MyTimer->isActive());

    // "Отмена" gives up.
    TFrmWait cancelled;
    EXPECT_FALSE(runWindow(cancelled, stored(), [](TFrmWait& w) {
        w.MyTimerTimer();
        EXPECT_EQ(w.LTime->text(), "89 c");
        w.btnCancel->click();
    }));
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_FALSE(cancelled.MyTimer->isActive());

    // No marker at showing: closed at once with true, without the user.
    remove();
    TFrmWait gone;
    EXPECT_TRUE(runWindow(gone, stored(), [](TFrmWait&) {}));
    EXPECT_FALSE(gone.isVisible());
}

}  // namespace
