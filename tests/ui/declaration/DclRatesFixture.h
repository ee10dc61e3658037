// A declaration window on an import declaration with a few goods items in a private work folder: the
// settings, the currency, country, unit, classifier, rate-sign and order books, an empty working back
// table, and the goods items' rate window answered by a script.
#pragma once

#include "ui/declaration/FormDclViewRates.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/RateChoiceWindow.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/WorkArea.h"
#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateItems.h"
#include "../../model/boxes/BackRowsTestSupport.h"
#include "DclFormFixture.h"
#include "support/FormScript.h"
#include "support/IndexedTable.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "ui/declaration/FormDclView.h"

#include <QAction>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace dclrates {

// The rate window as the test's user: the indexes kept, the answer given, the calls counted.
struct RatesWindowScript {
    int result = rtl::mrOk;
    QList<int> shownForItems;
    QList<bool> allOffered;
};

class RatesScriptedWindow : public TRateChoiceWindow {
  public:
    explicit RatesScriptedWindow(RatesWindowScript& script) : script_(script) {}
    int ShowModal() override {
        script_.shownForItems << Caption.section(u"№ "_s, 1).section(u' ', 0, 0).toInt();
        script_.allOffered << AllVisible;
        return script_.result;
    }

  private:
    RatesWindowScript& script_;
};

class DclRatesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.emplace(dir);
        // The currency book and the rates the window's currencies are read at.
        indexedTable("USERVAL.DBF", {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}},
                     {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s}, {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}}, {"KOD", "KRNAIM", "BUK"});
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}});
        // The country, unit and classifier books the boxes look their codes up in.
        indexedTable("OKSMT.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}},
                     {{u"156"_s, u"КИТАЙ"_s}, {u"276"_s, u"ГЕРМАНИЯ"_s}, {u"980"_s, u"УКРАИНА"_s}}, {"KOD", "NAME"});
        dcltest::makeTariffBooks(dir);
        indexedTable("ED_IZM2.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 20, 0}}, {});
        indexedTable("NEW.DBF", {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}}, {});
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
        TRateChoiceWindow::SetFactory([this](QObject*) { return std::make_unique<RatesScriptedWindow>(script); });
    }
    void indexedTable(const char* file, const std::vector<xbase::FieldSpec>& fields,
                      const std::vector<QStringList>& rows, std::initializer_list<const char*> tags = {"KOD"}) {
        testsupport::indexedTable(dir, file, fields, rows, tags);
    }
    void TearDown() override {
        TRateChoiceWindow::SetFactory({});
        form.reset();
        folder_.reset();
    }
    // An import declaration with the goods items bound to a fresh window (which owns it).
    void open(int items) {
        form = std::make_unique<TFormDclView>();
        form->FDocKind = 0;
        form->PrepareForm();
        auto* made = new TDclMainInternal(0);
        made->SetState(dsCreating);
        made->TypeValue()->SetText(u"1"_s);
        made->tzGR01->RType()->SetText(u"ИМ"_s);
        for (int n = 2; n <= items; ++n)
            made->SetCurrentItem(n);
        made->SetCurrentItem(1);
        made->SetState(dsIdle);
        form->BindDocument(made);
        dcl = made;
    }
    TAdditionList* goods(int n) const { return static_cast<TAdditionList*>(dcl->Item(n)); }
    // The code taken as a load takes it, without the box dependencies.
    void setCode(int n, const QString& code) {
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        goods(n)->Good()->Code()->SetText(code);
    }
    // The item's code with its rates read: duty variants of the rates given.
    void giveRates(int n, const QString& code, std::initializer_list<double> duties) {
        TAdditionList* item = goods(n);
        TRanges& ranges = item->Ranges();
        ranges.List(2)->Items.clear();
        for (double rate : duties) {
            std::unique_ptr<TBaseItem> duty = NewRateItem(2);
            duty->Rate = rate;
            ranges.List(2)->Items.push_back(std::move(duty));
        }
        ranges.Chosen[2] = 0;
        ranges.List(2)->Stored = true;
        ranges.Refreshed = true;
        setCode(n, code);
    }
    void counted(bool on) {
        for (int n = 1; n <= dcl->ItemCount(); ++n)
            goods(n)->Counted()->SetAsBoolean(on);
        dcl->tzGRB->SetHighlight(0);
        dcl->KeyBCounted->SetAsBoolean(on);
    }

    treetest::TempDir dir;
    std::optional<dcltest::DclWorkFolder> folder_;
    std::unique_ptr<TFormDclView> form;
    TDclMainInternal* dcl = nullptr;
    RatesWindowScript script;
    // A dialog no test step answers fails the test instead of waiting.
    form_script::FormScript dialogs;
};

}  // namespace dclrates
