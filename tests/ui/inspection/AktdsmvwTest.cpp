// The inspection act window as the user meets it: shown, its boxes clicked and typed into, its buttons
// pressed and the books and questions they open answered by the scripted user; and the act reached from
// the main window's menu.
#include "ui/inspection/Aktdsmvw.h"

#include "../../model/transit/RegisterArchiveSupport.h"
#include "../valuedocs/ValueDocsFixture.h"
#include "core/base/ArchList.h"
#include "core/ui/DrawGrid.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/Country.h"
#include "model/boxes/Procs.h"
#include "model/declaration/FirmLabel.h"
#include "model/inspection/AktChecksum.h"
#include "model/inspection/AktDosm.h"
#include "model/inspection/AktSwitches.h"
#include "model/inspection/AktTables.h"
#include "model/tree/Binding.h"
#include "model/tree/MemoValue.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/BookScript.h"
#include "ui/books/BookServices.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocKindForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class AktWindow : public valuedocstest::WindowTest, protected books_test::BookScript {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        InstallInspectionForms();
        SetSpravBrowser(RunSpravRequest);
    }
    void TearDown() override {
        WindowTest::TearDown();
        SetSpravBrowser({});
    }
    void closeWindow() override {
        if (form)
            form->FClosing = true;
        form.reset();
    }
    // The window made by the window factory, the act given (a new one when none) bound and shown.
    void open(TAktDosm* made = nullptr) {
        form.reset(static_cast<TfrmAktDosm*>(CreateDocumentForm(189, 0)));
        akt = made ? made : new TAktDosm();
        form->BindDocument(akt);
        akt->SetState(dsIdle);
        akt->BindControls(form.get());
        form->resize(1280, 900);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        settle();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void clickBox(const QString& name) {
        form->FocusBox(child(name));
        settle();
    }
    static void type(const QString& text) {
        for (const QChar c : text) {
            const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
            for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(kind, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &event);
            }
        }
        settle();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(kind, key, modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
        settle();
    }
    void click(const QString& button) {
        child<QAbstractButton>(button)->click();
        settle();
    }
    bool shown(const QString& name) const { return !child(name)->isHidden(); }

    std::unique_ptr<TfrmAktDosm> form;
    TAktDosm* akt = nullptr;
    TdmDrawGridEvents gridEvents;
};

TEST_F(AktWindow, BoxesCarryTheirMasksAndTheNumberTakesTyping) {
    open();
    for (const QString& name : form->HandlerNames())
        EXPECT_TRUE(form->Handlers.contains(name)) << name.toStdString() << " reaches no handler";
    EXPECT_EQ(child<TExtLabelVar>(u"dbeNACT"_s)->qPictureMask(), u"99999999/999999/999999"_s);
    for (const QString& time : {u"dbeTBEGIN"_s, u"dbeTEND"_s})
        EXPECT_EQ(child<TExtLabelVar>(time)->qPictureMask(), u"99:99"_s) << time.toStdString();
    for (const QString& date :
         {u"dbeDATE"_s, u"dbeDMODIFY"_s, u"dbeDBEGIN"_s, u"dbeDEND"_s, u"dbeGETSMP_AD"_s, u"dbeNTP_PROTD"_s})
        EXPECT_EQ(child<TExtLabelVar>(date)->qDataType(), pdtDate) << date.toStdString();
    clickBox(u"dbeNACT"_s);
    type(u"10130010150324000001"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(akt->NACT->GetText(), u"10130010/150324/000001"_s);
    clickBox(u"dbeTBEGIN"_s);
    type(u"0930"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(akt->TBEGIN->GetText(), u"09:30"_s);
}

}  // namespace
