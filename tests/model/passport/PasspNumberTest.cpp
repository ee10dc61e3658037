// The passport number: its text in both forms, its parts taken from a number line, the fifth part that a
// 117-I number always has, and the choice of the contract type from I117PS4.DBF.
#include "model/passport/PasspNumber.h"

#include "PassportArchive.h"
#include "model/documents/RateDate.h"
#include "model/passport/ContractTypes.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/DialogsHost.h"
#include "support/FormScript.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sheet picks the form: 9 prints the five Nam117 parts, the other sheets here the three Name
// parts. A fresh passport for each case keeps one case's parts out of the next.
TEST(PasspNumber, NumberTextInBothForms) {
    // Name parts are padded or cut to 10, 3 and 10 characters, except that a first part of eight
    // stays as it is: 12345678 gets no blanks, 1234567 gets three. A 117 number has widths 8, 4,
    // 4, 1 and 1. Its blank fifth part prints as 0, yet a number with all parts blank prints only
    // blanks and slashes.
    const struct {
        const char* sheet;
        const char* name1;
        const char* name2;
        const char* name3;
        const char* part4;
        const char* part5;
        const char* text;
    } cases[] = {
        {"1", "12345678", "123", "4567890", "", "", "12345678/123/4567890   "},
        {"2", "1234567890", "12", "45", "", "", "1234567890/12 /45        "},
        {"3", "123456789012", "1234", "12345678901", "", "", "1234567890/123/1234567890"},
        {"1", "1234567", "1", "1", "", "", "1234567   /1  /1         "},
        {"9", "", "", "", "1", "", "12345678/1234/5678/1/0"},
        {"9", "", "", "", "1", "2", "12345678/1234/5678/1/2"},
        {"9", "", "", "", "", "", "        /    /    / / "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TPassportInternal passport;
        passport.TypeValue()->SetText(QString::fromUtf8(c.sheet));
        TPasspNumber& number = *passport.Header;
        number.Name_1->SetText(QString::fromUtf8(c.name1));
        number.Name_2->SetText(QString::fromUtf8(c.name2));
        number.Name_3->SetText(QString::fromUtf8(c.name3));
        // Rows without a fourth part leave the first three 117 parts blank too, which gives the
        // last row its wholly blank number.
        if (*c.part4) {
            number.Nam117_1->SetText(u"12345678"_s);
            number.Nam117_2->SetText(u"1234"_s);
            number.Nam117_3->SetText(u"5678"_s);
        }
        number.Nam117_4->Code()->SetText(QString::fromUtf8(c.part4));
        number.Nam117_5->SetText(QString::fromUtf8(c.part5));
        EXPECT_EQ(number.GetNumberText(), QString::fromUtf8(c.text));
    }
}

TEST(PasspNumber, PartsFromANumberLine) {
    TPassportInternal passport;
    passport.TypeValue()->SetText(u"1"_s);
    TPasspNumber& number = *passport.Header;
    TValue date(u"Date"_s, nullptr, {u"X"_s});
    date.SetText(u"05.03.2024"_s);

    // An old value in the other form's part, to show that taking a 117 number clears it.
    number.Name_1->SetText(u"старое"_s);
    // This five-part line is read as a 117 number, and the sheet is switched from 1 to 9 to match.
    number.SetFromText(u"12345678/1234/5678/1/2"_s, &date);
    const QStringList parts117{number.Nam117_1->GetText(), number.Nam117_2->GetText(), number.Nam117_3->GetText(),
                               number.Nam117_4->Code()->GetText(), number.Nam117_5->GetText()};
    EXPECT_EQ(parts117, (QStringList{u"12345678"_s, u"1234"_s, u"5678"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(number.Name_1->GetText(), QString());
    EXPECT_EQ(passport.SheetCode(), 9);
    EXPECT_EQ(number.DateFrom->GetText(), u"05.03.2024"_s);

    passport.TypeValue()->SetText(u"2"_s);
    // The leading 1 is passed over and the next three parts are taken; the sheet stays 2 and does
    // not become 1. With no date given, DateFrom is emptied rather than left at 05.03.2024.
    number.SetFromText(u"1/12345678/123/4567890"_s, nullptr);
    EXPECT_EQ((QStringList{number.Name_1->GetText(), number.Name_2->GetText(), number.Name_3->GetText()}),
              (QStringList{u"12345678"_s, u"123"_s, u"4567890"_s}));
    // Joined into one text, so a value left in any of these three parts would fail the check.
    EXPECT_EQ(number.Nam117_1->GetText() + number.Nam117_4->Code()->GetText() + number.Nam117_5->GetText(),
              QString());
    EXPECT_EQ(passport.SheetCode(), 2);
    EXPECT_EQ(number.DateFrom->GetText(), QString());
}

TEST(PasspNumber, ABlankFifthPartIsStoredAsZeroOnlyInA117Number) {
    passporttest::Archive archive;
    for (const char* sheet : {"9", "1"}) {
        SCOPED_TRACE(sheet);
        TPassportInternal passport;
        passport.TypeValue()->SetText(QString::fromUtf8(sheet));
        passport.Header->Nam117_1->SetText(u"12345678"_s);
        passport.Header->Nam117_4->Code()->SetText(u"1"_s);
        // A negative result of the save turns into number 0, which the assertion below stops on;
        // otherwise the number is read from the passport after the save.
        const int number = passport.SaveDocument(archive.Areas(), -1) >= 0 ? passport.KeyValue()->GetAsInteger() : 0;
        ASSERT_GT(number, 0);
        const bool is117 = QByteArray(sheet) == "9";
        // Both passports have the same 117 parts filled in, but P0_5A gets its zero only for sheet
        // 9, and only there does P0 end in /1/0.
        EXPECT_EQ(archive.Field(number, u"P0_5A"_s), is117 ? u"0"_s : QString());
        EXPECT_EQ(archive.Field(number, u"P0"_s).endsWith(u"/1/0"_s), is117) << archive.Field(number, u"P0"_s).toStdString();
        // The zero goes into the record alone; the part in the open passport stays blank.
        EXPECT_EQ(passport.Header->Nam117_5->GetText(), QString());
    }
}

// The contract types of the rate date 01.06.2025: 1 and 9 always, 2 expired, 3 not yet begun, 4 only in the
// 2003 edition, 5 only in the 2005 one.
class ContractTypeTest : public ::testing::Test {
  protected:
    // The type list, the rate date and the edition switches are program-wide. The list is dropped
    // so that one read by an earlier test is not reused, and the old date is kept for TearDown to
    // put back.
    void SetUp() override {
        ForgetContractTypeList();
        rateDate_ = RateDate();
        SetRateDate(rtl::encodeDate(2025, 6, 1));
    }
    void TearDown() override {
        // The list would otherwise outlive the folder its table came from and reach the next test.
        ForgetContractTypeList();
        SetRateDate(rateDate_);
        TariffEdition2005 = false;
        TariffEdition2004 = false;
        xbase::workAreas().closeAll();
    }
    // Kept out of SetUp so that a test can first ask for the types with no table in place.
    void makeTypes() {
        treetest::makeTable(archive.dir.file("I117PS4.DBF"),
                            {{"KOD", 'C', 1, 0},
                             {"NAME", 'C', 60, 0},
                             {"DATABEGIN", 'D', 8, 0},
                             {"DATAEND", 'D', 8, 0},
                             {"TK2005", 'L', 1, 0},
                             {"TK2004", 'L', 1, 0},
                             {"TK2003", 'L', 1, 0}},
                            {{u"1"_s, u"Экспорт товаров"_s, u"20040101"_s, u""_s, u"T"_s, u"T"_s, u"T"_s},
                             {u"2"_s, u"Импорт товаров"_s, u"20040101"_s, u"20241231"_s, u"T"_s, u"T"_s, u"T"_s},
                             {u"3"_s, u"Будущий"_s, u"20300101"_s, u""_s, u"T"_s, u"T"_s, u"T"_s},
                             {u"4"_s, u"Редакция 2003"_s, u"20040101"_s, u""_s, u"F"_s, u"F"_s, u"T"_s},
                             {u"5"_s, u"Редакция 2005"_s, u"20040101"_s, u""_s, u"T"_s, u"F"_s, u"F"_s},
                             {u"9"_s, u"Бартер"_s, u"20040101"_s, u"20251231"_s, u"T"_s, u"T"_s, u"T"_s}});
    }
    // Each line has the form code=name; the text before the first equals sign is kept.
    static QStringList codes() {
        QStringList lines;
        EXPECT_TRUE(ContractTypeList(lines, true));
        for (QString& line : lines)
            line = line.section(u'=', 0, 0);
        return lines;
    }

    passporttest::Archive archive;

  private:
    rtl::DateTime rateDate_ = 0;
};

TEST_F(ContractTypeTest, TheTypesInForceByEditionAndRateDateReadOnce) {
    QStringList lines;
    EXPECT_FALSE(ContractTypeList(lines, true));
    makeTypes();
    // Neither switch on means the 2003 edition, which brings in type 4; the 2004 one has neither 4
    // nor 5. Type 2 ended on 31.12.2024 and type 3 begins in 2030, so both stay out on 01.06.2025,
    // while 9 runs to the end of 2025.
    const struct {
        bool edition2005;
        bool edition2004;
        QStringList codes;
    } cases[] = {
        {false, false, {u"1"_s, u"4"_s, u"9"_s}},
        {false, true, {u"1"_s, u"9"_s}},
        {true, false, {u"1"_s, u"5"_s, u"9"_s}},
    };
    for (const auto& c : cases) {
        // Without this the second and third cases would get the first one's list back.
        ForgetContractTypeList();
        TariffEdition2005 = c.edition2005;
        TariffEdition2004 = c.edition2004;
        EXPECT_EQ(codes(), c.codes) << c.edition2005 << c.edition2004;
    }
    // Kept for the run: neither the switches nor the table are read again.
    TariffEdition2005 = false;
    // With the file gone and the switch off again, a fresh read could not give type 5; the answer
    // is the last case's list.
    QFile::remove(archive.dir.qfile("I117PS4.DBF"));
    EXPECT_EQ(codes(), (QStringList{u"1"_s, u"5"_s, u"9"_s}));
}

TEST_F(ContractTypeTest, TheUserPicksATypeTheCurrentOnePreselected) {
    makeTypes();
    TPassportInternal passport;
    TSpravValue* type = passport.Header->Nam117_4;
    type->Code()->SetText(u"4"_s);
    // Reset after the code is set, so that Modified() below tells only of what the dialog does.
    passport.SetModified(false);
    vcl::DialogsHost host;
    form_script::FormScript user;
    QStringList captions;
    QString defaultCaption;
    const auto look = [&](QDialog& d) {
        // Refilled at each dialog, so the captions checked below are those of the second one.
        captions.clear();
        for (auto* b : d.findChildren<QPushButton*>()) {
            captions << b->text();
            if (b->isDefault())
                defaultCaption = b->text();
        }
    };
    // Two answers are queued, one for each Choose() below: the first closes the dialog without a
    // choice, the second presses the button of type 9.
    user.act([&](QDialog& d) {
            look(d);
            d.reject();
        })
        .act([&](QDialog& d) {
            look(d);
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text().startsWith(u"&9"_s))
                    b->click();
        });
    EXPECT_FALSE(type->Choose());
    // There is one button for each type in force, with its code as the shortcut key. Type 4 is
    // among them because both edition switches are off.
    EXPECT_EQ(captions, (QStringList{u"&1 - Экспорт товаров"_s, u"&4 - Редакция 2003"_s, u"&9 - Бартер"_s}));
    EXPECT_EQ(defaultCaption, u"&4 - Редакция 2003"_s);
    // A rejected dialog changes neither the code nor the modified mark.
    EXPECT_EQ(type->Code()->GetText(), u"4"_s);
    EXPECT_FALSE(passport.Modified());

    EXPECT_TRUE(type->Choose());
    EXPECT_EQ(type->Code()->GetText(), u"9"_s);
    EXPECT_EQ(type->NameValue()->GetText(), u"Бартер"_s);
    EXPECT_TRUE(passport.Modified());
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text, u"Укажите тип паспорта сделки:"_s);
}

TEST_F(ContractTypeTest, ALookUpNamesAKnownCodeAndClearsAnUnknownOne) {
    TPassportInternal passport;
    TSpravValue* type = passport.Header->Nam117_4;
    type->Code()->SetTextDirect(u"1"_s);
    // No table: nothing can be looked up, and nothing changes.
    EXPECT_FALSE(passport.Header->ChooseContractType(type, true));
    EXPECT_EQ(type->Code()->GetText(), u"1"_s);
    // The list need not be forgotten first: the failed attempt above was not kept, so the next
    // call reads the table.
    makeTypes();
    // Type 3 is in the table but begins in 2030, so it counts as unknown, and its code is cleared
    // along with the name.
    const struct {
        const char* code;
        const char* afterCode;
        const char* name;
    } cases[] = {{"1", "1", "Экспорт товаров"}, {"3", "", ""}, {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        type->Code()->SetTextDirect(QString::fromUtf8(c.code));
        // A leftover name, set after the code, so that whatever stands there after the call must
        // come from the call.
        type->NameValue()->SetTextDirect(u"прежнее"_s);
        // The result is true even for a code that is not found; it was false above because there
        // was no table to look in.
        EXPECT_TRUE(passport.Header->ChooseContractType(type, true));
        EXPECT_EQ(type->Code()->GetText(), QString::fromUtf8(c.afterCode));
        EXPECT_EQ(type->NameValue()->GetText(), QString::fromUtf8(c.name));
    }
    // Typed into the box of an idle passport, the code looks its name up.
    type->Code()->SetText(u"9"_s);
    EXPECT_EQ(type->NameValue()->GetText(), u"Бартер"_s);
}

}  // namespace
