/*
 * Holds one waybill section as a set of values, moves it to and from a single table record and
 * computes its totals. The boxes are made through value() and picker(), which enter them in
 * values_; copying, binding, searching, loading, saving and the test for emptiness all walk that
 * list. State is raised while the section is built, bound, loaded or computed and put back
 * afterwards. Sums run from the columns into 74 to 77 and from the additional charges into 78, and
 * from there on into 82 to 85.
 */
#include "model/accompanying/BackRasdel.h"

#include "core/data/EngineText.h"
#include "model/accompanying/RailwayBooks.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/RecordLock.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A value counts as empty when blank or a number that is zero: the totals write 0 into a section that
// has nothing to sum, and such a section keeps no record.
bool emptyValue(const TValue* value) {
    const QString text = value->GetText().trimmed();
    if (text.isEmpty())
        return true;
    bool number = false;
    const double x = QString(text).replace(u',', u'.').toDouble(&number);
    return number && x == 0;
}

// A state byte held for a scope and put back at its end, also after an error.
class StateScope {
  public:
    // The old state is taken in the initialiser list, before the body overwrites it, so a scope
    // opened inside another goes back to the outer state and not to idle.
    StateScope(uint8_t& state, uint8_t during) : state_(state), before_(state) { state_ = during; }
    ~StateScope() { state_ = before_; }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

  private:
    uint8_t& state_;
    uint8_t before_;
};

}  // namespace

TBackRasdel::TBackRasdel(uint8_t number, TGraphParent* parent)
    : TGraphParent(u"BackSections[%1]"_s.arg(number), 7, parent), number_(number) {
    State = rsBuilding;
    // Made directly and not through value(), which keeps it out of values_: Assign then never
    // copies another section's number, and the number alone does not make a section count as
    // filled.
    Part = new TValue(u"Part"_s, this, {u"PART"_s});
    Part->SetTextQuietly(QString::number(number));
    StFrom = value(u"StFrom"_s, u"StFrom"_s);
    StTo = value(u"StTo"_s, u"StTo"_s);
    for (int box = 0; box < 4; ++box)
        for (int c = 0; c < 3; ++c)
            Gr60to63[size_t(box)][size_t(c)] =
                value(u"Gr%1_%2"_s.arg(60 + box).arg(c + 1), u"G%1_%2"_s.arg(60 + box).arg(c + 1));
    Gr64_1 = picker(u"Gr64_1"_s, u"G64_1"_s);
    Gr64_2 = picker(u"Gr64_2"_s, u"G64_2"_s);
    Gr65_1 = picker(u"Gr65_1"_s, u"G65_1"_s);
    Gr65_2 = picker(u"Gr65_2"_s, u"G65_2"_s);
    for (TSpravValue* road : {Gr64_1, Gr65_1})
        SetupRoadPicker(road, kRoadsCaption);
    for (TSpravValue* station : {Gr64_2, Gr65_2}) {
        station->TableFile = kStationsTable;
        station->WindowTitle = u"Справочник железнодорожных станций"_s;
    }
    Gr64_1->Code()->OnChange = [this](TValue*) { RoadChanged(64); };
    Gr65_1->Code()->OnChange = [this](TValue*) { RoadChanged(65); };
    Gr66 = value(u"Gr66"_s, u"G66"_s);
    Gr67 = value(u"Gr67"_s, u"G67"_s);
    for (int box = 0; box < 4; ++box)
        Gr74to77[size_t(box)] = value(u"Gr%1"_s.arg(74 + box), u"G%1"_s.arg(74 + box));
    // The first index counts boxes from 74, the second columns from 1: [1][2] is Gr75_3 on field
    // G75_3. UnusedValues and compute rely on this numbering.
    for (int box = 0; box < 4; ++box)
        for (int c = 0; c < 3; ++c)
            Gr74to77Columns[size_t(box)][size_t(c)] =
                value(u"Gr%1_%2"_s.arg(74 + box).arg(c + 1), u"G%1_%2"_s.arg(74 + box).arg(c + 1));
    Gr78 = value(u"Gr78"_s, u"G78"_s);
    for (int box = 0; box < 3; ++box)
        Gr79to81[size_t(box)] = value(u"Gr%1"_s.arg(79 + box), u"G%1"_s.arg(79 + box));
    for (int box = 0; box < 4; ++box)
        Gr82to85[size_t(box)] = value(u"Gr%1"_s.arg(82 + box), u"G%1"_s.arg(82 + box));
    for (int i = 0; i < 5; ++i)
        SBCodes[size_t(i)] = value(u"SBCodes[%1]"_s.arg(i + 1), u"SBCODE%1"_s.arg(i + 1));
    for (int i = 0; i < 5; ++i)
        SBSumms[size_t(i)] = value(u"SBSumms[%1]"_s.arg(i + 1), u"SBSUM%1"_s.arg(i + 1));

    // Only the computed boxes get the action; 79 to 81 are left out because they are typed in and
    // merely added to a total.
    std::vector<TValue*> actions(Gr74to77.begin(), Gr74to77.end());
    actions.push_back(Gr78);
    actions.insert(actions.end(), Gr82to85.begin(), Gr82to85.end());
    for (TValue* total : actions)
        total->OnPicker = [this](TValue* v) { CalcTotal(v); };
    disableUnused();
    State = rsIdle;
}

