#include "ui/kit/GetForm.h"

#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record-entry form of an edit, a memo, a picture field, a check box, a combo box and a button.
class EntryForm : public ::testing::Test {
  protected:
    EntryForm() {
        auto* l = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, memo, picture, check, combo, button})
            l->addWidget(w);
        combo->addItems({u"a"_s, u"b"_s});
        form.show();
        edit->setFocus();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(form.focusWidget(), &e);
    }
    QWidget* focus() { return form.focusWidget(); }

    TGetForm form;
    QLineEdit* edit = new QLineEdit(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    vcl::PictureEdit* picture = new vcl::PictureEdit(&form);
    QCheckBox* check = new QCheckBox(&form);
    QComboBox* combo = new QComboBox(&form);
    QPushButton* button = new QPushButton(&form);
};

}  // namespace

TEST_F(EntryForm, EnterAndArrowsMoveToTheNextControl_MemosKeepThem) {
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), memo);
    key(Qt::Key_Return);  // the memo takes its line break
    EXPECT_EQ(focus(), memo);
    EXPECT_EQ(memo->toPlainText(), u"\n"_s);
    picture->setFocus();
    for (QWidget* expected : std::initializer_list<QWidget*>{check, combo, button}) {
        key(Qt::Key_Down);
        EXPECT_EQ(focus(), expected);
    }
    key(Qt::Key_Up);
    EXPECT_EQ(focus(), combo);
    EXPECT_EQ(combo->currentIndex(), 0);  // the arrow moved on instead of choosing
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focus(), button);
    edit->setFocus();
    key(Qt::Key_Down, Qt::ShiftModifier);  // with a shift key the control has the key
    EXPECT_EQ(focus(), edit);
}

TEST_F(EntryForm, TheNoticeComesBeforeTheMove) {
    QWidget* seenIn = nullptr;
    int notices = 0;
    form.OnBeforeMove = [&](QObject*) {
        seenIn = focus();
        ++notices;
    };
    key(Qt::Key_Return);
    EXPECT_EQ(seenIn, edit);
    EXPECT_EQ(notices, 1);
    key(Qt::Key_Return);  // in the memo: no move, no notice
    EXPECT_EQ(notices, 1);
}

TEST_F(EntryForm, GreyedAndDisabledControlsArePassedOver) {
    memo->setEnabled(false);
    form.DisableControl(picture);
    EXPECT_TRUE(TGetForm::IsGreyed(picture));
    EXPECT_EQ(picture->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), check);
    key(Qt::Key_Up);
    EXPECT_EQ(focus(), edit);

    const QColor normal = check->palette().color(QPalette::Base);
    check->setFocus();
    form.DisableControl(check);  // the focused one: the focus leaves it
    EXPECT_EQ(focus(), combo);
    form.EnableControl(check);
    form.EnableControl(picture);
    EXPECT_FALSE(TGetForm::IsGreyed(picture));
    EXPECT_EQ(check->palette().color(QPalette::Base), normal);
    edit->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(focus(), picture);
}
