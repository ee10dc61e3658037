// The skinned frame as an application's main window: title, caption, size, activation, buttons.
#include "framework/appframe/FqOrSkin.h"
#include "framework/appframe/UqOrSkinImage.h"

#include "AppFrameSupport.h"

#include "support/UrlRecorder.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace appframe;

namespace {

class Frame : public testing::Test {
  protected:
    // ASSERT_TRUE leaves just this helper, not the test that called it: after a failed activation
    // the test goes on with its own checks.
    void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    SkinFolder folder;
};

// Counts the times the window is shown.
struct ShowCounter : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show)
            ++shows;
        // False lets the event go on to the window; true would swallow it and change what is being
        // counted.
        return false;
    }
};

}  // namespace

TEST_F(Frame, TheSystemCaptionComesBackFromTheFirstActivationAndOnlyOnce) {
    // CorvantaTitle "0" asks for the system's caption in place of the skinned one.
    const auto app = application({{u"CorvantaTitle"_s, u"0"_s}});
    TfrqOrSkin frame(QSize(400, 200));
    EXPECT_EQ(frame.size(), QSize(510, 300));
    ShowCounter counter;
    frame.installEventFilter(&counter);
    activate(frame);
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame.pnTop->isHidden());
    // Qt hides a window whose flags change, so taking off the frameless flag needs a second show.
    // That makes at least two, the first being the one in activate.
    EXPECT_GE(counter.shows, 2) << "shown, and shown again with its new frame";
    // The count is kept before the frame loses and regains activation; an equal count afterwards
    // proves that the flags were not switched a second time.
    const int shows = counter.shows;
    QWidget other;
    activate(other);
    activate(frame);
    EXPECT_EQ(counter.shows, shows);
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(Frame, TheSkinnedTitleIsFramelessAndMaximisesInsideTheWorkArea) {
    TfrqOrSkin frame;
    activate(frame);
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame.pnTop->isVisible());
    QTest::mouseClick(frame.imgMaximize, Qt::LeftButton);
    EXPECT_TRUE(frame.Maximized());
    // One pixel stays free on each side: a work area of 1920 by 1040 at 0,0 gives a window of 1918
    // by 1038 at 1,1.
    EXPECT_EQ(frame.geometry(), frame.screen()->availableGeometry().adjusted(1, 1, -1, -1));
    // QRect's right edge is left + width - 1, so a piece that ends flush with a panel 1918 wide
    // has its right edge at 1917.
    EXPECT_EQ(frame.imgTopRightBG->geometry().right(), frame.pnTop->width() - 1);
    EXPECT_EQ(frame.imgTopBG->width(), frame.pnTop->width());
    // Two buttons take turns: maximising shows imgMaximizeUp, and a click on that brings
    // imgMaximize back.
    EXPECT_TRUE(frame.imgMaximizeUp->isVisible());
    QTest::mouseClick(frame.imgMaximizeUp, Qt::LeftButton);
    EXPECT_FALSE(frame.Maximized());
    EXPECT_TRUE(frame.imgMaximize->isVisible());

    QTest::mouseClick(frame.imgTopAppIcon, Qt::LeftButton);
    ASSERT_TRUE(frame.SystemMenu->isVisible());
    // The menu stays open while the test runs on, so its action can be triggered directly. The
    // last one closes the window.
    frame.SystemMenu->actions().last()->trigger();
    EXPECT_FALSE(frame.isVisible()) << "Закрыть";
}

TEST_F(Frame, InactiveEveryPieceShowsItsDisabledPicture) {
    // Path is the picture of the active window and Path_d that of the inactive one, so green and
    // gray tell which of the two a piece shows.
    const QString on = folder.picture(u"on.png"_s, Qt::green), off = folder.picture(u"off.png"_s, Qt::gray);
    const QStringList sections = {u"FormSkin.Top"_s,
                                  u"FormSkin.Top.Left"_s,
                                  u"FormSkin.Top.Right"_s,
                                  u"FormSkin.Top.Middle"_s,
                                  u"FormSkin.BtnResize.Minimize"_s,
                                  u"FormSkin.BtnResize.Maximize"_s,
                                  u"FormSkin.BtnResize.Close"_s,
                                  u"FormSkin.BtnTopRight.About"_s,
                                  u"FormSkin.BtnTopRight.News"_s,
                                  u"FormSkin.BtnTopRight.Help"_s,
                                  u"FormSkin.BtnTopRight.Mail"_s,
                                  u"FormSkin.BtnTopRight.Site"_s};
    {
        // The inner block ends the ini file's life before the frame is made and reads the skin.
        win::IniFile ini(folder.file(u"Skin/qOrSkin.ini"_s));
        for (const QString& s : sections) {
            ini.writeString(s, u"Path"_s, on);
            ini.writeString(s, u"Path_d"_s, off);
        }
    }
    TfrqOrSkin frame;
    activate(frame);
    EXPECT_FALSE(frame.imgAbout->isEnabled()) << "no application object";
    EXPECT_EQ(colorOf(frame.imgClose), QColor(Qt::green));
    QWidget other;
    activate(other);
    // Checks every image the frame owns, so a new piece without a section in the list above fails
    // here. imgMaximizeUp is left out because no section was written for it.
    for (TqOrSkinImage* image : frame.findChildren<TqOrSkinImage*>()) {
        if (image == frame.imgMaximizeUp)
            continue;
        EXPECT_EQ(colorOf(image), QColor(Qt::gray)) << image->objectName().toStdString();
    }

    const auto app = application({});
    activate(frame);
    EXPECT_TRUE(frame.imgAbout->isEnabled());
    EXPECT_FALSE(frame.imgHelp->isEnabled()) << "no help file";
    // The help file is set while the frame is already active, so the frame is made to lose and
    // regain activation before its button is looked at again.
    app->HelpFile = folder.file(u"help.chm"_s);
    activate(other);
    activate(frame);
    EXPECT_TRUE(frame.imgHelp->isEnabled());
}

