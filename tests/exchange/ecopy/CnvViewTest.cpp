// The electronic-copy viewer driven headless over a copy the test makes: the list of the copy's files,
// the grid's titles from the enciphered field descriptions, the modes, what showing does, the file
// page's pop-up commands, the record editor and the closing.
#include "CopyFixture.h"

#include "core/data/Souz.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/text/PathText.h"
#include "core/ui/RecordEditor.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/ecopy/CnvView.h"
#include "exchange/ecopy/FieldDescriptions.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace copytest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Common ground for the viewer's tests: both kinds of check switched on, a folder with a
// declaration table of two records and a goods table of three, and a viewer that is built but not
// shown, so that a test can set its mode, folder and flags first.
class CnvViewTest : public ::testing::Test {
  protected:
    explicit CnvViewTest(std::vector<Entry> entries = standardEntries()) : f(entries) {
        Settings()->SetGlobal->UseUK->Value = true;
        Settings()->SetGlobal->UseKGTD->Value = true;
        f.table(u"DCLHEAD.DBF"_s, {kFirst, kSecond});
        f.table(u"DCLTOVAR.DBF"_s, {kFirst, kFirst, kSecond});
        view = new TfrmCnvView;
    }
    ~CnvViewTest() override {
        // The run state is shared by the whole program; without the reset a Busy flag left by a
        // failed test would reach the next one. Deleting the view is harmless when the test has
        // already done so, as the QPointer is null then.
        CopyRunState() = {};
        delete view.data();
    }
    // Shown and expanded, on the page of files.
    void showFiles() {
        // The mode is set before showing. The window comes up collapsed, so the click on the
        // button expands it.
        view->SetMode(2);
        view->show();
        view->btnShowHide->click();
    }
    void choose(const QString& docName) {
        // Titles are not unique: two files can both be called by the declaration's title, and then
        // the first row is taken.
        const QList<QListWidgetItem*> items = view->outFiles->findItems(docName, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << docName.toStdString();
        view->outFiles->setCurrentItem(items.first());
        view->ShowFileSelection();
    }
    QStringList titles() const {
        QStringList out;
        for (int i = 0; i < view->grdMainDoc->Columns().Count(); ++i)
            out << view->grdMainDoc->Columns().ColumnInfAt(i)->Caption;
        return out;
    }

    // Declared before the view and so built first: the folder has to stand before the viewer is
    // created.
    CopyFolder f;
    QPointer<TfrmCnvView> view;
};

class FileListTest : public CnvViewTest {
  protected:
    // The base constructor needs the finished list, so the extra entry is added in a lambda called
    // on the spot, before this class has a body to run.
    FileListTest()
        : CnvViewTest([] {
              std::vector<Entry> e = standardEntries();
              e.push_back({50, "DOP?.DBF", "", "", "Дополнения", "Доп", false, 1});
              return e;
          }()) {}
};

TEST_F(FileListTest, EachEntrysMaskFindsTheLastMatchAndUnknownNamesAreDescribedByTheDeclaration) {
    // DOPA.DBF and DOPB.DBF both fit the mask DOP?.DBF, yet the entry gives one row, for DOPB.DBF.
    // That row bears the declaration's title instead of the entry's own, which is why the same
    // title appears twice in the list.
    f.table(u"DOPA.DBF"_s, {});
    f.table(u"DOPB.DBF"_s, {});
    f.table(u"ERRORS.DBF"_s, {kFirst});
    showFiles();
    QStringList shown;
    for (int i = 0; i < view->outFiles->count(); ++i)
        shown << view->outFiles->item(i)->text();
    EXPECT_EQ(shown, (QStringList{u"Декларация на товары"_s, u"Товары декларации"_s,
                                  u"Декларация на товары"_s, u"Ошибки проверки"_s}));
    const auto& infos = view->DocInfos();
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[2]->FileName, u"DOPB.DBF"_s);
    EXPECT_EQ(infos[2]->Doc.ExtCode, 0);
    EXPECT_EQ(infos[2]->ViewName, u"DCLHEAD_V"_s);

