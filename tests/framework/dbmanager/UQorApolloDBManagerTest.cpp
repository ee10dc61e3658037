/*
 * Runs the Apollo tables, their manager, the link-expression helpers and the two search tools
 * against small DBF files that a new Base supplies to each test. Apart from the first test, they
 * open a manager on a profile text through Linked, take DECL or GOODS from its table collection,
 * drive it by TQorApolloTable calls and compare what the underlying dataset then shows. Expected
 * values rest on shared records: DECL holds B2, A1, C3 in file order but A1, B2, C3 by its NUM
 * tag, and GOODS has two rows for A1 and one for B2. The moment of SetActive matters throughout,
 * because conditions, links and the current index are stored on a closed table and take effect at
 * once on an open one.
 */
#include "framework/dbmanager/UQorApolloDBManager.h"

#include "BaseSupport.h"
#include "framework/dbmanager/LinkExpression.h"
#include "framework/gridviews/dxDBGrid.h"
#include "platform/vcl/DataSource.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/SxExpr.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using dbtest::Base;
using dbtest::TTestDBManager;
using dbtest::values;

namespace {

// The cast is unchecked: t must be non-null and really point to a TQorApolloTable.
TQorApolloTable& apollo(TQorTable* t) {
    return *static_cast<TQorApolloTable*>(t);
}

// The fixture's two tables, GOODS linked to DECL, opened with the direct manager, or with the recording one
// (recorded()) where a test looks at the calls the tables make.
struct Linked {
    // Direct takes its manager from Base::opened, Recording from Base::prepared. The choice
    // decides which of recorded() and direct() may be called.
    enum Kind { Direct, Recording };
    explicit Linked(Base& base, const char* profile = dbtest::kTwoQueries, Kind kind = Direct)
        : manager(kind == Direct ? std::unique_ptr<TQorApolloDBManager>(base.opened(profile))
                                 : std::unique_ptr<TQorApolloDBManager>(base.prepared(profile))),
          tables(manager->GetQorTables()) {}
    TQorApolloTable& decl() { return apollo(tables->GetAutoTables(QStringLiteral("DECL"))); }
    TQorApolloTable& goods() { return apollo(tables->GetAutoTables(QStringLiteral("GOODS"))); }
    // Needs Kind Recording. The cast is to a reference, so a manager of another type throws
    // std::bad_cast instead of giving null.
    TTestDBManager& recorded() { return dynamic_cast<TTestDBManager&>(*manager); }
    TQorApolloDBManDirect& direct() { return dynamic_cast<TQorApolloDBManDirect&>(*manager); }
    // Must stay declared before tables: the constructor builds tables from the manager, and
    // members are destroyed in reverse order, so the tables go while their manager still exists.
    std::unique_ptr<TQorApolloDBManager> manager;
    std::unique_ptr<TQorTables> tables;
};

// Builds a variant of the two-query profile by replacing whole lines, so the keys passed in must
// end with their own line break. An empty string removes the line, and several keys may take the
// place of one, as in "TableType=2\nInIdxs=0\n". If the searched text were no longer in
// kTwoQueries, the replacement would silently do nothing.
QString profileWith(const char* queryesKeys, const char* declKeys) {
    return QString::fromUtf8(dbtest::kTwoQueries)
        .replace(QStringLiteral("TableType=2\n"), QString::fromUtf8(queryesKeys))
        .replace(QStringLiteral("caption=Декларации\n"), QString::fromUtf8(declKeys));
}

}  // namespace

