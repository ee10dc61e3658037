// The designer window as scripts and users drive it: the design tool by its class and package, the
// settings it starts with, the menu functions by name, the tool bar, the pages and their tab strip, the
// properties and settings through the pop-up menu, and the styles.
#include "framework/designer/Fdesign.h"

#include "DesignerSupport.h"

#include "framework/ValueSupport.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/Fdocprp.h"
#include "framework/designer/PageTabs.h"
#include "framework/document/Uunibut.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Udetool.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates designer windows and works them through menu names, mouse clicks, typed keys and
// scripted dialogs, then compares the document, the preview and the widgets. The tool's package
// and class and the settings are read while a window is being created, so a test sets them before
// it declares the form. Page changes made through the form keep the index, the name edit and the
// tab strip in step; changes made directly in the document show after MultiChange or UpdateDoc.
// Dialog answers are queued before the menu item that opens the dialog is triggered.
class DesignWindow : public Designer {
  protected:
    // The editing tool of the test package.
    void UseRecordingTool() {
        qorDesignToolPackage = TEST_TOOL_PACKAGE;
        qorDesignToolClass = u"TRecordingTool"_s;
    }
    static void Click(TUniButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3)); }
};

TEST_F(DesignWindow, TheBaseToolBrowsesOneUnnamedPage) {
    TDesignForm form;
    EXPECT_EQ(form.windowTitle(), "Lumidex 1.2 - [Новый документ]");
    EXPECT_EQ(form.StatusPanel->text(), "Lumidex 1.2");
    EXPECT_EQ(form.Doc().GetCount(), 1);
    EXPECT_EQ(form.Doc().cmdDPN(0), "");
    EXPECT_EQ(form.Doc().cmdHDPS(), 0);
    EXPECT_STREQ(form.Tool().metaObject()->className(), "qor::TDesignTool");
    EXPECT_TRUE(form.Tool().Running());
    // The base tool is a browser, so the buttons for editing, locking and demonstration are hidden
    // and the view starts locked.
    for (TUniButton* b : {form.btnDesign, form.btnLock, form.btnDemo})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(form.Preview->Lock());
    EXPECT_TRUE(form.ScrDocs->isHidden());
    EXPECT_EQ(EHTTPForm, &form.HttpForm());
    EXPECT_EQ(form.SizePanel->toolTip(), "Размер страницы");
}

TEST_F(DesignWindow, APackageThatFailsFallsBackToTheBaseTool) {
    qorDesignToolPackage = path("missing.bpl");
    qorDesignToolClass = u"TRecordingTool"_s;
    TDesignForm form;
    // The fallback rewrites the global class name too, so windows created afterwards also ask for
    // the base tool. The failed package is not entered in the list.
    EXPECT_EQ(qorDesignToolClass, "TDesignTool");
    EXPECT_TRUE(form.Tool().IsBrowser());
    EXPECT_FALSE(DesignPackages.contains(rtl::ansiUpperCase(path("missing.bpl"))));
}

TEST_F(DesignWindow, AToolPackageIsLoadedOnceAndItsClassCreated) {
    UseRecordingTool();
    TDesignForm first;
    TDesignForm second;
    const QString key = rtl::ansiUpperCase(TEST_TOOL_PACKAGE);
    // The list is keyed by the upper-case package name. The second window finds the entry the
    // first one made, and the modules stay equal in number to the packages.
    EXPECT_EQ(DesignPackages.count(key), 1);
    EXPECT_EQ(DesignModules.size(), DesignPackages.size());
    EXPECT_STREQ(second.Tool().metaObject()->className(), "TRecordingTool");
    EXPECT_FALSE(second.btnDesign->isHidden());
    EXPECT_FALSE(second.btnDemo->isHidden());
}

TEST_F(DesignWindow, AClassThatIsNotRegisteredStopsTheCreation) {
    qorDesignToolClass = u"TNoSuchTool"_s;
    // Unlike a package that fails to load, an unknown class has no fallback: the exception leaves
    // the constructor and no window exists.
    EXPECT_THROW(TDesignForm form, rtl::Exception);
}

