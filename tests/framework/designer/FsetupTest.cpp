// The settings window over its two files in the test's Windows folder: the defaults, every key written by
// "Применить" and read back, the resource folders, the units of the margins, cancelling and write errors,
// and the "Курсор" sample.
#include "framework/designer/Fsetup.h"

#include "DesignerSupport.h"

#include "framework/designer/DesignerControls.h"
#include "framework/tools/Uhandy.h"
#include "framework/values/ModuleInfo.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

class Settings : public DesignerFolders {};

// These values are what the readers fall back on when a key is absent. The module path falls back
// on the running program's own folder, with a closing slash, and the resource folders on a list of
// one.
TEST_F(Settings, WithNoFilesEveryKeyReadsItsDefault) {
    TSetupForm form;
    EXPECT_EQ(form.windowTitle(), "Настройки");
    EXPECT_EQ(form.GetGridWidth(), 8);
    EXPECT_EQ(form.GetGridHeight(), 8);
    EXPECT_EQ(form.GetZoom(), 100);
    EXPECT_EQ(form.GetBuffer(), 10);
    EXPECT_EQ(form.GetLeftMargin(), 0);
    EXPECT_EQ(form.GetTopMargin(), 0);
    EXPECT_EQ(form.GetRightMargin(), 0);
    EXPECT_EQ(form.GetBottomMargin(), 0);
    EXPECT_EQ(form.GetSaveMode(), 1);
    EXPECT_EQ(form.BCursorColor->Color(), 0x500000);
    EXPECT_EQ(form.BCursorBrushColor->Color(), 0xF0FFFF);
    EXPECT_FALSE(form.ChkAim->isChecked());
    EXPECT_FALSE(form.GetAutoRecalc());
    EXPECT_TRUE(form.GetVirtualMode());
    EXPECT_EQ(form.GetVirtualWidth(), 1024);
    EXPECT_EQ(form.GetVirtualHeight(), 1024);
    EXPECT_EQ(form.GetModulePath(), QFileInfo(qor::executablePath()).path() + u'/');
    EXPECT_EQ(form.GetRootPPD(), "");
    EXPECT_EQ(form.GetResourcePath(), QStringList{"C:\\Program Files"});
}

TEST_F(Settings, TheBoundsOfTheEdits) {
    TSetupForm form;
    EXPECT_EQ(form.SEZoom->minimum(), 1);
    EXPECT_EQ(form.SEZoom->maximum(), 500);
    EXPECT_EQ(form.SEZoom->singleStep(), 50);
    EXPECT_EQ(form.SEBuffer->minimum(), 1);
    // The four margin edits share their bounds, step and format. They hold centimetres with two
    // decimals, while the getters and the files hold whole pixels.
    for (THandy* margin : {form.HLeftMargin, form.HTopMargin, form.HRightMargin, form.HBottomMargin}) {
        EXPECT_EQ(margin->MinNumber(), -1000);
        EXPECT_EQ(margin->MaxNumber(), 1000);
        EXPECT_EQ(margin->Increment, 0.1);
        EXPECT_EQ(margin->DisplayFormat(), "%.2f");
    }
}

// A page cache below one page reads as one; a value that is no number reads as the default.
TEST_F(Settings, StoredValuesOutsideTheirBoundsOrNoNumbers) {
    // One key for each way a stored value can be unusable: 0 is raised to the buffer's minimum of
    // 1, 900 is lowered to the zoom's maximum of 500, and "wide" gives the default of 8.
    settings("[Setup]\r\nBuffer=0\r\nZoom=900\r\nGridWidth=wide\r\n");
    TSetupForm form;
    EXPECT_EQ(form.GetBuffer(), 1);
    EXPECT_EQ(form.GetZoom(), 500);
    EXPECT_EQ(form.GetGridWidth(), 8);
}

