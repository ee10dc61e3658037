/*
 * Asks for an organisation's customs account and shows the reply in the same window. SendRequest
 * checks the input, fills the request table, gathers and packs the files in a scratch folder and
 * waits in SendRequestAndWait; a true result leads to LoadAnswer, which unpacks the reply and
 * hands its folder to OpenAnswer. The grid reads the table in szAnswer without owning it, so
 * CloseAnswer must run before that table is replaced or freed. AnswerMode and RequestDir choose
 * the answer folder and must be set before the window is shown. The functions at the end keep to
 * one visible window and tie it to the main window.
 */
#include "exchange/comm/frmCheckLs.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/text/SystemRoutines.h"
#include "exchange/comm/MakerQuery.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/RequestResults.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/comm/frmScheta.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/Field.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StrHolder.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "platform/zip/UnzipFiles.h"
#include "platform/zip/ZipFiles.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QCheckBox>

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRequestKind = 2;
constexpr int kAnswerRows = 7;  // the grid's rows the window grows by
// The statement kinds of the radio group, and which of them are balances without a period.
const char* const kStatementKinds[] = {"N ", "P ", "PB", "A", "AB"};
// Indexes 2 and 4 are "PB" and "AB" in kStatementKinds. The array, the radio items and this test
// share one order and have to change together.
bool isBalance(int kind) {
    return kind == 2 || kind == 4;
}

// The QPointer empties itself when the window is destroyed, so a window that frees itself on close
// leaves no dangling pointer. A newer window takes the place of an older one.
QPointer<TfrmCheckLs>& currentForm() {
    static QPointer<TfrmCheckLs> form;
    return form;
}

bool fileExists(const QString& storedPath) {
    return QFileInfo(RealPath(storedPath)).isFile();
}

// The folder and what is left of it go; a failure to delete is no reason to say more than the sending
// says already.
void removeFolder(const QString& folder) {
    // SendRequest can ask for the scratch folder's removal after PackRequest has already removed
    // it. Swallowing rtl::Exception here keeps such a second attempt from hiding the error that is
    // about to be shown.
    try {
        DeleteDirectory(folder, false);
    } catch (const rtl::Exception&) {
    }
}

// An invalid date gives 0 and never reaches encodeDate.
int64_t dayOf(const QDate& d) {
    return d.isValid() ? int64_t(rtl::encodeDate(d.year(), d.month(), d.day())) : 0;
}

// The text is read as code page 866 and its line ends vanish with nothing put in their place: the
// lines "AB" and "CD" become "ABCD". A file that cannot be opened gives an empty string.
QString oemLinesJoined(const QString& path) {
    QFile file(RealPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QString text =
        win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp866);
    text.remove(u'\r');
    return text.split(u'\n').join(QString());
}

}  // namespace