// Creation applies the settings; the service-field event then goes to the tool, while the window's own
// handler records the field's action when the view is locked and "@Service" when it is not.
TEST_F(DesignWindow, CreationAppliesTheSettings) {
    settings(
        "[Setup]\r\nResourcePath=C:\\Res\\\r\nZoom=200\r\nGridWidth=5\r\nBuffer=0\r\nAim=1\r\n"
        "CursorColor=255\r\nAutoRecalc=1\r\nRootPPD=http://docs/\r\n[ResourcePaths]\r\nD:\\More=\r\n"
        "[Printer]\r\nLeftMargin=38\r\n");
    UseRecordingTool();
    TDesignForm form;
    EXPECT_EQ(form.Preview->Printer->Zoom(), 200);
    EXPECT_EQ(form.Preview->GridWidth(), 5);
    // Buffer=0 still leaves room for one page, the smallest cache the window accepts from this
    // setting.
    EXPECT_EQ(form.Doc().CacheSize(), 1);
    EXPECT_TRUE(form.Preview->GetMarkAim());
    EXPECT_EQ(form.Preview->GetMarkPen().color, 255);
    EXPECT_TRUE(form.Preview->AutoRecalc);
    EXPECT_EQ(form.Preview->BaseLeftMargin, 38);
    // The path from Setup comes first and those of the ResourcePaths section follow. There the
    // path is the key itself, with nothing after the equals sign.
    EXPECT_EQ(ResourcePath(), (QStringList{"C:\\Res\\", "D:\\More"}));
    EXPECT_EQ(qorRootPPD, "http://docs/");
    EXPECT_EQ(form.SaveMode, 1);

    qor::TDoc& page = *form.Doc().GetPage();
    qor::TDocFld& fld = *page.GetDocFlds(page.cmdHCDF("Knob", -1));
    fld.CreateString("Action", "Press");
    // Raised as the preview would raise it. The tool counts the event, and the window records
    // nothing because its own handler is not the one attached.
    form.Preview->OnServiceFld(form.Preview, &page, &fld, 0);
    EXPECT_EQ(form.Tool().property("serviced").toInt(), 1);
    EXPECT_EQ(form.UserAction, "");

    form.ServiceFld(form.Preview, &page, &fld, 0);
    EXPECT_EQ(form.UserAction, "Press");
    EXPECT_EQ(form.ActionFld, "Knob");
    form.Preview->SetLock(false);
    form.ServiceFld(form.Preview, &page, &fld, 0);
    EXPECT_EQ(form.UserAction, "@Service");
    // Without a field there is no name to record, so the "Knob" left by the call before is
    // cleared.
    form.ServiceFld(form.Preview, &page, nullptr, -1);
    EXPECT_EQ(form.ActionFld, "");
}

TEST_F(DesignWindow, MenuFunctionsByName) {
    TDesignForm form;
    // The steps build on one another. Two additions to the single page give three pages with index
    // 2 current; the exchanges move the current page to 1 and back; deleting the last page falls
    // back to 1; a new document starts again at one page. Names are matched without regard to
    // case.
    const struct {
        const char* name;
        int pages, current;
    } steps[] = {
        {"AddPage", 2, 1}, {"addpage", 3, 2}, {"EXCHANGEPREV", 3, 1}, {"ExchangeNext", 3, 2},
        {"SubPage", 2, 1}, {"Recalc", 2, 1},  {"NewDoc", 1, 0},       {"PrintPage", 1, 0},
    };
    for (const auto& s : steps) {
        form.RunMenuItem(s.name);
        EXPECT_EQ(form.Doc().GetCount(), s.pages) << s.name;
        EXPECT_EQ(form.Doc().cmdHDPS(), s.current) << s.name;
    }
    // Showing and running take different sets of names: "Scroll" is accepted by SetMenuItem but
    // cannot be run. An unknown name raises an error that quotes it.
    EXPECT_EQ(messageOf([&] { form.RunMenuItem("Scroll"); }), "Неизвестный пункт меню \"Scroll\"");
    EXPECT_EQ(messageOf([&] { form.SetMenuItem("StructureSave", true); }),
              "Неизвестный пункт меню \"StructureSave\"");
    EXPECT_EQ(messageOf([&] { form.SetMenuItem("UpdateFile", true); }),
              "Неизвестный пункт меню \"UpdateFile\"");
}

