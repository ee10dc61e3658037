/*
 * Picks records from the fixture tables through the manager's Select and checks the answer, the
 * record copied out, the window's place and look, and the view file kept for the table. Steps for
 * a window are queued before pick is called and run while the window is open; they copy what they
 * see into locals, which are checked once pick has returned. Two picks in one test share the base
 * and its view files, so the second opens with what the first saved. The tests at the end build
 * their own base to vary the folder of the views.
 */
#include "PickerSupport.h"

#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/MemIniFile.h"
#include "framework/gridviews/FGridSetup.h"
#include "framework/gridviews/GridSetupTree.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/refpicker/UStdVisualNSI.h"
#include "framework/values/Uvarseg.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/IniFile.h"
#include "support/OwnConfigFolder.h"
#include "support/TestFiles.h"
#include "support/WindowKeys.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using pickertest::picker;
using pickertest::ReferenceBase;

// GoogleTest builds a new fixture for each test, so a view saved in one test does not reach
// another through ref.
class Picker : public ::testing::Test {
  protected:
    // The base and its manager are members and already exist here. A failed assertion keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_TRUE(pickertest::pickerLoaded());
        ASSERT_EQ(ref.manager->Error(), QString());
    }

    // The picker's window worked by the function, then closed with the button.
    void then(std::function<void(TSpravForm&)> work, const QString& button = QStringLiteral("Применить")) {
        // The lambda runs later, inside pick, so work and button are captured by value; locals
        // that work itself refers to must still be alive then. A text equal to the OK button's
        // presses OK, another text presses Cancel, and an empty one presses nothing, leaving work
        // to close the window.
        ref.user.act([work, button](QDialog& dialog) {
            window_keys::settle();
            TSpravForm& form = picker(dialog);
            work(form);
            if (button == form.OKBtn->text())
                form.OKBtn->click();
            else if (!button.isEmpty())
                form.CancelBtn->click();
        });
    }
    // Reads the segment that pick fills. The value is trimmed because DBF character fields are
    // padded with blanks to their full width.
    QString result(const char* name) const {
        return ref.result.cmdVarByName(QString::fromUtf8(name))->RAsString().trimmed();
    }
    // Gives FIELD=caption in the grid's order, so one comparison covers order, visibility and
    // captions. A hidden column is left out.
    static QStringList visibleColumns(const TdxDBGrid& grid) {
        QStringList out;
        for (const TdxDBGridColumn* c : grid.ShownColumns())
            out << c->FieldName() + u'=' + c->Caption();
        return out;
    }

    ReferenceBase ref;
};

// With no view file yet, the columns come from the table itself. A field without a caption in the
// profile is headed by its own name, as NUM2 and SUMMA are.
TEST_F(Picker, FirstUseShowsEveryFieldCentredAndKeepsTheViewAfterTheChoice) {
    QStringList columns, sorts;
    QRect frame;
    QString count;
    bool sortShown = false;
    then([&](TSpravForm& form) {
        columns = visibleColumns(*form.Grid);
        for (int i = 0; i < form.SortCombo->count(); ++i)
            sorts << form.SortCombo->itemText(i);
        sortShown = form.SortComboAction->isVisible();
        frame = form.geometry();
        count = form.RecCountLabel->text();
    });
    EXPECT_TRUE(ref.pick("DECL"));
    EXPECT_EQ(columns, QStringList({"NUM=Номер", "NUM2=NUM2", "G072=Дата", "SUMMA=SUMMA", "NOTE=Примечание"}));
    EXPECT_EQ(sorts, QStringList{"По номеру"});
    EXPECT_TRUE(sortShown);
    EXPECT_EQ(count, "Количество записей : 3");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int caption = TSpravForm::CaptionBarHeight();
    // The window's 303 includes the caption bar, while geometry() leaves the frame out, so the
    // height seen here is 303 less the bar. The centring below still uses the full 303: on a
    // screen 600 high the top is (600 - 303) / 2 = 148.
    EXPECT_EQ(frame.size(), QSize(433, 303 - caption));
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - 433) / 2, (screen.height() - 303) / 2));
    // The record stood on is the first in the table's order, copied with every field.
    EXPECT_EQ(result("NUM"), "A1");
    EXPECT_EQ(result("NOTE"), "Первая");

    const TMemIniFile view(ref.viewFile("DECL"));
    EXPECT_EQ(view.ReadSection("GridColumns"), QStringList({"NUM", "NUM2", "G072", "SUMMA", "NOTE"}));
    EXPECT_EQ(view.ReadString("NOTE", "visible", ""), "1");
    EXPECT_EQ(view.ReadString("Grid", "BandCount", ""), "1");
    // A sort order was on offer but none was picked, and that is kept as -1, not as index 0.
    EXPECT_EQ(view.ReadString("Search", "Order", ""), "-1");
    EXPECT_EQ(view.ReadString("Search", "Width", ""), "433");
    // The height is kept with the caption bar added back. Keeping the bare geometry height would
    // make the window shrink by the bar at the next opening.
    EXPECT_EQ(view.ReadString("Search", "Height", ""), "303");
    EXPECT_EQ(view.ReadString("Search", "Field", "?"), "");
}

