#include "ui/backside/FrmBackGtd.h"

#include "BackEditorTestSupport.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/tree/MemoValue.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/backside/BackRowsGrid.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/rates/RollUp.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackRowCommandsTest : public backeditor::BackEditorTest {
  protected:
    std::unique_ptr<TFrmBackGtd> open(int kind, const std::vector<Rec>& recs, int goods = 1) {
        openEditor(kind, recs, goods);
        return std::move(window);
    }
    static QStringList col(TFrmBackGtd& w, const char* field) {
        QStringList values;
        TSouz& t = *w.Temp();
        const uint32_t at = t.recNo();
        for (t.first(); !t.eof(); t.next()) {
            vcl::Field& f = t.fieldByName(QString::fromLatin1(field));
            values << (f.dataType() == 'L' ? (f.asBoolean() ? u"T"_s : u"F"_s) : RowFieldText(&f));
        }
        if (at > 0)
            t.go(at);
        return values;
    }
    static vcl::PictureEdit* entry(TFrmBackGtd& w, const char* field) {
        return w.findChild<vcl::PictureEdit*>(u"edFld"_s + QString::fromLatin1(field));
    }
};

Rec vehicle(const char* kind, const char* number) {
    return row(0, "18", "*", {u"VIDTRANS;"_s + QString::fromLatin1(kind), u"NTRANS;"_s + QString::fromUtf8(number)});
}

TEST_F(BackRowCommandsTest, NewRowsTakeTheirDefaultsAndSkipFlagsByKind) {
    window = open(0, {});
    window->DefaultVehicleKind = u"30"_s;
    window->New();
    EXPECT_EQ(window->Mode(), 1);
    EXPECT_EQ(entry(*window, "VIDTRANS")->value().trimmed(), u"30"_s);
    EXPECT_TRUE(window->cbSKIP_PRT->isChecked());
    entry(*window, "NTRANS")->setValue(u"AB1"_s);
    window->Save();
    EXPECT_EQ(window->Mode(), 0);
    EXPECT_EQ(col(*window, "VIDTRANS"), QStringList{u"30"_s});
    EXPECT_EQ(col(*window, "SKIP_PRT"), QStringList{u"T"_s});
    window->New();
    EXPECT_FALSE(window->cbSKIP_PRT->isChecked());
    window->Ignore();
    EXPECT_EQ(window->Temp()->recordCount(), 1u);
    window->ReleaseBackTable();

    // A railway first row (20) goes on the back.
    window = open(0, {});
    window->DefaultVehicleKind = u"20"_s;
    window->New();
    EXPECT_FALSE(window->cbSKIP_PRT->isChecked());
    window->Ignore();
    window->ReleaseBackTable();

    // Kind 6: the first two rows stay on the front, the third goes on the back.
    window = open(6, {});
    QStringList flags;
    for (int i = 0; i < 3; ++i) {
        window->New();
        flags << (window->cbSKIP_PRT->isChecked() ? u"T"_s : u"F"_s);
        entry(*window, "G40_3")->setValue(QString::number(i));
        window->Save();
    }
    EXPECT_EQ(flags, (QStringList{u"T"_s, u"T"_s, u"F"_s}));
    window->ReleaseBackTable();

    // Kind 8 empties the container flag; box 29's office goes into the document number.
    auto* box29 = new TValue(u"tzGR29B"_s, &doc, {u"FV29B"_s});
    box29->SetText(u"10000010"_s);
    window = open(8, {});
    window->DefaultContainer = u"1"_s;
    window->New();
    EXPECT_EQ(entry(*window, "G531")->value().trimmed(), u"10000010/"_s);
    EXPECT_TRUE(window->Temp()->fieldByName(u"G19"_s).asString().trimmed().isEmpty());
    window->Ignore();
    window->ReleaseBackTable();

    // Kind 14, the carrier: always printed on the back, the flag disabled.
    window = open(14, {});
    window->New();
    EXPECT_FALSE(window->cbSKIP_PRT->isChecked());
    EXPECT_FALSE(window->cbSKIP_PRT->isEnabled());
    window->Ignore();
}

