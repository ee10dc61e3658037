/*
 * Builds the about box from the settings file and runs it modally. The constructor reads the
 * information lines and the addresses, and setAboutLink turns each address into a link or plain
 * text; Execute then fills in version and title and keeps the panel scrolling only while the box
 * is open. The panel moves by a pixel offset that a timer advances and paintEvent turns into line
 * positions. With WorkDir empty no settings are read, so the information stays empty and the link
 * labels are hidden.
 */
#include "ui/kit/AboutBox.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// At one pixel a step this is about 33 pixels a second.
constexpr int kAboutScrollStep = 30;  // ms
const QString kAboutBuild = u"17.00"_s;

// A link label: the address as a link with the link cursor when it may be opened, else plain text.
void setAboutLink(QLabel* label, const QString& address, const QString& shown) {
    if (vcl::safeAddress(address).isValid()) {
        label->setTextFormat(Qt::RichText);
        // Both texts are escaped because the label reads them as HTML; a quote in the address
        // would otherwise end the href early.
        label->setText(u"<a href=\""_s + address.toHtmlEscaped() + u"\">"_s + shown.toHtmlEscaped() +
                       u"</a>"_s);
        label->setCursor(Qt::PointingHandCursor);
        QObject::connect(label, &QLabel::linkActivated, label,
                         [](const QString& link) { vcl::openAddress(link); });
    } else {
        // Set explicitly, since a label left to detect the format could take a text with tags for
        // HTML.
        label->setTextFormat(Qt::PlainText);
        label->setText(shown);
    }
    label->setVisible(!shown.isEmpty());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TAboutScrollPanel::TAboutScrollPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"pnlInfo"_s);
    setMinimumHeight(90);
    // Only connects the timer; nothing moves until SetInterval gets a positive time.
    connect(&timer_, &QTimer::timeout, this, &TAboutScrollPanel::step);
}

void TAboutScrollPanel::SetLines(const QStringList& lines) {
    lines_ = lines;
    offset_ = 0;
    update();
}

void TAboutScrollPanel::SetInterval(int ms) {
    interval_ = ms;
    if (ms > 0)
        timer_.start(ms);
    else
        timer_.stop();
}

void TAboutScrollPanel::step() {
    // With a height of 90 and five lines of 16 pixels the text is 80 high, so the offset runs from
    // 0 to 170 and then returns to 0. At 170 the first line is drawn at -80 and the last has just
    // left the top. The test is "at least" because the panel can shrink between two steps.
    const int textHeight = fontMetrics().lineSpacing() * int(lines_.size());
    // The text enters at the bottom and leaves at the top before it comes round again.
    offset_ = offset_ >= height() + textHeight ? 0 : offset_ + 1;
    update();
}

void TAboutScrollPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int lineHeight = fontMetrics().lineSpacing();
    // Offset 0 puts the first line just below the bottom edge; an offset equal to the height puts
    // it at the top.
    int y = height() - offset_;
    for (const QString& line : lines_) {
        p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void TAboutScrollPanel::mousePressEvent(QMouseEvent* event) {
    // The offset is kept, so the text goes on from where it stopped, but at the standard step
    // whatever interval was set before.
    SetInterval(interval_ == 0 ? kAboutScrollStep : 0);
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------

TAboutBox::TAboutBox(const QString& fontName, const QString& versionText, QWidget* parent)
    : QDialog(parent), versionText_(versionText) {
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"О программе..."_s);

    std::optional<win::IniFile> ini;
    // The file name is appended directly, so WorkDir must end with a separator.
    if (!WorkDir.isEmpty())
        ini.emplace(WorkDir + u"TALVIR.INI"_s);
    const auto setting = [&](const QString& key) {
        return ini ? ini->readString(SettingsSection, key, QString()).trimmed() : QString();
    };
    // Numbering must have no gap: with Info1 and Info3 but no Info2 only the first is read.
    for (int i = 1; ini; ++i) {
        const std::optional<QString> line = ini->value(SettingsSection, u"Info"_s + QString::number(i));
        if (!line)
            break;
        InfoLines << *line;
    }

    const auto label = [this](const QString& name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    lblProduct = label(u"lblProduct"_s);
    QFont big = lblProduct->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblProduct->setFont(big);
    lblVersion = label(u"lblVersion"_s);
    pnlInfo = new TAboutScrollPanel(this);
    pnlInfo->SetLines(InfoLines);
    lblInfo = label(u"lblInfo"_s, InfoLines.join(u'\n'));
    lblInfo->setWordWrap(true);
    QLabel* database1 = label(u"lblDatabase1"_s, u"База данных: "_s);
    QLabel* database2 = label(u"lblDatabase2"_s, u"База данных: "_s);
    QLabel* supportCaption =
        label(u"lblSupportCaption"_s, u"Сайт технической поддержки и обновлений программы:"_s);
    lblSupportSite = label(u"lblSupportSite"_s);
    const QString supportSite = setting(u"SupportSite"_s);
    setAboutLink(lblSupportSite, supportSite, supportSite);

    // Each setting brings its own separator, so the sentence stays whole when the maker, the
    // telephones or both are missing.
    QString phonesLine = u"Дополнительные копии программы можно приобрести"_s;
    if (const QString maker = setting(u"MakerName"_s); !maker.isEmpty())
        phonesLine += u": "_s + maker;
    if (const QString phones = setting(u"MakerPhones"_s); !phones.isEmpty())
        phonesLine += u", тел. "_s + phones;
    lblPhones = label(u"lblPhones"_s, phonesLine + u" или по электронной почте:"_s);
    lblPhones->setWordWrap(true);
    lblMail = label(u"lblMail"_s);
    QString mail = setting(u"SupportMail"_s);
    // The setting may be written with or without the scheme; the 7 characters of "mailto:" are
    // cut, so it is neither shown nor doubled below.
    if (mail.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        mail = mail.mid(7);
    // A mail address carries no query of its own: the subject is the box's.
    if (!mail.isEmpty() && !mail.contains(u'?')) {
        // The subject is percent-encoded, with %20 for a blank and %2E for a dot, so "5.1" goes in
        // as "5%2E1".
        QString version = versionText;
        version.replace(u'.', u"%2E"_s);
        SupportMailAddress =
            u"mailto:"_s + mail + u"?subject=АРМ%20Талвир%20версия%20"_s + version + u'.' + kAboutBuild;
        // An unusable address is dropped here, while the label still gets the mail text to show.
        if (!vcl::safeAddress(SupportMailAddress).isValid())
            SupportMailAddress.clear();
    }
    setAboutLink(lblMail, SupportMailAddress, mail);

    auto* sites = new QFrame(this);
    sites->setObjectName(u"pnlSites"_s);
    sites->setFrameShape(QFrame::StyledPanel);
    auto* sitesRow = new QHBoxLayout(sites);
    lblMakerSite = new QLabel(sites);
    lblMakerSite->setObjectName(u"lblMakerSite"_s);
    const QString makerSite = setting(u"MakerSite"_s);
    setAboutLink(lblMakerSite, makerSite, makerSite);
    lblCustomsSite = new QLabel(sites);
    lblCustomsSite->setObjectName(u"lblCustomsSite"_s);
    const QString customsSite = setting(u"CustomsSite"_s);
    setAboutLink(lblCustomsSite, customsSite, customsSite);
    sitesRow->addWidget(lblMakerSite);
    sitesRow->addStretch();
    sitesRow->addWidget(lblCustomsSite);
    sites->setVisible(!makerSite.isEmpty() || !customsSite.isEmpty());

    btnOk = new QPushButton(u"Ok"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* root = new QVBoxLayout(this);
    // The order of this list is the order from top to bottom; the button is added apart from it to
    // be centred.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblProduct, lblVersion, pnlInfo, lblInfo, database1, database2,
                                         supportCaption, lblSupportSite, lblPhones, lblMail, sites})
        root->addWidget(w);
    root->addWidget(btnOk, 0, Qt::AlignHCenter);

    // Must come after all labels are made; the search also goes into the sites frame. Only the
    // family changes, so the product label keeps its bold, larger font.
    for (QLabel* l : findChildren<QLabel*>()) {
        QFont f = l->font();
        f.setFamily(fontName);
        l->setFont(f);
    }
}

int TAboutBox::Execute(const QString& productTitle) {
    lblVersion->setText(u"Версия "_s + versionText_ + u'.' + kAboutBuild);
    lblProduct->setText(productTitle);
    pnlInfo->SetInterval(kAboutScrollStep);
    // Returns only when the box is closed, so the line after it stops the timer, and a later
    // Execute starts it afresh.
    const int result = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
    pnlInfo->SetInterval(0);
    return result;
}

int ShowAboutBox(const QString& fontName, const QString& versionText, const QString& productTitle) {
    TAboutBox box(fontName, versionText);
    return box.Execute(productTitle);
}
