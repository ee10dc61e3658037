// The chart field's settings windows, offscreen: what they load and save, the live apply and its undo,
// and the test data.
#include "ModuleRig.h"

#include "framework/modules/Fhist.h"
#include "framework/modules/Fmaster.h"
#include "framework/modules/HistSeries.h"
#include "framework/tools/Uhandy.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/win/CodePage.h"

#include "support/FormScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <numbers>

using namespace modtest;

namespace {

// The whole field as bytes. Comparing two images catches a property added, removed or changed,
// including ones a test does not name.
QByteArray Image(const qor::TDocFld& f) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    f.SaveToStream(b);
    return b.data();
}

TEST(HistForm, AFieldWithoutPropertiesChoosesItsObjectFirst) {
    for (const bool graph : {false, true}) {
        form_script::FormScript user;
        // The answer is queued before SetFld, because a field without SubType makes SetFld open
        // the choice dialog and wait for it. The cast to a reference throws if another dialog
        // comes up.
        user.act([graph](QDialog& d) {
            auto& master = dynamic_cast<THistMasterForm&>(d);
            EXPECT_EQ(master.windowTitle(), "Объекты графика");
            EXPECT_TRUE(master.BAxis->isChecked());
            if (graph)
                master.BGraph->click();
            master.BApply->click();
        });
        qor::TDocFld fld;
        THistForm form;
        form.SetFld(&fld);
        // SubType 0 is the axis and 1 the graph, the same numbers as the pages. The default of -1
        // tells a missing property from a stored 0.
        EXPECT_EQ(fld.GetInteger("SubType", -1), graph ? 1 : 0);
        EXPECT_EQ(form.nbSubType->currentIndex(), graph ? 1 : 0);
    }
    // Cancelled, the choice writes nothing.
    form_script::FormScript user;
    user.press("Отмена");
    qor::TDocFld fld;
    THistMasterForm master;
    master.SetFld(&fld);
    EXPECT_FALSE(master.Execute());
    // The count of properties is still 0, so cancelling does not even leave a SubType behind.
    EXPECT_EQ(fld.cmdFPC(), 0);
}

TEST(HistForm, AnUntouchedAxisSavesTheEditorsDefaultsAndItemsAsLines) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 0);
    fld.CreateInteger("Orientation", 1);
    THistForm form;
    form.SetFld(&fld);
    form.SaveFld();
    EXPECT_EQ(fld.GetInteger("Orientation", 0), 1);
    // The defaults passed to the getters differ from the values expected, here and below, so a
    // property that was not saved fails the check instead of passing by its default.
    EXPECT_EQ(fld.GetFloat("Min", -1), 0);
    EXPECT_EQ(fld.GetFloat("Max", -1), 0);
    EXPECT_EQ(fld.GetInteger("TextBand", -1), 20);
    EXPECT_EQ(fld.GetString("TextFormat", ""), "%.2f");
    EXPECT_EQ(fld.GetInteger("TextXOffset", -1), 0);
    EXPECT_EQ(fld.GetInteger("TextYOffset", 0), -1);
    EXPECT_EQ(fld.GetInteger("TrickLen", -1), 0);
    // An empty list is stored as no property at all, not as an empty one.
    EXPECT_EQ(fld.GetFldPrp("Items"), nullptr);

    form.MItems->setPlainText("Янв\nФев\n");
    form.HMax->SetNumber(12);
    form.SaveFld();
    ASSERT_NE(hist::BinaryOf(fld, "Items"), nullptr);
    // Each letter takes one byte in the document's code page and the lines are joined by CR LF.
    // The line break at the end of the text is dropped, which leaves 3 + 2 + 3 = 8 bytes.
    EXPECT_EQ(*hist::BinaryOf(fld, "Items"), QByteArray("\xDF\xED\xE2\r\n\xD4\xE5\xE2"));
    EXPECT_EQ(fld.GetFloat("Max", 0), 12);
    // Loaded again, the lines come back; emptied, the property goes.
    THistForm again;
    again.SetFld(&fld);
    EXPECT_EQ(again.MItems->toPlainText(), "Янв\nФев");
    again.MItems->clear();
    again.SaveFld();
    EXPECT_EQ(fld.GetFldPrp("Items"), nullptr);
}

TEST(HistForm, ItemsTheDocumentCannotHoldWriteNothing) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 0);
    THistForm form;
    form.SetFld(&fld);
    const QByteArray before = Image(fld);
    form.HMax->SetNumber(5);
    // The second line holds a character the document's code page lacks. The new Max is valid, yet
    // it must not be written either, so the texts have to be converted before the first property
    // is touched.
    form.MItems->setPlainText(QStringLiteral("Янв\n\u4E2D"));
    EXPECT_THROW(form.SaveFld(), win::CodePageError);
    EXPECT_EQ(Image(fld), before);
    int told = 0;
    form.OnApply = [&](QObject*) { ++told; };
    // The timer meets the same failure but keeps it to itself: no exception, no write and no call
    // of the listener. The user may still be typing.
    EXPECT_NO_THROW(form.Tick());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(Image(fld), before);
}

