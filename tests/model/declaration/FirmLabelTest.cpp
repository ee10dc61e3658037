// The organisation block: the fields it derives from the document's names, the load rules, the item
// states of a declarant, the fill states a document sets, the head organisation's name switching the
// subdivision flag, the short name, the address prefix, the reference to another box, the exchange of two
// blocks, the principal's own items, and the store into the shared organisation books by role.
#include "model/declaration/FirmLabel.h"

#include "BooksTestSupport.h"
#include "FirmLabelTestSupport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Schet.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace firmtest;

// Positions in the name list decide the fields, with fixed endings added to each base. Position 0,
// FV2A, gives Okpo2 the field FV2A_; position 2, FV2C, gives Through FV2C1; position 17, FV2HD,
// gives IsPodrazd FV2HD_0 and fkn_g FV2HD_8. Position 21, G02, is the base for the RTN, Patent and
// UdLic items. None of the names in box2 leads to Street, so its field stays empty.
TEST(FirmLabel, Create_WorkedExampleBindings) {
    TFirmLabel block(u"tzGR02"_s, nullptr, box2(), 1);
    const std::pair<const TGraphMain*, QString> fields[] = {
        {block.Okpo2, u"FV2A_"_s},          {block.Through, u"FV2C1"_s},
        {block.Inn2, u"FV2L_"_s},           {block.OGRN, u"G02OGRN"_s},
        {block.ITN_Tranzit, u"G02ITN"_s},   {block.DriverType, u"G02TYPE"_s},
        {block.IsPodrazd, u"FV2HD_0"_s},    {block.fkn_g, u"FV2HD_8"_s},
        {block.NKUch, u"FV2UK_N"_s},        {block.DKUch, u"FV2UK_D"_s},
        {block.KPP, u"FV2KPP"_s},           {block.IsKontragent, u"G029KAG"_s},
        {block.UdLic->Number, u"G028C"_s},  {block.UdLic->DateFrom, u"G028D"_s},
        {block.UdLic->Key, u"G028E"_s},     {block.UdLic->CodeVid->Code(), u"G028A"_s},
        {block.UdLic->CodeVid->NameValue(), u"G028ABR"_s},
        {block.UdLic->GrCountry->Code(), u"G02CTRY"_s}, {block.UdLic->GrCountry->NameValue(), u"G02CTRYN"_s},
        {block.RTN->Code(), u"G024T"_s},    {block.RTN->NameValue(), u"G024TN"_s},
        {block.RTN->AkkredSv(), u"G024U"_s}, {block.Patent->Number, u"G029A"_s},
        {block.Patent->DateFrom, u"G029B"_s}, {block.Street, QString()},
    };
    for (const auto& [value, field] : fields)
        EXPECT_EQ(value->StoredFieldName(), field) << value->Name().toStdString();
    EXPECT_EQ(block.RTN->NameValue()->GetState(), fsReadOnly);
    EXPECT_EQ(block.RTN->TableFile, u"USERCUST.DBF"_s);
    // The search by field name on the block reaches a value nested inside RTN, not just the
    // block's direct items.
    EXPECT_EQ(block.FindItem(u"G024U"_s, 3), block.RTN->AkkredSv());
    EXPECT_FALSE(block.Busy);
}

