#include "model/transit/DocBook.h"

#include "model/boxes/Custom.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool startsWithDigit(const QString& s) {
    return !s.isEmpty() && s[0].isDigit();
}

// The character at a 1-based position; a blank past the end.
QChar at(const QString& s, int position) {
    return position <= s.size() ? s[position - 1] : u' ';
}

// Characters from..to, 1-based and inclusive.
QString chars(const QString& s, int from, int to) {
    return s.mid(from - 1, to - from + 1);
}

}  // namespace

// --- TDocNumber --------------------------------------------------------------------------------------

QString TDocNumber::ToShortDateForm(const QString& s) {
    if (!startsWithDigit(s))
        return s;
    if (s.size() >= 25 && at(s, 9) == u'/' && at(s, 18) == u'/')
        return chars(s, 1, 9) + chars(s, 16, 17) + chars(s, 14, 15) + chars(s, 12, 13) + s.mid(17);
    if (s.size() >= 21 && at(s, 6) == u'/' && at(s, 15) == u'/')
        return chars(s, 1, 6) + chars(s, 13, 14) + chars(s, 11, 12) + chars(s, 9, 10) + s.mid(14);
    return s;
}

QString TDocNumber::ToLongDateForm(const QString& s) {
    if (s.size() < 18 || !startsWithDigit(s))
        return s;
    int officeLength = 0;
    if (at(s, 9) == u'/')
        officeLength = 9;
    else if (at(s, 6) == u'/')
        officeLength = 6;
    else
        return s;
    const QString office = s.left(officeLength);
    QString rest = s.mid(officeLength);
    QString year;
    if (at(rest, 6) == u'/') {
        // A one-digit year: 8 and 9 are of the nineties, the others of the 2000s.
        const QChar digit = at(rest, 5);
        year = (digit == u'8' || digit == u'9' ? u"199"_s : u"200"_s) + digit;
        rest.remove(4, 1);
    } else if (at(rest, 7) == u'/') {
        const QString digits = chars(rest, 5, 6);
        year = (digits[0] == u'9' ? u"19"_s : u"20"_s) + digits;
        rest.remove(4, 2);
    } else {
        return s;
    }
    return office + year + chars(rest, 3, 4) + chars(rest, 1, 2) + rest.mid(4);
}

void TDocNumber::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    TNdValue::LoadFromArchive(workArea, descWorkArea, mode);
    SetText(ToShortDateForm(GetText()));
}

void TDocNumber::SaveToArchive(int16_t workArea) {
    const QString shortForm = GetText();
    // The long form is only what the archive holds: it is put in place without telling anybody, so the
    // editor never sees it and no change is recorded.
    PutText(ToLongDateForm(shortForm));
    try {
        TNdValue::SaveToArchive(workArea);
    } catch (...) {
        PutText(shortForm);
        throw;
    }
    PutText(shortForm);
}

// --- TDocBook ----------------------------------------------------------------------------------------

TDocBook::TDocBook(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TDKDPart(name, parent) {
    auto field = [&](int position) { return QStringList{fieldNames.value(position).left(11)}; };
    DocType = add(new TValue(u"DocType"_s, this, field(0)));
    DocNumber = add(new TDocNumber(u"DocNumber"_s, this, field(1)));
    DocDate = add(new TValue(u"DocDate"_s, this, field(2)));
    RegNo = add(new TValue(u"RegNo"_s, this, field(8)));
    RegTime = add(new TValue(u"RegTime"_s, this, field(9)));
    DocListGreen = add(new TValue(u"DocListGreen"_s, this, field(3)));
    DocValid = add(new TValue(u"DocValid"_s, this, field(4)));
    DocListWhite = add(new TValue(u"DocListWhite"_s, this, field(5)));
    // Only the post's code is kept with the document; its name and address come from the office book.
    DocPost = add(new TCustom(u"DocPost"_s, this, {QString(), field(6)[0], QString()}));
    BlankNo = add(new TValue(u"BlankNo"_s, this, field(7)));
}

int32_t PayerStamp(const QString& /*text*/) {
    return 0;
}

QString PayerStampText(const QString& text) {
    return u"%1"_s.arg(uint32_t(PayerStamp(text)), 8, 16, QChar(u'0')).toUpper();
}
