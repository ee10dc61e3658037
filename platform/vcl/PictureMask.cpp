/*
 * Turns a mask string into a row of slots and converts between that row and text, numbers, dates,
 * times and logical values. The constructor decides by data type which mask characters are open
 * positions and which are literals; accept and matchesLiteral then judge single characters, and
 * afterChange redraws the thousands separators. The value setters clear the row and fill open
 * slots, and the readers collect those slots and parse them, so the row is the state both sides
 * share. Date and time parts are found by their mask codes, not by position, and may stand in any
 * order.
 */
#include "platform/vcl/PictureMask.h"

#include "platform/xbase/Environment.h"
#include "platform/xbase/dbf/Dates.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

// Open in a mask of any type, so none of these can serve as a literal; the date and time letters
// below open a slot only in their own type.
const QString kPictureChars = QStringLiteral("X!LxaAlNn9#EHKhObSBY12345678");
const QString kDateChars = QStringLiteral("dDmMy");
const QString kTimeChars = QStringLiteral("hmist");

bool isHex(QChar c) {
    return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
}

}  // namespace

int dateEpoch() {
    return xbase::environment().expr.epoch;
}

// Relies on the enumerators from LongInt to ShortInt staying adjacent; isFloatType needs the same
// of Real to Comp.
bool isIntegerType(PictureType t) {
    return t >= PictureType::LongInt && t <= PictureType::ShortInt;
}
bool isFloatType(PictureType t) {
    return t >= PictureType::Real && t <= PictureType::Comp;
}

PictureMask::PictureMask(const QString& mask, PictureType type, int epoch, const Separators& seps)
    : mask_(mask), type_(type), epoch_(epoch), seps_(seps) {
    const bool numeric = isIntegerType(type) || isFloatType(type);
    std::vector<Slot> row;
    for (QChar m : mask) {
        Slot s;
        s.code = m;
        if ((type == PictureType::Date && kDateChars.contains(m)) ||
            (type == PictureType::Time && kTimeChars.contains(m)) || kPictureChars.contains(m)) {
            s.open = true;
        } else if (m == u'.') {
            s.literal = seps.decimal;
        } else if (m == u',' && numeric) {
            // Starts blank; afterChange puts the thousands separator in once a digit stands to the
            // left.
            s.literal = u' ';
        } else if (m == u'/' && isDateOrTime()) {
            s.literal = seps.date;
        } else if (m == u':' && isDateOrTime()) {
            s.literal = seps.time;
        } else {
            s.literal = m;
        }
        row.push_back(s);
    }
    setSlots(std::move(row), u' ');
    setOvertype(false);
}

// Codes outside 1 to 8 are ignored. An empty chars drops the entry, and accept takes a missing
// entry to mean that any character will do.
void PictureMask::setUserChars(QChar code, const QString& chars) {
    if (code < u'1' || code > u'8')
        return;
    if (chars.isEmpty())
        userChars_.remove(code);
    else
        userChars_[code] = chars;
}

// May rewrite c as well as judge it: callers must store the c they get back, since case and the
// decimal sign are normalised here.
bool PictureMask::accept(int pos, QChar& c) const {
    const QChar code = slot(pos).code;
    // Comes before the blank test, so a program-defined set refuses a blank unless it lists one.
    if (code >= u'1' && code <= u'8') {
        const auto it = userChars_.find(code);
        return it == userChars_.end() || it->contains(c);
    }
    // From here on a blank suits every code, which is how "#" and "S" come to allow one.
    if (c == u' ')
        return true;
    if ((type_ == PictureType::Date && kDateChars.contains(code)) ||
        (type_ == PictureType::Time && code != u't' && kTimeChars.contains(code)))
        return c.isDigit();
    if (type_ == PictureType::Time && code == u't') {
        c = c.toUpper();
        return c == u'A' || c == u'P';
    }
    switch (code.unicode()) {
        case u'X':
            return true;
        case u'!':
            c = c.toUpper();
            return true;
        case u'L':
            c = c.toLower();
            return true;
        // A word starts at the row's beginning, after a literal or after a non-letter: "new york"
        // typed into x positions becomes "New York".
        case u'x': {
            const bool wordStart = pos == 0 || !isOpen(pos - 1) || !at(pos - 1).isLetter();
            c = wordStart ? c.toUpper() : c.toLower();
            return true;
        }
        case u'a':
            return c.isLetter();
        case u'A':
            c = c.toUpper();
            return c.isLetter();
        case u'l':
            c = c.toLower();
            return c.isLetter();
        case u'N':
            c = c.toUpper();
            return c.isLetterOrNumber();
        case u'n':
            c = c.toLower();
            return c.isLetterOrNumber();
        case u'9':
            return c.isDigit();
        case u'#':
            return c.isDigit() || c == u'-';
        case u'E':
            if (c == seps_.decimal)
                c = u'.';
            if (c == u'e')
                c = u'E';
            return c.isDigit() || c == u'+' || c == u'-' || c == u'.' || c == u'E';
        case u'H':
        case u'K':
            c = c.toUpper();
            return isHex(c);
        case u'h':
            c = c.toLower();
            return isHex(c);
        case u'O':
            return c >= u'0' && c <= u'7';
        case u'b':
            return c == u'0' || c == u'1';
        case u'S':
            return c == u'+' || c == u'-';
        case u'B':
            c = c.toUpper();
            return c == u'T' || c == u'F';
        case u'Y':
            c = c.toUpper();
            return c == u'Y' || c == u'N';
        default:
            return false;
    }
}

