// The reference tables the value document windows open when they are bound: the currency book and the
// rates of the window's currencies (1 USD = 70, 1 EUR = 100) at a fixed cache date, and the country book.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "model/documents/ValKurs.h"
#include "ui/docwindow/DocManager.h"
#include "ui/valuedocs/ValueDocView.h"

#include <gtest/gtest.h>

#include <optional>
#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/IndexedTable.h"
#include "support/ProgramWorkFolder.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "../../model/boxes/BackRowsTestSupport.h"
#include "support/CurrencyBooks.h"

namespace valuedocstest {

inline void makeCurrencies(treetest::TempDir& dir) {
    using namespace Qt::Literals::StringLiterals;
    // The currency book with the rates and the classifier, as the declaration window's tests have them.
    testsupport::makeCurrencyBooks(
        dir, {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s}, {u"978"_s, u"ЕВРО"_s, u"EUR"_s}, {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
    // The country book, for the codes the declarant and the parties take.
    testsupport::indexedTable(dir, "OKSMT.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 40, 0}},
                              {{u"643"_s, u"РОССИЯ"_s}, {u"156"_s, u"КИТАЙ"_s}}, {"KOD", "NAME"});
    // The units of measure the goods codes are looked up in, and the working back tables of the
    // correction form and the declaration, without rows.
    treetest::makeFixtureTable("ED_IZM2.txt", dir.file("ED_IZM2.DBF"), "boxes/g21");
    sx_Use(dir.file("ED_IZM2.DBF"), "MAKEEDIZM", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KOD", "KOD", 0, false, {});
    sx_Close();
    backrows::makeBackTable(dir.file("USERK47.DBF"), {});
    backrows::makeBackTable(dir.file("USERG47.DBF"), {});
}

// The folders of a private work folder, the reference bases and the settings for a value document window,
// the books answered by the test; everything put back afterwards.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.emplace(dir);
        ValueDocBooks() = {};
        makeCurrencies(dir);
    }
    void TearDown() override {
        closeWindow();
        ValueDocBooks() = {};
        FreeDocManager();
        folder_.reset();
    }
    // The fixture's window goes before the bases it reads.
    virtual void closeWindow() = 0;

    treetest::TempDir dir;
    std::optional<testsupport::ProgramWorkFolder> folder_;
};

}  // namespace valuedocstest
