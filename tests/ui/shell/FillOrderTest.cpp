// The box filling order window over real tables in a temporary folder: the user table made from the
// template, the order of a mode, saving, the regime change and the reset.
#include "ui/shell/FillOrder.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/CatalogueTables.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One record of the template. G03 shows what VISNUM does: it has a position in both modes, but its
// blank VISNUM keeps it out of both lists.
struct FillRow {
    std::string field, visnum, visname;  // the name is not written: the tests read no names
    // mod1 and mod2 are the positions in modes 1 and 2, log1 the fill kind in mode 1. LOG_2 is not
    // written by the template, and the rows of mode 2 are expected unchecked.
    int mod1, log1, mod2;  // 0: blank
};

// Points three global folder paths at a temporary tree and puts them back afterwards, since they
// outlive the fixture. The constructor has built the index catalogue and the template by the time
// a test body makes its window.
class FillOrderTest : public ::testing::Test {
  protected:
    // The old paths are copied in the initialiser list, before the body overwrites them; the
    // destructor restores them by the same positions in the array.
    FillOrderTest() : saved_{SharedFolderPath, SamplesDir, DbfDir} {
        for (const char* sub : {"SHARED", "SAMPLES", "DBF"})
            QDir(QString::fromStdString(dir_.path())).mkpath(QString::fromLatin1(sub));
        SharedFolderPath = StoredFolder(QString::fromStdString(dir_.file("SHARED")));
        SamplesDir = StoredFolder(QString::fromStdString(dir_.file("SAMPLES")));
        DbfDir = StoredFolder(QString::fromStdString(dir_.file("DBF")));
        makeIndexCatalogue();
        // The rows cover the edge cases. Mode 1 sorts to G02, G01, G05: G03 drops out for its
        // blank VISNUM, G04 for its blank MOD_1. Mode 2 leaves G01 and G04 at positions 1 and 3,
        // so stored positions may have gaps.
        makeTemplate({{"G01", "1", "Вид декларации", 2, 2, 1},
                      {"G02", "2", "Отправитель", 1, 1, 0},
                      {"G03", "", "Скрытая", 3, 0, 2},
                      {"G04", "4", "Без места", 0, 0, 3},
                      {"G05", "5", "Товары", 3, 0, 0}});
    }
    ~FillOrderTest() override {
        // A chooser set by a test captures that test's locals by reference, so it must not stay
        // installed after the test.
        SetRegimeChooser({});
        SharedFolderPath = saved_[0];
        SamplesDir = saved_[1];
        DbfDir = saved_[2];
    }

    void makeIndexCatalogue() const {
        const std::string path = dir_.file("DBF/INDEXES.DBF");
        cataloguetest::makeIndexes(path, {{"USERVGTD", "FIELD", "FIELD"}});
        sx_Use(path, "IDXCAT", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "DBNAME", "DBNAME", 0, false, {});
        // Ends the exclusive use, which would otherwise keep the catalogue from being opened
        // again.
        sx_Close();
    }

    void makeTemplate(const std::vector<FillRow>& rows) const {
        const std::string path = dir_.file("SAMPLES/VARVGTD.DBF");
        xbase::Table::create(path,
                             {{"FIELD", 'C', 10},
                              {"VISNUM", 'C', 3},
                              {"VISNAME", 'C', 30},
                              {"MOD_1", 'N', 3},
                              {"LOG_1", 'N', 1},
                              {"MOD_2", 'N', 3},
                              {"LOG_2", 'N', 1}},
                             xbase::TableKind::Fox);
        sx_Use(path, "TPL", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const FillRow& r : rows) {
            sx_AppendBlank();
            sx_Replace("FIELD", xbase::kReplaceText, std::string_view(r.field));
            sx_Replace("VISNUM", xbase::kReplaceText, std::string_view(r.visnum));
            // A zero skips the write, so the appended record keeps a blank number. Blank and 0 are
            // different contents in a DBF field, and a blank position takes the box off the list
            // of that mode.
            if (r.mod1)
                sx_Replace("MOD_1", xbase::kReplaceInteger, int32_t{r.mod1});
            // Written even when it is 0, unlike the positions: G04 reads back as "G04=/0", an
            // empty MOD_1 beside a real zero.
            sx_Replace("LOG_1", xbase::kReplaceInteger, int32_t{r.log1});
            if (r.mod2)
                sx_Replace("MOD_2", xbase::kReplaceInteger, int32_t{r.mod2});
        }
        sx_Close();
    }

