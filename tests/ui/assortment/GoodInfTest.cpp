// The assortment editor driven offscreen over fixture reference tables and USERBACK.DBF: the first line,
// the reference lists, totals, line commands, extra costs and discount, reserve copies, Сохранить and
// Отмена, the columns from the layout row, the layout file and the status bar.
#include "refdata/assortment/AssortmentFixture.h"

#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "refdata/assortment/MPSaver.h"
#include "refdata/assortment/MyData.h"
#include "refdata/assortment/MyIniFile.h"
#include "support/TreeTestSupport.h"
#include "ui/assortment/GoodInf.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace assortmenttest;

namespace {

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &e);
}

class GoodInfTest : public ::testing::Test {
  protected:
    GoodInfTest() {
        treetest::makeTable(h.file("ED_IZM2.DBF"), {{"KOD", 'C', 3, 0}, {"SOKR_NAME", 'C', 10, 0}},
                            {{u"166"_s, u"кг"_s}, {u"796"_s, u"шт"_s}, {u"112"_s, u"л"_s}});
        treetest::makeTable(h.file("PLACE_SPR.DBF"),
                            {{"KOD", 'C', 3, 0}, {"NAME", 'C', 30, 0}, {"NAME_SHOT", 'C', 10, 0}},
                            {{u"CT"_s, u"Картонная коробка"_s, u"кор"_s}, {u"BX"_s, u"Ящик"_s, u"ящ"_s}});
        treetest::makeTable(h.file("USERVAL.DBF"),
                            {{"KOD", 'C', 3, 0}, {"BUK", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"IN_LIST", 'L', 1, 0}},
                            {{u"840"_s, u"USD"_s, u"доллар США"_s, u"T"_s},
                             {u"978"_s, u"EUR"_s, u"евро"_s, u"F"_s},
                             {u"643"_s, u"RUB"_s, u"рубль"_s, u"T"_s}});
        makeUserBack(h.file("USERBACK.DBF"), {});
    }
    std::unique_ptr<TfrmGoodInf> open() {
        auto form = std::make_unique<TfrmGoodInf>(nullptr, &*h);
        form->RefDir = h.work();
        form->UserDir = h.work();
        form->DocCode = 12;
        form->GoodsNum = 3;
        form->GoodsItem = item;
        form->show();
        return form;
    }
    QStringList column(const char* field) const {
        QStringList values;
        TMemTable& lines = h->Lines();
        const int current = lines.RecNo();
        for (lines.First(); !lines.Eof(); lines.Next())
            values << lines.FieldText(QString::fromLatin1(field));
        lines.Go(current);
        return values;
    }
    void lines(const QList<QStringList>& rows) {
        for (const QStringList& r : rows)
            addLine(*h, r);
        int n = 0;
        for (h->Lines().First(); !h->Lines().Eof(); h->Lines().Next())
            h->Lines().SetFieldText(u"NAME_NUM"_s, QString::number(++n));
        h->Lines().First();
    }
    // A scripted answer pressing the button after typing the text or picking the list row.
    static vcl::DialogStep answer(const QString& button, std::optional<QString> text, std::optional<int> index) {
        vcl::DialogStep s;
        s.button = button;
        s.text = std::move(text);
        s.index = index;
        return s;
    }
    Holder h;
    TAdditionList* item = nullptr;
};

}  // namespace

