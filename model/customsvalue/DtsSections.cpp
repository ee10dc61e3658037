#include "model/customsvalue/DtsSections.h"

#include "core/text/NumberText.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kMarked = u"X"_s;
const QString kCleared = u" "_s;

// An amount line of a section: national amount, currency amount, code, rate, –, unit count.
TLineSumma* dtsLine(const QString& name, TGraphParent* parent, const QStringList& five, uint8_t kind) {
    // The list has no entry for the fifth slot: five[4], the unit count, goes to the sixth. An
    // index the list lacks gives an empty name.
    return new TLineSumma(name, parent, {five.value(0), five.value(1), five.value(2), five.value(3), QString(), five.value(4)},
                          6, kind);
}

TLineSumma* dtsNationalLine(const QString& name, TGraphParent* parent, const QString& field, uint8_t kind) {
    return new TLineSumma(name, parent, {field, QString(), QString(), QString(), QString(), QString()}, 6, kind);
}

// While the document loads or is created the marks arrive one by one, and a rule acting on a
// half-filled set would overwrite stored ones.
bool dtsQuiet(const TGraphParent* node) {
    const TDocumentRoot* doc = node->GetDocument();
    return doc && (doc->GetState() == dsLoading || doc->GetState() == dsCreating);
}

// Set for the life of the object: the partners a rule sets tell it nothing back.
class DtsFollowing {
  public:
    // The destructor writes false, not the earlier value, so this may be made only where the flag
    // is down; both ChildChanged methods return first when it is up.
    explicit DtsFollowing(bool& flag) : flag_(flag) { flag_ = true; }
    ~DtsFollowing() { flag_ = false; }
    DtsFollowing(const DtsFollowing&) = delete;
    DtsFollowing& operator=(const DtsFollowing&) = delete;

  private:
    bool& flag_;
};

// The two forms own different lines: one this section lacks is skipped, one only the source lacks
// is emptied so that no old amount stays.
void dtsAssignLine(TLineSumma* mine, TLineSumma* theirs) {
    if (!mine)
        return;
    if (theirs)
        mine->Assign(theirs);
    else
        mine->Clear();
}

// The lines' currency amounts at their rates, in the contract currency; 0 without a contract rate.
double dtsInContract(std::initializer_list<const TLineSumma*> lines, const TDtsGraphA* sectionA) {
    const double contract = sectionA ? DtsLineRate(sectionA->tzGR11a) : 0;
    if (contract == 0)
        return 0;
    double sum = 0;
    for (const TLineSumma* line : lines)
        sum += DtsAmount(line->SummaVal()) * DtsLineRate(line);
    return sum / contract;
}

}  // namespace

double DtsAmount(const TValue* value) {
    return value ? value->GetAsFloat() : 0;
}

double DtsLineRate(const TLineSumma* line) {
    return line && line->Valuta() ? GetKursValue(line->Valuta()) : 0;
}

double DtsRound2(double value) {
    return RoundTo2(value);
}

// --- TBoolValue ------------------------------------------------------------------------------------------

TBoolValue::TBoolValue(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    Yes = new TValue(u"Yes"_s, this, {fieldNames.value(0)});
    No = new TValue(u"No"_s, this, {fieldNames.value(1)});
    following_ = true;
    Yes->Locked = No->Locked = true;
    Yes->SetText(kCleared);
    No->SetText(kMarked);
    Yes->Locked = No->Locked = false;
    following_ = false;
}

bool TBoolValue::IsYes() const {
    return Yes->GetText() == kMarked;
}

// Normally only Yes is written and ChildChanged sets No to match. In the quiet states ChildChanged
// returns at once, so No is set here.
void TBoolValue::SetYes(bool on) {
    Yes->SetText(on ? kMarked : kCleared);
    if (dtsQuiet(this))
        No->SetText(on ? kCleared : kMarked);
}

