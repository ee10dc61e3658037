/*
 * Runs the whole rate download against a local server and checks the request sent, the rows
 * appended and the logs written. SetUp writes the currency directory and settings; a test then
 * creates the archive, sets the server's answer and starts the loader. The loader finds the latest
 * archived date, asks for the span from there to two weeks ahead, turns letter codes into numeric
 * ones through the directory and appends what is new and sound. Other tests cover failed
 * transfers, the proxy, default settings and the query for the last published date.
 */
#include "refdata/rates/RateDownload.h"

#include "support/HttpTestServer.h"
#include "LoaderFixture.h"
#include "model/documents/ValKurs.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/SxExpr.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using namespace ratestest;
using testsupport::ClosedPort;
using testsupport::HttpTestServer;

namespace {

// The CSV names currencies by the letter code, the archive by the numeric one. This table links
// them, so a USD line ends up as 840.
const std::vector<CurrencyRow> kDirectory = {
    {"840", "USD", "Доллар США"},
    {"978", "EUR", "Евро"},
    {"392", "JPY", "Иена"},
};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The rates of the archive as "KOD DATA KOL OKURS", in file order.
QStringList archiveRows(const std::string& folder) {
    QStringList rows;
    const int before = sx_WorkArea({});
    // No index is opened, so the rows come in record order and show how the loader appended them.
    // An empty table is at its end at once and gives an empty list.
    sx_Use(folder + "VALUTA.DBF", "CHECKRATES", xbase::kOpenReadOnly, xbase::kDriverNtx);
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        rows << q(sx_GetTrimString("KOD") + " " + sx_EvalString("DTOS(DATA)") + " " +
                  std::to_string(sx_GetInteger("KOL")) + " " + std::to_string(sx_GetDouble("OKURS")));
    sx_Close();
    sx_Select(before);
    return rows;
}

// Formats an expected row just as archiveRows does. std::to_string writes six decimals on both
// sides, so 840 at 90 on 5 March 2024 is "840 20240305 1 90.000000".
QString row(const char* code, int offset, int units, double rate) {
    return q(std::string(code) + " " + dbfDate(offset) + " " + std::to_string(units) + " " +
             std::to_string(rate));
}

class RateDownloadTest : public ::testing::Test {
  protected:
    // The template uses all six placeholders, so the request line shows the full span asked for.
    // No archive is made here; tests that need one call folders.rates themselves, before the
    // download.
    void SetUp() override {
        folders.currencies(kDirectory);
        folders.remoteIni("", "");
        folders.loaderIni(
            server.address("/csv.php?from=%FromDay%.%FromMonth%.%FromYear%&to=%ToDay%.%ToMonth%.%ToYear%"));
    }
    // The archive with the given rows, the server answering with the body, the download run.
    TRateDownload& download(const std::string& body) {
        // The body is given in UTF-8 and sent as Windows-1251, the encoding the loader has to
        // decode.
        server.respond(200, cp1251(body));
        // The loader is kept in the fixture so that the returned reference stays valid until the
        // next call.
        loader = std::make_unique<TRateDownload>(folders.getvalFolder(), folders.programFolder());
        loader->ReadLoaderSettings();
        loader->DownloadRates();
        return *loader;
    }
    // Gives the request line sent last, or an empty text if the server was not asked at all.
    std::string requestedSpan() const {
        const auto lines = server.requestLines();
        return lines.empty() ? std::string() : lines.back();
    }

