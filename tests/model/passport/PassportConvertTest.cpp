// A deal passport built from a cargo declaration: its sheet, number, contract type, bank, parties,
// contract and the declaration's currency, terms and stamp.
#include "model/passport/PassportInternal.h"

#include "PassportArchive.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/passport/ContractTypes.h"
#include "model/passport/PassportParts.h"
#include "model/passport/PasspNumber.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The inputs that differ from case to case; fill sets the rest of the declaration to the same
// values each time.
struct Declaration {
    const char* regime;
    const char* nature;
    // The passport's number line, with the sheet digit in front except in the 117 form.
    const char* bankCode;
    // Box 44 of goods item 1: the code, its further number, number, date and sum ("" for no row).
    const char* g4401;
    const char* g4402;
    const char* g44s;
};

// A declaration of the direction with the parties, the bank and box 44 of its goods item.
void fill(TDclMainInternal& declaration, const Declaration& d) {
    declaration.tzGR01->RType()->SetText(QString::fromUtf8(d.regime));
    declaration.tzGR24->SetText(QString::fromUtf8(d.nature));
    TBank* bank = declaration.tzGR28;
    bank->OkpoText->Number->SetText(QString::fromUtf8(d.bankCode));
    bank->OkpoText->DateFrom->SetText(u"01.02.2024"_s);
    bank->Name->SetText(u"Банк"_s);
    bank->Schet->SetText(u"40702810000000000001"_s);
    declaration.tzGR02->Name->SetText(u"Отправитель"_s);
    declaration.tzGR08->Name->SetText(u"Получатель"_s);
    declaration.tzGR22a->Code()->SetText(u"840"_s);
    // The contract takes this sum when box 44 offers none, or offers 0.
    declaration.tzGR22b->SetText(u"5000"_s);
    declaration.tzGR20->CodeVal()->Code()->SetText(u"180"_s);
    declaration.ArchNumber()->SetText(u"000042"_s);
    auto* item = dynamic_cast<TAdditionList*>(declaration.Item(1));
    ASSERT_TRUE(item);
    // The contract number to fall back on when no row of box 44 serves as the contract.
    item->Docs44()->Line4->Number->SetText(u"Л-4"_s);
    if (*d.g4401) {
        // One past the present count, so the row is added after any that are already there.
        TBackDataItem* row = item->Back44()->DataItem(item->Back44()->RowCount() + 1);
        row->SetField(u"G4401"_s, QString::fromUtf8(d.g4401));
        row->SetField(u"G4402"_s, QString::fromUtf8(d.g4402));
        row->SetField(u"G442"_s, u"К-1"_s);
        row->SetField(u"G443"_s, u"03.03.2023"_s);
        row->SetField(u"G44S"_s, QString::fromUtf8(d.g44s));
    }
    // The operation's stamp as a load puts it: a change while idle would stamp it anew.
    const TDocStateScope loading(declaration, dsLoading, dsIdle);
    declaration.DateValue()->SetText(u"10.03.2024"_s);
    declaration.TimeValue()->SetText(u"11:12:13"_s);
}

