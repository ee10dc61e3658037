// The designer window's creation, its settings, pages, properties, styles, tool-bar buttons and closing.
#include "framework/designer/Fdesign.h"

#include "framework/designer/DesignForms.h"
#include "framework/designer/DesignerControls.h"
#include "framework/designer/Fdocprp.h"
#include "framework/designer/Fehttp.h"
#include "framework/designer/Fsetup.h"
#include "framework/designer/PageTabs.h"

#include "framework/common/UqOrPackage.h"
#include "framework/document/Uunibut.h"
#include "framework/document/handlers/Uchilib.h"
#include "framework/document/handlers/Ufldlib.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Udetool.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/classes/ClassRegistry.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Read while a window is being constructed, so the class and its package must be set before that.
QString qorDesignToolClass = QStringLiteral("TDesignTool");
// When empty, no package is loaded and the class must already be registered.
QString qorDesignToolPackage;
// The upper-case names of the loaded packages. DesignModules holds an entry for each at the same
// position, so the two lists must grow together.
QStringList DesignPackages;
QStringList DesignModules;
TDesignForm* DesignForm = nullptr;

namespace {

const QString kCaption = QStringLiteral("Lumidex 1.2");

// The packages loaded for design tools, unloaded in reverse order when the program ends: their classes'
// objects are gone by then.
class TDesignPackageList {
  public:
    ~TDesignPackageList() {
        while (!packs_.empty()) {
            packs_.back()->Release();
            packs_.pop_back();
        }
        // The list is created on the first load, after these globals, and so is destroyed before
        // them; they can still be cleared here.
        DesignPackages.clear();
        DesignModules.clear();
    }
    void Load(const QString& file, const QString& key) {
        auto pack = std::make_unique<TqOrPack>(file, true);
        // Comes before the lists are touched: if it throws, the package is not noted as loaded and
        // the next window tries again.
        pack->Acquire();
        DesignModules << QString::number(reinterpret_cast<quintptr>(pack.get()));
        DesignPackages << key;
        packs_.push_back(std::move(pack));
    }

  private:
    std::vector<std::unique_ptr<TqOrPack>> packs_;
};

TDesignPackageList& Packages() {
    static TDesignPackageList list;
    return list;
}

// The tool of the chosen class, its package loaded first; a package that cannot be loaded leaves the
// base class, and a class that is not registered stops the window.
std::unique_ptr<qor::TDesignTool> MakeDesignTool() {
    if (!qorDesignToolPackage.isEmpty()) {
        try {
            const QString name = GetResource(qorDesignToolPackage);
            // The name is compared in upper case, so two spellings of one package load it once.
            const QString key = rtl::ansiUpperCase(name);
            if (!DesignPackages.contains(key)) {
                const QString file = qOrPackageFile(name);
                if (file.isEmpty())
                    throw rtl::Exception(QStringLiteral("Пакет \"%1\" не найден").arg(name));
                Packages().Load(file, key);
            }
        } catch (...) {
            // The reset stays in the global, so later windows also ask for the base class until
            // the variable is set again. The handler also catches the "not found" exception thrown
            // above, which therefore does not reach the user.
            qorDesignToolClass = QStringLiteral("TDesignTool");
        }
    }
    // Runs from the constructor's initialiser list, so the exception for an unknown class leaves
    // no window behind.
    std::unique_ptr<qor::TDesignTool> tool = qor::CreateDesignTool(qorDesignToolClass);
    if (!tool)
        throw rtl::Exception(QStringLiteral("Класс \"%1\" не найден").arg(qorDesignToolClass));
    return tool;
}

// The width fits the caption plus 10 pixels but is at least 25. A non-zero group makes a button
// that stays down; the callers give each such button a group of its own, so that pressing one does
// not release another, and allowing all up lets a second click release it.
TUniButton* Button(QWidget* owner, const char* name, const QString& caption, QLayout* layout, int group = 0) {
    auto* button = designer::Named(new TUniButton(owner), name);
    button->SetCaption(caption);
    button->setFixedSize(qMax(25, button->fontMetrics().horizontalAdvance(caption) + 10), 25);
    if (group != 0) {
        button->SetGroupIndex(group);
        button->SetAllowAllUp(true);
    }
    layout->addWidget(button);
    return button;
}

const vcl::ClassRegistration<TDesignForm> registration;

}  // namespace

