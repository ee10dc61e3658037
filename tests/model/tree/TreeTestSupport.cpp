/*
 * Makes and opens the tables the tree tests run on, and reads back log files. A fixture text is
 * parsed into fields and rows, makeTable writes them to disk, and openTable returns the work area
 * number. makeTable restores the area selected before it, while openTable leaves the new one
 * selected and open for the caller to close.
 */
#include "TreeTestSupport.h"

#include "core/data/EngineText.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace treetest {

void makeTable(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
               const std::vector<QStringList>& rows) {
    xbase::Table::create(path, fields, xbase::TableKind::Fox);
    if (rows.empty())
        return;
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKETREE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const QStringList& row : rows) {
        sx_AppendBlank();
        // A short row leaves its remaining fields blank, and cells past the last field are
        // ignored. An empty row still adds a blank record.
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

void makeFixtureTable(const char* fixture, const std::string& path) {
    const std::string source = std::string(TALV_FIXTURES_DIR) + "/tree/" + fixture;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("no fixture " + source);
    std::vector<xbase::FieldSpec> fields;
    std::vector<QStringList> rows;
    // Lines before "--" describe fields as name, type, length and optional decimals, so "NAME C
    // 20" is a text field of 20; later lines are records with cells parted by "|".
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

int16_t openTable(const std::string& path, const std::string& tag, const std::string& key) {
    const int area = sx_Use(path, {}, xbase::kOpenShared, xbase::kDriverCdx);
    sx_SetTranslate(true);
    // An empty key opens the table without building a tag.
    if (!key.empty())
        sx_IndexTag({}, tag, key, 0, false, {});
    sx_GoTop();
    return int16_t(area);
}

QStringList logLines(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    // A log that cannot be opened gives an empty list, just like an empty one.
    if (!in)
        return {};
    std::ostringstream s;
    s << in.rdbuf();
    const QString text = QString::fromStdString(win::toUtf8(s.str(), win::CodePage::Cp1251));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace treetest
