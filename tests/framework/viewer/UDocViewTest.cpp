// The viewer window on a program folder of its own: creation and the embedded designer, opening a base
// from the side bar (tabs, master, status, sort controls, the blank, the progress), what guards and
// failures leave, tabs and the master choice, the panel layouts and orientations, the title view modes,
// the pop-up of the bases, the start-up scripts and reopening, and the menus' own commands.
#include "WindowSupport.h"

#include "framework/dbmanager/FAddAlias.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/designer/Fdesign.h"
#include "framework/designer/Fsetup.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/render/page/Uprv.h"
#include "framework/scripthost/Ujx7app.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/ImageList.h"

#include "support/FormScript.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

using namespace Qt::Literals::StringLiterals;
using viewertest::TViewerTestManager;

namespace {

using Viewer = viewertest::ViewerWindow;

// Drives a real viewer window through its widgets and actions, then compares what it shows with
// the linked queries, the centre's stored settings and the files in the test's folder. Tests put
// profiles, base settings and scripts on disk before the step that reads them: creation for
// start-up settings, selection for a base's own. Selecting a base makes a manager and a set of
// queries; tabs, combo, grids, blank and status bar then follow that set's master and detail. The
// test manager's static counters and hooks show work the window does not, and answers to message
// boxes are queued before the step that asks.
TEST_F(Viewer, CreationEmbedsTheDesignerHidden) {
    TDocViewForm& v = Window();
    EXPECT_EQ(v.windowTitle(), u"Corvanta DB Viewer"_s);
    EXPECT_EQ(LumidexSetupFileName, Folder() + u"qOrView.qor"_s);
    EXPECT_TRUE(qorDesignToolPackage.isEmpty());
    EXPECT_EQ(qorDesignToolClass, u"TDesignTool"_s);
    TDesignForm& d = *v.Designer();
    // The designer is a form class used here as a child: the panel is its parent, it is no
    // top-level window, and it has no frame or tool bar of its own.
    EXPECT_EQ(d.parentWidget(), v.DocPanel);
    EXPECT_FALSE(d.isWindow());
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.Preview->palette().color(QPalette::Window), QColor(0xB0, 0xB0, 0xB0));
    EXPECT_TRUE(d.ToolBar->isHidden());
    EXPECT_TRUE(d.isHidden());
    EXPECT_EQ(Banks(), (QStringList{u"Base1"_s, u"Base2"_s, u"Bad"_s}));
    EXPECT_FALSE(v.DocBanksBar->isHidden());
    EXPECT_TRUE(v.DocBanksBtn->isChecked());
    // Creation alone opens no base, so there is no manager yet and the designer stays hidden until
    // a query with a document is shown.
    EXPECT_EQ(v.Manager(), nullptr);
    EXPECT_TRUE(v.ExportToXML->isVisible() == false);
}

