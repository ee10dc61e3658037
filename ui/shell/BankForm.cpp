#include "ui/shell/BankForm.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/data/TableReplace.h"
#include "core/text/ResourceText.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

const QString kBankBookName = u"userbank.dbf"_s;
const QString kSuppliedBanksName = u"BANK_T.DBF"_s;

QString bankBookPath() {
    return SharedFolderPath + kBankBookName;
}
QString suppliedBanksPath() {
    return SamplesDir + kSuppliedBanksName;
}

// The stored name without its extension.
QString bankTableBase(const QString& storedFile) {
    const qsizetype dot = storedFile.lastIndexOf(u'.');
    const qsizetype slash = storedFile.lastIndexOf(u'\\');
    return dot > slash ? storedFile.left(dot) : storedFile;
}

bool bankTableFitsBook(const TSouz& table) {
    static const QStringList names{u"NAME"_s, u"OKPO"_s, u"ADDRESS"_s};
    if (table.fieldCount() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (table.field(i)->fieldName().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void copyBankFields(TSouz& from, TSouz& to) {
    for (const QString& name : {u"NAME"_s, u"OKPO"_s, u"ADDRESS"_s})
        to.fieldByName(name).setAsString(from.fieldByName(name).asString());
}

// Opens a bank table with OEM translation: 1 when open, else the open protocol's code.
int openBankTable(TSouz& table, const QString& storedPath, bool exclusive, bool readOnly,
                  const QString& order) {
    table.SetNormalName(storedPath);
    table.NeedTranslate = true;
    table.setExclusive(exclusive);
    table.setReadOnly(readOnly);
    const int result = table.OpenWithRetry();
    if (result == orDone && !order.isEmpty())
        table.setIndexName(order);
    return result;
}

void showBankError(const QString& title, const QString& text) {
    ShowMessageForm(title, mtError, {text}, ButtonMask(bkOk));
}

}  // namespace

TBankForm::TBankForm(QWidget* parent) : THelpBtnForm(parent) {
    setWindowTitle(u"Данные по банкам"_s);
    SetHelpContext(72);
    setFont(QApplication::font());
    buildControls();
    setMinimumSize(sizeHint());
}

TBankForm::~TBankForm() {
    sx_SetTableProgress({});
}

void TBankForm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    tlbBanks = new QToolBar(this);
    layout->addWidget(tlbBanks);

    actNew = tlbBanks->addAction(u"Добавить запись"_s, this, &TBankForm::AddRecord);
    actDelete = tlbBanks->addAction(u"Удалить запись"_s, this, &TBankForm::DeleteRecord);
    actRecall = tlbBanks->addAction(u"Восстановить запись"_s, this, &TBankForm::RecallRecord);
    actPack = tlbBanks->addAction(u"Упаковать базу(ы)"_s, this, &TBankForm::PackTable);
    actImport = tlbBanks->addAction(u"Пополнить базу"_s, this, &TBankForm::ChooseAndImport);
    actClear = tlbBanks->addAction(u"Очистить таблицу"_s, this, &TBankForm::ClearTable);
    actUpdate = tlbBanks->addAction(u"Обновить"_s, this, &TBankForm::UpdateFromSupplied);
    actUpdate->setToolTip(u"Обновить из\r\nкомплекта поставки"_s);

    QMenu* edit = menu->addMenu(u"&Редактировать"_s);
    edit->addAction(u"&Новая"_s, this, &TBankForm::AddRecord);
    edit->addAction(u"&Удалить"_s, this, &TBankForm::DeleteRecord);
    edit->addAction(u"&Восстановить"_s, this, &TBankForm::RecallRecord);
    edit->addAction(u"У&паковать"_s, this, &TBankForm::PackTable);
    edit->addAction(u"&Обновить"_s, this, &TBankForm::UpdateFromSupplied);
    edit->addAction(u"&Добавить"_s, this, &TBankForm::ChooseAndImport);
    mnuEdit = edit->menuAction();
    menu->addAction(u"&Выход"_s, this, &QDialog::close);
    menu->addAction(u"Помощь"_s, this, [this] {
        bool cancel = false;
        HelpSelect(this, nullptr, HelpContext(), cancel);
    });

    auto* searchRow = new QHBoxLayout;
    rbByName = new QRadioButton(u"По имени"_s, this);
    rbByCode = new QRadioButton(u"По КУБу"_s, this);
    rbByName->setChecked(true);
    ediName = new QLineEdit(this);
    ediName->setObjectName(u"ediName"_s);
    ediName->setMaxLength(60);
    ediName->installEventFilter(this);
    btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    searchRow->addWidget(rbByName);
    searchRow->addWidget(rbByCode);
    searchRow->addWidget(ediName, 1);
    searchRow->addWidget(btnOK);
    searchRow->addWidget(btnCancel);
    layout->addLayout(searchRow);

    auto* info = new QGroupBox(u"Информация"_s, this);
    auto* infoGrid = new QGridLayout(info);
    dbeName = new QLineEdit(info);
    dbeOkpo = new QLineEdit(info);
    dbeAddress = new QLineEdit(info);
    const auto addDetail = [&](int row, const QString& caption, QLineEdit* editor, const QString& field) {
        auto* label = new QLabel(caption, info);
        label->setBuddy(editor);
        infoGrid->addWidget(label, row, 0);
        infoGrid->addWidget(editor, row, 1);
        connect(editor, &QLineEdit::editingFinished, this, [this, field, editor] { writeDetail(field, editor); });
    };
    addDetail(0, u"&Банк"_s, dbeName, u"NAME"_s);
    addDetail(1, u"КУБ"_s, dbeOkpo, u"OKPO"_s);
    addDetail(2, u"&Адрес"_s, dbeAddress, u"ADDRESS"_s);
    layout->addWidget(info);

    auto* list = new QGroupBox(u"Список банков"_s, this);
    auto* listLayout = new QVBoxLayout(list);
    grdBanks = new TApolloGrid(list);
    grdBanks->installEventFilter(this);
    listLayout->addWidget(grdBanks);
    layout->addWidget(list, 1);

    stbBanks = new QStatusBar(this);
    stbBanks->setSizeGripEnabled(false);
    gauge = new TWin95Gauge(stbBanks);
    gauge->SetMinValue(0);
    gauge->SetMaxValue(100);
    gauge->hide();
    stbBanks->addPermanentWidget(gauge);
    layout->addWidget(stbBanks);

    connect(rbByName, &QRadioButton::clicked, this, [this] { SetSearchByName(true); });
    connect(rbByCode, &QRadioButton::clicked, this, [this] { SetSearchByName(false); });
    connect(ediName, &QLineEdit::textEdited, this, &TBankForm::searchTextChanged);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (table_ && table_->active() && table_->modified())
            table_->post();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TBankForm::reject);
    grdBanks->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { showCurrent(); };
    grdBanks->OnCellColors = [](TApolloGrid* grid, uint32_t, bool deleted, bool selected, QColor& background,
                                QColor& text) {
        BankGridCellColors(deleted, selected, grid->palette(), background, text);
    };
}

