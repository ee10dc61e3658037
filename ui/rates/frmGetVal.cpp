#include "ui/rates/frmGetVal.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/rates/RateFilesFetch.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/Profile.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "refdata/rates/RateDownload.h"
#include "refdata/rates/RateTelegram.h"
#include "refdata/rates/RatesReport.h"
#include "ui/kit/HtmView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kBookTable = 1;  // USERVAL.DBF among the shared reference tables
constexpr int kChooseHelp = 18;
constexpr int kEditHelp = 101;

const char16_t* const kPrintTypes[] = {u"Печатать", u"Не печатать", u"Выделить"};

QString bookDateText(rtl::DateTime date) {
    return rtl::formatDateTime(u"dd.mm.yyyy"_s, date);
}

rtl::DateTime readBookDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 10 || t[2] != u'.' || t[5] != u'.')
        return 0;
    rtl::DateTime date = 0;
    return rtl::tryEncodeDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt(), date) ? date : 0;
}

QString settingsFile() {
    return WorkDir + u"TALVIR.INI"_s;
}

// [Valute] AllValutes, the setting and its entry in the settings file.
void writeAllValutes(bool on) {
    if (!Settings())
        return;
    Settings()->SetValute->AllValutes->Value = on;
    TProfile profile;
    profile.SetFileName(settingsFile());
    profile.SetSection(u"Valute"_s);
    Settings()->SetValute->AllValutes->SaveToProfile(profile);
}

// The dual list of the list set-up: currencies not shown and shown.
class TDualListDialog : public QDialog {
  public:
    explicit TDualListDialog(QWidget* parent) : QDialog(parent) {
        setObjectName(u"dldValutes"_s);
        setWindowTitle(u"Выбор валют для просмотра"_s);
        auto* layout = new QGridLayout(this);
        layout->addWidget(new QLabel(u"Невыбранные"_s, this), 0, 0);
        layout->addWidget(new QLabel(u"Выбранные"_s, this), 0, 2);
        lstSource = new QListWidget(this);
        lstSource->setObjectName(u"lstSource"_s);
        lstSource->setSortingEnabled(true);
        lstSource->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lstDest = new QListWidget(this);
        lstDest->setObjectName(u"lstDest"_s);
        lstDest->setSelectionMode(QAbstractItemView::ExtendedSelection);
        layout->addWidget(lstSource, 1, 0);
        layout->addWidget(lstDest, 1, 2);
        auto* moves = new QVBoxLayout;
        const auto addMove = [&](const QString& name, const QString& caption, QListWidget* from,
                                 QListWidget* to, bool all) {
            auto* b = new QPushButton(caption, this);
            b->setObjectName(name);
            moves->addWidget(b);
            connect(b, &QPushButton::clicked, this, [from, to, all] {
                for (int i = from->count() - 1; i >= 0; --i)
                    if (all || from->item(i)->isSelected())
                        to->addItem(from->takeItem(i));
            });
        };
        addMove(u"btnInclude"_s, u">"_s, lstSource, lstDest, false);
        addMove(u"btnIncAll"_s, u">>"_s, lstSource, lstDest, true);
        addMove(u"btnExclude"_s, u"<"_s, lstDest, lstSource, false);
        addMove(u"btnExAll"_s, u"<<"_s, lstDest, lstSource, true);
        moves->addStretch(1);
        layout->addLayout(moves, 1, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* ok = new QPushButton(u"OK"_s, this);
        ok->setObjectName(u"btnOk"_s);
        ok->setDefault(true);
        auto* cancel = new QPushButton(u"Отмена"_s, this);
        cancel->setObjectName(u"btnCancel"_s);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons, 2, 0, 1, 3);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QListWidget* lstSource;
    QListWidget* lstDest;
};

}  // namespace

TfrmGetVal::TfrmGetVal(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(u"frmGetVal"_s);
    setWindowTitle(u"Выбор валюты"_s);
    setSizeGripEnabled(true);
    StrHolder = {
        u"Произошли изменения в курсах. "_s,
        u"Курсы записаны в базу текущих курсов. Вы желаете сохранить изменения в архиве валют, что "
        u"позволит в любое другое время восстановить их?"_s,
        u"Клавиша \"Да\" позволяет записать данные в архив. Клавиша \"Нет\" - выход без сохранения в "
        u"архиве валют."_s};
    StrParseValute = StandardRateRules();
    buildControls();

    // The folder of rate files; a missing one is the program folder, kept unless the program runs
    // from a read-only medium.
    if (CdMode) {
        RateFilesFolder = ProgramDir;
    } else {
        win::IniFile ini(settingsFile());
        RateFilesFolder = ini.readString(u"Dirs"_s, u"ValutePath"_s, u"none"_s).trimmed();
        if (RateFilesFolder.isEmpty() || RateFilesFolder == u"none"_s) {
            RateFilesFolder = ProgramDir;
            try {
                ini.writeString(u"Dirs"_s, u"ValutePath"_s, RateFilesFolder);
            } catch (const std::exception&) {
                // Written again when the window goes.
            }
        }
    }

    book_ = OpenNsiTable(kBookTable, false);
    if (book_ && book_->active()) {
        previousAfterPost_ = book_->events().afterPost;
        book_->events().afterPost = [this, previous = previousAfterPost_](vcl::TableDataset& table) {
            if (previous)
                previous(table);
            modified_ = true;
        };
        for (int i = 0; i < book_->fieldCount(); ++i) {
            vcl::Field* f = book_->field(i);
            if (f->visible() && f->fieldName() != u"PRINT"_s)
                grdValuta->Columns().AddColumn(f->fieldName(), f->displayLabel());
        }
        grdValuta->SetTable(book_);
    }
    chkAllValutes->setChecked(Settings() && Settings()->SetValute->AllValutes->Value);
    ApplyListFilter();
    download_ = std::make_unique<TRateDownload>(ProgramDir + u"GETVAL\\"_s, ProgramDir);
    download_->ReadLoaderSettings();
}

