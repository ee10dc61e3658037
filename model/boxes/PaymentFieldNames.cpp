/*
 * Derives field names by text rules alone, without looking at a table. A second line's base names
 * go through AddLineFieldNames first and then through PaymentLineFields like any others, so both
 * lines follow one scheme. The finished sets are kept per thread, and RateSignFields later splits
 * the two sign names further.
 */
#include "model/boxes/PaymentFieldNames.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

QString AltFieldName(const QString& name) {
    if (name.startsWith(u'F'))
        return u'A' + name.mid(1);
    return name;
}

QString AddLineFieldName(const QString& name) {
    // Without this test a blank name would come out as "P" and look like a real field.
    if (name.trimmed().isEmpty())
        return name;
    QString s = name;
    // "FV47B_A" becomes "FV47BA" here and "FV47BAP" at the end.
    s.remove(u'_');
    while (s.endsWith(u' '))
        s.chop(1);
    return s + u'P';
}

QStringList AddLineFieldNames(const QStringList& names) {
    QStringList out;
    out.reserve(names.size());
    for (const QString& n : names)
        out << AddLineFieldName(n);
    return out;
}

QStringList Gr47RowFieldNames() {
    return {u"FV47A_"_s,  u"FV47B_"_s, u"FV47C_"_s,  u"FV47C0_"_s,  u"FV47CPLUS_"_s, u"FPRZNPLUS_"_s,
            u"FV47D_"_s,  u"FV47E_"_s, u"FV47D0_"_s, u"FVV47D0_"_s, u"FPRZN_47B_"_s, u"FV47B_A"_s,
            u"FV47C_A"_s, u"FV47G_"_s, u"FV47H_"_s,  u"FV47I_"_s,   u"FV47KB_"_s};
}

namespace {

QStringList altNames(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << AltFieldName(n);
    return out;
}

}  // namespace

namespace {

// With the box 47 names the sum is FV47D_ and its alternative AV47D_, the payment feature FV47A_0,
// and the base's currency FV47B_K.
TPaymentLineFields makePaymentLineFields(const QStringList& names, int docKind) {
    auto n = [&](int i) { return i < names.size() ? names[i] : QString(); };
    TPaymentLineFields f;
    f.Vid = n(0);
    f.PrPlat = n(0) + u'0';
    f.KodDoh = n(16);
    f.Base = {n(1), n(11), n(1) + u'K'};
    f.Stavka = n(2);
    // Kind 14 names the sign from [3] (FV47C0_ in box 47), the other kinds from [12] (FV47C_A).
    f.StavPriznak = {n(10), docKind == 14 ? n(3) : n(12)};
    f.Summa = n(6);
    f.AltBase = altNames(f.Base);
    f.AltStavka = AltFieldName(n(2));
    f.AltStavPriznak = altNames(f.StavPriznak);
    f.AltSumma = AltFieldName(n(6));
    f.AltVesKoef = AltFieldName(n(0) + u"VC"_s);
    f.CmpSign = n(0) + u'1';
    f.CmpResult = n(0) + u'2';
    f.Way = n(7);
    f.Valute = {QString(), n(9), n(8), QString(), QString()};
    f.OldSumma = n(13);
    f.Modify = n(14);
    f.PaymentOrd = n(15);
    f.VesKoef = n(0) + u"VC"_s;
    return f;
}

}  // namespace

namespace {

// A set of names with its document kind, as asked; the names are shared with the asker, not copied.
struct TLineFieldsKey {
    int docKind;
    QStringList names;
    bool operator==(const TLineFieldsKey&) const = default;
};

// Hashes the same two members that equality compares, so equal keys meet in one bucket.
size_t qHash(const TLineFieldsKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.docKind, key.names);
}

}  // namespace

TPaymentLineFields PaymentLineFields(const QStringList& names, int docKind) {
    // Every goods item asks for the same few sets of names, a line of each payment kind: each set is
    // made once.
    thread_local QHash<TLineFieldsKey, TPaymentLineFields> made;
    const TLineFieldsKey key{docKind, names};
    auto it = made.constFind(key);
    if (it == made.constEnd())
        it = made.insert(key, makePaymentLineFields(names, docKind));
    // The caller gets a copy, so a later insertion that rearranges the hash cannot touch it.
    return *it;
}

TRateSignFields RateSignFields(const QStringList& names) {
    const QString code = names.value(0);
    const QString name = names.value(1);
    // FV47C_A gives the currency field FV47C_AKV and the unit field FV47C_AKE.
    return {code, name, name + u"KV"_s, name + u"KE"_s};
}