// With no head organisation base at position 17, one is built from whichever of positions 0, 2 or
// 11 is given, by replacing its last letter with HD: FV9L becomes FV9HD_0. Field names stop at 11
// characters, so FV8ABCDEFG gives FV8ABCDEFHD with no room left for _0. Okpo2 gets no field when
// its base begins with a digit or already has 10 characters.
TEST(FirmLabel, Create_SuffixedAndHeadOrganisationNames) {
    const struct Case {
        QStringList given;
        QString okpo2, head0, ogrn;
    } cases[] = {
        {names({{0, u"FV8A"_s}}), u"FV8A_"_s, u"FV8HD_0"_s, QString()},
        {names({{0, u"1FV8A"_s}}), QString(), u"1FV8HD_0"_s, QString()},  // begins with a digit
        {names({{0, u"FV8ABCDEFG"_s}}), QString(), u"FV8ABCDEFHD"_s, QString()},  // 10 characters
        {names({{11, u"FV9L"_s}}), QString(), u"FV9HD_0"_s, QString()},
        {names({{2, u"FV5C"_s}}), QString(), u"FV5HD_0"_s, QString()},
        {names({}), QString(), u"_0"_s, QString()},
        {names({{21, u"G02345678"_s}}), QString(), u"_0"_s, u"G02345678OG"_s},  // cut to 11
    };
    for (const Case& c : cases) {
        TFirmLabel block(u"b"_s, nullptr, c.given, 0);
        EXPECT_EQ(block.Okpo2->StoredFieldName(), c.okpo2) << c.given.join(u',').toStdString();
        EXPECT_EQ(block.IsPodrazd->StoredFieldName(), c.head0) << c.given.join(u',').toStdString();
        EXPECT_EQ(block.OGRN->StoredFieldName(), c.ogrn) << c.given.join(u',').toStdString();
    }
    // Without a base at position 21 the RTN and Patent items start hidden, while the UdLic number
    // stays editable, so a missing base does not hide everything named from it.
    TFirmLabel bare(u"b"_s, nullptr, names({}), 0);
    EXPECT_EQ(bare.RTN->Code()->GetState(), fsHidden);
    EXPECT_EQ(bare.Patent->Number->GetState(), fsHidden);
    EXPECT_EQ(bare.UdLic->Number->GetState(), fsEditable);
}

// The result is upper-cased and trimmed. Quoted text wins over what stands before it, and a quote
// that is never closed runs to the end of the text. Without quotes a leading legal form is cut by
// its letters, not as a whole word, so АОРТА gives РТА. A name without a known form is kept whole.
TEST(FirmLabel, ShortFirmName_QuotesAndPrefixes) {
    const std::pair<QString, QString> cases[] = {
        {u"ООО \"Ромашка\""_s, u"РОМАШКА"_s}, {u"ЗАО ВЕГА"_s, u"ВЕГА"_s},  {u"АОЗТ ВЕГА"_s, u"ЗТ ВЕГА"_s},
        {u"АОРТА"_s, u"РТА"_s},                {u"  тоо  Луч "_s, u"ЛУЧ"_s}, {u"Завод \"Искра"_s, u"ИСКРА"_s},
        {u"Вега"_s, u"ВЕГА"_s},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ShortFirmName(text), expected) << text.toStdString();
}

// Both books already hold records when a test starts: by the counts below, two in the domestic
// book and one in the foreign one. A newly stored record therefore appears at index 2 of
// domestic() or index 1 of foreign(). The tag lists matter because the lookups seek on them.
class FirmLabelBooksTest : public declarationtest::BooksTest {
  protected:
    void SetUp() override {
        BooksTest::SetUp();
        regTi_ = makeBook("REG_TI", kDomesticTags);
        regIn_ = makeBook("REG_IN", kForeignTags);
    }
    std::vector<QMap<QString, QString>> domestic() {
        return records(regTi_, {u"INN"_s, u"ZAYV"_s, u"NAME"_s, u"SITI"_s, u"TELEFON"_s, u"ISDOVERIT"_s,
                                u"GR_14K"_s, u"ISDECLRNT"_s, u"FULL_ADR"_s, u"ISMOVER"_s, u"KPP"_s,
                                u"INN_SUBJ"_s});
    }
    std::vector<QMap<QString, QString>> foreign() {
        return records(regIn_, {u"INN_SUBJ"_s, u"ZAYV"_s, u"NAME"_s, u"COD_CNTRY"_s, u"SITI"_s, u"ISMOVER"_s});
    }
    std::string regTi_, regIn_;
};

