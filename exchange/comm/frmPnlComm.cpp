/*
 * Lays out a column of command buttons, keeps it placed against whichever window owns it, and
 * passes most presses on to code elsewhere: a main window button, the desktop's opener, the update
 * command or the rate window. The owner is held through a guarded pointer, and the placement is
 * worked out anew from its current geometry on each alignment. CdMode switches the update button
 * to starting an installer, which ends the running program, and makes the rate button show a
 * notice instead.
 */
#include "exchange/comm/frmPnlComm.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/win/IniFile.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/kit/AboutBox.h"
#include "ui/rates/frmGetVal.h"
#include "ui/shell/MainFormTalvir.h"

#include <QCloseEvent>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonWidth = 27;
constexpr int kButtonHeight = 24;
// The buttons' distance from the bar's top, kept below the lowest one too.
constexpr int kButtonOffset = 4;
constexpr int kBookTable = 1;  // USERVAL.DBF, the currency book the rate window opens

// The maker's addresses belong to the deployment: the settings the about box shows them from.
QString aboutSetting(const QString& key) {
    return win::IniFile(WorkDir + QStringLiteral("TALVIR.INI"))
        .readString(TAboutBox::SettingsSection, key, QString())
        .trimmed();
}

// "C:" of a stored folder that has a drive letter; empty for one without.
QString driveOf(const QString& storedFolder) {
    // "D:\PROG" gives "D:", while a network path such as "\\SERVER\PROG" has no colon in second
    // place and gives an empty string.
    if (storedFolder.size() >= 2 && storedFolder[1] == u':' && storedFolder[0].isLetter())
        return storedFolder.left(2);
    return QString();
}

}  // namespace

TfrmPnlComm::TfrmPnlComm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPnlComm"));
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Communications = new QWidget(this);
    Communications->setObjectName(QStringLiteral("Communications"));
    auto* column = new QVBoxLayout(Communications);
    // Integer division puts the buttons 8 pixels from the left, (44 - 27) / 2, and leaves the odd
    // pixel on the right.
    column->setContentsMargins((kWidth - kButtonWidth) / 2, kButtonOffset, 0, kButtonOffset);
    column->setSpacing(2);
    layout->addWidget(Communications);
    layout->addStretch();

    spUK = addButton("spUK", QStringLiteral("Удаленный контроль"), true);
    spUK->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    spWeb = addButton("spWeb", QStringLiteral("Сайт разработчика"), true);
    spWeb->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    spMail = addButton("spMail", QStringLiteral("E-Mail"), true);
    spMail->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spArmRenew = addButton(
        "spArmRenew",
        CdMode ? QStringLiteral("Установка программы на компьютер") : QStringLiteral("Обновление программы"),
        false);
    spArmRenew->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    spValRenew = addButton("spValRenew", QStringLiteral("Обновление валюты"), false);
    spValRenew->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    spQuestions = addButton("spQuestions", QStringLiteral("Вопросы - ответы"), false);
    spQuestions->setMenu(new QMenu(spQuestions));
    spQuestions->setPopupMode(QToolButton::InstantPopup);
    spWishes = addButton("spWishes", QStringLiteral("Пожелания"), false);

    connect(spUK, &QToolButton::clicked, this, &TfrmPnlComm::spUKClick);
    connect(spWeb, &QToolButton::clicked, this, &TfrmPnlComm::spWebClick);
    connect(spMail, &QToolButton::clicked, this, &TfrmPnlComm::spMailClick);
    connect(spArmRenew, &QToolButton::clicked, this, &TfrmPnlComm::spArmRenewClick);
    connect(spValRenew, &QToolButton::clicked, this, &TfrmPnlComm::spValRenewClick);
}

// Needs Communications and its layout to exist already. Buttons line up in the order of the calls,
// and one that is not shown takes no room in the column until it is made visible.
QToolButton* TfrmPnlComm::addButton(const char* name, const QString& caption, bool shown) {
    auto* button = new QToolButton(Communications);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setVisible(shown);
    Communications->layout()->addWidget(button);
    return button;
}