TEST(TQorApolloTable, TakesItsSettingsFromTheManagerAndTheDefinition) {
    Base base;
    // Names the work folder as the external place of GOODS. It has an effect on the query marked
    // external=1 below, while DECL keeps coming from the data folder.
    base.writeBaseProfile(
        QStringLiteral("[externalDB]\nGOODS=%1\n").arg(QString::fromStdString(base.work())));
    const QString profile = profileWith("TableType=2\n", "oemtranslate=0\n")
                                .replace(QStringLiteral("[GOODS.queryes.root.]\n"),
                                         QStringLiteral("[GOODS.queryes.root.]\nexternal=1\n"));
    base.writeDocProfile(profile);
    TTestDBManager m(base.edd());
    // Set before PrepareDB and GetQorTables, so that the dataset checked below is created with it.
    m.ReadOnly = true;
    m.PrepareDB();
    auto tables = m.GetQorTables();
    ASSERT_EQ(tables->Count(), 1);  // GOODS is not in the external folder
    vcl::TableDataset& decl = *tables->GetTables(0)->GetDataSet();
    EXPECT_TRUE(decl.readOnly());
    EXPECT_FALSE(decl.translate());
    EXPECT_EQ(decl.tableType(), vcl::TableType::Cdx);
    EXPECT_EQ(decl.databaseName(), QString::fromStdString(base.data()));
    // Stored in lower case, found through the path resolver.
    EXPECT_EQ(decl.tableName(), QStringLiteral("decl.dbf"));
    EXPECT_TRUE(tables->GetTables(0)->GetPresent());
    tables->GetTables(0)->SetActive(true);
    ASSERT_TRUE(decl.active());
    // Without translation the DOS letters come through as Windows ones.
    EXPECT_NE(decl.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("Вторая"));

    // Once the file is in the external folder, preparing again must pick it up: the count goes
    // from 1 to 2 and GOODS reports the work folder as its database.
    QFile::copy(QString::fromStdString(Base::file(base.data(), "GOODS.DBF")),
                QString::fromStdString(Base::file(base.work(), "GOODS.DBF")));
    m.PrepareDB();
    // decl was taken from the first collection, so the checks from here on go through tables
    // again.
    tables = m.GetQorTables();
    ASSERT_EQ(tables->Count(), 2);
    EXPECT_EQ(tables->GetTables(1)->GetDataSet()->databaseName(), QString::fromStdString(base.work()));
}

TEST(TQorApolloTable, TranslationAndTableTypeAsTheProfileSays) {
    // A missing key and the unknown number 5 both fall back to Ntx, while 0 and 2 select None and
    // Cdx.
    struct Case {
        const char* tableType;
        vcl::TableType type;
    } cases[] = {{"TableType=0\n", vcl::TableType::None},
                 {"TableType=2\n", vcl::TableType::Cdx},
                 {"", vcl::TableType::Ntx},
                 {"TableType=5\n", vcl::TableType::Ntx}};
    // A new Base for each case keeps files and profiles of one table type from reaching the next.
    for (const Case& c : cases) {
        Base base;
        Linked l(base, profileWith(c.tableType, "").toUtf8().constData());
        EXPECT_EQ(l.decl().Table->tableType(), c.type) << c.tableType;
        EXPECT_TRUE(l.decl().Table->translate());
        l.decl().SetActive(true);
        ASSERT_TRUE(l.decl().GetActive());
        QStringList notes = values(*l.decl().Table, "NOTE");
        // Sorted because the table type may change the order in which records come, and this check
        // is about translated text. The empty note belongs to C3.
        notes.sort();
        EXPECT_EQ(notes, (QStringList{"", "Вторая", "Первая"})) << c.tableType;
    }
}

TEST(TQorApolloTable, OpensOnItsCurrentIndexOrOnItsFirstOrder) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    decl.SetActive(true);
    // Order 1 is the NUM tag. It shows in the first record, which is A1 here but B2 in file order.
    EXPECT_EQ(decl.Table->activeOrder(), 1);
    EXPECT_EQ(decl.Table->fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("A1"));
    decl.SetActive(false);

    // An index file of its own, opened from the work folder, made current before the table opens.
    TQorApolloTable& goods = l.goods();
    TQorIndex* byName = goods.IndexList->GetQorIndex(QStringLiteral("BYNAME"));
    goods.SetCurIndex(byName);
    goods.SetActive(true);
    // Order belongs to the index-file class, hence the unchecked cast. It is read after the
    // opening, which gives the file its number: 2, behind TAGNUM with 1.
    auto* out = static_cast<TQorApolloIndexOut*>(byName);
    EXPECT_EQ(out->Order, 2);
    EXPECT_EQ(goods.Table->activeOrder(), 2);
    // Alphabetical names show that the index really orders the records and is not merely reported
    // as active.
    EXPECT_EQ(values(*goods.Table, "NAME"), (QStringList{"Анкеры", "Болты", "Винты"}));
    // Changing the current index on an open table takes it at once.
    goods.SetCurIndex(goods.IndexList->GetQorIndex(QStringLiteral("TAGNUM")));
    EXPECT_EQ(goods.Table->activeOrder(), 1);
}