TfrmGetVal::~TfrmGetVal() {
    qApp->removeEventFilter(this);
    grdValuta->SetTable(nullptr);
    if (book_)
        book_->events().afterPost = previousAfterPost_;
    if (!CdMode && !RateFilesFolder.trimmed().isEmpty()) {
        try {
            win::IniFile(settingsFile()).writeString(u"Dirs"_s, u"ValutePath"_s, RateFilesFolder);
        } catch (const std::exception&) {
            // The folder is asked for again at the next import.
        }
    }
    if (book_) {
        try {
            book_->close();
            OpenNsiTable(kBookTable, true);
        } catch (const std::exception&) {
            // The opener opens it again on its next use.
        }
    }
}

void TfrmGetVal::buildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* search = new QHBoxLayout;
    FindRecord = new QLineEdit(this);
    FindRecord->setObjectName(u"FindRecord"_s);
    FindRecord->setMaxLength(19);
    Select1 = new QRadioButton(u" по наименованию"_s, this);
    Select1->setObjectName(u"Select1"_s);
    Select1->setProperty("Tag", 2);
    Select1->setChecked(true);
    Select2 = new QRadioButton(u" по коду"_s, this);
    Select2->setObjectName(u"Select2"_s);
    Select2->setProperty("Tag", 1);
    search->addWidget(new QLabel(u"Поиск"_s, this));
    search->addWidget(FindRecord, 1);
    search->addWidget(Select1);
    search->addWidget(Select2);
    layout->addLayout(search);

    auto* dateRow = new QHBoxLayout;
    ediData = new QLineEdit(this);
    ediData->setObjectName(u"ediData"_s);
    ediData->setMaxLength(10);
    dateRow->addWidget(new QLabel(u"Курсы на дату"_s, this));
    dateRow->addWidget(ediData);
    lblProc = new QLabel(u"Загрузка..."_s, this);
    lblProc->setObjectName(u"lblProc"_s);
    lblProc->hide();
    dateRow->addWidget(lblProc);
    dateRow->addStretch(1);
    chkAllValutes = new QCheckBox(u" Показывать все валюты"_s, this);
    chkAllValutes->setObjectName(u"chkAllValutes"_s);
    dateRow->addWidget(chkAllValutes);
    btnSetList = new QPushButton(u"Настроить список валют"_s, this);
    btnSetList->setObjectName(u"btnSetList"_s);
    dateRow->addWidget(btnSetList);
    layout->addLayout(dateRow);

    pnlGrid = new QFrame(this);
    pnlGrid->setObjectName(u"pnlGrid"_s);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    grdValuta = new TApolloGrid(pnlGrid);
    grdValuta->setObjectName(u"grdValuta"_s);
    grdValuta->setMinimumSize(420, 240);
    grdValuta->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(grdValuta);
    layout->addWidget(pnlGrid, 1);
    cbPrintType = new QComboBox(grdValuta);
    cbPrintType->setObjectName(u"cbPrintType"_s);
    for (const char16_t* t : kPrintTypes)
        cbPrintType->addItem(QString::fromUtf16(t));
    cbPrintType->hide();

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(u"pmGrid"_s);
    N3 = pmGrid->addAction(u"Удалить курсы валют на указанную дату..."_s);
    N3->setObjectName(u"N3"_s);

    pnlRenew = new QFrame(this);
    pnlRenew->setObjectName(u"pnlRenew"_s);
    auto* renew = new QHBoxLayout(pnlRenew);
    valRenew = new QProgressBar(pnlRenew);
    valRenew->setObjectName(u"valRenew"_s);
    valRenew->setRange(0, 1);
    valRenew->setTextVisible(false);
    renew->addWidget(valRenew);
    renew->addWidget(new QLabel(u"Запрашиваются новые курсы валют"_s, pnlRenew));
    lblStatus = new QLabel(pnlRenew);
    lblStatus->setObjectName(u"lblStatus"_s);
    renew->addWidget(lblStatus, 1);
    btnAbort = new QPushButton(u"Прервать"_s, pnlRenew);
    btnAbort->setObjectName(u"btnAbort"_s);
    btnAbort->hide();
    renew->addWidget(btnAbort);
    pnlRenew->hide();
    layout->addWidget(pnlRenew);

    auto* status = new QGridLayout;
    status->addWidget(new QLabel(u"Дата курсов рубля ЗРН по отношению к иностранным валютам"_s, this), 0, 0,
                      1, 2);
    status->addWidget(new QLabel(u"опубликованных на сайте КЛБ:"_s, this), 1, 0);
    lblDatePublic = new QLabel(this);
    lblDatePublic->setObjectName(u"lblDatePublic"_s);
    status->addWidget(lblDatePublic, 1, 1);
    status->addWidget(new QLabel(u"загруженных в базу программы:"_s, this), 2, 0);
    lblDateLoad = new QLabel(this);
    lblDateLoad->setObjectName(u"lblDateLoad"_s);
    status->addWidget(lblDateLoad, 2, 1);
    status->addWidget(new QLabel(u"Последнее обновление курсов"_s, this), 0, 2, 1, 2);
    status->addWidget(new QLabel(u"дата и время:"_s, this), 1, 2);
    lblDateRun = new QLabel(this);
    lblDateRun->setObjectName(u"lblDateRun"_s);
    status->addWidget(lblDateRun, 1, 3);
    status->addWidget(new QLabel(u"статус:"_s, this), 2, 2);
    lblStatusRun = new QLabel(this);
    lblStatusRun->setObjectName(u"lblStatusRun"_s);
    status->addWidget(lblStatusRun, 2, 3);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setOpenExternalLinks(true);
    status->addWidget(Label1, 3, 0, 1, 4);
    layout->addLayout(status);

    auto* buttons = new QHBoxLayout;
    btnImport = new QPushButton(u"Загрузить"_s, this);
    btnImport->setObjectName(u"btnImport"_s);
    btnImport->setToolTip(u"Импорт курсов валют"_s);
    btnReport = new QPushButton(u"&В отчет"_s, this);
    btnReport->setObjectName(u"btnReport"_s);
    btnReport->hide();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnReport);
    buttons->addStretch(1);
    btnOk = new QPushButton(u"&ОК"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(u"&Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnHelp = new QPushButton(u"&Помощь"_s, this);
    btnHelp->setObjectName(u"btnHelp"_s);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);

    PopupMenuImport = new QMenu(this);
    PopupMenuImport->setObjectName(u"PopupMenuImport"_s);
    ItemImportFromFile = PopupMenuImport->addAction(u"Из файла телетайпограммы"_s);
    ItemImportFromFile->setObjectName(u"ItemImportFromFile"_s);
    mnuDivider = PopupMenuImport->addSeparator();
    mnuDivider->setObjectName(u"mnuDivider"_s);
    mnuDivider->setVisible(true);
    mnuRenew = PopupMenuImport->addAction(u"Из интернета"_s);
    mnuRenew->setObjectName(u"mnuRenew"_s);
    // Both commands stay disabled: invoked, they do nothing.
    ItemImportFromFile->setEnabled(false);
    mnuRenew->setEnabled(false);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGetVal::CancelClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { RecordHelpRequest(HelpContext()); });
    connect(btnImport, &QPushButton::clicked, this, &TfrmGetVal::ImportClick);
    connect(btnReport, &QPushButton::clicked, this, [this] { ShowRatesReport(BookDate()); });
    connect(btnAbort, &QPushButton::clicked, this, &TfrmGetVal::AbortClick);
    connect(btnSetList, &QPushButton::clicked, this, &TfrmGetVal::SetListClick);
    connect(N3, &QAction::triggered, this, &TfrmGetVal::DeleteDayClick);
    connect(ItemImportFromFile, &QAction::triggered, this, &TfrmGetVal::ImportFromFileClick);
    connect(mnuRenew, &QAction::triggered, this, &TfrmGetVal::RenewClick);
    connect(grdValuta, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGrid->popup(grdValuta->mapToGlobal(at)); });
    connect(chkAllValutes, &QCheckBox::clicked, this, [this](bool on) {
        writeAllValutes(on);
        ApplyListFilter();
        syncGrid();
    });
    connect(FindRecord, &QLineEdit::textEdited, this, &TfrmGetVal::searchChanged);
    connect(Select1, &QRadioButton::clicked, this, [this] { selectSearchKey(1); });
    connect(Select2, &QRadioButton::clicked, this, [this] { selectSearchKey(0); });
    connect(ediData, &QLineEdit::textChanged, this, [this] {
        modified_ = true;
        dateChanged();
    });
    connect(cbPrintType, &QComboBox::activated, this, [this](int index) {
        if (!book_ || !book_->active() || book_->isEmpty() || index < 0)
            return;
        if (book_->StartEdit()) {
            book_->fieldByName(u"PRINT"_s).setAsString(cbPrintType->itemText(index));
            book_->post();
        }
        grdValuta->update();
    });
    grdValuta->OnCanEditField = [this](TApolloGrid*, uint32_t, TColumnInf* column, TEditField) {
        return mode_ == gvEdit && column && column->ColumnName != u"KOD"_s &&
               column->ColumnName != u"PRINT"_s;
    };
    grdValuta->OnDblClick = [this](TDrawGrid*) {
        const TColumnInf* column = grdValuta->Columns().ColumnInfAt(grdValuta->Col() - 1);
        const bool readOnly = !grdValuta->HasOption(goEditing) || (column && column->ColumnName == u"KOD"_s);
        if (readOnly)
            done(QDialog::Accepted);
    };
    grdValuta->installEventFilter(this);
    FindRecord->installEventFilter(this);
    ediData->installEventFilter(this);
    cbPrintType->installEventFilter(this);
}

