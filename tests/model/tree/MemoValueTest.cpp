/*
 * Exercises TMemValue, a value made of text lines, and TStrLines, a group of line values over
 * numbered fields. The storing case builds a table in a temporary folder, opens it as a work area
 * and passes the area to SaveToArchive and then LoadValue, so the area stays open until the last
 * load. The other cases work in memory and check blankness, text forms, change notices, binding to
 * a form control and copying.
 */
#include "model/tree/MemoValue.h"

#include "core/data/EngineText.h"
#include "core/ui/ExtMemo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the field from the area's current record and leaves that area selected. Memo text arrives
// in a buffer that has to be released, so it is converted to a QString first.
QString fieldText(int16_t area, const char* field) {
    sx_Select(area);
    if (sx_FieldType(field) == "M") {
        char* buffer = sx_GetMemo(field, 0);
        const QString text = buffer ? FromEngineText(buffer) : QString();
        sx_MemDealloc(buffer);
        return text;
    }
    return FromEngineText(sx_GetString(field));
}

TEST(MemoValueTest, Save_MemoDropsTrailingSpacesAndBlankLinesCharacterFieldKeepsThem) {
    TempDir dir;
    makeTable(dir.file("A.DBF"), {{"FV31", 'M', 10}, {"FF31", 'C', 40}, {"NOTE", 'C', 40}}, {{}});
    const int16_t area = openTable(dir.file("A.DBF"));
    TMemValue goods(u"g"_s, nullptr, {u"FV31"_s});
    TMemValue note(u"n"_s, nullptr, {u"NOTE"_s});
    const QStringList lines = {u"слово"_s, QString(), u"ещё  слово   "_s};
    goods.Lines() = lines;
    note.Lines() = lines;
    goods.SaveToArchive(area);
    note.SaveToArchive(area);
    EXPECT_EQ(fieldText(area, "FV31"), u"слово\r\nещё  слово\r\n"_s);
    // No value here names FF31: saving the FV31 memo fills it too, as one line in capitals with
    // the blank line and double space each reduced to a single space. trimmed() removes the
    // field's padding.
    EXPECT_EQ(fieldText(area, "FF31").trimmed(), u"СЛОВО ЕЩЁ СЛОВО"_s);
    // Every line ends with CR LF, the last one included: 5+2, 0+2 and 13+2 make 24 characters,
    // padded to the field's 40.
    EXPECT_EQ(fieldText(area, "NOTE"), u"слово\r\n\r\nещё  слово   \r\n"_s.leftJustified(40, u' '));

    // Loading: the memo's lines, the character field without its trailing spaces, the default for a
    // field the table lacks.
    TMemValue absent(u"a"_s, nullptr, {u"NOFIELD"_s});
    goods.LoadValue(area, 0, 0, {});
    note.LoadValue(area, 0, 0, {});
    absent.LoadValue(area, 0, 0, u"один\r\nдва"_s);
    sx_Close();
    EXPECT_EQ(goods.Lines(), (QStringList{u"слово"_s, u"ещё  слово"_s}));
    // A character field gives back the lines it was given, trailing spaces of a line included.
    EXPECT_EQ(note.Lines(), lines);
    EXPECT_EQ(absent.Lines(), (QStringList{u"один"_s, u"два"_s}));
}

TEST(MemoValueTest, TextForms_BlankCompactLongestLine) {
    TMemValue m(u"m"_s, nullptr, {u"M"_s});
    EXPECT_TRUE(m.IsBlank());
    m.Lines() = {QString(), QString()};
    EXPECT_TRUE(m.IsBlank());
    m.Lines() = {u"  "_s};
    EXPECT_FALSE(m.IsBlank());
    m.Lines() = {u"  два   слова  "_s, QString(), u"ещё"_s};
    EXPECT_EQ(m.GetCompactText(), u"два слова\rещё"_s);
    // Leading spaces count and trailing ones do not: 2+3+3+5 = 13, though the line holds 15
    // characters.
    EXPECT_EQ(m.MaxLineLength(), 13);
    EXPECT_EQ(m.GetText(), u"  два   слова  \r\n\r\nещё\r\n"_s);
}

TEST(MemoValueTest, SetTextAlwaysTellsAssignTellsNobody) {
    TestDocument doc;
    auto* m = new TMemValue(u"m"_s, &doc, {u"M"_s});
    int told = 0;
    m->OnChange = [&](TValue*) { ++told; };
    m->SetText(u"a\r\nb"_s);
    m->SetText(u"a\r\nb"_s);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(m->Lines(), (QStringList{u"a"_s, u"b"_s}));
    TMemValue other(u"o"_s, nullptr, {u"M"_s});
    other.Lines() = {u"x"_s, u" "_s, QString()};
    m->Assign(&other);
    // Assign drops the trailing lines that are empty or hold only spaces, so three lines become
    // one.
    EXPECT_EQ(m->Lines(), QStringList{u"x"_s});
    EXPECT_EQ(told, 2);
}

TEST(MemoValueTest, Bind_FillsTheMemoLabelByState) {
    QWidget form;
    auto* label = new TExtMemo(&form);
    // Binding finds the control by "dbe" followed by the field name.
    label->setObjectName(u"dbeFV31"_s);
    TMemValue m(u"m"_s, nullptr, {u"FV31"_s});
    m.Lines() = {u"a"_s, u"b"_s};
    m.BindControls(&form);
    EXPECT_EQ(label->Lines(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_TRUE(label->isEnabled());
    m.SetState(fsReadOnly);
    m.BindControls(&form);
    EXPECT_FALSE(label->isEnabled());
}

TEST(StrLinesTest, Numbered_LinesOnTheBaseFieldAndItsNumbers) {
    TestDocument doc;
    // The count of 2 comes on top of the base field, giving three lines with indexes 0 to 2; index
    // 3 throws.
    TStrLines* adr = TStrLines::CreateNumbered(u"Adr"_s, &doc, u"G14"_s, 2);
    ASSERT_EQ(adr->LineCount(), 3);
    const char* names[] = {"Adr[0]", "Adr[1]", "Adr[2]"};
    const char* fields[] = {"G14", "G141", "G142"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(adr->Line(i)->Name(), QString::fromLatin1(names[i]));
        EXPECT_EQ(adr->Line(i)->StoredFieldName(), QString::fromLatin1(fields[i]));
    }
    EXPECT_THROW(adr->Line(3), rtl::ListError);
    EXPECT_EQ(adr->IndexOfLine(adr->Line(1)), 1);

    TStrLines plain(u"p"_s, nullptr, {u"A"_s, u"B"_s});
    EXPECT_EQ(plain.Line(1)->Name(), u"fStrings[1]"_s);
    plain.SetLineText(0, u"x"_s);
    adr->Assign(&plain);
    EXPECT_EQ(adr->GetLineText(0), u"x"_s);
    EXPECT_EQ(adr->FindLine(u"G141"_s, 5), adr->Line(1));
}

}  // namespace
