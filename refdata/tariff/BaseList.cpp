/*
 * Builds, for one goods code and one kind of payment, the list of rate items on offer, read from
 * tariff tables whose rows cover ranges of codes. NewRateList picks the column specs and the list
 * class; Fill or FillWithAddCodes packs its arguments into a TLookup, seekRow places the table,
 * and the add methods turn rows into items. Those methods read whatever row the table stands on,
 * so each must run before the cursor moves. Filter, scope and cursor belong to a table other lists
 * use too, and are set anew by each search.
 */
#include "refdata/tariff/BaseList.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/TextEdit.h"
#include "core/text/TextTokens.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/expr/Literal.h"
#include "refdata/tariff/TariffDate.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// Columns is one flat array: 0 to 3 come from the caption spec, 4 to 11 from the main row, 12 to
// 19 from the preferential row and 20 to 27 from the further row. Each row block is rcCount, that
// is 8, wide, so a new entry in RowColumn moves the later starts.
constexpr int kMainColumns = 4;
constexpr int kPreferentialColumns = 12;
constexpr int kFurtherColumns = 20;
constexpr int kLimitNoteWidth = 50;
constexpr int kAddCodeKeyWidth = 12;

// Offsets within the columns of a row spec.
enum RowColumn { rcRate, rcSign, rcPlus, rcPlusSign, rcLimit, rcLimitSign, rcOrder, rcPreference, rcCount };

const QString kBaseRate = u"Базовая ставка"_s;
const QString kNonResident = u"Иностранный партнер - нерезидент таможенного союза"_s;
const QString kResident = u"Иностранный партнер - резидент таможенного союза"_s;
const QString kResidentConditionalE =
    u"Иностранный партнер - резидент таможенного союза (Условное Начисление, преференция \"Э\")"_s;
const QString kResidentConditionalYu =
    u"Иностранный партнер - резидент таможенного союза (Условное Начисление, преференция \"Ю\")"_s;
const QString kSmallConsignment = u"при весе партии до 30 тонн"_s;

// The fees of TAX_SPC.DBF share one table; the TYPE column tells them apart.
constexpr char16_t kFeeTypes[] = {0, 0, 0, 0, u'S', u'K', u'D', 0, 0, u'V', u'P', u'R', u'L'};

// Kind 4 gives TYPE == "S". The empty result for a kind without a letter or out of range means
// both "no filter needed" and, to isFeeKind, "not a fee".
QString feeTypeCondition(int kind) {
    if (kind < 0 || kind >= int(std::size(kFeeTypes)) || !kFeeTypes[kind])
        return QString();
    return u"TYPE == \""_s + QChar(kFeeTypes[kind]) + u'"';
}

// More than the filter hangs on this: fee rows are also tested by country, and seekRow looks for
// them beyond the first upper bound.
bool isFeeKind(int kind) {
    return !feeTypeCondition(kind).isEmpty();
}

// Constants of a spec are written with "."; a word that is no number is 0.
double tokenNumber(const QString& token) {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return rtl::strToFloatDef(token.trimmed(), 0, fs);
}

// The field's text padded to its width; empty when the table lacks the field.
QString rangeField(TSouz& table, const QString& name) {
    return table.findField(name) ? table.FieldAsString(name) : QString();
}

// DTOS text in the form yyyymmdd sorts like the dates themselves, and both ends count: on 15 March
// 2004 the literal is "20040315", and a row that begins or ends that day is still valid. A table
// without either field gets no date filter.
QString validityCondition(TSouz& table) {
    if (!table.findField(u"DATABEGIN"_s) || !table.findField(u"DATAEND"_s))
        return QString();
    const QString day = QString::fromStdString(
        xbase::xbaseLiteral(rtl::formatDateTime(u"yyyymmdd"_s, TariffDate()).toStdString()));
    return u"DTOS(DATABEGIN) <= "_s + day + u" .and. DTOS(DATAEND) >= "_s + day;
}

}  // namespace

