/*
 * Runs the modal input dialogs with a scripted user who types and presses buttons, and checks the
 * returned texts. The script must be set up before the call, because the dialog blocks until it is
 * answered. The first function asks for one text under a mask and a data type, the second for
 * several fields at once. In both, OK writes the result into the caller's variable and the cancel
 * button leaves it alone.
 */
#include "core/ui/InputDialogs.h"

#include "ProgramLocaleScope.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/LookingUser.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

void typeInto(QWidget* edit, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 because the edit goes by the character in the event's text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &key);
    }
}

// Five X places cut the typed text after five characters. In the date mask only the eight digits
// are typed, and the points come from the mask.
TEST(AskPictureText, MaskLimitsWhatCanBeTypedAndOkGivesTheText) {
    ProgramLocaleScope locale;
    const struct {
        const char* mask;
        const char* typed;
        const char* result;
    } cases[] = {
        {"", "Любой текст длиннее маски", "Любой текст длиннее маски"},
        {"XXXXX", "1234567", "12345"},
        {"99.99.9999", "01022026", "01.02.2026"},
    };
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.type(c.typed);
        QString text = "старое";
        EXPECT_TRUE(AskPictureText("Ввод", "&Номер:", text, c.mask, 0)) << c.mask;
        EXPECT_EQ(text, c.result) << c.mask;
        EXPECT_EQ(user.asked()[0].title, "Ввод");
        EXPECT_EQ(user.asked()[0].text, "&Номер:");
    }
    vcl::ScriptedDialogs user;
    user.type("новое", "Отмена");
    QString text = "старое";
    EXPECT_FALSE(AskPictureText("Ввод", "Номер", text, QString(), 0));
    EXPECT_EQ(text, "старое");
}

TEST(AskPictureText, StartTextShownByTheDataType) {
    ProgramLocaleScope locale;
    const struct {
        int type;
        const char* mask;
        const char* text;
        const char* shown;
    } cases[] = {
        {0, "", "abc", "abc"},
        {4, "", "042", "42"},
        {6, "99999", "42", "   42"},
        {9, "", "3.50", "3.5"},
        {11, "999.99", "3.5", "  3.50"},
        {4, "", "не число", ""},
        {2, "B", "T", " "},
        {3, "", "Y", ""},
        {14, "99.99.9999", "01.02.2026", "01.02.2026"},
    };
    // Numbers are read and written anew, so 042 shows as 42, and a mask pads them on the left to
    // its width: 42 under 99999 gets three blanks. A text that is no number starts the edit empty.
    for (const auto& c : cases) {
        QString shown;
        bool okIsDefault = false;
        LookingUser user([&](QDialog& d) {
            auto* edit = d.findChild<vcl::PictureEdit*>();
            shown = edit->value();
            okIsDefault = d.findChild<QPushButton*>()->isDefault();
        });
        user.scripted.press("OK");
        QString text = c.text;
        EXPECT_TRUE(AskPictureText("Ввод", "Значение", text, c.mask, c.type)) << c.type << " " << c.text;
        EXPECT_EQ(shown, c.shown) << c.type << " " << c.text;
        // Nothing is typed, yet OK returns the shown form and not the text passed in.
        EXPECT_EQ(text, c.shown) << c.type << " " << c.text;
        EXPECT_TRUE(okIsDefault);
    }
}

TEST(AskFields, MasksWhereGivenOtherwise255AndOkOverwritesTheValues) {
    QList<int> maxLengths;
    bool okIsDefault = true;
    LookingUser user([&](QDialog& d) {
        const auto fields = d.findChildren<vcl::PictureEdit*>();
        for (auto* f : fields)
            maxLengths << f->maxLength();
        okIsDefault = d.findChild<QPushButton*>()->isDefault();
        fields[1]->setFocus();
        // Selecting everything makes the typed name replace the old one instead of being added to
        // it.
        fields[1]->selectAll();
        typeInto(fields[1], "Иванов");
    });
    const QStringList prompts = {"Номер", "Фамилия", "Примечание"};
    QStringList values = {"12", "Петров", "—"};
    user.scripted.press("OK").press("Отмена");
    // There is one mask for three prompts, so only the first field is limited to three characters.
    // Its value comes back padded to the mask's length, as "12 ".
    EXPECT_TRUE(AskFields("Данные", prompts, values, {"999"}));
    EXPECT_EQ(values, QStringList({"12 ", "Иванов", "—"}));
    EXPECT_EQ(maxLengths, QList<int>({3, 255, 255}));
    EXPECT_FALSE(okIsDefault);

    values = QStringList{"1", "2", "3"};
    EXPECT_FALSE(AskFields("Данные", prompts, values, {}));
    EXPECT_EQ(values, QStringList({"1", "2", "3"}));
}

}  // namespace