// Builds the window in dependent steps: controls, links from the page view, the document, the
// tool, the first page and the settings. The number is given out last, so that scripts can find
// the window only when it is complete.
TDesignForm::TDesignForm(QWidget* Owner)
    : QDialog(Owner, Qt::Window),
      tool_(MakeDesignTool()),
      fldLibrary_(std::make_unique<qor::TFldLibrary>()),
      childLibrary_(std::make_unique<qor::TChildLibrary>()),
      styleLibrary_(std::make_unique<qor::TStyleLibrary>()),
      selection_(std::make_unique<qor::TSelection>()) {
    setObjectName(QStringLiteral("DesignForm"));
    CreateControls();
    CreateMenu();
    setWindowTitle(kCaption);
    StatusPanel->setText(kCaption);

    Preview->SetFldLibrary(fldLibrary_.get());
    Preview->SetChildLibrary(childLibrary_.get());
    Preview->SetStyleLibrary(styleLibrary_.get());
    Preview->Selection = selection_.get();
    // The fields start fixed, which matches the raised btnLock: btnLockClick sets the lock to the
    // opposite of that button.
    Preview->SetLock(true);
    Preview->OnLinkDoc = [this](QObject* sender, const QString& link, const rtl::StringList& params) {
        LinkDoc(sender, link, params);
    };
    Preview->OnServiceFld = [this](QObject* sender, qor::TDoc* doc, qor::TDocFld* fld, int index) {
        ServiceFld(sender, doc, fld, index);
    };
    Preview->OnHintFld = [this](QObject*, const QString& hint) { StatusPanel->setText(hint); };
    // PageFreed may have taken the page from the view; this lets the view ask for it again when it
    // needs one.
    Preview->OnNeedDoc = [this](QObject*) { TakePage(); };

    // The window's own document. doc_ points at the document being shown, which the destructor
    // allows to be another one.
    ownDoc_ = std::make_unique<qor::TPPUMulDoc>();
    doc_ = ownDoc_.get();
    doc_->AddListener(this);
    doc_->SetPageHeight(Preview->Printer->height());

    tool_->SetEditPanel(EditPanel);
    tool_->OnModified = [this](QObject*) { Modified = true; };
    tool_->SetChildLibrary(childLibrary_.get());
    tool_->SetStyleLibrary(styleLibrary_.get());
    if (tool_->IsBrowser()) {
        btnDesign->hide();
        btnLock->hide();
        btnDemo->hide();
    }

    // With no page current, SelectDoc(0) sees a different index and passes it on to the document
    // instead of only refreshing.
    doc_->cmdHSDP(-1);
    SelectDoc(0);
    MultiChange();
    {
        // This form is never shown: it is created to carry the settings into LoadSetUp, and the
        // block ends it straight after.
        TSetupForm setup(this);
        LoadSetUp(setup);
    }
    // No history entry is current until a document is visited.
    HistoryIndex = -1;
    History.clear();
    AnalyzeHistory();
    httpForm_ = new TEHTTPForm(this);
    EHTTPForm = httpForm_;
    id_ = RegisterDesignForm(this);
}

TDesignForm::~TDesignForm() {
    // Withdrawn first, so that a script can no longer reach a window that is being taken apart.
    UnregisterDesignForm(id_);
    // The global may already point at another window, which must keep it.
    if (DesignForm == this)
        DesignForm = nullptr;
    // Both the document shown and the window's own are detached, so that neither calls PageFreed
    // on a dying window. The test avoids detaching the same document twice.
    if (doc_ != ownDoc_.get())
        doc_->RemoveListener(this);
    ownDoc_->RemoveListener(this);
    tool_->Stop();
    // The page view holds the document's pages and the libraries: it goes before them.
    delete Preview;
    Preview = nullptr;
    // The tool is still alive after the view is deleted and must not keep a pointer to it.
    tool_->SetPreview(nullptr);
}

