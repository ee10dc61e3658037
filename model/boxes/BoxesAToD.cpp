/*
 * Turns flat lists of archive field names into the member values of a payment line and of two
 * simpler boxes. The order of the names is the contract: each constructor picks them by position,
 * and the old layout table lists its names in the same eleven positions that the payment line
 * reads. Loading, copying and highlighting then walk the members instead of naming them. A changed
 * member of a payment line goes through ChildChanged, which fills the dependent codes before it
 * tells the listener.
 */
#include "model/boxes/BoxesAToD.h"

#include "model/boxes/PaymentKinds.h"
#include "model/documents/Valute.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/MemoValue.h"

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Suffixed names of an empty base are formed all the same; they match no field.
QString suffixed(const QString& base, const char16_t* suffix) {
    return DerivedFieldName(base, QString::fromUtf16(suffix));
}

}  // namespace

TGraphBItem::TGraphBItem(const QString& name, TGraphParent* parent, const QStringList& baseNames)
    : TRefBox(name, parent) {
    // A position beyond the end of the list gives an empty name, so a short list is accepted;
    // longer names are cut to 11 characters.
    auto n = [&](int i) { return baseNames.value(i).left(11); };
    const QString n0 = n(0);
    shifr_ = addValue(u"Shifr"_s, n0);
    prPlat_ = addValue(u"Pr_Plat"_s, n0.isEmpty() ? QString() : suffixed(n0, u"_0"));
    subShifr_ = addValue(u"SubShifr"_s, n0.isEmpty() ? QString() : suffixed(n0, u"_1"));
    kodDoh_ = addValue(u"KodDoh"_s, suffixed(n0, u"_KB"));
    amount_ = addValue(u"Amount"_s, n(1));
    valuta_ = new TValute(u"Valuta"_s, this,
                          {n(2), n(3), suffixed(n(2), u"_RN"), n(4), suffixed(n(4), u"_CF")}, 12);
    addMember(valuta_);
    factor_ = addValue(u"Factor"_s, n(5));
    maintKind_ = addValue(u"MaintKind"_s, n(6));
    sumOfDelay_ = addValue(u"SumOfDelay"_s, n(7));
    // All names here derive from N8 alone, unlike the first currency, which draws on N2, N3 and
    // N4.
    valutaAdd_ = new TValute(u"ValutaAdd"_s, this,
                             {n(8), suffixed(n(8), u"K"), QString(), suffixed(n(8), u"KV"), QString()}, 12);
    addMember(valutaAdd_);
    paymentOrd_ = addValue(u"PaymentOrd"_s, n(9));
    itemChar_ = addValue(u"ItemChar"_s, n(10));
}

void TGraphBItem::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (int i = 0; i < MemberCount(); ++i) {
        Member(i)->LoadFromArchive(workArea, descWorkArea, mode);
        // The check needs the sub-code's own load to be done, so it follows that load inside the
        // loop; spaces alone count as blank.
        if (Member(i) == subShifr_ && subShifr_->GetText().trimmed().isEmpty())
            subShifr_->SetTextDirect(u"1"_s);
    }
}

void TGraphBItem::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGraphBItem*>(source);
    if (!other || other == this)
        return;
    // Members are paired by position, which works because every line adds them in the same
    // constructor order. The highlight and OnChange are not copied.
    for (int i = 0; i < MemberCount() && i < other->MemberCount(); ++i)
        Member(i)->Assign(other->Member(i));
}

void TGraphBItem::ChildChanged(TGraphParent* changed) {
    if (changed == shifr_) {
        const QString code = shifr_->GetText().trimmed();
        // Runs during loading too, and the present income code takes part in the lookup.
        kodDoh_->SetTextDirect(FindPaymentKind(code, kodDoh_->GetText()));
        TDocumentRoot* doc = GetDocument();
        // While loading, the stored sign must survive; a line without a document is treated as not
        // loading. A code with no known feature leaves the old sign.
        if (!doc || doc->GetState() != dsLoading)
            if (const std::optional<QString> feature = PaymentFeatureOf(code))
                prPlat_->SetTextDirect(*feature);
    }
    // Comes last so that the listener already sees the filled codes.
    if (OnChange)
        OnChange(changed);
}

void TGraphBItem::SetHighlight(uint8_t kind) {
    highlight_ = kind;
    for (int i = 0; i < MemberCount(); ++i) {
        if (auto* v = dynamic_cast<TValue*>(Member(i)))
            v->SetHighlight(kind);
        else if (auto* c = dynamic_cast<TValute*>(Member(i)))
            c->SetHighlight(kind);
    }
}

const TOldBoxBLayout& OldBoxBLayout() {
    static const TOldBoxBLayout layout = [] {
        TOldBoxBLayout l;
        // Lines not filled below, such as 5 and 6, keep eleven empty names.
        for (QStringList& line : l)
            line = QStringList(11, QString());
        l[0] = {u"FVBA"_s, u"FVBA1"_s, u"FVBA2"_s, u"FVBA3"_s, QString(), u"FVBA4"_s,
                QString(), u"FVBA6"_s, QString(),  u"FVBB"_s,  QString()};
        l[1] = {u"FVBC"_s, u"FVBC1"_s, u"FVBC2"_s, u"FVBC3"_s, QString(), u"FVBC4"_s,
                QString(), QString(),  QString(),  u"FVBD"_s,  QString()};
        const std::pair<int, QChar> lettered[] = {{2, u'E'}, {3, u'J'}, {4, u'K'}, {7, u'F'}, {8, u'G'}};
        for (const auto& [line, letter] : lettered) {
            const QString stem = u"FVB"_s + letter;
            QStringList names{stem};
            for (int d = 1; d <= 3; ++d)
                names << stem + QString::number(d);
            // The gap at N4 shifts the later digits by one: for E, N3 is FVBE3, N4 is empty, N5 is
            // FVBE4 and N10 is FVBE9.
            names << QString();
            for (int d = 4; d <= 9; ++d)
                names << stem + QString::number(d);
            l[size_t(line)] = names;
        }
        return l;
    }();
    return layout;
}

TGraphC::TGraphC(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    for (int i = 0; i < 4; ++i)
        str_[size_t(i)] = addValue(u"Str"_s + QString::number(i + 1), fieldNames.value(i));
    date_ = addValue(u"Date"_s, fieldNames.value(4));
    nSclad_ = addValue(u"NSclad"_s, fieldNames.value(5));
    dSclad_ = addValue(u"DSclad"_s, fieldNames.value(6));
}

void TGraphC::SetLinesEditable(bool on) {
    for (TSpravPart* v : {str_[0], str_[1], str_[2], str_[3], date_}) {
        // Clearing loses the text: switching the lines on again does not bring it back.
        v->SetEditable(on);
        if (!on)
            v->Clear();
    }
}

TGraphD::TGraphD(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    date_ = addValue(u"Date"_s, fieldNames.value(0));
    // The date holds position 0, so Str1 to Str3 read positions 1 to 3.
    for (int i = 0; i < 3; ++i)
        str_[size_t(i)] = addValue(u"Str"_s + QString::number(i + 1), fieldNames.value(i + 1));
    freeText_ = new TMemValue(u"FreeText"_s, this, {fieldNames.value(4)});
    addMember(freeText_);
}

TGraphMain* TGraphD::FindValue(const QString& key, int kind) {
    if (key.trimmed().isEmpty())
        return nullptr;
    return TRefBox::FindValue(key, kind);
}
