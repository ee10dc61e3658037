#include "model/boxes/RangesStandIn.h"

#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/GraphParent.h"
#include "platform/xbase/Sx.h"

#include <algorithm>

namespace {

TRanges::TFiller& filler() {
    static TRanges::TFiller f;
    return f;
}

QString numberText(double v) {
    return QString::number(v, 'g', 15);
}

// A record whose parts carry no second unit, factor or gross flag keeps the first layout, four fields a
// part; the second layout starts with its tag and gives each part seven.
const QString kLayout2 = QStringLiteral("#2");
constexpr int kPartFields1 = 4;
constexpr int kPartFields2 = 7;

bool hasUnitExtras(const TRatePart& p) {
    return !p.SecondUnit.isEmpty() || p.UnitFactor != 0 || p.Gross;
}

void appendPart(QStringList& fields, const TRatePart& p, bool extras) {
    fields << numberText(p.Rate) << p.Sign << p.Currency << p.Unit;
    if (extras)
        fields << p.SecondUnit << numberText(p.UnitFactor)
               << (p.Gross ? QStringLiteral("T") : QStringLiteral("F"));
}

TRatePart takePart(const QStringList& fields, int at, bool extras) {
    TRatePart p;
    p.Rate = fields.value(at).toDouble();
    p.Sign = fields.value(at + 1);
    p.Currency = fields.value(at + 2);
    p.Unit = fields.value(at + 3);
    if (extras) {
        p.SecondUnit = fields.value(at + 4);
        p.UnitFactor = fields.value(at + 5).toDouble();
        p.Gross = fields.value(at + 6) == QStringLiteral("T");
    }
    return p;
}

bool validIndex(int index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

const TBaseItem* chosenOf(const TRateList& list) {
    return validIndex(list.Chosen, list.Items.size()) ? list.Items[size_t(list.Chosen)].get() : nullptr;
}

QString readField(int16_t workArea, const QString& field) {
    TFieldDescription desc;
    return ReadArchiveField(workArea, 0, field, desc, 0, QString()).trimmed();
}

// Tables of other kinds lack the choice fields: those are passed over.
void writeField(int16_t workArea, const QString& field, const QString& text) {
    bool present = false;
    {
        TAreaSelection selection(workArea);
        present = sx_FieldNum(field.toStdString()) != 0;
    }
    if (present)
        WriteArchiveField(workArea, field, text, false);
}

bool isNoUnit(const QString& unit) {
    const QString u = unit.trimmed();
    return u.isEmpty() || u == QStringLiteral("000");
}

}  // namespace

// Fields are kept by position, the description last, so that it may hold the separator itself.
QString TBaseItem::ToText() const {
    const bool extras = hasUnitExtras(Main) || hasUnitExtras(Limit) || hasUnitExtras(Plus);
    QStringList fields;
    if (extras)
        fields << kLayout2;
    fields << PaymentCode << Preference << QString::number(ComparisonMode)
           << (HasPlus ? QStringLiteral("T") : QStringLiteral("F"))
           << (UserRate ? QStringLiteral("T") : QStringLiteral("F"));
    for (const TRatePart* part : {&Main, &Limit, &Plus})
        appendPart(fields, *part, extras);
    fields << Description;
    return fields.join(u'|');
}

void TBaseItem::FromText(const QString& text) {
    *this = TBaseItem();
    if (text.trimmed().isEmpty())
        return;
    QStringList fields = text.split(u'|');
    const bool extras = fields.value(0) == kLayout2;
    if (extras)
        fields.removeFirst();
    const int partFields = extras ? kPartFields2 : kPartFields1;
    PaymentCode = fields.value(0);
    Preference = fields.value(1);
    ComparisonMode = uint8_t(fields.value(2).toInt());
    HasPlus = fields.value(3) == QStringLiteral("T");
    UserRate = fields.value(4) == QStringLiteral("T");
    Main = takePart(fields, 5, extras);
    Limit = takePart(fields, 5 + partFields, extras);
    Plus = takePart(fields, 5 + 2 * partFields, extras);
    Description = fields.mid(5 + 3 * partFields).join(u'|');
}

TRanges::TRanges(TGraphParent* owner) : owner_(owner) {}

TRanges::~TRanges() = default;

void TRanges::SetFiller(TFiller f) {
    filler() = std::move(f);
}

QString TRanges::StoredFieldOf(int kind) {
    static const char* const fields[RatesKindCount] = {"",        "",        "FV47K3", "FV47K7", "FV47K8",
                                                       "FV47K_1", "FV47K_2", "FV47K4", "FV47K5", "FV47K_3",
                                                       "FV47K_4", "FV47K_5", "FV47K_6"};
    return kind >= 0 && kind < RatesKindCount ? QString::fromLatin1(fields[kind]) : QString();
}

void TRanges::clearAll() {
    for (TRateList& l : rates_)
        l = TRateList();
    for (TMeasureList& m : measures_)
        m = TMeasureList();
}

TBaseItem* TRanges::CurrentItem(int kind) const {
    if (kind < 0 || kind >= RatesKindCount)
        return nullptr;
    return const_cast<TBaseItem*>(chosenOf(rates_[size_t(kind)]));
}

bool TRanges::HasNoRates() const {
    return std::all_of(rates_.begin(), rates_.end(), [](const TRateList& l) { return l.Items.empty(); });
}

TDocumentRoot* TRanges::OwnerDocument() const {
    return owner_ ? owner_->GetDocument() : nullptr;
}

// A user's choice survives the refresh: the chosen entry is matched again by its whole text, then by its
// main rate and sign; a list without a match takes its first entry.
void TRanges::refill(const TRangesQuery& query) {
    std::array<QString, RatesKindCount> keptRates;
    std::array<QString, MeasureTabCount> keptMeasures;
    for (int k = 0; k < RatesKindCount; ++k)
        if (const TBaseItem* item = chosenOf(rates_[size_t(k)]))
            keptRates[size_t(k)] = item->ToText();
    for (int t = 0; t < MeasureTabCount; ++t) {
        const TMeasureList& m = measures_[size_t(t)];
        if (validIndex(m.Chosen, size_t(m.Items.size())))
            keptMeasures[size_t(t)] = m.Items[m.Chosen];
    }
    clearAll();
    choicesStored_ = false;
    if (filler())
        filler()(*this, query);

    for (int k = 0; k < RatesKindCount; ++k) {
        TRateList& l = rates_[size_t(k)];
        if (l.Items.empty())
            continue;
        TBaseItem kept;
        kept.FromText(keptRates[size_t(k)]);
        int found = -1;
        for (size_t i = 0; i < l.Items.size() && found < 0; ++i)
            if (l.Items[i]->ToText() == keptRates[size_t(k)])
                found = int(i);
        for (size_t i = 0; i < l.Items.size() && found < 0 && !keptRates[size_t(k)].isEmpty(); ++i)
            if (l.Items[i]->Main.Rate == kept.Main.Rate && l.Items[i]->Main.Sign == kept.Main.Sign)
                found = int(i);
        if (!validIndex(l.Chosen, l.Items.size()) || found >= 0)
            l.Chosen = std::max(found, 0);
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        TMeasureList& m = measures_[size_t(t)];
        if (m.Items.isEmpty())
            continue;
        const int found =
            keptMeasures[size_t(t)].isEmpty() ? -1 : int(m.Items.indexOf(keptMeasures[size_t(t)]));
        if (!validIndex(m.Chosen, size_t(m.Items.size())) || found >= 0)
            m.Chosen = std::max(found, 0);
    }
}

void TRanges::Refresh(const QString& code, const QString& country34, const QString& country15,
                      const QString& country11, bool import, int mode) {
    refill({code, QString(), country34, country15, country11, import, mode});
}

void TRanges::RefreshWithAddCodes(const QString& code, const QString& addCode, const QString& country34,
                                  const QString& country15, const QString& country11, bool import, int mode) {
    refill({code, addCode, country34, country15, country11, import, mode});
}

void TRanges::LoadChosenRates(int16_t workArea) {
    if (workArea == 0)
        return;
    clearAll();
    bool any = false;
    for (int k = 2; k < RatesKindCount; ++k) {
        const QString text = readField(workArea, StoredFieldOf(k));
        TRateList& l = rates_[size_t(k)];
        l.Stored = !text.isEmpty();
        any = any || l.Stored;
        auto item = std::make_unique<TBaseItem>();
        item->FromText(text);
        l.Items.push_back(std::move(item));
        l.Chosen = 0;
    }
    const QString measures = readField(workArea, MeasuresField());
    any = any || !measures.isEmpty();
    const QStringList parts = measures.split(u'|');
    for (int t = 0; t < MeasureTabCount; ++t) {
        measures_[size_t(t)].Items << parts.value(t).trimmed();
        measures_[size_t(t)].Chosen = 0;
    }
    if (any)
        choicesStored_ = true;
}

void TRanges::StoreChosenRates(int16_t workArea) const {
    if (workArea == 0)
        return;
    for (int k = 2; k < RatesKindCount; ++k) {
        const TRateList& l = rates_[size_t(k)];
        if (l.Items.empty())
            continue;
        const TBaseItem* item = chosenOf(l);
        writeField(workArea, StoredFieldOf(k), item ? item->ToText() : QString());
    }
    QString text;
    for (const TMeasureList& m : measures_) {
        if (validIndex(m.Chosen, size_t(m.Items.size())))
            text += m.Items[m.Chosen];
        text += u'|';
    }
    writeField(workArea, MeasuresField(), text);
}

void TRanges::CopyFrom(const TRanges& other) {
    clearAll();
    for (int k = 2; k < RatesKindCount; ++k) {
        auto item = std::make_unique<TBaseItem>();
        if (const TBaseItem* source = chosenOf(other.rates_[size_t(k)]))
            *item = *source;
        rates_[size_t(k)].Items.push_back(std::move(item));
        rates_[size_t(k)].Chosen = 0;
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        const TMeasureList& source = other.measures_[size_t(t)];
        measures_[size_t(t)].Items << (validIndex(source.Chosen, size_t(source.Items.size()))
                                           ? source.Items[source.Chosen]
                                           : QString());
        measures_[size_t(t)].Chosen = 0;
    }
    choicesStored_ = true;
}

void TRanges::RequiredPreferences(std::array<QChar, RatesKindCount>& letters) const {
    const QChar none = u'О';
    for (int k = 0; k < RatesKindCount; ++k) {
        const TRateList& l = rates_[size_t(k)];
        const TBaseItem* chosen = chosenOf(l);
        const QString pref = chosen ? chosen->Preference.trimmed() : QString();
        QChar letter = pref.isEmpty() ? none : pref[0];
        if (chosen && letter == none && (k == rkDuty || k == rkExcise)) {
            // A higher rate of the same kind in the list means the chosen one is a reduced rate.
            for (const auto& item : l.Items)
                if (item->Main.Rate > chosen->Main.Rate && item->Main.Sign == chosen->Main.Sign)
                    letter = u'С';
        }
        if (chosen && letter == none && k == rkVat && chosen->Main.Rate == 10)
            letter = u'З';
        letters[size_t(k)] = letter;
    }
}

void TRanges::DeriveUnits(const std::array<const TRateList*, 4>& lists, const std::array<int, 4>& chosen,
                          const QString& classifierUnit, QString& mainUnit, QString& secondUnit,
                          QString& thirdUnit) {
    Q_UNUSED(classifierUnit);
    QStringList units;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i] || !validIndex(chosen[i], lists[i]->Items.size()))
            continue;
        const TBaseItem& item = *lists[i]->Items[size_t(chosen[i])];
        for (const TRatePart* part : {&item.Main, &item.Limit, &item.Plus})
            if (part->Rate != 0 && !isNoUnit(part->Unit) && !units.contains(part->Unit.trimmed()))
                units << part->Unit.trimmed();
    }
    mainUnit = units.value(0);
    secondUnit = units.value(1);
    thirdUnit = units.value(2);
}