// Every key set to something other than its default, written by "Применить" and read by a new window;
// the files hold margins in pixels and Booleans as 0 and 1, and the two bare names are one file here as
// they are on Windows.
TEST_F(Settings, EveryKeyWrittenByApplyIsReadBackByANewWindow) {
    {
        // This window lives only inside the block, so what the second window shows further down
        // can have come only through the files.
        TSetupForm form;
        form.SEGridWidth->setValue(5);
        form.SEGridHeight->setValue(6);
        form.SEZoom->setValue(150);
        form.SEBuffer->setValue(3);
        // At 96 pixels to 2.54 cm, rounded to the nearest pixel, 1 cm is 37.8 and becomes 38, 2 cm
        // is 75.6 and becomes 76, -0.5 cm is -18.9 and becomes -19, and 2.54 cm is exactly 96. A
        // negative margin keeps its sign.
        form.HLeftMargin->SetNumber(1);
        form.HTopMargin->SetNumber(2);
        form.HRightMargin->SetNumber(-0.5);
        form.HBottomMargin->SetNumber(2.54);
        form.rgSaveMode->SetItemIndex(2);
        // Colours are stored as decimal numbers: 0x102030 is written as 1056816 and 0x405060 as
        // 4214880.
        form.BCursorColor->SetColor(0x102030);
        form.BCursorBrushColor->SetColor(0x405060);
        form.ChkAim->setChecked(true);
        form.ChkAutoRecalc->setChecked(true);
        form.ChkVirtualMode->setChecked(false);
        form.HVirtualWidth->SetInteger(800);
        form.HVirtualHeight->SetInteger(600);
        form.EModulePath->setText("C:\\Modules\\");
        form.ERootPPD->setText("http://docs.example/ppd/");
        // The line break at the end must not make a third, empty folder: the new window below
        // reads back exactly two.
        form.MResourcePath->setPlainText("C:\\Res\nD:\\More\\\n");
        vcl::ScriptedDialogs user;
        // The press has to be queued before Execute, which runs the dialog until a button closes
        // it.
        user.press("Применить");
        ASSERT_TRUE(form.Execute());
    }
    // The texts expected in the file, key by key. Margins sit in a section of their own, and the
    // second resource folder is itself the name of a key whose value is empty.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } written[] = {
        {"Setup", "GridWidth", "5"},
        {"Setup", "GridHeight", "6"},
        {"Setup", "Zoom", "150"},
        {"Setup", "Buffer", "3"},
        {"Printer", "LeftMargin", "38"},
        {"Printer", "TopMargin", "76"},
        {"Printer", "RightMargin", "-19"},
        {"Printer", "BottomMargin", "96"},
        {"Setup", "SaveMode", "2"},
        {"Setup", "CursorColor", "1056816"},
        {"Setup", "CursorBrushColor", "4214880"},
        {"Setup", "Aim", "1"},
        {"Setup", "AutoRecalc", "1"},
        {"Setup", "VirtualMode", "0"},
        {"Setup", "VirtualWidth", "800"},
        {"Setup", "VirtualHeight", "600"},
        {"Setup", "ModulePath", "C:\\Modules\\"},
        {"Setup", "RootPPD", "http://docs.example/ppd/"},
        {"Setup", "ResourcePath", "C:\\Res"},
        {"ResourcePaths", "D:\\More\\", ""},
    };
    // The values are compared as text, so the form in which a number or a Boolean is written
    // counts too. The section and key are added to a failure, since the loop's line alone would
    // not tell which entry differed.
    for (const auto& w : written)
        EXPECT_EQ(stored("lumidex.ini", w.section, w.key), w.value) << w.section << " " << w.key;
    // QDir matches name filters without regard to case unless told otherwise, so a second file
    // differing only in case would appear in this list and fail the check.
    EXPECT_EQ(QDir(win::windowsFolder()).entryList({"lumidex.ini"}, QDir::Files), QStringList{"LUMIDEX.INI"});

    TSetupForm again;
    EXPECT_EQ(again.GetGridWidth(), 5);
    EXPECT_EQ(again.GetGridHeight(), 6);
    EXPECT_EQ(again.GetZoom(), 150);
    EXPECT_EQ(again.GetBuffer(), 3);
    // The getter answers the stored pixels, not the 1 cm that was entered; the other three margins
    // do the same.
    EXPECT_EQ(again.GetLeftMargin(), 38);
    EXPECT_EQ(again.GetTopMargin(), 76);
    EXPECT_EQ(again.GetRightMargin(), -19);
    EXPECT_EQ(again.GetBottomMargin(), 96);
    EXPECT_EQ(again.GetSaveMode(), 2);
    EXPECT_EQ(again.BCursorColor->Color(), 0x102030);
    EXPECT_EQ(again.BCursorBrushColor->Color(), 0x405060);
    EXPECT_TRUE(again.ChkAim->isChecked());
    EXPECT_TRUE(again.GetAutoRecalc());
    EXPECT_FALSE(again.GetVirtualMode());
    EXPECT_EQ(again.GetVirtualWidth(), 800);
    EXPECT_EQ(again.GetVirtualHeight(), 600);
    EXPECT_EQ(again.GetModulePath(), "C:\\Modules\\");
    EXPECT_EQ(again.GetRootPPD(), "http://docs.example/ppd/");
    EXPECT_EQ(again.GetResourcePath(), (QStringList{"C:\\Res", "D:\\More\\"}));
}

