/*
 * Brings the rate archive up to date from the rate server and answers how far the server and the
 * archive reach. A download takes the archive's latest date, requests the days from there on,
 * gives each received rate its currency code from the directory and appends only later days.
 * ReadLoaderSettings has to run first, as the page, the address and the CSV reading depend on its
 * values. The outcome stays in Settings until WriteLoadResult puts it into the loader's INI file.
 */
#include "refdata/rates/RateDownload.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/text/PathText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/IniFile.h"
#include "refdata/rates/CurrencyRec.h"
#include "refdata/rates/CurrencySpr.h"
#include "refdata/rates/DBFWorker.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDaysBack = 100;
constexpr int kDaysAhead = 14;

const QString kDashes = QString(65, u'-');

QString messageOf(const std::exception& e) {
    return EngineMessage(e);
}

// Why a downloaded rate may not go into the archive that payments are calculated from; empty when it
// may.
QString rateDefect(const TCurrencyRec& rec, rtl::DateTime from, rtl::DateTime to) {
    // The first defect found is the one reported.
    if (rec.Code.trimmed().size() != 3)
        return u"код валюты в справочнике не из трех знаков"_s;
    if (rec.Units <= 0)
        return u"число единиц не больше нуля"_s;
    // NaN compares false with 0, so the sign test alone would let it through; infinity would pass
    // it too.
    if (!std::isfinite(rec.Rate) || rec.Rate <= 0)
        return u"курс не больше нуля"_s;
    if (rec.Date < from || rec.Date > to)
        return u"дата вне запрошенного периода"_s;
    return {};
}

// "(first-last)", or "(first)" when the list holds one date.
QString spanText(const TCurrencyArray& list) {
    // Needs a list that is sorted by date and not empty; the caller tests the count first.
    const QString first = list.Item(0)->DateText();
    const QString last = list.Item(list.Count() - 1)->DateText();
    return first == last ? u"("_s + first + u")"_s : u"("_s + first + u"-"_s + last + u")"_s;
}

QString nowText() {
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.timeSeparator = u':';
    return rtl::formatDateTime(u"dd.mm.yyyy hh:nn:ss"_s, rtl::now(), fs);
}

}  // namespace

// A directory that cannot be loaded does not stop the construction. Its reason is kept and raised
// by directory() when a download needs the currencies, so the two date questions still work
// without it.
TRateDownload::TRateDownload(const QString& loaderFolder, const QString& programFolder)
    : log_(loaderFolder), programFolder_(programFolder) {
    try {
        directory_ = std::make_unique<TCurrencySpr>(log_.LogFolder());
    } catch (const std::exception& e) {
        directoryError_ = messageOf(e);
    }
}

// Defined here, where TCurrencySpr is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TRateDownload::~TRateDownload() = default;

const TCurrencySpr& TRateDownload::directory() const {
    if (!directory_)
        throw rtl::Exception(directoryError_);
    return *directory_;
}

void TRateDownload::ReadLoaderSettings() {
    const win::IniFile loader(log_.LogFolder() + u"LoadCurrency.ini"_s);
    Settings.Url = loader.readString(u"Site"_s, u"url"_s, QString());
    Settings.ScriptPath = loader.readString(u"Site"_s, u"script"_s, QString());
    const TLoaderLimits defaults;
    Settings.Limits.TimeoutSeconds =
        rtl::strToIntDef(loader.readString(u"Site"_s, u"timeout"_s, QString()), defaults.TimeoutSeconds);
    // The entry is in kilobytes: 512 becomes 524288 bytes. Missing, unreadable, zero or negative
    // values give the default. The widening to 64 bits comes before the multiplication, as 3000000
    // kilobytes would overflow an int.
    const int kilobytes = rtl::strToIntDef(loader.readString(u"Site"_s, u"maxsize"_s, QString()), 0);
    Settings.Limits.MaxBodyBytes = kilobytes > 0 ? int64_t(kilobytes) * 1024 : defaults.MaxBodyBytes;
    // The default given to strToIntDef replaces only unreadable text, so a written 0 or negative
    // number is caught here.
    if (Settings.Limits.TimeoutSeconds <= 0)
        Settings.Limits.TimeoutSeconds = defaults.TimeoutSeconds;
    Settings.Run = loader.readString(u"Result"_s, u"run"_s, u"0"_s);
    Settings.Status = loader.readString(u"Result"_s, u"status"_s, u"2"_s);
    const win::IniFile remote(AddBackslash(programFolder_) + u"remote.ini"_s);
    Settings.ProxyIp = remote.readString(u"Proxy"_s, u"proxyip"_s, u"127.0.0.1"_s);
    Settings.ProxyPort = remote.readString(u"Proxy"_s, u"proxyport"_s, u"80"_s);
    // ParseCsv builds the notice lines from this path. With a wrong path they would be taken for
    // data, and having too few fields they would end the download.
    log_.ScriptPath = Settings.ScriptPath;
}

