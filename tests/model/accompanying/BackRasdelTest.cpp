// The sections of the waybill's back side: their record in table 7 (written, marked deleted when emptied,
// taken again when filled, none for an empty section or a waybill without a number), the values each
// section disables, the station filters of boxes 64 and 65 and the section's totals.
#include "WaybillTestSupport.h"

#include "model/tree/Value.h"

#include <algorithm>

namespace {

using namespace waybilltest;

class BackRasdelTest : public WaybillTest {};

// Follows one record of table 7 through its whole life. The stored lists hold a single entry at
// every step, which shows that no second record is added; a leading asterisk in them marks a
// deleted record.
TEST_F(BackRasdelTest, TheSectionsRecordIsWrittenDeletedAndTakenAgain) {
    makeArchive();
    TSMGSInternal waybill;
    TBackRasdel* section = waybill.Section(55);
    section->StFrom->SetText(u"Брест"_s);
    ASSERT_GE(waybill.SaveDocument(areas(), 123), 1);
    EXPECT_EQ(stored(7, "FNOM_P"), QStringList{u"000123"_s});
    EXPECT_EQ(stored(7, "PART"), QStringList{u"55"_s});

    // Emptied, the record is marked deleted and loads as nothing; filled again, the same record comes back.
    section->StFrom->SetText(QString());
    // A zero in a total does not keep the section from counting as empty, so the save that follows
    // marks the record deleted.
    section->Gr82to85[0]->SetAsFloat(0);
    ASSERT_GE(waybill.SaveDocument(areas(), 123), 1);
    EXPECT_EQ(stored(7, "STFROM"), QStringList{u"*Брест"_s});
    EXPECT_TRUE(loadBack(123)->Section(55)->IsEmpty());
    section->StTo->SetText(u"Минск"_s);
    ASSERT_GE(waybill.SaveDocument(areas(), 123), 1);
    // The record taken again is written whole: the deletion mark is gone and the old station with
    // it, though just the other station was filled.
    EXPECT_EQ(stored(7, "STFROM"), QStringList{QString()});
    EXPECT_EQ(stored(7, "STTO"), QStringList{u"Минск"_s});
    EXPECT_EQ(loadBack(123)->Section(55)->StTo->GetText(), u"Минск"_s);

    // A waybill without an archive number neither reads nor writes its sections.
    TSMGSInternal unnumbered;
    TBackRasdel* loose = unnumbered.Section(55);
    loose->StFrom->SetText(u"Орша"_s);
    // areas() counts from 0, so index 6 is table 7. Without a number the save must neither change
    // the one record there nor add another, and the load must leave the text typed into the
    // section as it is.
    loose->SaveToArchive(areas()[6]);
    EXPECT_EQ(stored(7, "STFROM"), QStringList{QString()});
    loose->LoadFromArchive(areas()[6], 0, 2);
    EXPECT_EQ(loose->StFrom->GetText(), u"Орша"_s);
}

TEST_F(BackRasdelTest, EachSectionDisablesTheValuesItDoesNotUse) {
    TSMGSInternal waybill;
    for (int n = 54; n <= 59; ++n) {
        SCOPED_TRACE(n);
        TBackRasdel* s = waybill.Section(n);
        std::vector<TValue*> expected;
        // Boxes 74 to 77 are held at indexes 0 to 3, so box 77 is read from index 3. All the
        // values of the box are added.
        const auto columns = [&](int box) {
            for (TValue* v : s->Gr74to77Columns[size_t(box - 74)])
                expected.push_back(v);
        };
        // The first section of the range loses box 77 and the last loses box 75. Sections 55 to 58
        // lose both, and also the third and fifth pairs of code and sum, at indexes 2 and 4.
        if (n == 54) {
            columns(77);
        } else if (n == 59) {
            columns(75);
        } else {
            columns(75);
            columns(77);
            expected.insert(expected.end(), {s->SBCodes[2], s->SBSumms[2], s->SBCodes[4], s->SBSumms[4]});
        }
        // The states are checked twice, as built and once more after the load at the end of the
        // first pass, because loading must not open the disabled values again.
        for (int pass = 0; pass < 2; ++pass) {
            for (int box = 0; box < 4; ++box)
                for (TValue* v : s->Gr74to77Columns[size_t(box)]) {
                    const bool unused = std::find(expected.begin(), expected.end(), v) != expected.end();
                    EXPECT_EQ(v->GetState(), unused ? fsReadOnly : fsEditable) << qPrintable(v->Name());
                }
            // Each code shares the state of its sum, and the expected list holds them in pairs, so
            // looking up the sum answers for both.
            for (int i = 0; i < 5; ++i) {
                const bool unused =
                    std::find(expected.begin(), expected.end(), s->SBSumms[size_t(i)]) != expected.end();
                EXPECT_EQ(s->SBCodes[size_t(i)]->GetState(), unused ? fsReadOnly : fsEditable) << i;
                EXPECT_EQ(s->SBSumms[size_t(i)]->GetState(), unused ? fsReadOnly : fsEditable) << i;
            }
            // And again after a load.
            s->LoadFromArchive(0, 0, 2);
        }
    }
}

TEST_F(BackRasdelTest, ARoadOfBox64Or65FiltersItsStationWhileIdle) {
    TSMGSInternal waybill;
    TBackRasdel* s = waybill.Section(56);
    // The road code goes quoted into the filter of the station beside it, 12 becoming ROAD=="12".
    // Box 65 of the same section and box 64 of section 57 stay without a filter, so neither boxes
    // nor sections share one.
    s->Gr64_1->Code()->SetText(u"12"_s);
    EXPECT_EQ(s->Gr64_2->ExtraFilter, u"ROAD==\"12\""_s);
    EXPECT_EQ(s->Gr64_2->FilterCaption, kRoadFilterCaption);
    EXPECT_TRUE(s->Gr65_2->ExtraFilter.isEmpty());
    EXPECT_TRUE(s->Gr65_2->FilterCaption.isEmpty());
    EXPECT_TRUE(waybill.Section(57)->Gr64_2->ExtraFilter.isEmpty());
    s->Gr65_1->Code()->SetText(u"20"_s);
    EXPECT_EQ(s->Gr65_2->ExtraFilter, u"ROAD==\"20\""_s);
    // A code of blanks counts as no road and takes away both the filter and its caption.
    s->Gr64_1->Code()->SetText(u" "_s);
    EXPECT_TRUE(s->Gr64_2->ExtraFilter.isEmpty());
    EXPECT_TRUE(s->Gr64_2->FilterCaption.isEmpty());
    // The filter is empty from the step before, so a road set during loading would show if it were
    // applied. Returning to idle does not make up for it either.
    waybill.SetState(dsLoading);
    s->Gr64_1->Code()->SetText(u"20"_s);
    waybill.SetState(dsIdle);
    EXPECT_TRUE(s->Gr64_2->ExtraFilter.isEmpty());
}

TEST_F(BackRasdelTest, TheSectionTotalsAreActions) {
    TSMGSInternal waybill;
    TBackRasdel* s = waybill.Section(55);
    // The figures behind the results below: box 74 holds 1.5 and 2, box 76 holds 4, the second of
    // boxes 79 to 81 holds 0.25, and the five sums are 1 to 5. The 1 put in box 78 by hand counts
    // until its own total is taken.
    s->Gr74to77Columns[0][0]->SetText(u"1.5"_s);
    s->Gr74to77Columns[0][1]->SetText(u"2"_s);
    s->Gr78->SetText(u"1"_s);
    s->Gr79to81[1]->SetText(u"0.25"_s);
    s->Gr74to77Columns[2][2]->SetText(u"4"_s);
    for (int i = 0; i < 5; ++i)
        s->SBSumms[size_t(i)]->SetText(QString::number(i + 1));
    // A change computes nothing.
    EXPECT_TRUE(s->Gr74to77[0]->GetText().isEmpty());
    EXPECT_TRUE(s->Gr82to85[0]->GetText().isEmpty());
    // The cases build on each other. The first gives 1.5 + 2 = 3.5, and with box 78 at 1 the lower
    // total is 4.5. The second gives 4 + 0.25 = 4.25. The third replaces box 78 by 1 + 2 + 3 + 4 +
    // 5 = 15 and needs the 3.5 of the first to reach 18.5. The last has nothing to add and writes
    // 0, not an empty text.
    struct Case {
        TValue* action;
        std::vector<std::pair<TValue*, QString>> results;
    } cases[] = {
        {s->Gr74to77[0], {{s->Gr74to77[0], u"3.5"_s}, {s->Gr82to85[0], u"4.5"_s}}},
        {s->Gr74to77[2], {{s->Gr74to77[2], u"4"_s}, {s->Gr82to85[2], u"4.25"_s}}},
        {s->Gr78, {{s->Gr78, u"15"_s}, {s->Gr82to85[0], u"18.5"_s}}},
        {s->Gr82to85[3], {{s->Gr82to85[3], u"0"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->Name().toStdString());
        ASSERT_TRUE(c.action->OnPicker);
        c.action->OnPicker(c.action);
        for (const auto& [value, text] : c.results)
            EXPECT_EQ(value->GetText(), text) << qPrintable(value->Name());
        // The section must be back at rest after each action, or the next case would start in the
        // state of the one before.
        EXPECT_EQ(s->State, TBackRasdel::rsIdle);
    }
    // Copied whole into another section.
    TBackRasdel* other = waybill.Section(56);
    // The copy carries computed totals as well as typed sums: nothing is calculated in section 56
    // before they are read.
    other->Assign(s);
    EXPECT_EQ(other->Gr82to85[0]->GetText(), u"18.5"_s);
    EXPECT_EQ(other->SBSumms[4]->GetText(), u"5"_s);
}

}  // namespace
