// The linked queries over real tables: filtered mode and sort orders, finding queries, the key filter as
// the master's condition and a bad one, the detail's local index, captions by the title view mode, the
// key of the master's record, and the grids' views saved and restored.
#include "ViewerSupport.h"

#include "framework/dbmanager/UKeyFilter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/document/Udocfld.h"
#include "framework/gridviews/dxDBGrid.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a base with the tables DECL, GOODS and ROWS and works on its linked queries directly,
// without the viewer window. Open() takes extra profile keys for the queries and then whole
// sections, while queryesKeys and rootKeys have to be set before it is called. A test then picks a
// master, after it a detail, and reads the effect from the tables: current index, filter, active
// state, captions. The last test builds a set of its own with real grids, since it is about the
// views kept on disk.
class Queryes : public viewertest::ViewerBase {
  protected:
    // DECL's indexes: the first not for sorting, the second for sorting when asked; GOODS' one.
    static QString IndexSections(bool sorting) {
        // Both of DECL's indexes use the same tag, so the tests tell them apart by index name.
        // Only BYNOTE has a sort caption, and UseInSort decides whether it is offered.
        return QStringLiteral(
                   "[indexes.DECL.queryes.root.]\nBYNUM=..\nBYNOTE=..\n"
                   "[BYNUM.indexes.DECL.queryes.root.]\nsTagName=NUM\n"
                   "[BYNOTE.indexes.DECL.queryes.root.]\nsTagName=NUM\nSortCaption=По "
                   "примечанию\nUseInSort=%1\n"
                   "[indexes.GOODS.queryes.root.]\nTAGNUM=..\n[TAGNUM.indexes.GOODS.queryes.root.]\nsTagName="
                   "NUM\n")
            .arg(sorting ? 1 : 0);
    }
};

TEST_F(Queryes, FilteredModeAndSortOrders) {
    for (const bool sorting : {true, false}) {
        SCOPED_TRACE(sorting);
        Open("indexes=..", "indexes=..", "", IndexSections(sorting));
        TLinkedQuery& decl = Query("DECL");
        EXPECT_TRUE(decl.Table.GetFiltered());
        // DECL has two indexes, but only one that asks for sorting counts as a sort order: one
        // when the flag is set, none otherwise.
        EXPECT_EQ(decl.GetSortOrdersCount(), sorting ? 1 : 0);
        queryes->SetMasterQuery(&decl);
        TQorIndex* current = decl.Table.GetCurIndex();
        if (sorting) {
            ASSERT_NE(current, nullptr);
            // Becoming master selects BYNUM, the index that is not offered for sorting; BYNOTE
            // comes only with SetSortOrder. Without any sort order no index is selected at all.
            EXPECT_EQ(current->GetIndexName(), "BYNUM");
            EXPECT_EQ(decl.GetSortOrders(0), "По примечанию");
            // An index past the end gives an empty caption here, and SetSortOrder(5) below leaves
            // BYNOTE as it is, so neither call needs a range check first.
            EXPECT_EQ(decl.GetSortOrders(1), "");
            decl.SetSortOrder(0);
            EXPECT_EQ(decl.Table.GetCurIndex()->GetIndexName(), "BYNOTE");
            decl.SetSortOrder(5);
            EXPECT_EQ(decl.Table.GetCurIndex()->GetIndexName(), "BYNOTE");
        } else {
            EXPECT_EQ(current, nullptr);
        }
    }
}

TEST_F(Queryes, FindingQueries) {
    const struct {
        QString start;
        const char* found;
    } cases[] = {{"", "DECL"}, {"StartQuery=NONE\n", "DECL"}, {"StartQuery=rows\n", "ROWS"}};
    // A missing StartQuery and one that names no query both fall back to the first query. The name
    // is compared without regard to case.
    for (const auto& c : cases) {
        queryesKeys = c.start;
        Open("", "", "");
        EXPECT_EQ(queryes->GetStartQuery()->GetName(), c.found) << c.start.toStdString();
    }
    EXPECT_EQ(queryes->GetAutoQueryes("goods"), queryes->GetQueryes(1));
    // An unknown name gives null, so callers have to test the result before using it.
    EXPECT_EQ(queryes->GetAutoQueryes("none"), nullptr);
    queryes->SetMasterQuery(&Query("GOODS"));
    // Every query but the master can be a detail, and the names keep the order of the profile.
    EXPECT_EQ(queryes->GetDetailQueryNames(), (QStringList{"DECL", "ROWS"}));
    EXPECT_EQ(queryes->CurQorTbls(), &Query("GOODS").Table);
}

