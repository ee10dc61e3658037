/*
 * Drives the index dialog from start to finish with scripted button presses and answers, then
 * reads the tables to see which were indexed. The fixture sets up one archive table and one table
 * in the DBF folder, each with a BYNAME tag in the index list. The helper order() opens a table
 * through that tag, so one text tells whether the tag exists and whether it sorts. The tests cover
 * the silent run, the interactive one and two failures.
 */
#include "core/data/frmIndex.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/WorkArea.h"
#include "support/CatalogueTables.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace tabletest;
using namespace cataloguetest;

namespace {

class IndexDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application is a member of the fixture here, so it ends with the test that made it.
        // One that already exists is used as it is.
        if (!QCoreApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app.emplace(argc, argv);
        }
        saved = {DbfDir, ArchiveFolderPath, WorkDir};
        // DbfDir is the temporary folder itself, which is why the catalogues and VALUTA lie at its
        // top and GOODS in ARCH.
        DbfDir = dir.folder() + "\\";
        ArchiveFolderPath = dir.folder() + "\\ARCH\\";
        WorkDir = dir.folder() + "\\WORK\\";
        std::filesystem::create_directories(dir.file("ARCH"));
        const std::vector<Field> fields = {{"NAME", 'C', 10}};
        // Written against the alphabet, so "apple,pear" can only come from the index.
        makeTable(dir.file("ARCH/GOODS.DBF"), fields, {{"pear"}, {"apple"}});
        makeTable(dir.file("VALUTA.DBF"), fields, {{"usd"}});
        makeCatalogue(dir.file("DBNAMES.DBF"), {{"GOODS", "A", "%A%"}, {"VALUTA", "N"}});
        makeIndexes(dir.file("INDEXES.DBF"), {{"GOODS", "BYNAME", "NAME"}, {"VALUTA", "BYNAME", "NAME"}});
    }
    void TearDown() override {
        xbase::workAreas().closeAll();
        DbfDir = saved[0];
        ArchiveFolderPath = saved[1];
        WorkDir = saved[2];
    }
    QString order(const QString& table) {
        TSouz t;
        t.SetNormalName(table);
        // A table that does not open and one without the tag give the same text.
        if (t.OpenWithRetry() != 1 || t.tagOrder("BYNAME") == 0)
            return "no tag";
        t.setActiveOrder(t.tagOrder("BYNAME"));
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.FieldAsTrimString("NAME");
        return names.join(u',');
    }

    static inline int argc = 1;
    static inline char name[] = "test";
    static inline char* argv[] = {name, nullptr};
    std::optional<QApplication> app;
    std::vector<QString> saved;
    TempDir dir;
};

TEST_F(IndexDialogTest, NotInteractive_IndexesTheArchiveTablesAndClosesItself) {
    // No answer is prepared, and the empty list of questions afterwards shows that the run asked
    // nothing.
    rtl::ScriptedQuestioner user;
    RunIndexDialog(true, false, false);
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(order(ArchiveFolderPath + "GOODS.DBF"), "apple,pear");
    EXPECT_FALSE(std::filesystem::exists(dir.file("VALUTA.CDX")));  // not an archive table
}

TEST_F(IndexDialogTest, Interactive_ListsTheSetIndexesOnRequestAndSaysWhenDone) {
    vcl::ScriptedDialogs screen;
    screen.press("Индексировать").press("Закрыть");
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    RunIndexDialog(true, true, true);  // the work, DBF-folder and common set: no archive table
    ASSERT_EQ(screen.asked().size(), 1u);
    // The name with its colon is padded to 12 characters, so "VALUTA:" is followed by five blanks
    // and "GOODS:" by six.
    EXPECT_EQ(screen.asked()[0].items, QStringList({"VALUTA:     Таблица VALUTA"}));
    EXPECT_EQ(order(DbfDir + "VALUTA.DBF"), "usd");
    EXPECT_EQ(order(ArchiveFolderPath + "GOODS.DBF"), "no tag");
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Индексирование файлов завершено");

    vcl::ScriptedDialogs again;
    again.press("Индексировать").press("Закрыть");
    rtl::ScriptedQuestioner user2;
    user2.answer(rtl::mrOk);
    // Only the second argument differs from the first run. With false the archive set is taken,
    // and GOODS gets the tag it lacked above.
    RunIndexDialog(true, false, true);
    ASSERT_EQ(again.asked().size(), 1u);
    EXPECT_EQ(again.asked()[0].items, QStringList({"GOODS:      Таблица GOODS"}));
    EXPECT_EQ(order(ArchiveFolderPath + "GOODS.DBF"), "apple,pear");
}

TEST_F(IndexDialogTest, MissingCatalogue_IsToldAndNothingIsIndexed) {
    std::filesystem::remove(dir.file("INDEXES.DBF"));
    rtl::ScriptedQuestioner user;
    // Even the silent run reports a missing index list, so one answer has to be ready.
    user.answer(rtl::mrOk);
    RunIndexDialog(true, false, false);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(
        user.questions()[0].text,
        "В данном каталоге не существует оглавления индексов INDEXES.DBF\rУбедитесь в правильности путей!");
    EXPECT_EQ(order(ArchiveFolderPath + "GOODS.DBF"), "no tag");
}

TEST_F(IndexDialogTest, TableThatCannotBeOpened_EndsTheRunWithItsErrorAndTheDialogStays) {
    // The catalogue still lists GOODS, so the run tries to open it and fails.
    std::filesystem::remove(dir.file("ARCH/GOODS.DBF"));
    vcl::ScriptedDialogs screen;
    screen.press("Индексировать").press("Закрыть");
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    RunIndexDialog(true, false, true);
    // No press is left over: the close button was still there to be pressed after the error, so
    // the error had not closed the dialog.
    EXPECT_EQ(screen.pending(), 0u);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text,
              "Ошибка монопольного открытия файла " + ArchiveFolderPath + "GOODS.DBF");
}

}  // namespace