// The arguments of one fill together with the readers of the current row. It keeps the sign table
// by reference and the rate table by pointer, so it must not outlive the call that made it, and
// its readers give new values whenever the table moves.
struct TBaseList::TLookup {
    // The joined key is cut to twelve characters: a goods code of ten leaves room for two of the
    // additional code. The uncut codes are kept beside it because inRange compares them
    // separately.
    TLookup(int k, TSouz* t, TSouz& s, const QString& c, const QString& cd, const QString& add, bool withAdd)
        : kind(k),
          table(t),
          signs(s),
          country(c.left(3)),
          code(cd),
          addCode(add),
          withAddCodes(withAdd),
          key(withAdd ? (cd + add).left(kAddCodeKeyWidth) : cd) {}

    int kind;
    TSouz* table;  // none when there is no table or it did not open
    TSouz& signs;
    QString country;
    QString code;
    QString addCode;
    bool withAddCodes;
    QString key;  // what is sought and compared with OT and DO
    // Set by addMainItem and read by search once all rows are done; it asks for the customs union
    // items.
    bool nonResident = false;

    // The parts are joined untrimmed: the padding keeps OT_ADD at a fixed place, without which the
    // comparison with the key would shift.
    QString ot() const {
        return withAddCodes ? rangeField(*table, u"OT"_s) + rangeField(*table, u"OT_ADD"_s)
                            : rangeField(*table, u"OT"_s);
    }
    QString upper() const {
        return withAddCodes ? rangeField(*table, u"DO"_s) + rangeField(*table, u"DO_ADD"_s)
                            : rangeField(*table, u"DO"_s);
    }
    // A catch-all row: OT all zeros over its whole width.
    bool catchAll() const {
        const QString o = ot();
        return !o.isEmpty() && o == QString(o.size(), u'0');
    }
    // Bounds are compared as text, both ends included. Code and additional code are tested apart
    // because a joined test lets too much through: with a range of 1000/01 to 2000/02, the pair
    // 1500/09 lies between 100001 and 200002 when joined, though 09 is above 02.
    bool inRange() const {
        TSouz& t = *table;
        if (!withAddCodes)
            return rangeField(t, u"OT"_s) <= code && rangeField(t, u"DO"_s) >= code;
        return rangeField(t, u"OT"_s) <= code && rangeField(t, u"OT_ADD"_s) <= addCode &&
               rangeField(t, u"DO"_s) >= code && rangeField(t, u"DO_ADD"_s) >= addCode;
    }
    // A row without countries takes everyone, and so does a list made up of separators alone.
    // Without an owner, or with a negative document kind, the country is not tested at all.
    bool countryPasses(const TRateListOwner* owner) const {
        if (!owner || owner->RateDocumentKind() < 0)
            return true;
        const QString rowList = table->FieldAsTrimString(u"COUNTRY"_s).trimmed();
        if (rowList.isEmpty())
            return true;
        // Both the document's box 16 and the country sought must be blank for the row to pass
        // unseen; with only one of them blank the list is still consulted.
        if (owner->RateBox16Country().trimmed().isEmpty() && IsBlank(country))
            return true;
        const bool excluding = rowList.startsWith(u'~');
        const QString listed = excluding ? rowList.mid(1) : rowList;
        if (QString(listed).remove(u'|').trimmed().isEmpty())
            return true;
        // A leading "~" turns the list round: for "~112|398" the country 112 is found, found
        // equals excluding, and the row is refused, while 643 passes.
        return InDelimitedList(country, listed, u'|', false) != excluding;
    }
    bool rowMatches(const TRateListOwner* owner) const {
        return inRange() && (!isFeeKind(kind) || countryPasses(owner));
    }

    // Columns read from the current row; a spec constant stands for itself.
    double number(const QString& column) const {
        // Without a table the column's text is itself read as a number, so a spec "0" gives 0 and
        // a field name gives 0 as well.
        return table ? table->FieldAsFloat(column) : tokenNumber(column);
    }
    TRateSign sign(const QString& column) const {
        TRateSign s;
        ReadRateSignOfColumn(table, signs, column, s);
        return s;
    }
    TRateSign percent() const {
        TRateSign s;
        ReadRateSign(signs, u"%"_s, s);
        return s;
    }
    QString text(const QString& column) const {
        return table ? table->FieldAsTrimString(column).trimmed() : QString();
    }
    bool logical(const QString& column) const { return table && table->FieldAsBool(column); }
    TOrderRef order(const QString& column) const {
        TOrderRef o;
        ReadOrderRef(table, column, o);
        return o;
    }
    QString paymentCode() const { return text(u"PLAT"_s).left(2); }
};

