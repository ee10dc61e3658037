/*
 * Drives LoadErrors from the request to the filled window parts: the tables are prepared, the
 * checker's version and critical level are read from the arguments of an error record, and the
 * declaration list and version label are set. A failure is told in a message box and returned as
 * false. The box waits for an answer, so a case that expects one sets up its FormScript before the
 * call. The last two cases test the reading and comparing of versions without tables.
 */
#include "CheckErrorsFixture.h"

#include "core/data/Souz.h"
#include "exchange/checkerrors/CheckerVersion.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/LoadErrors.h"
#include "support/FormScript.h"
#include "support/ProcessHolder.h"

#include <QComboBox>
#include <QLabel>

using namespace checkerrors_test;

namespace {

// The arguments are written unscrambled. "Графа" is not a placeholder text, so the preparation
// leaves them as they are and the version can be read from them.
std::string loadRow(const std::string& code, const std::string& args, const std::string& g073) {
    return "('" + code + "', '1', 'Графа', '', '" + args + "', '', '', '', 0, 0, '', '', '', '10130010', " +
           "dbf.Date(2003, 8, 14), '" + g073 + "')";
}

class LoadErrorsTest : public Folders {
  protected:
    void SetUp() override { makeMessageTables({}); }

    // The request only points at the fixture's tables and widgets, so repeated loads in one case
    // work on the same objects, including tables still open from the load before.
    TErrorLoad request() {
        TErrorLoad load;
        load.Mode = emDIZOV_848;
        load.CopyFolder = copyFolder();
        load.Working = &working;
        load.Explanation = &explanation;
        load.Notes = &notes;
        load.DeclList = &list;
        load.VersionLabel = &label;
        load.DeclListChanged = [this] { ++changes; };
        return load;
    }
    // The version stands in the first line; the second is filler that must not disturb the
    // reading.
    void writeVersion(const char* first) {
        QFile f(QString::fromStdString(dbf("DIZOV.VER")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(first);
        f.write("\r\nstroka\r\n");
    }

    TSouz working, explanation, notes;
    QComboBox list;
    QLabel label;
    int changes = 0;
    TLoadedErrors loaded;
};

TEST_F(LoadErrorsTest, ATableThatDoesNotOpenIsToldAndTheAreaStaysSelected) {
    testsupport::makeDbfTable(work("OTHER.DBF"), {{"A", 'C', 1}});
    // Leaves a foreign table selected, so that a failed load can be checked to return to this
    // area. ERRORS.DBF does not exist yet; further down it exists but is held exclusively, and
    // both give the same box.
    const int other = sx_Use(work("OTHER.DBF"), "OTHER", xbase::kOpenShared, xbase::kDriverCdx);
    const QString box =
        "Невозможно открыть файл.\nПроизошла ошибка открытия файла результатов ERRORS.DBF, пришедшего с "
        "обработчика. Убедитесь, что этот файл не открыт ни одной программой.\nДля повторного просмотра "
        "ошибок нажмите клавишу \"Ошибки\" в окне просмотра электронной копии.";
    {
        form_script::FormScript user;
        user.press("OK");
        EXPECT_FALSE(LoadErrors(request(), loaded));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].text, box);
        EXPECT_EQ(sx_WorkArea({}), other);
    }
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + loadRow("E1", "", "1") + "]");
    testsupport::ProcessHolder holder(
        [&] { sx_Use(copy("ERRORS.DBF"), "HOLD", xbase::kOpenExclusive, xbase::kDriverCdx); });
    form_script::FormScript user;
    user.press("OK");
    EXPECT_FALSE(LoadErrors(request(), loaded));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, box);
    EXPECT_EQ(sx_WorkArea({}), other);
    EXPECT_FALSE(working.active());
}

TEST_F(LoadErrorsTest, ATableWithoutTheLevelOfTheModeIsTold) {
    // The table opens without trouble but has no level field, so the user is told about the format
    // setting, not about a file in use, and the table is closed again.
    writeDbf(copy("ERRORS.DBF"), "ERR_CODE C(10); NAME C(50)", "[('E1', 'Графа')]");
    form_script::FormScript user;
    user.press("OK");
    EXPECT_FALSE(LoadErrors(request(), loaded));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text,
              "Некорректная структура.\nФайл ошибок имеет структуру, не совпадающую с текущей настройкой "
              "формата принимаемых файлов.\nДля устранения этого войдите в настройки Удаленного контроля и "
              "на страничке отчеты поменяйте формат результатов.");
    EXPECT_FALSE(working.active());
}

