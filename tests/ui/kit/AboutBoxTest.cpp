/*
 * Checks what the about box displays, which settings become links and which addresses reach the
 * desktop. The fixture points the global WorkDir at a temporary folder, and the tests write
 * TALVIR.INI there before a box is built. One test scripts the modal dialog from opening to Ok,
 * one builds boxes without showing them, and the last calls the address opener directly and needs
 * no settings.
 */
#include "ui/kit/AboutBox.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/TempDir.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A work folder whose TALVIR.INI holds the given entries of the about box's section.
class AboutSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWork_ = WorkDir;
        // The trailing slash matters because settings() appends the file name directly to WorkDir.
        WorkDir = QString::fromStdString(dir_.path()) + u'/';
    }
    void TearDown() override { WorkDir = savedWork_; }
    void settings(const std::vector<std::pair<QString, QString>>& entries) {
        win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
        for (const auto& [key, value] : entries)
            ini.writeString(TAboutBox::SettingsSection, key, value);
    }

    testsupport::TempDir dir_;
    QString savedWork_;
};

// Sends a press without a release, so the panel has to toggle on mouse down. sendEvent delivers it
// before returning, which lets the caller read Interval() straight afterwards.
void clickAboutPanel(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}  // namespace

TEST_F(AboutSettings, ShowsVersionTitleAndInformation_PanelClickTogglesScrolling) {
    settings({{u"Info1"_s, u"Первая строка"_s},
              {u"Info2"_s, u"Вторая строка"_s},
              {u"Info4"_s, u"после пропуска"_s},
              {u"SupportMail"_s, u"help@example.ru"_s},
              {u"SupportSite"_s, u"https://support.example.ru"_s},
              {u"MakerPhones"_s, u"(000) 123-45-67"_s}});
    // The steps are queued before the dialog exists, because ShowAboutBox below does not return
    // until the dialog is closed.
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto* box = qobject_cast<TAboutBox*>(&d);
        // A failed ASSERT returns from this lambda, not from the test, so the code after act()
        // still runs.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(d.windowTitle(), u"О программе..."_s);
        // The caller passes 2.00; the rest of the number does not come from its arguments.
        EXPECT_EQ(box->lblVersion->text(), u"Версия 2.00.17.00"_s);
        EXPECT_EQ(box->lblProduct->text(), u"АРМ Талвир"_s);
        // Info3 is not set, so the list ends at Info2 and Info4 must not appear.
        const QStringList info = {u"Первая строка"_s, u"Вторая строка"_s};
        EXPECT_EQ(box->pnlInfo->Lines(), info);
        EXPECT_EQ(box->lblInfo->text(), info.join(u'\n'));
        // Spaces become %20 and the first dot becomes %2E, while the Cyrillic letters and the
        // later dots stay as they are.
        EXPECT_EQ(box->SupportMailAddress,
                  u"mailto:help@example.ru?subject=АРМ%20Талвир%20версия%202%2E00.17.00"_s);
        EXPECT_TRUE(box->lblPhones->text().contains(u"(000) 123-45-67"_s));
        EXPECT_TRUE(box->lblPhones->text().endsWith(u"или по электронной почте:"_s));
        for (QLabel* link : {box->lblMail, box->lblSupportSite}) {
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_TRUE(link->text().contains(u"<a href"_s));
        }
        for (QLabel* l : d.findChildren<QLabel*>())
            EXPECT_EQ(l->font().family(), u"Courier New"_s) << l->objectName().toStdString();
        EXPECT_EQ(box->pnlInfo->Interval(), 30);
        clickAboutPanel(box->pnlInfo);
        EXPECT_EQ(box->pnlInfo->Interval(), 0);
        clickAboutPanel(box->pnlInfo);
        EXPECT_EQ(box->pnlInfo->Interval(), 30);
    });
    user.press(u"Ok"_s);
    EXPECT_EQ(ShowAboutBox(u"Courier New"_s, u"2.00"_s, u"АРМ Талвир"_s), int(QDialog::Accepted));
    // A step left in the queue would mean that the dialog closed before the whole script was
    // played.
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(AboutSettings, LinksComeOnlyFromTheSettings_UnsafeAddressesStayPlainText) {
    struct Case {
        const char* what;
        QString site;
        bool link;
    };
    const std::vector<Case> cases = {
        {"http", u"http://example.ru"_s, true},     {"https", u"https://example.ru/update"_s, true},
        {"a file", u"file:///etc/passwd"_s, false}, {"a script", u"javascript:alert(1)"_s, false},
        {"no host", u"http://"_s, false},           {"missing", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings({{u"SupportSite"_s, c.site}, {u"CustomsSite"_s, c.site}});
        TAboutBox box(u"Arial"_s, u"2.00"_s);
        for (QLabel* l : {box.lblSupportSite, box.lblCustomsSite}) {
            EXPECT_EQ(l->text().contains(u"<a href"_s), c.link);
            // A rejected address is still shown as text. The empty site passes here trivially,
            // since every string contains the empty one; the visibility check below is what covers
            // that row.
            EXPECT_EQ(l->text().contains(c.site), true);
            // The box is never shown, so isVisible() would be false for both labels; isVisibleTo()
            // tells whether they would appear along with it.
            EXPECT_EQ(l->isVisibleTo(&box), !c.site.isEmpty());
        }
    }
    settings({{u"SupportMail"_s, u"x@example.ru?cc=other@example.ru"_s}});
    // An address carrying its own query part is dropped whole, not trimmed to the part before the
    // question mark.
    EXPECT_TRUE(TAboutBox(u"Arial"_s, u"2.00"_s).SupportMailAddress.isEmpty());
}

TEST(AboutBox, LinkOpensOnlyHttpHttpsAndMailThroughTheDesktop) {
    struct Case {
        QString address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {u"http://example.ru"_s, true},
        {u"https://example.ru"_s, true},
        {u"mailto:help@example.ru?subject=x"_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"calc.exe"_s, false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // A new recorder for each row keeps the count below to this address alone.
        UrlRecorder desktop;
        EXPECT_EQ(vcl::openAddress(c.address), c.opens);
        EXPECT_EQ(desktop.opened.size(), c.opens ? 1 : 0);
    }
}