TfrmCheckLs::TfrmCheckLs(QWidget* parent) : TKeyedGetForm(parent) {
    setObjectName(QStringLiteral("frmCheckLs"));
    setWindowTitle(QStringLiteral(" Проверка состояния лицевого счета"));
    // close() frees the object, so the window has to be created with new, and a pointer to it must
    // not be kept past its closing.
    setAttribute(Qt::WA_DeleteOnClose);
    currentForm() = this;

    ErrorTexts = new TStrHolder(this);
    ErrorTexts->setObjectName(QStringLiteral("ErrorTexts"));
    // The order matters: ValidateInput passes the index to showError, 0 for no code at all, 1 for
    // the period, 2 for OKPO and 3 for INN.
    ErrorTexts->SetStrings(
        {QStringLiteral("Необходимо заполнить поле ОКПО или ИНН"),
         QStringLiteral("Начальная дата должна быть меньше конечной."),
         QStringLiteral("Неверно заполнен код ОКПО|(требуется 8 цифр!)"),
         QStringLiteral("Неверно заполнен код ИНН|(10-12 цифр, для инофим первая - \"F\")")});

    edOkpo = new vcl::MaskEdit(this);
    edOkpo->setObjectName(QStringLiteral("edOkpo"));
    // In a VCL mask "9" is an optional digit, so a shorter code can still be typed and
    // ValidateInput has to check the length itself.
    edOkpo->setEditMask(QStringLiteral("99999999;0; "));
    edOkpo->setMaxLength(8);
    edInn = new vcl::MaskEdit(this);
    edInn->setObjectName(QStringLiteral("edInn"));
    // The leading "a" admits a letter or a digit, which makes room for the "F" of a foreign
    // organisation; the other eleven places take digits only.
    edInn->setEditMask(QStringLiteral("a99999999999;0; "));
    edInn->setMaxLength(12);
    edBeginDate = new vcl::DateEdit(this);
    edBeginDate->setObjectName(QStringLiteral("edBeginDate"));
    edEndDate = new vcl::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    grLS = new TRadioGroup(this);
    grLS->setObjectName(QStringLiteral("grLS"));
    grLS->setTitle(QStringLiteral("Виды запрашиваемого лицевого счета"));
    grLS->SetItems({QStringLiteral("1. Начисления по ГТД"), QStringLiteral("2. Платежи"),
                    QStringLiteral("3. Платежи (итоговые остатки)"),
                    QStringLiteral("4. Начисления по ГТД и платежи"),
                    QStringLiteral("5. Начисления по ГТД и платежи (итоговые остатки)")});
    grLS->SetItemIndex(0);
    cbRezervSumma = new QCheckBox(QStringLiteral("Учитывать зарезервированные суммы"), this);
    cbRezervSumma->setObjectName(QStringLiteral("cbRezervSumma"));
    btnFromBase = new QPushButton(QStringLiteral("Базы организаций"), this);
    btnFromBase->setObjectName(QStringLiteral("btnFromBase"));
    cbFromDoc = new QComboBox(this);
    cbFromDoc->setObjectName(QStringLiteral("cbFromDoc"));
    btnFromDoc = new QPushButton(QStringLiteral("Загрузить из:"), this);
    btnFromDoc->setObjectName(QStringLiteral("btnFromDoc"));
    bnSendRequest = new QPushButton(QStringLiteral("&Сделать запрос - F6"), this);
    bnSendRequest->setObjectName(QStringLiteral("bnSendRequest"));
    bnClose = new QPushButton(QStringLiteral("Выход - F10"), this);
    bnClose->setObjectName(QStringLiteral("bnClose"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setFrameShape(QFrame::StyledPanel);
    Status->setFrameShadow(QFrame::Sunken);
    grdMain = new TApolloGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetOptions(grdMain->Options() | goRowSelect);
    grdMain->hide();
    MyLabelRotate2 = new QLabel(QStringLiteral("ПРОБЕЛ-просмотр счета"), this);
    MyLabelRotate2->setObjectName(QStringLiteral("MyLabelRotate2"));
    MyLabelRotate2->hide();

    auto* layout = new QVBoxLayout(this);
    auto* codes = new QFormLayout;
    codes->addRow(QStringLiteral("Код ОКПО:"), edOkpo);
    codes->addRow(QStringLiteral("Код ИНН:"), edInn);
    codes->addRow(QStringLiteral("Начальная дата:"), edBeginDate);
    codes->addRow(QStringLiteral("Конечная дата:"), edEndDate);
    auto* top = new QHBoxLayout;
    top->addLayout(codes);
    auto* sources = new QVBoxLayout;
    sources->addWidget(btnFromBase);
    auto* fromDoc = new QHBoxLayout;
    fromDoc->addWidget(btnFromDoc);
    fromDoc->addWidget(cbFromDoc, 1);
    sources->addLayout(fromDoc);
    sources->addStretch();
    top->addLayout(sources, 1);
    layout->addLayout(top);
    layout->addWidget(grLS);
    layout->addWidget(cbRezervSumma);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnSendRequest);
    buttons->addStretch();
    buttons->addWidget(bnClose);
    layout->addLayout(buttons);
    layout->addWidget(grdMain, 1);
    layout->addWidget(MyLabelRotate2);
    layout->addWidget(Status);

    connect(bnSendRequest, &QPushButton::clicked, this, &TfrmCheckLs::SendRequest);
    connect(bnClose, &QPushButton::clicked, this, &TfrmCheckLs::close);
    connect(btnFromDoc, &QPushButton::clicked, this, &TfrmCheckLs::LoadFromDocument);
    connect(btnFromBase, &QPushButton::clicked, this, &TfrmCheckLs::LoadFromBase);
    // This must follow SetItems, since only buttons that exist now get connected. One choice
    // toggles two buttons, so kindChanged runs twice; it works from ItemIndex alone, and the
    // second run merely repeats the first.
    for (QAbstractButton* b : grLS->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, [this] { kindChanged(); });
    grdMain->OnDblClick = [this](TDrawGrid*) { ShowStatements(); };
    grdMain->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) {
            key = 0;
            ShowStatements();
        }
    };
}