TEST_F(DesignWindow, SetMenuItemShowsAndHides) {
    UseRecordingTool();
    TDesignForm form;
    // One name may govern a menu item and a tool bar button together, and both must follow it.
    const struct {
        const char* name;
        std::vector<QObject*> shown;  // widgets or menu items
    } items[] = {
        {"All", {form.ToolBar}},
        {"Menu", {form.btnPopup}},
        {"OpenDoc", {MenuItem(form, "Документ", "Открыть..."), form.btnOpen}},
        {"savedoc", {MenuItem(form, "Документ", "Сохранить..."), form.btnSave}},
        {"PrintDoc", {MenuItem(form, "Документ", "Печать..."), form.btnPrint}},
        {"PrinterSetUp", {MenuItem(form, "Документ", "Установка принтера..."), form.btnPrinterSetUp}},
        {"AddPage", {MenuItem(form, "Страница", "Добавить"), form.btnAddPage}},
        {"SubPage", {MenuItem(form, "Страница", "Удалить"), form.btnSubPage}},
        {"Settings", {MenuItem(form, "", "Настройки")}},
        {"Exit", {MenuItem(form, "", "Выход")}},
        {"NewDoc", {MenuItem(form, "Документ", "Новый")}},
        {"DocProperties", {MenuItem(form, "Документ", "Свойства...")}},
        {"PageProperties", {MenuItem(form, "Страница", "Свойства...")}},
        {"Recalc", {MenuItem(form, "Страница", "Пересчитать")}},
        {"ComboBox", {form.EDocName, form.ScrDocs}},
        {"Design", {form.btnDesign}},
        {"Lock", {form.btnLock}},
        {"Demo", {form.btnDemo}},
    };
    const auto visible = [](QObject* o) {
        if (auto* a = qobject_cast<QAction*>(o))
            return a->isVisible();
        // The window is not shown in this test, so isVisible would be false for its widgets
        // whatever their setting. isHidden tells whether the widget itself was hidden.
        return !static_cast<QWidget*>(o)->isHidden();
    };
    for (const auto& item : items) {
        // Hiding comes first, so that the second pass proves the item can be brought back.
        // "ComboBox" thereby shows the tab strip even with a single page.
        for (const bool on : {false, true}) {
            form.SetMenuItem(item.name, on);
            for (QObject* o : item.shown)
                EXPECT_EQ(visible(o), on) << item.name << " " << o->objectName().toStdString();
        }
    }
    // These names are accepted, yet the two buttons stay hidden.
    form.SetMenuItem("Prev", true);
    form.SetMenuItem("Next", true);
    EXPECT_TRUE(form.btnPrev->isHidden());
    EXPECT_TRUE(form.btnNext->isHidden());
    form.SetMenuItem("Scroll", false);
    form.SetMenuItem("Minimize", false);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    form.SetMenuItem("Maximize", true);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(DesignWindow, TheToolBarButtons) {
    UseRecordingTool();
    TDesignForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct State {
        bool toolEnabled, locked, designDown, lockDown;
    };
    // Each row starts from the state the row above left. The lock button is down when the view is
    // unlocked, so its state is the opposite of the lock; the design button is down while the tool
    // is enabled.
    const struct {
        TUniButton* button;
        State after;
    } clicks[] = {
        {form.btnDesign, {true, false, true, true}},  // the tool on unlocks the view
        {form.btnLock, {false, true, false, false}},  // locking ends the editing
        {form.btnLock, {false, false, false, true}},  // pressed: fields movable
        {form.btnDesign, {true, false, true, true}},  // the view stays unlocked
        {form.btnLock, {false, true, false, false}},
    };
    for (const auto& c : clicks) {
        Click(c.button);
        EXPECT_EQ(form.Tool().Enabled(), c.after.toolEnabled) << c.button->objectName().toStdString();
        EXPECT_EQ(form.Preview->Lock(), c.after.locked);
        EXPECT_EQ(form.btnDesign->Down(), c.after.designDown);
        EXPECT_EQ(form.btnLock->Down(), c.after.lockDown);
    }
    // The last click locked the view and so ended the editing, which hides the edit panel. Turning
    // the tool on again shows it.
    EXPECT_TRUE(form.EditPanel->isHidden());
    Click(form.btnDesign);
    EXPECT_FALSE(form.EditPanel->isHidden());
    Click(form.btnDemo);
    EXPECT_TRUE(form.Preview->DemoMode());
    Click(form.btnDemo);
    EXPECT_FALSE(form.Preview->DemoMode());

    form.PageAdd();
    EXPECT_FALSE(form.ScrDocs->isHidden());
    // The second page brings out the tab strip and presses its button. From then on the button
    // hides and shows the strip while the number of pages stays the same.
    EXPECT_TRUE(form.btnSelPage->Down());
    Click(form.btnSelPage);
    EXPECT_TRUE(form.ScrDocs->isHidden());
    Click(form.btnSelPage);
    EXPECT_FALSE(form.ScrDocs->isHidden());
}

TEST_F(DesignWindow, PagesAddDeleteAndExchange) {
    TDesignForm form;
    form.PageAdd();
    form.PageAdd();
    // A new page is named by its number counted from 1, so the second is "Страница2"; the first
    // page keeps its empty name.
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"", "Страница2", "Страница3"}));
    EXPECT_EQ(form.Doc().cmdHDPS(), 2);
    // Users see numbers from 1 while the document counts from 0: index 2 is page 3 of 3.
    EXPECT_EQ(form.ScrDocs->toolTip(), "Страница 3 из 3");
    EXPECT_EQ(form.EDocName->text(), "Страница3");
    // The two pages change places and the moved page stays current, so the index goes from 2 to 1.
    form.ExchangePrev();
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"", "Страница3", "Страница2"}));
    EXPECT_EQ(form.Doc().cmdHDPS(), 1);
    form.ExchangeNext();
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"", "Страница2", "Страница3"}));
    EXPECT_EQ(form.Doc().cmdHDPS(), 2);
    form.ExchangeNext();  // the last page has no next one
    EXPECT_EQ(form.Doc().cmdHDPS(), 2);
    form.SelectDoc(1);
    EXPECT_EQ(form.ScrDocs->toolTip(), "Страница 2 из 3");
    form.PageSub();  // the same index
    EXPECT_EQ(form.Doc().PageNames(), (QStringList{"", "Страница3"}));
    EXPECT_EQ(form.Doc().cmdHDPS(), 1);
    form.PageSub();  // the last page: the one before
    EXPECT_EQ(form.Doc().PageNames(), QStringList{""});
    EXPECT_EQ(form.Doc().cmdHDPS(), 0);
    // A document keeps at least one page here, so with one left there is nothing to delete or to
    // select.
    EXPECT_FALSE(form.btnSubPage->isEnabled());
    EXPECT_FALSE(form.btnSelPage->isEnabled());
}