TEST(PassportConvert, FromADeclaration) {
    passporttest::Archive archive;
    // A list kept from an earlier test would otherwise be used instead of the table made here.
    ForgetContractTypeList();
    // The table has no date or edition columns, and its types still count as in force.
    treetest::makeTable(archive.dir.file("I117PS4.DBF"), {{"KOD", 'C', 1, 0}, {"NAME", 'C', 60, 0}},
                        {{u"1"_s, u"Экспорт"_s}, {u"2"_s, u"Импорт"_s}, {u"9"_s, u"Бартер"_s}});
    // A box 44 row of code 4 is the contract when its further number is blank or 0; with 1 it is
    // passed over and Л-4 is taken, with the 5000 of box 22 instead of the row's 900. In the last
    // case, an import with a 117 number, the parties change places: the declaration's receiver
    // becomes the exporter and its sender the importer.
    const struct {
        Declaration declaration;
        int sheet;
        const char* number;
        const char* type;
        const char* exporter;
        const char* importer;
        bool accountToExporter;
        const char* contract;
        const char* sum;
    } cases[] = {
        {{"ЭК", "10", "1/12345678/123/4567890", "4", "", "1000"}, 1, "12345678/123/4567890   ", "1", "Отправитель",
         "Получатель", true, "К-1", "1000"},
        {{"ИМ", "51", "3/12345678/123/4567890", "4", "0", "0"}, 3, "12345678/123/4567890   ", "9", "Отправитель",
         "Получатель", false, "К-1", "5000"},
        {{"ИМ", "10", "2/12345678/123/4567890", "4", "1", "900"}, 2, "12345678/123/4567890   ", "2", "Отправитель",
         "Получатель", false, "Л-4", "5000"},
        {{"ИМ", "10", "12345678/1234/5678/2/0", "", "", ""}, 9, "12345678/1234/5678/2/0", "2", "Получатель",
         "Отправитель", false, "Л-4", "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration.bankCode);
        TDclMainInternal declaration;
        fill(declaration, c.declaration);
        TPassportInternal passport;
        registertest::makeWorkingTables(passport);
        // The declaration gives the exporter no such code, so this old value must be gone
        // afterwards: the conversion clears it rather than leaving it beside the new name.
        passport.Exporter->Okpo->SetText(u"прежний"_s);
        passport.ConvertFrom({&declaration, nullptr, {}});
        // The new passport has no number of its own in the archive yet; ArchNumber, checked last,
        // holds the declaration's 000042.
        EXPECT_EQ(passport.tzFNOMP()->GetAsInteger(), 0);
        EXPECT_EQ(passport.SheetCode(), c.sheet);
        // The sheet digit is taken off the number: 1/12345678/123/4567890 gives sheet 1 and
        // 12345678/123/4567890 followed by three blanks.
        EXPECT_EQ(passport.Header->GetNumberText(), QString::fromUtf8(c.number));
        EXPECT_EQ(passport.Header->DateFrom->GetText(), u"01.02.2024"_s);
        EXPECT_EQ(passport.Header->Nam117_4->Code()->GetText(), QString::fromUtf8(c.type));
        EXPECT_FALSE(passport.Header->Nam117_4->NameValue()->GetText().isEmpty());
        EXPECT_EQ(passport.ImpBank->Name->GetText(), u"Банк"_s);
        EXPECT_EQ(passport.Exporter->Name->GetText(), QString::fromUtf8(c.exporter));
        EXPECT_EQ(passport.Importer->Name->GetText(), QString::fromUtf8(c.importer));
        EXPECT_EQ(passport.Exporter->Okpo->GetText(), QString());
        // The bank account goes to the exporter for ЭК and to the importer for ИМ, whichever party
        // of the declaration that is, and the other side's stays empty.
        EXPECT_EQ((c.accountToExporter ? passport.Exporter : passport.Importer)->LicN->GetText(),
                  u"40702810000000000001"_s);
        EXPECT_EQ((c.accountToExporter ? passport.Importer : passport.Exporter)->LicN->GetText(), QString());
        EXPECT_EQ(passport.Contract->Data->Number->GetText(), QString::fromUtf8(c.contract));
        EXPECT_EQ(passport.Contract->Summa->SummaVal()->GetText(), QString::fromUtf8(c.sum));
        // The one currency of box 22 serves both as the contract's and as the payment currency.
        EXPECT_EQ(passport.Contract->Summa->Valuta()->Code()->GetText(), u"840"_s);
        EXPECT_EQ(passport.Contract->PayValuta->Code()->GetText(), u"840"_s);
        EXPECT_EQ(passport.Contract->Uslov->CodeVal()->Code()->GetText(), u"180"_s);
        // The stamp is the declaration's own, not the moment of the conversion.
        EXPECT_EQ(passport.DateValue()->GetText(), u"10.03.2024"_s);
        EXPECT_EQ(passport.TimeValue()->GetText(), u"11:12:13"_s);
        EXPECT_EQ(passport.ArchNumber()->GetText(), u"000042"_s);
    }
    // The list is kept program-wide, so without this a later test could still see this table's
    // three types.
    ForgetContractTypeList();
}

TEST(PassportConvert, OnlyFromACargoDeclaration) {
    TPassportInternal source;
    TPassportInternal passport;
    // The conversion is called directly with another passport as its source, to show that it
    // checks what the source is and throws rather than reading it as a declaration.
    EXPECT_THROW(passport.ConvertFromKind0({&source, nullptr, {}}), EInvalidConversion);
}

}  // namespace
