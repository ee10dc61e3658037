// The archive browser over a real archive folder: one ARCHIV.DBF holding kinds 0, 35, 182 and 196, its
// goods and the value declarations, passports and inventories linked to it; the window driven headless
// through its own controls, its settings in a registry store of the test's own.
#include "archive/ArchView.h"

#include "archive/ArchRowColors.h"
#include "archive/ArchivGrid.h"
#include "archive/ArchiveChoice.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/UsersTableSupport.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/documents/ArchivModule.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// Opens the table exclusively under the alias TAGS, so nobody else may hold it open at that
// moment. The work area selected on entry is selected again at the end, so a caller's current
// table does not change under it.
void tag(const std::string& file, std::initializer_list<std::pair<const char*, const char*>> tags) {
    const int before = sx_WorkArea({});
    sx_Use(file, "TAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [name, key] : tags)
        sx_IndexTag({}, name, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

// A passport number with its eleventh character "/" once stored with two blanks before it.
const std::string kPassport = "12345678/9/0001/1/0";
// Declaration 000003 carries the 19-character form, while ARCH_PAS.DBF holds just this
// 21-character one. Its passport can be ticked as linked only if the search bridges the two
// spellings.
const std::string kPassportStored = "12345678/9  /0001/1/0";

class ArchViewTest : public ::testing::Test {
  protected:
    // The two folder paths are globals shared by the whole test program. Their values are kept
    // before they are pointed into the temporary folder, and the destructor puts them back;
    // without that the next test would work in this one's folder.
    ArchViewTest() : store_(win::RegistryRoot::CurrentUser, u"SOFTWARE\\TestArchView"_s) {
        savedArchive_ = ArchiveFolderPath;
        savedWork_ = WorkDir;
        QDir(QString::fromStdString(root_.path())).mkpath(u"ARCHIV"_s);
        QDir(QString::fromStdString(root_.path())).mkpath(u"WORK"_s);
        ArchiveFolderPath = StoredFolder(QString::fromStdString(archive("")));
        WorkDir = StoredFolder(QString::fromStdString(root_.file("WORK")));
        makeArchive();
        InstallArchiveChoice();
    }
    ~ArchViewTest() override {
        ArchiveFolderPath = savedArchive_;
        WorkDir = savedWork_;
    }

    // With an empty name this gives the archive folder itself with a closing slash, which
    // makeArchive cuts off again where a bare folder is wanted.
    std::string archive(const std::string& name) const { return root_.file("ARCHIV/" + name); }

    // Kind 0 stands at records 1, 3 and 5, with kind 35 at 2 and kind 182 at 4, so a walk over one
    // kind has to step over strangers. Numbers and dates rise together: 000005 is the newest
    // document by either order. Many expected values below rest on these rows, so a new row means
    // checking them again.
    void makeArchive() {
        const std::vector<DbfField> main{{"FKOD_ARC", 'C', 6}, {"FDOCID", 'N', 3}, {"FV54A", 'D', 8},
                                         {"FV1A", 'C', 2},     {"FV37A", 'C', 2},  {"FV37B", 'C', 2},
                                         {"FV1C", 'C', 2},     {"FV5", 'N', 3},    {"FV2C", 'C', 40},
                                         {"FV28A", 'C', 30},   {"FMESTO", 'N', 4}, {"FSTATUS", 'C', 16}};
        testsupport::makeDbfTable(
            archive("ARCHIV.DBF"), main,
            {{"000001", "0", "20240110", "ИМ", "40", "00", "ЭД", "2", "ООО ПЕРВАЯ", "", "1"},
             {"000002", "35", "20240111", "ИМ", "40", "00", "ЭД", "1", "ВРЕМЕННАЯ", "", "1"},
             {"000003", "0", "20240112", "ЭК", "10", "01", "ЭД", "0", "ООО ВТОРАЯ", kPassport, "1"},
             {"000004", "182", "20240113", "ИМ", "40", "00", "ЭД", "0", "ЗУВ", "", "1"},
             {"000005", "0", "20240114", "ИМ", "40", "00", "ЭД", "0", "ООО ТРЕТЬЯ", "12345", "1"}});
        // NOM_P and KODARC share one key and give the same sequence, so a test can tell them apart
        // by tag name alone. DTOS turns the date into year, month, day text, which sorts as the
        // calendar does.
        tag(archive("ARCHIV.DBF"),
            {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}, {"IND_DAT", "DTOS(FV54A)"}});
        std::string longText;
        // 300 letters are far too many for one line of the goods list, which makes the first item
        // wrap; the second item's four letters stay on one line.
        for (int i = 0; i < 300; ++i)
            longText += "Я";
        testsupport::makeDbfTable(
            archive("ARCH_TOV.DBF"),
            {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FV33", 'C', 10}, {"FV31DESC", 'M', 10}},
            {{"000001", "1", "8471300000", longText},
             {"000001", "2", "8471410000", "МАЛО"},
             {"000003", "1", "0101210000", "ЛОШАДИ"}});
        // The item number is padded to three digits, so item 2 of 000001 has the key 000001002 and
        // would sort before item 10, which plain text would not do.
        tag(archive("ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
        // Declaration 000005 has no rows here and none in the goods table, which makes it the
        // document without goods for the card test.
        for (const char* name : {"ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FKOD_ARC", 'C', 6}}, {{"000001"}, {"000003"}});
        // The documents linked to the first declaration: its value declaration and its inventory; the
        // third one's passport.
        testsupport::makeDbfTable(archive("ARCH_D1.DBF"), {{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}},
                                  {{"000010", "000001"}});
        // The value declaration has its own number 000010 in FNOM_P and points to its declaration
        // through FKOD_ARC. The tag is on the second, so it can be found from the declaration's
        // number.
        tag(archive("ARCH_D1.DBF"), {{"KODARC", "FKOD_ARC"}});
        // No rows are passed: the tables of kind 21 have to exist for the kind to open, but may be
        // empty.
        for (const char* name : {"ARCH_DT1.DBF", "ARCH_DO1.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FNOM_P", 'C', 6}});
        testsupport::makeDbfTable(archive("ARCH_OP.DBF"), {{"FNOM_P", 'C', 6}, {"FKOD_ARC", 'C', 6}},
                                  {{"000020", "000001"}});
        tag(archive("ARCH_OP.DBF"), {{"KODARC", "FKOD_ARC"}});
        testsupport::makeDbfTable(archive("ARCH_PAS.DBF"), {{"FNOM_P", 'C', 6}, {"PASNO", 'C', 27}},
                                  {{"000030", kPassportStored}});
        // The key is PASNO exactly as stored, blanks included, so a seek with the short spelling
        // from the declaration does not match it as it stands.
        tag(archive("ARCH_PAS.DBF"), {{"APASNO", "PASNO"}});
        // The folder is handed over without its closing slash, hence the cut of one character.
        for (int kind : {0, 21, 84, 112})
            testsupport::addModuleTags(archive("").substr(0, archive("").size() - 1), kind);
    }

    // A browser with the test's store; the messages of a run go to the scripted questioner.
    std::unique_ptr<TfrmArchView> browser(int mode, int kind) {
        // Mode 0 is the choice of a document, 1 the service window and 2 the book. No table is
        // opened here: a test goes on with ApplyMode, OpenKindTables or a change of source. The
        // form keeps a bare pointer to the fixture's store, so it must not outlive the fixture; as
        // a local of the test body it does not.
        auto form = std::make_unique<TfrmArchView>();
        form->SettingsStore = &store_;
        form->SetMode(mode);
        form->FDocType = kind;
        return form;
    }

    // The index counts from 0 over the data columns, while the grid's cells count them from 1.
    // That is why tests add 1 before asking the grid for a cell or a width.
    static QStringList fieldsShown(TfrmArchView& form) {
        QStringList names;
        for (int i = 0; i < form.grdArchiv->Columns().Count(); ++i)
            names << form.grdArchiv->Columns().ColumnInfAt(i)->ColumnName;
        return names;
    }
    static QList<int> archiveKinds(TfrmArchView& form) {
        QList<int> kinds;
        for (int i = 0; i < form.cbArchives->count(); ++i)
            kinds << form.cbArchives->itemData(i).toInt();
        return kinds;
    }
    // Walks the table under whatever order and filter it has now, so the result is what a user
    // would see in that sequence. The walk moves the form's own table, so the record is noted
    // first and returned to afterwards.
    static QStringList archiveNumbers(TSouz& table) {
        QStringList numbers;
        const uint32_t rec = table.recNo();
        for (table.first(); !table.eof(); table.next())
            numbers << table.FieldAsTrimString(u"FKOD_ARC"_s);
        table.go(rec);
        return numbers;
    }

    // Members are destroyed in reverse order and after the destructor's body, so the globals are
    // already back at their old values when the temporary folder goes.
    testsupport::OwnConfigFolder config_;
    testsupport::TempDir root_;
    win::RegistryIniFile store_;
    QString savedArchive_, savedWork_;
};

// Goes through the three modes in turn. What SetMode alone has set is checked before ApplyMode,
// the rest after it.
TEST_F(ArchViewTest, TheModesSetPanelsCaptionsAndTheKindsOffered) {
    rtl::ScriptedQuestioner messages;
    QWidget mainWindow;
    // The form is not handed this action: it has to find it among the program's widgets by its
    // object name. Whether it is visible decides if kind 168 is in the list.
    auto* regFirm = new QAction(&mainWindow);
    regFirm->setObjectName(u"mnuArcRegFirm"_s);
    // With the action hidden the browser is asked for 168, which is not among the 28 kinds, and
    // must land on 0. With it visible the list has 29 kinds and the browser starts on 0 anyway, so
    // both passes end on the same kind.
    for (const bool offered : {false, true}) {
        regFirm->setVisible(offered);
        // Without the registration archive its kind gives way to the first of the list.
        auto form = browser(1, offered ? 0 : 168);
        form->ApplyMode();
        EXPECT_TRUE(form->Panel1->isHidden());
        EXPECT_FALSE(form->Panel2->isHidden());
        const QList<int> kinds = archiveKinds(*form);
        EXPECT_FALSE(kinds.contains(161));
        EXPECT_FALSE(kinds.contains(196));
        EXPECT_EQ(kinds.contains(168), offered);
        EXPECT_EQ(kinds.size(), offered ? 29 : 28);
        EXPECT_EQ(form->FDocType, 0);
        EXPECT_EQ(form->FShownKind, 0);
    }

    auto choose = browser(0, 0);
    // Read before ApplyMode: the button's result and the captions come from SetMode already.
    EXPECT_EQ(choose->btnNew->property("ModalResult").toInt(), 9008);
    EXPECT_EQ(choose->btnSelect->text(), u"&Выбрать"_s);
    choose->ApplyMode();
    EXPECT_TRUE(choose->btnBroker->isHidden());

    // The book starts on the declarations still to be entered in it: none here.
    messages.answer(rtl::mrOk);
    // Asked for kind 35, the book still goes to 0, the single kind it offers. The answer is queued
    // beforehand because ApplyMode puts its question while it runs.
    auto book = browser(2, 35);
    book->ApplyMode();
    EXPECT_EQ(archiveKinds(*book), QList<int>{0});
    EXPECT_EQ(book->FDocType, 0);
    EXPECT_EQ(book->btnSelect->text(), u"О&бработать"_s);
    EXPECT_EQ(book->btnCancel->text(), u"&Выход"_s);
    EXPECT_FALSE(book->btnNew->isEnabled());
    EXPECT_FALSE(book->cbSourceType->isEnabled());
    EXPECT_TRUE(book->SetFilter->isHidden());
    EXPECT_FALSE(book->btnBroker->isHidden());
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, u"Подходящих записей не найдено."_s);
}

TEST_F(ArchViewTest, AnEmptyArchiveIsToldInTheServiceButNotInTheChoice) {
    rtl::ScriptedQuestioner messages;
    messages.answer(rtl::mrOk);
    auto form = browser(1, 21);
    // The table is emptied after the form is built but before ApplyMode opens it. Zapping needs
    // exclusive use, and the table is closed again so that the form can open it.
    sx_Use(archive("ARCH_D1.DBF"), "EMPTY", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_Zap();
    sx_Close();
    form->ApplyMode();
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, u"База ДТС1 пуста."_s);
    auto choose = browser(0, 21);
    choose->FillSourceTypes(false, false, false);
    choose->ApplyMode();
    // The questioner counts over the whole test, so one question still means that the second
    // browser asked nothing.
    EXPECT_EQ(messages.questions().size(), 1u);
}

// Checks which rows a kind sees and where the window first stands: mode 1 on the first document,
// mode 0 on the last. Kind 196 has no row of its own and lists all five records, whatever their
// FDOCID.
TEST_F(ArchViewTest, EachKindOfTheSharedTableSeesItsOwnDocumentsInItsOrder) {
    const struct {
        int mode, kind;
        QStringList numbers;
        QString current;
    } cases[] = {
        {1, 0, {"000001", "000003", "000005"}, "000001"},
        {0, 0, {"000001", "000003", "000005"}, "000005"},
        {0, 35, {"000002"}, "000002"},
        {0, 196, {"000001", "000002", "000003", "000004", "000005"}, "000005"},
    };
    for (const auto& c : cases) {
        auto form = browser(c.mode, c.kind);
        form->OpenKindTables(c.kind);
        TSouz& main = *form->FTables[0];
        ASSERT_TRUE(main.active()) << c.kind;
        EXPECT_EQ(form->FShownKind, c.kind);
        EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), c.current) << c.kind;
        EXPECT_EQ(archiveNumbers(main), c.numbers) << c.kind;
        // The order is checked for the service mode alone. NOM_P would list the same numbers, so
        // the tag's name is the one thing that shows KODARC was chosen.
        if (c.mode == 1) {
            EXPECT_EQ(main.tagName(main.activeOrder()).toUpper(), u"KODARC"_s);
        }
    }
}

