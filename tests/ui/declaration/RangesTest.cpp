// The rates and permits window: its groups and panels from the goods item's lists, the measure wording,
// the keys, the choices it hands back, the user's own rate and the new-rate dialog, and the classifier
// page behind a basis link.
#include "ui/declaration/Ranges.h"

#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/PermissionItems.h"
#include "refdata/tariff/Ranges.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the rates and permits window against lists built by hand in the fixture. The fixture owns
// the lists and lends the window plain pointers to them; a test sets the window's fields first,
// then lets FormShow or ShowModal run, and after that finds the widgets by name. A name joins the
// panel's kind with a two-digit row counted from 0, so rb_PayPanel_2_01 is the second rate of kind
// 2. The chosen rows come back in RateIndexes, while a rate made by the user goes into the lent
// list itself. The measure wording, the new-rate dialog and the classifier page need no window and
// are tested apart.
std::unique_ptr<TBaseItem> rangesTestRate(int kind, double rate, const QString& note = {}) {
    std::unique_ptr<TBaseItem> item = NewRateItem(kind);
    item->Rate = rate;
    item->RateSign.Code = u"%"_s;
    item->Description = note;
    return item;
}

// Every test begins with two rates of kind 2, one of kind 8 and one licence measure, with the
// second rate of kind 2 already chosen.
class RangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings are made first and dropped last in TearDown, so they outlive the lists and the
        // window.
        CreateSettings();
        ranges = std::make_unique<TRanges>(nullptr);
        ranges->List(2)->Items.push_back(rangesTestRate(2, 10, u"Общая ставка"_s));
        ranges->List(2)->Items.push_back(rangesTestRate(2, 5));
        // Only this rate has an order name, which the window shows as its basis.
        ranges->List(2)->Items.back()->Order.Name = u"Постановление 1"_s;
        ranges->List(8)->Items.push_back(rangesTestRate(8, 18));
        std::unique_ptr<TPermissionItem> licence = NewPermissionItem(1);
        licence->Description = u"Лицензия"_s;
        // Three texts parted by bars: the group button's text, its tooltip and the panel's
        // heading.
        ranges->Measures[1].Caption = u"Лиц.|Лицензии|Лицензирование"_s;
        ranges->Measures[1].Items.push_back(std::move(licence));
        window = std::make_unique<TfrmRanges>();
        // These pointers lead into ranges, so ranges has to outlive the window.
        window->RateLists[2] = ranges->List(2);
        window->RateLists[8] = ranges->List(8);
        window->RateIndexes[2] = 1;
        window->MeasureLists[1] = &ranges->Measures[1];
        // With 255 the window opens on group 0; with a kind's number, such as 8, it opens on that
        // kind's group.
        window->Mode = 255;
    }
    void TearDown() override {
        // The window goes before the lists it points into.
        window.reset();
        ranges.reset();
        DestroySettings();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        // Null when no child has this name and type, which is how the tests show that a kind
        // without a list gets no panel.
        return window->findChild<T*>(name);
    }

    // Declared before window, so member destruction too would take the window down first.
    std::unique_ptr<TRanges> ranges;
    std::unique_ptr<TfrmRanges> window;
};

// Entries with a condition come first, each worded with "если это"; one entry without a condition
// may close the list with "в остальных случаях". That tail appears only when there are conditional
// rows before it.
TEST(MeasureRows, WordsSingleBasicAndConditionalMeasures) {
    // The second field is the condition, and "БАЗОВАЯ" there marks the fallback entry. The two
    // trailing spaces count: the base row keeps them, so its tail follows three spaces, while the
    // space after "Разрешение" is dropped before the comma.
    const TMeasureEntry basic{u"Лицензия  "_s, u"БАЗОВАЯ"_s, u"П1"_s, u"доп"_s, {}, {}};
    const TMeasureEntry plain{u"Сертификат"_s, {}, {}, {}, {}, {}};
    const TMeasureEntry forA{u"Разрешение "_s, u"оружие"_s, {}, {}, {}, {}};
    const TMeasureEntry forB{u"Заключение"_s, u"яд"_s, {}, {}, {}, {}};
    struct Case {
        QList<TMeasureEntry> given;
        QStringList texts;
    };
    // A nameless entry gives no row. A plain entry serves as the fallback when it stands first, as
    // in {plain, forA}, but is left out in {forA, plain, forB} and beside a base entry.
    const Case cases[] = {
        {{basic}, {u"Лицензия  "_s}},
        {{forA}, {u"Разрешение, если это оружие"_s}},
        {{TMeasureEntry{}}, {}},
        {{basic, forA, forB},
         {u"Разрешение, если это оружие"_s, u"Заключение, если это яд"_s, u"Лицензия   в остальных случаях"_s}},
        {{plain, forA}, {u"Разрешение, если это оружие"_s, u"Сертификат в остальных случаях"_s}},
        {{basic, plain}, {u"Лицензия  "_s}},
        {{forA, plain, forB}, {u"Разрешение, если это оружие"_s, u"Заключение, если это яд"_s}},
    };
    for (const Case& c : cases) {
        QStringList texts;
        for (const TMeasureEntry& row : MeasureRows(c.given))
            texts << row.Text;
        EXPECT_EQ(texts, c.texts);
    }
    EXPECT_EQ(MeasureRows({basic}).front().Basis, u"П1"_s);
    // The true flag puts "См. " before the basis; the rate label checked in the next test is
    // worded without it.
    EXPECT_EQ(BasisText(u"П1"_s, true), u"Основание:\rСм. П1"_s);
}

