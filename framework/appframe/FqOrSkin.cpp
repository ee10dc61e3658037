/*
 * Draws and runs a window's own title bar from skin pictures, in place of the system frame. The
 * constructor builds the bar and the Client area, connects the buttons, applies the framework's
 * skin and then the application's, and settles the size. Afterwards events drive it: showing fills
 * in the texts and icon, resizing lays the bar out again, activation switches the pictures, and
 * the event filter turns the mouse on the bar into moving, maximising or the system menu.
 * maximized_ and normal_ hold the window's own maximised state.
 */
#include "framework/appframe/FqOrSkin.h"

#include "framework/appframe/SkinFile.h"
#include "framework/appframe/UqOrApp.h"
#include "framework/appframe/UqOrSkinImage.h"

#include "framework/common/UqOrLogManager.h"

#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

// Fallbacks for openSite(), taken when the application gives no address of its own.
const QString qOrDefaultNews = QStringLiteral("https://www.corvanta.ru/news/");
const QString qOrDefaultMail = QStringLiteral("support@corvanta.ru");
const QString qOrDefaultSite = QStringLiteral("https://www.corvanta.ru/");

namespace {

constexpr int kTitleHeight = 34;
constexpr int kButton = 18;

TqOrSkinImage* piece(QWidget* parent, const char* name, bool button, const QString& hint = QString()) {
    auto* image = new TqOrSkinImage(parent);
    image->setObjectName(QLatin1String(name));
    image->setToolTip(hint);
    image->Active = button;
    if (button)
        image->resize(kButton, kButton);
    return image;
}

QLabel* titleLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The stored name of a file beside the program: its name with another extension.
QString besideProgram(const QString& extension) {
    // completeBaseName() drops just the last extension: "app.v2.exe" with ".ICO" gives
    // "app.v2.ICO" in the program's folder.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + u'/' + program.completeBaseName() + extension;
}

// Resolves a stored path to a real one. The result is empty both for an empty path and for one
// that names no file, so callers test one value.
QString existing(const QString& storedPath) {
    if (storedPath.isEmpty())
        return QString();
    const QString real = QString::fromStdString(win::resolvePath(storedPath.toStdString()));
    return QFileInfo(real).isFile() ? real : QString();
}

}  // namespace

