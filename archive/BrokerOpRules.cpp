/*
 * Stateless arithmetic and text conversion for the broker's book windows: they read typed charges,
 * spread or total them here and show the results as text, each function working from its arguments
 * alone.
 */
#include "archive/BrokerOpRules.h"

#include "core/text/NumberText.h"
#include "platform/rtl/FloatText.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

std::vector<double> SpreadCharge(double total, const std::vector<double>& customsValues) {
    std::vector<double> shares(customsValues.size(), 0.0);
    if (shares.empty())
        return shares;
    double shownSum = 0;
    for (double v : customsValues)
        shownSum += RoundTo2(v);
    double given = 0;
    if (shownSum != 0) {
        // Item 0 is left out because it takes the rounding remainder: 100 over the values 1, 1, 1
        // gives 33.33 to items 1 and 2 and 33.34 to item 0.
        for (size_t i = 1; i < customsValues.size(); ++i) {
            shares[i] = RoundTo2(total * customsValues[i] / shownSum);
            given += shares[i];
        }
    }
    shares[0] = RoundTo2(total - given);
    return shares;
}

QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

double ReadChargeNumber(const QString& text) {
    const QString number = NormalizeNumberText(text);
    if (number.isEmpty())
        return 0;
    // The point is set in a local copy, so the program's own number format stays as it is.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return rtl::strToFloat(number, fs);
}

TPaymentTotals PaymentTotals(const std::vector<TPaymentRow>& rows) {
    TPaymentTotals totals;
    for (const TPaymentRow& row : rows) {
        int group = -1;
        if (row.Kind >= 2 && row.Kind <= 6)
            group = 0;
        else if (row.Kind == 7)
            group = 1;
        else if (row.Kind == 8)
            group = 2;
        if (group < 0)
            continue;
        const double amount = row.Summa * row.Kurs;
        totals.All[group] += amount;
        // The bars on both sides make the match cover the whole way: "УН" is looked up as "|УН|",
        // so a lone "У" does not count.
        if (u"|УН|УР|"_s.contains(u'|' + row.Way.trimmed() + u'|') && !row.Way.trimmed().isEmpty())
            totals.Deferred[group] += amount;
    }
    return totals;
}
