/*
 * Reads the currency book into plain records, turns them into an HTML page and writes that page to
 * disk. ReadReportRecords takes every row of the current view, those not to be printed included,
 * and leaves the choice to RatesReportLines, which works on the records alone and needs no table.
 * WriteRatesReport takes the finished lines and gives back a file name. RatesReportKey is built
 * from the same date and telegram flag as the page.
 */
#include "refdata/rates/RatesReport.h"

#include "core/data/Souz.h"
#include "core/text/FileRoutines.h"
#include "core/text/NumberText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QFile>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into "&amp;lt;".
// Quotes stay as they are, so the result fits text between tags but not an attribute value.
QString htmlText(QString text) {
    text.replace(u'&', u"&amp;"_s);
    text.replace(u'<', u"&lt;"_s);
    text.replace(u'>', u"&gt;"_s);
    return text;
}

// The title goes in unescaped because the callers pass ready markup. The empty cells of equal
// width on both sides keep it centred.
void titleTable(QStringList& body, const QString& title) {
    body << u"<TABLE WIDTH=\"100%\" >"_s << u"<TR>"_s << u"<TD WIDTH=\"10%\"></TD>"_s
         << u"<TD ALIGN=CENTER VALIGN=CENTER>"_s << title << u"</TD>"_s << u"<TD WIDTH=\"10%\"></TD>"_s
         << u"</TR>"_s << u"</TABLE>"_s;
}

}  // namespace

// Walks the table's own cursor, so the caller loses its place in the view. The values are copied
// out, which lets the page be built after the table has moved on.
QList<TValRec> ReadReportRecords(TSouz& table) {
    QList<TValRec> records;
    table.disableControls();
    try {
        table.first();
        while (!table.eof()) {
            TValRec r;
            // PRINT is compared as text: "Выделить" highlights the row, "Не печатать" drops it
            // from the page, and anything else, an empty field included, prints it plainly.
            const QString print = table.FieldAsTrimString(u"PRINT"_s);
            r.Highlight = print == u"Выделить"_s;
            r.Print = print != u"Не печатать"_s;
            r.KOD = table.FieldAsTrimString(u"KOD"_s);
            r.KOEF = table.FieldAsFloat(u"KOEF"_s);
            r.KRNAIM = table.FieldAsTrimString(u"KRNAIM"_s);
            r.KOM_RAT = table.FieldAsFloat(u"KOM_RAT"_s);
            records << r;
            table.next();
        }
        table.first();
    } catch (...) {
        // A field read may throw in mid-walk; without this branch the controls would stay
        // disabled. The table is then left on the row that failed.
        table.enableControls();
        throw;
    }
    table.enableControls();
    return records;
}

QString RubleKopeckText(double rate) {
    const double whole = std::trunc(rate);
    // The fraction is scaled to kopecks before rounding, so two decimals here are hundredths of a
    // kopeck: 0.5 gives 0 and 50, written "0р 50,00к".
    const double kopecks = RoundDecimals(2, false, (rate - whole) * 100);
    return QString::number(qint64(whole)) + u"р "_s + QString::number(kopecks, 'f', 2).replace(u'.', u',') +
           u'к';
}

