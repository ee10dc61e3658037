// The goods entry dialog: the record in and out, the lookups on leaving fields, the code taken from the
// commodity reference or the classifier, the units, the power unit and F4.
#include "ui/dialogs/frmGood.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ArrowButton.h"
#include "model/customsvalue/CustomsCost.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ui/dialogs/PictureFields.h"
#include "ui/kit/RecordPicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dialogfields;

namespace {

// Adds a tag whose name and key expression are both the given field. The table is open only for
// the length of the call, and the work area selected on entry is selected again at the end, so
// building an index does not move the caller's current table.
void goodTestTags(const std::string& path, const char* key) {
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEGOOD", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    sx_IndexTag({}, key, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

// Greyed by the record-entry form: painted silver.
bool greyed(const QWidget* w) {
    // Compares the background role of the palette and nothing else. Being greyed says nothing
    // about isEnabled(), so a test that cares about both has to check both.
    return w->palette().color(QPalette::Base) == QColor(0xC0, 0xC0, 0xC0);
}

class FrmGoodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // DbfDir is global to the program, so the old value is kept for TearDown. The temporary
        // folder has to be in place before CreateNsiBases, which is given no path of its own.
        saved_ = DbfDir;
        DbfDir = StoredFolder(dir.folder());
        // One row for each outcome of a code lookup: a nine-digit code with a unit, a nine-digit
        // code joined with its four-digit additional code in one KOD value, and a code whose unit
        // "000" stands for no unit. Codes such as 847199999 are left out on purpose, as the tests
        // need one that is not found.
        treetest::makeTable(dir.file("NEW.DBF"), {{"KOD", 'C', 13, 0}, {"NAME", 'C', 40, 0}, {"ED", 'C', 3, 0}},
                            {{u"847130100"_s, u"машины"_s, u"796"_s},
                             {u"8471302001234"_s, u"с доп. кодом"_s, u"166"_s},
                             {u"847130300"_s, u"без единицы"_s, u"000"_s}});
        goodTestTags(dir.file("NEW.DBF"), "KOD");
        treetest::makeTable(dir.file("ED_IZM2.DBF"), {{"KOD", 'C', 3, 0}, {"SOKR_NAME", 'C', 20, 0}},
                            {{u"796"_s, u"шт"_s}, {u"166"_s, u"кг"_s}, {u"055"_s, u"м2"_s}});
        goodTestTags(dir.file("ED_IZM2.DBF"), "KOD");
        treetest::makeTable(dir.file("OKSMT.DBF"), {{"KOD", 'C', 3, 0}, {"NAME", 'C', 40, 0}},
                            {{u"156"_s, u"КИТАЙ"_s}, {u"276"_s, u"ГЕРМАНИЯ"_s}});
        goodTestTags(dir.file("OKSMT.DBF"), "KOD");
        CreateNsiBases(&owner_);
    }
    void TearDown() override {
        // The choosers set by the tests capture local variables by reference, so one left
        // installed would write into a finished test.
        SetCommodityCodeChooser({});
        CloseNsiTables();
        // The bases were created with owner_, which ends with the fixture, so the global array is
        // emptied here and keeps no pointers to them.
        NsiBases = {};
        xbase::workAreas().closeAll();
        // Runs after every test, although just one of them calls CreateSettings.
        DestroySettings();
        DbfDir = saved_;
    }
    // A filled record whose values differ from those the tests type, so a changed field can be
    // told from an untouched one. The code has ten digits, which sends it to the classifier when
    // its field is left, and the physical unit keeps its defaults.
    static TGoodRecord sample() {
        TGoodRecord r;
        r.Number = 3;
        r.Code = u"8471300000"_s;
        r.InvoiceValue = 1500.5;
        r.GrossWeight = 12;
        r.NetWeight = 10;
        r.Places = 2;
        r.CountryCode = u"156"_s;
        r.CountryName = u"КИТАЙ"_s;
        r.ExtraUnitCode = u"796"_s;
        r.ExtraUnitName = u"шт"_s;
        r.ExtraQuantity = 4;
        r.Power = 0.5;
        r.PowerUnit = 1;
        r.CustomsValue = 99000.25;
        return r;
    }
    // Leaves the field as the user would, the dialog being the active window.
    static void leave(TfrmGood& f, vcl::PictureEdit* field, const QString& text) {
        SetText(field, text);
        // The rule is called directly, so no focus change is needed. The route through real focus
        // events has its own test, MovingToAnotherFieldRunsTheLeftFieldsRuleOnce.
        f.FieldLeft(field);
    }

    treetest::TempDir dir;
    QObject owner_;
    QString saved_;
};

