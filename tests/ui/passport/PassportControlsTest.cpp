// The boxes and texts of both passport windows: every box the model's value binds to, and the captions,
// hints and titles the user reads.
#include "PassportWindowFixture.h"

#include "model/tree/Value.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both windows run through the same fixture: variant 0 is opened with sheet 1, variant 1 with
// sheet 9. Opening another variant replaces the form that child and shown look into.
class PassportControls : public passportwindow::WindowTest {};

// Field names without a prefix. Each one is used twice: to find the value in the passport and,
// with "dbe" in front, to find the control. A name added here therefore needs both, or the test
// stops at the missing value.
const QStringList kOlderBoxes = {
    u"FSLKT"_s,   u"P0_1"_s,   u"P2"_s,      u"P3"_s,      u"P02"_s,     u"P_OKPO"_s,  u"P_ADRF"_s,   u"P5"_s,
    u"P4"_s,      u"P6"_s,     u"P7"_s,      u"P4INN"_s,   u"P5F"_s,     u"P5KA"_s,    u"P5KB"_s,     u"P8"_s,
    u"P8A"_s,     u"P10"_s,    u"P7A"_s,     u"P4_OGRN"_s, u"P8_OGRN"_s, u"P9"_s,      u"P8KA"_s,     u"P8KB"_s,
    u"P0_2"_s,    u"P0_3"_s,   u"P01"_s,     u"P_REGN"_s,  u"P4DREG"_s,  u"P8DREG"_s,  u"P_32"_s,     u"P_KPP"_s,
    u"P11"_s,     u"P12"_s,    u"P13"_s,     u"P16"_s,     u"P_VO"_s,    u"P14"_s,     u"P17"_s,      u"P19"_s,
    u"P20"_s,     u"NUMPRED"_s, u"D1PRED"_s, u"SUMPRED"_s, u"D2PRED"_s,  u"ORGPRED"_s, u"P_OT"_s,     u"PB_KOT"_s,
    u"P21"_s,     u"P22"_s,    u"P23"_s,     u"P24"_s,     u"P25"_s,     u"P26"_s,     u"P27"_s,      u"P28"_s,
    u"P29"_s,     u"P30"_s,    u"PB_P0_1"_s, u"PB_P0_2"_s, u"PB_P0_3"_s, u"PB_P01"_s,  u"PB_IMEX"_s,  u"PB_EXP"_s,
    u"PB_IMP"_s,  u"PBDZAK"_s, u"PB_B_GTK"_s, u"PB_IZ_GTK"_s, u"PB_B_GTKP"_s, u"PB_B_IM"_s, u"PB_IZ_IM"_s,
    u"PBKOR"_s};
// Kept apart from the boxes because these fields are set as booleans and read from a check box,
// not as text.
const QStringList kOlderChecks = {u"P_33"_s, u"PBZAK"_s, u"PDEL"_s, u"PBZAM"_s};

// Some names, such as P02 and P5, stand in the older list as well. They are looked up again in
// this window's own passport and form, so both bindings are tested.
const QStringList k117Boxes = {
    u"P02"_s,       u"P_ADRF"_s,    u"P0_1A"_s,     u"P0_2A"_s,    u"P0_3A"_s,   u"P0_4A"_s,     u"P0_4N"_s,
    u"P0_5A"_s,     u"P01"_s,       u"P5"_s,        u"P6"_s,       u"P6_SUBJRF"_s, u"P6_REGION"_s, u"P6_CITY"_s,
    u"P6_NASP"_s,   u"P6_STREET"_s, u"P6_HAUS"_s,   u"P6_BUILD"_s, u"P6_FLAT"_s, u"P4_OGRN"_s,   u"P4DREG"_s,
    u"P4INN"_s,     u"P4KPP"_s,     u"P8"_s,        u"P9"_s,       u"KSP"_s,     u"P11"_s,       u"P12"_s,
    u"P14"_s,       u"P13"_s,       u"P0DT"_s,      u"P13Z"_s,     u"PO_P0_1"_s, u"PO_P0_2"_s,   u"PO_P0_3"_s,
    u"PO_P01"_s,    u"PO_IMEX"_s,   u"PB_P0_1A"_s,  u"PB_P0_2A"_s, u"PB_P0_3A"_s, u"PB_P0_4A"_s, u"PB_P0_4N"_s,
    u"PB_P0_5A"_s,  u"P0_6N"_s,     u"P0_6D"_s,     u"P0CLDT"_s,   u"P0CLOSN"_s};
const QStringList k117Checks = {u"P_VO_1"_s, u"P117_3_9"_s, u"P117_3_10"_s};