// The key filter's condition goes to the master ("0=0" as none); one the table cannot take is told,
// and the queries are open again without it.
TEST_F(Queryes, TheKeyFilterOnTheMaster) {
    Open("", "", "");
    queryes->SetMasterQuery(&Query("DECL"));
    queryes->SetDetailQuery(&Query("GOODS"));
    // With no part of the key filter switched on, the data set gets an empty filter rather than
    // the neutral condition, and all three records are visible.
    EXPECT_EQ(Query("DECL").GetDataSet()->filter(), "");
    EXPECT_EQ(Query("DECL").GetDataSet()->visibleCount(), 3u);
    auto& filter = static_cast<TKeyFilterGtd&>(*queryes->KeyFilter);
    filter.UseDateTo = true;
    filter.DateTo = rtl::encodeDate(2024, 1, 31);
    // Changing the fields of the key filter does not touch the tables; RefreshFilter carries the
    // condition over to the master.
    queryes->RefreshFilter();
    const QString condition = filter.GetKeyFilter("DECL");
    EXPECT_EQ(Query("DECL").GetDataSet()->filter(), condition);
    // DECL has no office code field: the condition does not work.
    filter.UseDateTo = false;
    filter.UseOffice = true;
    filter.OfficeCode = "10000";
    rtl::ScriptedQuestioner user;
    // The answer has to be queued first, because RefreshFilter itself shows the message before it
    // returns.
    user.answer(rtl::mrOk);
    queryes->RefreshFilter();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "не корректное условие поиска");
    // A refused condition must not leave the tables closed: both the master and its detail are
    // active again after the message.
    EXPECT_TRUE(Query("DECL").GetActive());
    EXPECT_TRUE(Query("GOODS").GetActive());
}

TEST_F(Queryes, TheDetailsLocalIndexAndLink) {
    // TAGNUM is an index that GOODS has, NONE is not. An unknown name leaves the detail without a
    // current index but does not keep it from opening.
    for (const char* local : {"TAGNUM", "NONE"}) {
        SCOPED_TRACE(local);
        Open("", QStringLiteral("indexes=..\nlocalindex=%1").arg(local), "", IndexSections(false));
        queryes->SetMasterQuery(&Query("DECL"));
        queryes->SetDetailQuery(&Query("GOODS"));
        TQorIndex* current = Query("GOODS").Table.GetCurIndex();
        if (QString(local) == "TAGNUM") {
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->GetIndexName(), "TAGNUM");
        } else {
            EXPECT_EQ(current, nullptr);
        }
        EXPECT_TRUE(Query("GOODS").GetActive());
        // No link type is given in the profile, so the link counts as one-to-many.
        EXPECT_EQ(queryes->GetMasterDetailLinkType(), dbl1toM);
        // The master as detail clears the detail.
        queryes->SetDetailQuery(nullptr);
        // A null detail is a valid argument: it clears the pointer and also closes the table that
        // was the detail.
        EXPECT_EQ(queryes->DetailQuery, nullptr);
        EXPECT_FALSE(Query("GOODS").GetActive());
    }
}

TEST_F(Queryes, TheKeyFilterButtonAndTheDocumentName) {
    const struct {
        QString root;
        bool hidden;
    } cases[] = {{"", false}, {"showselkeybtn=0\n", true}, {"showselkeybtn=1\n", false}};
    for (const auto& c : cases) {
        rootKeys = c.root;
        queryesKeys = "editordoc=Декларация\n";
        Open("", "", "");
        // The result reads the other way round from its name: true means that the button is to be
        // hidden, which only showselkeybtn=0 asks for.
        EXPECT_EQ(queryes->GetShowSelKeyBtn(), c.hidden) << c.root.toStdString();
        EXPECT_EQ(queryes->GetDocName(), "Декларация");
    }
}

TEST_F(Queryes, CaptionsByTheTitleViewMode) {
    Open("caption=Декларации\nfieldcaptions=..", "", "", "[fieldcaptions.DECL.queryes.root.]\nNUM=Номер\n");
    queryes->SetMasterQuery(&Query("DECL"));
    const vcl::Field& num = Query("DECL").FieldByName("NUM");
    const vcl::Field& summa = Query("DECL").FieldByName("SUMMA");
    // Shows what happens without a caption. Alone, a missing caption is replaced by the name; in
    // the combined mode a query keeps the slash, "GOODS/", while a field gives just "SUMMA".
    const struct {
        TTitleViewMode mode;
        const char *decl, *goods, *num, *summa;
    } cases[] = {{tvmCaption, "Декларации", "GOODS", "Номер", "SUMMA"},
                 {tvmName, "DECL", "GOODS", "NUM", "SUMMA"},
                 {tvmCaptionAndName, "DECL/Декларации", "GOODS/", "NUM/Номер", "SUMMA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decl);
        queryes->SetTitleViewMode(c.mode);
        EXPECT_EQ(Query("DECL").GetCaption(), c.decl);
        EXPECT_EQ(Query("GOODS").GetCaption(), c.goods);
        EXPECT_EQ(Query("DECL").GetFieldCaption(num), c.num);
        EXPECT_EQ(Query("DECL").GetFieldCaption(summa), c.summa);
        // The fields' display labels, which grids show as headings, are filled by this call with
        // the captions of the mode now set.
        Query("DECL").loadfieldcaptions();
        EXPECT_EQ(num.displayLabel(), c.num);
    }
}

// The key fields of the master's record, each a property of the type its field's kind gives.
TEST_F(Queryes, TheKeyOfTheMastersRecord) {
    Open("", "", "");
    // Without a master there is no record to take a key from, and the result is null; a master
    // that has been closed gives the same at the end.
    EXPECT_EQ(queryes->GetKey(), nullptr);
    queryes->SetMasterQuery(&Query("DECL"));
    Query("DECL").First();
    const std::unique_ptr<qor::TDocFld> key = queryes->GetKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetFldPrp("NUM")->VarType(), typString);
    EXPECT_EQ(key->GetString("NUM", ""), "A1");
    EXPECT_EQ(key->GetFldPrp("SUMMA")->VarType(), typFloat);
    EXPECT_DOUBLE_EQ(key->GetFloat("SUMMA", 0), 12.5);
    EXPECT_EQ(key->GetFldPrp("G072")->VarType(), typDateTime);
    // 31 January 2024 as the class library counts days.
    EXPECT_DOUBLE_EQ(key->GetFldPrp("G072")->RAsFloat(), 45322);
    EXPECT_EQ(key->GetString("NOTE", ""), "Первая");
    ASSERT_TRUE(Query("DECL").Locate("NUM", "B2", 0));
    // The key is a new object on each call, taken from the record current at that moment, so one
    // fetched earlier does not follow the master.
    EXPECT_EQ(queryes->GetKey()->GetString("NUM", ""), "B2");
    Query("DECL").SetActive(false);
    EXPECT_EQ(queryes->GetKey(), nullptr);
}

