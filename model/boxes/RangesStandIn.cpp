/*
 * Holds the candidate rates and measures of a goods item and which of them is chosen. A refresh
 * remembers the choices, empties the lists, lets the shared filler build new ones and then finds
 * the choices again. Loading and copying instead leave a single entry in each list they fill,
 * already chosen. Storing and the box 36 letters read just the chosen entries, so they work the
 * same way whichever route filled the lists.
 */
#include "model/boxes/RangesStandIn.h"

#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/GraphParent.h"
#include "platform/xbase/Sx.h"

#include <algorithm>

namespace {

// One filler serves all instances; being a local static, it is constructed at first use and so is
// ready whenever it is set.
TRangesStandIn::TFiller& filler() {
    static TRangesStandIn::TFiller f;
    return f;
}

// The sign is tested first, because -1 cast to size_t would become a huge number.
bool validIndex(int index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

// Null stands for both an empty list and an index outside it, so callers need a single test.
const TBaseItem* chosenOf(const TRateList& list) {
    return validIndex(list.Chosen, list.Items.size()) ? list.Items[size_t(list.Chosen)].get() : nullptr;
}

const TPermissionItem* chosenOf(const TMeasureList& list) {
    return validIndex(list.Chosen, list.Items.size()) ? list.Items[size_t(list.Chosen)].get() : nullptr;
}

// A new item of the tab with the stored flag cut from the text.
std::unique_ptr<TPermissionItem> measureFromText(int tab, QString& text) {
    // The text is taken by reference: the item removes its own portion, and the remainder is left
    // for the next tab.
    std::unique_ptr<TPermissionItem> item = NewPermissionItem(tab);
    item->FromText(text);
    return item;
}

QString readField(int16_t workArea, const QString& field) {
    TFieldDescription desc;
    return ReadArchiveField(workArea, 0, field, desc, 0, QString()).trimmed();
}

// Tables of other kinds lack the choice fields: those are passed over.
void writeField(int16_t workArea, const QString& field, const QString& text) {
    bool present = false;
    {
        // The field lookup works on the selected area, so the selection is confined to this block;
        // the write below is given the area number itself.
        TAreaSelection selection(workArea);
        present = sx_FieldNum(field.toStdString()) != 0;
    }
    if (present)
        WriteArchiveField(workArea, field, text, false);
}

}  // namespace

TRangesStandIn::TRangesStandIn(TGraphParent* owner) : owner_(owner) {}

TRangesStandIn::~TRangesStandIn() = default;

void TRangesStandIn::SetFiller(TFiller f) {
    filler() = std::move(f);
}

// Kinds 0 and 1, and numbers out of range, give an empty name, which is why the loops that load,
// store and copy start at 2.
QString TRangesStandIn::StoredFieldOf(int kind) {
    static const char* const fields[RatesKindCount] = {"",        "",        "FV47K3", "FV47K7", "FV47K8",
                                                       "FV47K_1", "FV47K_2", "FV47K4", "FV47K5", "FV47K_3",
                                                       "FV47K_4", "FV47K_5", "FV47K_6"};
    return kind >= 0 && kind < RatesKindCount ? QString::fromLatin1(fields[kind]) : QString();
}

void TRangesStandIn::clearAll() {
    for (TRateList& l : rates_)
        l = TRateList();
    for (TMeasureList& m : measures_)
        m = TMeasureList();
}

// The returned item belongs to its list and is gone after the next refresh, load or copy.
TBaseItem* TRangesStandIn::CurrentItem(int kind) const {
    if (kind < 0 || kind >= RatesKindCount)
        return nullptr;
    return const_cast<TBaseItem*>(chosenOf(rates_[size_t(kind)]));
}

bool TRangesStandIn::HasNoRates() const {
    return std::all_of(rates_.begin(), rates_.end(), [](const TRateList& l) { return l.Items.empty(); });
}

TDocumentRoot* TRangesStandIn::OwnerDocument() const {
    return owner_ ? owner_->GetDocument() : nullptr;
}

// A user's choice survives the refresh: the chosen entry is matched again by its whole text, then by its
// main rate and sign; a list without a match takes its first entry.
void TRangesStandIn::refill(const TRangesQuery& query) {
    // Copies of the values, not pointers, because clearAll destroys the items before the new lists
    // are compared with them.
    struct TKept {
        QString text;
        double rate = 0;
        QString sign;
    };
    std::array<TKept, RatesKindCount> keptRates;
    struct TKeptMeasure {
        // Tells a remembered measure from a tab that had none, whose description would be just as
        // empty.
        bool kept = false;
        QString description;
        bool required = false;
    };
    std::array<TKeptMeasure, MeasureTabCount> keptMeasures;
    for (int k = 0; k < RatesKindCount; ++k)
        if (const TBaseItem* item = chosenOf(rates_[size_t(k)]))
            keptRates[size_t(k)] = {item->ToText(), item->Rate, item->RateSign.Code};
    for (int t = 0; t < MeasureTabCount; ++t)
        if (const TPermissionItem* item = chosenOf(measures_[size_t(t)]))
            keptMeasures[size_t(t)] = {true, item->Description, item->Required};
    // The filler must find empty lists, and the remembered choices are already taken. The lists no
    // longer come from the archive record, so the stored mark goes too.
    clearAll();
    choicesStored_ = false;
    if (filler())
        filler()(*this, query);

    for (int k = 0; k < RatesKindCount; ++k) {
        TRateList& l = rates_[size_t(k)];
        if (l.Items.empty())
            continue;
        const TKept& kept = keptRates[size_t(k)];
        int found = -1;
        for (size_t i = 0; i < l.Items.size() && found < 0; ++i)
            if (l.Items[i]->ToText() == kept.text)
                found = int(i);
        // Second attempt, for a record whose text changed while its rate and sign stayed the same.
        // It is skipped when nothing was remembered, as a default rate of 0 could otherwise match
        // a zero-rated entry.
        for (size_t i = 0; i < l.Items.size() && found < 0 && !kept.text.isEmpty(); ++i)
            if (l.Items[i]->Rate == kept.rate && l.Items[i]->RateSign.Code == kept.sign)
                found = int(i);
        // A match overrides the filler's own choice, and without one a valid choice of the filler
        // stands. With three entries and the filler's choice at 2, a match at 1 gives 1 and no
        // match leaves 2; with the choice at -1 and no match the result is 0.
        if (!validIndex(l.Chosen, l.Items.size()) || found >= 0)
            l.Chosen = std::max(found, 0);
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        TMeasureList& m = measures_[size_t(t)];
        if (m.Items.empty())
            continue;
        const TKeptMeasure& kept = keptMeasures[size_t(t)];
        int found = -1;
        // Measures have one attempt: description and required flag must both be equal.
        for (size_t i = 0; i < m.Items.size() && found < 0 && kept.kept; ++i)
            if (m.Items[i]->Description == kept.description && m.Items[i]->Required == kept.required)
                found = int(i);
        if (!validIndex(m.Chosen, m.Items.size()) || found >= 0)
            m.Chosen = std::max(found, 0);
    }
}

void TRangesStandIn::Refresh(const QString& code, const QString& country34, const QString& country15,
                      const QString& country11, bool import, int mode) {
    refill({code, QString(), country34, country15, country11, import, mode});
}

void TRangesStandIn::RefreshWithAddCodes(const QString& code, const QString& addCode, const QString& country34,
                                  const QString& country15, const QString& country11, bool import, int mode) {
    refill({code, addCode, country34, country15, country11, import, mode});
}

void TRangesStandIn::LoadChosenRates(int16_t workArea) {
    if (workArea == 0)
        return;
    // Past the zero-area check the old lists are dropped even if the record turns out to hold no
    // choices.
    clearAll();
    bool any = false;
    for (int k = 2; k < RatesKindCount; ++k) {
        const QString text = readField(workArea, StoredFieldOf(k));
        TRateList& l = rates_[size_t(k)];
        l.Stored = !text.isEmpty();
        any = any || l.Stored;
        // An item is added even for an empty field, so kinds 2 to 12 each end up with one chosen
        // entry; Stored tells whether it had any text.
        std::unique_ptr<TBaseItem> item = NewRateItem(k);
        item->FromText(text);
        l.Items.push_back(std::move(item));
        l.Chosen = 0;
    }
    const QString measures = readField(workArea, MeasuresField());
    any = any || !measures.isEmpty();
    // All tabs share one field. Each call below cuts its part from the front, so the tabs must be
    // read in the order in which they were stored.
    QString rest = measures;
    for (int t = 0; t < MeasureTabCount; ++t) {
        measures_[size_t(t)].Items.push_back(measureFromText(t, rest));
        measures_[size_t(t)].Chosen = 0;
    }
    // Raised when at least one field had text; a record without any leaves the mark as it was.
    if (any)
        choicesStored_ = true;
}

void TRangesStandIn::StoreChosenRates(int16_t workArea) const {
    if (workArea == 0)
        return;
    for (int k = 2; k < RatesKindCount; ++k) {
        const TRateList& l = rates_[size_t(k)];
        // A kind without candidates keeps what the record already holds, while a filled list
        // without a choice clears the field.
        if (l.Items.empty())
            continue;
        const TBaseItem* item = chosenOf(l);
        writeField(workArea, StoredFieldOf(k), item ? item->ToText() : QString());
    }
    QString text;
    for (const TMeasureList& m : measures_) {
        if (const TPermissionItem* item = chosenOf(m))
            item->AppendText(text);
        else
            text += u'|';
    }
    writeField(workArea, MeasuresField(), text);
}

void TRangesStandIn::CopyFrom(const TRangesStandIn& other) {
    clearAll();
    for (int k = 2; k < RatesKindCount; ++k) {
        // The new item stays at its defaults when the other side has no choice for this kind.
        std::unique_ptr<TBaseItem> item = NewRateItem(k);
        if (const TBaseItem* source = chosenOf(other.rates_[size_t(k)]))
            item->Assign(*source);
        rates_[size_t(k)].Items.push_back(std::move(item));
        rates_[size_t(k)].Chosen = 0;
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        // Measures are copied through their stored text, the same form that saving and loading
        // use.
        QString text;
        if (const TPermissionItem* source = chosenOf(other.measures_[size_t(t)]))
            source->AppendText(text);
        measures_[size_t(t)].Items.push_back(measureFromText(t, text));
        measures_[size_t(t)].Chosen = 0;
    }
    choicesStored_ = true;
}

void TRangesStandIn::RequiredPreferences(std::array<QChar, RatesKindCount>& letters) const {
    const QChar none = u'О';
    for (int k = 0; k < RatesKindCount; ++k) {
        const TRateList& l = rates_[size_t(k)];
        const TBaseItem* chosen = chosenOf(l);
        const QString pref = chosen ? chosen->PreferenceCode.trimmed() : QString();
        // A preference letter in the chosen record itself wins; the two rules below apply just
        // where it gives none.
        QChar letter = pref.isEmpty() ? none : pref[0];
        if (chosen && letter == none && (k == rkDuty || k == rkExcise)) {
            // A higher rate of the same kind in the list means the chosen one is a reduced rate.
            for (const auto& item : l.Items)
                if (item->Rate > chosen->Rate && item->RateSign.Code == chosen->RateSign.Code)
                    letter = u'С';
        }
        if (chosen && letter == none && k == rkVat && chosen->Rate == 10)
            letter = u'З';
        letters[size_t(k)] = letter;
    }
}
