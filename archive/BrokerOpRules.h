// The sums of the broker's book of operations that need no window: a charge spread over the goods items
// by their customs values, and the payment totals of a declaration's box 47 rows by kind.
#pragma once

#include <QString>

#include <array>
#include <vector>

// The shares of a total over items of the given customs values, each to two decimals: every item but the
// first gets total × its value / the sum of the values as shown (two decimals), the first what is left,
// so the shares add up to the total. With no values (their sum 0) the first takes the whole total.
std::vector<double> SpreadCharge(double total, const std::vector<double>& customsValues);

// The book's sums as the windows show them: "33.34".
QString TwoDecimals(double value);

// A charge as the user typed it: a point or a comma before the decimals, blanks ignored, 0 for a blank
// text; any other text raises the conversion error of the number reading.
double ReadChargeNumber(const QString& text);

// One payment row of box 47: its kind (2 to 6 duties, 7 excise, 8 VAT), its sum in its currency, the
// currency's rate and the way of payment.
struct TPaymentRow {
    int Kind = 0;
    double Summa = 0;
    double Kurs = 0;
    QString Way;
};
// The totals in national currency: duties, excise, VAT, and of each the part paid in the ways "УН" and
// "УР". Rows of other kinds add to none.
struct TPaymentTotals {
    std::array<double, 3> All{};
    std::array<double, 3> Deferred{};
};
TPaymentTotals PaymentTotals(const std::vector<TPaymentRow>& rows);
