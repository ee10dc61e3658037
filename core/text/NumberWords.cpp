/*
 * Spells numbers by picking words out of tables kept as texts split at "|". FloatToWords sends the
 * whole part and the decimal digits separately through IntToWords, which cuts a zero-padded text
 * into groups of three digits and hands each to HundredsToWords. The pieces are joined with
 * surplus blanks, which IntToWords removes at the end. An ending class travels back up through the
 * reference arguments and also picks the ending of a group name.
 */
#include "core/text/NumberWords.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "core/text/TextTokens.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kOne = u"один|одна|одно"_s;
const QString kTwo = u"два|две|два"_s;
// Two empty fields in front let the digit itself serve as the field number, counted from 1: 3
// picks три.
const QString kThreeToNine = u"||три|четыре|пять|шесть|семь|восемь|девять"_s;
const QString kHundreds = u"сто|двести|триста|четыреста|пятьсот|шестьсот|семьсот|восемьсот|девятьсот"_s;
const QString kTeens =
    u"десять|одиннадцать|двенадцать|тринадцать|четырнадцать|пятнадцать|шестнадцать|"
    u"семнадцать|восемнадцать|девятнадцать"_s;
const QString kTens = u"|двадцать|тридцать|сорок|пятьдесят|шестьдесят|семьдесят|восемьдесят|девяносто"_s;
const QString kGroupNames = u"|тысяч|миллион|миллиард|триллион"_s;
// Three endings for masculine names, then three for feminine, each by ending class 0, 1, 2:
// миллион, миллиона, миллионов, then тысяча, тысячи, тысяч.
const QString kGroupEndings = u"|а|ов|а|и||"_s;
const QString kFractionUnits[] = {u" десят"_s,        u" сот"_s,       u" тысячн"_s,
                                  u" десятитысячн"_s, u" стотысячн"_s, u" миллионн"_s};

QString field(const QString& table, int n) {
    return ExtractDelimitedField(table, n, u"|"_s);
}

int digitOf(QChar c) {
    return c.unicode() - u'0';
}

}  // namespace

QString DigitToWords(QChar digit, int gender) {
    switch (digit.unicode()) {
        case u'0':
            return QString();
        case u'1':
            return field(kOne, gender + 1) + u' ';
        case u'2':
            return field(kTwo, gender + 1) + u' ';
        default:
            return field(kThreeToNine, digitOf(digit)) + u' ';
    }
}

QString HundredsToWords(const QString& digits, int gender, int& endingClass) {
    endingClass = 2;
    if (digits == u"000"_s)
        return QString();
    auto digitAt = [&digits](qsizetype i) { return i < digits.size() ? digits[i] : QChar(u'0'); };
    const QChar hundreds = digitAt(0), tens = digitAt(1), units = digitAt(2);
    QString r = field(kHundreds, digitOf(hundreds)) + u' ';
    if (tens == u'0')
        r += DigitToWords(units, gender);
    else if (tens == u'1')
        r += field(kTeens, digitOf(units) + 1);
    else
        r += field(kTens, digitOf(tens)) + u' ' + DigitToWords(units, gender);
    // Ten to nineteen keep class 2 whatever their last digit: 012 takes the form after five, 022
    // the one after two.
    if (tens != u'1') {
        if (units == u'1')
            endingClass = 0;
        else if (units >= u'2' && units <= u'4')
            endingClass = 1;
    }
    return r;
}

// For 2001 and gender 0 the padded text is 000000000002001: group 002 gives the feminine две with
// class 1, which picks тысячи, and group 001 adds один with class 0.
void IntToWords(int32_t number, int gender, int& endingClass, QString& result) {
    const QString digits = PadLeft(QString::number(number), 15, u'0');
    QString r;
    endingClass = 2;
    // Trillions down to units; thousands are feminine, the higher groups masculine.
    for (int g = 4; g >= 0; --g) {
        const int groupGender = g == 0 ? gender : g == 1 ? 1 : 0;
        int cls = 2;
        const QString words = HundredsToWords(digits.mid((4 - g) * 3, 3), groupGender, cls);
        // Taken before the blank test, so that 1000, whose units group is empty, still answers
        // class 2.
        if (g == 0)
            endingClass = cls;
        if (IsBlank(words))
            continue;
        r += u' ' + words;
        if (g > 0)
            r += u' ' + field(kGroupNames, g + 1).left(8) + field(kGroupEndings, groupGender * 3 + cls + 1) +
                 u' ';
    }
    result = TrimSpaces(CollapseRepeats(r, u' '));
}

void FloatToWords(int gender, int& endingClass, QString& result, double x) {
    const double whole = std::trunc(x);
    // The negated comparison refuses NaN too, before the cast to int32_t.
    if (!(std::fabs(whole) <= 2147483647.0))
        throw rtl::ConvertError(u"'%1' is not a valid integer value"_s.arg(rtl::floatToStr(whole)));
    IntToWords(int32_t(whole), gender, endingClass, result);
    const QChar sep = rtl::formatSettings().decimalSeparator;
    const QString text = rtl::floatToStr(x);
    const qsizetype p = text.lastIndexOf(sep);
    if (p < 0)
        return;
    const QString fraction = text.mid(p + 1);
    // More than nine digits have no words (and often no 32-bit value): refused alike.
    if (fraction.size() > 9)
        throw rtl::ConvertError(u"'%1' is not a valid integer value"_s.arg(fraction));
    QString words;
    // The fraction is spoken in the feminine, and its class replaces that of the whole part in
    // endingClass.
    IntToWords(rtl::strToInt(fraction), 1, endingClass, words);
    const int n = int(fraction.size());
    const QChar last = fraction.back();
    const QString ending = last == u'1' ? u"ая"_s : (last >= u'2' && last <= u'4') ? u"ые"_s : u"ых"_s;
    result += u" и "_s + words + (n >= 1 && n <= 6 ? kFractionUnits[n - 1] : QString()) + ending;
}
