/*
 * Brings documents from other folders into the archive through one dialog whose mode decides what
 * is listed and what the Add button does. RunArchiveImport sets the mode before showing the
 * window, because SetMode loads the remembered folder and fills the list. A change of folder runs
 * ediBaseDirChange, which rebuilds FSlots, the rows and the state of the Add button together. A
 * row's enabled flag records that its files are there, and its tick that it is to be taken. Add
 * first stores the folder, then merges directly, converts into a temporary folder and merges that,
 * or calls the conversion library.
 */
#include "archive/ArcMerge.h"

#include "archive/ArchiveMerge.h"
#include "archive/ConvertDll.h"
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "core/startup/Startup.h"
#include "core/text/PathText.h"
#include "core/text/SystemRoutines.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/convert/ConvertTask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileMask.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/ShellHooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSection = u"FormArcMerge"_s;
constexpr int kSlotRole = Qt::UserRole;

// Indexed by mode, 0 to 5, so the order of the texts must follow the mode numbers; SetMode appends
// the text to the folder label.
const QStringList kModeTexts = {
    u"архивов ДОС/Windows версии"_s,
    u"архивов доставки"_s,
    u"эл.копии в формате VEZ AR"_s,
    u"регистрации участников ВЭД"_s,
    u"ЗУВ"_s,
    u"актов таможенного досмотра"_s,
};

// The folder must already end in its separator, since the name is simply appended. A folder that
// bears the name does not count as a file.
bool fileIn(const QString& folder, const QString& name) {
    return QFileInfo(RealPath(folder + name)).isFile();
}

// The folder of each mode was once kept in the settings file; it moves into the registry store once.
void moveOldFolders(win::RegistryIniFile& store) {
    // An existing section in the store means the move is done or new values were already written,
    // and old settings must not overwrite them. That is why loadFolder calls this before its first
    // read.
    if (store.sectionExists(kSection))
        return;
    win::IniFile settings(WorkDir + u"TALVIR.INI"_s);
    if (!settings.exists() || !settings.sectionExists(kSection))
        return;
    for (const auto& [key, value] : settings.entries(kSection))
        store.writeString(kSection, key, value);
    // Erased after the copying, so the values exist in the store before the old ones go.
    settings.eraseSection(kSection);
}

// Removes the temporary folder of a batch conversion on every way out.
class TTempFolder {
  public:
    TTempFolder() : path_(MakeTempFileName(u"999"_s, QString())) {
        // Any file standing at the temporary name has to go first, or mkpath could not make a
        // folder of that name.
        QFile::remove(path_);
        QDir().mkpath(path_);
    }
    ~TTempFolder() { QDir(path_).removeRecursively(); }
    // A copy would delete the same folder in its own destructor while the other object still uses
    // it.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    QString Stored() const { return StoredFolder(path_); }

  private:
    QString path_;
};

}  // namespace

TfrmArcMerge::TfrmArcMerge(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmArcMerge"_s);
    setWindowTitle(u"Конвертация файлов"_s);
    setProperty("HelpContext", 66);
    lblBaseDir = new QLabel(u"Каталог размещения файлов"_s, this);
    lblBaseDir->setObjectName(u"lblBaseDir"_s);
    ediBaseDir = new vcl::FolderEdit(this);
    ediBaseDir->setObjectName(u"ediBaseDir"_s);
    ediBaseDir->setProperty("HelpContext", 60);
    lblFiles = new QLabel(u"В каталоге находятся следующие файлы:"_s, this);
    lblFiles->setObjectName(u"lblFiles"_s);
    rcList = new QListWidget(this);
    rcList->setObjectName(u"rcList"_s);
    btnAdd = new QPushButton(u"&Добавить"_s, this);
    btnAdd->setObjectName(u"btnAdd"_s);
    btnAdd->setDefault(true);
    btnAdd->setToolTip(u"Добавление документов \r\nиз старых архивов."_s);
    btnExit = new QPushButton(u"&Выход"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    btnHelp = new QPushButton(u"&Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnFiles = new QPushButton(u"Файлы"_s, this);
    btnFiles->setObjectName(u"btnFiles"_s);
    mnuFiles = new QMenu(this);
    mnuFiles->setObjectName(u"mnuFiles"_s);
    QAction* all = mnuFiles->addAction(u"Выбрать все"_s);
    all->setObjectName(u"mnuSelectAll"_s);
    QAction* none = mnuFiles->addAction(u"Отменить выбор"_s);
    none->setObjectName(u"mnuSelectNone"_s);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd, btnExit, btnHelp, btnFiles})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(lblBaseDir);
    left->addWidget(ediBaseDir);
    left->addWidget(lblFiles);
    left->addWidget(rcList);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, [this] {
        // Merging and conversion can throw, and an exception must not travel out of a slot through
        // Qt's event loop, so it is shown here and the window stays open.
        try {
            btnAddClick();
        } catch (const std::exception& e) {
            vcl::showExceptionDialog(&e);
        }
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { RecordHelpRequest(66); });
    connect(btnFiles, &QPushButton::clicked, this,
            [this] { mnuFiles->popup(btnFiles->mapToGlobal(QPoint(0, btnFiles->height()))); });
    connect(all, &QAction::triggered, this, [this] { checkAll(true); });
    connect(none, &QAction::triggered, this, [this] { checkAll(false); });
    // Matters for mode 4, where the Add button depends on a selected row; the checkable rows of
    // the other lists are made without the selectable flag.
    connect(rcList, &QListWidget::itemSelectionChanged, this, [this] { updateAdd(); });
}

