/*
 * These tests run the update of the user's tables against real files in a temporary folder and
 * compare the table rows and ".CRC" texts that are left. Most cases lay out a user's book and a
 * supplied one, run UpdateUserTables over list lines, and read the user's copy back. FormScript
 * holds the answers to the questions the update will ask, so presses must be queued before the
 * call. Other cases check the helpers alone: the comparison of ".CRC" files, the merge mode, the
 * progress window, the shipped list and the copying of form sets.
 */
#include "core/startup/UserTablesUpdate.h"

#include "UserTablesUpdateTest.h"
#include "core/data/UserBooks.h"
#include "core/data/frmCheckStructure.h"
#include "core/startup/CheckStructureProgress.h"
#include "core/startup/UpdateProgress.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/TextCodec.h"
#include "support/FormScript.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

using namespace usertables;

namespace {

void write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read at once. Binary mode keeps the byte positions exact.
    std::ofstream(path, std::ios::binary) << bytes;
}

// KOD is the key that the list lines name. NAME is not part of it, so two records can share a key
// and still show whose record survived.
const std::vector<Field> kBookFields = {{"KOD", 'C', 3}, {"NAME", 'C', 20}};
const Tags kBookTags = {{"KOD", "KOD"}};

// The pair of ".CRC" texts given to book() picks the path of the update: equal texts leave an
// ordinary book alone, different ones lead to a question, and a missing user's file means a refill
// without a question.
class UserBooksUpdate : public FoldersTest {
  protected:
    // The user's table of a book in the work folder and the supplied copy in the samples folder, each
    // with its ".CRC" file unless the text given is empty.
    void book(const std::string& file, const Rows& user, const std::string& userCrc, const Rows& supplied,
              const std::string& suppliedCrc) {
        // Both tables get the same structure and the same tag, so the cases differ only in rows
        // and ".CRC" texts.
        makeTable(path("WORK/" + file + ".DBF"), kBookFields, user, kBookTags);
        makeTable(path("PROG/SAMPLES/" + file + ".DBF"), kBookFields, supplied, kBookTags);
        // An empty text only skips the writing. A ".CRC" left by an earlier case in the same
        // folder stays, so loops that need it missing must remove it themselves.
        if (!userCrc.empty())
            writeFile(path("WORK/" + file + ".CRC"), userCrc);
        if (!suppliedCrc.empty())
            writeFile(path("PROG/SAMPLES/" + file + ".CRC"), suppliedCrc);
    }
    // Builds one line of the book list, with fields split by ";". The fourth is the key tag and
    // the fifth the description, which appears in the question and in the progress display.
    static QString line(const std::string& file) {
        return QString::fromStdString("1;" + file + ".DBF;" + file + ".DBF;KOD;Книга " + file + ";%U%");
    }
    QStringList rows(const std::string& file) {
        return tableRows(path("WORK/" + file + ".DBF"), {"KOD", "NAME"});
    }
    std::string userCrc(const std::string& file) {
        return exists(path("WORK/" + file + ".CRC")) ? readFile(path("WORK/" + file + ".CRC")) : "<none>";
    }
};

// The user's and the supplied rows share key 001 under different names, and only the supplied ones
// have 002. The rows read back therefore tell three outcomes apart: untouched, merged with new
// keys, and replaced.
const Rows kMine = {{"001", "мой"}};
const Rows kSupplied = {{"001", "новый"}, {"002", "второй"}};
const QStringList kMineRows = {"001/мой"};
const QStringList kKeptRows = {"001/мой", "002/второй"};  // the user's records with the new keys added
const QStringList kSuppliedRows = {"001/новый", "002/второй"};