TEST_F(BackRowCommandsTest, CommandsFollowTheRowsAndTheCommonVehicleKind) {
    window = open(0, {vehicle("30", "A"), vehicle("30", "B"), vehicle("31", "C")});
    window->Temp()->go(2);
    window->UpdateCommands();
    EXPECT_EQ(window->lblRecord->text(), u"2 из 3"_s);
    EXPECT_TRUE(window->btnUp->isEnabled());
    EXPECT_TRUE(window->btnDown->isEnabled());
    EXPECT_TRUE(window->btnEdit->isEnabled());
    window->Temp()->go(3);
    window->UpdateCommands();
    EXPECT_FALSE(window->btnDown->isEnabled());
    EXPECT_EQ(window->CommonVehicleKind(), u"00"_s);
    window->ReleaseBackTable();

    window = open(0, {vehicle("", "A"), vehicle("30", "B")});
    EXPECT_EQ(window->CommonVehicleKind(), u"30"_s);
    window->ReleaseBackTable();
    window = open(0, {});
    window->DefaultVehicleKind = u"40"_s;
    EXPECT_EQ(window->CommonVehicleKind(), u"40"_s);
    EXPECT_FALSE(window->btnEdit->isEnabled());
    EXPECT_FALSE(window->btnDelete->isEnabled());
    EXPECT_EQ(window->lblRecord->text(), u"0 из 0"_s);
}

TEST_F(BackRowCommandsTest, CopyDeleteAndMoveWorkOnWholeRecords) {
    window = open(0, {vehicle("30", "A"), vehicle("30", "B"), vehicle("30", "C"), vehicle("30", "D")});
    window->Temp()->go(2);
    window->Copy();
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(window->Temp()->recNo(), 3u);
    window->MoveRow(false);
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(window->Temp()->recNo(), 4u);
    window->MoveRow(true);
    window->MoveRow(true);
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s, u"B"_s, u"C"_s, u"D"_s}));

    form_script::FormScript script;
    script.press(u"Нет"_s).press(u"Да"_s).press(u"Да"_s);
    window->Temp()->go(5);
    window->Delete();
    EXPECT_EQ(window->Temp()->recordCount(), 5u);
    EXPECT_EQ(script.asked()[0].text.trimmed(), u"Удалить текущую строку?"_s);
    window->Delete();
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(window->Temp()->recNo(), 4u);
    window->Temp()->go(2);
    window->Delete();
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(window->Temp()->recNo(), 2u);
    window->ReleaseBackTable();

    // Kind 6: a copy made of a single row stays on the front; deleting the last row forgets the choice.
    window = open(6, {row(1, "40", "*", {u"G40_3;1"_s})});
    window->Copy();
    EXPECT_EQ(col(*window, "SKIP_PRT"), (QStringList{u"F"_s, u"T"_s}));
    window->SideChosen = true;
    form_script::FormScript yes;
    yes.press(u"Да"_s).press(u"Да"_s);
    window->Delete();
    window->Delete();
    EXPECT_FALSE(window->SideChosen);
}

TEST_F(BackRowCommandsTest, SortIsByStoredBytesOfTheVehicleNumber) {
    window = open(0, {vehicle("30", "B2"), vehicle("30", "A1"), vehicle("30", "Б1"), vehicle("30", "a1"),
                      vehicle("30", "A1"), vehicle("30", "1")});
    window->Sort();
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"1"_s, u"A1"_s, u"A1"_s, u"B2"_s, u"a1"_s, u"Б1"_s}));
}

TEST_F(BackRowCommandsTest, TheProtectedBox44RowRefusesEditCopyAndDelete) {
    window = open(7, {row(1, "44", "*", {u"G4401;7"_s, u"G441A;**"_s, u"G44CODE;0800003"_s}),
                      row(1, "44", "*", {u"G4401;1"_s})});
    EXPECT_EQ(window->FindCertificationRow(), 1);
    form_script::FormScript script;
    script.press(u"OK"_s).press(u"OK"_s).press(u"OK"_s);
    window->Temp()->go(1);
    window->Edit();
    window->Copy();
    window->Delete();
    QStringList texts;
    for (const QString& t : script.texts())
        texts << t.trimmed();
    EXPECT_EQ(texts, (QStringList{u"Текущую строку редактировать запрещено."_s,
                                           u"Текущую строку копировать запрещено."_s,
                                           u"Текущую строку удалять запрещено."_s}));
    EXPECT_EQ(window->Temp()->recordCount(), 2u);
    window->Temp()->go(2);
    // Another row reaches the box 44 documents dialog, which without its book closes itself; the edited
    // row it found no document for is offered for deletion.
    form_script::FormScript dialogs;
    dialogs.press(u"OK"_s).press(u"OK"_s).letAutoClose().press(u"Нет"_s).press(u"OK"_s).letAutoClose();
    window->Edit();
    window->New();
    QStringList sorts;
    for (const vcl::DialogRecord& r : dialogs.asked())
        sorts << r.sort;
    EXPECT_EQ(sorts.count(u"frmGR44"_s), 2);
    EXPECT_TRUE(dialogs.asked()[3].text.contains(u"Удалить текущую строку?"_s));
    EXPECT_EQ(window->Temp()->recordCount(), 2u);
}

