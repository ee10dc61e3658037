#include "refdata/rates/RatesReport.h"

#include "BookFixture.h"
#include "platform/win/TextCodec.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace booktest;

namespace {

QStringList golden(const char* name) {
    QFile f(QStringLiteral(TALV_SOURCE_DIR "/tests/refdata/rates/golden/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

const QList<TValRec> kRecords = {
    {false, true, u"840"_s, 1, u"ДОЛЛАР США"_s, 28.5},
    {true, true, u"978"_s, 1, u"ЕВРО"_s, 35.1},
    {false, false, u"392"_s, 100, u"ЙЕНА"_s, 26.75},
    {false, true, u"124"_s, 1, u"КАНАДСКИЙ ДОЛЛАР"_s, 0},
    {false, true, u"985"_s, 10, u"ЗЛОТЫЙ <A HREF=\"x\">&"_s, 11.3456},
};

}  // namespace

TEST(RatesReport, BothFormsAreThePagesOfTheGoldenFiles) {
    EXPECT_EQ(RatesReportLines(true, day(2004, 3, 15), kRecords), golden("rates_telegram.html"));
    EXPECT_EQ(RatesReportLines(false, day(2004, 3, 15), kRecords), golden("rates_plain.html"));
}

TEST(RatesReport, RublesAndKopecks) {
    const std::pair<double, const char16_t*> cases[] = {
        {11.3456, u"11р 34,56к"}, {28.5, u"28р 50,00к"}, {0.005, u"0р 0,50к"}, {70.12345, u"70р 12,35к"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(RubleKopeckText(rate), QString::fromUtf16(text)) << rate;
}
