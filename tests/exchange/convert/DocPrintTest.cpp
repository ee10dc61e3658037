// An entry's print over the old print module's fake: one document by its record, several as one list;
// the sheets the module says it printed marked printed in the archive, the cached bases closed.
#include "ConvertFixture.h"
#include "core/data/ArchBases.h"
#include "exchange/convert/DocPrint.h"
#include "exchange/print/PrintWiring.h"
#include "exchange/print/RControl.h"
#include "model/linkeddocs/Docs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/PrintFakes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a small archive of real tables and installs a fake print module, so that a test can call
// PrintDoc and then read back from the tables which rows were marked as printed.
class DocPrintTest : public converttest::ConvertTest {
  protected:
    // The base class is constructed first, so path() already has its temporary folder when fakes_
    // is initialised from it.
    DocPrintTest() : fakes_(path(u"prog"_s), path(u"logs"_s)) {
        QDir(root()).mkpath(u"work/PRINTER"_s);
        fakes_.installModule(QStringLiteral(TALV_FAKE_PAGEJOB));
        dispatcher_ = MakePrintDispatcher(nullptr);
        // The declarations 000001 to 000003, the first with six goods items.
        table("ARCHIV.DBF", {{"FKOD_ARC", 'C', 6}, {"FSTATUS", 'C', 16}},
              {{"000001", ""}, {"000002", ""}, {"000003", ""}}, "FKOD_ARC");
        std::vector<std::vector<std::string>> goods;
        // Nine rows, more than the sheets in these tests cover, so that a mark set too far down
        // the goods would show.
        for (int n = 1; n <= 9; ++n)
            goods.push_back({"000001", std::to_string(n), ""});
        table("ARCH_TOV.DBF", {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FSTATUS", 'C', 16}}, goods,
              "FKOD_ARC+STRZERO(FV32,3)");
    }
    ~DocPrintTest() override {
        // The dispatcher goes while the fake module in fakes_ still exists, and the work areas are
        // closed before the base class gives up the folder holding their tables.
        dispatcher_.reset();
        xbase::workAreas().closeAll();
    }
    // The table is opened exclusively to build its NOM_P tag and closed again, which leaves
    // PrintDoc to open it in its own way.
    void table(const char* name, const std::vector<testsupport::DbfField>& fields,
               const std::vector<std::vector<std::string>>& rows, const char* key) const {
        const std::string file = path(u"arch/"_s + QString::fromLatin1(name)).toStdString();
        testsupport::makeDbfTable(file, fields, rows);
        sx_Use(file, "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", key, 0, false, {});
        sx_Close();
    }
    // The records whose printed flag is set, as "n" of the table's rows (1-based).
    QList<int> printed(const char* name) const {
        sx_Use(path(u"arch/"_s + QString::fromLatin1(name)).toStdString(), "BACK", xbase::kOpenReadOnly,
               xbase::kDriverCdx);
        // Order 0 walks the rows as they were stored, so the record numbers come out ascending
        // whatever the tag's key is.
        sx_SetOrder(0);
        QList<int> rows;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            if (QString::fromStdString(sx_GetString("FSTATUS")).trimmed().endsWith(u'1'))
                rows << int(sx_RecNo());
        sx_Close();
        return rows;
    }
    static TIdentPtr declaration(int record) {
        auto ident = std::make_shared<TIdent>();
        ident->RecordNo = record;
        ident->ArchNumber = QString::number(record);
        ident->FSLKT = 4;
        return ident;
    }
    // printed() closes what it opens, so an archive table found here was left open by PrintDoc.
    bool basesOpen() const {
        for (const xbase::WorkArea* a : xbase::workAreas().all())
            if (QString::fromStdString(a->table().path()).contains(u"/arch/"_s))
                return true;
        return false;
    }

    testsupport::PrintFakes fakes_;
    std::unique_ptr<TPrnDllControl> dispatcher_;
};

TEST_F(DocPrintTest, OneDocumentMarksItsMainRecordAndTheGoodsOfTheSheetsPrinted) {
    // The main sheet, then additional sheet 1 (the module's codes 1 and 2).
    fakes_.setEnv("FAKE_PAGEJOB_PRINTDATA", u"#1#2"_s);
    TDoc doc(0);
    doc.ExtCode = 0;
    doc.Add(declaration(1));
    EXPECT_TRUE(PrintDoc(doc));
    EXPECT_TRUE(fakes_.moduleLog().join(u'\n').contains(u"iRecNo=1"_s))
        << fakes_.moduleLog().join(u'\n').toStdString();
    EXPECT_EQ(printed("ARCHIV.DBF"), QList<int>{1});
    // Codes 1 and 2 together cover goods 1 to 4. Rows 5 to 9 stay unmarked because no printed
    // sheet held them.
    EXPECT_EQ(printed("ARCH_TOV.DBF"), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(basesOpen());
    FreeIdents();
}

TEST_F(DocPrintTest, SeveralDocumentsPrintAsOneListAndCodeKMarksDocumentK) {
    // With three documents, codes 3 and 1 name documents and are marked whatever their order,
    // while 0 and 4 fall outside the list and must mark nothing.
    fakes_.setEnv("FAKE_PAGEJOB_PRINTDATA", u"#0#3#1#4"_s);
    TDoc doc(0);
    doc.ExtCode = 0;
    for (int record : {1, 2, 3})
        doc.Add(declaration(record));
    EXPECT_TRUE(PrintDoc(doc));
    const QString log = fakes_.moduleLog().join(u'\n');
    // A list is passed as minus the number of its documents, here -3, with the records themselves
    // in ijRecno.
    EXPECT_TRUE(log.contains(u"iRecNo=-3"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"ijRecno=1,2,3"_s)) << log.toStdString();
    EXPECT_EQ(printed("ARCHIV.DBF"), (QList<int>{1, 3}));
    // In a list a code stands for a document and not for a sheet, so no goods rows are marked, not
    // even those of declaration 000001.
    EXPECT_TRUE(printed("ARCH_TOV.DBF").isEmpty());
    EXPECT_FALSE(basesOpen());
    FreeIdents();
}

}  // namespace
