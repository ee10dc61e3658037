/*
 * Tests what is done with a checker's answer in a copy folder: its declaration numbers are carried
 * into the document and the copy tables, and its error list is shown, filtered, printed, painted
 * and saved back. The folder tests write the checker's files first, then open the report or apply
 * the numbers, and read the tables again through the engine. Closing a report is what writes its
 * table back, so close() and settle() come before a look at the disk. The plain TESTs check the
 * number condition and the cell colours without a folder.
 */
#include "ReportFixture.h"

#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "exchange/checkerrors/CheckReport.h"
#include "exchange/checkerrors/CheckerNumbers.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/RCReportGrid.h"
#include "exchange/print/PrintWiring.h"
#include "exchange/print/RControl.h"
#include "support/PrintFakes.h"
#include "support/ProcessHolder.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace checkerrors_test;

namespace {

// Adds the checker's own files to the folders of the base fixture. The error texts start empty and
// one explanation, M1, exists, so an error row shows an explanation only when it names M1.
class CheckReportTest : public Folders {
  protected:
    void SetUp() override {
        makeMessageTables({}, {{"M1", "Пояснение первой"}});
        makeExternList(dbf(""));
    }
    // Runs before the base destructor, which closes all work areas and destroys the settings; a
    // report still open by then would lose both under its feet.
    void TearDown() override { closeReports(); }
    // The rows are Python tuples joined by commas, in the field order of kMode2Fields; the
    // brackets make them the list that writeDbf evaluates.
    void writeErrors(const std::string& rows) {
        writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + rows + "]");
    }
    void writeText(const char* utf8) {
        QFile f(QString::fromStdString(copy("REZULT.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(oem(utf8)));
    }
    // Gives null when no report window came up, so callers assert the pointer before they use it.
    TfrmRCReport* show(QAbstractButton* caller = nullptr, TArcDocument* document = nullptr,
                       const QString& selected = {}) {
        ShowCheckReport(caller, nullptr, copyFolder(), selected, false, document, false);
        return shownReport();
    }
    QStringList tabs(TfrmRCReport* report) {
        QStringList out;
        for (int i = 0; i < report->nbReport->count(); ++i)
            out << report->nbReport->tabText(i);
        return out;
    }
};

// A copy table of the electronic copy with the three parts of the number (and ND when asked).
void makeCopyTable(const std::string& path, bool withNd, const std::vector<std::vector<std::string>>& rows) {
    std::vector<testsupport::DbfField> fields{{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}};
    if (withNd)
        fields.push_back({"ND", 'C', 23});
    testsupport::makeDbfTable(path, fields, rows);
}

// The list is taken by value and each name is overwritten with its field's value, so the result
// keeps the order asked for. Values keep their padding: a C(8) field holding 102 comes back as
// "102" and five blanks. The work area selected before is selected again at the end.
std::vector<std::string> readRow(const std::string& path, uint32_t rec, std::vector<std::string> fields) {
    const int area = sx_WorkArea({});
    sx_Use(path, "READROW", xbase::kOpenShared, xbase::kDriverCdx);
    sx_Go(rec);
    for (std::string& f : fields)
        f = sx_GetString(f);
    sx_Close();
    sx_Select(area);
    return fields;
}

class Renamer : public QWidget, public TCheckerRenamer {
  public:
    void RenameDeclaration(const QString& from, const QString& to) override { renamed << from + u'>' + to; }
    QStringList renamed;
};

// Three answers, three outcomes. A row without NEWND gives the document its own number in the
// short form: 10130010/140803/12 becomes 101/140803/000012, the office cut to three characters and
// the number filled to six digits. A differing NEWND renames 101/150803/000001 to
// 102/160803/000777. A NEWND equal to ND is passed to the document but renames nothing.
TEST_F(CheckReportTest, TheCheckersNumbersGoIntoTheDocumentAndTheCopyTables) {
    xbase::Table::create(copy("REZULT.DBF"),
                         {{"OK", 'L', 1}, {"ND", 'C', 30}, {"NEWND", 'C', 30}, {"NOTE", 'M', 10}},
                         xbase::TableKind::Clipper);
    {
        const int area = sx_WorkArea({});
        // The table is made as Clipper's, with a DBT memo, so it is opened with the NTX driver and
        // not the CDX one used for the other tables.
        sx_Use(copy("REZULT.DBF"), "REZ", xbase::kOpenExclusive, xbase::kDriverNtx);
        const std::pair<bool, std::pair<const char*, const char*>> rows[] = {
            {false, {"10130010/140803/12", ""}},
            {true, {"101/150803/000001", "10230/160803/777"}},
            {true, {"103/170803/000005", "103/170803/000005"}},
        };
        for (const auto& [ok, numbers] : rows) {
            sx_AppendBlank();
            sx_Replace("OK", xbase::kReplaceLogical, ok);
            sx_Replace("ND", xbase::kReplaceText, std::string_view(numbers.first));
            sx_Replace("NEWND", xbase::kReplaceText, std::string_view(numbers.second));
        }
        sx_Commit();
        sx_Close();
        sx_Select(area);
    }
    // The stored parts fill their fields; the condition must pad the office and the number to match.
    makeCopyTable(copy("DECL.DBF"), true,
                  {{"101", "20030815", "000001"}, {"10100000", "20030815", "0000010"}});
    // GOODS.DBF has no ND, so only the three parts can be rewritten there. Its second record
    // differs from the renamed number by the date alone.
    makeCopyTable(copy("GOODS.DBF"), false, {{"101", "20030815", "000001"}, {"101", "20030816", "000001"}});

    TNumberKeeper document;
    Renamer viewer;
    ApplyCheckerNumbers(copyFolder(), &document, &viewer);

    EXPECT_EQ(document.Numbers, (QStringList{"101/140803/000012", "102/160803/000777", "103/170803/000005"}));
    // The viewer hears of a real change only, although the document received three numbers.
    EXPECT_EQ(viewer.renamed, QStringList{"101/150803/000001>102/160803/000777"});
    EXPECT_EQ(readRow(copy("DECL.DBF"), 1, {"G071", "G072", "G073", "ND"}),
              (std::vector<std::string>{"102     ", "20030816", "000777 ", "102/160803/000777      "}));
    // 10100000 begins with 101 but is another office: the comparison is against "101" padded to
    // the field's eight characters, so this record must stay.
    EXPECT_EQ(readRow(copy("DECL.DBF"), 2, {"G071", "G073"}),
              (std::vector<std::string>{"10100000", "0000010"}));
    EXPECT_EQ(readRow(copy("GOODS.DBF"), 1, {"G071", "G072"}),
              (std::vector<std::string>{"102     ", "20030816"}));
    // The date 16.08 is not the 15.08 of the renamed declaration, so the record keeps its office.
    EXPECT_EQ(readRow(copy("GOODS.DBF"), 2, {"G071"}), (std::vector<std::string>{"101     "}));
    // NEWND is blanked once the number has been taken, in the renamed row and also in the row
    // where it equalled ND.
    EXPECT_EQ(readRow(copy("REZULT.DBF"), 2, {"NEWND"})[0], std::string(30, ' '));
    EXPECT_EQ(readRow(copy("REZULT.DBF"), 3, {"NEWND"})[0], std::string(30, ' '));

    // Without its memo file the table is not the checker's answer.
    TNumberKeeper other;
    // The records still hold their ND values, and a row with a blank NEWND gave a number above, so
    // the empty list that follows comes from the missing DBT.
    QFile::remove(QString::fromStdString(copy("REZULT.DBT")));
    ApplyCheckerNumbers(copyFolder(), &other, nullptr);
    EXPECT_TRUE(other.Numbers.isEmpty());
}

// Each part is padded to its field, the office to eight characters and the number to seven,
// because == compares the whole length. The date 150803 is turned into 20030815 to match DTOS. A
// blank date needs EMPTY(), and a number that contains a double quote is put in single quotes, or
// its literal would end early.
TEST(CheckerNumbers, TheConditionWritesTheNumberAsLiterals) {
    EXPECT_EQ(RegNumberCondition("101/150803/000001"),
              "G071==\"101     \" .and. DTOS(G072)==\"20030815\" .and. G073==\"000001 \"");
    EXPECT_EQ(RegNumberCondition("101/      /0\"0001"),
              "G071==\"101     \" .and. EMPTY(G072) .and. G073=='0\"0001 '");
}

// ERRORS.DBF brings the error page and REZULT.TXT the text page, each only if its file is there.
// The calling button is disabled while the report is open and comes back after the close.
TEST_F(CheckReportTest, PagesFollowTheFilesOfTheFolder) {
    QPushButton caller;
    writeErrors(errorRow("E1", "1", "M1", "0000001"));
    TfrmRCReport* report = show(&caller);
    ASSERT_TRUE(report);
    EXPECT_EQ(tabs(report), QStringList{"О&шибки"});
    EXPECT_FALSE(caller.isEnabled());
    report->close();
    settle();
    EXPECT_TRUE(caller.isEnabled());

    QFile::remove(QString::fromStdString(copy("ERRORS.DBF")));
    writeText("Проверка завершена\r\nОшибок: 0\r\n");
    report = show(&caller);
    ASSERT_TRUE(report);
    EXPECT_EQ(tabs(report), QStringList{"О&тчет"});
    // The CR LF pairs of the file become single line feeds, and the last line end leaves no extra
    // line.
    EXPECT_EQ(report->meReport->toPlainText(), "Проверка завершена\nОшибок: 0");
    EXPECT_FALSE(report->btnCorrect->isVisible());
    EXPECT_FALSE(report->btnPrim->isVisible());
    EXPECT_FALSE(report->btnPrint->isVisible());
    report->close();

    QFile::remove(QString::fromStdString(copy("REZULT.TXT")));
    // Enabled by hand, so the disabled state checked below must come from the next call and not
    // from the report before it.
    caller.setEnabled(true);
    EXPECT_EQ(show(&caller), nullptr) << "nothing to show: 838";
    EXPECT_EQ(reportWindows(), 0);
    EXPECT_FALSE(caller.isEnabled());
}

// Without ERR_TXT.DBF the error table cannot be prepared. The failure has to stay inside
// ShowCheckReport, with no window and no FN* file left in the work folder.
TEST_F(CheckReportTest, AFailedPreparationShowsNothingAndNeverRaises) {
    writeErrors(errorRow("E1", "1", "M1", "0000001"));
    QFile::remove(QString::fromStdString(dbf("ERR_TXT.DBF")));
    QPushButton caller;
    EXPECT_NO_THROW(show(&caller));
    EXPECT_EQ(reportWindows(), 0);
    EXPECT_FALSE(caller.isEnabled());
    EXPECT_TRUE(QDir(QString::fromStdString(work(""))).entryList({"FN*"}, QDir::Files).isEmpty());
}

TEST_F(CheckReportTest, TheListFiltersItsDeclarationAndAQuoteStaysInItsLiteral) {
    writeErrors(errorRow("E1", "1", "M1", "0000001") + "," + errorRow("E2", "2", "", "0\"0001") + "," +
                errorRow("E3", "1", "", "0000001"));
    TfrmRCReport* report = show();
    ASSERT_TRUE(report);
    TSouz* table = report->ErrorTable();
    EXPECT_EQ(table->visibleCount(), 3u);
    // The number contains a double quote, which would break a filter literal written in double
    // quotes; one visible row shows that the filter was still read as meant.
    report->cbDecl->setCurrentText("10130010/140803/0\"0001");
    EXPECT_EQ(table->visibleCount(), 1u);
    EXPECT_EQ(table->FieldAsTrimString("ERR_CODE"), "E2");
    EXPECT_EQ(report->meErr_Msg->toPlainText(), "") << "E2 has no explanation";
    report->cbDecl->setCurrentText("10130010/140803/0000001");
    EXPECT_EQ(table->visibleCount(), 2u);
    EXPECT_EQ(report->lblND->text(), "10130010/140803/0000001");
    ASSERT_TRUE(table->locate("ERR_CODE='E1'"));
    // Called by hand so that the explanation follows the record that locate() has just moved to.
    report->RecordChanged();
    EXPECT_EQ(report->meErr_Msg->toPlainText(), "Пояснение первой");
    EXPECT_FALSE(report->miCorrect->isEnabled()) << "no document bound";
    // The first entry stands for all declarations: the condition on ND goes away, but rows without
    // an error code stay filtered out.
    report->cbDecl->setCurrentIndex(0);
    EXPECT_EQ(table->filter(), "!EMPTY(ERR_CODE)");
    EXPECT_EQ(table->visibleCount(), 3u);
}

TEST_F(CheckReportTest, PrintHandsTheModuleTheTableModeLevelAndCondition) {
    const QString program = StoredFolder(QString::fromStdString(dir_.file("prog")) + "/");
    QDir().mkpath(RealPath(program));
    const QString savedProgram = ProgramDir;
    // ProgramDir is a global that other tests use too, so its old value is kept and put back after
    // the inner block has destroyed the print fakes.
    ProgramDir = program;
    {
        testsupport::PrintFakes fakes(RealPath(program), QString::fromStdString(dir_.file("logs")));
        fakes.installModule(TALV_FAKE_PAGEJOB);
        const auto dispatcher = MakePrintDispatcher(nullptr);
        writeErrors(errorRow("E1", "2", "M1", "0000001") + "," + errorRow("E2", "1", "", "0000002"));
        // Done before show(), because pokeField needs the table exclusively and the report loads
        // it when it opens.
        pokeField(copy("ERRORS.DBF"), 1, "ARGS", oem("Версия 1.28;ошибок 2"));
        TfrmRCReport* report = show();
        ASSERT_TRUE(report);
        report->cbDecl->setCurrentText("10130010/140803/0000002");
        report->PrintErrors();
        report->cbDecl->setCurrentIndex(0);
        report->PrintErrors();
        const QString file = report->ErrorTable()->GetNormalName();
        // One start serves both prints, and each print adds the pair 1 and 10. The commands are
        // counted from zero, so the fields of the two prints are those of commands 2 and 4.
        EXPECT_EQ(fakes.moduleCommands(), (QStringList{"start", "1", "10", "1", "10"}));
        EXPECT_EQ(fakes.moduleFields(2), (QStringList{"FileName=" + file, "IndexName=ND",
                                                      "qrExpr=(ND) = \"10130010/140803/0000002\"",
                                                      "MaxErrLevel=2", "ErrMode=2", "Title="}));
        // With all declarations chosen the condition goes out empty; value(2) is the third field,
        // the same place where the first print had its ND condition.
        EXPECT_EQ(fakes.moduleFields(4).value(2), "qrExpr=");
        report->close();
        settle();
    }
    ProgramDir = savedProgram;
}

// The second row has no error code. It takes part in loading but must not come back to the folder,
// so one record is left of two.
TEST_F(CheckReportTest, ClosingWritesTheTableBackAndASecondReportCopiesIt) {
    writeErrors(errorRow("E1", "1", "M1", "0000001", "") + "," + errorRow("", "", "", "0000009"));
    TfrmRCReport* report = show();
    ASSERT_TRUE(report);
    const QString work = report->Loaded().WorkFile;
    TSouz* table = report->ErrorTable();
    // The report works on its own copy of the table; the mark set here reaches ERRORS.DBF only
    // through the write-back at closing.
    ASSERT_EQ(table->EditWithRetry(), 1);
    table->fieldByName("KB").setAsString("1");
    table->post();
    report->close();
    settle();
    EXPECT_FALSE(QFileInfo::exists(RealPath(work)));
    EXPECT_FALSE(QFileInfo::exists(RealPath(CdxFileName(work))));
    EXPECT_EQ(readRow(copy("ERRORS.DBF"), 1, {"ND", "KB"}),
              (std::vector<std::string>{"10130010/140803/0000001", "1"}));
    {
        const int area = sx_WorkArea({});
        sx_Use(copy("ERRORS.DBF"), "AFTER", xbase::kOpenShared, xbase::kDriverCdx);
        EXPECT_EQ(sx_RecCount(), 1u) << "only the real errors are written back";
        sx_Close();
        sx_Select(area);
    }
    report = show();
    ASSERT_TRUE(report);
    // kMode2Fields has 16 fields, and the first report's write-back added ND and KB. The second
    // report finds all 18 in the folder's table.
    EXPECT_EQ(report->ErrorTable()->fieldCount(), 18) << "copied, not rebuilt";
    // A working file another program holds is left where it is.
    const QString second = report->Loaded().WorkFile;
    // The holder must live past close() and settle(), since the working file would be deleted
    // during them.
    testsupport::ProcessHolder holder(
        [&] { sx_Use(EngineName(second), "HOLDWORK", xbase::kOpenShared, xbase::kDriverCdx); });
    report->close();
    settle();
    EXPECT_TRUE(QFileInfo::exists(RealPath(second)));
}

// Format 2 selects the mode emTKS, in which the report opens the folder's ERRORS.DBF directly. The
// test therefore checks that the table keeps its ten fields after closing, where a mode 2 table
// would have gained two.
TEST_F(CheckReportTest, Mode1WorksOnTheCheckersTableAndCopiesNothingBack) {
    Settings()->SetRReport->RepFormat->Value = "2";
    writeDbf(
        copy("ERRORS.DBF"),
        "ERRLEVEL C(1); FLD1 C(5); FLD2 C(5); CONTENTS C(80); DOP C(60); RECOM C(250); MUST C(150); ND "
        "C(19); "
        "ERR_CODE C(10); IS_OK L",
        "[('!', '33', '', 'Код неверен', '', 'Выберите код из справочника', '', '101/140803/000001', 'T1', "
        "False)]");
    TfrmRCReport* report = show();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Mode(), emTKS);
    EXPECT_EQ(QFileInfo(report->ErrorTable()->filePath()).fileName(), "ERRORS.DBF");
    EXPECT_FALSE(report->grdErrors->RedRows);
    EXPECT_EQ(report->grdErrors->Columns().Count(), 6);
    EXPECT_EQ(report->grdErrors->Columns().ColumnInfAt(3)->Caption, "Описание ошибки");
    EXPECT_EQ(report->meErr_Msg->toPlainText(), "Выберите код из справочника");
    report->close();
    settle();
    // Only the first three bytes are compared, because the field comes back padded to 80; in CP866
    // each of the three letters is one byte.
    EXPECT_EQ(readRow(copy("ERRORS.DBF"), 1, {"CONTENTS"})[0].substr(0, 3), oem("Код").substr(0, 3))
        << "the checker's table itself, not rewritten";
    const int area = sx_WorkArea({});
    sx_Use(copy("ERRORS.DBF"), "AFTER1", xbase::kOpenShared, xbase::kDriverCdx);
    EXPECT_EQ(sx_FieldCount(), 10) << "no fields added";
    sx_Close();
    sx_Select(area);
}

// An entry is field, caption, width and an optional mask. NOPE is dropped as the table has no such
// field. The width abc is no number, so NAME keeps its 200; 2 is less than the 5 of GRAFA and is
// ignored; 300 is more than the 200 of VERNO and is taken.
TEST_F(CheckReportTest, ColumnListsSkipUnknownFieldsAndWidenOnly) {
    writeErrors(errorRow("E1", "1", "M1", "0000001"));
    // Built by hand and not through ShowCheckReport, because the mode and the column list must be
    // set before LoadErrors makes the columns. The test then also deletes it.
    auto* report = new TfrmRCReport;
    report->SetMode(emDIZOV_848);
    report->ColumnLists["slDIZOV_848Errors"] = {"NOPE|Нет|5", "NAME|Текст|abc", "GRAFA|Гр|2",
                                                "VERNO|Верно|300|!!"};
    ASSERT_TRUE(report->LoadErrors(copyFolder(), {}));
    TColumnsInf& columns = report->grdErrors->Columns();
    ASSERT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns.ColumnInfAt(0)->ColumnName, "NAME");
    EXPECT_EQ(columns.ColumnInfAt(0)->Caption, "Текст");
    EXPECT_EQ(columns.ColumnInfAt(0)->DisplayWidth, 200);
    EXPECT_EQ(columns.ColumnInfAt(1)->DisplayWidth, 5);
    EXPECT_EQ(columns.ColumnInfAt(2)->DisplayWidth, 300);
    EXPECT_EQ(columns.ColumnInfAt(2)->EditMask, "!!");
    // A field that the list does not name is hidden, even though the table has it.
    EXPECT_FALSE(report->ErrorTable()->findField("ERR_CODE")->visible());
    report->close();
    delete report;
}

// The first flag turns the background silver, the second gives green struck-out text, the third
// red text, and the fourth the button colour with bold text. Green wins over red when both flags
// are set, while the silver background combines with green.
TEST(ReportCells, ColoursByWhatTheErrorSays) {
    const QColor base(Qt::white), text(Qt::black), button(0xF0, 0xF0, 0xF0), silver(0xC0, 0xC0, 0xC0);
    struct Case {
        TReportCellInput in;
        QColor background, font;
        bool strike, bold;
    };
    const Case cases[] = {
        {{false, false, false, false}, base, text, false, false},
        {{false, true, false, false}, base, QColor(Qt::darkGreen), true, false},
        {{true, true, false, false}, silver, QColor(Qt::darkGreen), true, false},
        {{true, false, false, false}, silver, text, false, false},
        {{false, false, true, false}, base, QColor(Qt::red), false, false},
        {{false, true, true, false}, base, QColor(Qt::darkGreen), true, false},
        {{false, false, false, true}, button, text, false, true},
    };
    for (const Case& c : cases) {
        const TReportCellLook look = ReportCellLook(c.in, base, text, button);
        EXPECT_EQ(look.Background, c.background);
        EXPECT_EQ(look.Text, c.font);
        EXPECT_EQ(look.StrikeOut, c.strike);
        EXPECT_EQ(look.Bold, c.bold);
    }
    // What counts as a mark depends on the field type: a number other than zero, or the letter T
    // in logical and character fields. A character "1" is therefore no mark.
    EXPECT_TRUE(MarkSaysCorrected('N', " 1"));
    EXPECT_FALSE(MarkSaysCorrected('N', " 0"));
    EXPECT_TRUE(MarkSaysCorrected('L', "T"));
    EXPECT_FALSE(MarkSaysCorrected('L', "F"));
    EXPECT_TRUE(MarkSaysCorrected('C', "T"));
    EXPECT_FALSE(MarkSaysCorrected('C', "1"));
}

TEST_F(CheckReportTest, TheGridPaintsCorrectedGreenAndCriticalRed) {
    writeErrors(errorRow("E1", "2", "M1", "0000001") + "," + errorRow("E2", "1", "", "0000002") + "," +
                errorRow("E3", "!", "", "0000003"));
    pokeField(copy("ERRORS.DBF"), 1, "ARGS", oem("Версия 1.28;ошибок 2"));
    TfrmRCReport* report = show();
    ASSERT_TRUE(report);
    TSouz* table = report->ErrorTable();
    ASSERT_TRUE(table->locate("ERR_CODE='E2'"));
    ASSERT_EQ(table->EditWithRetry(), 1);
    table->fieldByName("KB").setAsString("1");
    table->post();
    // Back to the first record, since the silver background belongs to the current row and would
    // otherwise lie on E2, where the edit was made.
    table->first();
    report->grdErrors->RefreshView();
    report->grdErrors->resize(900, 200);
    const QImage image = report->grdErrors->grab().toImage();
    // Looks for one pixel of exactly the given colour in the cell, which is enough for text as
    // well as for background. The records begin at grid row 1, so E2 is in row 2 and E3 in row 3.
    const auto rowHas = [&](int row, const QColor& colour) {
        const QRect cell = report->grdErrors->CellRect(2, row);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(rowHas(2, QColor(Qt::darkGreen))) << "E2 is corrected";
    EXPECT_TRUE(rowHas(3, QColor(Qt::red))) << "E3 holds !";
    EXPECT_TRUE(rowHas(1, QColor(0xC0, 0xC0, 0xC0))) << "E1, the current row";
}

}  // namespace