TEST_F(ArchViewTest, TheCaptionNamesTheKindAndTheSource) {
    auto form = browser(0, 0);
    // The flags decide what follows the document base in the list: the user's files and the kinds
    // a document can be based on. Index 2 below is therefore ДТС1, and it would mean another
    // source with other flags.
    form->FillSourceTypes(true, true, false);
    QStringList items;
    for (int i = 0; i < form->cbSourceType->count(); ++i)
        items << form->cbSourceType->itemText(i);
    EXPECT_EQ(items, (QStringList{u"База докум-в"_s, u"Польз. файлы"_s, u"ДТС1"_s, u"ДТС2"_s}));
    EXPECT_EQ(form->windowTitle(), u"Работа с документом ГТД (База докум-в)"_s);
    EXPECT_EQ(ArchiveCaption, form->windowTitle());
    form->cbSourceType->setCurrentIndex(2);
    // The handler is called outright after the index is set, so the test does not depend on which
    // signal of the combo box is wired to it.
    form->cbSourceTypeChange();
    EXPECT_EQ(form->windowTitle(), u"Работа с документом ГТД на основе данных ДТС1"_s);
    // No source list is filled for the service window, and its title has no source in brackets.
    auto service = browser(1, 0);
    service->OpenKindTables(0);
    EXPECT_EQ(service->windowTitle(), u"Работа с документом ГТД"_s);
}

