/*
 * Runs print jobs through a TPrnDllControl with fakes of the print program, the library and the
 * module around it, and judges each job by the logs and exchange files it leaves. A test installs
 * the fakes it needs, sets the library's codes, calls the control and then reads which road was
 * taken and with what data. The control points at the fixture's library and code list, so a test
 * can move a kind of document to another road between two jobs. The module's log grows during a
 * test, so its entries are addressed by position.
 */
#include "exchange/print/RControl.h"

#include "PrintTestSupport.h"
#include "core/data/CommonTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/text/IntList.h"
#include "exchange/print/CommonGoods.h"
#include "exchange/print/PrintModule.h"
#include "platform/rtl/Exceptions.h"
#include "ui/shell/PrintLibrary.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

using printtest::PrintTest;
using printtest::raised;

TIntList listOf(std::initializer_list<int> numbers) {
    TIntList list;
    for (int n : numbers)
        list.Add(n);
    return list;
}

class PrnDllControlTest : public PrintTest {
  protected:
    void withProgram() const { fakes_.installProgram(QStringLiteral("qorprint")); }
    void withModule() const { fakes_.installModule(QStringLiteral(TALV_FAKE_PAGEJOB)); }
    void withLibrary(const char* fake = TALV_FAKE_TREPORT) {
        fakes_.installLibrary(QString::fromLatin1(fake));
        ASSERT_TRUE(library_.Load(ProgramDir + QStringLiteral("treport")));
        library_.Window = 77;
    }
    // Makes the control at the first call and returns the same one until control_ is reset. It
    // gets the addresses of library_ and codes_, so later changes to either reach a control that
    // already exists.
    TPrnDllControl& control() {
        if (!control_)
            control_ = std::make_unique<TPrnDllControl>(nullptr, &library_, &codes_);
        return *control_;
    }
    // The roads the jobs took, in the order program, library, module.
    QStringList roads() const {
        // The result follows this fixed order, not the order of the calls. A job that went down
        // two roads would give two entries, so comparing with a list of one also rules out the
        // other roads.
        QStringList taken;
        if (!fakes_.programCalls(QStringLiteral("qorprint")).isEmpty())
            taken << QStringLiteral("program");
        if (!fakes_.libraryLog().isEmpty())
            taken << QStringLiteral("library");
        if (!fakes_.moduleLog().isEmpty())
            taken << QStringLiteral("module");
        return taken;
    }
    // A goods table of the open declaration whose first record's G330 is given.
    void openGoods(const char* g330) const {
        testsupport::makeDbfTable(work(QStringLiteral("USERTOV.DBF")).toStdString(),
                                  {{"FKOD_ARC", 'C', 6}, {"G330", 'C', 10}}, {{"000001", g330}});
    }

    TPrintLibrary library_;
    // Three-digit codes of the kinds the library may print: with "010" here code 10 goes to a
    // loaded library, with "001,030" it goes to the module.
    QStringList codes_;
    // Declared last so that it is destroyed first: it holds pointers to library_ and codes_, which
    // must still exist when its destructor runs.
    std::unique_ptr<TPrnDllControl> control_;
};

struct RoadCase {
    const char* name;
    int code;
    int subKind;
    bool program;
    bool library;
    const char* codes;
    const char* road;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.name;
}

class RoadChoice : public PrnDllControlTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RoadChoice, TheJobTakesItsRoad) {
    const RoadCase& c = GetParam();
    withModule();
    if (c.program)
        withProgram();
    if (c.library)
        withLibrary();
    codes_ = QString::fromLatin1(c.codes).split(u',');
    EXPECT_TRUE(control().PrintDocument(c.code, 5, c.subKind, nullptr, 0));
    EXPECT_EQ(roads(), QStringList{QString::fromLatin1(c.road)});
    if (QLatin1String(c.road) == QLatin1String("program")) {
        // The line ends on both sides make this match the whole line: recno=55 would not pass.
        EXPECT_TRUE(
            fakes_.programTask(QStringLiteral("qorprint")).contains(QStringLiteral("\r\nrecno=5\r\n")));
    }
    // Only the module's road writes its exchange file.
    EXPECT_EQ(QFile::exists(work(QStringLiteral("PAGEJOB.INI"))),
              QLatin1String(c.road) == QLatin1String("module"));
}

