#include "core/settings/SettingsMirror.h"

#include "SettingsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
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
    const auto text = [&](const char* field) {
        const std::string_view bytes = table->fieldData(table->fieldIndex(field));
        QString s = QString::fromStdString(win::toUtf8(bytes, win::CodePage::Cp1251));
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    };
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
        saved_ = {WorkDir, ProgramDir};
        WorkDir = StoredFolder(f.file("work"));
        ProgramDir = StoredFolder(f.file("prog"));
    }
    ~Mirror() override { std::tie(WorkDir, ProgramDir) = saved_; }
    Folder f;
    std::pair<QString, QString> saved_;
};

}  // namespace

TEST_F(Mirror, SaveWritesTheTwoHundredFiftyRecordsOfTheDefaults) {
    TSettings s;
    s.Load();  // an empty work folder: every default
    s.Save();
    const std::map<int, std::pair<const char*, const char*>> expected = {
        {1, {"BStoreRubKurs", "нет"}},
        {21, {"Line21", "нет"}},
        {22, {"VerDizOv", "14.08.2003"}},
        {23, {"Fill3", "нет"}},
        {24, {"OpenC", "нет"}},
        {25, {"PrintNms47", "нет"}},
        {32, {"AmountKurs", "да"}},
        {33, {"ConvSmGraph", "нет"}},
        {35, {"UN47on52", "нет"}},
        {37, {"FillNDS", "да"}},
        {41, {"Line41", "нет"}},
        {44, {"PrintZeros", "нет"}},
        {45, {"Time31", "да"}},
        {67, {"VerVyvoz", "06.01.2004"}},
        {71, {"StavIn31", "1"}},
        {72, {"InclUN", "нет"}},
        {75, {"PrintSumma", "нет"}},
        {80, {"PrintG", "нет"}},
        {84, {"UseOtherReg", "нет"}},
        {86, {"SubGarant", "да"}},
        {87, {"VerDostT", "01.01.2004"}},
        {89, {"FillSmGraph", "нет"}},
        {90, {"PrintINN", "да"}},
        {91, {"To54", ""}},
        {93, {"PrintGr7", "нет"}},
        {94, {"CreaPass", "да2"}},
        {108, {"Mrot", "100.00"}},
        {110, {"OpisPackMode", "нет"}},
        {117, {"FirstListDts", "1"}},
        {121, {"Fill16as", "да"}},
        {122, {"MosCustom", "нет"}},
        {123, {"ConvBarter", "нет"}},
        {124, {"ConvTel", "нет"}},
        {126, {"AutoFill", "да"}},
        {127, {"Fill6", "да1"}},
        {130, {"NewKTS", "нет"}},
        {147, {"ZeroAfter", "нет"}},
        {215, {"PrintTotal", "да"}},
        {216, {"FirstListInG3", "нет"}},
        {217, {"OpisCodeMode", "0"}},
        {218, {"RubCodeKind", "2"}},
        {219, {"HDFirmLikeBelg", "нет"}},
        {220, {"PrintKts31Nums+Print44Delim", "нет"}},
    };
    const std::vector<Row> rows = readMirror(f.file("work/VORARO.DBF"));
    ASSERT_EQ(rows.size(), 250u);
    for (int r = 1; r <= 250; ++r) {
        const Row& row = rows[size_t(r - 1)];
        const auto it = expected.find(r);
        EXPECT_EQ(row.key, it == expected.end() ? QString() : QString::fromUtf8(it->second.first)) << r;
        EXPECT_EQ(row.value, it == expected.end() ? QString() : QString::fromUtf8(it->second.second)) << r;
    }

    // Changed settings reach their rows at the next save, which replaces the table whole.
    s.SetPrint->PrintKts31Nums->Value = true;
    s.SetPrint->Print44Delim->Value = QStringLiteral(",");
    s.SetGlobal->UseOtherReg->Value = true;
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
    s.WriteMirrorTable(QString(), written);
    ASSERT_FALSE(written.isEmpty()) << "an empty name writes a new temporary file";
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith(u"~FR"));
    // The reader goes by the extension.
    const QString copy = f.file("work/COPY.DBF");
    ASSERT_TRUE(QFile::copy(RealPath(written), copy));
    QFile::remove(RealPath(written));
    QProcess py;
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
    answers.answer(rtl::mrOk);
    QString written = QStringLiteral("old");
    s.WriteMirrorTable(StoredFolder(f.file("missing")) + QStringLiteral("VORARO.DBF"), written);
    EXPECT_TRUE(written.isEmpty());
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, QStringLiteral("Невозможно создание временного файла!"));
    EXPECT_EQ(answers.questions()[0].kind, rtl::DlgKind::Error);
}

TEST_F(Mirror, RowsOutsideTheTableOrWithoutTheValueFieldWriteNothing) {
    TMirrorTable table(StoredFolder(f.file("work")) + QStringLiteral("M.DBF"));
    WriteMirrorRow(table, 0, QStringLiteral("x"), QStringLiteral("K"));
    WriteMirrorRow(table, 251, QStringLiteral("x"), QStringLiteral("K"));
    WriteMirrorRow(table, 250, QStringLiteral("a value longer than thirty characters"), QStringLiteral("K"));
    table.Commit();
    const std::vector<Row> rows = readMirror(f.file("work/M.DBF"));
    ASSERT_EQ(rows.size(), 250u);
    EXPECT_EQ(rows[249].value, QStringLiteral("a value longer than thirty cha"));
    EXPECT_EQ(rows[0].value, QString());
}
