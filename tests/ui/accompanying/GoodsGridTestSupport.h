// The CMR, TSD and invoice windows as their tests open them: a new document of the kind in its window,
// bound and drawn as the document window's opening draws it, the goods page shown, and the user at a
// cell of the goods grid pressing keys.
#pragma once

#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/accompanying/TransportDocs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/WindowKeys.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/accompanying/frmCmrView.h"
#include "ui/accompanying/frmSfView.h"
#include "ui/accompanying/frmTsdView.h"
#include "ui/declaration/DclParties.h"
#include "ui/payment/DocWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableWidget>

namespace gridtest {

using namespace Qt::Literals::StringLiterals;

// Each window with its model, its kind, the goods it keeps, a text column with its length and the item
// value that column writes, a header box on the goods page, whether column 0 shows the item number, and
// the question before a goods item is added; the main window's menu item that makes a new one, the
// kind's field list and working tables.
struct Cmr {
    using Form = TfrmCmrView;
    using Model = TCMRInternal;
    static constexpr int Kind = 126, Limit = 9, TextColumn = 3, TextLength = 150;
    static constexpr bool Numbered = false;
    static constexpr const char16_t* GoodsPageBox = u"dbeFV13S";
    static QString question() { return u"Добавить товар в CMR?"_s; }
    static constexpr const char* Menu = "mnuCMRNew";
    static constexpr int Tag = 2000;
    static constexpr const char* FieldList = "VARCMR.DBF";
    static constexpr const char* WorkTables[] = {"USERCMR.DBF", "USERCMT.DBF"};
    static TValue* text(Model& m, int n) { return static_cast<TCMRAddition*>(m.Item(n))->Good; }
};
struct Tsd {
    using Form = TfrmTsdView;
    using Model = TTSDInternal;
    static constexpr int Kind = 133, Limit = 17, TextColumn = 1, TextLength = 50;
    static constexpr bool Numbered = true;
    static constexpr const char16_t* GoodsPageBox = u"dbeFVDIRECT";
    static QString question() { return u"Добавить товар в ТСД?"_s; }
    static constexpr const char* Menu = "mnuTSDNew";
    static constexpr int Tag = 2100;
    static constexpr const char* FieldList = "VARTSD.DBF";
    static constexpr const char* WorkTables[] = {"USERTSD.DBF", "USERTST.DBF"};
    static TValue* text(Model& m, int n) { return static_cast<TTSDAddition*>(m.Item(n))->Good; }
};
struct Sf {
    using Form = TfrmSfView;
    using Model = TSFInternal;
    static constexpr int Kind = 147, Limit = 17, TextColumn = 5, TextLength = 55;
    static constexpr bool Numbered = true;
    static constexpr const char16_t* GoodsPageBox = u"dbeFVDIRECT";
    static QString question() { return u"Добавить товар в Счет-Фактуру?"_s; }
    static constexpr const char* Menu = "mnuSFNew";
    static constexpr int Tag = 2200;
    static constexpr const char* FieldList = "VARSF.DBF";
    static constexpr const char* WorkTables[] = {"USERSF.DBF", "USERSFT.DBF"};
    static TValue* text(Model& m, int n) { return static_cast<TSFAddition*>(m.Item(n))->Desc; }
};

template <class W>
class GridWindowTest : public windowtest::DocWindowTest<typename W::Form, typename W::Model> {
  protected:
    using Base = windowtest::DocWindowTest<typename W::Form, typename W::Model>;
    // The buttons pressed by name, and the keys.
    using Base::press;
    void SetUp() override {
        Base::SetUp();
        InstallAccompanyingForms();
        DclPartyBooks() = {};
    }
    void TearDown() override {
        DclPartyBooks() = {};
        Base::TearDown();
    }

    // A new document in its window, bound and drawn, on the page of the given number (from 0).
    typename W::Model* openWindow(int page = 1) {
        typename W::Model* doc = this->open(W::Kind);
        doc->BindControls(this->form.get());
        doc->BindCurrentItem(this->form.get());
        doc->SetModified(false);
        this->form->TurnNotebookPage(page);
        settle();
        return doc;
    }
    QTableWidget* grid() const { return this->form->GoodsGrid(); }
    vcl::PictureEdit* editor() const { return this->form->CellEdit(); }
    // The user at a cell of the grid, the window active again after a dialog.
    void atCell(int row, int column) {
        this->form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this->form.get()));
        grid()->setFocus();
        grid()->setCurrentCell(row, column);
        settle();
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QString edited() const { return editor()->value().trimmed(); }
    // The items' texts of the text column written straight into the model and drawn.
    void fillItems(int count) {
        for (int n = 1; n <= count; ++n)
            W::text(*this->doc, n)->SetText(u"ТОВАР "_s + QString::number(n));
        this->doc->BindCurrentItem(this->form.get());
    }
    QString itemText(int n) const { return W::text(*this->doc, n)->GetText(); }
    // Whether the application's message filter is on now.
    static bool filterOn() {
        vcl::Application* app = vcl::Application::instance();
        auto filter = app->setMessageFilter(nullptr);
        const bool on = bool(filter);
        app->setMessageFilter(std::move(filter));
        return on;
    }
    static void settle() { window_keys::settle(); }
    static void type(const QString& text) { window_keys::type(text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        pressWithText(key, modifiers, {});
    }
    // A key that carries a text of its own (a control character with Ctrl, say). Press and release go to
    // the widget that had the focus: a question the key asks takes it away meanwhile.
    static void pressWithText(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QPointer<QWidget> target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "no widget has the focus";
        for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(kind, key, modifiers, text);
            if (target)
                QApplication::sendEvent(target, &event);
        }
        settle();
    }

    // The questions of the run time reach the scripted user as dialogs.
    vcl::DialogsHost host;
};

}  // namespace gridtest
