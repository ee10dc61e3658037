/*
 * Moves setting values between their three places: memory, profile text and form controls. Groups
 * select a profile section, walk their child components and then their texts; each item reads or
 * writes the entry named by its Key. On a form an item looks for the control named "set" plus its
 * Key and adapts to the kind it finds. FromForm returns true when the form agrees with the value
 * held before the call, and changes that value only when store is set. Loading a missing entry
 * also writes the default to the profile.
 */
#include "core/settings/SettingItems.h"

#include "core/settings/Profile.h"
#include "core/text/PathText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVariant>

#include <algorithm>
#include <exception>

namespace {

// Not owned here: whoever sets it must keep it alive or set null first. While it is null,
// histories live only in memory.
win::RegistryIniFile* historyIni = nullptr;

// Settings texts are written with the point and "DD.MM.YYYY" whatever the user's locale says.
const rtl::FormatSettings& settingsFormat() {
    // Built once, on the first call, so callers can share the reference.
    static const rtl::FormatSettings fs = [] {
        rtl::FormatSettings s;
        s.decimalSeparator = u'.';
        s.dateSeparator = u'.';
        s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        return s;
    }();
    return fs;
}

// The word "none" counts as no value, in exactly this spelling.
bool unset(const QString& text) {
    return text.isEmpty() || text == u"none";
}

// Anything else reads as false, including unknown words; a caller must sort out missing values
// with unset() first.
bool readsTrue(const QString& text) {
    return text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
           text.compare(u"YES", Qt::CaseInsensitive) == 0 || text == u"1";
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A null form and a missing control both give null, so callers need only one test.
QObject* control(const QObject* form, const QString& name) {
    return form ? vcl::findComponent(form, name) : nullptr;
}

// The program's own control classes are told apart by class name, so that they may live in the
// windows' layer above this one.
QAbstractButton* asExtCheckBox(QObject* c) {
    return c && c->inherits("TExtCheckBox") ? qobject_cast<QAbstractButton*>(c) : nullptr;
}

bool isRadioGroup(const QObject* c) {
    return c && c->inherits("TRadioGroup");
}
// The count and index helpers don't test for null; call them only after isRadioGroup has accepted
// the control.
int radioItemCount(const QObject* c) {
    return c->property("Items").toStringList().size();
}
int radioItemIndex(const QObject* c) {
    return c->property("ItemIndex").toInt();
}

bool isVersionCombo(const QObject* c) {
    return c && c->inherits("TVersionCombo");
}

bool isPictureChar(QChar c) {
    static const QString chars = QStringLiteral("!#12345678ABDEHKLMNOSXYabdhilmnstxy9");
    return chars.contains(c);
}
// The point is neither a picture character nor a literal here, so its position stays part of the
// value.
bool isLiteral(QChar c) {
    return c != u'.' && !isPictureChar(c);
}
// An empty mask also answers true.
bool onlyX(const QString& mask) {
    for (QChar c : mask)
        if (c.toUpper() != u'X')
            return false;
    return true;
}
bool maskShapesText(const QString& mask) {
    return !mask.trimmed().isEmpty() && !onlyX(mask);
}

// The value without the characters at the mask's literal positions, with each user picture character
// fixed at its first position.
void showInPicture(vcl::PictureEdit* edit, const QString& value) {
    const QString mask = edit->pictureMask();
    // A blank mask, or one made up only of X, has no literals or fixed characters to work around,
    // so the value goes in unchanged.
    if (!maskShapesText(mask)) {
        edit->setValue(value);
        return;
    }
    // With the mask "AA-1A", the value "XY-ZW" becomes "XYZW": the dash sits on a literal position
    // and is dropped. Characters beyond the mask's end are kept.
    QString open;
    for (int i = 0; i < value.size(); ++i)
        if (i >= mask.size() || !isLiteral(mask.at(i)))
            open += value.at(i);
    edit->setForceOvertype(true);
    // The digits 1 to 8 in a mask are user picture characters. Each one present is limited to
    // itself, so that its position can hold nothing but that digit.
    for (QChar code = u'1'; code <= u'8'; code = QChar(code.unicode() + 1)) {
        const int pos = mask.indexOf(code);
        if (pos < 0)
            continue;
        edit->setUserChars(code, QString(code));
        // Counts the value positions before the digit, because the text being filled no longer
        // contains literals. In "AA-1A" the digit is at 3, the dash is skipped, and index 2 is
        // set: "XYZW" becomes "XY1W".
        int at = 0;
        for (int i = 0; i < pos; ++i)
            if (!isLiteral(mask.at(i)))
                ++at;
        // A value too short to reach the position is padded with blanks first, as the assignment
        // below needs an existing character.
        if (open.size() <= at)
            open = open.leftJustified(at + 1, u' ');
        open[at] = code;
    }
    edit->setValueWithoutLiterals(open);
}

// The field's text; a text field holding only its fixed characters reads as empty.
QString readPicture(vcl::PictureEdit* edit) {
    const QString mask = edit->pictureMask();
    const QString text = edit->value();
    if (edit->dataType() != vcl::PictureType::String || !maskShapesText(mask))
        return text;
    QString open;
    for (int i = 0; i < text.size(); ++i) {
        // Text beyond the mask is treated as ordinary input.
        const QChar m = i < mask.size() ? mask.at(i) : QChar(u'X');
        if (isLiteral(m))
            continue;
        // A fixed digit was not typed by the user, so it counts as a blank. With the mask "AA-1A",
        // an untouched "  -1 " leaves only blanks and reads as empty.
        open += (m >= u'1' && m <= u'8') ? QChar(u' ') : text.at(i);
    }
    // Only the emptiness test uses the reduced text; a filled field returns its full text,
    // literals included.
    return open.trimmed().isEmpty() ? QString() : text;
}

// A line of any of the edit kinds: plain, folder, file-name, date.
bool editText(QObject* c, QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        text = e->text();
        return true;
    }
    if (auto* f = qobject_cast<vcl::FolderEdit*>(c)) {
        text = f->text();
        return true;
    }
    // Controls of other classes are read by property name. False means there is no text to be had,
    // which TString::FromForm treats as nothing changed.
    const QVariant v = c->property("text");
    if (v.isValid() && v.canConvert<QString>()) {
        text = v.toString();
        return true;
    }
    return false;
}
bool setEditText(QObject* c, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(text);
        return true;
    }
    if (auto* f = qobject_cast<vcl::FolderEdit*>(c)) {
        f->setText(text);
        return true;
    }
    // The property is tested first, because setting an undeclared one on a QObject would quietly
    // create a dynamic property.
    if (c->property("text").isValid())
        return c->setProperty("text", text);
    return false;
}