TEST_F(ArchViewTest, AFailedOpenNamesTheKindAndKeepsTheLastKindShown) {
    rtl::ScriptedQuestioner messages;
    auto form = browser(0, 0);
    // A first open that succeeds gives the browser a kind to keep; without it the last check would
    // prove nothing.
    form->OpenKindTables(0);
    // The transit declaration's tables are not in this archive: the open protocol says so, then the
    // browser.
    for (int i = 0; i < 8; ++i)
        messages.answer(rtl::mrCancel);
    form->OpenKindTables(7);
    ASSERT_FALSE(messages.questions().empty());
    EXPECT_EQ(messages.questions().back().text, u"Возникла ошибка при открытии архивов для ТД"_s);
    EXPECT_EQ(form->FShownKind, 0);
}

TEST_F(ArchViewTest, WithoutBuildingTheViewNothingIsBuiltOrSaved) {
    auto form = browser(0, 0);
    // With this off the tables open as usual but the grid gets no columns. Closing must then leave
    // the store alone, or an empty layout would take the place of the user's widths.
    form->FBuildView = false;
    form->OpenKindTables(0);
    EXPECT_TRUE(form->FTables[0]->active());
    EXPECT_EQ(form->grdArchiv->Columns().Count(), 0);
    form->CloseTables();
    EXPECT_FALSE(store_.sectionExists(TfrmArchView::ColumnsSection(0)));
}

