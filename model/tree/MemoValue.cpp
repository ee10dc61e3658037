/*
 * Moves text of several lines between an archive field, a list of lines in memory and a memo
 * control, and runs a fixed list of one-line values as one unit. Text comes in through
 * SplitTextLines and goes out through JoinTextLines, so the line list is the state that loading,
 * editing, binding and saving share. Loading replaces that list when a work area is given; saving
 * chooses the form of the text by the type of the field found in the table. The fixed list passes
 * loading, saving and clearing on to its values in list order.
 */
#include "model/tree/MemoValue.h"

#include "core/base/LongProcess.h"
#include "core/data/EngineText.h"
#include "core/text/TextEdit.h"
#include "core/ui/ExtMemo.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/xbase/Sx.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QStringList SplitTextLines(const QString& text) {
    if (text.isEmpty())
        return {};
    // CR LF is tried before a lone CR, so a Windows line end counts as one break and not as two.
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(breaks);
    // The split leaves an empty piece after a final break: "a" CR LF gives "a" and "", and the
    // last piece goes. One piece is dropped at most, so "a" followed by two breaks still keeps an
    // empty second line.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.removeLast();
    return lines;
}

// Undoes SplitTextLines: the last line gets its CR LF too, which the split takes off again. An
// empty list gives an empty text, while a single empty line gives one CR LF and so survives the
// round trip.
QString JoinTextLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

namespace {

QString trimRight(QString s) {
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// Runs inside the text are reduced for spaces alone; at both ends trimmed() takes off tabs and
// breaks as well.
QString collapseSpaces(const QString& s) {
    static const QRegularExpression runs(u" {2,}"_s);
    return QString(s).replace(runs, u" "_s).trimmed();
}

}  // namespace

// --- TMemValue ---------------------------------------------------------------------------------------

TMemValue::TMemValue(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TValue(name, parent, storedFieldNames) {}

TMemValue::TMemValue(const QString& name, int archiveIndex, TGraphParent* parent,
                     const QStringList& storedFieldNames)
    : TValue(name, archiveIndex, parent, storedFieldNames) {}

void TMemValue::Assign(TGraphParent* source) {
    // The memo must be tested first: it is a TValue too, and the second branch would squeeze its
    // lines into a single one.
    if (auto* memo = dynamic_cast<TMemValue*>(source))
        AssignLines(memo->lines_);
    else if (auto* value = dynamic_cast<TValue*>(source))
        lines_ = QStringList{value->GetText()};
}

void TMemValue::AssignLines(const QStringList& lines) {
    lines_ = lines;
    // The global IsBlank has to be named with "::", because the member of the same name hides it
    // here. Blank lines between filled ones stay.
    while (!lines_.isEmpty() && ::IsBlank(lines_.back()))
        lines_.removeLast();
}

void TMemValue::Clear() {
    lines_.clear();
}

QString TMemValue::GetText() const {
    return JoinTextLines(lines_);
}

void TMemValue::SetText(const QString& text) {
    lines_ = SplitTextLines(text);
    Modify();
}

bool TMemValue::IsBlank() const {
    for (QChar c : GetText())
        if (c != u'\r' && c != u'\n' && c != QChar(20))
            return false;
    return true;
}

// The lines "  a   b ", "" and "c" give "a b", CR, "c", with no CR at the end.
QString TMemValue::GetCompactText() const {
    QStringList kept;
    for (const QString& line : lines_)
        if (const QString c = collapseSpaces(line); !c.isEmpty())
            kept << c;
    return kept.join(u'\r');
}

int TMemValue::MaxLineLength() const {
    int longest = 0;
    for (const QString& line : lines_)
        longest = std::max(longest, int(trimRight(line).size()));
    return longest;
}

QStringList TMemValue::ReadFieldLines(int16_t workArea, const QString& fieldName,
                                      const QString& defaultText) {
    // The sx_ calls below work on the selected area, so the selection has to come before the first
    // of them.
    TAreaSelection selection(workArea);
    const std::string field = ToEngineText(StripFieldDigits(fieldName));
    if (sx_FieldNum(field) <= 0)
        return SplitTextLines(defaultText);
    QStringList lines;
    const std::string type = sx_FieldType(field);
    if (type == "C") {
        lines = SplitTextLines(FromEngineText(sx_GetTrimString(field)));
    } else if (type == "M") {
        // The engine allocates this buffer, so it is given back through sx_MemDealloc, and only
        // after its text has been converted. A null buffer leaves the list empty.
        if (char* buffer = sx_GetMemo(field, 0)) {
            lines = SplitTextLines(FromEngineText(buffer));
            sx_MemDealloc(buffer);
        }
    }
    StepLongProcess();
    return lines;
}

QStringList TMemValue::MemoLines(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines)
        if (const QString t = trimRight(line); !t.isEmpty())
            kept << t;
    return kept;
}

void TMemValue::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    vcl::processMessages();
    QStringList lines;
    if (!StoredFieldName().isEmpty()) {
        if (workArea != 0)
            lines = ReadFieldLines(workArea, StoredFieldName(), defaultText);
        if (descWorkArea != 0) {
            // The description cannot empty a memo: it reads into a text of its own.
            QString unused;
            ReadFieldDescription(descWorkArea, StripFieldDigits(StoredFieldName()), mode, unused,
                                 Description());
        }
    }
    // Without a work area the lines stay as they were, so a call for the description alone does
    // not wipe the text. With a work area but no stored field name the memo becomes empty.
    if (workArea != 0)
        lines_ = lines;
}

