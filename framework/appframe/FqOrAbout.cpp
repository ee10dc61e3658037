/*
 * Lays out a fixed window of pictures and labels, dresses it from skin files and turns clicks into
 * either closing or opening an address. The constructor creates the children first and then calls
 * FormCreate(), which loads the skins and puts the event filter on the children. SetApp() fills in
 * the texts later and keeps the application pointer, from which openSetting() reads an address at
 * the moment of the click. Until then a click on an address label does nothing.
 */
#include "framework/appframe/FqOrAbout.h"

#include "framework/appframe/SkinFile.h"
#include "framework/appframe/UqOrApp.h"

#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrLogManager.h"

#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/win/IniFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 16) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    return l;
}

// An image is a label without text whose picture is stretched to the given rectangle, so a skin's
// picture of another size does not disturb the layout.
QLabel* image(QWidget* parent, const char* name, int x, int y, int w, int h) {
    QLabel* l = label(parent, name, QString(), x, y, w, h);
    l->setProperty("vclClass", QStringLiteral("TImage"));
    l->setScaledContents(true);
    return l;
}

// A mail address opens as one; a text with its own scheme is left to the opener to judge.
QString mailAddress(const QString& address) {
    return address.contains(u':') ? address : QStringLiteral("mailto:") + address;
}

}  // namespace

TfrqOrAboutForm::TfrqOrAboutForm(QWidget* parent, bool borderless) : QDialog(parent) {
    setObjectName(QStringLiteral("frqOrAboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    if (borderless)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(400, 260);
    imgBackground = image(this, "imgBackground", 0, 0, 400, 260);
    lblTechnology = label(this, "lblTechnology", QStringLiteral("по технологии Corvanta"), 20, 16, 360);
    lblName = label(this, "lblName", QString(), 20, 40, 360, 24);
    lblDescription = label(this, "lblDescription", QString(), 20, 66, 360);
    lblVersion = label(this, "lblVersion", QStringLiteral("версия"), 20, 90, 180);
    lblDate = label(this, "lblDate", QStringLiteral("дата : "), 20, 108, 180);
    lblRelease = label(this, "lblRelease", QStringLiteral("выпуск : "), 20, 126, 180);
    lblBuild = label(this, "lblBuild", QStringLiteral("сборка : "), 20, 144, 180);
    lblSeria = label(this, "lblSeria", QString(), 20, 162, 180);
    imgCorvanta = image(this, "imgCorvanta", 300, 90, 80, 80);
    imgPhone = image(this, "imgPhone", 20, 190, 16, 16);
    lblPhone = label(this, "lblPhone", QString(), 40, 190, 160);
    imgMail = image(this, "imgMail", 210, 190, 16, 16);
    lblMail = label(this, "lblMail", QString(), 230, 190, 160);
    imgWWW = image(this, "imgWWW", 20, 212, 16, 16);
    lblWWW = label(this, "lblWWW", QString(), 40, 212, 160);
    imgICQ = image(this, "imgICQ", 210, 212, 16, 16);
    lblICQ = label(this, "lblICQ", QString(), 230, 212, 160);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setGeometry(20, 236, 360, 12);
    Gauge->setTextVisible(false);
    for (QLabel* link : {lblMail, lblWWW, lblICQ})
        link->setCursor(Qt::PointingHandCursor);
    FormCreate();
}

void TfrqOrAboutForm::FormCreate() {
    try {
        LoadSkin(qOrSkinFile);
        // The application's skin goes second so that it overrides the framework's. Without
        // settings the framework's skin stands alone; if the first file throws, the second is not
        // read.
        if (qOrApplication && qOrApplication->Settings())
            LoadSkin(SkinFilePath(qOrApplication->Setting(QStringLiteral("CorvantaSkin"),
                                                          QStringLiteral("exe@skin\\skin.ini"))));
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
    // The form paints no background of its own, so transparent parts of the background picture let
    // the desktop through. It is set before the first show, when the native window is created.
    setAttribute(Qt::WA_TranslucentBackground);
    // imgBackground covers the whole form, so a press lands on a child and not on the dialog; the
    // filter has to sit on the children. A widget added after this call would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// A null application detaches the window: the texts stay as they are and openSetting() then does
// nothing. The mail, site and ICQ lines come from the settings, the other texts set here from
// About.
void TfrqOrAboutForm::SetApp(TqOrApplication* app) {
    app_ = app;
    if (!app)
        return;
    const TqOrAboutTexts& t = app->About;
    lblName->setText(t.Name);
    lblDescription->setText(t.Description);
    lblVersion->setText(QStringLiteral("версия ") + t.Version);
    lblDate->setText(QStringLiteral("дата : ") + t.Date);
    lblRelease->setText(QStringLiteral("выпуск : ") + t.Release);
    lblBuild->setText(QStringLiteral("сборка : ") + t.Build);
    lblSeria->setText(t.Seria);
    lblPhone->setText(t.Phone);
    lblMail->setText(app->Setting(QStringLiteral("Mail")));
    lblWWW->setText(app->Setting(QStringLiteral("WWW")));
    lblICQ->setText(app->Setting(QStringLiteral("ICQ")));
}

void TfrqOrAboutForm::Introduce() {
    Gauge->setValue(0);
    show();
    // repaint() paints immediately instead of waiting for the event loop, which may not be running
    // yet while the program starts.
    repaint();
}

void TfrqOrAboutForm::LoadSkin(const QString& fileName) {
    const std::unique_ptr<win::IniFile> file = OpenSkinFile(fileName);
    if (!file)
        return;
    const win::IniFile& skin = *file;
    const TSkinPictureSection pictures[] = {{"FormAbout.Background", imgBackground},
                                            {"FormAbout.Corvanta", imgCorvanta},
                                            {"FormAbout.Mail", imgMail},
                                            {"FormAbout.WWW", imgWWW},
                                            {"FormAbout.ICQ", imgICQ},
                                            {"FormAbout.Phone", imgPhone}};
    for (const auto& p : pictures) {
        // One try block per picture: an unreadable one is logged and the remaining ones are still
        // loaded.
        try {
            const QPixmap picture =
                LoadSkinPixmap(skin.readString(QLatin1String(p.section), QStringLiteral("Path"), QString()));
            // An empty result leaves the picture set earlier, so a second skin may replace just
            // some of them.
            if (!picture.isNull())
                p.picture->setPixmap(picture);
        } catch (const std::exception& e) {
            qOrLogUnknownError(QString::fromUtf8(e.what()));
        }
    }
    // Unlike a picture's error, an error here leaves the method: FormCreate() shows it, another
    // caller has to handle it.
    ApplySkinComponents(skin, this, QStringLiteral("Component.FormAbout"));
}

void TfrqOrAboutForm::openSetting(const QString& name) {
    if (!app_ || !app_->Settings())
        return;
    const QString address = app_->Setting(name);
    vcl::openAddress(name == u"Mail" ? mailAddress(address) : address);
}

void TfrqOrAboutForm::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    accept();
}

bool TfrqOrAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (watched == lblMail)
        openSetting(QStringLiteral("Mail"));
    else if (watched == lblWWW)
        openSetting(QStringLiteral("WWW"));
    else if (watched == lblICQ)
        openSetting(QStringLiteral("ICQ"));
    else
        accept();
    // The press ends here. A label would otherwise ignore it and pass it up to the dialog, whose
    // mousePressEvent() accepts, so a click on an address would also close the window.
    return true;
}
