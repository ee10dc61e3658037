/*
 * Drives the window that adds a property to a document field. A scripted user is told beforehand
 * what to do; CreateFldPrp then opens the window, the script fills it and ends it with a key or a
 * button, and the tests check both the returned name and what the field holds afterwards.
 */
#include "framework/designtools/Fdoc2.h"

#include "support/FormScript.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The user fills the window and presses a key in the value edit.
std::function<void(QDialog&)> Typing(const QString& name, const QString& value, int type, int key) {
    // Captures copies of the arguments, because the action runs later, inside CreateFldPrp, when
    // the references may be gone.
    return [=](QDialog& d) {
        d.findChild<QLineEdit*>("EName")->setText(name);
        d.findChild<QLineEdit*>("EValue")->setText(value);
        d.findChild<QComboBox*>("CBType")->setCurrentIndex(type);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(d.findChild<QLineEdit*>("EValue"), &press);
    };
}

}  // namespace

TEST(TCreateFldPrp, EnterCreatesThePropertyOfTheListedType) {
    struct Case {
        int index;
        QString value;
        TVarType type;
        QString text;  // as read back
    };
    // The index is the row in the type list. Text that is no number reads back as "0" from a
    // float, and a memo's line comes back with a line break.
    const Case cases[] = {
        {0, "abc", typString, "abc"}, {1, "12", typInteger, "12"},          {2, "x", typFloat, "0"},
        {3, "", typDateTime, ""},     {4, "Строка", typMemo, "Строка\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        qor::TDocFld fld;
        form_script::FormScript user;
        user.act(Typing("New", c.value, c.index, Qt::Key_Return));
        ASSERT_EQ(CreateFldPrp(fld), std::optional<QString>("New"));
        ASSERT_EQ(fld.cmdFPC(), 1);
        EXPECT_EQ(fld.cmdFPT("New"), c.type);
        if (c.type != typDateTime) {
            EXPECT_EQ(fld.GetFldPrp("New")->RAsString(), c.text);
        }
        EXPECT_EQ(user.asked()[0].title, "Новое свойство поля");
    }
}

TEST(TCreateFldPrp, EscapeOrCancelCreatesNothing) {
    qor::TDocFld fld;
    form_script::FormScript user;
    // Two answers for the two calls below: the first ends with Escape, the second with the button.
    user.act(Typing("New", "1", 1, Qt::Key_Escape)).press("Отмена");
    EXPECT_EQ(CreateFldPrp(fld), std::nullopt);
    EXPECT_EQ(CreateFldPrp(fld), std::nullopt);
    EXPECT_EQ(fld.cmdFPC(), 0);
}

TEST(TCreateFldPrp, TheTypeListStartsAtText) {
    TCreateFldPrp form;
    EXPECT_EQ(form.CBType->currentText(), "Строка");
    EXPECT_EQ(form.PrpType(), typString);
}
