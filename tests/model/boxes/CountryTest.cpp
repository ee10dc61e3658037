// The country box over a small country table: lookups by code and by name, the unidentified country,
// the attributes, loading and saving, copying, and the changes passed on to a listening parent.
#include "model/boxes/Country.h"

#include "RefBoxTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "model/boxes/RefBoxFamily.h"
#include "model/tree/Value.h"

#include <QLineEdit>
#include <QWidget>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace refboxtest;

namespace {

class CountryTest : public RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // The country component as the lookups leave it.
    TSouz& countries() { return *ReferenceTableAsItStands(0); }

    treetest::TestDocument doc;
};

TCountryAttributes attributes(QChar prefer, QChar develop, QChar poshIm, QChar poshEx, bool bezop,
                              bool rubkntr, QChar ec) {
    return {prefer, develop, poshIm, poshEx, bezop, rubkntr, ec};
}

TEST_F(CountryTest, FieldNames_NameFieldGivenDerivedOrNone) {
    const struct {
        QStringList fields;
        const char* code;
        const char* name;
    } cases[] = {
        {{u"FV15A"_s, u"FV15"_s}, "FV15A", "FV15"},
        {{u"FV10"_s, QString()}, "FV10", ""},  // the name shows but is not stored
        {{u"FV34"_s}, "FV34", "FV34N"},
        {{u"FIRMCOUNTRY"_s}, "FIRMCOUNTRY", "FIRMCOUNTRY"},  // cut to 11 characters
        {{QString()}, "", ""},
    };
    for (const auto& c : cases) {
        TCountry box(u"tzGR"_s, &doc, c.fields, false);
        EXPECT_EQ(box.Code()->StoredFieldName(), QString::fromLatin1(c.code));
        EXPECT_EQ(box.NameValue()->StoredFieldName(), QString::fromLatin1(c.name))
            << c.fields.join(u',').toStdString();
    }
}

TEST_F(CountryTest, TypedCode_FillsNameAndAttributesAndKeepsTheTablePosition) {
    TCountry box(u"tzGR17"_s, &doc, {u"FV17A"_s, u"FV17"_s}, false);
    countries().go(3);
    box.Code()->SetText(u"112"_s);
    EXPECT_EQ(box.NameValue()->GetText(), u"БЕЛАРУСЬ"_s);
    EXPECT_EQ(box.CountryAttributes, attributes(u'П', u'Р', u'3', u'4', true, false, u'Т'));
    EXPECT_EQ(countries().recNo(), 3u);
    EXPECT_FALSE(box.InLookup);

    // A code the table lacks leaves the rest as it was.
    box.Code()->SetText(u"999"_s);
    EXPECT_EQ(box.NameValue()->GetText(), u"БЕЛАРУСЬ"_s);
    EXPECT_EQ(box.CountryAttributes, attributes(u'П', u'Р', u'3', u'4', true, false, u'Т'));
    // Nor does a short code find a longer one that starts with it.
    box.Code()->SetText(u"64"_s);
    EXPECT_EQ(box.NameValue()->GetText(), u"БЕЛАРУСЬ"_s);
}