// A settings file of the host's, by its full path, beside the folders' file in the Windows folder.
TEST_F(Settings, AHostsSettingsFileByItsFullPath) {
    // The name is set before the window is made, since the form works with the file that this
    // global names.
    LumidexSetupFileName = path("own/designer.ini");
    QDir().mkpath(path("own"));
    {
        TSetupForm form;
        form.SEZoom->setValue(200);
        form.SaveToIni();
    }
    EXPECT_EQ(win::IniFile(path("own/designer.ini")).value("Setup", "Zoom"), "200");
    // The two files divide the keys: the zoom goes to the host's file and leaves no trace in the
    // Windows folder, while the resource folders are still written there, even when the list is
    // the untouched default.
    EXPECT_EQ(stored("LUMIDEX.INI", "Setup", "Zoom"), "<none>");
    EXPECT_EQ(stored("LUMIDEX.INI", "Setup", "ResourcePath"), "C:\\Program Files");
}

// A margin typed as 1.00 cm becomes 38 pixels, which shows back as 1.01; the edit being typed counts.
TEST_F(Settings, TypedMarginsAreStoredAsPixels) {
    TSetupForm form;
    form.show();
    QLineEdit* edit = form.HLeftMargin->findChild<QLineEdit*>();
    // With the old text selected, the typed characters replace it instead of joining it.
    edit->selectAll();
    // The decimal separator comes from the current format settings, so the typed number is valid
    // whichever character they use.
    QTest::keyClicks(edit, u"1"_s + rtl::formatSettings().decimalSeparator + u"00"_s);
    form.SEGridWidth->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(form.SEGridWidth->findChild<QLineEdit*>(), "12");
    // Apply is called straight after the last key, with no step that would finish the grid width's
    // edit first. The 12 must still be stored.
    form.Apply();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("lumidex.ini", "Printer", "LeftMargin"), "38");
    EXPECT_EQ(stored("lumidex.ini", "Setup", "GridWidth"), "12");
    TSetupForm again;
    // Whole pixels lose a little of the typed value: 38 * 2.54 / 96 is 1.0054, which two decimals
    // show as 1.01.
    EXPECT_NEAR(again.HLeftMargin->Number(), 1.0054, 0.0001);
    EXPECT_EQ(again.HLeftMargin->findChild<QLineEdit*>()->text(),
              u"1"_s + rtl::formatSettings().decimalSeparator + u"01"_s);
}

// The list is split on saving and joined on reading: its first folder is the value of
// ResourcePath, and the others are the key names of the ResourcePaths section, in their order.
TEST_F(Settings, ResourceFoldersGoToTheFirstKeyAndTheSectionsKeys) {
    settings("[Setup]\r\nResourcePath=C:\\Old\r\n[ResourcePaths]\r\nD:\\Gone=\r\n");
    {
        TSetupForm form;
        EXPECT_EQ(form.GetResourcePath(), (QStringList{"C:\\Old", "D:\\Gone"}));
        form.MResourcePath->setPlainText("C:\\A\nC:\\B\nD:\\C");
        form.SaveToIni();
    }
    EXPECT_EQ(stored("LUMIDEX.INI", "Setup", "ResourcePath"), "C:\\A");
    // D:\Gone is no longer among the keys, so a save replaces the section's contents and does not
    // merge the new folders into the old ones.
    EXPECT_EQ(win::IniFile("LUMIDEX.INI").keys("ResourcePaths"), (QStringList{"C:\\B", "D:\\C"}));
    EXPECT_EQ(stored("LUMIDEX.INI", "ResourcePaths", "C:\\B"), "");
    {
        TSetupForm form;
        form.MResourcePath->clear();
        form.SaveToIni();
    }
    // Saving an empty list keeps the key with an empty value and the section without keys; neither
    // is removed from the file.
    EXPECT_EQ(stored("LUMIDEX.INI", "Setup", "ResourcePath"), "");
    EXPECT_TRUE(win::IniFile("LUMIDEX.INI").sectionExists("ResourcePaths"));
    EXPECT_TRUE(win::IniFile("LUMIDEX.INI").keys("ResourcePaths").isEmpty());
}

