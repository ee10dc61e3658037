// The railway waybill: a round trip through its seven archive tables, the direction and its mode, the
// station filters and the filling of box 3 and box 25, the totals of boxes 86 to 89, a save that meets a
// section another program holds, the binding and search of the shown section, and the conversion it
// refuses.
#include "WaybillTestSupport.h"

#include "../declaration/GoodsTestSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "support/RecordHolder.h"

#include <QLineEdit>
#include <QWidget>

namespace {

using namespace waybilltest;

// Every plain value of the waybill's own header boxes (the base's values, switches and flags, tables and
// sections apart) gets a text of its own; a country stays blank, since a foreign country drops the INN on
// loading.
void fillHeader(TGraphParent* node, std::vector<std::pair<TValue*, QString>>& filled) {
    // The walk goes depth first. A skipped child takes its whole subtree with it, while one that
    // merely has no stored field of its own is still searched for values further down.
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        if (dynamic_cast<TGraphTable*>(child) || dynamic_cast<TBackRasdel*>(child) ||
            dynamic_cast<TCountry*>(child) || dynamic_cast<TSwitchValue*>(child) ||
            dynamic_cast<TBooleanValue*>(child) ||
            (node->Parent() == nullptr && child->Name().startsWith(u"tz"_s)))
            continue;
        // A value without a field name, or with one that starts with an underscore, could not be
        // found again by that name after loading, so it gets no text.
        if (auto* value = dynamic_cast<TValue*>(child);
            value && !value->StoredFieldName().isEmpty() && !value->StoredFieldName().startsWith(u'_')) {
            // The running count makes each text unique, v1, v2 and so on, so that two values
            // swapped on the way to the archive or back show up.
            const QString text = u"v%1"_s.arg(filled.size() + 1);
            value->SetTextQuietly(text);
            filled.emplace_back(value, text);
        }
        fillHeader(child, filled);
    }
}

class SMGSInternalTest : public WaybillTest {};

