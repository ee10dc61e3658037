// The box 44 documents dialog: the form of one box 44 line built from the document book, its pickers and
// keys, and the line read from and written into the back-side editor's temporary table.
#include "ui/backside/FrmGR44.h"

#include "core/data/Souz.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/backside/FrmBackGtd.h"
#include "ui/books/Sprav.h"
#include "ui/rates/frmGetVal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The form's field controls; the first three stand in the head of the form.
const QStringList& gr44ControlFields() {
    static const QStringList fields = {u"G4401"_s, u"G4402"_s, u"G44CODE"_s, u"G444"_s,    u"G4403"_s,
                                       u"G440"_s,  u"G441"_s,  u"G441A"_s,   u"G442"_s,    u"G44NV"_s,
                                       u"G442R"_s, u"G443"_s,  u"G445"_s,    u"G446"_s,    u"G447"_s,
                                       u"G4480ET"_s, u"G4481ET"_s, u"G44S"_s, u"G44KV"_s};
    return fields;
}

const QStringList& gr44ButtonFields() {
    static const QStringList fields = {u"G441A"_s, u"G443"_s, u"G446"_s, u"G447"_s, u"G4481ET"_s, u"G44KV"_s, u"G442"_s};
    return fields;
}

bool gr44HeadField(const QString& field) {
    return field == u"G4401"_s || field == u"G4402"_s || field == u"G44CODE"_s;
}

constexpr int kGr44FrameLeft = 8;
constexpr int kGr44FrameTop = 96;
constexpr int kGr44FormWidth = 940;

// The book filtered to the records of a document code, on the first of them; false when there is none.
bool gr44FindCode(TSouz& book, const QString& code) {
    book.setFilter(u"CODE=="_s + XbaseLiteralText(code));
    book.first();
    return !book.eof();
}

void gr44Message(const QString& text) {
    ShowMessageForm(QString(), mtError, {text}, ButtonMask(bkOk));
}

bool sevenDigits(const QString& code) {
    if (code.size() != 7)
        return false;
    for (QChar c : code)
        if (!c.isDigit())
            return false;
    return true;
}

// The calendar ("Дата..."): the chosen day, an invalid date when cancelled.
QDate chooseGr44Date(QWidget* parent, const QDate& start) {
    QDialog dialog(parent);
    dialog.setObjectName(u"frmCalendar"_s);
    dialog.setWindowTitle(u"Дата..."_s);
    auto* root = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(u"Calendar"_s);
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    root->addWidget(calendar);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    auto* cancel = new QPushButton(u"Отмена"_s, &dialog);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), QString(), {u"OK"_s, u"Отмена"_s}, QString(), {}}) !=
        QDialog::Accepted)
        return QDate();
    return calendar->selectedDate();
}

}  // namespace

