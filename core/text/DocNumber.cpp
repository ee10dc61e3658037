/*
 * Builds and checks document numbers by character position. A declaration number is trimmed, its
 * length tells how long the office code is, then the slashes, the other characters and the date
 * are tested in that order. Registration numbers go by length too, each length with its own slash
 * places.
 */
#include "core/text/DocNumber.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "platform/rtl/Questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool isDigitChar(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Day, month and two-digit year joined by points, read as the run time reads a short date.
bool isDdMmYy(const QString& dd, const QString& mm, const QString& yy) {
    // A private copy of the settings, so the check neither depends on the separator and date order
    // the program has set nor alters them.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.dateSeparator = u'.';
    fs.shortDateFormat = u"dd.mm.yy"_s;
    rtl::DateTime date = 0;
    return rtl::tryStrToDate(dd + u'.' + mm + u'.' + yy, date, fs);
}

// "/" at the 1-based positions given and digits everywhere else.
bool digitsWithSlashesAt(const QString& s, std::initializer_list<int> slashes) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool slash = std::find(slashes.begin(), slashes.end(), int(i + 1)) != slashes.end();
        if (slash ? s[i] != u'/' : !isDigitChar(s[i]))
            return false;
    }
    return true;
}

bool isGoodNumber(const QString& text, bool dateRequired) {
    const QString t = TrimSpaces(text);
    int officeLen = 0;
    switch (t.size()) {
        // Office, slash, six date characters and slash make 11 with a 3-character office; six
        // serial characters more make 17. An 8-character office gives 16 and 22.
        case 11:
        case 17:
            officeLen = 3;
            break;
        case 16:
        case 22:
            officeLen = 8;
            break;
        default:
            return false;
    }
    if (t[officeLen] != u'/' || t[officeLen + 7] != u'/')
        return false;
    const QString date = t.mid(officeLen + 1, 6);
    const QString joined = t.left(officeLen) + date + t.mid(officeLen + 8);
    // A mark fills the first three places, so only those are excused from the digit test.
    const bool marked = joined.startsWith(u"Усл"_s) || joined.startsWith(u"Ошб"_s);
    for (qsizetype i = marked ? 3 : 0; i < joined.size(); ++i)
        if (!isDigitChar(joined[i]) && joined[i] != u' ')
            return false;
    if (!dateRequired && IsBlank(date))
        return true;
    return isDdMmYy(date.mid(0, 2), date.mid(2, 2), date.mid(4, 2));
}

}  // namespace

QString FormatDocNumber(const QString& office, const QString& number, rtl::DateTime date) {
    // Six blanks keep the second slash in place for an undated number.
    const QString day = date == 0 ? Spaces(6) : rtl::formatDateTime(u"ddmmyy"_s, date);
    // Office "101", number "42" and 15 March 2024 give "101/150324/000042".
    return PadRight(office, 3, u' ') + u'/' + day + u'/' + PadLeft(number.left(6), 6, u'0');
}

bool CheckDocNumber(const QString& text, bool quiet, bool dateRequired) {
    if (isGoodNumber(text, dateRequired))
        return true;
    if (!quiet)
        rtl::ask(rtl::DlgKind::Error, QString(), u"Неверно заполнен номер документа"_s, rtl::mbOK);
    return false;
}

bool IsValidRegNumber(const QString& text) {
    const QString t = TrimSpaces(text);
    switch (t.size()) {
        case 22:
            // Year and month open the number; day 01 is added only to test them, so "2413" fails
            // on month 13.
            return digitsWithSlashesAt(t, {9, 14, 19, 21}) && isDdMmYy(u"01"_s, t.mid(2, 2), t.mid(0, 2));
        case 25:
            return digitsWithSlashesAt(t, {2, 11, 15}) && t[0] >= u'1' && t[0] <= u'3';
        case 27:
            return digitsWithSlashesAt(t, {2, 13, 17}) && t[0] >= u'1' && t[0] <= u'3';
        default:
            return false;
    }
}
