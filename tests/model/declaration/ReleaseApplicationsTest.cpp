// A cargo declaration built from two conditional release applications stored in real archive tables:
// goods of one code and unit merged (the wine never), whole weights and values, one box 44 reference to
// each application per goods item, the back-side records carried over once, the earliest rates date in
// box 54, regime ИМ 40 with procedure 40 00 00, box 5 and the fill-rules code; the equal back-side
// record search, and no build without chosen applications.
#include "model/declaration/ReleaseApplications.h"

#include "GoodsTestSupport.h"
#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/declaration/GtdRegistr.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/RateDate.h"
#include "model/documents/Valute.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace Qt::Literals::StringLiterals;

// Builds the column list of a test table: the key columns named in first come at the front,
// followed by the remaining names in their given order. A name found in memos becomes a memo
// column, and anything without a rule of its own becomes 40 characters of text.
std::vector<xbase::FieldSpec> releaseSpecs(QStringList names, const QStringList& memos,
                                           const QStringList& first) {
    std::vector<xbase::FieldSpec> specs;
    // A key column may also be among the collected names; taking it out here keeps it from being
    // created twice.
    for (const QString& f : first)
        names.removeAll(f);
    for (const QString& f : first + names) {
        // These fixed types come before the memo test and win over it. The goods number has to be
        // numeric because the index keys apply STRZERO to it.
        if (f == u"FKOD_ARC"_s)
            specs.push_back({f.toStdString(), 'C', 6, 0});
        else if (f == u"FV32"_s || f == u"N_TOV"_s)
            specs.push_back({f.toStdString(), 'N', 3, 0});
        else if (f == u"FV54A"_s || f == u"FV449B"_s)
            specs.push_back({f.toStdString(), 'D', 8, 0});
        else
            specs.push_back({f.toStdString(), memos.contains(f) ? 'M' : 'C', memos.contains(f) ? 10 : 40, 0});
    }
    return specs;
}

// One goods record of an application: its number and the values by the field the model stores them in.
struct ReleaseGoods {
    int number;
    // Everything is kept as text because the records are written with PutFieldText. The order of
    // the members matters, as the tests fill them by position.
    QString code, unit, amount, places, gross, net, invoice, value;
};