TEST_F(SMGSInternalTest, AFilledWaybillSavesAndLoadsBackEqual) {
    makeArchive();
    TSMGSInternal waybill;
    typeRows(*waybill.Wagons,
             {{u"ВГН1"_s, u"60"_s, u"4"_s, u"21.5"_s, u"0"_s}, {u"ВГН2"_s, {}, {}, {}, u"30"_s}});
    // The first column is left blank: it is the station's order number, which the document
    // supplies itself.
    typeRows(*waybill.TransStations, {{{}, u"99"_s, u"Дорога"_s, u"9001"_s, u"Станция"_s},
                                      {{}, u"98"_s, u"Другая"_s, u"9002"_s, u"Вторая"_s}});
    // The third row has gaps, to show that blank cells keep their place between filled ones.
    typeRows(*waybill.Goods, {{u"М1"_s, u"ящик"_s, u"станки"_s, u"20"_s, u"100 кг"_s, u"110"_s},
                              {u"М2"_s, u"мешок"_s, u"зерно"_s, u"1"_s, u"250"_s, u"240"_s},
                              {u"М3"_s, {}, u"трубы"_s, {}, {}, {}}});
    typeRows(*waybill.GrDOCUMS, {{u"Сертификат"_s}, {u"Спецификация"_s}});
    typeRows(*waybill.GrPLOMBS, {{u"2"_s, u"ЖД 123"_s}});
    // Two of the six sections get values; the other four stay empty and should leave no record.
    waybill.Section(54)->StFrom->SetText(u"Брест"_s);
    waybill.Section(54)->Gr74to77Columns[0][0]->SetText(u"1.5"_s);
    waybill.Section(57)->SBCodes[0]->SetText(u"105"_s);
    waybill.Section(57)->Gr64_1->Code()->SetText(u"12"_s);
    std::vector<std::pair<TValue*, QString>> filled;
    fillHeader(&waybill, filled);
    // Guards the comparison loop further down, which would pass without checking anything if the
    // walk had found no values.
    ASSERT_GT(filled.size(), 80u);
    // The direction and the two values below are set by hand, since the generated texts would not
    // suit them; they are compared on their own after loading.
    waybill.Import->SetAsBoolean(true);
    waybill.Gr21->SetText(u"2"_s);
    waybill.Gr22->SetText(u"1"_s);
    TGraphTable* const tables[] = {waybill.Wagons, waybill.TransStations, waybill.Goods, waybill.GrDOCUMS,
                                   waybill.GrPLOMBS};
    // The texts are taken before the save, so the loaded rows are compared with what was typed and
    // not with what saving may have left.
    std::vector<QStringList> rows;
    for (TGraphTable* table : tables)
        rows.push_back(rowTexts(*table));
    // Pins one row to its literal text; without it, two equally empty lists would compare as
    // equal.
    EXPECT_EQ(rows[2].first(), u"М1|ящик|станки|20|100 кг|110"_s);

    ASSERT_GE(waybill.SaveDocument(areas(), 123), 1);
    // No goods items are written: the cargo rows stay the second table's only records.
    EXPECT_EQ(stored(2, "G11"), (QStringList{u"станки"_s, u"зерно"_s, u"трубы"_s}));
    EXPECT_EQ(stored(5, "NO"), (QStringList{u"1"_s, u"2"_s}));
    // Empty sections are not stored: of 54 to 59 just the two filled ones have a record.
    EXPECT_EQ(stored(7, "PART"), (QStringList{u"54"_s, u"57"_s}));
    EXPECT_EQ(stored(1, "FDOCID"), QStringList{u"175"_s});
    EXPECT_FALSE(stored(1, "FDATEOP").first().isEmpty());

    const auto back = loadBack(123);
    for (const auto& [value, text] : filled) {
        // Each value is looked up by the name of its stored field, which ties the loaded object to
        // the saved one without relying on the order of the walk.
        auto* loaded = dynamic_cast<TValue*>(back->FindHeaderValue(value->StoredFieldName(), 5));
        ASSERT_NE(loaded, nullptr) << qPrintable(value->StoredFieldName());
        // A memo ends its last line.
        EXPECT_EQ(loaded->GetText().trimmed(), text) << qPrintable(value->StoredFieldName());
    }
    EXPECT_TRUE(back->IsImportWaybill());
    // Read in the mode of a waybill without a direction, it takes the import's type code.
    EXPECT_EQ(back->TypeValue()->GetText(), u"1"_s);
    EXPECT_EQ(back->Gr21->GetText(), u"2"_s);
    EXPECT_EQ(back->Gr22->GetText(), u"1"_s);
    TGraphTable* const loaded[] = {back->Wagons, back->TransStations, back->Goods, back->GrDOCUMS,
                                   back->GrPLOMBS};
    for (size_t t = 0; t < rows.size(); ++t)
        EXPECT_EQ(rowTexts(*loaded[t]), rows[t]) << t;
    EXPECT_EQ(back->Section(54)->StFrom->GetText(), u"Брест"_s);
    EXPECT_EQ(back->Section(54)->Gr74to77Columns[0][0]->GetText(), u"1.5"_s);
    EXPECT_EQ(back->Section(57)->SBCodes[0]->GetText(), u"105"_s);
    EXPECT_EQ(back->Section(57)->Gr64_1->Code()->GetText(), u"12"_s);
    // The name was not typed above; it belongs to road code 12.
    EXPECT_EQ(back->Section(57)->Gr64_1->NameValue()->GetText(), u"Белорусская"_s);
    // A section without a record comes back empty, and the load as a whole does not count as a
    // change by the user.
    EXPECT_TRUE(back->Section(55)->IsEmpty());
    EXPECT_FALSE(back->Modified());

    // The border stations are numbered by their order, whatever the table holds.
    sx_Select(module.Table(5)->WorkArea());
    // Both records get the same number 7, written straight into the table behind the document's
    // back. The reload still shows 1 and 2.
    for (uint32_t r = 1; r <= 2; ++r) {
        sx_Go(r);
        sx_Replace("NO", xbase::kReplaceText, std::string_view("7"));
    }
    sx_Commit();
    EXPECT_EQ(rowTexts(*loadBack(123)->TransStations),
              (QStringList{u"1|99|Дорога|9001|Станция"_s, u"2|98|Другая|9002|Вторая"_s}));
}