TEST_F(ArchViewTest, TheRecordMovesTheButtonsTheDeletedMarkAndTheLinkedTicks) {
    auto form = browser(1, 0);
    // Keeps deleted records in view for the whole test. Without it the record deleted below would
    // drop out, and last() would land on another document.
    const DeletedVisible listed;
    form->OpenKindTables(0);
    // The panel is shown between two opens, so the ticks checked below come from an open made with
    // the panel already on.
    form->pnlLinkedDocs->show();
    form->OpenKindTables(0);
    TSouz& main = *form->FTables[0];
    // Gives the ticks by position in the list, so the expected values must follow the order of
    // kinds named below.
    const auto ticks = [&form] {
        QList<bool> on;
        for (int i = 0; i < form->clbListDocs->count(); ++i)
            on << (form->clbListDocs->item(i)->checkState() == Qt::Checked);
        return on;
    };
    EXPECT_FALSE(form->btnPrev1->isEnabled());
    EXPECT_TRUE(form->btnNext1->isEnabled());
    // Kinds 112, 14, 21, 42, 28, 84: the inventory and the value declaration of the first document.
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(form->clbListDocs->item(5)->text(), u"Паспорт сделки"_s);
    // One step goes from 000001 to 000003, past 000002, which is of kind 35. The passport at
    // position 5 is then ticked although the two tables spell its number differently.
    form->btnNext1->click();
    EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000003"_s);
    EXPECT_TRUE(form->btnPrev1->isEnabled());
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false, false, false, true}));
    form->btnNext1->click();
    EXPECT_FALSE(form->btnNext1->isEnabled());
    // Declaration 000005 holds 12345 in FV28A, which is no full passport number; the list says so
    // in the item's text instead of only leaving it unticked.
    EXPECT_EQ(form->clbListDocs->item(5)->text(), u"Паспорт сделки (некорректен)"_s);
    EXPECT_EQ(form->bnDelete->text(), u"&Удалить"_s);
    main.deleteRecord();
    // The move lands on the same 000005, now with its deleted mark, and the button's caption is
    // read after it.
    main.last();
    EXPECT_EQ(form->bnDelete->text(), u"&Восстановить"_s);
    // Table 3 shows the rows of the document only.
    main.first();
    // The detail tables of one field have a row for 000001 and one for 000003, so a count of 1
    // shows that the rows are narrowed to the current declaration.
    EXPECT_EQ(form->FTables[2]->visibleCount(), 1u);
}