QStringList RatesReportLines(bool telegram, rtl::DateTime date, const QList<TValRec>& records) {
    const QString dateText = rtl::dateToStr(date);
    const QString inWords = rtl::formatDateTime(u"d mmmm yyyy"_s, date);
    QStringList lines = {
        u"<!DOCTYPE HTML PRIVATE \"-//W3C//DTD HTML 3.2//EN\">"_s,
        u"<HTML>"_s,
        u"<HEAD>"_s,
        u"   <TITLE>Курсы валют за "_s + dateText + u"</TITLE>"_s,
        u"   <META NAME=\"Autor\" CONTENT=\"Brightmoor\">"_s,
        u"   <META NAME=\"GENERATOR\" CONTENT=\"Brightmoor TALVIR\">"_s,
        u"</HEAD>"_s,
        u"<BODY>"_s,
        QString(),
    };
    QStringList body;
    if (telegram) {
        body << u"<TABLE WIDTH=\"100%\" >"_s << u"<TR>"_s << u"<TD ALIGN=RIGHT WIDTH=\"90%\"></TD>"_s
             << u"<TD WIDTH=\"10%\"></TD>"_s << u"</TR>"_s << u"<TR>"_s
             << u"<TD ALIGN=RIGHT VALIGN=BOTTOM HEIGHT=\"100%\">"_s
             << u"<DT><FONT SIZE=+1>НАЧАЛЬНИКАМ ТАМОЖЕН<BR>"_s
             << u"НАЧАЛЬНИКАМ ТАМОЖЕННЫХ УПРАВЛЕНИЙ</FONT></DT>"_s << u"</TD>"_s << u"<TD></TD>"_s
             << u"</TR>"_s << u"</TABLE>"_s;
        titleTable(body, u"<DT><B><U><FONT SIZE=+2>СРОЧНО</FONT></U></B></DT>"_s);
        titleTable(body, u"<DT><B><I><FONT SIZE=+2>Т Е Л Е Т А Й П О Г Р А М М А</FONT></I></B></DT>"_s);
    } else {
        titleTable(body, u"<DT><B><I><FONT SIZE=+2>КУРСЫ ВАЛЮТ</FONT></I></B></DT>"_s);
    }
    // The sentence is cut into several entries without blanks at the cuts: each entry becomes its
    // own line, and HTML shows the line break as a blank.
    body << u"<TABLE WIDTH=\"100%\" >"_s << u"<TR>"_s << u"<TD WIDTH=\"10%\"></TD>"_s << u"<TD>"_s
         << u"<DT><FONT SIZE=+1>Доводим до Вашего сведения информацию об устанавливаемых"_s
         << u"Банком России с <B><I><U>"_s + inWords + u"</U></I></B> года курсах иностранных"_s
         << u"валют к рублю Российской Федерации.</FONT></DT>"_s << u"</TD>"_s << u"<TD WIDTH=\"10%\"></TD>"_s
         << u"</TR>"_s << u"</TABLE>"_s;
    body << u"<TABLE CELLSPACING=0 CELLPADDING=0 WIDTH=\"100%\" >"_s;
    // A copy of the settings, so that the comma applies to this page and the shared settings keep
    // their separator.
    rtl::FormatSettings comma = rtl::formatSettings();
    comma.decimalSeparator = u',';
    for (const TValRec& r : records) {
        // A rate of 0 is left out even when the row is marked for printing.
        if (!r.Print || r.KOM_RAT == 0)
            continue;
        // The closing tags must mirror the opening ones: U is opened outside FONT and so is closed
        // after it.
        const QString open = r.Highlight ? u"<U><FONT SIZE=+2>"_s : u"<FONT SIZE=+1>"_s;
        const QString close = r.Highlight ? u"</FONT></U>"_s : u"</FONT>"_s;
        body << u"<TR>"_s << u"<TD WIDTH=\"12%\"></TD>"_s << u"<TD>"_s
             << u"<DT>"_s + open + rtl::format(u"%10.0f"_s, {r.KOEF}, comma) + u' ' + htmlText(r.KRNAIM) +
                    close + u"</DT>"_s
             << u"</TD>"_s << u"<TD ALIGN=RIGHT>"_s
             << u"<DT>"_s + open + RubleKopeckText(r.KOM_RAT) + close + u"</DT>"_s << u"</TD>"_s
             << u"<TD WIDTH=\"20%\"></TD>"_s << u"</TR>"_s;
    }
    body << u"</TABLE>"_s;
    if (telegram)
        body << u"<TABLE WIDTH=\"100%\" >"_s << u"<TR>"_s << u"<TD WIDTH=\"10%\"></TD>"_s
             << u"<TD><FONT SIZE=+1>ЗАМНАЧАЛЬНИКА УВК ГТК РОССИИ<BR>"_s << inWords + u"</FONT></TD>"_s
             << u"<TD VALIGN=TOP><FONT SIZE=+1>ЛАДОГИН</FONT></TD>"_s << u"</TR>"_s << u"</TABLE>"_s;
    body << QString() << QString();
    // The empty line after each body entry only spaces out the source; the browser shows nothing
    // for it.
    for (const QString& text : body)
        lines << text << QString();
    lines << u"</BODY>"_s << u"</HTML>"_s;
    return lines;
}

QString WriteRatesReport(const QStringList& lines) {
    const QString name = NewTempFileName();
    // The file is opened through RealPath, but the name returned and the one in the error text are
    // unresolved, so a reader of the file has to resolve the name too.
    QFile file(RealPath(name));
    const std::string bytes = win::fromQString(lines.join(u"\r\n"_s) + u"\r\n"_s, win::CodePage::Cp1251);
    // The flush belongs to the check: QFile buffers, so a write can report its full count while
    // the disk has not yet taken the data.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush())
        throw rtl::Exception(u"Ошибка записи файла "_s + name);
    return name;
}

// The flag is part of the key so that the telegram and the plain list of one date are two
// documents.
QString RatesReportKey(rtl::DateTime date, bool telegram) {
    return u"~VALUTA~"_s + rtl::dateToStr(date) + u"TELE = "_s + (telegram ? u"YES"_s : u"NO"_s);
}