TEST_F(SMGSInternalTest, TheDirectionGivesTheModeTheTypeCodeAndTheResidentParty) {
    TSMGSInternal waybill;
    typeRows(*waybill.Wagons, {{u"ВГН1"_s}});
    waybill.Section(58)->StTo->SetText(u"Москва"_s);
    waybill.Doc_N->SetText(u"0501"_s);
    // Never set: an export, loaded with mode 2. Loaded without tables, as the window loads it again for
    // another mode's field descriptions, it keeps what it holds.
    EXPECT_EQ(waybill.LoadDocument(nullptr, 0, false), 2);
    EXPECT_EQ(waybill.TypeValue()->GetText(), u"2"_s);
    EXPECT_EQ(rowTexts(*waybill.Wagons), QStringList{u"ВГН1||||"_s});
    EXPECT_EQ(waybill.Section(58)->StTo->GetText(), u"Москва"_s);
    EXPECT_EQ(waybill.Doc_N->GetText(), u"0501"_s);
    // The resident party follows the direction: the sender for an export, the receiver for an
    // import.
    EXPECT_EQ(waybill.OwnFirm(), waybill.SendFirm);
    EXPECT_EQ(waybill.DocNumberValue(), waybill.Doc_N);
    EXPECT_EQ(waybill.CurrentSection(), 54);
    // The type code has to follow the direction in each state, since loading and saving also set
    // it while other change rules rest.
    for (const uint8_t state : {dsIdle, dsLoading, dsSaving}) {
        SCOPED_TRACE(int(state));
        waybill.SetState(state);
        waybill.Import->SetAsBoolean(true);
        EXPECT_EQ(waybill.TypeValue()->GetText(), u"1"_s);
        EXPECT_EQ(waybill.OwnFirm(), waybill.Receiver);
        EXPECT_EQ(waybill.TypeCodeOf(17), 1);
        // Back to export, so that the next state starts from the same side and sees a real change
        // again.
        waybill.Import->SetAsBoolean(false);
        EXPECT_EQ(waybill.TypeValue()->GetText(), u"2"_s);
        waybill.SetState(dsIdle);
    }
    // A cargo declaration is no source of a waybill.
    goodstest::TestDeclaration declaration;
    registertest::makeWorkingTables(waybill);
    EXPECT_THROW(waybill.ConvertFrom(TConvertRequest{&declaration, nullptr, {}}), EInvalidConversion);
}

TEST_F(SMGSInternalTest, TheRoadOfBox25FiltersTheStationsOfBoxes25And3OnLoad) {
    makeArchive();
    struct Case {
        QString road;
        QString filter;
    } cases[] = {{u"12"_s, u"ROAD==\"12\""_s}, {u"  "_s, QString()}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road.toStdString());
        {
            TSMGSInternal waybill;
            waybill.Gr25_Road->Code()->SetTextDirect(c.road);
            // Each case is saved under a number of its own, 1 and then 2, so the search below
            // cannot hit the record of the other.
            ASSERT_GE(waybill.SaveDocument(areas(), ++number), 1);
        }
        TSMGSInternal other;
        // Both filters start with another road. The load has to replace them, and for a blank road
        // clear them; a filter merely left alone would fail the check.
        other.Gr25_Station->ExtraFilter = other.Gr03->ExtraFilter = u"ROAD==\"20\""_s;
        TLTable* header = module.Table(1);
        // Loading reads the record the header table stands on, so the search has to come first.
        ASSERT_TRUE(header->Seek(ArchKey(number)));
        other.LoadDocument(&module, 0, false);
        EXPECT_EQ(other.Gr25_Station->ExtraFilter, c.filter);
        EXPECT_EQ(other.Gr03->ExtraFilter, c.filter);
        // The caption belongs to the station of box 25 alone; box 3 gets the same filter without
        // one.
        EXPECT_EQ(other.Gr25_Station->FilterCaption, kRoadFilterCaption);
        EXPECT_TRUE(other.Gr03->FilterCaption.isEmpty());
    }
}

