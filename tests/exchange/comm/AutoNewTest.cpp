// The auto-update window over an update folder of the test's own, named by INSTALL.INF, with the update
// program's stand-in recording how it was started; the clock of the auto-update is the test's.
#include "CommFixture.h"
#include "core/settings/SetGroupsPrint.h"
#include "exchange/comm/frmAutoNew.h"
#include "model/documents/ValKurs.h"
#include "platform/win/IniFile.h"
#include "support/FakeUpdater.h"
#include "support/FormScript.h"
#include "support/RatesTable.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// The base CommFolders is built first, so WorkDir already points at the test's own folder when
// INSTALL.INF is written there. RVKPATH in its RVK section is how the code under test finds the
// update folder; a test only puts programs into update().
struct UpdateFolders : CommFolders {
    UpdateFolders() {
        win::IniFile(WorkDir + QStringLiteral("INSTALL.INF"))
            .writeString(QStringLiteral("RVK"), QStringLiteral("RVKPATH"), StoredFolder(update()));
        QDir().mkpath(update());
        // A fixed time makes the proposed period predictable: 17:05:42 is shown as 17 and 05, and
        // is written as 17:05:00, without the seconds.
        SetAutoUpdateClock([] { return QTime(17, 5, 42); });
        // ValKurs() is shared by the tests of this program, so its cache is emptied before a test
        // lays its own rates table.
        ValKurs().ClearCache();
    }
    // The clock is shared by the whole program; the empty function takes the fixed time away, so
    // that it does not reach tests that come later.
    ~UpdateFolders() { SetAutoUpdateClock({}); }
    // Without a name this is the update folder itself, with a slash at its end; with a name, a
    // file in it.
    QString update(const QString& name = QString()) const { return root(QStringLiteral("RVK/") + name); }
    QString renewIni() const { return root(QStringLiteral("RVKRENEW.INI")); }
};

// The order is hour and minute of the start, then hour and minute of the end, the same as in the
// expected lists below.
QStringList lists(const TfrmAutoNew& form) {
    return {form.cbHourFrom->currentText(), form.cbMinFrom->currentText(), form.cbHourTo->currentText(),
            form.cbMinTo->currentText()};
}

