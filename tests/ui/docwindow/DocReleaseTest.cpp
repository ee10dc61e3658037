// A payment order made from a document's payment links: saved and closed, it goes into the links of
// the document window that asked for it.
#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "support/CurrencyBooks.h"
#include "support/FormScript.h"
#include "support/PaymentLinkTables.h"
#include "ui/dialogs/frmPltLink.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"

#include <QTableWidget>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// The payment orders' archive (orders 1 and 2), its working table, the archive counter at 1 and the
// link table; a window of the declaration (kind 0) with its payment links over one box B row.
class DocReleaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateSettings();
        testsupport::makeCurrencyBooks(folders.dir, {{u"643"_s, u"РУБЛЬ"_s, u"RUB"_s}});
        // The main window first: when it is made it has the open windows autosave.
        main = std::make_unique<TMainFormTalvir>();
        ArchiveFolderPath = WorkDir;
        RegisterDocumentModel(98, [](int kind) { return new TestDoc(uint8_t(kind)); });
        RegisterDocumentForm(DocumentFormClass(98, 0), [this](int, int) { return made = new TestForm(1); });
        folders.describe(98);
        paymenttest::makeOrders(
            folders.dir, {{1, "12", "20240201", 100, "643", 100}, {2, "13", "20240202", 100, "643", 100}});
        const std::string archive = folders.dir.file(ArchiveSlotName(98).toStdString().c_str());
        tagTable(archive, {{"NOM_P", "FNOM_P"}});
        TArchSlot slot;
        ArchiveSlots().GetSlot(98, slot);
        const std::string working = folders.dir.path() + "/" + slot.WorkTable.toStdString();
        treetest::makeTable(working, {{"FNOM_P", 'C', 6, 0}, {"FV2", 'C', 20, 0}}, {});
        tagTable(working, {{"NOM_P", "FNOM_P"}});
        treetest::makeTable(folders.dir.file("LOCKS.DBF"), {{"NAME", 'C', 10, 0}, {"COUNTER", 'C', 10, 0}},
                            {{u"ARCHIV"_s, u"1"_s}});
        paymenttest::makeLinks(folders.dir);
        // The declaration's own working tables (the links table is its seventh).
        for (int t = 1; t <= 6; ++t) {
            TArchSlot own;
            if (ArchiveSlots().GetSlot(t - 1, own) && !own.WorkTable.isEmpty()) {
                const std::string path = folders.dir.path() + "/" + own.WorkTable.toStdString();
                treetest::makeTable(path, {{"FKOD_ARC", 'C', 6, 0}}, {});
                tagTable(path, {{"NOM_P", "FKOD_ARC"}});
            }
        }
        declaration.FDocKind = 0;
        auto* doc = new TestDoc(0);
        doc->RateDateValue()->SetAsDate(rtl::currentDate());  // filled on today's rates: nothing to ask
        declaration.BindDocument(doc);
        TSourceData source;
        source.ByKinds = true;
        source.DocKind = 0;
        source.LinkTable = doc->ArchivModule()->Table(7);  // the links are the declaration's seventh table
        source.DocKey = 5;
        source.BoxBRows = {paymenttest::payLine(&root, "10", 100, "643")};
        declaration.FPaymentLinks = new TfrmPltLink(source, &declaration);
        declaration.FPaymentLinks->Prepare();
    }
    void TearDown() override {
        for (TDocShowForm* w : DocumentWindows())
            if (w != &declaration)
                delete w;
        RegisterDocumentModel(98, {});
        RegisterDocumentForm(DocumentFormClass(98, 0), {});
        main.reset();
        DestroySettings();
    }
    Folders folders;
    std::unique_ptr<TMainFormTalvir> main;
    TGraphParent root{u"root"_s, nullptr};
    TestForm declaration{1};
    TestForm* made = nullptr;
};

TEST_F(DocReleaseTest, ASavedOrderMadeFromTheLinksWindowIsLinkedToItsDocument) {
    const TShellHooks saved = ShellHooks();
    InstallDocumentWindowHooks(ShellHooks());
    TfrmPltLink& links = *declaration.FPaymentLinks;
    ASSERT_FALSE(links.LinksChanged());

    // The links window's new order: the payer is chosen, the order window opens on behalf of kind 0.
    form_script::FormScript user;
    links.grdToPay->setCurrentCell(1, 0);
    user.press(u"Гр.2 - отправитель"_s);
    links.BitBtnNewPlatClick();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(main->ShownDocuments.size(), 1);
    EXPECT_EQ(main->ShownDocuments[0].ParentKind, 0);

    // The links window is closed, which lets go of its tables; the order, saved as archive number 2
    // and closed, goes into the declaration's links.
    links.Links().CloseTables();
    made->CurrentDocument()->SetModified(true);
    user.press(u"Да"_s);
    made->close();
    EXPECT_TRUE(main->ShownDocuments.isEmpty());
    EXPECT_TRUE(links.LinksChanged());
    EXPECT_EQ(user.pending(), 0u);
    ShellHooks() = saved;
}

}  // namespace
