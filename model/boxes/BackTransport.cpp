/*
 * Keeps a transport box, its table of transport means and the goods item's totals in step. Edits
 * flow from the box to the table: ChildChanged receives a changed value and, while the document is
 * idle, writes it into the rows, splitting a description over several rows. Car rows flow the
 * other way, as their count and sums go into the goods item's values, followed by its description.
 * A table of transport means also carries an inner table of its distinct transport kinds, derived
 * again from the rows after each load and before each save.
 */
#include "model/boxes/BackTransport.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackRows.h"
#include "model/documents/ArcAddition.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"

#include <QAction>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A list shorter than the index gives an empty name, so a caller may pass fewer names than there
// are values.
QString fieldAt(const QStringList& names, int i) {
    return i < names.size() ? names[i] : QString();
}

// Value texts write numbers with a point.
std::optional<double> numberOf(const QString& text) {
    // The settings are copied, so the point applies to this parse only. Blank or non-numeric text
    // gives nullopt, which callers can tell apart from a real zero.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    double x = 0;
    if (!rtl::tryStrToFloat(text.trimmed(), x, fs))
        return std::nullopt;
    return x;
}

QString numberText(double x) {
    // Fifteen significant digits hide binary rounding in sums: 0.1 + 0.2 is written as 0.3, not
    // 0.30000000000000004.
    return QString::number(x, 'g', 15);
}

bool isIdle(const TGraphParent& node) {
    const TDocumentRoot* doc = node.GetDocument();
    return doc && doc->IsIdle();
}

// Only the Latin letters a to z become capitals.
QString latinUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

}  // namespace

// --- TBackTS -----------------------------------------------------------------------------------------

TBackTS::TBackTS(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                 const QStringList& storedFieldNames, const QString& boxNo, const QString& letter,
                 const QString& innerBoxNo, const QString& innerLetter)
    : TBackTable(name, addonTitle, archiveIndex, parent, storedFieldNames, boxNo, letter) {
    // The parent is this table, not a goods item or document, so the inner table enters no
    // back-sheet list.
    vidTrans_ = new TBackTable(u"FVidTransTable"_s, u"Виды транспорта"_s, archiveIndex, this, {}, innerBoxNo,
                               innerLetter);
}

void TBackTS::Assign(TGraphParent* source) {
    TBackTable::Assign(source);
    // Only another TBackTS has kinds to copy. After any other source the inner table keeps its old
    // rows until the next rebuild.
    if (auto* other = dynamic_cast<TBackTS*>(source); other && other != this)
        vidTrans_->Assign(other->vidTrans_);
}

void TBackTS::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadFromArchive(workArea, descWorkArea, mode);
    RebuildVidTrans();
}

void TBackTS::SaveToArchive(int16_t workArea) {
    TBackTable::SaveToArchive(workArea);
    // Rows may have changed since the load, so the kinds are derived again before the inner table
    // is written. Saving it first would store the old kinds.
    RebuildVidTrans();
    vidTrans_->SaveToArchive(workArea);
}

// Keeps each non-blank kind once, in order of first appearance: rows with 10, 31, blank and 10
// give two inner rows, 10 and 31. The old inner rows are dropped first, so repeated calls don't
// pile up.
void TBackTS::RebuildVidTrans() {
    vidTrans_->ClearRows();
    QStringList listed;
    for (int i = 1; i <= RowCount(); ++i) {
        const QString kind = DataItem(i)->GetField(u"VIDTRANS"_s).trimmed();
        if (kind.isEmpty() || listed.contains(kind))
            continue;
        listed << kind;
        auto* row = static_cast<TBackDataItem*>(vidTrans_->CreateRow());
        row->SetPairs({u"VIDTRANS="_s + kind});
        vidTrans_->PutRow(vidTrans_->RowCount() + 1, row);
    }
}

// --- TBack31Car --------------------------------------------------------------------------------------