// Checks everything one selection must bring into step: the tabs, the combo, the master's data
// source, the three status panels, the sort controls and the blank. Closing must then save the
// grid's view and let the manager go.
TEST_F(Viewer, SelectingABaseOpensItAndClosingFreesIt) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    EXPECT_EQ(Tabs(), (QStringList{u"Декларации"_s, u"Товары"_s, u"Строки"_s}));
    EXPECT_EQ(v.tsAliases->tabToolTip(1), u"Товары декларации"_s);
    EXPECT_EQ(v.AliasesCombo->count(), 3);
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"DECL"_s);
    // The first tab belongs to the master itself, and a master is not its own detail, so no detail
    // is set after opening.
    EXPECT_EQ(v.Queryes()->DetailQuery, nullptr);
    EXPECT_EQ(v.MasterSource->dataset(), v.Queryes()->MasterQuery->GetDataSet());
    EXPECT_EQ(v.StatusText(0), u"Base1"_s);
    EXPECT_EQ(v.StatusText(1), u"Количество записей "_s + QString::number(v.Queryes()->MasterQuery->Count()));
    EXPECT_EQ(v.StatusText(2), u"Все декларации"_s);
    EXPECT_EQ(v.Center().GetCurrentAlias(), u"Base1"_s);
    EXPECT_FALSE(v.SortControl->isHidden());
    ASSERT_EQ(v.SortCombo->count(), 1);
    EXPECT_EQ(v.SortCombo->itemText(0), u"По примечанию"_s);
    EXPECT_FALSE(v.Designer()->isHidden());
    // The blank shows the master's current record: its FNUM field has to carry the same number
    // that MasterNum() gives.
    EXPECT_EQ(viewertest::Shown(*v.Designer()), QStringList{u": FNUM="_s + MasterNum()});
    EXPECT_EQ(v.ProgressIt->format(), u"Подготовка базы документов"_s);
    EXPECT_EQ(v.ProgressIt->maximum(), 3);
    EXPECT_EQ(v.ProgressIt->value(), 3);
    // The window and the side bar must accept input again once opening is over; a lock left behind
    // would make the viewer unusable although the base is open.
    EXPECT_TRUE(v.isEnabled());
    EXPECT_TRUE(v.DocBanksBar->isEnabled());

    // The page view's hints reach the status bar: the field's, else the tab query's.
    v.Designer()->Preview->OnHintFld(nullptr, u"Подсказка поля"_s);
    EXPECT_EQ(v.StatusText(2), u"Подсказка поля"_s);
    v.Designer()->Preview->OnHintFld(nullptr, QString());
    EXPECT_EQ(v.StatusText(2), u"Все декларации"_s);

    Close();
    // Closing writes the master grid's view under its query's name. The path contains a backslash,
    // so it is checked through dbpaths rather than QFile.
    EXPECT_TRUE(dbpaths::fileExists(Folder() + u"\\MasterDECL.ini"_s));
    EXPECT_EQ(TViewerTestManager::Alive, 0);
}

// Each button has its own switch in a different place: showselkeybtn in the profile's root section
// hides the key filter button, TblSch in the base's settings hides the search type button. With
// neither key both are shown.
TEST_F(Viewer, TheButtonsAsTheBaseAndItsManagerSay) {
    const struct {
        const char* rootKeys;
        const char* eddKeys;
        bool keyFilterButton, searchTypeButton;
    } cases[] = {
        {"", "", true, true},
        {"showselkeybtn=0\n", "", false, true},
        {"", "TblSch=0\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rootKeys + std::string(c.eddKeys));
        // Both files are rewritten before the window is made, and the window is closed at the end
        // of the pass, so a row does not see the previous row's settings.
        DocProfile(Profile({}, {}, QString::fromLatin1(c.rootKeys)));
        Edd(u"Base1"_s, QString::fromLatin1(c.eddKeys));
        TDocViewForm& v = Window();
        Select(u"Base1"_s);
        ASSERT_NE(v.Queryes(), nullptr);
        EXPECT_EQ(v.KeyFilterLBtn->isVisible(), c.keyFilterButton);
        EXPECT_EQ(v.CngSearchTypeBtn->isVisible(), c.searchTypeButton);
        Close();
    }
}

// StartQuery is matched without regard to case: "rows" finds ROWS, the third query, so the tabs
// and the combo both stand at index 2 instead of the first query.
TEST_F(Viewer, StartQueryNamesTheMaster) {
    DocProfile(Profile({}, u"StartQuery=rows\n"_s));
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"ROWS"_s);
    EXPECT_EQ(v.tsAliases->currentIndex(), 2);
    EXPECT_EQ(v.AliasesCombo->currentIndex(), 2);
    EXPECT_TRUE(v.SortControl->isHidden());  // ROWS has no sort orders
}

