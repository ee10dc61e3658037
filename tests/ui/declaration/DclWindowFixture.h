// The declaration window as the user meets it: a new declaration of fill mode 1 in a shown, active window of
// 1280x800 whose field list (VAR.DBF) gives every box of the window its type, width, box number, order and
// caption, so that the boxes edit numbers as numbers and the keys and clicks of a test go through the
// application to the window as the user's do.
#pragma once

#include "DclFieldList.h"
#include "GoodsFormFixture.h"

#include "core/ui/ExtLabelVar.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"
#include "support/WindowKeys.h"
#include "ui/shell/DocumentOpening.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace dcltest {

// The user at the window: every message is noted and answered No, or OK where it offers no No; an entry
// and a choice are cancelled.
struct TWindowUser : rtl::Questioner {
    TWindowUser() : previous(rtl::setQuestioner(this)) {}
    ~TWindowUser() override { rtl::setQuestioner(previous); }
    rtl::Answer ask(const rtl::Question& q) override {
        texts << q.text;
        return {(q.buttons & rtl::mbNo) ? rtl::mrNo : rtl::mrOk, false};
    }
    std::optional<QString> input(const rtl::InputRequest& r) override {
        texts << r.prompt;
        return std::nullopt;
    }
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest& r) override {
        texts << r.prompt;
        return std::nullopt;
    }
    rtl::Questioner* previous;
    QStringList texts;
};

class DclWindowFixture : public goodstest::GoodsFormFixture {
  protected:
    void TearDown() override {
        if (form)
            form->FClosing = true;
        GoodsFormFixture::TearDown();
    }
    // The window made, its field list opened, the declaration bound and loaded through the list, and the
    // window shown at 1280x800 and activated.
    void openWindow(const QString& direction = QStringLiteral("ИМ")) {
        openGoods(1, direction);
        // The commands of every document window, as the window's factory adds them.
        form->BuildMenuItems();
        form->BuildToolbar();
        writeFieldList();
        ASSERT_TRUE(OpenFieldDescTable(*form->FFieldDescTable, 0));
        form->ReloadDocument(false);
        dcl->BindControls(form.get());
        dcl->BindCurrentItem(form.get());
        form->RefreshView();
        form->resize(1280, 800);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        settle();
        ASSERT_TRUE(form->isActiveWindow());
    }
    // Lets the window lay itself out and handle what was posted.
    static void settle() { window_keys::settle(); }
    // A click on the box as the user clicks it, the page of the box shown first.
    void clickBox(const QString& name) {
        QWidget* box = child(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        form->FocusBox(box);
        settle();
    }
    // Keys typed into whatever has the focus, one key press and release each, through the application
    // as the keyboard's come.
    static void type(const QString& text) { window_keys::type(text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    }
    vcl::PictureEdit* editor() const { return form->FEditor; }
    TWindowUser user;
    QString shown(const QString& box) const { return child<TExtLabelVar>(box)->TextValue().trimmed(); }

  private:
    // One record a box control of the window: its field, caption, type and width, its box number and its
    // place in the order of the pages.
    void writeFieldList() {
        std::vector<QStringList> rows;
        int order = 0;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->objectName().startsWith(QStringLiteral("dbe")))
                continue;
            auto* value = dcl->FindValue(w->objectName().mid(3), 3);
            if (!value)
                continue;
            const TDclFieldSpec spec = DclFieldSpec(value->StoredFieldName());
            rows.push_back({value->StoredFieldName(), spec.Caption, QString(spec.Type), QString::number(spec.Width),
                            QString::number(spec.Decimals), QString::number(++order), QStringLiteral("2"),
                            BoxNumberOf(w)});
        }
        const std::string path = dir.file("VAR.DBF");
        treetest::makeTable(path,
                            {{"FIELD", 'C', 10, 0},
                             {"VISNAME", 'C', 60, 0},
                             {"TYPE", 'C', 1, 0},
                             {"WIDTH", 'N', 3, 0},
                             {"DEC", 'N', 2, 0},
                             {"MOD_1", 'N', 4, 0},
                             {"LOG_1", 'N', 2, 0},
                             {"VISNUM", 'C', 6, 0},
                             {"PICTURE", 'C', 20, 0},
                             {"MNUCNTX", 'N', 3, 0},
                             {"HLP_1", 'N', 4, 0},
                             {"COPY_1", 'N', 1, 0}},
                            rows);
        sx_Use(path, "MAKEVAR", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_IndexTag({}, "VISNUM", "VISNUM", 0, false, {});
        sx_Close();
    }
};

}  // namespace dcltest
