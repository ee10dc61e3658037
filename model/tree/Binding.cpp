/*
 * Shows values in the controls of a form and keeps their masks and states in step. BindControls
 * opens a TBindingPass, which indexes the form's controls once and publishes the index through
 * currentMap; while it is current, FindFormControl answers from it instead of walking the form.
 * BindValueToControl then finds the control by the value's stored field name, hands it to the
 * routine for its type and finally adjusts the companion labels and buttons. The mask and text
 * helpers turn a field description into a picture mask and a value's text into what the control
 * shows. SetValueStateAndMask changes one value outside a full binding and refreshes an editor
 * already open on it.
 */
#include "model/tree/Binding.h"

#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// The control map of the binding under way; bindings of other forms search by name.
const TControlMap* currentMap = nullptr;

// Both filling the index and searching it go through this key, which makes control names match
// whatever their case; a key built any other way would miss.
QString mapKey(const QString& name) {
    return rtl::upperCase(name);
}

// During a pass over this form the list comes from the index, leaving out controls destroyed since
// it was built; otherwise the form is walked anew.
QList<QObject*> formControls(QObject* form) {
    if (currentMap && currentMap->Form() == form) {
        QList<QObject*> all;
        for (const QPointer<QObject>& c : currentMap->Controls())
            if (c)
                all.append(c.data());
        return all;
    }
    return form->findChildren<QObject*>();
}

void setHelpContext(QObject* control, int context) {
    control->setProperty("HelpContext", context);
}

// A control that never got the property reads as 0, which BindValueToControl takes to mean that no
// help context is set.
int helpContextOf(const QObject* control) {
    return control->property("HelpContext").toInt();
}

// A blank caption leaves the tooltip the control already has.
void setHint(QWidget* control, const QString& caption) {
    if (!IsBlank(caption))
        control->setToolTip(caption);
}

// Radio buttons, picture fields, combos and edits: shown with the value, except that a value not
// applicable in the mode does not bring back a control the form keeps hidden.
void applyVisibility(QWidget* control, const TValue& value) {
    // Read before setVisible overwrites it.
    const bool was = vcl::ownVisible(control);
    control->setVisible(value.IsVisible() && (value.GetState() != fsNotApplicable || was));
}

// The class library's line splitting: CR, LF or CR LF ends a line.
QStringList memoLines(const QString& text) {
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    // CR LF stands first in the alternation so that the pair counts as one break, not two.
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(breaks);
    // A break at the very end closes the last line and opens no new one: "a", CR LF, "b", CR LF
    // gives two lines. Only one empty line is dropped, so further blank lines at the end stay.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void bindLabel(TExtLabelVar* label, TValue* value) {
    TFieldDescription& desc = value->Description();
    // The forced state is written into the value's description itself, so it replaces the state
    // read there and remains after this binding.
    if (const std::optional<uint8_t> forced = ForcedFieldState(value->StoredFieldName()))
        desc.FieldState = *forced;
    const TPictureSpec spec = BuildPictureMask(desc);
    label->SetqDataType(spec.DataType);
    // A mask the label already has is kept; only a label without one takes the description's mask
    // or, failing that, the built one. A later change of mask must therefore be set on the label
    // directly, as SetValueStateAndMask does.
    if (IsBlank(label->qPictureMask()))
        label->SetqPictureMask(desc.PictureMask.isEmpty() ? spec.Mask : desc.PictureMask);

    QString text = value->GetText();
    // A blank text skips the mask, which would otherwise put its separators into an empty field:
    // "99/99" would show a lone slash.
    if (!IsBlank(text))
        text = ApplyMaskToText(text, label->qPictureMask(), label->qDataType());

    const uint8_t state = desc.FieldState;
    if (state == fsHidden) {
        label->SetVisible(false);
    } else if (state == fsNotApplicable || state == fsReadOnly) {
        label->setCursor(Qt::ArrowCursor);
        label->SetEnabled(false);
        // Only a read-only label is made visible here; one that is not applicable stays as shown
        // or hidden as it was.
        if (state == fsReadOnly)
            label->SetVisible(true);
    } else if (state == fsEditable) {
        label->setCursor(Qt::IBeamCursor);
        label->SetEnabled(true);
        label->SetVisible(true);
    }
    // The button copies the label's visibility, so this has to follow the state handling above.
    if (QWidget* button = label->AddButton())
        button->setVisible(vcl::ownVisible(label));

    // Called after the label is enabled or disabled, because the colours and border chosen depend
    // on that.
    SetControlHighlight(value->Highlight(), label);
    // A value that is not applicable shows as empty, while its own text is left unchanged.
    label->SetTextValue(state == fsNotApplicable ? QString() : FormatControlText(*label, text));
    label->SetHelpContext(desc.HelpContext);
    label->SetMenuContext(desc.MenuContext);
    setHint(label, desc.Caption);
}

