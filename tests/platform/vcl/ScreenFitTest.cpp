/*
 * Opens dialogs with three requested geometries and checks that each is shown inside the primary
 * screen's available area. A driver installed around one execDialog call records the geometry the
 * dialog was given and rejects it, so the call returns without a user. The checks then read what
 * the driver recorded.
 */
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/ScreenFit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Looks at the dialog as the user first sees it, then closes it.
class LookingDriver : public vcl::DialogDriver {
  public:
    void drive(QDialog& dialog, const vcl::DialogRecord&) override {
        // The frame includes the title bar and borders and must fit the area, while size() is the
        // client part that setGeometry asked for.
        seen = dialog.frameGeometry();
        client = dialog.size();
        dialog.reject();
    }
    QString takeFailure() override { return {}; }
    QRect seen;
    QSize client;
};

TEST(ScreenFit, ADialogOpensWithinTheScreensAvailableArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QRect asked;
    } cases[] = {{"wider and taller than the screen", QRect(0, 0, area.width() * 3, area.height() * 2)},
                 {"placed partly off the screen", QRect(area.right() - 50, area.bottom() - 40, 300, 200)},
                 {"one that fits", QRect(area.left() + 10, area.top() + 10, 200, 100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.setGeometry(c.asked);
        LookingDriver driver;
        // The driver lives for one pass of the loop, so the previous one is put back before it is
        // destroyed.
        vcl::DialogDriver* before = vcl::setDialogDriver(&driver);
        vcl::execDialog(dialog, {});
        vcl::setDialogDriver(before);
        EXPECT_TRUE(area.contains(driver.seen)) << driver.seen.x() << "," << driver.seen.y() << " "
                                                << driver.seen.width() << "x" << driver.seen.height();
        if (area.contains(c.asked)) {
            EXPECT_EQ(driver.client, c.asked.size());
        }
    }
}

}  // namespace
