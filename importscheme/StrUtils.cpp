/*
 * Splits free-form date texts into tokens and rebuilds them in a requested format. ParseDate takes
 * three tokens through one shared cursor in the order given, so each token starts where the
 * previous one stopped, and then checks them as a calendar date before formatting. Failures are
 * reported by an empty text or 0, not by exceptions.
 */
#include "importscheme/StrUtils.h"

#include "platform/win/CodePage.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace {

// Only ASCII digits count, unlike QChar::isDigit(); MonthFromText relies on this when it subtracts
// u'0'.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Classed by the character's Windows-1251 code; a character the code page lacks separates.
bool isWordChar(QChar c) {
    if (isDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    try {
        return win::encodeChar(c.unicode(), win::CodePage::Cp1251) >= 192;
    } catch (const win::CodePageError&) {
        return false;
    }
}

// Leaves the cursor just past the run, or at the end of the text when no run is found.
template <class Pred>
QString nextRun(TTextCursor& cursor, Pred inRun) {
    const QString& t = cursor.text;
    while (cursor.pos < t.size() && !inRun(t[cursor.pos]))
        ++cursor.pos;
    const qsizetype start = cursor.pos;
    while (cursor.pos < t.size() && inRun(t[cursor.pos]))
        ++cursor.pos;
    return t.mid(start, cursor.pos - start);
}

// A whole decimal number up to 9999 or -1: longer texts are no year or day anyway.
int smallNumber(const QString& digits) {
    // Nine digits always fit an int, so toInt() cannot overflow; ParseDate checks the actual
    // ranges.
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    return digits.toInt();
}

}  // namespace

QString NextWord(TTextCursor& cursor) {
    return nextRun(cursor, isWordChar);
}

QString NextNumber(TTextCursor& cursor) {
    return nextRun(cursor, isDigit);
}

int MonthFromText(const QString& text) {
    // A named copy is needed because the cursor only holds a reference to its text.
    const QString upper = text.toUpper();
    TTextCursor cursor{upper};
    int n = 0;
    for (QChar c : NextNumber(cursor))
        n = (n * 10 + (c.unicode() - u'0')) % 256;
    // A number wins over a name, and 260 gives 4. A remainder of 0 falls through to the names.
    if (n != 0)
        return n;
    // "МАР" must stand before "МА": март matches the former and gives 3, while май and мая reach
    // the latter and give 5.
    static const std::array<const char*, 12> kMonthNames = {"ЯНВ", "ФЕВ", "МАР", "АПР", "МА",  "ИЮН",
                                                            "ИЮЛ", "АВГ", "СЕН", "ОКТ", "НОЯ", "ДЕК"};
    for (size_t i = 0; i < kMonthNames.size(); ++i)
        if (upper.startsWith(QString::fromUtf8(kMonthNames[i])))
            return int(i) + 1;
    return 0;
}

QString ParseDate(const QString& text, const QString& format, TDateOrder order) {
    TTextCursor cursor{text};
    QString dayText;
    QString monthText;
    QString yearText;
    switch (order) {
        case doDMY:
            dayText = NextNumber(cursor);
            monthText = NextWord(cursor);
            yearText = NextNumber(cursor);
            break;
        case doMDY:
            monthText = NextWord(cursor);
            dayText = NextNumber(cursor);
            yearText = NextNumber(cursor);
            break;
        case doYMD:
            yearText = NextNumber(cursor);
            monthText = NextWord(cursor);
            dayText = NextNumber(cursor);
            break;
    }
    const int year = smallNumber(yearText);
    int day = smallNumber(dayText);
    if (day < 0)
        day = 32;
    const int month = MonthFromText(monthText);
    // Year and month are checked before QDate is asked for the month's length. 31.04.2021 fails,
    // as April has 30 days.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > QDate(year, month, 1).daysInMonth())
        return QString();
    QString r;
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    // Matches two characters at a time: for 5 March 2021, "DD.MM.YY" gives "05.03.21".
    for (qsizetype i = 0; i < format.size();) {
        const QStringView spec = QStringView(format).mid(i, 2);
        if (spec == u"DD") {
            r += two(day);
            i += 2;
        } else if (spec == u"MM") {
            r += two(month);
            i += 2;
        } else if (spec == u"YY") {
            r += two(year % 100);
            i += 2;
        } else {
            r += format[i++];
        }
    }
    return r;
}

// For "-" in "12-34-5" the result is 5.
int LastPos(const QString& sub, const QString& s) {
    if (sub.isEmpty())
        return 0;
    const qsizetype at = s.lastIndexOf(sub);
    return at < 0 ? 0 : int(at);
}