// The program comes before the library for codes 1, 6 and 30 even though the library's list names
// them, and for 9 only with subkind 9. 257 is 256 + 1, so its low byte is 1 and it takes the road
// of code 1. Without the program code 1 falls to the library, and without both to the module. Code
// 10 needs a loaded library and its own code in the list, or it ends at the module.
INSTANTIATE_TEST_SUITE_P(
    Roads, RoadChoice,
    ::testing::Values(RoadCase{"Code1", 1, 0, true, true, "001", "program"},
                      RoadCase{"Code6", 6, 0, true, true, "006", "program"},
                      RoadCase{"Code30", 30, 0, true, true, "030", "program"},
                      RoadCase{"Code257LowByte1", 257, 0, true, true, "257", "program"},
                      RoadCase{"Code9Subkind9", 9, 9, true, true, "009", "program"},
                      RoadCase{"Code9OtherSubkind", 9, 0, true, true, "009", "library"},
                      RoadCase{"WithoutTheProgramToTheLibrary", 1, 0, false, true, "001", "library"},
                      RoadCase{"WithoutEitherToTheModule", 1, 0, false, false, "001", "module"},
                      RoadCase{"LibraryCode", 10, 0, true, true, "010", "library"},
                      RoadCase{"NotALibraryCode", 10, 0, true, true, "001,030", "module"},
                      RoadCase{"LibraryNotThere", 10, 0, true, false, "010", "module"}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// Each row traces a record convention into the library's arguments. A positive number queries the
// archive for that record, 0 and -1 read the work folder, -2 does the same but raises the last
// argument from 2 to 66, and -3 turns the list {5, 17} into a search for RECNO() between bars in
// '|5|17|'. The bars keep record 7 from matching inside 17. Variant 99 replaces form 010 by 099,
// and variant 3 reports success without calling the library.
TEST_F(PrnDllControlTest, TheLibraryIsCalledWithTheRecordsFormAndMode) {
    withLibrary();
    codes_ = QStringList{QStringLiteral("010")};
    const TIntList list = listOf({5, 17});
    const QString archive = ArchiveFolderPath;
    const QString work = WorkDir;
    const struct {
        int recNo;
        const TIntList* list;
        int variant;
        const char* result;  // FAKE_TREPORT_RESULT
        QString call;        // empty: the library is not called
        bool printed;
    } cases[] = {
        {12, nullptr, 0, "1", u"010\tDATAPATH="_s + archive + u";QUERY='RECNO()==12';\t2"_s, true},
        {0, nullptr, 0, "1", u"010\tDATAPATH="_s + work + u";TMPDATA='1';\t2"_s, true},
        {-1, nullptr, 0, "1", u"010\tDATAPATH="_s + work + u";TMPDATA='1';\t2"_s, true},
        {-2, nullptr, 0, "1", u"010\tDATAPATH="_s + work + u";TMPDATA='1';\t66"_s, true},
        {-3, &list, 0, "1", u"010\t'|'+LTRIM(STR(RECNO()))+'|' $ '|5|17|'\t2"_s, true},
        {12, nullptr, 99, "1", u"099\tDATAPATH="_s + archive + u";QUERY='RECNO()==12';\t2"_s, true},
        {12, nullptr, 3, "1", QString(), true},
        {12, nullptr, 0, "0", u"010\tDATAPATH="_s + archive + u";QUERY='RECNO()==12';\t2"_s, false},
    };
    for (const auto& c : cases) {
        QFile::remove(path(QStringLiteral("logs/treport.log")));
        fakes_.setEnv("FAKE_TREPORT_RESULT", QString::fromLatin1(c.result));
        EXPECT_EQ(control().PrintDocument(10, c.recNo, 0, c.list, c.variant), c.printed)
            << c.recNo << " " << c.variant;
        const QStringList expected =
            c.call.isEmpty() ? QStringList() : QStringList{QStringLiteral("PrintDocSetup\t77\t") + c.call};
        EXPECT_EQ(fakes_.libraryLog(), expected) << c.recNo << " " << c.variant;
    }
    EXPECT_TRUE(fakes_.moduleLog().isEmpty());
}

// The library itself loads, as the ASSERT in withLibrary demands; the missing entry is noticed
// only when a job needs it, and then raises an exception.
TEST_F(PrnDllControlTest, ALibraryWithoutItsPrintEntryIsAnError) {
    withLibrary(TALV_FAKE_TREPORT_NOSETUP);
    codes_ = QStringList{QStringLiteral("010")};
    EXPECT_EQ(raised([&] { control().PrintDocument(10, 5, 0, nullptr, 0); }),
              QStringLiteral("Ошибка загрузки ДЛЛ печати"));
}

TEST_F(PrnDllControlTest, AListPrintWithoutRecordsPrintsNothing) {
    withModule();
    withProgram();
    withLibrary();
    codes_ = QStringList{QStringLiteral("010")};
    const TIntList empty;
    // With everything installed these codes would go to the program, the library and the module in
    // turn, so three refusals show that the empty list is caught on each road.
    for (int code : {1, 10, 21}) {
        EXPECT_FALSE(control().PrintDocument(code, -3, 0, nullptr, 0)) << code;
        EXPECT_FALSE(control().PrintDocument(code, -3, 0, &empty, 0)) << code;
    }
    EXPECT_TRUE(roads().isEmpty());
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("PAGEJOB.INI"))));
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("CORVANTA.INI"))));
}