TfrmGR44::TfrmGR44(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmGR44"_s);
    setWindowTitle(u"Графа 44"_s);
    resize(kGr44FormWidth, 300);
    pnlFields = new QFrame(this);
    pnlFields->setObjectName(u"pnlFields"_s);
    pnlFields->move(kGr44FrameLeft, kGr44FrameTop);
    lblFullName = new QLabel(this);
    lblFullName->setObjectName(u"lblFullName"_s);
    lblFullName->setWordWrap(true);
    lblFullName->setGeometry(8, 44, kGr44FormWidth - 16, 44);
    // The head: line, subline and code, and the document choice.
    int headLeft = 8;
    for (const QString& field : gr44ControlFields()) {
        auto* caption = new QLabel(this);
        caption->setObjectName(u"lbl"_s + field);
        caption->hide();
        auto* entry = new vcl::PictureEdit(this);
        entry->setObjectName(u"edt"_s + field);
        entry->installEventFilter(this);
        entry->hide();
        if (gr44HeadField(field)) {
            caption->setText(field == u"G4401"_s ? u"Строка"_s : field == u"G4402"_s ? u"Подстрока"_s : u"Код"_s);
            caption->setGeometry(headLeft, 12, 70, 24);
            entry->setGeometry(headLeft + 72, 10, field == u"G44CODE"_s ? 90 : 40, 24);
            entry->setReadOnly(true);
            entry->setFocusPolicy(Qt::NoFocus);
            headLeft += field == u"G44CODE"_s ? 170 : 120;
        }
        if (gr44ButtonFields().contains(field)) {
            auto* button = new QToolButton(this);
            button->setObjectName(u"btn"_s + field);
            button->setArrowType(Qt::DownArrow);
            button->setFixedSize(20, 20);
            button->setFocusPolicy(Qt::NoFocus);
            button->hide();
            connect(button, &QToolButton::clicked, this, [this, field] { PickerClick(field); });
        }
    }
    btnG4401 = new QToolButton(this);
    btnG4401->setObjectName(u"btnG4401"_s);
    btnG4401->setText(u"Выбор документа..."_s);
    btnG4401->setGeometry(headLeft, 8, 150, 26);
    btnG4401->hide();
    connect(btnG4401, &QToolButton::clicked, this, [this] { btnG4401Click(); });
    chkForCopyTo = new QCheckBox(u"копировать в товары"_s, this);
    chkForCopyTo->setObjectName(u"chkForCopyTo"_s);
    editForCopyTo = new QLineEdit(this);
    editForCopyTo->setObjectName(u"editForCopyTo"_s);
    editForCopyTo->setReadOnly(true);
    butForCopyTo = new QPushButton(u"..."_s, this);
    butForCopyTo->setObjectName(u"butForCopyTo"_s);
    butForCopyTo->setEnabled(false);
    butCopy = new QPushButton(u"F5  Копия"_s, this);
    butCopy->setObjectName(u"butCopy"_s);
    butOK = new QPushButton(u"Применить"_s, this);
    butOK->setObjectName(u"butOK"_s);
    butCancel = new QPushButton(u"Отмена"_s, this);
    butCancel->setObjectName(u"butCancel"_s);
    connect(chkForCopyTo, &QCheckBox::clicked, this, [this] { chkForCopyToClick(); });
    connect(editForCopyTo, &QLineEdit::textChanged, this, [this] { editForCopyToChange(); });
    connect(butForCopyTo, &QPushButton::clicked, this, [this] { butForCopyToClick(); });
    connect(butCopy, &QPushButton::clicked, this, [this] { butCopyClick(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOKClick(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancelClick(); });
    myTimer = new QTimer(this);
    myTimer->setObjectName(u"myTimer"_s);
    myTimer->setSingleShot(true);
    myTimer->setInterval(0);
    connect(myTimer, &QTimer::timeout, this, [this] { myTimerTimer(); });
    layoutFields(false);
}

TfrmGR44::~TfrmGR44() = default;

QStringList TfrmGR44::Fields() const {
    QStringList fields;
    for (const TBox44FillEntry& e : entries_)
        fields << e.Field;
    return fields;
}

const TBox44FillEntry* TfrmGR44::entryOf(const QString& field) const {
    for (const TBox44FillEntry& e : entries_)
        if (e.Field == field)
            return &e;
    return nullptr;
}

vcl::PictureEdit* TfrmGR44::Entry(const QString& field) const {
    return findChild<vcl::PictureEdit*>(u"edt"_s + field, Qt::FindDirectChildrenOnly);
}

QLabel* TfrmGR44::Caption(const QString& field) const {
    return findChild<QLabel*>(u"lbl"_s + field, Qt::FindDirectChildrenOnly);
}

QToolButton* TfrmGR44::Button(const QString& field) const {
    return findChild<QToolButton*>(u"btn"_s + field, Qt::FindDirectChildrenOnly);
}

QLabel* TfrmGR44::Note(const QString& field) const {
    return findChild<QLabel*>(u"lbl"_s + field + u'_', Qt::FindDirectChildrenOnly);
}

bool TfrmGR44::ClosingScheduled() const {
    return closeOnShow_ || myTimer->isActive();
}

bool TfrmGR44::chooseDocument(int group, bool takeAnyResult) {
    TfrmGR44Select select(this);
    select.StartGroup = group;
    const int result = select.Execute();
    if (result == 0 && !takeAnyResult)
        return false;
    line_ = select.LineNumber;
    subline_ = select.SubLineNumber;
    code_ = select.DocumentCode.trimmed();
    return true;
}

void TfrmGR44::FormShow() {
    prefix_ = DocKind == 14 ? u"K"_s : u"G"_s;
    butCopy->setEnabled(EditExisting);
    DocumentFound = false;
    closeOnShow_ = false;
    if (EditExisting) {
        loadLine();
    } else if (!chooseDocument(StartGroup, false) || line_ == 0 || !BuildForm(code_, false)) {
        closeOnShow_ = true;
    }
    opened_ = true;
}

int TfrmGR44::Execute() {
    FormShow();
    return vcl::execDialog(*this, {objectName(), windowTitle(), fullName_, {u"Применить"_s, u"Отмена"_s}, QString(), {}});
}

void TfrmGR44::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A form that cannot be filled closes itself right after it shows.
    if (closeOnShow_)
        myTimer->start();
}

void TfrmGR44::myTimerTimer() {
    myTimer->stop();
    closeOnShow_ = false;
    if (isVisible())
        reject();
}

bool TfrmGR44::autoClose() {
    if (!ClosingScheduled())
        return false;
    myTimerTimer();
    return true;
}

void TfrmGR44::hideFieldControls() {
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = w->objectName();
        if (name.startsWith(u"lbl"_s) || name.startsWith(u"edt"_s) || name.startsWith(u"btn"_s))
            if (w != lblFullName)
                w->hide();
    }
}

