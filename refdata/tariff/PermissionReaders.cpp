/*
 * Builds the list of measure items for one commodity code, with a reader for each kind of measure.
 * A reader clears the list, narrows its table to the code's range through scopeMeasureRows and
 * turns the rows that count into items; when the code has no rows, one base item with Required
 * false stands in. Footnotes, country letters and unit names come from reference books held open
 * just while they are used. The readers move the caller's tables and can leave a scope on them,
 * and the safety reader a filter too, so callers must not rely on the row position afterwards.
 */
#include "refdata/tariff/PermissionReaders.h"

#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/text/TextEdit.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/expr/Literal.h"
#include "refdata/tariff/TariffDate.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCountryBook = 0;
constexpr int kUnitsBook = 3;
constexpr int kFootnoteBook = 32;
constexpr int kPermitTextWidth = 70;
constexpr int kValueCodeWidth = 9;

const QString kMeasureBase = u"Базовая"_s;

// Opens a reference table for the reader and closes it again when the reader found it closed.
class TMeasureBookUse {
  public:
    // Whether the book was open is noted before OpenNsiTable runs, because afterwards it would
    // look open in either case and the destructor could not tell whose it is to close.
    explicit TMeasureBookUse(int index) : wasOpen_(NsiBases[size_t(index)] && NsiBases[size_t(index)]->active()) {
        table_ = wasOpen_ ? NsiBases[size_t(index)] : OpenNsiTable(index, false);
    }
    ~TMeasureBookUse() {
        if (!wasOpen_ && table_ && table_->active())
            table_->close();
    }
    // A copy would close the book while the first object still uses it.
    TMeasureBookUse(const TMeasureBookUse&) = delete;
    TMeasureBookUse& operator=(const TMeasureBookUse&) = delete;
    // Null when the book could not be opened, so users test the pointer before reading.
    TSouz* table() const { return table_ && table_->active() ? table_ : nullptr; }

  private:
    bool wasOpen_;
    TSouz* table_ = nullptr;
};

QString measureText(TSouz& t, const QString& column) {
    return t.FieldAsTrimString(column).trimmed();
}

// The column as stored, padded to its width; empty when the table lacks it.
QString measurePadded(TSouz& t, const QString& column) {
    // Leading blanks stay, so the first character of the result is the first position of the
    // column.
    return t.findField(column) ? t.FieldAsString(column) : QString();
}

// A column without a value: absent, blank, or a number 0.
bool measureEmpty(TSouz& t, const QString& column) {
    const vcl::Field* f = t.findField(column);
    return !f || f->isNull() || f->text().trimmed().isEmpty() || (f->isNumeric() && f->asFloat() == 0);
}

QString measureToday() {
    return rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate());
}

// Whether the row is valid on the day ("YYYYMMDD"): from DATABEGIN and, when DATAEND is given, up to it.
bool measureValidOn(TSouz& t, const QString& day) {
    const QString end = measureText(t, u"DATAEND"_s);
    // The comparison is between texts and follows the calendar only while both sides are year
    // first with eight digits. A blank DATABEGIN sorts before any day and so sets no lower limit.
    return day >= measureText(t, u"DATABEGIN"_s) && (end.isEmpty() || day <= end);
}

// Seeks the key; true when the row landed on holds exactly that key.
bool measureSeekExact(TSouz& t, const QString& key) {
    // A seek may stop at a neighbouring or longer key, so the key is worked out again from the row
    // itself. Both sides are trimmed, which lets padded keys match.
    return t.seek(key) && !t.eof() && t.EvalString(t.CurrentIndexKey()).trimmed() == key.trimmed();
}

// Limits the table to the rows with the DO of the row the code's soft seek lands on and stands on the
// first of them; false when there is none.
bool scopeMeasureRows(TSouz* table, const QString& code) {
    if (!table || !table->active())
        return false;
    // A scope left by an earlier call would confine the seek to the old range.
    table->clearScope();
    table->seek(code);
    if (table->eof())
        return false;
    // Taken untrimmed to match the index key. With ranges ending at 0203999999 and 0207999999,
    // code 0204100000 lands on the second, and the scope then holds all rows with that end. The
    // range's start, OT, is not compared here; the laboratory and value-control readers test it
    // themselves.
    const QString upper = table->FieldAsString(u"DO"_s);
    table->setScope(upper, upper);
    table->first();
    return !table->eof();
}

