// The contract register's filter and caption, the contract number proposed from the licence, and the
// card showing it for a new contract.
#include "ui/books/ContractRules.h"

#include "BooksFixture.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"
#include "ui/books/Adddog.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const rtl::DateTime kStart = rtl::encodeDate(2024, 1, 1);
const rtl::DateTime kEnd = rtl::encodeDate(2024, 3, 31);

TEST(ContractRules, FilterTexts) {
    const QString s = u"CTOD(\"01.01.2024\")"_s;
    const QString e = u"CTOD(\"31.03.2024\")"_s;
    const struct {
        rtl::DateTime start, end;
        QString inn;
        QString expected;
    } cases[] = {
        {kStart,
         kEnd,
         {},
         u"(DATAE>="_s + s + u") .AND. (DATAB<="_s + e + u") .OR. (DATAZ>="_s + s + u") .AND. (DATAZ<="_s +
             e + u")"_s},
        {kStart, 0, {}, u"(DATAE>="_s + s + u") .OR. (DATAZ>="_s + s + u")"_s},
        {0, kEnd, {}, u"(DATAB<="_s + e + u") .OR. (DATAZ<="_s + e + u")"_s},
        {0, 0, u"7701234567"_s, u"INN=\"7701234567\""_s},
        {0, kEnd, u" 77 "_s, u"((DATAB<="_s + e + u") .OR. (DATAZ<="_s + e + u")) .and. INN=\"77\""_s},
        {0, 0, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContractFilterText(c.start, c.end, c.inn), c.expected) << c.expected.toStdString();
    // A quote in the number cannot end the literal.
    EXPECT_FALSE(ContractFilterText(0, 0, u"1\" .OR. .T. .OR. \"2"_s).contains(u"INN=\"1\""_s));
}

TEST(ContractRules, Caption) {
    EXPECT_EQ(ContractRegisterCaption(0, 0), u"Реестр договоров брокера ()"_s);
    EXPECT_EQ(
        ContractRegisterCaption(kStart, kEnd),
        u"Реестр договоров брокера (с "_s + rtl::dateToStr(kStart) + u" по "_s + rtl::dateToStr(kEnd) + u')');
}

TEST(ContractRules, ProposedNumbers) {
    const struct {
        const char* licence;
        const char* last;
        int year;
        const char* expected;
    } cases[] = {
        {"12/3", "", 2024, "12000300024001"},
        {"ABC", "", 2024, "ABC      24001"},
        {"1234567890/1", "", 2024, "12345100024001"},
        {"12/3", "12000/3000-24-017", 2024, "12000300024018"},
        {"12/3", "12000/3000-24-017", 2025, "12000300025001"},
        {"12/3", "СВОБОДНЫЙ", 2024, "12000300024001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeContractNumber(QString::fromUtf8(c.licence), QString::fromUtf8(c.last), c.year),
                  QString::fromUtf8(c.expected))
            << c.licence << " " << c.last;
    EXPECT_EQ(ContractNumberWithLiterals(u"12000300024001"_s), u"12000/3000-24-001"_s);
}

TEST(ContractRules, TheTemplatesShape) {
    QString raw;
    EXPECT_TRUE(ContractNumberFitsTemplate(u"12000/3000-24-001"_s, raw));
    EXPECT_EQ(raw, u"12000300024001"_s);
    for (const char* other : {"12000-3000-24-001", "12000/3000-24-0011", "Д-17"})
        EXPECT_FALSE(ContractNumberFitsTemplate(QString::fromUtf8(other), raw)) << other;
}

}  // namespace

#include "BooksFixture.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"
#include "ui/books/Adddog.h"

namespace {

class ContractCard : public books_test::BooksFixture {};

TEST_F(ContractCard, ANewContractGetsTheProposedNumberInTheTemplate) {
    makeTable("ARCHIV/ARCH_DOG.DBF",
              {{"NDOG", 'C', 17},
               {"NAIM", 'C', 26},
               {"INN", 'C', 12},
               {"DATAZ", 'D', 8},
               {"DATAB", 'D', 8},
               {"DATAE", 'D', 8}},
              {});
    TSouz table;
    table.SetNormalName(ArchiveFolderPath + u"ARCH_DOG.DBF"_s);
    QString message;
    ASSERT_EQ(table.TryOpen(message), 1);
    TfrmAddDogovor card;
    QString shown;
    form_script::FormScript user;
    user.act([&shown](QDialog& dialog) {
        shown = static_cast<TfrmAddDogovor&>(dialog).edNumberDog->value();
        dialog.reject();
    });
    EXPECT_FALSE(card.AddContract(table));
    const QString yy = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    EXPECT_EQ(shown, u"     /    -"_s + yy + u"-001"_s);
}

}  // namespace
