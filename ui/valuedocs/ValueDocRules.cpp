/*
 * Holds the value documents' rules as plain functions on texts and numbers, without access to a
 * window or a document. They compose reference numbers, colour and split values, number goods and
 * translate correction kinds. Callers pass in the current state and store the result themselves;
 * ApplyKtsKind alone changes its argument.
 */
#include "ui/valuedocs/ValueDocRules.h"

#include "core/text/NumberText.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString ValueDocNumberForDate(TValueDocNumbering rule, const QString& number, const QString& date,
                              const QString& mask, double checkProgramDate, const QString& archiveText) {
    const QString current = number.trimmed();
    if (current.contains(u"Усл"_s))
        return {};
    const QString word = mask.trimmed().section(u' ', 0, 0);
    const QString office = checkProgramDate >= rtl::encodeDate(2010, 6, 23) ? u"000/"_s : u"00000000/"_s;
    // 23.06.2010 becomes 230610/, and archive number 123 becomes 000123.
    const QString d6 = date.mid(0, 2) + date.mid(3, 2) + date.mid(8, 2) + u'/';
    const QString archive = archiveText.trimmed().left(6).rightJustified(6, u'0');
    const bool linked = archiveText.trimmed().toLongLong() != 0;
    // A first number gets the archive part only for Dts2 or a linked Dts1, and never without a
    // mask word.
    if (current.isEmpty()) {
        if (word.isEmpty())
            return office + d6;
        if (rule == TValueDocNumbering::Dts2 || (rule == TValueDocNumbering::Dts1 && linked))
            return word + d6 + archive;
        return word + d6;
    }
    if (word.isEmpty())
        return office + d6 + archive;
    return word + d6 + (linked ? archive : QString());
}

QColor CustomsValueColour(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (text.trimmed().isEmpty() || !ok)
        return Qt::black;
    if (value < 0)
        return Qt::red;
    if (value == 0)
        return Qt::yellow;
    return Qt::green;
}

TLicenceParts SplitLicenceText(const QString& text, bool split) {
    if (!split)
        return {text, QString()};
    // "123/45" gives 123 and 45; a second part that is not a whole number is dropped.
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return {text.left(5), QString()};
    const QString second = text.mid(slash + 1).trimmed();
    bool whole = false;
    second.toLongLong(&whole);
    return {text.left(slash), whole ? second : QString()};
}

int NextUnlinkedGoodsNumber(int ownNumber, const std::vector<int>& others) {
    int largest = 0;
    for (int n : others)
        largest = std::max(largest, n);
    // With others at 1 and 5, own number 2 gives 6, while 9 stays.
    return std::max(ownNumber, largest + 1);
}

TNewTotalSplit SplitNewTotal(double total, double previousTotal, const std::vector<double>& previous,
                             bool roundMicro) {
    TNewTotalSplit split;
    const size_t n = previous.size();
    if (n == 0)
        return split;
    if (n > 1 && previousTotal == 0) {
        split.Refused = true;
        return split;
    }
    double stored = 0;
    for (size_t i = 0; i < n; ++i) {
        // A total of 300 over previous values 25 and 75 gives 75 and 225. The last item takes the
        // remainder, which absorbs the rounding of the others.
        double share = i + 1 < n ? total / previousTotal * previous[i] : total - stored;
        share = RoundDecimals(0, roundMicro, share);
        if (share < 0) {
            share = 0;
            split.Clamped = true;
        }
        split.Shares.push_back(share);
        stored += share;
    }
    return split;
}

int KtsKindNumber(const QString& code) {
    bool ok = false;
    const int n = code.left(2).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Kind 4 on an export form gives type 2, source mode 8 and regime 40. If the direction stays the
// same, a regime already filled in is kept.
void ApplyKtsKind(int n, TKtsKind& kind) {
    if (n == 1 || n == 2) {
        kind.KtsType = QString::number(n);
        if (!kind.IsExport) {
            kind.IsExport = true;
            kind.SourceFillMode = 1;
            kind.Regime = u"10"_s;
        }
    } else if (n == 3 || n == 4) {
        kind.KtsType = QString::number(n - 2);
        if (kind.IsExport) {
            kind.IsExport = false;
            kind.SourceFillMode = 8;
            kind.Regime = u"40"_s;
        }
    }
    if (kind.Regime.trimmed().isEmpty()) {
        const bool exportKind = n == 1 || n == 2;
        kind.SourceFillMode = exportKind ? 1 : 8;
        kind.Regime = exportKind ? u"10"_s : u"40"_s;
    }
}

// Swaps export and import but keeps the kind of correction, so applying it twice returns the same
// mode.
int KtsModeOfOtherDirection(int mode) {
    switch (mode) {
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
            return 1;
        case 4:
            return 2;
        default:
            return mode;
    }
}
