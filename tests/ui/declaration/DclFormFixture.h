// A declaration window on a fresh declaration in a private work folder: the settings, the reference
// bases and an empty working back table, the window's currencies left without rates.
#pragma once

#include "../../model/boxes/BackRowsTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ValKurs.h"
#include "model/tree/Value.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/CurrencyBooks.h"
#include "support/IndexedTable.h"
#include "support/ProgramWorkFolder.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "ui/declaration/FormDclView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dcltest {

// The work folder a declaration window's test runs in: the program's folders pointed at the test's
// folder with the reference bases and settings, and the declaration's working back table and box 47
// table made without rows.
class DclWorkFolder {
  public:
    explicit DclWorkFolder(const treetest::TempDir& dir) : folder_(dir) {
        backrows::makeBackTable(dir.file("USERBACK.DBF"), {});
        backrows::makeBackTable(dir.file("USERG47.DBF"), {});
    }

  private:
    testsupport::ProgramWorkFolder folder_;
};

// The tariff's rate-sign and order books of tests/fixtures/tariff (PRIZEURO.DBF, NAMEORD.DBF) in the folder.
inline void makeTariffBooks(const treetest::TempDir& dir) {
    for (const auto& [book, key] : {std::pair{"PRIZEURO", "KOD"}, std::pair{"NAMEORD", "CODE"}}) {
        const std::string path = dir.file(std::string(book) + ".DBF");
        treetest::makeFixtureTable((std::string(book) + ".txt").c_str(), path, "tariff");
        sx_Use(path, "RATESBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, key, key, 0, false, {});
        sx_Close();
    }
}

class DclFormFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.emplace(dir);
        makeCurrencies();
    }
    // The currency book (840, 978, 000) with its rates and classifier, and the country book.
    void makeCurrencies() {
        testsupport::makeCurrencyBooks(dir, {{QStringLiteral("840"), QStringLiteral("ДОЛЛАР США"), QStringLiteral("USD")},
                                {QStringLiteral("978"), QStringLiteral("ЕВРО"), QStringLiteral("EUR")},
                                {QStringLiteral("000"), QStringLiteral("РУБЛЬ"), QStringLiteral("RUB")}});
        // The country book, looked up when a block's country code is set.
        testsupport::indexedTable(dir, "OKSMT.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}},
                                  {{QStringLiteral("643"), QStringLiteral("РОССИЯ")},
                                   {QStringLiteral("276"), QStringLiteral("ГЕРМАНИЯ")}},
                                  {"KOD", "NAME"});
    }
    void TearDown() override {
        form.reset();
        folder_.reset();
    }
    // A declaration of the kind, direction and regime bound to a fresh window (which owns it); `loaded`
    // sets what else the declaration holds before the window shows it, as a load from its tables does.
    void open(int kind = 0, const QString& direction = QStringLiteral("ИМ"),
              const QString& regime = QStringLiteral("40"), int fillMode = 1,
              const std::function<void(TDclMainInternal&)>& loaded = {}) {
        form = std::make_unique<TFormDclView>();
        form->FDocKind = kind;
        form->PrepareForm();
        auto* made = kind == 0 ? new TDclMainInternal(0) : new TDclMainInternal(uint8_t(kind), QStringLiteral("TTempMainInternal"));
        made->SetState(dsCreating);
        made->TypeValue()->SetText(QString::number(fillMode));
        made->tzGR01->RType()->SetText(direction);
        made->tzGR01->RCode()->SetText(regime);
        if (loaded)
            loaded(*made);
        made->SetState(dsIdle);
        form->BindDocument(made);
        form->FFillMode = fillMode;
        dcl = made;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }

    treetest::TempDir dir;
    std::optional<DclWorkFolder> folder_;
    std::unique_ptr<TFormDclView> form;
    TDclMainInternal* dcl = nullptr;
};

}  // namespace dcltest