bool TfrmGR44::BuildForm(const QString& code, bool keepValues) {
    hideFieldControls();
    QString fill;
    QString desc;
    {
        TSouz book;
        if (!OpenBox44Book(book, u"DOCS_44.DBF"_s)) {
            gr44Message(u"Ошибка в модуле GETFIELDS. Не могу открыть таблицу DOCS_44.DBF"_s);
            return false;
        }
        if (!gr44FindCode(book, code)) {
            DocumentFound = false;
            gr44Message(u"Выбранного документа не найдено !!!"_s);
            isVisible() ? reject() : void(closeOnShow_ = true);
            return false;
        }
        DocumentFound = true;
        fill = book.FieldAsTrimString(u"FILL"_s);
        desc = book.FieldAsTrimString(u"DESC"_s);
        fullName_ = book.FieldAsTrimString(u"DESC_FULL"_s);
    }
    entries_ = ParseBox44Fill(fill, desc);
    {
        TSouz captions;
        if (!OpenBox44Book(captions, u"DOCS_44_DC.DBF"_s)) {
            gr44Message(u"Не могу открыть таблицу DOCS_44_DC.DBF"_s);
            return false;
        }
        if (!gr44FindCode(captions, code)) {
            captions.setFilter(u"N_STR="_s + QString::number(line_) + u" .AND. N_SUBSTR="_s + QString::number(subline_) +
                               u" .AND. empty(trim(CODE))"_s);
            captions.first();
        }
        if (captions.eof()) {
            gr44Message(u"ОШИБКА !!!  Для текущего номера строки и подстроки описание полей не найдено в таблице "
                        u"DOCS_44_DC.DBF"_s);
            isVisible() ? reject() : void(closeOnShow_ = true);
            return false;
        }
        for (const TBox44FillEntry& e : entries_)
            if (QLabel* caption = Caption(e.Field))
                caption->setText(captions.findField(e.Field) ? captions.FieldAsTrimString(e.Field) : QString());
    }
    code_ = code;
    layoutFields(!keepValues);
    return true;
}

