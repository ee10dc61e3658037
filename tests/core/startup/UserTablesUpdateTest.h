// Helpers of the user tables update tests: the program's folders in a private temporary folder, small
// tables written by the engine with their tags, and a table's rows read back as text.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace usertables {

struct Field {
    std::string name;
    char type;
    int width;
    int decimals = 0;
};
using Rows = std::vector<std::vector<std::string>>;
using Tags = std::vector<std::pair<std::string, std::string>>;  // tag, key expression

// A FoxPro table with the rows (field texts in UTF-8 stored as CP866, "YYYYMMDD" dates, "T"/"F") and
// the tags in its structural index.
inline void makeTable(const std::string& path, const std::vector<Field>& fields, const Rows& rows,
                      const Tags& tags = {}) {
    std::vector<xbase::FieldSpec> specs;
    for (const Field& f : fields)
        specs.push_back(xbase::FieldSpec{f.name, f.type, f.width, f.decimals});
    xbase::Table::create(path, specs, xbase::TableKind::Fox);
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKETABLE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const auto& row : rows) {
        sx_AppendBlank();
        for (size_t i = 0; i < row.size() && i < fields.size(); ++i)
            sx_Replace(fields[i].name, xbase::kReplaceText,
                       std::string_view(win::fromUtf8(row[i], win::CodePage::Cp1251)));
    }
    sx_Commit();
    for (const auto& [tag, key] : tags)
        sx_IndexTag({}, tag, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The rows of a table in file order, the fields' trimmed texts joined with "/".
inline QStringList tableRows(const std::string& path, const std::vector<std::string>& fields) {
    TLTable t;
    t.OpenMode = 1;
    t.SetNormalName(StoredPath(QString::fromStdString(path)));
    t.Open();
    t.SetOrder(0);
    QStringList out;
    for (t.GoTop(); !t.Eof(); t.Skip()) {
        QStringList values;
        for (const std::string& f : fields)
            values << t.GetTrimText(QString::fromStdString(f)).trimmed();
        out << values.join(u'/');
    }
    return out;
}

// The program's folders under a private temporary folder, put back when the test ends: PROG\ with its
// DBF\ and SAMPLES\, WORK\, ARCH\ and SHARED\.
class FoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {ProgramDir, DbfDir, SamplesDir, WorkDir, ArchiveFolderPath, SharedFolderPath, PrinterDir};
        savedCd_ = CdMode;
        for (const char* sub : {"PROG/DBF", "PROG/SAMPLES", "WORK", "ARCH", "SHARED"})
            std::filesystem::create_directories(dir_.path() + "/" + sub);
        ProgramDir = folder("PROG");
        DbfDir = folder("PROG/DBF");
        SamplesDir = folder("PROG/SAMPLES");
        WorkDir = folder("WORK");
        ArchiveFolderPath = folder("ARCH");
        SharedFolderPath = folder("SHARED");
        PrinterDir = WorkDir + QStringLiteral("PRINTER\\");
        CdMode = false;
    }
    void TearDown() override {
        xbase::workAreas().closeAll();
        ProgramDir = saved_[0];
        DbfDir = saved_[1];
        SamplesDir = saved_[2];
        WorkDir = saved_[3];
        ArchiveFolderPath = saved_[4];
        SharedFolderPath = saved_[5];
        PrinterDir = saved_[6];
        CdMode = savedCd_;
    }
    // A sub-folder as the program stores it, with its trailing "\".
    QString folder(const std::string& sub) const {
        return StoredFolder(QString::fromStdString(dir_.path() + "/" + sub));
    }
    std::string path(const std::string& sub) const { return dir_.path() + "/" + sub; }

  private:
    testsupport::TempDir dir_;
    std::vector<QString> saved_;
    bool savedCd_ = false;
};

}  // namespace usertables
