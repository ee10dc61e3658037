#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackTableTestSupport.h"
#include "platform/vcl/MaskedEdit.h"
#include "refdata/rates/BookFixture.h"
#include "refdata/rates/frmGetVal.h"
#include "support/FormScript.h"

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
    w.New();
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

}  // namespace
