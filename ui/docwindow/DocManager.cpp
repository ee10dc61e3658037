/*
 * Keeps a queue of the documents that can be made from one declaration and opens their editors one
 * after another. SetSource takes the declaration's model, lists the kinds made from it and ticks
 * them by the saved queue. The fill button, a double click or Enter leads to OKBtnClick, which
 * offers already linked documents from the archive, opens the editor and disables the row.
 * MarkDocumentMade marks a kind as made, and closing the window saves the queue and lets the model
 * go. While code changes the rows, changing_ keeps the list's own change signal from sorting them
 * again.
 */
#include "ui/docwindow/DocManager.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/GraphMain.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/kit/FormStorage.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The QPointer turns null by itself when the manager is deleted, so a later DocManager call makes
// a new one.
QPointer<TfrmDocMan>& docManagerHolder() {
    static QPointer<TfrmDocMan> manager;
    return manager;
}

// The kind is kept on the item itself, because rows move and captions get suffixes.
constexpr int kDocManKindRole = Qt::UserRole;
constexpr int kDocManHelpContext = 135;

QString docManCaption(int kind) {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    return slot.Title;
}

// Whether an editor window works on the document.
bool docManHeldByEditor(const TArcDocument* document) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TDocShowForm*>(w))
            if (form->CurrentDocument() == document || form->Document() == document)
                return true;
    return false;
}

QWidget* docManFindEditor(int kind) {
    // An installed hook takes the place of the direct call; docManOpenWindow follows the same
    // rule.
    if (const auto& find = ShellHooks().FindDocumentWindow)
        return find(kind);
    return FindDocumentWindow(kind);
}

// The document's rate date: its rate-date value, else the value stored under the kind's rate-date field.
double docManRateDate(TArcDocument* document) {
    if (!document)
        return 0;
    if (TValue* date = document->RateDateValue())
        return date->GetAsDate();
    const QString field = DocRateDateFieldName(document->Kind());
    auto* value = field.isEmpty() ? nullptr : dynamic_cast<TValue*>(document->FindValue(field, 5));
    return value ? value->GetAsDate() : 0;
}

int docManOpenWindow(const TDocOpenRequest& request, TDocOpenSource& source) {
    if (const auto& open = ShellHooks().OpenDocumentWindow)
        return open(request, source);
    return OpenDocumentWindow(request, source);
}

}  // namespace

