/*
 * Checks the floating warning, of which one window exists at a time: ShowWarning opens it or
 * changes its text, FindWarningForm finds it, and CloseWarning removes it. Its position is written
 * to TALVIR.INI in WorkDir on closing and read again at the next opening.
 */
#include "core/ui/WarningWindow.h"

#include "core/base/ProgramPaths.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WarningWindow : public ::testing::Test {
  protected:
    // WorkDir is saved before it is turned to an empty temporary folder. Without a stored position
    // the first window opens at its default place.
    WarningWindow() : saved_(WorkDir) { WorkDir = StoredFolder(dir.path()); }
    ~WarningWindow() override {
        // Closing writes the position into WorkDir, so it must come before the real folder is put
        // back.
        CloseWarning();
        WorkDir = saved_;
    }

    void mouse(QEvent::Type type, QPoint global) {
        QWidget* target = FindWarningForm()->WarnLabel;
        // Qt leaves the button being released out of the held buttons.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, target->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    QTemporaryDir dir;
    QString saved_;
    QWidget document;
};

}  // namespace

TEST_F(WarningWindow, NoDocumentWindowAndNoOpenWarningShowsNothing) {
    EXPECT_FALSE(ShowWarning(nullptr, QString(), QStringLiteral("Внимание")));
    EXPECT_EQ(FindWarningForm(), nullptr);
}

TEST_F(WarningWindow, LaterWarningsReplaceTheTextOfTheOneWindow) {
    ShowWarning(&document, QString(), QStringLiteral("первый"));
    TfrmWarning* w = FindWarningForm();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(250, 80));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->isModal());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->pos(), QPoint(5, screen.height() - 80)) << "a first window opens at the bottom left";

    // An open window takes a new text even without a document window.
    ShowWarning(nullptr, QStringLiteral("Совет"), QStringLiteral("второй"));
    EXPECT_EQ(FindWarningForm(), w);
    EXPECT_EQ(w->WarnLabel->text(), QStringLiteral("второй"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Совет"));

    EXPECT_FALSE(CloseWarning());
    EXPECT_EQ(FindWarningForm(), nullptr);
}

TEST_F(WarningWindow, DraggedWindowMovesLiveAndOpensThereNextTime) {
    ShowWarning(&document, QString(), QStringLiteral("текст"));
    TfrmWarning* w = FindWarningForm();
    w->move(100, 100);
    const QPoint start = w->mapToGlobal(QPoint(10, 10));
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start + QPoint(30, -20));
    // From 100, 100 the mouse went by 30 and -20.
    EXPECT_EQ(w->pos(), QPoint(130, 80)) << "the window follows the mouse";
    // The drag may end far outside every window of the program.
    mouse(QEvent::MouseButtonRelease, start + QPoint(-400, 300));
    // The shift counts from the press and not from the last move: 100 - 400 = -300 and 100 + 300 =
    // 400.
    EXPECT_EQ(w->pos(), QPoint(-300, 400));
    mouse(QEvent::MouseMove, start);
    EXPECT_EQ(w->pos(), QPoint(-300, 400)) << "moves after the drag ended do nothing";

    CloseWarning();
    const win::IniFile ini(WorkDir + QStringLiteral("TALVIR.INI"));
    EXPECT_EQ(ini.value(QStringLiteral("Советник"), QStringLiteral("Left")), QStringLiteral("-300"));
    ShowWarning(&document, QString(), QStringLiteral("снова"));
    EXPECT_EQ(FindWarningForm()->pos(), QPoint(-300, 400));
}