// The order of creation is the order of values_, on which both Assign and FindValue depend.
TValue* TBackRasdel::value(const QString& name, const QString& field) {
    auto* made = new TValue(name, this, {field});
    values_.push_back(made);
    return made;
}

TSpravValue* TBackRasdel::picker(const QString& name, const QString& field) {
    auto* made = new TSpravValue(name, this, {field}, false, false);
    values_.push_back(made);
    return made;
}

QString TBackRasdel::Key(int archNumber) const {
    return ArchKey(archNumber) + u"%1"_s.arg(number_, 2, 10, QChar(u'0'));
}

// Index 1 is box 75 and index 3 is box 77. Section 54 gives up only the columns of 77 and section
// 59 only those of 75; the sections between give up both, and the third and fifth additional
// charges as well.
std::vector<TValue*> TBackRasdel::UnusedValues() const {
    const auto& columns75 = Gr74to77Columns[1];
    const auto& columns77 = Gr74to77Columns[3];
    if (number_ == 54)
        return {columns77.begin(), columns77.end()};
    if (number_ == 59)
        return {columns75.begin(), columns75.end()};
    std::vector<TValue*> unused(columns75.begin(), columns75.end());
    unused.insert(unused.end(), columns77.begin(), columns77.end());
    unused.insert(unused.end(), {SBCodes[2], SBSumms[2], SBCodes[4], SBSumms[4]});
    return unused;
}

void TBackRasdel::disableUnused() {
    for (TValue* v : UnusedValues())
        v->SetState(fsReadOnly);
}

void TBackRasdel::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TBackRasdel*>(source);
    if (!other || other == this)
        return;
    // Both lists were filled by the same constructor, so the same index means the same box in
    // either section.
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i]->Assign(other->values_[i]);
}

void TBackRasdel::BindControls(QObject* form) {
    if (!Shown)
        return;
    const StateScope binding(State, rsBinding);
    for (TGraphParent* v : values_)
        v->BindControls(form);
}

TGraphMain* TBackRasdel::FindValue(const QString& key, int kind) {
    return FindValueAmong(values_, key, kind);
}

bool TBackRasdel::IsEmpty() const {
    // What is not a TSpravValue here must be a TValue, since value() and picker() alone fill the
    // list; the static_cast below rests on that. Unused boxes are tested too, so a figure left in
    // one keeps the section from being empty.
    for (TGraphParent* node : values_) {
        if (auto* ref = dynamic_cast<TSpravValue*>(node)) {
            if (!ref->IsEmpty())
                return false;
        } else if (!emptyValue(static_cast<TValue*>(node))) {
            return false;
        }
    }
    return true;
}

void TBackRasdel::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    const TAreaSelection selection;
    const StateScope loading(State, rsBusy);
    const auto* document = dynamic_cast<const TArcDocument*>(GetDocument());
    // A section outside a TArcDocument gets number 0 and is treated like a waybill without a
    // number.
    const int number = document ? document->KeyValue()->GetAsInteger() : 0;
    // Without a table or a number nothing is read and the values stay (area 0 reads the field
    // descriptions only); a waybill's table without the section's record empties it.
    bool found = false;
    bool missing = false;
    if (workArea != 0 && number != 0) {
        sx_Select(workArea);
        // An emptied section keeps its record marked deleted, with the values it had.
        found = sx_Seek(ToEngineText(Key(number))) && !sx_Deleted();
        missing = !found;
    }
    const int16_t area = found ? workArea : int16_t(0);
    for (TGraphParent* node : values_) {
        auto* ref = dynamic_cast<TSpravValue*>(node);
        // Clearing has to come before the load: with area 0 the load brings no values, so those of
        // the waybill shown before would remain.
        if (missing) {
            if (ref)
                ref->ClearValues();
            else
                static_cast<TValue*>(node)->Clear();
        }
        if (ref)
            ref->LoadValues(area, descWorkArea, mode);
        else
            node->LoadFromArchive(area, descWorkArea, mode);
    }
    // Repeated here so that the unused boxes end read-only whatever state the load left them in.
    disableUnused();
}

