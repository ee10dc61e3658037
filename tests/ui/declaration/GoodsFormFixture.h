// The declaration window's fixture for the goods list and back-side commands: a declaration of a few
// goods items, the units book, and the working back table (USERBACK.DBF) holding the rows a test gives.
#pragma once

#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "core/data/MyGlobalValues.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "platform/rtl/Questions.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/Value.h"
#include "../../model/boxes/BackRowsTestSupport.h"
#include "support/TreeTestSupport.h"
#include "ui/declaration/FormDclView.h"
#include "DclFormFixture.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace goodstest {

class GoodsFormFixture : public dcltest::DclFormFixture {
  protected:
    void SetUp() override {
        // A main window made by an earlier test empties the archive slot list when it goes.
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        DclFormFixture::SetUp();
        MyGlobal().WorkDir = WorkDir;
        backRows({});
        // The units book the goods items read.
        const std::string units = dir.file("ED_IZM2.DBF");
        treetest::makeFixtureTable("ED_IZM2.txt", units, "boxes/g21");
        sx_Use(units, "MAKEUNITS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
    }
    void TearDown() override {
        DclFormFixture::TearDown();
        MyGlobal() = {};
    }
    // The back table with the rows (FKOD_ARC 000042), its GRAFA, N_TOV and OBTYPE tags and the assortment's
    // status.
    void backRows(const std::vector<backrows::Rec>& rows) {
        const std::string path = backPath();
        backrows::makeBackTable(path, rows, "userback.txt", "goods");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEGOODSBACK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
        sx_SetOrder(0);
        sx_Close();
        if (before > 0)
            sx_Select(before);
    }
    std::string backPath() { return dir.file("USERBACK.DBF"); }
    // The back table's records as backrows::records gives them.
    QStringList backRecords() {
        TLTable back;
        backrows::pointAt(back, backPath());
        return backrows::records(back);
    }
    // A declaration of `items` goods items bound to a fresh window (which owns it), item 1 current.
    void openGoods(int items = 1, const QString& direction = QStringLiteral("ИМ")) {
        form = std::make_unique<TFormDclView>();
        form->FDocKind = 0;
        form->PrepareForm();
        auto* made = new TDclMainInternal(0);
        made->SetState(dsCreating);
        made->TypeValue()->SetText(QStringLiteral("1"));
        made->tzGR01->RType()->SetText(direction);
        made->tzGR01->RCode()->SetText(QStringLiteral("40"));
        made->SetState(dsIdle);
        MyGlobal().Insertion.CopySilently = true;
        {
            rtl::ScriptedQuestioner missingBooks;  // the unit and tariff books are not there
            for (int i = 0; i < 40 * items; ++i)
                missingBooks.answer(rtl::mrOk);
            while (made->ItemCount() < items)
                made->InsertItem(0, made->ItemCount() + 1);
        }
        MyGlobal().Insertion = {};
        made->SetCurrentItem(1);
        form->BindDocument(made);
        form->FFillMode = 1;
        dcl = made;
        form->FillGoodsCombo();
        combo()->setCurrentIndex(0);
    }
    // A commodity code set without the tariff's books, whose absence is only told.
    void setCode(int n, const QString& code, const QString& add = QString()) {
        rtl::ScriptedQuestioner missingBooks;
        for (int i = 0; i < 80; ++i)
            missingBooks.answer(rtl::mrOk);
        item(n)->Good()->Code()->SetText(code);
        item(n)->Good()->CodeAdd()->SetText(add);
    }
    TAdditionList* item(int n) const { return static_cast<TAdditionList*>(dcl->Item(n)); }
    QComboBox* combo() const { return form->findChild<QComboBox*>(QStringLiteral("dbeFV32")); }
};

}  // namespace goodstest
