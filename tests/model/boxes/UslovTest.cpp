// The delivery-terms box: the kind of deal worked out from the regime flags and the nature of the deal,
// the settlement codes made editable, and its values loaded, saved, cleared and copied.
#include "model/boxes/Uslov.h"

#include "DealBoxesTestSupport.h"
#include "model/boxes/Haracter.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

// The order decides which value gets which column: numeric code, letter code, place, settlement
// currency, settlement form.
const QStringList kFields = {u"FV20A"_s, u"FV20B"_s, u"FV20C"_s, u"FV20D"_s, u"FV20E"_s};

// The five entries of the declaration, at 1 to 5 as it hands them over.
TDocConditions conditions(TGraphParent* nature, bool exportFlag, bool importFlag) {
    // The empty entry at 0 fills the place before the first real one. An entry holds a name, a
    // flag and a box: the nature of the deal is read from its box, export and import from their
    // flags.
    return {{},
            {u"tzGR24"_s, false, nature},
            {u"CExport"_s, exportFlag, nullptr},
            {u"ReOrImport"_s, importFlag, nullptr},
            {u"Origin"_s, false, nullptr},
            {u"Trade"_s, false, nullptr}};
}

class UslovTest : public ArchiveRecordTest {
  protected:
    TUslov box{u"tzGR20"_s, &doc, kFields};
    THaracter nature{u"tzGR24"_s, &doc, {u"FV24B"_s}};
};

// With the export flag, 51 and 52 make the second kind Barter. With only the import flag, 54 and
// 55 give Barter twice, 1 gives Export, 80 or a part of it empties both kinds, and the other cases
// give Import. With neither flag even 80 and 52 give Export and Imp_Exp.
TEST_F(UslovTest, AdjustToDocument_DealKindsByRegimeFlagsAndNatureOfDeal) {
    const struct Case {
        bool exportFlag;
        bool importFlag;
        QString nature;
        QString kind;
        QString kind2;
    } cases[] = {
        {true, false, u"52"_s, u"Export"_s, u"Barter"_s},
        {true, false, u"51"_s, u"Export"_s, u"Barter"_s},
        {true, false, u"10"_s, u"Export"_s, u"Imp_Exp"_s},
        {true, true, u"55"_s, u"Export"_s, u"Imp_Exp"_s},  // the export flag wins
        {false, true, u"55"_s, u"Barter"_s, u"Barter"_s},
        {false, true, u"54"_s, u"Barter"_s, u"Barter"_s},
        {false, true, u"1"_s, u"Export"_s, u"Imp_Exp"_s},
        {false, true, u" 1 "_s, u"Export"_s, u"Imp_Exp"_s},  // the number is read trimmed
        {false, true, u"11"_s, u"Import"_s, u"Imp_Exp"_s},
        // Within the code 80 by position: a part of it matches, an empty text does not.
        {false, true, u"80"_s, QString(), QString()},
        {false, true, u"8"_s, QString(), QString()},
        {false, true, u"0"_s, QString(), QString()},
        {false, true, QString(), u"Import"_s, u"Imp_Exp"_s},
        {false, true, u"800"_s, u"Import"_s, u"Imp_Exp"_s},
        {false, true, u"сделка"_s, u"Import"_s, u"Imp_Exp"_s},
        {false, false, u"80"_s, u"Export"_s, u"Imp_Exp"_s},
        {false, false, u"52"_s, u"Export"_s, u"Imp_Exp"_s},
    };
    for (const Case& c : cases) {
        // A change of box 1 and one of box 24 both work the kinds out again; a change of box 18,
        // tried further down, leaves them.
        for (int changedBox : {1, 24}) {
            // Filled with a marker each time, so that an empty kind is seen to be written and not
            // just left over.
            box.DealKind = u"old"_s;
            box.DealKind2 = u"old"_s;
            nature.SetText(c.nature);
            box.AdjustToDocument(changedBox, conditions(&nature, c.exportFlag, c.importFlag), 5);
            EXPECT_EQ(box.DealKind, c.kind) << c.nature.toStdString() << " " << c.exportFlag << c.importFlag;
            EXPECT_EQ(box.DealKind2, c.kind2)
                << c.nature.toStdString() << " " << c.exportFlag << c.importFlag;
        }
    }
}

TEST_F(UslovTest, AdjustToDocument_EntriesFoundByNameWithoutCaseAbsentOnesCountAsOff) {
    nature.SetText(u"11"_s);
    // CExport is absent from this list, so only the import flag counts and 11 gives Import.
    TDocConditions entries = {{}, {u"TZGR24"_s, false, &nature}, {u"reorimport"_s, true, nullptr}};
    box.AdjustToDocument(24, entries, 2);
    EXPECT_EQ(box.DealKind, u"Import"_s);
    // The last index bounds the search: the import flag beyond it is not seen.
    box.AdjustToDocument(24, entries, 1);
    EXPECT_EQ(box.DealKind, u"Export"_s);
    // No entries at all: neither flag, no nature.
    box.AdjustToDocument(1, {}, 5);
    EXPECT_EQ(box.DealKind, u"Export"_s);
    EXPECT_EQ(box.DealKind2, u"Imp_Exp"_s);
}