// Only a picture file that is there goes into the images; tabs and combo items take the image at their
// query's place.
TEST_F(Viewer, QueryPicturesOnTabsAndComboItems) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.setPixel(0, 15, qRgb(255, 0, 255));  // the transparent colour
    ASSERT_TRUE(picture.save(Folder() + u"decl.bmp"_s, "BMP"));
    // GOODS is given a picture that does not exist, while the replacement puts decl.bmp into the
    // section that has an indexes key. ROWS names no picture at all.
    DocProfile(
        Profile(u"picture=none.bmp\n"_s).replace(u"indexes=..\n"_s, u"indexes=..\npicture=decl.bmp\n"_s));
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_EQ(v.tsAliases->count(), 3);
    // Two pictures are named but one file exists, so a single image is loaded. A tab without an
    // image keeps a null icon.
    EXPECT_EQ(v.AliasesImages->count(), 1);
    const QImage shown = v.tsAliases->tabIcon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::blue));
    // The bottom left pixel gives the colour to be made transparent: (0, 15) was magenta and comes
    // out with alpha 0, while the blue at (5, 5) stays as it was.
    EXPECT_EQ(shown.pixelColor(0, 15).alpha(), 0);
    EXPECT_FALSE(v.AliasesCombo->itemIcon(0).isNull());
    EXPECT_TRUE(v.tsAliases->tabIcon(1).isNull());
    EXPECT_TRUE(v.AliasesCombo->itemIcon(2).isNull());
}

TEST_F(Viewer, OpeningGuardsAndFailures) {
    TDocViewForm& v = Window();
    // Another selection while the base is being opened does nothing.
    TViewerTestManager::During = [&] {
        TViewerTestManager::During = {};
        v.OpenBD(u"Base2"_s);
    };
    Select(u"Base1"_s);
    // One manager made means that the nested call for Base2 returned before it created anything,
    // and the opening of Base1 went on undisturbed.
    EXPECT_EQ(TViewerTestManager::Made, 1);
    EXPECT_EQ(v.StatusText(0), u"Base1"_s);

    // A base the centre cannot open.
    questions.answer(rtl::mrOk);
    Select(u"Bad"_s);
    EXPECT_EQ(Asked(), QStringList{u"Не возможно открыть Базу документов Bad"_s});
    // Base1 was open before this selection. It is closed even though its successor fails, so the
    // window ends with no base rather than with the old one.
    EXPECT_EQ(v.Manager(), nullptr);
    EXPECT_EQ(v.Queryes(), nullptr);
    EXPECT_EQ(v.tsAliases->count(), 0);
    EXPECT_TRUE(v.DocBanksBar->isEnabled());
    // The flag that turns away nested openings has to be cleared on the failure path too;
    // otherwise the selections below would do nothing.
    EXPECT_FALSE(v.Opening);

    // A preparation that fails: the base opens anyway, with what was prepared.
    Edd(u"Base2"_s, u"PrepareFails=1\n"_s);
    Select(u"Base2"_s);
    EXPECT_NE(v.Queryes(), nullptr);
    EXPECT_EQ(v.StatusText(0), u"Base2"_s);
    EXPECT_EQ(Asked().size(), 1);

    // A profile without queries opens with no tabs and no blank.
    DocProfile(u"[root.]\nqueryes=..\n[queryes.root.]\nTableType=2\n"_s);
    // The same window reads the rewritten profile, so a profile is loaded at each opening and not
    // kept from the start.
    Select(u"Base1"_s);
    ASSERT_NE(v.Manager(), nullptr);
    EXPECT_EQ(v.tsAliases->count(), 0);
    EXPECT_EQ(v.AliasesCombo->count(), 0);
    EXPECT_TRUE(v.Designer()->isHidden());
    // With no master there is nothing to count, and the record panel is empty instead of showing a
    // zero.
    EXPECT_EQ(v.StatusText(1), u""_s);
}