void TDesignForm::CreateControls() {
    ScrDocs = new TPageTabs(this);
    Preview = designer::Named(new qor::TPPUPreview(this), "Preview");

    EditPanel = designer::Named(new QWidget(this), "EditPanel");
    auto* editLayout = new QVBoxLayout(EditPanel);
    EDocName = designer::Named(new QLineEdit(EditPanel), "EDocName");
    editLayout->addWidget(EDocName);
    auto* pageButtons = new QHBoxLayout;
    btnAddPage = Button(EditPanel, "btnAddPage", QStringLiteral("+"), pageButtons);
    btnSubPage = Button(EditPanel, "btnSubPage", QStringLiteral("-"), pageButtons);
    btnExchangePrev = Button(EditPanel, "btnExchangePrev", QStringLiteral("<<"), pageButtons);
    btnExchangeNext = Button(EditPanel, "btnExchangeNext", QStringLiteral(">>"), pageButtons);
    btnSelPage = Button(EditPanel, "btnSelPage", QStringLiteral("Закладки"), pageButtons, 4);
    editLayout->addLayout(pageButtons);
    editLayout->addStretch();
    EditPanel->hide();

    ToolBar = designer::Named(new QWidget(this), "ToolBar");
    auto* bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    btnPopup = Button(ToolBar, "btnPopup", QStringLiteral("Меню"), bar);
    btnPrev = Button(ToolBar, "btnPrev", QStringLiteral("<"), bar);
    btnNext = Button(ToolBar, "btnNext", QStringLiteral(">"), bar);
    btnOpen = Button(ToolBar, "btnOpen", QStringLiteral("Открыть"), bar);
    btnSave = Button(ToolBar, "btnSave", QStringLiteral("Сохранить"), bar);
    btnPrint = Button(ToolBar, "btnPrint", QStringLiteral("Печать"), bar);
    btnPrinterSetUp = Button(ToolBar, "btnPrinterSetUp", QStringLiteral("Принтер"), bar);
    btnDesign = Button(ToolBar, "btnDesign", QStringLiteral("Дизайн"), bar, 1);
    btnLock = Button(ToolBar, "btnLock", QStringLiteral("Поля"), bar, 2);
    btnDemo = Button(ToolBar, "btnDemo", QStringLiteral("Демо"), bar, 3);
    StatusPanel = designer::Named(new QLabel(ToolBar), "StatusPanel");
    SizePanel = designer::Named(new QLabel(ToolBar), "SizePanel");
    SizePanel->setToolTip(QStringLiteral("Размер страницы"));
    bar->addWidget(StatusPanel, 1);
    bar->addWidget(SizePanel);

    auto* middle = new QHBoxLayout;
    auto* pages = new QVBoxLayout;
    pages->addWidget(ScrDocs);
    pages->addWidget(Preview, 1);
    middle->addLayout(pages, 1);
    middle->addWidget(EditPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(middle, 1);
    layout->addWidget(ToolBar);
    resize(800, 600);

    btnPopup->OnClick = [this](QObject*) { btnPopupClick(); };
    btnPrev->OnClick = [this](QObject*) { PrevDoc(); };
    btnNext->OnClick = [this](QObject*) { NextDoc(); };
    btnOpen->OnClick = [this](QObject*) { OpenDoc(); };
    btnSave->OnClick = [this](QObject*) { SaveDoc(); };
    btnPrint->OnClick = [this](QObject*) { PrintDoc(); };
    btnPrinterSetUp->OnClick = [this](QObject*) { PrinterSetUp(); };
    btnDesign->OnClick = [this](QObject*) { btnDesignClick(); };
    btnLock->OnClick = [this](QObject*) { btnLockClick(); };
    btnDemo->OnClick = [this](QObject*) { btnDemoClick(); };
    btnSelPage->OnClick = [this](QObject*) { btnSelPageClick(); };
    btnAddPage->OnClick = [this](QObject*) { PageAdd(); };
    btnSubPage->OnClick = [this](QObject*) { PageSub(); };
    btnExchangePrev->OnClick = [this](QObject*) { ExchangePrev(); };
    btnExchangeNext->OnClick = [this](QObject*) { ExchangeNext(); };
    // Connected after the whole layout exists, because SelectDoc reaches the view, the tool and
    // the name box.
    connect(ScrDocs, &QTabBar::currentChanged, this, [this](int index) { SelectDoc(index); });
    // textEdited reports typing only, so text set by the program does not rename a page.
    connect(EDocName, &QLineEdit::textEdited, this, &TDesignForm::PageNameEdited);
}

// What the settings window holds, into the page view, the document and the libraries.
void TDesignForm::LoadSetUp(const TSetupForm& Setup) {
    Preview->VirtualMode = Setup.GetVirtualMode();
    Preview->VirtualWidth = Setup.GetVirtualWidth();
    Preview->VirtualHeight = Setup.GetVirtualHeight();
    Preview->SetGridWidth(Setup.GetGridWidth());
    Preview->SetGridHeight(Setup.GetGridHeight());
    Preview->Printer->SetZoom(Setup.GetZoom());
    Preview->BaseLeftMargin = Setup.GetLeftMargin();
    Preview->BaseTopMargin = Setup.GetTopMargin();
    Preview->BaseRightMargin = Setup.GetRightMargin();
    Preview->BaseBottomMargin = Setup.GetBottomMargin();
    Preview->SetMarkAim(Setup.ChkAim->isChecked());
    Preview->GetMarkPen().color = Setup.BCursorColor->Color();
    Preview->GetMarkBrush().color = Setup.BCursorBrushColor->Color();
    Preview->AutoRecalc = Setup.GetAutoRecalc();
    qor::TDesignTool* tool = tool_.get();
    // Replaces the constructor's handler, so from here on a field's service call goes straight to
    // the tool. The lambda keeps a plain pointer and relies on the tool outliving the view, as the
    // destructor's order ensures.
    Preview->OnServiceFld = [tool](QObject* sender, qor::TDoc* doc, qor::TDocFld* fld, int index) {
        tool->ServiceFld(sender, doc, fld, index);
    };
    // With a limited cache a page may be freed while its document stays open; PageFreed and
    // TakePage deal with that.
    doc_->SetCacheSize(Setup.GetBuffer());
    SaveMode = Setup.GetSaveMode();
    // Set before GetResource is asked for the module path, so that the lookup follows the new
    // setting.
    SetResourcePath(Setup.GetResourcePath());
    fldLibrary_->LoadModules(GetResource(Setup.GetModulePath()));
    tool_->SetFldLibrary(fldLibrary_.get());
    qorRootPPD = Setup.GetRootPPD();
    UpdateDoc();
    Preview->Printer->Preview();
}

void TDesignForm::SetUp() {
    TSetupForm setup(this);
    setup.setWindowTitle(setup.windowTitle() + u' ' + LumidexSetupFileName);
    Preview->Printer->FlushBitmapCash();
    // A cancelled dialog skips LoadSetUp, so the view, document and libraries keep their present
    // settings.
    if (setup.Execute())
        LoadSetUp(setup);
}

void TDesignForm::ShowCaption() {
    setWindowTitle(kCaption + (fileName_.isEmpty() ? QStringLiteral(" - [Новый документ]")
                                                   : QStringLiteral(" - [%1]").arg(fileName_)));
}

// Brings the view, the tool, the tabs and the name box into line with the document's current page;
// callers change the document first and call this last. Without a current page the tool stops, the
// view is emptied and the title stays the bare program name.
void TDesignForm::UpdateDoc() {
    setWindowTitle(kCaption);
    // The marks and the selection go without a hint, so the status line keeps what it shows.
    Preview->Printer->DrawMarks();
    Preview->Printer->Marks().clear();
    selection_->clear();
    const int current = doc_->cmdHDPS();
    // The index is checked before GetPage, since it is negative when no page is current.
    qor::TDoc* page = current >= 0 && current < doc_->GetCount() ? doc_->GetPage() : nullptr;
    if (!page) {
        tool_->Stop();
        Preview->SetDoc(nullptr);
        EDocName->clear();
        return;
    }
    Preview->DefaultDoc = &doc_->DefaultDoc();
    Preview->SetDoc(page);
    // The tool is given the view again whenever the view's page changes, here as in TakePage and
    // PageFreed, and is run only after that.
    tool_->SetPreview(Preview);
    tool_->Run();
    // Must come before UpdatePageSize, which reads the width and height that this step prepares
    // for the page.
    Preview->Printer->PreparePrinter();
    UpdatePageSize();
    Preview->Printer->Preview();
    ScrDocs->SelectQuietly(current);
    // Pages are counted from 0 inside and from 1 for the user: index 0 of three pages reads
    // "Страница 1 из 3".
    ScrDocs->setToolTip(QStringLiteral("Страница %1 из %2").arg(current + 1).arg(doc_->GetCount()));
    {
        const QSignalBlocker quiet(EDocName);
        EDocName->setText(doc_->cmdDPN(current));
    }
    ShowCaption();
}

// A light counterpart of UpdateDoc for when the view has lost its page: it only puts the page back
// and leaves the marks, selection, title and tabs alone.
void TDesignForm::TakePage() {
    const int current = doc_->cmdHDPS();
    if (current < 0 || current >= doc_->GetCount())
        return;
    Preview->SetDoc(doc_->GetPage());
    tool_->SetPreview(Preview);
}

// The document calls this when a page object goes away. If the view is showing that page it must
// let go at once, or it would hold a dangling pointer; other pages need nothing.
void TDesignForm::PageFreed(qor::TPageSource*, qor::TDoc* Page) {
    if (Preview && Preview->Doc() == Page) {
        Preview->SetDoc(nullptr);
        tool_->SetPreview(Preview);
    }
}

// Called after the number, order or names of the pages change, and before SelectDoc where that
// follows. It only refreshes the tabs and their buttons and does not change the page shown.
void TDesignForm::MultiChange() {
    // With a single page there is nothing to choose between, and disabling btnSubPage keeps the
    // user from removing the last page with it.
    if (doc_->GetCount() < 2) {
        btnSelPage->setEnabled(false);
        btnSubPage->setEnabled(false);
        ScrDocs->hide();
    } else {
        // Tabs put away with btnSelPage come back at the next change of pages, unless the
        // document's HiddenPages setting hides them again below.
        if (ScrDocs->isHidden()) {
            ScrDocs->show();
            btnSelPage->setEnabled(true);
            btnSubPage->setEnabled(true);
        }
        ScrDocs->SetPages(doc_->PageNames(), doc_->cmdHDPS());
    }
    // A document may keep its tabs hidden; a single page never shows them.
    if (const qor::TDocFld* settings = doc_->DefaultDoc().GetDocFld(QStringLiteral("Settings")))
        ScrDocs->setVisible(doc_->GetCount() >= 2 &&
                            settings->GetInteger(QStringLiteral("HiddenPages"), 0) == 0);
    // isHidden is asked rather than isVisible: while the window itself is not yet shown, as in the
    // constructor, isVisible would be false even for tabs that are going to appear.
    btnSelPage->SetDown(!ScrDocs->isHidden());
}

void TDesignForm::UpdatePageSize() {
    doc_->SetPageHeight(Preview->Printer->height());
    // Rounded to whole centimetres: at 96 pixels per inch a page of 794 by 1123 pixels shows as
    // "21,30".
    const auto cm = [](int pixels) { return vcl::nearest(designer::PixelsToCm(pixels)); };
    SizePanel->setText(
        QStringLiteral("%1,%2").arg(cm(Preview->Printer->width())).arg(cm(Preview->Printer->height())));
}

void TDesignForm::SelectDoc(int Index) {
    // An edit in progress belongs to the page being left, so it ends before the document moves on.
    Preview->CancelEdit();
    // The document is told only of a real change or of a negative index, which means no page.
    // UpdateDoc runs in either case, so selecting the current page again refreshes the window.
    if (Index != doc_->cmdHDPS() || Index < 0)
        doc_->cmdHSDP(Index);
    UpdateDoc();
}

void TDesignForm::PageAdd() {
    // The name follows the new count: with two pages present the third is called "Страница3". The
    // new page is then selected as the last one.
    doc_->cmdCDP(QStringLiteral("Страница%1").arg(doc_->GetCount() + 1));
    MultiChange();
    SelectDoc(doc_->GetCount() - 1);
}

void TDesignForm::PageSub() {
    const int current = doc_->cmdHDPS();
    if (current < 0 || current >= doc_->GetCount())
        return;
    doc_->cmdHDDP(current);
    MultiChange();
    // The page that moved into the freed place is selected, or the previous one if the last was
    // removed. Of three pages, removing index 1 selects 1 again and removing index 2 selects 1;
    // removing a sole page gives -1, and UpdateDoc empties the view.
    SelectDoc(current < doc_->GetCount() ? current : current - 1);
}

void TDesignForm::ExchangeNext() {
    const int current = doc_->cmdHDPS();
    // The last page has no neighbour to the right, so it is refused along with an index out of
    // range.
    if (current < 0 || current >= doc_->GetCount() - 1)
        return;
    doc_->ExchangeDoc(current, current + 1);
    MultiChange();
    // The selection follows the page that moved, so repeated clicks carry the same page further.
    SelectDoc(current + 1);
}

void TDesignForm::ExchangePrev() {
    const int current = doc_->cmdHDPS();
    // Index 0 is refused too, because it has no page before it.
    if (current <= 0 || current >= doc_->GetCount())
        return;
    doc_->ExchangeDoc(current, current - 1);
    MultiChange();
    SelectDoc(current - 1);
}

void TDesignForm::PageNameEdited(const QString& Name) {
    const int current = doc_->cmdHDPS();
    if (current < 0 || current >= doc_->GetCount()) {
        EDocName->clear();
        return;
    }
    const int other = doc_->IndexOf(Name);
    // A name held by another page is not taken over. The box keeps the typed text, and the next
    // keystroke that makes the name unique renames the page.
    if (other >= 0 && other != current)
        return;
    doc_->cmdHRDP(current, Name);
    // Only the tabs are refreshed. UpdateDoc would set the name box again and disturb the typing.
    MultiChange();
}

void TDesignForm::Recalc() {
    Preview->Printer->Recalc();
    Preview->Printer->Preview();
}

void TDesignForm::DocProperties() {
    EditProperties(false);
}

void TDesignForm::PageProperties() {
    EditProperties(true);
}

// The properties dialog on a copy of the page or of the Default document, which takes the copy back
// when the dialog is confirmed.
void TDesignForm::EditProperties(bool Page) {
    const int current = doc_->cmdHDPS();
    // Only page properties need a current page; the Default document can be edited without one.
    if (Page && (current < 0 || current >= doc_->GetCount()))
        return;
    TDocPrpForm form(this);
    form.setWindowTitle(
        form.windowTitle() +
        (Page ? QStringLiteral(" страницы \"%1\" №%2").arg(doc_->cmdDPN(current)).arg(current + 1)
              : QStringLiteral(" документа")));
    form.SetUp(Page ? *doc_->GetPage() : doc_->DefaultDoc());
    if (!form.Execute())
        return;
    // Taken again: the page may have left the cache meanwhile.
    qor::TDoc& target = Page ? *doc_->GetPage() : doc_->DefaultDoc();
    // Emptied first, so that what was removed in the dialog does not survive the copy.
    target.Clear();
    target.CopyFromDoc(form.Doc());
    // The page is prepared anew before its size is read, since its properties may have changed the
    // width or height.
    Preview->Printer->PreparePrinter();
    UpdatePageSize();
    if (Page)
        UpdateDoc();
}

void TDesignForm::OpenStyles() {
    const QString file = designer::OpenFileName(this, QStringLiteral("Стили|*.pps|Все файлы|*.*"));
    if (file.isEmpty())
        return;
    // The view and the tool were given this same library object by the constructor, so they need
    // no new link, only a redraw.
    styleLibrary_->LoadFromFile(file);
    Preview->Printer->Preview();
}

void TDesignForm::SaveStyles() {
    const QString file =
        designer::SaveFileName(this, QStringLiteral("Стили|*.pps|Все файлы|*.*"), QStringLiteral("pps"));
    if (!file.isEmpty())
        styleLibrary_->SaveToFile(file);
}

void TDesignForm::btnDesignClick() {
    tool_->SetEnabled(btnDesign->Down());
    // Designing needs movable fields, so switching it on lifts the lock and presses btnLock to
    // match. Switching it off leaves the fields movable.
    if (tool_->Enabled() && Preview->Lock()) {
        Preview->SetLock(false);
        btnLock->SetDown(true);
    }
}

void TDesignForm::btnLockClick() {
    Preview->SetLock(!btnLock->Down());
    // Fixing the fields, or moving them by hand, ends the tool's editing.
    if (tool_->Enabled()) {
        tool_->SetEnabled(false);
        btnDesign->SetDown(false);
    }
}

void TDesignForm::btnDemoClick() {
    Preview->SetDemoMode(btnDemo->Down());
}

void TDesignForm::btnSelPageClick() {
    ScrDocs->setVisible(btnSelPage->Down());
}

void TDesignForm::btnPopupClick() {
    PopupMenu->popup(QCursor::pos());
}

void TDesignForm::CloseForm() {
    // Set before close(), so that FormClose finds the action already named.
    UserAction = QStringLiteral("Close");
    ActionFld.clear();
    close();
}

bool TDesignForm::FormCloseQuery() {
    return AutoSave();
}

void TDesignForm::FormClose() {
    // Empty when the window was closed by other means than CloseForm, for example from its frame;
    // the action is then filled in the same way.
    if (UserAction.isEmpty()) {
        UserAction = QStringLiteral("Close");
        ActionFld.clear();
    }
    Preview->CancelEdit();
}

void TDesignForm::closeEvent(QCloseEvent* Event) {
    // The question of saving comes first: a refusal ignores the event, so the window stays open
    // and neither FormClose nor OnClose runs.
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    FormClose();
    // The base class finishes the closing before OnClose is told.
    QDialog::closeEvent(Event);
    if (OnClose)
        OnClose();
}

void TDesignForm::keyPressEvent(QKeyEvent* Event) {
    // QDialog answers Escape by rejecting itself, which hides the window without going through
    // closeEvent and its question of saving, so the key is taken here.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}