// szAnswer is destroyed before the child widgets are. Without this call the grid would for a while
// hold a pointer to a freed table. After closeEvent has already closed the answer, the call does
// nothing.
TfrmCheckLs::~TfrmCheckLs() {
    CloseAnswer();
}

TfrmCheckLs* FindCheckLsForm() {
    TfrmCheckLs* form = currentForm();
    // A closed window exists until its deferred deletion runs; the visibility test keeps it from
    // being found again.
    return form && form->isVisible() ? form : nullptr;
}

void TfrmCheckLs::showEvent(QShowEvent* event) {
    TKeyedGetForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. It must not reset the dates the user has entered.
    if (event->spontaneous())
        return;
    const QDate today = QDate::currentDate();
    edBeginDate->setDate(today);
    edEndDate->setDate(today);
    // The main window's document list tells of itself, which refills "Загрузить из:".
    if (TMainFormTalvir* main = ProgramMainWindow())
        main->lstDocumentsChange();
    else
        RefillDocuments();
    // In entry mode this brings back the answer that an earlier request left in RECEIVE; in answer
    // mode it looks into WORK of the request's folder.
    OpenAnswer(AnswerFolder());
}

void TfrmCheckLs::closeEvent(QCloseEvent* event) {
    CloseAnswer();
    TKeyedGetForm::closeEvent(event);
}

bool TfrmCheckLs::HandleKey(int key) {
    switch (key) {
        case Qt::Key_F6:
            bnSendRequest->click();
            return true;
        case Qt::Key_F10:
        case Qt::Key_Escape:
            bnClose->click();
            return true;
        default:
            return false;
    }
}

void TfrmCheckLs::kindChanged() {
    const bool period = !isBalance(grLS->ItemIndex());
    edBeginDate->setEnabled(period);
    edEndDate->setEnabled(period);
}

void TfrmCheckLs::setStatus(const QString& text) {
    Status->setText(text);
    // The label is painted at once because the packing that follows does not return to the event
    // loop, and the text would otherwise appear too late.
    Status->repaint();
}

// Shows the text of that index with each "|" turned into a line break. A disabled field is not
// given the focus, which can happen to the begin date while a balance is chosen.
void TfrmCheckLs::showError(int number, QWidget* focus) {
    QString text = ErrorTexts->Strings().value(number);
    text.replace(u'|', u'\r');
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
    if (focus && focus->isEnabled())
        focus->setFocus();
}

bool TfrmCheckLs::ValidateInput() {
    const QString okpo = edOkpo->value().trimmed();
    const QString inn = edInn->value().trimmed();
    if (okpo.isEmpty() && inn.isEmpty()) {
        showError(0, edOkpo);
        return false;
    }
    if (!okpo.isEmpty() && okpo.size() != 8) {
        showError(2, edOkpo);
        return false;
    }
    // Ten to twelve characters, the first a digit or a capital "F": "F123456789" passes with ten,
    // "123456789" fails with nine.
    if (!inn.isEmpty() && (inn.size() < 10 || inn.size() > 12 || !(inn[0].isDigit() || inn[0] == u'F'))) {
        showError(3, edInn);
        return false;
    }
    // Equal dates pass, so a period of one day can be asked for.
    if (edEndDate->date() < edBeginDate->date()) {
        showError(1, edBeginDate);
        return false;
    }
    return true;
}