// Follows the two ways of choosing a query. A tab makes its query the detail, or clears the detail
// when the tab is the master's own; the combo and SetMasterAct change the master, and the tabs,
// combo and sort controls must follow.
TEST_F(Viewer, TabsSelectTheDetailAndTheComboTheMaster) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    TLinkedQueryes& q = *v.Queryes();

    v.tsAliases->setCurrentIndex(1);
    ASSERT_NE(q.DetailQuery, nullptr);
    EXPECT_EQ(q.DetailQuery->GetName(), u"GOODS"_s);
    EXPECT_EQ(v.DetailSource->dataset(), q.DetailQuery->GetDataSet());
    EXPECT_FALSE(v.DetailGrid->isHidden());
    EXPECT_EQ(v.StatusText(2), u"Товары декларации"_s);
    v.tsAliases->setCurrentIndex(0);
    EXPECT_EQ(q.DetailQuery, nullptr);
    EXPECT_TRUE(v.DetailGrid->isHidden());

    // Clearing the record here leaves only the searches set up by the change of master that
    // follows.
    TViewerTestManager::Searches.clear();
    v.AliasesCombo->setCurrentIndex(2);
    EXPECT_EQ(q.MasterQuery->GetName(), u"ROWS"_s);
    // The combo moves the tab along with it. Were the tab left at DECL, DECL would count as the
    // detail of the new master ROWS.
    EXPECT_EQ(v.tsAliases->currentIndex(), 2);
    EXPECT_EQ(TViewerTestManager::Searches, (QStringList{u"light"_s, u"tablo"_s}));
    EXPECT_TRUE(v.SortControl->isHidden());
    EXPECT_EQ(v.StatusText(1), u"Количество записей 5"_s);

    // The action on the tab's query.
    v.tsAliases->setCurrentIndex(0);
    // ROWS is still the master, so the DECL tab, which cleared the detail a moment ago, now makes
    // DECL the detail.
    EXPECT_EQ(q.DetailQuery->GetName(), u"DECL"_s);
    v.SetMasterAct->trigger();
    EXPECT_EQ(q.MasterQuery->GetName(), u"DECL"_s);
    // The query was the detail until the action made it master, so the detail has to be given up
    // in the same step.
    EXPECT_EQ(q.DetailQuery, nullptr);
    EXPECT_EQ(v.AliasesCombo->currentIndex(), 0);
    EXPECT_FALSE(v.SortControl->isHidden());

    // A move of the master maps the blank again.
    q.MasterQuery->Next();
    // FNUM is compared after each of two moves, so a blank mapped only on the first move would be
    // caught.
    EXPECT_EQ(viewertest::Shown(*v.Designer()), QStringList{u": FNUM="_s + MasterNum()});
    q.MasterQuery->Next();
    EXPECT_EQ(viewertest::Shown(*v.Designer()), QStringList{u": FNUM="_s + MasterNum()});
    EXPECT_TRUE(v.isEnabled());
    // Quiet must be off again after all these changes; the window is back in its ordinary state,
    // not left in a temporary one.
    EXPECT_FALSE(v.Quiet);
}

