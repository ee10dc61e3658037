// The archive browser's book filters, count, marks and titles over an archive of eleven declarations
// (archive numbers 5 to 15; one entered in the book, three printed and converted but not entered, two
// deleted), the browser driven through its own menus and grid.
#include "archive/ArchView.h"

#include "ArchiveTestTables.h"

#include "archive/ArchivGrid.h"
#include "archive/ArchiveChoice.h"
#include "archive/layouts/ArchiveKinds.h"
#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"
#include "platform/win/Registry.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// The tests compare these with the table's filter character by character, so spacing and letter
// case count. Substr counts from 1: position 12 in the expression is index 11 of the status string
// built below.
const QString kRegistered = u"Substr(FSTATUS,12,1)=\"1\".or.Substr(FSTATUS,11,1)=\"1\""_s;
const QString kUnregistered =
    u"Substr(FSTATUS,15,1)=\"1\".and.Substr(FSTATUS,16,1)=\"1\".and..not.("_s + kRegistered + u")"_s;

// The fixture writes one main table whose dates and status flags follow from the archive number,
// so every expected count can be worked out from the number alone. A test makes its browser with
// browser(), opens it by show() or OpenKindTables(), and then works through menu items and mouse
// handlers, checking the filter, the label, the title or the marks.
class ArchViewMarkingTest : public ::testing::Test {
  protected:
    ArchViewMarkingTest() : store_(win::RegistryRoot::CurrentUser, u"SOFTWARE\\TestArchViewMarking"_s) {
        InstallArchiveChoice();
        std::vector<std::vector<std::string>> rows;
        // Number n becomes record n - 4 and is dated the n-th of January 2024: number 8 is record
        // 4 with the date 20240108.
        for (int n = 5; n <= 15; ++n) {
            std::string status(16, '0');
            if (n == 6)
                status[11] = '1';  // flag 4: in the book
            if (n >= 7 && n <= 9)
                status[14] = status[15] = '1';  // flags 1 and 0: printed and converted
            char number[8], date[12];
            std::snprintf(number, sizeof number, "%06d", n);
            std::snprintf(date, sizeof date, "202401%02d", n);
            rows.push_back({number, date, "ИМ", status});
        }
        const std::string main = archive("ARCHIV.DBF");
        testsupport::makeDbfTable(
            main, {{"FKOD_ARC", 'C', 6}, {"FV54A", 'D', 8}, {"FV1A", 'C', 2}, {"FSTATUS", 'C', 16}}, rows);
        // The current work area is remembered and selected again afterwards, so that preparing the
        // table leaves the selection as it was.
        const int before = sx_WorkArea({});
        sx_Use(main, "TAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
        sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
        // Records 2 and 10 are the numbers 6 and 14. Number 6 is also the only one entered in the
        // book, so the registered filter finds a document only while deleted records are visible.
        for (uint32_t rec : {2u, 10u}) {
            sx_Go(rec);
            sx_Delete();
        }
        sx_Commit();
        sx_Close();
        sx_Select(before);
        for (const char* name :
             {"ARCH_TOV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"})
            testsupport::makeDbfTable(archive(name), {{"FKOD_ARC", 'C', 6}});
        testsupport::addModuleTags(folders_.archiveFolder(), 0);
        // As the main menu's archive windows list them.
        listed_.emplace();
    }
    ~ArchViewMarkingTest() override { listed_.reset(); }

    std::string archive(const std::string& name) const { return folders_.archive(name); }

    std::unique_ptr<TfrmArchView> browser(int mode) {
        // The store and the mode are set before anything is opened. No table is open yet when the
        // form is returned.
        auto form = std::make_unique<TfrmArchView>();
        form->SettingsStore = &store_;
        form->SetMode(mode);
        form->FDocType = 0;
        return form;
    }
    static QAction* item(QMenu* menu, const char* name) {
        // Gives null for a name the menu does not have; the callers use the result unchecked.
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    }
    static QStringList numbersOf(TfrmArchView& form, const QList<uint32_t>& records) {
        QStringList out;
        TSouz& main = *form.FTables[0];
        // Reading the numbers moves the main table, so its record is kept and restored. The result
        // is sorted, which leaves the order of marking out of the comparison.
        const uint32_t rec = main.recNo();
        for (uint32_t r : records) {
            main.go(r);
            out << main.FieldAsTrimString(u"FKOD_ARC"_s);
        }
        main.go(rec);
        out.sort();
        return out;
    }

    testsupport::OwnConfigFolder config_;
    archivetest::ArchiveFolders folders_;
    win::RegistryIniFile store_;
    std::optional<DeletedVisible> listed_;
};

TEST_F(ArchViewMarkingTest, TheBookStartsOnTheUnregisteredAndFiltersByStatusCountingWhatItShows) {
    auto form = browser(2);
    form->show();
    TSouz& main = *form->FTables[0];
    EXPECT_EQ(main.filter(), kUnregistered);
    // The numbers 7, 8 and 9 are printed and converted but not in the book.
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 3 документа"_s);
    EXPECT_TRUE(form->windowTitle().endsWith(u"; незарегистрированные"_s))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(item(form->mnuBroker, "mnuAddList")->isChecked());

    item(form->mnuBroker, "mnuRegList")->trigger();
    EXPECT_EQ(main.filter(), kRegistered);
    EXPECT_EQ(form->lblCount->text(), u"Выбран 1 документ"_s);
    // One semicolon shows that the new ending replaced the former one and was not added behind it.
    EXPECT_EQ(form->windowTitle().count(u';'), 1);
    EXPECT_TRUE(form->windowTitle().endsWith(u"; зарегистрированные"_s));
    EXPECT_FALSE(item(form->mnuBroker, "mnuAddList")->isChecked());

    item(form->mnuBroker, "mnuReset")->trigger();
    EXPECT_EQ(main.filter(), QString());
    // All eleven, the two deleted ones included. The three labels also cover the three Russian
    // plural forms, for 3, 1 and 11.
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 11 документов"_s);
    EXPECT_FALSE(form->windowTitle().contains(u';'));
    EXPECT_FALSE(item(form->mnuBroker, "mnuRegList")->isChecked());
}

// A book of more than a screen: the list is painted first, its count follows, and the label with it.
TEST_F(ArchViewMarkingTest, ABookOfMoreThanAScreenIsCountedAfterTheFirstPaint) {
    const int before = sx_WorkArea({});
    sx_Use(archive("ARCHIV.DBF"), "MORE", xbase::kOpenExclusive, xbase::kDriverCdx);
    // A hundred more unregistered documents, numbered 100100 to 100199, make the list longer than
    // a screen.
    for (int n = 100; n < 200; ++n) {  // printed and converted, not in the book
        const std::string number = std::to_string(100000 + n).substr(0, 6);
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(number));
        sx_Replace("FSTATUS", xbase::kReplaceText, std::string_view("0000000000000011"));
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
    auto form = browser(2);
    form->show();
    // Right after show() the count must still be outstanding and the label empty; had it been
    // finished at once, the loop below would prove nothing.
    ASSERT_TRUE(form->grdArchiv->CountPending());
    EXPECT_EQ(form->lblCount->text(), QString());
    while (form->grdArchiv->CountPending())
        QCoreApplication::processEvents();
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 103 документа"_s);
    // The 103 documents are the 3 of the fixture and the 100 added; the grid has one row more than
    // that.
    EXPECT_EQ(form->grdArchiv->RowCount(), 104);
}

TEST_F(ArchViewMarkingTest, ADateRangeIsWrittenFromItsDatesAndJoinsTheStatusCondition) {
    auto form = browser(2);
    form->show();
    TSouz& main = *form->FTables[0];
    form_script::FormScript user;
    // The answer to the date dialog is queued before the menu item is triggered, because the
    // dialog runs inside that call.
    const auto range = [&](const char* from, const char* to) {
        user.fill({{u"deStart"_s, QString::fromLatin1(from)}, {u"deEnd"_s, QString::fromLatin1(to)}},
                  u"Выбрать"_s);
        item(form->mnuBroker, "mnuTimeSet")->trigger();
    };
    range("08.01.2024", "20.01.2024");
    // DTOS gives year, month and day as text, so comparing the strings orders them like the dates.
    const QString both = u"(DTOS(FV54A) >= \"20240108\").and.(DTOS(FV54A)<=\"20240120\")"_s;
    EXPECT_EQ(form->FTimeFilter, both);
    EXPECT_EQ(main.filter(), both + u" .and. ("_s + kUnregistered + u")"_s);
    // Of the unregistered 7, 8 and 9 only 8 and 9 fall between the 8th and the 20th.
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 2 документа"_s);
    EXPECT_TRUE(item(form->mnuBroker, "mnuTimeSet")->isChecked());

    // An empty start leaves out the lower condition altogether. Up to the 7th only number 7 is
    // unregistered.
    range("", "07.01.2024");
    EXPECT_EQ(form->FTimeFilter, u"(DTOS(FV54A)<=\"20240107\")"_s);
    EXPECT_EQ(form->lblCount->text(), u"Выбран 1 документ"_s);

    // Nothing in the range: the message and the full list.
    rtl::ScriptedQuestioner messages;
    messages.answer(rtl::mrOk);
    range("01.01.2030", "02.01.2030");
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, u"Подходящих записей не найдено."_s);
    // An empty result drops the status condition along with the dates, so all eleven are listed
    // and not just the three unregistered.
    EXPECT_EQ(main.filter(), QString());
    EXPECT_EQ(form->property("Tag").toInt(), 0);
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 11 документов"_s);