bool TRateDownload::WriteLoadResult() {
    try {
        win::IniFile loader(log_.LogFolder() + u"LoadCurrency.ini"_s);
        loader.writeString(u"Result"_s, u"run"_s, Settings.Run);
        loader.writeString(u"Result"_s, u"status"_s, Settings.Status);
        return true;
    } catch (const std::exception& e) {
        logFailure(u"Ошибка! Сообщение: "_s, messageOf(e));
        return false;
    }
}

void TRateDownload::endBlock(const QString& line) const {
    process(line);
    process(kDashes);
}

// The blank line sets each failure apart in the error log. The prefix varies only in the process
// log; the error log has a fixed one.
void TRateDownload::logFailure(const QString& processPrefix, const QString& message) const {
    process(processPrefix + message);
    error(QString());
    error(u"Ошибка! Сообщение: "_s + message);
}

// The page's constructor raises on an unreadable proxy port, so the callers make the page inside
// their try blocks, where the failure is logged.
std::unique_ptr<TLoaderPage> TRateDownload::makePage() const {
    return std::make_unique<TLoaderPage>(Settings.ProxyIp, Settings.ProxyPort, Settings.Limits);
}

std::unique_ptr<DBFWorker> TRateDownload::makeArchiveWorker(bool readOnly) const {
    auto worker = std::make_unique<DBFWorker>(log_, SharedFolderPath, u"VALUTA.DBF"_s, readOnly, true);
    worker->Prepare();
    return worker;
}

// One pass over the archive: its latest date (0 when it is empty).
rtl::DateTime TRateDownload::readLatestDate(DBFWorker& reader) const {
    process(u"Работа с файлами базы данных программы. Начало."_s);
    reader.Open();
    process(u"Загрузка данных из файла валют DBF ..."_s);
    int count = 0;
    // 0 stands for "no date" and is below any rate date, so it serves as the start of the maximum
    // and as the answer for an empty archive.
    rtl::DateTime latest = 0;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        // The records are not assumed to lie in date order, so the whole archive is read.
        latest = std::max(latest, reader.ReadRecord()->Date);
        ++count;
    }
    process(u"ОК"_s);
    reader.Close();
    process(u"Работа с файлами базы данных программы. Конец."_s);
    // The log keeps its steps as its readers know them; the latest date needs no sorted copy.
    process(u"Сортировка ..."_s);
    process(u"ОК   ("_s + QString::number(count) + u" записей)"_s);
    if (count == 0) {
        process(u"Таблица валют DBF пустая "_s);
        return 0;
    }
    process(u"Последняя дата DBF : "_s + RateDateText(latest));
    return latest;
}

// Expects the codes already filled in from the directory, with an empty code for an unknown
// currency. Returns the number of records written; a defective rate is logged and passed over, and
// the others still go in.
int TRateDownload::appendNewRates(DBFWorker& writer, const TCurrencyArray& rates, rtl::DateTime from,
                                  rtl::DateTime to, rtl::DateTime latest) const {
    process(u"Работа с файлами базы данных программы. Начало."_s);
    writer.Open();
    process(u"Загрузка курсов валют в базу данных DBF ..."_s);
    int added = 0;
    for (int i = 0; i < rates.Count(); ++i) {
        const TCurrencyRec& rec = *rates.Item(i);
        // Only whole days after the latest archived one are new: a day partly archived stays as it is.
        if (rec.Code.trimmed().isEmpty() || rec.Date < from || rec.Date <= latest)
            continue;
        // Unknown currencies and days already archived were passed over above without a line in
        // the log, since the caller has reported the former and the latter are normal. The lower
        // end of the period was tested there as well, so of the dates only one past the end can
        // still be a defect.
        if (const QString defect = rateDefect(rec, from, to); !defect.isEmpty()) {
            process(u"Внимание! Курс валюты с кодом "_s + rec.AlphaCode + u" - "_s + rec.Name +
                    u" на дату "_s + rec.DateText() + u" не загружен: "_s + defect);
            continue;
        }
        writer.AppendRecord(rec);
        ++added;
    }
    process(u"ОК       ( добавлено "_s + QString::number(added) + u" записей)"_s);
    writer.Close();
    process(u"Работа с файлами базы данных программы. Конец."_s);
    return added;
}