TEST_F(Viewer, LayoutsAndOrientations) {
    // GOODS' document on a one-to-one link leaves the layout to the user.
    Document("goods.ppd", {{"", {{"NAME", "?"}}}});
    // The added section makes the link from DECL to GOODS one-to-one. The link from ROWS to GOODS
    // is not named there, which matters for the last part of the test.
    DocProfile(Profile(u"report=goods.ppd\n"_s).replace(u"links=..\n"_s, u"links=..\nlinkstype=..\n"_s) +
               u"[linkstype.DECL.queryes.root.]\nGOODS=1:1\n"_s);
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    QSplitter* grid = v.GridDocSplit;
    // Taken while the splitter still stacks its panes from top to bottom, so its height is the
    // length that the panes share.
    const int area = grid->height();

    // The master's blank takes the area.
    EXPECT_EQ(First(grid), 0);
    // With one pane at zero the handle is given no width either, so the user cannot drag the
    // hidden grid back.
    EXPECT_EQ(grid->handleWidth(), 0);
    EXPECT_FALSE(v.ShowDetailGrid->isVisible());
    // The detail's blank too, and the user may bring the grid back beside it.
    v.tsAliases->setCurrentIndex(1);
    EXPECT_FALSE(v.Designer()->isHidden());
    EXPECT_EQ(First(grid), 0);
    // The action is offered only where the user has a choice: a one-to-one detail that has a
    // document. For the master's own blank above it stays hidden.
    EXPECT_TRUE(v.ShowDetailGrid->isVisible());
    EXPECT_FALSE(v.ShowDetailGrid->isChecked());
    v.ShowDetailGrid->trigger();
    // Showing the grid gives it a fixed first size and the handle its width back; the second
    // trigger undoes both, and the action stays available in either state.
    EXPECT_EQ(First(grid), 119);
    EXPECT_GT(grid->handleWidth(), 0);
    EXPECT_TRUE(v.ShowDetailGrid->isVisible());
    v.ShowDetailGrid->trigger();
    EXPECT_EQ(First(grid), 0);
    EXPECT_EQ(grid->handleWidth(), 0);
    EXPECT_TRUE(v.ShowDetailGrid->isVisible());
    // A master without a document: the grid takes the area but a strip.
    v.AliasesCombo->setCurrentIndex(2);
    EXPECT_TRUE(v.Designer()->isHidden());
    // The grid gets the full height less 30 pixels, and without a blank there is no choice to
    // offer, so the action disappears again.
    EXPECT_EQ(First(grid), area - 30);
    EXPECT_FALSE(v.ShowDetailGrid->isVisible());

    // Horizontal: the master on top, the grid at the left.
    EXPECT_EQ(v.PanelOrientBtn->text(), u"Главная таблица - горизонтально"_s);
    v.PanelOrientBtn->trigger();
    EXPECT_EQ(v.GetViewerPanelOrient(), vpoHorz);
    // The orientations read as opposites: vpoHorz lays the master table out flat, which needs a
    // splitter of Qt::Vertical, one that stacks its panes.
    EXPECT_EQ(v.MasterDetSplit->orientation(), Qt::Vertical);
    EXPECT_EQ(First(v.MasterDetSplit), 119);
    EXPECT_EQ(grid->orientation(), Qt::Horizontal);
    // The button names the orientation that the next click will give, not the present one, so its
    // text changes with each trigger.
    EXPECT_EQ(v.PanelOrientBtn->text(), u"Главная таблица - вертикально"_s);
    // The choice is handed to the centre at once, as the number of the enum value.
    EXPECT_EQ(v.Center().GetViewerPanelOrient(), int(vpoHorz));
    // A one-to-many detail with its document beside the grid.
    v.tsAliases->setCurrentIndex(1);
    EXPECT_FALSE(v.Designer()->isHidden());
    // The grid splitter is horizontal now, so this first size is a width, not a height as in the
    // checks further up.
    EXPECT_EQ(First(grid), 200);
    v.PanelOrientBtn->trigger();
    EXPECT_EQ(v.MasterDetSplit->orientation(), Qt::Horizontal);
    EXPECT_EQ(First(v.MasterDetSplit), 200);
    EXPECT_EQ(v.PanelOrientBtn->text(), u"Главная таблица - горизонтально"_s);
    EXPECT_EQ(v.Center().GetViewerPanelOrient(), int(vpoVert));
}

// One choice in the combo must reach the tabs, the master combo, the grid's column captions and
// the centre's stored mode.
TEST_F(Viewer, TitleViewModes) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    ASSERT_EQ(v.TitleViewEd->count(), 3);
    const struct {
        const char* item;
        TTitleViewMode mode;
        QString tab, column;
    } cases[] = {
        {"Псевдонимы", tvmName, u"DECL"_s, u"NUM"_s},
        {"Имена и псевдонимы", tvmCaptionAndName, u"DECL/Декларации"_s, u"NUM/Номер"_s},
        {"Имена", tvmCaption, u"Декларации"_s, u"Номер"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int index = v.TitleViewEd->findText(QString::fromUtf8(c.item));
        // The items stand in the order of the enum, so an item's index is its mode. Adding or
        // moving an item without the enum would select the wrong mode.
        EXPECT_EQ(index, int(c.mode));
        v.TitleViewEd->setCurrentIndex(index);
        // QComboBox emits activated only when the user picks an item, not on setCurrentIndex, so
        // the test has to emit it itself.
        emit v.TitleViewEd->activated(index);
        EXPECT_EQ(v.tsAliases->tabText(0), c.tab);
        EXPECT_EQ(v.AliasesCombo->itemText(0), c.tab);
        EXPECT_EQ(v.MasterGrid->ColumnByFieldName(u"NUM"_s)->Caption(), c.column);
        EXPECT_EQ(v.Center().GetTitleViewMode(), int(c.mode));
        EXPECT_TRUE(v.isEnabled());
    }
}

