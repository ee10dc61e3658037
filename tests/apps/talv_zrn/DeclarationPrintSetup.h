// What a cargo declaration window's print needs in a test's work folder: the sheet options of the
// declaration's form, which its print sets first, and the working tables it writes the document into
// (found by the archive key) and marks the printed sheets in.
#pragma once

#include "core/base/ArchList.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/DbfTables.h"
#include "support/RealProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

namespace testsupport {

// Before the run.
inline void writeDeclarationPrintOptions(const ProgramFolders& folders) {
    for (const QString& file :
         {QStringLiteral("PRINTER/PRNFDEFS.INI"), QStringLiteral("PRINTER/FORMS/TD2.FRC"),
          QStringLiteral("SAMPLES/FORMS/TD2.FRC")}) {
        QDir(folders.work()).mkpath(QFileInfo(file).path());
        QFile options(folders.work(file));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write(
            "FORM=TD2\r\nOPTION INSTANCECOUNT=1\r\nOPTION NOMLIST=0\r\n[OPTION INSTANCECOUNT]\r\nTYPE=[1]\r\n"
            "DEFAULT=1\r\n[OPTION NOMLIST]\r\nTYPE=[0]\r\nDEFAULT=0\r\n");
    }
}

// Inside the run, before the window opens; the goods table with further fields and its rows when given.
inline void makeDeclarationPrintTables(const ProgramFolders& folders, const std::vector<DbfField>& goodsFields = {},
                                       const std::vector<std::vector<std::string>>& goodsRows = {}) {
    for (const char* table : {"USEROSN", "USERTOV", "USERGB", "USERGPL"}) {
        std::vector<DbfField> fields{{"FKOD_ARC", 'C', 6}, {"FSTATUS", 'C', 16}};
        const bool goods = std::string_view(table) == "USERTOV";
        if (goods)
            fields.insert(fields.end(), goodsFields.begin(), goodsFields.end());
        makeDbfTable(folders.work(QString::fromLatin1(table) + QStringLiteral(".DBF")).toStdString(), fields,
                     goods ? goodsRows : std::vector<std::vector<std::string>>{});
    }
    const char* backRows = "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR";
    for (const auto& [table, tag, key] :
         {std::tuple{"USEROSN", "NOM_P", "FKOD_ARC"}, std::tuple{"USERTOV", "NOM_P", "FKOD_ARC"},
          std::tuple{"USERG47", "NOM_P", "FKOD_ARC"}, std::tuple{"USERG47", "OBTYPE", backRows},
          std::tuple{"USERBACK", "OBTYPE", backRows}, std::tuple{"USERGB", "NOM_P", "FKOD_ARC"},
          std::tuple{"USERGPL", "NOM_P", "FKOD_ARC"}}) {
        const int area = sx_WorkArea({});
        sx_Use(folders.work(QString::fromLatin1(table) + QStringLiteral(".DBF")).toStdString(), "KEYED",
               xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
        sx_Select(area);
    }
    // The payment links table opens in its link order.
    addModuleTags(folders.work().toStdString(), 0, anWorking);
}

}  // namespace testsupport
