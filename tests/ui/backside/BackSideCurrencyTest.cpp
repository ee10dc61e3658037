#include "ui/backside/FrmBackGtd.h"

#include "BackEditorTestSupport.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "platform/vcl/MaskedEdit.h"
#include "refdata/rates/BookFixture.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ui/backside/FrmGR44.h"
#include "ui/rates/frmGetVal.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using BackCurrencyTest = booktest::BookFolder;

TEST_F(BackCurrencyTest, CurrencyOfABox44DocumentFromTheCurrencyBook) {
    const std::string path = dir_.file("BACK.DBF");
    backrows::makeBackTable(path, {});
    TLTable back;
    backrows::pointAt(back, path);
    backtest::TestDoc doc;
    TFrmBackGtd w;
    ASSERT_TRUE(w.PrepareEditor(&doc, back, 1, nullptr, 7));
    backeditor::box44PanelRow(w);
    w.findChild<vcl::PictureEdit*>(u"edFldG4401"_s)->setValue(u"3"_s);
    w.Prepare();
    form_script::FormScript script;
    script.act([](QDialog& dialog) {
        auto& book = static_cast<TfrmGetVal&>(dialog);
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    w.PickerButtonClick(w.findChild<QToolButton*>(u"abtnG44KV"_s));
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldG44KV"_s)->value().trimmed(), u"978"_s);
    EXPECT_EQ(w.findChild<vcl::PictureEdit*>(u"edFldG44NV"_s)->value().trimmed(), u"ЕВРО"_s);
    w.Ignore();
    w.ReleaseBackTable();
}

TEST_F(BackCurrencyTest, Box44DocumentsDialogTakesTheCurrencyAndItsName) {
    treetest::makeTable(dir_.file("DOCS_44.DBF"),
                        {{"N_STR", 'N', 2, 0}, {"N_SUBSTR", 'N', 2, 0}, {"CODE", 'C', 7, 0}, {"DESC", 'C', 30, 0},
                         {"DESC_FULL", 'C', 80, 0}, {"FILL", 'C', 120, 0}},
                        {{u"4"_s, u"0"_s, u"0401001"_s, u"Договор"_s, u"Договор"_s,
                          u"G44KV,V(G44NV)|G443,Q|G445,M|G999,D|G44NV|"_s}});
    treetest::makeTable(dir_.file("DOCS_44_DC.DBF"),
                        {{"N_STR", 'N', 2, 0}, {"N_SUBSTR", 'N', 2, 0}, {"CODE", 'C', 7, 0}, {"G44KV", 'C', 40, 0}},
                        {{u"4"_s, u"0"_s, QString(), u"Валюта"_s}});
    TfrmGR44 form;
    form.StartGroup = 4;
    form_script::FormScript script;
    script.act([](QDialog& dialog) {
        auto& select = static_cast<TfrmGR44Select&>(dialog);
        select.ListDocs->setCurrentRow(0);
        select.btnOKClick();
    });
    form.FormShow();
    ASSERT_FALSE(form.ClosingScheduled());
    // The generic captions of the line and subline; a letter of no picker shows a button that does nothing,
    // a field without a button or without any control has none.
    EXPECT_EQ(form.Caption(u"G44KV"_s)->text(), u"Валюта"_s);
    ASSERT_TRUE(form.Button(u"G443"_s));
    EXPECT_FALSE(form.Button(u"G443"_s)->isHidden());
    form.PickerClick(u"G443"_s);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_FALSE(form.Entry(u"G445"_s)->isHidden());
    EXPECT_FALSE(form.Button(u"G445"_s));
    EXPECT_FALSE(form.Entry(u"G999"_s));
    script.act([](QDialog& dialog) {
        auto& book = static_cast<TfrmGetVal&>(dialog);
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    form.PickerClick(u"G44KV"_s);
    EXPECT_EQ(form.Entry(u"G44KV"_s)->value().trimmed(), u"978"_s);
    EXPECT_EQ(form.Entry(u"G44NV"_s)->value().trimmed(), u"ЕВРО"_s);
}

}  // namespace