// A kind the module prints needs an internal number besides its code, as 21 has 140; 99 has none,
// so the job raises before it can be sent.
TEST_F(PrnDllControlTest, OnTheModulesRoadACodeNoSlotCarriesIsAnAddressingError) {
    withModule();
    EXPECT_EQ(raised([&] { control().PrintDocument(99, 5, 0, nullptr, 0); }),
              QStringLiteral("Ошибка внутренней адресации : IntIndex from ExtIndex"));
}

// The commands go out in a fixed order: 1 with the settings, 3 with the document, 2 at the end.
// Entry 0 of the log is the start line, so moduleFields(1) is the settings and moduleFields(2) the
// document.
TEST_F(PrnDllControlTest, EveryModuleJobStartsWithTheCurrentSettings) {
    withModule();
    Settings()->SetPrint->Print44Delim->Value = QStringLiteral(";");
    Settings()->SetPrint->Print44SubZero->Value = true;
    // Only the first 20 characters reach the module, so the expected value below breaks off after
    // "дороги".
    control().CongratulationString = QStringLiteral("С праздником, дорогие коллеги");
    BackPrintFields = QStringLiteral("|G44|Документ|C|");
    // Written and removed again, so the table is not there when the job starts. The fake looks for
    // it on command 3, and VORARO=1 below means that the job itself put it there first.
    write(work(QStringLiteral("VORARO.DBF")), "old");
    QFile::remove(work(QStringLiteral("VORARO.DBF")));
    const TIntList list = listOf({4, 9});
    ASSERT_TRUE(control().PrintDocument(21, -3, 0, &list, 0));
    EXPECT_TRUE(control().Inited);
    EXPECT_TRUE(BackPrintFields.isEmpty());
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "3", "2"}));
    const QStringList settings = fakes_.moduleFields(1);
    EXPECT_EQ(settings,
              (QStringList{u"AplFont="_s + AppFont, u"UserPrintIniDir="_s + WorkDir + u"PRINTER\\"_s,
                           u"ArchivDir="_s + ArchiveFolderPath, u"DbfDir="_s + DbfDir,
                           u"UserDir="_s + WorkDir, u"MainDir="_s + ProgramDir, u"AppsDir="_s + AppsDir,
                           u"SharedDir="_s + SharedFolderPath, u"TALVIRMode="_s + ModeFlagsText(ModeFlags),
                           u"CongratulationString=С праздником, дороги"_s, u"Prt44SubZero=1"_s,
                           u"Prt44Delim=;"_s, u"PrtOpisRazd=0"_s, u"PK_900=1"_s}));
    // NdxExt is the code passed in and NdxInt the number found for it. The mark -3 stays in iRecNo
    // while records 4 and 9 travel in ijRecno.
    EXPECT_EQ(fakes_.moduleFields(2), (QStringList{"PrintType=0", "PrintPage=0", "NdxExt=21", "NdxInt=140",
                                                   "iRecNo=-3", "ijRecno=4,9", "UserFiles=", "VORARO=1"}));
    // A second job finds the module running and sends the settings again.
    ASSERT_TRUE(control().PrintDocument(21, 7, 0, nullptr, 0));
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "3", "2", "1", "3", "2"}));
    EXPECT_TRUE(fakes_.moduleFields(5).contains(QStringLiteral("iRecNo=7")));
    // A job for one record must not carry the list of the job before it, which went through the
    // same exchange file.
    EXPECT_FALSE(fakes_.moduleLog()[5].contains(QStringLiteral("ijRecno")));
}

