/*
 * Runs PrepareErrors against small checker tables written for each case and looks at the table it
 * leaves open. In mode 2 the records go into an FN*.tmp copy in the work folder, where the
 * declaration number is built, the message texts are filled in and an index on ND is made. In mode
 * 1 the checker's own table is opened and indexed anew. Message texts and explanations come from
 * two further tables that the fixture lays down before each case, so a case first writes
 * ERRORS.DBF, then pokes scrambled bytes into its records, and only then calls PrepareErrors.
 */
#include "CheckErrorsFixture.h"

#include "core/base/LongProcess.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDecl.h"
#include "exchange/checkerrors/CheckErrorsError.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/ErrorTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/SxIndex.h"
#include "support/ProcessHolder.h"

#include <QCryptographicHash>

using namespace checkerrors_test;

namespace {

// One record of kMode2Fields as a Python tuple.
std::string row(const std::string& code, const std::string& name, const std::string& g071 = "10130010",
                const std::string& date = "dbf.Date(2003, 8, 14)", const std::string& g073 = "0001234") {
    // The message id is the code with M in front, so E1 leads to the explanation ME1. The date is
    // pasted in without quotes because it is a Python expression: pass None for a blank date.
    return "('" + code + "', '1', '" + name + "', '', '', 'M" + code +
           "', '33', 'G33', 1, 0, '', 'ИМ', '40', '" + g071 + "', " + date + ", '" + g073 + "')";
}

std::string fileDigest(const std::string& path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex().toStdString();
}

QString text(TSouz& t, const char* field) {
    return t.FieldAsString(field).trimmed();
}

// Moves the table to the record whose ERR_CODE is the code.
bool goToCode(TSouz& t, const QString& code) {
    // The walk follows the active index, not the record numbers. When the code is not found the
    // table is left at its end.
    for (t.first(); !t.eof(); t.next())
        if (text(t, "ERR_CODE") == code)
            return true;
    return false;
}

QStringList workFiles(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList({"FN*"}, QDir::Files);
}

class ErrorTables : public Folders {
  protected:
    // E2 has no message on purpose, E4 ends in a bare ampersand, and E5 has a letter after the
    // ampersand, which makes the filling fail.
    void SetUp() override {
        makeMessageTables(
            {{"E1", "Графа &1 должна быть &2"}, {"E3", "&3, а &1"}, {"E4", "итог &"}, {"E5", "поле &x"}},
            {{"ME1", "Пояснение к ошибке"}});
    }
    TSouz working;
    TSouz explanation;
};

TEST_F(ErrorTables, Mode2WithoutNumbersGetsNdAndMarkAndOnlyTheRealErrors) {
    writeDbf(copy("ERRORS.DBF"), kMode2Fields,
             "[" + row("E1", "Ошибка \"Е1\"") + ", " + row("", "итоги проверки") + ", " +
                 row("E2", "Графа неверна", "10130", "None", "12") + "]");
    // These fields hold scrambled bytes, so they are poked into the finished record instead of
    // being written as text by the Python row.
    pokeField(copy("ERRORS.DBF"), 1, "VERNO", scramble("12345"));
    pokeField(copy("ERRORS.DBF"), 1, "ARGS", scramble("10|20"));
    // Taken after the pokes, so that the comparison at the end covers PrepareErrors alone.
    const std::string before = fileDigest(copy("ERRORS.DBF"));

    const QString file = PrepareErrors(copyFolder(), working, emDIZOV_848, &explanation);

    EXPECT_TRUE(file.section('\\', -1).startsWith("FN")) << file.toStdString();
    EXPECT_TRUE(file.endsWith(".tmp"));
    ASSERT_TRUE(working.active());
    EXPECT_EQ(working.GetNormalName(), file);
    EXPECT_FALSE(working.exclusive());
    // Three records were written; the one with a blank ERR_CODE is not copied.
    EXPECT_EQ(working.recordCount(), 2u);
    // The sixteen checker fields come first, then ND and KB at positions 16 and 17.
    ASSERT_EQ(working.fieldCount(), 18);
    EXPECT_EQ(working.field(16)->fieldName(), "ND");
    // Eight characters of office, six of date, seven of serial and two slashes make 23.
    EXPECT_EQ(working.field(16)->size(), 23);
    EXPECT_EQ(working.field(17)->fieldName(), "KB");
    EXPECT_EQ(working.tagName(working.activeOrder()), "ND");
    EXPECT_EQ(working.indexKey(), "ND");
    // The blank date sorts the second error first.
    EXPECT_EQ(working.recNo(), 2u);
    EXPECT_EQ(text(working, "ERR_CODE"), "E2");

    ASSERT_TRUE(goToCode(working, "E1"));
    EXPECT_EQ(working.FieldAsString("ND"), "10130010/140803/0001234");
    EXPECT_EQ(text(working, "NAME"), "Графа 10 должна быть 20");
    EXPECT_EQ(text(working, "VERNO"), "12345");
    EXPECT_EQ(text(working, "ARGS"), "10|20");
    ASSERT_TRUE(goToCode(working, "E2"));
    // Short or blank parts are padded to their full width, so the slashes stay in the same
    // columns: "10130" gets three blanks, the missing date six, "12" five.
    EXPECT_EQ(working.FieldAsString("ND"), "10130   /      /12     ");
    EXPECT_EQ(text(working, "NAME"), "Графа неверна");

    EXPECT_TRUE(explanation.active());
    EXPECT_TRUE(explanation.seek("ME1"));
    EXPECT_EQ(explanation.FieldAsString("TEXT"), "Пояснение к ошибке");

    // Shared: a second user opens it too.
    const int previous = sx_WorkArea({});
    // Opening a table changes the selected work area, so the earlier one is remembered and
    // selected again afterwards.
    EXPECT_NO_THROW(sx_Use(EngineName(file), "SECOND", xbase::kOpenShared, xbase::kDriverCdx));
    sx_Close();
    sx_Select(previous);
    EXPECT_EQ(fileDigest(copy("ERRORS.DBF")), before) << "the checker's table is only read";
}

// A table that already has ND and KB gets no second pair. ND is not built again either: the
// office, date and serial of this row are blank, yet its number survives. The record without a
// code is still dropped.
TEST_F(ErrorTables, ATableWrittenBackIsFilteredAndCopiedAsItIs) {
    writeDbf(copy("ERRORS.DBF"), std::string(kMode2Fields) + "; ND C(23); KB N(1,0)",
             "[('E2', '1', 'Графа', '', '', '', '', '', 0, 0, '', '', '', '', None, '', "
             "'10130010/140803/0000001', 1),"
             " ('', '', 'итоги', '', '', '', '', '', 0, 0, '', '', '', '', None, '', '', 0)]");
    PrepareErrors(copyFolder(), working, emDIZOV_848, nullptr);
    EXPECT_EQ(working.fieldCount(), 18);
    EXPECT_EQ(working.recordCount(), 1u);
    EXPECT_EQ(working.FieldAsString("ND"), "10130010/140803/0000001");
    EXPECT_EQ(working.FieldAsFloat("KB"), 1.0);
    EXPECT_EQ(working.tagName(working.activeOrder()), "ND");
    EXPECT_FALSE(explanation.active());
}

TEST_F(ErrorTables, Mode1WorksOnTheCheckersTableWithANewIndex) {
    writeDbf(copy("ERRORS.DBF"),
             "ERRLEVEL C(1); CONTENTS C(80); MUST C(150); ND C(19); ERR_CODE C(10); IS_OK L",
             "[('1', 'Графа 33', '', '10130010/140803/01', 'T1', False), ('', 'итоги', '', '', '', False)]");
    {
        // Leaves an index with the tag OLD beside the table, so that the case can tell a rebuilt
        // index from one that merely gained a tag.
        const int previous = sx_WorkArea({});
        sx_Use(copy("ERRORS.DBF"), "OLDTAG", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag("", "OLD", "CONTENTS", 0, false, "");
        sx_Close();
        sx_Select(previous);
    }
    const QString file = PrepareErrors(copyFolder(), working, emTKS, &explanation);
    // A name is returned in mode 1 too, but nothing exists under it; the open table is ERRORS.DBF
    // itself.
    EXPECT_FALSE(QFileInfo::exists(RealPath(file))) << "mode 1 writes no working file";
    EXPECT_EQ(QFileInfo(working.filePath()).fileName(), "ERRORS.DBF");
    EXPECT_TRUE(working.exclusive());
    EXPECT_EQ(working.tagName(working.activeOrder()), "ND");
    EXPECT_EQ(working.tagOrder("OLD"), 0) << "the old index file is gone";
    // The closing record has a blank ND, which would sort ahead of 10130010, so standing on this
    // one shows that the closing record is passed over.
    EXPECT_EQ(text(working, "CONTENTS"), "Графа 33");
    EXPECT_FALSE(explanation.active());
}

// The setting is compared exactly: " 1" with a leading blank does not count as 1.
TEST(ErrorModes, RepFormatOneSelectsMode2) {
    EXPECT_EQ(ReportModeOf("1"), emDIZOV_848);
    for (const char* other : {"0", "2", "", " 1"})
        EXPECT_EQ(ReportModeOf(other), emTKS) << other;
}

// A text is replaced only if it begins with the placeholder wording and its code has a message;
// the same wording after "*****" or "Допустимо, " is left alone. VERNO and ARGS are unscrambled
// only together with the text. For E3 the arguments "10|20" have no third part, so "&3, а &1"
// becomes ", а 10".
TEST_F(ErrorTables, MessagesReplaceOnlyThePlaceholderTexts) {
    struct Case {
        const char* code;
        const char* name;
        const char* expected;
        bool unscrambled;
    };
    const Case cases[] = {
        {"E1", "*****Ошибка \"1\"", "*****Ошибка \"1\"", false},
        {"E1", "Допустимо, Ошибка \"1\"", "Допустимо, Ошибка \"1\"", false},
        {"E1", "Графа 33 неверна", "Графа 33 неверна", false},
        {"E3", "Ошибка \"3\"", ", а 10", true},
        {"E4", "Ошибка \"4\"", "итог &", true},
        {"NONE", "Ошибка \"9\"", "Ошибка \"9\"", false},
    };
    std::string rows = "[";
    // The comma left after the last row is valid in a Python list.
    for (const Case& c : cases)
        rows += row(c.code, c.name) + ",";
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, rows + "]");
    const std::string verno = scramble("77");
    for (uint32_t r = 1; r <= std::size(cases); ++r) {
        pokeField(copy("ERRORS.DBF"), r, "VERNO", verno);
        pokeField(copy("ERRORS.DBF"), r, "ARGS", scramble("10|20"));
    }
    PrepareErrors(copyFolder(), working, emDIZOV_848, nullptr);
    // Without an index the records come in the order written, which keeps them in step with the
    // cases.
    working.setIndexName("");
    working.first();
    for (const Case& c : cases) {
        EXPECT_EQ(text(working, "NAME"), c.expected) << c.name;
        if (c.unscrambled)
            EXPECT_EQ(text(working, "VERNO"), "77") << c.name;
        else
            EXPECT_NE(text(working, "VERNO"), "77") << c.name;
        working.next();
    }
}

// The progress window as the filling of the messages drives it.
class ProgressRecorder : public TLongProcess {
  public:
    // The base class runs first because the case also reads its maximum and visibility, not just
    // what is recorded here.
    void StartStepped(const QString& caption, const QString& text, int mode) override {
        TLongProcess::StartStepped(caption, text, mode);
        started = caption + "|" + text;
    }
    void SetProgress(int value) override {
        TLongProcess::SetProgress(value);
        last = value;
    }
    QString started;
    int last = 0;
};

TEST_F(ErrorTables, TheProgressWindowCountsTheRecords) {
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + row("E1", "Графа") + ", " + row("E2", "Графа") + "]");
    ProgressRecorder progress;
    // The recorder is a local object, so the previous window must be put back before the case
    // ends, or the program would keep a pointer to a destroyed one.
    TLongProcess* before = SetLongProcess(&progress);
    PrepareErrors(copyFolder(), working, emDIZOV_848, nullptr);
    SetLongProcess(before);
    EXPECT_EQ(progress.started, "Ждите...|Загружается файл ошибок");
    EXPECT_EQ(progress.GetMaxValue(), 2);
    // Neither text is a placeholder, so the progress counts records visited, not texts replaced.
    EXPECT_EQ(progress.last, 2);
    EXPECT_FALSE(progress.IsVisible());
}

