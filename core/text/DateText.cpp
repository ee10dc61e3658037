/*
 * Date texts are checked by letting the run time parse them, so impossible days fail there; no
 * parsed date is kept.
 */
#include "core/text/DateText.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"

using namespace Qt::Literals::StringLiterals;

bool CheckDateText(const QString& text, bool showMessage) {
    if (IsBlank(text) || text == u"  .  .  "_s || text == u"  .  .    "_s)
        return true;
    const QChar sep = rtl::formatSettings().dateSeparator;
    // Day, month and year stand at fixed places of the mask; a ten-character text has a four-digit year.
    const QString year = text.size() == 10 ? text.mid(6, 4) : text.mid(6, 2);
    rtl::DateTime date = 0;
    // The third and sixth characters are replaced by the program's separator, so with "/" set
    // "31.12.2024" is tried as "31/12/2024".
    if (rtl::tryStrToDate(text.mid(0, 2) + sep + text.mid(3, 2) + sep + year, date))
        return true;
    if (showMessage)
        rtl::ask(rtl::DlgKind::Custom, QString(), u"Введенная дата некорректна!"_s, rtl::mbOK);
    return false;
}

bool IsDateText(const QString& text) {
    QString t = TrimSpaces(text);
    const qsizetype blank = t.indexOf(u' ');
    // "01.02.2024 10:30" is cut to "01.02.2024".
    if (blank >= 0)
        t.truncate(blank);
    rtl::DateTime date = 0;
    return rtl::tryStrToDate(t, date);
}

QString DbfDateToText(const QString& dbfDate) {
    // "20240315" gives "15.03.24"; the century is dropped.
    return dbfDate.mid(6, 2) + u'.' + dbfDate.mid(4, 2) + u'.' + dbfDate.mid(2, 2);
}