// The INN survives the load when the country code is blank, 643 or 777, and is dropped for 036.
// The name is kept in each case, so the rule touches the INN alone.
TEST_F(FirmLabelBooksTest, LoadFromArchive_InnRuleAndFirstStates) {
    treetest::makeTable(dir.file("ARC.DBF"),
                        {{"FV2C", 'C', 40}, {"FV2L", 'C', 12}, {"FV2CC", 'C', 3}, {"FV2HD_4", 'C', 6},
                         {"FV2HD_5", 'C', 20}, {"FV2HD_1", 'C', 40}},
                        {{u"Ромашка"_s, u"7701234567"_s, QString(), u"101000"_s, u"Москва"_s, QString()}});
    const int16_t area = treetest::openTable(dir.file("ARC.DBF"));
    makeReference("OKSMT", {{"KOD", "KOD"}});
    const std::pair<QString, bool> cases[] = {
        {QString(), true}, {u"777"_s, true}, {u"643"_s, true}, {u"036"_s, false}};
    // One archive record serves all four codes: each pass overwrites only FV2CC, then loads a new
    // block in a new document, so no item or state carries over from the pass before.
    for (const auto& [code, keeps] : cases) {
        sx_Select(area);
        sx_Replace("FV2CC", xbase::kReplaceText, std::string_view(code.toStdString()));
        sx_Commit();
        FirmDoc doc(true, false);
        // FirmDoc leaves its constructor idle, so the loading state has to be set before the block
        // is filled; otherwise the name changes would be handled like typing.
        doc.SetState(dsLoading);
        auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 1);
        block->Inn->Description().ModeCode = 2;
        block->LoadFromArchive(area, 0, 0);
        EXPECT_EQ(block->Inn->GetText(), keeps ? u"7701234567"_s : QString()) << code.toStdString();
        EXPECT_EQ(block->Name->GetText(), u"Ромашка"_s);
        EXPECT_TRUE(block->StatesApplied);
        // The archive does hold 101000 and Москва for the head organisation, but its name in
        // FV2HD_1 is blank. The load therefore empties the dependent items and marks them not
        // applicable.
        EXPECT_EQ(block->Index_g->GetText(), QString());
        EXPECT_EQ(block->City_g->GetText(), QString());
        EXPECT_EQ(block->City_g->GetState(), fsNotApplicable);
        EXPECT_EQ(block->Adress_g->GetState(), fsNotApplicable) << "no head organisation named";
        EXPECT_EQ(block->Through->GetState(), fsNotApplicable) << "FirmThrough is off";
    }
    sx_Close();
}

// For role 4 a licence number and the registration items exclude each other. While LicN is blank
// both sides can be filled; a number in LicN makes the RTN code, OGRN and ITN_Tranzit not
// applicable.
TEST_F(FirmLabelBooksTest, Declarant_LicenceOrRegistration) {
    FirmDoc doc(true, false);
    auto* block = new TFirmLabel(u"tzGR14"_s, &doc, names({{12, u"FV14LN"_s}, {21, u"G14"_s}}), 4);
    // The call with no particular child works out the starting states; the later SetText calls on
    // LicN trigger the same calculation by themselves.
    block->ChildChanged(nullptr);
    EXPECT_EQ(block->RTN->Code()->GetState(), fsEditable);
    EXPECT_EQ(block->OGRN->GetState(), fsEditable);
    EXPECT_EQ(block->LicN->GetState(), fsEditable);
    block->LicN->SetText(u"0123"_s);
    EXPECT_EQ(block->RTN->Code()->GetState(), fsNotApplicable);
    EXPECT_EQ(block->OGRN->GetState(), fsNotApplicable);
    EXPECT_EQ(block->ITN_Tranzit->GetState(), fsNotApplicable);
    // Clearing the licence number must open the registration items again, or a number typed by
    // mistake would lock them for good.
    block->LicN->SetText(QString());
    EXPECT_EQ(block->RTN->Code()->GetState(), fsEditable);
    EXPECT_EQ(block->OGRN->GetState(), fsEditable);
    EXPECT_EQ(block->LicN->GetState(), fsEditable);
}

// The document's fill state s reaches most items unchanged, but there are two exceptions. Soato,
// Okpo, OGRN and KPP end hidden whatever s is, and the RTN name never becomes editable: it takes
// the lower of read-only and s, so editable gives read-only while not applicable and hidden pass
// through.
TEST(FirmLabel, SetFirmLabelFillState_IdentifiersPersonRegistrationAndPatent) {
    for (const uint8_t s : {fsEditable, fsNotApplicable, fsHidden}) {
        TFirmLabel block(u"tzGR09"_s, nullptr, box2(), 5);
        // Everything is first set to read-only, a state the loop never passes as s. An item that
        // still shows it afterwards was left alone, which is how the last four rows are checked.
        SetStateAll(&block, fsReadOnly);
        SetFirmLabelFillState(&block, s);
        const TMarkedLine* person = block.UdLic;
        const std::pair<const TGraphMain*, uint8_t> states[] = {
            {block.Inn, s},
            {block.Kateg, s},
            {block.ITN_Tranzit, s},
            {block.NKUch, s},
            {block.DKUch, s},
            {block.IsPodrazd, s},
            {block.Soato, fsHidden},
            {block.Okpo, fsHidden},
            {block.OGRN, fsHidden},
            {block.KPP, fsHidden},
            {person->CodeVid->Code(), s},
            {person->CodeVid->NameValue(), s},
            {person->Number, s},
            {person->Name, s},
            {person->SerNumber, s},
            {person->DateFrom, s},
            {person->DateTo, s},
            {person->Key, s},
            {person->FullStr, s},
            {block.RTN->Code(), s},
            {block.RTN->NameValue(), std::min(fsReadOnly, s)},
            {block.RTN->AkkredSv(), s},
            {block.Patent->Number, s},
            {block.Patent->Name, s},
            {block.Patent->DateFrom, s},
            // Not the fill state's business: they keep what they had.
            {block.Name, fsReadOnly},
            {block.Name_g, fsReadOnly},
            {block.Patent->Key, fsReadOnly},
            {person->GrCountry->Code(), fsReadOnly},
        };
        for (const auto& [value, state] : states)
            EXPECT_EQ(value->GetState(), state) << value->Name().toStdString() << " at " << int(s);
    }
}