TEST_F(CountryTest, CodeZeros_NameTheUnidentifiedCountryByTheSettings) {
    const struct {
        bool keepTyped;
        const char* typedName;
        int fill16as;
        bool upper;
        const char* name;  // afterwards
        bool blanked;      // the attributes of the table's columns blanked
    } cases[] = {
        {false, "", 0, false, "Неизвестна", true},
        {false, "", 2, false, "Неизвестные", true},
        {false, "", 2, true, "НЕИЗВЕСТНЫЕ", true},
        {false, "", 1, true, "НЕИЗВЕСТНА", true},
        {false, "Германия", 0, false, "Неизвестна", true},
        {true, "неизвестная страна", 0, false, "Неизвестна", true},
        {true, "НеИзВ", 2, false, "Неизвестные", true},
        // A typed name is sought like any other code: the table has no "000".
        {true, "Антарктида", 0, false, "Антарктида", false},
        {true, "", 0, false, "", false},
    };
    for (const auto& c : cases) {
        settings().SetSpecial->Fill16as->SetAsInteger(c.fill16as);
        settings().Documents->UpperCase->Value = c.upper;
        TCountry box(u"tzGR16"_s, &doc, {u"FV16C"_s, u"FV16"_s}, c.keepTyped);
        box.Code()->SetText(u"112"_s);
        box.NameValue()->SetTextDirect(QString::fromUtf8(c.typedName));
        box.Code()->SetText(u"000"_s);
        EXPECT_EQ(box.NameValue()->GetText(), QString::fromUtf8(c.name)) << c.typedName;
        // Safety, ruble control and union membership are no columns of the table's rule: they stay.
        const TCountryAttributes expected = c.blanked ? attributes(u' ', u' ', u' ', u' ', true, false, u'Т')
                                                      : attributes(u'П', u'Р', u'3', u'4', true, false, u'Т');
        EXPECT_EQ(box.CountryAttributes, expected) << c.typedName;
    }
}

TEST_F(CountryTest, TypedName_FoundInCapitalsOrAsTyped) {
    const struct {
        const char* name;
        const char* code;  // "" when not found
    } cases[] = {
        {"беларусь", "112"},  // through the upper-cased search
        {"Германия", "276"},  // stored in mixed case: as typed
        {"германия", ""},     // neither
        {"БЕЛ", ""},          // a whole name only
        {"", ""},
    };
    for (const auto& c : cases) {
        TCountry box(u"tzGR15"_s, &doc, {u"FV15A"_s, u"FV15"_s}, false);
        box.NameValue()->SetText(QString::fromUtf8(c.name));
        EXPECT_EQ(box.Code()->GetText(), QString::fromUtf8(c.code)) << c.name;
        EXPECT_EQ(box.NameValue()->GetText(), QString::fromUtf8(c.name)) << "the name stays as typed";
    }
    EXPECT_EQ(countries().indexName(), u"NAME"_s);
}

TEST_F(CountryTest, LoadAndSave_CodeThenNameAndAnEmptyNameKeepsTheShownOne) {
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV16C", 'C', 3, 0}, {"FV16", 'C', 40, 0}, {"FV10", 'C', 3, 0}},
                        {{u"643"_s, QString(), u"276"_s}, {u"980"_s, u"Украина"_s, u"112"_s}});
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    TCountry g16(u"tzGR16"_s, &doc, {u"FV16C"_s, u"FV16"_s}, true);
    TCountry g10(u"tzGR10"_s, &doc, {u"FV10"_s, QString()}, false);
    doc.State = dsLoading;
    doc.LoadFromArchive(area, 0, 0);
    // The code's lookup shows the name; the empty stored name does not wipe it.
    EXPECT_EQ(g16.Code()->GetText(), u"643"_s);
    EXPECT_EQ(g16.NameValue()->GetText(), u"РОССИЯ"_s);
    EXPECT_EQ(g10.NameValue()->GetText(), u"Германия"_s);

    // Reloading the same record: the code does not change, the name shown is kept.
    g16.NameValue()->SetTextDirect(u"Российская Федерация"_s);
    doc.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(g16.NameValue()->GetText(), u"Российская Федерация"_s);

    sx_Select(area);
    sx_Go(2);
    doc.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(g16.NameValue()->GetText(), u"Украина"_s);
    EXPECT_TRUE(g16.IsCode980());
    EXPECT_EQ(g10.NameValue()->GetText(), u"БЕЛАРУСЬ"_s);

    g16.Code()->SetText(u"112"_s);
    doc.SaveToArchive(area);
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV16C")), u"112"_s);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV16")), u"БЕЛАРУСЬ"_s);

    g16.ClearValues();
    EXPECT_TRUE(g16.Code()->GetText().isEmpty());
    EXPECT_TRUE(g16.NameValue()->GetText().isEmpty());
    EXPECT_EQ(g16.CountryAttributes, attributes(u'П', u'Р', u'3', u'4', true, false, u'Т'));
}

