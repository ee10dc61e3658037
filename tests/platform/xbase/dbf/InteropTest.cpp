// Debian's python3-dbf, run as a black-box reader and writer: it reads our tables and memos with the
// values we wrote, and we read the dBase III and FoxPro tables it writes.
#include "DbfTestSupport.h"

#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace xbase;

namespace {

using dbftest::errorCode;
using dbftest::padded;

// Checks the table code against an independent implementation by exchanging files with it in both
// directions. One test writes a table through Table, has a Python script print it as tab-separated
// UTF-8, and compares the cells with the rows it wrote. The other has a script write a table and
// reads it back through Table. Text is UTF-8 in the test data and CP866 in the files, so values
// are converted on the way in or out. Both tests run once for each table kind, and a table must be
// closed before the other program reads it.
constexpr const char* kPython = "/usr/bin/python3";

// Prints every record as one line: deleted flag, then the fields, tab-separated; text without trailing
// blanks, numbers by repr, dates as YYYYMMDD (empty for none), logicals as T or F.
constexpr const char* kReader = R"(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], codepage='cp866')
t.open(dbf.READ_ONLY)
out = []
for r in t:
    cells = ['*' if dbf.is_deleted(r) else ' ']
    for f in t.field_names:
        v = r[f]
        if isinstance(v, bool): cells.append('T' if v else 'F')
        elif v is None: cells.append('')
        elif isinstance(v, datetime.date): cells.append(v.strftime('%Y%m%d'))
        elif isinstance(v, str): cells.append(v.rstrip(' '))
        else: cells.append(repr(v))
    out.append('\t'.join(cells))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)";

// The second argument is the table type. The second record is marked deleted after all three are
// appended, so its values must still be readable. The last memo is 3000 Cyrillic letters, which is
// 3000 bytes in CP866.
constexpr const char* kWriter = R"(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1], 'KOD C(10); NAME C(30); SUMMA N(12,2); DATA D; FLAG L; NOTE M',
              dbf_type=sys.argv[2], codepage='cp866')
t.open(dbf.READ_WRITE)
t.append(('001', 'Петров Пётр', 1234.56, datetime.date(1999, 12, 31), True, 'Заметка один'))
t.append(('002', 'Smith', -7.5, None, False, ''))
t.append(('003', 'Ёлка ЪЫЬ', 0, datetime.date(2024, 2, 29), True, 'я' * 3000))
dbf.delete(t[1])
t.close()
)";

// A failed run is recorded without stopping here, so whatever was printed is still split into rows
// and the caller has to check their number. Splitting works because the test data holds no tabs or
// line breaks.
std::vector<std::vector<std::string>> runReader(const dbftest::TempDir& dir, const std::string& table) {
    const std::string script = dir.file("reader.py");
    dbftest::writeFileBytes(script, kReader);
    int status = -1;
    const std::string out = dbftest::runProgram({kPython, script, table}, status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        rows.push_back(dbftest::splitTabs(line));
    }
    return rows;
}

// CP866 uses one byte per character, so text must be converted before it is padded to a field
// width: "Иванов Иван" is 21 bytes in UTF-8 but 11 in the field.
std::string cp866(const std::string& utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp866);
}

// Memo text of exactly `size` bytes in CP866: Cyrillic and Latin letters and blanks.
std::string memoOfSize(size_t size) {
    // The pattern is 56 bytes long. Cutting it at any size cannot split a letter, since each is
    // one byte by now.
    const std::string pattern = cp866("Съешь же ещё этих мягких булок, да выпей чаю. Quick fox ");
    std::string s;
    while (s.size() < size)
        s += pattern;
    s.resize(size);
    // Among the sizes in kRows this happens for 513: nine patterns make 504 bytes, and the nine
    // left over are "Съешь же " with its blank.
    if (!s.empty() && s.back() == ' ')
        s.back() = '.';  // the reader drops trailing blanks
    return s;
}

// Expected values in the form the test compares: text in UTF-8, the date as the eight bytes stored
// in the field, and the memo given by its size in CP866 bytes alone, since memoOfSize rebuilds the
// same text each time.
struct Row {
    std::string kod, name;
    double summa;
    std::string data;
    bool flag;
    size_t memoSize;
    bool deleted;
};

// The memo sizes cover no memo, a single byte, both sides of the 512-byte block of a dBase III
// memo file, and a memo of many blocks. The other columns add a negative number, an empty name, a
// blank date, 29 February and a deleted record.
const std::vector<Row> kRows = {
    {"A1", "Иванов Иван", 10513.79, "20171114", true, 0, false},
    {"A2", "ООО \"Вега\"", -12.5, "        ", false, 1, true},
    {"A3", "Ёжик", 0, "19000101", true, 511, false},
    {"A4", "Smith", 99999999.99, "20991231", false, 512, false},
    {"A5", "", 0.01, "20240229", true, 513, false},
    {"A6", "абвгдежзийклмнопрстуфхцчшщъыьэюя", 1, "20000101", false, 100000, false},
};

class Interop : public testing::TestWithParam<TableKind> {};