TEST_F(BackRowCommandsTest, EmptyRowsGoByKind) {
    window = open(0, {vehicle("30", "A"), row(0, "18", "*", {u"G212;276"_s, u"G531;X"_s}), vehicle("", "B")});
    EXPECT_EQ(col(*window, "NTRANS"), (QStringList{u"A"_s, u"B"_s}));
    window->ReleaseBackTable();
    window = open(8, {row(0, "53", "*", {u"NTRANS;A"_s}), row(0, "53", "*", {u"G531;1/2"_s})});
    EXPECT_EQ(col(*window, "G531"), QStringList{u"1/2"_s});
    window->ReleaseBackTable();
    // Other kinds keep every row.
    window = open(6, {row(1, "40", "*", {u"G40_0;"_s}), row(1, "40", "*", {u"G40_3;5"_s})});
    EXPECT_EQ(window->Temp()->recordCount(), 2u);
}

TEST_F(BackRowCommandsTest, PrintedImageIsComposedAndAskedAboutWhenEditedByHand) {
    TMemValue image(u"image"_s, &doc, {u"FV18MEMO"_s});
    window = open(0, {vehicle("30", "AB1"), vehicle("30", "CD2")});
    window->PrintedImage = &image;
    window->SetMode(0);
    EXPECT_FALSE(window->memBackPrint->isHidden());
    EXPECT_EQ(window->memBackPrint->toPlainText(), u"А/м AB1, CD2\r\n"_s.replace(u"\r\n"_s, u"\n"_s));
    // Edited by hand: the question, then No keeps the text and Yes replaces it.
    window->memBackPrint->setPlainText(u"свой текст"_s);
    form_script::FormScript script;
    script.press(u"Нет"_s).press(u"Да"_s);
    window->Temp()->go(2);
    window->Copy();
    EXPECT_EQ(window->memBackPrint->toPlainText(), u"свой текст"_s);
    EXPECT_EQ(script.asked()[0].text.trimmed(),
              u"Вы корректировали печатный образ вручную,\nпосле чего изменяли данные о транспортных средствах.\n"
              u"Переформировать печатный образ?"_s);
    window->Copy();
    EXPECT_TRUE(window->memBackPrint->toPlainText().startsWith(u"А/м AB1, CD2, CD2, CD2"_s));
    // Forced (the menu item) without asking.
    window->memBackPrint->setPlainText(u"снова"_s);
    window->RefreshBackPrint(true, true);
    EXPECT_TRUE(window->memBackPrint->toPlainText().startsWith(u"А/м"_s));
}

TEST_F(BackRowCommandsTest, KeysOfTheGrid) {
    window = open(0, {vehicle("30", "A"), vehicle("30", "B")});
    const auto press = [this](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(window->grdTemp, &event);
    };
    {
        form_script::FormScript script;
        script.press(u"Отмена"_s);
        press(Qt::Key_Insert, Qt::ShiftModifier);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.contains(u"Импорт данных в поле "_s));
    }
    window->Temp()->go(1);
    press(Qt::Key_F5);
    EXPECT_EQ(window->Temp()->recordCount(), 3u);
    press(Qt::Key_F9);
    EXPECT_TRUE(window->SideChosen);
    EXPECT_EQ(col(*window, "SKIP_PRT"), (QStringList{u"F"_s, u"T"_s, u"F"_s}));
    press(Qt::Key_F4);
    EXPECT_EQ(window->Mode(), 1);
    window->Ignore();
    press(Qt::Key_Insert);
    EXPECT_EQ(window->Mode(), 1);
    window->Ignore();
    // F7: the desk calculator.
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &f7);
    ASSERT_TRUE(DeskCalculator());
    EXPECT_TRUE(DeskCalculator()->isVisible());
    ShowCalculator(nullptr, false);
}