TEST_F(Viewer, ThePopupOfTheBases) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);

    // An empty name stands for a click beside the bases: adding one is still possible, deleting is
    // not offered.
    Popup(QString());
    EXPECT_TRUE(v.OpenConfigLBtn->isVisible());
    EXPECT_FALSE(v.DelDocBanks->isVisible());
    v.DocBankPopup->hide();

    // Deleting another base leaves the open one; No deletes nothing.
    questions.answer(rtl::mrNo).answer(rtl::mrYes);
    Popup(u"Base2"_s);
    EXPECT_TRUE(v.DelDocBanks->isVisible());
    v.DelDocBanks->trigger();
    Popup(u"Base2"_s);
    v.DelDocBanks->trigger();
    // The question comes once for each trigger, and the queued answers are used in order: No to
    // the first, Yes to the second.
    EXPECT_EQ(Asked(),
              (QStringList{u"Вы действительно хотите удалить подключение к базе документов Base2 ?"_s,
                           u"Вы действительно хотите удалить подключение к базе документов Base2 ?"_s}));
    // Deleting has to clear three places together: the side bar, the list of aliases and the
    // base's settings file.
    EXPECT_EQ(Banks(), (QStringList{u"Base1"_s, u"Bad"_s}));
    EXPECT_EQ(Aliases(), (QStringList{u"Base1"_s, u"Bad"_s}));
    EXPECT_FALSE(QFile::exists(Folder() + u"Profiles/Base2.edd"_s));
    EXPECT_NE(v.Queryes(), nullptr);

    // Setting up: reopened only when the manager's setup answers yes and the base is the open one.
    const int made = TViewerTestManager::Made;
    Popup(u"Base1"_s);
    v.EditDocBanksBtn->trigger();
    // One manager is made to run the setup and another for the reopened base, hence two more than
    // before.
    EXPECT_EQ(TViewerTestManager::Made, made + 2);
    EXPECT_NE(v.Queryes(), nullptr);
    Edd(u"Base1"_s, u"SetupResult=0\n"_s);
    Popup(u"Base1"_s);
    v.EditDocBanksBtn->trigger();
    // The setup answers no this time, so only the manager that ran it is added: made + 2 becomes
    // made + 3.
    EXPECT_EQ(TViewerTestManager::Made, made + 3);
    // Puts the default settings back so that the refused setup does not affect the steps below.
    Edd(u"Base1"_s, QString());

    // Renaming stores and shows the name trimmed.
    Popup(u"Base1"_s);
    v.ReNameDocBanksBtn->trigger();
    // Renaming happens in the list's own in-place editor, which the item view keeps as a child of
    // its viewport.
    auto* editor = v.DocBanksBar->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"  Renamed  "_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits an Enter through a queued call, so the new name arrives only
    // after the events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(Banks(), (QStringList{u"Renamed"_s, u"Bad"_s}));
    EXPECT_EQ(Aliases(), (QStringList{u"Renamed"_s, u"Bad"_s}));
    EXPECT_TRUE(QFile::exists(Folder() + u"Profiles/Renamed.edd"_s));

    // Deleting the open base closes it first.
    questions.answer(rtl::mrYes);
    // No new pop-up is needed: the action still applies to the base of the last one, which has
    // been renamed since.
    v.DelDocBanks->trigger();
    EXPECT_EQ(v.Queryes(), nullptr);
    EXPECT_EQ(v.Manager(), nullptr);
    EXPECT_EQ(Banks(), QStringList{u"Bad"_s});

    // Adding through the dialog adds the base and opens it.
    form_script::FormScript script;
    // The dialog's steps are queued before the action is triggered, because the trigger returns
    // only when the dialog is finished.
    script.act([](QDialog& d) {
        auto& form = *qobject_cast<TAddAliasForm*>(&d);
        form.LVProfiles->setCurrentRow(0);
        form.AliasNameEd->setText(u"Base3"_s);
        form.OkBtn->click();
    });
    v.OpenConfigAct->trigger();
    EXPECT_EQ(Banks(), (QStringList{u"Bad"_s, u"Base3"_s}));
    ASSERT_NE(v.Queryes(), nullptr);
    EXPECT_EQ(v.StatusText(0), u"Base3"_s);
}

