// The archive browser's form: its controls, its modes, the sources it opens a kind's tables from, the
// reaction to the current record, and its life (placement, closing, the tables it owns).
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/layouts/ArchiveKinds.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/startup/Startup.h"
#include "core/text/DocNumber.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/FormFont.h"
#include "core/ui/SizeForm.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/FormStorage.h"
#include "ui/kit/Unwired.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QString ArchiveCaption;

// The table is created on the first call, so code that registers commands during start-up does not
// depend on the order in which static objects are built.
TArchViewCommands& ArchViewCommands() {
    static TArchViewCommands commands;
    return commands;
}

// The position is shared: entry i here belongs to module i of FLinkedModules and to row i of
// clbListDocs. Changing the order or the number means changing the modules and the rows with it.
const std::array<int, 6> TfrmArchView::LinkedKinds{112, 14, 21, 42, 28, 84};

namespace {

// Singled out because its documents are found by passport number in the order APASNO, while the
// other linked kinds are found by archive number in KODARC.
constexpr int kPassportKind = 84;
constexpr int kDeclarationKind = 0;
// Kinds the archive service never offers: the inventory of the accompanying set and the declaration's
// copy that shares its table; the registration archive only while the main window offers it.
constexpr int kNeverServiced1 = 161;
constexpr int kNeverServiced2 = 196;
constexpr int kRegistrationKind = 168;
const QString kPlacementSection = u"TfrmArchView"_s;

// Whether the main window offers the registration archive.
bool registrationArchiveOffered() {
    // The first window that has the menu item decides; with no such window the archive counts as
    // not offered.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* item = w->findChild<QAction*>(u"mnuArcRegFirm"_s))
            return item->isVisible();
    return false;
}

// Answers false while the settings or their backup group are not loaded, so callers need no check
// of their own.
bool backupArchiveUsed() {
    return Settings() && Settings()->DocBackup && Settings()->DocBackup->BackArchUse->Value;
}

}  // namespace

// Creates the linked modules and the tables before the controls, and hooks the main table's events
// last, when everything their handlers touch exists. The tables and modules are children of the
// form. Mode 0 is only the starting value; a caller sets another before showing the window.
TfrmArchView::TfrmArchView(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"frmArchView"_s);
    setWindowTitle(u"Выбор из архива документов"_s);
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        auto* module = new TArchivModule(this);
        module->SetReadOnly(true);
        module->Translate = true;
        FLinkedModules[i] = module;
    }
    ApplyAppFont(this);
    FDocuments.LoadLayouts(cards::StandardLayoutLines());
    SetMode(0);
    for (TSouz*& t : FTables)
        t = new TSouz(this);
    buildControls();
    buildMenus();
    btnNew->setProperty("ModalResult", mrNewDocument);
    TSouz& main = *FTables[0];
    // A null field means that the record as a whole changed. Changes of a single field are
    // ignored, since the buttons and linked lists depend on the record alone.
    main.SetOnDataChange([this](vcl::DataSource&, vcl::Field* field) {
        if (!field)
            RecordChanged();
    });
    main.events().afterOpen = [this](vcl::TableDataset&) { TableOpened(); };
    main.events().beforeClose = [this](vcl::TableDataset&) { MainTableBeforeClose(); };
}

// Closes the tables while the form's members are still alive: their events call back into the
// form, and Qt would delete the child objects only after those members are gone.
TfrmArchView::~TfrmArchView() {
    DetachFilterForms(false);
    // An empty FKeyField makes RecordChanged return at once, so closing the tables sets off no
    // lookups.
    FKeyField.clear();
    for (TArchivModule* m : FLinkedModules)
        m->CloseAll();
    CloseTables();
    szVar.close();
}

// A command that was not installed is reported under its name instead of being called, as calling
// an empty std::function would throw.
void TfrmArchView::runCommand(const char* name, const std::function<void(TfrmArchView&)>& command) {
    if (command)
        command(*this);
    else
        ReportUnwired(QString::fromLatin1(name), true);
}

QString TfrmArchView::kindTitle(int kind) const {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    return slot.Title;
}