TEST(HistForm, TheGraphPageWritesOrDeletesByItsCheckBoxes) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 1);
    fld.CreateFloat("Min", 5);
    fld.CreateInteger("Box", -3);
    fld.CreateInteger("Line", 1);
    fld.CreateInteger("Dot", 2);
    // This value stands for "no maximum". The box is therefore unticked on loading, and saving
    // deletes the property.
    fld.CreateFloat("MaxX", -2147483647.0);
    THistForm form;
    form.SetFld(&fld);
    EXPECT_EQ(form.nbSubType->currentIndex(), 1);
    EXPECT_TRUE(form.ChkMin->isChecked());
    EXPECT_EQ(form.HGMin->Number(), 5);
    EXPECT_FALSE(form.ChkMaxX->isChecked());
    EXPECT_TRUE(form.ChkLine->isChecked());
    EXPECT_EQ(form.SEBox->value(), -3);
    EXPECT_FALSE(form.ChkText->isChecked());
    // The number beside an unticked box shows what ticking it would save. Text has no property
    // yet, so ticking it below writes 1.
    EXPECT_EQ(form.SEText->value(), 1);
    form.ChkMin->setChecked(false);
    form.ChkMax->setChecked(true);
    form.HGMax->SetNumber(7);
    form.ChkLine->setChecked(false);
    form.ChkText->setChecked(true);
    form.SaveFld();
    struct Expect {
        const char* name;
        bool present;
        double value;
    };
    // Covers each way a property can go: Min and Line are deleted by unticking, Max and Text
    // created by ticking, and Box and Dot kept. DataType and TextXOffset appear with the page's
    // defaults, while BoxLevel, which was not set, stays away.
    for (const Expect& e : {Expect{"Min", false, 0},
                            {"Max", true, 7},
                            {"MaxX", false, 0},
                            {"Line", false, 0},
                            {"Box", true, -3},
                            {"Dot", true, 2},
                            {"Text", true, 1},
                            {"DataType", true, 0},
                            {"TextXOffset", true, 1},
                            {"BoxLevel", false, 0}}) {
        EXPECT_EQ(fld.GetFldPrp(e.name) != nullptr, e.present) << e.name;
        if (e.present) {
            // GetFloat reads the integer properties as well, so one column of values serves both
            // types.
            EXPECT_EQ(fld.GetFloat(e.name, 99), e.value) << e.name;
        }
    }
    EXPECT_EQ(fld.GetString("TextFormat", ""), "%.2f");
}

TEST(HistForm, TheTimerAppliesTheControlsAndTellsOnlyOfAChange) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 0);
    THistForm form;
    int told = 0;
    form.SetFld(&fld);
    form.Tick();
    // SetFld alone changes nothing, and a tick without OnApply returns before writing.
    EXPECT_EQ(fld.GetFldPrp("TextBand"), nullptr) << "without a listener nothing is applied";
    form.OnApply = [&](QObject* sender) {
        EXPECT_EQ(sender, &form);
        ++told;
    };
    form.Tick();
    // The first tick with a listener writes the defaults the field lacked, such as TextBand 20,
    // and that counts as a change. The second finds nothing different and stays silent.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(fld.GetInteger("TextBand", 0), 20);
    form.Tick();
    EXPECT_EQ(told, 1);
    form.HTextDelta->SetNumber(2.5);
    form.Tick();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(fld.GetFloat("TextDelta", 0), 2.5);
}

TEST(HistForm, StyleDialogsLoadTheGroupAndSaveBackOnlyWhenConfirmed) {
    struct Case {
        const char* button;
        const char* dialog;
        const char* confirm;
        const char* written;  // a property of the group the dialog writes back
    };
    for (const Case& c : {Case{"BAxePen", "PenDialog", "OK", "AxePenColor"},
                          Case{"BTextBrush", "BrushDialog", "OK", "TextBrushColor"},
                          Case{"BTextFont", "FontDialogForm", "Выбрать", "TextFontName"},
                          Case{"BDotBrush", "BrushDialog", "OK", "DotBrushColor"}}) {
        qor::TDocFld fld;
        // The dot's button belongs to the graph page and the others to the axis page. Setting
        // SubType also keeps SetFld from asking for the object.
        fld.CreateInteger("SubType", QByteArray(c.button).startsWith("BDot") ? 1 : 0);
        THistForm form;
        form.SetFld(&fld);
        auto* button = form.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        form_script::FormScript user;
        // Two answers are queued for two clicks: the first dialog is cancelled and must write
        // nothing, the second is confirmed.
        user.press("Отмена").press(c.confirm);
        button->click();
        EXPECT_EQ(fld.GetFldPrp(c.written), nullptr) << c.button;
        button->click();
        EXPECT_NE(fld.GetFldPrp(c.written), nullptr) << c.button;
        ASSERT_EQ(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[0].sort, c.dialog);
        if (user.asked()[0].sort == "FontDialogForm") {
            EXPECT_EQ(user.asked()[0].text, "12.345");
        }
    }
}