namespace {

// The caption and the columns a list's specs name.
struct TListColumns {
    QString caption;
    std::array<QString, RateListColumnCount> columns;
};

// The four specs as given, shared with the caller rather than copied.
struct TListSpecsKey {
    QString mainRow, preferentialRow, furtherRow, caption;
    bool operator==(const TListSpecsKey&) const = default;
};

// Must cover the same fields as the equality above, since QHash relies on equal keys having equal
// hashes.
size_t qHash(const TListSpecsKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.mainRow, key.preferentialRow, key.furtherRow, key.caption);
}

TListColumns columnsOf(const QString& mainRowSpec, const QString& preferentialRowSpec,
                       const QString& furtherRowSpec, const QString& captionSpec) {
    TListColumns made;
    // The spec is taken by value because CutToken eats it from the front; the caller's string
    // stays whole. Places left empty between semicolons give empty column names, which keeps the
    // later ones in position.
    const auto fromSpec = [&made](QString spec, int first, int count) {
        for (int i = first; i < first + count; ++i)
            made.columns[size_t(i)] = CutToken(spec, u';', false).left(RateListColumnWidth);
    };
    QString caption = captionSpec;
    // The caption has to be cut off first: what is left then starts with the column that belongs
    // at index 0.
    made.caption = CutToken(caption, u';', false);
    fromSpec(caption, 0, kMainColumns);
    fromSpec(mainRowSpec, kMainColumns, rcCount);
    fromSpec(preferentialRowSpec, kPreferentialColumns, rcCount);
    fromSpec(furtherRowSpec, kFurtherColumns, rcCount);
    return made;
}

}  // namespace

// The cache is per thread and so needs no lock; entries stay for the life of the thread. It is
// keyed by the text of the specs, so lists of different kinds with equal specs share an entry.
TBaseList::TBaseList(TRateListOwner* owner, const QString& mainRowSpec, const QString& preferentialRowSpec,
                     const QString& furtherRowSpec, const QString& captionSpec)
    : owner_(owner) {
    // Every goods item makes the same thirteen lists from the same specs: each set is read once.
    thread_local QHash<TListSpecsKey, TListColumns> read;
    const TListSpecsKey key{mainRowSpec, preferentialRowSpec, furtherRowSpec, captionSpec};
    auto it = read.constFind(key);
    if (it == read.constEnd())
        it = read.insert(key, columnsOf(mainRowSpec, preferentialRowSpec, furtherRowSpec, captionSpec));
    // Caption and columns are taken over into the list, which therefore does not depend on the
    // cache entry once built.
    Caption = it->caption;
    Columns = it->columns;
}

TBaseList::~TBaseList() = default;

// Hook for derived lists, called for each item read from the specs just before it joins Items,
// with the table still on its row. The first argument is 0 for the main item, 1 for the
// preferential and 2 for a further one; the table may be null.
void TBaseList::AfterItemRead(int, TBaseItem&, TSouz*) {}

void TBaseList::Fill(int kind, TSouz* table, TSouz& signTable, const QString& country, const QString& code) {
    TLookup lookup(kind, table, signTable, country, code, QString(), false);
    fill(lookup);
}

// Here the additional code comes before the goods code, while TLookup takes them the other way
// round. Both are strings, so a swap would go unnoticed by the type check.
void TBaseList::FillWithAddCodes(int kind, TSouz* table, TSouz& signTable, const QString& country,
                                 const QString& addCode, const QString& code) {
    TLookup lookup(kind, table, signTable, country, code, addCode, true);
    fill(lookup);
}