TEST_F(GoodInfTest, AnEmptyAssortmentOpensWithOneLineAndTheReferenceLists) {
    auto form = open();
    EXPECT_EQ(column("NAME_NUM"), QStringList{u"1"_s});
    EXPECT_EQ(column("GTD_NUM"), QStringList{u"12"_s});
    EXPECT_EQ(column("TOV_NUM"), QStringList{u"3"_s});
    const TMyData& data = form->References();
    EXPECT_EQ(data.UnitList.size(), 3);
    EXPECT_EQ(data.UnitList[1].trimmed(), u"шт"_s);
    EXPECT_EQ(data.PlaceShortNames[1].trimmed(), u"ящ"_s);
    EXPECT_EQ(data.CurrencyList, (QStringList{u"USD (доллар США)"_s, u"RUB (рубль)"_s}));
    EXPECT_EQ(data.CurrencyCodes, (QStringList{u"840"_s, u"643"_s}));
    EXPECT_EQ(form->SBarPanels[1]->text(), u" Запись : 1"_s);
    EXPECT_EQ(form->SBarPanels[2]->text(), u" ВСЕГО : 1 записей"_s);
    EXPECT_EQ(form->strGrid->columnCount(), 18);
    EXPECT_EQ(form->strGrid->columnWidth(0), 30);
    form->resize(500, 500);
    EXPECT_EQ(form->width(), 780);
    EXPECT_FALSE(form->AssortmentChanged);
    // The data-entry panel gives the grid its height.
    const int with = form->strGrid->height();
    form->CBShowFormEdit->setChecked(false);
    form->layout()->activate();
    EXPECT_EQ(form->strGrid->height(), with + 154);
    EXPECT_TRUE(form->findChild<QLineEdit*>(u"DBEdop_name"_s)->isReadOnly());
}

TEST_F(GoodInfTest, TheGoodsItemsFixedAdditionalUnitComesWithItsCode) {
    TAdditionList goods(nullptr);
    goods.Description()->AddEdIzm()->SetEditable(true);
    goods.Description()->AddEdIzm()->NameValue()->SetText(u"шт"_s);
    item = &goods;
    auto form = open();
    EXPECT_EQ(column("DOP_NAME").value(0).trimmed(), u"шт"_s);
    EXPECT_EQ(column("DOP_K").value(0).trimmed(), u"796"_s);
}

TEST_F(GoodInfTest, TotalsKeepUnitsAndCurrenciesApart) {
    lines({{u"PL_NUM=2"_s, u"PL_NAME=кор"_s, u"PHYS_NUM=1.5"_s, u"PHYS_NAME=кг"_s, u"DOP_NUM=3"_s, u"DOP_NAME=шт"_s,
            u"NETTO=1.25"_s, u"BRUTTO=2"_s, u"COST=10"_s, u"VAL_NAME=USD"_s},
           {u"PL_NUM=3"_s, u"PHYS_NUM=2"_s, u"PHYS_NAME=л"_s, u"DOP_NUM=4"_s, u"NETTO=0.75"_s, u"COST=5"_s,
            u"VAL_NAME=EUR"_s},
           {u"NAME=без количеств"_s}});
    auto form = open();
    EXPECT_EQ(form->TotalPlaces, u"5"_s);
    EXPECT_EQ(form->FirstPlaceKind, u"кор"_s);
    EXPECT_EQ(form->TotalPhys, QString());
    EXPECT_EQ(form->LPhys->text(), u"расхождение единиц"_s);
    EXPECT_TRUE(form->LPhys->styleSheet().contains(u"gray"_s));
    // A quantity without its unit is no total either.
    EXPECT_EQ(form->TotalDop, QString());
    EXPECT_EQ(form->TotalCost, QString());
    EXPECT_EQ(form->LCost->text(), u"расхождение единиц"_s);
    EXPECT_EQ(form->TotalNetto, u"2"_s);
    EXPECT_EQ(form->LNetto->text(), u"2 кг"_s);
    EXPECT_EQ(form->LPlace->text(), u"5 мест"_s);
    EXPECT_TRUE(form->LPlace->styleSheet().contains(u"green"_s));

    // Consistent lines add up; a line with neither quantity nor unit is passed over.
    h->Lines().Go(2);
    ASSERT_TRUE(form->PutField(u"PHYS_NAME"_s, u"кг"_s));
    ASSERT_TRUE(form->PutField(u"VAL_NAME"_s, u"USD"_s));
    ASSERT_TRUE(form->PutField(u"DOP_NAME"_s, u"шт"_s));
    form->CalcTotals();
    EXPECT_EQ(form->TotalPhys, u"3.5"_s);
    EXPECT_EQ(form->LPhys->text(), u"3.5 кг"_s);
    EXPECT_EQ(form->TotalDop, u"7"_s);
    EXPECT_EQ(form->TotalCost, u"15"_s);
    EXPECT_EQ(form->LCost->text(), u"15 USD"_s);

    // An edit turns the totals red and marks the assortment changed.
    form->strGrid->item(0, 1)->setText(u"Винт"_s);
    EXPECT_TRUE(form->AssortmentChanged);
    EXPECT_TRUE(form->LNetto->styleSheet().contains(u"red"_s));
    EXPECT_EQ(column("NAME").value(0), u"Винт"_s);
}

