/*
 * Edits the order in which a document's fields are filled, kept in a user table with one pair of
 * columns per mode. The user table is copied from a template when it is missing or reset.
 * ShowFillOrder loads the table before the window runs, which picks a mode and lists its fields;
 * the user then reorders rows or changes their fill type, and SaveOrder writes positions and types
 * back into the columns of the current mode. Two flags tie the handlers together: filling_ marks
 * changes the code makes itself, and changed_ marks edits not yet saved, which must be offered for
 * saving before mode_ changes or the window closes.
 */
#include "ui/shell/FillOrder.h"

#include "platform/vcl/ModalDialog.h"
#include "ui/kit/FormStorage.h"

#include "core/base/ArchList.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/OpenRetry.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "core/data/TableReplace.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The function-local static is built on first use, so a chooser can be installed even from another
// file's static initialisation.
TRegimeChooser& installedRegimeChooser() {
    static TRegimeChooser chooser;
    return chooser;
}

// The stored name without its extension.
QString fillOrderBase(const QString& storedFile) {
    const qsizetype dot = storedFile.lastIndexOf(u'.');
    const qsizetype slash = storedFile.lastIndexOf(u'\\');
    return dot > slash ? storedFile.left(dot) : storedFile;
}

// The extensions of a table's files with the table's own first, as ReplaceTableFiles wants them.
QStringList fillOrderTableExts(const QString& base) {
    QStringList exts = TableFileExtensions(base);
    std::stable_partition(exts.begin(), exts.end(),
                          [](const QString& e) { return e.compare(u".DBF"_s, Qt::CaseInsensitive) == 0; });
    return exts;
}

void showFillOrderError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

const QString kSaveQuestion = u"У вас не сохранен порядок заполнения документов. Сохранить?"_s;

}  // namespace

// Gives the user table, the template it is copied from and the table of modes. For a kind other
// than these two the paths stay empty, and callers test User.isEmpty() to learn that the kind has
// no fill order.
TFillOrderFiles FillOrderFiles(int kind) {
    if (kind == 35)
        return {SharedFolderPath + u"USERVGTD.DBF"_s, SamplesDir + u"VARVGTD.DBF"_s, DbfDir + u"VGTDREJ.DBF"_s};
    if (kind == 154)
        return {SharedFolderPath + u"USERSTF.DBF"_s, SamplesDir + u"VARSTF.DBF"_s, DbfDir + u"STFREJ.DBF"_s};
    return {};
}

// Builds a complete new table aside and only then puts it in place of the user's, so a failure in
// copying or indexing leaves the existing table untouched. The caller must close its own handle on
// the user table first, as ResetToDefault does. The reason for a failure goes to error, which may
// be null.
bool RecreateUserTable(int kind, QString* error) {
    const auto failed = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const TFillOrderFiles files = FillOrderFiles(kind);
    if (files.User.isEmpty())
        return failed(u"Для документов этого вида порядок заполнения не задается"_s);
    const QFileInfo user(RealPath(files.User));
    // Made in the user table's own folder, so that folder must be writable. The directory and what
    // is left in it are removed when the function returns, on failure too.
    QTemporaryDir aside(user.absolutePath() + u"/~FO-XXXXXX"_s);
    if (!aside.isValid())
        return failed(u"Не удалось создать временную папку в "_s + user.absolutePath());
    const QString fresh = StoredPath(aside.path() + u'/' + user.fileName());
    if (!QFile::copy(RealPath(files.Template), RealPath(fresh)))
        return failed(u"Не удалось скопировать "_s + files.Template);
    // QFile::copy carries the permissions over, so a read-only template would give a read-only
    // copy; the owner's write right is added before indexing.
    QFile::setPermissions(RealPath(fresh), QFile::permissions(RealPath(fresh)) | QFile::WriteOwner);
    try {
        if (!ReindexTable(fresh, nullptr))
            return failed(u"Не удалось построить индексы таблицы "_s + fresh);
    } catch (const std::exception& e) {
        return failed(EngineMessage(e));
    }
    const QString base = fillOrderBase(files.User);
    const QString freshBase = fillOrderBase(fresh);
    // A value returned here means failure and names the extension of the file that could not be
    // replaced.
    if (const auto failure =
            ReplaceTableFiles(base, freshBase, TableFileExtensions(base), fillOrderTableExts(freshBase)))
        return failed(u"Не удалось заменить файл "_s + base + failure->ext);
    return true;
}

void SetRegimeChooser(TRegimeChooser chooser) {
    installedRegimeChooser() = std::move(chooser);
}

bool RegimeChooserInstalled() {
    return bool(installedRegimeChooser());
}

