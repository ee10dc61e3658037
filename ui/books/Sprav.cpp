/*
 * Shows a reference table in a modal grid window and hands back the values of the record the user
 * picks. OpenBook finds and opens the table, fills the filter slots and builds the columns;
 * ExecuteEx adds the caller's conditions and scope and runs the window; acChoiceExecute stores the
 * chosen values before the window ends. The slots are joined into one table filter, so a changed
 * slot takes effect at the next ApplyFilters. LookupOrChoose can answer without the window, and
 * StoreRecord builds on it to write a record. The functions at the end move a record between the
 * grid's table and the edt controls of a card.
 */
#include "ui/books/Sprav.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/startup/Startup.h"
#include "core/startup/UserTablesUpdate.h"
#include "core/ui/frmErrorMessage.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "ui/books/FilterForm.h"
#include "ui/kit/SaveCondition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const kSpravTagProperty = "Tag";

// A dot counts as the start of an extension if it comes after the last slash: "KLASS.DB" becomes
// "KLASS.DBF", while "a.b\KLASS" keeps the dot of its folder and becomes "a.b\KLASS.DBF".
QString withDbfExtension(const QString& name) {
    const int slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    const int dot = name.lastIndexOf(u'.');
    return (dot > slash ? name.left(dot) : name) + u".DBF"_s;
}

bool storedFileExists(const QString& stored) {
    return QFileInfo(RealPath(stored)).isFile();
}

// Numbers are written with up to 15 significant digits, so 12.0 gives "12"; logicals give T or F,
// dates yyyymmdd, and a zero date an empty text. Unlike evalValue it lets an evaluation error
// through to the caller.
QString evalText(TSouz& table, const QString& expression) {
    TEvalVariant v;
    table.EvalVariant(expression, v);
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? u"T"_s : u"F"_s;
    if (const auto* t = std::get_if<TDateValue>(&v))
        return t->day ? rtl::formatDateTime(u"yyyymmdd"_s, t->day) : QString();
    return {};
}

// A result the record cannot give (no such field) is empty.
QVariant evalValue(TSouz& table, const QString& expression) {
    TEvalVariant v;
    try {
        table.EvalVariant(expression, v);
    } catch (const std::exception&) {
        return {};
    }
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* b = std::get_if<bool>(&v))
        return *b;
    // A date is handed over as its day number, not as the yyyymmdd text evalText gives, so
    // receivers of result values must expect a number.
    if (const auto* t = std::get_if<TDateValue>(&v))
        return double(t->day);
    return {};
}

// The engine-wide switch that hides deleted records.
bool deletedHiddenNow() {
    return xbase::environment().hideDeleted;
}

}  // namespace

// The per-user store is an INI file, which holds no line breaks: the description's CR and LF are kept
// as \r and \n there (a backslash doubled).
QString StoredFilterText(const QString& description) {
    QString out = description;
    // Backslashes have to be doubled first: done last, the replacement would also double the ones
    // just written for CR and LF, and reading back would give the letters r and n instead of
    // breaks.
    out.replace(u"\\"_s, u"\\\\"_s).replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
    return out;
}

// Undoes StoredFilterText: a backslash takes the next character with it, r and n become breaks and
// any other character stands for itself, so a doubled backslash gives one. A single backslash at
// the very end is kept as it is.
QString FilterTextFromStore(const QString& stored) {
    QString out;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'\\' && i + 1 < stored.size()) {
            const QChar c = stored[++i];
            out += c == u'r' ? u'\r' : c == u'n' ? u'\n' : c;
        } else {
            out += stored[i];
        }
    }
    return out;
}

// A name with a backslash is taken as a full path and returned without checking that the file
// exists. Otherwise the book's own folder is tried first and then the program's folders in the
// listed order; the first that holds the file wins, and an empty result means none does.
QString FindBookFile(const QString& bookFolder, const QString& fileName) {
    if (fileName.contains(u'\\'))
        return fileName;
    if (!bookFolder.isEmpty() && storedFileExists(bookFolder + fileName))
        return bookFolder + fileName;
    // Without a shared folder the work folder takes its place in the search order, ahead of the
    // AppsDir and archive folders.
    const QString shared = SharedFolderPath.isEmpty() ? WorkDir : SharedFolderPath;
    for (const QString& folder : {DbfDir, shared, AppsDir, ArchiveFolderPath, WorkDir, SamplesDir})
        if (!folder.isEmpty() && storedFileExists(folder + fileName))
            return folder + fileName;
    return {};
}

TfrmSprav::TfrmSprav(QWidget* owner) : QDialog(owner) {
    setObjectName(u"frmSprav"_s);
    szBase = new TSouz(this);
    BookFolder = DbfDir;
    buildForm();
}

TfrmSprav::~TfrmSprav() {
    CloseTable();
}

// The tag is the index of the filter slot the box controls plus one, so that 0, also the answer
// for a null box or one without the property, means no slot.
int TfrmSprav::CheckTag(const QCheckBox* box) {
    return box ? box->property(kSpravTagProperty).toInt() : 0;
}

void TfrmSprav::SetCheckTag(QCheckBox* box, int tag) {
    if (box)
        box->setProperty(kSpravTagProperty, tag);
}