// The country name, city and old address are joined with a comma and a blank, and parts that are
// empty or only blanks are skipped together with their separator. With a blank country, Berlin and
// Hauptstr. 1 give "Berlin, Hauptstr. 1".
TEST(FirmLabel, PrefixAddress_CountryAndCityBeforeTheAddress) {
    const struct Case {
        QString country, city, address, expected;
    } cases[] = {
        {u"ГЕРМАНИЯ"_s, u"Berlin"_s, u"Hauptstr. 1"_s, u"ГЕРМАНИЯ, Berlin, Hauptstr. 1"_s},
        {u"  "_s, u"Berlin"_s, u"Hauptstr. 1"_s, u"Berlin, Hauptstr. 1"_s},
        {u"ГЕРМАНИЯ"_s, QString(), u"Hauptstr. 1"_s, u"ГЕРМАНИЯ, Hauptstr. 1"_s},
        {QString(), u" "_s, u"Hauptstr. 1"_s, u"Hauptstr. 1"_s},
        // No separator is left dangling after the last part.
        {u"ГЕРМАНИЯ"_s, u"Berlin"_s, QString(), u"ГЕРМАНИЯ, Berlin"_s},
        {u"ГЕРМАНИЯ"_s, QString(), u"  "_s, u"ГЕРМАНИЯ"_s},
        {QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        treetest::TestDocument doc;
        auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 1);
        // The country's name is written directly because the case supplies the text itself and
        // needs no code behind it.
        block->Country->NameValue()->SetTextDirect(c.country);
        block->City->SetText(c.city);
        block->Adress->SetText(c.address);
        // The counter is attached after the address is typed, so it can only count a notification
        // raised by PrefixAddress itself.
        int told = 0;
        block->Adress->OnChange = [&](TValue*) { ++told; };
        block->PrefixAddress();
        EXPECT_EQ(block->Adress->GetText(), c.expected) << c.expected.toStdString();
        EXPECT_EQ(told, 0) << "replaced without notification";
    }
}

// Typing a head organisation name sets IsPodrazd and opens the head's country code; a name of
// blanks alone clears both. This happens only in an idle document: while loading, or with no
// document at all, the name is stored and nothing else moves.
TEST(FirmLabel, HeadOrganisationName_SwitchesIsPodrazd) {
    const struct Case {
        const char* what;
        bool document;
        int docState;
        QString head;
        bool podrazd;
        uint8_t headCountry;  // state of the head organisation's country code afterwards
    } cases[] = {
        {"named", true, dsIdle, u"ООО Головная"_s, true, fsEditable},
        {"blank", true, dsIdle, u"  "_s, false, fsNotApplicable},
        {"loading", true, dsLoading, u"ООО Головная"_s, false, fsReadOnly},
        {"no document", false, dsIdle, u"ООО Головная"_s, false, fsReadOnly},
    };
    for (const Case& c : cases) {
        treetest::TestDocument doc;
        doc.State = c.docState;
        auto* block = new TFirmLabel(u"tzGR02"_s, c.document ? &doc : nullptr, box2(), 1);
        // A block built with a document is owned by it, so only the block without one needs an
        // owner here. Holding both kinds in the unique_ptr would delete the first kind twice.
        std::unique_ptr<TFirmLabel> orphan(c.document ? nullptr : block);
        block->Inn->Description().ModeCode = 2;
        // Read-only is a marker that neither outcome of the switch produces, so finding it again
        // proves that the state was not touched.
        block->Country_g->Code()->SetState(fsReadOnly);
        block->Name_g->SetText(c.head);
        EXPECT_EQ(block->IsPodrazd->GetAsBoolean(), c.podrazd) << c.what;
        EXPECT_EQ(block->Country_g->Code()->GetState(), c.headCountry) << c.what;
        if (c.podrazd) {
            block->Name_g->SetText(QString());
            EXPECT_FALSE(block->IsPodrazd->GetAsBoolean()) << c.what << ": cleared again";
            EXPECT_EQ(block->Country_g->Code()->GetState(), fsNotApplicable) << c.what;
        }
    }
}