TEST(TQorApolloTable, AnIndexFileThatCannotBeOpenedIsNeverMadeActive) {
    Base base;
    Linked l(base);
    // Removed after the manager has been opened but before the table is, so the failure falls in
    // SetActive. The table must still open, with the index left at Order 0 and the dataset at
    // active order 0.
    QFile::remove(QString::fromStdString(Base::file(base.work(), "GOODSNAM.NTX")));
    TQorApolloTable& goods = l.goods();
    TQorIndex* byName = goods.IndexList->GetQorIndex(QStringLiteral("BYNAME"));
    goods.SetCurIndex(byName);
    goods.SetActive(true);
    EXPECT_EQ(static_cast<TQorApolloIndexOut*>(byName)->Order, 0);
    EXPECT_EQ(goods.Table->activeOrder(), 0);
}

TEST(TQorApolloTable, WithoutTheStructuralIndexTheTableFallsBackToTheFileOrder) {
    Base base;
    // InIdxs=0 keeps the table from opening its structural index. The tag lookup then gives 0, no
    // order is active, and the first record is B2, the first one in the file.
    Linked l(base, profileWith("TableType=2\nInIdxs=0\n", "").toUtf8().constData());
    TQorApolloTable& decl = l.decl();
    decl.SetActive(true);
    EXPECT_EQ(decl.Table->tagOrder(QStringLiteral("NUM")), 0);
    EXPECT_EQ(decl.Table->activeOrder(), 0);
    EXPECT_EQ(decl.Table->fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("B2"));
}

TEST(TQorApolloTable, OpeningAChangedTableThatIsNotPermanentPreparesItAndClosingNotesTheTime) {
    Base base;
    Linked l(base, profileWith("TableType=2\n", "permanent=0\n").toUtf8().constData(), Linked::Recording);
    // Empties the log, so that the lists below hold just the calls made from here on.
    l.recorded().takeLog();
    l.recorded().ExternalAccess = true;
    l.decl().SetActive(true);
    // The order of the calls is part of the check: the table first asks about external access,
    // then has itself prepared, and notes the access time last.
    EXPECT_EQ(l.recorded().takeLog(), (QStringList{"external DECL", "prepare DECL", "access DECL"}));
    l.decl().SetActive(false);
    EXPECT_EQ(l.recorded().takeLog(), QStringList{"access DECL"});
    // A permanent table is not prepared however it changed.
    l.goods().SetActive(true);
    EXPECT_EQ(l.recorded().takeLog(), QStringList{"external GOODS"});
}

TEST(TQorApolloTable, APendingConditionAppliesAtOpenAndARefusedOneIsDropped) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    // The table is closed, so the condition is kept in PendingQuery. Opening applies it and
    // empties PendingQuery; of the three records only A1, with SUMMA 12.50, passes.
    decl.Query(QStringLiteral("SUMMA > 10"));
    EXPECT_EQ(decl.PendingQuery, QStringLiteral("SUMMA > 10"));
    decl.SetActive(true);
    EXPECT_EQ(decl.PendingQuery, QString());
    EXPECT_EQ(values(*decl.Table, "NUM"), QStringList{"A1"});
    decl.SetActive(false);
    // The condition went with the closing.
    decl.Query(QStringLiteral("SUMMA >"));
    decl.SetActive(true);
    EXPECT_EQ(decl.PendingQuery, QString());
    EXPECT_EQ(decl.Table->filter(), QString());
    EXPECT_EQ(values(*decl.Table, "NUM").size(), 3);
    // On an open table a refused condition reaches the caller and the one in force stays.
    decl.Query(QStringLiteral("NUM = 'B2'"));
    // The refused text must not replace or clear the filter: the table still shows B2 alone. The
    // empty condition after it is the way to remove a filter.
    EXPECT_THROW(decl.Query(QStringLiteral("NUM =")), xbase::EngineError);
    EXPECT_EQ(values(*decl.Table, "NUM"), QStringList{"B2"});
    decl.Query(QString());
    EXPECT_EQ(values(*decl.Table, "NUM").size(), 3);
}

