#include "Program.h"

#include "AssortmentCommand.h"
#include "CostSplitCommand.h"
#include "ProgramForms.h"
#include "archive/ArcMerge.h"
#include "archive/ArchiveBrowser.h"
#include "archive/frmArchive.h"
#include "archive/frmSaveArch.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsHooks.h"
#include "core/startup/Startup.h"
#include "core/startup/SuppliedRates.h"
#include "exchange/choice/ChoiceCommands.h"
#include "exchange/comm/CommWiring.h"
#include "exchange/comm/frmPnlComm.h"
#include "exchange/convert/PackingApplication.h"
#include "exchange/ecopy/CopyViewerWiring.h"
#include "exchange/ecopy/CopyWriter.h"
#include "exchange/ecopy/DbPictForm.h"
#include "exchange/ecopy/WarehouseCommands.h"
#include "exchange/print/Sarvent.h"
#include "exchange/print/PrintWiring.h"
#include "exchange/print/RControl.h"
#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/GoodsBuilder.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/declaration/NationalCurrency.h"
#include "model/documents/ValKursRateStore.h"
#include "model/inspection/AktDosm.h"
#include "model/passport/PassportInternal.h"
#include "model/payment/PlatMainInternal.h"
#include "model/transit/TransitDocuments.h"
#include "model/tree/GraphTable.h"
#include "model/tree/Value.h"
#include "platform/vcl/LibraryTranslations.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/accompanying/AccompanyingForms.h"
#include "ui/accompanying/frmNewSetOpis.h"
#include "ui/books/BookServices.h"
#include "ui/declaration/FormDclView.h"
#include "ui/dialogs/GetMonths.h"
#include "ui/dialogs/GetNumTov.h"
#include "ui/dialogs/frmGood.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/inspection/Aktdsmvw.h"
#include "ui/kit/frmPK888.h"
#include "ui/passport/PassportForms.h"
#include "ui/payment/PaymentForms.h"
#include "ui/rates/RollUp.h"
#include "ui/rates/ValuteCalc.h"
#include "ui/rates/frmGetVal.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/MainFormTexts.h"
#include "ui/shell/ShellHooks.h"
#include "ui/transit/frmChangeNd.h"
#include "ui/transit/TransitForms.h"
#include "ui/valuedocs/ValueDocView.h"

namespace {

// The currency book and the calculators of the main menu; a changed ruble setting recodes the book.
void installRateCommands() {
    const auto book = [](int mode) {
        ShowCurrencyBook(mode, QString());
        // The book table is opened again by its next user.
        if (TSouz* table = NsiBases[1])
            table->close();
    };
    ShellHooks().Commands.insert(QStringLiteral("mnuFillValuteClick"),
                                 [book](QObject*) { book(TfrmGetVal::gvEdit); });
    ShellHooks().Commands.insert(QStringLiteral("mnuRenewValClick"),
                                 [book](QObject*) { book(TfrmGetVal::gvWait); });
    ShellHooks().Commands.insert(QStringLiteral("mnuCalcClick"),
                                 [](QObject*) { ShowCalculator(nullptr, true); });
    ShellHooks().Commands.insert(QStringLiteral("mnuValCalcClick"),
                                 [](QObject*) { ShowCurrencyCalculator(nullptr, false, true); });
    RecodeRubleCodes = RecodeBookCurrencyCodes;
    InstallCurrencyBookRatesLoader();
}

// The objects behind the model's hooks live as long as the process: the hooks hold them unowned.
TValKursRateStore& rateStore() {
    static TValKursRateStore store;
    return store;
}

TGoodsBuilderWindow& goodsBuilder() {
    static TGoodsBuilderWindow builder;
    return builder;
}

// The goods dialog's commodity code comes from the main window's classifier link.
void installCommodityCodeChooser() {
    SetCommodityCodeChooser([](bool, QWidget*, const QString& code, const QString& codeAdd, TCommodityCodeTaken taken) {
        TMainFormTalvir* main = ProgramMainWindow();
        if (!main || !main->Classifier())
            return;
        // The choice writes into values; these two live until it has answered.
        auto codeValue = std::make_shared<TValue>(QStringLiteral("Code"), nullptr, QStringList{});
        auto addValue = std::make_shared<TValue>(QStringLiteral("CodeAdd"), nullptr, QStringList{});
        codeValue->SetText(code);
        addValue->SetText(codeAdd);
        main->Classifier()->SelectCommodityCodeFor(
            codeValue.get(), [codeValue, addValue, taken] { taken(codeValue->GetText(), addValue->GetText()); },
            addValue.get());
    });
}

// While the goods-assortment store collects a document's rows, the tables of the document read them
// under the store's archive number.
void installAssortmentLoadingNumber() {
    SetAssortmentLoadingNumber([]() -> std::optional<int> {
        const TMyGlobalValues& store = MyGlobal();
        if (!store.Collecting)
            return std::nullopt;
        bool ok = false;
        const int number = store.ArchiveCode.trimmed().toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    });
}

}  // namespace

