#include "core/ui/ExtLabelVar.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What one write of TextValue did: the text after it, what OnChange saw, whether OnHaveChanged fired.
TEST(ExtLabelVar, SetTextValueRules) {
    const struct {
        const char* before;
        const char* written;
        bool upper;
        bool veto;
        const char* replaced;  // OnChange's own value, when not empty
        const char* text;
        const char* offered;   // what OnChange was offered, empty when not asked
        bool haveChanged;
    } cases[] = {
        {"ООО", "ООО", false, false, "", "ООО", "", false},
        {"", "ооо ромашка", true, false, "", "ООО РОМАШКА", "ООО РОМАШКА", true},
        {"старое", "новое", false, true, "", "старое", "новое", false},
        {"", "10", false, false, "0010", "0010", "10", true},
    };
    for (const auto& c : cases) {
        TExtLabelVar label;
        label.SetTextValue(c.before);
        label.ClearChanged();
        label.SetUpperCase(c.upper);
        QString offered;
        bool haveChanged = false;
        label.OnChange = [&](TExtLabelVar*, const QString&, QString& value, bool& action) {
            offered = value;
            if (*c.replaced)
                value = c.replaced;
            action = !c.veto;
        };
        label.OnHaveChanged = [&](TExtLabelVar*) { haveChanged = true; };
        label.SetTextValue(c.written);
        EXPECT_EQ(label.TextValue(), c.text) << c.written;
        EXPECT_EQ(offered, c.offered) << c.written;
        EXPECT_EQ(haveChanged, c.haveChanged) << c.written;
        EXPECT_EQ(label.Changed(), c.haveChanged) << c.written;
    }
}

TEST(ExtLabelVar, ValidAsksOnValidateAndTheButtonFollowsEnabled) {
    TExtLabelVar label;
    EXPECT_TRUE(label.Valid());
    label.OnValidate = [](TExtLabelVar*, bool& valid) { valid = false; };
    EXPECT_FALSE(label.Valid());
    QToolButton button;
    label.SetAddButton(&button);
    label.SetEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    label.SetEnabled(true);
    EXPECT_TRUE(button.isEnabled());
}

}  // namespace