TEST_F(LoadErrorsTest, VersionLabelNoticeAndDeclarationList) {
    // Four records give two declarations: 0000001 occurs twice and is listed once, and 0000009
    // belongs to a record without a code, which is dropped.
    writeDbf(copy("ERRORS.DBF"), kMode2Fields,
             "[" + loadRow("E1", "Версия 1.28;Уровень критических ошибок 2", "0000001") + ", " +
                 loadRow("E2", "", "0000002") + ", " + loadRow("E3", "", "0000001") + ", " +
                 loadRow("", "", "0000009") + "]");
    // The notes table is looked for in the copy folder, beside ERRORS.DBF.
    testsupport::makeDbfTable(copy("ERRPRIM.DBF"), {{"A", 'C', 1}});
    writeVersion("1.24");
    form_script::FormScript user;
    user.press("OK");
    TErrorLoad load = request();
    load.CheckProgram = true;
    // The blanks around the number are trimmed before the list is searched; otherwise no entry
    // would match.
    load.SelectedDecl = " 10130010/140803/0000002 ";
    ASSERT_TRUE(LoadErrors(load, loaded));
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, "Обновите ферсию Талвира!");
    EXPECT_EQ(user.asked()[0].text,
              "Версия ПП \"Контроль ГТД\" 1.28 новее, чем та, которую  использует Талвир (1.24).\n"
              "Некоторые ошибки могут не иметь описания.");
    EXPECT_EQ(label.text(), "Контроль ГТД: v.1.28");
    EXPECT_EQ(loaded.Version, "1.28");
    EXPECT_EQ(loaded.CriticalLevel, 2);
    EXPECT_EQ(loaded.WorkFile, working.GetNormalName());
    EXPECT_EQ(loaded.CopyFolder, copyFolder());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), kAllDeclarations);
    EXPECT_EQ(list.itemText(1), "10130010/140803/0000001");
    EXPECT_EQ(list.itemText(2), "10130010/140803/0000002");
    EXPECT_EQ(list.currentIndex(), 2);
    // The callback comes once for the finished list, not once for each entry added.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notes.GetNormalName(), copyFolder() + "ERRPRIM.DBF");
    EXPECT_EQ(working.recNo(), 1u);
}

TEST_F(LoadErrorsTest, TheListChoosesAllOrNothingAndAnOlderCheckerGivesNoNotice) {
    // 1.27 is exactly 1.24 plus 0.03 and so not newer, even with the known version written with a
    // comma. The level "x" is no number and counts as 0.
    writeDbf(copy("ERRORS.DBF"), kMode2Fields, "[" + loadRow("E1", "Версия 1.27;ошибок x", "0000001") + "]");
    writeVersion("1,24");
    TErrorLoad load = request();
    ASSERT_TRUE(LoadErrors(load, loaded));
    EXPECT_EQ(label.text(), "Обработчик: v.1.27");
    EXPECT_EQ(loaded.CriticalLevel, 0);
    EXPECT_EQ(list.currentIndex(), 0);
    // A number that is not in the list selects nothing, whereas an empty request selects the entry
    // for all declarations.
    load.SelectedDecl = "10130010/140803/0000005";
    ASSERT_TRUE(LoadErrors(load, loaded));
    EXPECT_EQ(list.currentIndex(), -1);
    QFile::remove(QString::fromStdString(dbf("DIZOV.VER")));
    load.SelectedDecl.clear();
    ASSERT_TRUE(LoadErrors(load, loaded)) << "no version file, no notice";
}

TEST(CheckerVersion, FromTheArguments) {
    struct Case {
        QString args;
        bool checkProgram;
        QString label, version;
        int level;
    };
    const Case cases[] = {
        {"Версия 1.28;Уровень ошибок 3", false, "Обработчик: v.1.28", "1.28", 3},
        {"Версия 2.1b beta;ошибок 0", true, "Контроль ГТД: v.2.1b beta", "2.1b", 0},
        {"Версия 1.30", false, "Обработчик: v.", "1.30", 0},
        {"", false, "Обработчик: v.", "", 0},
    };
    for (const Case& c : cases) {
        const TCheckerVersion v = CheckerVersionOf(c.args, c.checkProgram);
        EXPECT_EQ(v.Label, c.label) << c.args.toStdString();
        EXPECT_EQ(v.Version, c.version) << c.args.toStdString();
        EXPECT_EQ(v.CriticalLevel, c.level) << c.args.toStdString();
    }
}

// The known version is raised by 0.03 as a number and then compared as text: 1.24 becomes "1.27",
// which "1.27A" exceeds by its extra letter while "1.27" does not. If the known version is not a
// number, even 9.99 is not newer.
TEST(CheckerVersion, NewerAsTextsAboveTheKnownPlusThreeHundredths) {
    struct Case {
        const char* version;
        const char* known;
        bool newer;
    };
    const Case cases[] = {
        {"1.28", "1.24", true},  {"1.27", "1.24", false}, {"1.27A", "1.24", true},
        {"1.27a", "1.24", true}, {"1.28", "1,24", true},  {"9.99", "версия", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckerIsNewer(c.version, c.known), c.newer) << c.version << " " << c.known;
}

}  // namespace