TEST_F(Viewer, StartUpScriptsAndTheAutomatedBase) {
    Write(u"qOrView.res"_s, u"[Setup]\nInitScript="_s + Folder() + u"init.jx7\n"_s);
    // The script leaves a folder behind as the visible trace that it has run.
    Write(u"create.jx7"_s, u"Block(Func('ForceDirectories', 'Local', 1, , , ), ForceDirectories('"_s +
                               Folder() + u"created'))"_s);
    Center(u"OnCreateScript="_s + Folder() + u"create.jx7\n"_s);
    Write(u"auto.jx7"_s, u"Block()"_s);
    Edd(u"Base2"_s, u"Script="_s + Folder() + u"auto.jx7\n"_s);
    TDocViewForm& v = Window();
    EXPECT_EQ(v.InitScript, Folder() + u"init.jx7"_s);
    // The folder is there as soon as the window exists, so the start-up script runs during
    // creation and its file has to be written before that.
    EXPECT_TRUE(QDir(Folder() + u"created"_s).exists());
    // The start-up script does not leave a host behind. Host() belongs to an open base that names
    // a script of its own.
    EXPECT_EQ(v.Host(), nullptr);

    Select(u"Base2"_s);
    ASSERT_NE(v.Host(), nullptr);
    EXPECT_TRUE(v.AutomatedApp());
    Select(u"Base1"_s);
    // Base1 names no script, so the change of base has to drop the host of Base2 and not carry it
    // over.
    EXPECT_EQ(v.Host(), nullptr);
}

// The window's scripts, the start-up script and a plug-in's action alike, stop with the engine's error
// once a run has used the steps the program's settings give it; the next run has them all again.
TEST_F(Viewer, ScriptsStopWhenTheirStepsAreUsedUp) {
    // Counts from 1 to 100000, which is 99999 passes and far beyond the 1000 steps allowed below,
    // so the loop can end only by the limit.
    const QString loop = u"Block(Var('N', 1, 'Global'), While(N < 100000, Let(#N, N + 1)))"_s;
    Write(u"qOrView.res"_s, u"[Setup]\nScriptSteps=1000\n"_s);
    Write(u"loop.jx7"_s, loop);
    Center(u"OnCreateScript="_s + Folder() + u"loop.jx7\n"_s);
    Write(u"auto.jx7"_s, u"Block()"_s);
    Edd(u"Base2"_s, u"Script="_s + Folder() + u"auto.jx7\n"_s);
    // Three boxes are expected: the stop of the start-up script, its further message about Lord,
    // and the stop of the first event.
    for (int i = 0; i < 3; ++i)
        questions.answer(rtl::mrOk);
    TDocViewForm& v = Window();
    Select(u"Base2"_s);
    ASSERT_NE(v.Host(), nullptr);
    EXPECT_EQ(v.Host()->StepBudget, 1000);
    v.Host()->DoAutomatedEvent(loop);
    // 99 short passes fit into 1000 steps, but only if the count starts afresh; the run before has
    // just used its steps up.
    v.Host()->DoAutomatedEvent(u"Block(Var('M', 1, 'Global'), While(M < 100, Let(#M, M + 1)))"_s);
    // The start-up host also tells, as it goes, that its script has no Lord to end.
    const QStringList stopped = Asked().filter(u"Сценарий превысил допустимое число шагов"_s);
    EXPECT_EQ(stopped, (QStringList{u"Jx7:Сценарий превысил допустимое число шагов"_s,
                                    u"Jx7:Сценарий превысил допустимое число шагов"_s}))
        << Asked().join(u'|').toStdString();
}

