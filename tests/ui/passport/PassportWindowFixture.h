// A deal passport window of either form, made by the window factory as the program makes it, over a new
// passport of a sheet, shown in a work folder of the test's own with the currency and country books; the
// grids' shared handlers exist as in the program.
#pragma once

#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "model/passport/PassportInternal.h"
#include "model/tree/Value.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/passport/PassportForms.h"
#include "ui/passport/PassportWindow.h"
#include "support/FormScript.h"
#include "ui/valuedocs/ValueDocsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace passportwindow {

class WindowTest : public valuedocstest::WindowTest {
  protected:
    void SetUp() override {
        valuedocstest::WindowTest::SetUp();
        grids_ = std::make_unique<TdmDrawGridEvents>();
        InstallPassportForms();
    }
    void TearDown() override {
        valuedocstest::WindowTest::TearDown();
        grids_.reset();
    }
    void closeWindow() override { form.reset(); }

    // Variant 0 the older form, 1 the 117-I form.
    TPassportInternal& open(int variant, int sheet) {
        form.reset(static_cast<TPassportWindow*>(CreateDocumentForm(84, variant)));
        passport = new TPassportInternal();
        passport->TypeValue()->SetText(QString::number(sheet));
        form->BindDocument(passport);
        passport->BindControls(form.get());
        form->RefreshView();
        form->show();
        QApplication::processEvents();
        return *passport;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    void click(const QString& button) {
        auto* b = child<QAbstractButton>(button);
        ASSERT_TRUE(b) << button.toStdString();
        b->click();
    }
    // The text typed into a box and the box left with Tab, as the user does.
    void enter(const QString& box, const QString& text) {
        QWidget* control = child(box);
        ASSERT_TRUE(control) << box.toStdString();
        form->FocusBox(control);
        QApplication::processEvents();
        // Key events that carry their character: the test library's own knows no Cyrillic keys.
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown),
                          Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The accounts and the banks the bank dialog opens, without records.
    void makeBankBooks() {
        treetest::makeTable(dir.file("SHET_ORG.DBF"),
                            {{"SHET", 'C', 20, 0}, {"INN", 'C', 12, 0}, {"OKPOB", 'C', 10, 0}, {"ADRB", 'C', 70, 0},
                             {"BANK", 'C', 80, 0}, {"PRIZR", 'C', 1, 0}},
                            {});
        treetest::makeTable(dir.file("USERBANK.DBF"),
                            {{"NAME", 'C', 41, 0}, {"OKPO", 'C', 10, 0}, {"ADDRESS", 'C', 70, 0}}, {});
    }
    QString shown(const QString& box) const {
        auto* label = child<TExtLabelVar>(box);
        return label ? label->TextValue().trimmed() : QStringLiteral("(no box)");
    }

    // The next choice dialog answered with the button of the caption (none there: closed); the captions it
    // offered and the one it preselected go into offered and preselected.
    void answerChoice(form_script::FormScript& user, const QString& button) {
        user.act([this, button](QDialog& d) {
            offered.clear();
            for (auto* b : d.findChildren<QPushButton*>()) {
                offered << b->text();
                if (b->isDefault())
                    preselected = b->text();
            }
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == button)
                    return b->click();
            d.reject();
        });
    }
    // The next date window answered with the date.
    static void pickDate(form_script::FormScript& user, const QDate& date) {
        user.act([date](QDialog& d) {
            d.findChild<QCalendarWidget*>()->setSelectedDate(date);
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == QLatin1String("OK"))
                    return b->click();
        });
    }

    std::unique_ptr<TPassportWindow> form;
    TPassportInternal* passport = nullptr;
    QStringList offered;
    QString preselected;

  private:
    std::unique_ptr<TdmDrawGridEvents> grids_;
};

}  // namespace passportwindow