TEST_F(PrnDllControlTest, TheModuleStartsWithTheWorkFolderAndIsDismissedWithTheDispatcher) {
    withModule();
    ASSERT_TRUE(control().PrintDocument(21, 7, 0, nullptr, 0));
    EXPECT_EQ(fakes_.moduleLog().first(), u"start\t/TALVIR\t/D:"_s + WorkDir);
    // Destroying the control sends command 6, the one after which the fake closes.
    control_.reset();
    EXPECT_EQ(fakes_.moduleCommands().last(), QStringLiteral("6"));
}

TEST_F(PrnDllControlTest, KindsWithTheirOwnTablesTellTheModuleOfThem) {
    withModule();
    write(work(QStringLiteral("PRT1029.DBF")), "packing");
    const struct {
        int code;
        int recNo;
        const char* command;
        QStringList fields;  // of the command, those that matter
    } cases[] = {
        {27,
         0,
         "12",
         {u"FileName="_s + WorkDir + u"USEROSN.DBF;"_s + WorkDir + u"USERTOV.DBF"_s, u"qrExpr=0"_s}},
        {27,
         3,
         "12",
         {u"FileName="_s + ArchiveFolderPath + u"ARCHIV.DBF;"_s + ArchiveFolderPath + u"ARCH_TOV.DBF"_s,
          u"qrExpr=3"_s}},
        {26,
         3,
         "3",
         {u"NdxInt=175"_s, u"UserFiles=USERSMG USERSCA USERSPL USERSPR USERSST USERSVA USERSBD"_s}},
        {29, -1, "3", {u"NdxInt=196"_s, u"UserFiles=PRT1029 PRT2029"_s}},
        {29, 4, "3", {u"NdxInt=196"_s, u"UserFiles="_s}},
    };
    // The module runs from here on, so that every case's log starts with the settings.
    control().PrintSetup();
    for (const auto& c : cases) {
        // With the log emptied and the module already running, entry 0 is command 1 and entry 1
        // the kind's own command, here and in moduleFields below.
        QFile::remove(path(QStringLiteral("logs/pagejob.log")));
        ASSERT_TRUE(control().PrintDocument(c.code, c.recNo, 0, nullptr, 0)) << c.code;
        const QStringList commands = fakes_.moduleCommands();
        ASSERT_GE(commands.size(), 2) << c.code;
        EXPECT_EQ(commands[1].toStdString(), c.command) << c.code << " " << c.recNo;
        // The two-table kind is done with one command.
        EXPECT_EQ(commands.size(), QLatin1String(c.command) == QLatin1String("12") ? 2 : 3) << c.code;
        const QStringList fields = fakes_.moduleFields(1);
        for (const QString& f : c.fields)
            EXPECT_TRUE(fields.contains(f)) << f.toStdString() << " in " << fields.join(u' ').toStdString();
    }
    // Each working table's name follows a blank, as the module reads the list.
    ASSERT_TRUE(control().PrintDocument(26, 3, 0, nullptr, 0));
    // The fake's log shows the value without its leading blank, so the file itself has to be read
    // to see it.
    EXPECT_TRUE(read(work(QStringLiteral("PAGEJOB.INI")))
                    .contains("\r\nUserFiles= USERSMG USERSCA USERSPL USERSPR USERSST USERSVA USERSBD\r\n"));
    QFile::remove(work(QStringLiteral("PRT1029.DBF")));
    QFile::remove(path(QStringLiteral("logs/pagejob.log")));
    ASSERT_TRUE(control().PrintDocument(29, -1, 0, nullptr, 0));
    EXPECT_TRUE(fakes_.moduleFields(1).contains(QStringLiteral("UserFiles=")));
}