// Replaces the old items. Whatever happens after the clearing, a base item is added if none was
// made, so code that takes the first item finds one even after a failed search.
void TBaseList::fill(TLookup& lookup) {
    // The item is made only to learn whether the kind is known, and thrown away. As this comes
    // before the clearing, an unknown kind leaves the previous items in place.
    if (!NewRateItem(lookup.kind))
        throw rtl::Exception(u"Неизвестный вид платежа: %1"_s.arg(lookup.kind));
    Items.clear();
    Stored = false;
    // A closed table is treated like a missing one: the main item is then made from the constants
    // in the specs.
    if (lookup.table && !lookup.table->active())
        lookup.table = nullptr;
    try {
        if (lookup.table)
            search(lookup);
        else
            addMainItem(lookup, false);
    } catch (...) {
        // The error still goes on to the caller. Items read before it are kept, and the base item
        // is added only when there are none.
        if (Items.empty())
            addBaseItem(lookup);
        throw;
    }
    if (Items.empty())
        addBaseItem(lookup);
}

// Positions the table on the row the main item comes from; false when no row takes the code.
bool TBaseList::seekRow(TLookup& lookup, bool& matched) {
    TSouz& t = *lookup.table;
    // The table is shared by every list: what the last fill left on it goes first.
    t.setFilter(QString());
    // The validity dates and the fee letter narrow the table first, so the first row, the seek and
    // the scopes below see only rows that can apply today.
    rtl::StringList conditions;
    for (const QString& c : {validityCondition(t), feeTypeCondition(lookup.kind)})
        if (!c.isEmpty())
            conditions.add(c);
    const QString condition = JoinConditions(conditions);
    t.clearScope();
    if (!condition.isEmpty())
        t.setFilter(condition);
    t.first();
    // Taken after the filter is set: the top is the first row that passes it, not the first of the
    // whole table.
    uint32_t top = t.recNo();
    // A catch-all row counts only where the table starts: below every other range.
    t.seek(lookup.key);
    // The last test catches a code in a gap: with ranges 1000 to 1999 and 3000 to 3999, code 2500
    // leads to the row ending at 3999, whose start 3000 is above the key, so no row takes it.
    if (t.eof() || (lookup.catchAll() && t.recNo() != top) || lookup.ot() > lookup.key)
        return false;
    const QString upper = lookup.upper();
    if (!isFeeKind(lookup.kind)) {
        // Equal scope ends keep just the rows sharing this upper bound, which search later walks
        // for variants. The result is true even when the row does not match, and matched tells the
        // two cases apart. The scope values are upper bounds, so the table has to be ordered by
        // them.
        t.setScope(upper, upper);
        t.first();
        matched = !t.eof() && lookup.rowMatches(owner_);
        return !t.eof();
    }
    // Rows for other countries share the range: walk on to the first that takes this one.
    t.setScope(upper, QString());
    t.first();
    // From here the top is the first row of the scope, so a catch-all row passes only when the
    // scope begins with it.
    top = t.recNo();
    for (; !t.eof(); t.next()) {
        if (lookup.catchAll() && t.recNo() != top)
            continue;
        if (lookup.ot() > lookup.key)
            return false;
        if (lookup.rowMatches(owner_)) {
            matched = true;
            return true;
        }
    }
    return false;
}

// The main item comes first, then the preferential one from the same row, then one for each
// further matching row. When seekRow finds nothing, Items stays empty and fill supplies the base
// item.
void TBaseList::search(TLookup& lookup) {
    bool matched = false;
    if (!seekRow(lookup, matched))
        return;
    addMainItem(lookup, matched);
    // An unmatched row yields the main item alone: neither its note nor its neighbours are
    // offered.
    if (!matched)
        return;
    TSouz& t = *lookup.table;
    // Has to come before the walk below, as it reads the same row as the main item. A filled note
    // column is what tells that the row has a preferential rate.
    if (!lookup.text(Columns[0]).isEmpty())
        addPreferentialItem(lookup);
    // A catch-all row below the top of the table is no variant either: it matches only where it starts.
    for (t.next(); !t.eof(); t.next())
        if (!lookup.catchAll() && lookup.rowMatches(owner_))
            addFurtherItem(lookup);
    // Comes last, so the items are placed after all variants.
    if (lookup.nonResident)
        addCustomsUnionItems(lookup);
}

