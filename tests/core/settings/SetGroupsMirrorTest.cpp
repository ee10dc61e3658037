/*
 * Checks the DBF table in which the settings groups mirror their values, one setting or a coded
 * combination per numbered record. Each test sets group values, lets every group write into one
 * TMirrorTable, commits it, and reads the file back through the xbase layer as key and value rows.
 * The first test compares all 250 records, and the second follows the rows whose text is coded
 * from a setting.
 */
#include "SetGroupsTestSupport.h"
#include "core/settings/SettingsMirror.h"
#include "platform/xbase/dbf/Table.h"

#include <map>

using namespace setgroups_tests;

namespace {

// A default Row has two empty texts and therefore equals a blank record, which the comparison of
// all records relies on.
struct Row {
    QString key;
    QString value;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the same
// namespace as Row.
void PrintTo(const Row& r, std::ostream* os) {
    *os << '"' << r.key.toStdString() << "\" = \"" << r.value.toStdString() << '"';
}

QString fieldText(const xbase::Table& t, const std::string& record, const char* name) {
    const xbase::FieldDef& def = t.field(t.fieldIndex(name));
    // The field is cut out of the raw record by offset and width, decoded from Windows-1251 and
    // trimmed, so the padding and any outer blanks of the value are lost.
    return QString::fromStdString(win::toUtf8(record.substr(def.offset, def.width), win::CodePage::Cp1251))
        .trimmed();
}

// Every record of the mirror, 1 to 250.
std::vector<Row> readMirror(const QString& path) {
    auto t = xbase::Table::open(path.toStdString(), xbase::OpenMode::ReadOnly, xbase::TableKind::Fox);
    std::vector<Row> rows;
    std::string record;
    // Records count from 1 and reading stops at the first number that fails, so record n ends up
    // in rows[n - 1].
    for (uint32_t n = 1; t->readRecord(n, record); ++n)
        rows.push_back({fieldText(*t, record, "OPISANIE"), fieldText(*t, record, "ZNACHENIE")});
    return rows;
}

}  // namespace

// The groups' rows of the mirror after a first run, with the rows that stand for several settings and
// the coded ones; every other record stays blank.
TEST_F(SetGroupsFile, MirrorRowsHoldTheSettingsAtTheirRecords) {
    writeWork("");
    Groups g;
    g.load();
    // The comma makes record 220 read "нет,", which is the flag PrintKts31Nums followed by the
    // delimiter; Fill6 set to 2 makes record 127 read "да2".
    g.Print->Print44Delim->Value = u(",");
    g.Access->Fill6->Value = u("2");
    g.Global->UseOtherReg->Value = true;  // record 84 shows it, not UseUK or UseNetWork written before it

    const QString path = f.file("work/VORARO.DBF");
    {
        // The inner block ends the table's life after the commit, before the file is opened again
        // for reading.
        TMirrorTable table(StoredPath(path));
        for (TSaveStatComponent* group : g.all)
            group->WriteMirror(table);
        table.Commit();
    }
    // Flags appear as "да" or "нет", and versions keep only their date: "848 от 14.08.2003"
    // becomes "14.08.2003" in record 22.
    const std::map<int, Row> expected = {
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
        {84, {"UseOtherReg", "да"}},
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
        {127, {"Fill6", "да2"}},
        {130, {"NewKTS", "нет"}},
        {147, {"ZeroAfter", "нет"}},
        {215, {"PrintTotal", "да"}},
        {216, {"FirstListInG3", "нет"}},
        {217, {"OpisCodeMode", "0"}},
        {218, {"RubCodeKind", "2"}},
        {219, {"HDFirmLikeBelg", "нет"}},
        {220, {"PrintKts31Nums+Print44Delim", "нет,"}},
    };
    const std::vector<Row> rows = readMirror(path);
    // This has to stop the test on a short table, because the loop below indexes all 250 rows.
    ASSERT_EQ(rows.size(), 250u);
    for (int n = 1; n <= 250; ++n) {
        // Records not listed must be blank, so a group that writes to a wrong record is caught as
        // well.
        const auto it = expected.find(n);
        EXPECT_EQ(rows[size_t(n - 1)], it == expected.end() ? Row() : it->second) << "record " << n;
    }
}

TEST_F(SetGroupsFile, MirrorCodedRowsFollowTheirSettings) {
    Groups g;
    struct {
        // One choice feeds both settings: 1 gives "да1" in records 127 and 94, while 3 gives a
        // plain "нет". With the "да2" of the first test, all three choices are covered.
        const char* choice;  // Fill6 and CreaPass
        const char* fill16as;
        bool kts31;
        const char* delim;
        const char* version;  // VerVyvoz
        const char* choiceRow;
        const char* fill16Row;
        const char* row220;
        const char* versionRow;
    } cases[] = {
        {"1", "2", true, " ", "3.0 с 06.01.2004", "да1", "нет", "да", "06.01.2004"},
        {"3", "1", false, "/", "3.0", "нет", "да", "нет/", ""},
    };
    const QString path = f.file("work/VORARO.DBF");
    // Both passes use the same path, so the empty version text of the second also shows that no
    // date of the first is left in record 67.
    for (auto c : cases) {
        SCOPED_TRACE(c.choice);
        g.Access->Fill6->Value = g.Conv->CreaPass->Value = u(c.choice);
        g.Special->Fill16as->Value = u(c.fill16as);
        g.Print->PrintKts31Nums->Value = c.kts31;
        g.Print->Print44Delim->Value = u(c.delim);
        g.Global->VerVyvoz->Value = u(c.version);
        {
            TMirrorTable table(StoredPath(path));
            for (TSaveStatComponent* group : g.all)
                group->WriteMirror(table);
            table.Commit();
        }
        const std::vector<Row> rows = readMirror(path);
        ASSERT_EQ(rows.size(), 250u);
        EXPECT_EQ(rows[127 - 1].value, u(c.choiceRow));
        EXPECT_EQ(rows[94 - 1].value, u(c.choiceRow));
        EXPECT_EQ(rows[121 - 1].value, u(c.fill16Row));
        EXPECT_EQ(rows[220 - 1].value, u(c.row220)) << "\"да \" and a blank delimiter read back trimmed";
        EXPECT_EQ(rows[67 - 1], Row({u("VerVyvoz"), u(c.versionRow)})) << "a version without a date has none";
    }
}