TfrqOrSkin::TfrqOrSkin(QSize designed, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frqOrSkin"));
    setProperty("vclClass", QStringLiteral("TfrqOrSkin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnTop = new QWidget(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    pnTop->setFixedHeight(kTitleHeight);
    layout->addWidget(pnTop);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    layout->addWidget(Client, 1);

    imgTopBG = piece(pnTop, "imgTopBG", false);
    imgTopLeftBG = piece(pnTop, "imgTopLeftBG", false);
    imgTopMiddleBG = piece(pnTop, "imgTopMiddleBG", false);
    imgTopRightBG = piece(pnTop, "imgTopRightBG", false);
    imgTopLeftBG->setGeometry(0, 0, 120, kTitleHeight);
    imgTopRightBG->resize(200, kTitleHeight);
    imgTopAppIcon = titleLabel(pnTop, "imgTopAppIcon", QString());
    imgTopAppIcon->setProperty("vclClass", QStringLiteral("TImage"));
    imgTopAppIcon->setGeometry(8, 9, 16, 16);
    imgTopAppIcon->setScaledContents(true);
    lblAppName = titleLabel(pnTop, "lblAppName", QStringLiteral("Название программы"));
    lblAppDescription = titleLabel(pnTop, "lblAppDescription", QStringLiteral("краткое описание программы"));
    imgMinimize = piece(pnTop, "imgMinimize", true, QStringLiteral("Свернуть"));
    imgMaximizeUp = piece(pnTop, "imgMaximizeUp", true, QStringLiteral("Восстановить обратно"));
    imgMaximize = piece(pnTop, "imgMaximize", true, QStringLiteral("Развернуть"));
    imgClose = piece(pnTop, "imgClose", true, QStringLiteral("Закрыть"));
    imgSite = piece(pnTop, "imgSite", true);
    imgHelp = piece(pnTop, "imgHelp", true, QStringLiteral("Справка"));
    imgMail = piece(pnTop, "imgMail", true, QStringLiteral("Письмо"));
    imgNews = piece(pnTop, "imgNews", true, QStringLiteral("Последние изменения"));
    imgAbout = piece(pnTop, "imgAbout", true, QStringLiteral("О программе"));
    // imgMaximize and imgMaximizeUp share one place. The window starts unmaximised, and Maximize()
    // and Restore() swap which of them is visible.
    imgMaximizeUp->hide();

    SystemMenu = new QMenu(this);
    SystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    SystemMenu->addAction(QStringLiteral("Восстановить"), this, &TfrqOrSkin::Restore);
    SystemMenu->addAction(QStringLiteral("Свернуть"), this, &QWidget::showMinimized);
    SystemMenu->addAction(QStringLiteral("Развернуть"), this, &TfrqOrSkin::Maximize);
    SystemMenu->addSeparator();
    SystemMenu->addAction(QStringLiteral("Закрыть"), this, &QWidget::close);

    connect(imgMinimize, &TqOrSkinImage::clicked, this, &QWidget::showMinimized);
    connect(imgMaximize, &TqOrSkinImage::clicked, this, &TfrqOrSkin::toggleMaximized);
    connect(imgMaximizeUp, &TqOrSkinImage::clicked, this, &TfrqOrSkin::toggleMaximized);
    connect(imgClose, &TqOrSkinImage::clicked, this, &QWidget::close);
    connect(imgAbout, &TqOrSkinImage::clicked, this, [] {
        if (qOrApplication)
            qOrApplication->AboutShow();
    });
    connect(imgNews, &TqOrSkinImage::clicked, this,
            [this] { openSite(QStringLiteral("News"), qOrDefaultNews); });
    connect(imgMail, &TqOrSkinImage::clicked, this,
            [this] { openSite(QStringLiteral("Mail"), qOrDefaultMail); });
    connect(imgSite, &TqOrSkinImage::clicked, this,
            [this] { openSite(QStringLiteral("WWW"), qOrDefaultSite); });
    connect(imgHelp, &TqOrSkinImage::clicked, this, &TfrqOrSkin::openHelp);
    // The filter sits on the passive parts of the bar. The buttons are left out, so dragging or
    // double-clicking them does not move or maximise the window.
    for (QWidget* w : std::initializer_list<QWidget*>{imgTopBG, imgTopLeftBG, imgTopMiddleBG, imgTopRightBG,
                                                      lblAppName, lblAppDescription, imgTopAppIcon})
        w->installEventFilter(this);

    SetCorvantaTitle(true);
    if (qOrApplication && qOrApplication->Settings())
        SetCorvantaTitle(qOrApplication->SettingInt(QStringLiteral("CorvantaTitle"), 1) == 1);
    // Order matters: the second file overrides pictures and properties set by the first.
    LoadSkin(qOrSkinFile);
    if (qOrApplication && qOrApplication->Settings())
        LoadSkin(qOrApplication->Setting(QStringLiteral("CorvantaSkin")));
    // 510 by 300 is a floor, and a larger minimum already set is kept. With that floor a designed
    // size of 400 by 600 opens as 510 by 600.
    setMinimumSize(std::max(minimumWidth(), 510), std::max(minimumHeight(), 300));
    resize(designed.expandedTo(minimumSize()));
    HideTitlebar();
    ShowTitlebar();
    HideTitlebar();
    created_ = geometry();
    // Qt delays the resize event of a hidden widget until it is shown, so the bar is laid out here
    // once by hand.
    layoutTitle();
}

// The choice is remembered because Activated() applies it again. The bar and the system frame
// exclude each other: one is shown, the other removed.
void TfrqOrSkin::SetCorvantaTitle(bool on) {
    corvantaTitle_ = on;
    pnTop->setVisible(on);
    if (on)
        HideTitlebar();
    else
        ShowTitlebar();
}

void TfrqOrSkin::HideTitlebar() {
    applyFrame(true);
}

void TfrqOrSkin::ShowTitlebar() {
    applyFrame(false);
}

void TfrqOrSkin::applyFrame(bool frameless) {
    if (windowFlags().testFlag(Qt::FramelessWindowHint) == frameless)
        return;
    // A new frame re-creates the window, which hides it: it is shown again, and so activated.
    const bool shown = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, frameless);
    if (shown)
        show();
}

void TfrqOrSkin::LoadSkin(const QString& fileName) {
    const std::unique_ptr<win::IniFile> file = OpenSkinFile(fileName);
    if (!file)
        return;
    const win::IniFile& skin = *file;
    const TSkinPictureSection sections[] = {
        {"FormSkin.Top", imgTopBG},
        {"FormSkin.Top.Left", imgTopLeftBG},
        {"FormSkin.Top.Right", imgTopRightBG},
        {"FormSkin.Top.Middle", imgTopMiddleBG},
        {"FormSkin.Top.Icon", imgTopAppIcon},
        {"FormSkin.BtnResize.Minimize", imgMinimize},
        {"FormSkin.BtnResize.Maximize", imgMaximize},
        {"FormSkin.BtnResize.MaximizeUp", imgMaximizeUp},
        {"FormSkin.BtnResize.Close", imgClose},
        {"FormSkin.BtnTopRight.About", imgAbout},
        {"FormSkin.BtnTopRight.News", imgNews},
        {"FormSkin.BtnTopRight.Help", imgHelp},
        {"FormSkin.BtnTopRight.Mail", imgMail},
        {"FormSkin.BtnTopRight.Site", imgSite},
    };
    for (const auto& s : sections) {
        const QString section = QLatin1String(s.section);
        const auto path = [&](const char* key) {
            return skin.readString(section, QLatin1String(key), QString());
        };
        // A failing section is logged and the loop goes on, so one bad picture costs just the rest
        // of its own section.
        try {
            const QPixmap shown = LoadSkinPixmap(path("Path"));
            // The application icon is an ordinary label, so the cast gives null and it takes a
            // single picture; the skin images also have pictures for their states.
            auto* image = qobject_cast<TqOrSkinImage*>(s.picture);
            if (!image) {
                if (!shown.isNull())
                    s.picture->setPixmap(shown);
                continue;
            }
            if (!shown.isNull()) {
                // The normal picture is both shown now and kept in PictureEnabled, which
                // Activated() tests to find the images that a skin has dressed.
                image->setPixmap(shown);
                image->PictureEnabled = shown;
            }
            const std::pair<const char*, QPixmap TqOrSkinImage::*> others[] = {
                {"Path_d", &TqOrSkinImage::PictureDisabled},
                {"Path_h", &TqOrSkinImage::PictureMouseHover},
                {"Path_c", &TqOrSkinImage::PictureMouseClick}};
            // The state pictures are optional, and one rule serves all three: a missing picture
            // leaves the one from an earlier skin.
            for (const auto& [key, member] : others) {
                const QPixmap picture = LoadSkinPixmap(path(key));
                if (!picture.isNull())
                    image->*member = picture;
            }
        } catch (const std::exception& e) {
            qOrLogUnknownError(QString::fromUtf8(e.what()));
        }
    }
    try {
        ApplySkinComponents(skin, this, QStringLiteral("Component.FormSkin"));
    } catch (const std::exception& e) {
        // A typo in a skin must not keep the program from starting: it is shown, and the window goes on.
        vcl::showExceptionDialog(&e);
    }
}

// Texts and icon are read again at each show, also when applyFrame() shows the window anew, so
// settings filled after the constructor still appear.
void TfrqOrSkin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!qOrApplication || !qOrApplication->Settings())
        return;
    const TqOrApplication& app = *qOrApplication;
    // Seria follows the version without a space: "Name", "2.1" and "b" give "Name 2.1b".
    lblAppName->setText(app.Setting(QStringLiteral("Name")) + u' ' + app.Setting(QStringLiteral("Version")) +
                        app.Setting(QStringLiteral("Seria")));
    const QString description = app.Setting(QStringLiteral("Description"));
    if (!description.isEmpty())
        lblAppDescription->setText(description);
    setWindowTitle(lblAppName->text());
    QApplication::setApplicationDisplayName(lblAppName->text());
    loadIcon();
}