// The groups follow the order kind 2, kind 8, licence measure, so GroupButtons[2] belongs to the
// measure.
TEST_F(RangesTest, BuildsGroupsAndPanelsOfTheListsGiven) {
    window->FormShow();
    ASSERT_EQ(window->GroupButtons.size(), 3);
    EXPECT_NE(child(u"PayPanel_2"_s), nullptr);
    EXPECT_NE(child(u"PayPanel_8"_s), nullptr);
    EXPECT_EQ(child(u"PayPanel_3"_s), nullptr);  // a kind without a list
    EXPECT_NE(child(u"PermPanel_1"_s), nullptr);
    EXPECT_EQ(child<QLabel>(u"lb_PermPanel_1_"_s)->text(), u"Лицензирование"_s);
    EXPECT_EQ(window->GroupButtons[2]->text(), u"Лиц."_s);
    EXPECT_EQ(window->GroupButtons[2]->toolTip(), u"Лицензии"_s);
    // Compared with the item's own text for the window's context, so this test does not fix the
    // permit's wording.
    EXPECT_EQ(child<QLabel>(u"lb_PermPanel_1_00"_s)->text(),
              ranges->Measures[1].Items[0]->DisplayText(window->Context(), 1).trimmed());
    EXPECT_EQ(child<QLabel>(u"lb_PayPanel_2_00"_s)->text(), u"Общая ставка"_s);
    EXPECT_EQ(child<QLabel>(u"lbp_PayPanel_2_01"_s)->text(), u"Основание:\rПостановление 1"_s);
    // RateIndexes[2] was set to 1, so the second radio button is ticked, not the first.
    EXPECT_FALSE(child<QRadioButton>(u"rb_PayPanel_2_00"_s)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(u"rb_PayPanel_2_01"_s)->isChecked());
    EXPECT_EQ(child<QPushButton>(u"btn_PayPanel_2"_s)->text(), u"  Задать ставку  "_s);
    EXPECT_TRUE(window->btnAll->isHidden());
    EXPECT_TRUE(window->pnlTop->isHidden());  // no goods description
    EXPECT_EQ(window->CurrentGroup(), 0);
}

// A click changes RateIndexes and ends the window, so each of the three results gets a fixture of
// its own inside the loop.
TEST_F(RangesTest, OkAndAllHandBackTheTickedRates_CancelKeepsThem) {
    for (int result : {rtl::mrOk, rtl::mrAll, rtl::mrCancel}) {
        SetUp();
        window->AllVisible = true;
        window->GoodsDescription = {u"Автомобиль"_s};
        window->FormShow();
        EXPECT_FALSE(window->btnAll->isHidden());
        EXPECT_FALSE(window->pnlTop->isHidden());
        // The choice moves from row 1 to row 0: OK and All must then hand back 0, while Cancel
        // must leave the 1 set before.
        child<QRadioButton>(u"rb_PayPanel_2_00"_s)->setChecked(true);
        (result == rtl::mrOk ? window->btnOk : result == rtl::mrAll ? window->btnAll : window->CancelBtn)->click();
        EXPECT_EQ(window->result(), result);
        EXPECT_EQ(window->RateIndexes[2], result == rtl::mrCancel ? 1 : 0);
        TearDown();
    }
    // The last pass ended with TearDown, so the fixture is built once more for the TearDown that
    // gtest runs after the test.
    SetUp();
}

