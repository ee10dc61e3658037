// Ground of the back-side row tests: a back table in a private folder with the GRAFA and N_TOV tags,
// filled from a list of rows written in one line each, and its records read back.
#pragma once

#include "core/data/EngineText.h"
#include "core/data/LTable.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/TempDir.h"
#include "support/TreeTestSupport.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace backrows {

// One stored record: goods number, box, letter, FIELD_NAME, FIELD_DATA, FIELD_LAST, SKIP_PRT.
struct Rec {
    int goods;
    const char* box;
    const char* letter;
    QString name;
    QString data;
    bool last = true;
    bool skip = false;
};

inline QString rowBlock(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// A row record "---" with its NAME;VALUE lines.
inline Rec row(int goods, const char* box, const char* letter, const QStringList& lines, bool skip = false) {
    return Rec{goods, box, letter, QStringLiteral("---"), rowBlock(lines), true, skip};
}

// The back table: archob's fields (or those of another fixture), the records in order, tags GRAFA and
// N_TOV (no order set).
inline void makeBackTable(const std::string& path, const std::vector<Rec>& recs, const char* fixture = "archob.txt",
                          const char* folder = "boxes/w63") {
    treetest::makeFixtureTable(fixture, path, folder);
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEBACKROWS", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(false);
    for (const Rec& r : recs) {
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view("000042"));
        sx_Replace("N_TOV", xbase::kReplaceInteger, int32_t(r.goods));
        sx_Replace("PR_GR", xbase::kReplaceText, std::string_view(r.box));
        sx_Replace("D_GR", xbase::kReplaceText, std::string_view(r.letter));
        const std::string name = ToEngineText(r.name);
        sx_Replace("FIELD_NAME", xbase::kReplaceText, std::string_view(name));
        const std::string data = ToEngineText(r.data);
        sx_Replace("FIELD_DATA", xbase::kReplaceMemo, std::string_view(data));
        sx_Replace("FIELD_LAST", xbase::kReplaceLogical, r.last);
        sx_Replace("SKIP_PRT", xbase::kReplaceLogical, r.skip);
    }
    sx_IndexTag({}, "GRAFA", "STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
    sx_IndexTag({}, "N_TOV", "STRZERO(N_TOV,3)", 0, false, {});
    sx_SetOrder(0);
    sx_Commit();
    sx_Close();
    if (before > 0)
        sx_Select(before);
}

// A closed work-area table over the file, to be opened exclusively without OEM translation.
inline void pointAt(TLTable& table, const std::string& path) {
    table.SetNormalName(QString::fromStdString(path));
    table.NeedTranslate = false;
    table.OpenMode = 2;
}

// "goods:box+letter:name:data" of every record that is not deleted, in record order; data with CR LF
// shown as "/".
inline QStringList records(TLTable& table) {
    const bool wasOpen = table.GetActive();
    if (!wasOpen)
        table.Open();
    const int order = table.SetOrder(0);
    const uint32_t at = table.RecNo();
    QStringList all;
    for (uint32_t n = 1; n <= table.RecCount(); ++n) {
        table.Go(n);
        if (table.IsDeleted())
            continue;
        QString data = table.GetText(QStringLiteral("FIELD_DATA"));
        data.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
        all << QStringLiteral("%1:%2%3:%4:%5")
                   .arg(table.GetInteger(QStringLiteral("N_TOV")))
                   .arg(table.GetTrimText(QStringLiteral("PR_GR")), table.GetTrimText(QStringLiteral("D_GR")),
                        table.GetTrimText(QStringLiteral("FIELD_NAME")), data);
    }
    if (wasOpen) {
        table.SetOrder(order);
        table.Go(at);
    } else {
        table.Close();
    }
    return all;
}

}  // namespace backrows
