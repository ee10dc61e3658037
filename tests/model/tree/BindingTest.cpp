/*
 * Checks how a document's values reach the controls of its form: picture masks, formatted texts,
 * highlights, and the binding run that puts them together. A value finds its control by name,
 * "dbe" followed by the field name, and BoundDocument builds such pairs in code for BindControls.
 * The formatting functions are tested by themselves first, as the binding tests expect the same
 * masks and texts on the controls. The last tests cover the lookup underneath, a map of a form's
 * controls by name and the pass object that keeps it in use.
 */
#include "model/tree/Binding.h"

#include "support/TreeTestSupport.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

TFieldDescription described(QChar type, int width, int decimals, uint8_t state = fsEditable) {
    TFieldDescription d;
    d.FieldType = type;
    d.FieldWidth = uint8_t(width);
    d.Decimals = uint8_t(decimals);
    d.FieldState = state;
    return d;
}

// The program's settings for the length of a test, with the documents setting "UpperCase" as given.
class UpperCaseSetting {
  public:
    // The variable is set before CreateSettings, so that settings kept under XDG_CONFIG_HOME
    // belong to the temporary folder and not to the user running the tests.
    explicit UpperCaseSetting(bool on) {
        qputenv("XDG_CONFIG_HOME", dir_.folder().toUtf8());
        CreateSettings();
        Settings()->Documents->UpperCase->Value = on;
    }
    // The settings go first, while their folder still exists; dir_ is destroyed after this body
    // has run.
    ~UpperCaseSetting() {
        DestroySettings();
        qunsetenv("XDG_CONFIG_HOME");
    }

  private:
    TempDir dir_;
};

// The width of a number counts the decimal point: N 10,2 takes seven nines, the point and two
// nines, and N 3,1 leaves one digit in front. UpperCase changes the letter mask from X to !, for
// memos as for character fields. Width 0 gives an empty mask.
TEST(BindingTest, BuildPictureMask_ByFieldTypeWidthAndDecimals) {
    struct Case {
        QChar type;
        int width, decimals;
        bool upper;
        int dataType;
        QString mask;
    } cases[] = {
        {u'N', 10, 2, false, pdtReal, u"9999999.99"_s}, {u'N', 5, 0, false, pdtInteger, u"99999"_s},
        {u'N', 3, 1, false, pdtReal, u"9.9"_s},         {u'I', 3, 0, false, pdtInteger, u"999"_s},
        {u'C', 4, 0, false, pdtText, u"XXXX"_s},        {u'C', 4, 0, true, pdtText, u"!!!!"_s},
        {u'M', 2, 0, true, pdtText, u"!!"_s},           {u'D', 8, 0, false, pdtDate, u"dd/mm/yyyy"_s},
        {u'L', 1, 0, false, pdtLogical, u"B"_s},        {u' ', 3, 0, false, pdtText, u"   "_s},
        {u'C', 0, 0, false, pdtText, QString()},        {u'N', 0, 0, false, pdtInteger, QString()},
    };
    for (const Case& c : cases) {
        UpperCaseSetting setting(c.upper);
        const TPictureSpec spec = BuildPictureMask(described(c.type, c.width, c.decimals));
        EXPECT_EQ(spec.DataType, c.dataType) << c.type.toLatin1() << c.width;
        EXPECT_EQ(spec.Mask, c.mask) << c.type.toLatin1() << c.width;
    }
}