// The test does not call FormShow: ShowModal has to build the panels before the scripted step
// looks for the radio button. The key is handled inside the modal run, because ShowModal returns
// only once the window is closed.
TEST_F(RangesTest, ShowModalRunsThroughTheDialogRoad_EnterPressesOk) {
    form_script::FormScript user;
    user.act([this](QDialog&) {
        child<QRadioButton>(u"rb_PayPanel_2_00"_s)->setChecked(true);
        EXPECT_TRUE(window->HandleKey(Qt::Key_Return, Qt::NoModifier));
    });
    window->Caption = u"Выбор ставок"_s;
    EXPECT_EQ(window->ShowModal(), rtl::mrOk);
    EXPECT_EQ(window->RateIndexes[2], 0);
    EXPECT_EQ(window->windowTitle(), u"Выбор ставок"_s);
}

TEST_F(RangesTest, PageKeysMoveBetweenGroupsOnlyWhenTheBoxScrolls) {
    window->Mode = 8;  // opened on the VAT group
    window->FormShow();
    EXPECT_EQ(window->CurrentGroup(), 1);
    // A range of 0 to 0 means there is nothing to scroll. HandleKey then returns false for the
    // paging keys and for Ctrl+Tab, and the group stays at 1.
    window->sbData->verticalScrollBar()->setRange(0, 0);
    for (int k : {int(Qt::Key_PageDown), int(Qt::Key_PageUp), int(Qt::Key_Down)})
        EXPECT_FALSE(window->HandleKey(k, Qt::NoModifier));
    EXPECT_FALSE(window->HandleKey(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(window->CurrentGroup(), 1);
    // Now the content is taller than the box and the bar stands at 0, its top, so Page Up steps
    // from group 1 back to group 0.
    window->sbData->verticalScrollBar()->setRange(0, 500);
    EXPECT_TRUE(window->HandleKey(Qt::Key_PageUp, Qt::NoModifier));
    EXPECT_EQ(window->CurrentGroup(), 0);
    // The second argument says whether to go round at the ends. Two steps from 0 reach 2, the last
    // group; there a third step without it changes nothing, and with it leads to 0.
    window->StepGroup(1, false);
    window->StepGroup(1, false);
    EXPECT_EQ(window->CurrentGroup(), 2);
    window->StepGroup(1, false);  // stops at the end
    EXPECT_EQ(window->CurrentGroup(), 2);
    window->StepGroup(1, true);  // Ctrl+Tab goes round
    EXPECT_EQ(window->CurrentGroup(), 0);
    window->StepGroup(-1, true);
    EXPECT_EQ(window->CurrentGroup(), 2);
}

TEST_F(RangesTest, AUserRateIsAppendedTickedAndChosen) {
    int asked = -1;
    // Takes the place of the new-rate dialog and notes the kind, which must be that of the panel
    // whose button was clicked.
    window->NewRate = [&asked](int kind, const TRateItemContext&, TSouz*) {
        asked = kind;
        return rangesTestRate(kind, 7);
    };
    window->FormShow();
    child<QPushButton>(u"btn_PayPanel_2"_s)->click();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(ranges->List(2)->Items.size(), 3u);
    // The new rate came without an order name, so the window itself fills in this text, and the
    // basis label shows it.
    EXPECT_EQ(ranges->List(2)->Items.back()->Order.Name, u"Ставка введена пользователем..."_s);
    // The list grew from two rates to three, so the new row has number 02 and OK hands back index
    // 2.
    auto* radio = child<QRadioButton>(u"rb_PayPanel_2_02"_s);
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(child<QLabel>(u"lbp_PayPanel_2_02"_s)->text(), u"Основание:\rСтавка введена пользователем..."_s);
    window->btnOk->click();
    EXPECT_EQ(window->RateIndexes[2], 2);

    // Nothing made: nothing added.
    window->NewRate = [](int, const TRateItemContext&, TSouz*) { return std::unique_ptr<TBaseItem>(); };
    child<QPushButton>(u"btn_PayPanel_8"_s)->click();
    EXPECT_EQ(ranges->List(8)->Items.size(), 1u);
}

TEST(NewItemDialog, AmountsSignsPreferenceAndFlags) {
    // There is no fixture here, so the test makes and drops the settings itself; the inner blocks
    // destroy the dialogs before the settings go.
    CreateSettings();
    {
        TfrmNewItem dialog(2, TRateItemContext{}, nullptr);
        EXPECT_EQ(dialog.windowTitle(), u"Ввод новой ставки для пошлины"_s);
        EXPECT_EQ(dialog.edOpis->text(), u"Пользовательская ставка"_s);
        // A sign can be chosen only while its amount is not zero, and at the start all amounts are
        // zero.
        for (QComboBox* sign : dialog.Signs)
            EXPECT_FALSE(sign->isEnabled());
        EXPECT_FALSE(dialog.Changed);
        // This amount is the lower bound: on its own it enables its own sign, gives a LimitRate of
        // 3 and adds no plus part.
        dialog.Amounts[2]->setValue(3);
        EXPECT_TRUE(dialog.Signs[2]->isEnabled());
        EXPECT_FALSE(dialog.Signs[0]->isEnabled());
        EXPECT_TRUE(dialog.Changed);
        std::unique_ptr<TBaseItem> item = dialog.MakeItem();
        EXPECT_TRUE(item->IsUserRate());
        EXPECT_TRUE(item->HasLimit());  // only the lower bound is given
        EXPECT_FALSE(item->HasPlus());
        EXPECT_EQ(item->LimitRate, 3);
        EXPECT_EQ(item->PreferenceCode, u"О"_s);
        EXPECT_TRUE(item->Order.Name.isEmpty());
        // MakeItem builds a new item from the present fields at each call, so the typed code now
        // replaces the "О" given before.
        dialog.edPrfrnts->setText(u"ВЭ"_s);
        EXPECT_EQ(dialog.MakeItem()->PreferenceCode, u"ВЭ"_s);
        dialog.Amounts[2]->setValue(0);
        EXPECT_FALSE(dialog.Signs[2]->isEnabled());
        EXPECT_FALSE(dialog.MakeItem()->HasLimit());
    }
    // A kind without a name or a book tag, here 10 and 5, gives an empty string.
    EXPECT_EQ(NewRateKindName(7), u"акциза"_s);
    EXPECT_EQ(NewRateKindName(10), QString());
    EXPECT_EQ(PreferenceBookTag(7), u"F_3"_s);
    EXPECT_EQ(PreferenceBookTag(5), QString());
    EXPECT_EQ(PreferenceBookOption(8), 71);
    {
        form_script::FormScript user;
        // Cancelling hands back no item, which the window takes as nothing to add.
        user.press(u"Отмена"_s);
        bool changed = true;
        EXPECT_EQ(NewRateDialog(2, TRateItemContext{}, nullptr, changed), nullptr);
    }
    DestroySettings();
}

TEST(ClassifierPage, OnlyPlainNamesAreUnpackedIntoAPrivateFolder) {
    treetest::TempDir dir;
    QDir(dir.folder()).mkpath(u"DBF"_s);
    const std::string zipPath = (dir.folder() + u"/DBF/PRIK01.ZIP"_s).toStdString();
    int error = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    static const char page[] = "<html>12345</html>";
    // The last 0 tells libzip not to free the buffer. libzip reads it only in zip_close, so the
    // page has to live until then. The size leaves out the closing zero byte.
    zip_file_add(z, "A1234.HTM", zip_source_buffer(z, page, sizeof page - 1, 0), ZIP_FL_ENC_RAW);
    ASSERT_EQ(zip_close(z), 0);

    const QString file = UnpackClassifierPage(dir.folder(), u"PRIK01"_s, u"A1234"_s);
    ASSERT_FALSE(file.isEmpty());
    // The page is unpacked outside the data folder, which is left as it was.
    EXPECT_FALSE(file.startsWith(dir.folder()));
    QFile unpacked(file);
    ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
    EXPECT_EQ(unpacked.readAll(), QByteArray(page));
    // Each pair must give an empty path: a step up in the archive or page name, a longer archive
    // or page name, an empty page name, and an archive that does not exist.
    for (const auto& [archive, name] : std::initializer_list<std::pair<QString, QString>>{
             {u"../PRIK01"_s, u"A1234"_s}, {u"PRIK01"_s, u"../A1"_s}, {u"PRIK01XYZ"_s, u"A1234"_s},
             {u"PRIK01"_s, u"A12345"_s}, {u"PRIK01"_s, u""_s}, {u"NONE"_s, u"A1234"_s}})
        EXPECT_TRUE(UnpackClassifierPage(dir.folder(), archive, name).isEmpty()) << archive.toStdString();
}

}  // namespace