void TBankForm::Prepare(TBankRecord* bank, int mode) {
    mode_ = mode;
    byName_ = true;
    positionText_.clear();
    table_ = std::make_unique<TSouz>();
    if (openBankTable(*table_, bankBookPath(), false, false, {}) != orDone)
        throw vcl::FileOpenError(FileNotFoundText(bankBookPath()));
    const bool maintain = mode == Maintain;
    if (maintain)
        grdBanks->SetOptions(grdBanks->Options() | goEditing);
    else
        grdBanks->SetOptions(grdBanks->Options() & ~unsigned(goEditing));
    grdBanks->setFocusPolicy(maintain ? Qt::StrongFocus : Qt::ClickFocus);
    for (QAction* a : {actDelete, actRecall, actPack, actImport})
        a->setVisible(maintain);
    mnuEdit->setVisible(maintain);
    for (QLineEdit* e : {dbeName, dbeOkpo, dbeAddress})
        e->setReadOnly(!maintain);
    if (bank) {
        if (bank->Name.trimmed().isEmpty() && !bank->Code.trimmed().isEmpty()) {
            byName_ = false;
            positionText_ = bank->Code.trimmed();
        } else if (!bank->Name.trimmed().isEmpty()) {
            positionText_ = bank->Name.trimmed();
        }
    }
    (byName_ ? rbByName : rbByCode)->setChecked(true);
    grdBanks->Columns().Clear();
    grdBanks->Columns().AddColumn(u"NAME"_s, u"НАИМЕНОВАНИЕ БАНКА"_s)->DisplayWidth = 30;
    grdBanks->Columns().AddColumn(u"OKPO"_s, u"КУБ БАНКА"_s)->DisplayWidth = 10;
    grdBanks->Columns().AddColumn(u"ADDRESS"_s, u"АДРЕС"_s);
    grdBanks->SetTable(table_.get());
    activateSearch();
}

