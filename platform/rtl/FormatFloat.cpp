/*
 * Writes a number by a picture of digit places, in stages. formatFloat splits the picture into
 * sections, picks one by the sign of the value, measures its places into a Layout and rounds the
 * number to fit them. Writer then prepares the integer and decimal digits in its constructor and
 * walks the section again, putting them into the places. Layout and Writer must read quotes,
 * points and exponents alike, since the digits are cut to the places counted in the first walk.
 */
#include "platform/rtl/FloatText.h"

#include <QStringList>

#include <cmath>

namespace rtl {

namespace {

// The most significant digits asked for outside scientific pictures, and the longest integer part
// a picture is applied to.
constexpr int kMaxDigits = 18;

// The picture's sections split at ";" outside quotes.
QStringList sections(const QString& picture) {
    // Starts with one empty section, so parts[0] exists whatever the picture. The quotes stay in
    // the text because the later walks need them to tell literals from places.
    QStringList r{QString()};
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            r << QString();
            continue;
        }
        r.back() += c;
    }
    return r;
}

// What a section asks for.
struct Layout {
    int intPlaces = 0;
    int firstIntZero = -1;  // index of the first "0" among the integer places
    int decPlaces = 0;
    int decZeros = 0;  // decimals always written: up to and including the last "0"
    bool thousands = false;
    bool scientific = false;
};