void TBoolValue::ChildChanged(TGraphParent* changed) {
    if (following_ || dtsQuiet(this))
        return;
    const DtsFollowing following(following_);
    // When changed is neither box the modified marks decide, and Yes wins if both carry one.
    // Clearing is followed like setting: blanking Yes puts X into No.
    const bool yesChanged = changed == Yes || (changed != No && Yes->Modified());
    if (yesChanged)
        No->SetText(Yes->GetText() == kMarked ? kCleared : kMarked);
    else if (changed == No || No->Modified())
        Yes->SetText(No->GetText() == kMarked ? kCleared : kMarked);
    Yes->TakeModified();
    No->TakeModified();
}

void TBoolValue::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TBoolValue*>(source);
    if (!other || other == this)
        return;
    following_ = true;
    Yes->SetText(other->Yes->GetText());
    // No is derived from the source's Yes instead of copied, so a source with both boxes blank
    // gives No here.
    No->SetText(other->IsYes() ? kCleared : kMarked);
    following_ = false;
}

// --- TCheckLines ----------------------------------------------------------------------------------------------

TCheckLines::TCheckLines(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TStrLines(name, parent, fieldNames) {}

int TCheckLines::MarkedLine() const {
    for (int i = 0; i < LineCount(); ++i)
        if (GetLineText(i).trimmed() == kMarked)
            return i;
    return -1;
}

void TCheckLines::ChildChanged(TGraphParent* changed) {
    if (following_ || dtsQuiet(this) || LineCount() == 0)
        return;
    const DtsFollowing following(following_);
    int line = -1;
    // TakeModified stands first in the condition so that it runs for every line, the changed one
    // included; of several candidates the last wins.
    for (int i = 0; i < LineCount(); ++i)
        if (Line(i)->TakeModified() || Line(i) == changed)
            line = i;
    if (line >= 0 && GetLineText(line).trimmed() == kMarked)
        for (int i = 0; i < LineCount(); ++i)
            if (i != line)
                SetLineText(i, QString());
    // When the marked line was cleared, the mark moves to the next line, and from the last back to
    // the first. Of five lines, clearing index 1 marks 2 and clearing 4 marks 0.
    if (MarkedLine() < 0)
        SetLineText(line < 0 || line == LineCount() - 1 ? 0 : line + 1, kMarked);
    for (int i = 0; i < LineCount(); ++i)
        Line(i)->TakeModified();
}

// --- TDtsBottom --------------------------------------------------------------------------------------------------

TDtsBottom::TDtsBottom(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    for (int i = 0; i < 4; ++i) {
        // The names come as identifier, currency amount, rate, currency code, while TLineSumma
        // wants the code before the rate, hence index 3 before 2. The national amount gets no
        // field.
        const QStringList row = fieldNames.mid(i * 4, 4);  // FSG<row>1, 2, 4, 5
        graphs_.at(size_t(i)) = new TValue(u"Graphs[%1]"_s.arg(i + 1), this, {row.value(0)});
        values_.at(size_t(i)) = new TLineSumma(u"Values[%1]"_s.arg(i + 1), this,
                                               {QString(), row.value(1), row.value(3), row.value(2), QString(), QString()},
                                               6, lkAmount);
    }
}

bool TDtsBottom::RowEmpty(int row) const {
    return Graphs(row)->GetText().trimmed().isEmpty();
}

void TDtsBottom::clearRow(int row) {
    Graphs(row)->Clear();
    Values(row)->Clear();
}

void TDtsBottom::AddConversion(const QString& box, TLineSumma* line) {
    int row = 0;
    // The whole table is searched for the box before an empty row is claimed, so a box already
    // listed keeps its row even when an earlier one is free.
    for (int r = 1; r <= 4 && row == 0; ++r)
        if (Graphs(r)->GetText().trimmed().compare(box.trimmed(), Qt::CaseInsensitive) == 0)
            row = r;
    for (int r = 1; r <= 4 && row == 0; ++r)
        if (RowEmpty(r)) {
            row = r;
            Graphs(r)->SetText(box.trimmed());
        }
    if (row == 0 || !line)
        return;
    if (DtsAmount(line->SummaRub()) != 0) {
        Values(row)->Assign(line);
        return;
    }
    clearRow(row);
    Compact();
}

void TDtsBottom::Compact() {
    for (int pass = 1; pass <= 4; ++pass)
        for (int j = pass + 1; j <= 4; ++j)
            if (RowEmpty(j - 1) && !RowEmpty(j)) {
                // The source row is emptied after the move and becomes the gap for the next j:
                // with only row 2 empty, row 3 goes to 2 and then row 4 to 3.
                Graphs(j - 1)->SetText(Graphs(j)->GetText());
                Values(j - 1)->Assign(Values(j));
                clearRow(j);
            }
}

// --- section A -----------------------------------------------------------------------------------------------------------

TDtsGraphA::TDtsGraphA(const QString& name, TGraphParent* parent, int docKind)
    : TGraphParent(name, parent), DocKind(docKind) {
    tzGR11a = dtsLine(u"tzGR11a"_s, this, {u"FS11AB"_s, u"FS11AA"_s, u"1FS11AC_"_s, u"1FS11AC"_s, u"1FS11AKK"_s}, lkAmount);
    tzGR11b = dtsLine(u"tzGR11b"_s, this, {u"FS11B"_s, u"FS11BS"_s, u"FS11BKV"_s, u"FS11BK"_s, u"FS11BKK"_s}, lkAmount);
    if (docKind == 21)
        TotalRub = dtsNationalLine(u"TotalRub"_s, this, u"FS12"_s, lkTotal);
    else
        tzGR11v = dtsNationalLine(u"tzGR11v"_s, this, u"FS11C"_s, lkTotal);
}

void TDtsGraphA::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TDtsGraphA*>(source);
    if (!other || other == this)
        return;
    tzGR11a->Assign(other->tzGR11a);
    tzGR11b->Assign(other->tzGR11b);
    dtsAssignLine(tzGR11v, other->tzGR11v);
    dtsAssignLine(TotalRub, other->TotalRub);
}