    // The first file is in the grid; the error table is never opened there.
    ASSERT_EQ(QFileInfo(RealPath(view->GridFile())).fileName(), u"DCLHEAD.DBF"_s);
    // Choosing the error table leaves the grid on the file it showed before.
    choose(u"Ошибки проверки"_s);
    EXPECT_EQ(QFileInfo(RealPath(view->GridFile())).fileName(), u"DCLHEAD.DBF"_s);

    // The file already shown only loses its filter.
    TSouz* table = view->szMainDoc;
    table->setFilter(u"G073=\"0000002\""_s);
    int opened = 0;
    // Counts openings, so that a table closed and opened again would be noticed even though it
    // ends up active.
    table->events().beforeOpen = [&](vcl::TableDataset&) { ++opened; };
    view->outFiles->setCurrentRow(0);
    view->ShowFileSelection();
    EXPECT_TRUE(table->filter().isEmpty());
    EXPECT_TRUE(table->active());
    EXPECT_EQ(opened, 0);
}

TEST_F(CnvViewTest, TitlesComeFromTheEncipheredDescriptionTable) {
    // Made apart from the program's own routine: the CRC-32 of the upper-cased name, no final inversion.
    EXPECT_EQ(DescriptionTablePassword(u"dclhead_v.dbf"_s), u"7A0E8A17"_s);
    // Each row holds field, title, read-only flag and place. Semicolons in a title become spaces
    // and the last one is dropped, so "Код;таможни;" reads "Код таможни". DATA with place 1 moves
    // to the front, while 0 and -1 leave fields in table order. An empty title leaves the bare
    // name, and a row for an unknown field is ignored.
    f.descriptionTable(u"DCLHEAD_V.DBF"_s, u"7A0E8A17"_s,
                       {u"G071,Код;таможни;,F,0"_s, u"G072,,F,-1"_s, u"G073,Номер,T,0"_s, u"DATA,Текст,F,1"_s,
                        u"XXXX,Нет такого поля,T,2"_s});
    // Goods: a description table without FIELD_NAME keeps the plain names.
    f.descriptionTable(u"DCLTOV_V.DBF"_s, u"C3608513"_s, {u"G071,Код"_s}, false);
    showFiles();
    EXPECT_EQ(titles(), (QStringList{u"DATA - Текст"_s, u"G071 - Код таможни"_s, u"G072"_s, u"G073 - Номер"_s,
                                     u"NOTE"_s}));
    EXPECT_EQ(view->ReadOnlyFields(), QStringList{u"G073"_s});
    TApolloGrid* grid = view->grdMainDoc;
    ASSERT_TRUE(grid->OnCanEditField);
    // After the reordering the columns are DATA, G071, G072, G073, NOTE. Index 3 is thus G073,
    // flagged T and closed to typing, and index 1 is G071, flagged F.
    EXPECT_FALSE(grid->OnCanEditField(grid, 1, grid->Columns().ColumnInfAt(3), efTyping));
    EXPECT_TRUE(grid->OnCanEditField(grid, 1, grid->Columns().ColumnInfAt(1), efTyping));
    EXPECT_TRUE(view->btnEdit->isEnabled());

    choose(u"Товары декларации"_s);
    EXPECT_EQ(titles(), (QStringList{u"G071"_s, u"G072"_s, u"G073"_s, u"DATA"_s, u"NOTE"_s}));
    // The read-only list belongs to the file shown: G073 must not stay locked from the
    // declaration's table.
    EXPECT_TRUE(view->ReadOnlyFields().isEmpty());
}

TEST_F(CnvViewTest, TheStartValueOfThePasswordIsASettingWithTheRoutinesOwnDefault) {
    // Written after the viewer was built, so the start value must not be fixed at construction.
    win::IniFile(RealPath(WorkDir + u"TALVIR.INI"_s))
        .writeString(u"GtdAccess"_s, u"Crc32StartValue"_s, u"12345678"_s);
    EXPECT_EQ(DescriptionTablePassword(u"DCLHEAD_V.DBF"_s), u"02DC0A24"_s);
    // The table enciphered with the default start value no longer opens: after the retry question the
    // plain names stay.
    f.descriptionTable(u"DCLHEAD_V.DBF"_s, u"7A0E8A17"_s, {u"G071,Код,F,0"_s});
    form_script::FormScript user;
    user.press(u"Отмена"_s);
    showFiles();
    // A bare G071 without "Код" shows that the description was not applied.
    EXPECT_EQ(titles().value(0), u"G071"_s);
}

