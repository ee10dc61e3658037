#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/backside/BackSideHooks.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackEditorTest : public ::testing::Test {
  protected:
    void make(const std::vector<Rec>& recs) {
        backrows::makeBackTable(path, recs);
        backrows::pointAt(back, path);
    }
    // A window prepared as OpenBackSideEditor prepares it, not shown.
    std::unique_ptr<TFrmBackGtd> open(int kind, int goods = 1, const QString* preset = nullptr) {
        auto window = std::make_unique<TFrmBackGtd>();
        EXPECT_TRUE(window->PrepareEditor(&doc, back, goods, preset, kind));
        return window;
    }
    QStringList column(TFrmBackGtd& w, const QString& field) {
        QStringList values;
        TSouz& t = *w.Temp();
        const uint32_t at = t.recNo();
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(field).asString().trimmed();
        if (at > 0)
            t.go(at);
        return values;
    }
    QStringList skips(TFrmBackGtd& w) {
        QStringList values;
        TSouz& t = *w.Temp();
        for (t.first(); !t.eof(); t.next())
            values << (t.fieldByName(u"SKIP_PRT"_s).asBoolean() ? u"T"_s : u"F"_s);
        return values;
    }
    static vcl::PictureEdit* entry(TFrmBackGtd& w, const QString& field) {
        return w.findChild<vcl::PictureEdit*>(u"edFld"_s + field);
    }
    void TearDown() override { BackSideHooks() = TBackSideHooks(); }

    testsupport::TempDir dir;
    std::string path = dir.file("BACK.DBF");
    TLTable back;
    backtest::TestDoc doc;
};

TEST_F(BackEditorTest, TemporaryTableHasTheKindsFieldsCompanionsAndSkipPrintAndGoesAtTheEnd) {
    make({});
    doc.prepare(2);
    QString file;
    {
        auto w = open(6, 2);
        TSouz& t = *w->Temp();
        QStringList names;
        for (int i = 0; i < t.fieldCount(); ++i)
            names << t.field(i)->fieldName();
        EXPECT_EQ(names, (QStringList{u"G40_0"_s, u"FV_003"_s, u"G40_1"_s, u"FV__001"_s, u"G40_2"_s, u"G40_3"_s,
                                      u"G40_4"_s, u"FV_002"_s, u"SKIP_PRT"_s}));
        EXPECT_EQ(t.fieldByName(u"FV_003"_s).size(), 255);
        EXPECT_EQ(t.fieldByName(u"SKIP_PRT"_s).dataType(), 'L');
        EXPECT_TRUE(t.exclusive());
        EXPECT_FALSE(t.translate());
        file = w->TempFileName();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(u"~FR"_s));
        // The back table was closed: opened here, exclusively.
        EXPECT_TRUE(back.GetActive());
        EXPECT_EQ(w->windowTitle(), u"Оборот гр. 40 (Товар № 02)"_s);
        w->ReleaseBackTable();
        EXPECT_FALSE(back.GetActive());
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).absolutePath()));
}