void TfrmPnlComm::SetOwnerForm(QWidget* owner) {
    owner_ = owner;
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (owner && !qobject_cast<TMainFormTalvir*>(owner))
        flags |= Qt::WindowStaysOnTopHint;
    // Setting flags hides a window even when they are unchanged, so equal flags end here. The bar
    // is then not moved to the new owner; that takes a call of AlignToOwner or a fresh show.
    if (windowFlags() == flags)
        return;
    // New flags take the window off the screen.
    const bool visible = isVisible();
    setWindowFlags(flags);
    // Showing it again also runs showEvent, which aligns the bar to the owner stored above.
    if (visible)
        show();
}

void TfrmPnlComm::AlignToOwner() {
    QWidget* owner = owner_;
    if (!owner)
        return;
    const QRect outer = owner->frameGeometry();
    const QRect client = owner->geometry();
    const int nonBar = frameGeometry().height() - geometry().height();
    if (qobject_cast<TMainFormTalvir*>(owner)) {
        // Right under the main window, as high as the shown buttons need.
        Communications->layout()->activate();
        // The layout is activated first so that the hint counts the buttons visible now. With
        // three shown it is 4 + 3 * 24 + 2 * 2 + 4 = 84 pixels.
        const int height = Communications->layout()->sizeHint().height() + nonBar;
        setGeometry(client.x(), outer.y() + outer.height(), kWidth, height);
        return;
    }
    // Under the owner's toolbar, down to the owner's bottom.
    const int frameWidth = client.x() - outer.x();
    const int frameHeight = outer.bottom() - client.bottom();
    int barBottom = 0;
    // A document window names its own toolbar; for other owners the first toolbar found among the
    // children serves. A hidden or absent one leaves barBottom at 0, so the bar starts at the top
    // of the client area.
    auto* document = dynamic_cast<TDocShowForm*>(owner);
    if (QToolBar* bar = document ? document->FSpeedBar : owner->findChild<QToolBar*>();
        bar && bar->isVisible())
        barBottom = bar->mapTo(owner, QPoint(0, bar->height())).y();
    const QPoint top = owner->mapToGlobal(QPoint(0, barBottom));
    // The bar begins at the outer edge of the owner's frame, not at its client area. With a client
    // height of 600, a toolbar ending at 40 and a frame of 8, it is 600 - 40 - 16 = 544 high; a
    // very low owner gives 0 instead of a negative height.
    setGeometry(top.x() - frameWidth, top.y(), kWidth,
                std::max(0, client.height() - barBottom - 2 * frameHeight));
}

void TfrmPnlComm::SetShown(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // The first show aligns the bar through showEvent. On a bar already visible no such event
    // comes, and the call just raises it.
    show();
    raise();
}

void TfrmPnlComm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    AlignToOwner();
}

// Only a main window as owner has a button to release here. It is clicked only while down, because
// clicking a released checkable button would press it and ask for the bar again.
void TfrmPnlComm::closeEvent(QCloseEvent* event) {
    event->accept();
    // The main window's button and the bar agree: its press hides the bar.
    if (auto* main = qobject_cast<TMainFormTalvir*>(owner_.data()))
        if (QToolButton* button = main->CommButton(); button && button->isChecked())
            button->click();
}

void TfrmPnlComm::spUKClick() {
    if (SettingOn(Settings()->SetGlobal->UseUK)) {
        // Goes through the main window's own button, so both ways in run the same command. Without
        // a main window or that button the press does nothing.
        if (TMainFormTalvir* main = ProgramMainWindow())
            if (QToolButton* button = main->Button(QStringLiteral("btnRemoteControl")))
                button->click();
        return;
    }
    rtl::ask(rtl::DlgKind::Information, QString(),
             QStringLiteral("У Вас не установлена настройка на использование удаленного контроля.\rДля "
                            "установки воспользуйтесь главным меню\r\"Настройка\"->\"Пользователь\"->"
                            "\"Используется удаленный контроль\""),
             rtl::mbOK);
}