void TBack31Car::ApplyCarList(bool keepDescription) {
    // Works only for a table that belongs to a goods item; otherwise nothing is changed.
    auto* item = dynamic_cast<TArcAddition*>(GetAddition());
    if (!item)
        return;
    QObject* form = GetForm();
    // Gives nullptr when the item has no such field or it is not a TValue, so every use below
    // tests the result.
    const auto valueOf = [item](const char* field) {
        return dynamic_cast<TValue*>(item->FindValue(QString::fromLatin1(field), 5));
    };
    // Texts that are not numbers are skipped: "1.5", blank and "2" add up to 3.5, and a table
    // without numbers gives 0.
    const auto sumOf = [this](const QString& name) {
        double sum = 0;
        for (int i = 1; i <= RowCount(); ++i)
            if (const std::optional<double> x = numberOf(DataItem(i)->GetField(name)))
                sum += *x;
        return sum;
    };
    // Binds the value again after setting it, so that an open form shows the new number.
    const auto put = [form](TValue* value, double x) {
        if (!value)
            return;
        value->SetText(numberText(x));
        if (form)
            value->BindControls(form);
    };

    // The unit codes decide which totals are written. With 796 in FV41A the quantity becomes the
    // number of rows, whatever they hold; with 111 in FV31NK the OBEM sum goes to FV31M. Under
    // other codes these two values stay as entered.
    if (const TValue* unit = valueOf("FV41A"); unit && unit->GetText().trimmed() == u"796"_s)
        put(valueOf("FV31K"), RowCount());
    if (const TValue* unit = valueOf("FV31NK"); unit && unit->GetText().trimmed() == u"111"_s)
        put(valueOf("FV31M"), sumOf(u"OBEM"_s));
    put(valueOf("FV31_PWR"), sumOf(u"PRIM"_s));
    // An amount already entered is kept: 1500 stays, while a blank, zero or non-numeric text is
    // replaced by the sum of the row prices.
    if (TValue* invoice = valueOf("FV42"); invoice && numberOf(invoice->GetText()).value_or(0) == 0)
        put(invoice, sumOf(u"PRICE"_s));

    // The flag protects the description only; the totals above are already written by now.
    if (keepDescription)
        return;
    auto* description = dynamic_cast<TMemValue*>(valueOf("FV31DESC"));
    if (!description)
        return;
    // A missing FV33 counts as an empty code. When no text is composed, the present description
    // stays.
    const TValue* code = valueOf("FV33");
    // One description per car or a summary, as the setting FullCopyAvto says.
    if (const std::optional<QString> text = ComposeVehicleDescription(
            *this, item->Number(), code ? code->GetText().trimmed() : QString(), -1, 3)) {
        description->SetText(*text);
        if (form)
            description->BindControls(form);
    }
}

// --- TTransport --------------------------------------------------------------------------------------

TTransport::TTransport(const QString& name, TGraphParent* document, int boxKind,
                       const QStringList& fieldNames)
    : TGraphParent(name, document), boxKind_(boxKind) {
    // The positions in fieldNames differ from the order of creation: amount, description, country,
    // numbers, and the transport kind last, at index 4.
    Amount = new TValue(u"Amount"_s, this, {fieldAt(fieldNames, 0)});
    CodeVid = new TSpravValue(u"CodeVid"_s, this, {fieldAt(fieldNames, 4)}, false, false);
    CodeVid->TableFile = u"TRANSP.DBF"_s;
    Descript = new TValue(u"Descript"_s, this, {fieldAt(fieldNames, 1)});
    CCode = new TCountry(u"CCode"_s, this, {fieldAt(fieldNames, 2)}, false);
    Numbers = new TValue(u"Numbers"_s, this, {fieldAt(fieldNames, 3)});
}

void TTransport::Assign(TGraphParent* source) {
    const auto* other = dynamic_cast<const TTransport*>(source);
    if (!other || other == this)
        return;
    Amount->Assign(other->Amount);
    Descript->Assign(other->Descript);
    CCode->Assign(other->CCode);
    Numbers->Assign(other->Numbers);
    CodeVid->Assign(other->CodeVid);
}

void TTransport::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    Amount->LoadFromArchive(workArea, descWorkArea, mode);
    Descript->LoadFromArchive(workArea, descWorkArea, mode);
    CCode->LoadFromArchive(workArea, descWorkArea, mode);
    Numbers->LoadFromArchive(workArea, descWorkArea, mode);
    CodeVid->LoadValues(workArea, descWorkArea, mode);
    CodeVid->WindowTitle = CodeVid->Code()->GetCaption();
}

void TTransport::SaveValues(int16_t workArea) {
    Amount->SaveToArchive(workArea);
    Descript->SaveToArchive(workArea);
    CCode->SaveToArchive(workArea);
    Numbers->SaveToArchive(workArea);
    CodeVid->SaveValues(workArea);
}

TGraphMain* TTransport::FindValue(const QString& key, int kind) {
    // The first match in this order wins, and the result is nullptr when none of the values knows
    // the key.
    for (TGraphParent* node : {static_cast<TGraphParent*>(Amount), static_cast<TGraphParent*>(Descript),
                               static_cast<TGraphParent*>(CCode), static_cast<TGraphParent*>(Numbers),
                               static_cast<TGraphParent*>(CodeVid)})
        if (TGraphMain* found = node->FindValue(key, kind))
            return found;
    return nullptr;
}

void TTransport::ClearValues() {
    Amount->Clear();
    Descript->Clear();
    CCode->ClearValues();
    Numbers->Clear();
    CodeVid->ClearValues();
}

void TTransport::setAllEditable() {
    SetStateAll(this, fsEditable);
}

void TTransport::BindControls(QObject* form) {
    // The states are set before binding, so they are already in place when the controls are
    // attached.
    setAllEditable();
    TGraphParent::BindControls(form);
}