// --- the field panel ---------------------------------------------------------------------------------

TEST(BackFieldPanel, PicturesAndGridMasks) {
    const auto field = [](QChar type, int width, int decimals, const QString& mask = {}) {
        TAvailField f;
        f.Type = type;
        f.Width = width;
        f.Decimals = decimals;
        f.Mask = mask;
        return f;
    };
    EXPECT_EQ(BackFieldPicture(field(u'N', 8, 2), false), u"99999.99"_s);
    EXPECT_EQ(BackGridMask(field(u'N', 8, 2)), u"99999.99;0; "_s);
    EXPECT_EQ(BackFieldPicture(field(u'N', 16, 2), false), QString(13, u'9') + u".99"_s);
    EXPECT_EQ(BackFieldPicture(field(u'N', 3, 0), false), u"999"_s);
    EXPECT_EQ(BackFieldPicture(field(u'C', 3, 0), false), u"XXX"_s);
    EXPECT_EQ(BackFieldPicture(field(u'C', 3, 0), true), u"!!!"_s);
    bool keep = false;
    EXPECT_EQ(BackFieldPicture(field(u'C', 3, 0, u"\\<"_s), false, &keep), u"XXX"_s);
    EXPECT_TRUE(keep);
    EXPECT_EQ(BackFieldPicture(field(u'C', 2, 0, u"99"_s), true), u"99"_s);
    EXPECT_EQ(BackGridMask(field(u'C', 3, 0)), u"ccc;0; "_s);
    EXPECT_EQ(BackGridMask(field(u'D', 8, 0)), u"90.00.00;1; "_s);
    EXPECT_EQ(BackGridMask(field(u'L', 1, 0)), u"LLLLl;0; "_s);
}

TEST_F(BackRowCommandsTest, PanelControlsAndRowsInAndOut) {
    window = open(0, {row(0, "18", "*", {u"VIDTRANS;30"_s, u"FV__000;АВТО"_s, u"NTRANS;A"_s, u"G532D;05.03.05"_s}),
                      vehicle("30", "B"), vehicle("30", "C")});
    for (const char* name : {"edPnlVIDTRANS", "lbFldVIDTRANS", "edFldVIDTRANS", "abtnVIDTRANS", "lbAddFV__000",
                             "edFldNTRANS", "lbFldNTRANS"})
        EXPECT_TRUE(window->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(window->findChild<QWidget*>(u"abtnNTRANS"_s));
    EXPECT_EQ(window->findChild<QLabel*>(u"lbFldNTRANS"_s)->text(), u"№ транспортного средства\n(без порядкового номера)"_s);
    window->Temp()->go(1);
    window->Edit();
    EXPECT_EQ(window->findChild<QLabel*>(u"lbAddFV__000"_s)->text(), u"АВТО"_s);
    // A stored year before 1960 is shown a hundred years later.
    EXPECT_EQ(entry(*window, "G532D")->value(), u"05.03.2005"_s);
    // The shared kind is changed on the first row and copied to the others on Yes.
    entry(*window, "VIDTRANS")->setValue(u"31"_s);
    window->findChild<QLabel*>(u"lbAddFV__000"_s)->setText(u"ПРИЦЕП"_s);
    form_script::FormScript script;
    script.press(u"Да"_s);
    window->Save();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text.trimmed(), u"Вы поменяли код вида транспорта.\nСкопировать на остальные записи этой графы?"_s);
    EXPECT_EQ(col(*window, "VIDTRANS"), (QStringList{u"31"_s, u"31"_s, u"31"_s}));
    EXPECT_EQ(col(*window, "FV__000"), (QStringList{u"ПРИЦЕП"_s, QString(), QString()}));
    EXPECT_EQ(col(*window, "G532D"), (QStringList{u"05.03.2005"_s, QString(), QString()}));
    // On a later row the shared kind is greyed.
    window->Temp()->go(2);
    window->Edit();
    EXPECT_FALSE(window->IsControlEnabled(entry(*window, "VIDTRANS")));
    EXPECT_FALSE(window->IsControlEnabled(entry(*window, "G534")));
    EXPECT_EQ(window->findChild<QToolButton*>(u"abtnG533"_s)->styleSheet(), u"background-color: silver"_s);
    window->Ignore();
    // An emptied code loses its name on leaving it.
    window->Temp()->go(1);
    window->Edit();
    entry(*window, "VIDTRANS")->setValue(QString());
    window->FieldExit(entry(*window, "VIDTRANS"));
    EXPECT_TRUE(window->findChild<QLabel*>(u"lbAddFV__000"_s)->text().isEmpty());
    window->Ignore();
}