void TfrmSprav::buildForm() {
    if (!AppFont.isEmpty()) {
        QFont f = font();
        // The font setting is a comma-separated text; its first part is used as the family, and
        // the window keeps its own size and style.
        f.setFamily(AppFont.section(u',', 0, 0));
        setFont(f);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mainMenu = new QMenuBar(this);
    layout->setMenuBar(mainMenu);
    auto action = [this](const char* name, const QString& caption, const QString& hint) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    acChoice = action("acChoice", u"Выбрать"_s, u"Выбрать"_s);
    acExit = action("acExit", u"Выход"_s, u"Отказаться от выбора"_s);
    acEdit = action("acEdit", u"Включить режим редактирования"_s, u"Включить режим редактирования"_s);
    acEdit->setShortcut(Qt::Key_F4);
    acEdit->setCheckable(true);
    acHelp = action("acHelp", u"Помощь"_s, u"Помощь"_s);
    acInsert = action("acInsert", u"Новая"_s, u"Создать новую запись"_s);
    acDel = action("acDel", u"Удалить"_s, u"Удалить текущую запись"_s);
    acImport = action("acImport", u"Вставить данные"_s, u"Добавить данные из пользовательского файла той же структуры"_s);
    // Stays hidden until UpdateActions finds edit mode on and the action's "hasHandler" property
    // set.
    acImport->setVisible(false);
    acRenew = action("acRenew", u"Пополнить"_s, u"Пополнить  данные из поставляемого справочника"_s);
    acPack = action("acPack", u"Упаковка"_s, u"Окончательное удаление записей, помеченных на удаление"_s);
    acFilter = action("acFilter", u"Фильтр"_s, u"Установка/снятие фильтра"_s);
    acFilter->setCheckable(true);
    acChangeFilter = action("acChangeFilter", u"Настроить фильтр"_s, u"Настроить фильтр"_s);
    mnChoice_Exit = mainMenu->addMenu(u"Действия"_s);
    mnChoice_Exit->addAction(acChoice);
    mnChoice_Exit->addAction(acExit);
    mnEdit = mainMenu->addMenu(u"Изменение"_s);
    mnEdit->addAction(acEdit);
    mnEdit->addAction(acInsert);
    mnEdit->addAction(acDel);
    mnEditSplit = mnEdit->addSeparator();
    mnEdit->addAction(acImport);
    mnEdit->addAction(acRenew);
    mnEdit->addAction(acPack);
    mainMenu->addMenu(u"Помощь"_s)->addAction(acHelp);

    auto* bars = new QHBoxLayout;
    tbChoice = new QToolBar(u"Выбор"_s, this);
    tbChoice->setObjectName(u"tbChoice"_s);
    tbChoice->addAction(acChoice);
    tbChoice->addAction(acExit);
    tbChoice->addAction(acEdit);
    btnFilter = new QToolButton(this);
    btnFilter->setObjectName(u"btnFilter"_s);
    btnFilter->setDefaultAction(acFilter);
    auto* pmnuFilter = new QMenu(btnFilter);
    pmnuFilter->addAction(acFilter);
    pmnuFilter->addAction(acChangeFilter);
    btnFilter->setMenu(pmnuFilter);
    // A click on the button itself toggles the filter through acFilter; the arrow beside it opens
    // the menu with the filter's setup.
    btnFilter->setPopupMode(QToolButton::MenuButtonPopup);
    tbChoice->addWidget(btnFilter);
    tbChoice->addAction(acHelp);
    tbEdit = new QToolBar(u"Редактирование"_s, this);
    tbEdit->setObjectName(u"tbEdit"_s);
    tbEdit->addAction(acInsert);
    tbEdit->addAction(acDel);
    tbEdit->addAction(acPack);
    tbEdit->addAction(acRenew);
    tbEdit->setVisible(false);
    tbFind = new QToolBar(this);
    tbFind->setObjectName(u"tbFind"_s);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(u"edtFind"_s);
    cbFindMode = new QComboBox(this);
    cbFindMode->setObjectName(u"cbFindMode"_s);
    cbFindMode->addItems({u"По колонке"_s, u"По всем"_s});
    btnFind = new QToolButton(this);
    btnFind->setObjectName(u"btnFind"_s);
    btnFind->setText(u"Искать далее"_s);
    tbFind->addWidget(edtFind);
    tbFind->addWidget(cbFindMode);
    tbFind->addWidget(btnFind);
    bars->addWidget(tbChoice);
    bars->addWidget(tbEdit);
    bars->addWidget(tbFind, 1);
    layout->addLayout(bars);

    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(u"pnlFilter"_s);
    auto* fl = new QHBoxLayout(pnlFilter);
    fl->setContentsMargins(4, 0, 4, 0);
    cbFilter = new QCheckBox(pnlFilter);
    cbFilter->setObjectName(u"cbFilter"_s);
    fl->addWidget(cbFilter);
    fl->addStretch();
    pnlFilter->setVisible(false);
    layout->addWidget(pnlFilter);

    grdBase = new TApolloGrid(this);
    grdBase->setObjectName(u"grdBase"_s);
    layout->addWidget(grdBase, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(StatusBar1), 1);
    layout->addWidget(StatusBar1);
    grdBase->SetStatusBar(StatusBar1);
    grdBase->SetFindEdit(edtFind);
    // The filter sees the grid's keys and double clicks before the grid does, which is how Enter,
    // Escape and a double click come to mean choose or leave.
    grdBase->installEventFilter(this);
    resize(640, 420);

    connect(acChoice, &QAction::triggered, this, [this] { acChoiceExecute(); });
    connect(acExit, &QAction::triggered, this, [this] { acExitExecute(); });
    connect(acEdit, &QAction::triggered, this, [this] { acEditExecute(); });
    connect(acInsert, &QAction::triggered, this, [this] { acInsertExecute(); });
    connect(acDel, &QAction::triggered, this, [this] { acDelExecute(); });
    connect(acPack, &QAction::triggered, this, [this] { acPackExecute(); });
    connect(acRenew, &QAction::triggered, this, [this] { acRenewExecute(); });
    connect(acFilter, &QAction::triggered, this, [this] { acFilterExecute(); });
    connect(acChangeFilter, &QAction::triggered, this, [this] { acChangeFilterExecute(); });
    // The clicked signal comes from the user and not from setChecked, so code may set the box
    // without flipping its slot.
    connect(cbFilter, &QCheckBox::clicked, this, [this] { cbFilterClick(); });
    connect(btnFind, &QToolButton::clicked, this, [this] { FindNext(false); });
    // The textEdited signal is not sent for setText, so FindNext can put the text back into the
    // box without starting a new search.
    connect(edtFind, &QLineEdit::textEdited, this, [this](const QString& text) { FindTyped(text); });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
}

// The stored path uses backslashes, which QFileInfo does not split on every platform, hence the
// replacement before the folder is cut off.
QString TfrmSprav::tableFileName() const {
    return QFileInfo(szBase->GetNormalName().replace(u'\\', u'/')).fileName();
}

// Per table file name in the user's settings, as the program keeps its window layouts.
QString TfrmSprav::registryKeyName() const {
    return tableFileName().toUpper();
}

// A store set on this object goes before the program's own. The result may be null, and the
// callers test for it.
win::RegistryIniFile* TfrmSprav::settingsStore() const {
    return SettingsStore ? SettingsStore : ProgramRegIni();
}

// Returns false when the table cannot be opened; throws when its file is not found or when the
// joined filter is not a logical expression.
bool TfrmSprav::OpenBook(const QString& caption, const QString& tableName, const QString& indexName, int,
                         bool exclusive, bool readOnly) {
    // LookupOrChoose opens the book and then calls Execute, which arrives here again: the second
    // call must leave the open table, its filters and its caption alone.
    if (Opened)
        return true;
    setWindowTitle(caption);
    CloseTable();
    const QString name = withDbfExtension(tableName);
    const QString path = FindBookFile(BookFolder, name);
    if (path.isEmpty())
        throw rtl::Exception(u"Не найден файл "_s + name);
    QString tag = indexName;
    NoIndexField.clear();
    // A leading minus names a key column to search without an index: "-KOD" leaves the table in
    // natural order and keeps KOD in NoIndexField, where FormShow finds the column for the initial
    // key.
    if (tag.startsWith(u'-')) {
        NoIndexField = tag.mid(1);
        tag.clear();
    }
    // The filter, index and open modes left by the previous table are replaced before opening, so
    // none of them is applied to the new file.
    szBase->SetNormalName(path);
    szBase->setFilter(QString());
    szBase->setExclusive(exclusive);
    szBase->setReadOnly(readOnly);
    szBase->setIndexName(QString());
    if (szBase->OpenWithRetry() != 1)
        return false;
    // A key field without a tag of its name leaves the book in natural order.
    if (!tag.isEmpty() && szBase->tagOrder(tag) > 0)
        szBase->setIndexName(tag);
    auto logical = [this](const char* f) {
        const vcl::Field* field = szBase->findField(QString::fromLatin1(f));
        return field && field->dataType() == 'L';
    };
    QString edition;
    // One edition flag of the table is chosen as a filter, the newest first. A table with both
    // TK2005 and TK2004 falls through to the second test when the 2005 edition is off; there the
    // 2004 switch picks TK2004, or TK2003 when it is off too.
    if (logical("TK2005") && TariffEdition2005)
        edition = u"TK2005"_s;
    else if (logical("TK2004"))
        edition = TariffEdition2004 ? u"TK2004"_s : u"TK2003"_s;
    else if (logical("PK900"))
        edition = u"PK900"_s;
    if (!edition.isEmpty())
        AddFilterSlot(edition, true);
    // Books with validity dates show the records valid today. DTOS gives year, month and day as
    // fixed-width digits, so comparing the texts orders them as dates; both end days are included.
    if (szBase->findField(u"DATABEGIN"_s) && szBase->findField(u"DATAEND"_s)) {
        const QString today = rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate());
        AddFilterSlot(QStringLiteral("DTOS(DATABEGIN) <= \"%1\" .and. DTOS(DATAEND) >= \"%1\"").arg(today), true);
    }
    ApplyFilters();
    buildColumns();
    grdBase->SetScope(QString());
    // Set last: if the filters or columns throw, the book still counts as not opened and the next
    // OpenBook closes the table and starts afresh.
    Opened = true;
    return true;
}