void TfrmGR44::configureEntry(vcl::PictureEdit* entry, const QString& field) {
    const TBox44FieldType type = Box44FieldType(field, code_);
    const QString picture = Box44Picture(type);
    entry->setPictureMask(QString());
    if (type.Type == u'N')
        entry->setDataType(type.Decimals > 0 ? vcl::PictureType::Double : vcl::PictureType::LongInt);
    else if (type.Type == u'D')
        entry->setDataType(vcl::PictureType::Date);
    else
        entry->setDataType(vcl::PictureType::String);
    if (!picture.isEmpty()) {
        entry->setPictureMask(picture);
        entry->setMaxLength(int(picture.size()));
    }
    entry->setFixedWidth(std::clamp(type.Width * 15, 25, 310));
}

void TfrmGR44::layoutFields(bool fresh) {
    int lastTop = -1;
    QWidget* previous = nullptr;
    // Typed values of the fields the kind shares with the one before stay on a change of document.
    QHash<QString, QString> typed;
    if (!fresh)
        for (const QString& field : gr44ControlFields())
            if (vcl::PictureEdit* entry = Entry(field))
                typed.insert(field, PanelEntryText(entry));
    for (const QString& field : {u"G4401"_s, u"G4402"_s, u"G44CODE"_s}) {
        Caption(field)->show();
        Entry(field)->show();
    }
    if (opened_ || !entries_.isEmpty()) {
        SetPanelEntryText(Entry(u"G4401"_s), QString::number(line_));
        SetPanelEntryText(Entry(u"G4402"_s), QString::number(subline_));
        Entry(u"G44CODE"_s)->setText(code_);
        btnG4401->show();
    }
    for (int i = 0; i < entries_.size(); ++i) {
        const QString& field = entries_[i].Field;
        vcl::PictureEdit* entry = Entry(field);
        if (!entry || gr44HeadField(field))
            continue;
        const int top = pnlFields->y() + 32 * i;
        if (QLabel* caption = Caption(field)) {
            caption->setGeometry(pnlFields->x() + 8, top + 12, 290, 24);
            caption->show();
        }
        const QString before = typed.value(field);
        configureEntry(entry, field);
        entry->move(pnlFields->x() + 304, top + 8);
        entry->show();
        lastTop = entry->y();
        if (previous)
            QWidget::setTabOrder(previous, entry);
        previous = entry;
        QString value = before;
        if (fresh || field == u"G444"_s)
            value = entries_[i].Default;
        if (stored_.contains(field))
            value = stored_.value(field);
        SetPanelEntryText(entry, value);
        if (QToolButton* button = Button(field); button && !entries_[i].Picker.isNull()) {
            button->move(entry->x() + entry->width() + 8, entry->y() + 2);
            button->show();
        }
        if (QLabel* note = Note(field)) {
            note->move(entry->x() + entry->width() + 40, entry->y());
            note->setVisible(!note->text().isEmpty());
        }
    }
    for (auto it = notes_.cbegin(); it != notes_.cend(); ++it)
        if (entryOf(it.key()) && Entry(it.key()))
            setNote(it.key(), it.value());
    lblFullName->setText(fullName_);
    lblFullName->show();
    const int height = std::max(lastTop, pnlFields->y()) + 120;
    resize(kGr44FormWidth, height);
    pnlFields->resize(kGr44FormWidth - 16, std::max(0, height - pnlFields->y() - 80));
    const int bottom = height - 70;
    chkForCopyTo->setGeometry(8, bottom, 180, 26);
    editForCopyTo->setGeometry(190, bottom, 300, 26);
    butForCopyTo->setGeometry(494, bottom, 30, 26);
    butCopy->setGeometry(8, height - 36, 120, 28);
    butOK->setGeometry(kGr44FormWidth - 250, height - 36, 115, 28);
    butCancel->setGeometry(kGr44FormWidth - 128, height - 36, 115, 28);
}