// Numbers are rounded to the mask's decimals and filled from the left to its width: 12.345 under
// 9999.99 becomes 12.35, five characters in seven places, so two blanks go in front. Zero gives an
// empty text unless ShowZero is set; with it, text that is no number, such as abc, shows as zero.
TEST(BindingTest, FormatControlText_ByTheLabelsDataTypeMaskAndShowZero) {
    struct Case {
        int dataType;
        QString mask;
        bool showZero;
        QString text;
        QString shown;
    } cases[] = {
        {pdtText, u"XXXX"_s, false, u"ab  "_s, u"ab"_s},
        {pdtLogical, u"B"_s, false, u"T "_s, u"T"_s},
        {pdtInteger, u"999"_s, false, u"0"_s, QString()},
        {pdtInteger, u"999"_s, true, u"0"_s, u"  0"_s},
        {pdtInteger, u"999"_s, true, u"abc"_s, u"  0"_s},
        {pdtInteger, u"99999"_s, false, u" 12 "_s, u"   12"_s},
        {pdtReal, u"9999.99"_s, false, u"12.345"_s, u"  12.35"_s},
        {pdtReal, u"9999.99"_s, false, u"0.00"_s, QString()},
        {pdtReal, u"99.9"_s, true, QString(), u" 0.0"_s},
        {pdtReal, u"999"_s, false, u"2.5"_s, u"  3"_s},
        {pdtDate, u"dd/mm/yyyy"_s, false, QString(), u"  .  .  "_s},
        {pdtDate, u"dd/mm/yyyy"_s, false, u"31.01.2024"_s, u"31.01.2024"_s},
    };
    for (const Case& c : cases) {
        TExtLabelVar label;
        label.SetqDataType(c.dataType);
        label.SetqPictureMask(c.mask);
        label.SetShowZero(c.showZero);
        EXPECT_EQ(FormatControlText(label, c.text), c.shown) << c.dataType << " " << c.text.toStdString();
    }
}

