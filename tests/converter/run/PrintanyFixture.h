// The description interpreter over small tables in a temp folder, opened as the conversion of one
// document opens them: description tables Prn<n> (CP866, read shared, through the library's opener),
// source tables Src<n> with an optional "nom_p" order, result tables Dst<n> (exclusive) and link
// tables Lnk<n>. Result tables are compared record for record as texts.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "converter/customs/Customs.h"
#include "converter/lib/Dict.h"
#include "converter/lib/LibFixture.h"
#include "converter/lib/Tables.h"
#include "converter/run/Printany.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {

// One description record; UTF-8 texts.
struct Rule {
    Rule(std::string field, std::string prnt, std::string when = {}, std::string rnum = "1",
         std::string opis = {}, bool docNum = false)
        : field(std::move(field)),
          prnt(std::move(prnt)),
          when(std::move(when)),
          rnum(std::move(rnum)),
          opis(std::move(opis)),
          docNum(docNum) {}
    std::string field;  // FIELD_NAME
    std::string prnt;
    std::string when;
    std::string rnum;
    std::string opis;
    bool docNum;
};

class PrintanyTest : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        xbase::workAreas().closeAll();
        converter::registerCustoms(lib, customs);
        converter::registerInterpreterFunctions(lib);
        rt.memvars().declarePublic("AEXTRAPARS") = converter::newList();
        rt.memvars().declarePublic("AEVALS") = converter::newList();
        job.userFolder = dir.path() + "/";
        job.sourceCount = 1;
        job.descriptionCount = 1;
    }

    // Description table n, opened as Prn<n>; `phased` gives it the RNUM field, `withPrnt` the PRNT one.
    void describe(int n, const std::vector<Rule>& rules, bool phased = true, bool withPrnt = true) {
        std::vector<testsupport::DbfField> fields{
            {"FIELD_NAME", 'C', 10}, {"FIELD_TYPE", 'C', 1}, {"FIELD_LEN", 'N', 3}, {"FIELD_DEC", 'N', 2}};
        if (withPrnt)
            fields.push_back({"PRNT", 'C', 200});
        fields.push_back({"WHEN", 'C', 80});
        if (phased)
            fields.push_back({"RNUM", 'N', 11});
        fields.push_back({"VERS", 'C', 20});
        fields.push_back({"OPIS", 'C', 60});
        fields.push_back({"DOCNUM", 'L', 1});
        std::vector<std::vector<std::string>> rows;
        for (const Rule& r : rules) {
            std::vector<std::string> row{r.field, "C", "10", "0"};
            if (withPrnt)
                row.push_back(r.prnt);
            row.push_back(r.when);
            if (phased)
                row.push_back(r.rnum);
            row.push_back("");
            row.push_back(r.opis);
            row.push_back(r.docNum ? "T" : "F");
            rows.push_back(row);
        }
        const std::string name = "PRN" + std::to_string(n);
        testsupport::makeDbfTable(file(name), fields, rows);
        ASSERT_TRUE(converter::netUse(lib, file(name), "RS", -1, "Prn" + std::to_string(n)));
    }

    // A source (or link) table opened under `alias`, with the order "nom_p" on `key` when given.
    void source(const std::string& alias, const std::vector<testsupport::DbfField>& fields,
                const std::vector<std::vector<std::string>>& rows, const std::string& key = {}) {
        testsupport::makeDbfTable(file(alias), fields, rows);
        const std::string index = dir.path() + "/" + alias + ".CDX";
        if (!key.empty()) {
            const int before = sx_WorkArea({});
            sx_Use(file(alias), "MAKEINDEX", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag(index, "nom_p", key, 0, false, "");
            sx_Close();
            sx_Select(before);
        }
        ASSERT_TRUE(converter::netUse(lib, file(alias), "RS", -1, alias));
        if (!key.empty()) {
            sx_IndexOpen(index);
            sx_SetOrder(sx_TagArea("nom_p"));
        }
    }

    void result(const std::string& alias, const std::vector<testsupport::DbfField>& fields) {
        testsupport::makeDbfTable(file(alias), fields);
        ASSERT_TRUE(converter::netUse(lib, file(alias), "WE", -1, alias));
    }

    // The task's [EVAL<n>] section of the document.
    void evals(const std::vector<std::string>& rules) {
        xbase::Value section = converter::newList();
        for (size_t i = 0; i < rules.size(); ++i)
            section = converter::addDict(section, xbase::Value::character("EVAL" + std::to_string(i)),
                                         xbase::Value::character(oem(rules[i])));
        rt.memvars().declarePublic("AEVALS") = section;
    }

    bool run() { return converter::printAny(lib, job, documentNumber); }

    // The records of a table: trimmed fields joined by "|", UTF-8.
    std::vector<std::string> rows(const std::string& alias) {
        std::vector<std::string> out;
        const int before = sx_Select(sx_WorkArea(alias));
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            std::string row;
            for (int i = 1; i <= sx_FieldCount(); ++i) {
                const std::string name = sx_FieldName(i);
                std::string text =
                    sx_FieldType(name) == "D" ? sx_GetDateString(name) : sx_GetTrimString(name);
                if (sx_FieldType(name) == "N") {
                    text = text.substr(std::min(text.find_first_not_of(' '), text.size()));
                }
                row += (i > 1 ? "|" : "") + win::toUtf8(text, win::CodePage::Cp866);
            }
            out.push_back(row);
        }
        sx_Select(before);
        return out;
    }

    // A memory variable as shown().
    std::string var(const std::string& name) {
        const xbase::Value* v = rt.memvars().find(name);
        return v ? shown(*v) : "none";
    }

    converter::CustomsState customs;
    converter::PrintAnyJob job;
    xbase::Value documentNumber;
};

}  // namespace convtest
