// The payment-rate base: the value and its base currency loaded, saved, cleared, copied and found
// together.
#include "model/boxes/PayBase.h"

#include "DealBoxesTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

// The order binds the names: the first is the value's own field, the third the currency code's.
// The box binds nothing to the second.
const QStringList kFields = {u"G47B"_s, u"G47X"_s, u"G47V"_s};

using PayBaseTest = ArchiveRecordTest;

TEST_F(PayBaseTest, CurrencyBox_OnlyItsCodeStoredInTheThirdField) {
    TPayBase base(u"Base"_s, &doc, kFields);
    EXPECT_EQ(base.StoredFieldName(), u"G47B"_s);
    TValute* currency = base.BaseValute();
    EXPECT_EQ(currency->Tag(), 6);
    EXPECT_EQ(currency->Code()->StoredFieldName(), u"G47V"_s);
    for (TValue* unstored :
         {static_cast<TValue*>(currency->NameValue()), static_cast<TValue*>(currency->ReducedName()),
          static_cast<TValue*>(currency->Kurs()), static_cast<TValue*>(currency->Coeff())})
        EXPECT_TRUE(unstored->StoredFieldName().isEmpty());
    EXPECT_EQ(base.FindValue(u"G47B"_s, 5), &base);
    EXPECT_EQ(base.FindValue(u"G47V"_s, 5), currency->Code());
    // G47X is handed over with the names, but no value answers to it, so the search ends with
    // null.
    EXPECT_EQ(base.FindValue(u"G47X"_s, 5), nullptr);
}

TEST_F(PayBaseTest, Values_LoadSaveClearAndAssignTakeTheCurrencyAlong) {
    openArchive({"G47B", "G47X", "G47V"}, {{u"100.5"_s, u"нет"_s, u"840"_s}, {}});
    TPayBase base(u"Base"_s, &doc, kFields);
    doc.State = dsLoading;
    base.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(base.GetText(), u"100.5"_s);
    EXPECT_EQ(base.BaseValute()->Code()->GetText(), u"840"_s);

    doc.State = dsIdle;
    TPayBase copy(u"Copy"_s, &doc, kFields);
    copy.Assign(&base);
    EXPECT_EQ(copy.GetText(), u"100.5"_s);
    EXPECT_EQ(copy.BaseValute()->Code()->GetText(), u"840"_s);
    // The second record is empty, so what is read back below was written by this save. G47X stays
    // empty there, although the first record holds text in it.
    go(2);
    copy.SaveToArchive(area);
    EXPECT_EQ(stored("G47B"), u"100.5"_s);
    EXPECT_EQ(stored("G47V"), u"840"_s);
    EXPECT_EQ(stored("G47X"), QString());

    // A plain value gives only its text.
    TValue plain(u"v"_s, &doc, {u"Y"_s});
    plain.SetText(u"7"_s);
    // The source has no currency box to copy from, so the text changes from 100.5 to 7 while the
    // currency keeps its 840.
    copy.Assign(&plain);
    EXPECT_EQ(copy.GetText(), u"7"_s);
    EXPECT_EQ(copy.BaseValute()->Code()->GetText(), u"840"_s);

    // Clearing reaches the currency too, which the plain copy above had left alone.
    copy.Clear();
    EXPECT_TRUE(copy.GetText().isEmpty());
    EXPECT_TRUE(copy.BaseValute()->Code()->GetText().isEmpty());
}

}  // namespace