TEST_F(CnvViewTest, ModesSetUpTheCheckButtonsAndTheSwitch) {
    // With the local check alone, modes 0 and 2 both end up on it. With both checks on, mode 0
    // prepares the remote primary sending and mode 1 the local check. With the remote check alone,
    // mode 2 leaves the check button's text and the empty hint as they are.
    const struct {
        bool remote, local;
        int mode;
        const char* caption;
        const char* hint;
        bool localChecked;
        bool registration;  // "Регистрация" left as it was (shown)
    } cases[] = {
        {false, true, 0, "П&роверить", "Проверить ГТД на достоверность", true, false},
        {false, true, 2, "П&роверить", "Проверить ГТД на достоверность", true, false},
        {true, true, 0, "Пер&вичная", "Первичная посылка декларации на\nприсвоение условного номера", false,
         false},
        {true, true, 1, "П&роверить", "Проверить ГТД на достоверность", true, false},
        {true, false, 2, "Проверка", "", false, true},
    };
    // A new window for each case, made after the settings are in place: what a mode leaves
    // untouched can be judged only on a window whose mode was not set before.
    for (const auto& c : cases) {
        Settings()->SetGlobal->UseUK->Value = c.remote;
        Settings()->SetGlobal->UseKGTD->Value = c.local;
        TfrmCnvView fresh;
        fresh.SetMode(c.mode);
        const std::string what =
            std::to_string(c.mode) + (c.remote ? " remote" : "") + (c.local ? " local" : "");
        EXPECT_EQ(fresh.btnCheck->text(), QString::fromUtf8(c.caption)) << what;
        EXPECT_EQ(fresh.btnCheck->toolTip(), QString::fromUtf8(c.hint)) << what;
        EXPECT_EQ(fresh.rbLocal->isChecked(), c.localChecked) << what;
        // isHidden is asked because the window is never shown, and isVisible would be false for
        // every child of it.
        for (QWidget* hidden :
             {static_cast<QWidget*>(fresh.btnRegister), static_cast<QWidget*>(fresh.btnSetup)})
            EXPECT_EQ(!hidden->isHidden(), c.registration) << what;
        // The title follows the mode, not the chosen check: the cases with mode 0 or 2 and the
        // local check alone still speak of remote control.
        EXPECT_EQ(fresh.windowTitle(), c.mode == 1 ? u"Просмотр электронных копий - \"Контроль ГТД\""_s
                                                   : u"Просмотр электронных копий - Удаленный контроль"_s)
            << what;
    }
    Settings()->SetGlobal->UseUK->Value = true;
    Settings()->SetGlobal->UseKGTD->Value = true;
    view->rbLocal->click();
    EXPECT_EQ(view->Mode(), 1);
    view->rbRemote->click();
    EXPECT_EQ(view->Mode(), 0);
    int settingsShown = 0;
    // The communication settings window is a global hook. It is cleared after the click because
    // the lambda refers to a local counter that dies with this test.
    ExecuteSetCommWindow = [&] {
        ++settingsShown;
        return true;
    };
    view->btnSetup->click();
    ExecuteSetCommWindow = nullptr;
    EXPECT_EQ(settingsShown, 1);
}