int TBankForm::Execute(TBankRecord* bank, int mode) {
    Prepare(bank, mode);
    grdBanks->setFocus();
    // Through the dialogs host, as every modal window of the program, so a scripted user can answer it.
    const int result = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
    if (result == QDialog::Accepted && bank)
        CopyCurrentInto(*bank);
    return result;
}

void TBankForm::CopyCurrentInto(TBankRecord& bank) const {
    if (!table_ || !table_->active() || table_->isEmpty())
        return;
    bank.Name = table_->fieldByName(u"NAME"_s).asString().left(41);
    bank.Code = table_->fieldByName(u"OKPO"_s).asString().left(10);
    bank.Address = table_->fieldByName(u"ADDRESS"_s).asString().left(70);
}

void TBankForm::activateSearch() {
    if (!table_ || !table_->active())
        return;
    const QString order = byName_ ? u"NAME"_s : u"OKPO"_s;
    table_->setIndexName(order);
    table_->first();
    if (!positionText_.isEmpty())
        table_->seek(positionText_.toUpper());
    positionText_.clear();
    refreshGrid();
    ediName->clear();
    lastFound_.clear();
    ediName->setMaxLength(table_->fieldByName(order).size());
}

void TBankForm::SetSearchByName(bool byName) {
    byName_ = byName;
    (byName ? rbByName : rbByCode)->setChecked(true);
    positionText_.clear();
    activateSearch();
    ediName->setFocus();
}

void TBankForm::searchTextChanged(const QString& typed) {
    if (searching_ || !table_ || !table_->active())
        return;
    searching_ = true;
    const QString text = typed.trimmed();
    table_->disableControls();
    const uint32_t before = table_->recNo();
    if (text.isEmpty() || table_->seek(text.toUpper())) {
        lastFound_ = text;
    } else {
        QApplication::beep();
        ediName->setText(lastFound_);
        table_->go(before);
    }
    table_->enableControls();
    refreshGrid();
    searching_ = false;
}

void TBankForm::refreshGrid() {
    if (!table_ || !table_->active())
        return;
    const uint32_t rec = table_->recNo();
    grdBanks->RefreshView();
    if (rec != 0 && !table_->eof())
        grdBanks->ScrollToRecord(rec);
    showCurrent();
}

void TBankForm::showCurrent() {
    const bool has = table_ && table_->active() && !table_->isEmpty() && !table_->eof();
    dbeName->setText(has ? table_->fieldByName(u"NAME"_s).asString() : QString());
    dbeOkpo->setText(has ? table_->fieldByName(u"OKPO"_s).asString() : QString());
    dbeAddress->setText(has ? table_->fieldByName(u"ADDRESS"_s).asString() : QString());
}

void TBankForm::writeDetail(const QString& field, const QLineEdit* edit) {
    if (mode_ != Maintain || !table_ || !table_->active() || table_->isEmpty() || table_->eof())
        return;
    if (table_->fieldByName(field).asString() == edit->text())
        return;
    if (table_->EditWithRetry() != orDone)
        return;
    table_->fieldByName(field).setAsString(edit->text());
    table_->post();
    refreshGrid();
}

void TBankForm::AddRecord() {
    if (!table_ || !table_->active())
        return;
    table_->append();
    table_->post();
    refreshGrid();
    dbeName->setFocus();
}

void TBankForm::DeleteRecord() {
    if (!table_ || !table_->active() || table_->isEmpty() || table_->eof())
        return;
    table_->DeleteRecord();
    refreshGrid();
}

void TBankForm::RecallRecord() {
    if (!table_ || !table_->active() || table_->isEmpty() || table_->eof())
        return;
    const int previous = sx_Select(table_->workArea());
    if (sx_Deleted())
        sx_Recall();
    sx_Select(previous);
    table_->refresh();
    refreshGrid();
}

bool TBankForm::packOrZap(bool zap) {
    gauge->SetProgress(0);
    gauge->show();
    sx_SetTableProgress([this](int percent) { SendProgressKey(this, percent, true); });
    const bool ok = table_->PackOrZap(zap);
    sx_SetTableProgress({});
    gauge->hide();
    refreshGrid();
    return ok;
}

