/*
 * Edits the settings of the document inventory: four heading lines, ten closing lines and a list
 * of documents in three sections, stored in a shared table. LoadList turns each row into a
 * TStrInfo of name and value pairs owned by lists_, and the check list shows one section through
 * raw pointers to those entries. Drags and ticks live only in the check list until
 * tcSetOpisChanging copies them back, which has to happen before a section is switched,
 * restructured or saved. On OK, done() rewrites the table first and keeps the window open if that
 * fails; the caller's settings group is filled only afterwards.
 */
#include "ui/accompanying/frmNewSetOpis.h"

#include "core/base/ProgramPaths.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/FormFont.h"
#include "model/accompanying/OpisEntries.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/kit/FormStorage.h"
#include "ui/shell/SettingsForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed from 0 like the tabs and lists_, while the table's RAZDEL counts from 1. The list is
// built on the first call and shared from then on.
const QStringList& opisSectionHeads() {
    static const QStringList heads{
        u"I. Документы, необходимые для принятия ГТД"_s,
        u"II. Документы, необходимые для начала проверки ГТД"_s,
        u"III. Дополнительные документы, представляемые по запросу\r\nтаможенного органа"_s};
    return heads;
}

// A field's text as an entry keeps it.
QString opisFieldText(const vcl::Field& f) {
    // Logical fields become "T" or "F", the form in which COPY and CHECKED are compared and which
    // SaveList turns back into a boolean.
    if (f.dataType() == 'L')
        return f.asBoolean() ? u"T"_s : u"F"_s;
    return f.asString().trimmed();
}

// Empty and unreadable text both give 0, which stands for no date throughout this code.
rtl::DateTime opisDate(const QString& text) {
    rtl::DateTime d = 0;
    return rtl::tryStrToDate(text.trimmed(), d) ? d : 0;
}

vcl::PictureEdit* opisDateField(QWidget* parent, const char* name) {
    auto* f = new vcl::PictureEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDataType(vcl::PictureType::Date);
    f->setPictureMask(u"dd/mm/yyyy"_s);
    return f;
}

// A field without a mask, one without a date and a day number of 0 all give an empty string.
QString opisDateFieldText(vcl::PictureEdit* f) {
    const int64_t day = f->mask() ? f->mask()->date().value_or(0) : 0;
    return day ? rtl::dateToStr(rtl::DateTime(day)) : QString();
}

// Unreadable text reaches the mask as day 0; while the field has no mask the call has no effect.
void opisSetDateField(vcl::PictureEdit* f, const QString& text) {
    if (!f->mask())
        return;
    f->mask()->setDate(int64_t(opisDate(text)));
    f->refresh();
}

}  // namespace

