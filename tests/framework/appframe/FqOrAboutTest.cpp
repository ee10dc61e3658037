// The splash through the application's start, and the about window as a user opens it: a click on the
// frame's about button.
#include "framework/appframe/FqOrAbout.h"
#include "framework/appframe/FqOrSkin.h"
#include "framework/appframe/UqOrSkinImage.h"

#include "framework/common/UqOrAlias.h"

#include "AppFrameSupport.h"

#include "support/UrlRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace appframe;

namespace {

// Holds no more than the skin folder, so the two splash tests differ just in how the application
// is made: bare, or with a Name setting.
class Splash : public testing::Test {
  protected:
    SkinFolder folder;
};

}  // namespace

TEST_F(Splash, WithoutSettingsNoneShowsAndHideOnlyRestoresTheCursor) {
    TqOrApplication app;
    qOrApplication = &app;
    int paused = 0;
    // Pause is replaced so that the test counts the pauses instead of waiting; with no splash,
    // SplashProgress must return without pausing.
    app.Pause = [&](int) { ++paused; };
    app.StartUp();
    EXPECT_EQ(app.Splash(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    app.SplashProgress(10, 50);
    EXPECT_EQ(paused, 0);
    // Qt stacks override cursors, and restoring on an empty stack does nothing. The wait cursor
    // set here stands for one the start would have set, and the extra restore makes sure none
    // stays for later tests.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app.SplashHide();
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Splash, TheGaugeTakesTheFirstValueThenAfterThePauseTheSecond) {
    const auto app = application({{u"Name"_s, u"Viewer"_s}});
    QStringList steps;
    // Records the gauge at the moment of each pause. SplashProgress(10, 50) sets 10, pauses 100,
    // sets 50 and pauses 100 again, giving "10 after 100" and "50 after 100". The splash must
    // still exist while Pause runs.
    app->Pause = [&](int ms) { steps << u"%1 after %2"_s.arg(app->Splash()->Gauge->value()).arg(ms); };
    app->StartUp();
    ASSERT_NE(app->Splash(), nullptr);
    EXPECT_TRUE(app->Splash()->isVisible());
    EXPECT_EQ(app->Splash()->Gauge->value(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app->SplashProgress(10, 50);
    EXPECT_EQ(steps, QStringList({"10 after 100", "50 after 100"}));
    app->SplashHide();
    EXPECT_EQ(app->Splash(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// What the test keeps from the window. The values are copied out while the dialog is open, because
// the tests compare them after open has returned.
struct Opened {
    QStringList errors;   // the error dialog's messages
    QColor nameColor;     // lblName's text colour
    QColor background;    // imgBackground's picture
    QString nameCaption;  // lblName's text
    // Neither Rejected (0) nor Accepted (1), so -1 left here means that the about window was not
    // reached.
    int result = -1;
};

// The about window opened by a click on the frame's about button and closed by a click on it, with
// the application's skin holding these lines for lblName.
class AboutWindow : public testing::Test {
  protected:
    AboutWindow() {
        // The frame's skin gives the about window a red background, which the tests expect to see
        // through the application's own skin.
        folder.skin(u"Skin/qOrSkin.ini"_s,
                    {{u"FormAbout.Background"_s, {{u"Path"_s, folder.picture(u"red.png"_s, Qt::red)}}}});
    }

    Opened open(std::initializer_list<std::pair<QString, QString>> nameLines) {
        // The loop over bad lines calls open once per case, so the file starts from nothing and a
        // line of one case can't reach the next.
        QFile::remove(folder.file(u"app.ini"_s));
        // The application's skin names a picture that was not made, to show that the red one of
        // the frame's skin stays.
        folder.skin(u"app.ini"_s, {{u"FormAbout.Background"_s, {{u"Path"_s, folder.file(u"missing.png"_s)}}},
                                   {u"Component.FormAbout.lblName"_s, nameLines}});
        const auto app = application({{u"CorvantaSkin"_s, folder.file(u"app.ini"_s)}});
        app->About.Name = u"Просмотр"_s;
        Opened seen;
        // Runs for every dialog while the click below is being handled. Error messages are noted
        // and accepted so that opening goes on; another dialog must be the about window, as the
        // cast to a reference throws otherwise.
        DialogAnswerer answer([&](QDialog& d, const vcl::DialogRecord& r) {
            if (r.sort == u"error") {
                seen.errors << r.text;
                d.accept();
                return;
            }
            auto& about = dynamic_cast<TfrqOrAboutForm&>(d);
            seen.nameColor = about.lblName->palette().color(QPalette::WindowText);
            seen.background = colorOf(about.imgBackground);
            seen.nameCaption = about.lblName->text();
            // The click on the date label closes the window, so the result is read right after it
            // and the widgets' values before it.
            QTest::mouseClick(about.lblDate, Qt::LeftButton);
            seen.result = about.result();
        });
        TfrqOrSkin frame;
        frame.show();
        frame.activateWindow();
        // The about button is enabled by the frame's activation, so the click has to wait until
        // the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        EXPECT_TRUE(frame.imgAbout->isEnabled());
        QTest::mouseClick(frame.imgAbout, Qt::LeftButton);
        EXPECT_EQ(answer.asked.filter(u"TfrqOrAboutForm"_s).size(), 1);
        return seen;
    }

    SkinFolder folder;
};

}  // namespace

TEST_F(AboutWindow, SkinLinesSetTheClassLibrarysProperties) {
    // Colours are numbers with red in the lowest byte: 255 is 0x0000FF, pure red.
    const Opened seen = open({{u"Font.Color"_s, u"255"_s}, {u"Font.Style"_s, u"[fsBold]"_s}});
    EXPECT_EQ(seen.errors, QStringList());
    EXPECT_EQ(seen.nameColor, QColor(Qt::red));
    EXPECT_EQ(seen.background, QColor(Qt::red)) << "a missing picture keeps the one before";
    EXPECT_EQ(seen.nameCaption, u"Просмотр"_s);
    EXPECT_EQ(seen.result, QDialog::Accepted) << "a click closes it";
}

TEST_F(AboutWindow, ABadLineIsShownAndTheLinesBeforeItStay) {
    struct Case {
        const char* what;
        QString path, value, message;
    };
    // Visible takes a number too, so the name True is refused as an integer. For Font.Colour the
    // message names TFont, the object where the path breaks off, and not the label.
    const Case cases[] = {
        {"a number that does not parse", u"Left"_s, u"abc"_s, u"'abc' is not a valid integer value"_s},
        {"an enumeration by name", u"Visible"_s, u"True"_s, u"'True' is not a valid integer value"_s},
        {"a missing property", u"Font.Colour"_s, u"1"_s,
         u"Свойство \"Colour\" у объекта \"TFont\" отсутствует"_s},
        {"a missing property of the label", u"Colr"_s, u"1"_s,
         u"Свойство \"Colr\" у объекта \"TLabel\" отсутствует"_s},
    };
    for (const Case& c : cases) {
        // The bad line stands after Font.Color, so a red name proves that the line before it was
        // applied and not undone.
        const Opened seen =
            open({{u"Font.Color"_s, u"255"_s}, {c.path, c.value}, {u"Caption"_s, u"после"_s}});
        EXPECT_EQ(seen.errors, QStringList({c.message})) << c.what;
        EXPECT_EQ(seen.nameColor, QColor(Qt::red)) << c.what;
        EXPECT_EQ(seen.result, QDialog::Accepted) << c.what;
    }
}

TEST_F(AboutWindow, WithoutItsOwnSkinTheApplicationsComesFromTheProgramFolder) {
    QDir(folder.root()).mkpath(u"skin"_s);
    folder.skin(u"skin/skin.ini"_s, {{u"Component.FormAbout.lblName"_s, {{u"Font.Color"_s, u"255"_s}}}});
    qOrAliasManager = std::make_unique<TqOrAliasManager>();
    // Makes the test's folder the program folder, so the skin under it is found without a
    // CorvantaSkin setting.
    qOrAddAlias(u"EXE"_s, folder.root());
    const auto app = application({{u"Name"_s, u"Просмотр"_s}});
    QColor nameColor;
    DialogAnswerer answer([&](QDialog& d, const vcl::DialogRecord&) {
        nameColor = dynamic_cast<TfrqOrAboutForm&>(d).lblName->palette().color(QPalette::WindowText);
        d.accept();
    });
    app->AboutShow();
    // The alias table is global; it is dropped here so that EXE does not point to this folder in
    // later tests.
    qOrAliasManager.reset();
    EXPECT_EQ(nameColor, QColor(Qt::red));
}

TEST_F(AboutWindow, AddressesOpenThroughTheDesktopAndNothingElseStarts) {
    const auto app = application(
        {{u"Mail"_s, u"help@example.ru"_s}, {u"WWW"_s, u"https://example.ru/"_s}, {u"ICQ"_s, u"calc.exe"_s}});
    UrlRecorder desktop;
    DialogAnswerer answer([&](QDialog& d, const vcl::DialogRecord&) {
        auto& about = dynamic_cast<TfrqOrAboutForm&>(d);
        // Three clicks in one opening: the result stays 0 after each, where a closing click would
        // make it 1.
        for (QLabel* link : {about.lblMail, about.lblWWW, about.lblICQ})
            QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(about.result(), 0) << "an address leaves the window open";
        d.accept();
    });
    app->AboutShow();
    // Two addresses for three clicks: the mail gets the mailto: prefix, the site goes as it
    // stands, and the program name under ICQ is not passed on.
    EXPECT_EQ(desktop.opened, QStringList({u"mailto:help@example.ru"_s, u"https://example.ru/"_s}));
}