bool TfrmArchView::tableOpen() const {
    return FTables[0]->active();
}

int TfrmArchView::ShowModal() {
    return vcl::execDialog(*this, {u"TfrmArchView"_s, windowTitle(), {}, {}, {}, {}});
}

// Stores the mode and its help page only. The panels, buttons and tables follow in ApplyMode when
// the window is shown, so the mode has to be set before that.
void TfrmArchView::SetMode(int mode) {
    FMode = uint8_t(mode);
    if (mode == 1)
        SetHelpContext(77);
    else if (mode == 0 || mode == 2)
        SetHelpContext(1);
}

// Fills the source box, whose item data steers cbSourceTypeChange: a number from 0 up is an
// archive kind, -2 the working files and -3 a backup archive. Backup and linked sources also need
// the right to create; the working files need just allowFiles.
void TfrmArchView::FillSourceTypes(bool allowLinked, bool allowFiles, bool) {
    {
        // Signals are held while the box is refilled, or each change of the current item could
        // open a set of tables.
        const QSignalBlocker hold(cbSourceType);
        cbSourceType->clear();
        cbSourceType->addItem(u"База докум-в"_s, FDocType);
        if (allowFiles) {
            cbSourceType->addItem(u"Польз. файлы"_s, -2);
            if (backupArchiveUsed() && dmAdmin().HasRight(arCreate))
                cbSourceType->addItem(u"Из архива ДХ"_s, -3);
        }
        if (allowLinked && dmAdmin().HasRight(arCreate)) {
            TKindList linked;
            AddLinkedKinds(linked, FDocType);
            for (const auto& [title, kind] : linked)
                cbSourceType->addItem(title, kind);
        }
    }
    cbSourceType->setEnabled(allowLinked || allowFiles);
    cbSourceType->setCurrentIndex(0);
    // Called directly because the first item added to an empty box is normally current already, so
    // choosing index 0 again would signal nothing and open no tables.
    cbSourceTypeChange();
}

int TfrmArchView::SelectedSourceObject() const {
    // isHidden is asked, not isVisible, since it tells whether the panel itself was hidden and
    // stays right before the window is on screen.
    const QComboBox* box = Panel2->isHidden() ? cbSourceType : cbArchives;
    return box->currentIndex() < 0 ? FDocType : box->currentData().toInt();
}

// Opens the tables of the chosen source but leaves FDocType as it is, so the first item still
// leads back to the form's own kind. While a filter is busy the change is ignored.
void TfrmArchView::cbSourceTypeChange() {
    if (FilterBusy())
        return;
    const vcl::BusyCursor wait;
    DetachFilterForms(true);
    const int object = cbSourceType->currentIndex() < 0 ? FDocType : cbSourceType->currentData().toInt();
    if (object < 0) {
        pnlLinkedDocs->hide();
        if (object == -3) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(FDocType, slot);
            QStringList folders;
            const QDir archive(RealPath(ArchiveFolderPath));
            // Offers just those subfolders that hold this kind's archive table. A single one is
            // taken without asking; several are put to the user.
            for (const QString& name : archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                if (!slot.ArchiveTable.isEmpty() &&
                    TableFileExists(ArchiveFolderPath + name + u"\\"_s + slot.ArchiveTable))
                    folders << name;
            QString chosen;
            if (folders.size() == 1) {
                chosen = folders.first();
            } else if (folders.size() > 1) {
                const int index = AskChoice(u"Выберите АДХ для загрузки"_s, folders, 0);
                if (index >= 0 && index < folders.size())
                    chosen = folders[index];
            }
            // With no folder found, or the question cancelled, nothing is opened and the tables
            // shown before remain.
            if (!chosen.isEmpty())
                OpenKindTables(FDocType, ArchiveFolderPath + chosen + u"\\"_s);
        } else {
            OpenWorkingKindTables(FDocType);
        }
    } else {
        // Must come before the tables are opened: TableOpened looks at this panel to decide
        // whether to open the linked archives.
        pnlLinkedDocs->setVisible(object == kDeclarationKind);
        OpenKindTables(object, ArchiveFolderPath);
    }
    btnBroker->setVisible(FMode == 2);
    lblCount->setVisible(FMode == 2);
}