TEST_F(ArchViewTest, ColumnWidthsAreSavedAtCloseAndReadBackAndAnOldListIsReadOnce) {
    win::IniFile ini(RealPath(WorkDir + u"TALVIR.INI"_s));
    // Line 0 (the archive number) second, 30 letters wide; line 1 (the date) right after the one before
    // it; line 2 first, 8 letters wide.
    ini.writeString(u"TfrmArchView"_s, u"Heading_0"_s, u";1,30;0,0;0,8"_s);
    const QString section = TfrmArchView::ColumnsSection(0);
    EXPECT_EQ(section, u"TfrmArchView\\ARCHIV\\Columns"_s);
    {
        // The inner block destroys the first browser before the second is made, so what the second
        // shows can have come from the store alone.
        auto form = browser(0, 0);
        form->OpenKindTables(0);
        EXPECT_EQ(fieldsShown(*form).mid(0, 3), (QStringList{u"FV1A"_s, u"FKOD_ARC"_s, u"FV54A"_s}));
        EXPECT_EQ(form->FTables[0]->findField(u"FKOD_ARC"_s)->displayWidth(), 30);
        // The old entry is emptied once it has been taken over. Otherwise each later start would
        // bring the old widths back over the saved ones.
        EXPECT_TRUE(ini.readString(u"TfrmArchView"_s, u"Heading_0"_s, QString()).isEmpty());
        // The old widths are letters of the grid's font, and a column never narrower than its caption;
        // a line without a width is 60 wide. They are the registry section's from now on.
        const int letter = QFontMetrics(form->grdArchiv->font()).horizontalAdvance(u'W');
        // Grid column 2 is the second data column, FKOD_ARC. The expected width is reckoned from
        // the font in use, as it differs from one machine to another.
        EXPECT_EQ(form->grdArchiv->ColWidth(2), 30 * letter);
        EXPECT_GE(form->grdArchiv->ColWidth(1), 8 * letter);
        EXPECT_EQ(form->grdArchiv->ColWidth(3), 60);
        // The value's name is the column's position from 0 in two digits, and its text is the
        // field and the width in pixels. The section is already filled on opening, before anything
        // is closed.
        EXPECT_EQ(store_.readString(section, u"01"_s, QString()),
                  u"FKOD_ARC;"_s + QString::number(30 * letter));
        // One usable width and two that are not: 77 comes back as it was, while 0 and 5 both come
        // back as 60, so a column squeezed to nothing can be seen again.
        form->grdArchiv->SetColWidth(1, 77);
        form->grdArchiv->SetColWidth(2, 0);
        form->grdArchiv->SetColWidth(3, 5);
        form->CloseTables();
    }
    EXPECT_EQ(store_.readString(section, u"00"_s, QString()), u"FV1A;77"_s);
    // Another kind reads what kind 0 saved, because the section is named after the shared table
    // ARCHIV and not after the kind.
    auto form = browser(0, 35);
    form->OpenKindTables(35);
    EXPECT_EQ(fieldsShown(*form).mid(0, 3), (QStringList{u"FV1A"_s, u"FKOD_ARC"_s, u"FV54A"_s}));
    EXPECT_EQ(form->grdArchiv->ColWidth(1), 77);
    EXPECT_EQ(form->grdArchiv->ColWidth(2), 60);
    EXPECT_EQ(form->grdArchiv->ColWidth(3), 60);
}

TEST_F(ArchViewTest, ExpressionColumnsShowTheirValueAndAFailureTheFieldsOwnText) {
    auto form = browser(0, 0);
    form->OpenKindTables(0);
    TSouz& main = *form->FTables[0];
    main.first();
    ASSERT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000001"_s);
    vcl::Field* type = main.findField(u"FV1A"_s);
    ASSERT_TRUE(type);
    // The text is put together from several fields of the record: ИМ from FV1A, 40 from FV37A and
    // ЭД from FV1C. The 00 of FV37B does not appear, which leaves four blanks between 40 and ЭД.
    EXPECT_EQ(type->displayText(), u"ИМ 40    ЭД"_s);
    // This expression names a field the table lacks: the field's own text.
    vcl::Field* party = main.findField(u"FV2C"_s);
    EXPECT_EQ(party->displayText(), u"ООО ПЕРВАЯ"_s);
    vcl::Field* date = main.findField(u"FV54A"_s);
    // The date is shown as its plain value, so this guards against an expression being applied
    // where none is due.
    EXPECT_EQ(date->displayText(), date->asString());
}

TEST_F(ArchViewTest, TheTableViewShowsTheKindsRecordsStandingOnTheCurrentOne) {
    auto form = browser(0, 0);
    // The grid lists just the rows it has room for, so the window must be tall enough for all
    // three documents, or the count below would fall short.
    form->resize(800, 600);
    form->rbtnTable->setChecked(true);
    form->OpenKindTables(0);
    form->show();
    TArchivGrid& grid = *form->grdArchiv;
    TSouz& main = *form->FTables[0];
    const int number = form->grdArchiv->Columns().IndexOf(u"FKOD_ARC"_s) + 1;
    ASSERT_GT(number, 0);
    QStringList shown;
    // Row 0 holds the titles. Rows below the last document have no record behind them and are
    // passed over.
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.RecordAtRow(row))
            shown << grid.CellText(number, row).trimmed();
    EXPECT_EQ(shown.size(), int(main.visibleCount()));
    EXPECT_TRUE(shown.contains(u"000001"_s)) << shown.join(u',').toStdString();
    // The choice stands on the newest document, in the grid as in the table.
    EXPECT_EQ(grid.GetCurrentRecNo(), main.recNo());
    EXPECT_EQ(grid.CellText(number, grid.Row()).trimmed(), main.FieldAsTrimString(u"FKOD_ARC"_s));
}