// Also called without a match or without a table. Rate and addition are then parsed from the spec,
// so a field name counts as 0, while signs and order are still read through the lookup. This is
// the one place that gives an item nfBase.
void TBaseList::addMainItem(TLookup& lookup, bool matched) {
    const auto col = [this](int offset) -> const QString& { return Columns[size_t(kMainColumns + offset)]; };
    std::unique_ptr<TBaseItem> item = NewRateItem(lookup.kind);
    item->Flags = nfBase;
    item->LimitMark = matched ? lookup.text(u"PREDEL"_s).left(1) : QString();
    item->Rate = matched ? lookup.number(col(rcRate)) : tokenNumber(col(rcRate));
    item->RateSign = lookup.sign(col(rcSign));
    item->PlusRate = matched ? lookup.number(col(rcPlus)) : tokenNumber(col(rcPlus));
    item->SetFlag(nfPlus, item->PlusRate != 0);
    // Kind 0 has a fixed payment code; the others take the first two characters of PLAT.
    if (matched)
        item->PaymentCode = lookup.kind == 0 ? u"98"_s : lookup.paymentCode();
    item->PlusSign = lookup.sign(col(rcPlusSign));
    item->Description = kBaseRate;
    // All the conditions must hold: a duty row marked "S", an export document, "S" in box 17 and a
    // rate above 0. An unmatched row never gets here, since its mark is empty.
    if (lookup.kind == 2 && item->LimitMark == u"S"_s && owner_ && owner_->RateDocumentIsExport() &&
        owner_->RateBox17Prefer() == u'S' && item->Rate > 0) {
        item->Description = kNonResident;
        lookup.nonResident = true;
    } else if (lookup.kind == 9 && item->Rate > 0) {
        item->Description = kSmallConsignment;
    }
    if (matched) {
        item->PreferenceCode = lookup.text(col(rcPreference));
        item->LimitNote = lookup.text(Columns[1]).left(kLimitNoteWidth);
        item->LimitRate = lookup.number(col(rcLimit));
        item->SetFlag(nfLimit, item->LimitRate > 0);
        item->LimitIsUpper = lookup.logical(Columns[2]);
    }
    item->LimitSign = lookup.sign(col(rcLimitSign));
    item->Order = lookup.order(col(rcOrder));
    AfterItemRead(0, *item, lookup.table);
    Items.push_back(std::move(item));
}

// Takes only rate, sign, texts and order from its columns. The addition and the limit get a
// percent sign but no value, unlike in addFurtherItem.
void TBaseList::addPreferentialItem(TLookup& lookup) {
    const auto col = [this](int offset) -> const QString& {
        return Columns[size_t(kPreferentialColumns + offset)];
    };
    std::unique_ptr<TBaseItem> item = NewRateItem(lookup.kind);
    item->Flags = nfVariant;
    item->Rate = lookup.number(col(rcRate));
    item->RateSign = lookup.sign(col(rcSign));
    item->PlusSign = lookup.percent();
    item->Description = lookup.text(Columns[0]);
    item->PreferenceCode = lookup.text(col(rcPreference));
    item->LimitSign = lookup.percent();
    item->LimitIsUpper = lookup.logical(Columns[2]);
    item->Order = lookup.order(col(rcOrder));
    item->PaymentCode = lookup.paymentCode();
    AfterItemRead(1, *item, lookup.table);
    Items.push_back(std::move(item));
}

void TBaseList::addFurtherItem(TLookup& lookup) {
    const auto col = [this](int offset) -> const QString& {
        return Columns[size_t(kFurtherColumns + offset)];
    };
    std::unique_ptr<TBaseItem> item = NewRateItem(lookup.kind);
    item->Flags = nfVariant;
    item->Rate = lookup.number(col(rcRate));
    item->RateSign = lookup.sign(col(rcSign));
    item->PlusRate = lookup.number(col(rcPlus));
    item->SetFlag(nfPlus, item->PlusRate != 0);
    item->PlusSign = lookup.sign(col(rcPlusSign));
    item->Description = lookup.text(Columns[0]);
    item->PreferenceCode = lookup.text(col(rcPreference));
    // The note is the text of the limit sign column itself, whereas the main item takes its note
    // from the caption spec's second column.
    item->LimitNote = lookup.text(col(rcLimitSign)).left(kLimitNoteWidth);
    item->LimitRate = lookup.number(col(rcLimit));
    // A limit sign without a limit rate is no limit: with an upper bound of 0 the amount would be 0.
    item->SetFlag(nfLimit, !item->LimitNote.isEmpty() && item->LimitRate > 0);
    item->LimitSign = lookup.sign(col(rcLimitSign));
    item->LimitIsUpper = lookup.logical(Columns[2]);
    item->Order = lookup.order(col(rcOrder));
    item->PaymentCode = lookup.paymentCode();
    AfterItemRead(2, *item, lookup.table);
    Items.push_back(std::move(item));
}

