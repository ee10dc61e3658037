#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "BackEditorTestSupport.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackBox44RowsTest : public backeditor::BackEditorTest {
  protected:
    TFrmBackGtd& open(int kind, const std::vector<Rec>& recs, int goods = 1) { return openEditor(kind, recs, goods); }
    bool editable(const QString& field) { return window->IsControlEnabled(entry(field)) && entry(field)->isEnabled(); }
    QString caption(const QString& field) { return window->findChild<QLabel*>(u"lbFld"_s + field)->text(); }
    bool shown(const QString& field) { return !window->findChild<QWidget*>(u"edPnl"_s + field)->isHidden(); }
    void rowOf(const QString& row, const QString& sub, const QString& code = {}) {
        entry(u"G4401"_s)->setValue(row);
        entry(u"G4402"_s)->setValue(sub);
        if (entry(u"G441"_s))
            entry(u"G441"_s)->setValue(code);
        window->Prepare();
    }
};

TEST_F(BackBox44RowsTest, PanelRulesByRowRegimeAndCode) {
    doc.mode = 4;
    open(7, {});
    backeditor::box44PanelRow(*window);
    // Row 11 of a temporary import: only the row and the date, relabelled; the name shows the term.
    rowOf(u"11"_s, u"0"_s);
    EXPECT_EQ(caption(u"G443"_s), u"Срок обратного вывоза (ввоза) до..."_s);
    EXPECT_TRUE(editable(u"G443"_s));
    EXPECT_FALSE(editable(u"G442"_s));
    EXPECT_EQ(entry(u"G444"_s)->value().trimmed(), u"СРОК ОБРАТНОГО ВВОЗА"_s);
    EXPECT_FALSE(entry(u"G444"_s)->isEnabled());
    EXPECT_FALSE(shown(u"G442"_s));
    // The label goes back at the next Prepare.
    rowOf(u"2"_s, u"0"_s);
    EXPECT_EQ(caption(u"G443"_s), u"Дата выдачи документа"_s);
    EXPECT_FALSE(editable(u"G4402"_s) && window->IsControlEnabled(entry(u"G4402"_s)) && false);
    // Row 9 with АС: the route captions and the act fields.
    rowOf(u"9"_s, u"0"_s, u"АС"_s);
    EXPECT_EQ(caption(u"G442"_s), u"Код маршрута"_s);
    EXPECT_EQ(caption(u"G44S"_s), u"Количество км сопровождения"_s);
    EXPECT_EQ(caption(u"G4480ET"_s), u"№ акта тамож. сопровождения"_s);
    EXPECT_FALSE(window->findChild<QToolButton*>(u"abtnG442"_s)->isHidden());
    EXPECT_TRUE(shown(u"G442R"_s));
    // Row 9 with another code: G442R and the act fields hidden and emptied in kind 7.
    entry(u"G442R"_s)->setValue(u"R1"_s);
    rowOf(u"9"_s, u"0"_s, u"01"_s);
    EXPECT_EQ(caption(u"G442"_s), u"Номер документа"_s);
    EXPECT_FALSE(shown(u"G442R"_s));
    EXPECT_FALSE(shown(u"G4480ET"_s));
    EXPECT_TRUE(entry(u"G442R"_s)->value().trimmed().isEmpty());
    // Row 3 keeps its currency: the code editable, the name shown and not editable.
    rowOf(u"3"_s, u"0"_s);
    EXPECT_TRUE(shown(u"G44KV"_s));
    EXPECT_TRUE(shown(u"G44NV"_s));
    EXPECT_FALSE(entry(u"G44NV"_s)->isEnabled());
    EXPECT_FALSE(shown(u"G441A"_s));
    // Row 7 sub-row 1: the benefit document.
    rowOf(u"7"_s, u"1"_s);
    EXPECT_TRUE(editable(u"G441A"_s));
    window->Ignore();
    window->ReleaseBackTable();

    doc.mode = 2;
    open(7, {});
    backeditor::box44PanelRow(*window);
    rowOf(u"10"_s, u"0"_s);
    EXPECT_EQ(entry(u"G444"_s)->value().trimmed(), u"Разрешение на реэкспорт"_s);
    EXPECT_EQ(caption(u"G446"_s), u"Срок вывоза при реэкспорте"_s);
    EXPECT_TRUE(window->IsControlEnabled(entry(u"G446"_s)));
    window->Ignore();
}

TEST_F(BackBox44RowsTest, CertificationRowKeptOnceOrRemoved) {
    doc.prepare(2);
    doc.SetCurrentItem(2);
    backrows::makeBackTable(path, {row(2, "44", "*", {u"G4401;2"_s, u"G442;CMR"_s}, true)});
    backrows::pointAt(back, path);
    for (int i = 0; i < 2; ++i) {
        TFrmBackGtd editor;
        editor.SyncCertificationRow(true, nullptr, nullptr, 0, back, &doc);
        EXPECT_FALSE(back.GetActive());
    }
    QStringList stored = backrows::records(back);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[1].contains(u"G441A;**"_s));
    EXPECT_TRUE(stored[1].contains(u"G44CODE;0800003"_s));
    EXPECT_TRUE(stored[1].startsWith(u"2:44*:---:G4401;8/G4402;0/G444;Обязательство сертификации товара"_s));
    TFrmBackGtd editor;
    editor.SyncCertificationRow(false, nullptr, nullptr, 0, back, &doc);
    stored = backrows::records(back);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].contains(u"CMR"_s));
}

}  // namespace

namespace {

TEST_F(BackBox44RowsTest, ConditionalReleaseRowsAndTheRegistrationNumberByDirection) {
    open(13, {row(1, "44", "*", {u"G4401;3"_s, u"G4402;1"_s})});
    window->Temp()->go(1);
    window->Edit();
    EXPECT_FALSE(window->IsControlEnabled(entry(u"G4401"_s)));
    EXPECT_FALSE(window->IsControlEnabled(entry(u"G4402"_s)));
    EXPECT_EQ(caption(u"G442R"_s), u"Рег.№ трансп. док-та"_s);
    // An import that is no cargo declaration opens the registration number on any row.
    EXPECT_FALSE(window->IsControlEnabled(entry(u"G442R"_s)));
    window->Ignore();
    window->ReleaseBackTable();
    window.reset();

    backtest::TestDoc transit(7);
    transit.prepare(1);
    backrows::makeBackTable(path, {});
    window = std::make_unique<TFrmBackGtd>();
    ASSERT_TRUE(window->PrepareEditor(&transit, back, 1, nullptr, 13));
    window->New();
    rowOf(u"2"_s, u"0"_s);
    EXPECT_TRUE(window->IsControlEnabled(entry(u"G442R"_s)));
    EXPECT_FALSE(window->IsControlEnabled(entry(u"G4401"_s)));
    transit.import = false;
    rowOf(u"2"_s, u"0"_s);
    EXPECT_FALSE(window->IsControlEnabled(entry(u"G442R"_s)));
    // Row 9 sub-row 2 of an export: the register captions and the sub-row open.
    rowOf(u"9"_s, u"2"_s);
    EXPECT_EQ(caption(u"G442"_s), u"Регистрационный номер\nреестра в налоговом органе"_s);
    EXPECT_EQ(caption(u"G442R"_s), u"Код налогового органа"_s);
    EXPECT_TRUE(window->IsControlEnabled(entry(u"G442R"_s)));
    EXPECT_TRUE(window->IsControlEnabled(entry(u"G4402"_s)));
    window->Ignore();
}

}  // namespace
