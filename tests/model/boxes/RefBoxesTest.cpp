// The plain boxes of the reference family: their members in order through load, save, copy, search and
// clear; the preference letters and tests; the question before a reference record is overwritten.
#include "model/boxes/RefBoxes.h"

#include "RefBoxTestSupport.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace refboxtest;

namespace {

class RefBoxesTest : public RefBoxTest {
  protected:
    // The document that the boxes take as parent. The boxes are locals of the test bodies, so they
    // are destroyed before the fixture and its document.
    treetest::TestDocument doc;
};

// Collects the texts in member order, so that a whole box can be compared with one list. The cast
// is unchecked: use this only with boxes whose members are all TValue, since a nested box as a
// member would be read as the wrong type.
QStringList memberTexts(const TRefBox& box) {
    QStringList texts;
    for (int i = 0; i < box.MemberCount(); ++i)
        texts << static_cast<const TValue*>(box.Member(i))->GetText();
    return texts;
}

TEST_F(RefBoxesTest, PlainBoxes_LoadSaveCopyFindAndClearTheirValuesInOrder) {
    // The second row is given no values, so whatever is read from record 2 later was put there by
    // SaveValues.
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV3A", 'C', 3, 0},
                         {"FV3B", 'C', 3, 0},
                         {"FV52", 'C', 1, 0},
                         {"FV43A", 'C', 1, 0},
                         {"FV43", 'C', 1, 0}},
                        {{u"1"_s, u"4"_s, u"1"_s, u"1"_s, u"2"_s}, {}});
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    const struct {
        std::function<TRefBox*(TGraphParent*)> make;
        QStringList names;   // value names in order
        QStringList fields;  // stored field names in order
        QStringList loaded;
    } cases[] = {
        {[](TGraphParent* p) {
             return new TPages(u"tzGR03"_s, p, {u"FV3A"_s, u"FV3B"_s});
         },
         {u"No"_s, u"Total"_s},
         {u"FV3A"_s, u"FV3B"_s},
         {u"1"_s, u"4"_s}},
        {[](TGraphParent* p) {
             // Only the first value has a field. The empty names hold the places of the other
             // three, whose texts stay empty after a load.
             return new TGarantie(u"tzGR52"_s, p, {u"FV52"_s, QString(), QString(), QString()});
         },
         {u"Available"_s, u"MeraCode"_s, u"RegNo"_s, u"Date"_s},
         {u"FV52"_s, QString(), QString(), QString()},
         {u"1"_s, QString(), QString(), QString()}},
        {[](TGraphParent* p) {
             return new TCorrect(u"tzGR43"_s, p, {u"FV43A"_s, u"FV43"_s});
         },
         {u"MethodTS"_s, u"CorrectTS"_s},
         {u"FV43A"_s, u"FV43"_s},
         {u"1"_s, u"2"_s}},
    };
    for (const auto& c : cases) {
        // The two boxes have the same fields, so what the copy saves can be read back through the
        // first box.
        std::unique_ptr<TRefBox> box(c.make(&doc));
        std::unique_ptr<TRefBox> copy(c.make(&doc));
        ASSERT_EQ(box->MemberCount(), c.names.size());
        for (int i = 0; i < box->MemberCount(); ++i) {
            const auto* v = static_cast<const TGraphMain*>(box->Member(i));
            EXPECT_EQ(v->Name(), c.names[i]);
            EXPECT_EQ(v->StoredFieldName(), c.fields[i]);
            EXPECT_EQ(box->Child(i), v) << "the members are the box's children";
        }
        sx_Select(area);
        // The expected texts are those of record 1, so the record pointer is put there before the
        // load.
        sx_Go(1);
        box->LoadValues(area, 0, 0);
        EXPECT_EQ(memberTexts(*box), c.loaded);
        // The search goes by the stored field name, not by the value's own name: FV3A, for
        // example, finds the member named No. A field that no member stores gives nullptr.
        EXPECT_EQ(box->FindValue(c.fields[0], 5), box->Member(0));
        EXPECT_EQ(box->FindValue(u"FV99"_s, 5), nullptr);

        copy->Assign(box.get());
        EXPECT_EQ(memberTexts(*copy), c.loaded);
        // The copy writes to record 2, which holds none of these values yet. Saving to record 1
        // would prove nothing, as the same texts are already there.
        sx_Go(2);
        copy->SaveValues(area);
        // Cleared before the second load. Without this the texts left from record 1 would satisfy
        // the last check even if the copy had saved nothing.
        box->ClearValues();
        EXPECT_EQ(memberTexts(*box), QStringList(c.names.size(), QString()));
        box->LoadValues(area, 0, 0);
        EXPECT_EQ(memberTexts(*box), c.loaded) << "saved by the copy";
    }
}

// Only the first letter decides. For "pq" the p becomes a capital and then its Cyrillic twin, and
// the q is dropped; for "Зх" the first letter needs no correction, so the small х stays as typed.
TEST_F(RefBoxesTest, PreferenceLetter_UpperCasedAndLatinLookAlikesReplaced) {
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"a", "А"},                 // Latin, lower case
        {"P", "Р"},                 // Latin capital
        {"з", "З"},  {"Зх", "Зх"},  // first letter right: the rest stays
        {"pq", "Р"},                // first letter wrong: the letter alone
        {"Ж", "Ж"},  {"", ""},
    };
    for (const auto& c : cases) {
        // A new box for each case, so that neither an earlier text nor an earlier handler affects
        // the count.
        TPrefer box(u"tzGR36"_s, &doc, {u"FV36A"_s, u"FV36B"_s, u"FV36C"_s, u"FV36D"_s, u"FV36E"_s});
        int told = 0;
        box.Tax->OnChange = [&](TValue*) { ++told; };
        box.Tax->SetText(QString::fromUtf8(c.typed));
        EXPECT_EQ(box.Tax->GetText(), QString::fromUtf8(c.text)) << c.typed;
        // Replacing the typed text is a second change of the value. If it were announced too, the
        // count would reach 2. A case that announces nothing also passes.
        EXPECT_LE(told, 1) << "the correction tells nobody";
    }
}