// The texts of every footnote row with the number, joined by single blanks.
QString footnoteText(const QString& number) {
    TMeasureBookUse use(kFootnoteBook);
    TSouz* notes = use.table();
    const QString key = number.trimmed();
    if (!notes || key.isEmpty())
        return QString();
    QStringList parts;
    // The result of the seek needs no test: if it lands on another number or at the end, the loop
    // stops at once and the text stays empty. Rows of one number must be adjacent in the current
    // order.
    notes->seek(key);
    for (; !notes->eof() && measureText(*notes, u"NOM"_s) == key; notes->next())
        parts << measureText(*notes, u"SNOSKAD"_s);
    return parts.join(u' ');
}

template <class Item>
std::unique_ptr<Item> newMeasure(uint8_t flags, const QString& description, bool required) {
    auto item = std::make_unique<Item>();
    item->Flags = flags;
    item->Description = description;
    item->Required = required;
    return item;
}

template <class Item>
std::unique_ptr<Item> newRowMeasure(TSouz& t, uint8_t flags, const QString& description, bool required) {
    std::unique_ptr<Item> item = newMeasure<Item>(flags, description, required);
    // Items made from a row carry the order reference from its CODE column; those made by
    // newMeasure alone keep the default one.
    ReadOrderRef(&t, u"CODE"_s, item->Order);
    return item;
}

// The licence's issuer: from the issuer table when one is given, else the ministry for a required one.
void readLicenceIssuer(TLcnItemInfo& item, TSouz* issuers) {
    item.Issuer = TNameBur();
    // IssuerCode and Required must be set before this call. The ministry's name is used just when
    // the issuer table is not open; with an open table, an unknown code leaves the issuer empty.
    if (issuers && issuers->active()) {
        if (measureSeekExact(*issuers, item.IssuerCode)) {
            item.Issuer.Name1 = issuers->FieldAsTrimString(u"NAME1"_s);
            item.Issuer.Name2 = issuers->FieldAsTrimString(u"NAME2"_s);
        }
    } else if (item.Required) {
        item.Issuer.SetName(u"МВЭС России"_s);
    }
}

// The certificates of tabs 3 and 4 alike: a base item first when the first counting row has a
// description, then one item per counting row; "Базовая" alone when no row counts.
template <class Item, class Fill>
void readCertificateRows(TPermissionItems& list, TSouz* table, const QString& code, bool dated, Fill fill) {
    list.clear();
    const QString today = measureToday();
    if (scopeMeasureRows(table, code)) {
        TSouz& t = *table;
        for (; !t.eof(); t.next()) {
            // Skipped rows leave the list empty, so the first row that is valid today is treated
            // as the first one below.
            if (dated && !measureValidOn(t, today))
                continue;
            const QString prim = measureText(t, u"PRIM"_s);
            std::unique_ptr<Item> item;
            if (list.empty()) {
                // A first row with a description gives two items, a plain base and the row as a
                // variant; one without becomes the base itself. So descriptions "A", "B" give
                // base, A, B, and "", "B" give base, B.
                if (!prim.isEmpty())
                    list.push_back(newMeasure<Item>(nfBase, kMeasureBase, false));
                item = list.empty() ? newRowMeasure<Item>(t, nfBase, kMeasureBase, false)
                                    : newRowMeasure<Item>(t, nfVariant, prim, false);
            } else {
                item = newRowMeasure<Item>(t, nfVariant, prim, false);
            }
            // Padding to one character keeps at(0) valid when the column is missing or empty; the
            // blank then selects no authority note.
            item->Authority = measurePadded(t, u"PRIL"_s).leftJustified(1).at(0);
            // Runs after construction, so the Required value read by fill replaces the false
            // passed above.
            fill(t, *item);
            list.push_back(std::move(item));
        }
    }
    if (list.empty())
        list.push_back(newMeasure<Item>(nfBase, kMeasureBase, false));
}

