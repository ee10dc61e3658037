/*
 * Keeps a field's value as one text and derives its logical, integer, float and date readings from
 * it on demand. The typed setters build a text and pass it on to SetText, which marks a real
 * change through SetModified, and that tells OnChange, the parent and the root. Loading from the
 * archive takes the same route, while merging, exchanging and clearing a plain value write the
 * text silently. The two-way variant at the end swaps in its own lists of true and false texts.
 */
#include "model/tree/Value.h"

#include "core/text/NumberText.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/Binding.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/TextCompare.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the first stored name counts, cut to 11 characters; an empty list gives an empty name, and
// LoadValue then reads nothing.
QString firstName(const QStringList& names) {
    return names.isEmpty() ? QString() : names.first().left(11);
}

}  // namespace

TValue::TValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TGraphMain(name, parent, firstName(storedFieldNames)) {}

TValue::TValue(const QString& name, int archiveIndex, TGraphParent* parent,
               const QStringList& storedFieldNames)
    : TGraphMain(name, archiveIndex, parent, firstName(storedFieldNames)) {}

TValue::TValue(const QString& name, TGraphParent* parent, const QString& storedFieldName)
    : TGraphMain(name, parent, storedFieldName.left(11)) {}

void TValue::Assign(TGraphParent* source) {
    if (auto* v = dynamic_cast<TValue*>(source))
        SetText(v->GetText());
}

// The source's copy mode decides: cmAlways copies a source that is not empty, cmIntoEmpty fills
// only an empty target, and force overrides both. True means the source was a value, even if
// nothing was copied.
bool TValue::MergeFrom(TGraphParent* source, bool force) {
    auto* v = dynamic_cast<TValue*>(source);
    if (!v)
        return false;
    const uint8_t mode = v->GetCopyMode();
    if (force || (mode == cmAlways && !v->IsEmpty()) || (mode == cmIntoEmpty && IsEmpty()))
        text_ = v->text_;
    return true;
}

bool TValue::Exchange(TGraphParent* other) {
    auto* v = dynamic_cast<TValue*>(other);
    if (!v)
        return false;
    // Only the texts change places; modified flags and previous texts stay, and nobody is
    // notified.
    std::swap(text_, v->text_);
    return true;
}

void TValue::BindControls(QObject* form) {
    if (form)
        BindValueToControl(form, this);
}

void TValue::SetStateAndMask(uint8_t state, const QString* mask) {
    SetValueStateAndMask(*this, state, mask);
}

void TValue::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadValue(workArea, descWorkArea, mode, QString());
}

void TValue::SaveToArchive(int16_t workArea) {
    // A field that is not applicable is written as empty, though its text stays in memory.
    WriteArchiveField(workArea, StoredFieldName(), GetState() == fsNotApplicable ? QString() : GetText(),
                      GetNoTrim());
}

void TValue::Clear() {
    text_.clear();
    modified_ = false;
}

// Kinds 0, 3 and 5 compare the stored name, requiring an editable, a visible or any field in turn;
// 1 and 4 compare the mode code, with and without the visibility test; 2 compares the
// description's record number.
TGraphMain* TValue::FindValue(const QString& key, int kind) {
    if (IsBlank(key))
        return nullptr;
    bool found = false;
    switch (kind) {
        case 0:
            found = rtl::sameText(StoredFieldName(), key) && GetState() == fsEditable;
            break;
        case 1:
            found = rtl::strToInt(key) == GetModeCode() && IsVisible();
            break;
        case 2:
            found = rtl::strToInt(key) == Description().DescRecNo && IsVisible();
            break;
        case 3:
            found = rtl::sameText(StoredFieldName(), key) && IsVisible();
            break;
        case 4:
            found = rtl::strToInt(key) == GetModeCode();
            break;
        case 5:
            found = rtl::sameText(StoredFieldName(), key);
            break;
        default:
            break;
    }
    return found ? this : nullptr;
}

// Emptiness depends on the field type: a zero number or a logical false counts as empty, so
// MergeFrom in cmAlways mode does not copy it without force.
bool TValue::IsEmpty() const {
    switch (GetFieldType().unicode()) {
        case u'D':
            return GetAsDate() == 0;
        case u'L':
            return !GetAsBoolean();
        case u'N':
            return GetAsFloat() == 0;
        default:
            return IsBlank(GetText());
    }
}

bool TValue::GetAsBoolean() const {
    // Only the first character is tested, so "True" and "T" read alike.
    static const QString trueChars = u"*TXYtxyДд"_s;
    return !text_.isEmpty() && trueChars.contains(text_[0]);
}

QString TValue::GetText() const {
    return text_;
}

void TValue::SetAsBoolean(bool on) {
    SetText(on ? u"T"_s : u"F"_s);
}

void TValue::SetTextQuietly(const QString& text) {
    const bool locked = Locked;
    Locked = true;
    SetText(text);
    // The former lock is put back, not simply released, so a caller that had already locked the
    // value keeps its lock.
    Locked = locked;
}

