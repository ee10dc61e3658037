// The communications bar on its own: its buttons, its window kind and place for an owner that is not the
// main window, and the commands that need no main window: the remote control's refusal, the web site and
// mail through the desktop (recorded), and the read-only medium's installer and rate update.
#include "CommFixture.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "exchange/comm/frmPnlComm.h"
#include "platform/win/IniFile.h"
#include "support/FakeUpdater.h"
#include "support/FormScript.h"
#include "support/UrlRecorder.h"
#include "ui/kit/AboutBox.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

TEST(PnlComm, FiveButtonsOfWhichThreeShowAndTwoHiddenThatDoNothing) {
    CommFolders f;
    // Both passes build a new bar after CdMode is set, so a caption picked during construction
    // sees the right medium. Of the captions in the table just spArmRenew's depends on it: an
    // installation on the computer from the read-only medium, a program update otherwise.
    for (const bool cd : {false, true}) {
        // CdMode is a global of the program. The rollback puts the old value back at the end of
        // the pass, also when an ASSERT leaves the test early, so later tests don't inherit the
        // medium.
        QScopedValueRollback medium(CdMode, cd);
        TfrmPnlComm bar;
        EXPECT_EQ(bar.width(), 44);
        EXPECT_TRUE(bar.windowFlags() & Qt::FramelessWindowHint);
        const struct {
            QToolButton* button;
            const char* name;
            QString caption;
            bool shown;
        } buttons[] = {
            {bar.spUK, "spUK", QStringLiteral("Удаленный контроль"), true},
            {bar.spWeb, "spWeb", QStringLiteral("Сайт разработчика"), true},
            {bar.spMail, "spMail", QStringLiteral("E-Mail"), true},
            {bar.spArmRenew, "spArmRenew",
             cd ? QStringLiteral("Установка программы на компьютер") : QStringLiteral("Обновление программы"),
             false},
            {bar.spValRenew, "spValRenew", QStringLiteral("Обновление валюты"), false},
            {bar.spQuestions, "spQuestions", QStringLiteral("Вопросы - ответы"), false},
            {bar.spWishes, "spWishes", QStringLiteral("Пожелания"), false},
        };
        for (const auto& b : buttons) {
            ASSERT_NE(b.button, nullptr) << b.name;
            EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
            EXPECT_EQ(b.button->text(), b.caption) << b.name;
            EXPECT_EQ(b.button->toolTip(), b.caption) << b.name;
            // The bar itself is never shown here, so isVisible() would be false for every button.
            // isVisibleTo(&bar) asks whether the button would appear once the bar does.
            EXPECT_EQ(b.button->isVisibleTo(&bar), b.shown) << b.name;
            EXPECT_EQ(b.button->size(), QSize(27, 24)) << b.name;
            EXPECT_TRUE(b.button->autoRaise()) << b.name;
            EXPECT_EQ(b.button->parentWidget(), bar.Communications) << b.name;
        }
        // The menu has to exist before its actions can be read, hence ASSERT; it is attached but
        // holds no entries.
        ASSERT_NE(bar.spQuestions->menu(), nullptr);
        EXPECT_TRUE(bar.spQuestions->menu()->actions().isEmpty());
    }
}

TEST(PnlComm, AnOwnerOtherThanTheMainWindowKeepsTheBarOnTopUnderItsToolbar) {
    CommFolders f;
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    // Without margins the toolbar starts at the top left of the client area, which the height sum
    // further down relies on: 400 less the toolbar's height is what remains below it.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(&owner);
    toolbar->addAction(QStringLiteral("x"));
    layout->addWidget(toolbar);
    layout->addStretch();
    owner.setGeometry(200, 150, 600, 400);
    // The owner is shown before anything is measured: its layout then places the toolbar, and the
    // frame sizes can be read from the window.
    owner.show();

    TfrmPnlComm bar;
    EXPECT_FALSE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    bar.AlignToOwner();  // no owner: the bar stays where it is
    bar.SetOwnerForm(&owner);
    EXPECT_EQ(bar.OwnerForm(), &owner);
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(bar.windowFlags() & Qt::FramelessWindowHint);
    bar.SetShown(true);
    EXPECT_TRUE(bar.isVisible());
    // Its left edge one frame width left of the owner's client area, down to the owner's bottom less
    // twice the frame.
    const int frame = owner.geometry().x() - owner.frameGeometry().x();
    // The side and bottom frame widths are measured rather than assumed, as they depend on the
    // platform's window style. Where no frame is drawn both are 0 and the bar lies flush with the
    // client area.
    const int frameBelow = owner.frameGeometry().bottom() - owner.geometry().bottom();
    // QRect::bottom() is top plus height minus one, so one is added to reach the first free row. A
    // toolbar 30 high has bottom 29, and the bar starts at 30.
    const QPoint under = owner.mapToGlobal(QPoint(0, toolbar->geometry().bottom() + 1));
    // With a toolbar 30 high and a frame of 4 on an owner whose client area is at 200,150, the bar
    // lies at x 196, y 180 and is 400 - 30 - 8 = 362 high.
    EXPECT_EQ(bar.geometry(),
              QRect(under.x() - frame, under.y(), 44, 400 - toolbar->height() - 2 * frameBelow));
    // A new owner keeps the bar on show, and without an owner the bar is a normal window.
    bar.SetOwnerForm(nullptr);
    EXPECT_FALSE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(bar.isVisible());
    bar.SetShown(false);
    EXPECT_FALSE(bar.isVisible());
}