TEST_F(ArchViewTest, TheCardShowsTheGoodsWrappedAndAnEmptyListWithoutGoods) {
    auto form = browser(0, 0);
    form->resize(800, 600);
    form->rbtnCard->setChecked(true);
    form->OpenKindTables(0);
    TSouz& main = *form->FTables[0];
    main.first();
    QTableWidget& goods = *form->grdGood;
    // Titles and two items on one line each would make exactly three rows. More than three
    // therefore proves that the long description was wrapped.
    ASSERT_GT(goods.rowCount(), 3);
    EXPECT_EQ(goods.item(0, 1)->text(), u"Код ТН ВЭД"_s);
    EXPECT_EQ(goods.item(1, 0)->text(), u"1"_s);
    EXPECT_EQ(goods.item(1, 1)->text(), u"8471300000"_s);
    // A continuation row leaves the item number empty and carries on the description in column 2,
    // so rows cannot be counted as items.
    EXPECT_TRUE(goods.item(2, 0)->text().isEmpty());
    EXPECT_FALSE(goods.item(2, 2)->text().isEmpty());
    EXPECT_EQ(goods.item(goods.rowCount() - 1, 2)->text(), u"МАЛО"_s);
    // Moves to 000005, which has no goods: the list loses even its title row, while the card above
    // it still has its widgets.
    main.last();
    EXPECT_EQ(goods.rowCount(), 0);
    EXPECT_FALSE(form->ViewScrollBox->widget()->findChildren<QWidget*>().isEmpty());
}

TEST(ArchRowColors, TheRowsStateGivesItsColours) {
    using C = TArchColor;
    // Sixteen flags as text, counted from the right: flag 4 is at position 12, which is index 11
    // from 0. The other fifteen stay off.
    QString confirmed(16, u'0');
    confirmed[15 - 4] = u'1';  // flag i at position 16 - i
    // Neighbouring rows differ in one value to show which state wins. With 1 first, the fourth
    // value gives yellow and the fifth added to it gives red; with 0 first, the fourth value alone
    // changes nothing. With the seventh value set, a 2 in either of the first two numbers gives
    // red text, and a 1 does not.
    const struct {
        TArchRowState row;
        C brush, font;
    } cases[] = {
        {{0, 0, false, false, false, false, false, {}}, C::Window, C::WindowText},
        {{0, 0, true, false, false, false, false, {}}, C::ActiveCaption, C::ButtonHighlight},
        {{1, 0, false, true, false, false, false, {}}, C::Yellow, C::Black},
        {{1, 0, false, true, true, false, false, {}}, C::Red, C::White},
        {{1, 0, false, false, true, false, false, {}}, C::ActiveCaption, C::White},
        {{0, 0, false, true, false, false, false, {}}, C::Window, C::WindowText},
        {{2, 0, false, false, false, false, true, confirmed}, C::White, C::Red},
        {{0, 2, false, false, false, false, true, confirmed}, C::White, C::Red},
        {{1, 0, false, false, false, false, true, confirmed}, C::Window, C::WindowText},
        {{0, 0, false, false, true, true, false, {}}, C::Green, C::Black},
        {{2, 0, false, false, true, false, false, {}}, C::ActiveCaption, C::White},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TArchRowColors c = ArchRowColors(cases[i].row);
        EXPECT_EQ(c.Brush, cases[i].brush) << i;
        EXPECT_EQ(c.Font, cases[i].font) << i;
    }
}

TEST_F(ArchViewTest, KeysToggleRunsAndClearMarksAndEnterChooses) {
    auto form = browser(1, 0);
    form->OpenKindTables(0);
    TSouz& main = *form->FTables[0];
    // The handler takes the key by reference and sets it to 0 when it has dealt with it. The
    // lambda returns what is left: 0 means used up, anything else means the grid still has to act
    // on it.
    const auto key = [&form](int k, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        form->grdArchiv->OnKeyDown(form->grdArchiv, k, shift);
        return k;
    };
    const uint32_t first = main.recNo();
    // Space marks the current document and steps to the next, so the mark is on 000001 while the
    // table is already at 000003.
    EXPECT_EQ(key(Qt::Key_Space), 0);
    EXPECT_EQ(form->FMarked, QList<uint32_t>{first});
    EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000003"_s);
    EXPECT_NE(key(Qt::Key_Down), 0);  // the grid moves; the marks go
    EXPECT_TRUE(form->FMarked.isEmpty());
    // Shift+Down from an unmarked record after an unmarked one marks both.
    const uint32_t second = main.recNo();
    EXPECT_EQ(key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier), 0);
    EXPECT_EQ(form->FMarked.size(), 2);
    EXPECT_TRUE(form->FMarked.contains(second));
    EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000005"_s);
    // Ctrl alone moves only.
    EXPECT_EQ(key(Qt::Key_Up, Qt::ControlModifier), 0);
    EXPECT_EQ(form->FMarked.size(), 2);
    EXPECT_EQ(main.recNo(), second);

    auto choose = browser(0, 0);
    choose->OpenKindTables(0);
    bool chosen = false;
    QObject::connect(choose.get(), &QDialog::accepted, [&chosen] { chosen = true; });
    choose->show();
    // The key has to be a variable, since the handler may change it.
    int enter = Qt::Key_Return;
    choose->grdArchiv->OnKeyDown(choose->grdArchiv, enter, Qt::NoModifier);
    EXPECT_TRUE(chosen);
    // Without several allowed the choice marks nothing.
    int space = Qt::Key_Space;
    choose->grdArchiv->OnKeyDown(choose->grdArchiv, space, Qt::NoModifier);
    EXPECT_TRUE(choose->FMarked.isEmpty());
}