    LoaderFolders folders;
    HttpTestServer server;
    std::unique_ptr<TRateDownload> loader;
    std::deque<std::string> keep;  // date texts the rate rows point at
    // The deque doesn't move its strings as it grows, so the pointers in earlier rate rows stay
    // good.
    const char* date(int offset) { return keep.emplace_back(dbfDate(offset)).c_str(); }
};

// The span requested starts on the latest archived day itself, -40, but rows are added just for
// later days. Of the five lines sent the two for -40 are left out, and the three for -39 and +2
// are appended.
TEST_F(RateDownloadTest, DownloadRates_CompletesTheArchiveFromTheDayAfterItsLatestDate) {
    folders.rates({{"840", 1, 90.0, date(-41)}, {"840", 1, 91.0, date(-40)}});
    // The dollar at 91.5 must not replace the archived 91, and the euro of the same day is not
    // filled in.
    const std::string body = csvLine(-40, "Доллар США", "USD", "1", "91.5") +
                             csvLine(-40, "Евро", "EUR", "1", "99.0") +  // a day partly archived stays so
                             csvLine(-39, "Доллар США", "USD", "1", "92.25") +
                             csvLine(-39, "Евро", "EUR", "1", "100.5") +
                             csvLine(2, "Иена", "JPY", "100", "61.5");
    TRateDownload& run = download(body);

    EXPECT_EQ(requestedSpan(), "GET /csv.php?from=" + dateText(-40) + "&to=" + dateText(14) + " HTTP/1.1");
    // Status "1" marks a completed load. Run no longer has its default "0".
    EXPECT_EQ(run.Settings.Status, u"1"_s);
    EXPECT_NE(run.Settings.Run, u"0"_s);
    EXPECT_EQ(archiveRows(folders.shared()),
              (QStringList{row("840", -41, 1, 90), row("840", -40, 1, 91), row("840", -39, 1, 92.25),
                           row("978", -39, 1, 100.5), row("392", 2, 100, 61.5)}));
    const QString from = q(dateText(-40)), to = q(dateText(14));
    // The whole log is compared in order. The table is opened twice: first alone, to find the
    // latest date, then with its index for appending. The five records downloaded and the three
    // added are counted separately.
    EXPECT_EQ(folders.processLog(),
              (QStringList{u"Загрузка курсов валют с сайта КЛБ. Начало."_s,
                           u"Инициализация объектов доступа к данным и сети Интернет ..."_s,
                           u"ОК"_s,
                           u"Загрузка справочника валют ..."_s,
                           u"ОК  (3 записей)"_s,
                           u"Работа с файлами базы данных программы. Начало."_s,
                           u"Открытие файла DBF..."_s,
                           u"Успешно."_s,
                           u"Загрузка данных из файла валют DBF ..."_s,
                           u"ОК"_s,
                           u"Закрытие файла DBF..."_s,
                           u"Успешно."_s,
                           u"Работа с файлами базы данных программы. Конец."_s,
                           u"Сортировка ..."_s,
                           u"ОК   (2 записей)"_s,
                           u"Последняя дата DBF : "_s + from,
                           u"Загрузка данных из Интернет за период : "_s + from + u"-"_s + to,
                           u"ОК"_s,
                           u"Закачано 5 записей  ("_s + from + u"-"_s + q(dateText(2)) + u")"_s,
                           u"Работа с файлами базы данных программы. Начало."_s,
                           u"Открытие файла DBF..."_s,
                           u"Успешно."_s,
                           u"Открытие файла NTX..."_s,
                           u"Успешно."_s,
                           u"Загрузка курсов валют в базу данных DBF ..."_s,
                           u"ОК       ( добавлено 3 записей)"_s,
                           u"Закрытие файла DBF..."_s,
                           u"Успешно."_s,
                           u"Закрытие файла NTX..."_s,
                           u"Успешно."_s,
                           u"Работа с файлами базы данных программы. Конец."_s,
                           u"Загрузка курсов валют с сайта КЛБ. Конец."_s,
                           QString(65, u'-')}));
    // A run without errors doesn't even create the error log.
    EXPECT_FALSE(std::filesystem::exists(folders.getval() + "errors.log"));

    // The program's rate cache finds the new rates through the archive's index.
    TValKurs rates;
    // Asked for +3, the cache falls back to the rate of +2. That rate is 61.5 for 100 yen, hence
    // 0.615 for one.
    const std::optional<TKurs> yen = rates.GetKurs(u"392"_s, today(3));
    ASSERT_TRUE(yen);
    EXPECT_DOUBLE_EQ(yen->RatePerUnit, 0.615);
}

// With the last rate 200 days old, the start is limited to 100 days ago. The line for -150 is
// newer than the archive but lies before the span, so it is left out, while -100 is the first day
// inside and is added.
TEST_F(RateDownloadTest, DownloadRates_AnOldArchiveIsCompletedOnlyFromAHundredDaysAgo) {
    folders.rates({{"840", 1, 90.0, date(-200)}});
    download(csvLine(-150, "Доллар США", "USD", "1", "91") + csvLine(-100, "Доллар США", "USD", "1", "92"));
    EXPECT_EQ(requestedSpan(), "GET /csv.php?from=" + dateText(-100) + "&to=" + dateText(14) + " HTTP/1.1");
    EXPECT_EQ(archiveRows(folders.shared()), (QStringList{row("840", -200, 1, 90), row("840", -100, 1, 92)}));
}

// One line for each reason to leave a rate out. CHF is not in the directory, EUR has the
// two-character code 97 there, JPY has zero units, USD a negative rate, and the first GBP line is
// for +15, one day past the end of the span. The pound for +1 alone is stored.
TEST_F(RateDownloadTest, DownloadRates_UnknownAndUnsoundRatesAreLoggedAndLeftOut) {
    folders.currencies({{"840", "USD", "Доллар США"},
                        {"97", "EUR", "Евро"},
                        {"392", "JPY", "Иена"},
                        {"826", "GBP", "Фунт"}});
    folders.rates({});
    const std::string body = csvLine(1, "Франк", "CHF", "1", "95") + csvLine(1, "Евро", "EUR", "1", "99") +
                             csvLine(1, "Иена", "JPY", "0", "61") +
                             csvLine(1, "Доллар США", "USD", "1", "-1") +
                             csvLine(15, "Фунт", "GBP", "1", "110") + csvLine(1, "Фунт", "GBP", "1", "109");
    TRateDownload& run = download(body);
    // Skipped lines are warnings, so the load still counts as completed.
    EXPECT_EQ(run.Settings.Status, u"1"_s);
    EXPECT_EQ(archiveRows(folders.shared()), QStringList{row("826", 1, 1, 109)});
    const QStringList log = folders.processLog();
    const QString day = q(dateText(1));
    // Checks that the warnings are present, whatever their order.
    for (const QString& line : {
             u"Таблица валют DBF пустая"_s,
             u"Внимание! В справочнике не найдена валюта с кодом CHF - Франк"_s,
             u"Внимание! Курс валюты с кодом EUR - Евро на дату "_s + day +
                 u" не загружен: код валюты в справочнике не из трех знаков"_s,
             u"Внимание! Курс валюты с кодом JPY - Иена на дату "_s + day +
                 u" не загружен: число единиц не больше нуля"_s,
             u"Внимание! Курс валюты с кодом USD - Доллар США на дату "_s + day +
                 u" не загружен: курс не больше нуля"_s,
             u"Внимание! Курс валюты с кодом GBP - Фунт на дату "_s + q(dateText(15)) +
                 u" не загружен: дата вне запрошенного периода"_s,
             u"ОК       ( добавлено 1 записей)"_s,
         })
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
}

// Whatever goes wrong, the status becomes "0", the reason goes to both logs and the archive keeps
// its one row.
TEST_F(RateDownloadTest, DownloadRates_AFailedTransferIsLoggedAndAppendsNothing) {
    folders.rates({{"840", 1, 90.0, date(-5)}});
    const std::string good = csvLine(-1, "Доллар США", "USD", "1", "91");
    // The cases are an error status, a body of 3000 bytes with maxsize=2, a port where nothing
    // listens, an empty address, an ftp address and a CSV line cut short. In the last one a sound
    // line comes first and must not be stored either, so parsing is finished before anything is
    // appended.
    const struct {
        std::string url;
        int status;
        std::string body;
        std::string extraIni;
        QString message;
    } cases[] = {
        {server.address("/csv.php"), 404, good, {}, u"Get Failed"_s},
        {server.address("/csv.php"), 200, std::string(3000, 'x'), "maxsize=2\r\n", u"Get Failed"_s},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/csv.php",
         200,
         good,
         {},
         u"Невозможно установить соединение"_s},
        {"", 200, good, {}, u"Несуществующий хост !"_s},
        {"ftp://127.0.0.1/csv", 200, good, {}, u"Get Failed"_s},
        {server.address("/csv.php"),
         200,
         good + "01.01.2024,Доллар,USD\r\n",
         {},
         u"Неверный формат строки курсов валют: 01.01.2024,Доллар,USD"_s},
    };
    for (const auto& c : cases) {
        // Both logs are removed so that the lines compared belong to this case. The archive is not
        // made again, so a row slipped in by one case would show at once.
        std::filesystem::remove(folders.getval() + "process.log");
        std::filesystem::remove(folders.getval() + "errors.log");
        // Rewrites the file, so maxsize from the second case doesn't carry over to the rest.
        folders.loaderIni(c.url, c.extraIni);
        server.respond(c.status, cp1251(c.body));
        TRateDownload run(folders.getvalFolder(), folders.programFolder());
        run.ReadLoaderSettings();
        run.DownloadRates();
        EXPECT_EQ(run.Settings.Status, u"0"_s) << c.url;
        const QStringList log = folders.processLog();
        // Fatal, because the next check counts three lines back from the end.
        ASSERT_GE(log.size(), 3);
        // The closing line and the rule of dashes are written after a failure too.
        EXPECT_EQ(log.mid(log.size() - 3),
                  (QStringList{u"Ошибка! Сообщение: "_s + c.message,
                               u"Загрузка курсов валют с сайта КЛБ. Конец."_s, QString(65, u'-')}))
            << c.url;
        // The error log starts with a blank line, then holds the same message as the process log.
        EXPECT_EQ(folders.errorLog(), (QStringList{QString(), u"Ошибка! Сообщение: "_s + c.message}))
            << c.url;
        EXPECT_EQ(archiveRows(folders.shared()), QStringList{row("840", -5, 1, 90)}) << c.url;
    }
}

