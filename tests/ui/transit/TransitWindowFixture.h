// The transit and register windows as their tests open them: a private work folder with the reference
// books the windows' pickers read (currencies and rates, countries, customs offices, warehouses), the
// settings made there, a new document of the window's kind bound and shown in its window as the document
// window's opening binds it, and the scripted user answering the dialogs and books.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/CurrencyBooks.h"
#include "support/IndexedTable.h"
#include "support/ProgramWorkFolder.h"
#include "support/TreeTestSupport.h"
#include "ui/books/BookScript.h"
#include "ui/declaration/DclParties.h"
#include "ui/docwindow/DocGoodsItems.h"
#include "ui/docwindow/DocManager.h"
#include "ui/valuedocs/ValueDocView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace transittest {

using namespace Qt::Literals::StringLiterals;

template <class Window, class Doc>
class WindowFixture : public ::testing::Test, protected books_test::BookScript {
  protected:
    void SetUp() override {
        folder_.emplace(dir);
        // The working tables are not made: nothing is saved into them meanwhile.
        Settings()->SetGlobal->AutoSave->Value = false;
        ValueDocBooks() = {};
        DclPartyBooks() = {};
        savedLoader_ = ArchiveItemLoader();
        testsupport::makeCurrencyBooks(dir, {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s},
                                             {u"978"_s, u"ЕВРО"_s, u"EUR"_s},
                                             {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s}});
        // The currency book as the rate book shows it for a choice.
        testsupport::indexedTable(
            dir, "USERVAL.DBF",
            {{"KOD", 'C', 3, 0},
             {"KRNAIM", 'C', 20, 0},
             {"BUK", 'C', 3, 0},
             {"IN_LIST", 'L', 1, 0},
             {"KOM_RAT", 'N', 16, 9},
             {"KOEF", 'N', 6, 0},
             {"PRINT", 'L', 1, 0},
             {"KURS_PREV", 'N', 16, 9}},
            {{u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s, u"T"_s, u"70"_s, u"1"_s, u"T"_s, u"70"_s},
             {u"978"_s, u"ЕВРО"_s, u"EUR"_s, u"T"_s, u"100"_s, u"1"_s, u"T"_s, u"100"_s},
             {u"000"_s, u"РУБЛЬ"_s, u"RUB"_s, u"T"_s, u"1"_s, u"1"_s, u"T"_s, u"1"_s}},
            {"KOD", "KRNAIM", "BUK"});
        // Rated today, so that the rate book has no newer rates to offer for keeping.
        const std::string today = QDate::currentDate().toString(u"yyyyMMdd"_s).toStdString();
        ratestest::makeRatesTable(dir.path() + "/",
                                  {{"840", 1, 70.0, today.c_str()}, {"978", 1, 100.0, today.c_str()}});
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::currentDate();
        testsupport::indexedTable(dir, "OKSMT.DBF", {{"KOD", 'C', 3, 0}, {"NAME", 'C', 40, 0}},
                                  {{u"643"_s, u"РОССИЯ"_s}, {u"276"_s, u"ГЕРМАНИЯ"_s}}, {"KOD", "NAME"});
        testsupport::indexedTable(dir, "USERCUST.DBF",
                                  {{"CODE", 'C', 8, 0}, {"NAME", 'C', 30, 0}, {"ADR", 'C', 30, 0}},
                                  {{u"10001000"_s, u"МОСКОВСКАЯ"_s, u"МОСКВА"_s},
                                   {u"10216000"_s, u"БАЛТИЙСКАЯ"_s, u"САНКТ-ПЕТЕРБУРГ"_s}},
                                  {"CODE", "NAME"});
        // The units of measure the goods items look their units up in.
        treetest::makeFixtureTable("ED_IZM2.txt", dir.file("ED_IZM2.DBF"), "boxes/g21");
        sx_Use(dir.file("ED_IZM2.DBF"), "MAKEEDIZM", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
    }
    void TearDown() override {
        if (form)
            form->FClosing = true;
        form.reset();
        ValueDocBooks() = {};
        DclPartyBooks() = {};
        ArchiveItemLoader() = savedLoader_;
        FreeDocManager();
        folder_.reset();
    }

    // A new document of the kind in a fresh window, prepared as the window's factory prepares it, bound
    // and drawn as the document window's opening does; before() sets what the document holds first.
    void open(int kind, const std::function<void(Doc&)>& before = {}) {
        form = std::make_unique<Window>();
        form->FDocKind = kind;
        form->PrepareForm();
        doc = new Doc();
        doc->SetState(dsCreating);
        if (before)
            before(*doc);
        doc->SetState(dsIdle);
        form->BindDocument(doc);
        form->FillGoodsCombo();
        doc->BindControls(form.get());
        doc->BindCurrentItem(form.get());
        {
            const uint8_t state = doc->GetState();
            doc->SetState(dsBinding);
            form->HandleNotification(2, QString());
            doc->SetState(state);
        }
        doc->SetModified(false);
        form->resize(1100, 760);
        form->show();
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->template findChild<T*>(name);
    }
    // Presses the button, or runs the menu item, of the name.
    void press(const QString& name) {
        if (auto* button = child<QAbstractButton>(name)) {
            button->click();
            return;
        }
        QAction* item = form->template findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->trigger();
    }
    // The text a user types into a box: the box clicked opens the window's editor on it, the text goes in
    // and the editor is left, which writes it into the box's value.
    void typeInto(const QString& box, const QString& text) {
        auto* label = child<TExtLabelVar>(box);
        ASSERT_NE(label, nullptr) << box.toStdString();
        form->FocusBox(label);
        QApplication::processEvents();
        ASSERT_TRUE(form->FEditor && form->FEditor->isVisible()) << box.toStdString() << " opens no editor";
        form->FEditor->setValue(text);
        form->CommitEditor(false);
        QApplication::processEvents();
    }
    // Chooses the goods combo's entry at the index as the user picks it.
    void pickGoods(int index) {
        QComboBox* combo = form->FGoodsCombo;
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
    }
    // The next number input answered with n.
    void answerNumber(int n) {
        this->script.act([n](QDialog& d) {
            d.findChild<QSpinBox*>()->setValue(n);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == u"OK")
                    b->click();
        });
    }
    QStringList comboEntries() const {
        QStringList entries;
        for (int i = 0; i < form->FGoodsCombo->count(); ++i)
            entries << form->FGoodsCombo->itemText(i);
        return entries;
    }
    static void setSetting(TString* setting, const QString& text) { setting->Value = text; }

    // The questions of the run time reach the scripted user as dialogs.
    vcl::DialogsHost host;
    treetest::TempDir dir;
    std::unique_ptr<Window> form;
    Doc* doc = nullptr;

  private:
    std::optional<testsupport::ProgramWorkFolder> folder_;
    TArchiveItemLoader savedLoader_;
};

}  // namespace transittest