TEST(TQorApolloTable, ADetailFollowsItsMaster) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    TQorApolloTable& goods = l.goods();
    // Table names are matched without regard to case, here and in unlink below.
    l.tables->link(QStringLiteral("decl"), QStringLiteral("GOODS"));
    EXPECT_EQ(goods.Master, &decl);
    // The master is closed: the detail is to show nothing once it opens.
    EXPECT_EQ(goods.PendingQuery, QStringLiteral("0=1"));
    goods.SetActive(true);
    EXPECT_EQ(goods.Table->filter(), QStringLiteral("0=1"));
    EXPECT_TRUE(goods.Table->isEmpty());

    // Opening the master replaces the detail's 0=1 with a real condition. The value is padded to
    // the field width, so A1 is followed by eight spaces to make ten characters.
    decl.SetActive(true);  // on A1 in its tag order
    EXPECT_EQ(goods.Table->filter(), QStringLiteral("NUM=\"A1        \""));
    EXPECT_EQ(values(*goods.Table, "NAME"), (QStringList{"Болты", "Анкеры"}));
    // Moving the master is enough to refilter the open detail; the test makes no call on goods.
    decl.Next();
    EXPECT_EQ(values(*goods.Table, "NAME"), QStringList{"Винты"});
    decl.Next();  // C3 has no goods
    EXPECT_TRUE(goods.Table->isEmpty());

    // A master with no records.
    decl.Query(QStringLiteral("NUM = 'none'"));
    EXPECT_EQ(goods.Table->filter(), QStringLiteral("0=1"));

    // Unlinking must also take the condition off, otherwise the detail would stay empty under 0=1.
    l.tables->unlink(QStringLiteral("goods"));
    EXPECT_EQ(goods.Master, nullptr);
    EXPECT_EQ(values(*goods.Table, "NAME").size(), 3);
}

TEST(TQorApolloTable, ADetailOpenedAfterItsMasterIsLinkedAtOnce) {
    Base base;
    Linked l(base);
    l.decl().SetActive(true);
    // The master stands on B2 before the link is made and does not move again, so no later move
    // can filter the detail. Link and opening have to do it themselves.
    l.decl().Next();  // B2
    l.tables->link(QStringLiteral("DECL"), QStringLiteral("GOODS"));
    l.goods().SetActive(true);
    EXPECT_EQ(values(*l.goods().Table, "NAME"), QStringList{"Винты"});
}

TEST(TQorApolloTable, TheLinkWritesEachMasterValueAsItsFieldHoldsIt) {
    // The cases cover a table prefix, which is dropped; NUM beside NUM2 in both orders, where the
    // shorter name must not eat into the longer; a date, written as quoted yyyymmdd; a number,
    // written unquoted with its decimals as 12.50; and :NUM inside a quoted literal, which stays
    // as it is.
    struct Case {
        const char* link;
        const char* expected;
    } cases[] = {
        {"DECL.NUM=:NUM", "NUM=\"A1        \""},
        {"NUM=:NUM .and. NUM2=:NUM2", "NUM=\"A1        \" .and. NUM2=\"Y         \""},
        {"NUM2=:NUM2 .and. NUM=:NUM", "NUM2=\"Y         \" .and. NUM=\"A1        \""},
        {"G072=:G072", "G072=\"20240131\""},
        {"dtos(G072)=:G072 .and. SUMMA>:SUMMA", "dtos(G072)=\"20240131\" .and. SUMMA>12.50"},
        {"NOTE=':NUM' .or. NUM=:NUM", "NOTE=':NUM' .or. NUM=\"A1        \""},
    };
    for (const Case& c : cases) {
        Base base;
        Linked l(base, QString::fromUtf8(dbtest::kTwoQueries)
                           .replace(QStringLiteral("GOODS=DECL.NUM=:NUM"),
                                    QStringLiteral("GOODS=") + QString::fromUtf8(c.link))
                           .toUtf8()
                           .constData());
        l.decl().SetActive(true);
        // The master is set directly and goods stays closed. Only the text built from the master's
        // current record is compared, so the link need not be a condition the engine would accept.
        l.goods().SetMasterTable(&l.decl());
        EXPECT_EQ(l.goods().BuildLinkExpression(), QString::fromUtf8(c.expected)) << c.link;
    }
}

