/*
 * Checks the table of 250 records into which the settings are copied, by writing it and reading it
 * back. Settings are loaded or changed in a TSettings, saved, and the resulting DBF file is opened
 * with the program's own xbase reader or, in one test, with a Python library. The fixture points
 * the global WorkDir and ProgramDir into a test folder, so it must be in place before a TSettings
 * is made. The last tests cover a folder that does not exist and single rows at the edges of the
 * table.
 */
#include "core/settings/SettingsMirror.h"

#include "SettingsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/dbf/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <map>
#include <utility>

using settings_tests::Folder;

namespace {

struct Row {
    QString key, value;
};

// Every record of the mirror as key and value, blanks trimmed on the right only.
std::vector<Row> readMirror(const QString& path) {
    auto table = xbase::Table::open(path.toStdString(), xbase::OpenMode::ReadOnly, xbase::TableKind::Fox);
    std::vector<Row> rows;
    // Reads from the record the table stands on, so goTo has to come before it. The bytes are in
    // Windows-1251 and are converted before the blanks are cut.
    const auto text = [&](const char* field) {
        const std::string_view bytes = table->fieldData(table->fieldIndex(field));
        QString s = QString::fromStdString(win::toUtf8(bytes, win::CodePage::Cp1251));
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
    // Records count from 1 and the returned rows from 0: record 22 is rows[21].
    for (uint32_t r = 1; r <= table->recCount(); ++r) {
        table->goTo(r);
        EXPECT_EQ(text("KOD"), QString()) << "record " << r;
        rows.push_back({text("OPISANIE"), text("ZNACHENIE")});
    }
    return rows;
}

class Mirror : public ::testing::Test {
  protected:
    Mirror() {
        QDir(f.dir.path()).mkpath("work");
        QDir(f.dir.path()).mkpath("prog");
        // The folders must be saved before the next two lines replace them.
        saved_ = {WorkDir, ProgramDir};
        WorkDir = StoredFolder(f.file("work"));
        ProgramDir = StoredFolder(f.file("prog"));
    }
    // This body runs before the members are destroyed, so the globals stop pointing into the test
    // folder while it still exists.
    ~Mirror() override { std::tie(WorkDir, ProgramDir) = saved_; }
    Folder f;
    std::pair<QString, QString> saved_;
};

}  // namespace

TEST_F(Mirror, SaveWritesTheTwoHundredFiftyRecordsOfTheSettings) {
    TSettings s;
    s.Load();  // an empty work folder: every default
    s.Save();
    const std::vector<Row> rows = readMirror(f.file("work/VORARO.DBF"));
    ASSERT_EQ(rows.size(), 250u);
    // The rows that stand for several settings or for none; each group's own rows are checked with it.
    const std::map<int, std::pair<const char*, const char*>> expected = {
        {21, {"Line21", "нет"}},
        {22, {"VerDizOv", "14.08.2003"}},
        {41, {"Line41", "нет"}},
        {45, {"Time31", "да"}},
        {84, {"UseOtherReg", "нет"}},
        {90, {"PrintINN", "да"}},
        {220, {"PrintKts31Nums+Print44Delim", "нет"}},
    };
    for (const auto& [record, row] : expected) {
        EXPECT_EQ(rows[size_t(record - 1)].key, QString::fromUtf8(row.first)) << record;
        EXPECT_EQ(rows[size_t(record - 1)].value, QString::fromUtf8(row.second)) << record;
    }
    // A record counts as used when its key is not blank, whatever its value.
    int used = 0;
    for (const Row& row : rows) {
        EXPECT_FALSE(row.key == u"FullBanks" || row.key == u"UseUK" || row.key == u"UseNetWork")
            << "overwritten";
        used += row.key.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(used, 43) << "every other record stays blank";

    // Changed settings reach their rows at the next save, which replaces the table whole.
    s.SetPrint->PrintKts31Nums->Value = true;
    // With the flag on and a comma as delimiter, record 220 becomes "да ,".
    s.SetPrint->Print44Delim->Value = QStringLiteral(",");
    s.SetGlobal->UseOtherReg->Value = true;
    // Only the date reaches the table: "900 от 23.06.2010" is written as "23.06.2010".
    s.SetGlobal->VerDizOv->Value = QStringLiteral("900 от 23.06.2010");
    s.Save();
    const std::vector<Row> again = readMirror(f.file("work/VORARO.DBF"));
    ASSERT_EQ(again.size(), 250u);
    EXPECT_EQ(again[219].value, QStringLiteral("да ,"));
    EXPECT_EQ(again[83].value, QStringLiteral("да"));
    EXPECT_EQ(again[21].value, QStringLiteral("23.06.2010"));
    EXPECT_EQ(again[20].value, QStringLiteral("нет"));
    EXPECT_TRUE(QDir(f.file("work")).entryList({"~VR*"}, QDir::Files).isEmpty()) << "no temporary table left";
}

TEST_F(Mirror, OtherXbaseReadersReadTheMirror) {
    TSettings s;
    QString written;
    // The name of the file made comes back through the second argument, and the caller removes the
    // file.
    s.WriteMirrorTable(QString(), written);
    ASSERT_FALSE(written.isEmpty()) << "an empty name writes a new temporary file";
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith(u"~FR"));
    // The reader goes by the extension.
    const QString copy = f.file("work/COPY.DBF");
    // RealPath turns the program's stored path into one that Qt's file functions can open.
    ASSERT_TRUE(QFile::copy(RealPath(written), copy));
    QFile::remove(RealPath(written));
    QProcess py;
    // This needs Python 3 at that path with the dbf module installed. Its index counts from 0, so
    // t[21] is record 22, the same date the first test expects.
    py.start("/usr/bin/python3", {"-c",
                                  "import dbf,sys; t=dbf.Table(sys.argv[1], codepage='cp1251'); t.open(); "
                                  "print(len(t)); print(t[21].znachenie.strip())",
                                  copy});
    ASSERT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()), QStringLiteral("250\n14.08.2003\n"))
        << py.readAllStandardError().toStdString();
}