// The DEVELOP and PREFER letters of the country in the country book; null when it has no such country.
void countryLetters(const QString& country, QChar& develop, QChar& prefer) {
    // Null letters say that no country was found, which the value control tells apart from a
    // country whose letters are blank.
    develop = prefer = QChar();
    TMeasureBookUse use(kCountryBook);
    TSouz* countries = use.table();
    if (!countries || country.trimmed().isEmpty() || !measureSeekExact(*countries, country.trimmed()))
        return;
    develop = measurePadded(*countries, u"DEVELOP"_s).leftJustified(1).at(0);
    prefer = measurePadded(*countries, u"PREFER"_s).leftJustified(1).at(0);
}

TValueThresholds valueThresholds(TSouz& t, TSouz* units) {
    TValueThresholds v;
    v.Porog = t.FieldAsFloat(u"Porog"_s);
    v.UslOc = t.FieldAsFloat(u"Usl_Oc"_s);
    v.Lev1High = t.FieldAsFloat(u"Lev1High"_s);
    v.Lev1Low = t.FieldAsFloat(u"Lev1Low"_s);
    v.Lev2Low = t.FieldAsFloat(u"Lev2Low"_s);
    v.Lev2High = t.FieldAsFloat(u"Lev2High"_s);
    v.LevGtk = t.FieldAsFloat(u"LevGtk"_s);
    v.Currency = measureText(t, u"p_Val"_s);
    v.UnitCode = measureText(t, u"EdIzm"_s);
    if (units && !v.UnitCode.isEmpty())
        v.UnitName = UnitShortName(*units, v.UnitCode);
    return v;
}

// The code's first nine characters, padded with "0", as a number; 0 when they are no number.
double valueControlNumber(const QString& code) {
    bool ok = false;
    // Code 0203110000 is cut to 020311000 and gives 20311000; the short code 0203 is filled up to
    // 020300000 and gives 20300000. Both are then comparable with the numeric OT and DO bounds.
    const qlonglong n = code.left(kValueCodeWidth).leftJustified(kValueCodeWidth, u'0').toLongLong(&ok);
    return ok ? double(n) : 0;
}

}  // namespace

void ReadBaseDutyMeasures(TPermissionItems& list, TSouz* table, const QString& code, TSouz*) {
    list.clear();
    if (!scopeMeasureRows(table, code)) {
        list.push_back(newMeasure<TBPoshItemInfo>(nfBase, kMeasureBase, false));
        return;
    }
    TSouz& t = *table;
    const QString prim = measureText(t, u"PRIM"_s);
    // The first row alone decides about the base: with a description it follows a plain base as a
    // variant, without one it is the base and carries its own BAZ_POSH. The remaining rows are
    // variants in any case.
    if (!prim.isEmpty())
        list.push_back(newMeasure<TBPoshItemInfo>(nfBase, kMeasureBase, false));
    const bool required = t.FieldAsBool(u"BAZ_POSH"_s);
    list.push_back(prim.isEmpty() ? newRowMeasure<TBPoshItemInfo>(t, nfBase, kMeasureBase, required)
                                  : newRowMeasure<TBPoshItemInfo>(t, nfVariant, prim, required));
    for (t.next(); !t.eof(); t.next())
        list.push_back(newRowMeasure<TBPoshItemInfo>(t, nfVariant, measureText(t, u"PRIM"_s),
                                                     t.FieldAsBool(u"BAZ_POSH"_s)));
}

