#include "refdata/rates/RateTelegram.h"

#include "model/documents/RateDate.h"
#include "platform/rtl/Questions.h"
#include "platform/win/TextCodec.h"
#include "refdata/rates/TelegramFixture.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace booktest;
using telegramtest::Telegram;
using telegramtest::archived;

TEST(TelegramText, DateOfTheFirstLineWithAMonthNameOrADateWord) {
    struct Case {
        QStringList lines;
        rtl::DateTime date;
    } cases[] = {
        {{u"КУРСЫ ВАЛЮТ НА 15 МАРТА 2004 ГОДА"_s}, day(2004, 3, 15)},
        {{u"С 1 АПРЕЛЯ 2004 ГОДА"_s}, day(2004, 4, 1)},
        {{u"СРОЧНО"_s, u"ТЕЛЕГРАММА ОТ 01.02.2004 N 5"_s, u"20 МАЯ 2004 ГОДА"_s}, day(2004, 2, 1)},
        {{u"С\t7\tИЮНЯ 2005 ГОДА"_s}, day(2005, 6, 7)},
        {{u"МАРТА 2004 ГОДА"_s}, 0},
        {{u"32 МАРТА 2004 ГОДА"_s}, 0},
        {{u"1 840 ДОЛЛАР США 1 28,5"_s}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTelegramDate(c.lines), c.date) << c.lines.join(u'|').toStdString();
}

TEST(TelegramText, CodedAndNamedLines) {
    struct Case {
        const char16_t* line;
        bool valueFirst;
        bool parsed;
        const char16_t* code;
        int units;
        double rate;
    } cases[] = {
        {u"1 840 ДОЛЛАР США 1 28,5", false, true, u"840", 1, 28.5},
        {u"12 392 ЯПОНСКИХ ИЕН 100 26.75", false, true, u"392", 100, 0.2675},
        {u"1 ДАТСКАЯ КРОНА 10 4,5", false, true, u"", 1, 10.45},  // no code: rubles and kopecks
        {u"10 ДАТСКИХ КРОН 47Р 15К", false, true, u"", 10, 4.715},
        {u"1 ЭСТОНСКАЯ КРОНА 2Р 30К", true, true, u"", 1, 2.30},
        {u"1 ЭСТОНСКАЯ КРОНА 2 2,3К", true, true, u"", 1, 2.23},
        {u"1 ЭСТ 233 1 2,3", true, true, u"ЭСТ", 1, 2.3},  // five words: a coded line
        {u"1 Л12 1 2,3", false, true, u"Л12", 1, 2.3},     // a value line
        {u"1 ЛИТ 10 2,3К", true, true, u"", 1, 10.23},
        {u"1 ЕВРО", false, false, u"", 0, 0},
    };
    for (const Case& c : cases) {
        TValRecord r;
        const QString line = QString::fromUtf16(c.line);
        ASSERT_EQ(ParseNamedRateLine(line, c.valueFirst, r), c.parsed) << line.toStdString();
        if (!c.parsed)
            continue;
        EXPECT_EQ(r.Code, QString::fromUtf16(c.code)) << line.toStdString();
        EXPECT_EQ(r.Units, c.units) << line.toStdString();
        EXPECT_NEAR(r.Rate, c.rate, 1e-9) << line.toStdString();
    }
    const char16_t* notCoded[] = {u"1 840 ДОЛЛАР 1",         u"A 840 ДОЛЛАР США 1 28,5",
                                  u"1 84 ДОЛЛАР США 1 28,5", u"1 840 ДОЛЛАР США 0 28,5",
                                  u"1 840 ДОЛЛАР США 1 -2",  u"-1 840 ДОЛЛАР США 1 2"};
    for (const char16_t* line : notCoded) {
        TValRecord r;
        EXPECT_FALSE(ParseCodedRateLine(QString::fromUtf16(line), r))
            << QString::fromUtf16(line).toStdString();
    }
}

TEST(TelegramText, RulesAndTheirMatches) {
    ASSERT_EQ(StandardRateRules().size(), 40);
    TFindValute rule;
    ASSERT_TRUE(ParseRateRule(StandardRateRules()[4], rule));
    EXPECT_FALSE(rule.ValueFirst);
    EXPECT_TRUE(rule.MatchAll);
    EXPECT_EQ(rule.Codes, (QStringList{u"280"_s, u"276"_s}));
    EXPECT_TRUE(rule.Matches(u"1 НЕМЕЦКАЯ МАРКА"_s));
    ASSERT_TRUE(ParseRateRule(u"yes;OR;ТУРЕЦ ТУРЦ;792"_s, rule));
    EXPECT_TRUE(rule.ValueFirst);
    EXPECT_TRUE(rule.Matches(u"ЛИРА ТУРЦИИ"_s));
    ASSERT_TRUE(ParseRateRule(u"F;AND;ДОЛЛАР США;840"_s, rule));
    EXPECT_FALSE(rule.Matches(u"КАНАДСКИЙ ДОЛЛАР"_s));
    EXPECT_FALSE(ParseRateRule(u"F;AND;ДОЛЛАР"_s, rule));
}

TEST(TelegramFiles, SortKeysPutTheClosedCurrenciesFirstAndTheYearBack) {
    const rtl::DateTime march = day(2004, 3, 10);
    EXPECT_EQ(
        SortRateFiles({u"C:\\T\\VAL0102.TXT"_s, u"zamv02.txt"_s, u"NOTES.TXT"_s, u"val0102.txt"_s}, march),
        (QStringList{u"zamv02.txt"_s, u"C:\\T\\VAL0102.TXT"_s, u"NOTES.TXT"_s}));
    EXPECT_EQ(RateFileSortKey(u"VAL3112.TXT"_s, day(2005, 1, 2)), u"200412311"_s);
    EXPECT_EQ(RateFileSortKey(u"VAL0201.TXT"_s, day(2005, 1, 2)), u"200501021"_s);
    EXPECT_EQ(RateFileSortKey(u"ZAMV12.TXT"_s, day(2005, 1, 2)), u"200412010"_s);
    EXPECT_EQ(RateFileSortKey(u"VALXX03.TXT"_s, march), u"200403011"_s);
}

TEST_F(Telegram, ImportWritesCodedAndNamedRatesUnderTheTelegramDate) {
    const QString file = write("VAL1503.TXT",
                               u"СРОЧНО\r\n"
                               u"КУРСЫ ВАЛЮТ НА 15 МАРТА 2004 ГОДА\r\n"
                               u"\r\n"
                               u"1 840 ДОЛЛАР США 1 28,5\r\n"
                               u"2 985 ПОЛЬСКИЙ  ЗЛОТЫЙ 10 75.3\r\n"
                               u"3 036 АВСТРАЛИЙСКИЙ ДОЛЛАР 1 0\r\n"
                               u"1 НЕМЕЦКАЯ МАРКА 14Р 25К\r\n"
                               u"1 EBPO 35P 10K\r\n"_s +
                                   QString(400, u'-') + u"\r\n"_s);
    EXPECT_EQ(import(file), day(2004, 3, 15));
    EXPECT_EQ(RateDate(), day(2004, 3, 15));
    EXPECT_DOUBLE_EQ(archived(u"840"_s, day(2004, 3, 15)), 28.5);
    EXPECT_DOUBLE_EQ(archived(u"985"_s, day(2004, 3, 15)), 75.3);
    EXPECT_DOUBLE_EQ(archived(u"276"_s, day(2004, 3, 15)), 14.25);
    EXPECT_DOUBLE_EQ(archived(u"978"_s, day(2004, 3, 15)), 35.1);
    // A rate of 0 is written nowhere; the currency still joins the book.
    EXPECT_DOUBLE_EQ(archived(u"036"_s, day(2004, 3, 15)), 1.0);
    EXPECT_EQ(bookField(u"985"_s, u"KRNAIM"_s), u"ПОЛЬСКИЙ  ЗЛОТЫЙ"_s);
    EXPECT_EQ(bookField(u"036"_s, u"KRNAIM"_s), u"АВСТРАЛИЙСКИЙ ДОЛЛАР"_s);
}

TEST_F(Telegram, TheMarkGoesUnderItsFirstCodeTheBookHolds) {
    makeBook(dir_.file("USERVAL.DBF"), {{u"280", u"НЕМЕЦКАЯ МАРКА"}, {u"276", u"МАРКА ФРГ"}});
    EXPECT_EQ(import(write("VAL1503.TXT", u"15 МАРТА 2004 ГОДА\r\n1 НЕМЕЦКАЯ МАРКА 14Р 25К\r\n"_s)),
              day(2004, 3, 15));
    EXPECT_DOUBLE_EQ(archived(u"280"_s, day(2004, 3, 15)), 14.25);
    EXPECT_DOUBLE_EQ(archived(u"276"_s, day(2004, 3, 15)), 1.0);
}

TEST_F(Telegram, AFailingNamedLineIsAskedAboutAndCancelKeepsWhatWasWritten) {
    const QString text =
        u"15 МАРТА 2004 ГОДА\r\n1 840 ДОЛЛАР США 1 28,5\r\n1 ЕВРО\r\n"
        u"1 НЕМЕЦКАЯ МАРКА\r\n1 НЕМЕЦКАЯ МАРКА 14Р 25К\r\n"_s;
    const QString file = write("VAL1503.TXT", text);
    {
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk).answer(rtl::mrCancel);
        EXPECT_EQ(import(file), 0);
        ASSERT_EQ(answers.questions().size(), 2u);
        EXPECT_EQ(answers.questions()[0].text, u"Ошибка интерпретации 3-й строки:\r\"1 ЕВРО\""_s);
        EXPECT_EQ(answers.questions()[1].text, u"Ошибка интерпретации 4-й строки:\r\"1 НЕМЕЦКАЯ МАРКА\""_s);
    }
    EXPECT_DOUBLE_EQ(archived(u"840"_s, day(2004, 3, 15)), 28.5);
    EXPECT_DOUBLE_EQ(archived(u"276"_s, day(2004, 3, 15)), 1.0);
    EXPECT_EQ(RateDate(), day(2020, 3, 1));
    {
        // Ignore asks no more for the file.
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrIgnore);
        EXPECT_EQ(import(file), day(2004, 3, 15));
        EXPECT_EQ(answers.questions().size(), 1u);
    }
    EXPECT_DOUBLE_EQ(archived(u"276"_s, day(2004, 3, 15)), 14.25);
    // Not interactive: skipped silently.
    EXPECT_EQ(ImportRateTelegram(file, StandardRateRules(), book(), 0, false), day(2004, 3, 15));
}