// --- showing ------------------------------------------------------------------------------------------

QString TfrmGetVal::Execute(int mode, const QString& code) {
    modalResult_ = 0;
    QString result;
    const unsigned lines = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    if (mode == gvChoose) {
        grdValuta->SetOptions(lines | goRowSelect);
        btnOk->show();
        btnImport->hide();
        ediData->setReadOnly(true);
    } else if (mode == gvEdit) {
        grdValuta->SetOptions(lines | goEditing);
        btnCancel->setText(u"Закрыть"_s);
        btnOk->show();
        btnImport->show();
        ediData->setReadOnly(false);
    }
    const rtl::DateTime date = RateDate();
    {
        const QSignalBlocker quiet(ediData);
        ediData->setText(bookDateText(date));
    }
    enteredDate_ = date;
    if (book_ && book_->active()) {
        book_->disableControls();
        LoadRatesIntoBook(date);
        book_->setIndexName(u"KOD"_s);
        ApplyListFilter();
        const QString wanted = code.trimmed();
        if (!wanted.isEmpty() && !book_->seek(wanted))
            book_->seek(NormalizeCurrencyCode(wanted.left(3), true));
        const uint32_t rec = book_->recNo();
        book_->setActiveOrder(0);
        if (wanted.isEmpty())
            book_->first();
        else if (rec > 0)
            book_->go(rec);
        book_->enableControls();
        syncGrid();
    }
    modified_ = false;
    SetMode(mode);
    if (modalResult_ == QDialog::Accepted && book_ && book_->active() && !book_->isEmpty() && !book_->eof())
        result = book_->FieldAsTrimString(u"KOD"_s);
    if (book_ && book_->active())
        book_->setFilter(QString());
    return result;
}

