// The bank block: its fields, the bank code formats of the kinds, the kind taken from the code, the
// adjustment to the declaration's conditions and the clearing that keeps KUB.
#include "model/declaration/Bank.h"

#include "model/declaration/InfoLine.h"
#include "model/tree/Value.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The order is what binds names to boxes: number, name, address, account, date, KUB. Moving an
// entry would store a box under another field.
const QStringList kBox28 = {u"FV28A"_s, u"FV28B"_s, u"FV28C"_s, u"FV28D"_s, u"FV28AD"_s, u"FV28KUB"_s};

TEST(Bank, Create_FieldsOfBox28AndOfFiveNames) {
    TBank bank(u"tzGR28"_s, nullptr, kBox28);
    EXPECT_EQ(bank.OkpoText->Number->StoredFieldName(), u"FV28A"_s);
    EXPECT_EQ(bank.OkpoText->DateFrom->StoredFieldName(), u"FV28AD"_s);
    EXPECT_EQ(bank.KUB->StoredFieldName(), u"FV28KUB"_s);
    EXPECT_EQ(bank.Name->StoredFieldName(), u"FV28B"_s);
    EXPECT_EQ(bank.Adress->StoredFieldName(), u"FV28C"_s);
    EXPECT_EQ(bank.Schet->StoredFieldName(), u"FV28D"_s);
    EXPECT_EQ(bank.G285C->StoredFieldName(), u"G285C"_s);
    EXPECT_EQ(bank.Kind, 0);
    // Compares pointers: the search by name must return the bank's own box, not an equal one.
    EXPECT_EQ(bank.FindItem(u"G285A"_s, 3), bank.G285A);

    // With the sixth name left out the KUB box still exists but has no field to be stored in.
    TBank five(u"b"_s, nullptr, kBox28.mid(0, 5));
    EXPECT_EQ(five.KUB->StoredFieldName(), QString());
}

// Kind 0 takes its kind from the first digit, while a kind already set refuses a code of another
// one: 1/12345678/123/1234 turns 0 into 1 but fails for 2. The layout of kind 9 is the exception
// and replaces even a set kind; kind -1 accepts any text and stays.
TEST(Bank, CheckBankCode_FormatsByKind) {
    const struct Case {
        int kind;
        QString code;
        bool fits;
        int kindAfter;
    } cases[] = {
        {0, u"1/12345678/123/1234"_s, true, 1},
        {2, u"1/12345678/123/1234"_s, false, 2},
        {0, u"2/12345678/123/1234"_s, true, 2},
        {3, u"3/12345678/123/1234"_s, true, 3},
        {0, u"4/12345678/123/1234"_s, false, 0},      // no kind 4
        {1, u"1/1234567890/123/12"_s, true, 1},       // "/" at 13: the slashes at 13 and 17
        {1, u"1/12345678/1A3/1234"_s, false, 1},      // a letter among the digits
        {1, u"1/12345678 123/1234"_s, false, 1},      // a slash missing
        {0, u"12345678/1234/1234/1/X"_s, true, 9},    // slashes at 9, 14, 19 and 21: kind 9
        {2, u"ABCDEFGH/ABCD/ABCD/A/ZZ"_s, true, 9},   // whatever else it holds
        {-1, u"anything at all"_s, true, -1},
        {2, u"   "_s, true, 2},                        // a blank code always fits
    };
    for (const Case& c : cases) {
        TBank bank(u"b"_s, nullptr, kBox28);
        // The kind is set before the text because typing runs the check at once, and set again
        // afterwards because that check may have moved it, for instance from 0 to 1.
        bank.Kind = c.kind;
        bank.OkpoText->Number->SetText(c.code);
        bank.Kind = c.kind;  // the change handler has checked it once already
        EXPECT_EQ(bank.CheckBankCode(), c.fits) << c.kind << ' ' << c.code.toStdString();
        EXPECT_EQ(bank.Kind, c.kindAfter) << c.kind << ' ' << c.code.toStdString();
    }
}

TEST(Bank, SetKind_RefusesUnknownKindsAndTypingACodeSetsTheKind) {
    TBank bank(u"b"_s, nullptr, kBox28);
    bank.SetKind(2);
    EXPECT_EQ(bank.Kind, 2);
    for (int refused : {5, -2, 4, 10}) {
        // A refused kind leaves the earlier one in force and does not reset it to 0.
        bank.SetKind(refused);
        EXPECT_EQ(bank.Kind, 2) << refused;
    }
    // Back to 0 first, since kind 2 would refuse a code that begins with 3.
    bank.SetKind(0);
    bank.OkpoText->Number->SetText(u"3/12345678/123/1234"_s);
    EXPECT_EQ(bank.Kind, 3) << "a typed code is checked at once";
    EXPECT_EQ(bank.OkpoText->Number->GetState(), fsEditable);

    // A code that is not being edited is left alone.
    bank.OkpoText->Number->SetState(fsReadOnly);
    // With the number read-only, the same kind of typing that gave 3 above leaves the kind at 0.
    bank.SetKind(0);
    bank.OkpoText->Number->SetText(u"1/12345678/123/1234"_s);
    EXPECT_EQ(bank.Kind, 0);
}