void TfrmSprav::buildColumns() {
    // The columns are built while the grid has none; a book opened again keeps those it has.
    if (grdBase->Columns().Count() == 0) {
        if (!Columns.isEmpty()) {
            for (const QString& line : Columns) {
                // A line is "FIELD=Caption"; without the equals sign the whole line is the field
                // and the caption is empty.
                const int eq = line.indexOf(u'=');
                const QString field = eq < 0 ? line : line.left(eq);
                // A column the table cannot show (a field of another layout of the book) is left out.
                bool shown = szBase->findField(field) != nullptr;
                if (!shown) {
                    try {
                        // A column may also be an expression: a text that is no field name still
                        // gets a column if the engine can tell its type.
                        shown = szBase->evalType(field) != 0;
                    } catch (const std::exception&) {
                    }
                }
                if (shown)
                    grdBase->Columns().AddColumn(field, eq < 0 ? QString() : line.mid(eq + 1));
            }
        } else {
            // With no column list the book makes its own: the key from KOD or CODE, the name from
            // NAIM or NAME, then the described fields. The key field found here is also the one
            // StoreChoice reads, so this choice decides what the caller gets back.
            if (KeyField.isEmpty()) {
                for (const char* f : {"KOD", "CODE"})
                    if (szBase->findField(QString::fromLatin1(f))) {
                        KeyField = QString::fromLatin1(f);
                        break;
                    }
            }
            // DBF field names hold at most 10 characters, so a longer one is cut to what the table
            // can have.
            if (!KeyField.isEmpty())
                grdBase->Columns().AddColumn(KeyField.left(10), u"Код"_s);
            for (const char* f : {"NAIM", "NAME"})
                if (szBase->findField(QString::fromLatin1(f))) {
                    grdBase->Columns().AddColumn(QString::fromLatin1(f), u"Наименование"_s);
                    // A name field given by the caller is kept; ExecuteEx returns the text of this
                    // field with the chosen key.
                    if (NameField.trimmed().isEmpty())
                        NameField = QString::fromLatin1(f);
                    break;
                }
            if (FieldDescriptions)
                for (const auto& [field, description] : *FieldDescriptions) {
                    // The column title is the part of the description before the first bar; a
                    // field with a blank title gets no column.
                    const QString title = description.section(u'|', 0, 0);
                    if (!title.trimmed().isEmpty())
                        grdBase->Columns().AddColumn(field.left(10), title);
                }
        }
        grdBase->SetTable(szBase);
    }
    // A freshly opened book starts without the user's filter; FormShow reads the stored one.
    // SaveFilter is cleared so that closing does not overwrite the stored text unless the filter
    // dialog was answered in between.
    UserFilterText.clear();
    SetFilterOn(false);
    SaveFilter = false;
    UpdateActions();
}

void TfrmSprav::CloseTable() {
    // For a table that is not open nothing else is cleared, so filter slots set before the first
    // OpenBook survive the CloseTable it calls.
    if (!szBase || !szBase->active()) {
        Opened = false;
        return;
    }
    const QString key = registryKeyName();
    szBase->close();
    // Writes the filter text under the table's file name, an empty text too, which wipes a filter
    // stored earlier. A failure to write is passed over so that the table still closes fully.
    if (SaveFilter) {
        try {
            if (win::RegistryIniFile* ini = settingsStore())
                ini->writeString(u"WindowsCondition\\Filter"_s, key, StoredFilterText(UserFilterText));
        } catch (const std::exception&) {
        }
    }
    Opened = false;
    // The slots go together with the two references into them, the user's slot index and the check
    // box tag; either one left behind would point at a slot of the next table.
    Filters.clear();
    UserFilterSlot = -1;
    SetCheckTag(cbFilter, 0);
}

// Returns the slot's index. An equal condition reuses its slot, so repeated calls add no
// duplicates; new slots go to the end, which keeps the indexes held in UserFilterSlot and the box
// tags valid.
int TfrmSprav::AddFilterSlot(const QString& condition, bool active) {
    for (size_t i = 0; i < Filters.size(); ++i)
        if (Filters[i].Condition == condition) {
            Filters[i].Active = active;
            return int(i);
        }
    Filters.push_back({condition, active});
    return int(Filters.size()) - 1;
}

// Joins the active, non-blank slots. A single condition is returned as it is; A=1 and B=2 give
// "(A=1) .and. (B=2)". The brackets keep an .or. inside one condition from reaching into its
// neighbours.
QString TfrmSprav::ActiveCondition() const {
    QStringList parts;
    for (const TFilterSlot& s : Filters)
        if (s.Active && !s.Condition.trimmed().isEmpty())
            parts.append(s.Condition);
    if (parts.size() == 1)
        return parts.first();
    QString r;
    for (const QString& p : parts)
        r += (r.isEmpty() ? u"("_s : u" .and. ("_s) + p + u")"_s;
    return r;
}

// Checks that the joined condition is logical before setting it, so when it throws the table still
// has its former filter. On success the table stands on the first record that passes; a caller
// that wants to keep its place must go back itself.
void TfrmSprav::ApplyFilters() {
    if (!szBase->active())
        return;
    const QString condition = ActiveCondition();
    if (!condition.isEmpty()) {
        bool ok = false;
        try {
            // An expression the engine cannot evaluate is treated like one of the wrong type and
            // ends in the same exception.
            ok = szBase->evalType(condition) == xbase::kEvalLogical;
        } catch (const std::exception&) {
        }
        if (!ok)
            throw rtl::Exception(u"Invalid Query Expression"_s);
    }
    szBase->setFilter(condition);
    szBase->first();
}