void TfrmGetVal::SetMode(int mode) {
    if (mode != mode_) {
        if (mode_ != gvNone)
            prevMode_ = mode_;
        mode_ = mode;
    }
    switch (mode) {
        case gvChoose:
        case gvEdit:
            SetHelpContext(kChooseHelp);
            btnOk->setEnabled(true);
            btnOk->show();
            btnOk->setText(u"&Выбрать"_s);
            btnOk->setToolTip(u"Выбрать валюту из справочника."_s);
            pnlGrid->setEnabled(true);
            pnlRenew->hide();
            valRenew->setRange(0, 1);
            if (mode == gvEdit) {
                btnOk->setText(u"&Закрыть"_s);
                btnOk->setToolTip(u"Закрыть окно заполнения курсов валют."_s);
                btnOk->setDefault(false);
                btnOk->setAutoDefault(false);
                btnCancel->hide();
                SetHelpContext(kEditHelp);
            }
            if (!isVisible())
                showModal();
            break;
        case gvWait:
            btnOk->hide();
            btnCancel->show();
            btnCancel->setText(u"&Отмена"_s);
            pnlGrid->setEnabled(false);
            btnImport->setEnabled(false);
            pnlRenew->show();
            valRenew->setRange(0, 0);
            SetHelpContext(kEditHelp);
            if (!isVisible()) {
                autoStart_ = true;
                showModal();
            }
            break;
        default:
            if (isVisible())
                done(QDialog::Rejected);
            break;
    }
}

void TfrmGetVal::showModal() {
    modalResult_ = vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

void TfrmGetVal::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    closing_ = false;
    qApp->installEventFilter(this);
    if (mode_ == gvEdit)
        showPrintColumn(true);
    grdValuta->setFocus();
    RefreshStatusPanel();
    activate();
}

void TfrmGetVal::activate() {
    if (book_ && book_->active()) {
        savedOrder_ = book_->activeOrder();
        orderSaved_ = true;
        const uint32_t rec = book_->recNo();
        book_->setIndexName(u"KRNAIM"_s);
        if (rec > 0)
            book_->go(rec);
        syncGrid();
    }
    searchKey_ = Select2->isChecked() ? 0 : 1;
    if (mode_ == gvWait && autoStart_) {
        autoStart_ = false;
        mnuRenew->trigger();
    } else if (mode_ == gvChoose || mode_ == gvEdit) {
        FindRecord->setFocus();
    }
}

void TfrmGetVal::done(int result) {
    if (closing_)
        return;
    closing_ = true;
    qApp->removeEventFilter(this);
    if (book_ && book_->active() && orderSaved_) {
        const uint32_t rec = book_->recNo();
        book_->setActiveOrder(savedOrder_);
        if (rec > 0)
            book_->go(rec);
        orderSaved_ = false;
    }
    showPrintColumn(false);
    try {
        closeQuestion();
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
    modalResult_ = result;
    THelpBtnForm::done(result);
}

void TfrmGetVal::closeQuestion() {
    if (!book_ || !book_->active())
        return;
    if (book_->state() == vcl::DatasetState::Edit || book_->state() == vcl::DatasetState::Insert)
        book_->post();
    const rtl::DateTime date = BookDate();
    if ((modified_ && RatesChanged()) || date > LatestUsdRateDate()) {
        if (ShowMessageForm(u"Сохранять курсы на дату "_s + ediData->text() + u'?', mtConfirmation,
                            StrHolder.mid(0, 3), mbmYesNo) == rtl::mrYes)
            SaveRatesToArchive(date);
    }
}

void TfrmGetVal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // In mode 1 the close button is the cancel button.
        (mode_ == gvEdit ? btnOk : btnCancel)->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        RecordHelpRequest(HelpContext());
        return;
    }
    THelpBtnForm::keyPressEvent(event);
}

