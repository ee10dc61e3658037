/*
 * Runs the delivery-terms picker and the lookup of a code by its letters against a table on disk.
 * For each test the fixture builds USL_POST.DBF in a temporary folder, points both folder globals
 * there and opens the reference tables, then undoes this afterwards. Dialog steps are queued in a
 * FormScript before the call that opens the dialog, because that call returns only once the dialog
 * has closed.
 */
#include "ui/kit/DeliveryTerms.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/NsiTables.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/FormScript.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Row = std::vector<QString>;

// A CDX table of character fields with a tag on the first one.
void makeTable(const std::string& path, const std::vector<std::pair<const char*, int>>& fields,
               const std::vector<Row>& rows) {
    std::vector<xbase::FieldSpec> specs;
    for (const auto& [name, width] : fields)
        specs.push_back({name, 'C', uint8_t(width)});
    xbase::Table::create(path, specs, xbase::TableKind::Fox);
    // The selected work area is shared state, so it is remembered here and selected again once the
    // new table is closed.
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(true);
    for (const Row& row : rows) {
        sx_AppendBlank();
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string bytes = ToEngineText(row[i]);
            sx_Replace(fields[i].first, xbase::kReplaceText, std::string_view(bytes));
        }
    }
    sx_Commit();
    sx_IndexTag({}, fields[0].first, fields[0].first, 0, false, {});
    sx_Close();
    sx_Select(before);
}

// The reference folder and the work folder in one temporary folder, with USL_POST.DBF.
class Books : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {DbfDir, WorkDir};
        DbfDir = WorkDir = QString::fromStdString(dir_.path()) + u'/';
        makeTable(dir_.file("USL_POST.DBF"), {{"KOD", 2}, {"KODR", 3}, {"NAME", 40}},
                  {{u"01"_s, u"EXW"_s, u"Франко-завод"_s}, {u"05"_s, u"FOB"_s, u"Франко-борт"_s},
                   {u"08"_s, u"DDP"_s, u"Поставка с оплатой пошлины"_s}});
        CreateNsiBases(&owner_);
    }
    void TearDown() override {
        // The tables are closed while their folder still exists: dir_ is destroyed only after
        // TearDown, and after owner_, which is declared later.
        CloseNsiTables();
        DbfDir = saved_.first;
        WorkDir = saved_.second;
    }
    testsupport::TempDir dir_;
    QObject owner_;
    std::pair<QString, QString> saved_;
};

// The user checks the row the picker opened on, moves to another and chooses it.
std::function<void(QDialog&)> pickRow(int opened, int row, QString* title = nullptr) {
    // Captures by value because the step runs after pickRow has returned; title stays a pointer,
    // so its target must outlive the dialog.
    return [=](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>(u"grdList"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->currentRow(), opened);
        if (title)
            *title = d.windowTitle();
        grid->setCurrentCell(row, 0);
        d.findChild<QPushButton*>(u"btnOk"_s)->click();
    };
}

}  // namespace

TEST_F(Books, DeliveryTermsPickedFromTheBookOpenedOnTheCode) {
    form_script::FormScript user;
    QString title;
    // Rows count from 0: the code 05 is row 1, where the picker should open, and row 2 holds 08
    // and DDP, the expected result.
    user.act(pickRow(1, 2, &title));
    QString code = u"xx"_s, letters = u"yyy"_s;
    EXPECT_EQ(SelectDeliveryTerms(u"05"_s, code, letters), 1);
    EXPECT_EQ(title, u"Классификатор условий поставки"_s);
    EXPECT_EQ(code, u"08"_s);
    EXPECT_EQ(letters, u"DDP"_s);

    // Cancelling returns 0 and leaves the code from the first pick in place.
    user.press(u"Отмена"_s);
    EXPECT_EQ(SelectDeliveryTerms(u"08"_s, code, letters), 0);
    EXPECT_EQ(code, u"08"_s);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(Books, DeliveryTermsCodeByLetters) {
    // Outer spaces and letter case do not matter, so " ddp " gives 08; unknown or empty letters
    // give an empty code.
    const std::pair<QString, QString> cases[] = {
        {u"FOB"_s, u"05"_s}, {u" ddp "_s, u"08"_s}, {u"CIF"_s, QString()}, {QString(), QString()}};
    for (const auto& [letters, code] : cases)
        EXPECT_EQ(DeliveryTermsCode(letters), code) << letters.toStdString();
}
