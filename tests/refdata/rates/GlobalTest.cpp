/*
 * Checks the loader's text handling without a server: folder names, URL templates, the CSV answer,
 * numbers, dates and log lines. Most tests pass literal input to one function and compare the
 * result exactly, error messages included. The CSV tests go furthest, from raw body to a sorted
 * list of currency records. The log test writes real files in a temporary folder and reads them
 * back through the loader fixture.
 */
#include "refdata/rates/Global.h"

#include "LoaderFixture.h"
#include "platform/rtl/Exceptions.h"
#include "refdata/rates/CurrencyRec.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using namespace ratestest;

namespace {

// Slashes of either kind are stripped from the end and one backslash is added, while those inside
// stay as they are. A bare drive "C:" and a lone "/" come back unchanged.
TEST(GlobalTest, NormalizeLoaderFolder_SlashesAtTheEndAndOneBackslash) {
    const struct {
        QString in, out;
    } cases[] = {
        {u"C:\\PROG\\GETVAL"_s, u"C:\\PROG\\GETVAL\\"_s},
        {u"C:\\PROG\\GETVAL\\\\\\"_s, u"C:\\PROG\\GETVAL\\"_s},
        {u"C:\\PROG\\GETVAL/"_s, u"C:\\PROG\\GETVAL\\"_s},
        {u"C:/PROG/GETVAL"_s, u"C:/PROG/GETVAL\\"_s},
        {u"C:"_s, u"C:"_s},
        {u"/"_s, u"/"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLoaderFolder(c.in), c.out) << c.in.toStdString();
}

// The end date is passed before the start date. Days and months are padded, so 5 March gives 05
// and 03. Each placeholder is replaced once, which leaves the second %FromDay% as text, and outer
// spaces are trimmed.
TEST(GlobalTest, ExpandUrlTemplate_FirstOccurrenceOfEachPlaceholderInOrder) {
    const rtl::DateTime from = ratestest::day(2024, 3, 5);
    const rtl::DateTime to = ratestest::day(2024, 12, 31);
    EXPECT_EQ(TGlobal::ExpandUrlTemplate(
                  u"  http://h/r.php?d1=%FromDay%.%FromMonth%.%FromYear%&d2=%ToDay%.%ToMonth%."
                  u"%ToYear%&again=%FromDay%  "_s,
                  to, from),
              u"http://h/r.php?d1=05.03.2024&d2=31.12.2024&again=%FromDay%"_s);
    EXPECT_EQ(TGlobal::ExpandUrlTemplate(u"http://h/r?y=%ToYear%"_s, to, from), u"http://h/r?y=2024"_s);
}

// The body mixes \r\n, \n and a lone \r as line ends. "1,2,3,4,5" has five fields but is dropped
// without an error, unlike the bad lines of the next test.
TEST(GlobalTest, ParseCsv_DropsShortAndNoticeLinesKeepsFirstDuplicateSortsByDate) {
    TGlobal log(u"/tmp"_s);
    // The same path stands in the notice lines of the body.
    log.ScriptPath = u"/var/www/csv.php"_s;
    const QString body =
        u"<b>Notice</b>:  Undefined index:  HTTP_USER_AGENT in <b>/var/www/csv.php</b> on line <b>108</b><br "
        u"/>\r\n"
        u"<b>Notice</b>:  Undefined index: HTTP_USER_AGENT in <b>/var/www/csv.php</b> on line <b>109</b><br "
        u"/>\n"
        u"  \r\n"
        u"1,2,3,4,5\r\n"
        u"02.01.2024,Евро,EUR,1,98.25\r\n"
        u"  01.01.2024,Доллар США,USD,1,89.5,  \r"
        u"02.01.2024,Евро,EUR ,1,99\r\n"
        u"01.01.2024,Иена,JPY,100,61\n"
        u"1.1.2024,,GBP,1,1.5e2\n"_s;
    const auto list = log.ParseCsv(body);
    // Fatal, because the loop below reads four items by index. The second euro line has the code
    // "EUR " and the same date, so it counts as a duplicate after trimming and 98.25 stays.
    ASSERT_EQ(list->Count(), 4);
    const struct {
        const char* date;
        QString name;
        const char* code;
        int units;
        double rate;
    } want[] = {
        {"01.01.2024", u"Доллар США"_s, "USD", 1, 89.5},
        {"01.01.2024", u"Иена"_s, "JPY", 100, 61},
        {"01.01.2024", QString(), "GBP", 1, 150},
        {"02.01.2024", u"Евро"_s, "EUR", 1, 98.25},
    };
    // The three records of 1 January keep the order of the body. One-digit days and months, an
    // empty name, extra fields after the rate and an exponent are accepted: 1.5e2 reads as 150.
    for (int i = 0; i < 4; ++i) {
        const TCurrencyRec& r = *list->Item(i);
        EXPECT_EQ(r.DateText(), QString::fromLatin1(want[i].date)) << i;
        EXPECT_EQ(r.Name, want[i].name) << i;
        EXPECT_EQ(r.AlphaCode, QString::fromLatin1(want[i].code)) << i;
        EXPECT_EQ(r.Units, want[i].units) << i;
        EXPECT_DOUBLE_EQ(r.Rate, want[i].rate) << i;
    }
    // The code looked for is trimmed, but its case has to match.
    EXPECT_EQ(list->FindByAlphaCode(u" JPY "_s), list->Item(1));
    EXPECT_EQ(list->FindByAlphaCode(u"jpy"_s), nullptr);
}

// The cases are a missing rate, an empty rate, an impossible day, a two-digit year, and units and
// a rate that are not numbers. Number errors get a prefix in front of the conversion message; date
// errors come through as they are.
TEST(GlobalTest, ParseCsv_ALineThatCannotBeReadAbortsWithTheReason) {
    TGlobal log(u"/tmp"_s);
    const struct {
        QString line;
        QString message;
    } cases[] = {
        {u"01.01.2024,Доллар,USD,1"_s, u"Неверный формат строки курсов валют: 01.01.2024,Доллар,USD,1"_s},
        {u"01.01.2024,Доллар,USD,1,"_s, u"Неверный формат строки курсов валют: 01.01.2024,Доллар,USD,1,"_s},
        {u"32.01.2024,Доллар,USD,1,89"_s, u"'32.01.2024' is not a valid date"_s},
        {u"01.01.24,Доллар,USD,1,89"_s, u"'01.01.24' is not a valid date"_s},
        {u"01.01.2024,Доллар,USD,один,89"_s,
         u"Ошибка конвертации строки в число. Исключение: 'один' is not a valid integer value"_s},
        {u"01.01.2024,Доллар,USD,1,89x"_s,
         u"Ошибка конвертации строки в число. Исключение: '89x' is not a valid floating point value"_s},
    };
    for (const auto& c : cases) {
        try {
            // A sound line goes first, to show that one bad line ends the whole parse and no
            // partial list is returned.
            log.ParseCsv(u"02.01.2024,Евро,EUR,1,98\r\n"_s + c.line);
            // Without this a parse that throws nothing would pass unnoticed.
            ADD_FAILURE() << c.line.toStdString();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Outer spaces are ignored, and either decimal sign gives 89.5.
TEST(GlobalTest, ReadRateValue_CommaAndPointReadAlike) {
    EXPECT_DOUBLE_EQ(ReadRateValue(u" 89,5 "_s), 89.5);
    EXPECT_DOUBLE_EQ(ReadRateValue(u"89.5"_s), 89.5);
}

// The program's format is set to slashes and two-digit years, yet the record still reads and
// writes dd.mm.yyyy. The last check makes sure the conversion leaves the global format as it was;
// the guard restores it after the test.
TEST(GlobalTest, DateText_FourDigitYearsWhateverTheProgramsFormat) {
    rtl::FormatSettingsGuard keep;
    rtl::formatSettings().shortDateFormat = u"d/m/yy"_s;
    rtl::formatSettings().dateSeparator = u'/';
    TCurrencyRec rec;
    rec.SetDateText(u"05.03.2024"_s);
    EXPECT_EQ(rec.Date, ratestest::day(2024, 3, 5));
    EXPECT_EQ(rec.DateText(), u"05.03.2024"_s);
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, u"d/m/yy"_s);
}

// Text is trimmed before it is written, and a text of spaces becomes an empty line without a
// stamp. Both process lines are echoed. The error line was given no echo, so the count stays at
// two.
TEST(GlobalTest, WriteLog_StampedLinesBlankLinesAndAFailedWriteOnlyEchoed) {
    testsupport::TempDir dir;
    TGlobal log(QString::fromStdString(dir.path()));
    QStringList echoed;
    const TLogEcho echo = [&](const QString& line) { echoed << line; };
    log.WriteProcessLog(u"  Первая строка  "_s, echo);
    log.WriteProcessLog(u"   "_s, echo);
    log.WriteErrorLog(u"Ошибка"_s);
    EXPECT_EQ(LoaderFolders::logLines(dir.file("process.log")), (QStringList{u"Первая строка"_s, QString()}));
    EXPECT_EQ(LoaderFolders::logLines(dir.file("errors.log")), QStringList{u"Ошибка"_s});
    ASSERT_EQ(echoed.size(), 2);
    // Compared by its end, since the time stamp in front varies.
    EXPECT_TRUE(echoed[0].endsWith(u"  :  Первая строка"_s));

    // A write into a missing folder neither throws nor creates the folder. The line reaches the
    // echo with the file name and the reason added.
    TGlobal lost(QString::fromStdString(dir.file("no such folder")));
    echoed.clear();
    lost.WriteProcessLog(u"Строка"_s, echo);
    ASSERT_EQ(echoed.size(), 1);
    EXPECT_TRUE(echoed[0].contains(u"  :  Строка Возникла ошибка при попытке записи в лог-файл  ("_s +
                                   lost.ProcessLogName() + u"). Описание ошибки:"_s))
        << echoed[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir.file("no such folder")));
}

}  // namespace