TEST_F(DesignWindow, TheNameEditRenamesUnlessAnotherPageHasTheName) {
    TDesignForm form;
    form.PageAdd();
    form.SelectDoc(0);
    Type(form.EDocName, "Титул");
    EXPECT_EQ(form.Doc().cmdDPN(0), "Титул");
    EXPECT_EQ(form.ScrDocs->tabText(0), "Титул");
    form.EDocName->clear();
    Type(form.EDocName, "страница2");  // another page's name in another case
    // The page is renamed at every key. After eight letters the name is "страница"; the final "2"
    // would make it equal to the other page's name, so that key is refused and the shorter name
    // stays.
    EXPECT_EQ(form.Doc().cmdDPN(0), "страница");
    // With no current page the edit is emptied, and what is then typed is dropped because there is
    // no page to rename.
    form.Doc().cmdHSDP(-1);
    form.UpdateDoc();
    EXPECT_EQ(form.EDocName->text(), "");
    Type(form.EDocName, "X");
    EXPECT_EQ(form.EDocName->text(), "");
}

TEST_F(DesignWindow, TheTabStripFollowsThePagesAndHiddenPages) {
    TDesignForm form;
    EXPECT_TRUE(form.ScrDocs->isHidden());
    form.PageAdd();
    EXPECT_FALSE(form.ScrDocs->isHidden());
    // A page without a name is shown by its number, the index plus one: index 0 gives "№1" and
    // index 4 gives "№5".
    EXPECT_EQ(form.ScrDocs->tabText(0), "№1");
    EXPECT_EQ(TPageTabs::TabCaption(QString(), 4), "№5");
    qor::TDocFld& settings =
        *form.Doc().DefaultDoc().GetDocFlds(form.Doc().DefaultDoc().cmdHCDF("Settings", -1));
    settings.CreateInteger("HiddenPages", 1);
    // The setting was written straight into the document, so the window has to be told before the
    // strip and its button follow.
    form.MultiChange();
    EXPECT_TRUE(form.ScrDocs->isHidden());
    EXPECT_FALSE(form.btnSelPage->Down());
    settings.CreateInteger("HiddenPages", 0);
    form.MultiChange();
    EXPECT_FALSE(form.ScrDocs->isHidden());
    EXPECT_TRUE(form.btnSelPage->Down());
    form.PageSub();
    EXPECT_TRUE(form.ScrDocs->isHidden());

    // The current tab white on grey.
    form.PageAdd();
    // The window is not shown, so the strip is given its preferred size by hand before it is drawn
    // and its tabs are measured.
    form.ScrDocs->resize(form.ScrDocs->sizeHint());
    const QImage strip = Rendered(*form.ScrDocs);
    // The page just added is the current one, hence the second tab. The colour is read two pixels
    // inside its corner.
    const QRect current = form.ScrDocs->tabRect(1);
    EXPECT_EQ(strip.pixel(current.left() + 2, current.top() + 2), qRgb(0xA0, 0xA0, 0xA0));
    EXPECT_NE(strip.pixel(form.ScrDocs->tabRect(0).left() + 2, 2), qRgb(0xA0, 0xA0, 0xA0));
}