TEST_F(ErrorTables, WithErrSetOffNothingIsReplaced) {
    Settings()->SetGlobal->ErrSet->Value = false;
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + row("E1", "Ошибка \"1\"") + "]");
    pokeField(copy("ERRORS.DBF"), 1, "ARGS", scramble("10|20"));
    PrepareErrors(copyFolder(), working, emDIZOV_848, nullptr);
    EXPECT_EQ(text(working, "NAME"), "Ошибка \"1\"");
    // With the setting off the arguments stay scrambled as well, so the whole filling step is
    // skipped, not just the new text.
    EXPECT_NE(text(working, "ARGS"), "10|20");
}

// The message of E5 is "поле &x", and with an argument present the letter after the ampersand
// raises ConvertError. By then the working copy has been made, so the failure has to close both
// tables and delete the FN file.
TEST_F(ErrorTables, AnUnreadablePlaceholderFailsAndLeavesNoWorkingFile) {
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + row("E5", "Ошибка \"5\"") + "]");
    pokeField(copy("ERRORS.DBF"), 1, "ARGS", scramble("10"));
    EXPECT_THROW(PrepareErrors(copyFolder(), working, emDIZOV_848, &explanation), rtl::ConvertError);
    EXPECT_FALSE(working.active());
    EXPECT_FALSE(explanation.active());
    EXPECT_TRUE(workFiles(work("")).isEmpty()) << workFiles(work("")).join(' ').toStdString();
}

