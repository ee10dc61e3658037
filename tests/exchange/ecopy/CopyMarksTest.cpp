/*
 * Builds a job of ticked, unticked and linked documents, runs MarkConvertedDocuments over it, and
 * reads the status strings back from the archive's declaration and goods tables.
 */
#include "../../core/data/ArchBaseFixture.h"

#include "core/base/ArchList.h"
#include "exchange/ecopy/CopyMarks.h"
#include "model/linkeddocs/Docs.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two statuses differ only in the fifteenth of their sixteen characters.
constexpr const char* kClear = "0000000000000000";
constexpr const char* kConverted = "0000000000000010";

// The key is given without leading zeros, as "123", while the declaration number has the table's
// six-digit form, "000123".
std::shared_ptr<TIdent> ident(const QString& key, const QString& declaration, bool ticked) {
    auto x = std::make_shared<TIdent>(0);
    x->ArchNumber = key;
    x->DeclNumber = declaration;
    x->Ticked = ticked;
    return x;
}

// Declarations 122, 123 and 125 in the archive, 123 with two goods items. The job holds 123 ticked and
// 122 unticked, and under them as linked documents 125 (of 123) and 122 (of another declaration).
class CopyMarksTest : public tabletest::ArchBaseFixture {
  protected:
    void SetUp() override {
        ArchBaseFixture::SetUp();
        mainTable("arch", "ARCHIV.DBF", {{"000122", kClear}, {"000123", kClear}, {"000125", kClear}});
        goodsTable("arch", "ARCH_TOV.DBF", {{"000123", "1", kClear}, {"000123", "2", kClear}});
    }
};

TEST_F(CopyMarksTest, OnlyTheDocumentsTheTaskTookAreMarkedConverted) {
    TDocs docs;
    TDoc& doc = docs.Add(std::make_unique<TDoc>(0));
    doc.Add(ident(u"123"_s, u"000123"_s, true));
    doc.Add(ident(u"122"_s, u"000122"_s, false));
    auto linked = std::make_unique<TDoc>(0);
    linked->Add(ident(u"125"_s, u"000123"_s, true));
    linked->Add(ident(u"122"_s, u"000999"_s, true));
    doc.Linked.Add(std::move(linked));

    MarkConvertedDocuments(docs);
    // 122 stays clear on both counts: its own entry is unticked, and its ticked linked entry
    // belongs to 000999, which the job does not hold. 125 is marked through the ticked 123.
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, kConverted, kConverted}));
    EXPECT_EQ(statuses("arch", "ARCH_TOV.DBF"), (QStringList{kConverted, kConverted}));
}

}  // namespace