TEST_F(Frame, TitleIconAndAddressesComeFromTheSettings) {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The icon is looked for beside the program under its base name: a program "run" has "run.ICO"
    // in the same folder.
    const QString besideProgram = program.absolutePath() + u'/' + program.completeBaseName() + u".ICO"_s;
    QFile::copy(folder.picture(u"blue.png"_s, Qt::blue), besideProgram);
    // Deletes the icon in its destructor, so that it goes even when an assertion ends the test
    // early. Left behind, it would become the icon of later frames made by this program.
    struct Remove {
        QString f;
        ~Remove() { QFile::remove(f); }
    } remove{besideProgram};

    // Name and Version are joined by a space and Seria follows without one: "Просмотр", "1.2" and
    // "a" give "Просмотр 1.2a". Mail is empty and the site is not set; both fall back to the
    // defaults checked below.
    const auto app = application({{u"Name"_s, u"Просмотр"_s},
                                  {u"Version"_s, u"1.2"_s},
                                  {u"Seria"_s, u"a"_s},
                                  {u"Description"_s, u"базы документов"_s},
                                  {u"Mail"_s, QString()}});
    app->HelpFile = folder.picture(u"help.png"_s, Qt::white);
    TfrqOrSkin frame;
    activate(frame);
    EXPECT_EQ(frame.lblAppName->text(), u"Просмотр 1.2a"_s);
    EXPECT_EQ(frame.windowTitle(), u"Просмотр 1.2a"_s);
    EXPECT_EQ(frame.lblAppDescription->text(), u"базы документов"_s);
    EXPECT_EQ(colorOf(frame.imgTopAppIcon), QColor(Qt::blue));

    UrlRecorder desktop;
    QTest::mouseClick(frame.imgMail, Qt::LeftButton);
    QTest::mouseClick(frame.imgSite, Qt::LeftButton);
    QTest::mouseClick(frame.imgHelp, Qt::LeftButton);
    // The order follows the clicks: mail, site, help. The help file is opened as a file address,
    // not as a bare path.
    EXPECT_EQ(desktop.opened, QStringList({u"mailto:"_s + qOrDefaultMail, qOrDefaultSite,
                                           QUrl::fromLocalFile(app->HelpFile).toString()}));
}

TEST_F(Frame, AnIconSettingReplacesTheProgramsIcon) {
    const auto app = application({{u"Icon"_s, folder.picture(u"icon.png"_s, Qt::yellow)}});
    TfrqOrSkin frame;
    activate(frame);
    EXPECT_EQ(colorOf(frame.imgTopAppIcon), QColor(Qt::yellow));
}

TEST_F(Frame, ASkinTypoIsShownAndTheWindowGoesOn) {
    folder.skin(u"Skin/qOrSkin.ini"_s,
                {{u"Component.FormSkin.MainMenu1"_s, {{u"Items[0].Caption"_s, u"X"_s}}},
                 {u"Component.FormSkin.lblAppName"_s, {{u"Caption"_s, u"Имя"_s}, {u"Captoin"_s, u"Y"_s}}}});
    QStringList errors;
    // Must exist before the frame, whose constructor already shows the error; accepting the dialog
    // lets the construction finish.
    DialogAnswerer answer([&](QDialog& d, const vcl::DialogRecord& r) {
        errors << r.text;
        d.accept();
    });
    // Made with the window, the typo is shown and the window made; a main window's menu, made after the
    // frame, takes its line when the skin is read again.
    TfrqOrSkin frame;
    // One message, though two sections are in the skin: the one for MainMenu1 has no object yet
    // and is passed over without an error.
    EXPECT_EQ(errors, QStringList({u"Свойство \"Captoin\" у объекта \"TLabel\" отсутствует"_s}));
    auto* bar = new QMenuBar(&frame);
    // The object name links the menu bar to the section Component.FormSkin.MainMenu1, so it has to
    // be set before the skin is read again.
    bar->setObjectName(u"MainMenu1"_s);
    bar->addMenu(u"Файл"_s);
    bar->addMenu(u"Правка"_s);
    frame.LoadSkin(u".\\Skin\\qOrSkin.ini"_s);
    // The second reading meets the same typo and reports it again, 1 + 1 = 2, while the menu's
    // line now finds its object. Items[0] is the first entry, "Файл".
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(frame.findChild<QMenuBar*>()->actions().first()->text(), u"X"_s);
    EXPECT_EQ(frame.lblAppName->text(), u"Имя"_s);
}
