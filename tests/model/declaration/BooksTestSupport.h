// Shared ground of the tests of the declaration's blocks: the private folder of the reference-box tests,
// the program's document-kind book DOCUM.DBF (every kind code typed looks it up), the shared reference
// books made from the fixtures with their tags, and their records read back.
#pragma once

#include "../boxes/RefBoxTestSupport.h"
#include "core/data/Souz.h"
#include "model/tree/SpravValue.h"

#include <QMap>

#include <string>
#include <utility>
#include <vector>

namespace declarationtest {

class BooksTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        using namespace Qt::Literals::StringLiterals;
        RefBoxTest::SetUp();
        const std::string path = dir.file("DOCUM.DBF");
        treetest::makeTable(path,
                            {{"KOD", 'C', 2}, {"NAME", 'C', 40}, {"ABBREV", 'C', 12}, {"COMMENT", 'C', 20}},
                            {{u"01"_s, u"Контракт"_s, u"КНТ"_s, {}}, {u"21"_s, u"Паспорт"_s, u"ПАС"_s, {}}});
        index(path, {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    void TearDown() override {
        SetSpravBrowser({});
        RefBoxTest::TearDown();
    }

    // The fixture tests/fixtures/declaration/<name>.txt as <name>.DBF of the folder, with its tags.
    std::string makeBook(const std::string& name, const std::vector<std::pair<std::string, std::string>>& tags) {
        return makeBookFrom(name, name, tags);
    }
    // The fixture tests/fixtures/<folder>/<fixture>.txt as <name>.DBF of the folder, with its tags.
    std::string makeBookFrom(const std::string& fixture, const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& tags,
                             const char* folder = "declaration") {
        const std::string path = dir.file(name + ".DBF");
        std::remove(dir.file(name + ".CDX").c_str());
        treetest::makeFixtureTable((fixture + ".txt").c_str(), path, folder);
        index(path, tags);
        return path;
    }
    // Every record of a book: the texts of the columns asked for, trailing blanks cut, by column name.
    std::vector<QMap<QString, QString>> records(const std::string& path, const QStringList& columns) {
        TSouz table;
        table.SetNormalName(QString::fromStdString(path));
        table.setTableType(vcl::TableType::Cdx);
        EXPECT_EQ(table.OpenWithRetry(), 1);
        std::vector<QMap<QString, QString>> all;
        for (table.first(); !table.eof(); table.next()) {
            QMap<QString, QString> record;
            for (const QString& c : columns)
                record[c] = table.FieldAsTrimString(c);
            all.push_back(record);
        }
        table.close();
        return all;
    }

  private:
    static void index(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tags) {
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        for (const auto& [tag, key] : tags)
            sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
};

}  // namespace declarationtest