    // FIELD=MOD_1/LOG_1 of every record of the user table, in file order.
    std::vector<std::string> userColumns() const {
        std::vector<std::string> out;
        sx_Use(dir_.file("SHARED/USERVGTD.DBF"), "USRCHK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        // Strips the leading blanks of a right-aligned number. For a blank field find_first_not_of
        // gives npos, and substr would throw on it; std::min brings it down to the text's size,
        // which yields an empty string.
        const auto number = [](const char* field) {
            const std::string text = sx_GetTrimString(field);
            return text.substr(std::min(text.find_first_not_of(' '), text.size()));
        };
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out.push_back(sx_GetTrimString("FIELD") + "=" + number("MOD_1") + "/" + number("LOG_1"));
        sx_Close();
        return out;
    }

    // Gives each list row as "field:state". The field name is the item text up to its first
    // semicolon, the state is Qt's number: 0 unchecked, 1 partly checked, 2 checked. It mirrors
    // the fill kind, so G01 with LOG_1 = 2 gives "G01:2".
    static QStringList rows(const TfrmGraphMan& w) {
        QStringList out;
        for (int i = 0; i < w.lbFields->count(); ++i)
            out << w.lbFields->item(i)->text().section(u';', 0, 0) + u':' +
                       QString::number(static_cast<int>(w.lbFields->item(i)->checkState()));
        return out;
    }

    vcl::DialogsHost host_;
    testsupport::TempDir dir_;
    QString saved_[3];
};

TEST_F(FillOrderTest, WithoutARegimeListTheUserTableIsMadeFromTheTemplateAndModeOneIsListed) {
    TfrmGraphMan w(35);
    ASSERT_TRUE(w.LoadFillOrderTable());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir_.file("SHARED/USERVGTD.DBF"))));
    EXPECT_EQ(w.Mode(), 1);
    EXPECT_EQ(w.ediRejim->text(), u"по умолчанию");
    EXPECT_FALSE(w.ediRejim->isEnabled());
    EXPECT_FALSE(w.btnRejim->isEnabled());
    EXPECT_EQ(rows(w), (QStringList{u"G02:1"_s, u"G01:2"_s, u"G05:0"_s}))
        << "in MOD_1 order, without the blank VISNUM and the blank MOD_1";
    EXPECT_FALSE(w.Changed());
    EXPECT_FALSE(w.btnUp->isEnabled());
    w.lbFields->setCurrentRow(0);
    EXPECT_FALSE(w.btnUp->isEnabled());
    EXPECT_TRUE(w.btnDown->isEnabled());
    // Positions count from 1 while list rows count from 0. The combo index equals LOG_1, which is
    // 1 for G02, and the highest position is 3, the number of listed rows rather than of records.
    EXPECT_EQ(w.ediNumber->value(), 1);
    EXPECT_EQ(w.cbFillType->currentIndex(), 1);
    w.lbFields->setCurrentRow(2);
    EXPECT_TRUE(w.btnUp->isEnabled());
    EXPECT_FALSE(w.btnDown->isEnabled());
    EXPECT_EQ(w.ediNumber->maximum(), 3);
}

TEST_F(FillOrderTest, SavingWritesConsecutivePositionsAndTheFillKindsAndLeavesUnlistedRecords) {
    {
        TfrmGraphMan w(35);
        ASSERT_TRUE(w.LoadFillOrderTable());
        w.lbFields->setCurrentRow(2);
        w.btnUp->click();  // G05 moves above G01
        EXPECT_TRUE(w.Changed());
        EXPECT_EQ(w.lbFields->currentRow(), 1);
        w.cbFillType->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand.
        emit w.cbFillType->activated(2);
        EXPECT_EQ(rows(w), (QStringList{u"G02:1"_s, u"G05:2"_s, u"G01:2"_s}));
        w.SaveOrder();
        EXPECT_FALSE(w.Changed());
    }
    // The listed rows are numbered afresh from the top: G02=1, G05=2, G01=3. G03 keeps its own 3
    // although G01 now has the same number, and G04 stays blank.
    EXPECT_EQ(userColumns(),
              (std::vector<std::string>{"G01=3/2", "G02=1/1", "G03=3/0", "G04=/0", "G05=2/2"}));
}