TEST_F(UslovTest, AdjustToDocument_SettlementCodesEditableUnlessTheNumericCodeIsNot) {
    const auto settlementStates = [&] {
        return QList<uint8_t>{box.CodeVal()->Code()->GetState(), box.CodeVal()->NameValue()->GetState(),
                              box.CodeForm()->Code()->GetState(), box.CodeForm()->NameValue()->GetState()};
    };
    // States other than editable, and different for code and name, so that a later change to any
    // of the four shows.
    for (TSpravValue* s : {box.CodeVal(), box.CodeForm()}) {
        s->Code()->Description().FieldState = fsHidden;
        s->NameValue()->Description().FieldState = fsNotApplicable;
    }
    // With the export flag 52 would give Export and Barter, so kinds that are still empty show
    // that they were not worked out.
    nature.SetText(u"52"_s);

    // A numeric code that is read-only stops the whole adjustment, even for a change of box 1,
    // which would otherwise set the kinds.
    box.CodeNum()->Description().FieldState = fsReadOnly;
    box.AdjustToDocument(1, conditions(&nature, true, false), 5);
    EXPECT_TRUE(box.DealKind.isEmpty());
    EXPECT_EQ(settlementStates(), (QList<uint8_t>{fsHidden, fsNotApplicable, fsHidden, fsNotApplicable}));

    // Another box changed: the kinds stay, the states are set straight to editable.
    box.CodeNum()->Description().FieldState = fsEditable;
    box.AdjustToDocument(18, conditions(&nature, true, false), 5);
    EXPECT_TRUE(box.DealKind.isEmpty());
    EXPECT_EQ(settlementStates(), (QList<uint8_t>{fsEditable, fsEditable, fsEditable, fsEditable}));
}

TEST_F(UslovTest, Values_LoadSaveClearAndAssignInOrder) {
    // The empty second record is the target of the save further down.
    openArchive({"FV20A", "FV20B", "FV20C", "FV20D", "FV20E"},
                {{u"01"_s, u"FCA"_s, u"МОСКВА"_s, u"840"_s, u"2"_s}, {}});
    doc.State = dsLoading;
    box.LoadValues(area, 0, 0);
    EXPECT_EQ(box.CodeNum()->GetText(), u"01"_s);
    EXPECT_EQ(box.CodeAlf()->GetText(), u"FCA"_s);
    EXPECT_EQ(box.Punkt()->GetText(), u"МОСКВА"_s);
    EXPECT_EQ(box.CodeVal()->Code()->GetText(), u"840"_s);
    EXPECT_EQ(box.CodeForm()->Code()->GetText(), u"2"_s);
    EXPECT_EQ(box.CodeVal()->NameValue()->StoredFieldName(), u"_FV20D"_s);  // only the code is stored
    // Pointers are compared: the search must hand out the box's own value, also from inside a
    // settlement box.
    EXPECT_EQ(box.FindValue(u"FV20C"_s, 5), box.Punkt());
    EXPECT_EQ(box.FindValue(u"FV20E"_s, 5), box.CodeForm()->Code());

    // The kinds have no column among the five fields, so they are set by hand to check that Assign
    // carries them.
    box.DealKind = u"Barter"_s;
    box.DealKind2 = u"Barter"_s;
    TUslov copy(u"copy"_s, &doc, kFields);
    copy.Assign(&box);
    EXPECT_EQ(copy.Punkt()->GetText(), u"МОСКВА"_s);
    EXPECT_EQ(copy.CodeVal()->Code()->GetText(), u"840"_s);
    EXPECT_EQ(copy.DealKind, u"Barter"_s);
    EXPECT_EQ(copy.DealKind2, u"Barter"_s);

    // SaveValues writes into the current record, so the archive must stand on the second one
    // before the call.
    go(2);
    copy.SaveValues(area);
    expectSecondLikeFirst({"FV20A", "FV20B", "FV20C", "FV20D", "FV20E"});

    box.ClearValues();
    EXPECT_TRUE(box.CodeNum()->GetText().isEmpty());
    EXPECT_TRUE(box.Punkt()->GetText().isEmpty());
    EXPECT_TRUE(box.CodeVal()->IsEmpty());
    EXPECT_TRUE(box.CodeForm()->IsEmpty());
    EXPECT_TRUE(box.DealKind.isEmpty());
    EXPECT_TRUE(box.DealKind2.isEmpty());
}

}  // namespace