int toInt(const QString& text, bool& ok) {
    int n = 0;
    ok = rtl::tryStrToInt(text, n);
    return n;
}

}  // namespace

bool SameFolderName(const QString& a, const QString& b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const QFileInfo fa(RealPath(a)), fb(RealPath(b));
    // Both folders must exist: the canonical path of a missing one is empty, so two different
    // missing folders would otherwise compare as the same.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void SetHistoryIni(win::RegistryIniFile* ini) {
    historyIni = ini;
}

win::RegistryIniFile* HistoryIni() {
    return historyIni;
}

double DateOfVersionText(const QString& text) {
    QString part = text;
    // " от " is tried before " с ", and the date is taken from behind the first one found. With
    // neither, the whole text is tried as a date.
    for (const QString& sep : {QStringLiteral(" от "), QStringLiteral(" с ")}) {
        const int at = text.indexOf(sep);
        if (at >= 0) {
            part = text.mid(at + sep.size(), 255);
            break;
        }
    }
    // Only a whole date counts: a version number such as "5.01" would read as a day of this year.
    part = part.trimmed();
    if (part.count(u'.') < 2)
        return 0;
    rtl::DateTime date = 0;
    // 0 stands for "no date", which TVerString::IsValid accepts whatever its limits are.
    return rtl::tryStrToDate(part, date, settingsFormat()) ? date : 0;
}

// ---- component walks ----

TSaveStatComponent::TSaveStatComponent(QObject* owner) : QObject(nullptr) {
    // Without an owner the component belongs to no walk, and its lifetime is the creator's
    // business.
    if (owner)
        vcl::own(owner, this);
}

QList<TSaveStatComponent*> TSaveStatComponent::saveStatChildren() const {
    QList<TSaveStatComponent*> out;
    for (QObject* c : vcl::components(this))
        if (auto* s = qobject_cast<TSaveStatComponent*>(c))
            out.push_back(s);
    return out;
}