TEST_F(FrmGoodTest, ShowsTheRecordAndOkReturnsTheEnteredValues) {
    form_script::FormScript user;
    // The step is queued before Execute because Execute returns only once the dialog is closed;
    // the step has to end by pressing a button that closes it.
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        EXPECT_EQ(d.windowTitle(), u"Информация о товаре"_s);
        EXPECT_EQ(f.lblNumTov->text(), u"3"_s);
        EXPECT_EQ(Text(f.edKodTov).trimmed(), u"8471300000"_s);
        EXPECT_DOUBLE_EQ(Number(f.edFactCost), 1500.5);
        EXPECT_EQ(f.lblCountry->text(), u"КИТАЙ"_s);
        EXPECT_EQ(f.lblLsKWT->text(), u"кВт"_s);
        EXPECT_EQ(f.lblTamCost->text(), u"99000.25"_s);
        EXPECT_TRUE(greyed(f.edCodDopEd));
        SetNumber(f.edFactCost, 1750.75);
        SetNumber(f.edRMest, 7);
        // Four digits are typed where a country code has three. The record comes back with "276",
        // so the final 5 is dropped on the way.
        SetText(f.edKodCountry, u"2765"_s);
        // This script does not call the leave rules that look names up, so the name labels are
        // filled by hand to match the codes. The same goes for the physical unit below.
        f.lblCountry->setText(u"ГЕРМАНИЯ"_s);
        SetText(f.edCodFizEd, u"055"_s);
        f.lblFizEd->setText(u"м2"_s);
        SetNumber(f.edFizEd, 8.5);
        f.bnOK->click();
    });
    TGoodRecord r = sample();
    TfrmGood form;
    ASSERT_TRUE(form.Execute(r));
    EXPECT_DOUBLE_EQ(r.InvoiceValue, 1750.75);
    EXPECT_EQ(r.Places, 7);
    EXPECT_EQ(r.CountryCode, u"276"_s);
    EXPECT_EQ(r.CountryName, u"ГЕРМАНИЯ"_s);
    EXPECT_EQ(r.PhysUnitCode, u"055"_s);
    EXPECT_EQ(r.PhysUnitName, u"м2"_s);
    EXPECT_DOUBLE_EQ(r.PhysQuantity, 8.5);
    EXPECT_EQ(r.PowerUnit, 1);
}

TEST_F(FrmGoodTest, WithAmountsDisabledOnlyCodesCountryAndUnitsComeBack) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        EXPECT_FALSE(f.edFactCost->isEnabled());
        EXPECT_FALSE(f.edPower->isEnabled());
        // Setting a value from code works on a disabled field too. The record still returning
        // 1500.5 therefore proves that OK leaves the amount alone, not merely that the user could
        // not type it.
        SetNumber(f.edFactCost, 1);
        SetText(f.edKodTovAdd, u"0001"_s);
        SetText(f.edKodCountry, u"276"_s);
        f.bnOK->click();
    });
    // Answers the second dialog, the one opened by "again"; queued steps are used in the order
    // they were added.
    user.press(u"Отмена"_s);
    TGoodRecord r = sample();
    TfrmGood form;
    form.DisableAmounts();
    ASSERT_TRUE(form.Execute(r));
    EXPECT_DOUBLE_EQ(r.InvoiceValue, 1500.5);
    EXPECT_EQ(r.CodeAdd, u"0001"_s);
    EXPECT_EQ(r.CountryCode, u"276"_s);
    TGoodRecord unchanged = sample();
    TfrmGood again;
    EXPECT_FALSE(again.Execute(unchanged));
    EXPECT_EQ(unchanged.CountryCode, u"156"_s);
}