void TfrmGR44::setNote(const QString& field, const QString& text) {
    vcl::PictureEdit* entry = Entry(field);
    if (!entry)
        return;
    QLabel* note = Note(field);
    if (!note) {
        note = new QLabel(this);
        note->setObjectName(u"lbl"_s + field + u'_');
        note->setWordWrap(true);
    }
    const int left = entry->x() + entry->width() + 40;
    note->setGeometry(left, entry->y(), std::max(20, width() - left - 60), 32);
    note->setText(text);
    note->setVisible(!text.isEmpty() && !entry->isHidden());
    notes_.insert(field, text);
}

void TfrmGR44::loadLine() {
    stored_.clear();
    notes_.clear();
    QHash<QString, QString> values;
    if (LinesTable && LinesTable->active() && !LinesTable->eof())
        for (int i = 0; i < LinesTable->fieldCount(); ++i) {
            vcl::Field* f = LinesTable->field(i);
            QString name = f->fieldName().toUpper();
            if (name.startsWith(prefix_))
                name = u'G' + name.mid(1);
            QString text;
            try {
                text = RowFieldText(f);
            } catch (const std::exception&) {
                text.clear();
            }
            values.insert(name, text);
        }
    bool ok = false;
    line_ = values.value(u"G4401"_s).trimmed().toInt(&ok);
    if (!ok)
        line_ = int(values.value(u"G4401"_s).trimmed().toDouble());
    subline_ = values.value(u"G4402"_s).trimmed().toInt(&ok);
    if (!ok)
        subline_ = 0;
    code_ = values.contains(u"G44CODE"_s) ? values.value(u"G44CODE"_s).trimmed() : u"0"_s;
    bool known = sevenDigits(code_);
    if (known) {
        TSouz book;
        known = OpenBox44Book(book, u"DOCS_44.DBF"_s) && gr44FindCode(book, code_);
    }
    if (!known) {
        gr44Message(u"Код документа не найден. Произведите выбор необходимого документа из существующей базы данных."_s);
        chooseDocument(line_ >= 1 && line_ <= 9 ? line_ : StartGroup, true);
        if (code_.isEmpty()) {
            closeOnShow_ = true;
            return;
        }
    }
    if (!BuildForm(code_, false)) {
        closeOnShow_ = true;
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (entryOf(it.key()))
            stored_.insert(it.key(), it.value());
        if (it.key().startsWith(u"FV"_s)) {
            const int position = it.key().mid(5, 2).toInt(&ok);
            if (!ok)
                continue;
            for (const QString& f : gr44ControlFields())
                if (Box44FieldPosition(f) == position && !it.value().isEmpty())
                    notes_.insert(f, it.value());
        }
    }
    layoutFields(true);
}

QList<vcl::PictureEdit*> TfrmGR44::tabEntries() const {
    QList<vcl::PictureEdit*> entries;
    for (const TBox44FillEntry& f : entries_)
        if (vcl::PictureEdit* e = Entry(f.Field); e && !gr44HeadField(f.Field) && !entries.contains(e))
            entries << e;
    return entries;
}

void TfrmGR44::moveFocus(QWidget* from, int step, bool onlyAdjacent) {
    const QList<vcl::PictureEdit*> entries = tabEntries();
    const int at = int(entries.indexOf(static_cast<vcl::PictureEdit*>(from)));
    if (at < 0 || entries.isEmpty())
        return;
    const auto usable = [this](QWidget* w) { return w->isVisibleTo(this) && w->isEnabled(); };
    if (onlyAdjacent) {
        const int next = at + step;
        if (next >= 0 && next < entries.size() && usable(entries[next]))
            entries[next]->setFocus();
        return;
    }
    for (int k = 1; k <= entries.size(); ++k) {
        QWidget* w = entries[(at + step * k + entries.size() * k) % entries.size()];
        if (usable(w)) {
            w->setFocus();
            return;
        }
    }
}