TEST(Bank, AdjustToDocument_OpensNameAddressAndTheDateByTheFlags) {
    const struct Case {
        int set;
        bool exportFlag, reimportFlag;
        uint8_t nameState, dateState;
    } cases[] = {
        {1, false, false, fsEditable, fsNotApplicable},
        {1, true, false, fsEditable, fsEditable},
        {24, false, true, fsEditable, fsEditable},
        {5, true, true, fsReadOnly, fsReadOnly},  // another set leaves them
    };
    for (const Case& c : cases) {
        TBank bank(u"b"_s, nullptr, kBox28);
        // The boxes start read-only so that opening them shows, and so that set 5 can be seen to
        // leave them as they were.
        bank.Name->SetState(fsReadOnly);
        bank.Adress->SetState(fsReadOnly);
        bank.OkpoText->DateFrom->SetState(fsReadOnly);
        bank.OkpoText->Number->SetText(u"2/12345678/123/1234"_s);
        // Kind 1 deliberately disagrees with the code, which begins with 2. A result of 2 proves
        // the kind was taken from the code again; under set 5 it stays 1.
        bank.SetKind(1);
        // With both flags false the date becomes not applicable; the second case opens it by
        // cexport and the third by REORIMPORT.
        const TDocConditions conditions{{u"cexport"_s, c.exportFlag, nullptr},
                                        {u"REORIMPORT"_s, c.reimportFlag, nullptr}};
        bank.AdjustToDocument(c.set, conditions, 2);
        EXPECT_EQ(bank.Name->GetState(), c.nameState) << c.set;
        EXPECT_EQ(bank.Adress->GetState(), c.nameState) << c.set;
        EXPECT_EQ(bank.OkpoText->DateFrom->GetState(), c.dateState) << c.set;
        EXPECT_EQ(bank.Kind, c.set == 5 ? 1 : 2) << "sets 1 and 24 take the kind from the code again";
        EXPECT_EQ(bank.OkpoText->Number->GetState(), fsEditable);
    }

    // A code that is not editable: nothing changes.
    TBank locked(u"b"_s, nullptr, kBox28);
    locked.OkpoText->Number->SetState(fsReadOnly);
    locked.Name->SetState(fsReadOnly);
    // Set 1 opened the name in the cases above, so a name still read-only here shows that the
    // state of the number is what stops the adjustment.
    locked.AdjustToDocument(1, {}, 0);
    EXPECT_EQ(locked.Name->GetState(), fsReadOnly);
}

TEST(Bank, ClearFieldsKeepsKubAndAssignCopiesEveryItem) {
    TBank bank(u"b"_s, nullptr, kBox28);
    bank.OkpoText->Number->SetText(u"1/12345678/123/1234"_s);
    bank.KUB->SetText(u"К1"_s);
    bank.Name->SetText(u"Банк"_s);
    bank.G285B->SetText(u"x"_s);
    TBank copy(u"c"_s, nullptr, kBox28);
    // The copy is taken before the clearing, and includes G285B, which is not among the six names
    // given to the constructor.
    copy.Assign(&bank);
    EXPECT_EQ(copy.OkpoText->Number->GetText(), u"1/12345678/123/1234"_s);
    EXPECT_EQ(copy.KUB->GetText(), u"К1"_s);
    EXPECT_EQ(copy.G285B->GetText(), u"x"_s);

    bank.ClearFields();
    // KUB alone of the boxes filled here survives the clearing; code that needs it empty has to
    // clear it separately.
    EXPECT_EQ(bank.KUB->GetText(), u"К1"_s);
    EXPECT_EQ(bank.OkpoText->Number->GetText(), QString());
    EXPECT_EQ(bank.Name->GetText(), QString());
    EXPECT_EQ(bank.G285B->GetText(), QString());
}

TEST(Bank, WriteAndReadBack) {
    treetest::TempDir dir;
    std::vector<xbase::FieldSpec> specs;
    for (const QString& f : kBox28)
        specs.push_back({f.toStdString(), 'C', 30, 0});
    // G285 is stored under its own fixed name, outside the list passed in, so the table needs this
    // extra column.
    specs.push_back({"G285", 'C', 10, 0});
    treetest::makeTable(dir.file("ARC.DBF"), specs, {{}});
    const int16_t area = treetest::openTable(dir.file("ARC.DBF"));
    TBank bank(u"b"_s, nullptr, kBox28);
    bank.OkpoText->Number->SetText(u"1/12345678/123/1234"_s);
    bank.OkpoText->DateFrom->SetText(u"01.02.2024"_s);
    bank.KUB->SetText(u"К1"_s);
    bank.Schet->SetText(u"40702810400000000001"_s);
    bank.G285->SetText(u"g"_s);
    bank.WriteFields(area);
    // The record is committed and the table moved to its first record before a second bank reads
    // it, so the values compared come from the table.
    sx_Commit();
    TBank read(u"r"_s, nullptr, kBox28);
    sx_GoTop();
    read.ReadFields(area, 0, 0);
    EXPECT_EQ(read.OkpoText->Number->GetText(), u"1/12345678/123/1234"_s);
    EXPECT_EQ(read.OkpoText->DateFrom->GetText(), u"01.02.2024"_s);
    EXPECT_EQ(read.KUB->GetText(), u"К1"_s);
    EXPECT_EQ(read.Schet->GetText(), u"40702810400000000001"_s);
    EXPECT_EQ(read.G285->GetText(), u"g"_s);
    // Closes the table while the temporary directory still exists; dir is declared first and
    // therefore destroyed last.
    sx_Close();
}

}  // namespace