TEST_F(FrmGoodTest, LeavingTheCountryTheGrossWeightAndThePhysicalUnit) {
    // The name shown for country "000" depends on the Fill16as setting, so the settings must exist
    // before the field is left.
    CreateSettings();
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        struct Case {
            QString code, fill16, name;
        };
        // The order matters: "15A" follows a code that was found, so its empty name shows that the
        // previous "КИТАЙ" is cleared and not left standing. Code "000" is not looked up as a
        // missing country but gets a wording chosen by Fill16as.
        for (const Case& c : {Case{u"156"_s, u"1"_s, u"КИТАЙ"_s}, Case{u"15A"_s, u"1"_s, QString()},
                              Case{u"999"_s, u"1"_s, QString()}, Case{u"000"_s, u"1"_s, u"НЕИЗВЕСТНА"_s},
                              Case{u"000"_s, u"2"_s, u"НЕИЗВЕСТНЫЕ"_s}}) {
            Settings()->SetSpecial->Fill16as->Value = c.fill16;
            leave(f, f.edKodCountry, c.code);
            EXPECT_EQ(f.lblCountry->text(), c.name) << c.code.toStdString();
        }
        // The gross weight is copied into the net weight only when the net weight is zero: with 10
        // entered, a gross weight of 12 leaves it at 10; with 0, a gross weight of 12.5 makes it
        // 12.5.
        SetNumber(f.edRVesNetto, 10);
        leave(f, f.edRVesBrutto, u"12"_s);
        EXPECT_DOUBLE_EQ(Number(f.edRVesNetto), 10);
        SetNumber(f.edRVesNetto, 0);
        SetNumber(f.edRVesBrutto, 12.5);
        f.FieldLeft(f.edRVesBrutto);
        EXPECT_DOUBLE_EQ(Number(f.edRVesNetto), 12.5);
        leave(f, f.edCodFizEd, u"166"_s);
        EXPECT_EQ(f.lblFizEd->text(), u"кг"_s);
        f.bnCancel->click();
    });
    TGoodRecord r = sample();
    TfrmGood form;
    EXPECT_FALSE(form.Execute(r));
}

TEST_F(FrmGoodTest, MovingToAnotherFieldRunsTheLeftFieldsRuleOnce) {
    // The classifier is asked once, for the ten-digit code the dialog opened with, and chooses nothing.
    QStringList asked;
    SetCommodityCodeChooser([&asked](bool, QWidget*, const QString& code, const QString&, TCommodityCodeTaken) {
        asked << code;
    });
    rtl::ScriptedQuestioner questions;
    // A single answer is queued, for the nine-digit code typed below that is not in the table.
    // After No the classifier is not asked, which the final check of "asked" confirms.
    questions.answer(rtl::mrNo);
    form_script::FormScript user;
    user.act([&questions](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        // Qt moves the focus only within the active window, so without this the setFocus calls
        // below would not run the leave rules.
        QApplication::setActiveWindow(&d);
        f.edKodCountry->setFocus();
        SetText(f.edKodCountry, u"276"_s);
        f.edRMest->setFocus();
        EXPECT_EQ(f.lblCountry->text(), u"ГЕРМАНИЯ"_s);
        f.edKodTov->setFocus();
        SetText(f.edKodTov, u"847199999"_s);
        f.edFactCost->setFocus();
        // One question after the code field has lost the focus: the rule ran, and did not run a
        // second time for the same move.
        EXPECT_EQ(questions.questions().size(), 1u);
        f.bnCancel->click();
    });
    TGoodRecord r = sample();
    TfrmGood form;
    EXPECT_FALSE(form.Execute(r));
    EXPECT_EQ(asked, QStringList{u"8471300000"_s});
}

TEST_F(FrmGoodTest, TypedCodeIsLookedUpOrGoesToTheClassifier) {
    QStringList asked;
    SetCommodityCodeChooser([&asked](bool flag, QWidget*, const QString& code, const QString&, TCommodityCodeTaken taken) {
        // Notes the code and the flag as "code|flag", then always hands back 847130300, whatever
        // was asked. That makes a code from the classifier easy to tell from a typed one.
        asked << code + u'|' + (flag ? u"1"_s : u"0"_s);
        taken(u"847130300"_s, QString());
    });
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrIgnore).answer(rtl::mrYes);
    form_script::FormScript user;
    user.act([&asked, &questions](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        // Found with its additional code: the unit of the reference comes in.
        SetText(f.edKodTovAdd, u"1234"_s);
        leave(f, f.edKodTov, u"847130200"_s);
        EXPECT_EQ(Text(f.edCodDopEd).trimmed(), u"166"_s);
        EXPECT_EQ(f.lblDopEd->text(), u"кг"_s);
        EXPECT_FALSE(greyed(f.edDopEd));
        // Not found: Ignore keeps the typed code, Yes asks the classifier, whose code has unit "000".
        SetText(f.edKodTovAdd, QString());
        leave(f, f.edKodTov, u"847199999"_s);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(Text(f.edKodTov).trimmed(), u"847199999"_s);
        // The text is the same as before, yet leaving the field runs the rule again. The second
        // queued answer, Yes, now applies.
        leave(f, f.edKodTov, u"847199999"_s);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(Text(f.edKodTov).trimmed(), u"847130300"_s);
        // Unit "000" empties the unit code, greys the quantity and sets it to 0, although the
        // record was opened with unit 796 and a quantity of 4.
        EXPECT_TRUE(Text(f.edCodDopEd).trimmed().isEmpty());
        EXPECT_TRUE(greyed(f.edDopEd));
        EXPECT_DOUBLE_EQ(Number(f.edDopEd), 0);
        // Any other length goes to the classifier at once.
        leave(f, f.edKodTov, u"8471300000"_s);
        EXPECT_EQ(asked.size(), 2);
        // Still two questions after three classifier-bound codes: the ten-digit code added a
        // classifier call but no question.
        EXPECT_EQ(questions.questions().size(), 2u);
        f.bnOK->click();
    });
    TGoodRecord r = sample();
    r.ClassifierFlag = 1;
    TfrmGood form;
    ASSERT_TRUE(form.Execute(r));
    // The flag reaches the chooser as 0 although the record was given ClassifierFlag 1.
    EXPECT_EQ(asked.first(), u"847199999|0"_s);
    EXPECT_EQ(questions.questions()[0].text,
              u"Указаный Вами код товара не найден в справочнике.\rВыбрать товар по справочнику?"_s);
    EXPECT_EQ(r.Code, u"847130300"_s);
    EXPECT_TRUE(r.ExtraUnitCode.isEmpty());
}