bool TfrmGR44::eventFilter(QObject* watched, QEvent* event) {
    auto* entry = qobject_cast<vcl::PictureEdit*>(watched);
    if (!entry || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString field = entry->objectName().mid(3);
    if (event->type() == QEvent::KeyRelease) {
        if (field == u"G441A"_s && code_ == u"0900101"_s &&
            (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_0)) {
            const QString v = PanelEntryText(entry).trimmed();
            if (v.isEmpty() || v == u"0"_s) {
                SetPanelEntryText(entry, u"1"_s);
                entry->selectAll();
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
        case Qt::Key_Escape:
            butCancelClick();
            return true;
        case Qt::Key_F5:
            if (butCopy->isEnabled())
                butCopyClick();
            return true;
        case Qt::Key_F4:
            if (key->modifiers() & Qt::AltModifier)
                break;
            PickerClick(field);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (ctrl)
                butOKClick();
            else
                moveFocus(entry, 1, false);
            return true;
        case Qt::Key_Down:
            moveFocus(entry, 1, true);
            return true;
        case Qt::Key_Up:
            moveFocus(entry, -1, true);
            return true;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGR44::PickerClick(const QString& field) {
    const TBox44FillEntry* fill = entryOf(field);
    vcl::PictureEdit* entry = Entry(field);
    if (!fill || !entry || fill->Picker.isNull())
        return;
    vcl::PictureEdit* second = fill->Second.isEmpty() ? nullptr : Entry(fill->Second);
    switch (fill->Picker.unicode()) {
        case u'M': {
            TfrmSprav sprav(this);
            sprav.KeyField = u"KPATH"_s;
            sprav.ResultFields = {u"KPATH"_s, u"NTO"_s, u"KOLKM"_s};
            sprav.Columns = {u"KPATH=№ маршрута"_s, u"NTO=Маршрут"_s, u"KOLKM=Протяженность, км"_s};
            QString chosen, unused;
            sprav.ExecuteEx(u"Выбор маршрута"_s, u"MARSHRUT.DBF"_s, u"KPATH"_s, QString(), QString(), QString(),
                            PanelEntryText(entry).trimmed(), unused, 0, chosen);
            if (sprav.result() != rtl::mrOk)
                break;
            const auto value = [&sprav](size_t i) {
                return i < sprav.ResultValues.size() ? sprav.ResultValues[i].toString().trimmed() : QString();
            };
            SetPanelEntryText(entry, value(0));
            if (second)
                SetPanelEntryText(second, value(2));
            setNote(field, value(1));
            break;
        }
        case u'D': {
            const QDate start = QDate::fromString(entry->value().trimmed(), u"dd.MM.yyyy"_s);
            const QDate date = chooseGr44Date(this, start);
            if (date.isValid())
                SetPanelEntryText(entry, date.toString(u"dd.MM.yyyy"_s));
            break;
        }
        case u'V': {
            TfrmGetVal currencies(this);
            const QString code = currencies.Execute(TfrmGetVal::gvChoose, u"000"_s).trimmed();
            if (code.isEmpty())
                break;
            TValute currency(u"Gr44Currency"_s, nullptr, {QString(), QString(), QString(), QString(), QString()}, 0);
            currency.Code()->SetText(code);
            currency.LookupCurrency(1);
            SetPanelEntryText(entry, code);
            if (second)
                SetPanelEntryText(second, currency.NameValue()->GetText().trimmed());
            break;
        }
        default:
            // A letter the dialog does not know shows its button, which does nothing.
            break;
    }
}

void TfrmGR44::btnG4401Click() {
    TfrmGR44Select select(this);
    select.StartGroup = line_ >= 1 && line_ <= 9 ? line_ : 1;
    if (select.Execute() == 0)
        return;
    const QString code = select.DocumentCode.trimmed();
    if (code == code_ || select.LineNumber == 0)
        return;
    line_ = select.LineNumber;
    subline_ = select.SubLineNumber;
    stored_.clear();
    BuildForm(code, true);
}

void TfrmGR44::chkForCopyToClick() {
    if (!chkForCopyTo->isChecked()) {
        editForCopyTo->clear();
        CopyTargets.clear();
        return;
    }
    butForCopyToClick();
    if (CopyTargets.isEmpty())
        chkForCopyTo->setChecked(false);
}

void TfrmGR44::editForCopyToChange() {
    butForCopyTo->setEnabled(!editForCopyTo->text().isEmpty());
}

void TfrmGR44::butForCopyToClick() {
    TfrmCopyTo goods(this);
    goods.Selection = &CopyTargets;
    goods.CurrentGoods = CurrentGoods;
    goods.GoodsCount = GoodsCount;
    if (goods.Execute())
        editForCopyTo->setText(CopyTargets.join(u','));
}

void TfrmGR44::apply(bool close) {
    if (!LinesTable || !LinesTable->active())
        return;
    QList<QPair<QString, QString>> pairs;
    for (const QString& field : gr44ControlFields())
        if (vcl::PictureEdit* entry = Entry(field); entry && entry->isVisibleTo(this)) {
            // A date with no digit typed is no date.
            const bool blankDate = entry->dataType() == vcl::PictureType::Date && entry->mask() && entry->mask()->isEmpty();
            pairs.append({prefix_ + field.mid(1), blankDate ? QString() : PanelEntryText(entry).trimmed()});
        }
    for (const QString& field : gr44ControlFields())
        if (QLabel* note = Note(field); note && note->isVisibleTo(this))
            pairs.append({u"FV__%1"_s.arg(Box44FieldPosition(field), 3, 10, QChar(u'0')), note->text()});
    const bool fresh = !EditExisting;
    if (fresh) {
        if (LinesTable->state() != vcl::DatasetState::Browse)
            LinesTable->post();
        LinesTable->append();
        LinesTable->post();
        LinesTable->edit();
    } else {
        if (LinesTable->state() == vcl::DatasetState::Browse)
            LinesTable->edit();
        for (int i = 0; i + 1 < LinesTable->fieldCount(); ++i)
            LinesTable->field(i)->clear();
    }
    for (const auto& [name, value] : pairs) {
        vcl::Field* f = LinesTable->findField(name);
        if (!f)
            continue;
        try {
            if (value.isEmpty()) {
                f->clear();
            } else if (f->dataType() == 'D') {
                QString text = value;
                for (QChar& c : text)
                    if (!c.isDigit())
                        c = u'.';
                const QDate d = QDate::fromString(text, u"dd.MM.yyyy"_s);
                if (d.isValid())
                    f->setAsDate(int64_t(rtl::encodeDate(d.year(), d.month(), d.day())));
                else
                    f->clear();
            } else {
                f->setAsString(value);
            }
        } catch (const vcl::DatabaseError&) {
            // A value the column does not take is left out; the others are still written.
        }
    }
    if (fresh)
        if (vcl::Field* skip = LinesTable->findField(u"SKIP_PRT"_s))
            skip->setAsBoolean(LinesTable->recordCount() < 2);
    LinesTable->post();
    // The line exists now: a further apply (after a copy) edits it.
    EditExisting = true;
    butCopy->setEnabled(true);
    if (close)
        accept();
}

void TfrmGR44::butOKClick() {
    apply(true);
}

void TfrmGR44::butCancelClick() {
    if (LinesTable && LinesTable->active() && LinesTable->state() != vcl::DatasetState::Browse)
        LinesTable->cancel();
    reject();
}

void TfrmGR44::butCopyClick() {
    if (!butCopy->isEnabled() || !LinesTable || !LinesTable->active())
        return;
    if (ShowMessageForm(QString(), mtConfirmation, {u"Создать копию текущего документа?"_s}, mbmYesNo) != 6)
        return;
    QPointer<QWidget> focused = QApplication::focusWidget();
    apply(false);
    if (focused)
        focused->setFocus();
    const QByteArray record = LinesTable->GetRecordBuffer().left(25000);
    LinesTable->append();
    LinesTable->post();
    LinesTable->PutRecordBuffer(record);
    LinesTable->post();
}
