// The payment documents' windows reached as the program reaches them: the main window's menu items
// "Платежное поручение" → "Новое" and "Документ контроля" → "Новый", and the links window's new payment
// order with the values it hands over.
#include "DocWindowFixture.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/Valute.h"
#include "model/payment/PlatMainInternal.h"
#include "model/transit/TransitDocuments.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/dialogs/frmPltLink.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/payment/PaymentForms.h"
#include "ui/payment/frmDKView.h"
#include "ui/payment/frmPlatView.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the payment order, kind 98, and the control document, kind 91, through the window factory,
// the main window's menu and the hook for new documents. SetUp registers the forms and models,
// installs the shell hooks and makes the indexed tables, all before a test opens a window. Windows
// opened by the menu or the hook are found through FindDocumentWindow and not through the
// fixture's own form. TearDown deletes those still open and restores the shared hooks from the
// saved copy.
class PaymentFormsTest : public windowtest::DocWindowTest<TfrmPlatView, TPlatMainInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallPaymentForms();
        RegisterPaymentDocumentModels();
        RegisterTransitDocumentModels();
        saved_ = ShellHooks();
        InstallDocumentWindowHooks(ShellHooks());
        // The kinds' field descriptions and working tables, as the program's folder has them.
        for (const char* table : {"VARPLT.DBF", "VARDK.DBF"})
            testsupport::indexedTable(dir, table, {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                                      {{u"FNOM_P"_s, u"1"_s, u"1"_s}}, {"FIELD"});
        // Left without records, so each new document starts from empty working tables.
        for (const char* table : {"USERPLT.DBF", "USERDK.DBF", "USERDT.DBF", "USERGPL.DBF"})
            testsupport::indexedTable(dir, table, {{"FNOM_P", 'C', 6, 0}}, {}, {"FNOM_P"});
    }
    void TearDown() override {
        for (TDocShowForm* window : DocumentWindows())
            delete window;
        ShellHooks() = saved_;
        DocWindowTest::TearDown();
    }

  private:
    TShellHooks saved_;
};

TEST_F(PaymentFormsTest, EveryControlOfTheWindowsReachesAHandler) {
    // The windows are made by the factory without a document, since the check needs only their
    // handler tables.
    for (int kind : {98, 91}) {
        const std::unique_ptr<TDocShowForm> made(CreateDocumentForm(kind, 0));
        auto* window = dynamic_cast<TValueDocView*>(made.get());
        ASSERT_NE(window, nullptr) << kind;
        // Without this check an empty list of names would let the loop below pass with nothing
        // tested.
        EXPECT_FALSE(window->HandlerNames().isEmpty());
        for (const QString& name : window->HandlerNames())
            EXPECT_TRUE(HasDclHandler(window->Handlers, name)) << kind << " " << name.toStdString();
    }
}

// Runs both menu items against one main window, each from the click to the closed window, so the
// second starts with the first one gone.
TEST_F(PaymentFormsTest, TheMainWindowsNewItemsOpenTheirWindows) {
    TMainFormTalvir main;
    const struct {
        const char* item;
        int tag;
        int kind;
        const char* windowClass;
    } cases[] = {{"mnuPlatNew", 1700, 98, "TfrmPlatView"}, {"mnuDKNew", 1600, 91, "TfrmDKView"}};
    for (const auto& c : cases) {
        QAction* item = main.Item(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(vcl::tag(item), c.tag);
        main.OnGTDClick(item);
        // A QPointer turns null when its window is destroyed, so it can still be asked after the
        // close below.
        QPointer<TDocShowForm> window = FindDocumentWindow(c.kind);
        ASSERT_TRUE(window) << c.item;
        EXPECT_EQ(window->objectName(), QString::fromLatin1(c.windowClass));
        EXPECT_TRUE(window->isVisible()) << c.item;
        EXPECT_EQ(window->CurrentDocument()->ReadTypeCode(0), 1) << c.item;
        // A new document left as it came closes without a question.
        window->close();
        // Deferred deletions wait for an event loop, which does not run here, so they are
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << c.item;
    }
    // The script's record covers both rounds, so a question asked by either window on opening or
    // closing would show here.
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(PaymentFormsTest, TheLinksWindowsNewOrderOpensThePaymentOrderWithItsValues) {
    TMainFormTalvir main;
    // The hook takes the values as NAME=value texts: K_VAL=643, for one, must arrive as the
    // currency code of the order's sum.
    OpenNewDocumentHook()(98, {u"INN=7701234567"_s, u"KPP=770101001"_s, u"K_VAL=643"_s}, 0);
    // The cast gives null both when no window opened and when it is of another class, so one check
    // covers the two.
    auto* window = dynamic_cast<TfrmPlatView*>(FindDocumentWindow(98));
    ASSERT_NE(window, nullptr);
    TPlatMainInternal* order = window->Plat();
    EXPECT_EQ(order->tzPlat->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(order->tzPlat->KPP->GetText(), u"770101001"_s);
    EXPECT_EQ(order->tzSumma->Valuta->Code()->GetText(), u"643"_s);
    EXPECT_EQ(order->TypeValue()->GetAsInteger(), 1);
    // Values handed over at opening are part of the new order and must not count as the user's
    // edit.
    EXPECT_FALSE(order->Modified());
}

}  // namespace