TEST_F(BackEditorTest, RowsLoadFromBothRecordFormsAndBadDatesAreNamed) {
    make({row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;AB1"_s, u"G532D;05.03.2011"_s}, true),
          Rec{0, "18", "*", u"NTRANS"_s, u"CD2"_s, false}, Rec{0, "18", "*", u"G532D"_s, u"01.02.03"_s, true},
          row(0, "18", "*", {u"NTRANS;EF3"_s, u"G532D;32.13.2011"_s, u"G534;x"_s}),
          row(0, "21", "*", {u"NTRANS;ZZ"_s})});
    auto w = open(0, 7);
    EXPECT_EQ(column(*w, u"NTRANS"_s), (QStringList{u"AB1"_s, u"CD2"_s, u"EF3"_s}));
    EXPECT_EQ(column(*w, u"G532D"_s), (QStringList{u"05.03.2011"_s, u"01.02.2003"_s, QString()}));
    EXPECT_EQ(skips(*w), (QStringList{u"T"_s, u"F"_s, u"F"_s}));
    EXPECT_TRUE(w->Loaded);
    // Kind 0 is not per goods, whatever number the caller passes.
    EXPECT_EQ(w->GoodsNumber(), 0);
    EXPECT_EQ(w->windowTitle(), u"Оборот гр. 18 - номера транспортных средств"_s);
    // The short date format of the stored rows while the window is open.
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, u"dd.MM.yyyy"_s);
    // The dates that did not convert are named when the window shows.
    form_script::FormScript script;
    script.press(u"OK"_s);
    w->show();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains(u"Строка 3, поле G532D: \"32.13.2011\""_s));
    EXPECT_TRUE(script.asked()[0].text.contains(u"Строка 3, поле G534: \"x\""_s));
    w->hide();
    // Kind 18's button for the other transport boxes.
    EXPECT_FALSE(w->btnGr1821->isHidden());
    EXPECT_EQ(w->btnGr1821->text(), u"Из графы..."_s);
    w->ReleaseBackTable();
}

TEST_F(BackEditorTest, CaptionsCopyingAndTheOtherKindsButton) {
    make({row(0, "21", "*", {u"NTRANS;ZZ"_s})});
    doc.prepare(3);
    {
        auto w = open(15, 1);
        EXPECT_EQ(w->windowTitle(), u"DCLDINFO – дополнительная информация (Товар № 01)"_s);
        EXPECT_TRUE(w->chkCopy->isEnabled());
        EXPECT_TRUE(w->btnGr1821->isHidden());
        w->ReleaseBackTable();
    }
    {
        auto w = open(9, 2);
        EXPECT_FALSE(w->btnGr1821->isHidden());
        EXPECT_EQ(w->btnGr1821->text(), u"Из гр.18"_s);
        w->ReleaseBackTable();
    }
    {
        auto w = open(13, 2);
        EXPECT_EQ(w->ediBackCopy->text(), u"Все товары"_s);
        EXPECT_FALSE(w->CopyFrom);
        EXPECT_FALSE(w->chkCopy->isEnabled());
        w->ReleaseBackTable();
    }
    backtest::TestDoc kts(14);
    kts.prepare(1);
    auto w = std::make_unique<TFrmBackGtd>();
    BackSideHooks().CorrectedGoodsNumber = [](TArcDocument&) { return 5; };
    ASSERT_TRUE(w->PrepareEditor(&kts, back, 1, nullptr, 15));
    EXPECT_EQ(w->windowTitle(), u"KTCDINFO – дополнительная информация (Товар № 01)"_s);
    // One goods item: no copying to other items.
    EXPECT_FALSE(w->chkCopy->isEnabled());
    EXPECT_TRUE(w->FieldOf(u"K32"_s));
    w->ReleaseBackTable();
    auto w11 = std::make_unique<TFrmBackGtd>();
    ASSERT_TRUE(w11->PrepareEditor(&kts, back, 1, nullptr, 11));
    EXPECT_EQ(w11->windowTitle(), u"Документы 44-й графы КТС (Товар № 01 КТС / № 05 ГТД)"_s);
    w11->ReleaseBackTable();
}