void ReadLicenceMeasures(TPermissionItems& list, TSouz* table, const QString& code, bool import,
                         TSouz* permitNames, TSouz* issuers) {
    list.clear();
    const bool scoped = scopeMeasureRows(table, code);
    auto base = newMeasure<TLcnItemInfo>(nfBase, kMeasureBase, false);
    if (scoped) {
        base->DualUse = table->FirstFieldAsBool({u"DVP"_s});
        base->IssuerCode = measureText(*table, u"KOD_BUR"_s).left(3);
    }
    readLicenceIssuer(*base, issuers);
    list.push_back(std::move(base));
    if (scoped) {
        TSouz& t = *table;
        const QString countryColumn = import ? u"COUNTR_IMP"_s : u"COUNTR_EXP"_s;
        // Starts at that same first row, since reading the base did not move the table.
        for (; !t.eof(); t.next()) {
            const bool required = import ? t.FieldAsBool(u"IS_LCN_IMP"_s)
                                         : t.FirstFieldAsBool({u"IS_LCN"_s, u"IS_LCN_EXP"_s});
            if (!required)
                continue;
            auto item = newRowMeasure<TLcnItemInfo>(t, nfVariant, measureText(t, u"PRIM"_s), true);
            item->DualUse = t.FirstFieldAsBool({u"DVP"_s});
            item->IssuerCode = measureText(t, u"KOD_BUR"_s).left(3);
            if (permitNames && permitNames->active()) {
                // The permit table's keys are two characters wide and right-aligned, so number 7
                // is sought as " 7".
                const QString key = QString::number(int(t.FieldAsFloat(u"KSIVA"_s))).rightJustified(2, u' ');
                if (measureSeekExact(*permitNames, key))
                    item->PermitText = permitNames->FieldAsTrimString(u"NAME"_s).left(kPermitTextWidth);
            }
            // Entries are trimmed and blank ones dropped, because TLcnItemInfo::Applies compares
            // whole entries and takes an empty list as any country.
            for (const QString& country : measureText(t, countryColumn).split(u'|', Qt::SkipEmptyParts))
                if (!country.trimmed().isEmpty())
                    item->Countries << country.trimmed();
            readLicenceIssuer(*item, issuers);
            list.push_back(std::move(item));
        }
    }
    // The base goes once there is a real licence, so the list holds either the base alone or
    // nothing but required licences.
    if (list.size() > 1)
        list.erase(list.begin());
}

void ReadSafetyMeasures(TPermissionItems& list, TSouz* table, const QString& code) {
    list.clear();
    rtl::DateTime day = 0;
    // The first shown document of kind 0 or 14 sets the day by its rate date; without one, or when
    // that date is 0, the current date serves.
    for (const TShownDocumentDates& d : ShownDocuments())
        if (d.DocKind == 0 || d.DocKind == 14) {
            day = d.RateDate;
            break;
        }
    if (day == 0)
        day = rtl::currentDate();
    if (table && table->active() && table->findField(u"DATABEGIN"_s) && table->findField(u"DATAEND"_s)) {
        const QString literal = QString::fromStdString(
            xbase::xbaseLiteral(rtl::formatDateTime(u"yyyymmdd"_s, day).toStdString()));
        // Set before the scope, so that the walk below meets just the rows valid on that day. DTOS
        // makes both columns year-first text, which compares in date order with the literal. The
        // filter stays on the table after the return.
        table->setFilter(u"DTOS(DATABEGIN) <= "_s + literal + u" .and. DTOS(DATAEND) >= "_s + literal);
    }
    if (scopeMeasureRows(table, code)) {
        TSouz& t = *table;
        for (; !t.eof(); t.next()) {
            const QString note = measureText(t, u"PRIMEXT"_s);
            const bool required = measureText(t, u"NEED"_s) == u"1"_s;
            // A first row without a footnote becomes the base. A first row with one is entered as
            // a variant directly, with no plain base ahead of it, unlike in readCertificateRows.
            if (list.empty() && note.isEmpty())
                list.push_back(newRowMeasure<TSafetyItemInfo>(t, nfBase, kMeasureBase, required));
            else
                list.push_back(newRowMeasure<TSafetyItemInfo>(t, nfVariant, footnoteText(note), required));
        }
    }
    if (list.empty())
        list.push_back(newMeasure<TSafetyItemInfo>(nfBase, kMeasureBase, false));
}