// ReferToBox fills one block from another, and CopyFirmLabel exchanges two blocks in spite of its
// name. Both work on blocks without a document, and the INNs do not take part in the exchange.
TEST_F(FirmLabelBooksTest, ReferToBoxAndCopyFirmLabel) {
    TFirmLabel a(u"a"_s, nullptr, box2(), 1);
    TFirmLabel b(u"b"_s, nullptr, box2(), 2);
    a.Name->SetText(u"ООО Альфа"_s);
    a.Inn->SetText(u"1111111111"_s);
    a.City->SetText(u"Тверь"_s);
    a.Okpo->SetText(u"123"_s);
    b.Name->SetText(u"ООО Бета"_s);
    b.Inn->SetText(u"2222222222"_s);

    TFirmLabel ref(u"r"_s, nullptr, box2(), 0);
    // With a box number the name becomes the reference text and Okpo is taken over, but the city
    // is not.
    ref.ReferToBox(&a, u"14"_s);
    EXPECT_EQ(ref.Name->GetText(), u"СМ.ГРАФУ 14"_s);
    EXPECT_EQ(ref.Okpo->GetText(), u"123"_s);
    EXPECT_EQ(ref.City->GetText(), QString());
    // An empty box number turns the call into a plain copy, so the city now arrives too.
    ref.ReferToBox(&a, QString());
    EXPECT_EQ(ref.City->GetText(), u"Тверь"_s);

    EXPECT_TRUE(CopyFirmLabel(&a, &b));
    EXPECT_EQ(a.Name->GetText(), u"ООО Бета"_s);
    EXPECT_EQ(b.Name->GetText(), u"ООО Альфа"_s);
    EXPECT_EQ(b.City->GetText(), u"Тверь"_s);
    EXPECT_EQ(a.Inn->GetText(), u"1111111111"_s) << "each keeps its own INN";
    EXPECT_EQ(b.Inn->GetText(), u"2222222222"_s);

    // Blocks of another shape are refused and both stay as they were.
    TCarrier carrier(u"c"_s, nullptr, {u"FV50L"_s, u"FV50C"_s});
    carrier.Name->SetText(u"Перевозчик"_s);
    // The carrier has its own set of items, so the exchange is refused with false before anything
    // moves; a half-done swap would lose one of the names.
    EXPECT_FALSE(CopyFirmLabel(&a, &carrier));
    EXPECT_EQ(a.Name->GetText(), u"ООО Бета"_s);
    EXPECT_EQ(carrier.Name->GetText(), u"Перевозчик"_s);
}