void BankGridCellColors(bool deleted, bool selected, const QPalette& palette, QColor& background, QColor& text) {
    if (deleted && selected) {
        background = Qt::yellow;
        text = Qt::red;
    } else if (deleted) {
        background = palette.color(QPalette::Base);
        text = palette.color(QPalette::Dark);
    } else if (selected) {
        background = Qt::cyan;
        text = Qt::black;
    }
}

void TBankForm::PackTable() {
    if (!table_)
        return;
    const QStringList lines{ResourceText(10015), ResourceText(10016), ResourceText(10017)};
    if (ShowMessageForm(u"Подтверждение упаковки"_s, mtConfirmation, lines, mbmOkCancel) != ButtonKindResult(bkOk))
        return;
    packOrZap(false);
}

void TBankForm::ClearTable() {
    if (!table_)
        return;
    const QStringList lines{ResourceText(10012), ResourceText(10013), ResourceText(10014)};
    if (ShowMessageForm(u"Подтверждение очистки"_s, mtConfirmation, lines, mbmOkCancel) != ButtonKindResult(bkOk))
        return;
    if (MessageDlgText(QString(),
                       u"После очистки ВСЯ информация в базе пропадет!\rВы действительно хотите очистить базу?"_s,
                       mtWarning, mbmOkCancel) != ButtonKindResult(bkOk))
        return;
    packOrZap(true);
}

bool TBankForm::reopenShared(const QString& order) {
    table_->close();
    const bool ok = openBankTable(*table_, bankBookPath(), false, false, order) == orDone;
    if (ok)
        table_->first();
    refreshGrid();
    return ok;
}

int TBankForm::ImportFrom(const QString& storedPath) {
    if (!table_)
        return -1;
    const QString order = byName_ ? u"NAME"_s : u"OKPO"_s;
    table_->close();
    int added = -1;
    TSouz source;
    try {
        if (openBankTable(*table_, bankBookPath(), true, false, u"OKPO"_s) == orDone &&
            openBankTable(source, storedPath, false, true, {}) == orDone) {
            if (!bankTableFitsBook(source)) {
                showBankError(u"Ошибка открытия"_s, u"Базы не совместимы"_s);
            } else {
                source.setIndexName(u"NAME"_s);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                gauge->SetProgress(0);
                gauge->show();
                busy_ = true;
                added = 0;
                const uint32_t total = std::max<uint32_t>(source.recordCount(), 1);
                uint32_t done = 0;
                for (source.first(); busy_ && !source.eof(); source.next()) {
                    const QString code = source.fieldByName(u"OKPO"_s).asString();
                    if (!table_->seek(code.leftJustified(table_->fieldByName(u"OKPO"_s).size(), u' '))) {
                        table_->append();
                        copyBankFields(source, *table_);
                        table_->post();
                        ++added;
                    }
                    gauge->SetProgress(int(++done * 100 / total));
                    ProcessPendingEvents();
                }
                busy_ = false;
                gauge->hide();
                QApplication::restoreOverrideCursor();
            }
        }
    } catch (const std::exception& e) {
        busy_ = false;
        gauge->hide();
        QApplication::restoreOverrideCursor();
        showBankError(u"Ошибка"_s, EngineMessage(e));
    }
    source.close();
    reopenShared(order);
    if (added >= 0)
        ShowMessageForm(QString(), mtInformation, {u"Добавлено "_s + QString::number(added) + u" записей"_s},
                        ButtonMask(bkOk));
    return added;
}

void TBankForm::ChooseAndImport() {
    QFileDialog dialog(this, u"Пополнить базу"_s);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString suppliedFilter = u"БД банков из компл.пост. ("_s + kSuppliedBanksName + u')';
    dialog.setNameFilters({u"Файлы баз данных (*.dbf)"_s, suppliedFilter});
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suppliedFilter](const QString& filter) {
        if (filter != suppliedFilter)
            return;
        const QFileInfo supplied(RealPath(suppliedBanksPath()));
        dialog.setDirectory(supplied.absolutePath());
        dialog.selectFile(supplied.fileName());
    });
    const vcl::DialogRecord record{u"file"_s, dialog.windowTitle(), suppliedBanksPath(), {}, QString(), {}};
    if (vcl::execDialog(dialog, record) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportFrom(StoredPath(dialog.selectedFiles().first()));
}

