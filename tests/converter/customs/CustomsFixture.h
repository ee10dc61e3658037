// The customs functions over a declaration head DECL (one record, its fields set by each case), the
// run time's fixture tables and the library, with the settings mirror written as the main program
// writes it.
#pragma once

#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "converter/lib/LibFixture.h"
#include "core/settings/SettingsMirror.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/dbf/Dates.h"

namespace convtest {

class CustomsTest : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        testsupport::makeDbfTable(file("DECL"),
                                  {{"FV1A", 'C', 2}, {"FV1B", 'C', 2}, {"FV1C", 'C', 3}, {"FV37B", 'C', 2},
                                   {"FV37C", 'C', 2}, {"FV24B", 'C', 2}, {"FSLKT", 'N', 2}, {"G31A", 'C', 10},
                                   {"G31", 'C', 10}},
                                  {{"", "", "", "", "", "", "0", "из 31А", ""}});
        open("DECL");
        converter::registerCustoms(lib, state);
    }
    // Record 1 of DECL gets these fields (UTF-8 texts).
    void set(const std::vector<std::pair<const char*, std::string>>& fields) {
        sx_Select(sx_WorkArea("DECL"));
        for (const auto& [name, value] : fields) {
            const std::string bytes = oem(value);
            sx_Replace(name, xbase::kReplaceText, std::string_view(bytes));
        }
    }
    // The tables the description aliases name, closed so that a test opens its own under them.
    void closeAreas(std::initializer_list<const char*> aliases) {
        for (const char* alias : aliases) {
            sx_Select(sx_WorkArea(alias));
            sx_Close();
        }
    }
    // A field of every record of the result table, trimmed, in UTF-8.
    std::vector<std::string> column(const char* field) {
        std::vector<std::string> values;
        const int before = sx_Select(sx_WorkArea(resultTable));
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            values.push_back(win::toUtf8(converter::trimmed(sx_GetString(field)), win::CodePage::Cp866));
        sx_Select(before);
        return values;
    }
    void mirror(const std::vector<std::pair<int, QString>>& records) {
        TMirrorTable table(StoredPath(QString::fromStdString(path("voraro.dbf"))));
        for (const auto& [n, text] : records)
            table.SetField(n, QStringLiteral("ZNACHENIE"), text);
        table.Commit();
    }

    converter::CustomsState state;
    const char* resultTable = "RES";
};

// Tables of texts run with the customs functions registered; RegimeTest.cpp holds the test.
class CustomsTexts : public CustomsTest, public ::testing::WithParamInterface<TextCase> {};

}  // namespace convtest