// Puts the condition into the check box's slot, or into a new one that the box then controls. An
// empty condition leaves the slots alone. With active false the slot is changed but the table
// keeps its filter until the next ApplyFilters.
void TfrmSprav::SetFilterEx(const QString& condition, bool active) {
    if (!condition.isEmpty()) {
        int slot = CheckTag(cbFilter) - 1;
        if (slot >= 0 && slot < int(Filters.size()))
            Filters[slot] = {condition, active};
        else
            slot = AddFilterSlot(condition, active);
        Filters[slot].Active = active;
        SetCheckTag(cbFilter, slot + 1);
    }
    if (szBase->active() && active) {
        // ApplyFilters jumps to the first record, so the old one is remembered and returned to if
        // it still passes the new condition.
        const uint32_t rec = szBase->recNo();
        ApplyFilters();
        if (rec != 0 && (ActiveCondition().isEmpty() || IsRecordVisible(rec)))
            szBase->go(rec);
        if (isVisible())
            refreshAround(szBase->recNo());
    }
}

// Switches the box's slot off and applies the rest at once, unlike SetFilterEx with active false.
void TfrmSprav::SwitchFilterSlotOff() {
    const int slot = CheckTag(cbFilter) - 1;
    if (slot >= 0 && slot < int(Filters.size()))
        Filters[slot].Active = false;
    if (szBase->active())
        ApplyFilters();
}

// Rebuilds the grid's view and puts it on the given record; with record 0 or a table past its end
// the view is refreshed without positioning. The lock taken at the start must be released at the
// end.
void TfrmSprav::refreshAround(uint32_t rec) {
    grdBase->LockUpdate(true);
    grdBase->RefreshView();
    if (rec != 0 && !szBase->eof()) {
        grdBase->ScrollToRecord(rec);
        grdBase->GotoRecord(rec);
    }
    grdBase->FillRowBuffer(true);
    grdBase->LockUpdate(false);
}

// Going to a number ignores the filter while stepping obeys it, so a step forward and back returns
// to the record if it passes. With 3, 5 and 8 visible, 5 goes to 8 and back to 5; 6 goes to 8 and
// back to 5, so it is hidden. From the last visible record the step runs off the end, and last()
// stands in for the step back. The position is restored afterwards.
bool TfrmSprav::IsRecordVisible(uint32_t recNo) {
    if (!szBase->active() || recNo == 0)
        return false;
    const uint32_t saved = szBase->recNo();
    szBase->go(recNo);
    szBase->next();
    if (szBase->eof())
        szBase->last();
    else
        szBase->prior();
    const bool visible = szBase->recNo() == recNo;
    szBase->go(saved);
    return visible;
}

// Marks the user's slot and the buttons but does not filter: ApplyFilters has to follow. Without a
// user slot the filter stays off whatever is asked, and the buttons show that result.
void TfrmSprav::SetFilterOn(bool value) {
    if (UserFilterSlot < 0 || UserFilterSlot >= int(Filters.size())) {
        FilterOn = false;
    } else {
        Filters[UserFilterSlot].Active = value;
        FilterOn = value;
    }
    acFilter->setChecked(FilterOn);
    btnFilter->setDown(FilterOn);
}

// With choosing off, Enter and a double click start editing instead, see acChoiceExecute. The
// whole first menu is hidden with the action; leaving remains on the toolbar.
void TfrmSprav::SetChoiceAllowed(bool value) {
    choiceAllowed_ = value;
    acChoice->setVisible(value);
    mnChoice_Exit->menuAction()->setVisible(value);
    acExit->setToolTip(value ? u"Отказаться от выбора"_s : u"Выход"_s);
}

void TfrmSprav::SetEditAllowed(bool value) {
    editAllowed_ = value;
    acEdit->setVisible(value);
    UpdateActions();
}

void TfrmSprav::SetFilterCaption(const QString& text) {
    filterCaption_ = text;
    cbFilter->setText(text);
}

void TfrmSprav::UpdateActions() {
    mnEdit->menuAction()->setVisible(acEdit->isVisible());
    tbEdit->setVisible(editMode_);
    acInsert->setVisible(editMode_);
    acDel->setVisible(editMode_);
    acPack->setVisible(editMode_);
    acImport->setVisible(editMode_ && acImport->property("hasHandler").toBool());
    mnEditSplit->setVisible(acRenew->isVisible() || acPack->isVisible());
    // An action is enabled exactly when it is visible, so one hidden by the mode cannot be
    // triggered another way.
    for (QAction* a : {acInsert, acDel, acImport, acRenew})
        a->setEnabled(a->isVisible());
    acEdit->setToolTip(editMode_ ? u"Отключить режим редактирования"_s : u"Включить режим редактирования"_s);
}

// Reads the table's current record, so the caller must first move the table to the chosen one.
// ResultValues gets at least one element even when no result fields are asked for; a result may be
// an expression, and one that cannot be evaluated is left empty.
void TfrmSprav::StoreChoice() {
    ChosenKey = KeyField.isEmpty() ? QString() : evalText(*szBase, KeyField);
    ResultValues.assign(std::max<qsizetype>(1, ResultFields.size()), QVariant());
    for (int i = 0; i < ResultFields.size(); ++i)
        ResultValues[i] = evalValue(*szBase, ResultFields[i]);
    // Bound document values are set directly from the record; a binding whose field the table
    // lacks keeps its old text.
    if (Bindings)
        for (const auto& [field, value] : *Bindings)
            if (value && szBase->findField(field))
                value->SetText(szBase->FieldAsString(field));
}

void TfrmSprav::Execute(const QString& keyValue, const QString& caption, const QString& tableName,
                        const QString& indexName, int reserved, QString& result) {
    QString name;
    ExecuteEx(caption, tableName, indexName, QString(), QString(), QString(), keyValue, name, reserved, result);
}

void TfrmSprav::ExecuteEx(const QString& caption, const QString& tableName, const QString& indexName,
                          const QString& scopeTop, const QString& scopeBottom, const QString& extraFilter,
                          const QString& keyValue, QString& nameValue, int reserved, QString& result) {
    InitialKey = keyValue;
    // The passed key is the answer from the start, so a failed open or a cancel gives it back
    // unchanged.
    result = keyValue;
    if (!OpenBook(caption, tableName, indexName, reserved, false, !GetEditAllowed()))
        return;
    // The extra filter may hold several lines, each an alternative rather than a further
    // condition. The first is tried, and while no record passes, the next line replaces it in the
    // same slot; the last one stays even if it also finds nothing.
    QStringList alternatives = extraFilter.split(QRegularExpression(u"[\r\n]+"_s), Qt::SkipEmptyParts);
    if (!alternatives.isEmpty()) {
        const int slot = AddFilterSlot(alternatives.first(), true);
        ApplyFilters();
        for (int i = 1; i < alternatives.size() && szBase->visibleCount() == 0; ++i) {
            Filters[slot].Condition = alternatives[i];
            ApplyFilters();
        }
    }
    // A scope is a range of index keys, so it is set when an index order is active and skipped in
    // natural order.
    if (szBase->activeOrder() > 0)
        szBase->SetScopeRange(scopeTop, scopeBottom);
    if (ShowModalBook() != rtl::mrOk)
        return;
    result = ChosenKey;
    if (!NameField.trimmed().isEmpty() && szBase->findField(NameField.trimmed())) {
        // The name loses the blanks that pad it on the right; leading ones are kept. After a
        // cancel this point is not reached and the caller's name stays.
        QString text = szBase->FieldAsString(NameField.trimmed());
        while (text.endsWith(u' '))
            text.chop(1);
        nameValue = text;
    }
}