    // "Без ограничений" takes the dates off.
    item(form->mnuBroker, "mnuAddList")->trigger();
    range("08.01.2024", "20.01.2024");
    // The dialog is left by reject() with the option set, and the dates must still be taken off
    // while the status condition stays.
    user.act([](QDialog& d) {
        d.findChild<QRadioButton*>(u"rbNoLimits"_s)->setChecked(true);
        d.reject();
    });
    item(form->mnuBroker, "mnuTimeSet")->trigger();
    EXPECT_EQ(form->FTimeFilter, QString());
    EXPECT_EQ(main.filter(), kUnregistered);
}

TEST_F(ArchViewMarkingTest, ADateRangeListsThroughTheDateIndexAndTheFullListTakesBackItsOrder) {
    // This tag is what sets the test apart from the one before: with an index on the date the
    // range becomes a scope on that order, besides being part of the filter.
    testsupport::addTags(archive("ARCHIV.DBF"), {{"IND_DAT", "DTOS(FV54A)"}});
    auto form = browser(2);
    form->show();
    TSouz& main = *form->FTables[0];
    // Taken before the range is set, to be compared with the order after the reset.
    const QString before = main.tagName(main.activeOrder());
    form_script::FormScript user;
    user.fill({{u"deStart"_s, u"08.01.2024"_s}, {u"deEnd"_s, u"20.01.2024"_s}}, u"Выбрать"_s);
    item(form->mnuBroker, "mnuTimeSet")->trigger();
    EXPECT_EQ(main.tagName(main.activeOrder()).toUpper(), u"IND_DAT"_s);
    EXPECT_EQ(main.scopeTop(), u"20240108"_s);
    EXPECT_EQ(main.scopeBottom(), u"20240120"_s);
    // The same documents as through the condition alone: unregistered ones of the range.
    EXPECT_EQ(main.filter(), form->FTimeFilter + u" .and. ("_s + kUnregistered + u")"_s);
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 2 документа"_s);
    QStringList shown;
    // The scope alone would run from 8 to 15; the filter within it leaves 8 and 9, in order of
    // date.
    for (main.first(); !main.eof(); main.next())
        shown << main.FieldAsTrimString(u"FKOD_ARC"_s);
    EXPECT_EQ(shown, (QStringList{u"000008"_s, u"000009"_s}));

    item(form->mnuBroker, "mnuReset")->trigger();
    EXPECT_EQ(main.tagName(main.activeOrder()), before);
    // The scope has to go with the order: date bounds left on an index of archive numbers would
    // cut the list wrongly.
    EXPECT_EQ(main.scopeTop(), QString());
    EXPECT_EQ(form->lblCount->text(), u"Выбрано 11 документов"_s);
}