// A principal's block takes a shorter name list than a plain block and still derives the inherited
// items. Position 2 of box50 is empty, so the address and city get their fields from the name's
// base FV50C, as FV50C_2 and FV50C_1.
TEST_F(FirmLabelBooksTest, Carrier_OwnItemsAndFields) {
    TCarrier c(u"tzGR50"_s, nullptr, box50());
    EXPECT_EQ(c.Role, 6);
    EXPECT_EQ(c.Inn->StoredFieldName(), u"FV50L"_s);
    EXPECT_EQ(c.Adress->StoredFieldName(), u"FV50C_2"_s);
    EXPECT_EQ(c.City->StoredFieldName(), u"FV50C_1"_s);
    EXPECT_EQ(c.LicD->StoredFieldName(), u"FV50LIC_D"_s);
    EXPECT_EQ(c.Rub->Schet()->StoredFieldName(), u"FV50R"_s);
    EXPECT_EQ(c.Rub->Bank()->StoredFieldName(), u"FV50R_1"_s);
    EXPECT_EQ(c.Rub->OKPOB()->StoredFieldName(), u"FV50R_2"_s);
    EXPECT_EQ(c.Val->Prizr()->GetText(), u"V"_s);
    EXPECT_EQ(c.Srok50->StoredFieldName(), u"G506D"_s);
    EXPECT_EQ(c.TPP50->Code()->StoredFieldName(), u"G506B"_s);
    EXPECT_EQ(c.FindItem(u"G506A"_s, 3), static_cast<TGraphMain*>(c.Prim50));
    EXPECT_TRUE(c.IsEmpty()) << "the accounts' marks R and V are no data";
    // An account number or a fee alone is enough to make the block count as filled, so each is
    // tried with the other one blank.
    c.Rub->Schet()->SetText(u"40702810400000000001"_s);
    EXPECT_FALSE(c.IsEmpty());
    c.Rub->Schet()->SetText(QString());
    c.Sbory->SetText(u"10"_s);
    EXPECT_FALSE(c.IsEmpty());
    // The copy is built from two names only. Values are still taken over, so Assign does not
    // depend on both blocks having the same fields.
    TCarrier copy(u"c2"_s, nullptr, {u"FV50L"_s, u"FV50C"_s});
    copy.Assign(&c);
    EXPECT_EQ(copy.Sbory->GetText(), u"10"_s);
    // The marks say which account is which: a cleared principal keeps them for the accounts typed next.
    c.Clear();
    EXPECT_EQ(c.Sbory->GetText(), QString());
    EXPECT_EQ(c.Rub->Prizr()->GetText(), u"R"_s);
    EXPECT_EQ(c.Val->Prizr()->GetText(), u"V"_s);
}

// Role, movement and country choose the book, and the returned value tells whether a record was
// written. Mode 2 adds what is not there; mode 1 also looks the organisation up but leaves a
// record it finds alone.
TEST_F(FirmLabelBooksTest, StoreInReference_BookByRoleAndMovement) {
    rtl::ScriptedQuestioner user;  // no answers: any question fails the test
    {
        // A sender of an import goes to the foreign book under the owner's INN; the same name again is
        // found there, whatever its case and surrounding blanks.
        FirmDoc doc(true, false);
        auto* sender = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 1);
        sender->Name->SetText(u"Acme Ltd"_s);
        sender->City->SetText(u"London"_s);
        EXPECT_TRUE(sender->StoreInReference(2));
        sender->Name->SetText(u"  ACME LTD "_s);
        EXPECT_FALSE(sender->StoreInReference(1));
    }
    auto in = foreign();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[1][u"INN_SUBJ"_s], u"7701234567"_s);
    EXPECT_EQ(in[1][u"ZAYV"_s], u"Acme Ltd"_s);
    EXPECT_EQ(in[1][u"NAME"_s], u"ACME LTD"_s);
    {
        FirmDoc doc(true, false);
        // A receiver of an import whose INN is known: a silent store writes nothing.
        auto* known = new TFirmLabel(u"tzGR08"_s, &doc, box2(), 2);
        known->Name->SetText(u"Другое имя"_s);
        known->Inn->SetText(u"7701234567"_s);
        EXPECT_FALSE(known->StoreInReference(1));
        // A box that refers to another is never stored.
        auto* ref = new TFirmLabel(u"tzGR09"_s, &doc, box2(), 0);
        ref->Name->SetText(u"СМ.ГРАФУ 14"_s);
        // Mode 2 would store an ordinary block, so the refusal comes from the reference text in
        // the name.
        EXPECT_FALSE(ref->StoreInReference(2));
        // A principal with a foreign country still goes to the domestic book, marked.
        auto* principal = new TFirmLabel(u"tzGR50"_s, &doc, box2(), 6);
        principal->Name->SetText(u"Принципал"_s);
        principal->Inn->SetText(u"5000000001"_s);
        principal->Country->Code()->SetTextDirect(u"276"_s);
        principal->LicN->SetText(u"12"_s);
        EXPECT_TRUE(principal->StoreInReference(2));
        // A carrier of a foreign country goes to the foreign book by country and short name.
        auto* carrier = new TFirmLabel(u"tzGR18"_s, &doc, box2(), 3);
        carrier->Name->SetText(u"ООО \"Трак\""_s);
        carrier->Country->Code()->SetTextDirect(u"276"_s);
        // The key is the country code followed by the short name, here 276 and ТРАК, the quoted
        // part in capitals. The second call finds the record just written under that key.
        EXPECT_TRUE(carrier->StoreInReference(2));
        EXPECT_FALSE(carrier->StoreInReference(1)) << "found by its country and short name";
        // A person without INN is found by the identity document.
        auto* person = new TFirmLabel(u"tzGR09"_s, &doc, box2(), 5);
        person->Name->SetText(u"Иванов И.И."_s);
        // The UDLIC tag joins the document's code, series, number and date, so all four have to be
        // set for the lookup to match. DTOS turns the date into 20000101.
        person->UdLic->CodeVid->Code()->SetTextDirect(u"21"_s);
        person->UdLic->SerNumber->SetText(u"28 04"_s);
        person->UdLic->Name->SetText(u"654321"_s);
        person->UdLic->DateFrom->SetText(u"01.01.2000"_s);
        EXPECT_FALSE(person->StoreInReference(1));
    }
    const auto ti = domestic();
    // Two records were there at the start and only the principal was added; the known receiver,
    // the reference and the person wrote nothing.
    ASSERT_EQ(ti.size(), 3u);
    EXPECT_EQ(ti[0][u"ZAYV"_s], u"ООО \"Ромашка\""_s) << "a silent store never overwrites";
    EXPECT_EQ(ti[2][u"ZAYV"_s], u"Принципал"_s);
    EXPECT_EQ(ti[2][u"ISDOVERIT"_s], u"T"_s);
    // The licence number 12 is padded to five characters before the slash.
    EXPECT_EQ(ti[2][u"GR_14K"_s], u"12   /0"_s);
    EXPECT_EQ(ti[2][u"ISDECLRNT"_s], u"T"_s);
    EXPECT_EQ(ti[2][u"INN_SUBJ"_s], u"7701234567"_s);
    in = foreign();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[2][u"COD_CNTRY"_s], u"276"_s);
    EXPECT_EQ(in[2][u"NAME"_s], u"ТРАК"_s);
    EXPECT_EQ(in[2][u"ISMOVER"_s], u"T"_s);
    EXPECT_TRUE(user.questions().empty());
}