TEST_F(SMGSInternalTest, ChangeRulesWhileIdle) {
    // A road typed into box 25 or 8 filters its station; box 3 and the station of box 25 fill each other's
    // blank parts and never overwrite a filled one.
    struct Case {
        const char* what;
        bool idle;
        // Whether the receiving box already holds another station, 200002, before the first one is
        // typed.
        bool filledBefore;
        bool fromBox3;
    } cases[] = {{"box 3 fills box 25", true, false, true},
                 {"box 25 fills box 3", true, false, false},
                 {"a filled station stays", true, true, true},
                 {"not while busy", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSMGSInternal waybill;
        TSpravValue* source = c.fromBox3 ? waybill.Gr03 : waybill.Gr25_Station;
        TSpravValue* target = c.fromBox3 ? waybill.Gr25_Station : waybill.Gr03;
        if (c.filledBefore) {
            target->Code()->SetTextDirect(u"200002"_s);
            target->NameValue()->SetTextDirect(u"Бусловская"_s);
        }
        // The state is set after the preparation and before the typing, so just the typing below
        // meets the rules of that state.
        waybill.SetState(c.idle ? dsIdle : dsLoading);
        // Only the code is typed. The name expected in the other box, "Брест", comes from the
        // station book.
        source->Code()->SetText(u"100001"_s);
        waybill.Gr25_Road->Code()->SetText(u"12"_s);
        // Box 8 gets a different road from box 25, so a filter set on the wrong station would
        // show.
        waybill.Gr08_Road->Code()->SetText(u"20"_s);
        waybill.SetState(dsIdle);
        const bool filled = c.idle && !c.filledBefore;
        // Three outcomes: the typed station when the rule ran on a blank box, the old one when the
        // box was filled, and nothing when the document was busy.
        EXPECT_EQ(target->Code()->GetText(), filled ? u"100001"_s : c.filledBefore ? u"200002"_s : QString());
        EXPECT_EQ(target->NameValue()->GetText(), filled           ? u"Брест"_s
                                                  : c.filledBefore ? u"Бусловская"_s
                                                                   : QString());
        EXPECT_EQ(waybill.Gr25_Station->ExtraFilter, c.idle ? u"ROAD==\"12\""_s : QString());
        EXPECT_EQ(waybill.Gr08_Station->ExtraFilter, c.idle ? u"ROAD==\"20\""_s : QString());
        // The caption does not depend on the state: it is there even when no filter has been set.
        EXPECT_EQ(waybill.Gr25_Station->FilterCaption, kRoadFilterCaption);
    }
}

TEST_F(SMGSInternalTest, TheTotalsOfBoxes86To89AreActionsOverTheSixSections) {
    TSMGSInternal waybill;
    // Two sections carry amounts and four carry zero. The second column adds up to 10.7 + 5.6 =
    // 16.3, and the fourth, a hundred times larger, to 1070 + 560 = 1630.
    const double sums[] = {10.7, 0, 0, 0, 0, 5.6};
    for (int n = 54; n <= 59; ++n) {
        TBackRasdel* section = waybill.Section(n);
        // A one in each of the six sections gives box 86 its 6. The third column is never filled,
        // and box 88 shows "0" for it, not a blank.
        section->Gr82to85[0]->SetAsFloat(1);
        section->Gr82to85[1]->SetAsFloat(sums[n - 54]);
        section->Gr82to85[3]->SetAsFloat(sums[n - 54] * 100);
    }
    waybill.SetModified(false);
    // Nothing follows a change: the totals wait for their action.
    EXPECT_TRUE(waybill.G86->GetText().isEmpty());
    struct Case {
        TValue* action;
        TValue* total;
        QString text;
        TValue* words;
        QString wordsText;
    } cases[] = {
        {waybill.G86, waybill.G86, u"6"_s, nullptr, {}},
        {waybill.Gr87_1, waybill.Gr87_1, u"16.3"_s, waybill.Gr87_2, u"шестнадцать"_s},
        {waybill.Gr88, waybill.Gr88, u"0"_s, nullptr, {}},
        {waybill.Gr89_2, waybill.Gr89_2, u""_s, nullptr, {}},
        {waybill.Gr89_1, waybill.Gr89_1, u"1630"_s, waybill.Gr89_2, u"одна тысяча шестьсот тридцать"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->Name().toStdString());
        // Cleared for each case, so that the flag checked at the end comes from this action and
        // not from the one before.
        waybill.SetModified(false);
        ASSERT_TRUE(c.action->OnPicker);
        c.action->OnPicker(c.action);
        EXPECT_EQ(c.total->GetText(), c.text);
        if (c.words) {
            EXPECT_EQ(c.words->GetText(), c.wordsText);
        }
        EXPECT_TRUE(waybill.Modified());
        EXPECT_EQ(waybill.GetState(), dsIdle);
    }
}

TEST_F(SMGSInternalTest, ASectionHeldByAnotherProgramLeavesTheSaveIncompleteAndTheRestWritten) {
    makeArchive();
    TSMGSInternal waybill;
    waybill.Section(54)->StFrom->SetText(u"Брест"_s);
    waybill.Section(57)->StFrom->SetText(u"Минск"_s);
    ASSERT_GE(waybill.SaveDocument(areas(), 123), 1);
    // Section 54 is now record 1 and section 57 record 2; the hold below relies on this order.
    ASSERT_EQ(stored(7, "STFROM"), (QStringList{u"Брест"_s, u"Минск"_s}));

    waybill.Section(54)->StFrom->SetText(u"Орша"_s);
    waybill.Section(57)->StFrom->SetText(u"Смоленск"_s);
    // Section 59 was empty at the first save, so it has no record yet and this save has to append
    // one.
    waybill.Section(59)->StTo->SetText(u"Москва"_s);
    typeRows(*waybill.Wagons, {{u"ВГН1"_s}});
    waybill.Doc_N->SetText(u"77"_s);
    // Holds record 2, the one of section 57, until the test ends.
    const testsupport::RecordHolder holder(tablePath(7), 2);
    ASSERT_TRUE(holder.held());
    rtl::ScriptedQuestioner user;
    // The first answer gives up on the held record, the second closes the message that the save is
    // incomplete.
    user.answer(rtl::mrCancel).answer(rtl::mrOk);
    EXPECT_EQ(waybill.SaveDocument(areas(), 123), -1);
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, u"Архив уже редактируется ..."_s);
    EXPECT_EQ(user.questions()[1].text,
              u"Документ сохранён не полностью: запись архива занята другим пользователем."_s);
    // The document stays marked as changed, so the text that was not written, "Смоленск", is not
    // taken for saved.
    EXPECT_TRUE(waybill.Modified());
    EXPECT_FALSE(waybill.SaveComplete());
    // Record 1 has its new text, record 2 keeps the old one, and the appended record 3 has a blank
    // here because section 59 was given just its destination.
    EXPECT_EQ(stored(7, "STFROM"), (QStringList{u"Орша"_s, u"Минск"_s, QString()}));
    EXPECT_EQ(stored(7, "STTO"), (QStringList{QString(), QString(), u"Москва"_s}));
    // The wagons and the header are written as well: one held record does not stop the rest of the
    // save.
    EXPECT_EQ(stored(6, "VAGON"), QStringList{u"ВГН1"_s});
    EXPECT_EQ(stored(1, "DOC_N"), QStringList{u"77"_s});
}

