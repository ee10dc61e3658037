/*
 * Pairs a code with its name from a reference table, and shows switch values on combo boxes and
 * button groups. A changed part arrives in ChildChanged, may start a lookup that fills the other
 * part or a set of registered values, and is then passed to the parent. The Busy byte marks steps
 * in which the pair writes its own parts, so that such writes are not taken for user edits; a code
 * without a name field of its own is looked up even then. Choose reaches the book window through
 * one program-wide callback, which has to be installed first.
 */
#include "model/tree/SpravValue.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/NsiTables.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/text/TextEdit.h"
#include "model/tree/Binding.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/expr/Literal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Shared by the whole program and read each time a filter is built, so a change acts from the next
// lookup on.
bool TariffEdition2005 = false;
bool TariffEdition2004 = false;

namespace {

TSpravBrowser& spravBrowser() {
    static TSpravBrowser browser;
    return browser;
}

// Restores the busy byte of a pair when a step ends, also when an error leaves it.
class BusyScope {
  public:
    // Keeps the former state instead of assuming idle, so scopes can nest: a lookup that runs
    // inside LoadValues leaves the pair busy for the rest of the load.
    BusyScope(uint8_t& busy, uint8_t state) : busy_(busy), previous_(busy) { busy_ = state; }
    ~BusyScope() { busy_ = previous_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    uint8_t& busy_;
    uint8_t previous_;
};

bool hasLogicalField(TSouz& table, const QString& name) {
    const vcl::Field* f = table.findField(name);
    // The type matters because the field's bare name later serves as a filter condition, which
    // needs a logical value.
    return f && f->dataType() == 'L';
}

}  // namespace

QString XbaseLiteralText(const QString& text) {
    return FromEngineText(xbase::xbaseLiteral(ToEngineText(text)));
}

QString TariffEditionFilterField(const std::function<bool(const QString&)>& hasField) {
    // TK2005 needs both the field and its switch; with the switch off the choice falls through to
    // the older fields. A table with TK2005 and TK2004 and both switches off gives TK2003, and
    // PK900 has its turn only without TK2004.
    if (hasField(u"TK2005"_s) && TariffEdition2005)
        return u"TK2005"_s;
    if (hasField(u"TK2004"_s))
        return TariffEdition2004 ? u"TK2004"_s : u"TK2003"_s;
    if (hasField(u"PK900"_s))
        return u"PK900"_s;
    return {};
}

QString TariffEditionFilter(const std::function<bool(const QString&)>& hasField, const QString& extraFilter) {
    const QString field = TariffEditionFilterField(hasField);
    if (IsBlank(extraFilter))
        return field;
    if (field.isEmpty())
        return extraFilter;
    // The brackets keep an .or. inside the extra filter together, since .and. binds tighter: "A
    // .or. B" with PK900 gives "(A .or. B) .and. PK900".
    return u"("_s + extraFilter + u") .and. "_s + field;
}

QString SpravTablePath(QChar folderKind, const QString& tableFile) {
    // This test has to precede the one for slashes, which would otherwise let a path with a drive
    // letter through as given.
    if (tableFile.size() >= 2 && tableFile[1] == u':')
        throw rtl::Exception(u"Путь к справочнику не может начинаться с буквы диска: "_s + tableFile);
    if (tableFile.contains(u'\\') || tableFile.contains(u'/'))
        return tableFile;
    // A bare file name gets its folder by the letter, in either case; letters other than C and U
    // mean DbfDir.
    switch (folderKind.toUpper().unicode()) {
        case u'C':
            return SharedFolderPath + tableFile;
        case u'U':
            return WorkDir + tableFile;
        default:
            return DbfDir + tableFile;
    }
}

void SetSpravBrowser(TSpravBrowser browser) {
    spravBrowser() = std::move(browser);
}

bool SpravBrowserInstalled() {
    return bool(spravBrowser());
}

// --- TSpravValue -------------------------------------------------------------------------------------

TSpravValue::TSpravValue(const QString& name, TGraphParent* parent, const QStringList& fieldNames,
                         bool explicitName, bool refreshName)
    : TGraphParent(name, parent) {
    BusyScope creating(Busy, bsCreating);
    const QString first = fieldNames.value(0);
    shadowName_ = !explicitName;
    code_ = new TSpravPart(u"Code"_s, this, {first});
    // Without an explicit name the part is bound to "_" and the code's field: "G1" gives "_G1".
    // shadowName_ remembers this, since lookups, blank codes and visibility are then handled
    // differently.
    name_ = new TSpravPart(u"Name"_s, this, {explicitName ? fieldNames.value(1) : u"_"_s + first});
    RefreshName = refreshName ? 1 : 0;
}

TSpravValue::~TSpravValue() = default;

void TSpravValue::AddField(const QString& name, const QString& source, int number) {
    // Kept as one text, so source "NAME" with number 2 becomes "NAME|2"; Choose hands it to the
    // book window in this form.
    dependentFields_.insert(name, source + u'|' + QString::number(number));
}

// Once a value is registered here, a found row or a choice fills the registered values instead of
// the code and name.
void TSpravValue::AddValue(const QString& fieldName, TValue* value) {
    fillValues_.emplace_back(fieldName, value);
}

void TSpravValue::ClearValues() {
    BusyScope clearing(Busy, bsCreating);
    code_->SetTextDirect(QString());
    name_->SetTextDirect(QString());
}

void TSpravValue::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    BusyScope loading(Busy, bsLookup);
    // The code has to load before the name, because the name's load takes the current name text as
    // its default.
    code_->LoadFromArchive(workArea, descWorkArea, mode);
    // A name the code's lookup just found stays when the archive lacks the name field.
    name_->LoadValue(workArea, descWorkArea, mode, name_->GetText());
}