bool TfrmCheckLs::writeRequestTable(const QString& table) {
    TSouz request;
    request.SetNormalName(table);
    request.NeedTranslate = true;
    // Zap empties the whole table and needs it to itself, so exclusive use has to be set before
    // the opening.
    request.setExclusive(true);
    if (request.OpenWithRetry() != orDone)
        return false;
    // Closes the table on every way out after a successful opening, including an exception from a
    // field. SendRequest copies the file right afterwards and needs it closed.
    struct Closer {
        TSouz& t;
        ~Closer() { t.close(); }
    } closer{request};
    request.Zap();
    request.append();
    request.fieldByName(QStringLiteral("OKPO")).setAsString(edOkpo->value().trimmed());
    request.fieldByName(QStringLiteral("INN")).setAsString(edInn->value().trimmed());
    request.fieldByName(QStringLiteral("K93")).setAsDate(dayOf(edBeginDate->date()));
    request.fieldByName(QStringLiteral("K96")).setAsDate(dayOf(edEndDate->date()));
    request.fieldByName(QStringLiteral("K_VAL")).setAsString(QStringLiteral("ALL"));
    // The clamp keeps the index inside the array even when nothing is chosen: -1 becomes 0 and
    // gives "N ", while the fourth item, index 3, gives "A".
    request.fieldByName(QStringLiteral("SP"))
        .setAsString(QString::fromLatin1(kStatementKinds[std::clamp(grLS->ItemIndex(), 0, 4)]));
    request.fieldByName(QStringLiteral("WHO"))
        .setAsString(cbRezervSumma->isChecked() ? QStringLiteral("R") : QString());
    request.post();
    return true;
}

// Works with two folders: the scratch folder collects the loose files and goes after packing,
// while the request folder receives DECL.ZIP and later the answer. Input errors return before
// either is made. The shown answer is closed first, so that its table is free to be replaced.
void TfrmCheckLs::SendRequest() {
    setStatus(QString());
    if (!ValidateInput())
        return;
    setStatus(QStringLiteral("Подготовка запроса"));
    CloseAnswer();
    const QString scratch = StoredPath(MakeTempFileName(QStringLiteral("111"), QString()));
    QDir().mkpath(RealPath(scratch));
    const QString table = WorkDir + QStringLiteral("USERDKPP.DBF");
    if (fileExists(table) && !writeRequestTable(table)) {
        removeFolder(scratch);
        return;
    }
    setStatus(QStringLiteral("Упаковка запроса"));
    QDir().mkpath(RealPath(RequestQueueFolder()));
    RequestDir = StoredPath(MakeTempFileName(QStringLiteral("000"), RequestQueueFolder()));
    QDir().mkpath(RealPath(RequestDir));
    // Every way the sending fails takes the new request folder and the scratch folder with it.
    const auto giveUp = [&] {
        removeFolder(RequestDir);
        removeFolder(scratch);
    };
    try {
        // The target comes first and the source second; a result other than 0 is a failure.
        if (CopyFileBlocks(JoinPath(scratch, QStringLiteral("USERDKPP.DBF")), table) != 0)
            throw rtl::Exception(QStringLiteral("Невозможно открыть файл %1").arg(table));
        TMakerQuery maker;
        QString listFile;
        bool made = false;
        {
            vcl::BusyCursor busy;
            made = maker.Make(kRequestKind, scratch, listFile);
        }
        if (!made) {
            setStatus(QStringLiteral("Отправка запроса невозможна"));
            if (!listFile.isEmpty())
                QFile::remove(RealPath(listFile));
            giveUp();
            return;
        }
        PackRequest(scratch, listFile);
        setStatus(QStringLiteral("Отправка запроса"));
        // A false result does not remove the request folder. Once PrepareMail has queued the
        // request, its entry names this folder, and a later call can still put the answer there.
        if (SendRequestAndWait(RequestDir, this, kRequestKind, Request))
            LoadAnswer();
    } catch (const std::exception& e) {
        setStatus(QStringLiteral("Отправка запроса невозможна"));
        giveUp();
        vcl::showExceptionDialog(&e);
    }
}