void TTransport::ChildChanged(TGraphParent* changed) {
    // A changed amount leaves the rows alone and only refreshes the box. Any other value is passed
    // to the rows, provided a table is linked and the document is idle.
    if (changed == Amount) {
        setAllEditable();
        if (isIdle(*this))
            if (QObject* form = GetForm())
                BindControls(form);
    } else if (Table && isIdle(*this)) {
        const auto* value = dynamic_cast<const TValue*>(changed);
        // The first row appears only for a non-blank value, so emptying a value in a box without
        // rows creates nothing.
        if (value && !value->GetText().trimmed().isEmpty() && Table->RowCount() == 0)
            Table->PutRow(1, Table->CreateRow());
        // A single row is marked as not printed on the additional sheet. applyDescription later
        // finds its target rows by this same mark.
        if (Table->RowCount() == 1)
            Table->DataItem(1)->SkipPrint = true;
        // Only an empty G19 of the first row is filled, and only in documents of kind 0, so a
        // value entered there survives.
        if (Table->RowCount() >= 1 && Table->DataItem(1)->GetField(u"G19"_s).isEmpty() &&
            GetDocument()->GetDocKind() == 0)
            if (auto* doc = dynamic_cast<TGraphParent*>(GetDocument()))
                if (const auto* box19 = dynamic_cast<const TValue*>(doc->FindValue(u"FV19"_s, 5)))
                    Table->DataItem(1)->SetField(u"G19"_s, box19->GetText());

        if (changed == Descript) {
            applyDescription();
        } else if (changed == CCode->Code()) {
            const QString code = CCode->Code()->GetText().trimmed();
            // Code 000 is not spread over the rows. Any other code overwrites the country and its
            // name in every row, and an empty one removes the pair, as SetField does.
            if (code != u"000"_s)
                for (int i = 1; i <= Table->RowCount(); ++i) {
                    Table->DataItem(i)->SetField(u"G212"_s, code);
                    Table->DataItem(i)->SetField(u"FV__003"_s, CCode->NameValue()->GetText());
                }
        } else if (changed == CodeVid->Code()) {
            const QString code = CodeVid->Code()->GetText().trimmed();
            // A text with a comma names several kinds and fits no single row, so the rows keep
            // theirs.
            if (!code.contains(u','))
                for (int i = 1; i <= Table->RowCount(); ++i) {
                    Table->DataItem(i)->SetField(u"VIDTRANS"_s, code);
                    Table->DataItem(i)->SetField(u"FV__000"_s, CodeVid->NameValue()->GetText());
                }
        }
    }
    // Unlike the steps above, this does not wait for an idle document; it needs only a bound form
    // whose window has a command for this back side.
    if (changed == Amount)
        if (const TDocumentRoot* doc = GetDocument())
            if (TDocShowFormLink* window = DocShowFormOf(doc->GetBoundForm()))
                if (QAction* item = window->BackCommandOfKind(BackSideKind()))
                    item->trigger();
    TGraphParent::ChildChanged(changed);
}

void TTransport::applyDescription() {
    const QString text = Descript->GetText();
    // A description containing "ДОП" is not split into rows. Those Cyrillic letters must already
    // be capitals, since latinUpper leaves them as they are.
    if (latinUpper(text).contains(u"ДОП"_s))
        return;
    if (Table->RowCount() > 1) {
        const QString question =
            u"В списке транспортных средств описано несколько строк. При интерпретации строки \""_s +
            text.trimmed() + u"\" этот список может сильно измениться."_s +
            u"Корректировать список на основе заданной строки?"_s;
        if (AskOnce(u"TransportToManyLines"_s, question, mtConfirmation, rtl::mbYes | rtl::mbNo, {}, {},
                    false, u"Не задавать больше этот вопрос"_s) == rtl::mrNo)
            return;
    }
    const int rowsBefore = Table->RowCount();
    // Counts the non-blank parts, each paired with the unprinted row of the same rank. With row 1
    // unprinted, row 2 printed and the text "A1, ,B2", A1 goes to row 1, the blank part is
    // skipped, and B2, finding no second unprinted row, goes to a new row 3.
    int flagged = 0;
    for (const QString& part : text.split(u',')) {
        if (part.trimmed().isEmpty())
            continue;
        ++flagged;
        // The flagged-th row that is not printed; a copy of the last row when there is none.
        TBackDataItem* target = nullptr;
        for (int i = 1, seen = 0; i <= Table->RowCount() && !target; ++i)
            if (Table->DataItem(i)->SkipPrint && ++seen == flagged)
                target = Table->DataItem(i);
        if (!target) {
            const TBackDataItem* last = Table->RowCount() > 0 ? Table->DataItem(Table->RowCount()) : nullptr;
            target = static_cast<TBackDataItem*>(Table->CreateRow());
            // The new row starts with all pairs of the last one, such as country and kind; only
            // NTRANS is replaced below.
            if (last)
                target->SetPairs(last->Pairs());
            target->SkipPrint = true;
            Table->PutRow(Table->RowCount() + 1, target);
        }
        target->SetField(u"NTRANS"_s, part.trimmed());
    }
    // Rows are only added here, so a shorter description leaves the surplus ones. The amount is
    // rewritten only after an addition: in the example above 2 rows become 3 and it reads "3".
    if (Table->RowCount() != rowsBefore)
        Amount->SetText(QString::number(Table->RowCount()));
}
