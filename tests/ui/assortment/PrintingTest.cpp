// The assortment's print preview and shown-fields dialog offscreen: columns from the editor's flags or
// the layout row, the page meter, the layout row written by Сохранить and left by Отмена, and the
// group boxes to and from the editor's flags.
#include "refdata/assortment/AssortmentFixture.h"

#include "platform/vcl/ScriptedDialogs.h"
#include "ui/assortment/Printing.h"
#include "ui/assortment/frmSetVisible.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace assortmenttest;

namespace {

QStringList shownCaptions(const TmyPreviewForm& preview) {
    QStringList captions;
    for (int g = 0; g < preview.strGrid->columnCount(); ++g)
        captions << preview.strGrid->horizontalHeaderItem(g)->text();
    return captions;
}

}  // namespace

TEST(AssortmentPreview, WithoutALayoutRowTheEditorsFlagsGiveNineColumnsOf60) {
    Holder h;
    addLine(*h, {u"NAME_NUM=1"_s, u"NAME=Винт"_s, u"PL_NUM=2"_s});
    QWidget editor;
    editor.show();
    TmyPreviewForm preview(&editor, *h, QList<int>(18, 1), 3, 12);
    EXPECT_FALSE(editor.isVisible());
    preview.show();
    EXPECT_EQ(shownCaptions(preview).size(), 9);
    EXPECT_EQ(preview.UpdateMeter(), 75);
    EXPECT_EQ(preview.Label1->text(), u"Занимаемое место на печати : 75%"_s);
    EXPECT_TRUE(preview.MyMeter->styleSheet().contains(u"green"_s));
    EXPECT_EQ(preview.strGrid->item(0, 2)->text(), u"2 "_s);
    preview.strGrid->setColumnWidth(1, 300);
    EXPECT_EQ(preview.UpdateMeter(), 108);  // 780 of 720 pixels
    EXPECT_TRUE(preview.MyMeter->styleSheet().contains(u"red"_s));
    // Only some of the editor's columns shown: the groups decide.
    QList<int> flags(18, 0);
    flags[5] = 1;
    flags[17] = 1;
    TmyPreviewForm some(nullptr, *h, flags, 3, 12);
    some.show();
    EXPECT_EQ(shownCaptions(some), (QStringList{u"№"_s, u"Места"_s, u"Стоимость"_s}));
    preview.btnCancelClick();
    EXPECT_TRUE(editor.isVisible());
}

TEST(AssortmentPreview, SaveWritesTheLayoutRowAndItComesBackAsStored) {
    Holder h;
    addLine(*h, {u"NAME_NUM=1"_s, u"NAME=Винт"_s});
    QList<int> flags(18, 1);
    flags[3] = 0;  // the extra information is not joined into the name
    {
        TmyPreviewForm preview(nullptr, *h, flags, 3, 12);
        preview.show();
        preview.Columns[2].Shown = false;
        preview.BuildColumns();
        preview.strGrid->setColumnWidth(1, 200);
        preview.btnSaveAllClick();
        EXPECT_TRUE(preview.WidthsChanged);
    }
    TMemTable& layout = h->Layout();
    ASSERT_EQ(layout.RecordCount(), 1);
    layout.First();
    EXPECT_EQ(layout.FieldText(u"NAME_W"_s), u"200"_s);
    EXPECT_EQ(layout.FieldText(u"PLACE_W"_s), u"0"_s);
    EXPECT_EQ(layout.FieldText(u"COST_W"_s), u"60"_s);
    EXPECT_EQ(layout.FieldText(u"DETAL_W"_s), u"1"_s);
    EXPECT_EQ(layout.FieldText(u"DOP_INFO_W"_s), u"0"_s);
    EXPECT_EQ(layout.FieldText(u"TOV_NUM"_s), u"3"_s);
    {
        TmyPreviewForm again(nullptr, *h, QList<int>(18, 1), 3, 12);
        again.show();
        EXPECT_FALSE(shownCaptions(again).contains(u"Места"_s));
        EXPECT_EQ(again.strGrid->columnWidth(1), 200);
        // Отмена after a resize leaves the flag and the row.
        again.strGrid->setColumnWidth(1, 90);
        again.btnCancelClick();
        EXPECT_FALSE(again.WidthsChanged);
        EXPECT_EQ(layout.FieldText(u"NAME_W"_s), u"200"_s);
    }
    // A row of zero widths (the single line on the face side) shows no column.
    for (const char* w : {"NAME_NUM_W", "NAME_W", "COST_W", "NETTO_W", "BRUTTO_W", "PACK_W", "PHYS_W", "DOP_W"})
        layout.SetFieldText(QString::fromLatin1(w), u"0"_s);
    TmyPreviewForm none(nullptr, *h, QList<int>(18, 1), 3, 12);
    none.show();
    EXPECT_EQ(none.strGrid->columnCount(), 0);
    EXPECT_EQ(none.Columns[1].Width, 60);
}

TEST(AssortmentShownFields, GroupBoxesMapTheEditorsFlags) {
    TfrmSetVis dialog;
    QList<int> flags(18, 1);
    flags[2] = 0;
    flags[7] = 0;
    flags[15] = 0;
    dialog.FromFlags(flags);
    dialog.show();
    EXPECT_FALSE(dialog.ChkDetal->isChecked());
    EXPECT_FALSE(dialog.ChkPack->isChecked());
    EXPECT_FALSE(dialog.ChkBrutto->isChecked());
    EXPECT_TRUE(dialog.ChkDopInfo->isChecked());
    EXPECT_FALSE(dialog.pnlPack->findChildren<QLabel*>().value(0)->isEnabled());
    EXPECT_TRUE(dialog.pnlPlace->findChildren<QLabel*>().value(0)->isEnabled());
    dialog.ChkPlace->click();
    EXPECT_FALSE(dialog.pnlPlace->findChildren<QLabel*>().value(0)->isEnabled());
    QList<int> back(18, 1);
    back[0] = 0;
    dialog.ToFlags(back);
    EXPECT_EQ(back, (QList<int>{1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1}));
    dialog.btnSelectAllClick();
    EXPECT_TRUE(dialog.ChkPack->isChecked());
    EXPECT_TRUE(dialog.ChkPlace->isChecked());
    // The marking and extra-information boxes are left as they were.
    EXPECT_FALSE(dialog.ChkDetal->isChecked());
    dialog.btnSaveAll->click();
    EXPECT_TRUE(dialog.Accepted);
}

TEST(AssortmentPreview, SettingsTakeTheShownColumnsAndKeepTheGridWidths) {
    Holder h;
    addLine(*h, {u"NAME_NUM=1"_s, u"NAME=Винт"_s});
    TmyPreviewForm preview(nullptr, *h, QList<int>(18, 1), 3, 12);
    preview.show();
    preview.Columns[2].Shown = false;
    preview.BuildColumns();
    preview.strGrid->setColumnWidth(1, 150);
    vcl::ScriptedDialogs user;
    user.press(u"Сохранить"_s);
    preview.btnSetClick();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(preview.strGrid->columnCount(), 8);
    EXPECT_FALSE(shownCaptions(preview).contains(u"Места"_s));
    EXPECT_EQ(preview.Columns[1].Width, 150);
    EXPECT_EQ(preview.strGrid->columnWidth(1), 150);
    EXPECT_FALSE(preview.WidthsChanged);
}
