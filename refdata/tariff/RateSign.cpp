/*
 * Finds rate signs by exact code and turns a row of the sign table into a TRateSign. RateSignOf
 * opens the table and keeps what it has read, while ReadRateSignOfColumn takes the code from
 * another table's row; both rely on ReadRateSign. That method first resets the record, then fills
 * it once seekExact has placed the table on the right row. The seek moves the table's position and
 * may switch its index, and neither is restored here.
 */
#include "refdata/tariff/RateSign.h"

#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/TextEdit.h"
#include "model/tree/LoadKept.h"
#include "platform/vcl/Field.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSignTable = 2;

QString fieldText(TSouz& table, const QString& name, int width) {
    return table.FieldAsTrimString(name).left(width);
}

double fieldNumber(TSouz& table, const QString& name) {
    // A column the table lacks reads as 0 instead of being asked for its value.
    return table.findField(name) ? table.FieldAsFloat(name) : 0.0;
}

QString soughtCode(const QString& code) {
    const QString key = code.trimmed();
    return key.isEmpty() ? u"%"_s : key;
}

TRateSign missingSign(const QString& key) {
    TRateSign sign;
    // The record keeps one character of the code, while the seek and the comparison use the whole
    // key.
    sign.Code = key.left(1);
    sign.ShownQty = 1;
    return sign;
}

// Only the exact code: the program seeks softly, and a neighbouring row is another sign.
bool seekExact(TSouz& table, const QString& key) {
    if (!table.active())
        return false;
    const vcl::Field* kod = table.findField(u"KOD"_s);
    if (!kod)
        return false;
    // The seek goes by the current index, so it must be KOD first; it is switched only when
    // another is set.
    if (table.indexName().compare(u"KOD"_s, Qt::CaseInsensitive) != 0)
        table.setIndexName(u"KOD"_s);
    return table.seek(PadRight(key, kod->size(), u' ')) && table.FieldAsTrimString(u"KOD"_s).trimmed() == key;
}

}  // namespace

bool IsPercentSign(const TRateSign& sign) {
    const QString code = sign.Code.trimmed();
    return code.isEmpty() || code == u"%"_s;
}

int QuotedQuantity(const TRateSign& sign) {
    return sign.ShownQty == 0 ? 1 : sign.ShownQty;
}

bool ReadRateSign(TSouz& signTable, const QString& code, TRateSign& sign) {
    const QString key = soughtCode(code);
    // The reset comes before the seek so that a failed lookup cannot leave values of an earlier
    // sign in the caller's record.
    sign = missingSign(key);
    if (!seekExact(signTable, key))
        return false;
    TSouz& t = signTable;
    // Without settings "2" is assumed; like every value other than "1" and "3" it selects
    // NAME_POLN.
    const QString stavType = Settings() ? Settings()->SetGr47->StavType->Value.trimmed() : u"2"_s;
    sign.Name = fieldText(t,
                          stavType == u"1"_s   ? u"NAME"_s
                          : stavType == u"3"_s ? u"NAME_KRAT"_s
                                               : u"NAME_POLN"_s,
                          25);
    sign.Currency = fieldText(t, u"VAL"_s, 3);
    sign.CurrencyQty = fieldNumber(t, u"KOLVAL"_s);
    sign.Unit = fieldText(t, u"EDIZM"_s, 3);
    sign.UnitQty = fieldNumber(t, u"KOLED"_s);
    sign.ShownUnit = fieldText(t, u"VISED"_s, 3);
    sign.ShownQty = int(fieldNumber(t, u"VISKOL"_s));
    sign.BaseName = fieldText(t, u"NAMEOSN"_s, 10);
    // A rate quoted "per" inverts its quantity: the currency's when it is not 1, else the unit's. A zero
    // quantity has no reciprocal and stays 0.
    if (t.findField(u"ZNAK"_s) && t.FieldAsTrimString(u"ZNAK"_s).trimmed() == u"/"_s) {
        // Only one quantity is inverted. CurrencyQty 1 with UnitQty 1000 gives UnitQty 0.001;
        // CurrencyQty 100 gives 0.01 and leaves UnitQty as read, whatever it is.
        if (sign.CurrencyQty != 1) {
            if (sign.CurrencyQty != 0)
                sign.CurrencyQty = 1 / sign.CurrencyQty;
        } else if (sign.UnitQty != 1 && sign.UnitQty != 0) {
            sign.UnitQty = 1 / sign.UnitQty;
        }
    }
    if (Settings() && Settings()->Documents->UpperCase->Value)
        sign.BaseName = sign.BaseName.toUpper();
    sign.Gross = t.FieldAsBool(u"BRUTTO"_s);
    return true;
}

bool ReadRateSignOfColumn(TSouz* table, TSouz& signTable, const QString& column, TRateSign& sign) {
    return ReadRateSign(signTable, table ? table->FieldAsString(column) : u"%"_s, sign);
}

TRateSign RateSignOf(const QString& code) {
    // Within a document's load every goods item asks for the same few signs: each is read once.
    static TLoadKept<TRateSign> kept;
    return *kept.Get(code, [&] {
        // The callback always returns a value, since the result is dereferenced unchecked.
        // ReadRateSign's answer can be ignored because on failure it leaves the same empty record.
        TRateSign sign = missingSign(soughtCode(code));
        if (TSouz* signs = OpenNsiTable(kSignTable, false))
            ReadRateSign(*signs, code, sign);
        return std::optional<TRateSign>(sign);
    });
}
