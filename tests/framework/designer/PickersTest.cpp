// The pen, brush and font pickers: their lists in the order their indexes mean, the tools through the
// controls and through a field's properties under a prefix, Enter and Escape, and the font sample.
#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"

#include "DesignerSupport.h"

#include "framework/designer/DesignerControls.h"
#include "framework/render/Ucolor.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

namespace {

// Gathers a list's texts by index, so comparing the result checks the order as well as the words.
// The order matters because the pickers load and save the index, not the text.
QStringList itemsOf(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

class Pickers : public DesignerFolders {};

TEST_F(Pickers, PenStylesAndModesInTheirOrder) {
    TPenDialog pen;
    EXPECT_EQ(pen.windowTitle(), "Карандаш");
    EXPECT_EQ(itemsOf(*pen.CBStyle), (QStringList{"Непрерывный", "Черточки", "Точечки", "Пунктир",
                                                  "Пунктир с точечкой", "Прозрачный"}));
    EXPECT_EQ(itemsOf(*pen.CBMode),
              (QStringList{"Черный", "Белый", "Неизменный", "Инверсия ", "*Цветной", "Наоборот",
                           "Комбинация с инверсией", "Комбинация с инверсией и маской",
                           "Комбинация наоборот с маской", "Комбинация", "Инвресия комбинации", "Маска",
                           "Инверсия маски", "Или или", "Инверсия или или"}));
    // A new picker starts at index 4, the mode marked with an asterisk, and with a width of 1.
    EXPECT_EQ(pen.CBMode->currentIndex(), 4);
    EXPECT_EQ(pen.SEWidth->value(), 1);
    TBrushDialog brush;
    EXPECT_EQ(brush.windowTitle(), "Выбор кисти");
    EXPECT_EQ(itemsOf(*brush.CBStyle),
              (QStringList{"Закраска", "Прозрачная", "Штриховка 1", "Штриховка 2", "Сеточка",
                           "Штриховка сеточкой", "Линеечка", "Полосочка"}));
}

// The prefix is put before each property's name, so "Frame" reads FramePenMode and its neighbours.
// One field can therefore hold a pen and a brush together, and each picker takes only its own
// properties.
TEST_F(Pickers, PenAndBrushThroughAFieldUnderAPrefix) {
    qor::TDocFld fld;
    fld.CreateInteger("FramePenColor", 0x112233);
    fld.CreateInteger("FramePenWidth", 4);
    fld.CreateInteger("FramePenStyle", 3);
    // 14 is the last of the fifteen modes, so the load is tried at the end of the list.
    fld.CreateInteger("FramePenMode", 14);
    fld.CreateInteger("FrameBrushColor", 0x445566);
    fld.CreateInteger("FrameBrushStyle", 5);
    TPenDialog pen;
    pen.LoadFromFld(fld, "Frame");
    EXPECT_EQ(pen.CBStyle->currentIndex(), 3);
    EXPECT_EQ(pen.CBMode->currentIndex(), 14);
    EXPECT_EQ(pen.SEWidth->value(), 4);
    EXPECT_EQ(pen.BColor->Color(), 0x112233);
    // Changing the mode after loading shows that saving takes what the controls hold now, not what
    // was loaded.
    pen.CBMode->setCurrentIndex(10);
    // An empty field receives the save, so each property found in it was created by the picker.
    qor::TDocFld out;
    pen.SaveToFld(out, "Frame");
    EXPECT_EQ(out.GetInteger("FramePenMode", -1), 10);
    EXPECT_EQ(out.GetInteger("FramePenWidth", -1), 4);
    EXPECT_EQ(out.GetInteger("FramePenColor", -1), 0x112233);
    // Under a prefix the bare name must not be written as well.
    EXPECT_EQ(out.GetFldPrp("PenMode"), nullptr);

    TBrushDialog brush;
    brush.LoadFromFld(fld, "Frame");
    EXPECT_EQ(brush.CBStyle->currentIndex(), 5);
    EXPECT_EQ(brush.BColor->Color(), 0x445566);
    // The brush goes into the field that already holds the pen.
    brush.SaveToFld(out, "Frame");
    EXPECT_EQ(out.GetInteger("FrameBrushStyle", -1), 5);
    EXPECT_EQ(out.GetInteger("FrameBrushColor", -1), 0x445566);
}

// A field lacking a property leaves the picker's own value.
TEST_F(Pickers, AMissingPropertyKeepsThePickersValue) {
    TPenDialog pen;
    pen.SetPen({vcl::clRed, 2, vcl::psDot, vcl::pmXor});
    qor::TDocFld fld;
    fld.CreateInteger("PenWidth", 5);
    // With an empty prefix the bare names are read. Only PenWidth is there, so the width turns
    // from 2 to 5 and the colour, style and mode stay as set.
    pen.LoadFromFld(fld, "");
    EXPECT_EQ(pen.GetPen(), (vcl::Pen{vcl::clRed, 5, vcl::psDot, vcl::pmXor}));
}

TEST_F(Pickers, TheColourButtonAndEnterOrEscape) {
    TPenDialog pen;
    {
        vcl::ScriptedDialogs user;
        user.type("#102030");
        pen.BColor->click();
    }
    // The typed #102030 is read as red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(pen.GetPen().color, vcl::rgb(0x10, 0x20, 0x30));
    for (const auto& [key, confirmed] : {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
        TBrushDialog brush;
        form_script::FormScript user;
        const auto pressKey = [key](QDialog& d) { QTest::keyClick(&d, key); };
        // Two key presses are queued because two dialogs run in turn, the pen's and then the
        // brush's, and each uses one.
        user.act(pressKey).act(pressKey);
        EXPECT_EQ(pen.Execute(), confirmed);
        EXPECT_EQ(brush.Execute(), confirmed);
    }
}

TEST_F(Pickers, TheFontSampleIsCentredOnTheContrastingMono) {
    TFontDialogForm form;
    vcl::Font font;
    font.name = "DejaVu Sans";
    font.setSize(20);
    font.color = vcl::rgb(250, 250, 0);
    form.SetFont(font);
    form.SetExample("Шрифт");
    // The fixed size puts the middle at 120, 30, which the centring checks below count on.
    form.PBExample->setFixedSize(240, 60);
    QImage image = Rendered(*form.PBExample);
    // The background is worked out from the font's colour, and the next check pins it: a bright
    // yellow of 250, 250, 0 must give black.
    const QRgb back = vcl::toQColor(qor::GetContrastMono(font.color)).rgb();
    EXPECT_EQ(back, qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), back);
    EXPECT_EQ(image.pixel(239, 59), back);
    // The text's pixels lie around the middle and nowhere near the sides.
    QRect ink;
    // The rectangle starts out null and grows by each pixel that is not background, so it ends as
    // the bounds of the drawn text. It stays empty if nothing was drawn, which the assertion after
    // the loop catches before the middle is measured.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // A few pixels are allowed each way, since the ink of the letters need not fill the text's
    // measured box evenly.
    EXPECT_LE(std::abs(ink.center().x() - 120), 3);
    EXPECT_LE(std::abs(ink.center().y() - 30), 4);

    // Each change shows at once; a dark colour gets the white background.
    form.ChkBold->setChecked(true);
    EXPECT_TRUE(form.GetFont().has(vcl::fsBold));
    form.SESize->setValue(9);
    EXPECT_EQ(form.GetFont().size(), 9);
    // A copy of the picker's current font with only the colour changed, so the next sample differs
    // from the last in colour alone.
    vcl::Font dark = form.GetFont();
    dark.color = vcl::clNavy;
    form.SetFont(dark);
    image = Rendered(*form.PBExample);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

// The confirming button carries a word of its own here, "Выбрать". The one form is run twice, and
// the cancel must answer false even after an earlier confirmation.
TEST_F(Pickers, TheFontPickerIsConfirmedWithChoose) {
    TFontDialogForm form;
    vcl::ScriptedDialogs user;
    user.press("Выбрать").press("Отмена");
    EXPECT_TRUE(form.Execute());
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(user.asked()[0].sort, "FontDialogForm");
}

}  // namespace