// The INN leads to a record already in the domestic book, so storing means overwriting, and the
// user decides. The count of records stays at two throughout.
TEST_F(FirmLabelBooksTest, StoreInReference_QuestionsOverwriteAndBlankName) {
    FirmDoc doc(false, true);
    auto* block = new TFirmLabel(u"tzGR02"_s, &doc, box2(), 1);  // a sender of an export: domestic
    block->Inn->SetText(u"7701234567"_s);
    {
        rtl::ScriptedQuestioner user;
        // The answers are used in order: yes to the first question, then OK to the message that
        // the name is missing. The store gives up even though the user agreed, because a record
        // needs a name.
        user.answer(rtl::mrYes).answer(rtl::mrOk);
        EXPECT_FALSE(block->StoreInReference(0));
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(user.questions()[1].text,
                  u"Не указано наименование организации.\rЗапись в классификатор невозможна."_s);
    }
    block->Name->SetText(u"ООО \"Ромашка-2\""_s);
    block->Tel->SetText(u"2222222"_s);
    // The refusal comes first, while the book still holds the old record; the second pass then
    // shows that the same call writes once the user agrees.
    for (const auto& [button, written] : {std::pair{u"Нет"_s, false}, std::pair{u"Да"_s, true}}) {
        vcl::ScriptedDialogs dialogs;
        dialogs.press(button);
        EXPECT_EQ(block->StoreInReference(2), written);
    }
    const auto ti = domestic();
    ASSERT_EQ(ti.size(), 2u);
    EXPECT_EQ(ti[0][u"ZAYV"_s], u"ООО \"Ромашка-2\""_s);
    EXPECT_EQ(ti[0][u"TELEFON"_s], u"2222222"_s);
    // The new name alone would give РОМАШКА-2, so this value can only be the one stored before.
    EXPECT_EQ(ti[0][u"NAME"_s], u"РОМАШКА"_s) << "a short name already there stays";
    EXPECT_EQ(ti[0][u"SITI"_s], u"Москва"_s) << "a blank item erases nothing";
    EXPECT_EQ(ti[0][u"KPP"_s], u"770101001"_s);
}

}  // namespace