// Sets up an archive and a working set of tables in the test's folder, with columns taken from the
// declaration model itself. Tests add applications through the archive module, run the conversion
// and then look at the declaration and its working tables.
class ReleaseApplicationsTest : public goodstest::GoodsTest {
  protected:
    // The order matters: columns are collected from a model, tables created, their index tags
    // built, the module tags added, and only then is the archive opened.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        // The archive path is a global, so its old value is kept for TearDown.
        saved_ = ArchiveFolderPath;
        ArchiveFolderPath = WorkDir;
        // This declaration only supplies field names, for the columns here and for the map of
        // stored names further down; nothing is converted into it.
        TDclMainInternal model;
        QStringList header, headerMemos, goods, goodsMemos;
        goodstest::collectFields(&model, 1, header, headerMemos);
        goodstest::collectItemFields(model.Item(1), goods, goodsMemos);
        // These columns are added only where the model did not already list them, since a table
        // cannot hold two columns of one name.
        for (const char* f : {"FMESTO", "FSTATUS", "FSLKT", "FDATEOP", "FTIMEOP", "FV54A"})
            if (!header.contains(QString::fromLatin1(f)))
                header << QString::fromLatin1(f);
        for (const QString& f : {u"FV449A"_s, u"FV449B"_s})
            if (!goods.contains(f))
                goods << f;
        // The archive table and its working counterpart get the same columns, so a record can have
        // the same fields in both.
        for (const auto& [file, work] : {std::pair{"ARCHIV.DBF", "USEROSN.DBF"}}) {
            xbase::Table::create(dir.file(file), releaseSpecs(header, headerMemos, {u"FKOD_ARC"_s}),
                                 xbase::TableKind::Fox);
            xbase::Table::create(dir.file(work), releaseSpecs(header, headerMemos, {u"FKOD_ARC"_s}),
                                 xbase::TableKind::Fox);
        }
        for (const char* file : {"ARCH_TOV.DBF", "USERTOV.DBF"})
            xbase::Table::create(dir.file(file), releaseSpecs(goods, goodsMemos, {u"FKOD_ARC"_s, u"FV32"_s}),
                                 xbase::TableKind::Fox);
        for (const char* file : {"ARCH_OB.DBF", "USERBACK.DBF"})
            treetest::makeFixtureTable("archob.txt", dir.file(file), "boxes/w63");
        // The tests put no records into these tables, so the key columns are enough. N_TOV is text
        // here, which lets the key below join it to FKOD_ARC without STRZERO.
        for (const char* file :
             {"ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
            xbase::Table::create(dir.file(file), {{"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}},
                                 xbase::TableKind::Fox);
        // Tag names and key expressions of the header, goods and back-side tables. STRZERO pads
        // the goods number to three digits, so goods item 2 is keyed by the archive key followed
        // by 002, and text order equals number order.
        const std::tuple<const char*, const char*, const char*> tags[] = {
            {"ARCHIV.DBF", "KODARC", "FKOD_ARC"},
            {"USEROSN.DBF", "KODARC", "FKOD_ARC"},
            {"ARCH_TOV.DBF", "NOM_P", "FKOD_ARC+STRZERO(FV32,3)"},
            {"USERTOV.DBF", "NOM_P", "FKOD_ARC+STRZERO(FV32,3)"},
            {"ARCH_OB.DBF", "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"},
            {"USERBACK.DBF", "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR"}};
        for (const auto& [file, tag, key] : tags) {
            // Each table is opened exclusively to build its tag and closed at once, so that the
            // archive module can open it afterwards.
            sx_Use(dir.file(file), "MAKEZUV", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_SetTranslate(true);
            sx_IndexTag({}, tag, key, 0, false, {});
            sx_Close();
        }
        for (const char* file :
             {"ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"}) {
            sx_Use(dir.file(file), "MAKEZUV", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag({}, "NOM_P", "FKOD_ARC+N_TOV", 0, false, {});
            sx_Close();
        }
        // The applications' tables, and the working tables of the declaration made of them.
        testsupport::addModuleTags(dir.path(), 182);
        testsupport::addModuleTags(dir.path(), 0, anWorking);
        // The same number, 182, is used for the module tags above and for the archive opened here;
        // the working tables are registered separately with 0.
        archive.SetArchive(WorkDir, 182, anArchive);
        // A failed opening ends the setup here, as every test of this fixture works on these
        // tables.
        ASSERT_TRUE(archive.OpenAll());
        auto* item = static_cast<TAdditionList*>(model.Item(1));
        // Short keys lead to the field names under which the model stores its boxes. The records
        // are written through this map, so they land in the columns that the model reads back.
        fields_ = {{"code", item->Good()->Code()->StoredFieldName()},
                   {"unit", item->Description()->AddEdIzm()->Code()->StoredFieldName()},
                   {"amount", item->Description()->AddEdIzm()->Amount()->StoredFieldName()},
                   {"places", item->Description()->PlacesAmount()->StoredFieldName()},
                   {"gross", item->Gross()->StoredFieldName()},
                   {"net", item->Net()->StoredFieldName()},
                   {"invoice", item->Price42()->StoredFieldName()},
                   {"invoiceCurrency", item->Price42Val()->Code()->StoredFieldName()},
                   {"value", item->CustomsPrice()->Current()->SummaVal()->StoredFieldName()},
                   {"valueCurrency", item->CustomsPrice()->Current()->Valuta()->Code()->StoredFieldName()},
                   {"box22", model.tzGR22a->Code()->StoredFieldName()},
                   {"box5", model.tzGR05->StoredFieldName()}};
    }
    // The tables are closed before the base class cleans up. The rates date is reset because a
    // conversion sets it globally, and it would otherwise reach the next test.
    void TearDown() override {
        archive.CloseAll();
        ArchiveFolderPath = saved_;
        AssignRateDate(0);
        goodstest::GoodsTest::TearDown();
    }
    // Strips the leading digits of a stored name to get the column name, so 12FV22 would become
    // FV22. An unknown key makes at() throw, so a mistyped one does not go unnoticed.
    QString field(const char* what) const {
        QString name = fields_.at(what);
        while (!name.isEmpty() && name[0].isDigit())
            name.remove(0, 1);
        return name;
    }
    // An application's header and goods records, and a back-side record of its first goods item.
    void addApplication(int number, const QString& date, const QString& reference,
                        const std::vector<ReleaseGoods>& goods) {
        // Table 1 holds the headers, table 2 the goods and table 3 the back side; the archive key
        // written into each joins the records of one application.
        TLTable* head = archive.Table(1);
        head->AppendBlank();
        head->PutFieldText(u"FKOD_ARC"_s, ArchKey(number));
        head->PutFieldText(u"FV54A"_s, date);
        head->PutFieldText(field("box22"), u"840"_s);
        // Box 5 gets the number of goods records, so header and goods agree.
        head->PutFieldText(field("box5"), QString::number(goods.size()));
        head->PutFieldText(u"FSLKT"_s, u"1"_s);
        head->Commit();
        TLTable* table = archive.Table(2);
        for (const ReleaseGoods& g : goods) {
            table->AppendBlank();
            table->PutFieldText(u"FKOD_ARC"_s, ArchKey(number));
            table->PutFieldText(u"FV32"_s, QString::number(g.number));
            const std::pair<const char*, QString> values[] = {
                {"code", g.code},       {"unit", g.unit},
                {"amount", g.amount},   {"places", g.places},
                {"gross", g.gross},     {"net", g.net},
                {"invoice", g.invoice}, {"invoiceCurrency", u"840"_s},
                {"value", g.value},     {"valueCurrency", u"840"_s}};
            for (const auto& [what, text] : values)
                table->PutFieldText(field(what), text);
            // Reference and date are stored with every goods item; they come back in the box 44
            // records of the declaration as G442 and G447.
            table->PutFieldText(u"FV449A"_s, reference);
            table->PutFieldText(u"FV449B"_s, date);
            table->Commit();
        }
        TLTable* back = archive.Table(3);
        back->AppendBlank();
        back->PutFieldText(u"FKOD_ARC"_s, ArchKey(number));
        back->PutFieldText(u"PR_GR"_s, u"31"_s);
        back->PutFieldText(u"N_TOV"_s, u"1"_s);
        // The application's number makes the text differ between applications, so the two records
        // do not count as equal when duplicates are dropped.
        back->PutFieldText(u"FIELD_DATA"_s, u"MARKA;ЗАЯВЛЕНИЕ "_s + QString::number(number) + u"\r\n"_s);
        back->Commit();
    }
    // "box goods data" of every live record of the declaration's working back side.
    QStringList workingBackRecords(TDclMainInternal& doc) {
        // The records are read from the table itself and not from the document, so the check
        // covers what the conversion really wrote.
        TLTable* back = doc.ArchivModule()->Table(3);
        EXPECT_EQ(back->OpenWithRetry(), 1);
        QStringList rows;
        for (back->GoTop(); !back->Eof(); back->Skip(1))
            if (!back->IsDeleted())
                rows << back->GetTrimText(u"PR_GR"_s) + u' ' + QString::number(back->GetInteger(u"N_TOV"_s)) +
                            u' ' + back->GetText(u"FIELD_DATA"_s).trimmed().replace(u"\r\n"_s, u"|"_s);
        back->Close();
        // Sorted, so that the comparison does not depend on the order in which the conversion
        // wrote the records.
        rows.sort();
        return rows;
    }

    // The fixture's own access to the archive tables, separate from the module that a declaration
    // brings with it.
    TArchivModule archive;
    std::map<std::string, QString> fields_;
    QString saved_;
};

// Two applications with two goods items each, a car and a wine, where code and unit are the same
// in both. The four records must give three goods items: one merged car and two wines.
TEST_F(ReleaseApplicationsTest, DeclarationFromTwoApplications) {
    makeTariffTables();
    addApplication(
        1, u"05.03.2024"_s, u"ZUV-1"_s,
        {{1, u"8703231900"_s, u"796"_s, u"2"_s, u"1"_s, u"1500.4"_s, u"1400.6"_s, u"10000"_s, u"900000"_s},
         {2, u"2204210000"_s, u"112"_s, u"10"_s, u"1"_s, u"100"_s, u"90"_s, u"500"_s, u"45000"_s}});
    // The second application has the earlier date, so taking the date of the first one chosen
    // would be noticed.
    addApplication(
        2, u"01.03.2024"_s, u"ZUV-2"_s,
        {{1, u"8703231900"_s, u"796"_s, u"3"_s, u"2"_s, u"2000"_s, u"1900"_s, u"20000"_s, u"1800000"_s},
         {2, u"2204210000"_s, u"112"_s, u"5"_s, u"1"_s, u"50"_s, u"45"_s, u"250"_s, u"22500"_s}});
    // The fixture lets go of its tables before the conversion works with the archive.
    archive.CloseAll();

    // Through the generic conversion, as the program builds a declaration on applications.
    TDclMainInternal doc;
    TZUVInternal source;
    TConvertRequest request;
    request.Source = &source;
    // The chosen applications are passed as a list of their archive numbers in the first
    // parameter.
    request.Params[0] = QStringList{u"1"_s, u"2"_s};
    doc.ConvertFrom(request);

    // Stops the test on a wrong count, because the checks below reach for items 1 to 3.
    ASSERT_EQ(doc.ItemCount(), 3);
    EXPECT_EQ(doc.tzGR05->GetAsInteger(), 3);
    const auto item = [&](int n) { return static_cast<TAdditionList*>(doc.Item(n)); };
    EXPECT_EQ(item(1)->Good()->Code()->GetText().trimmed(), u"8703231900"_s);
    // The gross weights 1500.4 and 2000 make 3500.4, kept as 3500; the net weights 1400.6 and 1900
    // make 3300.6, kept as 3301. So the weights are rounded to the nearest whole number, not cut
    // off.
    EXPECT_DOUBLE_EQ(item(1)->Gross()->GetAsFloat(), 3500);
    EXPECT_DOUBLE_EQ(item(1)->Net()->GetAsFloat(), 3301);
    // Amount, places and invoice value are plain sums over the two cars: 2 + 3, 1 + 2 and 10000 +
    // 20000.
    EXPECT_DOUBLE_EQ(item(1)->Description()->AddEdIzm()->Amount()->GetAsFloat(), 5);
    EXPECT_DOUBLE_EQ(item(1)->Description()->PlacesAmount()->GetAsFloat(), 3);
    EXPECT_DOUBLE_EQ(item(1)->Price42()->GetAsFloat(), 30000);
    // The wine of each application stays a goods item of its own.
    EXPECT_EQ(item(2)->Good()->Code()->GetText().trimmed(), u"2204210000"_s);
    EXPECT_EQ(item(3)->Good()->Code()->GetText().trimmed(), u"2204210000"_s);
    // The 50 of the second application shows that item 3 is its wine and that the order of the
    // applications is kept.
    EXPECT_DOUBLE_EQ(item(3)->Gross()->GetAsFloat(), 50);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(item(n)->Procs37()->SubSection(1)->GetText(), u"40"_s);
        EXPECT_EQ(item(n)->Procs37()->SubSection(2)->GetText(), u"00"_s);
        EXPECT_EQ(item(n)->Procs37()->SubSection(3)->GetText(), u"00"_s);
    }
    EXPECT_EQ(doc.tzGR01->RType()->GetText(), u"ИМ"_s);
    EXPECT_EQ(doc.tzGR01->RCode()->GetText(), u"40"_s);
    // Of 5 March and 1 March the earlier one wins, and the global rates date must agree with the
    // box.
    EXPECT_EQ(doc.tzGR54->Date->GetText(), u"01.03.2024"_s);
    EXPECT_EQ(RateDate(), rtl::encodeDate(2024, 3, 1));
    // The total covers all four goods records: 10000 + 500 + 20000 + 250 = 30750. The places add
    // up in the same way, 1 + 1 + 2 + 1 = 5.
    EXPECT_DOUBLE_EQ(doc.tzGR22b->GetAsFloat(), 30750);
    EXPECT_DOUBLE_EQ(doc.tzGR06->GetAsFloat(), 5);
    EXPECT_EQ(doc.TypeValue()->GetAsInteger(), 8);
    // The document must be out of its conversion state again when ConvertFrom returns.
    EXPECT_EQ(doc.GetState(), dsIdle);

    // Both cars became item 1, so it carries the box 31 records and the references of both
    // applications. Items 2 and 3 each come from one application and have one reference.
    EXPECT_EQ(workingBackRecords(doc), (QStringList{u"31 1 MARKA;ЗАЯВЛЕНИЕ 1"_s, u"31 1 MARKA;ЗАЯВЛЕНИЕ 2"_s,
                                                    u"44 1 G4401;9|G442;ZUV-1|G447;05.03.2024"_s,
                                                    u"44 1 G4401;9|G442;ZUV-2|G447;01.03.2024"_s,
                                                    u"44 2 G4401;9|G442;ZUV-1|G447;05.03.2024"_s,
                                                    u"44 3 G4401;9|G442;ZUV-2|G447;01.03.2024"_s}));
}

// Covers an empty choice and a choice of an application that is not stored, and what either leaves
// behind in the document.
TEST_F(ReleaseApplicationsTest, NothingChosenIsNoConversionAndTheTablesAreClosed) {
    archive.CloseAll();
    TDclMainInternal doc;
    TConvertRequest request;
    // Without any number in the parameters the build refuses with an exception instead of giving
    // an empty declaration.
    EXPECT_THROW(BuildDeclarationFromApplications(doc, request), EInvalidConversion);
    request.Params[0] = QStringList{u"7"_s};
    // No application is stored in this test, so number 7 finds nothing. Whether that raises is
    // left open here; what counts is the state afterwards.
    try {
        BuildDeclarationFromApplications(doc, request);
    } catch (...) {
    }
    // However the build ended, no table of the document may stay open; positions without a table
    // are passed over.
    for (int t = 1; t <= 7; ++t) {
        if (TLTable* table = doc.ArchivModule()->Table(t)) {
            EXPECT_FALSE(table->GetActive()) << t;
        }
    }
    EXPECT_EQ(doc.GetState(), dsIdle);
}

// The search returns the number of the matching record, or 0 when there is none.
TEST_F(ReleaseApplicationsTest, EqualBackRecords) {
    TLTable* back = archive.Table(3);
    const std::pair<QString, QString> rows[] = {
        {u"44"_s, u"G4401;9\r\nG442;ZUV-1\r\nG447;05.03.2024\r\n"_s},
        {u"31"_s, u"MARKA;Ford\r\n"_s},
    };
    // The order of appending gives the numbers expected below: the box 44 record is 1 and the box
    // 31 record is 2.
    for (const auto& [box, data] : rows) {
        back->AppendBlank();
        back->PutFieldText(u"PR_GR"_s, box);
        back->PutFieldText(u"N_TOV"_s, u"2"_s);
        back->PutFieldText(u"FIELD_DATA"_s, data);
        back->Commit();
    }
    // Without a date, the whole data text is compared: a box 44 record still matches when only its
    // G447 date differs, but not with another G442. With a date, the data is just the reference,
    // and both must agree. Box 31 text matches regardless of letter case, but the goods number
    // must be equal, so goods 1 finds nothing.
    const struct {
        QString box;
        int goods;
        QString date, data;
        uint32_t found;
    } cases[] = {
        {u"44"_s, 2, {}, u"G4401;9\r\nG442;ZUV-1\r\nG447;06.03.2024\r\n"_s, 1},
        {u"44"_s, 2, {}, u"G4401;9\r\nG442;ZUV-2\r\n"_s, 0},
        {u"44"_s, 2, u"05.03.2024"_s, u"ZUV-1"_s, 1},
        {u"44"_s, 2, u"06.03.2024"_s, u"ZUV-1"_s, 0},
        {u"31"_s, 2, {}, u"marka;FORD\r\n"_s, 2},
        {u"31"_s, 1, {}, u"MARKA;Ford\r\n"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindBackRecord(*back, c.box, c.goods, c.date, c.data), c.found) << c.data.toStdString();
}

}  // namespace