// An export duty to a partner outside the customs union is offered beside the charge a partner inside
// it would bear: nothing, or, when the settings ask for it, the duty charged conditionally.
void TBaseList::addCustomsUnionItems(TLookup& lookup) {
    const TBaseItem& first = *Items.front();
    // Without settings the unconditional form is used: one item with a percent sign and no rate
    // taken over. The conditional form adds two, copies of the main item that differ in
    // description and preference code.
    const bool conditional = Settings() && Settings()->SetGr47->FillTaxUNExp->Value;
    std::unique_ptr<TBaseItem> item = NewRateItem(lookup.kind);
    if (conditional) {
        item->Assign(first);
        item->Description = kResidentConditionalE;
    } else {
        item->RateSign = lookup.percent();
        item->PlusSign = lookup.percent();
        item->LimitSign = lookup.percent();
        item->PaymentCode = first.PaymentCode;
        item->Description = kResident;
    }
    // The main item's other flags are kept, so a conditional copy still shows its addition and
    // limit, but nfBase is removed because the copy is a variant.
    item->Flags = uint8_t((first.Flags & ~nfBase) | nfVariant);
    item->PreferenceCode = u"Э"_s;
    item->Order = TOrderRef{.Number = 7828,
                            .Name = u"Приказ ГТК N 866 от 15.08.02"_s,
                            .Appendix = QString(),
                            .ShortName = u"PR_0702"_s,
                            .FileName = u"p5734"_s};
    // The reference stays good after the move: only the pointer changes hands, the item itself
    // stays where it is.
    const TBaseItem& added = *item;
    Items.push_back(std::move(item));
    if (conditional) {
        std::unique_ptr<TBaseItem> copy = NewRateItem(lookup.kind);
        copy->Assign(added);
        copy->Description = kResidentConditionalYu;
        copy->PreferenceCode = u"Ю"_s;
        Items.push_back(std::move(copy));
    }
}

// The item offered when no row gave one. It is described as the base rate but flagged as a
// variant, and it skips AfterItemRead because it has no row behind it.
void TBaseList::addBaseItem(TLookup& lookup) {
    std::unique_ptr<TBaseItem> item = NewRateItem(lookup.kind);
    item->Flags = nfVariant;
    item->RateSign = lookup.percent();
    item->PlusSign = lookup.percent();
    item->LimitSign = lookup.percent();
    item->Description = kBaseRate;
    Items.push_back(std::move(item));
}

// The extra spec names two logical columns, the multiplier first and the special marks second; the
// remaining specs go to the base class unchanged.
TAkcizList::TAkcizList(TRateListOwner* owner, const QString& mainRowSpec, const QString& preferentialRowSpec,
                       const QString& furtherRowSpec, const QString& captionSpec, const QString& extraSpec)
    : TBaseList(owner, mainRowSpec, preferentialRowSpec, furtherRowSpec, captionSpec) {
    QString spec = extraSpec;
    MultiplierColumn = CutToken(spec, u';', false).left(RateListColumnWidth);
    SpecialMarksColumn = CutToken(spec, u';', false).left(RateListColumnWidth);
}

// Reads the two flags from the row the item was just made of. Without a table both become false,
// and an item of another type is left untouched.
void TAkcizList::AfterItemRead(int, TBaseItem& item, TSouz* table) {
    if (auto* excise = dynamic_cast<TAkcizItemInfo*>(&item)) {
        excise->Multiplier = table && table->FieldAsBool(MultiplierColumn);
        excise->SpecialMarks = table && table->FieldAsBool(SpecialMarksColumn);
    }
}

