// A declaration window over a declaration of a few goods items in a private work folder, with the
// working back table (USERBACK.DBF) holding the rows a test gives, for the goods list and back-side
// commands.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "platform/rtl/Questions.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/Value.h"
#include "platform/xbase/WorkArea.h"
#include "../../model/boxes/BackRowsTestSupport.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "model/documents/ValKurs.h"
#include "ui/declaration/FormDclView.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace goodstest {

class GoodsFormFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {WorkDir, DbfDir, ProgramDir, SharedFolderPath};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        ProgramDir = WorkDir;
        SharedFolderPath = WorkDir;
        CreateNsiBases(&owner_);
        CreateSettings();
        SharedFolderPath = WorkDir;
        MyGlobal() = {};
        MyGlobal().WorkDir = WorkDir;
        backRows({});
        makeCurrencies();
        // The units book the goods items read and an empty working table of box 47.
        const std::string units = dir.file("ED_IZM2.DBF");
        treetest::makeFixtureTable("ED_IZM2.txt", units, "boxes/g21");
        sx_Use(units, "MAKEUNITS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        backrows::makeBackTable(dir.file("USERG47.DBF"), {});
    }
    // The window's currencies with their rates and an empty classifier, as the binding reads them.
    void makeCurrencies() {
        treetest::makeTable(dir.file("USERVAL.DBF"), {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}},
                            {{QStringLiteral("840"), QStringLiteral("ДОЛЛАР США"), QStringLiteral("USD")},
                             {QStringLiteral("978"), QStringLiteral("ЕВРО"), QStringLiteral("EUR")},
                             {QStringLiteral("000"), QStringLiteral("РУБЛЬ"), QStringLiteral("RUB")}});
        sx_Use(dir.file("USERVAL.DBF"), "MAKEVAL", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* tag : {"KOD", "KRNAIM", "BUK"})
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}, {"978", 1, 100.0, "20200101"}});
        treetest::makeTable(dir.file("NEW.DBF"), {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}}, {});
        sx_Use(dir.file("NEW.DBF"), "MAKENEW", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
    }
    void TearDown() override {
        form.reset();
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DestroySettings();
        MyGlobal() = {};
        WorkDir = saved_[0];
        DbfDir = saved_[1];
        ProgramDir = saved_[2];
        SharedFolderPath = saved_[3];
    }
    // The back table with the rows (FKOD_ARC 000042), its GRAFA and N_TOV tags and the assortment's status.
    void backRows(const std::vector<backrows::Rec>& rows) {
        const std::string path = backPath();
        treetest::makeFixtureTable("userback.txt", path, "goods");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEGOODSBACK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(false);
        for (const backrows::Rec& r : rows) {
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
        }
        sx_IndexTag({}, "GRAFA", "STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
        sx_IndexTag({}, "N_TOV", "STRZERO(N_TOV,3)", 0, false, {});
        sx_IndexTag({}, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
        sx_SetOrder(0);
        sx_Commit();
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
    void open(int items = 1, const QString& direction = QStringLiteral("ИМ")) {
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
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }

    treetest::TempDir dir;
    QObject owner_;
    QStringList saved_;
    std::unique_ptr<TFormDclView> form;
    TDclMainInternal* dcl = nullptr;
};

}  // namespace goodstest