void TfrmArchView::cbArchivesChange() {
    if (FilterBusy())
        return;
    const vcl::BusyCursor wait;
    DetachFilterForms(false);
    // Unlike cbSourceTypeChange this makes the chosen kind the form's own. A box without a current
    // item keeps the old kind.
    FDocType = cbArchives->currentIndex() < 0 ? FDocType : cbArchives->currentData().toInt();
    pnlLinkedDocs->setVisible(FDocType == kDeclarationKind);
    OpenKindTables(FDocType, ArchiveFolderPath);
    btnBroker->setVisible(FMode == 2);
    lblCount->setVisible(FMode == 2);
}

void TfrmArchView::CloseTables() {
    for (TSouz* t : FTables) {
        if (t->active())
            t->close();
        // A restriction to one kind of a shared table goes with the tables.
        t->setFilter(QString());
    }
}

// An empty folder stands for the main archive. The function passed on captures locals by
// reference, which holds because openKind runs it before returning.
void TfrmArchView::OpenKindTables(int kind, const QString& folder) {
    const QString from = folder.isEmpty() ? ArchiveFolderPath : folder;
    openKind(kind, from, false, [&] { return OpenArchiveSlots(FTables, kind, from, true, true); });
}

// The working flag makes openKind leave the table's order alone and start on the last record,
// whatever the mode.
void TfrmArchView::OpenWorkingKindTables(int kind) {
    openKind(kind, WorkDir, true, [&] { return OpenWorkingTables(FTables, kind); });
}

// Common path of every change of tables: silence the record handler, close, open, pick the order
// and the kind's documents, place the record, then refresh once. The caller's function does the
// opening, so archive and working tables share the rest.
void TfrmArchView::openKind(int kind, const QString& folder, bool working,
                            const std::function<bool()>& open) {
    // No reaction to the record while the tables change.
    FKeyField.clear();
    CloseTables();
    if (FBuildView) {
        ClearCardControls();
        cardWidget()->update();
    }
    // Both are set before opening because the main table's afterOpen event runs TableOpened, which
    // reads openedFolder_ to place the linked archives.
    FRequestedKind = kind;
    openedFolder_ = folder;
    if (!open()) {
        rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Возникла ошибка при открытии архивов для "_s + kindTitle(kind), rtl::mbOK);
        return;
    }
    // Set only after success, so after a failed opening FShownKind still names the earlier kind
    // while FRequestedKind names the one that failed.
    FShownKind = kind;
    // Without a view the tables are simply left open; order, position and grid are not touched.
    if (!FBuildView)
        return;
    TSouz& main = *FTables[0];
    // The archive service and the book run through an archive in KODARC order from its first
    // record. In the choice mode, and for working tables, the start is the last record.
    const bool byNumber = !working && (FMode == 1 || FMode == 2);
    if (byNumber)
        if (const int order = main.tagOrder(u"KODARC"_s); order > 0)
            main.setActiveOrder(order);
    SetDocKind(kind);
    // Placed after the kind's own documents were picked out of a shared table.
    if (byNumber)
        main.first();
    else
        main.last();
    // The table view shows the kind's records from the start, standing on the current one.
    const uint32_t rec = main.recNo();
    // The record number was taken beforehand, so that grid and table can both be put back on the
    // same record after the scope is reset.
    grdArchiv->SetScope(QString());
    grdArchiv->GotoRecord(rec);
    main.go(rec);
    OnSelectDesign();
    for (TSouz* t : FTables)
        while (t->controlsDisabled())
            t->enableControls();
    // Events raised during the change may have found FKeyField empty and been dropped, so buttons,
    // goods and ticks are brought up to date here.
    RecordChanged();
}