TEST(AutoNew, OkWritesTheExchangeFileAndStartsTheUpdateProgramInItsFolder) {
    UpdateFolders f;
    // Both programs are present, so the start recorded at the end proves that INTEGR.EXE is
    // preferred, and not merely that it was the only one there.
    testsupport::installFakeUpdater(f.update(QStringLiteral("INTEGR.EXE")));
    testsupport::installFakeUpdater(f.update(QStringLiteral("MAINTAIN.EXE")));
    commtest::writeFile(f.root(QStringLiteral("RVKREPOR.TXT")), "old report");
    // The stale key must not survive. The exact list of keys checked below fails if the window
    // adds to an old exchange file instead of writing it anew.
    commtest::writeFile(f.renewIni(), "[RVK]\r\nStale=1\r\n");
    win::IniFile settings(WorkDir + QStringLiteral("TALVIR.INI"));
    // Stored positions count from one while the lists begin at 00, so a stored 5 selects the fifth
    // entry, 04.
    for (const char* key : {"RVKHourFrom", "RVKMinFrom", "RVKHourTo", "RVKMinTo"})
        settings.writeString(QStringLiteral("RVK"), QString::fromLatin1(key), QStringLiteral("5"));
    ratestest::makeRatesTable(f.root().toStdString(), {{"840", 1, 90.5, "20261210"}});
    // The rate folder has to exist before the start, because a missing one is replaced by the
    // default, and CurRecvDir would then name another folder.
    QDir().mkpath(f.root(QStringLiteral("RATES")));
    Settings()->SetAutoUpdate->AutoValDir->Value = StoredFolder(f.root(QStringLiteral("RATES")));

    TfrmAutoNew form;
    form.ProductCode = QStringLiteral("TVR");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Настройки Авто обновления"));
    EXPECT_EQ(form.HelpContext(), 51);
    EXPECT_EQ(form.UpdateFolder, StoredFolder(f.update()));
    EXPECT_EQ(form.cbHourFrom->count(), 24);
    EXPECT_EQ(form.cbMinTo->count(), 60);
    // The stored positions plus one, until the showing proposes now to the day's end.
    EXPECT_EQ(lists(form), (QStringList{"04", "04", "04", "04"}));
    // The script is prepared before Execute, which does not return until the dialog is closed. The
    // lists are copied inside the step, as the proposed times appear only with the showing, and
    // are compared afterwards.
    form_script::FormScript user;
    QStringList shown;
    user.act([&](QDialog&) {
        shown = lists(form);
        form.btnOK->click();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(shown, (QStringList{"17", "05", "23", "59"}));

    EXPECT_FALSE(QFile::exists(f.root(QStringLiteral("RVKREPOR.TXT"))));
    const win::IniFile ini(StoredPath(f.renewIni()));
    EXPECT_EQ(ini.sections(), QStringList{"RVK"});
    EXPECT_EQ(ini.keys(QStringLiteral("RVK")), (QStringList{"ID", "Time_From", "Time_To", "EXE", "EXEDIR",
                                                            "Report", "CurReqDate", "CurRecvDir"}));
    const auto value = [&](const char* key) {
        return ini.readString(QStringLiteral("RVK"), QString::fromLatin1(key), {});
    };
    EXPECT_EQ(value("ID"), QStringLiteral("TVR"));
    EXPECT_EQ(value("Time_From"), QStringLiteral("17:05:00"));
    EXPECT_EQ(value("Time_To"), QStringLiteral("23:59:00"));
    EXPECT_EQ(value("EXE"), StoredPath(ExeName()));
    EXPECT_EQ(value("EXEDIR"), WorkDir);
    EXPECT_EQ(value("Report"), WorkDir + QStringLiteral("RVKREPOR.TXT"));
    // The table's only rate is dated 10 December 2026, and the date written is one day earlier, 9
    // December.
    EXPECT_EQ(value("CurReqDate"), rtl::dateToStr(ratestest::day(2026, 12, 9)));
    EXPECT_EQ(value("CurRecvDir"), StoredFolder(f.root(QStringLiteral("RATES"))));

    // INTEGR.EXE goes first; it gets the exchange file alone and works in its own folder.
    EXPECT_EQ(
        testsupport::fakeUpdaterStart(f.update()),
        (QStringList{QStringLiteral("DIR=") + QDir(f.update()).canonicalPath(), WorkDir + "RVKRENEW.INI"}));
}

TEST(AutoNew, WithoutIntegrTheCommandNamesMaintainAndAFailedStartSaysSo) {
    const struct {
        bool maintain;
        bool started;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        UpdateFolders f;
        if (c.maintain)
            testsupport::installFakeUpdater(f.update(QStringLiteral("MAINTAIN.EXE")));
        form_script::FormScript user;
        // One press for each box: OK accepts the first offer to try again, Отмена declines the
        // second, and the last OK closes the error message.
        if (!c.started)
            user.press(QStringLiteral("OK")).press(QStringLiteral("Отмена")).press(QStringLiteral("OK"));
        EXPECT_EQ(RunAutoUpdate(nullptr, QStringLiteral("TVR"), true), c.started) << c.maintain;
        const QStringList asked = user.texts();
        if (c.started) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
            // Entry 0 is the folder the program was started in, so entry 1 is its first argument.
            // With value() a missing entry gives an empty string and a failed check, not an access
            // outside the list.
            EXPECT_EQ(testsupport::fakeUpdaterStart(f.update()).value(1), WorkDir + "RVKRENEW.INI");
            continue;
        }
        // The start is offered again once (OK), then given up (Cancel).
        ASSERT_EQ(asked.size(), 3) << asked.join(u'|').toStdString();
        EXPECT_TRUE(asked[0].contains(StoredFolder(f.update()) + "MAINTAIN.EXE")) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Повторить?"))) << asked[0].toStdString();
        EXPECT_EQ(asked[1], asked[0]);
        EXPECT_EQ(asked[2], QStringLiteral("Возникли ошибки при запуске\rобновляющей программы."));
        // The exchange file is written before the start all the same.
        EXPECT_TRUE(QFile::exists(f.renewIni()));
    }
}

TEST(AutoNew, AMissingRateFolderIsResetToItsDefaultAndMade) {
    UpdateFolders f;
    // With a program that starts, the run succeeds, and the checks below concern the rate folder
    // alone.
    testsupport::installFakeUpdater(f.update(QStringLiteral("INTEGR.EXE")));
    TString* folder = Settings()->SetAutoUpdate->AutoValDir;
    folder->Value = StoredFolder(f.root(QStringLiteral("GONE")));
    ASSERT_TRUE(RunAutoUpdate(nullptr, QStringLiteral("TVR"), true));
    // The stored setting itself is changed, so the default also holds for later runs; the exchange
    // file checked at the end must name the same folder.
    EXPECT_EQ(folder->Value, folder->Default);
    EXPECT_EQ(folder->Value, WorkDir + QStringLiteral("VALUTES"));
    EXPECT_TRUE(QFileInfo(f.root(QStringLiteral("VALUTES"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.root(QStringLiteral("GONE"))));
    EXPECT_EQ(win::IniFile(StoredPath(f.renewIni()))
                  .readString(QStringLiteral("RVK"), QStringLiteral("CurRecvDir"), {}),
              folder->Default);
}

TEST(AutoNew, OkWithAListDroppedDownOnlyClosesTheList) {
    UpdateFolders f;
    TfrmAutoNew form;
    form_script::FormScript user;
    bool listClosed = false, stayed = false;
    user.act([&](QDialog&) {
        form.cbMinTo->showPopup();
        ASSERT_TRUE(form.cbMinTo->view()->isVisible());
        // The first click on OK is spent on closing the open list. Both results are noted before
        // Cancel, which is what really ends Execute, and with false.
        form.btnOK->click();
        listClosed = !form.cbMinTo->view()->isVisible();
        stayed = form.isVisible();
        form.btnCancel->click();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(QFile::exists(f.renewIni()));
}

}  // namespace