TEST(TQorApolloTable, ABlankMasterGivesBlankTextsAndZero) {
    Base base;
    Linked l(base, QString::fromUtf8(dbtest::kTwoQueries)
                       .replace(QStringLiteral("GOODS=DECL.NUM=:NUM"),
                                QStringLiteral("GOODS=SUMMA=:SUMMA .and. G072=:G072 .and. NOTE=:NOTE"))
                       .toUtf8()
                       .constData());
    l.decl().SetActive(true);
    // The last record in tag order.
    l.decl().Last();  // C3: no date, no sum, no note
    l.goods().SetMasterTable(&l.decl());
    // Blank values must still give a complete expression. The number becomes 0, the date eight
    // spaces in place of its eight digits, and the text spaces to its full width; leaving one out
    // would break the syntax.
    EXPECT_EQ(l.goods().BuildLinkExpression(),
              QStringLiteral("SUMMA=0 .and. G072=\"        \" .and. NOTE=\"                    \""));
}

TEST(LinkExpression, AValueCannotEndItsLiteral) {
    Base base;
    Linked l(base);
    vcl::TableDataset& decl = *l.decl().Table;
    l.decl().SetActive(true);
    decl.edit();
    // The value contains both kinds of quote, so neither can enclose it and the literal has to use
    // square brackets. Its five characters are padded with five spaces to the field width of ten.
    decl.fieldByName(QStringLiteral("NUM")).setAsString(QStringLiteral("\"+X+'"));
    decl.post();
    const QString text = linkValueText(decl.fieldByName(QStringLiteral("NUM")));
    EXPECT_EQ(text, QStringLiteral("[\"+X+'     ]"));
    // Each parameter once, by its whole name, and never inside the value written for another.
    EXPECT_EQ(substituteLinkParameters(QStringLiteral("A=:NUM and B=:NUM2 and C=:N"),
                                       [](const QString& name) { return u'<' + name + u'>'; }),
              QStringLiteral("A=<NUM> and B=<NUM2> and C=<N>"));
    // The replacement text looks like the parameter itself. The result must keep it as written:
    // inserted text is not scanned again, which would otherwise never end here.
    EXPECT_EQ(
        substituteLinkParameters(QStringLiteral("A=:P"), [](const QString&) { return QStringLiteral(":P"); }),
        QStringLiteral("A=:P"));
}

TEST(TQorApolloTable, KeyConditionsFromFieldNamesAndValues) {
    // Names are separated by semicolons and paired with the values by position; a single name
    // takes a plain value instead of a list. Text is padded to the field width and compared with
    // ==, and dates go through dtos, whether given as a QDate or as the day number 45322, which is
    // 2024-01-31. PRICE drops out together with its value, so SUMMA still gets the second value,
    // 7; if no name is left the result is empty, without even the deleted() part. Text given for
    // the numeric SUMMA stays one quoted literal, so its .or. cannot act as an operator.
    struct Case {
        const char* fields;
        QVariant values;
        const char* expected;
    } cases[] = {
        {"NUM", QStringLiteral("A1"), "NUM== padr(\"A1\",10,\" \") and (not deleted())"},
        {"NUM;G072", QVariantList{QStringLiteral("A1"), QDate(2024, 1, 31)},
         "NUM== padr(\"A1\",10,\" \") and dtos(G072)=\"20240131\" and (not deleted())"},
        {"G072", 45322.0, "dtos(G072)=\"20240131\" and (not deleted())"},
        {"SUMMA", 12.5, "SUMMA=12.5 and (not deleted())"},
        {"PRICE;SUMMA", QVariantList{1, 7}, "SUMMA=7 and (not deleted())"},
        {"PRICE;COST", QVariantList{1, 7}, ""},
        {"NUM", QStringLiteral("x\"y'z"), "NUM== padr([x\"y'z],10,\" \") and (not deleted())"},
        {"SUMMA", QStringLiteral("1 .or. .T."), "SUMMA=\"1 .or. .T.\" and (not deleted())"},
    };
    Base base;
    Linked l(base);
    l.decl().SetActive(true);
    for (const Case& c : cases)
        EXPECT_EQ(l.decl().GetNativeExpr(QString::fromUtf8(c.fields), c.values),
                  QString::fromUtf8(c.expected))
            << c.fields;
}