// A mask literal takes the place of the character at its position rather than being pushed in.
// With 310124 under 99/99/99 the first slash overwrites 0, then 1 and 2 follow, the second slash
// overwrites 4, and the last two places are blank. Text longer than the mask keeps its tail:
// abcdef under X1 gives a1cdef. The date and real cases come back unchanged.
TEST(BindingTest, ApplyMaskToText_PutsTheMasksLiteralsInPlace) {
    struct Case {
        QString text, mask;
        int dataType;
        QString result;
    } cases[] = {
        {u"31.01.24"_s, u"99/99/99"_s, pdtText, u"31/01/24"_s},
        {u"310124"_s, u"99/99/99"_s, pdtText, u"31/12/  "_s},
        {u"1230"_s, u"99:99"_s, pdtInteger, u"12:0 "_s},
        {u"abcdef"_s, u"X1"_s, pdtText, u"a1cdef"_s},
        {u"ab"_s, u"X2X3"_s, pdtText, u"a2 3"_s},
        {u"31.01.2024"_s, u"dd/mm/yyyy"_s, pdtDate, u"31.01.2024"_s},
        {u"1.5"_s, u"9/9"_s, pdtReal, u"1.5"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyMaskToText(c.text, c.mask, c.dataType), c.result) << c.text.toStdString();
}

// Trailing zeros are dropped and the fraction is then filled up to the wanted decimals: 12.50 with
// 0 decimals gives 12.5, and 12 with 2 gives 12.00. Zero, written as 0 or 0.000, gives an empty
// text.
TEST(BindingTest, FormatFixedDecimals_PadsToTheDecimalsAndNeverCuts) {
    struct Case {
        QString text;
        int decimals;
        QString result;
    } cases[] = {
        {u"12.5"_s, 3, u"12.500"_s}, {u"12"_s, 2, u"12.00"_s},   {u"1.2345"_s, 2, u"1.2345"_s},
        {u"12.50"_s, 0, u"12.5"_s},  {u" 3.000 "_s, 0, u"3"_s},  {u"0"_s, 2, QString()},
        {QString(), 2, QString()},   {u"0.000"_s, 1, QString()}, {u"-2.10"_s, 1, u"-2.1"_s},
    };
    for (const Case& c : cases) {
        TValue v(u"v"_s, nullptr, {u"F"_s});
        v.SetText(c.text);
        EXPECT_EQ(FormatFixedDecimals(v, c.decimals), c.result) << c.text.toStdString();
    }
}

// Yellow, red and teal follow one another without a return to normal, and hlNormal still brings
// back the blue. A later highlight must therefore not overwrite the remembered colour with the one
// the previous highlight had set.
TEST(BindingTest, SetControlHighlight_ColoursAndGivesBackTheRememberedFontColour) {
    TExtLabelVar label;
    label.SetFontColor(Qt::blue);
    SetControlHighlight(hlYellow, &label);
    EXPECT_EQ(label.Color(), QColor(Qt::yellow));
    EXPECT_EQ(label.FontColor(), QColor(Qt::black));
    EXPECT_EQ(label.NormalFontColor(), QColor(Qt::blue));
    SetControlHighlight(hlRed, &label);
    EXPECT_EQ(label.Color(), QColor(Qt::red));
    SetControlHighlight(hlTeal, &label);
    EXPECT_EQ(label.FontColor(), clTeal);
    EXPECT_EQ(label.Color(), QColor(Qt::white));
    EXPECT_FALSE(label.Border());
    SetControlHighlight(hlNormal, &label);
    EXPECT_EQ(label.FontColor(), QColor(Qt::blue));
    // A disabled label gets its border and the button face.
    label.SetEnabled(false);
    SetControlHighlight(hlNormal, &label);
    EXPECT_TRUE(label.Border());
    EXPECT_EQ(label.Color(), ButtonFaceColor());
    // Other kinds leave the label as it is.
    label.SetColor(Qt::green);
    SetControlHighlight(7, &label);
    EXPECT_EQ(label.Color(), QColor(Qt::green));
}

// A document bound to a form built in code.
struct BoundDocument {
    BoundDocument() {
        doc.Form = &form;
        doc.State = dsBinding;
    }
    TValue* value(const QString& field, const TFieldDescription& desc, const QString& text) {
        auto* v = new TValue(u"tz"_s + field, &doc, {field});
        v->Description() = desc;
        v->SetText(text);
        return v;
    }
    // The form is the Qt parent and deletes the control, so the tests hold plain pointers. Binding
    // goes by the object name given here.
    template <class T>
    T* control(const QString& name) {
        auto* c = new T(&form);
        c->setObjectName(name);
        return c;
    }
    // Declared before doc, so it is destroyed after it and doc.Form stays valid while the document
    // is taken down.
    QWidget form;
    TestDocument doc;
};

// Some field names carry a fixed state whatever the description says: FV331 ends not applicable,
// FV330 and G50CTRYN read-only, and FV49 editable though described as hidden. The state is written
// back to the value, so stateAfter can differ from the description. Hiding a label does no more
// than make it invisible: FHID keeps its text and stays enabled.
TEST(BindingTest, BindControls_ValueLabelsShowStatesMasksAndTexts) {
    struct Case {
        QString field;
        TFieldDescription desc;
        QString text;
        QString presetMask;  // the label's own mask, empty for none
        QString shown;
        bool enabled, visible;
        int dataType;
        QString mask;
        uint8_t stateAfter;
    } cases[] = {
        {u"FV33"_s,
         described(u'C', 5, 0),
         u"abc  "_s,
         {},
         u"abc"_s,
         true,
         true,
         pdtText,
         u"XXXXX"_s,
         fsEditable},
        // The forced states win over the description.
        {u"FV331"_s,
         described(u'C', 5, 0),
         u"abc"_s,
         {},
         {},
         false,
         true,
         pdtText,
         u"XXXXX"_s,
         fsNotApplicable},
        {u"FV330"_s, described(u'C', 3, 0), u"ab"_s, {}, u"ab"_s, false, true, pdtText, u"XXX"_s, fsReadOnly},
        {u"FV49"_s,
         described(u'C', 2, 0, fsHidden),
         u"x"_s,
         {},
         u"x"_s,
         true,
         true,
         pdtText,
         u"XX"_s,
         fsEditable},
        {u"G50CTRYN"_s,
         described(u'C', 2, 0),
         u"RU"_s,
         {},
         u"RU"_s,
         false,
         true,
         pdtText,
         u"XX"_s,
         fsReadOnly},
        // State 1 shows nothing although the value holds a text; state 0 hides.
        {u"FNA"_s,
         described(u'C', 4, 0, fsNotApplicable),
         u"text"_s,
         {},
         {},
         false,
         true,
         pdtText,
         u"XXXX"_s,
         fsNotApplicable},
        {u"FHID"_s,
         described(u'C', 4, 0, fsHidden),
         u"text"_s,
         {},
         u"text"_s,
         true,
         false,
         pdtText,
         u"XXXX"_s,
         fsHidden},
        {u"FSUM"_s,
         described(u'N', 10, 2),
         u"12.5"_s,
         {},
         u"     12.50"_s,
         true,
         true,
         pdtReal,
         u"9999999.99"_s,
         fsEditable},
        {u"FQTY"_s, described(u'N', 5, 0), u"0"_s, {}, {}, true, true, pdtInteger, u"99999"_s, fsEditable},
        {u"FRO"_s,
         described(u'N', 3, 0, fsReadOnly),
         u"7"_s,
         {},
         u"  7"_s,
         false,
         true,
         pdtInteger,
         u"999"_s,
         fsReadOnly},
        {u"FDATE"_s,
         described(u'D', 8, 0),
         u"31.01.2024"_s,
         {},
         u"31.01.2024"_s,
         true,
         true,
         pdtDate,
         u"dd/mm/yyyy"_s,
         fsEditable},
        {u"FNODATE"_s,
         described(u'D', 8, 0),
         QString(),
         {},
         u"  .  .  "_s,
         true,
         true,
         pdtDate,
         u"dd/mm/yyyy"_s,
         fsEditable},
        // A label that has a mask of its own keeps it, and its literals go into the text.
        {u"FCODE"_s, described(u'C', 8, 0), u"31.01.24"_s, u"99/99/99"_s, u"31/01/24"_s, true, true, pdtText,
         u"99/99/99"_s, fsEditable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        UpperCaseSetting setting(false);
        BoundDocument bound;
        TValue* v = bound.value(c.field, c.desc, c.text);
        v->Description().HelpContext = 77;
        v->Description().MenuContext = 5;
        v->Description().Caption = u"Графа "_s + c.field;
        auto* label = bound.control<TExtLabelVar>(u"dbe"_s + c.field);
        auto* button = bound.control<QPushButton>(u"button"_s);
        // The button has no value of its own; it is expected to be shown and enabled exactly as
        // the label is.
        label->SetAddButton(button);
        label->SetqPictureMask(c.presetMask);
        // Where a case expects an empty text, as FNA and FQTY do, a label that binding left alone
        // would still say "old".
        label->SetTextValue(u"old"_s);
        BindControls(&bound.form, &bound.doc);
        EXPECT_EQ(label->TextValue(), c.shown);
        EXPECT_EQ(label->isEnabled(), c.enabled);
        // The form is never shown, so Qt's isVisible() would be false for the controls in every
        // case; the control's own flag is asked instead.
        EXPECT_EQ(vcl::ownVisible(label), c.visible);
        EXPECT_EQ(vcl::ownVisible(button), c.visible);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(label->qDataType(), c.dataType);
        EXPECT_EQ(label->qPictureMask(), c.mask);
        EXPECT_EQ(v->GetState(), c.stateAfter);
        EXPECT_EQ(label->HelpContext(), 77);
        EXPECT_EQ(label->MenuContext(), 5);
        EXPECT_EQ(label->toolTip(), u"Графа "_s + c.field);
        if (c.stateAfter != fsHidden) {
            EXPECT_EQ(label->cursor().shape(),
                      c.stateAfter == fsEditable ? Qt::IBeamCursor : Qt::ArrowCursor);
        }
    }
}

// A mask in the description wins over the one built from type and width: C 6 would give six
// places, but the label gets three. The highlight is set on the value before binding, and binding
// carries it to the label.
TEST(BindingTest, BindControls_LabelTakesTheDescribedMaskAndTheHighlight) {
    BoundDocument bound;
    TValue* v = bound.value(u"FV15"_s, described(u'C', 6, 0), u"ab"_s);
    v->Description().PictureMask = u"!!!"_s;
    v->SetHighlight(hlYellow);
    auto* label = bound.control<TExtLabelVar>(u"DBEfv15"_s);  // names match without regard to case
    BindControls(&bound.form, &bound.doc);
    EXPECT_EQ(label->qPictureMask(), u"!!!"_s);
    EXPECT_EQ(label->Color(), QColor(Qt::yellow));
    v->SetHighlight(hlNormal);
    v->BindControls(&bound.form);  // one value alone binds the same way
    EXPECT_EQ(label->Color(), QColor(Qt::white));
}

// Companions are controls that carry the field name behind another prefix: lbl, lab or abtn. They
// follow the value's state, but through the field's dbe control. FLONE has none, so its label
// stays visible although the value is hidden, while the label and button of FGONE disappear.
TEST(BindingTest, BindControls_OtherControlKindsAndCompanions) {
    BoundDocument bound;
    TValue* flag = bound.value(u"FFLAG"_s, described(u'L', 1, 0), u"T"_s);
    flag->Description().Caption = u"Признак"_s;
    flag->Description().HelpContext = 12;
    TValue* choice = bound.value(u"FCHOICE"_s, described(u'N', 1, 0), u"2"_s);
    TValue* ignored = bound.value(u"FLOW"_s, described(u'N', 1, 0), u"2"_s);
    TValue* radioValue = bound.value(u"FRADIO"_s, described(u'L', 1, 0, fsNotApplicable), u"T"_s);
    TValue* memoValue = bound.value(u"FMEMO"_s, described(u'M', 10, 0), u"one\r\ntwo"_s);
    TValue* grey = bound.value(u"FGREY"_s, described(u'M', 10, 0, fsReadOnly), u"x"_s);
    TValue* edit = bound.value(u"FEDIT"_s, described(u'C', 10, 0, fsReadOnly), u"text"_s);
    edit->Description().HelpContext = 31;
    TValue* picture = bound.value(u"FPIC"_s, described(u'N', 6, 2), u"1"_s);
    TValue* gone = bound.value(u"FGONE"_s, described(u'C', 3, 0, fsHidden), u"x"_s);
    TValue* na = bound.value(u"FNA"_s, described(u'C', 3, 0, fsNotApplicable), u"x"_s);
    TValue* lone = bound.value(u"FLONE"_s, described(u'C', 3, 0, fsHidden), u"x"_s);
    (void)choice, (void)ignored, (void)radioValue, (void)memoValue, (void)grey, (void)picture, (void)gone,
        (void)na, (void)lone;

    auto* box = bound.control<QCheckBox>(u"dbeFFLAG"_s);
    auto* boxLabel = bound.control<QLabel>(u"lblCaption"_s);
    // This label's name does not contain the field, so the buddy link is what leads from the check
    // box to it.
    boxLabel->setBuddy(box);
    auto* unnamedLabel = new QLabel(&bound.form);  // a binding pass finds controls without names too
    unnamedLabel->setBuddy(box);
    auto* combo = bound.control<QComboBox>(u"dbeFCHOICE"_s);
    combo->addItems({u"a"_s, u"b"_s, u"c"_s});
    // 11 is the lowest tag that is bound and 10 the highest that is not. Both boxes get the same
    // items and the text 2, so the tag makes the difference.
    vcl::setTag(combo, 11);
    auto* low = bound.control<QComboBox>(u"dbeFLOW"_s);
    low->addItems({u"a"_s, u"b"_s, u"c"_s});
    vcl::setTag(low, 10);
    auto* radio = bound.control<QRadioButton>(u"dbeFRADIO"_s);
    radio->setVisible(false);
    auto* memo = bound.control<TExtMemo>(u"dbeFMEMO"_s);
    int memoChanges = 0;
    memo->OnHaveChanged = [&](TExtMemo*) { ++memoChanges; };
    auto* greyMemo = bound.control<TExtMemo>(u"dbeFGREY"_s);
    auto* line = bound.control<QLineEdit>(u"dbeFEDIT"_s);
    auto* pic = bound.control<vcl::PictureEdit>(u"dbeFPIC"_s);
    // Nothing is checked on this edit or the next; they are here because the companions of their
    // fields are reached through them.
    bound.control<QLineEdit>(u"dbeFGONE"_s);
    bound.control<QLineEdit>(u"dbeFNA"_s);
    auto* lblLone = bound.control<QLabel>(u"lblFLONE"_s);  // no "dbe" control: the companions stay
    auto* lblGone = bound.control<QLabel>(u"lblFGONE"_s);
    auto* abtnGone = bound.control<QPushButton>(u"abtnFGONE"_s);
    auto* labNa = bound.control<QLabel>(u"labFNA"_s);
    auto* lblEdit = bound.control<QLabel>(u"lblFEDIT"_s);
    // Starts disabled and hidden, so the checks at the end fail unless binding turns both back on.
    lblEdit->setEnabled(false);
    lblEdit->setVisible(false);

    BindControls(&bound.form, &bound.doc);

    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->toolTip(), u"Признак"_s);
    EXPECT_EQ(boxLabel->toolTip(), u"Признак"_s);  // the labels that name the check box
    EXPECT_EQ(unnamedLabel->toolTip(), u"Признак"_s);
    EXPECT_EQ(box->property("HelpContext").toInt(), 12);
    // The text is the zero-based index of the item, so 2 selects "c", the third.
    EXPECT_EQ(combo->currentIndex(), 2);
    // Qt itself makes the first item current when an empty box is filled; the value's text would
    // have given 2.
    EXPECT_EQ(low->currentIndex(), 0);     // Tag 10 and below: not bound
    EXPECT_FALSE(vcl::ownVisible(radio));  // state 1 does not bring a hidden button back
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_EQ(memo->Lines(), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(memoChanges, 0);  // filled with its events suspended
    EXPECT_TRUE(static_cast<bool>(memo->OnHaveChanged));
    EXPECT_EQ(greyMemo->Color(), ButtonFaceColor());
    EXPECT_EQ(line->text(), u"text"_s);
    EXPECT_FALSE(line->isEnabled());
    EXPECT_EQ(line->property("HelpContext").toInt(), 31);
    EXPECT_EQ(pic->pictureMask(), u"999.99"_s);
    EXPECT_EQ(pic->dataType(), vcl::PictureType::Real);
    EXPECT_TRUE(pic->isEnabled());
    EXPECT_TRUE(vcl::ownVisible(lblLone));
    EXPECT_FALSE(vcl::ownVisible(lblGone));
    EXPECT_FALSE(vcl::ownVisible(abtnGone));
    EXPECT_FALSE(labNa->isEnabled());
    EXPECT_TRUE(vcl::ownVisible(labNa));
    EXPECT_TRUE(lblEdit->isEnabled());  // states 2 and 3 show and enable the companions
    EXPECT_TRUE(vcl::ownVisible(lblEdit));
}

// The parts of the editor window the binding calls, as a form of the tests.
class EditorForm : public QWidget, public TDocShowFormLink {
  public:
    TValue* EditedValue() const override { return edited; }
    bool CommitEditor(bool moveOn) override {
        calls << (moveOn ? u"commit+move"_s : u"commit"_s);
        return true;
    }
    QWidget* CurrentControl() const override { return current; }
    // Any control but the one that had the focus is logged with a question mark, so a wrong
    // argument makes the comparison of calls fail.
    void RestoreFocus(QWidget* control) override { calls << (control == current ? u"focus"_s : u"focus?"_s); }
    void SetupGridColumns(TDrawGrid*, TGraphTable*) override {}
    QWidget* CellEditor() const override { return nullptr; }
    TGraphParent* CurrentItem() const override { return nullptr; }
    TGridBox* GridBoxByName(const QString&) override { return nullptr; }
    void GoToNextBox(int, bool) override {}
    void FocusBox(QWidget*) override {}

    TValue* edited = nullptr;
    QWidget* current = nullptr;
    QStringList calls;
};

// A null mask asks for one built from the description, here XXXX from C 4; a given mask is taken
// as it is. The mask goes to the control of the field, be it a label or a picture edit. When the
// editor stands on the changed value, it is committed without moving on, and the focus then
// returns to the same control.
TEST(BindingTest, SetStateAndMask_StoresAndPushesTheMaskAndReopensTheEditor) {
    UpperCaseSetting setting(false);
    EditorForm form;
    TestDocument doc;
    doc.Form = &form;
    auto* v = new TValue(u"tzFV20"_s, &doc, {u"FV20"_s});
    v->Description() = described(u'C', 4, 0, fsReadOnly);
    auto* other = new TValue(u"tzFV21"_s, &doc, {u"FV21"_s});
    auto* label = new TExtLabelVar(&form);
    label->setObjectName(u"dbeFV20"_s);
    auto* field = new vcl::PictureEdit(&form);
    field->setObjectName(u"dbeFV21"_s);

    v->SetStateAndMask(fsReadOnly, nullptr);  // other states store the state alone
    EXPECT_EQ(v->Description().PictureMask, QString());
    v->SetStateAndMask(fsEditable, nullptr);
    EXPECT_EQ(v->Description().PictureMask, u"XXXX"_s);
    EXPECT_EQ(label->qPictureMask(), u"XXXX"_s);
    EXPECT_TRUE(form.calls.isEmpty());  // the editor is on no value

    const QString mask = u"99/99"_s;
    form.edited = other;
    form.current = field;
    other->SetStateAndMask(fsEditable, &mask);
    EXPECT_EQ(field->pictureMask(), mask);
    EXPECT_EQ(form.calls, (QStringList{u"commit"_s, u"focus"_s}));
    EXPECT_EQ(other->GetState(), fsEditable);
}

// Two edits match the name once case is ignored. deep is made first but has inner alone above it,
// while owned also has the form as its owner, and so wins in spite of coming later.
TEST(BindingTest, ControlMap_FindsWithoutRegardToCaseAndPrefersTheFormsComponents) {
    QWidget form;
    auto* inner = new QWidget(&form);
    auto* deep = new QLineEdit(inner);
    deep->setObjectName(u"dbeFV1"_s);
    auto* owned = vcl::create<QLineEdit>(&form, inner, u"DBEFV1"_s);
    auto* other = new QLabel(inner);
    other->setObjectName(u"lblFV1"_s);
    const TControlMap map(&form);
    EXPECT_EQ(map.Find(u"dbefv1"_s), owned);
    EXPECT_EQ(map.Find(u"LBLfv1"_s), other);
    EXPECT_EQ(map.Find(u"dbeFV2"_s), nullptr);
    // The map was built while the label existed and is not rebuilt, so its entry has to notice the
    // deletion; a bare pointer would dangle.
    delete other;
    EXPECT_EQ(map.Find(u"lblFV1"_s), nullptr);  // a control gone since is not handed out
}

}  // namespace

// While a pass lives, FindFormControl answers from a map taken when the pass began, so a control
// added meanwhile stays unknown to it. A nested pass on the same form reuses that map. One on
// another form puts its own in place until it ends, and lookups in the first form fall back to a
// real search for that time.
TEST(BindingTest, BindingPass_FindsAsTheSearchByNameDoesAndNestedPassesShareTheirFormsMap) {
    QWidget form, other;
    auto* inner = new QWidget(&form);
    auto* deep = new QLineEdit(inner);
    deep->setObjectName(u"dbeFV1"_s);
    // Made after the branch that holds its deeper namesake: breadth first, it is met first.
    auto* shallow = new QLineEdit(&form);
    shallow->setObjectName(u"dbeFV1"_s);
    // Settles which of the two namesakes the plain search returns, as the map has to pick the same
    // one.
    ASSERT_EQ(vcl::findComponent(&form, u"dbeFV1"_s), shallow);
    auto* elsewhere = new QLineEdit(&other);
    elsewhere->setObjectName(u"dbeFV2"_s);
    {
        const TBindingPass pass(&form);
        EXPECT_EQ(FindFormControl(&form, u"DBEFV1"_s), shallow);
        auto* late = new QLineEdit(&form);
        late->setObjectName(u"dbeFV3"_s);
        {
            const TBindingPass same(&form);  // the outer pass's map: the control made since is not in it
            EXPECT_EQ(FindFormControl(&form, u"dbeFV3"_s), nullptr);
            const TBindingPass another(&other);
            EXPECT_EQ(FindFormControl(&other, u"dbeFV2"_s), elsewhere);
            EXPECT_EQ(FindFormControl(&form, u"dbeFV3"_s), late);  // no map of this form's: searched
        }
        // Both inner passes have ended and the first map is current again, still without the late
        // control.
        EXPECT_EQ(FindFormControl(&form, u"dbeFV3"_s), nullptr);
    }
    EXPECT_NE(FindFormControl(&form, u"dbeFV3"_s), nullptr);
}
