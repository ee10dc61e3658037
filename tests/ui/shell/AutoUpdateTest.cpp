/*
 * Tests the auto-update part of the main window: the time window, the timer handler and the report
 * shown afterwards. The fixture replaces the clock and the start hook, so a test sets `now`, calls
 * AutoUpdateTimer itself instead of waiting, and reads the recorded starts and the questions
 * asked. Button presses are queued before the call that opens the dialog.
 */
#include "ui/shell/MainFormTalvir.h"

#include "ShellTestSupport.h"
#include "core/settings/SetGroupsPrint.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/TextCodec.h"

#include <QTime>
#include <QTimer>

namespace {

TEST(AutoUpdateWindowTest, EndsIncludedAndOverMidnight) {
    // The setting values are one higher than the time they mean: 3 and 1 give 02:00, 9 and 1 give
    // 08:00. Both ends belong to the window, to the second. With 23 to 3 it runs from 22:00 to
    // 02:00, so 01:30 is inside and noon is not.
    const struct {
        const char *hourFrom, *minFrom, *hourTo, *minTo, *now;
        bool inside;
    } cases[] = {
        {"3", "1", "9", "1", "01:59:59", false}, {"3", "1", "9", "1", "02:00:00", true},
        {"3", "1", "9", "1", "08:00:00", true},  {"3", "1", "9", "1", "08:00:01", false},
        {"23", "1", "3", "1", "23:30:00", true}, {"23", "1", "3", "1", "01:30:00", true},
        {"23", "1", "3", "1", "12:00:00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InAutoUpdateWindow(c.hourFrom, c.minFrom, c.hourTo, c.minTo,
                                     QTime::fromString(QString::fromLatin1(c.now), "hh:mm:ss")),
                  c.inside)
            << c.hourFrom << "-" << c.hourTo << " " << c.now;
}

class AutoUpdate : public shelltest::ShellTest {
  protected:
    AutoUpdate() {
        SetAutoUpdateClock([this] { return now; });
        // Records the request instead of running it; silent is written as a number, so a silent
        // start for TVR reads "TVR 1".
        ShellHooks().StartAutoUpdate = [this](QWidget*, const QString& product, bool silent) {
            starts << QStringLiteral("%1 %2").arg(product).arg(silent);
            return false;
        };
        Settings()->SetAutoUpdate->RVKAutoUpdate->Value = true;
        Settings()->SetAutoUpdate->RVKAutoDo->Value = QStringLiteral("0");
    }
    // The clock function refers to this fixture and must not outlive it.
    ~AutoUpdate() override { SetAutoUpdateClock({}); }
    QTime now{2, 30};
    QStringList starts;
};

TEST_F(AutoUpdate, OutsideTheWindowNothingHappensInsideTheUserIsAskedAndMayPostpone) {
    TMainFormTalvir form;
    auto* timer = form.findChild<QTimer*>(QStringLiteral("AutoUpdate"));
    vcl::ScriptedDialogs dialogs;
    now = QTime(12, 0);
    form.AutoUpdateTimer(timer);
    EXPECT_TRUE(dialogs.asked().empty());
    now = QTime(2, 30);
    dialogs.press(QStringLiteral("Отложить"));
    form.AutoUpdateTimer(timer);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Наступило время Авто-обновления"));
    EXPECT_TRUE(timer->isActive());
    // Postponing sets the timer to 300000 ms, so the question returns in five minutes.
    EXPECT_EQ(timer->interval(), 300000);
    dialogs.press(QStringLiteral("Выполнить"));
    form.AutoUpdateTimer(timer);
    EXPECT_EQ(starts, QStringList{QStringLiteral("TVR 1")});
    dialogs.press(QStringLiteral("Отключить"));
    form.AutoUpdateTimer(timer);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(AutoUpdate, StartingWithoutAskingAndNoTickWhileTheSettingIsOff) {
    // With "1" the update starts without a question.
    Settings()->SetAutoUpdate->RVKAutoDo->Value = QStringLiteral("1");
    TMainFormTalvir form;
    auto* timer = form.findChild<QTimer*>(QStringLiteral("AutoUpdate"));
    vcl::ScriptedDialogs dialogs;
    form.AutoUpdateTimer(timer);
    EXPECT_EQ(starts, QStringList{QStringLiteral("TVR 1")});
    // The setting is read at each tick, so switching it off takes effect on a form that already
    // exists.
    Settings()->SetAutoUpdate->RVKAutoUpdate->Value = false;
    form.AutoUpdateTimer(timer);
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(AutoUpdate, TheReportIsShownOnceAndDeleted) {
    const std::string text = win::fromQString(QStringLiteral("Обновлено: 3 файла"), win::CodePage::Cp1251);
    writeFile(QStringLiteral("RVKREPOR.TXT"), QByteArray::fromStdString(text));
    // This file is left empty: it has to disappear together with the report.
    writeFile(QStringLiteral("RVKRENEW.INI"));
    TMainFormTalvir form;
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("Закрыть"));
    form.ShowAutoUpdateReport();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Отчет по авто-обновлению"));
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("Обновлено: 3 файла")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("RVKREPOR.TXT"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("RVKRENEW.INI"))));
    form.ShowAutoUpdateReport();  // nothing left to show
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

}  // namespace
