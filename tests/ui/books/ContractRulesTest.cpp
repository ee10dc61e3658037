// The contract register's filter and caption, the contract number proposed from the licence, and the
// card: the number in or out of its template, the dates' checks and the organisations picker.
#include "ui/books/ContractRules.h"

#include "BooksFixture.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"
#include "ui/books/Adddog.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the contract rules first as plain functions fed with literals, then through the windows
// that use them. The fixture writes two contracts to ARCH_DOG.DBF and keeps the table open, and a
// card test stands on one record, queues its steps in the script and calls AddContract or
// EditContract. The steps must be queued before that call, because it returns only when the dialog
// has closed. What a step sees in a dialog is mostly copied to locals and compared after the call.
const rtl::DateTime kStart = rtl::encodeDate(2024, 1, 1);
const rtl::DateTime kEnd = rtl::encodeDate(2024, 3, 31);

// A zero date means no bound and an empty INN no condition. With both dates a contract passes if
// its DATAB to DATAE span overlaps the range or its DATAZ lies inside it; the text relies on .AND.
// binding tighter than .OR. When an INN is added, the date part gets outer brackets, or the INN
// would bind to the last .OR. term alone. The INN is trimmed, so " 77 " gives INN="77".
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

// Without dates the brackets stay, with nothing in them. The expected dates go through
// rtl::dateToStr too, so the check does not depend on the date format in force.
TEST(ContractRules, Caption) {
    EXPECT_EQ(ContractRegisterCaption(0, 0), u"Реестр договоров брокера ()"_s);
    EXPECT_EQ(
        ContractRegisterCaption(kStart, kEnd),
        u"Реестр договоров брокера (с "_s + rtl::dateToStr(kStart) + u" по "_s + rtl::dateToStr(kEnd) + u')');
}

// The licence is split at the slash and filled with zeros on the right: "12/3" gives 12000 and
// 3000, then 24 for the year and 001, together 12000300024001. A longer first part is cut to five
// places, and a licence without a slash is padded with blanks to nine. The last number counts only
// if it has the template's shape and the same year: 24-017 leads to 018 in 2024 but to 001 in
// 2025.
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
    // The proposal carries no separators; they are put back after places 5, 9 and 11.
    EXPECT_EQ(ContractNumberWithLiterals(u"12000300024001"_s), u"12000/3000-24-001"_s);
}

// A number that fits is also returned without its separators. The refused ones have a dash in the
// slash's place, one digit too many at the end, or no template shape at all.
TEST(ContractRules, TheTemplatesShape) {
    QString raw;
    EXPECT_TRUE(ContractNumberFitsTemplate(u"12000/3000-24-001"_s, raw));
    EXPECT_EQ(raw, u"12000300024001"_s);
    for (const char* other : {"12000-3000-24-001", "12000/3000-24-0011", "Д-17"})
        EXPECT_FALSE(ContractNumberFitsTemplate(QString::fromUtf8(other), raw)) << other;
}

}  // namespace

#include "BookScript.h"
#include "core/ui/ValueDialogs.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/DialogsHost.h"
#include "support/WindowKeys.h"
#include "ui/books/Pickers.h"
#include "ui/books/SpravDOG.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Record 1 holds a number of the template's shape and record 2 a free one, so a test picks its
// case by record number. BooksFixture is constructed before this class's constructor body runs, so
// ArchiveFolderPath already points at the temporary folder there.
class ContractCard : public books_test::BooksFixture, protected books_test::BookScript {
  protected:
    ContractCard() {
        // NDOG is 17 wide, exactly a number with its separators: 5+1+4+1+2+1+3.
        makeTable("ARCHIV/ARCH_DOG.DBF",
                  {{"NDOG", 'C', 17},
                   {"NAIM", 'C', 26},
                   {"INN", 'C', 12},
                   {"DATAZ", 'D', 8},
                   {"DATAB", 'D', 8},
                   {"DATAE", 'D', 8}},
                  {{u"12000/3000-24-017"_s, u"РОМАШКА"_s, u"7701000001"_s, u"20240110"_s, u"20240111"_s,
                    u"20241231"_s},
                   {u"Д-17"_s, u"ЛЮТИК"_s, u"7702000002"_s, u"20240110"_s, u"20240111"_s, u"20241231"_s}});
        table.SetNormalName(ArchiveFolderPath + u"ARCH_DOG.DBF"_s);
        QString message;
        EXPECT_EQ(table.TryOpen(message), 1);
    }
    // The card's three dates in the 2024 of the test.
    static void dates(TfrmAddDogovor& card, int z, int b, int e) {
        const std::pair<vcl::DateEdit*, int> days[] = {
            {card.edDateZ, z}, {card.edDateB, b}, {card.edDateE, e}};
        // Day 0 stands for an empty box, set through an invalid QDate.
        for (const auto& [edit, day] : days)
            edit->setDate(day ? QDate(2024, 1, day) : QDate());
    }
    TSouz table;
};