TEST_F(GoodInfTest, CopyDeleteAndClearRenumberTheLines) {
    lines({{u"NAME=A"_s}, {u"NAME=B"_s, u"COST=7"_s}, {u"NAME=C"_s}});
    auto form = open();
    form->GoLine(2);
    form->btnCopyClick();
    EXPECT_EQ(column("NAME"), (QStringList{u"A"_s, u"B"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(column("NAME_NUM"), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column("COST"), (QStringList{QString(), u"7"_s, u"7"_s, QString()}));
    EXPECT_EQ(form->CurrentLine(), 3);
    form->GoLine(1);
    form->BtnDelClick();
    EXPECT_EQ(column("NAME"), (QStringList{u"B"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(column("NAME_NUM"), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    form->BtnAddClick();
    EXPECT_EQ(column("NAME_NUM").value(3), u"4"_s);
    EXPECT_EQ(form->SBarPanels[2]->text(), u" ВСЕГО : 4 записей"_s);

    vcl::ScriptedDialogs user;
    user.press(u"Нет"_s).press(u"Да"_s);
    form->SpeedButton1Click();
    EXPECT_EQ(h->Lines().RecordCount(), 4);
    form->SpeedButton1Click();
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text.trimmed(), u"ВЕСЬ ассортимент будет удалён !!! Продолжить ?"_s);
    EXPECT_TRUE(h->Lines().IsEmpty());
    EXPECT_EQ(form->SBarPanels[1]->text(), u" Запись : новая"_s);
}

TEST_F(GoodInfTest, ExtraCostsAndDiscountSpreadOverTheCostsToTheCent) {
    const struct {
        QStringList costs;
        double percent;
        double amount;
        bool extra;
        QStringList expected;
    } cases[] = {
        {{u"0.33"_s, u"0.33"_s, u"0.34"_s}, 10, 0, false, {u"0.30"_s, u"0.30"_s, u"0.30"_s}},
        {{u"10"_s, u"10"_s, u"10"_s}, 0, 100, true, {u"43.33"_s, u"43.33"_s, u"43.34"_s}},
        {{QString(), u"5"_s}, 10, 0, true, {u"0.00"_s, u"5.50"_s}},
        // Costs of ten million and more keep their cents.
        {{u"12345678.91"_s}, 0, 0, true, {u"12345678.91"_s}},
        {{u"12345678.91"_s, u"1000000000"_s}, 0, 0.02, true, {u"12345678.92"_s, u"1000000000.01"_s}},
    };
    for (const auto& c : cases) {
        h->Lines().Close();
        h->Lines().Open();
        QList<QStringList> rows;
        for (const QString& cost : c.costs)
            rows << QStringList{u"COST="_s + cost};
        lines(rows);
        auto form = open();
        form->ApplyDiscount(c.percent, c.amount, c.extra);
        EXPECT_EQ(column("COST"), c.expected) << c.costs.join(u' ').toStdString();
    }
    auto form = open();
    vcl::ScriptedDialogs user;
    user.step(answer(u"Применить"_s, u"10"_s, std::nullopt)).press(u"Нет"_s);
    const QStringList before = column("COST");
    form->btnDopDiscountClick();
    EXPECT_EQ(column("COST"), before);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].text.trimmed(),
              u"Будет произведён пересчёт стоимости товара по ассортименту. Продолжить ?"_s);
}

TEST_F(GoodInfTest, AReserveCopyIsAddedOrLoaded) {
    lines({{u"NAME=копия"_s, u"PL_NUM=4"_s, u"PL_NAME_K=CT"_s, u"VAL_K=840"_s}});
    QString copy;
    TMPSaver(3, &h->Lines(), h.work(), 12).SaveCopy(copy);
    ASSERT_FALSE(copy.isEmpty());
    h->Lines().Close();
    h->Lines().Open();
    lines({{u"NAME=своя"_s}});
    auto form = open();
    vcl::ScriptedDialogs user;
    user.step(answer(u"Добавить"_s, std::nullopt, 0));
    form->btnFromFileClick();
    EXPECT_EQ(column("NAME"), (QStringList{u"своя"_s, u"копия"_s}));
    EXPECT_EQ(column("NAME_NUM"), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(column("PL_NUM").value(1), u"4"_s);
    EXPECT_EQ(column("VAL_K").value(1), u"840"_s);
    EXPECT_TRUE(form->AssortmentChanged);
    user.step(answer(u"Загрузить"_s, std::nullopt, 0));
    form->btnFromFileClick();
    EXPECT_EQ(column("NAME"), QStringList{u"копия"_s});
    EXPECT_EQ(column("PL_NAME_K"), QStringList{u"CT"_s});
}

TEST_F(GoodInfTest, SaveAsksForASingleLineAndOtherwiseRunsThePreview) {
    lines({{u"NAME=A"_s}, {}});
    h->Layout().Append();
    for (const char* w : {"NAME_W", "PLACE_W", "COST_W"})
        h->Layout().SetFieldText(QString::fromLatin1(w), u"60"_s);
    {
        auto form = open();
        form->GoLine(2);
        vcl::ScriptedDialogs user;
        user.press(u"Да"_s);
        form->btnSaveAllClick();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(
            u"В ассортименте указано одно наименование. Формировать его на лицевой стороне ГТД ?"_s));
        EXPECT_TRUE(user.asked()[0].text.contains(
            u"(ДА - формировать на лицевой стороне,  НЕТ - фомировать на обороте в виде таблицы)"_s));
        EXPECT_EQ(column("NAME"), QStringList{u"A"_s});
        EXPECT_TRUE(form->SaveStarted);
        EXPECT_TRUE(form->SaveDone);
        EXPECT_TRUE(form->SingleNameOnFace);
        EXPECT_EQ(h->Layout().FieldText(u"NAME_W"_s), u"0"_s);
        EXPECT_EQ(h->Layout().FieldText(u"COST_W"_s), u"0"_s);
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    addLine(*h, {u"NAME_NUM=2"_s, u"NAME=B"_s});
    int previewed = 0;
    const TfrmGoodInf::PreviewHook preview = TfrmGoodInf::Preview();
    TfrmGoodInf::Preview() = [&](TfrmGoodInf&, const QList<int>& shown, int goods, int doc) {
        ++previewed;
        EXPECT_EQ(shown.size(), 18);
        EXPECT_EQ(goods, 3);
        EXPECT_EQ(doc, 12);
        return true;
    };
    auto form = open();
    form->btnSaveAllClick();
    TfrmGoodInf::Preview() = preview;
    EXPECT_EQ(previewed, 1);
    EXPECT_TRUE(form->WidthsChanged);
    EXPECT_FALSE(form->SingleNameOnFace);
}

TEST_F(GoodInfTest, CancelReloadsTheStoredLinesAndClearsTheFlags) {
    lines({{u"NAME=сохранённая"_s}});
    ASSERT_TRUE(h->SaveItems(12, 3, true, false));
    auto form = open();
    form->strGrid->item(0, 1)->setText(u"изменённая"_s);
    form->BtnAddClick();
    ASSERT_TRUE(form->AssortmentChanged);
    form->btnCancelClick();
    EXPECT_FALSE(form->AssortmentChanged);
    EXPECT_FALSE(form->WidthsChanged);
    EXPECT_EQ(column("NAME"), QStringList{u"сохранённая"_s});
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(GoodInfTest, TheLayoutRowChoosesTheShownColumnsByGroups) {
    h->Layout().Append();
    h->Layout().SetFieldText(u"NAME_W"_s, u"80"_s);
    h->Layout().SetFieldText(u"PLACE_W"_s, u"40"_s);
    h->Layout().SetFieldText(u"COST_W"_s, u"60"_s);
    auto form = open();
    QStringList captions;
    for (int g = 0; g < form->strGrid->columnCount(); ++g)
        captions << form->ColumnFieldName(g);
    EXPECT_EQ(captions, (QStringList{u"NAME_NUM"_s, u"NAME"_s, u"PL_NUM"_s, u"PL_NAME"_s, u"COST"_s, u"VAL_NAME"_s}));
    EXPECT_EQ(form->strGrid->columnWidth(0), 30);
    // Read-only columns are filled through their lists.
    EXPECT_FALSE(form->strGrid->item(0, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form->strGrid->item(0, 2)->flags() & Qt::ItemIsEditable);
    // Hidden columns gray their data edits.
    EXPECT_TRUE(form->findChild<QLineEdit*>(u"DBEnetto"_s)->property("gray").toBool());
    EXPECT_FALSE(form->findChild<QLineEdit*>(u"DBEname"_s)->property("gray").toBool());
}

TEST_F(GoodInfTest, TheLayoutFileKeepsWidthsAndShownFlags) {
    const QString path = QString::fromStdString(h.file("ini_fields.ini"));
    {
        // A file made in this run gives the defaults.
        TMyIniFile ini(h.work());
        EXPECT_TRUE(ini.Created);
        ini.Load();
        EXPECT_EQ(ini.Widths, QList<int>(18, 50));
        for (int i = 0; i < 18; ++i) {
            ini.Widths[i] = 20 + i;
            ini.Shown[i] = i % 2;
        }
        ini.Save();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> stored = file.readAll().split('\n');
    file.close();
    EXPECT_EQ(stored[0], "[SIZE]\r");
    EXPECT_EQ(stored[19], "[SHOW]\r");
    EXPECT_EQ(stored[1], "20\r");
    // A file of an earlier run is read: a section ends at a "[" line, a value that is no number keeps
    // its default, and no more than 18 values are taken.
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(h.file("old"))));
        QFile old(QString::fromStdString(h.file("old/ini_fields.ini")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        QByteArray text = "[SIZE]\r\n70\r\nabc\r\n90\r\n[SHOW]\r\n0\r\n1\r\n0\r\n";
        for (int i = 0; i < 20; ++i)
            text += "0\r\n";
        old.write(text);
    }
    TMyIniFile old(h.work() + u"old\\"_s);
    EXPECT_FALSE(old.Created);
    old.Load();
    EXPECT_EQ(old.Widths.mid(0, 4), (QList<int>{70, 50, 90, 50}));
    EXPECT_EQ(old.Shown.mid(0, 3), (QList<int>{0, 1, 0}));
    EXPECT_EQ(old.Shown.size(), 18);
    // A file that cannot be made is told and left unused.
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    TMyIniFile none(h.work() + u"missing\\folder\\"_s);
    EXPECT_FALSE(none.Ready);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.trimmed().startsWith(u"не могу создать ини-файл "_s));
}

TEST_F(GoodInfTest, TextRulesPutEachFieldInItsForm) {
    auto form = open();
    const struct {
        const char* field;
        QString text;
        const char* codeField;
        QString stored;
        QString code;
    } cases[] = {
        {"NETTO", u"1,5"_s, nullptr, u"1.5"_s, {}},
        {"VAL_NAME", u"usd"_s, "VAL_K", u"USD"_s, u"840"_s},
        {"VAL_NAME", u"доллар США"_s, "VAL_K", QString(), QString()},
        {"PHYS_NAME", u"КГ"_s, "PHYS_K", u"кг"_s, u"166"_s},
        {"PHYS_NAME", u"ведро"_s, "PHYS_K", QString(), QString()},
        {"PL_NAME", u" ящ "_s, "PL_NAME_K", u"ящ"_s, u"BX"_s},
        {"PL_NAME", u"Ящик"_s, "PL_NAME_K", QString(), QString()},
        {"NAME", u"Винт"_s, nullptr, u"Винт"_s, {}},
        {"GTD_NUM", u"99"_s, nullptr, u"12"_s, {}},
    };
    for (const auto& c : cases) {
        h->Lines().Close();
        h->Lines().Open();
        h->Lines().Append();
        h->Lines().SetFieldText(u"GTD_NUM"_s, u"12"_s);
        const QString field = QString::fromLatin1(c.field);
        EXPECT_TRUE(form->SetFieldText(field, c.text)) << c.field;
        EXPECT_EQ(h->Lines().FieldText(field).trimmed(), c.stored) << c.field << " " << c.text.toStdString();
        if (c.codeField) {
            EXPECT_EQ(h->Lines().FieldText(QString::fromLatin1(c.codeField)), c.code) << c.field;
        }
    }
    EXPECT_FALSE(form->SetFieldText(u"COST"_s, u"много"_s));
}

TEST_F(GoodInfTest, PasteFillsCellsAndLinesFromTheClipboard) {
    QString clipboard;
    const auto get = TfrmGoodInf::ClipboardText();
    const auto set = TfrmGoodInf::SetClipboardText();
    TfrmGoodInf::ClipboardText() = [&] { return clipboard; };
    TfrmGoodInf::SetClipboardText() = [&](const QString& t) { clipboard = t; };
    for (const QString& text : {u"A\tB\r\nC\tD"_s, u"A\tB\nC\tD\n"_s}) {
        h->Lines().Close();
        h->Lines().Open();
        auto form = open();
        form->strGrid->setCurrentCell(0, 1);
        clipboard = text;
        form->PasteClipboard();
        EXPECT_EQ(column("NAME"), (QStringList{u"A"_s, u"C"_s}));
        EXPECT_EQ(column("DETAL"), (QStringList{u"B"_s, u"D"_s}));
        EXPECT_EQ(column("NAME_NUM"), (QStringList{u"1"_s, u"2"_s}));
        EXPECT_EQ(form->CurrentLine(), 1);
    }
    // A cell its field refuses is told once; the others are written, cells past the last column dropped.
    h->Lines().Close();
    h->Lines().Open();
    auto form = open();
    form->strGrid->setCurrentCell(0, 14);
    clipboard = u"x\t2,5\ty\t840\tлишнее\tещё\r\nz"_s;
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    form->PasteClipboard();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text.trimmed(),
              u"Не могу вставить содержимое буфера. Возможно поле не поддерживает вставляемый тип данных"_s);
    EXPECT_EQ(column("NETTO"), (QStringList{QString(), QString()}));
    EXPECT_EQ(column("BRUTTO").value(0), u"2.5"_s);

    // The whole table: the shown columns but "№", TAB between, CR after each line.
    h->Lines().Close();
    h->Lines().Open();
    lines({{u"NAME=A"_s, u"NETTO=1"_s}, {u"NAME=B"_s}});
    h->Layout().Append();
    h->Layout().SetFieldText(u"NAME_W"_s, u"60"_s);
    h->Layout().SetFieldText(u"NETTO_W"_s, u"60"_s);
    auto table = open();
    table->CopyAllTable();
    EXPECT_EQ(clipboard, u"A\t1\rB\t\r"_s);
    // Ctrl+V in the grid pastes and puts the text back.
    clipboard = u"Z"_s;
    table->strGrid->setCurrentCell(1, 1);
    pressKey(table->strGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column("NAME"), (QStringList{u"A"_s, u"Z"_s}));
    EXPECT_EQ(clipboard, u"Z"_s);
    TfrmGoodInf::ClipboardText() = get;
    TfrmGoodInf::SetClipboardText() = set;
}

TEST_F(GoodInfTest, CopyDownAndClearBelowWalkFromTheCurrentLine) {
    lines({{u"NAME=1"_s}, {u"NAME=2"_s, u"PHYS_NAME=кг"_s, u"PHYS_K=166"_s}, {u"NAME=3"_s}, {u"NAME=4"_s}});
    auto form = open();
    form->strGrid->setCurrentCell(1, 11);
    ASSERT_EQ(form->ColumnFieldName(11), u"PHYS_NAME"_s);
    form->CopyDown();
    EXPECT_EQ(column("PHYS_K"), (QStringList{QString(), u"166"_s, u"166"_s, u"166"_s}));
    form->strGrid->setCurrentCell(2, 11);
    form->ClearColumnBelow();
    EXPECT_EQ(column("PHYS_K"), (QStringList{QString(), u"166"_s, QString(), QString()}));
    EXPECT_EQ(column("PHYS_NAME").value(3), QString());
}

TEST_F(GoodInfTest, GridKeysAndTheLists) {
    lines({{u"NAME=A"_s}, {u"NAME=B"_s}});
    auto form = open();
    form->strGrid->setFocus();
    form->strGrid->setCurrentCell(0, 1);
    pressKey(form->strGrid, Qt::Key_Insert);
    EXPECT_EQ(h->Lines().RecordCount(), 3);
    pressKey(form->strGrid, Qt::Key_F8);
    EXPECT_EQ(h->Lines().RecordCount(), 2);

    // Enter on an empty unit cell opens the units list; typing selects, Enter writes name and code.
    form->strGrid->setCurrentCell(0, 11);
    pressKey(form->strGrid, Qt::Key_Return);
    ASSERT_TRUE(form->LBDopEd->isVisible());
    pressKey(form->LBDopEd, 0, Qt::NoModifier, u"ш"_s);
    pressKey(form->LBDopEd, Qt::Key_Q, Qt::NoModifier, u"q"_s);
    EXPECT_EQ(form->LBDopEd->currentRow(), 1);
    pressKey(form->LBDopEd, Qt::Key_Return);
    EXPECT_FALSE(form->LBDopEd->isVisible());
    EXPECT_EQ(column("PHYS_NAME").value(0).trimmed(), u"шт"_s);
    EXPECT_EQ(column("PHYS_K").value(0), u"796"_s);
    EXPECT_EQ(form->strGrid->currentColumn(), 12);
    // The currency list writes VAL_NAME and VAL_K and stays in its column.
    form->strGrid->setCurrentCell(0, 17);
    pressKey(form->strGrid, Qt::Key_Return);
    ASSERT_TRUE(form->LBValEd->isVisible());
    pressKey(form->LBValEd, Qt::Key_Down);
    pressKey(form->LBValEd, Qt::Key_Return);
    EXPECT_EQ(column("VAL_NAME").value(0), u"RUB"_s);
    EXPECT_EQ(column("VAL_K").value(0), u"643"_s);
    EXPECT_EQ(form->strGrid->currentColumn(), 17);
    // Delete on a list column clears the cell and its code.
    pressKey(form->strGrid, Qt::Key_Delete);
    EXPECT_EQ(column("VAL_K").value(0), QString());

    vcl::ScriptedDialogs user;
    user.press(u"Нет"_s);
    pressKey(form->strGrid, Qt::Key_Escape);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text.trimmed(), u"Изменения не будут сохранены !!! Сохранить ?"_s);
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(GoodInfTest, EnterInTheDataEditsWalksTheTagsPastGrayOnes) {
    h->Layout().Append();
    for (const char* w : {"NAME_W", "DETAL_W", "NETTO_W", "COST_W"})
        h->Layout().SetFieldText(QString::fromLatin1(w), u"60"_s);
    lines({{u"NAME=A"_s, u"COST=1"_s, u"VAL_NAME=USD"_s}});
    auto form = open();
    QApplication::setActiveWindow(form.get());
    QLineEdit* name = form->findChild<QLineEdit*>(u"DBEname"_s);
    name->setFocus();
    EXPECT_EQ(form->SBarPanels[0]->text(), u"Торговое наименование товара"_s);
    pressKey(name, Qt::Key_Return);
    // DETAL, then past the hidden groups to NETTO.
    pressKey(form->findChild<QLineEdit*>(u"DBEdetal"_s), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->findChild<QLineEdit*>(u"DBEnetto"_s));
    // From the last edit round to the first.
    pressKey(form->findChild<QLineEdit*>(u"DBEval_name"_s), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), name);
    // Отмена takes the grid's widths into the layout file.
    form->strGrid->setColumnWidth(1, 123);
    form->btnCancelClick();
    TMyIniFile ini(h.work());
    ini.Created = false;
    ini.Load();
    EXPECT_EQ(ini.Widths[1], 123);
}

TEST_F(GoodInfTest, TheShownFieldsDialogSetsTheEditorsColumns) {
    auto form = open();
    for (int c : {6, 7, 8, 9})
        form->Catalogue().Columns[c].Shown = 0;
    vcl::ScriptedDialogs user;
    user.press(u"Сохранить"_s);
    form->btnSetClick();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].title, u"отображаемые поля"_s);
    EXPECT_EQ(form->strGrid->columnCount(), 14);
    EXPECT_EQ(form->ColumnFieldName(0), u"NAME_NUM"_s);
    EXPECT_TRUE(form->findChild<QLineEdit*>(u"DBEpk_num"_s)->property("gray").toBool());
}

TEST_F(GoodInfTest, ListsOpenBelowTheirEditOrTheGridCell) {
    auto form = open();
    QLineEdit* unit = form->findChild<QLineEdit*>(u"DBEphys_name"_s);
    form->ShowUnitList(u"PHYS_NAME"_s, u"PHYS_K"_s, unit->objectName());
    const QPoint edit = unit->mapTo(form.get(), QPoint(0, 0));
    EXPECT_EQ(form->LBDopEd->pos(), QPoint(edit.x(), edit.y() + unit->height() + 1));
    QLineEdit* currency = form->findChild<QLineEdit*>(u"DBEval_name"_s);
    form->ShowCurrencyList(u"VAL_NAME"_s, u"VAL_K"_s, currency->objectName());
    const QPoint right = currency->mapTo(form.get(), QPoint(0, 0));
    EXPECT_EQ(form->LBValEd->x(), right.x() + currency->width() - 1 - form->LBValEd->width());
    // At the last grid column the list is moved left to stay inside the grid.
    form->strGrid->setCurrentCell(0, 17);
    form->ShowCurrencyList(u"VAL_NAME"_s, u"VAL_K"_s, QString());
    EXPECT_EQ(form->LBValEd->x(), form->strGrid->mapTo(form.get(), QPoint(0, 0)).x() + form->strGrid->width() -
                                      form->LBValEd->width());
    // A double-click on a list field's edit opens its list there.
    form->LBPlaceEd->hide();
    QLineEdit* place = form->findChild<QLineEdit*>(u"DBEpl_name"_s);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), place->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(place, &click);
    EXPECT_TRUE(form->LBPlaceEd->isVisible());
    EXPECT_EQ(form->LBPlaceEd->toolTip(), u"DBEpl_name"_s);
    // A value a field cannot take is told, and the line keeps what it had.
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    form->strGrid->item(0, 14)->setText(u"много"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text.trimmed(), u"Введённое значение поля не соответствует формату данных !"_s);
    EXPECT_EQ(column("NETTO"), QStringList{QString()});
}