bool PictureMask::matchesLiteral(int pos, QChar c) const {
    const QChar code = slot(pos).code;
    // Point and comma both match the decimal point, whichever of them the locale shows.
    if (code == u'.')
        return c == seps_.decimal || c == u'.' || c == u',';
    if (isDateOrTime() && (code == u'/' || code == u':'))
        return c == at(pos) || c == u'/' || c == u'.' || c == u'-' || c == u':';
    return c == at(pos);
}

void PictureMask::afterChange() {
    if (!isIntegerType(type_) && !isFloatType(type_))
        return;
    // Only a digit switches the separators on, a minus does not. With 12345 right-aligned in
    // "9,999,999" the first comma stays blank and the second shows the separator.
    bool digitBefore = false;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i)) {
            digitBefore = digitBefore || at(i).isDigit();
        } else if (slot(i).code == u',') {
            put(i, digitBefore ? seps_.thousand : QChar(u' '));
        }
    }
}

QString PictureMask::text() const {
    return row();
}

// Unfilled positions stay in the result as blanks, so setTextWithoutLiterals can put each
// character back where it was.
QString PictureMask::textWithoutLiterals() const {
    QString s;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i) || slot(i).code == u'.')
            s += at(i);
    }
    return s;
}

// Characters that fall on literals or beyond the mask's end are dropped. Filling runs left to
// right because accept looks at the previous position for "x".
void PictureMask::setText(const QString& value) {
    clear();
    for (int i = 0; i < length() && i < value.size(); ++i) {
        QChar c = value[i];
        if (isOpen(i) && accept(i, c))
            put(i, c);
    }
    afterChange();
    setCursor(0);
}

void PictureMask::setTextWithoutLiterals(const QString& value) {
    clear();
    qsizetype k = 0;
    // The text must carry a character for the decimal point: "12.50" fills "99.99" fully, while in
    // "1250" the 5 would be skipped as the point. A refused character still uses up its position.
    for (int i = 0; i < length() && k < value.size(); ++i) {
        if (slot(i).code == u'.' && !isOpen(i)) {
            ++k;  // the decimal point keeps its place in the stripped text
        } else if (isOpen(i)) {
            QChar c = value[k++];
            if (accept(i, c))
                put(i, c);
        }
    }
    afterChange();
    setCursor(0);
}

bool PictureMask::isEmpty() const {
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i) && at(i) != u' ')
            return false;
    }
    return true;
}

bool PictureMask::replacesInFullGroup(int pos) const {
    const int point = decimalPos();
    return (isIntegerType(type_) || isFloatType(type_)) && point >= 0 && pos > point;
}

// With "12  .50" in "9999.99", a click at 0 stays there because digits follow, a click at 3 or
// past the end goes to 2, and a click at 5 stays among the decimals. An empty whole part gives 0.
int PictureMask::clickedCaret(int pos) const {
    if (!isIntegerType(type_) && !isFloatType(type_))
        return pos;
    const int point = decimalPos();
    const int wholeEnd = point >= 0 ? point : length();
    if (pos < wholeEnd && pos >= 0) {
        for (int i = pos; i < wholeEnd; ++i)
            if (isOpen(i) && at(i) != u' ')
                return pos;  // digits follow: a place among them
    } else if (pos < length()) {
        return pos;  // among the decimals
    }
    int after = 0;
    for (int i = 0; i < wholeEnd; ++i)
        if (isOpen(i) && at(i) != u' ')
            after = i + 1;
    return after;
}