void TDtsGraphA::RecalcTotal() {
    if (!TotalRub)
        return;
    // Rounding comes before adding, so the total agrees with the two amounts at two places: 10.004
    // and 10.004 give 20.00, not 20.01.
    TotalRub->SummaRub()->SetAsFloat(DtsRound2(DtsAmount(tzGR11b->SummaRub())) + DtsRound2(DtsAmount(tzGR11a->SummaRub())));
    const double contract = DtsLineRate(tzGR11a);
    // 11a goes in as it is, 11b crosses over the national currency. With 11a 1000 at 90 and 11b
    // 500 at 45: 500 * 45 / 90 + 1000 = 1250.
    const double inContract = contract == 0 ? 0
                                            : DtsAmount(tzGR11b->SummaVal()) * DtsLineRate(tzGR11b) / contract +
                                                  DtsAmount(tzGR11a->SummaVal());
    TotalRub->SummaVal()->SetAsFloat(inContract);
}

// --- section B of form 1 --------------------------------------------------------------------------------------------------

TDtsGraphB::TDtsGraphB(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    static const char* const kNames[11] = {"tzGR13a", "tzGR13b",  "tzGR14a",   "tzGR14b",   "tzGR14v",  "tzGR14g",
                                           "tzGR15",  "tzGR16",   "tzGR17a_B", "tzGR17b_B", "tzGR17v_B"};
    const auto line = [&](int i) {
        // Five names a line take indexes 0 to 54, so 17b (i = 9) has 45 to 49; 55 is the total, 56
        // and 57 are the two text boxes.
        Lines.at(size_t(i)) = dtsLine(QString::fromLatin1(kNames[i]), this, fieldNames.mid(i * 5, 5), lkAmount);
    };
    for (int i = 0; i < 8; ++i)
        line(i);
    tzGR17Sum_B = new TValue(u"tzGR17Sum_B"_s, this, {u"FS17SUM"_s});
    tzGR17_B = new TValue(u"tzGR17_B"_s, this, {fieldNames.value(56)});
    for (int i = 8; i < 11; ++i)
        line(i);
    tzGR17vDone_B = new TValue(u"tzGR17vDone_B"_s, this, {fieldNames.value(57)});
    TotalRub = dtsNationalLine(u"TotalRub"_s, this, fieldNames.value(55), lkTotal);
}