struct ChoiceCase {
    const char* name;
    const char* table;
    const char* button;
    bool chosen;
};

class PickerChoice : public Picker, public ::testing::WithParamInterface<ChoiceCase> {};

// OK on the empty table answers false just as Cancel does, since there is no record to stand on.
// NUM must then be absent from the result, so a caller sees no half-filled record.
TEST_P(PickerChoice, AnswersWhetherARecordWasChosen) {
    const ChoiceCase& c = GetParam();
    then([](TSpravForm&) {}, QString::fromUtf8(c.button));
    EXPECT_EQ(ref.pick(c.table), c.chosen);
    EXPECT_EQ(ref.result.cmdVarIndexByName("NUM") >= 0, c.chosen);
    // Chosen or not, the view is kept.
    EXPECT_TRUE(QFile::exists(ref.viewFile(c.table)));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PickerChoice,
                         ::testing::Values(ChoiceCase{"Ok", "DECL", "Применить", true},
                                           ChoiceCase{"Cancel", "DECL", "Отмена", false},
                                           ChoiceCase{"OkOnAnEmptyTable", "EMPTY", "Применить", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No steps are queued, because no window is to open: the unknown table is answered with false
// before a view file is written.
TEST_F(Picker, ATableTheBaseLacksShowsNothing) {
    EXPECT_FALSE(ref.pick("NOSUCH"));
    EXPECT_TRUE(ref.user.asked().empty());
    EXPECT_FALSE(QFile::exists(ref.viewFile("NOSUCH")));
}

// The empty button text makes then() press nothing, so the window can be closed only by the grid's
// own answer to the key or the click.
TEST_F(Picker, EnterOrADoubleClickInTheGridChooses) {
    then([](TSpravForm& form) {
        form.Grid->View()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.Grid->View(), &enter);
    }, QString());
    EXPECT_TRUE(ref.pick("DECL"));
    then([](TSpravForm& form) {
        // CellRect takes the column first, then the row. The event needs the point both in the
        // view's coordinates and on the screen.
        const QPoint at = form.Grid->View()->CellRect(1, 1).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, at, form.Grid->View()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.Grid->View(), &click);
    }, QString());
    EXPECT_TRUE(ref.pick("DECL"));
}

// GOODS does have an index in the profile, TAGNUM, but without UseInSort it is not offered as a
// sort order. The list is then empty and hidden.
TEST_F(Picker, ATableWithoutSortOrdersHidesTheListAndKeepsNoOrder) {
    bool sortShown = true;
    then([&](TSpravForm& form) { sortShown = form.SortComboAction->isVisible(); });
    EXPECT_TRUE(ref.pick("GOODS"));
    EXPECT_FALSE(sortShown);
    EXPECT_EQ(TMemIniFile(ref.viewFile("GOODS")).ReadString("Search", "Order", ""), "-1");
}

// In x and y, -1 stands for a place known only at run time: the screen's right edge, and 50 pixels
// above its foot.
struct PlaceCase {
    const char* name;
    int x, y;
    // The expected left and top; -1: the top at the screen's foot.
    int left, top;
};

class PickerPlace : public Picker, public ::testing::WithParamInterface<PlaceCase> {};

// ShowPosX names the window's right edge and ShowPosY its top. With 433 as the width, 500 gives a
// left of 67, while 100 would give -333 and is held at 0.
TEST_P(PickerPlace, PutsTheRightEdgeAtTheAskedPlace) {
    const PlaceCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int caption = TSpravForm::CaptionBarHeight();
    TVarSegment params;
    params.cmdCreateInteger("ShowPosX", c.x == -1 ? screen.width() : c.x);
    params.cmdCreateInteger("ShowPosY", c.y == -1 ? screen.height() - 50 : c.y);
    QRect frame;
    then([&](TSpravForm& form) { frame = form.geometry(); });
    ASSERT_TRUE(ref.pick("DECL", nullptr, &params));
    const int left = c.left == -1 ? screen.width() - 433 : c.left;
    // From 50 pixels above the foot the window would not fit, so it is moved up until its bottom
    // meets the screen's edge. With a screen of 600 and a caption bar of 23, the top is 600 + 23 -
    // 303 = 320, and the 280 below the bar end at 600.
    const int top = c.top == -1 ? screen.height() + caption - 303 : c.top;
    EXPECT_EQ(frame.topLeft(), QPoint(left, top));
    EXPECT_EQ(frame.bottom() + 1, top + 303 - caption);
}

INSTANTIATE_TEST_SUITE_P(Places, PickerPlace,
                         ::testing::Values(PlaceCase{"RightEdgeAndTop", 500, 40, 500 - 433, 40},
                                           PlaceCase{"LeftEdgeNotBelowZero", 100, 40, 0, 40},
                                           PlaceCase{"MovedUpAtTheScreensFoot", -1, -1, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first pick changes the view and closes with OK, which saves it; the second opens the same
// table and only reads. Both must close through pick before the checks, as the values are copied
// out by the second window's steps.
TEST_F(Picker, ReopeningRestoresColumnsSearchFieldOrderAndVisibleHeight) {
    then([&](TSpravForm& form) {
        form.Grid->ColumnByFieldName("NUM2")->SetVisible(false);
        form.Grid->ColumnByFieldName("NOTE")->SetWidth(150);
        ref.dbManager().SetLSFld("NOTE");
        form.SortCombo->setCurrentIndex(0);
        form.resize(500, 260);
    });
    ASSERT_TRUE(ref.pick("DECL"));
    QStringList columns;
    int width = 0, order = -1;
    QString field, index;
    QSize size;
    then([&](TSpravForm& form) {
        columns = visibleColumns(*form.Grid);
        width = form.Grid->ColumnByFieldName("NOTE")->Width();
        order = form.SortCombo->currentIndex();
        field = ref.dbManager().GetLSFld();
        // Read while the second window is open, to see that the restored order is set on the table
        // and not merely shown in the list. A table with no current index gives an empty name.
        index = ref.table("DECL")->GetCurIndex() ? ref.table("DECL")->GetCurIndex()->GetIndexName() : "";
        size = form.size();
    });
    ASSERT_TRUE(ref.pick("DECL"));
    EXPECT_EQ(columns, QStringList({"NUM=Номер", "G072=Дата", "SUMMA=SUMMA", "NOTE=Примечание"}));
    EXPECT_EQ(width, 150);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(field, "NOTE");
    EXPECT_EQ(index, "BYNUM");
    // The client size comes back unchanged because the caption bar added on saving is taken off
    // again on opening.
    EXPECT_EQ(size, QSize(500, 260));
}

struct LocateCase {
    const char* name;
    const char* field;
    const char* value;  // nullptr: no variable
    const char* chosen;
};

class PickerLocate : public Picker, public ::testing::WithParamInterface<LocateCase> {};

// The steps do nothing but press OK, so the record returned is the one the locate segment led to.
// Part of a value in another letter case is enough, as "втор" finds B2 by its note; an empty
// segment leaves the first record, A1.
TEST_P(PickerLocate, StandsOnTheRecordTheLocateSegmentNames) {
    const LocateCase& c = GetParam();
    TVarSegment locate;
    if (c.value)
        locate.cmdCreateString(QString::fromUtf8(c.field), QString::fromUtf8(c.value));
    then([](TSpravForm&) {});
    ASSERT_TRUE(ref.pick("DECL", &locate));
    EXPECT_EQ(result("NUM"), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Values, PickerLocate,
                         ::testing::Values(LocateCase{"Exact", "NUM", "C3", "C3"},
                                           LocateCase{"PartialAnyCase", "NOTE", "втор", "B2"},
                                           LocateCase{"NoVariablesGoFirst", "NUM", nullptr, "A1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// DECL has no field NOSUCH, so locating throws out of pick. The filter and the attached quick
// search belong to the table and the manager, which outlive the window, so both must be undone on
// this path too or they would carry over into the next selection.
TEST_F(Picker, AnErrorLeavesTheTableUnfilteredAndTheQuickSearchDetached) {
    TVarSegment locate;
    locate.cmdCreateString("NOSUCH", "x");
    EXPECT_ANY_THROW(ref.pick("DECL", &locate));
    EXPECT_FALSE(ref.table("DECL")->GetFiltered());
    EXPECT_FALSE(ref.dbManager().SearchAttached);
    // The next selection works as the first.
    then([](TSpravForm&) {});
    EXPECT_TRUE(ref.pick("DECL"));
    EXPECT_FALSE(ref.table("DECL")->GetFiltered());
    EXPECT_FALSE(ref.dbManager().SearchAttached);
}

// The picker opens on the first of three records, so the rows one and two below the focused one
// both exist. They give the odd and the even sample.
TEST_F(Picker, PaintsTheFocusedCellTheFocusedRowAndOddRows) {
    QImage shot;
    QRect focused, sameRow, odd, even;
    then([&](TSpravForm& form) {
        TdxGridView& view = *form.Grid->View();
        window_keys::settle();
        shot = view.grab().toImage();
        focused = view.CellRect(view.Col(), view.Row());
        // Another column of the focused row: column 2 if the focus is in column 1, otherwise
        // column 1.
        sameRow = view.CellRect(view.Col() == 1 ? 2 : 1, view.Row());
        odd = view.CellRect(view.Col(), view.Row() + 1);
        even = view.CellRect(view.Col(), view.Row() + 2);
    });
    ASSERT_TRUE(ref.pick("DECL"));
    // Samples two pixels in from the cell's top left corner, not on its very edge.
    auto colour = [&](const QRect& cell) { return vcl::fromQColor(shot.pixelColor(cell.topLeft() + QPoint(2, 2))); };
    EXPECT_EQ(colour(focused), 14737632);
    EXPECT_EQ(colour(sameRow), 15658734);
    EXPECT_EQ(colour(odd), 16382457);
    EXPECT_NE(colour(even), 16382457);
}

// Two windows open one inside the other, so two sets of steps are queued in the order of opening:
// the picker's first, then the setup dialog's.
TEST_F(Picker, TheViewSetupRunsThePlainColumnDialogAndKeepsWhatItChanged) {
    QStringList listed;
    QString visibleAfter;
    ref.user.act([&](QDialog& dialog) {
        window_keys::settle();
        // trigger() returns after the setup dialog has closed. The file is read at once, with the
        // picker still open, which shows that the change is saved by the setup and does not wait
        // for the picker to close.
        picker(dialog).SetupViewItem->trigger();
        visibleAfter = TMemIniFile(ref.viewFile("DECL")).ReadString("NUM2", "visible", "");
        picker(dialog).CancelBtn->click();
    });
    ref.user.act([&](QDialog& dialog) {
        auto& setup = dynamic_cast<TGridSetupForm&>(dialog);
        for (int i = 0; i < setup.List->topLevelItemCount(); ++i)
            listed << setup.List->topLevelItem(i)->text(0);
        // Item 1 is NUM2; text column 0 holds the caption and column 1 the visibility mark.
        setup.List->topLevelItem(1)->setCheckState(1, Qt::Unchecked);
        setup.CloseBtn->click();
    });
    EXPECT_FALSE(ref.pick("DECL"));
    EXPECT_EQ(listed, QStringList({"Номер", "NUM2", "Дата", "SUMMA", "Примечание"}));
    EXPECT_EQ(visibleAfter, "0");
}

TEST_F(Picker, AViewThatCannotBeReadOrWrittenLeavesTheChoiceStanding) {
    // A folder where the view file would be: the view is neither read nor saved, and the record is chosen
    // all the same.
    ASSERT_TRUE(QDir().mkpath(ref.viewFile("DECL")));
    then([](TSpravForm&) {});
    EXPECT_TRUE(ref.pick("DECL"));
    EXPECT_EQ(result("NUM"), "A1");
}

// The key is deleted after the manager was built but before the picker's Create, so the picker
// must find the setting absent by itself. The class is made by its registered name, which needs
// the package loaded first.
TEST(PickerFolder, WithoutASettingTheViewsLieInThePrograms) {
    ASSERT_TRUE(pickertest::pickerLoaded());
    ReferenceBase ref;
    win::IniFile(QString::fromStdString(ref.settings())).deleteKey("Visual", "GridSetupDir");
    // Declared after ref, so the picker is destroyed before the manager it was given. The pointer
    // cast from it owns nothing.
    std::unique_ptr<QObject> made = vcl::createClass("TSTDVisualNSI");
    auto* picker = qobject_cast<TSTDVisualNSI*>(made.get());
    ASSERT_NE(picker, nullptr);
    picker->Create(ref.manager.get());
    EXPECT_EQ(picker->GetGridSetupDir(), qOrGetModulePath() + "ppdnsi");
}

// The setting names a folder beneath an ordinary file, so it cannot be created. The pick still
// succeeds, and the view goes to the user's configuration folder, which OwnConfigFolder supplies
// for the test.
TEST(PickerFolder, AFolderThatCannotBeMadeGivesWayToTheUsersOwn) {
    ASSERT_TRUE(pickertest::pickerLoaded());
    testsupport::OwnConfigFolder config;
    testsupport::TempDir blocked;
    const std::string file = blocked.file("afile");
    testsupport::writeFile(QString::fromStdString(file), "not a folder");
    ReferenceBase ref(QString::fromStdString(file) + "/ppdnsi");
    ref.user.act([](QDialog& dialog) { picker(dialog).OKBtn->click(); });
    EXPECT_TRUE(ref.pick("DECL"));
    EXPECT_TRUE(QFile::exists(config.path() + "/talv_zrn/ppdnsi/DECL.ini"));
}

}  // namespace
