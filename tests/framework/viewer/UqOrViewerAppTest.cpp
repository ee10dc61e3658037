// The viewer as a framework application, and the package's about window.
#include "WindowSupport.h"

#include "framework/viewer/UqOrViewerApp.h"
#include "framework/viewer/uspavka.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

using namespace viewertest;

// A picture file of that name, whatever its extension says.
void picture(const QString& file, int width, int height) {
    // The format is passed to save explicitly, so QImage does not choose one from the suffix: the
    // ".ico" and ".gif" files of these tests hold PNG bytes.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "PNG"));
}

class RecordingApp : public TQorViewerApp {
  public:
    RecordingApp() {
        // An empty function takes the place of the pause, so a call through it returns at once and
        // start-up does not wait.
        Pause = [](int) {};
    }
    // Notes the two bounds as "first-second" and does not call the base method, so the test can
    // compare the steps and their order.
    void SplashProgress(int first, int second) override {
        steps << QString::number(first) + u'-' + QString::number(second);
    }
    QStringList steps;
};

class ViewerApp : public ViewerWindow {};

TEST_F(ViewerApp, StartUpMakesTheWindowAndShutDownFreesIt) {
    picture(Program() + u"_b.ico"_s, 16, 16);
    RecordingApp app;
    app.ProgramFile = Program() + u".exe"_s;
    app.StartUp();
    EXPECT_EQ(app.steps, (QStringList{u"10-50"_s, u"60-100"_s}));
    // QPointer turns null when its object is destroyed, so the check after ShutDown can tell that
    // the window is gone without touching freed memory.
    QPointer<TDocViewForm> window = app.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DocViewForm, window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(FlagBPL);  // it opens the last base itself
    // The icon is found beside the program: "qOrView.exe" leads to "qOrView_b.ico", and 16 by 16
    // is the size of the picture written there.
    EXPECT_EQ(window->imgTopAppIcon->pixmap().size(), QSize(16, 16));
    app.ShutDown();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(DocViewForm, nullptr);
}

TEST_F(ViewerApp, WithoutTheIconFileTheDefaultStays) {
    RecordingApp app;
    app.ProgramFile = Program() + u".exe"_s;
    // The icon's file exists here but holds text, so loading it must fail without stopping
    // start-up.
    Write(u"qOrView_b.ico"_s, u"not a picture"_s);
    app.StartUp();
    ASSERT_NE(app.Window(), nullptr);
    EXPECT_TRUE(app.Window()->imgTopAppIcon->pixmap().isNull() ||
                app.Window()->imgTopAppIcon->pixmap().size() != QSize(16, 16));
    app.ShutDown();
}

TEST_F(ViewerApp, ThePackageRegistersTheApplicationClass) {
    qOrViewerApp::Register();
    std::unique_ptr<QObject> made = vcl::createClass(u"TQorViewerApp"_s);
    EXPECT_NE(dynamic_cast<TqOrApplication*>(made.get()), nullptr);
}

TEST_F(ViewerApp, TheAboutWindowsPictureAndPlace) {
    QWidget owner;
    owner.setGeometry(100, 100, 801, 601);
    TQorAboutForm about(&owner);
    EXPECT_EQ(about.windowTitle(), u"О программе"_s);
    about.SetProjectPath(Folder() + u"none"_s);
    EXPECT_TRUE(about.PictureFile().isEmpty());
    EXPECT_TRUE(about.Image1->pixmap().isNull());

    QDir().mkpath(Folder() + u"project"_s);
    picture(Folder() + u"project/ecard.gif"_s, 200, 100);
    about.SetProjectPath(Folder() + u"project"_s);
    EXPECT_EQ(about.ProjectPath(), Folder() + u"project"_s);
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    const QRect o = owner.frameGeometry();
    // The window is centred on its owner with whole-number division. With the owner 801 wide and a
    // window of, say, 400, the offset is 401 / 2 = 200.
    EXPECT_EQ(about.pos(), QPoint(o.left() + (o.width() - about.width()) / 2,
                                  o.top() + (o.height() - about.height()) / 2));

    about.show();
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());

    // The click has closed the window, so it is shown again to try the other way of closing, by
    // the timer.
    about.show();
    EXPECT_EQ(about.ShowTimer->interval(), 3000);
    // Its three seconds shortened: the timer's own run closes it.
    about.ShowTimer->setInterval(0);
    // The wait gives up after 50 rounds of 10 ms, about half a second. That is well short of the
    // usual 3000 ms, so only the shortened interval can close the window in time.
    about.ShowTimer->start();
    for (int i = 0; i < 50 && about.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