void TfrmPnlComm::spWebClick() {
    vcl::openAddress(aboutSetting(QStringLiteral("MakerSite")));
}

void TfrmPnlComm::spMailClick() {
    QString mail = aboutSetting(QStringLiteral("SupportMail"));
    // The setting may hold the scheme or leave it out; removing its 7 characters first keeps the
    // prefix added below from being doubled. An empty setting opens nothing.
    if (mail.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        mail = mail.mid(7);
    if (!mail.isEmpty())
        vcl::openAddress(QStringLiteral("mailto:") + mail);
}

void TfrmPnlComm::spArmRenewClick() {
    if (CdMode) {
        runInstaller();
        return;
    }
    TMainFormTalvir* main = ProgramMainWindow();
    if (!main)
        return;
    // The document windows hear of the update first; a started update program closes the main window.
    main->BroadcastToDocForms(1, nullptr, QString());
    main->mnuRenewClick(true);
}

void TfrmPnlComm::runInstaller() {
    const QString installer =
        win::IniFile(ProgramDir + QStringLiteral("VERSION.INI"))
            .readString(QStringLiteral("CDPaths"), QStringLiteral("Installer"), QString())
            .trimmed();
    if (installer.isEmpty())
        return;
    // The installer's folder is stored without a drive, since the medium's letter differs between
    // computers: a program on "E:" and the entry "\SETUP" lead to INSTALL.EXE in "E:\SETUP". A
    // program folder without a drive letter leaves the entry as it stands.
    const QString folder = driveOf(ProgramDir) + AddBackslash(installer);
    const QString program = folder + QStringLiteral("INSTALL.EXE");
    // The work folder goes as an argument of its own; the installer runs in its folder, the program's
    // current folder stays where it is.
    const QStringList arguments{QStringLiteral("/CDF"), WorkDir};
    // Must succeed before anything below runs: a failed start leaves the stored folders and
    // settings untouched and the program open.
    if (!StartProcess(program, arguments, SW_SHOWNORMAL, folder)) {
        ReportStartError(program, arguments);
        return;
    }
    // The installed program finds its own folders again.
    win::IniFile(WorkDir + QStringLiteral("TALVIR.INI")).eraseSection(QStringLiteral("Dirs"));
    // Cleared in memory and then saved, so that the change is on disk before the main window is
    // told to close.
    Settings()->SetAutoUpdate->AutoValDir->Value.clear();
    Settings()->Save();
    if (TMainFormTalvir* main = ProgramMainWindow()) {
        // Turned off before the close is queued, so that it is already false when close runs. The
        // zero timer lets this click handler return first, and with main as its context the call
        // is dropped if the window is destroyed earlier.
        AskBeforeExit = false;
        QTimer::singleShot(0, main, [main] { main->close(); });
    }
}

void TfrmPnlComm::spValRenewClick() {
    if (CdMode) {
        rtl::ask(
            rtl::DlgKind::Information, QString(),
            QStringLiteral("Данная функция не доступна в CD варианте.\rВоспользуйтесь кнопкой \"Установка "
                           "АРМа на компьютер\" панели коммуникаций"),
            rtl::mbOK);
        return;
    }
    ShowCurrencyBook(TfrmGetVal::gvWait, NationalCurrencyCode());
    // Runs after ShowCurrencyBook has returned. The entry is checked because the table may have no
    // object.
    if (TSouz* book = NsiBases[kBookTable])
        book->close();
}

void InstallCommBar() {
    // Registers only a way to make the bar; no widget is built by this call, and each bar made is
    // handed over as a unique_ptr, so its receiver owns it.
    SetCommBarMaker([] { return std::make_unique<TfrmPnlComm>(); });
}