TEST_F(PrnDllControlTest, ACommonGoodsItemOffersTheGoodsListOnTheModulesRoadOnly) {
    withModule();
    withProgram();
    openGoods(" 1 ");
    // Yes: a second job for the print program; No: none.
    for (const auto& [answer, tasks] : {std::pair{"Да", 1}, std::pair{"Нет", 0}}) {
        QFile::remove(path(QStringLiteral("prog/qorprint/qorprint.exe.calls")));
        form_script::FormScript user;
        user.press(QString::fromUtf8(answer));
        ASSERT_TRUE(control().PrintDocument(0, 0, 0, nullptr, 0));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, QStringLiteral("Обнаружен \"общий\" товар"));
        EXPECT_EQ(user.asked()[0].text, QStringLiteral("Надо ли печатать перечень товаров для этой ГТД"));
        EXPECT_EQ(fakes_.programCalls(QStringLiteral("qorprint")).size(), tasks) << answer;
    }
    // The library's road never asks; nor does another kind, a blank G330, or a missing print program.
    withLibrary();
    // Puts code 0 on the library's road; clearing the list below sends the later jobs back to the
    // module although the library stays loaded.
    codes_ = QStringList{QStringLiteral("000")};
    form_script::FormScript user;
    EXPECT_TRUE(control().PrintDocument(0, 0, 0, nullptr, 0));
    codes_.clear();
    EXPECT_TRUE(control().PrintDocument(21, 0, 0, nullptr, 0));
    openGoods("  ");
    EXPECT_TRUE(control().PrintDocument(0, 0, 0, nullptr, 0));
    openGoods("1");
    QFile::remove(path(QStringLiteral("prog/qorprint/qorprint.exe")));
    EXPECT_TRUE(control().PrintDocument(0, 0, 0, nullptr, 0));
    EXPECT_TRUE(user.asked().empty());
}

// 0 means the open document in USERTOV.DBF. A positive number is a record of ARCHIV.DBF, whose
// FKOD_ARC leads to the goods: record 1 has key 000003 and a blank G330, record 2 has key 000007
// and "1".
TEST_F(PrnDllControlTest, CommonGoodsAreFoundInTheOpenDocumentOrUnderTheArchiveKey) {
    openGoods("КОМПЛЕКТ");
    EXPECT_TRUE(HasCommonGoods(0));
    openGoods("   ");
    EXPECT_FALSE(HasCommonGoods(0));
    testsupport::makeDbfTable(arch(QStringLiteral("ARCHIV.DBF")).toStdString(), {{"FKOD_ARC", 'C', 6}},
                              {{"000003"}, {"000007"}});
    testsupport::makeDbfTable(arch(QStringLiteral("ARCH_TOV.DBF")).toStdString(),
                              {{"FKOD_ARC", 'C', 6}, {"G330", 'C', 10}}, {{"000003", ""}, {"000007", "1"}});
    printtest::indexTable(arch(QStringLiteral("ARCH_TOV.DBF")), "FKOD_ARC", "FKOD_ARC");
    EXPECT_FALSE(HasCommonGoods(1));
    EXPECT_TRUE(HasCommonGoods(2));
    // A record the archive does not have, and the marks of the other conventions.
    EXPECT_FALSE(HasCommonGoods(3));
    EXPECT_FALSE(HasCommonGoods(-3));
}