TEST_F(SMGSInternalTest, TheShownSectionIsTheOneBoundAndSearched) {
    TSMGSInternal waybill;
    // A different text in each section tells which of them a control or a search has reached.
    for (int n = 54; n <= 59; ++n)
        waybill.Section(n)->Gr66->SetText(QString::number(n) + u" км"_s);
    QWidget form;
    auto* box = new QLineEdit(&form);
    // Controls are matched by object name: "dbe" followed by the field name, here G66 of a section
    // and below DOC_N of the header.
    box->setObjectName(u"dbeG66"_s);
    auto* number = new QLineEdit(&form);
    number->setObjectName(u"dbeDOC_N"_s);
    waybill.Doc_N->SetText(u"0501"_s);
    waybill.BindControls(&form);
    EXPECT_EQ(box->text(), u"54 км"_s);
    EXPECT_EQ(number->text(), u"0501"_s);
    EXPECT_EQ(waybill.GetState(), dsIdle);
    // A search reaches the base's values, the waybill's own boxes and the shown section. The six
    // sections share their field names, so G66 alone does not say which one is meant; the shown
    // section decides.
    EXPECT_EQ(waybill.FindHeaderValue(u"FSLKT"_s, 3), waybill.TypeValue());
    EXPECT_EQ(waybill.FindHeaderValue(u"DOC_N"_s, 3), waybill.Doc_N);
    EXPECT_EQ(waybill.FindHeaderValue(u"G66"_s, 3), waybill.Section(54)->Gr66);

    // Sections run from 54 to 59, so 60 is refused.
    EXPECT_FALSE(waybill.SetCurrentSection(60));
    ASSERT_TRUE(waybill.SetCurrentSection(56));
    // The same form is bound a second time, and its box now shows the text of section 56.
    waybill.BindControls(&form);
    EXPECT_EQ(box->text(), u"56 км"_s);
    EXPECT_EQ(waybill.FindHeaderValue(u"G66"_s, 3), waybill.Section(56)->Gr66);
    // The window finds the value of a box through the document: the shown section's.
    EXPECT_EQ(waybill.FindValue(u"G66"_s, 3), waybill.Section(56)->Gr66);
    // A header value is found as before, whichever section is shown.
    EXPECT_EQ(waybill.FindValue(u"DOC_N"_s, 3), waybill.Doc_N);
}

}  // namespace