// Needs qOrApplication, which showEvent() has tested. There is no early exit, so when both
// candidates load, the icon named in the settings replaces the one beside the program. If neither
// loads, the present icons stay.
void TfrqOrSkin::loadIcon() {
    for (const QString& stored : {besideProgram(QStringLiteral(".ICO")),
                                  SkinFilePath(qOrApplication->Setting(QStringLiteral("Icon")))}) {
        const QString file = existing(stored);
        if (file.isEmpty())
            continue;
        const QPixmap icon(file);
        if (icon.isNull())
            continue;
        QApplication::setWindowIcon(QIcon(icon));
        setWindowIcon(QIcon(icon));
        imgTopAppIcon->setPixmap(icon);
    }
}

void TfrqOrSkin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        Activated(isActiveWindow());
    QWidget::changeEvent(event);
}

// Images without a normal picture from a skin are skipped and keep their state, except the three
// background pieces, which are switched in either case.
void TfrqOrSkin::Activated(bool active) {
    for (TqOrSkinImage* image : findChildren<TqOrSkinImage*>())
        if (!image->PictureEnabled.isNull())
            image->setEnabled(active);
    for (TqOrSkinImage* image : {imgTopLeftBG, imgTopMiddleBG, imgTopRightBG})
        image->setEnabled(active);
    if (active) {
        // Comes after the loop, which may have enabled these two: About needs an application and
        // Help a help file.
        imgAbout->setEnabled(qOrApplication != nullptr);
        imgHelp->setEnabled(qOrApplication && !qOrApplication->HelpFile.isEmpty());
    }
    SetCorvantaTitle(corvantaTitle_);
}

void TfrqOrSkin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTitle();
}