// FormShow changes an engine-wide switch that FormClose puts back. done() normally calls
// FormClose; if the window ended without it, closing_ is still false and the call is made here, so
// it runs once per showing.
int TfrmSprav::ShowModalBook() {
    closing_ = false;
    const vcl::DialogRecord record{objectName(), windowTitle(), tableFileName(), {}, QString(), {}};
    const int result = vcl::execDialog(*this, record);
    if (!closing_)
        FormClose();
    return result;
}

// Returns true when the key was found, chosen in the window or cleared on request, and also, with
// the key untouched, when neither seeking nor asking was wanted. False means the book did not
// open, the key was not found and not asked about, the user kept it as it was, or the window was
// cancelled.
bool TfrmSprav::LookupOrChoose(QString& keyValue, const QString& caption, const QString& tableName,
                               const QString& keyField, bool seekFirst, bool askWhenMissing, int reserved) {
    if (!OpenBook(caption, tableName, keyField, reserved, false, !GetEditAllowed()))
        return false;
    bool showBook = !seekFirst && askWhenMissing;
    if (seekFirst) {
        bool found = false;
        if (szBase->tagOrder(keyField) > 0) {
            szBase->setIndexName(keyField);
            szBase->first();
            // The index holds keys of a fixed width, so a longer text is cut to it: with a
            // 4-character key "12345" is sought as "1234". The check after the seek rejects a stop
            // on a different key, but a shorter text passes: "12" accepts "1234".
            const int keyLength = szBase->evalString(szBase->indexKey()).size();
            const QString cut = keyLength > 0 ? keyValue.left(keyLength) : keyValue;
            found = szBase->seek(cut) && szBase->evalString(szBase->indexKey()).startsWith(cut);
        } else {
            // The key goes into the condition as a literal, so a typed key cannot change what it does.
            found = szBase->locate(keyField + u"="_s + XbaseLiteralText(keyValue));
        }
        if (found) {
            StoreChoice();
            keyValue = ChosenKey;
            return true;
        }
        if (!askWhenMissing) {
            // Moves past the last record, where fields read as blank, so that StoreChoice returns
            // empty values and not those of whatever record the search left behind.
            if (!szBase->eof()) {
                szBase->last();
                szBase->next();
            }
            StoreChoice();
            keyValue = ChosenKey;
            return false;
        }
        // The custom buttons answer -1, -2 and -3 in their order: open the book, leave the text,
        // clear it.
        const int answer = MessageDlgTextFmt(
            u"Значение не найдено"_s, mtConfirmation,
            u"В справочнике "_s + caption + u" не найдено выражение "_s + keyValue, {bkCustom, bkCustom, bkCustom},
            0, 0,
            {u"Справочник|Вызвать справочник для выбора"_s, u"Оставить|Оставить как есть"_s,
             u"Очистить|Очистить содержимое"_s});
        if (answer == -3) {
            // Clearing uses the blank record past the end, so the key and the result values all
            // become empty together.
            szBase->last();
            szBase->next();
            StoreChoice();
            keyValue = ChosenKey;
            return true;
        }
        if (answer != -1)
            return false;
        showBook = true;
    }
    if (!showBook)
        return true;
    QString local;
    // The book is already open, so this call skips opening and goes on to show it. The local
    // result is not needed, as ChosenKey holds the choice.
    Execute(keyValue, caption, tableName, keyField, reserved, local);
    if (result() != rtl::mrOk)
        return false;
    keyValue = ChosenKey;
    return true;
}

void TfrmSprav::StoreRecord(const QString& keyValue, const QString& tableName, const QString& keyField) {
    // Must come before the lookup: OpenBook opens the table read-only while editing is not
    // allowed, and the writes below would then fail.
    SetEditAllowed(true);
    // The lookup overwrites its key argument with the key of the record it stopped on; comparing
    // the two tells a full match from a mere prefix.
    QString copy = keyValue;
    // The lookup also stops on a key that only begins with the text: that record is another key's.
    if (LookupOrChoose(copy, QString(), tableName, keyField, true, false, 0) && copy.trimmed() == keyValue.trimmed()) {
        szBase->edit();
    } else {
        szBase->append();
        szBase->fieldByName(keyField).setAsString(keyValue);
    }
    // Fields and values are paired by position; the longer list's surplus is ignored, and so is a
    // result that is an expression rather than a field of the table.
    for (int i = 0; i < ResultFields.size() && i < int(StoreValues.size()); ++i) {
        vcl::Field* f = szBase->findField(ResultFields[i]);
        if (!f)
            continue;
        const QVariant& v = StoreValues[i];
        // The variant's type chooses the setter. Kinds other than logical, double and int are
        // written as text, an empty variant as an empty text.
        if (v.typeId() == QMetaType::Bool)
            f->setAsBoolean(v.toBool());
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
            f->setAsFloat(v.toDouble());
        else
            f->setAsString(v.toString());
    }
    szBase->post();
}

void TfrmSprav::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSprav::FormShow() {
    LastKey = 0;
    // Hiding deleted records is a setting of the whole engine, not of this table. Its state is
    // saved before it is switched on, for FormClose to restore.
    DeletedHidden = deletedHiddenNow();
    sx_SetDeleted(true);
    grdBase->SetScope(QString());
    grdBase->AutoSizeColumns();
    int sum = 0;
    // Each column takes its width plus one pixel for the grid line. The window is widened by what
    // is missing, before the saved layout is restored, so a size the user has set wins.
    for (int i = 0; i < grdBase->Columns().Count(); ++i)
        sum += grdBase->ColWidth(i + 1) + 1;
    if (LayoutKey.isEmpty()) {
        // The layout is kept per class, table and column set, so two books over one table with
        // different columns do not share widths. Names are added until the key passes 120
        // characters, which limits its length.
        LayoutKey = QString::fromLatin1(metaObject()->className()) + u" "_s + tableFileName();
        for (int i = 0; i < grdBase->Columns().Count(); ++i) {
            LayoutKey += u","_s + grdBase->Columns().ColumnInfAt(i)->ColumnName;
            if (LayoutKey.size() > 120)
                break;
        }
    }
    const int extra = sum - grdBase->width();
    if (extra > 0)
        resize(width() + extra, height());
    if (!layoutKeeper_)
        layoutKeeper_ = std::make_unique<TSaveCondition>(this, settingsStore());
    layoutKeeper_->Restore(LayoutKey);

    win::RegistryIniFile* ini = settingsStore();
    UserFilterText =
        ini ? FilterTextFromStore(ini->readString(u"WindowsCondition\\Filter"_s, registryKeyName(), QString())) : QString();
    if (!UserFilterText.isEmpty()) {
        // The description is what gets stored; the condition is built again from it at each
        // showing, which needs the grid's columns to be in place.
        const QString condition = BuildFilterExpression(UserFilterText, grdBase);
        if (UserFilterSlot < 0)
            UserFilterSlot = AddFilterSlot(condition, false);
        else
            Filters[UserFilterSlot].Condition = condition;
        // Switched on, also when a reused book shows again with it on already.
        SetFilterOn(true);
        ApplyFilters();
        refreshAround(szBase->recNo());
        UpdateActions();
    }
    // The initial key is sought in the key column, or in the one named with the leading minus, or
    // in the first column if the grid does not show that one. It takes precedence over the
    // remembered position.
    if (!InitialKey.trimmed().isEmpty()) {
        QString column = KeyField;
        if (!NoIndexField.isEmpty())
            column = NoIndexField;
        if (grdBase->Columns().IndexOf(column) < 0 && grdBase->Columns().Count() > 0)
            column = grdBase->Columns().ColumnInfAt(0)->ColumnName;
        grdBase->FindText(InitialKey.trimmed(), true, column, false);
    } else if (!restorePosition() && szBase->active()) {
        // No remembered record, or one now filtered out or deleted: the book opens at the top.
        szBase->first();
        grdBase->RefreshView();
        if (!szBase->eof())
            grdBase->GotoRecord(szBase->recNo());
    }
    const bool filterShown = !filterCaption_.trimmed().isEmpty();
    cbFilter->setVisible(filterShown);
    pnlFilter->setVisible(filterShown);
    acRenew->setVisible(false);
    // The renew action is offered when the catalogue lists this table, by file name without
    // extension, and its DEFAULT entry is not empty. If the catalogue cannot be opened or read,
    // the action just stays hidden.
    if (GetEditAllowed() && RenewAllowed) {
        const auto holder = std::make_unique<TSouz>();
        TSouz* catalogue = holder.get();
        try {
            OpenDbNamesTable(catalogue, false, nullptr);
            if (catalogue->active()) {
                const QString name = QFileInfo(tableFileName()).completeBaseName().toUpper();
                if (catalogue->locate(u"UPPER(ALLTRIM(DBNAME))=="_s + XbaseLiteralText(name)))
                    acRenew->setVisible(!catalogue->FieldAsTrimString(u"DEFAULT"_s).isEmpty());
            }
        } catch (const std::exception&) {
        }
    }
    UpdateActions();
    grdBase->setFocus();
}