TEST_F(PassportControls, EveryBoxShowsItsValue) {
    // The last two members are references to the lists above, which outlive the test, so no list
    // is copied.
    const struct {
        int variant;
        int sheet;
        const QStringList& boxes;
        const QStringList& checks;
    } forms[] = {{0, 1, kOlderBoxes, kOlderChecks}, {1, 9, k117Boxes, k117Checks}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.variant);
        TPassportInternal& p = open(f.variant, f.sheet);
        {
            // The scope lasts for this block alone: the values are set while the document is in
            // its loading state, and the controls are bound after that state has ended.
            const TDocStateScope loading(p, dsLoading, dsIdle);
            for (const QString& field : f.boxes) {
                // Not every header value need be a TValue; the cast gives null for a missing or
                // different one, and the assertion names the field before the value is used.
                auto* value = dynamic_cast<TValue*>(p.FindHeaderValue(field, 5));
                ASSERT_TRUE(value) << field.toStdString();
                // The sheet code keeps its own text: the window's sheet.
                if (field != u"FSLKT"_s)
                    value->SetText(u"v"_s + field);
            }
            for (const QString& field : f.checks)
                dynamic_cast<TValue*>(p.FindHeaderValue(field, 5))->SetAsBoolean(true);
        }
        // Binding comes after the values are set, so the boxes have to pick up what the model
        // already holds.
        p.BindControls(form.get());
        // Each text carries its field's name, so a box bound to the wrong value gives itself away:
        // dbeP5 must show "vP5", and "vP6" there would mean crossed bindings. FSLKT was left alone
        // and shows the sheet number, 1.
        for (const QString& field : f.boxes)
            EXPECT_EQ(shown(u"dbe"_s + field), field == u"FSLKT"_s ? QString::number(f.sheet) : u"v"_s + field)
                << field.toStdString();
        for (const QString& field : f.checks) {
            // Looked up as a QCheckBox, so a control of another class under this name fails as
            // well.
            auto* box = child<QCheckBox>(u"dbe"_s + field);
            ASSERT_TRUE(box) << field.toStdString();
            EXPECT_TRUE(box->isChecked()) << field.toStdString();
        }
    }
    // The loop ended with variant 1, so this is the grid of the second window. Its class is
    // checked by name, which needs no header of the grid.
    EXPECT_TRUE(child(u"dbePermits"_s)->inherits("TDrawGrid"));
}

