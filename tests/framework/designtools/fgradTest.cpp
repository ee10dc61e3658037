/*
 * Runs the gradient form with a scripted user who clicks swatches and answers the colour dialogs
 * they open, then checks the colour sets told through OnChange. Queue order matters: a click on
 * the form is followed by the action meant for the colour dialog it opens, and a last reject
 * closes the form so that Execute returns.
 */
#include "framework/designtools/fgrad.h"

#include "support/FormScript.h"

#include <QColorDialog>

namespace {

std::function<void(QDialog&)> Clicking(int corner) {
    return [corner](QDialog& d) { static_cast<TGradForm&>(d).Swatches[size_t(corner)]->click(); };
}
std::function<void(QDialog&)> ChoosingColor(const QColor& color) {
    return [color](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(color);
        d.accept();
    };
}

}  // namespace

TEST(TGradForm, EachSwatchChangeTellsTheFourColours) {
    TGradForm form;
    form.SetColors({vcl::clWhite, 0x0000FF, 0x00FF00, 0xFF0000});
    std::vector<TGradForm::TColors> told;
    form.OnChange = [&](const TGradForm::TColors& c) { told.push_back(c); };
    form_script::FormScript user;
    user.act(Clicking(1))
        .act(ChoosingColor(QColor(0x10, 0x20, 0x30)))
        .act(Clicking(3))
        .act([](QDialog& d) { d.reject(); })  // the colour dialog cancelled: nothing told
        .act(Clicking(2))
        .act(ChoosingColor(Qt::black))
        .act([](QDialog& d) { d.reject(); });
    form.Execute();
    ASSERT_EQ(told.size(), 2u);
    // These colours keep red in the low byte, so red 0x10, green 0x20, blue 0x30 is told as
    // 0x302010.
    EXPECT_EQ(told[0], (TGradForm::TColors{vcl::clWhite, 0x302010, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(told[1], (TGradForm::TColors{vcl::clWhite, 0x302010, 0x000000, 0xFF0000}));
    EXPECT_EQ(form.Colors(), told[1]);
    // Entry 0 is the gradient form, entry 1 the first colour dialog.
    EXPECT_EQ(user.asked()[1].sort, "color");
    EXPECT_EQ(user.asked()[1].text, "#ff0000");  // the dialog opens on the swatch's colour
}