TEST_F(DesignWindow, TheCaptionAndThePageSize) {
    const QString file = document("C/Res/Form.ppd", {"A", "B"});
    TDesignForm form;
    // The default virtual sheet of 1024 by 1024 pixels.
    EXPECT_EQ(form.SizePanel->text(), "27,27");
    form.cmdLoad(file);
    EXPECT_EQ(form.windowTitle(), "Lumidex 1.2 - [" + file + "]");
    EXPECT_EQ(form.Doc().GetCount(), 2);
    form.cmdClear();
    EXPECT_EQ(form.windowTitle(), "Lumidex 1.2 - [Новый документ]");
}

// "Свойства..." of the document and of the page edit a copy; Cancel changes nothing.
TEST_F(DesignWindow, PropertiesThroughThePopUpMenu) {
    TDesignForm form;
    form.PageAdd();
    form_script::FormScript user;
    // The answers are used in the order the menu items open the dialogs. The second dialog takes
    // two steps: one fills in a field and leaves it open, the next presses Cancel.
    user.act([](QDialog& d) {
            auto& properties = static_cast<TDocPrpForm&>(d);
            EXPECT_EQ(properties.windowTitle(), "Свойства документа");
            properties.ChkHiddenPages->setChecked(true);
            properties.Apply();
        })
        .act([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Свойства страницы \"Страница2\" №2");
            static_cast<TDocPrpForm&>(d).EPublisher->setText("P");
        })
        .press("Отмена")
        .act([](QDialog& d) {
            static_cast<TDocPrpForm&>(d).CBPaperSize->setCurrentIndex(4);
            static_cast<TDocPrpForm&>(d).Apply();
        });
    MenuItem(form, "Документ", "Свойства...")->trigger();
    // The document's properties are kept in the "Settings" field of its default page, a page's own
    // in a field of the same name on that page.
    EXPECT_EQ(form.Doc().DefaultDoc().GetDocFld("Settings")->GetInteger("HiddenPages", -1), 1);
    MenuItem(form, "Страница", "Свойства...")->trigger();
    // Cancel leaves no trace: the page does not even get an empty "Settings" field.
    EXPECT_EQ(form.Doc().GetPage()->GetDocFld("Settings"), nullptr);
    MenuItem(form, "Страница", "Свойства...")->trigger();
    EXPECT_EQ(form.Doc().GetPage()->GetDocFld("Settings")->GetInteger("PaperSize", -1), 4);
    // Nothing left in the script means that the three menu items opened their dialogs and used up
    // the answers.
    EXPECT_EQ(user.pending(), 0u);
}

