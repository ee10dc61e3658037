// The print mappers over real tables: which mapper a definition gives and the layout it chooses, the
// values mapped into document fields, the complex report rolled band by band, when the detail's report
// is built again, printing into a PDF read back, and the names between grid columns and document fields.
#include "ViewerSupport.h"

#include "platform/vcl/Dataset.h"
#include "platform/vcl/Printer.h"

#include "framework/render/page/Uprv.h"

#include <QPdfDocument>

using namespace Qt::Literals::StringLiterals;
using viewertest::TestField;
using viewertest::TestPage;

namespace {

class Mappers : public viewertest::ViewerBase {
  protected:
    // A complex template of the pages given by name: each band holds one field named after it with its
    // placement left to the roll ("HEAD", "GKIND", "DNAME", "TOTAL").
    void Template(const QString& file, const QStringList& pages, int dataHeight = 20) {
        std::vector<TestPage> bands;
        for (const QString& p : pages) {
            const QString lower = p.toLower();
            if (lower == u"шаблон")
                bands.push_back({p, {{"HEAD", "h", 0, 20}}});
            else if (lower == u"группа")
                bands.push_back({p, {{"GKIND", "", 0, 20}}});
            else if (lower == u"данные")
                bands.push_back({p, {{"DNAME", "", 0, dataHeight}}});
            else if (lower == u"итог")
                bands.push_back({p, {{"TOTAL", "t", 0, 20}}});
            else
                bands.push_back({p, {{"OTHER", "o", 0, 20}}});
        }
        Document(file, bands);
    }
    // The rows' report built from the template as the master's mapper builds it.
    QStringList Built(const QString& keys) {
        Open("", "", "report=rows.ppd\nLoadDocType=1\nprintmap=..\n" + keys,
             "[printmap.ROWS.queryes.root.]\nKIND=GKIND\nNAME=DNAME\nQTY=HEAD\n");
        queryes->SetMasterQuery(&Query("ROWS"));
        auto* mapper = dynamic_cast<TPrintMapperCDoc*>(queryes->PrintMapper.get());
        if (!mapper)
            return {"<no complex mapper>"};
        mapper->LoadMapRes();
        Query("ROWS").First();
        mapper->BuildMDoc(true);
        return Shown();
    }
};

TEST_F(Mappers, TheMapperOfADefinitionAndTheLayoutItChooses) {
    Document("simple.ppd", {{"", {{"NUM", "?"}}}});
    Template("complex.ppd", {"Шаблон", "ДАННЫЕ"});
    const struct {
        const char* what;
        QString decl, goods, more;
        bool detail;
        const char* mapper;
        QString layout;
        bool shown;
    } cases[] = {
        {"no document, the master", "", "", "", false, "TPrintMapperNotRes", "all", false},
        {"no document, a detail", "", "", "", true, "TPrintMapperNotRes", "separate", false},
        {"simple, the master", "report=simple.ppd", "", "", false, "TPrintMapperSDocMByRec", "all", true},
        {"simple, a one-to-many detail", "", "report=simple.ppd", "", true, "TPrintMapperSDocMByRec",
         "separate", true},
        {"simple, a one-to-one detail", "linkstype=..", "report=simple.ppd",
         "[linkstype.DECL.queryes.root.]\nGOODS=1:1\n", true, "TPrintMapperSDocMByRec", "all", true},
        {"complex, the master", "report=complex.ppd\nLoadDocType=1", "", "", false, "TPrintMapperCDocMByRec",
         "all", true},
        {"complex, the detail", "", "report=complex.ppd\nLoadDocType=1\nshowblank=0", "", true,
         "TPrintMapperCDocMAllRec", "all", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.decl, c.goods, "", c.more);
        form.show();
        layouts.clear();
        queryes->SetMasterQuery(&Query("DECL"));
        if (c.detail)
            queryes->SetDetailQuery(&Query("GOODS"));
        ASSERT_NE(queryes->PrintMapper, nullptr);
        TPrintMapper& mapper = *queryes->PrintMapper;
        EXPECT_EQ(QString::fromLatin1(typeid(mapper).name()).contains(QLatin1String(c.mapper)), true)
            << typeid(mapper).name();
        queryes->LoadDoc();
        EXPECT_EQ(layouts, QStringList{c.layout});
        EXPECT_EQ(form.isVisible(), c.shown);
    }
    // The detail's show blank comes from its definition.
    auto* all = dynamic_cast<TPrintMapperCDocMAllRec*>(queryes->PrintMapper.get());
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(all->ShowBlank);
    EXPECT_EQ(all->MasterQuery, &Query("DECL"));
}

// Only fields that have a caption change; with suffix the first placement the page has; the extra map
// by exact names; a transfer that fails is skipped.
TEST_F(Mappers, TheCurrentRecordIntoTheDocument) {
    Document(
        "simple.ppd",
        {{"",
          {{"DNAME", "?"}, {"KIND", std::nullopt}, {"EXTRA", "?"}, {"QTYX", "?"}, {"BAD", std::nullopt}}}});
    Open("", "", "report=simple.ppd\nprintmap=..\ndopmap=..",
         "[printmap.ROWS.queryes.root.]\nNAME=DNAME\nQTY=BAD\n[dopmap.ROWS.queryes.root.]\nEXTRA=NAME\nNONE="
         "MISSING\n"
         "QTYX=QTY\n");
    // A caption that takes only numbers: the text does not go in.
    qor::TPPUMulDoc doc;
    doc.cmdLoad(Folder() + "simple.ppd");
    const TVarValue number = integer(0);
    doc.GetPage()->cmdCFP("BAD", "Caption", typInteger, &number);
    doc.GetPage()->cmdDFP("DNAME", "Caption");
    doc.GetPage()->cmdCFP("DNAME", "Caption", typInteger, &number);
    doc.cmdSave(Folder() + "simple.ppd");
    form.show();
    queryes->SetMasterQuery(&Query("ROWS"));
    queryes->LoadDoc();
    Query("ROWS").Next();
    queryes->DoMapFlds();
    EXPECT_EQ(Shown(), QStringList{": DNAME=0 KIND EXTRA=y QTYX=2 BAD=2"});

    Document("suffix.ppd", {{"", {{"DNAME0", "?"}, {"DNAME2", "?"}, {"KIND1", "?"}}}});
    qor::TPPUMulDoc suffixed;
    suffixed.cmdLoad(Folder() + "suffix.ppd");
    auto& mapper = *queryes->PrintMapper;
    mapper.MapDB2PPD(*suffixed.GetPage(), true);
    EXPECT_EQ(suffixed.GetPage()->GetDocFld("DNAME0")->GetString("Caption", ""), "y");
    EXPECT_EQ(suffixed.GetPage()->GetDocFld("DNAME2")->GetString("Caption", ""), "?");
    EXPECT_EQ(suffixed.GetPage()->GetDocFld("KIND1")->GetString("Caption", ""), "a");
}

TEST_F(Mappers, TheReportRolledBandByBand) {
    const struct {
        const char* what;
        QStringList pages;
        QString keys;
        QStringList shown;
    } cases[] = {
        {"groups by runs of the key",
         {"Шаблон", "Группа", "ДАННЫЕ", "Итог"},
         "localkey=KIND",
         {"0: HEAD0=1 DNAME1=x GKIND2=a DNAME3=y DNAME4=z GKIND5=b DNAME6=w GKIND7=a DNAME8=v TOTAL9=t"}},
        {"no group page",
         {"Шаблон", "Данные", "Итог"},
         "localkey=KIND",
         {"0: HEAD0=1 DNAME1=x DNAME2=y DNAME3=z DNAME4=w DNAME5=v TOTAL6=t"}},
        {"no local key",
         {"Шаблон", "Группа", "Данные"},
         "",
         {"0: HEAD0=1 DNAME1=x DNAME2=y DNAME3=z DNAME4=w DNAME5=v"}},
        {"the head after the data, with the last record",
         {"Данные", "Другая", "Шаблон"},
         "",
         {"0: DNAME0=x DNAME1=y DNAME2=z DNAME3=w DNAME4=v HEAD5=5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Template("rows.ppd", c.pages);
        EXPECT_EQ(Built(c.keys), c.shown);
        EXPECT_EQ(Query("ROWS").FieldByName("NAME").asString(), "v");
    }
}

// Pages come from the roll: a band that does not fit begins the next page, named by its index.
TEST_F(Mappers, TheRollBreaksPages) {
    Template("rows.ppd", {"Данные"}, 400);
    const QStringList shown = Built("");
    ASSERT_GE(shown.size(), 2);
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(QString::number(i) + ": DNAME")) << shown[i].toStdString();
    EXPECT_EQ(shown.join(' ').count("DNAME"), 5);
}

// Without data every band once, the group header too; an inactive query builds nothing.
TEST_F(Mappers, WithoutDataEachBandOnce) {
    Template("rows.ppd", {"Шаблон", "Группа", "Данные", "Итог"});
    Open("", "", "report=rows.ppd\nLoadDocType=1");
    form.show();
    queryes->SetMasterQuery(&Query("ROWS"));
    queryes->LoadDoc();
    EXPECT_EQ(Shown(), QStringList{"0: HEAD0=h GKIND1= DNAME2= TOTAL3=t"});
    Query("ROWS").SetActive(false);
    static_cast<TPrintMapperCDoc&>(*queryes->PrintMapper).BuildMDoc(true);
    EXPECT_EQ(Shown(), QStringList{": "});
}

class DetailReport : public Mappers {
  protected:
    DetailReport() {
        Document("goods.ppd", {{"Данные", {{"NAME", "", 0, 20}}}});
        vcl::Printer::systemHasPrinter() = [] { return false; };
    }
    ~DetailReport() override {
        if (vcl::Printer::instance().printing())
            vcl::Printer::instance().abort();
        vcl::Printer::instance().setOutputFileName(QString());
    }
    void OpenGoods(bool showBlank) {
        Open("", QStringLiteral("report=goods.ppd\nLoadDocType=1\nshowblank=%1").arg(showBlank ? 1 : 0), "");
        form.show();
        queryes->SetMasterQuery(&Query("DECL"));
        queryes->SetDetailQuery(&Query("GOODS"));
        mapper = dynamic_cast<TPrintMapperCDocMAllRec*>(queryes->PrintMapper.get());
        ASSERT_NE(mapper, nullptr);
        queryes->LoadDoc();
    }
    // A mark on the designer's document that a rebuild takes away.
    void Mark() { form.Doc().GetDocs(0)->cmdHCDF("MARK", -1); }
    bool Rebuilt() { return !Shown().join(' ').contains("MARK"); }
    static QStringList Sheets(const QString& pdf) {
        QPdfDocument read;
        if (read.load(pdf) != QPdfDocument::Error::None)
            return {"<no PDF>"};
        QStringList sheets;
        for (int i = 0; i < read.pageCount(); ++i)
            sheets << read.getAllText(i).text().simplified();
        return sheets;
    }
    TPrintMapperCDocMAllRec* mapper = nullptr;
};

// Rebuilt only when flagged: after loading, after the master moved; never after the detail moved.
TEST_F(DetailReport, RebuiltWhenTheMasterMoves) {
    OpenGoods(true);
    Query("DECL").First();
    queryes->DoMapFlds();
    EXPECT_EQ(Shown(), QStringList{"0: NAME0=Болты NAME1=Анкеры"});
    Mark();
    Query("GOODS").First();
    queryes->DoMapFlds();
    EXPECT_FALSE(Rebuilt());
    Query("DECL").Next();
    queryes->DoMapFlds();
    EXPECT_EQ(Shown(), QStringList{"0: NAME0=Винты"});
    vcl::TableDataset& master = *Query("DECL").GetDataSet();
    EXPECT_TRUE(bool(master.events().beforeScroll));
    queryes->SetDetailQuery(nullptr);
    EXPECT_FALSE(bool(master.events().beforeScroll));
}

// Show blank off: the rolled report is printed all the same, the detail left on its first record and
// the virtual sheet back; show blank on: built for the print and again for the screen.
TEST_F(DetailReport, PrintingTheRolledReport) {
    for (const bool showBlank : {false, true}) {
        SCOPED_TRACE(showBlank);
        const QString pdf = Folder() + QStringLiteral("report%1.pdf").arg(showBlank);
        vcl::Printer::instance().setOutputFileName(pdf);
        OpenGoods(showBlank);
        form.Preview->VirtualMode = true;
        // The declaration "A1" has two goods.
        Query("DECL").First();
        while (Query("DECL").FieldByName("NUM").asString() != "A1")
            Query("DECL").Next();
        queryes->DoMapFlds();
        Mark();
        queryes->PrintCurBlank();
        EXPECT_EQ(Sheets(pdf), QStringList{"Болты Анкеры"});
        EXPECT_TRUE(form.Preview->VirtualMode);
        if (showBlank) {
            EXPECT_TRUE(Rebuilt());
            EXPECT_EQ(Query("GOODS").FieldByName("NAME").asString(), "Анкеры");
        } else {
            EXPECT_EQ(Query("GOODS").FieldByName("NAME").asString(), "Болты");
        }
    }
}

TEST_F(DetailReport, ASimpleMapperPrintsOnlyWhileTheDesignerIsShown) {
    const QString pdf = Folder() + "simple.pdf";
    vcl::Printer::instance().setOutputFileName(pdf);
    Document("simple.ppd", {{"", {{"NUM", "?"}}}});
    Open("report=simple.ppd", "", "");
    queryes->SetMasterQuery(&Query("DECL"));
    queryes->LoadDoc();
    form.hide();
    queryes->PrintCurBlank();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    form.show();
    queryes->PrintCurBlank();
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// Grid column to document field and back: through the print map, and for a complex document through the
// placement digits of the built page.
TEST_F(Mappers, NamesBetweenColumnsAndFields) {
    Template("rows.ppd", {"Шаблон", "Данные", "Итог"});
    Open("", "", "report=rows.ppd\nLoadDocType=1\nprintmap=..",
         "[printmap.ROWS.queryes.root.]\nNAME=DNAME\nQTY=HEAD\n");
    form.show();
    queryes->SetMasterQuery(&Query("ROWS"));
    queryes->LoadDoc();
    // Built without data: HEAD0 DNAME1 TOTAL2; and a field placed without suffix.
    form.Doc().GetPage()->cmdHCDF("KIND", -1);
    EXPECT_EQ(queryes->FldNameByFieldName("NAME"), "DNAME1");
    EXPECT_EQ(queryes->FldNameByFieldName("QTY"), "HEAD0");
    EXPECT_EQ(queryes->FldNameByFieldName("KIND"), "KIND");
    EXPECT_EQ(queryes->FieldNameByFldName("DNAME1"), "NAME");
    EXPECT_EQ(queryes->FieldNameByFldName("KIND"), "KIND");
    EXPECT_EQ(queryes->FieldNameByFldName("TOTAL2"), "TOTAL");
    EXPECT_EQ(queryes->FieldNameByFldName(""), "");
    EXPECT_TRUE(queryes->IsSyncro());

    Document("simple.ppd", {{"", {{"DNAME", "?"}}}});
    Open("", "", "report=simple.ppd\nprintmap=..", "[printmap.ROWS.queryes.root.]\nNAME=DNAME\n");
    queryes->SetMasterQuery(&Query("ROWS"));
    EXPECT_EQ(queryes->FldNameByFieldName("NAME"), "DNAME");
    EXPECT_EQ(queryes->FieldNameByFldName("DNAME"), "DNAME");
    EXPECT_TRUE(queryes->IsSyncro());
}

}  // namespace