// A file that does not exist counts as different, not as an error.
TEST(UserTablesUpdate, CrcFiles_FirstBytesComparedWithoutLatinCase) {
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + u'\\';
    // 250 filler bytes plus seven letters end at byte 257, which puts the letters that matter at
    // the end of the compared part.
    const std::string head(250, 'x');
    write(dir.file("A.CRC"), head + "abcdefg" + "tail one");
    write(dir.file("B.CRC"), head + "ABCDEFG" + "tail two");  // differs only after byte 257
    // Byte 257 is "g" in A.CRC and "h" here, so the comparison has to reach that byte to tell the
    // two apart.
    write(dir.file("C.CRC"), head + "ABCDEFh");
    EXPECT_TRUE(CrcFilesEqual(folder + "A.CRC", folder + "B.CRC"));
    EXPECT_FALSE(CrcFilesEqual(folder + "A.CRC", folder + "C.CRC"));
    EXPECT_FALSE(CrcFilesEqual(folder + "A.CRC", folder + "NONE.CRC"));
}

// The mode depends on the book's name as well as on the flags. With the compare flag set, USERSTR
// gives 2 where the other books listed give 0; an empty USERVAL or USERSTR without that flag gives
// 1. The lower-case row shows that the case of the name does not matter.
TEST(UserTablesUpdate, MergeMode_ByBookAndState) {
    struct Case {
        const char* file;
        bool empty, compare, cd;
        int mode;
    };
    const Case cases[] = {
        {"USERVAL.DBF", true, false, false, 1}, {"USERVAL.DBF", false, true, false, 0},
        {"USERSTR.DBF", true, false, false, 1}, {"USERSTR.DBF", false, false, false, 0},
        {"USERSTR.DBF", false, true, false, 2}, {"USERBANK.DBF", false, true, false, 0},
        {"USERIZG.DBF", false, true, false, 0}, {"REG_NI.DBF", false, true, false, 0},
        {"UDOCLST.DBF", false, true, false, 0}, {"USEROKAT.DBF", false, true, false, 0},
        {"USERBANK.DBF", true, true, true, 0},  {"userstr.dbf", false, true, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserBookMergeMode(c.file, c.empty, c.compare, c.cd), c.mode)
            << c.file << c.empty << c.compare;
}

TEST_F(UserBooksUpdate, Update_ComparesCrcFiles_UnchangedStaysChangedAsksMissingRefills) {
    // The supplied row has another name under key 001, so a wrong replacement would show in the
    // rows.
    book("USERA", kMine, "v1", {{"001", "новый"}}, "V1");  // unchanged: Latin case does not count
    book("USERB", kMine, "v1", kSupplied, "v2");
    book("USERC", kMine, "", kSupplied, "v2");
    form_script::FormScript script;
    // One answer is enough, because only USERB leads to a question: USERA is unchanged and USERC
    // has no user's ".CRC".
    script.press(QStringLiteral("Да"));
    // The empty string in the list stands for a blank line; the update must pass over it and still
    // reach USERC.
    UpdateUserTables({line("USERA"), line("USERB"), QString(), line("USERC")}, true, QString(), false);

    // ASSERT stops the test here if the count is wrong, since the checks below index the first
    // question.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(
        script.asked()[0].text,
        QStringLiteral("Обновить Ваш пользовательский файл?\n"
                       "Поставляемый Разработчиком Книга USERB изменился по сравнению с предыдущей версией\n"
                       "\"Да\" - Ваш файл будет заменен поставляемым Разработчиком\n"
                       "\"Нет\" - Ваш файл останется без изменения"));
    EXPECT_EQ(script.asked()[0].buttons, QStringList({"Да", "Нет", "Да для всех", "Нет для всех"}));
    EXPECT_EQ(rows("USERA"), kMineRows);
    EXPECT_EQ(rows("USERB"), kSuppliedRows);
    EXPECT_EQ(rows("USERC"), kSuppliedRows);
    // The supplied ".CRC" is copied even for an unchanged book: "v1" became "V1" while the rows
    // stayed.
    EXPECT_EQ(userCrc("USERA"), "V1");
    EXPECT_EQ(userCrc("USERB"), "v2");
    EXPECT_EQ(userCrc("USERC"), "v2");

    // Once the ".CRC" files agree, the next update asks nothing.
    UpdateUserTables({line("USERA"), line("USERB"), line("USERC")}, true, QString(), false);
    // The script counts questions over both updates, so a total still at 1 means that the second
    // one asked none.
    EXPECT_EQ(script.asked().size(), 1u);
}