TEST_P(Interop, PythonDbfReadsOurTablesAndMemos) {
    dbftest::TempDir dir;
    const std::string path = dir.file("OURS.DBF");
    Table::create(path,
                  {{"KOD", 'C', 10, 0},
                   {"NAME", 'C', 40, 0},
                   {"SUMMA", 'N', 15, 2},
                   {"DATA", 'D', 8, 0},
                   {"FLAG", 'L', 1, 0},
                   {"NOTE", 'M', 10, 0}},
                  GetParam());
    {
        auto t = Table::open(path, OpenMode::Shared, GetParam());
        for (const Row& r : kRows) {
            t->appendBlank();
            t->setFieldData(0, padded(r.kod, 10));
            t->setFieldData(1, padded(cp866(r.name), 40));
            // formatNumber gets only a pointer, so the buffer must already be as long as the width
            // passed with it.
            std::string n(15, ' ');
            ASSERT_TRUE(formatNumber(r.summa, 15, 2, n.data()));
            t->setFieldData(2, n);
            t->setFieldData(3, r.data);
            t->setFieldData(4, r.flag ? "T" : "F");
            t->setMemoText(5, memoOfSize(r.memoSize));
            if (r.deleted)
                t->setDeleted(true);
        }
        t->close();
    }
    const auto rows = runReader(dir, path);
    // Fatal on purpose: the loop below indexes rows by the position in kRows.
    ASSERT_EQ(rows.size(), kRows.size());
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& r = kRows[i];
        const auto& c = rows[i];
        // The deleted flag and six fields.
        ASSERT_EQ(c.size(), 7u) << i;
        EXPECT_EQ(c[0], r.deleted ? "*" : " ");
        EXPECT_EQ(c[1], r.kod);
        EXPECT_EQ(c[2], r.name);
        // Compared as a number because repr may print the same value as 1 or 1.0.
        EXPECT_DOUBLE_EQ(std::stod(c[3]), r.summa);
        EXPECT_EQ(c[4], r.data == "        " ? "" : r.data);
        EXPECT_EQ(c[5], r.flag ? "T" : "F");
        EXPECT_EQ(c[6], win::toUtf8(memoOfSize(r.memoSize), win::CodePage::Cp866))
            << "memo of " << r.memoSize;
    }
}

// The table type given to the script and the kind given to Table::open must match, as must the
// memo format expected: FPT for Fox, DBT for the other kind.
TEST_P(Interop, WeReadWhatPythonDbfWrites) {
    dbftest::TempDir dir;
    const std::string path = dir.file("theirs.dbf");
    const std::string script = dir.file("writer.py");
    dbftest::writeFileBytes(script, kWriter);
    int status = -1;
    const std::string out =
        dbftest::runProgram({kPython, script, path, GetParam() == TableKind::Fox ? "fp" : "db3"}, status);
    ASSERT_EQ(status, 0) << out;

    auto t = Table::open(path, OpenMode::ReadOnly, GetParam());
    EXPECT_EQ(t->memoKind(), GetParam() == TableKind::Fox ? MemoKind::Fpt : MemoKind::Dbt);
    ASSERT_EQ(t->recCount(), 3u);
    struct Want {
        const char* kod;
        const char* name;
        double summa;
        const char* data;
        char flag;
        std::string note;
        bool deleted;
    };
    const Want want[] = {
        {"001", "Петров Пётр", 1234.56, "19991231", 'T', "Заметка один", false},
        {"002", "Smith", -7.5, "        ", 'F', "", true},
        {"003", "Ёлка ЪЫЬ", 0, "20240229", 'T', std::string(3000 * 2, ' '), false},
    };
    // Record 3 is compared with this string rather than with its note in the list above. It is
    // 6000 bytes long in UTF-8, although the memo takes 3000 in the file.
    std::string ya;
    for (int i = 0; i < 3000; ++i)
        ya += "я";
    // Record numbers start at 1 and the array at 0. Record 2 is deleted, yet goTo must still reach
    // it and give its values.
    for (uint32_t r = 1; r <= 3; ++r) {
        const Want& w = want[r - 1];
        t->goTo(r);
        EXPECT_EQ(t->deleted(), w.deleted);
        EXPECT_EQ(t->fieldData(0), padded(w.kod, 10));
        EXPECT_EQ(t->fieldData(1), padded(cp866(w.name), 30));
        // The number goes through the field's own description and is compared by value, so the way
        // the other program lays out the digits does not matter.
        EXPECT_DOUBLE_EQ(fieldNumber(t->field(2), t->fieldData(2)), w.summa);
        EXPECT_EQ(t->fieldData(3), w.data);
        EXPECT_EQ(parseLogical(t->fieldData(4)[0]), w.flag == 'T');
        EXPECT_EQ(win::toUtf8(t->memoText(5), win::CodePage::Cp866), r == 3 ? ya : w.note);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Interop, testing::Values(TableKind::Fox, TableKind::Clipper),
                         [](const auto& info) { return info.param == TableKind::Fox ? "Fox" : "Clipper"; });

}  // namespace