TEST_F(CnvViewTest, TheSwitchShowsOnlyWithBothChecksOnTheTreePageOutsideTheFixedFolders) {
    view->resize(800, 500);
    view->SetMode(0);
    view->show();
    ASSERT_FALSE(view->pnlSwitch->isHidden());
    const int tree = view->pnlTree->width();
    // The folder box gives up 160 pixels to the switch, which starts 4 pixels after it. With a
    // tree 780 wide the box is 620 wide and the switch begins 624 from the box's left edge.
    EXPECT_EQ(view->edConvertDir->width(), tree - 160);
    EXPECT_EQ(view->pnlSwitch->x(), view->edConvertDir->x() + tree - 156);
    view->tsVid->setCurrentIndex(TfrmCnvView::pgFilesPage);
    EXPECT_TRUE(view->pnlSwitch->isHidden());
    EXPECT_EQ(view->edConvertDir->width(), view->pnlTop->width());
    view->tsVid->setCurrentIndex(TfrmCnvView::pgTreePage);
    EXPECT_FALSE(view->pnlSwitch->isHidden());

    view->SetCheckFolderMode(true);
    EXPECT_TRUE(view->pnlSwitch->isHidden());
    EXPECT_FALSE(view->edConvertDir->isEnabled());
    EXPECT_EQ(view->Folder(), AddBackslash(WorkDir) + u"DIZOV\\"_s);
    view->SetCheckFolderMode(false);
    EXPECT_TRUE(view->edConvertDir->isEnabled());
    EXPECT_FALSE(view->pnlSwitch->isHidden());
    // With one check left there is nothing to switch between. The folder mode is set again so that
    // the layout is worked out anew after the setting changed.
    Settings()->SetGlobal->UseKGTD->Value = false;
    view->SetCheckFolderMode(false);
    EXPECT_TRUE(view->pnlSwitch->isHidden());
}

TEST_F(CnvViewTest, ShowingOpensTheSettingsFolderCollapsedWithEveryDeclarationChosen) {
    // The result file lies in the folder before the window opens, and the errors button is
    // expected to be enabled below.
    writeFile(f.copy(u"REZULT.TXT"_s), "ok");
    view->SetMode(0);
    view->show();
    EXPECT_EQ(view->Folder(), f.copyFolder());
    EXPECT_TRUE(view->Collapsed());
    EXPECT_TRUE(view->grdMainDoc->isHidden());
    EXPECT_TRUE(view->btnEdit->isHidden());
    EXPECT_EQ(view->height(), 400) << "the collapsed window keeps the minimum height";
    EXPECT_EQ(view->minimumSize(), QSize(640, 400));
    EXPECT_EQ(view->nbPages->currentIndex(), int(TfrmCnvView::pgTreePage));
    // A key is made of three parts joined by slashes. The goods table has two rows for the first
    // declaration, but each declaration is chosen once.
    EXPECT_EQ(view->SelectedKeys(), (QStringList{u"1000500/140803/7000001"_s, u"1000500/150803/0000002"_s}));
    EXPECT_TRUE(view->btnErrors->isEnabled());
    EXPECT_FALSE(view->tsVid->isHidden());

    view->btnShowHide->click();
    EXPECT_FALSE(view->Collapsed());
    EXPECT_FALSE(view->grdMainDoc->isHidden());
    EXPECT_EQ(view->height(), 480);
    // The tree's first declaration is in the grid, filtered to its key.
    EXPECT_EQ(QFileInfo(RealPath(view->GridFile())).fileName(), u"DCLHEAD.DBF"_s);
    EXPECT_TRUE(view->szMainDoc->filter().contains(u"7000001"_s));
    EXPECT_EQ(view->HelpContext(), 59);
    // The page of files shows whole tables, so the filter on one declaration has to go when the
    // page changes.
    view->tsVid->setCurrentIndex(TfrmCnvView::pgFilesPage);
    EXPECT_EQ(view->HelpContext(), 129);
    EXPECT_TRUE(view->szMainDoc->filter().isEmpty());
}