TEST_F(Settings, AddAppendsAChosenFolder) {
    settings("[Setup]\r\nResourcePath=C:\\Res\r\n");
    // The folder is made under the test's own D, which is where the typed D:\Pictures leads.
    QDir().mkpath(path("D/Pictures"));
    TSetupForm form;
    vcl::ScriptedDialogs user;
    user.type("D:\\Pictures");
    form.btnAdd->click();
    // The chosen folder goes after the one already listed, and nothing has to be saved for the
    // getter to see it.
    EXPECT_EQ(form.GetResourcePath(), (QStringList{"C:\\Res", "D:\\Pictures"}));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].sort, "SelectDir");
}

// Both a number and the folder list are edited before the cancel, so that neither kind of edit can
// slip into the files.
TEST_F(Settings, AfterCancelANewWindowShowsTheStoredValues) {
    {
        TSetupForm form;
        form.SEZoom->setValue(300);
        form.MResourcePath->setPlainText("C:\\Typed");
        vcl::ScriptedDialogs user;
        user.press("Отмена");
        EXPECT_FALSE(form.Execute());
    }
    TSetupForm again;
    EXPECT_EQ(again.GetZoom(), 100);
    EXPECT_EQ(again.GetResourcePath(), QStringList{"C:\\Program Files"});
    // No file has appeared at all, so neither opening the window nor cancelling it writes the
    // defaults out.
    EXPECT_FALSE(QFileInfo(win::IniFile("lumidex.ini").path()).exists());
}

TEST_F(Settings, AWriteErrorReachesTheCallerAndTheWindowStaysOpen) {
    // A folder standing under the settings file's name makes the write fail.
    QDir().mkpath(win::windowsFolder() + "/LUMIDEX.INI");
    TSetupForm form;
    // The exception passes through Apply before the dialog is accepted, so the user's edits are
    // still in an open window.
    EXPECT_THROW(form.Apply(), win::IniError);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(Settings, TheCursorSampleShowsTheFillTheOutlineAndTheAim) {
    TSetupForm form;
    // The pixel positions below rest on this size: the box runs from 0, 0 to 79, 59.
    form.PBCursor->setFixedSize(80, 60);
    {
        vcl::ScriptedDialogs user;
        // Three answers for three clicks: red for the outline, green that is cancelled, then
        // yellow for the fill. The cancelled dialog still counts as asked, hence three questions.
        user.type("#ff0000").type("#00ff00", "Отмена").type("#ffff00");
        form.BCursorColor->click();
        form.BCursorBrushColor->click();
        form.BCursorBrushColor->click();
        ASSERT_EQ(user.asked().size(), 3u);
        EXPECT_EQ(user.asked()[1].sort, "color");
    }
    const QRgb red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0), black = qRgb(0, 0, 0);
    for (const bool aim : {false, true}) {
        form.ChkAim->setChecked(aim);
        const QImage image = Rendered(*form.PBCursor);
        // The box has a black border. The red outline lies 10 pixels in from each side, so its
        // corners are at 10, 10 and at 69, 49, and yellow fills the box both outside it and within
        // it.
        EXPECT_EQ(image.pixel(0, 0), black);
        EXPECT_EQ(image.pixel(79, 59), black);
        EXPECT_EQ(image.pixel(5, 5), yellow);
        EXPECT_EQ(image.pixel(10, 10), red);
        EXPECT_EQ(image.pixel(69, 49), red);
        EXPECT_EQ(image.pixel(40, 30), yellow);
        // The aim runs on from the outline's edges to the box's.
        EXPECT_EQ(image.pixel(10, 4), aim ? red : yellow);
        // This point is on the line of the outline's bottom edge, to the right of its corner at
        // 69. Without the aim it is plain fill.
        EXPECT_EQ(image.pixel(75, 49), aim ? red : yellow);
    }
}

}  // namespace