// An answer "for all" serves the following changed books without a question, but an unchanged book
// ends it. In the last case book 0 is replaced by "Да для всех", book 1 is unchanged, so book 2
// asks again and its "Нет для всех" also covers book 3.
TEST_F(UserBooksUpdate, Update_AnswersForAllHoldUntilAnUnchangedBook) {
    struct Case {
        const char* name;
        // The number of presses is also the expected number of questions, so a "for all" case
        // lists just one.
        std::vector<QString> presses;
        bool unchangedSecond;  // the second of the four books is unchanged
        // One entry for each book; the entry of an unchanged book is not read.
        std::vector<bool> replaced;
    };
    const Case cases[] = {
        {"yes to all", {"Да для всех"}, false, {true, true, true, true}},
        {"no to all", {"Нет для всех"}, false, {false, false, false, false}},
        {"one by one", {"Нет", "Да", "Нет", "Да"}, false, {false, true, false, true}},
        {"unchanged book in between", {"Да для всех", "Нет для всех"}, true, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (int i = 0; i < 4; ++i) {
            const std::string file = "USERB" + std::to_string(i);
            const bool unchanged = c.unchangedSecond && i == 1;
            // The four books are made afresh in each case with "v1" on the user's side, which
            // overwrites the ".CRC" the previous case left.
            book(file, kMine, "v1", unchanged ? kMine : kSupplied, unchanged ? "v1" : "v2");
            lines << line(file);
        }
        form_script::FormScript script;
        for (const QString& button : c.presses)
            script.press(button);
        UpdateUserTables(lines, true, QString(), false);
        EXPECT_EQ(script.asked().size(), c.presses.size());
        for (int i = 0; i < 4; ++i) {
            const std::string file = "USERB" + std::to_string(i);
            if (c.unchangedSecond && i == 1)
                EXPECT_EQ(rows(file), kMineRows);
            else
                EXPECT_EQ(rows(file), c.replaced[i] ? kSuppliedRows : kKeptRows) << file;
        }
    }
}

// Each case runs the update twice, first with a table that cannot be opened and then with good
// ones. The user's ".CRC" must not change in the first run: if it already matched the supplied
// one, the second run would take the book for unchanged and never replace it.
TEST_F(UserBooksUpdate, Update_FailedOpenLosesNothingAndIsTriedAgain) {
    struct Case {
        const char* name;
        const char* userCrc;  // empty: missing, so the book would be refilled
        bool brokenUser;
        bool brokenSupplied;
        bool missingSupplied;
    };
    const Case cases[] = {
        {"supplied table damaged, refill", "", false, true, false},
        {"supplied table missing, refill", "", false, false, true},
        {"supplied table damaged, replace", "v1", false, true, false},
        {"user table damaged", "v1", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book("USERF", kMine, c.userCrc, kSupplied, "v2");
        const std::string userTable = path("WORK/USERF.DBF");
        const std::string suppliedTable = path("PROG/SAMPLES/USERF.DBF");
        // The good bytes are kept before anything is damaged, so that the second run starts from
        // the same tables.
        const std::string goodUser = readFile(userTable);
        const std::string goodSupplied = readFile(suppliedTable);
        if (c.brokenUser)
            writeFile(userTable, "not a table");
        if (c.brokenSupplied)
            writeFile(suppliedTable, "not a table");
        if (c.missingSupplied)
            std::filesystem::remove(suppliedTable);
        // Read after the damage, so in the "user table damaged" case the broken text itself must
        // be left as it was.
        const std::string userBefore = readFile(userTable);
        {
            // The block ends the first script before the second one is made, so no answer or count
            // carries over.
            form_script::FormScript script;
            // A question comes only when the user's ".CRC" exists; without it the book is refilled
            // silently and no answer is queued.
            if (*c.userCrc)
                script.press(QStringLiteral("Да"));
            UpdateUserTables({line("USERF")}, true, QString(), false);
        }
        EXPECT_EQ(readFile(userTable), userBefore);
        EXPECT_EQ(userCrc("USERF"), *c.userCrc ? c.userCrc : "<none>");

        writeFile(userTable, goodUser);
        // This also brings back the supplied table that the "missing" case removed.
        writeFile(suppliedTable, goodSupplied);
        form_script::FormScript script;
        if (*c.userCrc)
            script.press(QStringLiteral("Да"));
        UpdateUserTables({line("USERF")}, true, QString(), false);
        EXPECT_EQ(rows("USERF"), kSuppliedRows);
        EXPECT_EQ(userCrc("USERF"), "v2");
        // The update has left "v2" here. If it stayed, a next case that needs no ".CRC" would find
        // equal files and skip the refill. The index files go too, so that the tables are built
        // with new ones.
        std::filesystem::remove(path("WORK/USERF.CRC"));
        std::filesystem::remove(path("WORK/USERF.CDX"));
        std::filesystem::remove(path("PROG/SAMPLES/USERF.CDX"));
    }
}

// For USERVAL the rows decide, not the ".CRC" files, which are equal in both cases. An empty table
// gets both supplied records; one with a record stays as it is, without even the new key 002.
TEST_F(UserBooksUpdate, Update_UserCurrenciesFilledOnlyWhenEmpty) {
    struct Case {
        Rows user;
        QStringList after;
    };
    const Case cases[] = {{{}, kSuppliedRows}, {kMine, kMineRows}};
    for (const Case& c : cases) {
        book("USERVAL", c.user, "v1", kSupplied, "v1");
        UpdateUserTables({line("USERVAL")}, true, QString(), false);
        EXPECT_EQ(rows("USERVAL"), c.after);
        std::filesystem::remove(path("WORK/USERVAL.CDX"));
        std::filesystem::remove(path("PROG/SAMPLES/USERVAL.CDX"));
    }
}

// No answers are scripted here, as none of these books should lead to a question.
TEST_F(UserBooksUpdate, Update_BooksWithRulesOfTheirOwn) {
    struct Case {
        const char* name;
        std::string file;
        bool cd;
        Rows user;
        std::string userCrc;
        QStringList after;
    };
    const Case cases[] = {
        // From a read-only medium the banks are not refilled, so the user's stay.
        {"banks on a read-only medium", "USERBANK", true, kMine, "", kMineRows},
        {"banks refilled", "USERBANK", false, kMine, "", kSuppliedRows},
        // Repeated keys of the user's variants go before the merge; the first of each stays.
        {"variants",
         "USERVGTD",
         false,
         {{"001", "мой"}, {"001", "повтор"}, {"003", "мой"}},
         "v2",
         {"001/мой", "003/мой", "002/второй"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CdMode is a global of the program. Each case sets it, and the fixture's TearDown puts
        // the old value back.
        CdMode = c.cd;
        book(c.file, c.user, c.userCrc, kSupplied, "v2");
        UpdateUserTables({line(c.file)}, true, QString(), false);
        // Rows are read in file order, so for the variants the added 002 comes after the user's
        // 003. That merge happens although both ".CRC" texts are "v2".
        EXPECT_EQ(rows(c.file), c.after);
        // The ".CRC" is brought up to date even where the rows stay, as for the banks on a
        // read-only medium.
        EXPECT_EQ(userCrc(c.file), "v2");
        for (const char* f : {"WORK/%s.CDX", "WORK/%s.CRC", "PROG/SAMPLES/%s.CDX"})
            std::filesystem::remove(path(QString::asprintf(f, c.file.c_str()).toStdString()));
    }
}

// With no lines given, the books come from the DBNAMES table. The named book is refilled though
// its ".CRC" files agree, and USERA is left alone though its missing ".CRC" would mean a refill in
// an ordinary update.
TEST_F(UserBooksUpdate, Refill_OnlyTheBookAskedForFromTheCatalogue) {
    makeTable(path("PROG/DBF/DBNAMES.DBF"),
              {{"ORD", 'N', 3},
               {"DBNAME", 'C', 8},
               {"DBEXT", 'C', 3},
               {"DBDESC", 'C', 20},
               {"PLACE", 'C', 1},
               {"SUBDIR", 'C', 10},
               {"DEFAULT", 'C', 8},
               {"CMP_TAG", 'C', 10}},
              {{"1", "USERA", "DBF", "Книга А", "U", "", "USERA", "KOD"},
               {"2", "USERB", "DBF", "Книга Б", "U", "", "USERB", "KOD"},
               {"3", "USERX", "DBF", "Не книга", "U", "", "", "KOD"}},
              {{"DBNAME", "STRZERO(ORD,3,0)+DBNAME"}});
    book("USERA", kMine, "", kSupplied, "v2");
    book("USERB", kMine, "v1", kSupplied, "v1");
    UpdateUserTables({}, true, QStringLiteral("USERB.DBF"), true);
    EXPECT_EQ(rows("USERA"), kMineRows);
    EXPECT_EQ(rows("USERB"), kSuppliedRows);
}

// Covers the table of print fields, where a record is known by NAME and its place is the group
// PR_GR plus NUMBER. After the merge the numbers within a group must not repeat.
TEST_F(UserBooksUpdate, PrintFields_NotPrintedGoAndRepeatedNumbersMoveOn) {
    const std::vector<Field> fields = {{"NAME", 'C', 8},      {"PR_GR", 'C', 2},      {"NUMBER", 'C', 2},
                                       {"F848", 'L', 1},      {"FIELDDESC", 'C', 10}, {"FIELDLEN", 'N', 3},
                                       {"FIELDTYPE", 'C', 1}, {"CLASS_TYPE", 'N', 2}, {"CLASS_NAME", 'C', 8},
                                       {"CLASS_FNAM", 'C', 8}};
    const Tags tags = {{"NAME", "NAME"}, {"PR_GR", "PR_GR+NUMBER"}};
    // Each row has its part: the second B repeats a name, X is not printed because F848 is "F",
    // and D sits in another group whose numbers must not move.
    makeTable(path("WORK/PRTBACK.DBF"), fields,
              {{"A", "01", "01", "T", "мое"},
               {"B", "01", "02", "T", "мое"},
               {"B", "01", "05", "T", "повтор"},
               {"C", "01", "03", "T", "мое"},
               {"X", "01", "04", "F", "мое"},
               {"D", "02", "01", "T", "мое"}},
              tags);
    // N takes number 02 in group 01, which the user's B already holds; A exists on both sides with
    // different descriptions.
    makeTable(path("PROG/SAMPLES/PRTBACK.DBF"), fields,
              {{"A", "01", "01", "T", "новое"}, {"N", "01", "02", "T", "новое"}}, tags);
    writeFile(path("WORK/PRTBACK.CRC"), "v1");
    writeFile(path("PROG/SAMPLES/PRTBACK.CRC"), "v2");
    form_script::FormScript script;
    // Even with the replacement refused, the supplied fields are merged into the user's table.
    script.press(QStringLiteral("Нет"));
    UpdateUserTables({QStringLiteral("1;PRTBACK.DBF;PRTBACK.DBF;NAME;Поля оборота;%U%")}, true, QString(),
                     false);
    QStringList got = tableRows(path("WORK/PRTBACK.DBF"), {"NAME", "PR_GR", "NUMBER", "FIELDDESC"});
    // Sorting makes the check independent of the order in which the merge leaves the records.
    got.sort();
    // In group 01, B keeps 02, so the new N moves from 02 to 03 and C in turn from 03 to 04. A
    // keeps its place but takes the supplied description. X and the second B are gone.
    EXPECT_EQ(got,
              QStringList({"A/01/01/новое", "B/01/02/мое", "C/01/04/мое", "D/02/01/мое", "N/01/03/новое"}));
}

TEST_F(UserBooksUpdate, Update_CopiesProgramInformationFileAndShowsProgress) {
    struct Recorder : TUpdateProgress {
        explicit Recorder(QStringList& seen) : seen_(seen) {}
        // Calls the base first, so the recorder adds to the normal behaviour instead of replacing
        // it.
        void SetCurrent(const QString& description) override {
            TUpdateProgress::SetCurrent(description);
            seen_ << description;
        }
        // A reference, because the factory hands the recorder over to the update while the list
        // has to outlive it for the checks.
        QStringList& seen_;
    };
    QStringList seen;
    SetUpdateProgressFactory([&seen] { return std::make_unique<Recorder>(seen); });
    // This file has no ".CRC" beside it, and the supplied copy must still replace the old one.
    writeFile(path("PROG/SAMPLES/DOSPROG.PIF"), "supplied");
    writeFile(path("WORK/DOSPROG.PIF"), "old");
    book("USERA", kMine, "", kSupplied, "v2");
    // The program's list as it ships: Windows-1251 lines beside the program.
    writeFile(path("PROG/USERBOOK.LST"),
              win::fromUtf8("3;DOSPROG.PIF;DOSPROG.PIF;;Запуск программ;%U%\r\n\r\n" +
                                line("USERA").toStdString() + "\r\n9;NOTES.TXT;NOTES.TXT;;Заметки;%U%\r\n",
                            win::CodePage::Cp1251));
    UpdateUserTablesAfterVersionChange();
    // The factory holds a reference to the local list, so it has to be dropped before the test
    // returns.
    SetUpdateProgressFactory({});
    // The blank line gives no step, while NOTES.TXT is announced even though no such file was
    // supplied.
    EXPECT_EQ(seen, QStringList({"Запуск программ", "Книга USERA", "Заметки"}));
    EXPECT_EQ(readFile(path("WORK/DOSPROG.PIF")), "supplied");
    EXPECT_EQ(rows("USERA"), kSuppliedRows);
    // The fixture does not make this folder, so it exists only if the update created it.
    EXPECT_TRUE(std::filesystem::is_directory(path("WORK/PRINTER/FORMS")));
}

// No factory is set here, so the default window is made. The checks tie each argument of Start to
// a label or gauge of the form.
TEST(UserTablesUpdate, Window_IsTheStructureCheckWindowMovedByProgressKeys) {
    const std::unique_ptr<TUpdateProgress> window = NewUpdateProgress();
    auto* shown = dynamic_cast<TCheckStructureProgress*>(window.get());
    ASSERT_TRUE(shown);
    window->Start("Обновление пользовательских баз", "Обновление :", "Всего обновлено", 5);
    window->SetTotalProgress(2);
    window->SetCurrent("Книга");
    // The key moves only the gauge of the current book to 40; the total gauge keeps the 2 set
    // above.
    SendProgressKey(window.get(), 40, true);
    TfrmCheckStructure& form = shown->Form();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Обновление пользовательских баз");
    EXPECT_EQ(form.lblFile->text(), "Обновление :");
    EXPECT_EQ(form.lblFileDesc->text(), "Книга");
    EXPECT_EQ(form.lblAll->text(), "Всего обновлено");
    EXPECT_EQ(form.GauAll->MaxValue(), 5);
    EXPECT_EQ(form.GauAll->Progress(), 2);
    EXPECT_EQ(form.GauCurrent->Progress(), 40);
    window->SetVisible(false);
    EXPECT_FALSE(form.isVisible());
}

// Reads the list from the source tree, not from a temporary folder, so an edit of that data file
// can fail this test.
TEST(UserTablesUpdate, ShippedListNamesBooksOfKnownKinds) {
    QFile file(QStringLiteral(TALV_SOURCE_DIR "/data/demo/USERBOOK.LST"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The bytes are decoded from Windows-1251 before splitting, and the lines must end in CR LF to
    // be told apart.
    const QStringList lines =
        win::toQString(std::string_view(bytes.constData(), bytes.size()), win::CodePage::Cp1251)
            .split("\r\n");
    int books = 0;
    for (const QString& text : lines) {
        if (text.isEmpty())
            continue;
        TUserBase book;
        book.FromLine(text);
        // Upper-casing the extension lets the list spell it in either case.
        const QString kind = QFileInfo(book.FileName).suffix().toUpper();
        EXPECT_TRUE(kind == "DBF" || kind == "PIF" || kind == "LCK") << text.toStdString();
        EXPECT_FALSE(book.DefaultFile.isEmpty()) << text.toStdString();
        EXPECT_FALSE(book.Description.isEmpty()) << text.toStdString();
        ++books;
    }
    // Without this check a list with no lines would pass, as the loop would test nothing.
    EXPECT_GT(books, 0);
}

// A set is the files that share a base name, and its ".CRC" decides for all of them. SAME agrees
// and keeps the user's form, NEWER differs, FRESH has no ".CRC" in the target, and LONE has none
// in the source and is not copied.
TEST_F(UserBooksUpdate, SyncByCrcFiles_CopiesTheSetsWhoseCrcDiffers) {
    std::filesystem::create_directories(path("PROG/SAMPLES/FORMS"));
    std::filesystem::create_directories(path("WORK/PRINTER/FORMS"));
    for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{{"SAME.CRC", "1"},
                                                                                     {"SAME.FRM", "new"},
                                                                                     {"NEWER.CRC", "2"},
                                                                                     {"NEWER.FRM", "new"},
                                                                                     {"NEWER.DAT", "new"},
                                                                                     {"FRESH.CRC", "3"},
                                                                                     {"FRESH.FRM", "new"},
                                                                                     {"LONE.FRM", "new"}})
        writeFile(path("PROG/SAMPLES/FORMS/" + file), text);
    // The target's names are in lower case to show that sets and files are matched without regard
    // to case.
    for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
             {"SAME.CRC", "1"}, {"SAME.FRM", "mine"}, {"newer.crc", "1"}, {"newer.frm", "old"}})
        writeFile(path("WORK/PRINTER/FORMS/" + file), text);
    SyncByCrcFiles(SamplesDir + "FORMS\\", WorkDir + "PRINTER\\FORMS");
    const std::string target = path("WORK/PRINTER/FORMS/");
    EXPECT_EQ(readFile(target + "SAME.FRM"), "mine");
    EXPECT_EQ(readFile(target + "newer.frm"), "new");  // the old file's name stays as it was
    EXPECT_EQ(readFile(target + "newer.crc"), "2");
    EXPECT_EQ(readFile(target + "NEWER.DAT"), "new");
    EXPECT_EQ(readFile(target + "FRESH.FRM"), "new");
    EXPECT_EQ(readFile(target + "FRESH.CRC"), "3");
    EXPECT_FALSE(exists(target + "LONE.FRM"));
    // Together with the check of "newer.frm" this proves that the old file was overwritten and no
    // second one appeared beside it. It needs a file system that tells upper and lower case apart.
    EXPECT_FALSE(exists(target + "NEWER.FRM"));

    // A new folder with its parents is made; one that cannot be made is an error.
    SyncByCrcFiles(SamplesDir + "FORMS\\", WorkDir + "A\\B\\C");
    EXPECT_EQ(readFile(path("WORK/A/B/C/FRESH.FRM")), "new");
    // A plain file standing where a parent folder is needed makes the creation fail.
    writeFile(path("WORK/PLAIN"), "a file");
    try {
        SyncByCrcFiles(SamplesDir + "FORMS\\", WorkDir + "PLAIN\\FORMS");
        // Reached only when the call does not throw, which would otherwise go unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не могу создать каталог ") + WorkDir + "PLAIN\\FORMS");
    }
}

}  // namespace
