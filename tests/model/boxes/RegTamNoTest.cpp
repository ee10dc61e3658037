// The registration number: its three fields from one stem, copies from reference-bound values, the
// changes its firm box hears of, and its values loaded, saved and cleared.
#include "model/boxes/RegTamNo.h"

#include "DealBoxesTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

// A firm box of the tests: records the changes it is told of.
class FirmBox : public TGraphParent, public TFirmBoxNode {
  public:
    FirmBox(TGraphParent* parent) : TGraphParent(u"tzGR14"_s, parent) {}
    // Keeps the names in the order of the calls. The test compares the whole list, so a missing,
    // doubled or swapped notification fails it.
    void ChildChanged(TGraphParent* changed) override { heard << changed->Name(); }
    QStringList heard;
};

// Any other box, told of nothing by the number.
class PlainBox : public TGraphParent {
  public:
    // Apart from its name, this box differs from FirmBox only in lacking the TFirmBoxNode base, so
    // the pair shows that this base decides who is told.
    PlainBox(TGraphParent* parent) : TGraphParent(u"box"_s, parent) {}
    void ChildChanged(TGraphParent* changed) override { heard << changed->Name(); }
    QStringList heard;
};

using RegTamNoTest = ArchiveRecordTest;

TEST_F(RegTamNoTest, Create_FieldsFromTheStem) {
    // The stem gets the endings 4T, 4TN and 4U. With the nine characters of FIRMA_RTN the name's
    // field would have 12, FIRMA_RTN4TN; cut to 11 it equals the code's field.
    const struct Case {
        QString stem;
        QString code, name, akkred;
    } cases[] = {
        {u"FV14"_s, u"FV144T"_s, u"FV144TN"_s, u"FV144U"_s},
        {u"FIRMA_RTN"_s, u"FIRMA_RTN4T"_s, u"FIRMA_RTN4T"_s, u"FIRMA_RTN4U"_s},  // cut to 11
        {QString(), QString(), QString(), QString()},                            // nothing stored
    };
    for (const Case& c : cases) {
        TRegTamNo rtn(u"RTN"_s, &doc, c.stem);
        EXPECT_EQ(rtn.Code()->StoredFieldName(), c.code);
        EXPECT_EQ(rtn.NameValue()->StoredFieldName(), c.name);
        EXPECT_EQ(rtn.AkkredSv()->StoredFieldName(), c.akkred);
        EXPECT_FALSE(rtn.ShadowName());
        EXPECT_EQ(rtn.RefreshName, 1);
    }
}

TEST_F(RegTamNoTest, Assign_FromAPlainPairKeepsTheCertificate) {
    TRegTamNo rtn(u"RTN"_s, &doc, u"FV14"_s);
    rtn.AkkredSv()->SetText(u"0123"_s);

    TSpravValue pair(u"pair"_s, &doc, {u"X"_s, u"XN"_s}, true, false);
    pair.Code()->SetTextDirect(u"10005"_s);
    pair.NameValue()->SetTextDirect(u"ООО Брокер"_s);
    // The source has a code and a name but no certificate, so these two are replaced and the
    // number's own 0123 must survive.
    rtn.Assign(&pair);
    EXPECT_EQ(rtn.Code()->GetText(), u"10005"_s);
    EXPECT_EQ(rtn.NameValue()->GetText(), u"ООО Брокер"_s);
    EXPECT_EQ(rtn.AkkredSv()->GetText(), u"0123"_s);

    TRegTamNo other(u"RTN2"_s, &doc, u"FV9"_s);
    other.Code()->SetTextDirect(u"20007"_s);
    other.AkkredSv()->SetText(u"0456"_s);
    // Another registration number does have a certificate, so this time 0456 replaces 0123 along
    // with the code.
    rtn.Assign(&other);
    EXPECT_EQ(rtn.Code()->GetText(), u"20007"_s);
    EXPECT_EQ(rtn.AkkredSv()->GetText(), u"0456"_s);

    TValue notAPair(u"v"_s, &doc, {u"Y"_s});
    notAPair.SetText(u"99999"_s);
    // A single value is neither kind of source. The call must change nothing, so the code is still
    // the one copied just before.
    rtn.Assign(&notAPair);
    EXPECT_EQ(rtn.Code()->GetText(), u"20007"_s);
}

TEST_F(RegTamNoTest, Changes_PassedOnToTheFirmBoxOnly) {
    FirmBox firm(&doc);
    TRegTamNo inFirm(u"RTN"_s, &firm, u"FV14"_s);
    inFirm.Code()->SetText(u"10005"_s);
    inFirm.AkkredSv()->SetText(u"0123"_s);
    // Both the code and the certificate reach the firm box, under the names of the values that
    // changed.
    EXPECT_EQ(firm.heard, (QStringList{u"Code"_s, u"AkkredSv"_s}));

    PlainBox plain(&doc);
    TRegTamNo elsewhere(u"RTN"_s, &plain, u"FV9"_s);
    elsewhere.Code()->SetText(u"10005"_s);
    EXPECT_TRUE(plain.heard.isEmpty());
}

TEST_F(RegTamNoTest, Values_LoadSaveFindAndClear) {
    openArchive({"FV144T", "FV144TN", "FV144U"}, {{u"10005"_s, u"ООО Брокер"_s, u"0123"_s}, {}});
    TRegTamNo rtn(u"RTN"_s, &doc, u"FV14"_s);
    doc.State = dsLoading;
    rtn.LoadValues(area, 0, 0);
    EXPECT_EQ(rtn.Code()->GetText(), u"10005"_s);
    EXPECT_EQ(rtn.NameValue()->GetText(), u"ООО Брокер"_s);
    EXPECT_EQ(rtn.AkkredSv()->GetText(), u"0123"_s);
    // The search goes by the field names built from the stem, and the certificate is found as well
    // as the pair.
    EXPECT_EQ(rtn.FindValue(u"FV144U"_s, 5), rtn.AkkredSv());
    EXPECT_EQ(rtn.FindValue(u"FV144TN"_s, 5), rtn.NameValue());

    // Record 2 starts without values, so it can match record 1 only if the save wrote all three
    // fields.
    go(2);
    rtn.SaveValues(area);
    expectSecondLikeFirst({"FV144T", "FV144TN", "FV144U"});

    rtn.ClearValues();
    EXPECT_TRUE(rtn.IsEmpty());
    // Checked on its own, so that the clearing of the certificate does not rest on what IsEmpty
    // counts.
    EXPECT_TRUE(rtn.AkkredSv()->GetText().isEmpty());

    // A number without a stem writes nothing.
    TRegTamNo unstored(u"RTN"_s, &doc, QString());
    // The area still stands on record 2, and both texts differ from what is stored there. Any
    // write by this number would make the two records differ.
    unstored.Code()->SetTextDirect(u"30001"_s);
    unstored.AkkredSv()->SetText(u"0789"_s);
    unstored.SaveValues(area);
    expectSecondLikeFirst({"FV144T", "FV144TN", "FV144U"});
}

}  // namespace