namespace {

// The order of the members is the order of the initialisers in kListSpecs. All four have one type,
// so an exchanged pair would still build and put wrong columns into the list.
struct TListSpecs {
    const char16_t* caption;
    const char16_t* mainRow;
    const char16_t* preferentialRow;
    const char16_t* furtherRow;
};

// The names follow RowColumn: rate and its sign, addition and its sign, limit and its sign, order,
// preference. Here STAVKA_ALT is the limit and PRIZ_ALT its sign.
constexpr const char16_t* kDutyMainRow =
    u"STAVKA;PRIZNAK;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM";
// The zeros stand where addition and limit would be named, and the empty places after them are
// their signs. They must stay, or CODE_PRIM would slide out of the order position.
constexpr const char16_t* kDutyPreferentialRow = u"STAVKA_PRM;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM";
constexpr const char16_t* kDutyFurtherRow =
    u"STAVKA_PRM;PRIZNAK_;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE_PRIM;PRF_PRIM";
constexpr const char16_t* kFeeRow = u"STAVKA;PRIZNAK;0;;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM";
constexpr const char16_t* kFeePreferentialRow = u"0;%;0;;0;;;";
constexpr const char16_t* kVatPreferentialRow = u"STAVKA_;%;0;;0;;CODE_;PRF_P900";

// By payment kind; kind 1 has no list.
constexpr TListSpecs kListSpecs[] = {
    {u"Обеспечение;PRIM;;;;", u"STAVKA;PRIZNAK;0;;0;;CODE;;", kDutyPreferentialRow, kDutyPreferentialRow},
    {nullptr, nullptr, nullptr, nullptr},
    {u"Пошлина;PRIM;PRIM_ALT;GT;FIZED", kDutyMainRow, kDutyPreferentialRow, kDutyFurtherRow},
    {u"Доп. пошлина;PRIM;PRIM_ALT;GT;FIZED", kDutyMainRow, kDutyPreferentialRow, kDutyFurtherRow},
    {u"Спец. пошлина;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Совокупный платёж;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Антидемп. пошлина;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Акциз;PRIM;PRIM_ALT;GT;FIZED", kDutyMainRow, u"STAVKA_;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM",
     u"STAVKA_;PRIZNAK_;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM"},
    {u"НДС;PRIM;PRIM_ALT;GT;FIZED", u"STAVKA;%;0;;0;;CODE;PRF900", kVatPreferentialRow, kVatPreferentialRow},
    {u"Санитарные сборы;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Сбор за тамож. сопр.;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Регистр. контракта;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
    {u"Лицензия на перераб;PRIM;PRIM_ALT;GT;FIZED", kFeeRow, kFeePreferentialRow, kFeeRow},
};

}  // namespace

// The kind is an index into kListSpecs, and the same numbering is used by kFeeTypes and
// NewRateItem, so a new kind has to be entered in each. The caller owns the list; the owner is
// only pointed to.
std::unique_ptr<TBaseList> NewRateList(int kind, TRateListOwner* owner) {
    // Null comes back for a kind out of range and for kind 1, whose entry has no caption.
    if (kind < 0 || kind >= int(std::size(kListSpecs)) || !kListSpecs[kind].caption)
        return nullptr;
    const TListSpecs& s = kListSpecs[kind];
    const QString caption = QString::fromUtf16(s.caption);
    const QString main = QString::fromUtf16(s.mainRow);
    const QString preferential = QString::fromUtf16(s.preferentialRow);
    const QString further = QString::fromUtf16(s.furtherRow);
    switch (kind) {
        case 7:
            return std::make_unique<TAkcizList>(owner, main, preferential, further, caption,
                                                u"MULT;SPETCMAR"_s);
        case 8:
            return std::make_unique<TNdsList>(owner, main, preferential, further, caption);
        case 0:
        case 2:
        case 3:
            return std::make_unique<TTaxList>(owner, main, preferential, further, caption);
        // Reached by kinds 4 to 6 and 9 to 12, the same ones that have a letter in kFeeTypes.
        default:
            return std::make_unique<TSpecTaxList>(owner, main, preferential, further, caption);
    }
}