class HistFiles : public ::testing::Test, public ModuleFolder {};

TEST_F(HistFiles, ACancelledChoiceOfASeriesFileKeepsTheOldOne) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 1);
    fld.CreateString("DataFile", "@OLD.DAT");
    THistForm form;
    form.SetFld(&fld);
    form_script::FormScript user;
    // One refusal for each of the two buttons. The Y file keeps its old name, and the X file,
    // which had none, must not gain an empty property.
    user.act([](QDialog& d) { d.reject(); }).act([](QDialog& d) { d.reject(); });
    form.BY->click();
    form.BX->click();
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].sort, "ResourceForm");
    EXPECT_EQ(fld.GetString("DataFile", ""), "@OLD.DAT");
    EXPECT_EQ(fld.GetFldPrp("XDataFile"), nullptr);
}

class HistEditing : public ModulePage {};

TEST_F(HistEditing, CancelAfterLiveChangesRestoresTheFieldExactly) {
    qor::TDocFld& fld = ModuleField("Histogram", 0, 0, 100, 50,
                                    {{"SubType", I(1)}, {"DataType", I(2)}, {"Dot", I(2)}, {"Min", F(1)}});
    hist::SetBinary(fld, "Data", hist::SeriesBytes({1, 2, 3}));
    const QByteArray before = Image(fld);
    int passes = 0;
    // Counts the page's redraws, to show that a live change reaches the page while the dialog is
    // still open.
    printer.OnPrint = [&](QObject*) { ++passes; };
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        auto& form = dynamic_cast<THistForm&>(d);
        EXPECT_EQ(form.windowTitle(), "Графики");
        form.ChkMin->setChecked(false);
        form.ChkLine->setChecked(true);
        // The tick is called by hand, so the test does not wait for the timer. By now the field
        // itself is changed: Min is gone and Line is there.
        form.Tick();
        EXPECT_EQ(fld.GetFldPrp("Min"), nullptr);
        EXPECT_EQ(fld.GetInteger("Line", 0), 1);
        EXPECT_EQ(passes, 1) << "the live change is shown";
        form.BCancel->click();
    });
    Fd().GetPosition();
    EXPECT_TRUE(Fd().Edit());
    // Cancelling has to bring back the deleted Min and remove the added Line. The binary Data must
    // survive too, so the whole image is compared.
    EXPECT_EQ(Image(fld), before);
    // Applied, the changes stay.
    user.act([&](QDialog& d) {
        auto& form = dynamic_cast<THistForm&>(d);
        form.ChkLine->setChecked(true);
        form.BApply->click();
    });
    EXPECT_TRUE(Fd().Edit());
    EXPECT_EQ(fld.GetInteger("Line", 0), 1);
    // The handler refers to the local counter, so it is taken off before the counter goes out of
    // scope.
    printer.OnPrint = nullptr;
}

TEST(HistForm, TestDataAsksForTheSizeAndWritesOneValueMore) {
    qor::TDocFld fld;
    fld.CreateInteger("SubType", 1);
    fld.CreateInteger("DataType", 0);
    THistForm form;
    form.SetFld(&fld);
    rtl::ScriptedQuestioner questions;
    // Yes to small data, no to the X-Y plot, yes to sigma. That is why XData is missing below
    // while Sigma is there.
    questions.answer(rtl::mrOk).answer(rtl::mrCancel).answer(rtl::mrOk);
    form.BTest->click();
    ASSERT_EQ(questions.questions().size(), 3u);
    EXPECT_EQ(questions.questions()[0].text, "Small Data?");
    EXPECT_EQ(questions.questions()[1].text, "Test X-Y plot?");
    EXPECT_EQ(questions.questions()[2].text, "Test Sigma plot?");
    // The button writes the series to the field at once, but the data type only to its control;
    // the property follows with SaveFld.
    EXPECT_EQ(form.rgDataType->ItemIndex(), 2);
    const hist::Series data = hist::PropertySeries(fld, "Data");
    // Small data means 30 steps, and both ends are written, which makes 31 values.
    ASSERT_EQ(data.size(), 31u);
    // For 30 values the second period is round(28.5), which is 28.
    constexpr double pi = std::numbers::pi;
    // Value 1 is the sum of two sines, the first with a period base of 30 and the second with 28.
    // Rounding 28.5 up to 29 would give another number, so this pins the rounding of halves to the
    // even side.
    EXPECT_DOUBLE_EQ(data[1], std::sin(1.0 / 30 * pi * 6) + std::sin(2.0 / 28 * pi * 4));
    EXPECT_EQ(fld.GetFldPrp("XData"), nullptr);
    EXPECT_EQ(hist::PropertySeries(fld, "Sigma").size(), 31u);
    for (double s : hist::PropertySeries(fld, "Sigma"))
        EXPECT_TRUE(s >= 0 && s <= 0.5);
    form.SaveFld();
    EXPECT_EQ(fld.GetInteger("DataType", 0), 2);
}

}  // namespace