// Names are compared without regard to case, and a missing name reads the same as an empty value.
QString TStrInfo::Value(const QString& name) const {
    for (const auto& p : pairs_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// Replaces the value under the name as first stored, or appends a new pair, so a name differing
// only in case never makes a second pair.
void TStrInfo::SetValue(const QString& name, const QString& value) {
    for (auto& p : pairs_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    pairs_.append({name, value});
}

// An empty code shows as 0000, and an empty number drops its brackets. No code, name "Контракт",
// number "15" and COPY "T" give "0000 Контракт <15> (копия)"; without the number and with COPY "F"
// it is "0000 Контракт (оригинал)".
QString FormatOpisListCaption(const TStrInfo& entry) {
    const QString code = entry.Value(u"KOD"_s).trimmed();
    QString caption = (code.isEmpty() ? u"0000"_s : code) + u' ' + entry.Value(u"NAME"_s).trimmed() + u' ';
    if (const QString number = entry.Value(u"NUMBER"_s).trimmed(); !number.isEmpty())
        caption += u'<' + number + u"> "_s;
    return caption + (entry.Value(u"COPY"_s) == u"T"_s ? u"(копия)"_s : u"(оригинал)"_s);
}

bool InsertOpisMacro(QLineEdit* field) {
    if (!field)
        return false;
    // The choices have to stand in the order of OpisMacroNames(), because the answer minus 1 is
    // used as the index into it.
    const int n =
        ChoiceDialog(false, u"Выберите макрос"_s, QString(),
                     {u"№ ГТД|Номер ГТД, к которой\rприлагается данная опись"_s,
                      u"архивный № описи|архивный № описи\r(формируется после сохранения в архив)"_s,
                      u"Дата|Дата формирования ГТД\r(из 54-й графы)"_s,
                      u"Арх.№ ГТД|Архивный номер ГТД, к которой\rприлагается данная опись"_s});
    if (n < 1 || n > 4)
        return false;
    // The macro goes in at the cursor and replaces any selected text.
    field->insert(u'<' + OpisMacroNames()[n - 1] + u'>');
    // Set explicitly so that the macro counts as an edit of the field.
    field->setModified(true);
    return true;
}

// Replaces the field's built-in context menu with one that can also insert a macro. The menu is a
// child of the field and goes away with it.
QMenu* MakeOpisEditMenu(QLineEdit* field) {
    auto* menu = new QMenu(field);
    menu->setObjectName(u"mnuPopup"_s);
    const struct {
        const char* caption;
        int tag;
    } items[] = {{"&Отменить", 1}, {"&Вырезать", 2},     {"&Копировать", 3},      {"Вст&авить", 4},
                 {"&Удалить", 5},  {"В&ыделить все", 6}, {"Вставить &макрос", -1}};
    for (const auto& i : items) {
        QAction* a = menu->addAction(QString::fromUtf8(i.caption));
        // The tag is kept twice: in the action's data, by which OpisEditMenuPopup sets its state,
        // and in the lambda, which carries out the command.
        a->setData(i.tag);
        QObject::connect(a, &QAction::triggered, field, [field, tag = i.tag] {
            switch (tag) {
                case 1:
                    field->undo();
                    break;
                case 2:
                    field->cut();
                    break;
                case 3:
                    field->copy();
                    break;
                case 4:
                    field->paste();
                    break;
                case 5:
                    field->del();
                    break;
                case 6:
                    field->selectAll();
                    break;
                default:
                    InsertOpisMacro(field);
            }
        });
    }
    // Under this policy Qt shows no menu of its own and emits the signal handled below.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    // The states depend on the selection, the undo history and the clipboard, so they are worked
    // out anew at each opening.
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field, menu](const QPoint& at) {
        OpisEditMenuPopup(menu, field);
        menu->popup(field->mapToGlobal(at));
    });
    return menu;
}

// Works from the tags set in MakeOpisEditMenu, so a new command needs a case both here and there.
void OpisEditMenuPopup(QMenu* menu, QLineEdit* field) {
    const bool selected = field->hasSelectedText();
    const bool writable = !field->isReadOnly();
    for (QAction* a : menu->actions()) {
        switch (a->data().toInt()) {
            case 1:
                a->setEnabled(field->isUndoAvailable());
                break;
            // Cut and delete share one condition; without a selection del() would remove the
            // character after the cursor.
            case 2:
            case 5:
                a->setEnabled(selected && writable);
                break;
            case 3:
                a->setEnabled(selected);
                break;
            case 4:
                a->setEnabled(writable && !QGuiApplication::clipboard()->text().isEmpty());
                break;
            case 6:
                a->setEnabled(!field->text().trimmed().isEmpty());
                break;
            default:
                a->setEnabled(true);
        }
    }
}

// Builds the form for one entry; it holds no entry itself. EditOpisListEntry fills the public
// fields before the form is shown and reads them after OK.
TfrmAddDocList::TfrmAddDocList(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmAddDocList"_s);
    setWindowTitle(u"Редактирование записи о документе"_s);
    auto* layout = new QGridLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    layout->addWidget(lblTitle, 0, 0, 1, 2);
    ediKodVidDoc = new TComboEdit(this);
    ediKodVidDoc->setObjectName(u"ediKodVidDoc"_s);
    ediKodVidDoc->OnButtonClick = [this](TComboEdit*) { ediKodVidDocButtonClick(); };
    ediVidDoc = new QLineEdit(this);
    ediVidDoc->setObjectName(u"ediVidDoc"_s);
    ediVidDoc->setMaxLength(128);
    ediNumber = new QLineEdit(this);
    ediNumber->setObjectName(u"ediNumber"_s);
    ediNumber->setMaxLength(50);
    // The cast gives the list a single element type, since the code field is a TComboEdit and the
    // others are plain line edits.
    for (QLineEdit* field : {static_cast<QLineEdit*>(ediKodVidDoc), ediVidDoc, ediNumber})
        MakeOpisEditMenu(field);
    auto* copy = new QGroupBox(u" Копия / оригинал "_s, this);
    copy->setObjectName(u"ediCopy"_s);
    auto* copyLayout = new QHBoxLayout(copy);
    ediCopyOriginal = new QRadioButton(u"Оригинал"_s, copy);
    ediCopyCopy = new QRadioButton(u"Копия"_s, copy);
    copyLayout->addWidget(ediCopyOriginal);
    copyLayout->addWidget(ediCopyCopy);
    ediCopyOriginal->setChecked(true);
    ediDateFrom = opisDateField(this, "ediDateFrom");
    ediDateTo = opisDateField(this, "ediDateTo");
    // Row 0 is taken by the title. The counter runs on through the note to the buttons, so a field
    // added to the list moves everything below it down.
    int row = 1;
    for (const auto& [caption, w] : {std::pair<QString, QWidget*>{u"Код"_s, ediKodVidDoc},
                                     {u"Вид документа"_s, ediVidDoc},
                                     {u"Номер"_s, ediNumber},
                                     {QString(), copy},
                                     {u"Дата создания"_s, ediDateFrom},
                                     {u"Срок годности"_s, ediDateTo}}) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(w, row++, 1);
    }
    layout->addWidget(new QLabel(u"Используется для контроля\r\nпри создании описи на базе ГТД"_s, this),
                      row++, 1);
    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = new QPushButton(u"Отмена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    SetCancelButton(CancelBtn);
    layout->addWidget(OKBtn, row, 0);
    layout->addWidget(CancelBtn, row, 1);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetSection(2);
}

// Only the wording of the title changes; the section an entry belongs to is kept in its RAZDEL
// value.
void TfrmAddDocList::SetSection(int n) {
    lblTitle->setText(
        u"При создании описи на базе ГТД\rв %1-й раздел описи будет добавлена запись о документе:"_s.arg(n));
}

// A temporary reference value serves as the chooser: it starts from the typed code, and its code
// and name overwrite both fields only when a choice is made.
void TfrmAddDocList::ediKodVidDocButtonClick() {
    TSpravValue book(u"Book"_s, nullptr, {QString(), QString()}, true, false);
    book.TableFile = u"GOSKONTR.DBF"_s;
    book.WindowTitle = u"Категория документа"_s;
    book.Code()->SetTextDirect(ediKodVidDoc->text().trimmed());
    if (!book.Choose())
        return;
    ediKodVidDoc->setText(book.Code()->GetText().trimmed());
    ediVidDoc->setText(book.NameValue()->GetText().trimmed());
}

// The dates are put in at every showing from the two Initial strings, so a date set in the fields
// earlier would be replaced. Callers pass dates through those strings.
void TfrmAddDocList::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    opisSetDateField(ediDateFrom, InitialDateFrom);
    opisSetDateField(ediDateTo, InitialDateTo);
}