TfrmGraphMan::TfrmGraphMan(int kind, QWidget* parent) : THelpBtnForm(parent), kind_(kind) {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    setWindowTitle(u"Порядок заполнения "_s + slot.Title);
    setMinimumWidth(420);
    buildControls();
}

TfrmGraphMan::~TfrmGraphMan() = default;

// Builds the controls and joins them so that each kind of edit has one path: the arrows only
// change the number, and the number moves the row; the combo box only sets the check state, and
// the item's change signal marks the order as changed.
void TfrmGraphMan::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(u"Режим:"_s, this));
    ediRejim = new QLineEdit(u"не определен"_s, this);
    ediRejim->setObjectName(u"ediRejim"_s);
    ediRejim->setReadOnly(true);
    modeRow->addWidget(ediRejim, 1);
    btnRejim = new QPushButton(u"..."_s, this);
    btnRejim->setObjectName(u"btnRejim"_s);
    modeRow->addWidget(btnRejim);
    layout->addLayout(modeRow);

    auto* body = new QHBoxLayout;
    lbFields = new QListWidget(this);
    lbFields->setObjectName(u"lbFields"_s);
    lbFields->installEventFilter(this);
    body->addWidget(lbFields, 1);
    auto* moves = new QVBoxLayout;
    btnUp = new QPushButton(u"▲"_s, this);
    btnUp->setToolTip(u"Переместить документ вверх\r\nв очереди заполнения."_s);
    btnDown = new QPushButton(u"▼"_s, this);
    btnDown->setToolTip(u"Переместить документ вниз\r\nв очереди заполнения."_s);
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    body->addLayout(moves);
    layout->addLayout(body, 1);

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(u"Вид заполнения"_s, this), 0, 0);
    cbFillType = new QComboBox(this);
    cbFillType->setObjectName(u"cbFillType"_s);
    // The entries stand in the order of Qt::CheckState, 0 unchecked, 1 partially checked, 2
    // checked, so the index and the check state are cast to each other directly. Reordering them
    // would change the meaning of stored values.
    cbFillType->addItems({u"Не заполнять"_s, u"Автоматически"_s, u"Заполнять"_s});
    edits->addWidget(cbFillType, 0, 1);
    edits->addWidget(new QLabel(u"Номер по порядку"_s, this), 1, 0);
    ediNumber = new QSpinBox(this);
    ediNumber->setObjectName(u"ediNumber"_s);
    edits->addWidget(ediNumber, 1, 1);
    layout->addLayout(edits);

    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(u"&Сохранить"_s, this);
    btnClose = new QPushButton(u"&Закрыть"_s, this);
    btnDefault = new QPushButton(u"&По умолчанию"_s, this);
    btnDefault->setToolTip(
        u"Установить видимость и порядок\r\nобхода граф для ВСЕХ режимов\r\nкак указал Разработчик"_s);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    buttons->addWidget(btnDefault);
    layout->addLayout(buttons);

    connect(btnRejim, &QPushButton::clicked, this, &TfrmGraphMan::ChooseRegime);
    connect(btnSave, &QPushButton::clicked, this, &TfrmGraphMan::SaveOrder);
    // The flag is dropped whichever answer is given, so refused edits are not asked about a second
    // time.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (changed_)
            askToSave();
        changed_ = false;
        accept();
    });
    connect(btnDefault, &QPushButton::clicked, this, &TfrmGraphMan::ResetToDefault);
    // On the fourth row the number is 4; Up makes it 3, and the valueChanged handler moves the row
    // to index 2.
    connect(btnUp, &QPushButton::clicked, this, [this] { ediNumber->setValue(ediNumber->value() - 1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { ediNumber->setValue(ediNumber->value() + 1); });
    connect(lbFields, &QListWidget::currentRowChanged, this, &TfrmGraphMan::selectionChanged);
    connect(lbFields, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_)
            return;
        changed_ = true;
        if (item == lbFields->currentItem())
            selectionChanged();
    });
    // activated fires only on the user's choice, so the index set by selectionChanged does not
    // come back here.
    connect(cbFillType, &QComboBox::activated, this, [this](int index) {
        if (QListWidgetItem* item = lbFields->currentItem())
            item->setCheckState(static_cast<Qt::CheckState>(index));
    });
    connect(ediNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_)
            MoveSelectedTo(value);
    });
    selectionChanged();
}

// Brings the number, the fill type and the arrows in line with the current row. With no row
// selected they are disabled and keep their last values.
void TfrmGraphMan::selectionChanged() {
    const int row = lbFields->currentRow();
    const int count = lbFields->count();
    const bool selected = row >= 0 && lbFields->currentItem() != nullptr;
    ediNumber->setEnabled(selected);
    cbFillType->setEnabled(selected);
    btnUp->setEnabled(selected && row > 0);
    btnDown->setEnabled(selected && row < count - 1);
    if (!selected)
        return;
    // Setting the range or the value can emit valueChanged, which would move the row. The earlier
    // flag is restored rather than cleared because this also runs inside MoveSelectedTo, where
    // filling_ must stay on.
    const bool wasFilling = filling_;
    filling_ = true;
    ediNumber->setRange(1, std::max(count, 1));
    ediNumber->setValue(row + 1);
    cbFillType->setCurrentIndex(static_cast<int>(lbFields->currentItem()->checkState()));
    filling_ = wasFilling;
}

