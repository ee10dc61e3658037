// The record-entry form's key filter as a user meets it: keys sent to the focused control of an active
// form, the picker buttons clicked, the descendant's refresh hook, greying and the focus search.
#include "ui/kit/GetForm.h"

#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/PictureMask.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Window activation comes back from the window system as an event, so setting it is not enough:
// events are pumped until the window reports itself active. The wait ends after two seconds in
// either case and fails nothing itself, so a desktop that refuses activation shows up in the later
// expectations about focus and the active form.
void activate(QWidget& w) {
    w.show();
    w.activateWindow();
    w.raise();
    QElapsedTimer t;
    t.start();
    while (!w.isActiveWindow() && t.elapsed() < 2000)
        QApplication::processEvents();
}

// Counts the refresh hook and remembers where the focus was each time.
class RecordingForm : public TGetForm {
  public:
    // Reading focusWidget() inside the hook is what lets a test tell the order: a hook that ran
    // after the move would record the new field instead of the one being left.
    void RefreshControls() override {
        ++refreshes;
        refreshedIn.push_back(focusWidget());
    }
    int refreshes = 0;
    // Entry i belongs to call i + 1 of the hook, so its length equals refreshes.
    std::vector<QWidget*> refreshedIn;
};

// Each test gets a fresh active form with the focus in the empty country field. The controls are
// made by the member initialisers, so they exist before the constructor body lays them out, names
// them and connects them. The form is their parent and deletes them.
class EntryForm : public ::testing::Test {
  protected:
    EntryForm() {
        auto* l = new QVBoxLayout(&form);
        // The list follows the declaration order of the members, which is also Qt's default tab
        // order, so position on screen and focus order agree. The two picker buttons are left out
        // of the layout.
        for (QWidget* w : std::initializer_list<QWidget*>{edFldCOD_CNTRY, memo, picture, check, combo, comboEdit,
                                                          panel, radioOff, okButton, cancelButton})
            l->addWidget(w);
        // The shared ending is the only thing here that ties a field to its picker: edFldCOD_CNTRY
        // goes with abtnCOD_CNTRY, edFldAMOUNT with abtnAMOUNT. Change one name of a pair and the
        // picker counts below no longer rise.
        edFldCOD_CNTRY->setObjectName(u"edFldCOD_CNTRY"_s);
        abtnCOD_CNTRY->setObjectName(u"abtnCOD_CNTRY"_s);
        picture->setObjectName(u"edFldAMOUNT"_s);
        abtnAMOUNT->setObjectName(u"abtnAMOUNT"_s);
        QObject::connect(abtnCOD_CNTRY, &QPushButton::clicked, [this] { ++countryPicks; });
        QObject::connect(abtnAMOUNT, &QPushButton::clicked, [this] { ++amountPicks; });
        // The pickers stand right behind their fields in creation order. Without a focus policy
        // they are no stops, so Enter in the country field is expected to land in the memo.
        abtnCOD_CNTRY->setFocusPolicy(Qt::NoFocus);
        abtnAMOUNT->setFocusPolicy(Qt::NoFocus);
        combo->addItems({u"a"_s, u"b"_s, u"c"_s});
        panel->setFocusPolicy(Qt::StrongFocus);  // a panel that could take the focus is still no field
        // Two separate roles: Ctrl+Enter is expected to click the default button, Escape the one
        // registered as the cancel button. The click counters tell which of them was pressed.
        okButton->setDefault(true);
        TGetForm::SetCancelButton(cancelButton);
        QObject::connect(okButton, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(cancelButton, &QPushButton::clicked, [this] { ++cancelClicks; });
        // Activation comes last, when the controls are named, connected and laid out. The focus is
        // then set by hand so that a test does not depend on which control got it on showing.
        activate(form);
        edFldCOD_CNTRY->setFocus();
    }
    // Sends the key where the system sends it: to the focused widget (the open list of a combo box).
    bool key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The application has no focus widget while none of its windows is active; the form still
        // remembers its own focus child, which then gets the key.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form.focusWidget();
        // The open list is a window of its own, so its view takes the place of the combo box as
        // receiver.
        if (comboOpen())
            to = combo->view();
        // The event carries no text, so this helper suits command keys; a test that types a
        // character builds its own event. sendEvent delivers at once, and the results can be
        // checked on the next line.
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(to, &e);
        // An event starts out accepted and a widget that has no use for the key ignores it, so
        // true means that somebody took the key.
        return e.isAccepted();
    }
    bool comboOpen() const { return combo->view()->isVisible(); }
    // The focus may rest on a part inside the combo box; the tests compare with the combo box
    // itself, so an inner part is mapped to it. Null comes back when the form has no focus child.
    QWidget* focus() {
        QWidget* w = form.focusWidget();
        return w && combo->isAncestorOf(w) ? combo : w;
    }