// Lets the user edit the entry and returns true only on OK; after a cancel the entry is exactly as
// it was.
bool EditOpisListEntry(TStrInfo& entry) {
    TfrmAddDocList form;
    bool ok = false;
    const int section = entry.Value(u"RAZDEL"_s).toInt(&ok);
    // An entry whose RAZDEL is not a number is titled as section 2.
    form.SetSection(ok ? section : 2);
    form.ediKodVidDoc->setText(entry.Value(u"KOD"_s));
    form.ediVidDoc->setText(entry.Value(u"NAME"_s));
    form.ediNumber->setText(entry.Value(u"NUMBER"_s));
    (entry.Value(u"COPY"_s) == u"T"_s ? form.ediCopyCopy : form.ediCopyOriginal)->setChecked(true);
    form.InitialDateFrom = entry.Value(u"DATEFROM"_s);
    form.InitialDateTo = entry.Value(u"DATETO"_s);
    const vcl::DialogRecord record{u"frmAddDocList"_s,     form.windowTitle(), form.lblTitle->text(),
                                   {u"OK"_s, u"Отмена"_s}, QString(),          {}};
    const TFormStorage storage(u"TfrmAddDocList"_s, false);
    storage.RestorePlacement(&form);
    const int result = vcl::execDialog(form, record);
    // The placement is kept however the form was closed, hence before the result is tested.
    storage.SavePlacement(&form);
    if (result != QDialog::Accepted)
        return false;
    // Only the values shown on the form are written; RAZDEL, INDX, CHECKED and other pairs of the
    // entry stay as they were.
    entry.SetValue(u"KOD"_s, form.ediKodVidDoc->text().trimmed());
    entry.SetValue(u"NAME"_s, form.ediVidDoc->text());
    entry.SetValue(u"NUMBER"_s, form.ediNumber->text());
    entry.SetValue(u"COPY"_s, form.ediCopyCopy->isChecked() ? u"T"_s : u"F"_s);
    entry.SetValue(u"DATEFROM"_s, opisDateFieldText(form.ediDateFrom));
    entry.SetValue(u"DATETO"_s, opisDateFieldText(form.ediDateTo));
    return true;
}