// "Настройки" shows the settings file's name and applies the window after OK.
TEST_F(DesignWindow, SettingsThroughThePopUpMenu) {
    TDesignForm form;
    form_script::FormScript user;
    user.act([](QDialog& d) {
            auto& setup = static_cast<TSetupForm&>(d);
            EXPECT_EQ(setup.windowTitle(), "Настройки lumidex.ini");
            setup.SEBuffer->setValue(4);
            setup.SEZoom->setValue(50);
            // The edit holds one folder per line, and each line becomes an entry of the resource
            // path, in the same order.
            setup.MResourcePath->setPlainText("C:\\Res\\\nD:\\Pics");
            setup.ERootPPD->setText("http://server/ppd/");
            setup.ChkVirtualMode->setChecked(false);
            setup.Apply();
        })
        .act([](QDialog& d) {
            static_cast<TSetupForm&>(d).SEBuffer->setValue(9);
            d.reject();
        });
    MenuItem(form, "", "Настройки")->trigger();
    EXPECT_EQ(form.Doc().CacheSize(), 4);
    EXPECT_EQ(form.Preview->Printer->Zoom(), 50);
    EXPECT_EQ(ResourcePath(), (QStringList{"C:\\Res\\", "D:\\Pics"}));
    EXPECT_EQ(qorRootPPD, "http://server/ppd/");
    EXPECT_FALSE(form.Preview->VirtualMode);
    form.RunMenuItem("Settings");
    // The second dialog was set to 9 and then rejected, so the 4 applied by the first one still
    // holds.
    EXPECT_EQ(form.Doc().CacheSize(), 4);
}

TEST_F(DesignWindow, StylesAreOpenedAndSaved) {
    qor::TStyleLibrary styles;
    qor::TDocFld look;
    look.CreateInteger("Font", 1);
    look.CreateString("FontName", "Arial");
    styles.AddTextStyle("Заголовок", look);
    styles.SaveToFile(path("in.pps"));
    TDesignForm form;
    form_script::FormScript user;
    // The second name has no extension. Saving adds it, which is why the file is read back as
    // "out.pps".
    user.act(choosingFile(path("in.pps"))).act(choosingFile(path("out")));
    MenuItem(form, "Стили", "Открыть...")->trigger();
    ASSERT_EQ(form.StyleLibrary().TextStyles.size(), 1u);
    EXPECT_EQ(form.StyleLibrary().TextStyles[0].first, "Заголовок");
    MenuItem(form, "Стили", "Сохранить...")->trigger();
    // A separate library reads the file, so the style found there comes from the disk and not from
    // the window's memory.
    qor::TStyleLibrary back;
    back.LoadFromFile(path("out.pps"));
    EXPECT_NE(back.GetTextStyle("Заголовок"), nullptr);
}

// The page the view shows may be freed by the document's page cache; the view takes it again.
TEST_F(DesignWindow, AFreedPageIsTakenAgain) {
    TDesignForm form;
    form.Doc().SetCacheSize(1);
    form.PageAdd();
    form.SelectDoc(0);
    // The cache holds one page, so fetching page 1 frees page 0, which the view is showing. The
    // view's pointer becomes null instead of pointing at the freed page.
    form.Doc().GetDocs(1);
    EXPECT_EQ(form.Preview->Doc(), nullptr);
    // Drawing the preview fetches the current page again, and the tool is given the same page as
    // the view. Code that keeps a page pointer across a fetch must expect the same loss.
    form.Preview->Printer->Preview();
    EXPECT_EQ(form.Preview->Doc(), form.Doc().GetPage());
    EXPECT_EQ(form.Tool().Doc(), form.Preview->Doc());
}

}  // namespace