void TBackRasdel::SaveToArchive(int16_t workArea) {
    // Reset first, so that a refused lock in an earlier save does not linger. It also stays true
    // when there is nothing to write.
    saveComplete_ = true;
    const auto* document = dynamic_cast<const TArcDocument*>(GetDocument());
    const int number = document ? document->KeyValue()->GetAsInteger() : 0;
    if (workArea == 0 || number == 0)
        return;
    const TAreaSelection selection(workArea);
    // The section's record is taken again when it was emptied before.
    const DeletedVisible deletedShown;
    const bool empty = IsEmpty();
    // Deleted records are visible to this seek, so a section emptied and filled again reuses its
    // record and no second one with the same key is appended.
    if (sx_Seek(ToEngineText(Key(number)))) {
        if (!LockRecordWithRetry(sx_RecNo())) {
            saveComplete_ = false;
            return;
        }
        if (!empty && sx_Deleted())
            sx_Recall();
    } else {
        if (empty)
            return;
        sx_AppendBlank();
    }
    if (empty) {
        if (!sx_Deleted())
            sx_Delete();
    } else {
        // The same two parts from which Key() builds the sought key; an appended record is blank
        // and carries neither until now.
        WriteArchiveField(workArea, u"FNOM_P"_s, ArchKey(number), false);
        Part->SaveToArchive(workArea);
        for (TGraphParent* node : values_) {
            if (auto* ref = dynamic_cast<TSpravValue*>(node))
                ref->SaveValues(workArea);
            else
                node->SaveToArchive(workArea);
        }
    }
    // Reached after a deletion and after a write alike; the returns above leave before any record
    // was changed.
    sx_Commit();
}

void TBackRasdel::RoadChanged(int box) {
    // Changes that come while the document is busy leave the filter alone. The document's state is
    // asked here, not the section's own State.
    const TDocumentRoot* document = GetDocument();
    if (document && !document->IsIdle())
        return;
    TSpravValue* road = box == 64 ? Gr64_1 : box == 65 ? Gr65_1 : nullptr;
    TSpravValue* station = box == 64 ? Gr64_2 : box == 65 ? Gr65_2 : nullptr;
    if (road && station)
        SetStationFilter(station, road->Code()->GetText(), true);
}

void TBackRasdel::show(TValue* value) {
    if (QObject* form = GetForm())
        value->BindControls(form);
}

void TBackRasdel::CalcTotal(TValue* value) {
    // The chain of totals goes on through compute and not through this method, so one scope spans
    // it all and the state is put back after the last total.
    const StateScope computing(State, rsBusy);
    compute(value);
}

void TBackRasdel::compute(TValue* value) {
    const auto sum = [](const auto& values) {
        double total = 0;
        for (const TValue* v : values)
            total += v->GetAsFloat();
        return total;
    };
    // With 10, 20 and 5 in the columns of 74, box 74 becomes 35 and box 82 then follows as 35 plus
    // box 78. The chain is at most two steps long, because 82 to 85 feed nothing further. A value
    // that is no total matches no branch and stays as it is.
    for (size_t box = 0; box < 4; ++box) {
        if (value == Gr74to77[box]) {
            value->SetAsFloat(sum(Gr74to77Columns[box]));
            show(value);
            compute(Gr82to85[box]);
            return;
        }
        if (value == Gr82to85[box]) {
            // The pairs are 74 with 78, 75 with 79, 76 with 80 and 77 with 81, hence the shift by
            // one after the first. Both addends are taken as they stand; their own columns are not
            // summed again.
            const TValue* added = box == 0 ? Gr78 : Gr79to81[box - 1];
            value->SetAsFloat(Gr74to77[box]->GetAsFloat() + added->GetAsFloat());
            show(value);
            return;
        }
    }
    // Box 78 sums all five additional charges and goes into 82 alone.
    if (value == Gr78) {
        value->SetAsFloat(sum(SBSumms));
        show(value);
        compute(Gr82to85[0]);
    }
}