TEST_F(ArchViewTest, ThePlacementIsSavedToTheRegistryStoreAtClose) {
    // Even a window left by its cancel button saves its placement. The press is queued first
    // because ShowModal does not return until the window is closed.
    auto form = browser(0, 0);
    form->FillSourceTypes(false, false, false);
    form_script::FormScript user;
    user.press(u"Отмена"_s);
    EXPECT_EQ(form->ShowModal(), QDialog::Rejected);
    EXPECT_TRUE(store_.sectionExists(u"TfrmArchView"_s));
    EXPECT_TRUE(store_.valueExists(u"TfrmArchView"_s, u"Width"_s));
}

}  // namespace

namespace {

// A user without the right to create documents (2) and to delete them (6), logged in for the test.
class WithoutRights {
  public:
    WithoutRights() {
        // Rights are read by position from 0: the minus signs are at 2 and 6, the rest are
        // granted.
        admintest::ProgramUsers::write("++-+++-");
        admintest::ProgramUsers::logIn(u"Пользователь"_s);
    }
    // The logged-in user is shared by the whole test program, so the administrator is put back for
    // the tests that follow.
    ~WithoutRights() { admintest::ProgramUsers::logIn(u"Администратор"_s); }
};

TEST_F(ArchViewTest, WithoutTheRightsNewLinkedKindsAndDeletingAreOff) {
    // Logged in before any browser is made, and being the first local it outlasts them all.
    const WithoutRights user;
    auto choose = browser(0, 0);
    // The same flags give an administrator four sources; here the two kinds to base a document on
    // are missing.
    choose->FillSourceTypes(true, true, false);
    EXPECT_EQ(choose->cbSourceType->count(), 2);  // no kinds to base a document on
    form_script::FormScript script;
    // Starts as true so that the test also fails if the script never gets to the window.
    bool newEnabled = true;
    script.act([&newEnabled](QDialog& dialog) {
        auto& form = static_cast<TfrmArchView&>(dialog);
        newEnabled = form.btnNew->isEnabled();
        form.btnCancel->click();
    });
    choose->ShowModal();
    EXPECT_FALSE(newEnabled);
    auto service = browser(1, 0);
    service->ApplyMode();
    EXPECT_FALSE(service->bnDelete->isEnabled());
    EXPECT_FALSE(service->mnuZAP->isEnabled());
}

TEST_F(ArchViewTest, AGoodsItemIsNotTakenOnCancelOrWithoutTheFieldList) {
    // The first pass leaves the window without a choice. The second does choose, but the null
    // arguments leave nowhere to put the item, so both must answer false. The spare answers are
    // for messages on the way.
    for (const char* leave : {"Отмена", "Выбрать"}) {
        form_script::FormScript user;
        user.press(QString::fromUtf8(leave));
        rtl::ScriptedQuestioner messages;
        for (int i = 0; i < 4; ++i)
            messages.answer(rtl::mrCancel);
        EXPECT_FALSE(LoadGoodsItemFromArchive(nullptr, 0, 0, nullptr, 0)) << leave;
    }
}

}  // namespace

namespace {

// A press on a cell of the grid, as the mouse gives it.
void pressOn(TArchivGrid& grid, int col, int row) {
    const QPoint at = grid.CellRect(col, row).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&grid, &release);
}

TEST_F(ArchViewTest, ADoubleClickOnATitleOrdersByItsTagAndOnARowChooses) {
    auto form = browser(0, 0);
    form->resize(900, 500);
    form->show();
    form->OpenKindTables(0);
    TArchivGrid& grid = *form->grdArchiv;
    TSouz& main = *form->FTables[0];
    // A field that is not shown gives -1 + 1 = 0, the column before the data, and not an error.
    const auto columnOf = [&](const QString& field) { return fieldsShown(*form).indexOf(field) + 1; };
    // The date has a tag: the table goes to its first record in that order.
    pressOn(grid, columnOf(u"FV54A"_s), 0);
    grid.OnDblClick(&grid);
    EXPECT_EQ(main.tagName(main.activeOrder()).toUpper(), u"IND_DAT"_s);
    EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000001"_s);
    // A column whose line has no tag changes nothing.
    pressOn(grid, columnOf(u"FV5"_s), 0);
    grid.OnDblClick(&grid);
    EXPECT_EQ(main.tagName(main.activeOrder()).toUpper(), u"IND_DAT"_s);
    // The archive number: the newest document.
    pressOn(grid, columnOf(u"FKOD_ARC"_s), 0);
    // Unlike the date, which goes to the first record of its order, the archive number goes to the
    // last one.
    grid.OnDblClick(&grid);
    EXPECT_EQ(main.tagName(main.activeOrder()).toUpper(), u"NOM_P"_s);
    EXPECT_EQ(main.FieldAsTrimString(u"FKOD_ARC"_s), u"000005"_s);
    bool chosen = false;
    QObject::connect(form.get(), &QDialog::accepted, [&chosen] { chosen = true; });
    // TopRow is a row of documents and not the titles, so the same handler now accepts the dialog.
    pressOn(grid, 1, grid.TopRow());
    grid.OnDblClick(&grid);
    EXPECT_TRUE(chosen);
}

}  // namespace