TfrmDocMan::TfrmDocMan(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmDocMan"_s);
    setWindowTitle(u"Менеджер документов"_s);
    setModal(false);
    setProperty("HelpContext", kDocManHelpContext);
    auto* layout = new QVBoxLayout(this);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(u"lblHeader"_s);
    layout->addWidget(lblHeader);
    auto* lists = new QHBoxLayout;
    lbNumbers = new QListWidget(this);
    lbNumbers->setObjectName(u"lbNumbers"_s);
    lbNumbers->setFixedWidth(32);
    chkDocList = new QListWidget(this);
    chkDocList->setObjectName(u"chkDocList"_s);
    auto* moves = new QVBoxLayout;
    btnUp = new QPushButton(u"Вверх"_s, this);
    btnUp->setObjectName(u"btnUp"_s);
    btnDown = new QPushButton(u"Вниз"_s, this);
    btnDown->setObjectName(u"btnDown"_s);
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch(1);
    lists->addWidget(lbNumbers);
    lists->addWidget(chkDocList, 1);
    lists->addLayout(moves);
    layout->addLayout(lists, 1);
    cbUseOrder = new QCheckBox(u" Показывать окно после записи ГТД"_s, this);
    cbUseOrder->setObjectName(u"cbUseOrder"_s);
    layout->addWidget(cbUseOrder);
    Panel5 = new QWidget(this);
    Panel5->setObjectName(u"Panel5"_s);
    Panel5->setMinimumHeight(36);
    // The three buttons have no layout; Panel5Resize places them whenever the window is resized.
    OKBtn = new QPushButton(u"&Заполнить"_s, Panel5);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = new QPushButton(u"За&крыть"_s, Panel5);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    HelpBtn = new QPushButton(u"&Справка"_s, Panel5);
    HelpBtn->setObjectName(u"HelpBtn"_s);
    layout->addWidget(Panel5);
    resize(420, 300);

    // itemChanged comes for changes of text and flags as well as of ticks, and for changes made by
    // code, so the slot has to test changing_.
    connect(chkDocList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { chkDocListStateChange(item); });
    connect(chkDocList, &QListWidget::itemClicked, this, [this] { chkDocListClick(); });
    connect(chkDocList, &QListWidget::itemDoubleClicked, this, [this] { chkDocListDblClick(); });
    connect(lbNumbers, &QListWidget::itemClicked, this, [this] { lbNumbersClick(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    OKBtn->setEnabled(false);
}

TfrmDocMan::~TfrmDocMan() {
    releaseSource(nullptr);
}

// The manager owns its source only while no editor window works on it; otherwise the model is left
// to that window. The model passed as keep is spared, and source_ is null afterwards in every
// case.
void TfrmDocMan::releaseSource(TArcDocument* keep) {
    if (source_ && source_ != keep && !docManHeldByEditor(source_))
        delete source_;
    source_ = nullptr;
}

QList<int> TfrmDocMan::Kinds() const {
    QList<int> kinds;
    for (int i = 0; i < chkDocList->count(); ++i)
        kinds << chkDocList->item(i)->data(kDocManKindRole).toInt();
    return kinds;
}

// item() gives null for a row outside the list, so such a row counts as not ticked; IsEnabled
// works the same way.
bool TfrmDocMan::IsTicked(int index) const {
    const QListWidgetItem* item = chkDocList->item(index);
    return item && item->checkState() == Qt::Checked;
}

bool TfrmDocMan::IsEnabled(int index) const {
    const QListWidgetItem* item = chkDocList->item(index);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void TfrmDocMan::SetSource(TArcDocument* model) {
    // The same model only brings the window forward, so the ticks, the order and the disabled rows
    // of the running queue stay.
    if (model && model == source_) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
        return;
    }
    releaseSource(model);
    source_ = model;
    // The former value is put back rather than false, so that a nested change does not lift the
    // guard of an outer one.
    const bool was = changing_;
    changing_ = true;
    chkDocList->clear();
    lbNumbers->clear();
    if (model) {
        TValue* number = model->DocNumberValue();
        lblHeader->setText(u"Очередь заполнения документов на базе ГТД № "_s + (number ? number->GetText() : QString()));
        for (int kind : DocKindsMadeFrom(model->Kind())) {
            auto* item = new QListWidgetItem(docManCaption(kind), chkDocList);
            item->setData(kDocManKindRole, kind);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The tick is set explicitly, as an item without a check state shows no box. Rows
            // start unticked and loadQueue ticks those in the saved queue.
            item->setCheckState(Qt::Unchecked);
            lbNumbers->addItem(QString());
        }
    } else {
        lblHeader->clear();
    }
    changing_ = was;
    if (model)
        loadQueue();
    updateControls();
    // A null source, as FormClose passes, or a program that is ending must not bring the window
    // up.
    if (!ProgramShuttingDown() && !ProgramTerminating() && source_) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        chkDocList->setFocus();
    }
}

// DocOrder holds the queue as kind codes, each followed by ";"; blank, it is every kind in list order.
void TfrmDocMan::loadQueue() {
    QString order = Settings() ? Settings()->Documents->DocOrder->Value : QString();
    if (order.trimmed().isEmpty()) {
        order.clear();
        for (int kind : Kinds())
            order += QString::number(kind) + u';';
    }
    const bool was = changing_;
    changing_ = true;
    int position = 0;
    // With rows 7, 14, 21 and the queue "21;7;", kind 21 moves to row 0, giving 21, 7, 14; kind 7
    // is then found at row 1, where it belongs, and 14 stays unticked below.
    for (const QString& token : order.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int kind = token.trimmed().toInt(&ok);
        if (!ok)
            continue;
        const int index = int(Kinds().indexOf(kind));
        // A negative index is a kind that this source does not offer. An index below position is a
        // repeated code: in "21;21;" the second 21 is found at row 0 while position is already 1.
        if (index < 0 || index < position)
            continue;
        chkDocList->item(index)->setCheckState(Qt::Checked);
        moveItem(index, position);
        ++position;
    }
    changing_ = was;
    chkDocList->setCurrentRow(chkDocList->count() > 0 ? 0 : -1);
    updateControls();
}

// The target is the row after the move: in A, B, C, moving 0 to 2 gives B, C, A. Taking the item
// out can change the current row, so callers that care set it again.
void TfrmDocMan::moveItem(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= chkDocList->count() || to >= chkDocList->count())
        return;
    const bool was = changing_;
    changing_ = true;
    // takeItem hands the item over to the caller, and insertItem gives it back to the list with
    // its kind, tick and flags.
    QListWidgetItem* item = chkDocList->takeItem(from);
    chkDocList->insertItem(to, item);
    changing_ = was;
}

// Ticked items stand above the unticked ones, each group keeping its order.
void TfrmDocMan::sortTicked() {
    int top = 0;
    for (int i = 0; i < chkDocList->count(); ++i)
        if (IsTicked(i)) {
            // A move shifts only rows that were already visited, so the loop misses none. With B
            // and D ticked in A, B, C, D the order becomes B, A, C, D and then B, D, A, C.
            moveItem(i, top);
            ++top;
        }
}

void TfrmDocMan::chkDocListStateChange(QListWidgetItem* item) {
    if (changing_ || !item)
        return;
    changing_ = true;
    sortTicked();
    // The item may have moved, so the selection follows the item and not its old row.
    chkDocList->setCurrentItem(item);
    changing_ = false;
    updateControls();
}

void TfrmDocMan::updateControls() {
    const int current = chkDocList->currentRow();
    int number = 0;
    // The number column has a row for each list row, so it is brought to the same length before
    // the texts are set.
    while (lbNumbers->count() < chkDocList->count())
        lbNumbers->addItem(QString());
    while (lbNumbers->count() > chkDocList->count())
        delete lbNumbers->takeItem(lbNumbers->count() - 1);
    for (int i = 0; i < chkDocList->count(); ++i) {
        // Only ticked rows are counted: ticked, ticked, unticked, ticked shows 1, 2, blank, 3.
        lbNumbers->item(i)->setText(IsTicked(i) ? QString::number(++number) : QString());
        lbNumbers->item(i)->setTextAlignment(Qt::AlignCenter);
    }
    btnUp->setEnabled(current > 0);
    btnDown->setEnabled(current >= 0 && current < chkDocList->count() - 1);
    OKBtn->setEnabled(source_ && firstReady(0) >= 0);
}

// Ready means ticked and still enabled, that is, queued but neither opened nor made yet. The
// result is -1 when no such row is left.
int TfrmDocMan::firstReady(int from) const {
    for (int i = std::max(0, from); i < chkDocList->count(); ++i)
        if (IsTicked(i) && IsEnabled(i))
            return i;
    return -1;
}

void TfrmDocMan::chkDocListClick() {
    // Each list sets the other's current row. This does not loop, since setting a row in code
    // emits no itemClicked.
    lbNumbers->setCurrentRow(chkDocList->currentRow());
    updateControls();
}

void TfrmDocMan::lbNumbersClick() {
    chkDocList->setCurrentRow(lbNumbers->currentRow());
    updateControls();
}

void TfrmDocMan::btnUpClick() {
    const int current = chkDocList->currentRow();
    if (current <= 0)
        return;
    // The move ignores ticks, so an unticked row can pass a ticked one; the next change of a tick
    // groups them again through sortTicked.
    moveItem(current, current - 1);
    chkDocList->setCurrentRow(current - 1);
    updateControls();
}

void TfrmDocMan::btnDownClick() {
    const int current = chkDocList->currentRow();
    // The last row has nowhere to go, and without a current row nothing moves.
    if (current < 0 || current >= chkDocList->count() - 1)
        return;
    moveItem(current, current + 1);
    chkDocList->setCurrentRow(current + 1);
    updateControls();
}

void TfrmDocMan::chkDocListDblClick() {
    // Enter can come while no row is current; the first ready row is taken then.
    if (chkDocList->currentRow() < 0) {
        const int first = firstReady(0);
        if (first < 0)
            return;
        chkDocList->setCurrentRow(first);
    }
    const int current = chkDocList->currentRow();
    if (IsEnabled(current)) {
        // ChosenIndex makes OKBtnClick take this row instead of the first ready one, even if it is
        // not ticked.
        ChosenIndex = current;
        OKBtnClick();
    }
}

void TfrmDocMan::keyPressEvent(QKeyEvent* event) {
    // Enter is taken before QDialog sees it, since QDialog would press its default button; the
    // other keys keep their usual effect.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        chkDocListDblClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returns the record number of the linked document to load, 0 for a new document or -1 when the
// user cancelled. Without an archive code, a table that opens, the tag or a linked record the
// answer is 0 and no question is asked.
int TfrmDocMan::chooseLinked(int kind, int archiveCode) {
    TArchivModule module;
    module.SetExclusive(false);
    module.SetArchive(ArchiveFolderPath, kind, anArchive);
    TLTable* table = module.Table(1);
    if (archiveCode < 1 || !table || table->OpenWithRetry() != orDone)
        return 0;
    const int tag = table->TagArea(u"KODARC"_s);
    if (tag <= 0)
        return 0;
    table->SetOrder(tag);
    // The key is padded to six digits, so code 123 is sought as "000123". With both scope limits
    // equal, the loop meets only the records of this one declaration.
    const QString key = QString::number(archiveCode).rightJustified(6, u'0');
    table->SetScope(key, key);
    const QString caption = docManCaption(kind);
    const QString keyField = DocKeyFieldName(uint8_t(kind));
    const QString numberField = DocNumberFieldName(uint8_t(kind));
    QStringList lines;
    QList<uint32_t> records;
    for (table->GoTop(); !table->Eof(); table->Skip(1)) {
        QString line = caption + u" арх.№ "_s + table->GetTrimText(keyField).rightJustified(6, u'0');
        // The document's own number is added only if the kind has a number field apart from the
        // key and the table really contains it.
        if (!numberField.isEmpty() && numberField != keyField && table->FieldNum(numberField) > 0) {
            const QString number = table->GetTrimText(numberField);
            if (!number.isEmpty())
                line += u" ("_s + number + u')';
        }
        lines << line;
        // Kept in step with lines, so the row chosen in the dialog gives the record directly.
        records << table->RecNo();
    }
    table->SetScope(QString(), QString());
    if (lines.isEmpty())
        return 0;

    QDialog dialog(this);
    dialog.setObjectName(u"frmDocManLinked"_s);
    TValue* number = source_->DocNumberValue();
    const QString title = u"Следующие докумменты связаны с ГТД №%1:"_s.arg(number ? number->GetText().trimmed() : QString());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(u"lbLinked"_s);
    list->addItems(lines);
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(u"Загрузить"_s, &dialog);
    auto* fresh = new QPushButton(u"Новый"_s, &dialog);
    auto* cancel = new QPushButton(u"Отмена"_s, &dialog);
    for (QPushButton* b : {load, fresh, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The codes 1 and 2 stay apart from the 0 of a rejected dialog, which ends as -1 below.
    connect(load, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
    connect(fresh, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    vcl::DialogRecord record;
    record.sort = u"choice"_s;
    record.title = title;
    record.buttons = {u"Загрузить"_s, u"Новый"_s, u"Отмена"_s};
    record.items = lines;
    const int answer = vcl::execDialog(dialog, record);
    if (answer == 1 && list->currentRow() >= 0)
        return int(records.at(list->currentRow()));
    return answer == 2 || answer == 1 ? 0 : -1;
}

TArcDocument* LoadArchivedDocument(int kind, uint32_t record, bool& failed) {
    // Stays true until the load is complete, so every early return, and an exception too, leaves
    // the caller with a failure.
    failed = true;
    // The description table and the module close their tables when they go.
    TSouz descTable;
    TArchivModule module;
    module.SetExclusive(false);
    // The document is read from its main table: a missing one is told, not left out.
    module.WarnMissing = false;
    module.SetArchive(ArchiveFolderPath, kind, anArchive);
    if (!OpenFieldDescTable(descTable, kind) || !module.OpenAll())
        return nullptr;
    // The unique_ptr frees the model if the load throws; on success the caller becomes the owner.
    std::unique_ptr<TArcDocument> model(CreateDocumentModel(kind));
    if (!model)
        return nullptr;
    module.Table(1)->Go(record);
    const TDescriptionReadCache descriptions;
    model->LoadDocument(&module, descTable.workArea(), false);
    failed = false;
    return model.release();
}

// Makes one document of the queue: picks the row, refuses a kind that is already being edited,
// asks about linked documents and opens the editor. It relies on source_ staying set throughout.
void TfrmDocMan::OKBtnClick() {
    if (!source_)
        return;
    const int index = ChosenIndex >= 0 ? ChosenIndex : firstReady(0);
    if (index < 0 || index >= chkDocList->count() || !IsEnabled(index))
        return;
    const int kind = chkDocList->item(index)->data(kDocManKindRole).toInt();
    const QString caption = docManCaption(kind);
    // Only one editor per kind is allowed. The test stands before the entry in ShownDocuments, so
    // this return has nothing to release.
    if (QWidget* editor = docManFindEditor(kind)) {
        editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
        editor->show();
        editor->raise();
        editor->activateWindow();
        rtl::ask(rtl::DlgKind::Information, QString(),
                 caption + u" у вас уже редактируется.\r"_s + u"Закройте его перед созданием нового документа."_s,
                 rtl::mbOK);
        return;
    }
    if (TMainFormTalvir* main = ProgramMainWindow()) {
        TShowDocument shown;
        shown.Caption = ShownDocumentCaption(kind);
        shown.DocType = kind;
        // The entry is made before the editor opens, so each way out without an editor below has
        // to release it again.
        main->ShownDocuments << shown;
        main->lstDocumentsChange();
    }
    try {
        // A source without a key value counts as code 0, for which chooseLinked goes straight to a
        // new document.
        const int archiveCode = source_->KeyValue() ? source_->KeyValue()->GetAsInteger() : 0;
        const int record = chooseLinked(kind, archiveCode);
        if (record < 0) {
            ReleaseShownDocument(kind, kNoRecord);
            return;
        }
        std::unique_ptr<TArcDocument> loaded;
        if (record > 0) {
            bool failed = false;
            loaded.reset(LoadArchivedDocument(kind, uint32_t(record), failed));
            // Making a new one silently would link a second document to the declaration.
            if (failed && rtl::ask(rtl::DlgKind::Confirmation, QString(),
                                   u"Выбранный документ загрузить не удалось.\rСоздать новый документ?"_s,
                                   rtl::mbYes | rtl::mbNo) != rtl::mrYes) {
                ReleaseShownDocument(kind, kNoRecord);
                return;
            }
        }
        TDocOpenSource source;
        if (!DocRateDateFieldName(source_->Kind()).isEmpty()) {
            // RateDate is the declaration's date and StoredRateDate that of the loaded document;
            // for a new document the two are equal.
            source.RateDate = docManRateDate(source_);
            source.StoredRateDate = loaded ? docManRateDate(loaded.get()) : source.RateDate;
        }
        // Release gives the loaded model away, so from here this method no longer frees it. A new
        // document has the declaration itself as its source.
        source.SourceDocument = loaded ? loaded.release() : source_;
        TDocOpenRequest request;
        request.Kind = kind;
        docManOpenWindow(request, source);
        vcl::processAllMessages();
        QListWidgetItem* item = chkDocList->item(index);
        // The disabled row is no longer ready, so the next press of the button takes the next
        // kind. The flag change also emits itemChanged, which makes this row current before a
        // following one is chosen below.
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        if (ChosenIndex >= 0)
            if (const int next = firstReady(ChosenIndex + 1); next >= 0)
                chkDocList->setCurrentRow(next);
        updateControls();
        ChosenIndex = -1;
    } catch (const std::exception& e) {
        ReleaseShownDocument(kind, kNoRecord);
        const auto* own = dynamic_cast<const rtl::Exception*>(&e);
        rtl::ask(rtl::DlgKind::Error, QString(), own ? own->message() : QString::fromLocal8Bit(e.what()), rtl::mbOK);
    }
}

void TfrmDocMan::MarkDocumentMade(int archiveCode, int kind, const QString& suffix) {
    if (!source_)
        return;
    // The signal goes out for any archive code, while the rows are marked only if the code is that
    // of the present source.
    emit documentMade(archiveCode, kind, suffix);
    if (source_->KeyValue() && source_->KeyValue()->GetAsInteger() == archiveCode) {
        // Text, tick and flags would each emit itemChanged and sort the list in the middle of the
        // loop.
        const bool was = changing_;
        changing_ = true;
        for (int i = 0; i < chkDocList->count(); ++i) {
            QListWidgetItem* item = chkDocList->item(i);
            if (item->data(kDocManKindRole).toInt() != kind)
                continue;
            item->setText(docManCaption(kind) + suffix);
            item->setCheckState(Qt::Checked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
        changing_ = was;
        for (int i = 0; i < chkDocList->count(); ++i)
            if (IsEnabled(i)) {
                chkDocList->setCurrentRow(i);
                break;
            }
        updateControls();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    chkDocList->setFocus();
}

void TfrmDocMan::Refresh() {
    updateControls();
    update();
}

void TfrmDocMan::FormShow() {
    ChosenIndex = -1;
    const TFormStorage storage(u"TfrmDocMan"_s);
    // A stored placement is used only when "Saved" is 1; otherwise the window is centred on the
    // primary screen's free area.
    if (storage.ReadInteger(u"Saved"_s).value_or(0) == 1) {
        storage.RestorePlacement(this);
    } else if (const QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    cbUseOrder->setChecked(Settings() && Settings()->Documents->UseOrder->Value);
}

void TfrmDocMan::FormClose() {
    if (TSettings* settings = Settings()) {
        QString order;
        // Disabled rows are saved along with the ticked ones, so documents already made stay in
        // the queue for the next declaration: 21 ticked, 7 disabled and 14 unticked give "21;7;".
        // If no row qualifies the value is blank, which loadQueue reads as every kind.
        for (int i = 0; i < chkDocList->count(); ++i)
            if (IsTicked(i) || !IsEnabled(i))
                order += QString::number(chkDocList->item(i)->data(kDocManKindRole).toInt()) + u';';
        settings->Documents->DocOrder->Value = order;
        settings->Documents->UseOrder->Value = cbUseOrder->isChecked();
        settings->Save();
    }
    TFormStorage(u"TfrmDocMan"_s).SavePlacement(this);
    // The rows may go only after the order has been read from them. SetSource with null then
    // releases the model and empties the header and the number column.
    chkDocList->clear();
    SetSource(nullptr);
}

void TfrmDocMan::CancelBtnClick() {
    close();
}

// The three buttons stay centred at the bottom.
void TfrmDocMan::Panel5Resize() {
    const int width = OKBtn->width();
    // The 10 is the two gaps of 5 between the buttons. A panel of 400 with buttons of 75 gives
    // 82.5, rounded to 83, so the buttons stand at 83, 163 and 243.
    const int left = int(std::lround((Panel5->width() - 3.0 * width - 10) / 2));
    OKBtn->move(left, 4);
    CancelBtn->move(left + width + 5, 4);
    HelpBtn->move(left + 2 * (width + 5), 4);
}

void TfrmDocMan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; the
    // placement and the chosen row must not be reset then.
    if (!event->spontaneous())
        FormShow();
}

void TfrmDocMan::closeEvent(QCloseEvent* event) {
    // The queue and the placement are saved before QDialog hides the window.
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmDocMan::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Panel5Resize();
}

// Null when no manager exists; unlike DocManager it never creates one, so it suits callers that
// only want to tell an existing one.
TfrmDocMan* FindDocManager() {
    return docManagerHolder().data();
}

TfrmDocMan* DocManager() {
    if (!docManagerHolder())
        docManagerHolder() = new TfrmDocMan();
    return docManagerHolder().data();
}

void FreeDocManager() {
    // Deleting null does nothing, so the call is harmless without a manager. The destructor also
    // releases the source if no editor holds it.
    delete docManagerHolder().data();
}