TEST_F(PassportControls, TheTextsTheUserReads) {
    // Says where a text is read from: the control's tooltip, its own text, the title of the group
    // box around it, or the window's title. For a group the control named in the table is merely a
    // starting point inside the box.
    enum What { Tip, Text, Group, Title };
    const struct {
        int variant;
        const char16_t* control;
        What what;
        const char16_t* text;
    } cases[] = {
        {0, u"dbeP5", Tip, u"Экспортер - Название организации"},
        {0, u"dbeP4", Tip, u"Экспортер - Код ОКПО"},
        {0, u"dbeP6", Tip, u"Экспортер - Адрес"},
        {0, u"dbeP5F", Tip, u"Экспортер - Страна"},
        {0, u"dbeP5KA", Tip, u"Экспортер - Категория"},
        {0, u"dbeP5KB", Tip, u"Экспортер - Код СОАТО"},
        {0, u"dbeP8", Tip, u"Импортер - Название организации"},
        {0, u"dbeP8A", Tip, u"Импортер - Код ОКПО"},
        {0, u"dbeP10", Tip, u"Импортер - Адрес"},
        {0, u"dbeP9", Tip, u"Импортер - Страна"},
        {0, u"dbeP8KA", Tip, u"Импортер - Категория"},
        {0, u"dbeP8KB", Tip, u"Импортер - Код СОАТО"},
        {0, u"dbeP11", Tip, u"Контракт - Номер"},
        {0, u"dbeP12", Tip, u"Контракт - Дата"},
        {0, u"dbeP13", Tip, u"Контракт - Сумма"},
        {0, u"dbeP16", Tip, u"Контракт - Последний платеж"},
        {0, u"dbeP_VO", Tip, u"Контракт - Валютная оговорка"},
        {0, u"dbeP14", Tip, u"Контракт - Код валюты"},
        {0, u"dbeP15", Tip, u"Контракт - Наименование валюты"},
        {0, u"dbeP17", Tip, u"Контракт - Код валюты платежа"},
        {0, u"dbeP18", Tip, u"Контракт - Наименование валюты платежа"},
        {0, u"dbeP19", Tip, u"Контракт - Форма рассчета"},
        {0, u"dbeP20", Tip, u"Контракт - Поступление выручки"},
        {0, u"dbeP_OT", Tip, u"Разрешение - Отсрочка"},
        {0, u"dbePB_KOT", Tip, u"Разрешение - Код отсрочки"},
        {0, u"lblP_33", Text,
         u"Наличие в Контракте обязательства об уплате\r\nиностранным контрагентом штрафных санкций  "},
        {0, u"lblValPasName", Text, u"Номер паспорта\r\nвалютной сделки"},
        {0, u"lblPB_EXP", Text, u"Исполненная часть экспорта, тыс. ед."},
        {0, u"lblPB_IMP", Text, u"Исполненная часть импорта, тыс. ед."},
        {0, u"lblPBDZAK", Text, u"Дата закрытия "},
        {0, u"lblPBZAK", Text, u"Признак закрытия"},
        {0, u"lblPDEL", Text, u"Признак удаления"},
        {0, u"lblPBZAM", Text, u"Признак изменения ключевых полей "},
        {0, u"dbeP21", Group, u"От Банка"},
        {0, u"dbeP24", Group, u"От российской стороны"},
        {0, u"dbeP27", Group, u"Особые отметки Банка:"},
        {0, u"dbeP28", Group, u"КОПИЯ ВЕРНА:"},
        {0, u"", Title, u"Паспорт сделки"},
        {1, u"dbeP5", Group, u"1. Сведения о резиденте"},
        {1, u"dbeP8", Group, u"2. Реквизиты иностранного контрагента"},
        {1, u"dbeP11", Group, u"3. Общие сведения о контракте"},
        {1, u"dbePermits", Group, u"4. Информация о разрешениях"},
        {1, u"dbePO_P0_1", Group, u"5. Справочная информация"},
        {1, u"dbeP0CLDT", Group, u"Информация о закрытии паспорта сделки"},
        {1, u"dbeP0_1A", Group, u"Паспорт сделки №"},
        {1, u"lblP_ADRF", Text, u"(Адрес уполномоченного банка - необязательная информация)"},
        {1, u"lblPO_P0", Text, u"Номер паспорта сделки, оформленного до 18 июня 2004 года"},
        {1, u"lblPB_P0", Text, u"Номер паспорта сделки, оформленного в другом\r\nуполномоченном банке"},
        {1, u"lblP0_6", Text, u"Номер и дата переоформления паспорта сделки"},
        {1, u"sbtnFullAddr", Text, u"Сформировать полный адрес\r\nпо детализированному"},
        {1, u"", Title, u"Паспорт сделки по инструкции № 117-И"},
    };
    // Each window is opened once and the whole table is gone through for it, skipping the rows of
    // the other variant.
    for (int variant : {0, 1}) {
        open(variant, variant == 0 ? 1 : 9);
        for (const auto& c : cases) {
            if (c.variant != variant)
                continue;
            const QString name = QString::fromUtf16(c.control);
            const QString expected = QString::fromUtf16(c.text);
            SCOPED_TRACE(name.toStdString());
            // Has to come before the control is looked up, because the title rows carry an empty
            // control name.
            if (c.what == Title) {
                EXPECT_EQ(form->windowTitle(), expected);
                continue;
            }
            QWidget* control = child(name);
            // Stops the whole test at a control that does not exist, since the checks below read
            // through the pointer.
            ASSERT_TRUE(control);
            if (c.what == Tip) {
                EXPECT_EQ(control->toolTip(), expected);
            } else if (c.what == Text) {
                auto* label = qobject_cast<QLabel*>(control);
                auto* button = qobject_cast<QAbstractButton*>(control);
                // Most of these rows name a label, but sbtnFullAddr is a button. A control that is
                // neither gives an empty string, which matches no row, as every expected text has
                // letters in it.
                EXPECT_EQ(label ? label->text() : button ? button->text() : QString(), expected);
            } else {
                QWidget* w = control;
                // Climbs from the control to the nearest group box, so with nested boxes the
                // innermost title counts: from dbeP21 the first box met must be "От Банка".
                // Without any box the climb ends at null and the assertion fails.
                while (w && !qobject_cast<QGroupBox*>(w))
                    w = w->parentWidget();
                ASSERT_TRUE(w);
                // The loop can stop at a non-null widget only when that widget is a QGroupBox,
                // which is what makes the static cast valid.
                EXPECT_EQ(static_cast<QGroupBox*>(w)->title(), expected);
            }
        }
    }
    // The window of variant 1 is still open here. An action is no widget, so it cannot be a row of
    // the table. Its tooltip is one line, while the button with the same words breaks them in two.
    auto* full = child<QAction>(u"mnuFullAddr"_s);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->text(), u"Полный адрес"_s);
    EXPECT_EQ(full->toolTip(), u"Сформировать полный адрес по детализированному"_s);
}

}  // namespace