void TfrmArchView::TableOpened() {
    if (!FBuildView)
        return;
    // Linked documents of the working tables are looked up in the archive, not in the work folder.
    const QString folder = SelectedSourceObject() == -2 ? ArchiveFolderPath : openedFolder_;
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        TArchivModule& module = *FLinkedModules[i];
        module.CloseAll();
        module.SetArchive(folder, LinkedKinds[i], anArchive);
        // The linked tables are opened only while their panel is shown. Otherwise the modules are
        // closed and pointed at the new folder, with no tables opened.
        if (!pnlLinkedDocs->isHidden()) {
            TTableMask first{};
            // The mask counts from 0 and Table from 1, so entry 0 opens the table fetched as
            // Table(1). One table is enough for the ticks.
            first[0] = 1;
            module.ReopenTables(first);
            if (TLTable* t = module.Table(1); t && t->GetActive()) {
                // linkedTicks searches only if this order is active, so the tag names here and
                // there must stay the same.
                const int order = t->TagArea(LinkedKinds[i] == kPassportKind ? u"APASNO"_s : u"KODARC"_s);
                if (order > 0)
                    t->SetOrder(order);
            }
        }
    }
    grdArchiv->SetTable(FTables[0]);
}

// Steps back one record and asks whether the start was passed, which takes index order, scope and
// filter as the engine applies them. It works on the work area directly, not through the dataset's
// own moves, and restores both the record and the selected area. An empty view counts as first and
// last at once, which disables both arrows.
bool TfrmArchView::AtFirstRecord() const {
    TSouz& t = *FTables[0];
    if (t.showsNone())
        return true;
    const int before = sx_Select(t.workArea());
    const uint32_t rec = sx_RecNo();
    sx_Skip(-1);
    const bool first = sx_Bof();
    sx_Go(rec);
    sx_Select(before);
    return first;
}

bool TfrmArchView::AtLastRecord() const {
    TSouz& t = *FTables[0];
    if (t.showsNone())
        return true;
    const int before = sx_Select(t.workArea());
    const uint32_t rec = sx_RecNo();
    sx_Skip(1);
    const bool last = sx_Eof();
    sx_Go(rec);
    sx_Select(before);
    return last;
}

// Narrows a detail table to the rows whose key begins with the document's key. The key is padded
// to the length of the table's own index key: "000123" against a length of 10 gives the range
// "0001230000" to "0001239999". Without an active order there is no key to limit, and the table is
// left alone.
void TfrmArchView::scopeToDocument(TSouz& table, const QString& key) {
    if (!table.active() || table.activeOrder() == 0)
        return;
    const int length = table.evalString(table.indexKey()).size();
    table.setScope(key.leftJustified(length, u'0'), key.leftJustified(length, u'9'));
}

// Follows the main table to a new record: arrows, the delete caption, the goods, the detail tables
// and the linked ticks. It does nothing while FKeyField is empty, which is how openKind and the
// destructor silence it.
void TfrmArchView::RecordChanged() {
    if (FKeyField.isEmpty() || !tableOpen())
        return;
    TSouz& main = *FTables[0];
    const bool next = !AtLastRecord();
    const bool prev = !AtFirstRecord();
    if (FMode == 1) {
        btnNext1->setEnabled(next);
        btnPrev1->setEnabled(prev);
        bool deleted = false;
        // Record number 0 means there is no current record, so the engine is not asked and the
        // button keeps its delete caption.
        if (main.recNo() != 0) {
            const int before = sx_Select(main.workArea());
            deleted = sx_Deleted();
            sx_Select(before);
        }
        bnDelete->setText(deleted ? u"&Восстановить"_s : u"&Удалить"_s);
    } else {
        btnNext->setEnabled(next);
        btnPrev->setEnabled(prev);
    }
    // The key is the main table's active index expression worked out for the current record; with
    // no order it is empty.
    const QString key = main.activeOrder() == 0 ? QString() : main.evalString(main.indexKey());
    // The goods are refreshed only while the card is the chosen view; mode 1 has its own pair of
    // view buttons.
    if ((rbtnCard->isChecked() && FMode != 1) || (rbtnCardArchives->isChecked() && FMode == 1))
        ShowGoods();
    for (int t : {2, 6})
        scopeToDocument(*FTables[size_t(t)], key);
    if (!pnlLinkedDocs->isHidden())
        linkedTicks();
}