// The server takes the request and holds the connection, so just the loader's own timeout can end
// the wait. The message is the same "Get Failed" as for an error status.
TEST_F(RateDownloadTest, DownloadRates_AServerThatDoesNotAnswerInTimeFails) {
    folders.rates({});
    folders.loaderIni(server.address("/csv.php"), "timeout=1\r\n");
    server.stall();
    TRateDownload run(folders.getvalFolder(), folders.programFolder());
    run.ReadLoaderSettings();
    run.DownloadRates();
    EXPECT_EQ(run.Settings.Status, u"0"_s);
    EXPECT_TRUE(folders.errorLog().contains(u"Ошибка! Сообщение: Get Failed"_s));
}

// The test server plays the proxy. The loader connects to it and not to the host in the address,
// so that name needn't resolve.
TEST_F(RateDownloadTest, DownloadRates_GoesThroughTheProxyOfRemoteIni) {
    folders.rates({});
    folders.remoteIni("127.0.0.1", std::to_string(server.port()));
    folders.loaderIni("http://rates.example/csv.php?d=%ToDay%");
    download(csvLine(1, "Доллар США", "USD", "1", "91"));
    // A proxy request carries the absolute address. %ToDay% is the day of today plus 14, the first
    // two characters of dd.mm.yyyy.
    EXPECT_EQ(requestedSpan(),
              "GET http://rates.example/csv.php?d=" + dateText(14).substr(0, 2) + " HTTP/1.1");
    EXPECT_EQ(archiveRows(folders.shared()), QStringList{row("840", 1, 1, 91)});
}