void TSpravValue::SaveValues(int16_t workArea) {
    code_->SaveToArchive(workArea);
    name_->SaveToArchive(workArea);
}

bool TSpravValue::IsEmpty() const {
    return code_->IsEmpty() && name_->IsEmpty();
}

void TSpravValue::rebind(TValue* target) {
    QObject* form = GetForm();
    if (!form)
        return;
    if (!target) {
        code_->BindControls(form);
        name_->BindControls(form);
    } else {
        target->BindControls(form);
    }
}

void TSpravValue::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TSpravValue*>(source);
    if (!other)
        return;
    {
        BusyScope assigning(Busy, bsLookup);
        // The code goes first: should its change run a lookup, the name copied after it still
        // wins. Equal texts are not written again.
        if (code_->GetText() != other->code_->GetText())
            code_->SetTextDirect(other->code_->GetText());
        if (name_->GetText() != other->name_->GetText())
            name_->SetTextDirect(other->name_->GetText());
    }
    // Controls are refreshed once, after both parts have their final texts and the busy state has
    // been given back.
    rebind(nullptr);
}

void TSpravValue::MergeEmpty(TSpravValue* other) {
    if (!other)
        return;
    {
        BusyScope merging(Busy, bsLookup);
        // Parts that already hold text are left alone; an empty part takes the other pair's text
        // if there is one.
        if (code_->IsEmpty() && !other->code_->IsEmpty())
            code_->SetTextDirect(other->code_->GetText());
        if (name_->IsEmpty()) {
            if (!other->name_->IsEmpty())
                name_->SetTextDirect(other->name_->GetText());
            else
                Lookup(0);
        }
    }
    rebind(nullptr);
}

TGraphMain* TSpravValue::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = code_->FindValue(key, kind))
        return found;
    return name_->FindValue(key, kind);
}

void TSpravValue::FieldVisibilityChanged(TGraphMain* field, bool visible) {
    // A name without a field of its own follows the code: hidden with it, and otherwise read-only,
    // since it comes from the lookup. An explicit name keeps its own state.
    if (shadowName_ && field == code_)
        name_->SetState(visible ? fsReadOnly : fsHidden);
}

void TSpravValue::ChildChanged(TGraphParent* changed) {
    LookupChanged(changed);
    passToParent(changed);
}

