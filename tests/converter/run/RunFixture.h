// A converter run over folders of the test's own: the program folder (the scheme CONVZRN.INI in CP866
// and its description tables), the user folder (voraro.dbf as the main program writes it, the source
// tables) and the target folder; the task file is written in CP1251 as the main program writes it. The
// run goes on a clock no real time passes on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter/lib/LibFixture.h"
#include "converter/lib/Strings.h"
#include "converter/run/Convert.h"
#include "core/settings/SettingsMirror.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

namespace convtest {

namespace fs = std::filesystem;

// A description record: field, type, width, decimals, expression, versions.
struct Described {
    Described(std::string f, std::string t, int w, int d, std::string p, std::string v = {})
        : field(std::move(f)), type(std::move(t)), width(w), decimals(d), prnt(std::move(p)), vers(std::move(v)) {}
    std::string field, type;
    int width = 0, decimals = 0;
    std::string prnt, vers;
};

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Errors met before the user folder is known go to the current folder, the runner's work folder.
        previous = fs::current_path();
        fs::current_path(dir.path());
        for (const char* folder : {"apps", "user", "out"})
            fs::create_directories(path(folder));
        mirror({{22, QStringLiteral("10.08.3")}});
    }
    void TearDown() override {
        xbase::workAreas().closeAll();
        fs::current_path(previous);
    }

    std::string path(const std::string& name) const { return dir.path() + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return fs::exists(path(name)); }

    // The task file, its text in UTF-8; "@" stands for the test's folder.
    void task(const std::string& text) { write("task.ini", win::fromUtf8(folders(text), win::CodePage::Cp1251)); }
    // A task with [Common] of the usual folders, then `rest`.
    void taskWith(const std::string& common, const std::string& rest) {
        task("[Common]\nFrom=@/user\nTo=@/out\nDeal=CONVERT\nProduct=ConvZRN\n" + common + "\n" + rest);
    }
    void scheme(const std::string& text) { write("apps/CONVZRN.INI", oem("[COMMON]\n" + text)); }
    void mirror(const std::vector<std::pair<int, QString>>& records) {
        TMirrorTable table(StoredPath(QString::fromStdString(path("user/voraro.dbf"))));
        for (const auto& [n, text] : records)
            table.SetField(n, QStringLiteral("ZNACHENIE"), text);
        table.Commit();
    }
    // A description table of the program folder.
    void describe(const std::string& name, const std::vector<Described>& records, bool withVers = false) {
        std::vector<testsupport::DbfField> fields{{"FIELD_NAME", 'C', 12}, {"FIELD_TYPE", 'C', 1},
                                                  {"FIELD_LEN", 'N', 3},   {"FIELD_DEC", 'N', 2},
                                                  {"PRNT", 'C', 120}};
        if (withVers)
            fields.push_back({"VERS", 'C', 20});
        std::vector<std::vector<std::string>> rows;
        for (const Described& d : records)
            rows.push_back({d.field, d.type, std::to_string(d.width), std::to_string(d.decimals), d.prnt, d.vers});
        testsupport::makeDbfTable(path("apps/" + name), fields, rows);
    }
    // A table of the test's folder with a structural tag on each key given.
    void table(const std::string& name, const std::vector<testsupport::DbfField>& fields,
               const std::vector<std::vector<std::string>>& rows,
               const std::vector<std::pair<std::string, std::string>>& tags = {}) {
        testsupport::makeDbfTable(path(name), fields, rows);
        if (tags.empty())
            return;
        sx_Use(path(name), "MAKETAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [tag, key] : tags)
            sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
    }
    // The field names of a table, in order.
    std::vector<std::string> fieldsOf(const std::string& name) {
        sx_Use(path(name), "LOOK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        std::vector<std::string> names;
        for (int i = 1; i <= sx_FieldCount(); ++i)
            names.push_back(sx_FieldName(i));
        sx_Close();
        return names;
    }
    // One field of every record, trimmed at both ends, UTF-8.
    std::vector<std::string> column(const std::string& name, const std::string& field) {
        sx_Use(path(name), "LOOK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        std::vector<std::string> values;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            if (!sx_Deleted())
                values.push_back(win::toUtf8(converter::trimmed(sx_GetString(field)), win::CodePage::Cp866));
        }
        sx_Close();
        return values;
    }

    int run() { return runWith({path("task.ini"), "12345"}); }
    int runWith(const std::vector<std::string>& args) {
        converter::ConvertSetup setup;
        setup.programFolder = path("apps");
        setup.clock = &clock;
        setup.files = files;
        return converter::convert(args, setup);
    }
    // Error.txt of a folder as UTF-8 lines (CR LF ends each).
    std::string errorText(const std::string& folder = "user") const {
        return win::toUtf8(read(folder + "/Error.txt"), win::CodePage::Cp866);
    }

    std::string folders(std::string text) const {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + dir.path().size()))
            text.replace(at, 1, dir.path());
        return text;
    }

    testsupport::TempDir dir;
    fs::path previous;
    FakeClock clock;
    converter::FileLayer* files = nullptr;
};

}  // namespace convtest