namespace {

// The settings with the document storage service on, for the test's scope.
class BackupArchiveUsed {
  public:
    // The settings are global and must exist before the browser fills its sources, as this switch
    // is what puts the storage archive into the list. A test declares this object first so that it
    // is destroyed after its forms.
    BackupArchiveUsed() {
        CreateSettings();
        Settings()->DocBackup->BackArchUse->Value = true;
    }
    ~BackupArchiveUsed() { DestroySettings(); }
};

TEST_F(ArchViewTest, TheStorageArchiveOpensItsOnlyFolderOrTheOneChosen) {
    const BackupArchiveUsed service;
    QDir archiveDir(QString::fromStdString(archive("")));
    // A sub-folder without tables must not count as a storage: it is neither opened at the start
    // nor offered in the list later.
    archiveDir.mkdir(u"EMPTY"_s);
    auto form = browser(0, 0);
    form->FillSourceTypes(false, true, false);
    ASSERT_EQ(form->cbSourceType->itemText(2), u"Из архива ДХ"_s);
    // From the second call on the index is already 2 and setting it changes nothing; the call of
    // the handler is what opens the storage again.
    const auto chooseStorage = [&form] {
        form->cbSourceType->setCurrentIndex(2);
        form->cbSourceTypeChange();
    };
    // No sub-folder holds the declarations: nothing happens, the archive stays shown.
    chooseStorage();
    EXPECT_EQ(form->OpenedFolder(), ArchiveFolderPath);
    // Copies files alone and not sub-folders, so 202402 does not get a copy of 202401 inside it.
    const auto storage = [&](const QString& name) {
        archiveDir.mkdir(name);
        for (const QString& file : archiveDir.entryList(QDir::Files))
            QFile::copy(archiveDir.filePath(file), archiveDir.filePath(name + u'/' + file));
    };
    storage(u"202401"_s);
    // With a single usable folder there is nothing to choose, and it is opened without a question.
    chooseStorage();
    EXPECT_TRUE(form->FTables[0]->active());
    EXPECT_TRUE(form->OpenedFolder().endsWith(u"202401\\"_s));
    storage(u"202402"_s);
    form_script::FormScript user;
    QStringList offered;
    user.act([&offered](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; list && i < list->count(); ++i)
            offered << list->item(i)->text();
        // Row 1 is the second folder, 202402. The first is the one already open, so picking it
        // would not show that the choice had any effect.
        list->setCurrentRow(1);
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (vcl::plainCaption(b->text()) == u"OK"_s)
                b->click();
    });
    chooseStorage();
    EXPECT_EQ(offered, (QStringList{u"202401"_s, u"202402"_s}));
    ASSERT_FALSE(user.asked().empty());
    EXPECT_EQ(user.asked().front().title, u"Выберите АДХ для загрузки"_s);
    EXPECT_TRUE(form->OpenedFolder().endsWith(u"202402\\"_s));
}

}  // namespace

namespace {

TEST_F(ArchViewTest, TheUsersFilesAreTheWorkingTablesWithTheirLinksInTheArchive) {
    const std::string work = root_.file("WORK");
    // Number 000009 does not occur in the archive, so reading it back proves that the working
    // tables were opened.
    for (const char* name : {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERGPL.DBF"})
        testsupport::makeDbfTable(work + "/" + name, {{"FKOD_ARC", 'C', 6}}, {{"000009"}});
    testsupport::addModuleTags(work, 0, anWorking);
    auto form = browser(0, 0);
    form->FillSourceTypes(false, true, false);
    form->cbSourceType->setCurrentIndex(1);
    form->cbSourceTypeChange();
    ASSERT_TRUE(form->FTables[0]->active());
    EXPECT_EQ(form->FTables[0]->FieldAsTrimString(u"FKOD_ARC"_s), u"000009"_s);
    EXPECT_EQ(form->windowTitle(), u"Работа с документом ГТД (Польз. файлы)"_s);
    // The current documents come from the work folder, but the documents linked to them are still
    // looked up in the archive.
    for (TArchivModule* module : form->FLinkedModules)
        EXPECT_EQ(module->Folder(), ArchiveFolderPath);
    // Going back to the base must open the archive's tables afresh and stand on the newest
    // declaration again.
    form->cbSourceType->setCurrentIndex(0);
    form->cbSourceTypeChange();
    EXPECT_EQ(form->FTables[0]->FieldAsTrimString(u"FKOD_ARC"_s), u"000005"_s);
}

}  // namespace
