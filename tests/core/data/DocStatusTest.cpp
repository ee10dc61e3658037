#include "ArchBaseFixture.h"

#include "core/base/ArchList.h"
#include "core/base/ArchStatus.h"
#include "core/data/DocStatus.h"
#include "platform/rtl/Questions.h"
#include "support/RecordHolder.h"

using namespace Qt::Literals::StringLiterals;
using namespace tabletest;

namespace {

constexpr const char* kClear = "0000000000000000";

// Documents 122 and 123 of the cargo declaration in the archive, 123 with goods items 1 and 2, 124
// with item 2; the working copy of 123 beside them. A table of another kind is selected when a call
// begins, so every call must give it back.
class DocStatusTest : public ArchBaseFixture {
  protected:
    void SetUp() override {
        ArchBaseFixture::SetUp();
        mainTable("arch", "ARCHIV.DBF", {{"000122", kClear}, {"000123", "1111111111000000"}});
        goodsTable("arch", "ARCH_TOV.DBF",
                   {{"000123", "1", kClear}, {"000123", "2", kClear}, {"000124", "2", kClear}});
        mainTable("work", "USEROSN.DBF", {{"000123", kClear}});
        goodsTable("work", "USERTOV.DBF", {{"000123", "1", kClear}});
        makeTable(path("work", "OTHER.DBF"), {{"NAME", 'C', 4}}, {{"x"}});
        other = sx_Use(path("work", "OTHER.DBF"), "OTHER", xbase::kOpenShared, xbase::kDriverCdx);
    }
    int other = 0;
};

TEST_F(DocStatusTest, AGoodsItemIsFoundByTheNumberAndItsItemAMainRecordByTheNumberAlone) {
    EXPECT_EQ(SetDocStatusFlag(0, anArchive, u"000123"_s, 2, 0), asPrinted);
    EXPECT_EQ(statuses("arch", "ARCH_TOV.DBF"), (QStringList{kClear, "0000000000000001", kClear}));
    EXPECT_EQ(sx_WorkArea({}), other);
    // Writing through a set leaves flags 6 to 15 at "0".
    EXPECT_EQ(SetDocStatusFlag(0, anArchive, u"000123"_s, 0, 4), 0x10);
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, "0000000000010000"}));
    EXPECT_EQ(ReadDocStatus(0, anArchive, u"000123"_s, 0), 0x10);
    EXPECT_EQ(ReadDocStatus(0, anArchive, u"000123"_s, 2), asPrinted);
    EXPECT_EQ(WriteDocStatus(0, anArchive, u"000122"_s, 0x11, 0), 0x11);
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{"0000000000010001", "0000000000010000"}));
    EXPECT_EQ(sx_WorkArea({}), other);
    // The working copy is another base, in the work folder.
    EXPECT_EQ(SetDocStatusFlag(0, anWorking, u"000123"_s, 1, 1), asConverted);
    EXPECT_EQ(statuses("work", "USERTOV.DBF"), QStringList{"0000000000000010"});
    EXPECT_EQ(sx_WorkArea({}), other);
}

TEST_F(DocStatusTest, NoTableNoRecordOrNoKeyGivesNothingWritesNothingAndAsksNothing) {
    mainTable("arch", "ARCH_DKD.DBF", {{"000123", kClear}}, false);
    rtl::ScriptedQuestioner nobody;
    const struct {
        int slot, nameKind;
        const char* number;
        int item;
    } cases[] = {
        {0, anArchive, "000999", 0},   // no such document
        {0, anArchive, "000122", 1},   // a document without that item
        {0, anBackup, "000123", 0},    // no backup table
        {14, anArchive, "000123", 0},  // no table of the kind
        {7, anArchive, "000123", 0},   // a table without its key
        {5, anArchive, "000123", 0},   // a slot without tables
    };
    for (const auto& c : cases) {
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(SetDocStatusFlag(c.slot, c.nameKind, number, c.item, 0), 0) << c.slot << " " << c.number;
        EXPECT_EQ(WriteDocStatus(c.slot, c.nameKind, number, 0x3F, c.item), 0) << c.slot << " " << c.number;
        EXPECT_EQ(ReadDocStatus(c.slot, c.nameKind, number, c.item), 0) << c.slot << " " << c.number;
        EXPECT_EQ(sx_WorkArea({}), other) << c.slot << " " << c.number;
    }
    SetDocStatusFlagAll(14, anArchive, u"000123"_s, 0);
    EXPECT_EQ(sx_WorkArea({}), other);
    CloseArchBases();
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, "1111111111000000"}));
    EXPECT_EQ(statuses("arch", "ARCH_TOV.DBF"), (QStringList{kClear, kClear, kClear}));
    EXPECT_EQ(statuses("arch", "ARCH_DKD.DBF"), QStringList{kClear});
    EXPECT_TRUE(nobody.questions().empty());
}

TEST_F(DocStatusTest, AllMarksTheMainRecordAndEveryGoodsRowOfTheDocument) {
    SetDocStatusFlagAll(0, anArchive, u"000123"_s, 1);
    EXPECT_EQ(sx_WorkArea({}), other);
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, "0000000000000010"}));
    EXPECT_EQ(statuses("arch", "ARCH_TOV.DBF"),
              (QStringList{"0000000000000010", "0000000000000010", kClear}));
    // The goods scope does not stay on the cached base.
    EXPECT_EQ(SetDocStatusFlag(0, anArchive, u"000124"_s, 2, 0), asPrinted);
}

TEST_F(DocStatusTest, ARecordAnotherUserHoldsIsLeftAsItWasAndNoLockIsLeftBehind) {
    {
        testsupport::RecordHolder holder(path("arch", "ARCHIV.DBF"), 2);
        ASSERT_TRUE(holder.held());
        EXPECT_EQ(SetDocStatusFlag(0, anArchive, u"000123"_s, 0, 0), 0);
        EXPECT_EQ(WriteDocStatus(0, anArchive, u"000123"_s, 0x01, 0), 0);
        EXPECT_EQ(sx_WorkArea({}), other);
    }
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, "1111111111000000"}));
    {
        testsupport::RecordHolder holder(path("arch", "ARCH_TOV.DBF"), 2);
        ASSERT_TRUE(holder.held());
        SetDocStatusFlagAll(0, anArchive, u"000123"_s, 0);
    }
    EXPECT_EQ(statuses("arch", "ARCHIV.DBF"), (QStringList{kClear, "0000000000000001"}));
    EXPECT_EQ(statuses("arch", "ARCH_TOV.DBF"), (QStringList{"0000000000000001", kClear, kClear}));
    // The bases are still open, and another user can lock every record they marked.
    const struct {
        const char* file;
        uint32_t record;
    } marked[] = {{"ARCHIV.DBF", 2}, {"ARCH_TOV.DBF", 1}};
    for (const auto& m : marked) {
        testsupport::RecordHolder later(path("arch", m.file), m.record);
        EXPECT_TRUE(later.held()) << m.file;
    }
}

}  // namespace