void TSaveStatComponent::LoadFromProfile(TProfile& profile) {
    // A child group selects its own section and nothing here switches back, so plain items that
    // follow it work in that group's section.
    for (TSaveStatComponent* c : saveStatChildren())
        c->LoadFromProfile(profile);
}

void TSaveStatComponent::SaveToProfile(TProfile& profile) {
    for (TSaveStatComponent* c : saveStatChildren())
        c->SaveToProfile(profile);
}

QList<TSettingComponent*> TSettingComponent::settingChildren() const {
    QList<TSettingComponent*> out;
    // Components of other kinds are passed over, so one that only saves its state takes no part in
    // the form walks.
    for (QObject* c : vcl::components(this))
        if (auto* s = qobject_cast<TSettingComponent*>(c))
            out.push_back(s);
    return out;
}

void TSettingComponent::ToForm(QObject* form) {
    for (TSettingComponent* c : settingChildren())
        c->ToForm(form);
}

bool TSettingComponent::FromForm(QObject* form, bool store) {
    bool all = true;
    for (TSettingComponent* c : settingChildren()) {
        if (!c->FromForm(form, store)) {
            all = false;
            // A pure comparison can stop at the first difference, but storing has to reach every
            // child.
            if (!store)
                break;
        }
    }
    return all;
}

// ---- TBoolean ----

void TBoolean::Init(bool defaultValue, const QString& key, int32_t mirrorRecord) {
    Default = defaultValue;
    // Value is reset along with the default, so calling Init after a load discards what was
    // loaded.
    Value = defaultValue;
    Key = key;
    MirrorRecord = mirrorRecord;
}

void TBoolean::LoadFromProfile(TProfile& profile) {
    if (Key.isEmpty())
        return;
    profile.SetEntry(Key);
    // Box 31's time mark is always on when a run starts; the user may switch it off for the run.
    if (Key == u"Time31") {
        // The stored text is ignored and left as it is.
        Value = true;
        return;
    }
    const QString text = profile.GetText();
    if (!unset(text)) {
        Value = readsTrue(text);
        return;
    }
    // A missing entry is written at once with its default, so even a plain load can change the
    // profile.
    profile.SetText(boolText(Default));
    Value = Default;
}

void TBoolean::SaveToProfile(TProfile& profile) {
    if (Key.isEmpty())
        return;
    profile.SetEntry(Key);
    profile.SetText(boolText(Value));
}

void TBoolean::WriteMirror(TMirrorTable& table) {
    WriteMirrorRow(table, MirrorRecord, Value ? QStringLiteral("да") : QStringLiteral("нет"), Key);
}

void TBoolean::ToForm(QObject* form) {
    QObject* c = control(form, QStringLiteral("set") + Key);
    if (QAbstractButton* box = asExtCheckBox(c))
        box->setChecked(Value);
    else if (isRadioGroup(c) && radioItemCount(c) == 2)
        c->setProperty("ItemIndex", Value ? 1 : 0);
}

bool TBoolean::FromForm(QObject* form, bool store) {
    QObject* c = control(form, QStringLiteral("set") + Key);
    if (QAbstractButton* box = asExtCheckBox(c)) {
        const bool shown = box->isChecked();
        // Compared before storing, so the result tells about the value held until now.
        const bool equal = shown == Value;
        if (store)
            Value = shown;
        return equal;
    }
    if (isRadioGroup(c) && radioItemCount(c) == 2) {
        const int index = radioItemIndex(c);
        const bool equal = index == (Value ? 1 : 0);
        if (store)
            Value = index == 1;
        return equal;
    }
    // A form without a suitable control counts as unchanged, so it can't alter the setting.
    return true;
}

// ---- TString ----

void TString::Init(const QString& defaultValue, const QString& key, int32_t mirrorRecord) {
    Default = defaultValue;
    Value = defaultValue;
    Key = key;
    MirrorRecord = mirrorRecord;
}

QString TString::fitted(const QString& text) const {
    // Width 0 or less means free length. With width 3, "ABCD" is cut to "ABC" and "A" becomes "A"
    // with two blanks, so values compare equal whether loaded or read from a form.
    const int width = fixedWidth();
    return width > 0 ? text.left(width).leftJustified(width, u' ') : text;
}

