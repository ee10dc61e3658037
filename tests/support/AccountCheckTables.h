// The tables of the account-state check as the tests make them: the request table USERDKPP.DBF (the
// program's supplied one, empty or holding an old record), the package builder's TALVMOD.DBF with the
// record of kind 2, and the centre's answer REZULT.ZIP holding OTVET.DBF, whose statements are stored as
// the centre writes them (Windows-1251, not translated).
#pragma once

#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/zip/ZipFiles.h"
#include "support/DbfTables.h"

#include <QDir>
#include <QString>

#include <string>
#include <vector>

namespace accounttest {

struct AnswerRow {
    std::string okpo, inn, name, charges, payments;
};

inline void makeRequestTable(const QString& path, bool withOldRecord = false) {
    std::vector<std::vector<std::string>> rows;
    if (withOldRecord)
        rows.push_back({"11111111", "2222222222", "20200101", "20200102", "OLD", "X", "Q"});
    testsupport::makeDbfTable(path.toStdString(),
                              {{"OKPO", 'C', 8},
                               {"INN", 'C', 12},
                               {"K93", 'D', 8},
                               {"K96", 'D', 8},
                               {"K_VAL", 'C', 3},
                               {"SP", 'C', 2},
                               {"WHO", 'C', 1}},
                              rows);
}

// TALVMOD.DBF of the folder with the kind 2 record (or the kind given): the list names the request table
// and the job file.
inline void makeMakerTable(const QString& folder, const std::string& kind = "2",
                           const std::string& list = "USERDKPP.DBF\r\nJOB.TXT") {
    const std::string path = QDir(folder).filePath(QStringLiteral("TALVMOD.DBF")).toStdString();
    testsupport::makeDbfTable(
        path, {{"ID", 'C', 2}, {"ARCH_848", 'M', 10}, {"ARCH_2004", 'M', 10}, {"JOB_TXT", 'M', 10}},
        {{kind, list, "", "CMD=ACCOUNT"}}, false);
    const int before = sx_WorkArea({});
    sx_Use(path, "TALVMOD", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "ID", "ID", 0, false, {});
    sx_Close();
    sx_Select(before);
}

// OTVET.DBF in the folder: codes and names in OEM, the statements as they stand.
inline void makeAnswerTable(const QString& folder, const std::vector<AnswerRow>& rows) {
    const std::string path = QDir(folder).filePath(QStringLiteral("OTVET.DBF")).toStdString();
    std::vector<std::vector<std::string>> texts;
    for (const AnswerRow& r : rows)
        texts.push_back({r.okpo, r.inn, r.name});
    testsupport::makeDbfTable(path,
                              {{"OKPO", 'C', 8},
                               {"INN", 'C', 12},
                               {"NAME", 'C', 80},
                               {"LS_N", 'M', 10},
                               {"LS_P", 'M', 10},
                               {"KEY", 'C', 1},
                               {"N_NDOK", 'C', 19}},
                              texts);
    const int before = sx_WorkArea({});
    sx_Use(path, "OTVET", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        sx_Go(uint32_t(i + 1));
        for (const auto& [field, text] :
             {std::pair{"LS_N", rows[i].charges}, std::pair{"LS_P", rows[i].payments}})
            if (!text.empty())
                sx_Replace(field, xbase::kReplaceMemo, win::fromUtf8(text, win::CodePage::Cp1251));
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

// REZULT.ZIP at zipPath holding OTVET.DBF (and its memo file) made in the scratch folder.
inline bool makeAnswerPackage(const QString& scratch, const QString& zipPath,
                              const std::vector<AnswerRow>& rows) {
    QDir().mkpath(scratch);
    makeAnswerTable(scratch, rows);
    QStringList files{QDir(scratch).filePath(QStringLiteral("OTVET.DBF"))};
    for (const QString& memo :
         QDir(scratch).entryList({QStringLiteral("OTVET.FPT"), QStringLiteral("otvet.fpt")}))
        files << QDir(scratch).filePath(memo);
    return ZipFiles(files, zipPath);
}

}  // namespace accounttest
