// The main cargo declaration read from a broker's archive and its archived copy compared with it, both on
// real tables made from the broker fixtures.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/StoredPath.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// STRZERO pads the number to three digits, so the goods of one FKOD_ARC sort by number: item 2
// becomes "002" and comes before item 10 as "010".
constexpr const char* kBrokerGoodsKey = "FKOD_ARC+STRZERO(FV32,3)";

// Tables that stay open during a test are remembered by work area in opened_ and closed in
// TearDown. The archive tables are closed as soon as they are built and never enter that list.
class DeclarationBrokerTest : public goodstest::GoodsTest {
  protected:
    // sx_Close works on the selected area, so each area is selected first. The base TearDown comes
    // last, when these tables are no longer open.
    void TearDown() override {
        for (int16_t area : opened_) {
            sx_Select(area);
            sx_Close();
        }
        goodstest::GoodsTest::TearDown();
    }
    // A table of the broker fixtures in the folder, opened; with a goods key ordered by it.
    int16_t openFixture(const char* fixture, const std::string& path, const char* key = nullptr) {
        treetest::makeFixtureTable(fixture, path, "declaration");
        // Without a key the table has no NOM_P order, which is how the failed read is provoked.
        const int16_t area = key ? treetest::openTable(path, "NOM_P", key) : treetest::openTable(path);
        opened_.push_back(area);
        return area;
    }
    // The archive tables of kind 0 in the folder, closed, each with its NOM_P order built.
    static void makeArchive(const std::string& folder) {
        for (const auto& [fixture, file, key] :
             {std::tuple{"BROKER_H.txt", "/ARCHIV.DBF", "FKOD_ARC"},
              std::tuple{"BROKER_G.txt", "/ARCH_TOV.DBF", kBrokerGoodsKey}}) {
            treetest::makeFixtureTable(fixture, folder + file, "declaration");
            treetest::openTable(folder + file, "NOM_P", key);
            sx_Close();
        }
        // These four tables get the two key fields but no rows, so they can be opened and add
        // nothing to the comparison.
        for (const char* file : {"/ARCH_OB.DBF", "/ARCH_G47.DBF", "/ARCH_GRB.DBF", "/ARCH_GPL.DBF"})
            treetest::makeTable(folder + file, {{"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}}, {});
    }
    // Items are numbered from 1. The cast is unchecked and relies on the items of this document
    // being TAdditionList.
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }

    std::vector<int16_t> opened_;
};

TEST_F(DeclarationBrokerTest, HeaderRecordAndItsGoodsReadIntoANewDeclaration) {
    const int16_t header = openFixture("BROKER_H.txt", dir.file("BROKER_H.DBF"));
    const int16_t goods = openFixture("BROKER_G.txt", dir.file("BROKER_G.DBF"), kBrokerGoodsKey);
    // The header area goes first and the goods area second; 0 stands for a table that is not
    // given.
    const TWorkAreaSet areas{header, goods, 0, 0, 0, 0, 0};
    struct Case {
        uint32_t recNo;
        int number;
        QString type, place, docNumber, date;
        QStringList codes;
        double dollar;  // 0: not looked at
    };
    // Record 3 expects one item with an empty code, not an empty list: the inner braces of {{}}
    // make one empty string.
    const Case cases[] = {
        {1, 12, u"ИМ"_s, u"5"_s, u"Д-17"_s, u"01.03.2020"_s, {u"8703231000"_s, u"8703231090"_s}, 70},
        {2, 120, u"ЭК"_s, u"7"_s, u"Д-18"_s, u"02.03.2020"_s, {u"9403200000"_s}, 31.5},
        {3, 33, u"ИМ"_s, {}, {}, {}, {{}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recNo);
        // The read has to visit the goods table too, so a known selection beforehand lets the next
        // check show that it was restored.
        sx_Select(header);
        const std::unique_ptr<TDclMainInternal> doc = TDclMainInternal::CreateFromBrokerRecord(areas, 0, c.recNo);
        EXPECT_EQ(sx_WorkArea({}), header);
        EXPECT_EQ(doc->GetState(), dsIdle);
        EXPECT_EQ(doc->KeyValue()->GetAsInteger(), c.number);
        EXPECT_EQ(doc->tzGR01->RType()->GetText(), c.type);
        EXPECT_EQ(doc->PlaceValue()->GetText(), c.place);
        EXPECT_EQ(doc->tzGR54->Doc->Number->GetText(), c.docNumber);
        // A zero date is compared as an empty string, whatever text the box gives for it.
        EXPECT_EQ(doc->tzGR54->Date->GetAsDate() != 0 ? doc->tzGR54->Date->GetText() : QString(), c.date);
        EXPECT_TRUE(doc->tzGR24->GetText().isEmpty()) << "box 24 is none of the broker's values";
        // The loop below indexes the expected codes by item number, so a wrong count must stop the
        // test here.
        ASSERT_EQ(doc->ItemCount(), c.codes.size());
        for (int i = 1; i <= doc->ItemCount(); ++i)
            EXPECT_EQ(item(*doc, i)->Good()->Code()->GetText(), c.codes[i - 1]) << i;
        EXPECT_EQ(doc->CurrentItemIndex(), 1);
        if (c.dollar != 0) {
            EXPECT_DOUBLE_EQ(doc->FV_Dollar->GetAsFloat(), c.dollar);
        }
    }
    // A scope left on the goods table would hide the other records' goods from its next user.
    sx_Select(goods);
    EXPECT_TRUE(sx_GetScope(xbase::kScopeTop).empty());
    EXPECT_TRUE(sx_GetScope(xbase::kScopeBottom).empty());
    EXPECT_EQ(LongProcess().Caption(), u"Ждите..."_s);
    EXPECT_EQ(LongProcess().Text(), u"Чтение данных брокера в память"_s);
    EXPECT_FALSE(LongProcess().IsVisible());
    EXPECT_EQ(vcl::currentCursor(), Qt::ArrowCursor);
}

// A goods table without an order cannot be scoped: the read fails, and the selection, the cursor and the
// progress window are as they were.
TEST_F(DeclarationBrokerTest, AFailedReadLeavesTheWorkAreaCursorAndProgressAsBefore) {
    const int16_t header = openFixture("BROKER_H.txt", dir.file("BROKER_H.DBF"));
    const int16_t goods = openFixture("BROKER_G.txt", dir.file("BROKER_G.DBF"));
    // A third table is selected, so a selection left on the header or goods table cannot pass for
    // a restored one.
    const int16_t other = openFixture("BROKER_H.txt", dir.file("OTHER.DBF"));
    sx_Select(other);
    EXPECT_THROW(TDclMainInternal::CreateFromBrokerRecord({header, goods, 0, 0, 0, 0, 0}, 0, 1), rtl::Exception);
    EXPECT_EQ(sx_WorkArea({}), other);
    EXPECT_FALSE(LongProcess().IsVisible());
    EXPECT_EQ(vcl::currentCursor(), Qt::ArrowCursor);
    // Here the goods area itself is missing, and the read must fail just as cleanly.
    EXPECT_THROW(TDclMainInternal::CreateFromBrokerRecord({header, 0, 0, 0, 0, 0, 0}, 0, 1), rtl::Exception);
    EXPECT_EQ(sx_WorkArea({}), other);
}

TEST_F(DeclarationBrokerTest, ArchivedCopyDiffersByBox53AndTheGoodsDocuments) {
    makeArchive(dir.path());
    // The folder path is a global. It is saved when this object is made, so the object must stand
    // before the assignment, and it is put back however the test ends.
    const struct RestoreArchiveFolder {
        QString saved = ArchiveFolderPath;
        ~RestoreArchiveFolder() { ArchiveFolderPath = saved; }
    } restoreArchiveFolder;
    ArchiveFolderPath = WorkDir;
    struct Goods {
        QString blank, line, date;
    };
    struct Case {
        const char* why;
        int number;
        QString dkd, doc;
        std::vector<Goods> goods;
        bool differs;
    };
    // These two match what the archive holds for items 1 and 2 of declaration 12.
    const Goods same1{u"B-1"_s, u"Д1"_s, u"15.01.2020"_s};
    const Goods same2{u"B-2"_s, u"Д2"_s, u"16.01.2020"_s};
    // One agreement is enough for "no difference". Box 53 needs both its numbers: DKD-2 with DOC-1
    // does not agree, so the goods decide. An item agrees by its blank, or by document number and
    // date together: Д1 of 17.01.2020 fails against 15.01.2020. Goods are compared by item number,
    // so same1 placed third finds nothing although item 1 of the archive matches it.
    const Case cases[] = {
        {"no archive record", 77, u"DKD-1"_s, u"DOC-1"_s, {same1}, true},
        {"box 53 agrees, case aside", 12, u"dkd-1"_s, u" DOC-1"_s, {{u"X"_s, u"Y"_s, {}}}, false},
        {"item 1's blank agrees", 12, u"DKD-2"_s, u"DOC-1"_s, {{u"B-1"_s, u"Y"_s, {}}}, false},
        {"blank differs, document agrees", 12, u"DKD-2"_s, {}, {{u"X"_s, u"Д1"_s, u"15.01.2020"_s}}, false},
        {"document date differs, item 2's blank agrees", 12, u"DKD-2"_s, {},
         {{u"X"_s, u"Д1"_s, u"17.01.2020"_s}, same2}, false},
        {"both items differ", 12, u"DKD-2"_s, {}, {{u"X"_s, u"Y"_s, {}}, {u"Z"_s, u"Y2"_s, u"16.01.2020"_s}}, true},
        {"item 3 has no record", 12, u"DKD-2"_s, {}, {{u"X"_s, u"Y"_s, {}}, {u"Z"_s, u"Y2"_s, {}}, same1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TDclMainInternal doc;
        {
            // The inner block ends the loading state, so the document is idle again before the
            // check runs.
            const TDocStateScope loading(doc, dsLoading, dsIdle);
            doc.KeyValue()->SetText(QString::number(c.number));
            doc.tzGR53->DKDNumber->SetText(c.dkd);
            doc.tzGR53->DocNumber->SetText(c.doc);
            for (size_t i = 0; i < c.goods.size(); ++i) {
                // An item is made current before it is fetched and filled, as a new document is
                // given its further items by nothing else here.
                doc.SetCurrentItem(int(i) + 1);
                TAdditionList* goods = item(doc, int(i) + 1);
                goods->BlankNumber()->SetText(c.goods[i].blank);
                goods->Docs44()->Line1->Number->SetText(c.goods[i].line);
                goods->Docs44()->Line1->DateFrom->SetText(c.goods[i].date);
            }
            // Starting from item 1 lets the last check of the loop show that the comparison leaves
            // the current item alone.
            doc.SetCurrentItem(1);
        }
        EXPECT_EQ(doc.CheckArchiveCopy(), c.differs);
        // The result is also kept in the document as a stamp, which must agree with the returned
        // value.
        EXPECT_EQ(doc.DiffersFromArchive(), c.differs);
        EXPECT_EQ(doc.CurrentItemIndex(), 1);
    }
    // An archive folder without the tables: the user gives up on opening them twice, and no new stamp.
    QDir(dir.folder()).mkdir(u"EMPTY"_s);
    ArchiveFolderPath = StoredFolder(dir.folder() + u"/EMPTY"_s);
    TDclMainInternal doc;
    doc.KeyValue()->SetText(u"12"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrCancel);
    user.answer(rtl::mrCancel);
    // A missing archive record counts as a difference, but tables that could not be opened do not:
    // the result stays false.
    EXPECT_FALSE(doc.CheckArchiveCopy());
    EXPECT_EQ(user.questions().size(), 2u);
}

}  // namespace