TEST_F(FrmGoodTest, TheSameCodeTakenChangesNothing) {
    TfrmGood form;
    form.Record = sample();
    form.Record.Code = u"847130100"_s;
    // Unit 055 deliberately disagrees with the table, where this code has 796. If taking the same
    // code refilled the unit, the value would change and the check would fail.
    form.Record.ExtraUnitCode = u"055"_s;
    form.TakeCode(u"847130100"_s, QString());
    EXPECT_EQ(form.Record.ExtraUnitCode, u"055"_s);
    // A trailing space does not make it a different code, so the unit stays as it was.
    form.TakeCode(u"847130100 "_s, QString());
    EXPECT_EQ(form.Record.ExtraUnitCode, u"055"_s);
    // With another code in the record, the same call does refill the unit, which shows that the
    // two calls above were stopped by the comparison and not by a failed lookup.
    form.Record.Code = u"847130300"_s;
    form.TakeCode(u"847130100"_s, QString());
    EXPECT_EQ(form.Record.ExtraUnitCode, u"796"_s);
    EXPECT_EQ(form.Record.ExtraUnitName, u"шт"_s);
    // The units table, closed before, is closed again.
    EXPECT_FALSE(NsiBases[3]->active());
}

TEST_F(FrmGoodTest, PowerUnitAskedOnlyWithAPowerAndF4PressesTheFieldsButton) {
    form_script::FormScript user;
    user.act([&user](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        SetNumber(f.edPower, 0);
        f.ChoosePowerUnit();
        // The goods dialog itself is the one entry counted here. With a power of 0 no window was
        // opened to ask for the unit, and the queued "Л.С." is still waiting for the next call.
        EXPECT_EQ(user.asked().size(), 1u);
        SetNumber(f.edPower, 90);
        f.ChoosePowerUnit();
        EXPECT_EQ(f.lblLsKWT->text(), u"Л.С."_s);
        f.edKodCountry->setFocus();
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        // F4 opens the country picker as a modal window inside this step, so the second queued
        // step runs and closes it before sendEvent returns.
        QApplication::sendEvent(f.edKodCountry, &f4);
        EXPECT_EQ(f.lblCountry->text(), u"ГЕРМАНИЯ"_s);
        f.bnOK->click();
    });
    user.press(u"Л.С."_s);
    user.act([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Выбор страны происхождения"_s);
        auto& picker = static_cast<TRecordPicker&>(d);
        // Rows count from 0, so row 1 is the second country, 276 ГЕРМАНИЯ.
        picker.grdList->setCurrentCell(1, 0);
        picker.btnOk->click();
    });
    TGoodRecord r = sample();
    TfrmGood form;
    ASSERT_TRUE(form.Execute(r));
    EXPECT_EQ(r.PowerUnit, 0);
    EXPECT_EQ(r.CountryCode, u"276"_s);
}

TEST_F(FrmGoodTest, TheSplitsGoodsLineInTheDialog) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmGood&>(d);
        EXPECT_FALSE(f.edFactCost->isEnabled());
        SetText(f.edKodTov, u"8471490000"_s);
        SetNumber(f.edFactCost, 5);
        f.bnOK->click();
    });
    TTovar common;
    // The common line is edited with its amounts disabled: the typed code comes back, while the 5
    // entered as the invoice value is ignored and 100 stays.
    common.IsCommon = true;
    common.InvoiceValue = 100;
    ASSERT_TRUE(EditTovarInDialog(common));
    EXPECT_EQ(common.Code, u"8471490000"_s);
    EXPECT_DOUBLE_EQ(common.InvoiceValue, 100);
}

}  // namespace