void TfrmArchView::linkedTicks() {
    TSouz& main = *FTables[0];
    // The archive number is brought to six digits for the search: "123" becomes "000123", and text
    // that is no number becomes "000000".
    const QString number =
        QString::number(main.FieldAsTrimString(u"FKOD_ARC"_s).toInt()).rightJustified(6, u'0');
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        QListWidgetItem* item = clbListDocs->item(int(i));
        TLTable* t = FLinkedModules[i]->Table(1);
        const bool passportKind = LinkedKinds[i] == kPassportKind;
        // Looked up only in the order the lookup is made for; a table without it has nothing ticked.
        const bool ordered =
            t && t->GetActive() && t->IndexOrd() > 0 &&
            t->TagName(t->IndexOrd())
                    .compare(passportKind ? u"APASNO"_s : u"KODARC"_s, Qt::CaseInsensitive) == 0;
        bool found = false;
        if (passportKind) {
            const QString passport = main.FieldAsTrimString(u"FV28A"_s);
            if (ordered) {
                // Padded with blanks to 27 characters, so that the search compares the whole key
                // and does not settle for a longer number with the same beginning.
                found = t->Seek(passport.leftJustified(27, u' '));
                // The number was once written without the two blanks before its eleventh character.
                if (!found && passport.size() > 10 && passport[10] == u'/') {
                    // For "0102030405/7" this tries "0102030405  /7". The cut to 27 keeps the two
                    // added blanks from making the text longer than the key.
                    const QString other = (passport.left(10) + u"  "_s + passport.mid(10)).left(27);
                    found = t->Seek(other.leftJustified(27, u' '));
                }
            }
            // An empty number keeps the plain title; the title marks a number as incorrect only
            // when one is entered and fails the check.
            item->setText(passport.isEmpty() || IsValidRegNumber(passport)
                              ? u"Паспорт сделки"_s
                              : u"Паспорт сделки (некорректен)"_s);
        } else if (ordered) {
            found = t->Seek(number);
        }
        item->setCheckState(found ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmArchView::OnNavigatorClick(bool next) {
    if (!tableOpen())
        return;
    if (next)
        FTables[0]->next();
    else
        FTables[0]->prior();
    // The record reached is remembered, given to the grid and then set on the table again, so both
    // stand on it whatever the grid did to the position.
    const uint32_t rec = FTables[0]->recNo();
    grdArchiv->GotoRecord(rec);
    FTables[0]->go(rec);
}

void TfrmArchView::btnHelpClick() {
    ApplicationHelpContext(HelpContext());
}

// Turns the form into its mode each time it is shown. Mode 0 needs little, as its tables come from
// FillSourceTypes; the other modes fill cbArchives and open their tables through cbArchivesChange.
void TfrmArchView::ApplyMode() {
    if (FMode == 0) {
        btnBroker->hide();
        return;
    }
    const vcl::BusyCursor wait;
    if (FMode == 1) {
        Panel1->hide();
        Panel2->show();
        const bool mayDelete = dmAdmin().HasRight(arDelete);
        bnDelete->setEnabled(mayDelete);
        mnuZAP->setEnabled(mayDelete);
        mnuBakMove->setVisible(backupArchiveUsed());
        const bool registration = registrationArchiveOffered();
        {
            // Held until the box is complete, so that the tables are opened once, by the call
            // after this block.
            const QSignalBlocker hold(cbArchives);
            cbArchives->clear();
            for (int kind = 0; kind < ArchiveSlotCount; kind += 7) {
                if (kind == kNeverServiced1 || kind == kNeverServiced2 ||
                    (kind == kRegistrationKind && !registration))
                    continue;
                cbArchives->addItem(kindTitle(kind), kind);
            }
            const int index = cbArchives->findData(FDocType);
            // If the form's kind is not offered, the first one is chosen, and cbArchivesChange
            // then takes FDocType from the box.
            cbArchives->setCurrentIndex(index < 0 ? 0 : index);
        }
        cbArchivesChange();
    } else {
        cbSourceType->setEnabled(false);
        btnSelect->setText(u"О&бработать"_s);
        btnCancel->setText(bnClose->text());
        btnNew->setEnabled(false);
        SetFilter->hide();
        btnBroker->show();
        {
            const QSignalBlocker hold(cbArchives);
            cbArchives->clear();
            // The box needs this single entry even though the user has no choice, because
            // cbArchivesChange reads the kind from it.
            cbArchives->addItem(kindTitle(kDeclarationKind), kDeclarationKind);
            cbArchives->setCurrentIndex(0);
        }
        FDocType = kDeclarationKind;
        cbArchivesChange();
        // The book starts on the documents still to be entered in it.
        if (ArchViewCommands().BookMenuClick)
            if (QAction* unregistered = mnuBroker->findChild<QAction*>(u"mnuAddList"_s))
                ArchViewCommands().BookMenuClick(*this, unregistered);
    }
    // Reached in the archive service and the book only, since mode 0 returned above. Tables that
    // failed to open are reported like an empty one.
    if (!tableOpen() || FTables[0]->showsNone())
        rtl::ask(rtl::DlgKind::Warning, QString(), u"База "_s + kindTitle(FDocType) + u" пуста."_s,
                 rtl::mbOK);
}

win::RegistryIniFile* TfrmArchView::Store() const {
    return SettingsStore ? SettingsStore : ProgramRegIni();
}

// Takes the placement from the registry store once it has a section, and otherwise from the older
// INI settings. A value missing in the store keeps the form's present one. With no section in
// either place the window is centred.
void TfrmArchView::restorePlacement() {
    win::RegistryIniFile* store = Store();
    placementFromIni_ = !(store && store->sectionExists(kPlacementSection));
    if (!placementFromIni_) {
        const QRect g = geometry();
        setGeometry(store->readInteger(kPlacementSection, u"Left"_s, g.left()),
                    store->readInteger(kPlacementSection, u"Top"_s, g.top()),
                    store->readInteger(kPlacementSection, u"Width"_s, g.width()),
                    store->readInteger(kPlacementSection, u"Height"_s, g.height()));
        const bool card = store->readBool(kPlacementSection, u"rbtnCard.Checked"_s, rbtnCard->isChecked());
        (card ? rbtnCard : rbtnTable)->setChecked(true);
        grdGood->resize(grdGood->width(),
                        store->readInteger(kPlacementSection, u"grdGood.Height"_s, grdGood->height()));
        return;
    }
    TFormStorage(kPlacementSection).RestorePlacement(this);
    if (!win::IniFile(RealPath(WorkDir + u"TALVIR.INI"_s)).sectionExists(kPlacementSection))
        CenterOnScreen(*this);
}

// Writes to the registry store alone, so after the first save restorePlacement no longer turns to
// the INI file. Without a store nothing is kept.
void TfrmArchView::savePlacement() {
    win::RegistryIniFile* store = Store();
    if (!store)
        return;
    const QRect g = geometry();
    store->writeInteger(kPlacementSection, u"Left"_s, g.left());
    store->writeInteger(kPlacementSection, u"Top"_s, g.top());
    store->writeInteger(kPlacementSection, u"Width"_s, g.width());
    store->writeInteger(kPlacementSection, u"Height"_s, g.height());
    store->writeBool(kPlacementSection, u"rbtnCard.Checked"_s, rbtnCard->isChecked());
    store->writeBool(kPlacementSection, u"rbtnTable.Checked"_s, rbtnTable->isChecked());
    store->writeInteger(kPlacementSection, u"grdGood.Height"_s, grdGood->height());
}

void TfrmArchView::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored.
    // Going on would reset the placement and open the tables anew under the user.
    if (event->spontaneous())
        return;
    restorePlacement();
    ApplyAppFont(this);
    showing_ = true;
    ApplyMode();
    showing_ = false;
    // Comes after ApplyMode, so that the missing right to create has the last word on this button.
    if (!dmAdmin().HasRight(arCreate))
        btnNew->setEnabled(false);
}

// Accepting and rejecting the dialog both end here. While a filter is busy the request is dropped
// and the window stays open; otherwise the filter forms are detached and the placement is saved
// before the base class closes the dialog.
void TfrmArchView::done(int result) {
    if (FilterBusy())
        return;
    DetachFilterForms(false);
    savePlacement();
    THelpBtnForm::done(result);
}