// Returns a reference to static lists, so callers may keep it. The first field is the file looked
// for, the second the title shown and the third the rule given to the converter:
// "DECL01.DBF;...;IA001" asks for rule IA001 when DECL01.DBF is ticked. Other modes get an empty
// list.
const QStringList& TfrmArcMerge::HolderLines(int mode) {
    static const QStringList dost = {
        u"DECL01.DBF;Электронная копия ДКД-ЭК;IA001"_s,
        u"DECL02.DBF;Электронная копия ДКД-ИМ;IA002"_s,
        u"DECL03.DBF;Электронная копия ДКД-ТР;IA003"_s,
        u"DECL04.DBF;Электронная копия ДКД-ПР;IA004"_s,
    };
    static const QStringList dizOv = {
        u"DCLHEAD.DBF; Архив ГТД во внутреннем формате АРМа ТИ;IA000"_s,
        u"DBRHEAD.DBF; Архив ГТД АРМа ТИ;IA000_2004"_s,
    };
    static const QStringList none;
    return mode == 1 ? dost : mode == 2 ? dizOv : none;
}

// May be null when neither store exists: loadFolder then answers the program's own archive folder
// and storeFolder keeps nothing.
win::RegistryIniFile* TfrmArcMerge::store() const {
    return SettingsStore ? SettingsStore : ProgramRegIni();
}

QString TfrmArcMerge::loadFolder() const {
    win::RegistryIniFile* s = store();
    if (!s)
        return ArchiveFolderPath;
    moveOldFolders(*s);
    // Each mode has its own key, such as BaseDir3 for mode 3, so the modes remember their folders
    // separately.
    return s->readString(kSection, u"BaseDir"_s + QString::number(FMode), ArchiveFolderPath);
}

void TfrmArcMerge::storeFolder() {
    if (win::RegistryIniFile* s = store())
        s->writeString(kSection, u"BaseDir"_s + QString::number(FMode), ediBaseDir->text());
}

QString TfrmArcMerge::ChosenFolder() const {
    return AddBackslash(ediBaseDir->text().trimmed());
}

void TfrmArcMerge::SetMode(int mode) {
    FMode = uint8_t(mode);
    lblBaseDir->setText(u"Откуда брать файлы "_s + kModeTexts.value(mode));
    if (mode == 4)
        btnAdd->setToolTip(u"Прием заявления на условный выпуск из внешнего файла"_s);
    else if (mode == 5)
        btnAdd->setToolTip(u"Загрузка ГТД из актов таможенного досмотра во внешнем формате"_s);
    // The handler is taken off while the text is set, so that loading the folder cannot fill the
    // list and show its message twice. It also keeps repeated calls of SetMode from stacking
    // handlers; the list is then filled once by the direct call below.
    disconnect(ediBaseDir, &vcl::FolderEdit::folderChanged, this, nullptr);
    ediBaseDir->setText(loadFolder());
    connect(ediBaseDir, &vcl::FolderEdit::folderChanged, this, [this] { ediBaseDirChange(); });
    ediBaseDirChange();
}

void TfrmArcMerge::ediBaseDirChange() {
    FSlots.clear();
    rcList->clear();
    // Modes 1 and 2, and mode 4 without tables, leave the list disabled, so each refill starts by
    // enabling it again.
    rcList->setEnabled(true);
    const QString folder = ChosenFolder();
    switch (FMode) {
        case 0:
            // Kinds start at every seventh slot: 0, 7, 14 and so on. Four of them are left out,
            // among them 168, which mode 3 offers alone.
            for (int slot = 0; slot < ArchiveSlotCount; slot += 7)
                if (slot != 35 && slot != 63 && slot != 161 && slot != 168)
                    FSlots << slot;
            listMergeFolder(folder);
            break;
        case 3:
            FSlots << 168;
            listMergeFolder(folder);
            break;
        case 1:
        case 2:
            listHolderFiles(folder);
            break;
        case 4:
            listTables(folder);
            break;
        default:
            break;
    }
    updateAdd();
}