TEST_F(CnvViewTest, TheFixedFolderPressesTheCheckOrTheRegistrationByThePrimaryFlag) {
    const QString dizov = f.root(u"DIZOV/"_s);
    QDir().mkpath(dizov);
    testsupport::makeDbfTable((dizov + u"DCLHEAD.DBF"_s).toStdString(), copyFields(), {kFirst});
    // With the remote check off and mode 1, showing presses the local check. The message about the
    // missing path to that program is the proof that the button was pressed.
    Settings()->SetGlobal->UseUK->Value = false;
    form_script::FormScript user;
    user.press(u"OK"_s);
    view->SetMode(1);
    view->SetCheckFolderMode(true);
    // Set before showing, because showing is what presses the button.
    view->PrimaryCheck = true;
    view->show();
    EXPECT_EQ(user.texts().value(0), u"Не настроен путь к ПП \"Контроль ГТД\""_s);
    delete view.data();

    // "Регистрация" offers the communication settings, then tells they are not complete.
    Settings()->SetGlobal->UseUK->Value = true;
    int offered = 0;
    // Answering false stands for settings that were not completed.
    ExecuteSetCommWindow = [&] {
        ++offered;
        return false;
    };
    user.press(u"OK"_s);
    // The primary flag keeps its starting value in this second window, and that leads to the
    // registration instead of the check.
    view = new TfrmCnvView;
    view->SetMode(0);
    view->SetCheckFolderMode(true);
    view->show();
    ExecuteSetCommWindow = nullptr;
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(user.asked().back().text.startsWith(u"Настройки некорректны."_s));
    EXPECT_EQ(Settings()->SetConvert->SetConvDefPath->Value, f.copyFolder())
        << "the fixed folder is not kept";
}

TEST_F(CnvViewTest, ResultModeFixesTheFolderAndShowsTheErrorsAtOnce) {
    writeFile(f.copy(u"REZULT.TXT"_s), "Ошибок нет");
    // The settings name another folder than the one given to the viewer. That way the test sees
    // both that showing keeps the given folder and that closing does not write it over the
    // setting.
    Settings()->SetConvert->SetConvDefPath->Value = WorkDir;
    view->ResultMode = true;
    view->SetFolder(f.copyFolder());
    view->SetMode(0);
    view->show();
    EXPECT_EQ(view->Folder(), f.copyFolder());
    EXPECT_TRUE(view->edConvertDir->lineEdit()->isReadOnly());
    EXPECT_TRUE(view->pnlSwitch->isHidden());
    TfrmRCReport* report = view->ReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(view->btnErrors->isEnabled()) << "the report's caller waits for it";
    view->close();
    EXPECT_EQ(Settings()->SetConvert->SetConvDefPath->Value, WorkDir);
}

TEST_F(CnvViewTest, FilePopUpsDeleteARecordAFileOrTheCopysOwnFiles) {
    form_script::FormScript user;
    showFiles();
    user.press(u"Да"_s);
    view->miDeleteRecord->trigger();
    EXPECT_EQ(user.asked().back().text, u"Удалить текущую запись?"_s);
    EXPECT_EQ(view->szMainDoc->recordCount(), 1u) << "deleted and packed";

    user.press(u"Да"_s);
    view->miDeleteFile->trigger();
    EXPECT_EQ(
        user.asked().back().text,
        u"Удалить текущий файл?\nВы уверены, что хотите удалить текущий файл из пакета электронной копии? \n"
        u"Восстановление удаленного файла будет невозможно."_s);
    EXPECT_FALSE(QFile::exists(f.copy(u"DCLHEAD.DBF"_s)));
    EXPECT_EQ(view->outFiles->count(), 1);

    // The folder is often the work folder: only the copy's files go.
    writeFile(f.copy(u"REZULT.TXT"_s), "old");
    writeFile(f.copy(u"TALVIR.INI"_s), "[Main]");
    writeFile(f.copy(u"OWN.DBF"_s), "mine");
    QDir().mkpath(f.copy(u"SUB"_s));
    // A table with one of the copy's own names inside a subfolder: clearing must not go down into
    // it.
    f.table(u"SUB/DCLHEAD.DBF"_s, {});
    // Two answers in order: "Нет" for the first clearing, which must leave the files alone, and
    // "Да" for the second.
    user.press(u"Нет"_s).press(u"Да"_s);
    view->miClearDirectory->trigger();
    EXPECT_TRUE(QFile::exists(f.copy(u"DCLTOVAR.DBF"_s)));
    view->miClearDirectory->trigger();
    EXPECT_TRUE(user.asked().back().text.startsWith(u"Очистить текущий каталог?"_s));
    // REZULT.TXT and DCLTOVAR.DBF are gone as parts of the copy. The settings file, a foreign
    // table and the subfolder stay.
    EXPECT_EQ(QDir(f.copy()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"OWN.DBF"_s, u"SUB"_s, u"TALVIR.INI"_s}));
    EXPECT_TRUE(QFile::exists(f.copy(u"SUB/DCLHEAD.DBF"_s)));
    EXPECT_EQ(view->outFiles->count(), 0);
}