// The grids' views go into "Master<name>.ini" and "Detail<name>.ini" when the query changes and when
// the set goes; "def" holds the views restored in their place.
TEST_F(Queryes, TheGridsViewsSavedAndRestored) {
    Open("", "", "");
    TdxDBGrid masterGrid, detailGrid;
    vcl::DataSource masterSource, detailSource;
    masterGrid.SetDataSource(&masterSource);
    detailGrid.SetDataSource(&detailSource);
    const QString views = Folder() + "views";
    QDir().mkpath(views);
    auto set = TLinkedQueryes::InstanceLQ(*manager, &masterGrid, &detailGrid, views);
    set->SetMasterQuery(set->GetAutoQueryes("DECL"));
    // Choosing a master gives its grid one column for each field of the data set.
    EXPECT_EQ(masterGrid.ColumnCount(), set->GetAutoQueryes("DECL")->GetDataSet()->fieldCount());
    set->SetDetailQuery(set->GetAutoQueryes("GOODS"));
    EXPECT_GT(detailGrid.ColumnCount(), 0);
    // An unusual width serves as a marker: if it is there after the query has been changed and
    // changed back, the view came through the file.
    masterGrid.ColumnByFieldName("NOTE")->SetWidth(222);
    set->SetDetailQuery(set->GetAutoQueryes("ROWS"));
    EXPECT_TRUE(QFileInfo::exists(views + "/DetailGOODS.ini"));
    set->SetMasterQuery(set->GetAutoQueryes("ROWS"));
    EXPECT_TRUE(QFileInfo::exists(views + "/MasterDECL.ini"));
    set->SetMasterQuery(set->GetAutoQueryes("DECL"));
    EXPECT_EQ(masterGrid.ColumnByFieldName("NOTE")->Width(), 222);

    // Without "def" nothing changes; with it its views replace the saved ones.
    set->RestoreViewGridDef();
    EXPECT_EQ(masterGrid.ColumnByFieldName("NOTE")->Width(), 222);
    QDir().mkpath(views + "/def");
    // MasterDECL.ini was written with the width 222 when DECL stopped being master, so this copy
    // becomes the default view with 222.
    QFile::copy(views + "/MasterDECL.ini", views + "/def/MasterDECL.def");
    masterGrid.ColumnByFieldName("NOTE")->SetWidth(111);
    // Leaving DECL saves the width 111 over the old view and coming back loads it, so the 222 that
    // follows can come only from "def".
    set->SetMasterQuery(set->GetAutoQueryes("ROWS"));
    set->SetMasterQuery(set->GetAutoQueryes("DECL"));
    EXPECT_EQ(masterGrid.ColumnByFieldName("NOTE")->Width(), 111);
    set->RestoreViewGridDef();
    EXPECT_EQ(masterGrid.ColumnByFieldName("NOTE")->Width(), 222);
    // This view was saved when ROWS was left. "def" has none for ROWS, so restoring removes the
    // saved one and does not keep it.
    EXPECT_FALSE(QFileInfo::exists(views + "/MasterROWS.ini"));
    masterGrid.ColumnByFieldName("NOTE")->SetWidth(333);
    set.reset();
    // Destroying the set saves the master's view, width 333, and takes the columns off the grid,
    // which itself lives on.
    EXPECT_EQ(masterGrid.ColumnCount(), 0);
    TdxDBGrid again;
    vcl::DataSource source;
    again.SetDataSource(&source);
    // A set can be made with no detail grid. The grid is new, so the 333 below can only have been
    // read from the file that the first set wrote when it was destroyed.
    auto second = TLinkedQueryes::InstanceLQ(*manager, &again, nullptr, views);
    second->SetMasterQuery(second->GetAutoQueryes("DECL"));
    EXPECT_EQ(again.ColumnByFieldName("NOTE")->Width(), 333);
}

}  // namespace