void InstallProgram() {
    // Qt's own dialogs (the folder dialog, the standard buttons) in the program's Russian.
    vcl::installLibraryTranslations();
    RegisterTransitDocumentModels();
    RegisterDeclarationVariantModels();
    // Box 47's temporary import months are asked in their dialog.
    InstallTemporaryMonthsDialog();
    RegisterPaymentDocumentModels();
    RegisterAccompanyingDocumentModels();
    RegisterInspectionDocumentModels();
    RegisterPassportDocumentModels();
    // The user tables update merges the supplied rates into the program's rate cache.
    SetRateStore(&rateStore());
    // The goods description builds its text in the builder window.
    SetGoodsDescriptionBuilder(&goodsBuilder());

    installRateCommands();
    // The main window opens documents in the document windows.
    InstallDocumentWindowHooks(ShellHooks());
    // The cargo declaration opens in its own editor window.
    InstallDeclarationForms();
    // So do the customs value declarations and the value correction form.
    InstallValueDocForms();
    // The deal passports in theirs.
    InstallPassportForms();
    // The payment order, the control document, the vehicle card and the railway waybill in theirs.
    InstallPaymentForms();
    InstallAccompanyingForms();
    // The inspection act.
    InstallInspectionForms();
    // The transit declaration and the customs post's registers open in theirs.
    InstallTransitForms();
    // The assortment store asks for a goods number it cannot tell in the goods number input.
    TMyGlobal::AskGoodsNumber() = AskGoodsNumberInDialog;
    // The reference books behind the reference-bound values, F8 and the main menu's books.
    InstallBookServices();
    AddBookCommands(ShellHooks().Commands, NsiEditBook);
    // The settings window's inventory settings, and the declaration number dialog of the inventory table.
    InstallOpisSettingsWindow();
    OpisDeclNumberEditor() = EditDeclNumber;
    // The "Сервис" menu's commands over the declaration open in its window.
    InstallAssortmentCommand();
    InstallCostSplitCommand();
    // A goods item's price takes the national currency in a cargo declaration.
    InstallNationalCurrencyHooks();
    installCommodityCodeChooser();
    installAssortmentLoadingNumber();
    // With the network archive on, document commands and saves take the archive's lock file.
    InstallArchiveLockWindow();
    // The archive browser: the document commands' choice, the archive menu items and the book of
    // operations, and the goods the document windows take from an archived document.
    InstallArchiveBrowser();
    // "Сервис → Пополнение архивов": the merge and import window in the item's mode.
    InstallArchiveImport();
    // The correction form's and the inventory's choice of a cargo declaration.
    InstallArchiveDocumentList();
    // Every print goes through the print dispatcher: the windows' print and the main window's print
    // commands.
    InstallPrintBridge();
    // "Заявление на упаковку", printed as a job's entry.
    InstallPackingApplication();
    // The print and the conversion of documents chosen by kind, and the declaration window's choice of
    // its linked documents for an electronic copy.
    InstallDocumentChoice();
    // The electronic copy of the documents chosen there and of a document window's document.
    InstallElectronicCopy();
    // The warehouse add-on's documents, made from a declaration's copy, and its bases.
    InstallWarehouseCommands();
    // The request queue and the communication manager's status window.
    InstallCommunications();
    // The electronic copy's declaration pictures, opened from the copy viewer's tree.
    InstallDeclarationPictures();
    // The electronic-copy viewer: the main window's items and buttons and the request queue's answers.
    InstallCopyViewer();
}

int RunProgram(const QStringList& arguments) {
    TProgramForms forms;
    forms.CreateForms = [] {
        std::vector<std::unique_ptr<QObject>> made = CreateProgramForms();
        // The print dispatcher lives for the run: made right after the main window, it goes just before
        // it, so that the old print module is told of the end while the program's windows are there.
        made.insert(made.begin() + 1, MakePrintDispatcher(made.front().get()));
        return made;
    };
    forms.CreateLongProcess = CreateLongProcess;
    forms.InstallPrintProgram = [](QObject* mainForm) {
        if (auto* main = qobject_cast<TMainFormTalvir*>(mainForm))
            main->InstallPrintProgram();
    };
    const int code = RunApplication(arguments, forms);
    // The warehouse add-on's library, once loaded, is kept to the end.
    UnloadSarvent();
    // The calculators outlive the main window; they go with the run.
    CloseCurrencyCalculator();
    delete DeskCalculator();
    // So does the communications bar: a fresh maker frees the bar the run made.
    InstallCommBar();
    return code;
}
