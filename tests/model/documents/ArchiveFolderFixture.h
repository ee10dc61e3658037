// Archive folders of the archive module tests: the cargo declaration's tables (kind 0) in a folder of
// the test, keyed as the archive keys them, holding the documents the test gives (a main record, its
// goods rows, one row in each of tables 3 to 5 (table 3 with a memo) and one payment link each).
#pragma once

#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace archivetest {

struct Doc {
    int number;
    int goods;
    const char* name = "";  // FV2 of the main record, and the goods rows' FV31 prefix
};

inline std::string key(int number) {
    return QStringLiteral("%1").arg(number, 6, 10, QChar(u'0')).toStdString();
}

class ArchiveFolderFixture : public ::testing::Test {
  protected:
    void TearDown() override { xbase::workAreas().closeAll(); }

    std::string path(const std::string& folder, const char* file) const {
        return dir.file(folder) + "/" + file;
    }
    // The folder in the stored form, made when missing.
    QString folder(const std::string& name) const {
        std::filesystem::create_directories(dir.file(name));
        return StoredFolder(QString::fromStdString(dir.file(name)));
    }
    static void tag(const std::string& file,
                    std::initializer_list<std::pair<const char*, const char*>> tags) {
        const int before = sx_WorkArea({});
        sx_Use(file, "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [name, expression] : tags)
            sx_IndexTag({}, name, expression, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // The kind's seven archive tables in the folder with the documents.
    void kind0Archive(const std::string& name, const std::vector<Doc>& docs) {
        folder(name);
        using Rows = std::vector<std::vector<std::string>>;
        Rows main, goods, back, pay, links;
        for (const Doc& d : docs) {
            main.push_back({key(d.number), d.name});
            for (int g = 1; g <= d.goods; ++g)
                goods.push_back({key(d.number), std::to_string(g), std::string(d.name) + std::to_string(g)});
            back.push_back({key(d.number), "G44", std::string("Оборот ") + d.name});
            pay.push_back({key(d.number), d.name});
            links.push_back({std::to_string(d.number), "7"});
        }
        testsupport::makeDbfTable(path(name, "ARCHIV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FV2", 'C', 20}}, main);
        tag(path(name, "ARCHIV.DBF"), {{"KODARC", "FKOD_ARC"}, {"NOM_P", "FKOD_ARC"}});
        testsupport::makeDbfTable(path(name, "ARCH_TOV.DBF"),
                                  {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FV31", 'C', 20}}, goods);
        tag(path(name, "ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
        testsupport::makeDbfTable(path(name, "ARCH_OB.DBF"),
                                  {{"FKOD_ARC", 'C', 6}, {"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10}},
                                  back);
        tag(path(name, "ARCH_OB.DBF"), {{"NOM_P", "FKOD_ARC"}});
        for (const char* file : {"ARCH_G47.DBF", "ARCH_GRB.DBF"}) {
            testsupport::makeDbfTable(path(name, file), {{"FKOD_ARC", 'C', 6}, {"FV", 'C', 20}}, pay);
            tag(path(name, file), {{"NOM_P", "FKOD_ARC"}});
        }
        testsupport::makeDbfTable(path(name, "ARCH_GPL.DBF"), {{"F000", 'N', 6}, {"FNOM_PP", 'N', 6}}, links);
        tag(path(name, "ARCH_GPL.DBF"),
            {{"F000", "STRZERO(F000,6,0)"}, {"F016", "STRZERO(F000,6,0)"}, {"F027", "STRZERO(F000,6,0)"}});
    }
    // The fields of every row in file order, joined by "|"; "-" before a deleted row.
    std::vector<std::string> rows(const std::string& file, std::initializer_list<const char*> fields) const {
        const int before = sx_WorkArea({});
        sx_Use(file, "READBACK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        sx_SetTranslate(true);
        std::vector<std::string> out;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            std::string row = sx_Deleted() ? "-" : "";
            bool first = true;
            for (const char* f : fields) {
                row += (first ? "" : "|") +
                       QString::fromStdString(win::toUtf8(sx_GetString(f), win::CodePage::Cp1251))
                           .trimmed()
                           .toStdString();
                first = false;
            }
            out.push_back(row);
        }
        sx_Close();
        sx_Select(before);
        return out;
    }

    testsupport::TempDir dir;
};

}  // namespace archivetest