// The files SetUp wrote are removed first, so every value checked is a default. The status "2"
// differs from both "1" for a completed load and "0" for a failed one.
TEST_F(RateDownloadTest, ReadLoaderSettings_DefaultsWithoutTheFiles) {
    std::filesystem::remove(folders.program() + "remote.ini");
    std::filesystem::remove(folders.getval() + "LoadCurrency.ini");
    TRateDownload run(folders.getvalFolder(), folders.programFolder());
    run.ReadLoaderSettings();
    EXPECT_EQ(run.Settings.Url, QString());
    EXPECT_EQ(run.Settings.Run, u"0"_s);
    EXPECT_EQ(run.Settings.Status, u"2"_s);
    EXPECT_EQ(run.Settings.ProxyIp, u"127.0.0.1"_s);
    EXPECT_EQ(run.Settings.ProxyPort, u"80"_s);

    run.Settings.Run = u"01.02.2024 10:11:12"_s;
    run.Settings.Status = u"1"_s;
    // Stores Run and Status as they stand in Settings and creates the missing ini file. They are
    // read back through a separate IniFile, so the check sees what is on disk.
    EXPECT_TRUE(run.WriteLoadResult());
    const win::IniFile ini(folders.getvalFolder() + u"LoadCurrency.ini"_s);
    EXPECT_EQ(ini.readString(u"Result"_s, u"run"_s, {}), u"01.02.2024 10:11:12"_s);
    EXPECT_EQ(ini.readString(u"Result"_s, u"status"_s, {}), u"1"_s);
}