void bindCheckBox(QObject* form, QCheckBox* box, const TValue& value) {
    // A box that is not applicable is shown unchecked whatever the value holds, and one already
    // hidden is not brought back.
    if (value.GetState() == fsNotApplicable) {
        box->setVisible(vcl::ownVisible(box) && value.IsVisible());
        box->setChecked(false);
    } else {
        box->setVisible(value.IsVisible());
        box->setChecked(value.GetAsBoolean());
    }
    setHelpContext(box, value.GetHelpContext());
    box->setEnabled(value.GetEditable());
    const QString& caption = value.GetCaption();
    if (IsBlank(caption))
        return;
    box->setToolTip(caption);
    // The labels that name the check box say the same.
    for (QObject* c : formControls(form))
        if (auto* label = qobject_cast<QLabel*>(c); label && label->buddy() == box)
            label->setToolTip(caption);
}

void bindPictureField(vcl::PictureEdit* field, const TValue& value) {
    const TFieldDescription& desc = value.Description();
    const TPictureSpec spec = BuildPictureMask(desc);
    field->setDataType(vcl::PictureType(spec.DataType));
    // Unlike with labels, the description's mask replaces the one in the field; the built mask
    // serves only when both are blank.
    if (!desc.PictureMask.isEmpty()) {
        if (field->pictureMask() != desc.PictureMask)
            field->setPictureMask(desc.PictureMask);
    } else if (IsBlank(field->pictureMask())) {
        field->setPictureMask(spec.Mask);
    }
    applyVisibility(field, value);
    // The text is fitted to the mask read back from the field, so the mask has to be settled
    // before this step.
    field->setValue(value.GetState() == fsNotApplicable
                        ? QString()
                        : ApplyMaskToText(value.GetText(), field->pictureMask(), spec.DataType));
    setHelpContext(field, desc.HelpContext);
    field->setEnabled(value.GetEditable());
    setHint(field, desc.Caption);
}

void bindMemo(TExtMemo* memo, const TValue& value) {
    switch (value.GetState()) {
        case fsHidden:
            memo->SetVisible(false);
            break;
        case fsNotApplicable:
            memo->SetLines({});
            memo->SetColor(ButtonFaceColor());
            break;
        case fsReadOnly:
            memo->SetColor(ButtonFaceColor());
            break;
        case fsEditable: {
            // Filling the memo from its value is no change by the user.
            auto haveChanged = std::exchange(memo->OnHaveChanged, nullptr);
            auto change = std::exchange(memo->OnChange, nullptr);
            memo->BeginUpdate();
            memo->SetLines(memoLines(value.GetText()));
            memo->OnHaveChanged = std::move(haveChanged);
            memo->OnChange = std::move(change);
            memo->EndUpdate();
            memo->update();
            break;
        }
        default:
            break;
    }
}

void bindEdit(QWidget* edit, const TValue& value) {
    applyVisibility(edit, value);
    // Tried before QLineEdit: a control gets here only by passing isEdit, so a MaskEdit is also
    // one of the plain edit types and a later test would give it the text by the wrong setter.
    if (auto* masked = qobject_cast<vcl::MaskEdit*>(edit))
        masked->setValue(value.GetText());
    else if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(value.GetText());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setPlainText(value.GetText());
    else if (auto* rich = qobject_cast<QTextEdit*>(edit))
        rich->setPlainText(value.GetText());
    setHelpContext(edit, value.GetHelpContext());
    edit->setEnabled(value.GetEditable());
}

bool isEdit(const QObject* c) {
    return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
           qobject_cast<const QTextEdit*>(c);
}