// Opens the user table, creating it first when it is missing, and shows a mode: the one chosen
// where a table of modes exists, otherwise mode 1 with the mode controls disabled. True means the
// table is open, even if the user chose no mode.
bool TfrmGraphMan::LoadFillOrderTable() {
    lbFields->clear();
    table_.reset();
    const TFillOrderFiles files = FillOrderFiles(kind_);
    if (files.User.isEmpty())
        return false;
    if (!QFileInfo::exists(RealPath(files.User))) {
        QString error;
        if (!RecreateUserTable(kind_, &error)) {
            showFillOrderError(error);
            return false;
        }
    }
    auto table = std::make_unique<TSouz>();
    table->SetNormalName(files.User);
    if (table->OpenWithRetry() != orDone)
        return false;
    // Handed over only once open, so a failed opening leaves table_ null and SaveOrder does
    // nothing.
    table_ = std::move(table);
    if (QFileInfo::exists(RealPath(files.Modes))) {
        ChooseRegime();
    } else {
        ediRejim->setText(u"по умолчанию"_s);
        ediRejim->setEnabled(false);
        btnRejim->setEnabled(false);
        ShowModeOrder(1);
    }
    changed_ = false;
    return true;
}

// Without an installed chooser, or when it returns false, the mode on show stays as it is. A
// number that does not parse becomes 0, which ShowModeOrder treats as no mode.
void TfrmGraphMan::ChooseRegime() {
    const TRegimeChooser& chooser = installedRegimeChooser();
    QString number;
    QString caption;
    if (!chooser || !chooser(FillOrderFiles(kind_).Modes, 12, number, caption))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowModeOrder(number.trimmed().toInt());
    ediRejim->setText(caption);
    QApplication::restoreOverrideCursor();
}

void TfrmGraphMan::askToSave() {
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), kSaveQuestion, rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        SaveOrder();
}

// Lists the fields of a mode in their stored order. Mode 3, for example, reads positions from
// MOD_3 and fill types from LOG_3. Mode 0, or a table lacking the order column, leaves the list
// empty.
void TfrmGraphMan::ShowModeOrder(int mode) {
    // Must come before mode_ is assigned: SaveOrder builds its column names from mode_ and would
    // otherwise write the old list into the new mode's columns.
    if (changed_)
        askToSave();
    changed_ = false;
    mode_ = mode;
    filling_ = true;
    lbFields->clear();
    lbFields->setEnabled(mode != 0);
    const QString order = u"MOD_"_s + QString::number(mode);
    const QString kindField = u"LOG_"_s + QString::number(mode);
    if (mode != 0 && table_ && table_->active() && table_->findField(order)) {
        // The sx_ calls work on the selected work area, so the previous one is selected again both
        // after the walk and after an exception.
        const int previous = sx_Select(table_->workArea());
        try {
            // The temporary index on the order column makes the walk below follow the fill order
            // instead of the record order.
            sx_IndexTemp(ToEngineText(order), {}, false);
            const std::string orderKey = ToEngineText(order);
            const std::string kindKey = ToEngineText(kindField);
            const bool hasKind = sx_FieldNum(kindKey) != 0;
            for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
                // Records with no visible number or no position in this mode are not listed, so
                // SaveOrder leaves them alone.
                if (sx_GetTrimString("VISNUM").empty() || sx_GetTrimString(orderKey).empty())
                    continue;
                // The part before the semicolon is the key by which SaveOrder finds the record
                // again, so the text must keep this form.
                auto* item = new QListWidgetItem(FromEngineText(sx_GetTrimString("FIELD")) + u';' +
                                                 FromEngineText(sx_GetTrimString("VISNAME")));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
                // Stored values are forced into the three check states: 5 becomes 2, -1 becomes 0.
                // A table without the LOG_ column shows 0 for every row.
                const int state = hasKind ? std::clamp(sx_GetInteger(kindKey), 0, 2) : 0;
                item->setCheckState(static_cast<Qt::CheckState>(state));
                lbFields->addItem(item);
            }
            sx_CloseIndexes();
        } catch (const std::exception& e) {
            sx_Select(previous);
            filling_ = false;
            showFillOrderError(EngineMessage(e));
            selectionChanged();
            return;
        }
        sx_Select(previous);
    }
    filling_ = false;
    ediNumber->setRange(1, std::max(lbFields->count(), 1));
    selectionChanged();
}