void ReadCodeConfirmations(TPermissionItems& list, TSouz* table, const QString& code) {
    // Rows are checked by date here only if the table has both columns and its filter does not
    // already mention DATABEGIN.
    const bool dated = table && table->active() && table->findField(u"DATABEGIN"_s) &&
                       table->findField(u"DATAEND"_s) &&
                       !table->filter().toUpper().contains(u"DATABEGIN"_s);
    readCertificateRows<TCodesItemInfo>(list, table, code, dated, [](TSouz& t, TCodesItemInfo& item) {
        item.Required = t.FieldAsBool(u"TNVD"_s);
    });
}

void ReadOriginCertificates(TPermissionItems& list, TSouz* table, const QString& code) {
    // These rows are taken without a date check. TREB gives the answer for the listed letters, and
    // TNativeItemInfo::IsRequired reverses it for other countries.
    readCertificateRows<TNativeItemInfo>(list, table, code, false, [](TSouz& t, TNativeItemInfo& item) {
        item.Required = t.FieldAsBool(u"TREB"_s);
        item.CountryLetters = t.FieldAsTrimString(u"COUNTRY"_s).left(2);
    });
}

void ReadLaboratoryMeasures(TPermissionItems& list, TSouz* table, const QString& code, bool import) {
    list.clear();
    if (scopeMeasureRows(table, code)) {
        TSouz& t = *table;
        for (; !t.eof(); t.next()) {
            // The scope fixes just the end of the range, so rows that begin after the code are
            // passed over. As texts, codes compare rightly when they have the same number of
            // digits.
            if (measureText(t, u"OT"_s) > code)
                continue;
            auto item = newRowMeasure<TTamLabItemInfo>(t, nfBase, measurePadded(t, u"PRIM"_s),
                                                       t.FieldAsBool(u"NEED"_s));
            // Required rows are collected up to the first that is not required, which closes the
            // list with its description emptied. On import, flags yes, yes, no, yes give three
            // items; on export the first row in range is the single item.
            const bool last = !(item->Required && import);
            if (last)
                item->Description.clear();
            list.push_back(std::move(item));
            if (last)
                break;
        }
    }
    if (list.empty())
        list.push_back(newMeasure<TTamLabItemInfo>(nfBase, QString(), false));
}

void ReadValueControl(TPermissionItems& list, TSouz* table, const QString& code, bool import,
                      const TRateListOwner* owner) {
    list.clear();
    TMeasureBookUse unitsUse(kUnitsBook);
    const double number = valueControlNumber(code);
    const bool scoped = scopeMeasureRows(table, code);
    const auto inRange = [table, number] {
        return !table->eof() && table->FieldAsFloat(u"OT"_s) <= number && table->FieldAsFloat(u"DO"_s) >= number;
    };
    // The scope test must come first, as inRange uses the table pointer, which may be null when
    // scoping failed.
    if (!scoped || !inRange() || !import) {
        list.push_back(newMeasure<TValKontrItemInfo>(nfBase, QString(), false));
        return;
    }
    TSouz& t = *table;
    // Makes an item from the current row, whichever row the passes below have reached; the units
    // book stays open until the reader returns.
    const auto add = [&](int mode) {
        auto item = newRowMeasure<TValKontrItemInfo>(t, nfBase, measurePadded(t, u"PRIM"_s), true);
        item->Mode = mode;
        item->Thresholds = valueThresholds(t, unitsUse.table());
        list.push_back(std::move(item));
    };
    const uint32_t sought = t.recNo();
    int previousOrder = -1;
    // First pass: rows without Lev1High give a price threshold (mode 1) when Rtu is empty and
    // Porog filled, else mode 100. Rows with Lev1High add nothing here but still count as the
    // previous row.
    for (; inRange(); t.next()) {
        const int order = int(t.FieldAsFloat(u"CODE"_s));
        if (measureEmpty(t, u"Lev1High"_s)) {
            add(measureEmpty(t, u"Rtu"_s) && !measureEmpty(t, u"Porog"_s) ? 1 : 100);
            // Repeats of an order are numbered 0: rows with CODE 5, 5, 8 keep 5, get 0 and keep 8.
            if (order == previousOrder)
                list.back()->Order.Number = 0;
        }
        previousOrder = order;
    }
    // Second pass: back to the first row of the range to choose the one row that supplies the
    // valuation price and the powers.
    t.go(sought);
    // A blank Dev_Pref in the first row means no choice by country, and that row is used as it
    // stands.
    if (!measureEmpty(t, u"Dev_Pref"_s)) {
        QChar develop, prefer;
        countryLetters(owner ? owner->RateBox34Country() : QString(), develop, prefer);
        // Both letters of the country must occur in Dev_Pref. For an unknown country they are null
        // and no row fits, so the search leaves the range and neither mode 2 nor mode 3 is added.
        const auto takes = [&] {
            const QString letters = t.FieldAsTrimString(u"Dev_Pref"_s);
            return !develop.isNull() && !prefer.isNull() && letters.contains(develop) && letters.contains(prefer);
        };
        while (inRange() && !takes())
            t.next();
    }
    // The range is tested again because the search may have run past its last row.
    if (inRange() && measureEmpty(t, u"Rtu"_s)) {
        add(2);
        if (!measureEmpty(t, u"Lev1High"_s))
            add(3);
    }
}

