#include "platform/vcl/MaskedEdit.h"

#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

void key(QWidget* w, int code, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, code, mods, text);
    QCoreApplication::sendEvent(w, &e);
}

void typeKeys(QWidget* w, const QString& text) {
    for (QChar c : text)
        key(w, 0, QString(c));
}

TEST(MaskedEdit, MaskEditTakesKeysThroughItsMask) {
    vcl::MaskEdit edit;
    edit.setEditMask(QStringLiteral("90.00.0000;1; "));
    EXPECT_EQ(edit.text(), QStringLiteral("  .  .    "));
    edit.setCursorPosition(0);
    EXPECT_FALSE(edit.isModified());
    typeKeys(&edit, QStringLiteral("31a012024"));
    EXPECT_EQ(edit.value(), QStringLiteral("31.01.2024"));
    EXPECT_TRUE(edit.isModified());  // typed, as into any line
    EXPECT_TRUE(edit.isComplete());
    key(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.value(), QStringLiteral("31.01.202 "));
    EXPECT_TRUE(edit.isModified());
    key(&edit, Qt::Key_Home);
    key(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.value(), QStringLiteral(" 1.01.202 "));
    // A change behind the mask's back is not taken.
    edit.setText(QStringLiteral("garbage"));
    EXPECT_EQ(edit.text(), QStringLiteral(" 1.01.202 "));
    edit.setValue(QStringLiteral("01.02.2024"));
    EXPECT_FALSE(edit.isModified());  // set by the program
}

TEST(MaskedEdit, MaskEditWithoutMaskIsAPlainEdit) {
    vcl::MaskEdit edit;
    typeKeys(&edit, QStringLiteral("any text"));
    EXPECT_EQ(edit.value(), QStringLiteral("any text"));
    edit.setEditMask(QStringLiteral("cccc;0; "));
    EXPECT_EQ(edit.value(), QStringLiteral("any "));
}

TEST(MaskedEdit, PictureEditPasteInsertKeyAndForcedOvertype) {
    vcl::PictureEdit edit;
    edit.setPictureMask(QStringLiteral("999-99"));
    EXPECT_EQ(edit.maxLength(), 6);
    QApplication::clipboard()->setText(QStringLiteral("12x345"));
    key(&edit, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit.value(), QStringLiteral("123-45"));

    edit.setCursorPosition(0);
    typeKeys(&edit, QStringLiteral("9"));  // insert mode: the full group refuses
    EXPECT_EQ(edit.value(), QStringLiteral("123-45"));
    key(&edit, Qt::Key_Insert);
    edit.setCursorPosition(0);
    typeKeys(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.value(), QStringLiteral("923-45"));

    edit.setForceOvertype(true);
    key(&edit, Qt::Key_Insert);  // no way back to insert
    edit.setCursorPosition(4);
    typeKeys(&edit, QStringLiteral("0"));
    EXPECT_EQ(edit.value(), QStringLiteral("923-05"));
}

TEST(MaskedEdit, PictureEditTypedValues) {
    vcl::PictureEdit edit;
    edit.setDataType(vcl::PictureType::Date);
    edit.setPictureMask(QStringLiteral("dd/mm/yy"));
    edit.setEpoch(1950);
    edit.setCursorPosition(0);
    typeKeys(&edit, QStringLiteral("010149"));
    ASSERT_NE(edit.mask(), nullptr);
    EXPECT_EQ(edit.mask()->epoch(), 1950);
    const auto d = edit.mask()->date();
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, 748018 /* 1 January 2049 */);
}

TEST(MaskedEdit, InputBoxWithAPictureMaskTakesNoMoreThanTheMask) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.type("1234567");
    rtl::InputRequest r;
    r.title = QStringLiteral("Код");
    r.prompt = QStringLiteral("Введите код");
    r.mask = QStringLiteral("99999");
    EXPECT_EQ(rtl::questioner().input(r), std::optional<QString>("12345"));
}

}  // namespace