    // Must stay the first member: the controls below are created with it as parent, and members
    // are initialised in the order of declaration.
    RecordingForm form;
    QLineEdit* edFldCOD_CNTRY = new QLineEdit(&form);
    QPushButton* abtnCOD_CNTRY = new QPushButton(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    vcl::PictureEdit* picture = new vcl::PictureEdit(&form);
    QPushButton* abtnAMOUNT = new QPushButton(&form);
    QCheckBox* check = new QCheckBox(&form);
    QComboBox* combo = new QComboBox(&form);
    TComboEdit* comboEdit = new TComboEdit(&form);
    QFrame* panel = new QFrame(&form);
    QRadioButton* radioOff = new QRadioButton(&form);
    QPushButton* okButton = new QPushButton(u"OK"_s, &form);
    QPushButton* cancelButton = new QPushButton(u"Отмена"_s, &form);
    int countryPicks = 0, amountPicks = 0, okClicks = 0, cancelClicks = 0;
};

}  // namespace

// Showing a second form moves the key filter to it, and activating the first brings the filter
// back. The nested form is hidden before the first is activated and is destroyed at the end of the
// block.
TEST_F(EntryForm, TheFilterFollowsActivationAndANestedFormGivesTheKeysBack) {
    EXPECT_EQ(TGetForm::ActiveKeyForm(), &form);
    {
        TGetForm nested;
        auto* e = new QLineEdit(&nested);
        new QVBoxLayout(&nested);
        nested.layout()->addWidget(e);
        activate(nested);
        EXPECT_EQ(TGetForm::ActiveKeyForm(), &nested);
        nested.hide();
        activate(form);
    }
    // Asked again after the nested form is gone, so a leftover pointer to it would show here.
    EXPECT_EQ(TGetForm::ActiveKeyForm(), &form);
    // With text in the field, Enter moves on without the picker, and the focus alone shows whether
    // the filter saw the key.
    edFldCOD_CNTRY->setText(u"643"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), memo);  // the keys reach this form's filter again
}

// The picker count runs 1, 2, 2, 2, 3: empty field, empty date mask, filled field, greyed field
// with Enter, greyed field with F4. Enter ends in the memo whether or not the picker was clicked.
TEST_F(EntryForm, EnterInAnEmptyFieldOpensItsPickerThenMoves_AFilledOneOnlyMoves) {
    key(Qt::Key_Return);
    EXPECT_EQ(countryPicks, 1);
    EXPECT_EQ(focus(), memo);
    edFldCOD_CNTRY->setFocus();
    edFldCOD_CNTRY->setText(u"  .  .  "_s.trimmed());  // ".  ." is an empty date mask
    key(Qt::Key_Return);
    EXPECT_EQ(countryPicks, 2);
    edFldCOD_CNTRY->setFocus();
    edFldCOD_CNTRY->setText(u"643"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(countryPicks, 2);
    EXPECT_EQ(focus(), memo);

    // A greyed empty field moves on without its picker; F4 opens it anyway.
    edFldCOD_CNTRY->clear();
    // Greying leaves the control enabled for Qt, so setFocus below still works and the key reaches
    // the field.
    form.DisableControl(edFldCOD_CNTRY);
    edFldCOD_CNTRY->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(countryPicks, 2);
    EXPECT_EQ(focus(), memo);
    edFldCOD_CNTRY->setFocus();
    key(Qt::Key_F4);
    EXPECT_EQ(countryPicks, 3);
}

// For the LongInt type a "0" stands for nothing entered, so the picker opens once; "12" counts as
// filled and the count stays at 1.
TEST_F(EntryForm, AnIntegerPictureFieldHoldingZeroCountsAsEmpty) {
    picture->setDataType(vcl::PictureType::LongInt);
    picture->setText(u"0"_s);
    picture->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(amountPicks, 1);
    EXPECT_EQ(focus(), check);
    picture->setText(u"12"_s);
    picture->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(amountPicks, 1);
}

// Enter has its own meaning in some controls. A button clicks, a memo breaks the line, an open
// list closes; only after the list is closed does Enter move the focus on from the combo box.
TEST_F(EntryForm, EnterLeavesButtonsAndMemosAlone_AnOpenComboListClosesAndTheFocusStays) {
    okButton->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);  // the button had Enter itself
    memo->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), memo);
    EXPECT_EQ(memo->toPlainText(), u"\n"_s);

    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(comboOpen());
    // Measured as a difference, so the result does not depend on what the keys above did. Closing
    // the list runs the refresh hook once although the focus does not move.
    const int before = form.refreshes;
    key(Qt::Key_Return);
    EXPECT_FALSE(comboOpen());
    EXPECT_EQ(focus(), combo);
    EXPECT_EQ(form.refreshes, before + 1);
    key(Qt::Key_Return);  // closed: Enter moves on
    EXPECT_EQ(focus(), comboEdit);
}