// Builds the window empty; PutSettings and LoadList fill it before it is shown.
TfrmNewSetOpis::TfrmNewSetOpis(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmNewSetOpis"_s);
    setWindowTitle(u"Настройки описи"_s);
    ApplyAppFont(this);
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        setOPISHead[size_t(i)] = new QLineEdit(this);
        setOPISHead[size_t(i)]->setObjectName(u"setOPISHead%1"_s.arg(i + 1));
        setOPISHead[size_t(i)]->setMaxLength(150);
        lines->addWidget(setOPISHead[size_t(i)], i, 0);
        MakeOpisEditMenu(setOPISHead[size_t(i)]);
    }
    for (int i = 0; i < 10; ++i) {
        setOPISFoot[size_t(i)] = new QLineEdit(this);
        setOPISFoot[size_t(i)]->setObjectName(u"setOPISFoot%1"_s.arg(i + 1));
        setOPISFoot[size_t(i)]->setMaxLength(150);
        // The closing lines follow the four heading lines in the same grid, so they take rows 4 to
        // 13. The array index counts from 0, the object name from 1.
        lines->addWidget(setOPISFoot[size_t(i)], 4 + i, 0);
        MakeOpisEditMenu(setOPISFoot[size_t(i)]);
    }
    layout->addLayout(lines);
    setOpisAutoFill = new QCheckBox(u"Определять состав автоматически"_s, this);
    setOpisAutoFill->setObjectName(u"setOpisAutoFill"_s);
    setOpisAutoFill->installEventFilter(this);
    layout->addWidget(setOpisAutoFill);
    tcSetOpis = new QTabBar(this);
    tcSetOpis->setObjectName(u"tcSetOpis"_s);
    for (const QString& t : {u"Раздел I."_s, u"Раздел II."_s, u"Раздел III."_s})
        tcSetOpis->addTab(t);
    layout->addWidget(tcSetOpis);
    lblRazdHead = new QLabel(this);
    lblRazdHead->setObjectName(u"lblRazdHead"_s);
    layout->addWidget(lblRazdHead);
    clbSetOpis = new QListWidget(this);
    clbSetOpis->setObjectName(u"clbSetOpis"_s);
    // Dragging reorders the items only; the entries in lists_ keep their old order until
    // tcSetOpisChanging.
    clbSetOpis->setDragDropMode(QAbstractItemView::InternalMove);
    clbSetOpis->setContextMenuPolicy(Qt::CustomContextMenu);
    popListBox = new QMenu(this);
    popListBox->setObjectName(u"popListBox"_s);
    for (int target = 1; target <= 3; ++target) {
        QAction* move = popListBox->addAction(
            u"Перенести в %1 раздел"_s.arg(QStringList{u"I"_s, u"II"_s, u"III"_s}[target - 1]));
        // Data 1 to 3 is the target section and -1 marks a command that needs a selected row.
        // Actions without data read as 0 and popListBoxPopup leaves them alone.
        move->setData(target);
        connect(move, &QAction::triggered, this, [this, target] { mnuMoveClick(target); });
    }
    popListBox->addSeparator();
    connect(popListBox->addAction(u"Добавить"_s), &QAction::triggered, this, [this] { mnuAddDocClick(); });
    QAction* edit = popListBox->addAction(u"Редактировать"_s);
    edit->setData(-1);
    connect(edit, &QAction::triggered, this, [this] { mnuEditDocClick(); });
    QAction* copyDoc = popListBox->addAction(u"Копировать"_s);
    copyDoc->setData(-1);
    connect(copyDoc, &QAction::triggered, this, [this] { mnuCopyDocClick(); });
    connect(popListBox->addAction(u"Отметить все"_s), &QAction::triggered, this,
            [this] { mnuCheckAllClick(); });
    connect(popListBox->addAction(u"Очистить все"_s), &QAction::triggered, this,
            [this] { mnuUncheckAllClick(); });
    connect(clbSetOpis, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popListBoxPopup();
        popListBox->popup(clbSetOpis->viewport()->mapToGlobal(at));
    });
    layout->addWidget(clbSetOpis, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(u"Добавить"_s, this);
    btnAdd->setObjectName(u"btnAdd"_s);
    btnEdit = new QPushButton(u"Редактировать"_s, this);
    btnEdit->setObjectName(u"btnEdit"_s);
    auto* all = new QPushButton(u"Выбрать все"_s, this);
    auto* none = new QPushButton(u"Очистить все"_s, this);
    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = new QPushButton(u"Отмена"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    SetCancelButton(CancelBtn);
    for (QPushButton* b : {btnAdd, btnEdit, all, none, OKBtn, CancelBtn}) {
        // In a dialog an auto-default button is pressed by Enter, which would act while the user
        // is typing in one of the lines.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { mnuAddDocClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { mnuEditDocClick(); });
    connect(all, &QPushButton::clicked, this, [this] { mnuCheckAllClick(); });
    connect(none, &QPushButton::clicked, this, [this] { mnuUncheckAllClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The signal arrives when the tab has already changed, but shown_ still names the section left
    // behind. That lets its order and ticks be saved before the new section is displayed.
    connect(tcSetOpis, &QTabBar::currentChanged, this, [this](int index) {
        if (index == shown_)
            return;
        tcSetOpisChanging();
        tcSetOpisChange(index);
    });
}

TfrmNewSetOpis::~TfrmNewSetOpis() = default;

// Loading and saving both use this path. The folder is joined without a separator, so
// SharedFolderPath has to end in one.
QString TfrmNewSetOpis::listPath() const {
    return SharedFolderPath + u"UDOCLST.DBF"_s;
}

void TfrmNewSetOpis::PutSettings(const TSetOpis& group) {
    for (size_t i = 0; i < 4; ++i)
        setOPISHead[i]->setText(group.OPISHead[i]->Value);
    for (size_t i = 0; i < 10; ++i)
        setOPISFoot[i]->setText(group.OPISFoot[i]->Value);
}

// The counterpart of PutSettings, by the same indexes; it overwrites the group, so it is called
// only after the window was accepted.
void TfrmNewSetOpis::TakeSettings(TSetOpis& group) const {
    for (size_t i = 0; i < 4; ++i)
        group.OPISHead[i]->Value = setOPISHead[i]->text();
    for (size_t i = 0; i < 10; ++i)
        group.OPISFoot[i]->Value = setOPISFoot[i]->text();
}

// Reads the table into the three lists and shows the first section. The table is opened shared and
// read-only, since nothing is written until SaveList.
void TfrmNewSetOpis::LoadList() {
    for (auto& l : lists_)
        l.clear();
    foreign_.clear();
    TSouz table;
    table.setExclusive(false);
    table.setReadOnly(true);
    table.SetNormalName(listPath());
    if (table.OpenWithRetry() == orDone) {
        // The index decides the order in which the rows are read, and with it the order of the
        // entries within a section.
        table.setIndexName(u"INDX"_s);
        for (table.first(); !table.eof(); table.next()) {
            const int section = int(table.FieldAsFloat(u"RAZDEL"_s));
            // Rows of other sections cannot be shown here. Their raw records are kept so that
            // SaveList can write them back after it empties the table.
            if (section < 1 || section > 3) {
                foreign_.push_back(table.recordBuffer());
                continue;
            }
            auto entry = std::make_unique<TStrInfo>();
            // Every field is kept, even those the window does not show, because SaveList rebuilds
            // the rows from these pairs alone.
            for (int i = 0; i < table.fieldCount(); ++i)
                entry->SetValue(table.field(i)->fieldName(), opisFieldText(*table.field(i)));
            lists_[size_t(section - 1)].push_back(std::move(entry));
        }
        table.close();
    }
    // The check list may still hold items from an earlier load that point to entries just
    // destroyed. So shown_ is set first and the tab's signal is blocked, which keeps
    // tcSetOpisChanging away until the items are made anew.
    shown_ = 0;
    tcSetOpis->blockSignals(true);
    tcSetOpis->setCurrentIndex(0);
    tcSetOpis->blockSignals(false);
    tcSetOpisChange(0);
}

// Rebuilds the check list from the section's entries and discards the old items, along with any
// order or ticks not yet copied back.
void TfrmNewSetOpis::fillCheckList() {
    clbSetOpis->clear();
    const auto& list = lists_[size_t(shown_)];
    for (size_t i = 0; i < list.size(); ++i) {
        auto* item = new QListWidgetItem(FormatOpisListCaption(*list[i]), clbSetOpis);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(list[i]->Value(u"CHECKED"_s) == u"T"_s ? Qt::Checked : Qt::Unchecked);
        // The item borrows the entry and lists_ owns it. The pointer survives moves of the
        // unique_ptr, but not removal of the entry.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(list[i].get())));
    }
    // The last row is selected, which after an addition or a copy is the new entry.
    if (clbSetOpis->count() > 0)
        clbSetOpis->setCurrentRow(clbSetOpis->count() - 1);
}

// With section II shown, shown_ is 1 and the action with data 2 is hidden, as the entry is already
// there. Actions that work on a row are disabled while none is selected.
void TfrmNewSetOpis::popListBoxPopup() {
    const bool selected = clbSetOpis->currentRow() >= 0;
    for (QAction* a : popListBox->actions()) {
        const int data = a->data().toInt();
        if (data >= 1 && data <= 3) {
            a->setVisible(data - 1 != shown_);
            a->setEnabled(selected);
        } else if (data == -1) {
            a->setEnabled(selected);
        }
    }
}

bool TfrmNewSetOpis::eventFilter(QObject* watched, QEvent* event) {
    // The check box's caption takes the active-caption colour while the mouse is over it or it has the
    // focus.
    if (watched == setOpisAutoFill) {
        const QEvent::Type t = event->type();
        if (t == QEvent::Enter || t == QEvent::FocusIn || t == QEvent::Leave) {
            QPalette p = setOpisAutoFill->palette();
            // The normal colour is taken from the window's palette, since the check box's own
            // palette may already hold the highlight.
            p.setColor(QPalette::WindowText, t == QEvent::Leave ? palette().color(QPalette::WindowText)
                                                                : palette().color(QPalette::Highlight));
            setOpisAutoFill->setPalette(p);
        }
    }
    // The filter only recolours the caption; the event still goes on through the base class.
    return TGetForm::eventFilter(watched, event);
}

// The order and ticks of the previous section have to be copied back before this call, because it
// changes shown_ and clears the check list.
void TfrmNewSetOpis::tcSetOpisChange(int section) {
    shown_ = section;
    lblRazdHead->setText(opisSectionHeads()[section]);
    fillCheckList();
}

void TfrmNewSetOpis::tcSetOpisChanging() {
    // The check list's order and ticks become the section's order.
    auto& list = lists_[size_t(shown_)];
    // Ownership passes to a new vector in the order of the items. The entries themselves stay in
    // place, so the pointers held by the items remain valid.
    std::vector<std::unique_ptr<TStrInfo>> ordered;
    for (int i = 0; i < clbSetOpis->count(); ++i) {
        auto* entry = static_cast<TStrInfo*>(clbSetOpis->item(i)->data(Qt::UserRole).value<void*>());
        // The pointer is compared with the owned entries before it is used; slots already moved
        // out are null and cannot match again.
        for (auto& owned : list)
            if (owned.get() == entry) {
                // INDX counts from 1 in the shown order: dragging the third of three items to the
                // top gives it 1 and the other two 2 and 3.
                entry->SetValue(u"INDX"_s, QString::number(i + 1));
                entry->SetValue(u"CHECKED"_s,
                                clbSetOpis->item(i)->checkState() == Qt::Checked ? u"T"_s : u"F"_s);
                ordered.push_back(std::move(owned));
                break;
            }
    }
    // An entry with no item in the check list is destroyed here, so new entries may be added only
    // after this method has run.
    list = std::move(ordered);
}

// Moves the selected entry to the end of another section; the section on display and numbers
// outside 1 to 3 are refused.
void TfrmNewSetOpis::mnuMoveClick(int target) {
    const int row = clbSetOpis->currentRow();
    if (row < 0 || target < 1 || target > 3 || target - 1 == shown_)
        return;
    // After a drag the row number and the index in the vector differ; copying the order back makes
    // them equal again, so row picks the right entry.
    tcSetOpisChanging();
    auto& from = lists_[size_t(shown_)];
    auto& to = lists_[size_t(target - 1)];
    std::unique_ptr<TStrInfo> entry = std::move(from[size_t(row)]);
    from.erase(from.begin() + row);
    // The size is read before the entry is added: moved to a section of four, it gets INDX 5. The
    // gap it leaves in its old section closes at the next tcSetOpisChanging.
    entry->SetValue(u"INDX"_s, QString::number(to.size() + 1));
    entry->SetValue(u"RAZDEL"_s, QString::number(target));
    to.push_back(std::move(entry));
    fillCheckList();
}

// With a row selected this edits its entry; with none it makes a new one, a branch mnuAddDocClick
// relies on.
void TfrmNewSetOpis::mnuEditDocClick() {
    const int row = clbSetOpis->currentRow();
    if (row < 0) {
        // The new entry belongs to this local until the form is accepted, so a cancel simply drops
        // it.
        auto entry = std::make_unique<TStrInfo>();
        entry->SetValue(u"RAZDEL"_s, QString::number(shown_ + 1));
        entry->SetValue(u"INDX"_s, QString::number(clbSetOpis->count() + 1));
        entry->SetValue(u"COPY"_s, u"F"_s);
        if (!EditOpisListEntry(*entry))
            return;
        entry->SetValue(u"CHECKED"_s, u"T"_s);
        // This has to precede the push_back: the new entry has no item yet, and tcSetOpisChanging
        // would discard it.
        tcSetOpisChanging();
        lists_[size_t(shown_)].push_back(std::move(entry));
        fillCheckList();
        return;
    }
    // The entry is changed in place, so only the item's caption needs refreshing and unsaved ticks
    // and order stay.
    auto* entry = static_cast<TStrInfo*>(clbSetOpis->item(row)->data(Qt::UserRole).value<void*>());
    if (EditOpisListEntry(*entry))
        clbSetOpis->item(row)->setText(FormatOpisListCaption(*entry));
}

void TfrmNewSetOpis::mnuAddDocClick() {
    const int before = clbSetOpis->currentRow();
    const int count = clbSetOpis->count();
    // Clearing the selection leads mnuEditDocClick into its branch for a new entry.
    clbSetOpis->setCurrentRow(-1);
    mnuEditDocClick();
    // A larger count means the entry was accepted, and it stands last; otherwise the earlier
    // selection returns, or none if there was none.
    clbSetOpis->setCurrentRow(clbSetOpis->count() > count ? clbSetOpis->count() - 1 : before);
}

void TfrmNewSetOpis::mnuCopyDocClick() {
    const int row = clbSetOpis->currentRow();
    if (row < 0)
        return;
    // Brings the vector into the shown order, so that row names the selected entry, and stores its
    // current tick before it is copied.
    tcSetOpisChanging();
    auto& list = lists_[size_t(shown_)];
    // The copy takes over every pair, including the section and the tick; only INDX is new.
    auto copy = std::make_unique<TStrInfo>(*list[size_t(row)]);
    copy->SetValue(u"INDX"_s, QString::number(list.size() + 1));
    list.push_back(std::move(copy));
    fillCheckList();
}

// The ticks change in the items only and reach CHECKED through tcSetOpisChanging.
void TfrmNewSetOpis::mnuCheckAllClick() {
    for (int i = 0; i < clbSetOpis->count(); ++i)
        clbSetOpis->item(i)->setCheckState(Qt::Checked);
}

void TfrmNewSetOpis::mnuUncheckAllClick() {
    for (int i = 0; i < clbSetOpis->count(); ++i)
        clbSetOpis->item(i)->setCheckState(Qt::Unchecked);
}

// Rewrites the whole table from lists_ and foreign_. It returns false if the table could not be
// opened, with nothing written; an error during writing is thrown on after the old rows have been
// put back.
bool TfrmNewSetOpis::SaveList() {
    tcSetOpisChanging();
    TSouz table;
    // Emptying a table requires exclusive access.
    table.setExclusive(true);
    table.setReadOnly(false);
    table.SetNormalName(listPath());
    if (table.OpenWithRetry() != orDone)
        return false;
    // What the table held, so that a failure halfway puts the user's list back.
    std::vector<QByteArray> before;
    for (table.first(); !table.eof(); table.next())
        before.push_back(table.recordBuffer());
    // The record is first posted blank so that it exists, then reopened and overwritten whole with
    // the saved buffer. This keeps all fields as they were, with no conversion through text.
    const auto appendRaw = [&table](const QByteArray& record) {
        table.append();
        table.post();
        table.edit();
        table.putRecordBuffer(record);
        table.post();
    };
    try {
        table.Zap();
        for (const auto& list : lists_)
            for (const auto& entry : list) {
                table.append();
                for (const auto& [name, value] : entry->Pairs()) {
                    // A pair whose name is no field of this table is passed over.
                    vcl::Field* f = table.findField(name);
                    if (!f)
                        continue;
                    // This reverses opisFieldText: "T" becomes true and anything else false. A
                    // date field whose text gives no date, such as an empty DATETO, is cleared
                    // rather than set from that text.
                    if (f->dataType() == 'L')
                        f->setAsBoolean(value == u"T"_s);
                    else if (f->dataType() == 'D' && opisDate(value) == 0)
                        f->clear();
                    else
                        f->setAsString(value);
                }
                table.post();
            }
        // The rows set aside by LoadList go back unchanged, after the three sections.
        for (const QByteArray& record : foreign_)
            appendRaw(record);
    } catch (...) {
        // A record may be half entered when the error strikes; it has to be cancelled before the
        // table is emptied and refilled.
        if (table.state() != vcl::DatasetState::Browse && table.active())
            table.cancel();
        table.Zap();
        for (const QByteArray& record : before)
            appendRaw(record);
        table.close();
        // Passed on to done(), which shows the message and keeps the window open.
        throw;
    }
    table.close();
    return true;
}

// OK and Cancel both arrive here. Returning without the base call leaves the window open with its
// lists intact, so the user can try again or cancel.
void TfrmNewSetOpis::done(int result) {
    if (result == QDialog::Accepted) {
        try {
            if (!SaveList())
                return;
        } catch (const std::exception& e) {
            rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
            return;
        }
    }
    TGetForm::done(result);
}

// Registers the function that opens this window for a settings group; it returns true only if the
// group was changed on OK.
void InstallOpisSettingsWindow() {
    SetOpisSettingsWindow([](TSetOpis& group) {
        TfrmNewSetOpis form;
        form.PutSettings(group);
        form.LoadList();
        const vcl::DialogRecord record{u"frmNewSetOpis"_s,     form.windowTitle(), QString(),
                                       {u"OK"_s, u"Отмена"_s}, QString(),          {}};
        const TFormStorage storage(u"TfrmNewSetOpis"_s);
        storage.RestorePlacement(&form);
        const int result = vcl::execDialog(form, record);
        // Saved for OK and Cancel alike, while the form still exists.
        storage.SavePlacement(&form);
        if (result != QDialog::Accepted)
            return false;
        // By now done() has already written the document list, so the group takes the lines only
        // after the table was saved.
        form.TakeSettings(group);
        return true;
    });
}