void TfrmCheckLs::PackRequest(const QString& scratchFolder, const QString& listFile) {
    // Declared before the QFile below and therefore destroyed after it: the list file is closed by
    // the time it is deleted, which Windows requires. It also covers the exceptions thrown further
    // down.
    struct Cleanup {
        QString list, folder;
        ~Cleanup() {
            QFile::remove(RealPath(list));
            removeFolder(folder);
        }
    } cleanup{listFile, scratchFolder};
    QStringList files;
    QFile list(RealPath(listFile));
    if (list.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = list.readAll();
        const QString text =
            win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
        // The list holds one name per line in code page 1251. Trimming takes off the carriage
        // return; blank lines and names without a file in the scratch folder are skipped.
        for (QString name : text.split(u'\n', Qt::SkipEmptyParts)) {
            name = name.trimmed();
            const QString path = JoinPath(scratchFolder, name);
            if (name.isEmpty() || !fileExists(path))
                continue;
            if (name.compare(QStringLiteral("USERDKPP.DBF"), Qt::CaseInsensitive) == 0) {
                const QString renamed = JoinPath(scratchFolder, QStringLiteral("DK_PP.DBF"));
                // QFile::rename does not overwrite, so a DK_PP.DBF already there has to go first.
                QFile::remove(RealPath(renamed));
                if (!QFile::rename(RealPath(path), RealPath(renamed)))
                    throw rtl::Exception(QStringLiteral("Проблемы при переименовывании файла"));
                files << renamed;
            } else {
                files << path;
            }
        }
    }
    // With no files found no archive is made and no error is raised.
    if (!files.isEmpty() && !ZipFiles(files, JoinPath(RequestDir, QStringLiteral("DECL.ZIP"))))
        throw rtl::Exception(QStringLiteral("Проблемы при упаковке запроса"));
}

// Both results end in a backslash. Answer mode unpacks inside the request's own folder, so looking
// at a queued answer leaves the one in RECEIVE untouched.
QString TfrmCheckLs::AnswerFolder() const {
    return AnswerMode ? AddBackslash(JoinPath(RequestDir, QStringLiteral("WORK")))
                      : WorkDir + QStringLiteral("RECEIVE\\");
}

bool TfrmCheckLs::LoadAnswer() {
    // Puts the focus on the grid at every return, provided an answer is visible by then.
    struct Focus {
        TApolloGrid* grid;
        ~Focus() {
            if (grid->isVisible() && grid->isEnabled())
                grid->setFocus();
        }
    } focus{grdMain};
    const QString folder = AnswerFolder();
    QDir().mkpath(RealPath(folder));
    const QString answerText = JoinPath(folder, QStringLiteral("REZULT.TXT"));
    const QString sent = JoinPath(RequestDir, QStringLiteral("REZULT.TXT"));
    if (fileExists(sent)) {
        // QFile::copy refuses to overwrite, so the text of the previous answer is removed first.
        QFile::remove(RealPath(answerText));
        QFile::copy(RealPath(sent), RealPath(answerText));
    }
    if (fileExists(answerText))
        setStatus(oemLinesJoined(answerText));
    const QString zip = JoinPath(RequestDir, QStringLiteral("REZULT.ZIP"));
    if (!fileExists(zip))
        return false;
    // The unpacking may replace OTVET.DBF, which must not be open in the grid at that moment.
    CloseAnswer();
    if (!UnzipFiles(zip, folder, false, {}))
        return false;
    OpenAnswer(folder);
    return true;
}

// A folder without OTVET.DBF leaves everything as it is, even an answer already shown. The new
// table reaches szAnswer and the grid only after it has opened, so a failed opening leaves the
// grid hidden.
void TfrmCheckLs::OpenAnswer(const QString& folder) {
    const QString table = JoinPath(folder, QStringLiteral("OTVET.DBF"));
    if (!fileExists(table))
        return;
    CloseAnswer();
    auto answer = std::make_unique<TSouz>();
    answer->SetNormalName(table);
    answer->NeedTranslate = true;
    answer->setReadOnly(true);
    if (answer->OpenWithRetry() != orDone)
        return;
    szAnswer = std::move(answer);
    grdMain->Columns().Clear();
    grdMain->Columns().AddColumn(QStringLiteral("OKPO"), QStringLiteral("ОКПО"));
    grdMain->Columns().AddColumn(QStringLiteral("INN"), QStringLiteral("ИНН"));
    grdMain->Columns().AddColumn(QStringLiteral("NAME"), QStringLiteral("Наименование организации"));
    grdMain->SetTable(szAnswer.get());
    // The added height is remembered so that CloseAnswer can take off the same amount. With rows
    // of 20 and a label of 16 it is 7 * 20 + 16 = 156, and a window of 300 grows to 456.
    answerExtraHeight_ = kAnswerRows * grdMain->DefaultRowHeight() + MyLabelRotate2->sizeHint().height();
    grdMain->show();
    MyLabelRotate2->show();
    resize(width(), height() + answerExtraHeight_);
}