// Rebuilds the list from FSlots, one row per table name, with the slot number kept in the row for
// checkedSlots. RunBatchConversion also calls it, with its temporary folder, to find out what the
// conversion produced.
void TfrmArcMerge::listMergeFolder(const QString& folder) {
    rcList->clear();
    QSet<QString> listed;
    for (int slot : FSlots) {
        const QString name = ArchiveSlotName(slot);
        // A slot without a base name (".DBF", say) has no table to merge. Slots that share a table
        // give one row, under the first of them, so the table is not merged twice; the comparison
        // ignores case.
        if (name.section(u'.', 0, 0).trimmed().isEmpty() || listed.contains(name.toUpper()))
            continue;
        listed.insert(name.toUpper());
        TArchSlot first;
        ArchiveSlots().GetSlot(slot, first);
        auto* item = new QListWidgetItem(name + u"; "_s + first.Title, rcList);
        item->setData(kSlotRole, slot);
        const QString second = ArchiveSlotName(slot + 1);
        // A kind counts as present when its first table is there and so is the table of the next
        // slot, unless that slot has no name. With the first table alone the row stays grey and
        // unticked.
        const bool present = fileIn(folder, name) &&
                             (second.section(u'.', 0, 0).trimmed().isEmpty() || fileIn(folder, second));
        item->setFlags(present ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
        item->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    }
    if (!anyPresent())
        rtl::ask(rtl::DlgKind::Information, QString(), ArcMergeMessage(5), rtl::mbOK);
}

// Goes by the enabled flag, not the tick, so unticking every row leaves the Add button enabled.
bool TfrmArcMerge::anyPresent() const {
    for (int i = 0; i < rcList->count(); ++i)
        if (rcList->item(i)->flags() & Qt::ItemIsEnabled)
            return true;
    return false;
}

// Adds one row for each line of HolderLines, in the same order and whether or not the file exists;
// RunBatchConversion relies on this to match row i with line i.
void TfrmArcMerge::listHolderFiles(const QString& folder) {
    for (const QString& line : HolderLines(FMode)) {
        const QString file = line.section(u';', 0, 0);
        auto* item = new QListWidgetItem(file + u';' + line.section(u';', 1, 1), rcList);
        const bool present = fileIn(folder, file);
        item->setFlags(present ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
        item->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    }
    // The ticks show what was found and cannot be clicked, though the Files menu still changes
    // them through checkAll.
    rcList->setEnabled(false);
}

void TfrmArcMerge::listTables(const QString& folder) {
    // One table is handed over at a time: RunOutsideConversion takes the first selected row.
    rcList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const win::FolderEntry& e : win::matchingEntries(RealPath(folder), u"*.DBF"_s))
        if (!e.isFolder)
            new QListWidgetItem(e.name, rcList);
    if (rcList->count() == 0) {
        rtl::ask(rtl::DlgKind::Information, QString(), ArcMergeMessage(5), rtl::mbOK);
        rcList->setEnabled(false);
    }
}

QList<int> TfrmArcMerge::checkedSlots() const {
    QList<int> chosen;
    for (int i = 0; i < rcList->count(); ++i) {
        const QListWidgetItem* item = rcList->item(i);
        const int slot = item->data(kSlotRole).toInt();
        // A row without slot data reads as slot 0, which looks like a real kind. The check against
        // FSlots drops such rows, since FSlots is empty in the modes that make them.
        if (item->checkState() == Qt::Checked && FSlots.contains(slot))
            chosen << slot;
    }
    return chosen;
}

void TfrmArcMerge::checkAll(bool on) {
    // Rows of missing files are passed over, so "select all" cannot tick something that is not in
    // the folder.
    for (int i = 0; i < rcList->count(); ++i)
        if (QListWidgetItem* item = rcList->item(i); item->flags() & Qt::ItemIsEnabled)
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfrmArcMerge::updateAdd() {
    // A list of files none of which is there offers nothing to add.
    if (FMode == 4)
        btnAdd->setEnabled(!rcList->selectedItems().isEmpty());
    else if (FMode != 5)
        btnAdd->setEnabled(anyPresent());
}

void TfrmArcMerge::btnAddClick() {
    // Stored before the work starts, so the folder is remembered even if the import fails.
    storeFolder();
    switch (FMode) {
        case 0:
        case 3:
            MergeArchives(ChosenFolder(), checkedSlots());
            // Lists the folder anew after the merge, which also brings back the default ticks.
            ediBaseDirChange();
            break;
        case 1:
        case 2:
            RunBatchConversion();
            break;
        default:
            RunOutsideConversion();
            break;
    }
}

void TfrmArcMerge::RunBatchConversion() {
    // Declared first and so destroyed last: the folder outlives the merge that reads from it and
    // is removed on the early return and on an exception too.
    const TTempFolder temporary;
    QStringList rules;
    QList<int> records;
    const QStringList& lines = HolderLines(FMode);
    for (int i = 0; i < rcList->count() && i < lines.size(); ++i)
        if (rcList->item(i)->checkState() == Qt::Checked) {
            // The two lists run in parallel, one record entry of 0 for each rule. Taking the third
            // field from line i is right because the rows were made from these same lines.
            rules << lines[i].section(u';', 2).trimmed();
            records << 0;
        }
    if (Settings()) {
        QString written;
        Settings()->WriteMirrorTable(WorkDir + u"VORARO.DBF"_s, written);
    }
    // On false nothing is merged, and the list stays as the user left it.
    if (!WriteTaskList(tfListConvert, rules, records, temporary.Stored(), ChosenFolder()))
        return;
    // The converted result is sought as kind 0 alone. The visible list serves as the work list:
    // listMergeFolder ticks the kind if its tables are complete, and checkedSlots then hands it to
    // the merge, or an empty list if they are not.
    FSlots = {0};
    listMergeFolder(temporary.Stored());
    MergeArchives(temporary.Stored(), checkedSlots());
    // Puts the user's own folder back in the list, which for the moment shows the temporary one.
    ediBaseDirChange();
}

void TfrmArcMerge::RunOutsideConversion() {
    TConvertBlock block;
    if (FMode == 4) {
        const QList<QListWidgetItem*> chosen = rcList->selectedItems();
        // The choice is checked before the library is loaded, so an empty one ends quietly without
        // a load error.
        if (chosen.isEmpty())
            return;
        block.Kind = 0;
        block.Files = chosen.first()->text();
    } else if (FMode == 5) {
        block.Kind = 1;
        QStringList entries;
        for (int i = 0; i < rcList->count(); ++i)
            if (rcList->item(i)->checkState() == Qt::Checked)
                entries << rcList->item(i)->text().section(u" - "_s, 0, 0);
        block.Files = entries.join(u';');
        if (block.Files.trimmed().isEmpty())
            return;
    } else {
        throw rtl::Exception(u"Ошибка инициализации DLL: неизвестный тип конвертации"_s);
    }
    if (!LoadConvertDll())
        throw rtl::Exception(u"Ошибка инициализации DLL"_s);
    // The block gets every folder with its trailing separator.
    block.ArchiveFolder = AddBackslash(ArchiveFolderPath);
    block.DbfFolder = AddBackslash(DbfDir);
    block.WorkFolder = AddBackslash(WorkDir);
    block.SourceFolder = ChosenFolder();
    block.SharedFolder = AddBackslash(SharedFolderPath);
    CallConvertExt(MakeConvertBlock(block));
}

int TfrmArcMerge::ShowModal() {
    return vcl::execDialog(*this, {u"TfrmArcMerge"_s, windowTitle(), {}, {}, {}, {}});
}

// The form lives on the stack for the length of the modal call, and the answer is false whatever
// the user did, so it says nothing about success.
bool RunArchiveImport(int mode, const QString&) {
    TfrmArcMerge form(QApplication::activeWindow());
    form.SetMode(mode);
    form.ShowModal();
    return false;
}

void InstallArchiveImport() {
    auto& commands = ShellHooks().Commands;
    commands.insert(u"mnuImportTalvirClick"_s, [](QObject*) { RunArchiveImport(0, QString()); });
    commands.insert(u"mnuImportDostClick"_s, [](QObject*) { RunArchiveImport(1, QString()); });
    commands.insert(u"mnuImportDizOvClick"_s, [](QObject*) { RunArchiveImport(2, QString()); });
    // One command serves several menu items, told apart by the sender's tag: tag 1 opens mode 4
    // and tag 2 mode 5. An unknown tag does nothing.
    commands.insert(u"mnuImportZUVMTDClick"_s, [](QObject* sender) {
        switch (vcl::tag(sender)) {
            case 1:
                RunArchiveImport(4, QString());
                break;
            case 2:
                RunArchiveImport(5, QString());
                break;
            case 3:
                rtl::ask(rtl::DlgKind::Information, QString(), u"Прием из ДУ пока не работает!!!"_s,
                         rtl::mbOK);
                break;
            default:
                break;
        }
    });
}