TEST_F(PrnDllControlTest, TheContractsRegisterIsOverTheChosenRange) {
    withModule();
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    QString shownStart, shownEnd;
    {
        form_script::FormScript user;
        // Runs on the open dialog. The shown dates have to be read before the end date is
        // replaced, and the click that accepts the range comes last.
        user.act([&](QDialog& range) {
            shownStart = range.findChild<QLineEdit*>(QStringLiteral("deStart"))->text();
            shownEnd = range.findChild<QLineEdit*>(QStringLiteral("deEnd"))->text();
            range.findChild<QLineEdit*>(QStringLiteral("deEnd"))
                ->setText(QStringLiteral("30.06.") + QString::number(year));
            for (QPushButton* b : range.findChildren<QPushButton*>())
                if (b->text().contains(QStringLiteral("Выбрать")))
                    b->click();
        });
        EXPECT_TRUE(control().PrintRegister());
    }
    EXPECT_EQ(shownStart, QStringLiteral("01.01.") + QString::number(year));
    EXPECT_TRUE(shownEnd.trimmed().remove(u'.').isEmpty()) << shownEnd.toStdString();
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "7"}));
    EXPECT_EQ(
        fakes_.moduleFields(2),
        (QStringList{u"DateFrom=01.01."_s + QString::number(year), u"DateTo=30.06."_s + QString::number(year),
                     u"FileName="_s + ArchiveFolderPath + u"ARCH_DOG.DBF"_s, u"PrintData="_s}));
    // Cancelled: the settings go, the register does not.
    form_script::FormScript user;
    user.press(QStringLiteral("Отменить"));
    // Cancelling still returns true. The log keeps the first register's commands, so only the last
    // 1 is new.
    EXPECT_TRUE(control().PrintRegister());
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "7", "1"}));
}

TEST_F(PrnDllControlTest, AnErrorListNamesTheTableItsOrderAndTheCondition) {
    withModule();
    testsupport::makeDbfTable(work(QStringLiteral("ERRORS.DBF")).toStdString(),
                              {{"NOM", 'C', 6}, {"LEVEL", 'N', 2}});
    printtest::indexTable(work(QStringLiteral("ERRORS.DBF")), "NOM", "NOM");
    TSouz table;
    table.SetNormalName(WorkDir + QStringLiteral("ERRORS.DBF"));
    ASSERT_EQ(table.OpenWithRetry(), 1);
    table.setIndexName(QStringLiteral("NOM"));
    // The 2 arrives as ErrMode and the 3 as MaxErrLevel; the condition goes through unchanged as
    // qrExpr.
    EXPECT_TRUE(control().PrintErrors(table, 2, 3, QStringLiteral("LEVEL<=3")));
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "10"}));
    EXPECT_EQ(fakes_.moduleFields(2),
              (QStringList{u"FileName="_s + WorkDir + u"ERRORS.DBF"_s, u"IndexName=NOM"_s,
                           u"qrExpr=LEVEL<=3"_s, u"MaxErrLevel=3"_s, u"ErrMode=2"_s, u"Title="_s}));
}

TEST_F(PrnDllControlTest, ThePrintSetupIsTheModulesAndReadsTheSettingsBack) {
    withModule();
    BackPrintFields = QStringLiteral("|G44|Документ|C|");
    control().PrintSetup();
    EXPECT_TRUE(BackPrintFields.isEmpty());
    EXPECT_EQ(fakes_.moduleCommands(), (QStringList{"start", "1", "5", "2"}));
}

TEST_F(PrnDllControlTest, ThePrintedSheetsAreTheModulesAnswer) {
    withModule();
    // Set before the first job, because the module gets its environment when it is started.
    fakes_.setEnv("FAKE_PAGEJOB_PRINTDATA", QStringLiteral("#1#3"));
    QByteArray sheets;
    control().GetPrintData(sheets);
    // No module held yet: nothing is asked, and an earlier print's result in the file says nothing.
    EXPECT_TRUE(sheets.isEmpty());
    ASSERT_TRUE(control().PrintDocument(21, 7, 0, nullptr, 0));
    control().GetPrintData(sheets);
    // Each number behind a # becomes one byte: "#1#3" gives 01 and 03.
    EXPECT_EQ(sheets, QByteArray("\x01\x03", 2));
    EXPECT_EQ(fakes_.moduleCommands().last(), QStringLiteral("4"));
    // A job the library printed has no answer of the module's, though the module still runs.
    withLibrary();
    codes_ = QStringList{QStringLiteral("021")};
    ASSERT_TRUE(control().PrintDocument(21, 7, 0, nullptr, 0));
    // sheets still holds 01 03 from the call before, so the empty result shows that it is cleared.
    control().GetPrintData(sheets);
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_EQ(fakes_.moduleCommands().last(), QStringLiteral("4"));
    EXPECT_EQ(fakes_.moduleCommands().count(QStringLiteral("4")), 1);
}

}  // namespace