TEST_F(FillOrderTest, AnotherRegimeAsksToSaveOnlyAfterEdits) {
    // With this file in the DBF folder the window asks for a regime on loading. The chooser below
    // does not read it, so a copy of the template will do.
    QFile(QString::fromStdString(dir_.file("SAMPLES/VARVGTD.DBF")))
        .copy(QString::fromStdString(dir_.file("DBF/VGTDREJ.DBF")));
    QString nextMode = u"2"_s;
    std::vector<QString> asked;
    // nextMode is captured by reference, so changing it later changes what the next call of the
    // chooser answers.
    SetRegimeChooser([&](const QString& file, int help, QString& number, QString& caption) {
        asked.push_back(file.section(u'\\', -1) + u' ' + QString::number(help));
        number = nextMode;
        caption = u"Режим "_s + nextMode;
        return true;
    });
    rtl::ScriptedQuestioner questions;
    TfrmGraphMan w(35);
    ASSERT_TRUE(w.LoadFillOrderTable());
    EXPECT_EQ(asked, (std::vector<QString>{u"VGTDREJ.DBF 12"_s}));
    EXPECT_EQ(w.Mode(), 2);
    EXPECT_EQ(w.ediRejim->text(), u"Режим 2");
    // Mode 2 goes by MOD_2: G01 has 1 and G04 has 3. G02 and G05 are blank there, and G03 has no
    // VISNUM.
    EXPECT_EQ(rows(w), (QStringList{u"G01:0"_s, u"G04:0"_s}));
    nextMode = u"1"_s;
    w.btnRejim->click();
    EXPECT_TRUE(questions.questions().empty()) << "no edits, no question";
    EXPECT_EQ(w.Mode(), 1);
    w.lbFields->setCurrentRow(0);
    w.btnDown->click();
    // No drops the moved row: the window goes on to mode 2 and no longer counts as changed.
    questions.answer(rtl::mrNo);
    nextMode = u"2"_s;
    w.btnRejim->click();
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, u"У вас не сохранен порядок заполнения документов. Сохранить?");
    EXPECT_EQ(w.Mode(), 2);
    EXPECT_FALSE(w.Changed());
}

TEST_F(FillOrderTest, ResetPutsTheTemplateBackForAllModesAndClosesTheWindow) {
    {
        TfrmGraphMan w(35);
        ASSERT_TRUE(w.LoadFillOrderTable());
        w.lbFields->setCurrentRow(0);
        w.btnDown->click();
        w.SaveOrder();
    }
    // Index 1 is G02 in file order. Moving it below G01 made the order G01, G02, G05, hence
    // position 2.
    ASSERT_EQ(userColumns()[1], "G02=2/1");
    rtl::ScriptedQuestioner questions;
    TfrmGraphMan w(35);
    ASSERT_TRUE(w.LoadFillOrderTable());
    // The answers are used up in order, one for each click on the reset button.
    questions.answer(rtl::mrNo).answer(rtl::mrYes);
    w.btnDefault->click();
    EXPECT_EQ(userColumns()[1], "G02=2/1") << "No keeps the table";
    w.btnDefault->click();
    ASSERT_EQ(questions.questions().size(), 2u);
    EXPECT_EQ(questions.questions()[1].text, u"Настройки будут сброшены на значения по умолчанию.\rПродолжить?");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(userColumns(),
              (std::vector<std::string>{"G01=2/2", "G02=1/1", "G03=3/0", "G04=/0", "G05=3/0"}));
    // Whatever the reset puts into the shared folder on the way must be gone again; files named
    // after the user table may stay.
    const QStringList left = QDir(QString::fromStdString(dir_.file("SHARED"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(u"USERVGTD", Qt::CaseInsensitive)) << name.toStdString();
}

}  // namespace

TEST_F(FillOrderTest, TheWindowKeepsItsPlaceInTheSettingsFile) {
    // WorkDir is not among the paths the fixture saves, so this test keeps and restores it itself.
    const QString savedWork = WorkDir;
    WorkDir = StoredFolder(QString::fromStdString(dir_.path()));
    {
        TfrmGraphMan w(35);
        ASSERT_TRUE(w.LoadFillOrderTable());
        w.show();
        w.close();
    }
    // Read after the window has been closed and destroyed, so the values come from the file and
    // not from the live form.
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TfrmGraphMan"_s, u"Saved"_s, QString()), u"1"_s);
    EXPECT_FALSE(ini.readString(u"TfrmGraphMan"_s, u"Width"_s, QString()).isEmpty());
    WorkDir = savedWork;
}