TEST_F(RefBoxesTest, PreferenceTests_LettersOfEachPayment) {
    TPrefer box(u"tzGR36"_s, &doc, {u"FV36A"_s, u"FV36B"_s, u"FV36C"_s, u"FV36D"_s, u"FV36E"_s});
    // The rows hold pointers into the box and lambdas that refer to it, so the box must be
    // declared first and outlive the table. A letter counts for one payment and not for another: Н
    // relieves Procs but not Tax.
    const struct {
        TSpravPart* value;
        std::function<bool()> test;
        const char* text;
        bool relieved;
    } cases[] = {
        {box.Procs, [&] { return box.HasProcsPreference(); }, "А", true},
        {box.Procs, [&] { return box.HasProcsPreference(); }, "Н", true},
        {box.Procs, [&] { return box.HasProcsPreference(); }, "АВ", true},  // a run of the letters
        {box.Procs, [&] { return box.HasProcsPreference(); }, "Г", false},
        {box.Procs, [&] { return box.HasProcsPreference(); }, "", false},
        {box.Tax, [&] { return box.HasTaxPreference(); }, "У", true},
        {box.Tax, [&] { return box.HasTaxPreference(); }, "Н", false},
        {box.Akciz, [&] { return box.HasAkcizPreference(); }, "М", true},
        {box.Akciz, [&] { return box.HasAkcizPreference(); }, "Г", false},
        {box.SpecPosh, [&] { return box.HasSpecPoshPreference(); }, "Р", true},
        {box.SpecPosh, [&] { return box.HasSpecPoshPreference(); }, "Зх", true},
        {box.SpecPosh, [&] { return box.HasSpecPoshPreference(); }, "А", false},
        {box.SpecPosh, [&] { return box.HasSpecPoshPreference(); }, "", false},
    };
    for (const auto& c : cases) {
        // All rows share one box, and a value keeps the text of its last row. Each test is
        // therefore asked right after its own value is set.
        c.value->SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.test(), c.relieved) << c.value->Name().toStdString() << " " << c.text;
    }
    // А gives relief for Procs, yet these two tests must answer false even with that letter in
    // FitoSan.
    box.FitoSan->SetText(u"А"_s);
    EXPECT_FALSE(box.HasDopTaxPreference());
    EXPECT_FALSE(box.HasSanitPreference());

    // The numbers are not member positions: kind 4 gives SpecPosh and kind 7 gives Akciz. Kinds
    // without a letter, such as 1 or 13, give nullptr, so a caller has to check the result.
    const struct {
        int kind;
        TValue* value;
    } kinds[] = {{0, box.Procs}, {2, box.Tax}, {4, box.SpecPosh}, {7, box.Akciz}, {9, box.FitoSan},
                 {1, nullptr},   {3, nullptr}, {8, nullptr},      {13, nullptr}};
    for (const auto& k : kinds)
        EXPECT_EQ(box.ValueOfKind(k.kind), k.value) << k.kind;
}

TEST_F(RefBoxesTest, SetCodes_QuestionMarksKeepTheirValues) {
    TPrefer box(u"tzGR36"_s, &doc, {u"FV36A"_s, u"FV36B"_s, u"FV36C"_s, u"FV36D"_s, u"FV36E"_s});
    const QStringList before{u"Б"_s, u"В"_s, u"Г"_s, u"Д"_s, u"Е"_s};
    for (int i = 0; i < 5; ++i)
        static_cast<TValue*>(box.Member(i))->SetText(before[i]);
    // Each character goes to the member at the same position. Here а is stored as А in member 0,
    // the question marks leave В and Г, з becomes З in member 3, and the text ends before member
    // 4, which keeps Е.
    box.SetCodes(u"а??з"_s);
    EXPECT_EQ(memberTexts(box), (QStringList{u"А"_s, u"В"_s, u"Г"_s, u"З"_s, u"Е"_s}));
    // Five question marks keep all five members, and the sixth character has no member to go to,
    // so nothing changes.
    box.SetCodes(u"?????Ж"_s);
    EXPECT_EQ(memberTexts(box), (QStringList{u"А"_s, u"В"_s, u"Г"_s, u"З"_s, u"Е"_s}));
}

TEST_F(RefBoxesTest, AskOverwriteReference_YesOverwrites) {
    for (const auto& [button, answer] : {std::pair{u"Да"_s, true}, std::pair{u"Нет"_s, false}}) {
        // Made anew in each round, so asked() holds only the dialogs of this round. The button is
        // scripted before the call that opens the dialog.
        vcl::ScriptedDialogs user;
        user.press(button);
        EXPECT_EQ(AskOverwriteReference(), answer);
        // Stops the test here if no dialog was shown, because the checks below read the first
        // entry.
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].buttons, (QStringList{u"Да"_s, u"Нет"_s}));
        EXPECT_EQ(user.asked()[0].title, u"Подтверждение"_s);
        EXPECT_TRUE(user.asked()[0].text.startsWith(u"Данные обнаружены !"_s));
        EXPECT_TRUE(user.asked()[0].text.contains(u"В справочнике уже имеется данная информация."_s));
    }
}

}  // namespace
