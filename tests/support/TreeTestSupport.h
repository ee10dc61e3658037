// Helpers of the value-tree and box tests: a private folder, tables made from fixture texts or from rows
// given in the test, a document root of the tests' own, and the text of a log file.
#pragma once

#include "core/data/EngineText.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/DbfFormat.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace treetest {

class TempDir : public testsupport::TempDir {
  public:
    QString folder() const { return QString::fromStdString(path()); }
    QString qfile(const char* name) const { return QString::fromStdString(file(name)); }
};

// A FoxPro table with the fields and rows; each row gives the texts of the fields in order ("YYYYMMDD"
// for dates, "T"/"F" for logicals, numbers as text). Text is stored translated to CP866.
inline void makeTable(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
                      const std::vector<QStringList>& rows);
// The same from tests/fixtures/<folder>/<name>: lines "NAME TYPE WIDTH [DECIMALS]", a line "--", then rows
// with cells separated by "|" (blanks around a cell are dropped); lines starting with "#" are comments.
inline void makeFixtureTable(const char* fixture, const std::string& path, const char* folder = "tree");
// Opens the table shared with translation, the new area selected; with a key, ordered by a new tag.
inline int16_t openTable(const std::string& path, const std::string& tag = {}, const std::string& key = {});

// The file's lines, read as Windows-1251; none when it does not exist.
inline QStringList logLines(const QString& path);

inline void makeTable(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
                      const std::vector<QStringList>& rows) {
    xbase::Table::create(path, fields, xbase::TableKind::Fox);
    if (rows.empty())
        return;
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKETREE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const QStringList& row : rows) {
        sx_AppendBlank();
        for (qsizetype i = 0; i < row.size() && i < qsizetype(fields.size()); ++i) {
            const xbase::FieldSpec& f = fields[size_t(i)];
            const std::string bytes = ToEngineText(row[i]);
            if (f.type == 'I')
                sx_Replace(f.name, xbase::kReplaceInteger, int32_t(row[i].toInt()));
            else
                sx_Replace(f.name, f.type == 'M' ? xbase::kReplaceMemo : xbase::kReplaceText,
                           std::string_view(bytes));
        }
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

inline void makeFixtureTable(const char* fixture, const std::string& path, const char* folder) {
    const std::string source = std::string(TALV_FIXTURES_DIR) + "/" + folder + "/" + fixture;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("no fixture " + source);
    std::vector<xbase::FieldSpec> fields;
    std::vector<QStringList> rows;
    bool inRows = false;
    std::string line;
    while (std::getline(in, line)) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (text == QStringLiteral("--")) {
            inRows = true;
        } else if (inRows) {
            QStringList cells = text.split(u'|');
            for (QString& c : cells)
                c = c.trimmed();
            rows.push_back(cells);
        } else {
            const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
            fields.push_back({parts[0].toStdString(), char(parts[1][0].unicode()), parts[2].toInt(),
                              parts.size() > 3 ? parts[3].toInt() : 0});
        }
    }
    makeTable(path, fields, rows);
}

inline int16_t openTable(const std::string& path, const std::string& tag, const std::string& key) {
    const int area = sx_Use(path, {}, xbase::kOpenShared, xbase::kDriverCdx);
    sx_SetTranslate(true);
    if (!key.empty())
        sx_IndexTag({}, tag, key, 0, false, {});
    sx_GoTop();
    return int16_t(area);
}

inline QStringList logLines(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in)
        return {};
    std::ostringstream s;
    s << in.rdbuf();
    const QString text = QString::fromStdString(win::toUtf8(s.str(), win::CodePage::Cp1251));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A document root of the tests: a node with a state and a work-area set.
class TestDocument : public TGraphParent, public TDocumentRoot {
  public:
    explicit TestDocument(const QString& name = QStringLiteral("Doc")) : TGraphParent(name, 1, nullptr) {}
    uint8_t GetState() const override { return State; }
    const TWorkAreaSet& GetCurrArchiv() const override { return Areas; }
    QObject* GetBoundForm() const override { return Form; }
    TDocumentRoot* AsDocumentRoot() override { return this; }

    uint8_t State = dsIdle;
    TWorkAreaSet Areas{};
    QObject* Form = nullptr;
};

// A goods item of the tests.
class TestAddition : public TGraphParent, public TAdditionNode {
  public:
    using TGraphParent::TGraphParent;
};

}  // namespace treetest