TEST_F(EntryForm, AComboEditAcceptsItsOpenPopupOrOpensItWhenEmpty) {
    int clicks = 0;
    // The handler toggles the popup, so the same click opens it and accepts it. The count
    // therefore reads 1 after opening and 2 after accepting, and stays at 2 once the field has
    // text and Enter merely moves.
    comboEdit->OnButtonClick = [&](TComboEdit* e) {
        ++clicks;
        e->SetPopupVisible(!e->PopupVisible());
    };
    comboEdit->setFocus();
    key(Qt::Key_Return);  // empty: opens the popup
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(comboEdit->PopupVisible());
    key(Qt::Key_Down);  // the popup keeps its arrows
    EXPECT_EQ(focus(), comboEdit);
    key(Qt::Key_Return);  // open: accepts it
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(focus(), comboEdit);
    comboEdit->setText(u"01.02.2024"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(focus(), okButton);  // the panel and the unselected radio button are passed over
}

// Three keys give three calls: Enter in the country field, Down in the picture field, Up in the
// check box that Down led to. The setFocus call in between adds none, since the hook belongs to
// moves by key.
TEST_F(EntryForm, RefreshControlsRunsBeforeEveryKeyboardMove) {
    edFldCOD_CNTRY->setText(u"1"_s);
    key(Qt::Key_Return);
    picture->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    // An ASSERT, since the lines below index into the recorded list.
    ASSERT_EQ(form.refreshes, 3);
    EXPECT_EQ(form.refreshedIn[0], edFldCOD_CNTRY);  // still in the field being left
    EXPECT_EQ(form.refreshedIn[1], picture);
    EXPECT_EQ(form.refreshedIn[2], check);
}

TEST_F(EntryForm, CtrlEnterPressesTheDefaultButton_WithoutOneTheKeyIsStillTaken) {
    edFldCOD_CNTRY->setText(u"x"_s);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(focus(), edFldCOD_CNTRY);
    // Both flags are cleared: in a dialog an auto-default button can become the default one again
    // by itself.
    okButton->setDefault(false);
    okButton->setAutoDefault(false);
    EXPECT_TRUE(key(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(focus(), edFldCOD_CNTRY);
}

// Escape has two steps. It first takes back what was typed or closes an open list, leaving the
// cancel count alone, and clicks the cancel button when there is nothing to take back.
TEST_F(EntryForm, EscapeUndoesTheFieldFirstAndThenPressesTheCancelButton) {
    picture->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, u"5"_s);
    QApplication::sendEvent(picture, &typed);
    ASSERT_TRUE(picture->isModified());
    key(Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 0);
    EXPECT_TRUE(form.isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 1);

    combo->setFocus();
    combo->showPopup();
    key(Qt::Key_Escape);
    EXPECT_FALSE(comboOpen());
    EXPECT_EQ(cancelClicks, 1);

    edFldCOD_CNTRY->setFocus();
    // Sent as a keystroke, because a QLineEdit counts typed text as a modification while setText
    // clears that flag. The first Escape brings back the empty text and the cancel count stays at
    // 1.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(edFldCOD_CNTRY, &letter);
    ASSERT_EQ(edFldCOD_CNTRY->text(), u"a"_s);
    key(Qt::Key_Escape);
    EXPECT_EQ(edFldCOD_CNTRY->text(), QString());
    EXPECT_EQ(cancelClicks, 1);
}

// In an open list Down belongs to the list; once it is closed, Up goes to the previous field. With
// ArrowsNavigate off, Down leaves the focus where it is.
TEST_F(EntryForm, ArrowsMoveOnlyWhenAskedAndNeverOutOfAnOpenList_CtrlInsertCopies) {
    combo->setFocus();
    combo->showPopup();
    key(Qt::Key_Down);
    EXPECT_TRUE(comboOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(comboOpen());
    key(Qt::Key_Up);
    EXPECT_EQ(focus(), check);
    form.ArrowsNavigate = false;
    edFldCOD_CNTRY->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(focus(), edFldCOD_CNTRY);
    form.ArrowsNavigate = true;

    edFldCOD_CNTRY->setFocus();
    edFldCOD_CNTRY->setText(u"abcdef"_s);
    // Start 1, length 3: from "abcdef" this selects "bcd".
    edFldCOD_CNTRY->setSelection(1, 3);
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"bcd"_s);
    picture->setText(QString(300, u'x'));
    picture->setFocus();
    picture->selectAll();
    key(Qt::Key_Insert, Qt::ControlModifier);
    // The copy is cut at 255 characters. The picture field may itself keep fewer than the 300 set,
    // so the expectation takes the smaller of 255 and what the field holds.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), std::min<qsizetype>(255, picture->text().size()));
}

// FindNextEnabledControl takes the start control and a direction, true for forward. With the memo
// greyed, the country field and the picture field are neighbours both ways.
TEST_F(EntryForm, TheFocusSearchTellsTheLeftControlAndSkipsWhatIsNoField) {
    QWidget* left = nullptr;
    form.OnLeaveControl = [&](QWidget* c) { left = c; };
    form.DisableControl(memo);
    EXPECT_EQ(form.FindNextEnabledControl(edFldCOD_CNTRY, true, true), picture);
    EXPECT_EQ(left, edFldCOD_CNTRY);
    EXPECT_EQ(form.FindNextEnabledControl(comboEdit, true, true), okButton);  // panel, radio passed over
    // A radio button is a stop only while it is checked, so the same search from the combo edit
    // now ends here instead of at the OK button.
    radioOff->setChecked(true);
    EXPECT_EQ(form.FindNextEnabledControl(comboEdit, true, true), radioOff);
    EXPECT_EQ(form.FindNextEnabledControl(picture, false, true), edFldCOD_CNTRY);

    // A form with one field and a scroll area, which is no field: the search comes round to the
    // control it started from rather than returning null.
    TGetForm lonely;
    auto* only = new QLineEdit(&lonely);
    auto* box = new QScrollArea(&lonely);
    new QVBoxLayout(&lonely);
    lonely.layout()->addWidget(only);
    lonely.layout()->addWidget(box);
    lonely.show();
    EXPECT_EQ(lonely.FindNextEnabledControl(only, true, true), only);  // nothing else: it stays
}

// Greying is the form's own state beside Qt's: the control keeps isEnabled() but changes its base
// colour and is reported as not enabled by the form.
TEST_F(EntryForm, GreyingKeepsTheFirstColourAndGivesItBackExactly) {
    QPalette own = check->palette();
    own.setColor(QPalette::Base, QColor(10, 20, 30));
    check->setPalette(own);
    check->setFocus();
    form.DisableControl(check);
    EXPECT_EQ(focus(), combo);  // the greyed active control gave the focus away
    EXPECT_TRUE(check->isEnabled());
    EXPECT_FALSE(form.IsControlEnabled(check));
    EXPECT_EQ(check->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    const QString saved = form.SkippedColourText(check);
    // The saved colour is the decimal text of the 24-bit value without alpha. For (10, 20, 30)
    // that is 10 * 65536 + 20 * 256 + 30 = 660510.
    EXPECT_EQ(saved, QString::number(QColor(10, 20, 30).rgb() & 0xFFFFFFu));
    // A second greying must not save the grey as the colour to restore, or EnableControl would
    // leave the control grey. The count stays at 1 for the same reason.
    form.DisableControl(check);
    EXPECT_EQ(form.SkippedColourText(check), saved);
    EXPECT_EQ(form.SkippedCount(), 1);
    form.EnableControl(check);
    EXPECT_EQ(check->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_TRUE(form.IsControlEnabled(check));
    EXPECT_TRUE(form.IsControlEnabled(nullptr));

    form.DisableControl(memo);
    form.DisableControl(picture);
    form.EnableAllControls();
    EXPECT_EQ(form.SkippedCount(), 0);
    EXPECT_TRUE(form.IsControlEnabled(memo) && form.IsControlEnabled(picture));
}

// The hook is set for the program, not for this form, and its lambda refers to a local variable of
// the test.
TEST_F(EntryForm, F8HandsTheActiveControlToTheConstantsBook) {
    QWidget* served = nullptr;
    SetSelectConstantHook([&](QWidget* c) {
        served = c;
        return true;
    });
    edFldCOD_CNTRY->setFocus();
    EXPECT_TRUE(key(Qt::Key_F8));
    EXPECT_EQ(served, edFldCOD_CNTRY);
    // Taken out before served goes out of scope; a later F8 would otherwise write through a dead
    // reference.
    SetSelectConstantHook({});
}