void TValue::SetText(const QString& text) {
    // Taken before the comparison, so setting the same text again makes the previous text equal to
    // the current one.
    previousText_ = text_;
    if (text == text_)
        return;
    text_ = text;
    SetModified(true);
}

void TValue::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    LogAreaMismatch(*this, workArea, &StoredFieldName());
    if (StoredFieldName().isEmpty())
        return;
    // With no work area the result of the read is dropped and the value keeps its text.
    if (workArea == 0) {
        ReadArchiveField(0, descWorkArea, StoredFieldName(), Description(), mode, QString());
        return;
    }
    // Without a default the current text serves as one.
    const QString def = defaultText.isEmpty() ? GetText() : defaultText;
    QString text = ReadArchiveField(workArea, descWorkArea, StoredFieldName(), Description(), mode, def);
    // The empty date keeps its leading blanks: it is the text every date routine takes for none.
    if (!GetNoTrim() && text != kEmptyDateText)
        text = TrimLeftSpaces(text);
    SetText(text);
}

void TValue::DoChange() {
    if (OnChange)
        OnChange(this);
}

// The flag is set even when Locked; only the notifications are held back. Listeners are called
// after the text is stored, so they read the new one.
void TValue::SetModified(bool on) {
    modified_ = on;
    if (!on || Locked)
        return;
    DoChange();
    TGraphParent* parent = Parent();
    if (!parent)
        return;
    parent->ChildChanged(this);
    TGraphParent* root = parent;
    while (root->Parent())
        root = root->Parent();
    // A parent that is itself the root has already been told; ancestors between the two are not
    // called from here.
    if (root != parent)
        root->ChildChanged(this);
}

bool TValue::TakeModified() {
    const bool was = modified_;
    modified_ = false;
    return was;
}

int32_t TValue::GetAsInteger() const {
    QString t = TrimSpaces(text_);
    if (t.isEmpty())
        return 0;
    // The fraction is cut, not rounded: "12.99" loses its digits to become "12.", then the point,
    // and gives 12.
    if (t.contains(u'.')) {
        while (!t.isEmpty() && t.back() >= u'0' && t.back() <= u'9')
            t.chop(1);
        t.chop(1);
    }
    int64_t n = 0;
    // Values beyond 32 bits keep their low 32 bits: 4294967297 gives 1.
    if (rtl::tryStrToInt64(t, n))
        return int32_t(uint32_t(uint64_t(n)));
    return text_.startsWith(u'T') ? 1 : 0;
}

void TValue::SetAsInteger(int32_t value) {
    SetText(QString::number(value));
}

double TValue::GetAsFloat() const {
    double x = 0;
    ParseNumberInto(TrimSpaces(text_), &x, u'D');
    return x;
}

void TValue::SetAsFloat(double value) {
    // The text always carries a point, which GetAsInteger looks for to find the fraction.
    SetText(rtl::floatToStr(value).replace(u',', u'.'));
}

rtl::DateTime TValue::GetAsDate() const {
    const rtl::DateTime date = DateOfText(text_);
    if (date == 0)
        return 0;
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(date, y, m, d);
    // Years before 1960 are read as a century later, so 1925 becomes 2025; a day that does not
    // exist in the later year gives 0.
    if (y >= 1960)
        return date;
    rtl::DateTime later = 0;
    return rtl::tryEncodeDate(y + 100, m, d, later) ? later : 0;
}

void TValue::SetAsDate(rtl::DateTime date) {
    SetText(date == 0 ? kEmptyDateText : rtl::formatDateTime(u"dd.mm.yyyy"_s, date));
}

QChar TValue::GetFirstChar() const {
    return text_.isEmpty() ? QChar(u' ') : text_[0];
}

// --- TBooleanValue -----------------------------------------------------------------------------------

TBooleanValue::TBooleanValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames,
                             const QString& falseTexts, const QString& trueTexts)
    : TValue(name, parent, storedFieldNames), falseTexts_(falseTexts), trueTexts_(trueTexts) {}

// Unlike the plain Clear, this stores the false text through the setter, so it can notify.
void TBooleanValue::Clear() {
    SetAsBoolean(false);
}

// True texts are tried first and their empty alternatives skipped; empty alternatives in the false
// list do count, so an empty text is then false. A text in neither list falls back to the
// first-character test.
bool TBooleanValue::GetAsBoolean() const {
    const QString text = GetText();
    for (const QString& alt : trueTexts_.split(u'|'))
        if (!alt.isEmpty() && alt == text)
            return true;
    for (const QString& alt : falseTexts_.split(u'|'))
        if (alt == text)
            return false;
    return TValue::GetAsBoolean();
}

void TBooleanValue::SetAsBoolean(bool on) {
    const QString& texts = on ? trueTexts_ : falseTexts_;
    if (texts.isEmpty()) {
        TValue::SetAsBoolean(on);
        return;
    }
    const bool was = GetAsBoolean();
    // The first alternative is written directly, and a change is reported only if the meaning
    // turned: with true texts "Y|1", switching on a value holding "1" stores "Y" silently.
    PutText(texts.section(u'|', 0, 0));
    if (GetAsBoolean() != was)
        SetModified(true);
}
