// Field names of the payment lines. A line is created from 17 base names and binds its values to names
// derived from them: the alternative rate side of a name starting with "F" starts with "A", the second
// line of a goods item's payment drops the "_" and ends in "P", and a few values add a suffix to the
// kind's name. Keeping the derivation in one table lets the line, its tests and the box 47 rows agree.
#pragma once

#include <QString>
#include <QStringList>

// The name with a leading "F" changed to "A"; any other name as it is.
QString AltFieldName(const QString& name);
// Every "_" removed, trailing blanks dropped, "P" appended; a blank name stays blank.
QString AddLineFieldName(const QString& name);
QStringList AddLineFieldNames(const QStringList& names);

// The 17 names a box 47 row gives its line.
QStringList Gr47RowFieldNames();

// The fields a payment line binds, derived from its 17 base names and the document kind.
struct TPaymentLineFields {
    QString Vid, PrPlat, KodDoh;
    QStringList Base;  // value, unbound spare, base currency code
    QString Stavka;
    QStringList StavPriznak;  // code, name
    QString Summa;
    QStringList AltBase;
    QString AltStavka;
    QStringList AltStavPriznak;
    QString AltSumma, AltVesKoef, CmpSign, CmpResult, Way;
    QStringList Valute;  // name, code, letter code, rate, coefficient (TValute's order)
    QString OldSumma, Modify, PaymentOrd, VesKoef;
};
// Names missing from the list count as blank.
TPaymentLineFields PaymentLineFields(const QStringList& names, int docKind);

// The fields of a rate sign made with two names: code, name, currency code, unit code.
struct TRateSignFields {
    QString Code, Name, ValuteCode, EdIzmCode;
};
TRateSignFields RateSignFields(const QStringList& names);
