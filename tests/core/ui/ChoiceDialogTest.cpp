#include "core/ui/ChoiceDialog.h"

#include "LookingUser.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QStringList kMacros = {"№ ГТД|Номер ГТД, к которой\rприлагается данная опись", "",
                             "архивный № описи|архивный № описи", "Дата"};

TEST(ChoiceDialog, PressedButtonGivesItsPlaceFromOneAndBlankItemsKeepTheirPlace) {
    const struct {
        const char* press;
        int answer;
    } cases[] = {{"№ ГТД", 1}, {"архивный № описи", 3}, {"Дата", 4}};
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(ChoiceDialog(QString(), "Выберите макрос", 0, kMacros), c.answer) << c.press;
        EXPECT_EQ(user.asked()[0].buttons, QStringList({"№ ГТД", "архивный № описи", "Дата"}));
        EXPECT_EQ(user.asked()[0].title, "Выберите макрос");
    }
}

TEST(ChoiceDialog, HintsNamesPreselectionAndClosingWithoutAChoice) {
    LookingUser user([](QDialog& d) {
        auto* first = d.findChild<QPushButton*>("BTN0");
        auto* third = d.findChild<QPushButton*>("BTN2");
        ASSERT_TRUE(first && third);
        EXPECT_EQ(d.findChild<QPushButton*>("BTN1"), nullptr);
        EXPECT_EQ(first->toolTip(), kMacros[0]);
        EXPECT_EQ(d.findChild<QPushButton*>("BTN3")->toolTip(), QString());
        EXPECT_TRUE(third->isDefault());
        EXPECT_FALSE(first->isDefault());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
    });
    EXPECT_EQ(ChoiceDialog("Я собираюсь ...", QString(), 2, kMacros), 0);
    EXPECT_EQ(user.asked[0].text, "Я собираюсь ...");
}

}  // namespace