void TSpravValue::LookupChanged(TGraphParent* changed) {
    const bool shadowCode = shadowName_ && changed == code_;
    const TDocumentRoot* doc = GetDocument();
    // A lookup normally needs both the pair and its document to be idle. The code of a pair
    // without an explicit name is exempt, so its name is also found while a document loads.
    const bool silent = !shadowCode && (Busy != bsIdle || (doc && !doc->IsIdle()));
    if (!silent) {
        if (changed == code_)
            Lookup(0);
        else if (changed == name_)
            Lookup(1);
    }
}

// The box that holds the pair learns of every change, after the lookup, so it sees the code with its
// name: a table row holding a source becomes filled, a transport box fills its vehicle rows, also for a
// code the book window chose. The document root was told by the value itself.
void TSpravValue::passToParent(TGraphParent* changed) {
    // A parent with no parent of its own is the top of the tree and is passed over here.
    if (TGraphParent* parent = Parent(); parent && parent->Parent())
        parent->ChildChanged(changed);
}

// Kind 0 seeks the code to get the name, any other kind the name to get the code. True means that
// a row or the callback answered, not that a text changed: a row with NOTREPL set counts as found
// but is not copied.
bool TSpravValue::Lookup(int kind) {
    if (Busy != bsIdle && !shadowName_)
        return false;
    if (TableIndex < 0 && TableFile.isEmpty() && !OnLookup)
        return false;
    BusyScope looking(Busy, bsLookup);

    Search s;
    if (kind == 0) {
        // With RefreshName 0 an existing name is kept, and a changed code is looked up only while
        // the name is empty.
        if (!name_->IsEmpty() && RefreshName == 0)
            return false;
        s.text = code_->GetText();
        if (OnCheckCode && !OnCheckCode(this, s.text))
            return false;
        s = {s.text, CodeField, NameField, CodeTag, name_, false};
    } else {
        s = {name_->GetText(), NameField, CodeField, NameTag, code_, true};
    }
    // This comes before the callback as well, so OnLookup is not asked while the field for the
    // result is unnamed.
    if (s.resultField.isEmpty())
        return false;

    bool found = false;
    // Emptying one part of such a pair empties both instead of seeking a blank key, unless the
    // callback takes the case over by returning true.
    if (IsBlank(s.text) && shadowName_) {
        if (!(OnLookup && OnLookup(this, 1))) {
            code_->SetTextDirect(QString());
            name_->SetTextDirect(QString());
        }
        found = true;
    } else if (OnLookup && OnLookup(this, 1)) {
        found = true;
    } else if (TableIndex == -1 && !TableFile.isEmpty()) {
        found = lookupInTable(s);
    }
    if (found && GetForm()) {
        // Without registered values only the part that received the result is rebound, which
        // leaves the control of the searched part as it is.
        if (fillValues_.empty())
            rebind(s.target);
        else
            for (const auto& [field, value] : fillValues_)
                rebind(value);
    }
    return found;
}

bool TSpravValue::lookupInTable(const Search& s) {
    TSouz table;
    table.setExclusive(false);
    table.setReadOnly(true);
    table.setTableType(vcl::TableType::Cdx);
    table.SetNormalName(SpravTablePath(FolderKind, TableFile));
    if (table.OpenWithRetry() != orDone)
        return false;
    try {
        if (!s.tag.isEmpty())
            table.setIndexName(s.tag);
    } catch (const std::exception&) {
        // An index that cannot be set counts as not found, so the error does not break into the
        // user's edit.
        return false;
    }
    // Built only now because the edition field depends on which logical fields the opened table
    // has.
    const QString filter =
        TariffEditionFilter([&](const QString& f) { return hasLogicalField(table, f); }, ExtraFilter);
    if (!filter.isEmpty())
        table.setFilter(filter);

    bool found = false;
    if (!s.tag.isEmpty()) {
        // Soft seek stops on the next greater key; only an exact hit counts.
        const vcl::Field* f = table.findField(s.field);
        // Character keys are padded with spaces to the field's width, so "12" in a field of 5 is
        // sought as "12" and three spaces. Without the field the text's own length is used.
        const int width = f ? f->size() : int(s.text.size());
        found = table.seek(PadRight(s.text, width, u' '));
        // Names get a second try in upper case; codes must match as typed.
        if (!found && s.byName)
            found = table.seek(PadRight(s.text.toUpper(), width, u' '));
    } else {
        // Without a tag the rows are searched by expression. The text goes in as a literal, so
        // quotes inside it cannot break the expression.
        found = table.locate(u"AllTrim("_s + s.field + u")=="_s + XbaseLiteralText(s.text));
    }
    if (found && !table.FieldAsBool(u"NOTREPL"_s))
        copyFound(table, s);
    return found;
}