void TMemValue::SaveToArchive(int16_t workArea) {
    vcl::processMessages();
    const QString name = StripFieldDigits(StoredFieldName());
    if (workArea == 0 || name.isEmpty())
        return;
    TAreaSelection selection(workArea);
    const std::string field = ToEngineText(name);
    if (sx_FieldNum(field) <= 0)
        return;
    const std::string type = sx_FieldType(field);
    if (type == "C") {
        const std::string bytes = ToEngineText(GetText());
        sx_Replace(field, xbase::kReplaceText, std::string_view(bytes));
    } else if (type == "M") {
        // Cleaning works on a copy: lines_ keeps its trailing spaces and blank lines after the
        // save, until something replaces them.
        const QString text = JoinTextLines(MemoLines(lines_));
        const std::string bytes = ToEngineText(text);
        sx_Replace(field, xbase::kReplaceMemo, std::string_view(bytes));
        if (name.startsWith(u"FV"_s, Qt::CaseInsensitive)) {
            // Swaps the first two letters and keeps the rest: "FVABC" is copied to "FFABC".
            const std::string flat = ToEngineText(u"FF"_s + name.mid(2));
            if (sx_FieldNum(flat) > 0 && sx_FieldType(flat) == "C") {
                QString t = text;
                // A CR LF turns into two spaces here and collapseSpaces makes one of them, so the
                // lines "ab" and "cd" are stored as "AB CD".
                t.replace(u'\r', u' ').replace(u'\n', u' ');
                const std::string bytesFlat = ToEngineText(collapseSpaces(t).toUpper());
                sx_Replace(flat, xbase::kReplaceText, std::string_view(bytesFlat));
            }
        }
    }
}

void TMemValue::BindControls(QObject* form) {
    if (!form)
        return;
    TValue::BindControls(form);
    auto* memo = qobject_cast<TExtMemo*>(FindFormControl(form, u"dbe"_s + StoredFieldName()));
    if (!memo)
        return;
    // Both handlers are taken off while the control is filled, so putting the value's own lines in
    // cannot reach them as if the user had typed. They must go back afterwards, or later edits
    // would go unheard.
    auto haveChanged = std::exchange(memo->OnHaveChanged, nullptr);
    auto change = std::exchange(memo->OnChange, nullptr);
    memo->SetLines({});
    memo->SetLines(lines_);
    memo->OnHaveChanged = std::move(haveChanged);
    memo->OnChange = std::move(change);
    switch (GetState()) {
        case fsHidden:
            memo->SetVisible(false);
            break;
        case fsNotApplicable:
        // Read-only and not applicable memos look alike: visible, disabled and in the parent's
        // colour.
        case fsReadOnly:
            memo->setCursor(Qt::ArrowCursor);
            memo->SetEnabled(false);
            memo->SetVisible(true);
            memo->SetParentColor(true);
            break;
        case fsEditable:
            memo->setCursor(Qt::IBeamCursor);
            memo->SetColor(Qt::white);
            memo->SetEnabled(true);
            memo->SetVisible(true);
            break;
        default:
            break;
    }
    memo->SetHelpContext(GetHelpContext());
    memo->SetMenuContext(GetMenuContext());
    if (!::IsBlank(GetCaption()))
        memo->setToolTip(GetCaption());
}

// --- TStrLines ---------------------------------------------------------------------------------------

TStrLines::TStrLines(const QString& name, TGraphParent* parent) : TGraphParent(name, parent) {}

TStrLines::TStrLines(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TGraphParent(name, parent) {
    for (int i = 0; i < storedFieldNames.size(); ++i)
        lines_.push_back(new TValue(u"fStrings[%1]"_s.arg(i), this, {storedFieldNames[i]}));
}

TStrLines* TStrLines::CreateNumbered(const QString& name, TGraphParent* parent, const QString& baseField,
                                     int count) {
    auto* list = new TStrLines(name, parent);
    // The loop includes count itself because element 0 is the field without a number: base "DAT"
    // and count 2 give three lines, on DAT, DAT1 and DAT2.
    for (int i = 0; i <= count; ++i)
        list->lines_.push_back(new TValue(u"%1[%2]"_s.arg(name).arg(i), list,
                                          {i == 0 ? baseField : baseField + QString::number(i)}));
    return list;
}

void TStrLines::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TStrLines*>(source);
    if (!other)
        return;
    // Copies by position up to the end of the shorter list; lines beyond it keep their text.
    for (int i = 0; i < LineCount() && i < other->LineCount(); ++i)
        lines_[size_t(i)]->SetText(other->lines_[size_t(i)]->GetText());
}

TValue* TStrLines::Line(int i) const {
    // GetLineText and SetLineText rely on this check, which refuses negative indexes too.
    if (i < 0 || i >= LineCount())
        rtl::throwListIndexError(i);
    return lines_[size_t(i)];
}

QString TStrLines::GetLineText(int i) const {
    return Line(i)->GetText();
}

void TStrLines::SetLineText(int i, const QString& text) {
    Line(i)->SetText(text);
}

int TStrLines::IndexOfLine(const TValue* value) const {
    // Compares the objects and not their texts; a value that is not in the list gives -1.
    for (int i = 0; i < LineCount(); ++i)
        if (lines_[size_t(i)] == value)
            return i;
    return -1;
}

void TStrLines::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TValue* line : lines_)
        line->LoadFromArchive(workArea, descWorkArea, mode);
}

void TStrLines::SaveValues(int16_t workArea) {
    for (TValue* line : lines_)
        line->SaveToArchive(workArea);
}

// The first line that answers wins, so list order decides when several know the key.
TGraphMain* TStrLines::FindLine(const QString& key, int kind) {
    for (TValue* line : lines_)
        if (TGraphMain* found = line->FindValue(key, kind))
            return found;
    return nullptr;
}

void TStrLines::ClearValues() {
    for (TValue* line : lines_)
        line->Clear();
}