TEST_F(ArchViewMarkingTest, TheMenuMarksAllDeletedLiveNoneAndARangeOfArchiveNumbers) {
    auto form = browser(1);
    form->OpenKindTables(0);
    const struct {
        const char* item;
        int count;
    } cases[] = {{"N1", 11}, {"N2", 2}, {"N4", 9}, {"N10", 0}};
    // Each item replaces the marks of the one before: N2 gives 2 right after N1 gave 11. The last
    // leaves none, so the range below starts from nothing.
    for (const auto& c : cases) {
        item(form->pmSelect, c.item)->trigger();
        EXPECT_EQ(form->FMarked.size(), c.count) << c.item;
    }
    form_script::FormScript user;
    QList<int> offered;
    // Both dialogs are queued here, one for each of the two times N3 is triggered below.
    user.act([&](QDialog& d) {
        auto* from = d.findChild<QSpinBox*>(u"Spin1"_s);
        // The limits are noted before the values are changed; they should be the lowest and
        // highest archive numbers, 5 and 15.
        offered = {from->minimum(), from->maximum(), from->value()};
        // The range is given backwards, from 15 to 10, and must still mark 10 to 15, the deleted
        // 14 among them.
        from->setValue(15);
        d.findChild<QSpinBox*>(u"Spin2"_s)->setValue(10);
        d.findChild<QPushButton*>(u"btnOK"_s)->click();
    });
    user.act([](QDialog& d) {
        d.findChild<QSpinBox*>(u"Spin1"_s)->setValue(5);
        d.findChild<QSpinBox*>(u"Spin2"_s)->setValue(5);
        d.findChild<QCheckBox*>(u"cbAdd"_s)->setChecked(true);
        d.findChild<QPushButton*>(u"btnOK"_s)->click();
    });
    item(form->pmSelect, "N3")->trigger();
    EXPECT_EQ(offered, (QList<int>{5, 15, 5}));
    EXPECT_EQ(numbersOf(*form, form->FMarked),
              (QStringList{u"000010"_s, u"000011"_s, u"000012"_s, u"000013"_s, u"000014"_s, u"000015"_s}));
    item(form->pmSelect, "N3")->trigger();
    // With cbAdd ticked the single number 5 joins the six already marked: 6 + 1 = 7.
    EXPECT_EQ(form->FMarked.size(), 7);
}