// Takes a position counted from 1 and clamps it to the list. The row is removed before it is
// inserted, so the target is its final index in both directions: in a list of five, moving row 1
// to position 4 inserts it at index 3.
void TfrmGraphMan::MoveSelectedTo(int position) {
    const int row = lbFields->currentRow();
    if (row < 0)
        return;
    const int target = std::clamp(position - 1, 0, lbFields->count() - 1);
    if (target == row)
        return;
    // Taking the item out changes the current row and so runs selectionChanged; the flag keeps the
    // number it sets from starting another move.
    filling_ = true;
    QListWidgetItem* item = lbFields->takeItem(row);
    lbFields->insertItem(target, item);
    lbFields->setCurrentRow(target);
    filling_ = false;
    changed_ = true;
    selectionChanged();
}

// Numbers the listed fields from 1 in their order on screen and writes each number and fill type
// to its record. An exception leaves changed_ set, so the edits are still offered for saving.
void TfrmGraphMan::SaveOrder() {
    if (!table_ || mode_ == 0)
        return;
    TLongProcess& progress = LongProcess();
    progress.StartStepped(u"Подождите"_s, u"Сохраняется порядок заполнения"_s, 1);
    progress.SetMaxValue(lbFields->count());
    progress.SetProgress(0);
    const QString order = u"MOD_"_s + QString::number(mode_);
    const QString kindField = u"LOG_"_s + QString::number(mode_);
    try {
        table_->close();
        if (table_->OpenWithRetry() == orDone) {
            table_->setIndexName(u"FIELD"_s);
            for (int i = 1; i <= lbFields->count(); ++i) {
                progress.SetProgress(i);
                const QListWidgetItem* item = lbFields->item(i - 1);
                // The search key is the field name in upper case padded to ten characters:
                // "g1;Name" is sought as "G1" and eight spaces.
                const QString name = item->text().section(u';', 0, 0).toUpper().leftJustified(10, u' ');
                if (!table_->seek(name) || table_->EditWithRetry() != orDone)
                    continue;
                table_->fieldByName(order).setAsInteger(i);
                // A table without a LOG_ column for the mode stores the position alone.
                if (vcl::Field* f = table_->findField(kindField))
                    f->setAsInteger(static_cast<int>(item->checkState()));
                table_->post();
            }
        }
    } catch (const std::exception& e) {
        progress.Finish();
        showFillOrderError(EngineMessage(e));
        return;
    }
    progress.Finish();
    changed_ = false;
}

// Replaces the whole user table, so the orders of all modes go back to the template, not just the
// one on show. The wording of the question follows the mode box, which is disabled when there is
// no table of modes.
void TfrmGraphMan::ResetToDefault() {
    const QString question =
        ediRejim->isEnabled()
            ? u"Настройки для ВСЕХ режимов будут сброшены\rна значения по умолчанию.\rПродолжить?"_s
            : u"Настройки будут сброшены на значения по умолчанию.\rПродолжить?"_s;
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), question, rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    if (table_)
        table_->close();
    QString error;
    if (!RecreateUserTable(kind_, &error)) {
        showFillOrderError(error);
        // The old table is opened again so that editing can go on; if that fails it is dropped,
        // and SaveOrder then returns at once.
        if (table_ && table_->OpenWithRetry() != orDone)
            table_.reset();
        return;
    }
    table_.reset();
    // Edits made before the reset are discarded, so closing does not offer to write them over the
    // fresh table.
    changed_ = false;
    accept();
}

bool TfrmGraphMan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbFields && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone with an arrow counts. At either end of the list the button is disabled
        // and click() does nothing, yet the key is still consumed, so the list does not handle it
        // as well.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            (key->key() == Qt::Key_Up ? btnUp : btnDown)->click();
            lbFields->setFocus();
            return true;
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

// Either answer lets the window close; No drops the edits. The placement saved here is what
// ShowFillOrder restores next time.
void TfrmGraphMan::closeEvent(QCloseEvent* event) {
    if (changed_)
        askToSave();
    changed_ = false;
    TFormStorage(QStringLiteral("TfrmGraphMan")).SavePlacement(this);
    THelpBtnForm::closeEvent(event);
}

void ShowFillOrder(int kind, QWidget* parent) {
    TfrmGraphMan window(kind, parent);
    window.LoadFillOrderTable();
    // Where it was last closed; never closed yet, it opens centred over its owner.
    TFormStorage(QStringLiteral("TfrmGraphMan")).RestorePlacement(&window);
    vcl::execDialog(window, {QStringLiteral("TfrmGraphMan"), window.windowTitle(), {}, {}, {}, {}});
}