TEST_F(CnvViewTest, AFolderThatCannotBeUsedEmptiesBothListsSilently) {
    // A script without answers: the test later checks that nothing was asked.
    form_script::FormScript nobody;
    // The file list is filled first, so that its emptying can be seen.
    showFiles();
    ASSERT_GT(view->outFiles->count(), 0);
    view->SetFolder(StoredFolder(f.root(u"NOWHERE"_s)));
    view->OpenFolder();
    EXPECT_EQ(view->outFiles->count(), 0);
    EXPECT_EQ(view->outPackets->topLevelItemCount(), 0);
    EXPECT_TRUE(nobody.asked().empty());
}

TEST_F(CnvViewTest, TheRecordEditorOpensOnF2FollowsTheFileAndGoesWithTheTable) {
    showFiles();
    int key = Qt::Key_F2;
    view->grdMainDoc->OnKeyDown(view->grdMainDoc, key, Qt::NoModifier);
    // The QPointer becomes null if the editor is destroyed, so the later checks accept an editor
    // that was closed as well as one that was deleted.
    QPointer<TfrmEditBase> editor = view->RecordEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->lblName->text().endsWith(u"Декларация на товары"_s));
    EXPECT_FALSE(view->btnEdit->isEnabled());
    // A place the editor would hardly take by itself, so that the next editor's geometry proves it
    // was handed over.
    editor->setGeometry(120, 80, 400, 300);
    const QRect place = editor->geometry();

    choose(u"Товары декларации"_s);
    EXPECT_FALSE(editor && editor->isVisible());
    QPointer<TfrmEditBase> next = view->RecordEditor();
    ASSERT_NE(next, nullptr);
    // The activation is sent by hand, so the check of place and title does not depend on the
    // window system giving the new editor the focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(next, &activate);
    EXPECT_NE(next, editor);
    EXPECT_EQ(next->geometry(), place);
    EXPECT_TRUE(next->lblName->text().endsWith(u"Товары декларации"_s));

    // The editor works on the viewer's table, so closing that table takes the editor away, and the
    // edit button stays disabled without a record to edit.
    view->szMainDoc->close();
    EXPECT_FALSE(next && next->isVisible());
    EXPECT_FALSE(view->btnEdit->isEnabled());
}

TEST_F(CnvViewTest, ClosingIsRefusedWhileBusyAsksToSaveAnEditAndKeepsTheFolder) {
    showFiles();
    CopyRunState().Busy = true;
    EXPECT_FALSE(view->close());
    CopyRunState().Busy = false;
    // Collapsed, so that no painting of the grid moves the table under the edit.
    view->SetCollapsed(true);
    // The change stays pending in the table's edit state until it is posted, which is what brings
    // up the question on closing.
    view->szMainDoc->edit();
    view->szMainDoc->fieldByName(u"DATA"_s).setAsString(u"правка"_s);
    form_script::FormScript user;
    user.press(u"Да"_s);
    EXPECT_TRUE(view->close());
    EXPECT_TRUE(user.texts().value(0).startsWith(u"Сохранить изменения?"_s));
    // Read back from the file on disk, so "Да" must have written the record and not just closed
    // the window.
    EXPECT_TRUE(f.column(f.copy(u"DCLHEAD.DBF"_s), "DATA").contains(u"правка"_s));
    // Closing stores the folder in the settings file itself, where the next start can find it.
    EXPECT_EQ(win::IniFile(RealPath(WorkDir + u"TALVIR.INI"_s))
                  .readString(u"FormConvert"_s, u"SetConvDefPath"_s, QString()),
              f.copyFolder());
}

}  // namespace