// Can be called at any time; without an answer it returns at once. The grid lets go of the table
// before the table is closed and freed.
void TfrmCheckLs::CloseAnswer() {
    if (!szAnswer)
        return;
    grdMain->SetTable(nullptr);
    szAnswer->close();
    szAnswer.reset();
    grdMain->hide();
    MyLabelRotate2->hide();
    // The user may have made the window smaller meanwhile: 456 - 156 gives 300 again, but 250 -
    // 156 would give 94, and then the minimum height is used.
    resize(width(), std::max(minimumSizeHint().height(), height() - answerExtraHeight_));
    answerExtraHeight_ = 0;
}

void TfrmCheckLs::ShowStatements() {
    if (!szAnswer || !szAnswer->active() || szAnswer->isEmpty())
        return;
    TfrmScheta statements(this);
    statements.ShowAccounts(*szAnswer);
}

// An empty code leaves its field alone, so what was typed survives a source that lacks it.
void TfrmCheckLs::takeCodes(const QString& inn, const QString& okpo) {
    if (!inn.trimmed().isEmpty())
        edInn->setValue(inn.trimmed());
    if (!okpo.trimmed().isEmpty())
        edOkpo->setValue(okpo.trimmed());
}

void TfrmCheckLs::RefillDocuments() {
    const QString chosen = cbFromDoc->currentText();
    cbFromDoc->clear();
    if (TMainFormTalvir* main = ProgramMainWindow())
        for (const TShowDocument& d : main->ShownDocuments)
            cbFromDoc->addItem(d.Caption, d.DocType);
    // The earlier choice is found again by its caption. If it is gone, the last document is
    // chosen; an empty list gives 0 - 1 = -1, no choice, on which LoadFromDocument returns.
    const int index = cbFromDoc->findText(chosen);
    cbFromDoc->setCurrentIndex(index >= 0 ? index : cbFromDoc->count() - 1);
}

void TfrmCheckLs::LoadFromDocument() {
    if (cbFromDoc->currentIndex() < 0)
        return;
    // The list may name a window or document that no longer exists, so each link down to the firm
    // is tested before the codes are taken.
    TDocShowForm* window = FindDocumentWindow(cbFromDoc->currentData().toInt());
    TArcDocument* document = window ? window->CurrentDocument() : nullptr;
    if (TFirmLabel* firm = document ? document->GetAccountFirm() : nullptr)
        takeCodes(firm->Inn->GetText(), firm->Okpo->GetText());
}

void TfrmCheckLs::LoadFromBase() {
    TGr02Form book(this);
    if (book.Execute(edInn->value().trimmed()) == rtl::mrOk)
        takeCodes(book.Result.Inn, book.Result.Nomr3);
}

void ShowCheckLs() {
    if (TfrmCheckLs* open = FindCheckLsForm()) {
        open->raise();
        open->activateWindow();
        return;
    }
    (new TfrmCheckLs)->show();
}

void ShowAccountAnswer(const QString& requestFolder) {
    // One window at a time: the open one goes first.
    if (TfrmCheckLs* open = FindCheckLsForm())
        open->close();
    auto* form = new TfrmCheckLs;
    // Both fields must be set before show(), because showEvent already calls AnswerFolder.
    // LoadAnswer then follows to unpack the reply and show its text.
    form->AnswerMode = true;
    form->RequestDir = requestFolder;
    form->show();
    form->LoadAnswer();
}

void InstallAccountCheck() {
    TShellHooks& hooks = ShellHooks();
    hooks.Commands.insert(QStringLiteral("ItemCheckLSClick"), [](QObject*) { ShowCheckLs(); });
    RequestResultViewers().ShowAccountAnswer = ShowAccountAnswer;
    // The hooks look the window up on each call instead of holding a pointer, since it may have
    // been closed and freed in between.
    hooks.ShownDocumentsChanged = [] {
        if (TfrmCheckLs* form = FindCheckLsForm())
            form->RefillDocuments();
    };
    // The window is created without a parent, so the main window's closing would not take it along
    // by itself.
    hooks.MainWindowClosing = [] {
        if (TfrmCheckLs* form = FindCheckLsForm())
            form->close();
    };
}