// The steps run from the cheapest to undo to the last: nothing is written to the archive before
// the answer has been received and read in full. Any exception on the way leaves status "0" and
// the reason in both logs.
void TRateDownload::DownloadRates() {
    try {
        process(u"Загрузка курсов валют с сайта КЛБ. Начало."_s);
        process(u"Инициализация объектов доступа к данным и сети Интернет ..."_s);
        const std::unique_ptr<TLoaderPage> page = makePage();
        // Two workers on one file, used in turn: readLatestDate closes the read-only one before
        // appendNewRates opens the other for writing.
        const std::unique_ptr<DBFWorker> reader = makeArchiveWorker(true);
        const std::unique_ptr<DBFWorker> writer = makeArchiveWorker(false);
        process(u"ОК"_s);

        process(u"Загрузка справочника валют ..."_s);
        // Raises the reason kept by the constructor when the directory could not be loaded.
        const TCurrencyArray& currencies = directory().Items();
        process(u"ОК  ("_s + QString::number(currencies.Count()) + u" записей)"_s);

        const rtl::DateTime latest = readLatestDate(*reader);
        const rtl::DateTime today = std::floor(rtl::currentDate());
        // With an archive that ends 5 days ago the request starts on that day; with one that ends
        // 200 days ago, or an empty one with its 0, it starts 100 days ago. The starting day
        // itself is requested again, but appendNewRates adds only what is later than the latest
        // date.
        const rtl::DateTime from = std::max(today - kDaysBack, latest);
        const rtl::DateTime to = today + kDaysAhead;
        // The end date goes first. Both have the same type, so swapped arguments would still
        // compile.
        const QString url = TGlobal::ExpandUrlTemplate(Settings.Url, to, from);
        process(u"Загрузка данных из Интернет за период : "_s + RateDateText(from) + u"-"_s +
                RateDateText(to));
        page->Get(url);
        process(u"ОК"_s);
        const std::unique_ptr<TCurrencyArray> rates = log_.ParseCsv(page->Body());

        if (rates->Count() == 0)
            process(u"закачано 0 записей "_s);
        else
            process(u"Закачано "_s + QString::number(rates->Count()) + u" записей  "_s + spanText(*rates));
        for (int i = 0; i < rates->Count(); ++i) {
            TCurrencyRec& rec = *rates->Item(i);
            // The server names currencies by letter code, while the archive check wants the
            // directory's Code; this is where one is exchanged for the other.
            if (const TCurrencyRec* known = currencies.FindByAlphaCode(rec.AlphaCode)) {
                rec.Code = known->Code;
            } else {
                process(u"Внимание! В справочнике не найдена валюта с кодом "_s + rec.AlphaCode + u" - "_s +
                        rec.Name);
                // The empty code makes appendNewRates pass the record over, so a currency missing
                // from the directory does not fail the download.
                rec.Code.clear();
            }
        }
        appendNewRates(*writer, *rates, from, to, latest);

        endBlock(u"Загрузка курсов валют с сайта КЛБ. Конец."_s);
        // Reached only after the writer was closed, so "1" is not set for a run that broke off
        // halfway.
        Settings.Run = nowText();
        Settings.Status = u"1"_s;
    } catch (const std::exception& e) {
        logFailure(u"Ошибка! Сообщение: "_s, messageOf(e));
        // The closing line is written after a failure too, so that each block in the log has its
        // end.
        endBlock(u"Загрузка курсов валют с сайта КЛБ. Конец."_s);
        Settings.Run = nowText();
        Settings.Status = u"0"_s;
    }
}

// Asks from today on, whatever the archive holds, and touches neither the archive nor the stored
// outcome in Settings.
rtl::DateTime TRateDownload::PublishedRatesDate() {
    rtl::DateTime result = 0;
    try {
        process(u"Определение даты курсов валют опубликованных на сайте КЛБ. Начало."_s);
        process(u"Инициализация объектов доступа к данным и сети Интернет ..."_s);
        const std::unique_ptr<TLoaderPage> page = makePage();
        process(u"ОК"_s);
        const rtl::DateTime from = std::floor(rtl::currentDate());
        const rtl::DateTime to = from + kDaysAhead;
        process(u"Проверка курсов за период : "_s + RateDateText(from) + u"-"_s + RateDateText(to));
        page->Get(TGlobal::ExpandUrlTemplate(Settings.Url, to, from));
        process(u"ОК"_s);
        const std::unique_ptr<TCurrencyArray> rates = log_.ParseCsv(page->Body());
        const QString count = u"Доступно к загрузке "_s + QString::number(rates->Count());
        if (rates->Count() == 0) {
            process(count + u" записей "_s);
        } else {
            const TCurrencyRec& first = *rates->Item(0);
            const TCurrencyRec& last = *rates->Item(rates->Count() - 1);
            process(first.DateText() == last.DateText() ? count + u" записей на дату "_s + first.DateText()
                                                        : count + u" записей на период с "_s +
                                                              first.DateText() + u" по "_s + last.DateText());
            // ParseCsv sorted the list, so its last record carries the latest date.
            result = last.Date;
        }
    } catch (const std::exception& e) {
        result = 0;
        logFailure(u"Ошибка! сообщение: "_s, messageOf(e));
    }
    endBlock(u"Определение даты курсов валют опубликованных на сайте КЛБ. Конец."_s);
    return result;
}

// Needs neither the network nor the currency directory, so it answers even when those are
// unavailable.
rtl::DateTime TRateDownload::LoadedRatesDate() {
    rtl::DateTime result = 0;
    try {
        process(u"Определение даты курсов валют загруженных в базу программы. Начало."_s);
        process(u"Инициализация объектов доступа к данным программы ..."_s);
        const std::unique_ptr<DBFWorker> reader = makeArchiveWorker(true);
        process(u"ОК"_s);
        result = readLatestDate(*reader);
    } catch (const std::exception& e) {
        result = 0;
        logFailure(u"Ошибка! Сообщение: "_s, messageOf(e));
    }
    endBlock(u"Определение даты курсов валют загруженных в базу программы. Конец."_s);
    return result;
}