// Handles the controls named after the same field: for G508C these are lblG508C, labG508C and
// abtnG508C, each of which may be absent. A read-only value leaves them enabled although its own
// control is not; one that is not applicable disables them without hiding them.
void bindCompanions(QObject* form, const TValue& value) {
    static const QString prefixes[] = {u"lbl"_s, u"lab"_s, u"abtn"_s};
    const uint8_t state = value.GetState();
    for (const QString& prefix : prefixes) {
        auto* c = qobject_cast<QWidget*>(FindFormControl(form, prefix + value.StoredFieldName()));
        if (!c)
            continue;
        if (state == fsHidden) {
            c->setVisible(false);
        } else if (state == fsNotApplicable) {
            c->setEnabled(false);
        } else if (state == fsReadOnly || state == fsEditable) {
            c->setVisible(true);
            c->setEnabled(true);
        }
    }
}

}  // namespace

// --- controls by name -------------------------------------------------------------------------------

TControlMap::TControlMap(const QObject* form) : form_(form) {
    if (!form)
        return;
    // The first control registered under a name keeps it, so the order of the calls below decides
    // between namesakes. Unnamed controls get no entry here.
    const auto name = [this](QObject* c) {
        if (const QString n = c->objectName(); !n.isEmpty())
            if (const QString key = mapKey(n); !byName_.contains(key))
                byName_.insert(key, c);
    };
    // The form's components are registered ahead of the walk through its children, so they win
    // over any child of the same name.
    for (QObject* c : vcl::components(form))
        name(c);
    // Breadth first, as the search by name goes: of two namesakes the shallower wins.
    QList<QObject*> level = form->children();
    // Each round handles one depth and gathers the next. Every descendant also goes into
    // controls_, named or not, so formControls can stand in for findChildren.
    while (!level.isEmpty()) {
        QList<QObject*> next;
        for (QObject* c : level) {
            name(c);
            controls_.append(c);
            next.append(c->children());
        }
        level = next;
    }
}

// Looks only at what was indexed when the map was built; a control created or renamed later is not
// found under its new name, and an unknown name gives null.
QObject* TControlMap::Find(const QString& name) const {
    return byName_.value(mapKey(name)).data();
}

// A pass nested in one over the same form builds nothing and goes on using the outer map. For
// another form it builds its own, and currentMap then points into this object, so the pass must
// outlive the searches that rely on it.
TBindingPass::TBindingPass(QObject* form) : outer_(currentMap) {
    if (!form || (currentMap && currentMap->Form() == form))
        return;
    map_.emplace(form);
    currentMap = &*map_;
}

// Puts back the map that was current at construction, which requires passes to end in the reverse
// order of their start.
TBindingPass::~TBindingPass() {
    currentMap = outer_;
}

void BindControls(QObject* form, TGraphParent* node) {
    if (!form || !node)
        return;
    // Held until the node has finished binding, so that all searches on this form share one index.
    const TBindingPass pass(form);
    node->BindControls(form);
}

QObject* FindFormControl(QObject* form, const QString& name) {
    if (!form)
        return nullptr;
    // During a pass the index has the last word: a name it lacks gives null, with no second search
    // through the form.
    if (currentMap && currentMap->Form() == form)
        return currentMap->Find(name);
    return vcl::findComponent(form, name);
}

// --- masks and texts --------------------------------------------------------------------------------

std::optional<uint8_t> ForcedFieldState(const QString& storedFieldName) {
    // These names are matched exactly, case included, unlike the names of controls.
    static const QHash<QString, uint8_t> forced = {
        {u"FV330"_s, fsReadOnly},   {u"FV331"_s, fsNotApplicable}, {u"FV332"_s, fsNotApplicable},
        {u"FV49"_s, fsEditable},    {u"FV49A"_s, fsEditable},      {u"G508C"_s, fsReadOnly},
        {u"G508ABR"_s, fsReadOnly}, {u"G50CTRYN"_s, fsReadOnly},
    };
    const auto it = forced.constFind(storedFieldName);
    if (it == forced.constEnd())
        return std::nullopt;
    return *it;
}

bool DocumentsUpperCase() {
    const TSettings* settings = Settings();
    // Without settings the answer is false, and text masks then use X instead of the exclamation
    // mark.
    return settings && settings->Documents->UpperCase->Value;
}

QColor ButtonFaceColor() {
    return QApplication::palette().color(QPalette::Button);
}