void TSpravValue::copyFound(TSouz& table, const Search& s) {
    if (fillValues_.empty()) {
        s.target->SetTextDirect(table.FieldAsTrimString(s.resultField));
        return;
    }
    for (const auto& [field, value] : fillValues_)
        if (table.findField(field))
            value->SetText(table.FieldAsTrimString(field));
}

bool TSpravValue::Choose() {
    // The callback gets 0 here and 1 from Lookup. Even after it returns true the window still
    // opens when a table file is set and TableIndex is -1.
    bool chosen = OnLookup ? OnLookup(this, 0) : false;
    if (TableIndex != -1 || TableFile.isEmpty())
        return chosen;
    TSpravChoice choice;
    {
        BusyScope choosing(Busy, bsLookup);
        TSpravRequest request;
        request.Caption = WindowTitle;
        request.TablePath = SpravTablePath(FolderKind, TableFile);
        request.KeyField = CodeField;
        // Cut to ten characters, the longest name a DBF field can have.
        request.ResultField = NameField.trimmed().left(10);
        request.Tag = CodeTag;
        request.PositionKey = code_->GetText().trimmed();
        request.ExtraFilter = ExtraFilter;
        request.FilterCaption = FilterCaption;
        request.CommentField = CommentField;
        request.ExtraColumns = ExtraColumns;
        request.DependentFields = dependentFields_;
        for (const auto& [field, value] : fillValues_)
            request.FillFields << field;
        if (spravBrowser())
            choice = spravBrowser()(request);
        // A cancelled window and an absent browser both end here with an empty key, and the
        // callback's answer stands.
        if (choice.Key.isEmpty())
            return chosen;
        if (!fillValues_.empty()) {
            for (const auto& [field, value] : fillValues_)
                if (auto it = choice.Fields.constFind(field.toUpper()); it != choice.Fields.constEnd())
                    value->SetText(it.value());
        } else {
            code_->SetText(choice.Key);
            const bool replace =
                name_->IsEmpty() || (RefreshName != 0 && (!OnCheckCode || OnCheckCode(this, choice.Key)));
            if (replace)
                name_->SetTextDirect(choice.Result);
        }
    }
    // Sent after the scope has closed, so the root finds both parts filled and the pair back in
    // its former state.
    if (TDocumentRoot* doc = GetDocument())
        if (auto* root = dynamic_cast<TGraphParent*>(doc))
            root->ChildChanged(code_);
    return true;
}

// --- TSwitchValue ------------------------------------------------------------------------------------

TSwitchValue::TSwitchValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TValue(name, parent, storedFieldNames) {}

namespace {

bool isSpeedButton(const QObject* control) {
    const auto* b = qobject_cast<const QToolButton*>(control);
    return b && b->isCheckable();
}

int groupIndexOf(const QObject* control) {
    // A control without this property gives 0, so speed buttons that lack it count as one group.
    return control->property("GroupIndex").toInt();
}

// For a radio button the hint goes to every radio button directly in the same parent; for a speed
// button only to those with its GroupIndex.
void giveHintToGroup(QWidget* base, const QString& caption) {
    QWidget* parent = base->parentWidget();
    if (!parent)
        return;
    const bool speed = isSpeedButton(base);
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (!speed && qobject_cast<QRadioButton*>(b))
            b->setToolTip(caption);
        else if (speed && isSpeedButton(b) && groupIndexOf(b) == groupIndexOf(base))
            b->setToolTip(caption);
    }
}

}  // namespace