void TDtsGraphB::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TDtsGraphB*>(source);
    if (!other || other == this)
        return;
    for (size_t i = 0; i < Lines.size(); ++i)
        Lines.at(i)->Assign(other->Lines.at(i));
    tzGR17Sum_B->SetText(other->tzGR17Sum_B->GetText());
    tzGR17_B->SetText(other->tzGR17_B->GetText());
    tzGR17vDone_B->SetText(other->tzGR17vDone_B->GetText());
    TotalRub->Assign(other->TotalRub);
}

void TDtsGraphB::RecalcTotal() {
    // 17a, 17b and 17v are rounded singly so that box 17's sum agrees with them; 13a to 16 enter
    // the national total as they stand.
    const double sum17 = DtsRound2(DtsAmount(tzGR17a_B()->SummaRub())) + DtsRound2(DtsAmount(tzGR17b_B()->SummaRub())) +
                         DtsRound2(DtsAmount(tzGR17v_B()->SummaRub()));
    tzGR17Sum_B->SetAsFloat(sum17);
    double national = sum17;
    for (int i = 0; i < 8; ++i)
        national += DtsAmount(Lines.at(size_t(i))->SummaRub());
    TotalRub->SummaRub()->SetAsFloat(national);
    // Built from the lines' own currency amounts and not from the national total, so the rounding
    // above does not carry into it.
    TotalRub->SummaVal()->SetAsFloat(dtsInContract({Lines[0], Lines[1], Lines[2], Lines[3], Lines[4], Lines[5],
                                                    Lines[6], Lines[7], Lines[8], Lines[9], Lines[10]},
                                                   SectionA));
}

// --- section V of form 1 ------------------------------------------------------------------------------------------------------

TDtsGraphV::TDtsGraphV(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    tzGR19 = dtsLine(u"tzGR19"_s, this, fieldNames.mid(0, 5), lkAmount);
    tzGR20 = dtsLine(u"tzGR20"_s, this, fieldNames.mid(5, 5), lkAmount);
    tzGR20Place = new TValue(u"tzGR20Place"_s, this, {fieldNames.value(16)});
    tzGR21 = dtsLine(u"tzGR21"_s, this, fieldNames.mid(10, 5), lkAmount);
    TotalRub = dtsNationalLine(u"TotalRub"_s, this, fieldNames.value(15), lkTotal);
}

void TDtsGraphV::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TDtsGraphV*>(source);
    if (!other || other == this)
        return;
    tzGR19->Assign(other->tzGR19);
    tzGR20->Assign(other->tzGR20);
    tzGR20Place->SetText(other->tzGR20Place->GetText());
    tzGR21->Assign(other->tzGR21);
    TotalRub->Assign(other->TotalRub);
}

void TDtsGraphV::RecalcTotal() {
    TotalRub->SummaRub()->SetAsFloat(DtsRound2(DtsAmount(tzGR19->SummaRub())) + DtsRound2(DtsAmount(tzGR20->SummaRub())) +
                                     DtsRound2(DtsAmount(tzGR21->SummaRub())));
    TotalRub->SummaVal()->SetAsFloat(dtsInContract({tzGR19, tzGR20, tzGR21}, SectionA));
}

// --- the form 2 sections ----------------------------------------------------------------------------------------------------------

TDts2Lines::TDts2Lines(const QString& name, TGraphParent* parent, const QStringList& fieldNames, int first)
    : TGraphParent(name, parent), first_(first) {
    // The position in the list fixes the box number: with first 12, the third name becomes tzGR14.
    for (int i = 0; i < fieldNames.size(); ++i)
        lines_.push_back(dtsNationalLine(u"tzGR%1"_s.arg(first + i), this, fieldNames.at(i), lkAmount));
}

TLineSumma* TDts2Lines::Box(int number) const {
    const int i = number - first_;
    return i >= 0 && i < Count() ? lines_.at(size_t(i)) : nullptr;
}

void TDts2Lines::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TDts2Lines*>(source);
    if (!other || other == this)
        return;
    // Lines are matched by box number, not by position: a source starting at another box fills
    // just the numbers both have, and the rest are cleared.
    for (int i = 0; i < Count(); ++i)
        dtsAssignLine(lines_.at(size_t(i)), other->Box(first_ + i));
}