TEST_F(Telegram, NothingIsImportedWithoutADateAfterTheMinimumDateOrWithABrokenRule) {
    const QString undated = write("VAL1503.TXT", u"КУРСЫ ВАЛЮТ\r\n1 840 ДОЛЛАР США 1 28,5\r\n"_s);
    EXPECT_EQ(import(undated), 0);
    const QString dated = write("VAL1603.TXT", u"16 МАРТА 2004 ГОДА\r\n1 840 ДОЛЛАР США 1 29,5\r\n"_s);
    EXPECT_EQ(import(dated, day(2004, 3, 17)), day(2004, 3, 16));
    EXPECT_DOUBLE_EQ(archived(u"840"_s, day(2004, 3, 16)), 1.0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    EXPECT_EQ(ImportRateTelegram(dated, {u"F;AND;ДОЛЛАР США;840"_s, u"F;AND"_s}, book(), 0, true), 0);
    EXPECT_DOUBLE_EQ(archived(u"840"_s, day(2004, 3, 16)), 1.0);
}

TEST_F(Telegram, AFileThatWillNotOpenOffersRetryAndIgnore) {
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrRetry).answer(rtl::mrIgnore);
    const QString missing = QString::fromStdString(dir_.file("VAL0101.TXT"));
    EXPECT_EQ(import(missing), 0);
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[0].text, u"Ошибка открытия файла\r"_s + missing);
    EXPECT_EQ(answers.questions()[0].buttons, rtl::mbRetry | rtl::mbIgnore);
}

TEST_F(Telegram, TheBookKeepsItsOrderAndStandsOnItsFirstRecord) {
    TSouz* t = book();
    t->setIndexName(u"KRNAIM"_s);
    t->last();
    ImportRateTelegram(write("VAL1503.TXT", u"15 МАРТА 2004 ГОДА\r\n2 985 ЗЛОТЫЙ 10 75.3\r\n"_s),
                       StandardRateRules(), t, 0, true);
    EXPECT_EQ(t->indexName(), u"KRNAIM"_s);
    EXPECT_EQ(t->FieldAsTrimString(u"KRNAIM"_s), u"ДОЛЛАР США"_s);
    EXPECT_FALSE(t->controlsDisabled());
}