TEST_F(Mirror, AFolderThatRefusesTheTableIsToldAndLeavesNoName) {
    TSettings s;
    rtl::ScriptedQuestioner answers;
    // The answer must be queued before the call, which asks its question while it runs.
    answers.answer(rtl::mrOk);
    // Starting from "old" shows that a failure clears the name and does not merely leave it alone.
    QString written = QStringLiteral("old");
    // The folder "missing" is never created, so the table cannot be made there.
    s.WriteMirrorTable(StoredFolder(f.file("missing")) + QStringLiteral("VORARO.DBF"), written);
    EXPECT_TRUE(written.isEmpty());
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, QStringLiteral("Невозможно создание временного файла!"));
    EXPECT_EQ(answers.questions()[0].kind, rtl::DlgKind::Error);
}

TEST_F(Mirror, RowsOutsideTheTableOrWithoutTheValueFieldWriteNothing) {
    TMirrorTable table(StoredFolder(f.file("work")) + QStringLiteral("M.DBF"));
    // Valid records are 1 to 250: 0 and 251 are passed over without an error, while 250 is written
    // and its value cut to the 30 characters of the field.
    WriteMirrorRow(table, 0, QStringLiteral("x"), QStringLiteral("K"));
    WriteMirrorRow(table, 251, QStringLiteral("x"), QStringLiteral("K"));
    WriteMirrorRow(table, 250, QStringLiteral("a value longer than thirty characters"), QStringLiteral("K"));
    // The rows are read from the file, so the table is committed first.
    table.Commit();
    const std::vector<Row> rows = readMirror(f.file("work/M.DBF"));
    ASSERT_EQ(rows.size(), 250u);
    EXPECT_EQ(rows[249].value, QStringLiteral("a value longer than thirty cha"));
    // The write to record 0 must not land in the first record either.
    EXPECT_EQ(rows[0].value, QString());
}
