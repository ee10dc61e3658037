// What the tests of the payment order, control document and vehicle card windows share: a private work
// folder with the archive slots, the currency book and rates; the window of a kind made by the window
// factory and bound to a new model of its kind, shown and active; and the user who clicks boxes, types
// into them and presses their buttons, answering the dialogs and books that open.
#pragma once

#include "core/base/ArchList.h"
#include "core/ui/ExtLabelVar.h"
#include "model/documents/ArcDocument.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/IndexedTable.h"
#include "refdata/rates/BookFixture.h"
#include "ui/books/BookScript.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/valuedocs/ValueDocsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace windowtest {

template <class Form, class Model>
class DocWindowTest : public valuedocstest::WindowTest, protected books_test::BookScript {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ArchiveSlots().ClearSlots();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        // The currency book as the currency choice filters it, by its list mark.
        QFile::remove(dir.qfile("USERVAL.DBF"));
        booktest::makeBook(dir.file("USERVAL.DBF"),
                           {{u"840", u"ДОЛЛАР США"}, {u"978", u"ЕВРО"}, {u"643", u"РОССИЙСКИЙ РУБЛЬ"}});
        // Its rates on the day in use, which the book shows unchanged.
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200301"}, {"978", 1, 100.0, "20200301"}});
        ValKurs().ClearCache();
        // The kinds of identity documents and the budget classes the boxes look their codes up in.
        treetest::makeTable(dir.file("DOCUM.DBF"),
                            {{"KOD", 'C', 2, 0}, {"ABBREV", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"COMMENT", 'C', 40, 0}},
                            {});
        treetest::makeTable(dir.file("BUDKLAS.DBF"), {{"KOD", 'C', 20, 0}, {"PLAT", 'C', 40, 0}, {"STROKA", 'C', 20, 0}},
                            {});
        testsupport::indexedTable(dir, "USERCUST.DBF", {{"CODE", 'C', 8, 0}, {"NAME", 'C', 60, 0}}, {}, {"CODE"});
    }
    void closeWindow() override { form.reset(); }

    // A window of the kind as the factory makes it, bound to the document (a new model when none), shown
    // and active as the user finds it. doc is the bound model when it is one of the fixture's class.
    Model* open(int kind, TArcDocSetOrOne* document = nullptr) {
        form.reset(dynamic_cast<Form*>(CreateDocumentForm(kind, 0)));
        EXPECT_TRUE(form) << kind;
        if (!document)
            document = new Model;
        doc = dynamic_cast<Model*>(document);
        form->BindDocument(document);
        form->FillGoodsCombo();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return doc;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        T* found = form->template findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A box as a user fills it anew: a click on it opens its editor, what it holds is selected and typed
    // over, Enter takes it.
    void typeInto(const QString& field, const QString& text) {
        clickBox(field);
        QTest::keyClick(form->FEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->FEditor, text);
        QTest::keyClick(form->FEditor, Qt::Key_Return);
    }
    // A click on a box opens its editor over it.
    void clickBox(const QString& field) {
        auto* box = child<TExtLabelVar>(QStringLiteral("dbe") + field);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(form->FEditor->isVisible()) << field.toStdString();
    }
    // The text a box shows.
    QString shown(const QString& field) const {
        auto* box = form->template findChild<TExtLabelVar*>(QStringLiteral("dbe") + field);
        return box ? box->TextValue().trimmed() : QStringLiteral("<no box>");
    }
    void press(const QString& button) {
        if (auto* b = child<QAbstractButton>(button))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // The next dialog's button of that caption, pressed.
    void answer(const QString& caption) { script.press(caption); }

    std::unique_ptr<Form> form;
    Model* doc = nullptr;
};

}  // namespace windowtest