void TSwitchValue::BindControls(QObject* form) {
    if (!form)
        return;
    const QString field = StoredFieldName();
    const QString caption = GetCaption();
    if (auto* combo = qobject_cast<QComboBox*>(FindFormControl(form, u"dbe"_s + field))) {
        if (IsBlank(combo->toolTip()) && !IsBlank(caption))
            combo->setToolTip(caption);
        const uint8_t state = GetState();
        combo->setVisible(state != fsHidden);
        if (state == fsNotApplicable) {
            combo->setEnabled(false);
            if (!combo->isEditable())
                combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        } else if (state == fsReadOnly || state == fsEditable) {
            combo->setEnabled(state == fsEditable);
            // The list counts from 0 and the value from FirstOption: with FirstOption 1, value 3
            // selects entry 2 and value 0 gives -1, no entry.
            combo->setCurrentIndex(GetAsInteger() - FirstOption);
        }
    }

    QString baseName = u"dbe"_s;
    // For field "G1" the first button is "dbeG1" when FirstOption is 0 and "dbe_1G1" when it is 1.
    if (FirstOption > 0)
        baseName += u'_' + QString::number(FirstOption);
    baseName += field;
    auto* base = qobject_cast<QWidget*>(FindFormControl(form, baseName));
    const bool baseIsButton = base && (qobject_cast<QRadioButton*>(base) || isSpeedButton(base));
    if (baseIsButton && IsBlank(base->toolTip()) && !IsBlank(caption))
        giveHintToGroup(base, caption);

    QString selected;
    // A negative OptionCount means a yes/no value: for "G1", true selects "dbeG1" and false
    // "dbe_G1". Otherwise 0 selects "dbeG1" and 2 selects "dbe_2G1".
    if (OptionCount < 0)
        selected = GetAsBoolean() ? u"dbe"_s + field : u"dbe_"_s + field;
    else
        selected =
            GetAsInteger() == 0 ? u"dbe"_s + field : u"dbe_"_s + QString::number(GetAsInteger()) + field;
    if (auto* button = qobject_cast<QAbstractButton*>(FindFormControl(form, selected))) {
        if (qobject_cast<QRadioButton*>(button) || isSpeedButton(button))
            button->setChecked(true);
    } else if (base && qobject_cast<QRadioButton*>(base) && base->parentWidget()) {
        for (QRadioButton* r :
             base->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            const bool exclusive = r->autoExclusive();
            // No button stands for the value, so the whole group is cleared. Qt does not let the
            // checked button of an exclusive group be unchecked, hence the setting is lifted for a
            // moment and put back.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(exclusive);
        }
    }
}

TGraphMain* TSwitchValue::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TValue::FindValue(key, kind))
        return found;
    if ((kind != 0 && kind != 3 && kind != 5) || !key.startsWith(u'_'))
        return nullptr;
    // Turns a button's name back into the field's: with options, "_2G1" loses "_" and the digits
    // and is sought as "G1"; without them only "_" goes.
    QString rest = key.mid(1);
    if (OptionCount > 0)
        while (!rest.isEmpty() && rest[0].isDigit())
            rest.remove(0, 1);
    return TValue::FindValue(rest, kind);
}

// --- payment kinds -----------------------------------------------------------------------------------

QString FindPaymentKind(const QString& code, const QString& defaultKind) {
    TSouz* table = OpenNsiTable(26, false);
    if (!table || !table->active())
        return defaultKind;
    // The bars on both sides make the match whole: code "1" is found in "|1|" but not in "|12|".
    const QString condition = XbaseLiteralText(u'|' + code + u'|') + u" $ PLAT"_s;
    if (!table->locate(condition))
        return defaultKind;
    return table->FieldAsTrimString(u"KOD"_s);
}