bool TfrmSprav::restorePosition() {
    win::RegistryIniFile* ini = settingsStore();
    if (!ini || !szBase->active())
        return false;
    const int rec = ini->readInteger(u"WindowsCondition\\Pos"_s, registryKeyName(), 0);
    // The remembered number comes from an earlier session: the table may have shrunk since, or the
    // record may be filtered out or deleted, so it is checked before the table moves there.
    if (rec > 0 && uint32_t(rec) <= szBase->recordCount() && IsRecordVisible(uint32_t(rec))) {
        szBase->go(uint32_t(rec));
        grdBase->RefreshView();
        grdBase->ScrollToRecord(uint32_t(rec));
        grdBase->GotoRecord(uint32_t(rec));
        return true;
    }
    return false;
}

void TfrmSprav::FormClose() {
    closing_ = true;
    if (layoutKeeper_)
        layoutKeeper_->Save(LayoutKey);
    sx_SetDeleted(DeletedHidden);
}

void TfrmSprav::done(int result) {
    // Has to run before QDialog::done, which hides the window and would make the visibility test
    // fail. The flag keeps a second call from saving and restoring again.
    if (isVisible() && !closing_)
        FormClose();
    QDialog::done(result);
}

bool TfrmSprav::event(QEvent* e) {
    // Coming back to the window rereads the view, so changes made to the table from another window
    // meanwhile are shown.
    if (e->type() == QEvent::WindowActivate && szBase->active() && isVisible()) {
        grdBase->RefreshView();
        grdBase->update();
    }
    return QDialog::event(e);
}