TEST(TQorApolloTable, MultiDeleteDeletesExactlyTheMatchingRecords) {
    Base base;
    Linked l(base);
    TQorApolloTable& goods = l.goods();
    goods.MultiDelete(QStringLiteral("NUM"), QStringLiteral("A1"));  // closed: nothing
    goods.SetActive(true);
    // Both A1 rows match the text and the date, which leaves the B2 row. The condition used to
    // find them must not remain as a filter.
    goods.MultiDelete(QStringLiteral("NUM;G072"), QVariantList{QStringLiteral("A1"), QDate(2024, 1, 31)});
    EXPECT_EQ(goods.Table->filter(), QString());
    EXPECT_EQ(values(*goods.Table, "NAME"), QStringList{"Винты"});
    // Deleting marks records without removing them from the file, so the physical count is still 3
    // while two are hidden.
    EXPECT_EQ(goods.Table->recordCount(), 3u);
    // PRICE yields nothing to match on here. That must mean no deletion, not a condition so empty
    // that it takes every record.
    goods.MultiDelete(QStringLiteral("PRICE"), 1);
    EXPECT_EQ(values(*goods.Table, "NAME"), QStringList{"Винты"});
}

TEST(TQorApolloTable, CountsGoThroughTheManagersSlowCountChoice) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    decl.SetActive(true);
    decl.Query(QStringLiteral("NUM <> 'C3'"));
    EXPECT_EQ(decl.Count(), 2);
    EXPECT_EQ(decl.QCount(), 2);
    // The filter leaves A1 and B2, and the scope on the NUM order narrows this to A1, so both
    // counts go from 2 to 1.
    ASSERT_TRUE(decl.Table->setScope(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_EQ(decl.Count(), 1);
    EXPECT_EQ(decl.QCount(), 1);
    // The flag takes effect at the next call. Without the slow count, Count overlooks the scope
    // and gives 2 for the filtered records, while QCount keeps to 1.
    l.direct().SlowCount = false;
    EXPECT_EQ(decl.Count(), 2);
    EXPECT_EQ(decl.QCount(), 1);
}

TEST(TQorApolloTable, GoDeleteAndRefreshActOnTheOpenTable) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    decl.Go(2);  // closed: nothing
    decl.SetActive(true);
    // Go takes a physical record number, not a position in the active order. The same numbering
    // shows at the end, where B2 is recNo 1 although A1 comes first by the tag.
    decl.Go(3);
    EXPECT_EQ(decl.Table->fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("C3"));
    // Called with true while the table stands on C3, it leaves that record out of the list
    // afterwards.
    decl.RefreshViewer(true);
    EXPECT_EQ(values(*decl.Table, "NUM"), (QStringList{"A1", "B2"}));
    // Controls switched off during the refresh must be on again, or the attached views would stop
    // following the table.
    EXPECT_FALSE(decl.Table->controlsDisabled());
    EXPECT_TRUE(decl.Locate(QStringLiteral("NUM"), QStringLiteral("B2"), 0));
    EXPECT_EQ(decl.Table->recNo(), 1u);
}