void TString::LoadFromProfile(TProfile& profile) {
    if (Key.isEmpty())
        return;
    profile.SetEntry(Key);
    const QString text = profile.GetText();
    if (!unset(text)) {
        Value = text;
    } else if (win::IniFile(profile.FileName()).value(profile.Section(), Key)) {
        Value = text;  // an emptied setting stays empty
    } else {
        profile.SetText(Default);
        Value = Default;
    }
    Value = fitted(Value);
}

void TString::SaveToProfile(TProfile& profile) {
    if (Key.isEmpty())
        return;
    profile.SetEntry(Key);
    // Padding is dropped in the profile; fitted() restores it on the next load.
    profile.SetText(TrimSpaces(Value));
}

int TString::GetAsInteger() const {
    bool ok = false;
    // Tries the value, then the default, then falls back to 0, so a damaged entry still gives a
    // usable number.
    int n = toInt(Value, ok);
    if (ok)
        return n;
    n = toInt(Default, ok);
    return ok ? n : 0;
}

QString TString::GetFirstWord() const {
    const int space = Value.indexOf(u' ');
    // A value that begins with a space has no first word to cut and is returned whole, as is one
    // without spaces.
    return space <= 0 ? Value : Value.left(space);
}

void TString::ToForm(QObject* form) {
    const QString name = QStringLiteral("set") + Key;
    QObject* c = control(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        bool isNumber = false;
        const int n = toInt(Value, isNumber);
        // Tested before the number case, because a version may look like a number and must still
        // be found by its text.
        if (isVersionCombo(combo)) {
            combo->setCurrentIndex(qMax(0, combo->findText(Value)));
        } else if (isNumber) {
            // Numbers count entries from 1: "3" selects index 2. One outside the list selects the
            // first entry.
            combo->setCurrentIndex(n >= 1 && n <= combo->count() ? n - 1 : 0);
        } else {
            int index = combo->findText(Value);
            // A font that is not installed here stays chosen under its stored name (drawn with a
            // substitute), so that showing and taking the settings changes nothing.
            if (index < 0 && qobject_cast<QFontComboBox*>(combo) && !Value.isEmpty()) {
                combo->insertItem(0, Value);
                index = 0;
            }
            combo->setCurrentIndex(qMax(0, index));
        }
        // The text is set last, since choosing an index replaces what an editable box shows. For a
        // plain number, the entry's own text stays.
        if (combo->isEditable() && (isVersionCombo(combo) || !isNumber))
            combo->setEditText(Value);
        return;
    }
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(c)) {
        showInPicture(picture, Value);
        return;
    }
    if (auto* masked = qobject_cast<vcl::MaskEdit*>(c)) {
        masked->setValue(Value);
        return;
    }
    if (isRadioGroup(c)) {
        bool ok = false;
        const int n = toInt(Value, ok);
        // Radio groups count from 0, unlike combo boxes; a number outside the group leaves its
        // selection alone.
        if (ok && n >= 0 && n < radioItemCount(c))
            c->setProperty("ItemIndex", n);
        return;
    }
    if (c) {
        setEditText(c, Value);
        return;
    }
    // With no control of the plain name, the item may be a set of buttons numbered from 1: the
    // value "2" checks the one whose name ends in 2.
    if (control(form, name + u'1')) {
        if (auto* button = qobject_cast<QAbstractButton*>(control(form, name + Value)))
            button->setChecked(true);
        return;
    }
    auto* from = qobject_cast<QListWidget*>(control(form, name + QStringLiteral("From")));
    auto* to = qobject_cast<QListWidget*>(control(form, name + QStringLiteral("To")));
    if (!from || !to)
        return;
    // The chosen rows are gathered first and removed afterwards, so that the numbers keep meaning the
    // list as it was.
    std::vector<bool> chosen(static_cast<size_t>(from->count()), false);
    // Each digit is a row number counted from 1. "31" adds row 3 and then row 1, in that order; 0
    // and other characters are skipped, and rows past the ninth can't be named.
    for (QChar digit : Value) {
        const int n = digit.digitValue();
        if (n < 1 || n > from->count())
            continue;
        to->addItem(from->item(n - 1)->text());
        chosen[static_cast<size_t>(n - 1)] = true;
    }
    // Going from the bottom up keeps the remaining row numbers valid. takeItem gives up ownership,
    // so the row is deleted here.
    for (int i = from->count() - 1; i >= 0; --i)
        if (chosen[static_cast<size_t>(i)])
            delete from->takeItem(i);
}

