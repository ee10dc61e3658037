// The column total: the sum of a goods value over every item, written only when it differs from the
// total by more than rounding noise.
#include "model/accompanying/SumItemColumn.h"

#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs SumItemColumn on a small document whose items each hold one value under the field name
// AMOUNT, and checks both its result and the total it was given. The items go straight into the
// document's list, and the total stands outside the document with no parent, so only the call
// under test can change it.
class SumTestItem : public TArcAddition {
  public:
    explicit SumTestItem(TArcDocument* document) : TArcAddition(document, u"SumTestItem"_s) {
        Amount = new TValue(u"Amount"_s, this, {u"AMOUNT"_s});
    }
    TValue* Amount;
};

// A document of goods items holding one number each.
class SumTestDocument : public TArcDocument {
  public:
    explicit SumTestDocument(const QStringList& amounts) : TArcDocument(203, u"SumTestDocument"_s) {
        for (const QString& amount : amounts) {
            auto* item = new SumTestItem(this);
            item->Amount->SetText(amount);
            items_.push_back(item);
        }
    }
    TArcAddition* CreateItem() override { return new SumTestItem(this); }
    bool IsImport() override { return false; }
    bool IsExport() override { return true; }
    bool IsTransit() override { return false; }
};

// The items give 1.5 + 2 + 0 = 3.5, the empty amount adding nothing. A total of 3.499999 is off by
// 0.000001 and is left as it stands, while 3 or an empty total is overwritten. The result tells
// whether the total was written.
TEST(SumItemColumnTest, TheSumGoesIntoTheTotalOnlyWhenItDiffers) {
    const struct {
        const char16_t* before;
        bool changed;
        double after;
    } cases[] = {{u"3", true, 3.5}, {u"3.499999", false, 3.499999}, {u"", true, 3.5}, {u"3.5", false, 3.5}};
    for (const auto& c : cases) {
        SumTestDocument document({u"1.5"_s, u"2"_s, QString()});
        TValue total(u"Total"_s, nullptr, {u"TOTAL"_s});
        total.SetText(QString::fromUtf16(c.before));
        EXPECT_EQ(SumItemColumn(&document, u"AMOUNT"_s, &total), c.changed)
            << QString::fromUtf16(c.before).toStdString();
        EXPECT_DOUBLE_EQ(total.GetAsFloat(), c.after);
    }
}

// With nothing to add up, the total is not set to 0: it keeps its 7 both for a document without
// items and for a field name that no item has.
TEST(SumItemColumnTest, NoItemsOrNoSuchValueChangesNothing) {
    TValue total(u"Total"_s, nullptr, {u"TOTAL"_s});
    total.SetText(u"7"_s);
    SumTestDocument empty({});
    EXPECT_FALSE(SumItemColumn(&empty, u"AMOUNT"_s, &total));
    SumTestDocument items({u"1"_s});
    EXPECT_FALSE(SumItemColumn(&items, u"NOSUCH"_s, &total));
    EXPECT_EQ(total.GetText(), u"7"_s);
}

}  // namespace