// With the table emptied there is no last number to count from, so the sequence starts at 001. The
// nine licence places come out blank, with the template's separators still shown between them.
TEST_F(ContractCard, ANewContractGetsTheProposedNumberInTheTemplate) {
    ASSERT_TRUE(table.Zap());
    TfrmAddDogovor card;
    QString shown;
    script.act([&shown](QDialog& dialog) {
        shown = static_cast<TfrmAddDogovor&>(dialog).edNumberDog->value();
        dialog.reject();
    });
    EXPECT_FALSE(card.AddContract(table));
    // Taken from the clock because the card proposes a number for the current year; the padding
    // keeps two digits, as in 05 for 2005.
    const QString yy = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    EXPECT_EQ(shown, u"     /    -"_s + yy + u"-001"_s);
}

// The stored number decides the state of the card: record 1 ticks the template box, while record 2
// unticks it and gets a mask of 17 free places, the width of NDOG.
TEST_F(ContractCard, AStoredNumberOfTheTemplatesShapeKeepsTheTemplateAnotherGetsAFreePicture) {
    const struct {
        uint32_t rec;
        bool templated;
        const char* mask;
        const char* shown;
    } cases[] = {
        {1, true, "XXXXX/XXXX-XX-XXX", "12000/3000-24-017"},
        {2, false, "XXXXXXXXXXXXXXXXX", "Д-17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rec);
        table.go(c.rec);
        TfrmAddDogovor card;
        bool templated = false;
        QString mask, shown;
        script.act([&](QDialog& dialog) {
            auto& shownCard = static_cast<TfrmAddDogovor&>(dialog);
            templated = shownCard.cbUseTemplate->isChecked();
            mask = shownCard.edNumberDog->pictureMask();
            shown = shownCard.edNumberDog->value().trimmed();
            dialog.reject();
        });
        EXPECT_FALSE(card.EditContract(table));
        EXPECT_EQ(templated, c.templated);
        EXPECT_EQ(mask.toStdString(), c.mask);
        EXPECT_EQ(shown.toStdString(), c.shown);
    }
}

// Four refused saves and one refused move out of a date box give five messages, and each time the
// focus must be on the box to correct. The last save has valid dates and closes the card.
TEST_F(ContractCard, TheDatesAreRequiredInTheirOrderAndTheCardStaysOnTheBoxAtFault) {
    table.go(1);
    // The card's messages come before the scripted user.
    const vcl::DialogsHost host;
    TfrmAddDogovor card;
    QStringList focused;
    QString name;
    script.act([&](QDialog& dialog) {
        auto& c = static_cast<TfrmAddDogovor&>(dialog);
        window_keys::activate(dialog);
        const auto save = [&](int z, int b, int e) {
            dates(c, z, b, e);
            c.btnOK->click();
            // The message was the active window; the card is again.
            window_keys::activate(dialog);
            // An empty name is recorded when nothing has the focus, so the list keeps one entry
            // per attempt.
            focused << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        };
        save(10, 11, 0);   // message 2
        save(0, 11, 31);   // message 0
        save(12, 11, 31);  // message 3
        save(10, 11, 5);   // message 4
        // Leaving a date box tells the order at once, unless the user goes to "Отмена".
        dates(c, 10, 11, 31);
        // The box gets the focus while the dates are still in order, so the check comes from
        // leaving it after the end has become the 5th, before the start on the 11th.
        c.edDateE->setFocus();
        dates(c, 10, 11, 5);
        c.edDateZ->setFocus();
        window_keys::activate(dialog);
        focused << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        // The dates are still out of order here, yet going to the cancel button adds no sixth
        // message.
        c.btnCancel->setFocus();
        dates(c, 10, 11, 31);
        c.btnOK->click();
        name = c.edNameS->text();
    });
    // One press for each message, queued after the card's own step because the card is shown
    // first.
    for (int i = 0; i < 5; ++i)
        script.press(u"OK"_s);
    EXPECT_TRUE(card.EditContract(table));
    // The first text belongs to the card itself, so it is skipped.
    EXPECT_EQ(script.texts().mid(1).join(u'|').toStdString(),
              "Требуется ввести дату окончания действия договора!|Требуется ввести дату заключения договора!|"
              "Дата заключения договора позже даты начала договра!|Дата начала договора позже даты окнчания "
              "договра!|Дата начала договора позже даты окнчания договра!");
    EXPECT_EQ(focused.join(u' ').toStdString(), "edDateE edDateZ edDateZ edDateB edDateE");
    EXPECT_EQ(name, u"РОМАШКА"_s);
    // The stored end was 20241231, so this value can only come from the final save.
    EXPECT_EQ(table.FieldAsTrimString(u"DATAE"_s), u"20240131"_s);
}

TEST_F(ContractCard, AnEmptyNameOpensTheOrganisationsPicker) {
    makeTable("SHARED/REG_TI.DBF", {{"ZAYV", 'C', 20}, {"INN", 'C', 12}},
              {{u"ООО Альфа"_s, u"7701000001"_s}, {u"ООО Бета"_s, u"7702000002"_s}}, {{"INN", "INN"}});
    table.go(2);
    TfrmAddDogovor card;
    QString name, inn;
    script.act([&](QDialog& dialog) {
        auto& c = static_cast<TfrmAddDogovor&>(dialog);
        window_keys::activate(dialog);
        c.edNameS->clear();
        c.edNameS->setFocus();
        // The picker runs inside this focus change, so both boxes can be read straight after it.
        c.edINN->setFocus();
        name = c.edNameS->text();
        inn = c.edINN->text();
        dialog.reject();
    });
    // Second in the queue, as the picker opens on top of the card while the card's step is still
    // running.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_FALSE(card.EditContract(table));
    EXPECT_EQ(name, u"ООО Бета"_s);
    EXPECT_EQ(inn, u"7702000002"_s);
}

// Both 2024 contracts run from 11 January to 31 December and so overlap the first quarter; the
// added one ended in 2023 and was concluded in 2023. It shares its INN with the first contract, so
// the count of 1 after SetFilterInn shows that the period still holds.
TEST_F(ContractCard, TheQuarterAsksForAPeriodAndShowsTheContractsOfIt) {
    // A contract of 2023 only, beside the two of 2024.
    table.append();
    table.fieldByName(u"NDOG"_s).setAsString(u"12000/3000-23-001"_s);
    table.fieldByName(u"INN"_s).setAsString(u"7701000001"_s);
    for (const char* field : {"DATAZ", "DATAB"})
        table.fieldByName(QString::fromLatin1(field)).setAsString(u"20230110"_s);
    table.fieldByName(u"DATAE"_s).setAsString(u"20231231"_s);
    table.post();
    // The register opens the table for itself, so the fixture's hold on it is given up first.
    table.close();
    TfrmRegDog contracts;
    contracts.Book()->SettingsStore = store.get();
    QString caption;
    bool filterBox = true;
    uint32_t shown = 0, ofTheNumber = 0;
    onShow([&](TfrmSprav& b) {
        auto& book = static_cast<TfrmSpravDOG&>(b);
        // Ticked beforehand so that its clearing by the quarter can be seen.
        book.cbFilter->setChecked(true);
        // Returns only after the period dialog has been answered by the step queued below.
        book.acQuarter->trigger();
        caption = book.windowTitle();
        filterBox = book.cbFilter->isChecked();
        shown = book.szBase->visibleCount();
        book.SetFilterInn(u"7701000001"_s);
        ofTheNumber = book.szBase->visibleCount();
        cancel(b);
    });
    const rtl::DateTime start = rtl::encodeDate(2024, 1, 1), end = rtl::encodeDate(2024, 3, 31);
    script.act([&](QDialog& dialog) {
        auto& period = static_cast<TfrmSetTime&>(dialog);
        period.deStart->setText(rtl::dateToStr(start));
        period.deEnd->setText(rtl::dateToStr(end));
        period.btnChoose->click();
    });
    EXPECT_FALSE(contracts.Execute(QString()));
    // Two windows were shown: the register, then the period dialog at index 1.
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[1].title, u"Выбор диапазона"_s);
    EXPECT_EQ(caption, ContractRegisterCaption(start, end));
    EXPECT_FALSE(filterBox);
    EXPECT_EQ(shown, 2u);
    EXPECT_EQ(ofTheNumber, 1u);
}

}  // namespace