int PictureMask::decimalPos() const {
    for (int i = 0; i < length(); ++i) {
        if (!isOpen(i) && slot(i).code == u'.')
            return i;
    }
    return -1;
}

// Literals other than the point, thousands separators included, are skipped, and blanks are
// dropped, so digits on either side of a gap join up. A lone minus is no number and gives nullopt.
std::optional<double> PictureMask::number() const {
    QString s;
    const int point = decimalPos();
    for (int i = 0; i < length(); ++i) {
        if (i == point) {
            s += u'.';
        } else if (isOpen(i) && at(i) != u' ') {
            s += at(i) == seps_.decimal ? QChar(u'.') : at(i);
        }
    }
    if (s == u'.' || s.isEmpty())
        return 0.0;
    // Whole digits with no decimals filled in leave "5.", which is read as "5".
    if (s.endsWith(u'.'))
        s.chop(1);
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    struct Range {
        PictureType t;
        double lo, hi;
    };
    // Types without a row here only need to parse. The listed ones also refuse fractions: 300 in a
    // Byte or 12.5 in an Integer gives nullopt.
    static constexpr Range ranges[] = {
        {PictureType::LongInt, -2147483648.0, 2147483647.0},
        {PictureType::Word, 0, 65535},
        {PictureType::Integer, -32768, 32767},
        {PictureType::Byte, 0, 255},
        {PictureType::ShortInt, -128, 127},
    };
    for (const Range& r : ranges) {
        if (r.t == type_ && (v < r.lo || v > r.hi || v != std::trunc(v)))
            return std::nullopt;
    }
    return v;
}

// For 12.5 in "9,999.99" the digits are "12.50": right-aligned, "12" takes the last two of the
// four whole places and "50" the decimals; left-aligned, "12" takes the first two.
bool PictureMask::setNumber(double value, Align align) {
    clear();
    const int point = decimalPos();
    std::vector<int> whole, fraction;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i))
            (point >= 0 && i > point ? fraction : whole).push_back(i);
    }
    const QString digits = QString::number(std::abs(value), 'f', int(fraction.size()));
    const qsizetype dot = digits.indexOf(u'.');
    QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
    // Tested on the rounded digits, so -0.004 with two decimals is written as 0.00 without a
    // minus.
    const bool nonZero =
        std::any_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (value < 0 && nonZero)
        intPart.prepend(u'-');
    // The minus needs a place of its own, so -123 takes four. This check also keeps the unsigned
    // subtraction below from wrapping.
    if (intPart.size() > qsizetype(whole.size()))
        return false;
    const size_t first = align == Align::Left ? 0 : whole.size() - size_t(intPart.size());
    for (qsizetype k = 0; k < intPart.size(); ++k)
        put(whole[first + size_t(k)], intPart[k]);
    for (qsizetype k = 0; k < fracPart.size(); ++k)
        put(fraction[size_t(k)], fracPart[k]);
    afterChange();
    setCursor(0);
    return true;
}

// Trims the ends only: " 5" becomes "5", but a blank between digits remains and makes the later
// toInt fail.
QString PictureMask::digitsOf(const QString& codes) const {
    QString s;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i) && codes.contains(slot(i).code))
            s += at(i);
    }
    return s.trimmed();
}

void PictureMask::writeDigits(const QString& codes, int64_t value) {
    std::vector<int> positions;
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i) && codes.contains(slot(i).code))
            positions.push_back(i);
    }
    // Fills from the last position back, giving leading zeros and dropping high digits that have
    // no place: 2024 in "yy" leaves 24. The value must not be negative.
    for (size_t k = positions.size(); k-- > 0; value /= 10)
        put(positions[k], QChar(u'0' + int(value % 10)));
}

bool PictureMask::hasSlot(QChar code) const {
    for (int i = 0; i < length(); ++i) {
        if (isOpen(i) && slot(i).code == code)
            return true;
    }
    return false;
}

// With epoch 1960, 60 gives 1960, while 59 first gives 1959, which lies before the epoch, and so
// becomes 2059.
int PictureMask::yearFromTwoDigits(int yy, int epoch) {
    int year = epoch / 100 * 100 + yy;
    if (year < epoch)
        year += 100;
    return year;
}