// A missing directory doesn't stop the download: the table is created without records and the log
// reports 0 of them.
TEST_F(RateDownloadTest, CurrencyDirectory_IsCreatedEmptyWhenMissing) {
    std::filesystem::remove(folders.getval() + "currency.dbf");
    folders.rates({});
    download(csvLine(1, "Доллар США", "USD", "1", "91"));
    EXPECT_TRUE(folders.processLog().contains(u"ОК  (0 записей)"_s));
    const int before = sx_WorkArea({});
    sx_Use(folders.getval() + "currency.dbf", "CURRCHECK", xbase::kOpenReadOnly, xbase::kDriverCdx);
    // These calls describe the table in the current work area. Fields are numbered from 1.
    EXPECT_EQ(sx_FieldCount(), 3);
    EXPECT_EQ(sx_FieldName(1), "CODE3");
    EXPECT_EQ(sx_FieldWidth("NAME3"), 3);
    EXPECT_EQ(sx_FieldWidth("NAMERUS"), 50);
    EXPECT_EQ(sx_RecCount(), 0u);
    sx_Close();
    sx_Select(before);
}

// The span runs from today to 14 days ahead, whatever the archive holds; this test creates none.
// The first body has its dates out of order, +3 before +1, and the answer must still be +3.
TEST_F(RateDownloadTest, PublishedRatesDate_TheLastDateTheServerOffersFromToday) {
    const QString from = q(dateText(0)), to = q(dateText(14));
    const struct {
        std::string body;
        // -1000 stands for no date, since 0 would mean today.
        int result;  // days from today, or none
        // The wording depends on the dates found: a period for two different dates, a single date
        // for one, and just the count when the answer has no records.
        QString line;
    } cases[] = {
        {csvLine(3, "Евро", "EUR", "1", "99") + csvLine(1, "Евро", "EUR", "1", "98"), 3,
         u"Доступно к загрузке 2 записей на период с "_s + q(dateText(1)) + u" по "_s + q(dateText(3))},
        {csvLine(1, "Евро", "EUR", "1", "98"), 1,
         u"Доступно к загрузке 1 записей на дату "_s + q(dateText(1))},
        {"\r\n", -1000, u"Доступно к загрузке 0 записей"_s},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folders.getval() + "process.log");
        server.respond(200, cp1251(c.body));
        TRateDownload run(folders.getvalFolder(), folders.programFolder());
        run.ReadLoaderSettings();
        // Without records the result is 0, the same value a failed request gives below.
        EXPECT_EQ(run.PublishedRatesDate(), c.result == -1000 ? 0 : today(c.result));
        EXPECT_EQ(requestedSpan(), "GET /csv.php?from=" + dateText(0) + "&to=" + dateText(14) + " HTTP/1.1");
        EXPECT_EQ(folders.processLog(),
                  (QStringList{u"Определение даты курсов валют опубликованных на сайте КЛБ. Начало."_s,
                               u"Инициализация объектов доступа к данным и сети Интернет ..."_s, u"ОК"_s,
                               u"Проверка курсов за период : "_s + from + u"-"_s + to, u"ОК"_s, c.line,
                               u"Определение даты курсов валют опубликованных на сайте КЛБ. Конец."_s,
                               QString(65, u'-')}));
    }

    // An error status yields 0 as well, but leaves a message in both logs. The wording differs in
    // case: "сообщение" in the process log, "Сообщение" in the error log.
    server.respond(500, {});
    TRateDownload run(folders.getvalFolder(), folders.programFolder());
    run.ReadLoaderSettings();
    EXPECT_EQ(run.PublishedRatesDate(), 0);
    EXPECT_TRUE(folders.processLog().contains(u"Ошибка! сообщение: Get Failed"_s));
    // Comparing the full error log also shows that the three rounds above, the empty answer among
    // them, wrote nothing to it.
    EXPECT_EQ(folders.errorLog(), (QStringList{QString(), u"Ошибка! Сообщение: Get Failed"_s}));
}

}  // namespace