bool TfrmSprav::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdBase) {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // The key pressed in this grid is remembered, and its release acts only if it matches.
            // An Enter pressed in the window before, and released after the book has opened,
            // therefore chooses nothing; FormShow clears the memory for the same reason.
            LastKey = k;
            // The presses are swallowed here and acted on at release. An Escape let through could
            // reach QDialog, which closes on the press. In edit mode Enter goes to the grid, and
            // an open cell editor keeps Escape for itself.
            if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !editMode_)
                return true;
            if (k == Qt::Key_Escape && !grdBase->Editing())
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // A held key sends repeated releases; they are ignored, so the action waits for the
            // real one.
            if (k == LastKey && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                LastKey = 0;
                if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !grdBase->Editing()) {
                    acChoiceExecute();
                    return true;
                }
                if (k == Qt::Key_Escape && !grdBase->Editing()) {
                    acExitExecute();
                    return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            acChoiceExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSprav::acChoiceExecute() {
    if (!szBase->active())
        return;
    if (choiceAllowed_) {
        // The grid's current row and the table's position can differ, and StoreChoice reads the
        // table, so the table is moved to the row first.
        const uint32_t rec = grdBase->GetCurrentRecNo();
        if (rec != 0)
            szBase->go(rec);
        StoreChoice();
        // The record number is remembered for restorePosition at the next showing. Failing to
        // write it must not spoil the choice, so the error is dropped.
        if (win::RegistryIniFile* ini = settingsStore()) {
            try {
                ini->writeInteger(u"WindowsCondition\\Pos"_s, registryKeyName(), int(szBase->recNo()));
            } catch (const std::exception&) {
            }
        }
        done(rtl::mrOk);
        return;
    }
    // With choosing off the same command edits the current cell. Grid columns count from 1 and the
    // column list from 0, hence the minus one; column 0 is taken as the first.
    TColumnInf* column = grdBase->Columns().Count() > 0
                             ? grdBase->Columns().ColumnInfAt(std::max(0, grdBase->Col() - 1))
                             : nullptr;
    // The hook may refuse the cell editor by returning false; edit mode then stays as it was.
    if (grdBase->OnCanEditField && !grdBase->OnCanEditField(grdBase, grdBase->GetCurrentRecNo(), column, efClick))
        return;
    SetEditMode(true);
    grdBase->ShowEditor(true);
}

void TfrmSprav::acExitExecute() {
    done(rtl::mrCancel);
}

void TfrmSprav::SetEditMode(bool value) {
    editMode_ = value;
    acEdit->setChecked(value);
    UpdateActions();
    // Deleted records are shown while editing, so that acDelExecute can be used on them to take
    // the mark off again, and are hidden when editing ends.
    sx_SetDeleted(!value);
    if (value) {
        grdBase->SetOptions(grdBase->Options() | goEditing);
        // A shared reference table of the main window open on the same file would keep it from being
        // written; it is closed (the main window opens it again when it needs it).
        const QString mine = QFileInfo(RealPath(szBase->GetNormalName())).canonicalFilePath();
        for (int i = 0; i < 30 && i < NsiTableCount; ++i) {
            TSouz* t = NsiBases[i];
            if (!t || t == szBase || !t->active())
                continue;
            const QString theirs = QFileInfo(RealPath(t->GetNormalName())).canonicalFilePath();
            // Both paths are resolved to their canonical form and compared without case, as two
            // tables may reach one file by differently written names. An empty path, given for a
            // file that does not exist, matches nothing.
            if (!mine.isEmpty() && mine.compare(theirs, Qt::CaseInsensitive) == 0)
                t->close();
        }
    } else {
        grdBase->SetOptions(grdBase->Options() & ~unsigned(goEditing));
    }
    if (szBase->active())
        refreshAround(szBase->recNo());
}

// A handler replaces the plain append completely; it can call AppendRecord itself with its own
// preset.
void TfrmSprav::acInsertExecute() {
    if (OnInsert) {
        OnInsert(this);
        return;
    }
    AppendRecord();
}

// Returns true when the record was posted; false while a cell is being edited, with the table
// closed or locked elsewhere, or after an error, which is shown here.
bool TfrmSprav::AppendRecord(const std::function<void(TSouz&)>& preset) {
    if (grdBase->Editing() || !szBase->active())
        return false;
    // The record is added under the table's lock; a table another user holds locked takes none.
    const int before = sx_Select(szBase->workArea());
    const bool locked = sx_Flock();
    sx_Select(before);
    if (!locked)
        return false;
    auto unlock = [this] {
        const int previous = sx_Select(szBase->workArea());
        sx_Unlock(0);
        sx_Select(previous);
    };
    try {
        szBase->append();
        // The preset fills the new record before it is posted, so the record is first written with
        // its starting values in place.
        if (preset)
            preset(*szBase);
        szBase->post();
        unlock();
    } catch (const std::exception& e) {
        // An error may come before or after the record left insert state; the cancel applies to
        // one still being inserted. The lock is released on this path too, before the message
        // waits for the user.
        if (szBase->state() == vcl::DatasetState::Insert)
            szBase->cancel();
        unlock();
        MessageDlgText(windowTitle(), QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
        return false;
    }
    grdBase->InsertRow();
    return true;
}

void TfrmSprav::acDelExecute() {
    if (grdBase->Editing() || !szBase->active())
        return;
    const uint32_t rec = grdBase->GetCurrentRecNo();
    if (rec == 0)
        return;
    szBase->go(rec);
    // The first byte of a DBF record is its deletion mark, an asterisk when deleted. The command
    // works as a toggle: it recalls a marked record and marks any other. The data stay in the file
    // until packing.
    if (szBase->recordBuffer().startsWith('*')) {
        const int before = sx_Select(szBase->workArea());
        // When another user holds the record, the recall is skipped and the mark stays.
        if (sx_Rlock(rec)) {
            sx_Recall();
            sx_Commit();
            sx_Unlock(rec);
        }
        sx_Select(before);
        szBase->refresh();
    } else {
        szBase->DeleteRecord();
    }
    grdBase->update();
}

void TfrmSprav::acPackExecute() {
    // Packing removes the marked records from the file for good, and those behind them get new
    // numbers, so the grid is set up again.
    szBase->Pack();
    grdBase->SetScope(QString());
    grdBase->update();
}

void TfrmSprav::acRenewExecute() {
    const QString file = tableFileName().toUpper();
    const QString caption = windowTitle();
    grdBase->hide();
    const auto filters = Filters;
    // The table is closed directly and not through CloseTable, which would also drop the filter
    // slots and the check box's tag. It must be closed because the update works on the same file.
    szBase->close();
    Opened = false;
    try {
        UpdateUserTables({}, false, file, false);
    } catch (const std::exception& e) {
        // After a failed update the message is shown and the book is still opened again below.
        MessageDlgText(caption, QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
    }
    if (szBase->OpenWithRetry() == 1) {
        Opened = true;
        Filters = filters;
        ApplyFilters();
    }
    grdBase->SetScope(QString());
    grdBase->show();
}

void TfrmSprav::acFilterExecute() {
    // Toggles the user's filter, or opens its setup when none has been defined yet.
    if (UserFilterSlot >= 0) {
        SetFilterOn(!FilterOn);
        ApplyFilters();
        if (isVisible())
            refreshAround(szBase->recNo());
        UpdateActions();
    } else {
        acChangeFilterExecute();
    }
}

void TfrmSprav::acChangeFilterExecute() {
    UpdateActions();
    TfrmFilter dialog(this, grdBase);
    dialog.Description = UserFilterText;
    try {
        const int answer = RunFilterDialog ? RunFilterDialog(dialog)
                                           : vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(),
                                                                      QString(), {}, QString(), {}});
        // Yes applies the description, No switches the user's filter off, and any other answer
        // leaves the filter and the stored text as they were.
        if (answer == rtl::mrYes || answer == rtl::mrNo) {
            if (answer == rtl::mrYes) {
                const QString condition = BuildFilterExpression(dialog.Description, grdBase);
                if (UserFilterSlot < 0)
                    UserFilterSlot = AddFilterSlot(condition, false);
                else
                    Filters[UserFilterSlot].Condition = condition;
                btnFilter->setToolTip(condition);
                // A description that yields an empty condition switches the filter off, and the
                // previous filter text is then kept.
                SetFilterOn(!condition.isEmpty());
                if (FilterOn)
                    UserFilterText = dialog.Description;
            } else {
                UserFilterText.clear();
                SetFilterOn(false);
            }
            // Decides whether CloseTable writes the filter text. After a No that text is empty, so
            // saving it removes the stored filter.
            SaveFilter = dialog.cbSaveFilter->isChecked();
            ApplyFilters();
            if (isVisible())
                refreshAround(szBase->recNo());
        }
    } catch (const std::exception&) {
        // A condition that cannot be built or applied is switched off and the other slots are
        // applied again, so the book remains usable.
        SetFilterOn(false);
        try {
            ApplyFilters();
        } catch (const std::exception&) {
        }
    }
    UpdateActions();
}

// Serves any check box whose tag names a slot; a null sender means the book's own box, the one
// OnFilterClick can take over. The slot is flipped rather than set from the box, so the box must
// agree with its slot beforehand.
void TfrmSprav::cbFilterClick(QCheckBox* sender) {
    if (!sender)
        sender = cbFilter;
    if (OnFilterClick && sender == cbFilter) {
        OnFilterClick(this);
    } else if (szBase->active()) {
        const int slot = CheckTag(sender) - 1;
        if (slot >= 0 && slot < int(Filters.size()))
            Filters[slot].Active = !Filters[slot].Active;
        ApplyFilters();
        if (isVisible())
            refreshAround(szBase->recNo());
    }
    grdBase->setFocus();
}

QString TfrmSprav::findColumnName() const {
    TColumnInf* column = grdBase->Columns().Count() > 0
                             ? grdBase->Columns().ColumnInfAt(std::max(0, grdBase->Col() - 1))
                             : nullptr;
    return column ? column->ColumnName : QString();
}

void TfrmSprav::FindTyped(const QString& text) {
    if (text.isEmpty() || !szBase->active())
        return;
    // A text no record begins with leaves the book where it stands; the box keeps what was typed.
    const uint32_t at = szBase->recNo();
    if (!grdBase->FindText(text, true, findColumnName(), cbFindMode->currentIndex() == 1)) {
        szBase->go(at);
        QApplication::beep();
    }
}

void TfrmSprav::FindNext(bool fromStart) {
    const QString text = edtFind->text();
    if (text.isEmpty() || !szBase->active())
        return;
    const bool all = cbFindMode->currentIndex() == 1;
    if (grdBase->FindText(text, fromStart, findColumnName(), all))
        return;
    const int answer = MessageDlgTextFmt(u"Значение не найдено"_s, mtInformation,
                                         u"Вниз от текущей позиции не найдено выражение \""_s + text + u"\""_s,
                                         {bkCustom, bkCustom}, 0, 0, {u"Искать с начала"_s, u"Закрыть"_s});
    // The first custom button answers -1 and restarts from the top. If that search fails too, the
    // question comes again, until the user closes it or the text is found.
    if (answer == -1) {
        szBase->first();
        grdBase->RefreshView();
        edtFind->setText(text);
        FindNext(true);
    }
}

void TfrmSprav::ImportFromFile(const QString& title, const QString& fileFilter, const QString& tagName,
                               const std::function<void(TSouz&, TSouz&)>& copyRecord) {
    QFileDialog dialog(this, title);
    // The filter text is "name|mask": "Tables|*.dbf" becomes "Tables (*.dbf)", the form Qt
    // expects.
    dialog.setNameFilter(fileFilter.section(u'|', 0, 0) + u" ("_s + fileFilter.section(u'|', 1, 1) + u")"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, true);
    const vcl::DialogRecord record{u"file"_s, title, QString(), {}, QString(), {}};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportFromTable(StoredPath(dialog.selectedFiles().first()), tagName, copyRecord);
}

// Walks the source table, opened read-only, and calls copyRecord for each record with the source
// standing on it. Adding or changing and posting the target record is up to copyRecord.
void TfrmSprav::ImportFromTable(const QString& storedPath, const QString& tagName,
                                const std::function<void(TSouz&, TSouz&)>& copyRecord) {
    TSouz source;
    source.SetNormalName(storedPath);
    source.setReadOnly(true);
    try {
        if (source.OpenWithRetry() != 1)
            return;
    } catch (const std::exception& e) {
        MessageDlgText(windowTitle(), QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
        return;
    }
    if (auto* first = qobject_cast<QLabel*>(StatusBar1->children().value(1)))
        first->setText(u"Копирование данных"_s);
    auto* bar = new QProgressBar(StatusBar1);
    bar->setRange(0, int(source.recordCount()));
    StatusBar1->addPermanentWidget(bar, 1);
    try {
        // The book is put in the given index order before copying, so that copyRecord can look up
        // existing keys; the order stays set afterwards.
        szBase->setIndexName(tagName);
        for (source.first(); !source.eof(); source.next()) {
            copyRecord(source, *szBase);
            bar->setValue(bar->value() + 1);
        }
    } catch (const std::exception& e) {
        // The record being copied is dropped; those copied before stay.
        if (szBase->state() == vcl::DatasetState::Edit || szBase->state() == vcl::DatasetState::Insert)
            szBase->cancel();
        MessageDlgText(windowTitle(), QString::fromUtf8(e.what()), mtError, ButtonMask(bkOk));
    }
    grdBase->SetScope(QString());
    delete bar;
    source.close();
}

// A date edit cannot be empty, so its minimum date stands for no date and is returned as 0.
// SetDateEditDay makes the same exchange the other way.
int64_t DateEditDay(const QDateEdit* edit) {
    const QDate d = edit->date();
    return d == edit->minimumDate() ? 0 : int64_t(rtl::encodeDate(d.year(), d.month(), d.day()));
}

void SetDateEditDay(QDateEdit* edit, int64_t day) {
    if (day == 0) {
        edit->setDate(edit->minimumDate());
        return;
    }
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(rtl::DateTime(day), y, m, d);
    edit->setDate(QDate(y, m, d));
}

namespace {

// An "edt" + field control of a card, with the grid's column of that field (-1 when none).
struct TEdtControl {
    QString field;
    int column = -1;
    QLineEdit* line = nullptr;
    QDateEdit* date = nullptr;
};

// The control's name ties it to its field: "edtNAIM" serves NAIM. Controls that are neither a line
// nor a date edit are listed with both pointers null, and loading and saving pass them by.
std::vector<TEdtControl> edtControls(QWidget& card, TApolloGrid* grid) {
    std::vector<TEdtControl> out;
    for (QWidget* w : card.findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(u"edt"_s))
            continue;
        TEdtControl c;
        c.field = w->objectName().mid(3);
        c.column = grid->Columns().IndexOf(c.field);
        c.line = qobject_cast<QLineEdit*>(w);
        c.date = qobject_cast<QDateEdit*>(w);
        out.push_back(c);
    }
    return out;
}

}  // namespace

void TGetRecordForm::LoadFromRecord(TApolloGrid* grid) {
    auto* table = static_cast<TSouz*>(grid->Table());
    for (const TEdtControl& c : edtControls(*this, grid)) {
        // A field the grid does not show is read from the table itself, with the field's size as
        // the limit of input. A field with a column is loaded as the grid displays it, with the
        // column's caption as the hint.
        if (c.column < 0) {
            vcl::Field* f = table->findField(c.field);
            if (!f)
                continue;
            if (c.date)
                SetDateEditDay(c.date, f->asDate());
            else if (c.line) {
                c.line->setMaxLength(f->size());
                c.line->setText(f->asString());
            }
            continue;
        }
        TColumnInf* column = grid->Columns().ColumnInfAt(c.column);
        vcl::Field* f = column->GetField();
        // A date column without a date is passed over.
        if (column->GetDataType() == TGridDataType::Date && (!f || f->asDate() == 0))
            continue;
        if (c.date && f)
            SetDateEditDay(c.date, f->asDate());
        else if (c.line) {
            c.line->setText(column->GetValueText());
            c.line->setToolTip(column->Caption);
            // The limit is at least one character, so a column of zero width does not leave a box
            // that takes no input.
            c.line->setMaxLength(std::max(1, column->GetDisplayWidth()));
        }
    }
}

// Writes the controls into the current record but does not post it; that is left to the caller.
void TGetRecordForm::SaveToRecord(TApolloGrid* grid) {
    auto* table = static_cast<TSouz*>(grid->Table());
    for (const TEdtControl& c : edtControls(*this, grid)) {
        vcl::Field* f = c.column < 0 ? table->findField(c.field) : grid->Columns().ColumnInfAt(c.column)->GetField();
        // Dates, and fields without a column, are set on the field directly; other texts go
        // through the column, the counterpart of the displayed text LoadFromRecord took from it.
        if (c.column < 0 || c.date) {
            if (!f)
                continue;
            // Edit state is started from browse state alone, so a record just appended stays in
            // its insert.
            if (table->state() == vcl::DatasetState::Browse)
                table->edit();
            if (c.date)
                f->setAsDate(DateEditDay(c.date));
            else if (c.line)
                f->setAsString(c.line->text());
        } else if (c.line) {
            grid->Columns().ColumnInfAt(c.column)->SetValue(c.line->text());
        }
    }
}

// Moves past the last record, where fields read as blank, and loads the card from there. The table
// is left at its end, so the caller must position it again before using the current record.
void TGetRecordForm::LoadBlank(TApolloGrid* grid) {
    vcl::TableDataset* table = grid->Table();
    table->last();
    table->next();
    LoadFromRecord(grid);
}