TEST_F(CountryTest, Assign_CopiesTextsAndAttributesWithoutLookup) {
    TCountry source(u"tzGR17"_s, &doc, {u"FV17A"_s, u"FV17"_s}, false);
    source.Code()->SetText(u"643"_s);
    source.NameValue()->SetTextDirect(u"Россия по договору"_s);
    TCountry target(u"tzGR15"_s, &doc, {u"FV15A"_s, u"FV15"_s}, false);
    int told = 0;
    target.Code()->OnChange = [&](TValue*) { ++told; };
    target.NameValue()->OnChange = [&](TValue*) { ++told; };
    target.Assign(&source);
    EXPECT_EQ(target.Code()->GetText(), u"643"_s);
    EXPECT_EQ(target.NameValue()->GetText(), u"Россия по договору"_s);
    EXPECT_EQ(target.CountryAttributes, source.CountryAttributes);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(target.InLookup);
}

TEST_F(CountryTest, FilledName_ShowsOnTheFormOfAnIdleDocumentOnly) {
    QWidget form;
    auto* shown = new QLineEdit(&form);
    shown->setObjectName(u"dbeFV17"_s);
    doc.Form = &form;
    TCountry box(u"tzGR17"_s, &doc, {u"FV17A"_s, u"FV17"_s}, false);
    doc.State = dsLoading;
    box.Code()->SetText(u"643"_s);
    EXPECT_EQ(shown->text(), QString());
    doc.State = dsIdle;
    box.Code()->SetText(u"112"_s);
    EXPECT_EQ(shown->text(), u"БЕЛАРУСЬ"_s);
}

TEST_F(CountryTest, FailedLookup_PassesItsErrorOnAndEndsTheLookup) {
    // A country table without its name order: the search by name fails.
    CloseNsiTables();
    std::remove(dir.file("OKSMT.CDX").c_str());
    makeReference("OKSMT", {{"KOD", "KOD"}});
    TCountry box(u"tzGR15"_s, &doc, {u"FV15A"_s, u"FV15"_s}, false);
    EXPECT_THROW(box.NameValue()->SetText(u"РОССИЯ"_s), std::exception);
    EXPECT_FALSE(box.InLookup);
    EXPECT_EQ(countries().recNo(), 1u);
    box.NameValue()->SetTextDirect(QString());
    box.Code()->SetText(u"643"_s);
    EXPECT_EQ(box.NameValue()->GetText(), u"РОССИЯ"_s) << "the next change looks up again";
}

// A parent that hears its country box, as the transport boxes do.
class ListeningBox : public TGraphParent, public TCountryChangeListener {
  public:
    using TGraphParent::TGraphParent;
    void ChildChanged(TGraphParent* changed) override { heard.push_back(changed); }
    std::vector<TGraphParent*> heard;
};

TEST_F(CountryTest, Changes_PassedToAListeningParentOnlyAfterTheLookup) {
    ListeningBox transport(u"tzGR18"_s, &doc);
    TCountry box(u"CCode"_s, &transport, {u"FV18B"_s, QString()}, false);
    box.Code()->SetText(u"276"_s);
    ASSERT_EQ(transport.heard.size(), 1u);
    EXPECT_EQ(transport.heard[0], box.Code());
    EXPECT_EQ(box.NameValue()->GetText(), u"Германия"_s);

    // Under a parent that does not listen nothing is passed on.
    treetest::TestAddition item(u"Item"_s, &doc);
    TCountry g34(u"tzGR34"_s, &item, {u"FV34"_s}, false);
    g34.Code()->SetText(u"643"_s);
    EXPECT_EQ(transport.heard.size(), 1u);
    EXPECT_EQ(g34.NameValue()->GetText(), u"РОССИЯ"_s);
}

}  // namespace