TEST_F(ArchViewMarkingTest, ShiftMarksFromTheAnchorCtrlTogglesAndTheChoiceWithoutSeveralNeverMarks) {
    auto form = browser(1);
    form->resize(900, 600);
    form->show();
    QApplication::processEvents();
    TArchivGrid& grid = *form->grdArchiv;
    grid.SetScope(QString());
    // The rows need their records loaded, since the presses and the checks below both go by
    // RecordAtRow.
    grid.FillRowBuffer(true);
    // A point of the row as the grid reads points.
    const auto pointOf = [&grid](int row) {
        // Goes down the grid a pixel at a time until the row is met, then steps two pixels further
        // to be inside it. A row not found gives a null point.
        for (int y = 0; y < grid.height(); ++y) {
            int c = -1, r = -1;
            if (grid.MouseToCell(QPoint(40, y), c, r) && r == row)
                return QPoint(40, y + 2);
        }
        return QPoint();
    };
    const auto press = [&](int row, Qt::KeyboardModifiers shift) {
        // The handler is called directly, with the position and modifiers a real press would
        // bring.
        form->grdArchivMouseDown(Qt::LeftButton, shift, pointOf(row));
    };
    ASSERT_NE(grid.RecordAtRow(3), 0u);
    ASSERT_FALSE(pointOf(3).isNull());
    const auto marked = [&](std::initializer_list<int> rows) {
        QList<uint32_t> records;
        for (int row : rows)
            records << grid.RecordAtRow(row);
        // A copy is sorted, so the browser's own marks keep their order for the presses that
        // follow.
        QList<uint32_t> got = form->FMarked;
        std::sort(records.begin(), records.end());
        std::sort(got.begin(), got.end());
        return got == records;
    };
    form->FAnchorRecNo = grid.RecordAtRow(1);
    press(3, Qt::ShiftModifier);
    EXPECT_TRUE(marked({1, 2, 3}));
    // The anchor moves to the row pressed, so a further press with Shift would extend from there.
    EXPECT_EQ(form->FAnchorRecNo, grid.RecordAtRow(3));
    press(2, Qt::ControlModifier);
    EXPECT_TRUE(marked({1, 3}));
    // A press without a modifier clears the marks and does not mark its own row.
    press(1, Qt::NoModifier);
    EXPECT_TRUE(form->FMarked.isEmpty());
    // From an anchor below the row pressed, upwards.
    form->FAnchorRecNo = grid.RecordAtRow(3);
    press(1, Qt::ShiftModifier);
    EXPECT_TRUE(marked({1, 2, 3}));

    auto choose = browser(0);
    choose->FillSourceTypes(false, false, false);
    // Shift and Ctrl are the two ways of marking shown above; with FMultiSelect off neither may
    // leave a mark.
    choose->FMultiSelect = false;
    choose->grdArchiv->resize(600, 400);
    choose->grdArchiv->repaint();
    for (auto shift : {Qt::ShiftModifier, Qt::ControlModifier})
        choose->grdArchivMouseDown(Qt::LeftButton, shift, QPoint(40, 40));
    EXPECT_TRUE(choose->FMarked.isEmpty());
}

TEST_F(ArchViewMarkingTest, TitlesOfOrderedColumnsAreUnderlinedAndTheCurrentOrdersBold) {
    auto form = browser(1);
    form->OpenKindTables(0);
    TSouz& main = *form->FTables[0];
    main.setActiveOrder(main.tagOrder(u"NOM_P"_s));
    const auto look = [&](const char* field) {
        TColumnInf* column = form->grdArchiv->Columns().ColumnInfAt(
            form->grdArchiv->Columns().IndexOf(QString::fromLatin1(field)));
        QFont font;
        // The font goes in bold and underlined, so a plain column passes only if the handler takes
        // both off, and not merely by leaving them alone.
        font.setBold(true);
        font.setUnderline(true);
        QColor colour = Qt::black;
        bool marker = false;
        form->grdArchivGetBtnParams(column, font, colour, marker);
        // In order: bold, underlined, navy title, marker of the current order.
        return std::tuple{font.bold(), font.underline(), colour == QColor(0, 0, 128), marker};
    };
    EXPECT_EQ(look("FKOD_ARC"), std::tuple(true, true, true, true));
    // A column that has an order but not the active one keeps the underline and the colour,
    // without bold or marker.
    EXPECT_EQ(look("FV54A"), std::tuple(false, true, true, false));
    EXPECT_EQ(look("FV1A"), std::tuple(false, false, false, false));
}

}  // namespace