TEST(PnlComm, WebAndMailOpenTheMakersAddressesThroughTheDesktop) {
    CommFolders f;
    // The recorder is in place before the first click, so the addresses land in its list instead
    // of in a browser or mail program.
    UrlRecorder desktop;
    TfrmPnlComm bar;
    // Nothing set: nothing opened.
    bar.spWeb->click();
    bar.spMail->click();
    EXPECT_TRUE(desktop.opened.isEmpty());
    // The addresses are written after the bar was built, so the second pair of clicks can open
    // them only if the handlers read the settings at the click and not in the constructor.
    win::IniFile settings(WorkDir + QStringLiteral("TALVIR.INI"));
    settings.writeString(TAboutBox::SettingsSection, QStringLiteral("MakerSite"),
                         QStringLiteral("https://maker.example.ru/"));
    settings.writeString(TAboutBox::SettingsSection, QStringLiteral("SupportMail"),
                         QStringLiteral("help@maker.example.ru"));
    bar.spWeb->click();
    bar.spMail->click();
    // The site is opened exactly as stored, while the mail address gets the "mailto:" scheme in
    // front. Comparing the whole list also shows that one click opens one address.
    EXPECT_EQ(desktop.opened, (QStringList{"https://maker.example.ru/", "mailto:help@maker.example.ru"}));
}

TEST(PnlComm, WithoutTheRemoteControlSettingTheBarSaysWhereToSetIt) {
    CommFolders f;
    Settings()->SetGlobal->UseUK->Value = false;
    TfrmPnlComm bar;
    form_script::FormScript user;
    // The answer is queued before the click, because the message must be closed while click() is
    // still running; afterwards it would be too late.
    user.press(QStringLiteral("OK"));
    bar.spUK->click();
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral(
                  "У Вас не установлена настройка на использование удаленного контроля.\rДля установки "
                  "воспользуйтесь главным меню\r\"Настройка\"->\"Пользователь\"->\"Используется "
                  "удаленный контроль\"")});
}

TEST(PnlComm, FromAReadOnlyMediumTheInstallerStartsAndTheRateUpdateIsRefused) {
    CommFolders f;
    QScopedValueRollback medium(CdMode, true);
    TfrmPnlComm bar;
    const QString installer = f.root(QStringLiteral("CD/SETUP/"));
    testsupport::installFakeUpdater(installer + QStringLiteral("INSTALL.EXE"));
    win::IniFile settings(WorkDir + QStringLiteral("TALVIR.INI"));
    // Two separate places get a rate folder, the Dirs section of the file and the AutoValDir
    // setting in memory, so that it can be seen below that a started installer clears both.
    settings.writeString(QStringLiteral("Dirs"), QStringLiteral("ValutePath"), QStringLiteral("C:\\RATES\\"));
    Settings()->SetAutoUpdate->AutoValDir->Value = QStringLiteral("C:\\VALUTES");

    // No installer named: nothing at all.
    bar.spArmRenew->click();
    EXPECT_TRUE(settings.sectionExists(QStringLiteral("Dirs")));
    EXPECT_FALSE(Settings()->SetAutoUpdate->AutoValDir->Value.isEmpty());

    // The installer's folder is looked up at the click: the same bar that did nothing a moment ago
    // starts the program once VERSION.INI names it.
    win::IniFile(ProgramDir + QStringLiteral("VERSION.INI"))
        .writeString(QStringLiteral("CDPaths"), QStringLiteral("Installer"), StoredFolder(installer));
    // The current folder belongs to the whole process. The installer runs in its own folder, and
    // the program must be back in the old one afterwards, or relative paths would lead elsewhere.
    const QString before = QDir::currentPath();
    bar.spArmRenew->click();
    // The recorded start is the folder the program ran in, followed by its arguments. The
    // canonical path is compared because the process reports its folder with links resolved, and
    // the temporary root may itself be reached through one.
    EXPECT_EQ(testsupport::fakeUpdaterStart(installer),
              (QStringList{QStringLiteral("DIR=") + QDir(installer).canonicalPath(), "/CDF", WorkDir}));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(settings.sectionExists(QStringLiteral("Dirs")));
    EXPECT_TRUE(Settings()->SetAutoUpdate->AutoValDir->Value.isEmpty());
    // value() tells a missing key from an empty one: a missing key would give "none" here. The key
    // must therefore be present in the file with nothing in it, not merely be cleared in memory.
    EXPECT_EQ(
        settings.value(QStringLiteral("RVK"), QStringLiteral("AutoValDir")).value_or(QStringLiteral("none")),
        QString());

    form_script::FormScript user;
    user.press(QStringLiteral("OK"));
    // CdMode is still true at this point, and that is the reason for the refusal; the cleared rate
    // folders have no part in the expected text.
    bar.spValRenew->click();
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral(
                  "Данная функция не доступна в CD варианте.\rВоспользуйтесь кнопкой \"Установка АРМа на "
                  "компьютер\" панели коммуникаций")});
}

}  // namespace
