/*
 * Checks how semicolon-separated lines become field descriptions and how the standard text becomes
 * numbered groups of them. One test parses single lines. The others share one TDocuments loaded
 * from StandardLayoutLines() and look fields up in it by position or by name. Most comparisons go
 * through one joined string, so a mismatch shows the whole description at once.
 */
#include "archive/layouts/CardLayouts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cards;

namespace {

// Joins the seven parts with "|" in the order caption, field, left, top, width, index tag,
// expression. Empty parts keep their separators, so a value that slipped into a neighbouring part
// shows.
std::string describe(const TFieldDesc& d) {
    return QStringList{
        d.Caption,  d.FieldName, QString::number(d.Left), QString::number(d.Top), QString::number(d.Width),
        d.IndexTag, d.Expression}
        .join(u'|')
        .toStdString();
}

class StandardLayouts : public ::testing::Test {
  protected:
    // Loaded once for the whole suite, as the tests only read it. A test that changed the layouts
    // would affect those run after it.
    static void SetUpTestSuite() { layouts.LoadLayouts(StandardLayoutLines()); }
    static TDocuments layouts;
};
TDocuments StandardLayouts::layouts;

// Missing parts become empty or 0, and parts after the seventh are ignored. Numbers have to be
// whole: "x1" and "2.5" give 0, while " 7 " gives 7. The blank at the end of "Тип " is kept.
TEST(CardLayouts, ALineIsCutIntoItsSevenFields) {
    const struct {
        const char* line;
        const char* fields;
    } cases[] = {
        {"Дата ввода;DATE;;;", "Дата ввода|DATE|0|0|0||"},
        {"Арх. номер;FKOD_ARC;13;28;50;NOM_P;;; ГТД, 1", "Арх. номер|FKOD_ARC|13|28|50|NOM_P|"},
        {"A;B;1;2;3;T;E;comment;more", "A|B|1|2|3|T|E"},
        {"A;B;x1;2.5; 7 ;T", "A|B|0|0|7|T|"},
        {";;0;0;0;", "||0|0|0||"},
        {"", "||0|0|0||"},
        {"Тип ;G011;12;64;33", "Тип |G011|12|64|33||"},
    };
    for (const auto& c : cases) {
        TFieldDesc d;
        // A leftover value is set first, so that a line without an expression has to clear it.
        // Otherwise a reused TFieldDesc would carry the old one along.
        d.Expression = u"old"_s;
        d.ParseLine(QString::fromUtf8(c.line));
        EXPECT_EQ(describe(d), c.fields) << c.line;
    }
}

TEST_F(StandardLayouts, TheTextHoldsTwentyFourGroupsOfFifteenAndAnUnreadOne) {
    // The text has 25 groups of lines but only 24 are loaded; the last one is left unread.
    EXPECT_EQ(StandardLayoutLines().size(), 25 * LayoutGroupLines);
    ASSERT_EQ(layouts.Count(), LayoutGroupCount);
    for (int g = 1; g <= LayoutGroupCount; ++g)
        EXPECT_EQ(layouts.Items(g)->Count(), LayoutGroupLines) << g;
    EXPECT_EQ(layouts.Items(0), nullptr);
    EXPECT_EQ(layouts.Items(25), nullptr);
    EXPECT_EQ(layouts.Items(1)->Items(15), nullptr);
}

TEST_F(StandardLayouts, CopiedGroupsTakeGroupOne) {
    // Groups 13, 21, 23 and 24 have to match group 1 line by line, so a change to group 1 has to
    // show up in all of them.
    for (int g : {13, 21, 23, 24})
        for (int i = 0; i < LayoutGroupLines; ++i)
            EXPECT_EQ(describe(*layouts.Items(g)->Items(i)), describe(*layouts.Items(1)->Items(i)))
                << g << " " << i;
    // Group 2 is a group of its own, however alike group 3.
    EXPECT_EQ(layouts.Items(2)->Items(0)->FieldName, u"FNOM_P"_s);
}

TEST_F(StandardLayouts, SpotChecksOfTheGroups) {
    const struct {
        int group;
        const char* field;
        const char* expected;
    } cases[] = {
        {1, "FV2C", "Отечественная сторона|FV2C|159|28|230|IND_ORG|IF(FV1A=CHR(157).OR.FV1A='Э',FV2C,FV8C)"},
        {1, "FV1A",
         "Тип декларации|FV1A|13|66|78||FV1A+' '+FV37A + ' ' + IIF(FV37B='00','  ',FV37B)+' '+FV1C"},
        {4, "FKOD_ARC", "№ ГТД|FKOD_ARC|92|25|65|KODARC|"},
        {6, "NUM_KTS", "Арх. номер|NUM_KTS|13|28|50|NOM_P|"},
        {8, "FV7", "Справ. номер|FV7|13|104|95||"},
        {9, "G07", "Номер ДКД|G07|12|104|135|ND|"},
        {15, "FV12", "Общая ТС|FV12|139|220|50||"},
        {15, "FV22A", "Валюта контракта|FV22A|13|220|100||"},
        {18, "NDOG", "Номер договора|NDOG|16|24|17|NDOG|"},
        {22, "DATE", "Дата ввода|DATE|0|0|0||"},
        {20, "ND", "Номер ГТД|ND|200|24|200||"},
    };
    for (const auto& c : cases) {
        const TFieldDesc* d = FindFieldDesc(*layouts.Items(c.group), QString::fromLatin1(c.field));
        // A field that isn't found ends the test here, before the pointer is dereferenced below.
        ASSERT_NE(d, nullptr) << c.group << " " << c.field;
        EXPECT_EQ(describe(*d), c.expected) << c.group << " " << c.field;
    }
}

TEST_F(StandardLayouts, FieldsAreFoundTrimmedAndInAnyCase) {
    const TDocFields& group = *layouts.Items(14);
    // Pointers are compared, not contents, so the search has to return the group's own line and
    // not merely an equal one.
    EXPECT_EQ(FindFieldDesc(group, u"  fkod_arc "_s), group.Items(1));
    EXPECT_EQ(FindFieldDesc(group, u"FH4"_s), group.Items(6));
    // FV2C exists in group 1, so null here shows that the search stays within the group it was
    // given.
    EXPECT_EQ(FindFieldDesc(group, u"FV2C"_s), nullptr);
    // An empty name finds the first empty line.
    EXPECT_EQ(FindFieldDesc(group, QString()), group.Items(7));
}

}  // namespace
