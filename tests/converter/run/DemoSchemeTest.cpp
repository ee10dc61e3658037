// The demo's installation data as the program folder gets it: the scheme APPS/CONVZRN.INI and the
// description tables made from data/demo/tables/CNV_*.csv, over an archived declaration of two goods
// items, with the kinds the inspector's program expects beside it made empty.
#include "RunFixture.h"

namespace convtest {
namespace {

// The rows of a CSV file (quotes around a cell, doubled quotes inside), header first.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    // Starts with one empty row and adds another at each line end, so rows.back() is valid
    // throughout the loop.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside a quoted cell mean one: ++i takes the second and steps over it, so
            // "a ""b""" gives a "b". A single quote ends the quoted part. Commas and line ends met
            // before that belong to the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(cell);
            cell.clear();
        } else if (c == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            // CR does not get here outside quotes, so files with CR LF read the same as those with
            // LF.
            cell += c;
        }
    }
    // A last line without a line end still has a cell to hand over. After a final line end the new
    // row is empty instead, and is dropped below: "a,b" gives one row with or without it.
    if (!cell.empty() || !rows.back().empty())
        rows.back().push_back(cell);
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

class DemoScheme : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        // Copied from the source tree, so a change to the demo data is tested here too, and the
        // expected values may have to follow it.
        fs::copy_file(TALV_SOURCE_DIR "/data/demo/APPS/CONVZRN.INI", path("apps/CONVZRN.INI"));
        for (const char* name : {"CNV_HEAD", "CNV_TOV", "CNV_NUM"}) {
            std::ifstream in(std::string(TALV_SOURCE_DIR "/data/demo/tables/") + name + ".csv");
            auto rows = csvRows(std::string(std::istreambuf_iterator<char>(in), {}));
            // The header is dropped and the cells are taken by position, so the columns of the CSV
            // must stand in the order of the fields below.
            rows.erase(rows.begin());
            testsupport::makeDbfTable(path(std::string("apps/") + name + ".DBF"),
                                      {{"FIELD_NAME", 'C', 10}, {"FIELD_TYPE", 'C', 1}, {"FIELD_LEN", 'N', 3},
                                       {"FIELD_DEC", 'N', 2}, {"PRNT", 'C', 200}, {"OPIS", 'C', 60}},
                                      rows);
        }
        fs::create_directories(path("arch"));
        // Declaration 000001 is there to be passed over: its names, currency and amounts all
        // differ, so taking the wrong record would show in the checks.
        table("arch/ARCHIV.DBF",
              {{"FKOD_ARC", 'C', 6}, {"FV1A", 'C', 2}, {"FV1B", 'C', 2}, {"FV2C", 'C', 150}, {"FV8C", 'C', 150},
               {"FV5", 'N', 3}, {"FV7", 'C', 30}, {"FV14M", 'C', 12}, {"FV22A", 'C', 3}, {"FV22B", 'N', 17, 2},
               {"FV23", 'N', 14, 4}, {"FV54A", 'D', 8}},
              {{"000001", "ЭК", "10", "Другой", "Другой", "1", "", "", "978", "1", "1", "20260101"},
               {"000002", "ИМ", "40", "Hanse", "Восток-Импорт", "2", "10001000/140826/0000002", "7711223342",
                "840", "14500.50", "74.32", "20260214"}},
              {{"NOM_P", "FKOD_ARC"}});
        // The key joins the declaration with the item number in three digits, "000002" and "001",
        // so the goods of one declaration lie together in item order. The item of 000001 must not
        // turn up in the result.
        table("arch/ARCH_TOV.DBF",
              {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FV33", 'C', 10}, {"FV35", 'N', 14, 3}, {"FV42", 'N', 17, 2}},
              {{"000001", "1", "0101010000", "1", "1"},
               {"000002", "1", "950300210", "1250.5", "12500.50"},
               {"000002", "2", "950300410", "300.2", "2000"}},
              {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
    }
};

TEST_F(DemoScheme, DeclarationFromTheArchiveWithTheInspectorsKinds) {
    std::string docs = "[Doc1]\nId=000\nRecord=2\n";
    // Counts the first document already, so the six kinds added below bring DocCount to 7, one for
    // each [Doc] section.
    int n = 1;
    // Record -1 makes these kinds come out as tables without records, as the last check expects.
    for (const char* id : {"002", "001", "006", "009-2", "011", "019"})
        docs += "[Doc" + std::to_string(++n) + "]\nId=" + id + "\nRecord=-1\n";
    taskWith("Archive=@/arch\nClearOut=YES\nDocCount=" + std::to_string(n) + "\n", docs);
    EXPECT_EQ(run(), 0) << errorText();
    // The number 10001000/140826/0000002 is taken apart at the slashes: its first part goes to
    // G071 and its last to G073.
    EXPECT_EQ(column("out/DCLHEAD.DBF", "G071"), std::vector<std::string>{"10001000"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "G073"), std::vector<std::string>{"0000002"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "G011"), std::vector<std::string>{"ИМ"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "G081"), std::vector<std::string>{"Восток-Импорт"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "G222"), std::vector<std::string>{"14500.50"});
    EXPECT_EQ(column("out/DCLTOVAR.DBF", "G33"), (std::vector<std::string>{"950300210", "950300410"}));
    EXPECT_EQ(column("out/DCLTOVAR.DBF", "G32"), (std::vector<std::string>{"1", "2"}));
    for (const char* empty : {"DTC1HEAD", "DTC1TOV", "DTC2HEAD", "KTCHEAD", "PASPORT", "KARTS", "OPIS", "OPISDOC"})
        EXPECT_TRUE(column(std::string("out/") + empty + ".DBF", "G071").empty()) << empty;
}

}  // namespace
}  // namespace convtest