void ReadBans(TPermissionItems& list, TSouz* table, const QString& code, bool import,
              const QString& procedureCode, const QString&) {
    list.clear();
    const QString today = measureToday();
    if (scopeMeasureRows(table, code)) {
        TSouz& t = *table;
        for (; !t.eof(); t.next()) {
            const QString regime = measureText(t, u"REZIM"_s);
            const QString procedure = measureText(t, u"GEJKOD"_s);
            // A row marked for the opposite direction is left out, while any other REZIM value
            // counts for both. A blank GEJKOD holds for all procedures.
            if (!measureValidOn(t, today) || (import && regime == u"ЭК"_s) || (!import && regime == u"ИМ"_s) ||
                (!procedure.isEmpty() && procedure != procedureCode.trimmed()))
                continue;
            const QString note = measureText(t, u"PRIMEXT"_s);
            auto item = newRowMeasure<TZapretItemInfo>(t, nfBase, note.isEmpty() ? QString() : footnoteText(note),
                                                       measureText(t, u"SYMB"_s) == u"Y"_s);
            // Kept with its "~" and "|" signs, which TZapretItemInfo::IsRequired needs; the
            // cleaned list below goes into the description alone.
            item->Countries = measureText(t, u"STRANA"_s);
            if (!item->Countries.isEmpty() && !item->Countries.contains(u"ALL"_s, Qt::CaseInsensitive)) {
                const bool excluding = item->Countries.startsWith(u'~');
                // For an import, "~|DE|FR|" loses the "~" and the outer bars, becomes "DE, FR" and
                // reads "кроме товаров, ввозимых из стран с кодами DE, FR".
                QString listed = excluding ? item->Countries.mid(1) : item->Countries;
                while (listed.startsWith(u'|'))
                    listed.remove(0, 1);
                while (listed.endsWith(u'|'))
                    listed.chop(1);
                listed.replace(u"|"_s, u", "_s);
                if (!IsBlank(listed)) {
                    // The separator is put in only after a footnote text, so a description made of
                    // countries alone does not begin with it.
                    if (!item->Description.isEmpty())
                        item->Description += u";\r\n"_s;
                    item->Description += (excluding ? u"кроме товаров, "_s : u"для товаров, "_s) +
                                         (import ? u"ввозимых из стран с кодами "_s
                                                 : u"вывозимых в страны с кодами "_s) +
                                         listed;
                }
            }
            // Rows whose SYMB is not "Y" are listed too, with Required false.
            list.push_back(std::move(item));
        }
    }
    if (list.empty())
        list.push_back(newMeasure<TZapretItemInfo>(nfBase, kMeasureBase, false));
}