std::optional<int64_t> PictureMask::date() const {
    const QString d = digitsOf(QStringLiteral("dD"));
    const QString m = digitsOf(QStringLiteral("mM"));
    const QString y = digitsOf(QStringLiteral("y"));
    // Must precede the parsing, because toInt fails on empty text and a blank field would read as
    // an error instead of 0.
    if (d.isEmpty() && m.isEmpty() && y.isEmpty())
        return int64_t(0);
    bool okD = false, okM = false;
    const int day = d.toInt(&okD), month = m.toInt(&okM);
    if (!okD || !okM)
        return std::nullopt;
    int year = QDate::currentDate().year();  // a mask without a year means this year
    if (hasSlot(u'y')) {
        bool okY = false;
        year = y.toInt(&okY);
        if (!okY)
            return std::nullopt;
        // Counts the digits filled in, not the slots: "24" in a "yyyy" field is also placed by the
        // epoch.
        if (y.size() <= 2)
            year = yearFromTwoDigits(year, epoch_);
    }
    const xbase::Ymd ymd{year, month, day};
    if (!xbase::isValidYmd(ymd))
        return std::nullopt;
    return xbase::programDayFromJulian(xbase::julianFromYmd(ymd));
}

// Zero or a negative day leaves the field blank, which date() reads back as 0.
void PictureMask::setDate(int64_t day) {
    clear();
    if (day > 0) {
        const xbase::Ymd ymd = xbase::ymdFromJulian(xbase::julianFromProgramDay(day));
        writeDigits(QStringLiteral("dD"), ymd.day);
        writeDigits(QStringLiteral("mM"), ymd.month);
        writeDigits(QStringLiteral("y"), ymd.year);
    }
    setCursor(0);
}

std::optional<int> PictureMask::time() const {
    const QString h = digitsOf(QStringLiteral("h"));
    const QString m = digitsOf(QStringLiteral("mi"));
    const QString s = digitsOf(QStringLiteral("s"));
    const QString t = digitsOf(QStringLiteral("t"));
    if (h.isEmpty() && m.isEmpty() && s.isEmpty())
        return 0;
    // Missing minutes or seconds count as 0, but once either is filled in the hour is required.
    bool okH = false, okM = true, okS = true;
    int hour = h.toInt(&okH);
    const int minute = m.isEmpty() ? 0 : m.toInt(&okM);
    const int second = s.isEmpty() ? 0 : s.toInt(&okS);
    if (!okH || !okM || !okS || minute > 59 || second > 59)
        return std::nullopt;
    // 12 A becomes 0, 12 P stays 12 and 1 P becomes 13. A blank "t" position leaves the hour on
    // the 24-hour clock.
    if (!t.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (t == u'P' ? 12 : 0);
    }
    if (hour > 23)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

// Hours wrap at a full day, so 86400 shows as midnight.
void PictureMask::setTime(int seconds) {
    clear();
    int hour = seconds / 3600 % 24;
    const bool twelve = mask_.contains(u't');
    // The letter is chosen from the 24-hour value before the hour is folded: 47100 seconds is
    // 13:05, written in "hh:mm t" as "01:05 P".
    if (twelve) {
        for (int i = 0; i < length(); ++i) {
            if (isOpen(i) && slot(i).code == u't')
                put(i, hour >= 12 ? u'P' : u'A');
        }
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    writeDigits(QStringLiteral("h"), hour);
    writeDigits(QStringLiteral("mi"), seconds / 60 % 60);
    writeDigits(QStringLiteral("s"), seconds % 60);
    setCursor(0);
}

bool PictureMask::boolean() const {
    for (int i = 0; i < length(); ++i) {
        // The first such position decides alone, even when blank; later ones are not looked at.
        if (isOpen(i) && (slot(i).code == u'B' || slot(i).code == u'Y'))
            return at(i) == u'T' || at(i) == u'Y';
    }
    return false;
}

// Writes only the first B or Y position, the one boolean() reads; the rest of the row is left
// cleared.
void PictureMask::setBoolean(bool value) {
    clear();
    for (int i = 0; i < length(); ++i) {
        if (!isOpen(i))
            continue;
        if (slot(i).code == u'B')
            return put(i, value ? u'T' : u'F');
        if (slot(i).code == u'Y')
            return put(i, value ? u'Y' : u'N');
    }
}

}  // namespace vcl