bool TString::FromForm(QObject* form, bool store) {
    const QString name = QStringLiteral("set") + Key;
    try {
        QObject* c = control(form, name);
        QString shown;
        bool equal = true;
        if (auto* combo = qobject_cast<QComboBox*>(c)) {
            if (isVersionCombo(combo) || qobject_cast<QFontComboBox*>(combo)) {
                shown = combo->currentText();
                equal = shown == TrimSpaces(Value);
            } else if (combo->isEditable()) {
                shown = combo->currentText();
                equal = shown == Value;
            } else {
                // The position is stored counting from 1, matching ToForm; a box with nothing
                // selected gives "0".
                shown = QString::number(combo->currentIndex() + 1);
                equal = GetAsInteger() == combo->currentIndex() + 1;
            }
        } else if (auto* picture = qobject_cast<vcl::PictureEdit*>(c)) {
            // Trimmed and then fitted in the same way as a loaded value, so that padding alone is
            // not seen as a change.
            shown = fitted(TrimSpaces(readPicture(picture)));
            equal = shown == Value;
            if (!equal)
                qDebug().noquote() << u'>' + picture->value() + QStringLiteral("<>") + Value + u'<';
        } else if (auto* masked = qobject_cast<vcl::MaskEdit*>(c)) {
            shown = fitted(TrimSpaces(masked->value()));
            equal = shown == Value;
        } else if (isRadioGroup(c)) {
            shown = QString::number(radioItemIndex(c));
            equal = GetAsInteger() == radioItemIndex(c);
        } else if (c) {
            if (!editText(c, shown))
                return true;
            shown = fitted(TrimSpaces(shown));
            equal = shown == Value;
        } else if (control(form, name + u'1')) {
            // Only buttons 1 to 3 are asked; 4 is the answer when none of them is checked.
            int checked = 4;
            for (int i = 1; i <= 3; ++i) {
                auto* b = qobject_cast<QAbstractButton*>(control(form, name + QString::number(i)));
                if (b && b->isChecked()) {
                    checked = i;
                    break;
                }
            }
            shown = QString::number(checked);
            equal = shown == Value;
        } else if (auto* to = qobject_cast<QListWidget*>(control(form, name + QStringLiteral("To")))) {
            for (int i = 0; i < to->count(); ++i) {
                const QString item = to->item(i)->text();
                // A row gives its leading digit, or else the three characters from offset 99. A
                // row shorter than that adds nothing.
                shown += !item.isEmpty() && item.at(0).isDigit() ? item.left(1) : item.mid(99, 3);
            }
            equal = shown == Value;
        } else {
            return true;
        }
        // Value is assigned only here, after the control has been read completely, so an exception
        // on the way leaves it unchanged and reports a difference.
        if (store)
            Value = shown;
        return equal;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- TListIIString ----

void TListIIString::ToForm(QObject* form) {
    const QString name = QStringLiteral("set") + Key;
    auto* from = qobject_cast<QListWidget*>(control(form, name + QStringLiteral("From")));
    auto* to = qobject_cast<QListWidget*>(control(form, name + QStringLiteral("To")));
    if (!from || !to)
        return;
    for (const QString& item : Value.split(u';')) {
        // Each stored item ends with a semicolon, so "A;B;" splits into "A", "B" and an empty
        // piece that ends the loop.
        if (item.trimmed().isEmpty())
            break;
        const QList<QListWidgetItem*> found = from->findItems(item, Qt::MatchExactly);
        // An item the left list doesn't offer is not shown, and FromForm builds its text only from
        // the rows on the right.
        if (found.isEmpty())
            continue;
        to->addItem(item);
        delete from->takeItem(from->row(found.first()));
    }
}

bool TListIIString::FromForm(QObject* form, bool store) {
    auto* to = qobject_cast<QListWidget*>(control(form, QStringLiteral("set") + Key + QStringLiteral("To")));
    if (!to)
        return true;
    QString shown;
    for (int i = 0; i < to->count(); ++i)
        shown += to->item(i)->text() + u';';
    const bool equal = shown == Value;
    if (store)
        Value = shown;
    return equal;
}

// ---- TDblString ----

double TDblString::GetValue() const {
    double x = 0;
    // Takes the longest beginning that reads as a number, so "12.5 kg" gives 12.5. An empty text,
    // or one without a leading number, gives 0.
    for (int n = Value.size(); n > 0; --n)
        if (rtl::tryStrToFloat(Value.left(n), x, settingsFormat()))
            return x;
    return 0;
}

void TDblString::SetValue(double x) {
    Value = rtl::floatToStr(x, settingsFormat());
}

namespace {

vcl::PictureEdit* numberField(QObject* form, const QString& key) {
    auto* f = qobject_cast<vcl::PictureEdit*>(control(form, QStringLiteral("set") + key));
    // Null sends the callers to the plain text handling of TString.
    return f && vcl::isFloatType(f->dataType()) ? f : nullptr;
}

}  // namespace

void TDblString::ToForm(QObject* form) {
    vcl::PictureEdit* field = numberField(form, Key);
    if (!field) {
        TString::ToForm(form);
        return;
    }
    QString mask = field->pictureMask();
    const QChar sep = settingsFormat().decimalSeparator;
    // Comma and point both become the separator used for settings, so the field doesn't depend on
    // how its mask was written.
    mask.replace(u',', sep).replace(u'.', sep);
    if (mask != field->pictureMask())
        field->setPictureMask(mask);
    if (field->mask()) {
        field->mask()->setNumber(GetValue());
        field->refresh();
    }
}

bool TDblString::FromForm(QObject* form, bool store) {
    vcl::PictureEdit* field = numberField(form, Key);
    if (!field || !field->mask())
        return TString::FromForm(form, store);
    const std::optional<double> shown = field->mask()->number();
    // A field without a number counts as different, and the old value is kept even when storing.
    if (!shown)
        return false;
    const bool equal = GetValue() == *shown;
    if (store)
        SetValue(*shown);
    return equal;
}

// ---- TVerString ----

void TVerString::Init(const QString& defaultValue, const QString& key, const QString& allowed,
                      double earliest, double latest, int32_t mirrorRecord) {
    TString::Init(defaultValue, key, mirrorRecord);
    Allowed = allowed;
    Earliest = earliest;
    Latest = latest;
}

bool TVerString::IsValid(const QString& candidate) const {
    // An empty candidate means the current value is to be checked.
    const QString tested = candidate.isEmpty() ? Value : candidate;
    if (!Allowed.isEmpty()) {
        const int space = tested.indexOf(u' ');
        const QString number = space <= 0 ? tested : tested.left(space);
        // The bars on both sides force a whole match: with "5.01|5.02" allowed, "5.01" passes but
        // "5.0" doesn't. An empty list allows any number.
        if (!(u'|' + Allowed + u'|').contains(u'|' + number + u'|'))
            return false;
    }
    const double date = DateOfVersionText(tested);
    // A limit of 0 is no limit, and a text without a date passes both tests. The limits themselves
    // are allowed dates.
    if (Earliest != 0 && date != 0 && date < Earliest)
        return false;
    if (Latest != 0 && date != 0 && date > Latest)
        return false;
    return true;
}

// ---- THistoryString ----

void THistoryString::putFirst(const QString& value) {
    // Older entries for the same folder go first, even when spelled differently, so the value
    // appears once, at the front. An empty value is never added.
    History.erase(std::remove_if(History.begin(), History.end(),
                                 [&](const QString& h) { return SameFolderName(h, value); }),
                  History.end());
    if (!value.isEmpty())
        History.prepend(value);
    while (History.size() > kMaxHistory)
        History.removeLast();
}

void THistoryString::LoadFromProfile(TProfile& profile) {
    TString::LoadFromProfile(profile);
    History.clear();
    if (!historyIni)
        return;
    for (const QString& line : historyIni->readSectionValues(historySection())) {
        // Drops the entry's name up to the equals sign; a line without one is kept whole, as
        // indexOf then gives -1.
        const QString entry = line.mid(line.indexOf(u'=') + 1);
        // The current value is left out, because the history in memory holds only the alternatives
        // to it.
        if (!SameFolderName(entry, Value))
            History.append(entry);
    }
}

void THistoryString::SaveToProfile(TProfile& profile) {
    TString::SaveToProfile(profile);
    // The stored list includes the current value at its head, so it is put in for the writing and
    // taken out again below.
    putFirst(Value);
    if (historyIni) {
        // Entries are named "00", "01" and so on; erasing first keeps leftovers of a longer list
        // from surviving.
        historyIni->eraseSection(historySection());
        for (int i = 0; i < History.size(); ++i)
            historyIni->writeString(historySection(), QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')),
                                    History.at(i));
    }
    if (!History.isEmpty() && History.first() == Value && !Value.isEmpty())
        History.removeFirst();
}

bool THistoryString::FromForm(QObject* form, bool store) {
    const QString previous = Value;
    const bool equal = TString::FromForm(form, store);
    // What enters the history is the value being replaced, and only when storing really changed
    // it.
    if (store && previous != Value)
        putFirst(previous);
    return equal;
}

void THistoryString::ToFormWithHistory(QObject* form) {
    ToForm(form);
    // The list goes to a separate holder named "hset" plus the key, and the button "sbh" plus the
    // key is enabled only when there is something to choose.
    if (QObject* holder = control(form, QStringLiteral("hset") + Key);
        holder && holder->inherits("TStrHolder"))
        holder->setProperty("Strings", History);
    if (auto* button = qobject_cast<QWidget*>(control(form, QStringLiteral("sbh") + Key)))
        button->setEnabled(!History.isEmpty());
}

// ---- groups ----

void TTextItems::Load(TProfile& profile) const {
    for (TString* item : LoadOrder) {
        // A history item is called through its own type so that its list is loaded along with the
        // text.
        if (auto* h = dynamic_cast<THistoryString*>(item))
            h->LoadFromProfile(profile);
        else
            item->LoadFromProfile(profile);
    }
}

void TTextItems::Save(TProfile& profile) const {
    for (TString* item : saveOrder()) {
        if (auto* h = dynamic_cast<THistoryString*>(item))
            h->SaveToProfile(profile);
        else
            item->SaveToProfile(profile);
    }
}

void TTextItems::ToForm(QObject* form) const {
    for (TString* item : formItems()) {
        // ToFormWithHistory is not part of TString, so the type has to be tested here.
        if (auto* h = dynamic_cast<THistoryString*>(item))
            h->ToFormWithHistory(form);
        else
            item->ToForm(form);
    }
}

bool TTextItems::FromForm(QObject* form, bool store) const {
    bool all = true;
    for (TString* item : formItems()) {
        if (!item->FromForm(form, store)) {
            all = false;
            // Stops early only when comparing; storing must take every text.
            if (!store)
                break;
        }
    }
    return all;
}

TSaveStatGroup::TSaveStatGroup(QObject* owner, const QString& section)
    : TSaveStatComponent(owner), Section(section) {}

void TSaveStatGroup::LoadFromProfile(TProfile& profile) {
    // Items name only their entry, so the section must be selected before any of them is read.
    profile.SetSection(Section);
    TSaveStatComponent::LoadFromProfile(profile);
    Texts.Load(profile);
}

void TSaveStatGroup::SaveToProfile(TProfile& profile) {
    profile.SetSection(Section);
    TSaveStatComponent::SaveToProfile(profile);
    Texts.Save(profile);
}

TSettingGroup::TSettingGroup(QObject* owner, const QString& section)
    : TSettingComponent(owner), Section(section) {}

void TSettingGroup::LoadFromProfile(TProfile& profile) {
    profile.SetSection(Section);
    TSettingComponent::LoadFromProfile(profile);
    Texts.Load(profile);
}

void TSettingGroup::SaveToProfile(TProfile& profile) {
    profile.SetSection(Section);
    TSettingComponent::SaveToProfile(profile);
    // The texts come after the children, and so land in the section of the last child group if
    // there is one.
    Texts.Save(profile);
}

void TSettingGroup::ToForm(QObject* form) {
    TSettingComponent::ToForm(form);
    Texts.ToForm(form);
}

bool TSettingGroup::FromForm(QObject* form, bool store) {
    const bool children = TSettingComponent::FromForm(form, store);
    // When only comparing, a difference among the children settles the answer, and the texts need
    // not be read.
    if (!children && !store)
        return false;
    // The texts are called first in this expression on purpose: with children in front, a changed
    // flag would short-circuit it and the texts would not be stored.
    return Texts.FromForm(form, store) && children;
}