TPictureSpec BuildPictureMask(const TFieldDescription& desc) {
    TPictureSpec spec;
    QChar fill;
    switch (desc.FieldType.unicode()) {
        case u' ':
            fill = u' ';
            break;
        case u'D':
            // Dates and logicals return at once with a fixed mask; the field's width plays no
            // part.
            return {pdtDate, u"dd/mm/yyyy"_s};
        case u'L':
            return {pdtLogical, u"B"_s};
        case u'I':
            spec.DataType = pdtInteger;
            fill = u'9';
            break;
        case u'N':
            spec.DataType = desc.Decimals != 0 ? pdtReal : pdtInteger;
            fill = u'9';
            break;
        default:
            fill = DocumentsUpperCase() ? u'!' : u'X';
            break;
    }
    const int width = desc.FieldWidth;
    spec.Mask = QString(width, fill);
    // The point takes one place of the width: width 10 with 2 decimals gives position 8, so the
    // mask is "9999999.99", still 10 characters. When the decimals fill or exceed the width the
    // position falls below 1 and no point is set.
    const int point = width - desc.Decimals;  // 1-based
    if (desc.Decimals != 0 && point >= 1 && point <= width)
        spec.Mask[point - 1] = u'.';
    return spec;
}

QString FormatControlText(const TExtLabelVar& label, const QString& text) {
    const QString& mask = label.qPictureMask();
    switch (label.qDataType()) {
        case pdtText:
        case pdtLogical:
            return TrimRightSpaces(text);
        case pdtInteger: {
            int n = 0;
            // A text that is no integer counts as 0, and so shows as empty unless the label shows
            // zeros.
            if (!rtl::tryStrToInt(TrimSpaces(text), n))
                n = 0;
            if (n == 0 && !label.ShowZero())
                return {};
            // The mask's length is the least width, so numbers are right-aligned: 42 under "99999"
            // gets three blanks in front.
            return QString::asprintf("%*d", int(mask.size()), n);
        }
        case pdtReal: {
            const qsizetype point = mask.indexOf(u'.');
            // The decimals are counted from the label's mask, not from the description:
            // "9999999.99" has its point at index 7 of 10 characters, which leaves 2.
            const int decimals = point < 0 ? 0 : int(mask.size() - point - 1);
            double x = 0;
            ParseNumberInto(TrimSpaces(text), &x, u'D');
            // Rounded before the test for zero, so that 0.004 with two decimals shows as empty and
            // not as "0.00".
            x = RoundDecimals(decimals, false, x);
            if (x == 0 && !label.ShowZero())
                return {};
            return QString::asprintf("%*.*f", int(mask.size()), decimals, x);
        }
        case pdtDate:
            return text.isEmpty() ? u"  .  .  "_s : text;
        default:
            return text;
    }
}

// Works position by position: a literal of the mask replaces the text's character there and does
// not push it right, so "12-34" under "99/99" becomes "12/34". A shorter text is padded with
// blanks to the mask's length, and a longer one keeps its tail.
QString ApplyMaskToText(const QString& text, const QString& mask, int dataType) {
    if (dataType == pdtDate || dataType == pdtReal)
        return text;
    static const QString literals = u"/:123"_s;
    const qsizetype length = std::max(text.size(), mask.size());
    QString result;
    result.reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        if (i < mask.size() && literals.contains(mask[i]))
            result += mask[i];
        else
            result += i < text.size() ? text[i] : QChar(u' ');
    }
    return result;
}

// Trims surplus zeros, then pads to at least the given decimals: "12.500" with 2 becomes "12.5"
// and then "12.50", and "7" becomes "7.00". Further significant digits are kept, so "1.2345" stays
// as it is. A zero value gives an empty text.
QString FormatFixedDecimals(const TValue& value, int decimals) {
    if (value.GetAsFloat() == 0)
        return {};
    QString text = TrimSpaces(value.GetText());
    // Zeros are stripped only behind a point; otherwise "100" would turn into "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (decimals != 0) {
        qsizetype point = text.indexOf(u'.');
        if (point < 0) {
            text += u'.';
            point = text.size() - 1;
        }
        while (text.size() - point - 1 < decimals)
            text += u'0';
    }
    return text;
}