// InitParam chooses master and detail by name, without regard to case, and then a record by key. A
// key that cannot be used is told to the user, but the two queries remain chosen.
TEST_F(Viewer, TheInitParamAndABadKey) {
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Queryes(), nullptr);
    v.InitParam.MasterQueryName = u"rows"_s;
    v.InitParam.DetailQueryName = u"decl"_s;
    v.InitParam.Key = u"bad"_s;
    questions.answer(rtl::mrOk);
    v.InitLQs(true);
    EXPECT_EQ(Asked(), QStringList{u"Попытка установки неверного ключа"_s});
    EXPECT_EQ(v.Queryes()->MasterQuery->GetName(), u"ROWS"_s);
    ASSERT_NE(v.Queryes()->DetailQuery, nullptr);
    EXPECT_EQ(v.Queryes()->DetailQuery->GetName(), u"DECL"_s);
    EXPECT_EQ(v.tsAliases->currentIndex(), 0);
    v.cmdClearInitParam();
    EXPECT_TRUE(v.InitParam.MasterQueryName.isEmpty());
    EXPECT_TRUE(v.InitParam.Key.isNull());
    // Clearing drops the master's name and the key but leaves the detail's name, so a caller must
    // not expect an empty InitParam afterwards.
    EXPECT_EQ(v.InitParam.DetailQueryName, u"decl"_s);
}

TEST_F(Viewer, TheTimerReopensTheLastBaseUnlessAPackageMadeTheWindow) {
    Center(u"CurAlias=Base2\n"_s);
    w = new TDocViewForm(nullptr, Program());
    w->show();
    ASSERT_TRUE(w->Timer1->isActive());
    // Waits for at most 100 times 20 ms, about two seconds, and leaves as soon as the timer has
    // stopped, which is the sign that it has done its work.
    for (int i = 0; i < 100 && w->Timer1->isActive(); ++i)
        QTest::qWait(20);
    EXPECT_EQ(w->StatusText(0), u"Base2"_s);
    EXPECT_TRUE(w->Maximized());
    Close();

    w = TDocViewForm::cmdCreate(nullptr, Program());
    // cmdCreate sets this global flag, and with it set showing the window starts no timer, so the
    // stored last base is not opened.
    EXPECT_TRUE(FlagBPL);
    w->show();
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->Manager(), nullptr);
}

TEST_F(Viewer, TheMenusCommandsAndTheScriptEvents) {
    // The automated base's script answers the check and the default action; the scripts' prelude is the
    // installation's init script.
    Write(u"qOrView.res"_s, u"[Setup]\nInitScript="_s + TALV_SOURCE_DIR "/tests/framework/prelude.jx7\n");
    // Each of the two functions makes a folder of its own, so it can be told which event reached
    // the script.
    Write(u"auto.jx7"_s,
          u"Block(Func('ForceDirectories', 'Local', 1, , , ), "
          "Func('OnCheck', 'Lord', 0, , , ForceDirectories('"_s +
              Folder() + u"checked')), Func('OnDefaultAction', 'Lord', 0, , , ForceDirectories('"_s +
              Folder() + u"default')))"_s);
    Edd(u"Base1"_s, u"Script="_s + Folder() + u"auto.jx7\n"_s);
    TDocViewForm& v = Window();
    Select(u"Base1"_s);
    ASSERT_NE(v.Host(), nullptr);
    v.CheckBtn->trigger();
    EXPECT_TRUE(QDir(Folder() + u"checked"_s).exists());
    // Return in the master grid raises the default action, which is handed on to the script.
    QTest::keyClick(v.MasterGrid->View(), Qt::Key_Return);
    EXPECT_TRUE(QDir(Folder() + u"default"_s).exists());

    QStringList raised;
    v.OnAbout = [&] { raised << u"about"_s; };
    v.OnMail = [&] { raised << u"mail"_s; };
    v.AboutAct->trigger();
    v.HomeBtn->trigger();  // nothing assigned
    v.MailBtn->trigger();
    EXPECT_EQ(raised, (QStringList{u"about"_s, u"mail"_s}));

    // The side bar shown or hidden, and remembered.
    v.DocBanksBtn->trigger();
    EXPECT_TRUE(v.DocBanksBar->isHidden());
    EXPECT_FALSE(v.Center().GetViewAliases());
    v.DocBanksBtn->trigger();
    EXPECT_FALSE(v.DocBanksBar->isHidden());
    EXPECT_TRUE(v.Center().GetViewAliases());

    v.N4->trigger();
    // The window is deleted later, not inside its own action. Deferred deletes are sent by hand
    // here because the test runs no event loop that would carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The test never sets w to null itself; the pointer follows the window and shows that it is
    // really gone.
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(TViewerTestManager::Alive, 0);
}

}  // namespace