// The steps build on each other: folders and tables are taken away one after another, so their
// order decides which number is met first. Only ECheckErrors is turned into text; another
// exception would leave the lambda and fail the case.
TEST_F(ErrorTables, NumberedFailures) {
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + row("E1", "Графа") + "]");
    const auto failure = [&](int mode, TSouz* explanations) -> std::string {
        try {
            PrepareErrors(copyFolder(), working, mode, explanations);
        } catch (const ECheckErrors& e) {
            return e.message().toStdString();
        }
        return "none";
    };
    {
        // While the holder has the table open exclusively, neither mode can open it, and each mode
        // reports its own number.
        testsupport::ProcessHolder holder(
            [&] { sx_Use(copy("ERRORS.DBF"), "HOLD", xbase::kOpenExclusive, xbase::kDriverCdx); });
        EXPECT_EQ(failure(emDIZOV_848, nullptr), "471");
        EXPECT_EQ(failure(emTKS, nullptr), "563");
    }
    const QString realWork = RealPath(WorkDir);
    // With the work folder gone the copy cannot be created. A table that still lacks ND and KB
    // gives 503, one that already has them 540, since the two are copied in different ways.
    QDir(realWork).removeRecursively();
    EXPECT_EQ(failure(emDIZOV_848, nullptr), "503");
    writeDbf(copy("ERRORS.DBF"), std::string(kMode2Fields) + "; ND C(23); KB N(1,0)", "[]");
    EXPECT_EQ(failure(emDIZOV_848, nullptr), "540");
    // The folder must be back before the next checks, or the copy would fail ahead of the message
    // tables.
    QDir().mkpath(realWork);

    // The error table is empty by now, yet the message texts are opened all the same, so their
    // absence is reported.
    QFile::remove(QString::fromStdString(dbf("ERR_TXT.DBF")));
    EXPECT_EQ(failure(emDIZOV_848, nullptr), "464");
    QFile::remove(QString::fromStdString(dbf("ERR_MSG.DBF")));
    // ERR_TXT.DBF is still missing here, so getting 455 instead of 464 shows that the explanations
    // are opened first.
    EXPECT_EQ(failure(emDIZOV_848, &explanation), "455");
}

}  // namespace