TEST(TQorApolloDBManager, TheQuickSearchWorksOnTheGridsTableAndLetsItGoWithTheManager) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    decl.SetActive(true);
    vcl::DataSource source;
    source.setDataset(decl.GetDataSet());
    TdxDBGrid grid;
    grid.SetDataSource(&source);
    QLineEdit edit;
    QAction first, next, filter;
    first.setVisible(false);
    filter.setCheckable(true);
    int filterEvents = 0;
    // The controls are handed over by address and are declared after l, so they are destroyed
    // before the manager. Attaching also shows the first action, which was hidden above.
    l.manager->SetLightSearch(nullptr, &edit, &first, &next, &filter, grid.DataSource(),
                              [&] { ++filterEvents; }, {}, {});
    EXPECT_TRUE(l.manager->SearchAttached);
    EXPECT_TRUE(first.isVisible());
    l.manager->SetLSFld(QStringLiteral("NOTE"));
    EXPECT_EQ(l.manager->GetLSFld(), QStringLiteral("NOTE"));
    vcl::TableDataset& ds = *decl.GetDataSet();
    edit.setText(QStringLiteral("перв"));
    // Searches the field chosen by SetLSFld. The lower-case "перв" finds "Первая", so case does
    // not matter.
    first.trigger();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("A1"));
    filter.trigger();  // down
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.visibleCount(), 1u);
    EXPECT_EQ(filterEvents, 1);
    // Takes the filter off and reports it through the callback, hence the second event, but leaves
    // the actions connected: the filter action works again below.
    l.manager->ClearLightSearch();
    EXPECT_EQ(filterEvents, 2);
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(ds.visibleCount(), 3u);
    // In Qt, setChecked does not emit triggered. It only makes sure the action is up, so that the
    // next trigger() switches it on.
    filter.setChecked(false);
    filter.trigger();  // down again: the tables go before the manager, which finds nothing to give back
    EXPECT_TRUE(ds.filtered());
}

TEST(TQorApolloDBManager, TheComplexSearchFormSearchesTheGridsTableInItsPanel) {
    Base base;
    Linked l(base);
    TQorApolloTable& decl = l.decl();
    decl.SetActive(true);
    vcl::DataSource source;
    source.setDataset(decl.GetDataSet());
    TdxDBGrid grid;
    grid.SetDataSource(&source);
    // Becomes the parent of the search form. It is declared after l and so destroyed first, and Qt
    // deletes the form with it while the manager still exists.
    QWidget panel;
    int events = 0;
    l.manager->SetDBSearchForm(&panel, grid.DataSource(), [&] { ++events; });
    ASSERT_TRUE(l.manager->SearchForm);
    // Hiding the form or clearing its columns does not destroy it, so this reference serves until
    // the end of the test.
    TDBSearchForm& form = *l.manager->SearchForm;
    EXPECT_EQ(form.parentWidget(), &panel);
    l.manager->ShowDBSearchForm();
    ASSERT_EQ(form.ColumnCount(), 5);
    EXPECT_EQ(form.Columns(4).FieldName, QStringLiteral("NOTE"));
    vcl::TableDataset& ds = *decl.GetDataSet();
    form.Columns(4).Edit->setText(QStringLiteral("втор"));
    form.FindBtn->click();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("B2"));
    form.Columns(4).Edit->setText(QStringLiteral("нет"));
    // Nothing matches "нет", and a failed search must leave the table on B2, where it was.
    form.NextBtn->click();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("B2"));
    form.Columns(4).Edit->setText(QStringLiteral("пер"));
    // Filtering is already on before the box is clicked. The first click must still bring the
    // table down to the one matching record, and the second must show all three again.
    ds.setFiltered(true);
    form.FilterCh->click();
    EXPECT_EQ(ds.visibleCount(), 1u);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NUM")).asString(), QStringLiteral("A1"));
    form.FilterCh->click();
    EXPECT_EQ(ds.visibleCount(), 3u);
    // Four clicks were made: find, next, and the filter box twice. The unsuccessful search is
    // reported as well.
    EXPECT_EQ(events, 4);
    l.manager->HideDBSearchForm();
    EXPECT_TRUE(form.isHidden());
    // Every column goes.
    l.manager->ClearDBSearchForm();
    EXPECT_EQ(form.ColumnCount(), 0);
}