// Places the bar's parts for the present width. With the constructor's sizes and a width of 510,
// the right piece starts at 310 and the middle one fills 120 to 310, carrying the name and the
// description.
void TfrqOrSkin::layoutTitle() {
    const int w = width();
    imgTopBG->setGeometry(0, 0, w, kTitleHeight);
    imgTopRightBG->move(w - imgTopRightBG->width(), 0);
    const int middleLeft = imgTopLeftBG->x() + imgTopLeftBG->width();
    imgTopMiddleBG->setGeometry(middleLeft, 0, std::max(0, imgTopRightBG->x() - middleLeft),
                                imgTopLeftBG->height());
    lblAppName->setGeometry(imgTopMiddleBG->x(), 2, imgTopMiddleBG->width(), 16);
    lblAppDescription->setGeometry(imgTopMiddleBG->x(), 18, imgTopMiddleBG->width(), 14);
    // The buttons run from right to left in steps of 20. At a width of 510, x starts at 506, so
    // close stands at 486, maximise at 466 and minimise at 446.
    int x = w - 4;
    for (TqOrSkinImage* b : {imgClose, imgMaximize, imgMinimize}) {
        x -= kButton + 2;
        b->move(x, 8);
    }
    imgMaximizeUp->move(imgMaximize->pos());
    // A wider gap parts the two groups: 446 becomes 438, and About then stands at 418.
    x -= 8;
    for (TqOrSkinImage* b : {imgAbout, imgHelp, imgNews, imgMail, imgSite}) {
        x -= kButton + 2;
        b->move(x, 8);
    }
    // raise() puts a widget above its siblings, so the order of calls is the stacking: imgTopBG
    // stays lowest, then come the pieces, the icon and the texts, and the buttons end on top,
    // where they get the mouse.
    for (QWidget* top : std::initializer_list<QWidget*>{imgTopLeftBG, imgTopMiddleBG, imgTopRightBG,
                                                        imgTopAppIcon, lblAppName, lblAppDescription})
        top->raise();
    for (TqOrSkinImage* b :
         {imgClose, imgMaximize, imgMaximizeUp, imgMinimize, imgAbout, imgHelp, imgNews, imgMail, imgSite})
        b->raise();
}

// Maximises by geometry and not by the window state, so maximized_ has to be asked here and not
// isMaximized().
void TfrqOrSkin::Maximize() {
    if (maximized_)
        return;
    // Saved before the change, as Restore() returns to it; the early return above keeps a second
    // call from overwriting it with the maximised rectangle.
    normal_ = geometry();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    maximized_ = true;
    // One pixel is kept free on each side of the available area: 1920 by 1040 gives 1918 by 1038.
    setGeometry(s->availableGeometry().adjusted(1, 1, -1, -1));
    imgMaximize->hide();
    imgMaximizeUp->show();
}

// Undoes both states in one call: a window minimised while maximised is first brought back and
// then returns to normal_.
void TfrqOrSkin::Restore() {
    if (isMinimized())
        showNormal();
    if (!maximized_)
        return;
    maximized_ = false;
    setGeometry(normal_);
    imgMaximizeUp->hide();
    imgMaximize->show();
}

void TfrqOrSkin::toggleMaximized() {
    if (maximized_)
        Restore();
    else
        Maximize();
}

bool TfrqOrSkin::eventFilter(QObject* watched, QEvent* event) {
    // The icon is handled apart and returns early, so dragging or double-clicking it neither moves
    // nor maximises the window.
    if (watched == imgTopAppIcon) {
        if (event->type() == QEvent::MouseButtonPress) {
            SystemMenu->popup(imgTopAppIcon->mapToGlobal(QPoint(0, imgTopAppIcon->height())));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseMove:
            // The drag is handed to the window system, which needs a native window, hence the test
            // of windowHandle(). A maximised window is not dragged, so it keeps filling the screen
            // until Restore().
            if (static_cast<QMouseEvent*>(event)->buttons().testFlag(Qt::LeftButton) && !maximized_ &&
                windowHandle())
                windowHandle()->startSystemMove();
            break;
        case QEvent::MouseButtonDblClick:
            toggleMaximized();
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrqOrSkin::openSite(const QString& setting, const QString& fallback) {
    QString address = qOrApplication ? qOrApplication->Setting(setting) : QString();
    if (address.isEmpty())
        address = fallback;
    // The setting may hold a bare mail address, which needs the scheme to open as mail; one with a
    // colon is left alone.
    if (setting == u"Mail" && !address.contains(u':'))
        address = QStringLiteral("mailto:") + address;
    vcl::openAddress(address);
}

void TfrqOrSkin::openHelp() {
    const QString help = qOrApplication ? qOrApplication->HelpFile : QString();
    vcl::openHelpFile(help.isEmpty() ? besideProgram(QStringLiteral(".CHM")) : help);
}