// An E counts as an exponent only with a sign right after it; otherwise it is plain text. A true
// result also means that s[i + 1] exists.
bool exponentAt(const QString& s, qsizetype i) {
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Counts the places outside quotes. "#,##0.0#" gives 4 integer places with the first "0" at index
// 3, 2 decimal places of which 1 is always written, and thousands on.
Layout layoutOf(const QString& s) {
    Layout l;
    bool point = false;
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (l.scientific) {
            continue;  // exponent digits
        } else if (c == u'0' || c == u'#') {
            if (point) {
                ++l.decPlaces;
                if (c == u'0')
                    l.decZeros = l.decPlaces;
            } else {
                if (c == u'0' && l.firstIntZero < 0)
                    l.firstIntZero = l.intPlaces;
                ++l.intPlaces;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            l.thousands = true;
        } else if (exponentAt(s, i)) {
            l.scientific = true;
        }
    }
    return l;
}

class Writer {
  public:
    Writer(const QString& section, const Layout& l, const DecimalDigits& d, const FormatSettings& fs)
        : s_(section), l_(l), fs_(fs) {
        if (l.scientific) {
            // The point is moved to follow the integer places. For 1234.5 in "0.00E+00" the digits
            // are "123" with exponent 4, so the written exponent is 4 - 1 = 3 and the result reads
            // 1.23E+03 with a point as separator.
            exponent_ = d.digits.empty() ? 0 : d.exponent - l.intPlaces;
            intText_ = digitsFrom(d, 0, l.intPlaces);
            decText_ = digitsFrom(d, l.intPlaces, l.decPlaces);
        } else {
            intText_ = digitsFrom(d, 0, std::max(d.exponent, 0));
            // The start may be negative, and digitsFrom fills positions outside the digits with
            // zeros: 0.05 has digits "5" and exponent -1, so two decimals from -1 are "05".
            decText_ = digitsFrom(d, d.exponent, l.decPlaces);
        }
        // Leading zeros of the integer part are no digits; the "0" places put them back.
        while (!intText_.isEmpty() && intText_[0] == u'0')
            intText_.remove(0, 1);
        // Each place from the first "0" on is forced, also a "#" after it: "#0#" always writes at
        // least two digits.
        const int forced = l.firstIntZero < 0 ? 0 : l.intPlaces - l.firstIntZero;
        if (intText_.size() < forced)
            intText_ = intText_.rightJustified(forced, u'0');
        // Trailing zeros are dropped only down to the last "0" place, so 1.5 in "0.0#" keeps one
        // decimal.
        int shown = l.decPlaces;
        while (shown > l.decZeros && decText_[shown - 1] == u'0')
            --shown;
        decText_.truncate(shown);
    }

    QString run();

  private:
    static QString digitsFrom(const DecimalDigits& d, int from, int count) {
        QString r;
        for (int i = from; i < from + count; ++i)
            r += i >= 0 && i < int(d.digits.size()) ? QChar(d.digits[i]) : QChar(u'0');
        return r;
    }
    void emitIntDigit(qsizetype i) {
        out_ += intText_[i];
        // The separator follows a digit when the number of digits still to come is a multiple of
        // three, so grouping does not depend on where the picture has its commas.
        const qsizetype after = intText_.size() - 1 - i;
        if (l_.thousands && after > 0 && after % 3 == 0)
            out_ += fs_.thousandSeparator;
    }
    // The integer digits that have no place of their own go in front of the first place.
    void emitIntPlace() {
        // Positive when the number is longer than the picture, negative when it is shorter. 12345
        // in "0" has 4 extra digits, written before the place's own; 5 in "###" gives -2, so the
        // first two places write nothing.
        const qsizetype extra = intText_.size() - l_.intPlaces;
        if (intPlace_ == 0)
            for (qsizetype i = 0; i < extra; ++i)
                emitIntDigit(i);
        const qsizetype i = extra + intPlace_;
        if (i >= 0)
            emitIntDigit(i);
        ++intPlace_;
    }

    const QString& s_;
    const Layout& l_;
    const FormatSettings& fs_;
    QString intText_, decText_, out_;
    int exponent_ = 0;
    int intPlace_ = 0;
};

QString Writer::run() {
    bool point = false;
    int decPlace = 0;
    QChar quote;
    for (qsizetype i = 0; i < s_.size(); ++i) {
        const QChar c = s_[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out_ += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if ((c == u'0' || c == u'#') && !point) {
            emitIntPlace();
        } else if (c == u'0' || c == u'#') {
            if (decPlace < decText_.size())
                out_ += decText_[decPlace];
            ++decPlace;
        } else if (c == u'.' && !point) {
            point = true;
            // Without an integer place nothing has written the integer digits yet, so they go in
            // here: 12.5 in ".00" keeps its 12.
            if (l_.intPlaces == 0)
                for (qsizetype k = 0; k < intText_.size(); ++k)
                    emitIntDigit(k);
            // The separator goes when no decimal is left: 3 in "0.##" is "3".
            if (!decText_.isEmpty())
                out_ += fs_.decimalSeparator;
        } else if (c == u',') {
            continue;
        } else if (l_.scientific && exponentAt(s_, i)) {
            out_ += c;
            const bool plus = s_[i + 1] == u'+';
            out_ += exponent_ < 0 ? QStringLiteral("-") : plus ? QStringLiteral("+") : QString();
            // Steps over the E and its sign, then counts the zeros as the least exponent digits,
            // at most 4. The step back makes up for the loop's own increment.
            i += 2;
            int zeros = 0;
            while (i < s_.size() && s_[i] == u'0')
                ++zeros, ++i;
            --i;
            out_ += QString::number(std::abs(exponent_)).rightJustified(std::min(zeros, 4), u'0');
        } else {
            out_ += c;
        }
    }
    return out_;
}

}  // namespace

QString formatFloat(const QString& picture, double v, const FormatSettings& fs) {
    if (picture.isEmpty() || std::isnan(v) || std::isinf(v))
        return floatToStr(v, fs);
    const QStringList parts = sections(picture);
    auto part = [&parts](int i) { return i < parts.size() && !parts[i].isEmpty() ? parts[i] : QString(); };
    int index = v > 0 ? 0 : v < 0 ? 1 : 2;
    QString section = part(index);
    // A missing or empty section falls back to the first one. Setting index to 0 records this, so
    // that a negative number gets its minus sign below; a negative section of its own must write
    // the sign itself.
    if (section.isEmpty())
        index = 0, section = parts[0];
    Layout l = layoutOf(section);
    auto round = [&v](const Layout& l) {
        return l.scientific ? decimalDigits(v, std::max(l.intPlaces + l.decPlaces, 1))
                            : decimalDigits(v, kMaxDigits, l.decPlaces);
    };
    // The section has to be chosen first, as its places decide the rounding. With "0;-0;none", 0.4
    // rounds to no digits and is then written as "none".
    DecimalDigits d = round(l);
    // A number that rounds to nothing takes the zero section when there is one.
    if (d.digits.empty() && index != 2 && !part(2).isEmpty()) {
        index = 2;
        section = part(2);
        l = layoutOf(section);
        d = round(l);
    }
    // The exponent is the count of integer digits here, so a number with more than 18 of them
    // ignores the picture.
    if (!l.scientific && d.exponent > kMaxDigits)
        return floatToStr(v, fs);
    const QString text = Writer(section, l, d, fs).run();
    // No minus is added to a number rounded to zero: -0.001 in "0.00" has no sign.
    return index == 0 && v < 0 && !d.digits.empty() ? QStringLiteral("-") + text : text;
}

}  // namespace rtl