void TBankForm::UpdateFromSupplied() {
    if (!table_)
        return;
    const QString title = ResourceText(10081).replace(u"%s"_s, u"банков"_s);
    const QString line = ResourceText(10082);
    if (ShowMessageForm(title, mtConfirmation, {line}, mbmOkCancel) != ButtonKindResult(bkOk))
        return;
    const QString order = byName_ ? u"NAME"_s : u"OKPO"_s;
    const QString base = bankTableBase(bankBookPath());
    const QFileInfo book(RealPath(bankBookPath()));
    QString failure;
    bool done = false;
    table_->close();
    // The book held exclusively first: nobody else may be using it while it is replaced.
    if (openBankTable(*table_, bankBookPath(), true, false, {}) == orDone) {
        table_->close();
        QTemporaryDir aside(book.absolutePath() + u"/~BK-XXXXXX"_s);
        TSouz source;
        TSouz fresh;
        const QString freshPath = StoredPath(aside.path() + u'/' + book.fileName());
        const QString freshBase = bankTableBase(freshPath);
        QStringList exts = TableFileExtensions(base);
        try {
            if (!aside.isValid())
                throw std::runtime_error("aside");
            for (const QString& ext : exts)
                if (!QFile::copy(RealPath(base + ext), RealPath(freshBase + ext)))
                    throw vcl::DatabaseError(u"Не удалось скопировать "_s + base + ext);
            if (openBankTable(source, suppliedBanksPath(), false, true, {}) == orDone &&
                openBankTable(fresh, freshPath, true, false, {}) == orDone) {
                if (!bankTableFitsBook(source))
                    throw vcl::DatabaseError(u"Базы не совместимы"_s);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                gauge->SetProgress(0);
                gauge->show();
                busy_ = true;
                fresh.zap();
                const uint32_t total = std::max<uint32_t>(source.recordCount(), 1);
                uint32_t count = 0;
                for (source.first(); busy_ && !source.eof(); source.next()) {
                    fresh.append();
                    copyBankFields(source, fresh);
                    fresh.post();
                    gauge->SetProgress(int(++count * 100 / total));
                    ProcessPendingEvents();
                }
                done = busy_;
                busy_ = false;
                gauge->hide();
                QApplication::restoreOverrideCursor();
            }
        } catch (const vcl::DatabaseError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = EngineMessage(e);
        }
        if (busy_) {
            busy_ = false;
            gauge->hide();
            QApplication::restoreOverrideCursor();
        }
        source.close();
        fresh.close();
        if (done) {
            std::stable_partition(exts.begin(), exts.end(),
                                  [](const QString& e) { return e.compare(u".DBF"_s, Qt::CaseInsensitive) == 0; });
            if (const auto stopped = ReplaceTableFiles(base, freshBase, TableFileExtensions(base), exts))
                failure = u"Не удалось заменить файл "_s + base + stopped->ext;
        }
    }
    reopenShared(order);
    grdBanks->setFocus();
    if (!failure.isEmpty())
        showBankError(u"Ошибка"_s, failure);
}

bool TBankForm::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key() & 0xFFFF;
        if (IsProgressKeyCode(key)) {
            gauge->SetProgress(ProgressOfKeyCode(key));
            e->accept();
            return true;
        }
    }
    return THelpBtnForm::event(e);
}

bool TBankForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ediName) {
            switch (key->key()) {
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                case Qt::Key_Up:
                case Qt::Key_Down:
                    grdBanks->setFocus();
                    QCoreApplication::sendEvent(grdBanks, key);
                    return true;
                default:
                    break;
            }
            if (!byName_ && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
                const QChar c = key->text().at(0);
                if (c.isPrint() && !(c >= u'0' && c <= u'9'))
                    return true;
            }
        } else if (watched == grdBanks && table_ && table_->active() && !table_->isEmpty() &&
                   !table_->eof()) {
            const int previous = sx_Select(table_->workArea());
            const bool deleted = sx_Deleted();
            sx_Select(previous);
            if (deleted && key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ShiftModifier)) {
                RecallRecord();
                return true;
            }
            if (deleted && mode_ == Maintain && !key->text().isEmpty() && key->text().at(0).isPrint()) {
                if (MessageDlgText(u"Ошибка редактирования"_s, u"Запись удалена. Восстановить?"_s, mtConfirmation,
                                   mbmYesNo) == ButtonKindResult(bkYes))
                    RecallRecord();
                return true;
            }
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

void TBankForm::showEvent(QShowEvent* e) {
    THelpBtnForm::showEvent(e);
    grdBanks->setFocus();
}

void TBankForm::reject() {
    if (busy_) {
        busy_ = false;
        return;
    }
    if (table_ && table_->active() && table_->modified())
        table_->cancel();
    THelpBtnForm::reject();
}