void SetControlHighlight(uint8_t kind, TExtLabelVar* label) {
    if (!label)
        return;
    const QColor& normal = label->NormalFontColor();
    if (!normal.isValid() || normal == QColor(Qt::black))
        label->SetNormalFontColor(label->FontColor());
    // Yellow and red return straight away, so their fill stays even on a disabled label; teal and
    // normal go on to the common background below. An unknown kind leaves the colours and border
    // alone.
    switch (kind) {
        case hlYellow:
            label->SetColor(Qt::yellow);
            label->SetFontColor(Qt::black);
            return;
        case hlRed:
            label->SetColor(Qt::red);
            label->SetFontColor(Qt::black);
            return;
        case hlTeal:
            label->SetFontColor(clTeal);
            break;
        case hlNormal:
            label->SetFontColor(label->NormalFontColor());
            break;
        default:
            return;
    }
    label->SetBorder(false);
    label->SetColor(Qt::white);
    // The background depends on whether the label is enabled at this moment, so a later change of
    // that needs another call.
    if (!label->isEnabled()) {
        label->SetBorder(true);
        label->SetColor(ButtonFaceColor());
    }
}

// --- binding ----------------------------------------------------------------------------------------

void BindValueToControl(QObject* form, TValue* value) {
    // Pending messages run before the control is looked up, so no control pointer found here is
    // held across them.
    vcl::processMessages();
    if (!form || !value || value->StoredFieldName().isEmpty())
        return;
    QObject* control = FindFormControl(form, u"dbe"_s + value->StoredFieldName());
    // Without a main control the companions are not touched either.
    if (!control)
        return;
    const TFieldDescription& desc = value->Description();
    if (auto* label = qobject_cast<TExtLabelVar*>(control)) {
        bindLabel(label, value);
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        applyVisibility(radio, *value);
        radio->setChecked(value->GetAsBoolean());
        setHelpContext(radio, desc.HelpContext);
        radio->setEnabled(value->GetEditable());
        setHint(radio, desc.Caption);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        bindCheckBox(form, box, *value);
    } else if (auto* field = qobject_cast<vcl::PictureEdit*>(control)) {
        // A combo whose tag is 10 or less matches no branch and gets neither text nor state here,
        // only the help context and the companions' handling below.
        bindPictureField(field, *value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && vcl::tag(combo) > 10) {
        applyVisibility(combo, *value);
        setHelpContext(combo, desc.HelpContext);
        combo->setEnabled(value->GetEditable());
        // The value's text is the item's index counted from 0, so "3" selects the fourth item; a
        // text that is no integer clears the selection.
        int index = -1;
        if (!rtl::tryStrToInt(value->GetText(), index))
            index = -1;
        combo->setCurrentIndex(index);
        setHint(combo, desc.Caption);
    } else if (auto* memo = qobject_cast<TExtMemo*>(control)) {
        bindMemo(memo, *value);
    } else if (isEdit(control)) {
        bindEdit(static_cast<QWidget*>(control), *value);
    }
    // Covers the branches that set no help context themselves, such as memos; a context other than
    // 0 already on the control is kept.
    if (!qobject_cast<TExtLabelVar*>(control) && control->isWidgetType() && helpContextOf(control) == 0)
        setHelpContext(control, desc.HelpContext);
    bindCompanions(form, *value);
}

void SetValueStateAndMask(TValue& value, uint8_t state, const QString* mask) {
    TFieldDescription& desc = value.Description();
    desc.FieldState = state;
    // For any other state only the description changes here; the control shows it at its next
    // binding.
    if (state != fsEditable)
        return;
    // A mask passed in is taken as it stands, even an empty one; only a null pointer has one built
    // from the description.
    value.SetPictureMask(mask ? *mask : BuildPictureMask(desc).Mask);
    QObject* form = value.GetForm();
    if (!form)
        return;
    QObject* control = FindFormControl(form, u"dbe"_s + value.StoredFieldName());
    // The control gets the mask directly, because bindLabel would leave a label's existing mask in
    // place.
    if (auto* label = qobject_cast<TExtLabelVar*>(control))
        label->SetqPictureMask(desc.PictureMask);
    else if (auto* field = qobject_cast<vcl::PictureEdit*>(control))
        field->setPictureMask(desc.PictureMask);
    // The in-place editor opened with the old mask: commit its text and let it reopen with the new one.
    TDocShowFormLink* window = DocShowFormOf(form);
    if (window && window->EditedValue() == &value) {
        // Taken before the commit, which closes the editor, so that the focus can go back to the
        // same control afterwards.
        QWidget* current = window->CurrentControl();
        window->CommitEditor(false);
        window->RestoreFocus(current);
    }
}
