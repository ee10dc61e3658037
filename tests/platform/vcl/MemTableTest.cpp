// The in-memory table, and the dataset face seen the same way over it and over a table dataset.
#include "platform/vcl/MemTable.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Dataset.h"
#include "platform/xbase/Sx.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using vcl::DatasetState;

// Writes three records through the face and reads them back: what both kinds must agree on.
QStringList roundTrip(vcl::CustomDataset& ds) {
    ds.open();
    const QList<std::tuple<QString, double, bool>> rows = {
        {"Болты", 2.5, true}, {"Гайки", 4, false}, {"", 0, true}};
    for (const auto& [name, qty, ok] : rows) {
        ds.append();
        EXPECT_EQ(ds.state(), DatasetState::Insert);
        ds.setFieldValue("NAME", name);
        ds.setFieldValue("QTY", qty);
        ds.setFieldValue("OK", ok);
        ds.setFieldValue("DAT", QDate(2026, 3, 7));
        ds.post();
        EXPECT_EQ(ds.state(), DatasetState::Browse);
    }
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(ds.fieldValue("name").toString())
                   .arg(ds.fieldValue("QTY").toDouble())
                   .arg(ds.fieldValue("OK").toBool())
                   .arg(ds.fieldValue("DAT").toDate().toString(u"yyyyMMdd"));
    ds.last();
    ds.prior();
    EXPECT_EQ(ds.fieldValue("NAME").toString(), "Гайки");
    EXPECT_THROW(ds.fieldValue("NOPE"), vcl::DatabaseError);
    EXPECT_TRUE(ds.hasField("qty"));
    return out;
}

const QStringList kRoundTrip = {"Болты|2.5|1|20260307", "Гайки|4|0|20260307", "|0|1|20260307"};

TEST(MemTableTest, TheFaceServesAnInMemoryTable) {
    TMemTable t;
    t.SetStructure({"NAME"});
    t.AddField("QTY", MemFieldType::Float);
    t.AddField("OK", MemFieldType::Boolean);
    t.AddField("DAT", MemFieldType::Date);
    EXPECT_EQ(roundTrip(t), kRoundTrip);
    t.first();
    t.deleteRecord();  // the next record becomes current
    EXPECT_EQ(t.fieldValue("NAME").toString(), "Гайки");
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(MemTableTest, TheFaceServesATableDataset) {
    rtl::FormatSettingsGuard locale;
    rtl::formatSettings().decimalSeparator = u'.';
    QTemporaryDir dir;
    ASSERT_NE(sx_CreateNew(dir.filePath("GOODS.DBF").toStdString(), "", xbase::kDriverCdx, 5), 0);
    sx_CreateField("NAME", "C", 20, 0);
    sx_CreateField("QTY", "N", 8, 2);
    sx_CreateField("DAT", "D", 8, 0);
    sx_CreateField("OK", "L", 1, 0);
    ASSERT_TRUE(sx_CreateExec());
    vcl::TableDataset ds;
    ds.setDatabaseName(dir.path());
    ds.setTableName("GOODS.DBF");
    EXPECT_EQ(roundTrip(ds), kRoundTrip);
    ds.close();
}

TEST(MemTableTest, TypedFieldsTakeTheirValuesAndRefuseOthers) {
    TMemTable t;
    t.SetStructure({"NAME"});
    t.AddField("N", MemFieldType::Integer);
    t.AddField("D", MemFieldType::Date);
    t.Append();
    t.SetFieldText("N", " 12 ");
    t.SetFieldText("D", "07.03.2026");
    EXPECT_EQ(t.fieldValue("N"), QVariant(12));
    EXPECT_EQ(t.FieldText("D"), "07.03.2026");
    t.SetFieldText("N", "12x");  // text that does not convert blanks the field
    EXPECT_TRUE(t.fieldValue("N").isNull());
    EXPECT_EQ(t.FieldText("N"), QString());
    EXPECT_THROW(t.setFieldValue("N", "12x"), vcl::DatabaseError);
    EXPECT_THROW(t.setFieldValue("D", "32.13.2026"), vcl::DatabaseError);
    t.setFieldValue("N", 5);
    EXPECT_EQ(t.FieldText("N"), "5");
    EXPECT_EQ(t.fieldValue("NAME"), QVariant(QString()));
}

TEST(MemTableTest, CancelDropsAnInsertAndRestoresAnEdit) {
    TMemTable t;
    t.SetStructure({"NAME"});
    t.Append();
    t.SetFieldText("NAME", "А");
    t.post();
    t.edit();
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.SetFieldText("NAME", "Б");
    t.cancel();
    EXPECT_EQ(t.FieldText("NAME"), "А");
    t.Append();
    t.SetFieldText("NAME", "В");
    t.cancel();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldText("NAME"), "А");
    // Moving posts a pending insert.
    t.Append();
    t.First();
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(MemTableTest, EventsComeInTheClassLibrarysOrderAndDataSourcesHearChanges) {
    TMemTable t;
    t.SetStructure({"NAME"});
    QStringList log;
    auto& e = t.events();
    const auto note = [&log](const char* what) { return [&log, what](TMemTable&) { log << what; }; };
    e.beforeOpen = note("beforeOpen");
    e.afterOpen = note("afterOpen");
    e.beforeClose = note("beforeClose");
    e.afterClose = note("afterClose");
    e.beforeScroll = note("beforeScroll");
    e.afterScroll = note("afterScroll");
    e.beforeInsert = note("beforeInsert");
    e.onNewRecord = note("onNewRecord");
    e.afterInsert = note("afterInsert");
    e.beforePost = note("beforePost");
    e.afterPost = note("afterPost");
    e.beforeDelete = note("beforeDelete");
    e.afterDelete = note("afterDelete");
    vcl::DataSource source;
    int data = 0, states = 0;
    source.setOnDataChange([&](vcl::DataSource&, vcl::Field*) { ++data; });
    source.setOnStateChange([&](vcl::DataSource&) { ++states; });
    source.setDataset(&t);
    EXPECT_EQ(source.customDataset(), &t);
    EXPECT_EQ(source.dataset(), nullptr);  // no table dataset
    data = states = 0;

    t.append();
    t.post();
    t.deleteRecord();
    t.close();
    t.open();
    EXPECT_EQ(log, QStringList({"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
                                "beforePost", "afterPost", "beforeDelete", "beforeScroll", "afterDelete",
                                "afterScroll", "beforeClose", "afterClose", "beforeOpen", "afterOpen"}));
    EXPECT_EQ(states, 4);  // insert, browse, inactive, browse
    EXPECT_EQ(data, 4);    // append, delete, close, open

    t.disableControls();
    t.Append();
    t.Append();
    EXPECT_EQ(data, 4);
    t.enableControls();
    EXPECT_EQ(data, 5);
}

TEST(MemTableTest, ClosingEmptiesAndAClosedTableRefusesRecords) {
    TMemTable t;
    t.SetStructure({"NAME"});
    t.Append();
    t.Close();
    EXPECT_FALSE(t.Active());
    EXPECT_THROW(t.Append(), vcl::DatabaseError);
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldCount(), 1);
}

}  // namespace
