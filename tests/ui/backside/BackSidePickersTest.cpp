#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "BackEditorTestSupport.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackPickersTest : public backeditor::BackEditorTest {
  protected:
    // The editor in its field panel on a new row, or on the first stored one.
    TFrmBackGtd& open(int kind, const std::vector<Rec>& recs, int goods = 1) {
        openEditor(kind, recs, goods);
        const bool fresh = window->Temp()->recordCount() == 0;
        if (kind == 7 || kind == 11)
            backeditor::box44PanelRow(*window, fresh);
        else if (fresh)
            window->New();
        else
            window->Edit();
        return *window;
    }
    QString value(const char* field) { return entry(QString::fromLatin1(field))->value().trimmed(); }
    void set(const char* field, const QString& text) { entry(QString::fromLatin1(field))->setValue(text); }
    QString label(const QString& name) {
        const QLabel* l = window->findChild<QLabel*>(name);
        return l ? l->text() : u"no label "_s + name;
    }
    void click(const char* field) {
        window->PickerButtonClick(window->findChild<QToolButton*>(u"abtn"_s + QString::fromLatin1(field)));
    }
};

TEST_F(BackPickersTest, DatesAreMovedIntoTheProgramsCentury) {
    open(6, {});
    vcl::ScriptedDialogs answers;
    answers.type(u"01012061"_s).type(u"31121959"_s).press(u"Cancel"_s);
    click("G40_2");
    EXPECT_EQ(value("G40_2"), u"01.01.1961"_s);
    click("G40_2");
    EXPECT_EQ(value("G40_2"), u"31.12.2059"_s);
}

TEST_F(BackPickersTest, ButtonChoicesWriteTheirCodesAndLabels) {
    open(0, {});
    vcl::ScriptedDialogs answers;
    answers.press(u"Не в контейнере"_s).press(u"Отмена"_s);
    click("G19");
    EXPECT_EQ(value("G19"), u"0"_s);
    click("G19");
    EXPECT_EQ(value("G19"), u"0"_s);
    EXPECT_EQ(answers.asked()[0].buttons.mid(0, 2), (QStringList{u"В контейнере"_s, u"Не в контейнере"_s}));
    window->ReleaseBackTable();

    open(15, {});
    answers.press(u"02 - колич. эл.энергии"_s).press(u"203 - ПРОЧЕЕ"_s).press(u"5-мощность"_s);
    click("TYP_NGR");
    click("IND_TEXT");
    click("TYP_IZM");
    EXPECT_EQ(value("TYP_NGR"), u"02"_s);
    EXPECT_EQ(label(u"lbAddFV__002"_s), u"- Колич. эл.энергии"_s);
    EXPECT_EQ(value("IND_TEXT"), u"203"_s);
    EXPECT_EQ(label(u"lbAddFV__004"_s), u"- ПРОЧЕЕ"_s);
    EXPECT_EQ(value("TYP_IZM"), u"5"_s);
    EXPECT_EQ(label(u"lbAddFV__006"_s), u"- мощность"_s);
    window->ReleaseBackTable();

    open(19, {});
    answers.press(u"2 - Свидетельство"_s);
    click("GU10");
    EXPECT_EQ(value("GU10"), u"2"_s);
    EXPECT_EQ(label(u"lbAddFV__002"_s), u"Свидетельство"_s);
}

TEST_F(BackPickersTest, Box44LinesAndSublines) {
    doc.mode = 4;
    open(7, {});
    vcl::ScriptedDialogs answers;
    answers.pick(4).pick(6).press(u"7.1 Разрешение ГТК ЗРН на оформление гум. или тех. помощи"_s).press(u"OK"_s);
    set("G4402", u"3"_s);
    click("G4401");
    EXPECT_EQ(value("G4401"), u"5"_s);
    EXPECT_EQ(value("G4402"), u"0"_s);
    EXPECT_EQ(answers.asked()[0].items.size(), 10);
    EXPECT_EQ(answers.asked()[0].items.last(), u"11. Обязательство обратного ввоза/вывоза"_s);
    click("G4401");
    EXPECT_EQ(value("G4401"), u"7"_s);
    click("G4402");
    EXPECT_EQ(value("G4402"), u"1"_s);
    set("G4401", u"2"_s);
    click("G4402");
    EXPECT_TRUE(answers.asked().back().text.contains(u"Данная строка не разбивается на подстроки"_s));
    // Nothing written by the picker; row 2's layout shows the sub-row as 0.
    EXPECT_EQ(value("G4402"), u"0"_s);
}

TEST_F(BackPickersTest, Box33NumberWithoutBox18Vehicles) {
    open(9, {});
    vcl::ScriptedDialogs answers;
    answers.press(u"Из графы 21"_s);
    click("NGR");
    EXPECT_EQ(value("NGR"), u"21"_s);
    window->ReleaseBackTable();
    open(9, {row(0, "18", "*", {u"NTRANS;AB1"_s, u"G534;3"_s, u"G531;12345678"_s})});
    click("NGR");
    EXPECT_EQ(value("NGR"), u"18"_s);
    EXPECT_EQ(value("NTRANS"), u"AB1"_s);
    EXPECT_EQ(value("G3321"), u"3"_s);
    EXPECT_EQ(value("G531"), u"12345678"_s);
}

}  // namespace