TEST_F(BackRowCommandsTest, LeavingTheVehicleKindDecidesTheSide) {
    window = open(0, {});
    window->New();
    entry(*window, "VIDTRANS")->setValue(u"20"_s);
    window->FieldExit(entry(*window, "VIDTRANS"));
    EXPECT_FALSE(window->cbSKIP_PRT->isChecked());
    EXPECT_TRUE(window->SideChosen);
    window->Ignore();
    window->CommonKind.clear();
    window->SideChosen = false;
    window->New();
    window->CommonKind.clear();
    entry(*window, "VIDTRANS")->setValue(u"30"_s);
    window->FieldExit(entry(*window, "VIDTRANS"));
    EXPECT_TRUE(window->cbSKIP_PRT->isChecked());
    EXPECT_FALSE(window->SideChosen);
    window->Ignore();
}

TEST_F(BackRowCommandsTest, PrepareByKind) {
    window = open(9, {row(1, "33", "1", {u"G531;12345678"_s}), row(1, "33", "1", {u"G531;10000/010101/0001"_s})});
    window->Temp()->go(1);
    window->Edit();
    EXPECT_TRUE(window->IsControlEnabled(entry(*window, "G3322")));
    window->Ignore();
    window->Temp()->go(2);
    window->Edit();
    EXPECT_FALSE(window->IsControlEnabled(entry(*window, "G3322")));
    window->Ignore();
    window->ReleaseBackTable();

    window = open(15, {row(1, "31", "3", {u"NGR;31"_s, u"TYP_NGR;01"_s})});
    window->Edit();
    for (const char* name : {"TYP_NGR", "TEXT1", "TEXT2"})
        EXPECT_TRUE(window->IsControlEnabled(entry(*window, name))) << name;
    for (const char* name : {"NGR", "IND_TEXT", "KOLVO", "CODE_EDI"})
        EXPECT_FALSE(window->IsControlEnabled(entry(*window, name))) << name;
    entry(*window, "TYP_NGR")->setValue(u"02"_s);
    window->Prepare();
    EXPECT_TRUE(window->IsControlEnabled(entry(*window, "KOLVO")));
    window->Ignore();
}

}  // namespace

namespace {

TEST_F(BackRowCommandsTest, RowsPrintedOnTheBackAreYellow) {
    window = open(0, {row(0, "18", "*", {u"NTRANS;A"_s}, true), row(0, "18", "*", {u"NTRANS;B"_s}, false)});
    auto* grid = static_cast<TBackRowsGrid*>(window->grdTemp);
    EXPECT_NE(grid->RowBackground(1), QColor(Qt::yellow));
    EXPECT_EQ(grid->RowBackground(2), QColor(Qt::yellow));
    window->show();
    grid->repaint();
    window->hide();
    // The label of the sort check box works the box.
    const bool sorted = window->cbSortG44->isChecked();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window->lb_SortG44, &release);
    EXPECT_NE(window->cbSortG44->isChecked(), sorted);
}

}  // namespace

namespace {

TEST_F(BackRowCommandsTest, NumbersGoThroughThePanelAsNumbers) {
    window = open(3, {row(1, "31", "*", {u"MODEL;A6"_s, u"PRICE;12500.5"_s, u"YEAR;2005"_s})});
    window->Temp()->go(1);
    window->Edit();
    EXPECT_EQ(PanelEntryText(entry(*window, "PRICE")), u"12500.5"_s);
    EXPECT_EQ(PanelEntryText(entry(*window, "YEAR")), u"2005"_s);
    SetPanelEntryText(entry(*window, "PRICE"), u"99,25"_s);
    SetPanelEntryText(entry(*window, "OBEM"), QString());
    window->Save();
    EXPECT_EQ(col(*window, "PRICE"), QStringList{u"99.25"_s});
    EXPECT_EQ(col(*window, "OBEM"), QStringList{QString()});
    EXPECT_EQ(col(*window, "YEAR"), QStringList{u"2005"_s});
}

}  // namespace
