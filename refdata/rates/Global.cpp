/*
 * Keeps the download's logs, fills the request address with dates and turns the server's CSV
 * answer into rate records. Both logs share one writer, which reports a refused write to the echo
 * instead of raising. The reading is strict the other way: one unreadable data line raises and the
 * whole answer is dropped, so a caller gets either a complete sorted list or an exception.
 */
#include "refdata/rates/Global.h"

#include "core/base/TraceLog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "refdata/rates/CurrencyRec.h"

#include <QFile>
#include <QRegularExpression>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// The separator is set on a copy of the settings, so the stamp looks the same under any regional
// settings. In this format "nn" is minutes and "mm" the month.
QString logStamp() {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.timeSeparator = u':';
    return rtl::formatDateTime(u"dd.mm.yyyy  hh:nn:ss"_s, rtl::now(), fs);
}

// Appends the bytes; a missing file is created, and a creation that fails is tried once more (another
// program may be making the folder's files at that moment).
bool appendToFile(const QString& storedName, const QByteArray& bytes, QString& error) {
    QFile file(RealPath(storedName));
    const int attempts = file.exists() ? 1 : 2;
    bool opened = false;
    for (int i = 0; i < attempts && !opened; ++i)
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
    // QFile buffers what it is given, so a full disk may show only at the flush; testing it here
    // keeps the reason for the caller.
    if (!opened || file.write(bytes) != bytes.size() || !file.flush()) {
        error = win::ownErrorWords(file.errorString());
        return false;
    }
    file.close();
    return true;
}

}  // namespace

// For example "C:\GETVAL//" first becomes "C:\GETVAL\\" and then "C:\GETVAL\". The file names are
// simply appended to the result, so they rely on the final backslash.
QString NormalizeLoaderFolder(const QString& folder) {
    if (folder.size() <= 2)
        return folder;
    QString text = folder;
    for (qsizetype i = text.size() - 2; i < text.size(); ++i)
        if (text[i] == u'/')
            text[i] = u'\\';
    while (text.endsWith(u"\\\\"_s))
        text.chop(1);
    if (!text.endsWith(u'\\'))
        text += u'\\';
    return text;
}

TGlobal::TGlobal(const QString& logFolder) : logFolder_(NormalizeLoaderFolder(logFolder)) {}

void TGlobal::WriteProcessLog(const QString& text, const TLogEcho& echo) const {
    writeLog(ProcessLogName(), text, echo);
}

void TGlobal::WriteErrorLog(const QString& text, const TLogEcho& echo) const {
    writeLog(ErrorLogName(), text, echo);
}

void TGlobal::writeLog(const QString& fileName, const QString& text, const TLogEcho& echo) const {
    const QString trimmed = text.trimmed();
    QString line = trimmed.isEmpty() ? QString() : logStamp() + u"  :  "_s + trimmed;
    QString error;
    if (!appendToFile(fileName, QByteArray::fromStdString(LogBytes(line) + "\r\n"), error))
        line += u" Возникла ошибка при попытке записи в лог-файл  ("_s + fileName + u"). Описание ошибки:"_s +
                error;
    if (echo)
        echo(line);
}

// With a from date of 5 March 2024, "%FromDay%.%FromMonth%.%FromYear%" gives "05.03.2024". A
// second copy of a placeholder stays in the address as it is.
QString TGlobal::ExpandUrlTemplate(const QString& urlTemplate, rtl::DateTime toDate, rtl::DateTime fromDate) {
    int fy = 0, fm = 0, fd = 0, ty = 0, tm = 0, td = 0;
    rtl::decodeDate(fromDate, fy, fm, fd);
    rtl::decodeDate(toDate, ty, tm, td);
    const auto year = [](int y) { return u"%1"_s.arg(y, 4, 10, QChar(u'0')); };
    const auto twoDigits = [](int n) { return u"%1"_s.arg(n, 2, 10, QChar(u'0')); };
    const std::pair<QString, QString> steps[] = {
        {u"%FromYear%"_s, year(fy)}, {u"%FromMonth%"_s, twoDigits(fm)}, {u"%FromDay%"_s, twoDigits(fd)},
        {u"%ToYear%"_s, year(ty)},   {u"%ToMonth%"_s, twoDigits(tm)},   {u"%ToDay%"_s, twoDigits(td)},
    };
    QString url = urlTemplate.trimmed();
    for (const auto& [placeholder, value] : steps) {
        const qsizetype at = url.indexOf(placeholder);
        if (at < 0)
            continue;
        url = url.replace(at, placeholder.size(), value).trimmed();
    }
    return url;
}

int ReadRateUnits(const QString& text) {
    try {
        return rtl::strToInt(text);
    } catch (const rtl::ConvertError& e) {
        throw rtl::Exception(u"Ошибка конвертации строки в число. Исключение: "_s + e.message());
    }
}

double ReadRateValue(const QString& text) {
    QString number = text;
    if (const qsizetype comma = number.indexOf(u','); comma >= 0)
        number[comma] = u'.';
    // The text now has "." for its first comma, so the separator is fixed to match: "3,2715" and
    // "3.2715" read alike whatever the regional settings say.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    try {
        return rtl::strToFloat(number.trimmed(), fs);
    } catch (const rtl::ConvertError& e) {
        throw rtl::Exception(u"Ошибка конвертации строки в число. Исключение: "_s + e.message());
    }
}

std::unique_ptr<TCurrencyArray> TGlobal::ParseCsv(const QString& body) const {
    // The notices are compared as whole trimmed lines, so every blank counts: the first has two
    // blanks after "index:", the second has one.
    const QString notices[] = {
        u"<b>Notice</b>:  Undefined index:  HTTP_USER_AGENT in <b>"_s + ScriptPath +
            u"</b> on line <b>108</b><br />"_s,
        u"<b>Notice</b>:  Undefined index: HTTP_USER_AGENT in <b>"_s + ScriptPath +
            u"</b> on line <b>109</b><br />"_s,
    };
    auto list = std::make_unique<TCurrencyArray>();
    std::set<std::pair<QString, rtl::DateTime>> seen;
    // The pair "\r\n" stands first, or it would be cut twice.
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    for (const QString& raw : body.split(lineEnd)) {
        const QString line = raw.trimmed();
        if (line.size() <= 9 || line == notices[0] || line == notices[1])
            continue;
        QStringList fields = line.split(u',');
        // One comma at the end of a line is tolerated. It also means that "date,name,USD,1," is
        // left with four fields and raises below, instead of passing on an empty rate.
        if (fields.size() > 1 && fields.back().isEmpty())
            fields.removeLast();
        if (fields.size() < 5)
            throw rtl::Exception(u"Неверный формат строки курсов валют: "_s + line);
        auto rec = std::make_unique<TCurrencyRec>();
        rec->SetDateText(fields[0]);
        rec->Name = fields[1];
        rec->AlphaCode = fields[2];
        rec->Units = ReadRateUnits(fields[3]);
        rec->Rate = ReadRateValue(fields[4]);
        // The first rate of a letter code and date stays; later copies go.
        if (!seen.insert({rec->AlphaCode.trimmed(), rec->Date}).second)
            continue;
        list->Add(std::move(rec));
    }
    // Callers take the first and last items as the ends of the period.
    list->SortByDate();
    return list;
}