TEST_F(BackEditorTest, ModesByKind) {
    make({});
    doc.prepare(2);
    {
        auto w = open(5, 1);
        EXPECT_FALSE(w->ModeAllowed(0));
        EXPECT_EQ(w->Mode(), 1);
        EXPECT_FALSE(w->pnlFields->isHidden());
        EXPECT_TRUE(w->pnlGrid->isHidden());
        // An empty table gets a record in edit for the single memo field.
        EXPECT_EQ(w->Temp()->state(), vcl::DatasetState::Insert);
        EXPECT_TRUE(w->findChild<QPlainTextEdit*>(u"memGOODDESC"_s));
        w->ReleaseBackTable();
    }
    {
        auto w = open(11, 1);
        w->SetMode(1);
        EXPECT_FALSE(w->cbSKIP_PRT->isHidden());
        EXPECT_TRUE(w->cbSKIP_PRT->isChecked());
        EXPECT_FALSE(w->cbSKIP_PRT->isEnabled());
        EXPECT_FALSE(entry(*w, u"K44KV"_s)->isEnabled());
        EXPECT_FALSE(entry(*w, u"K44NV"_s)->isEnabled());
        EXPECT_TRUE(entry(*w, u"K442"_s)->isEnabled());
        w->SetMode(0);
        EXPECT_FALSE(w->cbSortG44->isHidden());
        w->ReleaseBackTable();
    }
    for (const int kind : {0, 6, 9}) {
        auto w = open(kind, 1);
        EXPECT_TRUE(w->cbSortG44->isHidden()) << kind;
        EXPECT_EQ(w->Mode(), 0);
        w->ReleaseBackTable();
    }
}

TEST_F(BackEditorTest, PresetTextTakesTheFirstRowOnly) {
    make({Rec{1, "31", "2", u"GOODDESC"_s, u"старое"_s}, Rec{1, "31", "2", u"GOODDESC"_s, u"второе"_s}});
    const QString preset = u"перенесенный текст"_s;
    auto w = open(5, 1, &preset);
    EXPECT_EQ(column(*w, u"GOODDESC"_s), (QStringList{u"перенесенный текст"_s, u"второе"_s}));
    w->ReleaseBackTable();
}

TEST_F(BackEditorTest, AnOpenBackTableKeepsItsOrderAndAClosedOneThatFailsShowsNothing) {
    make({row(0, "18", "*", {u"NTRANS;AB1"_s})});
    back.Open();
    back.SetOrder(back.TagArea(u"N_TOV"_s));
    const int order = back.IndexOrd();
    {
        auto w = open(0, 0);
        w->ReleaseBackTable();
    }
    EXPECT_TRUE(back.GetActive());
    EXPECT_EQ(back.IndexOrd(), order);
    EXPECT_TRUE(back.GetScope(0).isEmpty());
    back.Close();
    TLTable missing;
    backrows::pointAt(missing, dir.file("NONE.DBF"));
    missing.SetSkipIfNotExist(true);
    EXPECT_EQ(OpenBackSideEditor(&doc, missing, 1, nullptr, 0, {}, nullptr, 0), 0);
}

TEST_F(BackEditorTest, OpenBackSideEditorSavesOnOkAndHandsTheGoodsBack) {
    make({row(2, "40", "*", {u"G40_0;10"_s, u"G40_3;1"_s}), row(2, "40", "*", {u"G40_0;10"_s, u"G40_3;2"_s}),
          row(1, "40", "*", {u"G40_3;9"_s})});
    doc.prepare(2);
    form_script::FormScript script;
    script.press(u"Отмена"_s);
    QList<int> goods = {9};
    EXPECT_EQ(OpenBackSideEditor(&doc, back, 2, nullptr, 0, {}, &goods, 6), 0);
    EXPECT_EQ(goods, QList<int>{9});
    script.act([](QDialog& dialog) {
        auto& w = static_cast<TFrmBackGtd&>(dialog);
        w.Temp()->go(1);
        w.Temp()->edit();
        w.Temp()->fieldByName(u"G40_3"_s).setAsString(u"7"_s);
        w.Temp()->post();
        w.btnOk->click();
    });
    OpenBackSideEditor(&doc, back, 2, nullptr, 0, {}, &goods, 6);
    EXPECT_EQ(goods, QList<int>{2});
    EXPECT_FALSE(back.GetActive());
    const QStringList stored = backrows::records(back);
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0], u"1:40*:---:G40_3;9/"_s);
    EXPECT_TRUE(stored[1].startsWith(u"2:40*:---:G40_0;10/G40_3;7/"_s)) << stored[1].toStdString();
    EXPECT_TRUE(stored[2].startsWith(u"2:40*:---:G40_0;10/G40_3;2/"_s));
}

}  // namespace