bool TfrmGetVal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindRecord && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(grdValuta, event);
                return true;
            case Qt::Key_Home:
            case Qt::Key_End:
                if (ctrl) {
                    QCoreApplication::sendEvent(grdValuta, event);
                    return true;
                }
                break;
            default:
                break;
        }
    } else if (watched == ediData && event->type() == QEvent::FocusIn) {
        enteredDate_ = BookDate();
    } else if (watched == grdValuta) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                const TColumnInf* column = grdValuta->Columns().ColumnInfAt(grdValuta->Col() - 1);
                if (mode_ == gvEdit && column && column->ColumnName == u"PRINT"_s &&
                    cbPrintType->isVisible()) {
                    if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
                        cbPrintType->showPopup();
                        return true;
                    }
                    if (!key->text().isEmpty() && key->text()[0].isPrint() && key->key() != Qt::Key_Tab) {
                        cbPrintType->setFocus();
                        QCoreApplication::sendEvent(cbPrintType, event);
                        return true;
                    }
                }
                QTimer::singleShot(0, this, [this] { placePrintBox(); });
                break;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::FocusIn:
            case QEvent::Wheel:
            case QEvent::Resize:
                QTimer::singleShot(0, this, [this] { placePrintBox(); });
                break;
            default:
                break;
        }
    } else if (watched == cbPrintType && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                cbPrintType->showPopup();
                return true;
            case Qt::Key_End:
            case Qt::Key_Home:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                grdValuta->setFocus();
                QCoreApplication::sendEvent(grdValuta, event);
                return true;
            default:
                break;
        }
    } else if (event->type() == QEvent::Wheel) {
        // While the book is active the wheel scrolls the book wherever the mouse stands in it.
        auto* w = qobject_cast<QWidget*>(watched);
        const bool printList = w == cbPrintType || (w && cbPrintType->isAncestorOf(w));
        if (w && w->window() == this && (printList || (w != grdValuta && !grdValuta->isAncestorOf(w)))) {
            QCoreApplication::sendEvent(grdValuta, event);
            return true;
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

void TfrmGetVal::syncGrid() {
    if (!book_ || !book_->active())
        return;
    const uint32_t rec = book_->recNo();
    grdValuta->SetScope(QString());
    if (rec > 0 && !book_->eof())
        grdValuta->GotoRecord(rec);
    if (rec > 0)
        book_->go(rec);
    grdValuta->update();
}

void TfrmGetVal::showPrintColumn(bool show) {
    TColumnsInf& columns = grdValuta->Columns();
    const int at = columns.IndexOf(u"PRINT"_s);
    if (show && at < 0 && book_ && book_->active() && book_->findField(u"PRINT"_s)) {
        columns.AddColumn(u"PRINT"_s, book_->fieldByName(u"PRINT"_s).displayLabel());
        syncGrid();
    } else if (!show && at >= 0) {
        columns.Delete(at);
        cbPrintType->hide();
        syncGrid();
    }
}

void TfrmGetVal::placePrintBox() {
    const TColumnInf* column = grdValuta->Columns().ColumnInfAt(grdValuta->Col() - 1);
    if (mode_ != gvEdit || !column || column->ColumnName != u"PRINT"_s || !book_ || !book_->active() ||
        book_->isEmpty()) {
        if (!cbPrintType->hasFocus())
            cbPrintType->hide();
        return;
    }
    const QRect cell = grdValuta->CellRect(grdValuta->Col(), grdValuta->Row());
    if (cell.isEmpty()) {
        cbPrintType->hide();
        return;
    }
    cbPrintType->setGeometry(cell);
    const int index = cbPrintType->findText(book_->FieldAsTrimString(u"PRINT"_s));
    cbPrintType->setCurrentIndex(index);
    cbPrintType->show();
}

// --- rates --------------------------------------------------------------------------------------------

rtl::DateTime TfrmGetVal::BookDate() const {
    return readBookDate(ediData->text());
}

void TfrmGetVal::LoadRatesIntoBook(rtl::DateTime date) {
    lblProc->setText(u"Поиск -> "_s + bookDateText(date) + u" ..."_s);
    lblProc->show();
    lblProc->repaint();
    bool exact = false;
    if (ValKurs().OpenTable()) {
        exact = ValKurs().SeekKey(u"840"_s + RateKeyDate(date));
        ValKurs().CloseTable();
    }
    QPalette colours = grdValuta->palette();
    colours.setColor(QPalette::Text, exact ? Qt::black : Qt::red);
    grdValuta->setPalette(colours);
    lblProc->hide();
    if (!book_ || !book_->active())
        return;
    const uint32_t rec = book_->recNo();
    const QString query = book_->filter();
    if (ValKurs().OpenTable()) {
        book_->disableControls();
        try {
            book_->setFilter(QString());
            book_->first();
            while (!book_->eof()) {
                if (book_->StartEdit()) {
                    const std::optional<TKurs> kurs =
                        ValKurs().GetKurs(book_->FieldAsTrimString(u"KOD"_s), date);
                    const double rate = kurs ? kurs->Rate : 1;
                    const int units = kurs ? kurs->Units : 1;
                    book_->fieldByName(u"KOM_RAT"_s).setAsFloat(rate);
                    book_->fieldByName(u"KURS_PREV"_s).setAsFloat(rate);
                    book_->fieldByName(u"KOEF"_s).setAsInteger(units);
                    book_->post();
                }
                book_->next();
            }
        } catch (const std::exception& e) {
            if (book_->state() != vcl::DatasetState::Browse)
                book_->cancel();
            rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
        }
        ValKurs().CloseTable();
        book_->setFilter(query);
        book_->enableControls();
    }
    if (rec > 0)
        book_->go(rec);
}

void TfrmGetVal::SaveRatesToArchive(rtl::DateTime date) {
    if (!book_ || !book_->active() || !ValKurs().OpenTable())
        return;
    const uint32_t rec = book_->recNo();
    book_->disableControls();
    try {
        book_->first();
        while (!book_->eof()) {
            const QString code = book_->FieldAsTrimString(u"KOD"_s);
            if (!ValKurs().SetKurs(code, int(book_->FieldAsFloat(u"KOEF"_s)), date,
                                   book_->FieldAsFloat(u"KOM_RAT"_s)))
                throw rtl::Exception(u"Курс валюты с кодом "_s + code + u" на "_s + bookDateText(date) +
                                     u" не записан в архив валют."_s);
            book_->next();
        }
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
    ValKurs().CloseTable();
    book_->enableControls();
    if (rec > 0)
        book_->go(rec);
}

bool TfrmGetVal::RatesChanged() {
    if (!modified_ || !book_ || !book_->active())
        return false;
    const uint32_t rec = book_->recNo();
    bool changed = false;
    book_->disableControls();
    book_->first();
    while (!book_->eof() && !changed) {
        changed = std::fabs(book_->FieldAsFloat(u"KOM_RAT"_s) - book_->FieldAsFloat(u"KURS_PREV"_s)) > 1e-9;
        if (!changed)
            book_->next();
    }
    if (rec > 0)
        book_->go(rec);
    book_->enableControls();
    return changed;
}

void TfrmGetVal::dateChanged() {
    const rtl::DateTime date = BookDate();
    if (date == 0 || date == enteredDate_ || !book_ || !book_->active())
        return;
    book_->disableControls();
    try {
        if (RatesChanged() && rtl::ask(rtl::DlgKind::Confirmation, u"ВНИМАНИЕ!"_s,
                                       u"Вы изменили курсы валют на "_s + bookDateText(enteredDate_) +
                                           u". Следует ли сохранить эти курсы в базе?"_s,
                                       rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            SaveRatesToArchive(enteredDate_);
        LoadRatesIntoBook(date);
    } catch (const rtl::UnansweredQuestion&) {
        throw;
    } catch (const std::exception&) {
        // The new date's rates are shown as far as they were loaded.
    }
    ApplyListFilter();
    book_->enableControls();
    enteredDate_ = date;
    syncGrid();
}

void TfrmGetVal::ApplyListFilter() {
    if (!book_ || !book_->active())
        return;
    const bool all = Settings() ? Settings()->SetValute->AllValutes->Value : chkAllValutes->isChecked();
    book_->setFilter(all ? QString() : u"IN_LIST"_s);
    book_->first();
}

// --- search -------------------------------------------------------------------------------------------

void TfrmGetVal::selectSearchKey(int key) {
    searchKey_ = key;
    (key == 0 ? Select2 : Select1)->setChecked(true);
    FindRecord->clear();
    lastFound_.clear();
    FindRecord->setFocus();
}

void TfrmGetVal::searchChanged(const QString& text) {
    if (!book_ || !book_->active())
        return;
    if (text.size() == 1) {
        searchKey_ = text[0].isDigit() ? 0 : 1;
        (searchKey_ == 0 ? Select2 : Select1)->setChecked(true);
    }
    const QString field = searchKey_ == 0 ? u"KOD"_s : u"KRNAIM"_s;
    const uint32_t rec = book_->recNo();
    const QString key = text.trimmed().toUpper();
    book_->disableControls();
    book_->setIndexName(field);
    const bool found = key.isEmpty() || book_->seek(key);
    if (!found) {
        QApplication::beep();
        FindRecord->setText(lastFound_);
        if (rec > 0)
            book_->go(rec);
    } else {
        if (!key.isEmpty()) {
            const QString value = book_->FieldAsTrimString(field);
            if (value.size() < text.size())
                FindRecord->setText(value);
        }
        lastFound_ = FindRecord->text().trimmed();
    }
    const uint32_t now = book_->recNo();
    book_->setIndexName(u"KRNAIM"_s);
    if (now > 0)
        book_->go(now);
    book_->enableControls();
    syncGrid();
}

// --- commands -----------------------------------------------------------------------------------------

void TfrmGetVal::SetListClick() {
    if (!book_ || !book_->active())
        return;
    const bool wasModified = modified_;
    const int order = book_->activeOrder();
    const uint32_t rec = book_->recNo();
    const QString query = book_->filter();
    TDualListDialog dialog(this);
    book_->disableControls();
    book_->setFilter(QString());
    book_->setActiveOrder(0);
    book_->first();
    while (!book_->eof()) {
        const QString code = book_->FieldAsTrimString(u"KOD"_s);
        if (!code.isEmpty()) {
            const QString item =
                u'(' + book_->FieldAsString(u"KOD"_s) + u") "_s + book_->FieldAsTrimString(u"KRNAIM"_s);
            (book_->FieldAsBool(u"IN_LIST"_s) ? dialog.lstDest : dialog.lstSource)->addItem(item);
        }
        book_->next();
    }
    book_->setFilter(query);
    book_->setActiveOrder(order);
    if (rec > 0)
        book_->go(rec);
    book_->enableControls();
    if (vcl::execDialog(dialog, {dialog.objectName(), dialog.windowTitle(), {}, {}, {}, {}}) !=
        QDialog::Accepted)
        return;
    QStringList chosen;
    for (int i = 0; i < dialog.lstDest->count(); ++i)
        chosen << dialog.lstDest->item(i)->text().mid(1, 3).trimmed();
    const std::pair<const char16_t*, const char16_t*> required[] = {
        {u"000", u"РУБЛЬ ЗРН"}, {u"840", u"ДОЛЛАР США"}, {u"978", u"ЕВРО"}};
    for (const auto& [code, name] : required) {
        const QString c = QString::fromUtf16(code);
        const QString n = QString::fromUtf16(name);
        if (chosen.contains(c))
            continue;
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Вы не указали в списке отображаемых валют "_s + n +
                     u".\rКурс этой валюты необходим при "
                     u"проведении расчетов.\rДанные о валюте \""_s +
                     n + u"\" будут добавлены в список валют."_s,
                 rtl::mbOK);
        chosen << c;
    }
    book_->disableControls();
    book_->setFilter(QString());
    book_->first();
    while (!book_->eof()) {
        const bool in = chosen.contains(book_->FieldAsTrimString(u"KOD"_s));
        if (book_->FieldAsBool(u"IN_LIST"_s) != in && book_->StartEdit()) {
            book_->fieldByName(u"IN_LIST"_s).setAsBoolean(in);
            book_->post();
        }
        book_->next();
    }
    book_->enableControls();
    writeAllValutes(false);
    chkAllValutes->setChecked(false);
    ApplyListFilter();
    book_->setActiveOrder(order);
    modified_ = wasModified;
    syncGrid();
}

void TfrmGetVal::DeleteDayClick() {
    const QString text = ediData->text();
    if (rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Вы уверены, что желаете удалить курсы валют на "_s + text,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    if (!ValKurs().DeleteDate(text)) {
        // The rates are still there: the book stays on their date.
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Курсы валют на "_s + text + u" не удалены: архив валют занят или поврежден."_s, rtl::mbOK);
        return;
    }
    ediData->setText(bookDateText(rtl::currentDate()));
}

void TfrmGetVal::setStatus(QLabel* label, const QString& text, const QColor& colour) {
    label->setText(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

void TfrmGetVal::RefreshStatusPanel() {
    const QColor olive(0x80, 0x80, 0x00);
    const rtl::DateTime published = download_->PublishedRatesDate();
    setStatus(lblDatePublic, published > 0 ? bookDateText(published) : u"Неизвестно"_s,
              palette().color(QPalette::WindowText));
    const rtl::DateTime loaded = download_->LoadedRatesDate();
    if (loaded > 0)
        setStatus(lblDateLoad, bookDateText(loaded), loaded < rtl::currentDate() ? Qt::red : Qt::darkGreen);
    else
        setStatus(lblDateLoad, u"Неизвестно"_s, olive);
    rtl::DateTime run = 0;
    const QString runText = download_->Settings.Run.trimmed();
    lblDateRun->setText(rtl::tryStrToDateTime(runText, run) && run != 0 ? runText : u"Неизвестно"_s);
    const QString status = download_->Settings.Status.trimmed();
    if (status == u"1"_s)
        setStatus(lblStatusRun, u"Успешно"_s, Qt::darkGreen);
    else if (status == u"2"_s)
        setStatus(lblStatusRun, u"Неизвестно"_s, olive);
    else
        setStatus(lblStatusRun, u"Ошибка"_s, Qt::red);
    // The national bank's rates page on the rate server of the download's address.
    const QUrl server(download_->Settings.Url.trimmed());
    if (server.isValid() && !server.host().isEmpty()) {
        const QString page =
            server.scheme() + u"://"_s + server.host() + u"/print.php?kv=1&from=&to=&kod_val=&lang=ru"_s;
        Label1->setText(u"<a href=\""_s + page.toHtmlEscaped() +
                        u"\">просмотреть курсы валют на сайте КЛБ</a>"_s);
    } else {
        Label1->setText(u"просмотреть курсы валют на сайте КЛБ"_s);
    }
}

void TfrmGetVal::ImportClick() {
    btnImport->setEnabled(false);
    pnlRenew->show();
    valRenew->setRange(0, 0);
    vcl::BusyCursor busy;
    download_->DownloadRates();
    download_->WriteLoadResult();
    RefreshStatusPanel();
    modified_ = true;
    valRenew->setRange(0, 1);
    pnlRenew->hide();
    btnImport->setEnabled(true);
}

void TfrmGetVal::CancelClick() {
    if (mode_ != gvWait) {
        done(QDialog::Rejected);
        return;
    }
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Отменить ожидание ответа от RVK?"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    const QString folder = Settings() ? Settings()->SetAutoUpdate->AutoValDir->Value : WorkDir;
    const QString temp = NewTempFileName();
    const std::string line = win::fromQString(
        u"Обновление курсов валют прервано по желанию пользователя\r\n"_s, win::CodePage::Cp1251);
    QFile file(RealPath(temp));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(line.data(), qint64(line.size()));
        file.close();
    }
    QDir().mkpath(RealPath(folder));
    const QString target = RealPath(AddBackslash(folder) + u"ENDOFJOB.TXT"_s);
    QFile::remove(target);
    if (!QFile::copy(RealPath(temp), target))
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Не удалось записать файл "_s + AddBackslash(folder) + u"ENDOFJOB.TXT"_s, rtl::mbOK);
    QFile::remove(RealPath(temp));
}

void TfrmGetVal::AbortClick() {
    if (RateFilesFetch().Abort)
        RateFilesFetch().Abort();
}

void TfrmGetVal::RenewClick() {
    const QString query = book_ && book_->active() ? book_->filter() : QString();
    pnlRenew->show();
    btnAbort->show();
    btnAbort->setEnabled(true);
    QString folder;
    rtl::DateTime from = LatestUsdRateDate();
    bool fetched = false;
    if (RateFilesFetch().Download)
        fetched = RateFilesFetch().Download(this, folder, from, false);
    else
        rtl::ask(rtl::DlgKind::Error, QString(), u"Загрузка файлов курсов валют по FTP в этой программе недоступна."_s,
                 rtl::mbOK);
    if (fetched) {
        btnAbort->setEnabled(false);
        QStringList files;
        const QDir dir(RealPath(folder));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            files << AddBackslash(folder) + name;
        if (const rtl::DateTime date = ImportRateFiles(files))
            ediData->setText(bookDateText(date));
    }
    // The download's folder is new for each run and goes with its files.
    if (!folder.isEmpty()) {
        try {
            DeleteDirectory(folder, false);
        } catch (const rtl::Exception&) {
        }
    }
    if (book_ && book_->active())
        book_->setFilter(query);
    btnAbort->hide();
    syncGrid();
}

void TfrmGetVal::ImportFromFileClick() {
    if (!book_ || !book_->active())
        return;
    book_->disableControls();
    if (const rtl::DateTime date = ChooseRateFiles())
        ediData->setText(bookDateText(date));
    ApplyListFilter();
    book_->enableControls();
    syncGrid();
    grdValuta->setFocus();
}

rtl::DateTime TfrmGetVal::ChooseRateFiles() {
    const QString month = u"%1"_s.arg(rtl::formatDateTime(u"mm"_s, rtl::currentDate()));
    QFileDialog dialog(this);
    dialog.setObjectName(u"dlgFileOpen"_s);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = {
        u"Файлы Валют (*.txt)"_s,
        u"Валюта за текущий месяц (VAL??"_s + month + u".txt ZAMV"_s + month + u".txt)"_s,
        u"Файлы замкнутых валют (ZAMV??.txt)"_s, u"Все файлы (*.*)"_s};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[1]);
    dialog.setDirectory(RealPath(RateFilesFolder));
    if (vcl::execDialog(dialog, {u"file"_s, dialog.windowTitle(), RateFilesFolder, {}, {}, filters}) !=
        QDialog::Accepted)
        return 0;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return 0;
    RateFilesFolder = StoredFolder(QFileInfo(chosen.first()).absolutePath());
    QStringList names;
    for (const QString& f : chosen)
        names << StoredPath(f);
    return ImportRateFiles(names);
}

rtl::DateTime TfrmGetVal::ImportRateFiles(const QStringList& fileNames) {
    rtl::DateTime last = 0;
    for (const QString& name : SortRateFiles(fileNames, rtl::currentDate())) {
        if (!pnlRenew->isHidden()) {
            lblStatus->setText(u"Пополнение валюты из файла "_s + name);
            lblStatus->repaint();
        }
        last = ImportRateTelegram(name, StrParseValute, book_, 0, true);
    }
    return last;
}

void TfrmGetVal::ShowRatesReport(rtl::DateTime date) {
    if (!book_ || !book_->active())
        return;
    const int answer =
        rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Создать отчет в виде телетайпограммы?"_s,
                 rtl::mbYes | rtl::mbNo | rtl::mbCancel);
    if (answer != rtl::mrYes && answer != rtl::mrNo)
        return;
    const bool telegram = answer == rtl::mrYes;
    const QString file = WriteRatesReport(RatesReportLines(telegram, date, ReadReportRecords(*book_)));
    ShowHtmlReport(RatesReportKey(date, telegram), file, false);
}

// --- outside the window -------------------------------------------------------------------------------

QString ShowCurrencyBook(int mode, const QString& code) {
    TfrmGetVal form;
    return form.Execute(mode, code);
}

bool LoadCurrencyBookRates(rtl::DateTime date) {
    TfrmGetVal form;
    form.LoadRatesIntoBook(date);
    return true;
}

void InstallCurrencyBookRatesLoader() {
    SetRatesForDateLoader(LoadCurrencyBookRates);
}

void RecodeBookCurrencyCodes() {
    vcl::BusyCursor busy;
    TSouz* before = NsiBases[kBookTable];
    const bool wasOpen = before && before->active();
    const uint32_t rec = wasOpen ? before->recNo() : 0;
    TSouz* table = OpenNsiTable(kBookTable, false);
    if (!table || !table->active())
        return;
    const uint32_t count = table->recordCount();
    for (uint32_t r = 1; r <= count; ++r) {
        table->go(r);
        if (table->recNo() != r || table->eof() || table->recordBuffer().startsWith('*'))
            continue;
        const QString code = table->FieldAsTrimString(u"KOD"_s);
        const QString normal = NormalizeCurrencyCode(code, true);
        if (normal != code && table->StartEdit()) {
            table->fieldByName(u"KOD"_s).setAsString(normal);
            table->post();
        }
    }
    if (wasOpen) {
        if (rec > 0)
            table->go(rec);
    } else {
        table->close();
    }
}
