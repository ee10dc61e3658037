/*
 * Runs the modeless error report: it loads a copy folder's errors into a grid, follows the current
 * record with labels and an explanation, and can lead a bound document to the box at fault. The
 * mode selects the working table, its columns and the field names, so it must be set before
 * LoadErrors. Each record change passes through RecordChanged, which ends in Synchronize and so
 * moves the document along. Closing writes the working table back first, then closes the tables
 * and lets the document go; the destructor does its own clean-up only when no close took place.
 */
#include "exchange/checkerrors/frmRCReport.h"

#include "core/data/EngineText.h"
#include "core/data/ExternList.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/RCReportGrid.h"
#include "exchange/print/PrintWiring.h"
#include "exchange/print/RControl.h"
#include "platform/vcl/Field.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "ui/docwindow/DocShowForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The copy tables a report may correct: the first entries of the external-document list.
constexpr int kCachedCopyTables = 33;

// The area without task bars of the widget's screen, else of the primary one; 1024 by 768 stands
// in when there is no screen at all.
QRect screenArea(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The owner frees the table. The object name matters beyond debugging: setupColumns builds the key
// of the column list from it.
TSouz* newTable(QObject* owner, const char* name) {
    auto* table = new TSouz(owner);
    table->setObjectName(QString::fromLatin1(name));
    return table;
}

}  // namespace

// The form bound to the document wins. Failing that, the top-level windows are searched for one
// that shows this document now; null when there is none.
TDocShowForm* DocumentWindowOf(TArcDocument* document) {
    if (!document)
        return nullptr;
    if (auto* window = qobject_cast<TDocShowForm*>(document->GetBoundForm()))
        return window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TDocShowForm*>(w); window && window->CurrentDocument() == document)
            return window;
    return nullptr;
}

TfrmRCReport::TfrmRCReport(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"frmRCReport"_s);
    // Closing deletes the window, so a caller must not use its pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"Отчет об ошибках обработчика"_s);
    SetHelpContext(70);
    szDIZOVErrors = newTable(this, "szDIZOVErrors");
    szTKSErrors = newTable(this, "szTKSErrors");
    szDIZOV_848Errors = newTable(this, "szDIZOV_848Errors");
    szErr_Msg = newTable(this, "szErr_Msg");
    szOldErrs = newTable(this, "szOldErrs");
    szPrim = newTable(this, "szPrim");
    // Each line is split at "|" by setupColumns into field name, caption, display width and edit
    // mask. Parts at the end may be left out, as in the lists with names and captions alone.
    const QStringList dizov{u"ERR_LEVEL|Уровень|10||R"_s, u"GRAFA|Графа|6"_s, u"NAME|Описание ошибки|70"_s,
                            u"VERNO|Верное значение|250"_s};
    ColumnLists[u"slDIZOVErrors"_s] = dizov;
    ColumnLists[u"slDIZOV_848Errors"_s] =
        dizov + QStringList{u"G071|G071|8"_s, u"G072|G072|10"_s, u"G073|G073|7"_s};
    ColumnLists[u"slTKSErrors"_s] = {u"ERRLEVEL|Уровень"_s, u"FLD1|Графа"_s,
                                     u"FLD2|Подграфа"_s,    u"CONTENTS|Описание ошибки"_s,
                                     u"DOP|Дополнение"_s,   u"MUST|Верное значение"_s};
    buildControls();
    const QRect area = screenArea(this);
    // The window takes the lower three quarters of the screen less a margin: on an area 1040 high
    // starting at 0, the top is 260 and the height 1039 - 30 - 260 = 749.
    setGeometry(area.left(), area.top() + area.height() / 4, area.width(),
                area.bottom() - 30 - (area.top() + area.height() / 4));
    if (TSettings* settings = Settings()) {
        const QFont reportFont(settings->SetRReport->ReportFont->Value);
        meReport->setFont(reportFont);
        grdErrors->setFont(reportFont);
        cbSync->setChecked(settings->SetGlobal->ErrDocSync->Value);
    }
    // A list shorter than the limit is taken whole, and without a list the names stay empty.
    if (ExternList)
        for (int i = 0; i < kCachedCopyTables && i < ExternList->Count(); ++i)
            copyTableNames_ << ExternList->GetItem(i).File.trimmed();
    // SetMode writes into the grid, so it has to follow buildControls.
    SetMode(ReportMode());
    copyTables_ = std::make_unique<TCopyTables>();
    copyTables_->SetNames(copyTableNames_);
}

TfrmRCReport::~TfrmRCReport() {
    // closeEvent has already written back, closed the tables and released the document; doing it
    // again here could delete a working file that was kept because its copy failed.
    if (closing_)
        return;
    // Freed without being closed: a report that never showed leaves no working file behind.
    releaseDocument();
    closeTables();
    // The tables are closed above before their files are removed. The index goes with its table,
    // and in mode emTKS the file is left in place.
    if (mode_ != emTKS && !loaded_.WorkFile.isEmpty() && TableFileExists(loaded_.WorkFile)) {
        QFile::remove(RealPath(loaded_.WorkFile));
        if (const QString index = CdxFileName(loaded_.WorkFile); TableFileExists(index))
            QFile::remove(RealPath(index));
    }
}

void TfrmRCReport::buildControls() {
    auto* layout = new QVBoxLayout(this);
    nbReport = new QTabWidget(this);
    nbReport->setObjectName(u"nbReport"_s);
    layout->addWidget(nbReport, 1);

    pgReport = new QWidget;
    pgReport->setObjectName(u"pgReport"_s);
    meReport = new QPlainTextEdit(pgReport);
    meReport->setObjectName(u"meReport"_s);
    meReport->setReadOnly(true);
    (new QVBoxLayout(pgReport))->addWidget(meReport);
    nbReport->addTab(pgReport, u"О&тчет"_s);

    pgErrors = new QWidget;
    pgErrors->setObjectName(u"pgErrors"_s);
    auto* errors = new QVBoxLayout(pgErrors);
    auto* head = new QHBoxLayout;
    cbDecl = new QComboBox(pgErrors);
    cbDecl->setObjectName(u"cbDecl"_s);
    lblVersion = new QLabel(pgErrors);
    lblVersion->setObjectName(u"lblVersion"_s);
    lblND = new QLabel(pgErrors);
    lblND->setObjectName(u"lblND"_s);
    lblTip = new QLabel(pgErrors);
    lblTip->setObjectName(u"lblTip"_s);
    lblRejim = new QLabel(pgErrors);
    lblRejim->setObjectName(u"lblRejim"_s);
    lblTovar = new QLabel(pgErrors);
    lblTovar->setObjectName(u"lblTovar"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{cbDecl, lblND, lblTip, lblRejim, lblTovar, lblVersion})
        head->addWidget(w);
    head->addStretch();
    errors->addLayout(head);
    grdErrors = new TRCReportGrid(pgErrors);
    grdErrors->setObjectName(u"grdErrors"_s);
    errors->addWidget(grdErrors, 1);
    pnlErr_Msg = new QWidget(pgErrors);
    pnlErr_Msg->setObjectName(u"pnlErr_Msg"_s);
    auto* explanation = new QVBoxLayout(pnlErr_Msg);
    explanation->setContentsMargins(0, 0, 0, 0);
    explanation->addWidget(new QLabel(u"Пояснение:"_s, pnlErr_Msg));
    meErr_Msg = new QPlainTextEdit(pnlErr_Msg);
    meErr_Msg->setObjectName(u"meErr_Msg"_s);
    meErr_Msg->setReadOnly(true);
    explanation->addWidget(meErr_Msg);
    errors->addWidget(pnlErr_Msg);
    nbReport->addTab(pgErrors, u"О&шибки"_s);

    auto* buttons = new QHBoxLayout;
    // The pointer is taken by reference so that the member itself is filled. Buttons join the row
    // in the order of the calls, which is why the check box is added between two of them.
    const auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(btnCorrect, "btnCorrect", u"&Исправить"_s);
    button(btnGoTo, "btnGoTo", u"Пере&ход"_s);
    cbSync = new QCheckBox(u"Синхронизация"_s, this);
    cbSync->setObjectName(u"cbSync"_s);
    buttons->addWidget(cbSync);
    buttons->addStretch();
    button(btnPrim, "btnPrim", u"П&римечания"_s);
    button(btnPrint, "btnPrint", u"П&ечать"_s);
    button(btnClose, "btnClose", u"&Закрыть"_s);
    layout->addLayout(buttons);

    pmErrors = new QMenu(this);
    pmErrors->setObjectName(u"pmErrors"_s);
    miGoTo = pmErrors->addAction(u"Перейти к графе"_s);
    miGoTo->setObjectName(u"miGoTo"_s);
    miCorrect = pmErrors->addAction(u"Исправить ошибку"_s);
    miCorrect->setObjectName(u"miCorrect"_s);
    grdErrors->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdErrors, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmErrors->popup(grdErrors->mapToGlobal(at)); });
    // Going to a box needs a document, so these controls stay hidden until BindDocument succeeds.
    btnGoTo->hide();
    cbSync->hide();
    miGoTo->setVisible(false);
    miCorrect->setEnabled(false);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintErrors(); });
    connect(btnGoTo, &QPushButton::clicked, this, [this] { GoToBox(); });
    connect(miGoTo, &QAction::triggered, this, [this] { GoToBox(); });
    connect(btnCorrect, &QPushButton::clicked, this, [this] { CorrectCurrentError(); });
    connect(miCorrect, &QAction::triggered, this, [this] { CorrectCurrentError(); });
    // The notes of the checker are not shown by this window.
    connect(btnPrim, &QPushButton::clicked, this, [] {});
    // The signal also fires while the list is being filled; DeclListChanged returns at once if the
    // table is not open yet.
    connect(cbDecl, &QComboBox::currentIndexChanged, this, [this] { DeclListChanged(); });
    connect(nbReport, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (nbReport->widget(index) == pgErrors)
            grdErrors->setFocus();
    });
    grdErrors->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { RecordChanged(); };
}

// The grid reads records by these names when it paints, so they must change together with the
// mode.
void TfrmRCReport::SetMode(int mode) {
    mode_ = mode;
    const TErrorFields& fields = ErrorFields(mode);
    grdErrors->MarkField = fields.Marked;
    grdErrors->LevelField = fields.ErrLevel;
    grdErrors->RedRows = mode != emTKS;
}

// Any mode other than the two DIZOV ones falls to the TKS table.
TSouz* TfrmRCReport::ErrorTable() const {
    switch (mode_) {
        case emDIZOV:
            return szDIZOVErrors;
        case emDIZOV_848:
            return szDIZOV_848Errors;
        default:
            return szTKSErrors;
    }
}

// The button that opened the report stays disabled while the report is open; closeEvent enables it
// again.
void TfrmRCReport::SetCallerButton(QAbstractButton* button) {
    caller_ = button;
    if (button)
        button->setEnabled(false);
}

// Gathers the window's tables and controls for the shared loader, then prepares the view from its
// result. On false nothing is set up, and the caller should not go on to show errors. The columns
// need the open table's fields, so they come after the load, and the first record is shown last.
bool TfrmRCReport::LoadErrors(const QString& copyFolder, const QString& selectedDecl) {
    TErrorLoad load;
    load.Mode = mode_;
    load.CopyFolder = copyFolder;
    load.CheckProgram = CheckProgram;
    load.SelectedDecl = selectedDecl;
    load.Working = ErrorTable();
    load.Explanation = szErr_Msg;
    load.Notes = szPrim;
    load.Grid = grdErrors;
    load.DeclList = cbDecl;
    load.VersionLabel = lblVersion;
    load.DeclListChanged = [this] { DeclListChanged(); };
    // The leading "::" is needed: without it the name would mean this method, which hides the free
    // function.
    if (!::LoadErrors(load, loaded_))
        return false;
    grdErrors->CriticalLevel = loaded_.CriticalLevel;
    copyTables_->SetFolder(loaded_.CopyFolder);
    setupColumns(*ErrorTable());
    showFirstRecord();
    return true;
}

// The grid shows the fields of the window's column list, in its order.
void TfrmRCReport::setupColumns(TSouz& table) {
    // The name's first two letters are swapped: "szTKSErrors" finds the list "slTKSErrors". A
    // table without a list keeps the columns it has.
    const auto list = ColumnLists.find(u"sl"_s + table.objectName().mid(2));
    if (list == ColumnLists.end())
        return;
    // Fields the list does not name stay hidden; those it names are made visible again below.
    for (int i = 0; i < table.fieldCount(); ++i)
        table.field(i)->setVisible(false);
    grdErrors->Columns().Clear();
    int position = 0;
    for (const QString& line : list->second) {
        QStringList parts = line.split(u'|');
        // Short lines are padded so that the parts can be read by index: "FLD1|Графа" gets three
        // blank parts.
        while (parts.size() < 5)
            parts.append(QString());
        // A field the table lacks is skipped without advancing the position, so the remaining
        // columns close up.
        vcl::Field* field = parts[0].trimmed().isEmpty() ? nullptr : table.findField(parts[0].trimmed());
        if (!field)
            continue;
        if (!parts[1].trimmed().isEmpty())
            field->setDisplayLabel(parts[1]);
        bool number = false;
        int width = parts[2].trimmed().toInt(&number);
        if (!number)
            width = -1;
        // The width can only widen a column: 70 applies to a field of size 50 but not to one of
        // 100. A missing width became -1 and so never applies.
        if (width > field->size())
            field->setDisplayWidth(width);
        if (!parts[3].trimmed().isEmpty())
            field->setEditMask(parts[3]);
        field->setVisible(true);
        table.moveField(field, position++);
        TColumnInf* column = grdErrors->Columns().AddColumn(field->fieldName(), field->displayLabel());
        column->DisplayWidth = uint16_t(field->displayWidth());
        column->EditMask = field->editMask();
    }
}

// The view built again over the table's records, the first of them current.
void TfrmRCReport::showFirstRecord() {
    TSouz* table = ErrorTable();
    grdErrors->SetScope(QString());
    table->first();
    // When no record passes the filter there is nothing to go to; the direct call to RecordChanged
    // below still refreshes the labels in that case.
    if (!table->eof())
        grdErrors->GotoRecord(table->recNo());
    table->first();
    RecordChanged();
}

// A closed table or a missing field gives blank text, which lets one code path serve modes whose
// tables have different fields.
QString TfrmRCReport::errorText(const QString& field) const {
    TSouz* table = ErrorTable();
    return table->active() && table->findField(field) ? table->FieldAsString(field) : QString();
}

// The fraction is cut off, and 0 also stands for a closed table or a missing field.
int TfrmRCReport::errorInt(const QString& field) const {
    TSouz* table = ErrorTable();
    return table->active() && table->findField(field) ? int(table->FieldAsFloat(field)) : 0;
}

// Serves both the grid's filter and the print condition, so the two select declarations by the
// same key.
QString TfrmRCReport::regNumberSource() const {
    return ErrorTable()->findField(u"ND"_s) ? u"ND"_s : RegNumberExpression(mode_);
}

// Refreshes everything that depends on the current record. It runs from the grid's callback and
// from showFirstRecord, and does nothing while the table is closed.
void TfrmRCReport::RecordChanged() {
    TSouz* table = ErrorTable();
    if (!table->active())
        return;
    const TErrorFields& fields = ErrorFields(mode_);
    lblND->setText(table->findField(u"ND"_s) ? table->FieldAsTrimString(u"ND"_s)
                                             : table->EvalString(RegNumberExpression(mode_)).trimmed());
    lblTip->setText(errorText(fields.Tip).trimmed());
    lblRejim->setText(fields.Rejim.isEmpty() ? QString() : errorText(fields.Rejim).trimmed());
    lblTovar->setText(errorText(fields.Tovar).trimmed());
    // TKS records carry their advice in their own field; in the other modes the text is looked up
    // by message id in the explanation table, and the box is cleared when the id is blank or not
    // found.
    if (mode_ == emTKS) {
        meErr_Msg->setPlainText(errorText(u"RECOM"_s).trimmed());
    } else if (const QString id = errorText(u"MSG_ID"_s).trimmed();
               !id.isEmpty() && szErr_Msg->active() && szErr_Msg->seek(id) &&
               szErr_Msg->FieldAsTrimString(u"MSG_ID"_s) == id) {
        // A seek finds a key that begins with the id: only the id itself explains the error.
        meErr_Msg->setPlainText(szErr_Msg->FieldAsString(u"TEXT"_s));
    } else {
        meErr_Msg->clear();
    }
    // A correction needs both a bound document and a correct value in the record.
    miCorrect->setEnabled(document_ && !errorText(fields.Verno).trimmed().isEmpty());
    Synchronize();
}

void TfrmRCReport::DeclListChanged() {
    TSouz* table = ErrorTable();
    if (!table->active())
        return;
    // Showing all declarations still leaves out records with a blank ERR_CODE. For a single
    // declaration the registration number alone decides.
    if (cbDecl->currentText() == kAllDeclarations)
        table->setFilter(u"!EMPTY(ERR_CODE)"_s);
    else
        table->setFilter(u"("_s + regNumberSource() + u")="_s + XbaseLiteral(cbDecl->currentText()));
    showFirstRecord();
}

void TfrmRCReport::PrintErrors() {
    TSouz* table = ErrorTable();
    TPrnDllControl* printer = PrintDispatcher();
    if (!table->active() || !printer)
        return;
    QString condition;
    // A blank condition stands for all declarations. Otherwise the number is converted to OEM
    // before it becomes a literal, unlike in the grid's filter.
    if (cbDecl->currentText() != kAllDeclarations)
        condition =
            u"("_s + regNumberSource() + u") = "_s + XbaseLiteral(AnsiToOemStr(cbDecl->currentText()));
    printer->PrintErrors(*table, uint8_t(mode_), loaded_.CriticalLevel, condition);
}

// The document translates the record's field and box into its own field name; a blank answer means
// there is no place to go. With activate false the document is moved, but its window is not
// brought to the front.
void TfrmRCReport::goToBox(bool activate) {
    if (!document_ || !ErrorTable()->active())
        return;
    const TErrorFields& fields = ErrorFields(mode_);
    const QString inner =
        document_->ErrorFieldName(errorText(fields.Field).trimmed(), errorText(u"GRAFA"_s).trimmed());
    if (inner.trimmed().isEmpty())
        return;
    // The goods number and NOBOROT are passed as numbers, 0 where the table has no such field.
    document_->GoToField(activate, inner, errorInt(fields.Tovar), errorInt(u"NOBOROT"_s));
    if (!activate)
        return;
    if (auto* window = qobject_cast<TDocShowForm*>(documentWindow_.data())) {
        // A value label takes no focus itself: the window lays its editor over it.
        if (auto* box = window->findChild<QWidget*>(u"dbe"_s + inner.trimmed());
            box && box->isEnabled() && box->focusPolicy() == Qt::NoFocus)
            window->FocusBox(box);
        window->activateWindow();
    }
}

void TfrmRCReport::GoToBox() {
    goToBox(true);
}

// Both windows must be visible, so nothing moves while the report is still loading before it is
// shown.
void TfrmRCReport::Synchronize() {
    if (!isVisible() || !document_ || !documentWindow_ || !documentWindow_->isVisible() ||
        !cbSync->isChecked())
        return;
    goToBox(false);
    // The report takes the focus back, so the user can keep walking the list with the keyboard.
    activateWindow();
    grdErrors->setFocus();
}

// Ties the report to one document at a time. The former document is released first, which also
// restores its window; null, or a document that cannot be corrected, therefore just unbinds.
void TfrmRCReport::BindDocument(TArcDocument* document) {
    if (document == document_)
        return;
    releaseDocument();
    if (!document || !document->CanCorrect())
        return;
    // A document has one bound report. Another report window is closed, and its closeEvent
    // releases the document; a binding that still holds afterwards is told to let go before this
    // one registers.
    if (TCheckReportBinding* other = document->BoundReport(); other && other != this) {
        if (auto* report = dynamic_cast<TfrmRCReport*>(other))
            report->close();
        if (document->BoundReport() == other)
            other->BindDocument(nullptr);
    }
    document_ = document;
    document->SetBoundReport(this);
    documentWindow_ = DocumentWindowOf(document);
    if (documentWindow_) {
        // Saved before anything moves, because releaseDocument restores from these values.
        savedGeometry_ = documentWindow_->geometry();
        savedState_ = documentWindow_->windowState();
        if (!documentWindow_->isMinimized()) {
            const QRect area = screenArea(documentWindow_);
            // The normal state is set first so that the new geometry applies to a window that was
            // maximized.
            documentWindow_->setWindowState(Qt::WindowNoState);
            // The document goes above and the report below. On an area 1040 high starting at 0 the
            // document gets top 5 and height 572, so the report starts at 577 and is 1039 - 10 -
            // 577 = 452 high.
            documentWindow_->setGeometry(savedGeometry_.left(), area.top() + 5, savedGeometry_.width(),
                                         area.height() * 55 / 100);
            const int top = documentWindow_->geometry().bottom() + 1;
            setGeometry(geometry().left(), top, geometry().width(), area.bottom() - 10 - top);
            // The explanation is held to about three lines, leaving the shortened window to the
            // grid.
            meErr_Msg->setFixedHeight(meErr_Msg->fontMetrics().lineSpacing() * 3 +
                                      2 * meErr_Msg->frameWidth() + 4);
        }
    }
    btnGoTo->show();
    cbSync->show();
    miGoTo->setVisible(true);
}

void TfrmRCReport::releaseDocument() {
    if (!document_)
        return;
    // The link is cleared only if it still points here, since another report may have taken the
    // document over.
    if (document_->BoundReport() == this)
        document_->SetBoundReport(nullptr);
    document_ = nullptr;
    if (documentWindow_) {
        documentWindow_->setWindowState(savedState_);
        // A window that was minimized or maximized gets its state back alone; the saved rectangle
        // is applied only to a normal one.
        if (!(savedState_ & (Qt::WindowMinimized | Qt::WindowMaximized)))
            documentWindow_->setGeometry(savedGeometry_);
    }
    documentWindow_ = nullptr;
    btnGoTo->hide();
    miGoTo->setVisible(false);
    // The choice is stored when a document is let go, so a report that never had one leaves the
    // setting as it was.
    if (TSettings* settings = Settings())
        settings->SetGlobal->ErrDocSync->Value = cbSync->isChecked();
    cbSync->hide();
    miCorrect->setEnabled(false);
}

void TfrmRCReport::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // The window's font is given to the child widgets except the report text and the grid, which
    // use the report font. The grid's font is taken before the loop and set again after it.
    const QFont reportFont = grdErrors->font();
    for (QWidget* w : findChildren<QWidget*>())
        if (w != meReport && w != grdErrors)
            w->setFont(font());
    grdErrors->setFont(reportFont);
    if (nbReport->currentWidget() == pgErrors)
        grdErrors->setFocus();
}

// The working table goes back over ERRORS.DBF with the numbers, messages and marks it gained.
void TfrmRCReport::writeBack() {
    TSouz* table = ErrorTable();
    const QString work = loaded_.WorkFile;
    // The grid lets go and the table closes first, because the file is opened again below for
    // exclusive use.
    grdErrors->SetTable(nullptr);
    table->close();
    if (mode_ == emTKS || work.isEmpty() || !TableFileExists(work))
        return;
    const QString errors = loaded_.CopyFolder + u"ERRORS.DBF"_s;
    const int previous = sx_WorkArea({});
    bool copied = false;
    int area = 0;
    try {
        area = sx_Use(EngineName(work), "", xbase::kOpenExclusive, xbase::kDriverCdx);
        // Translation is off so that the bytes are copied as stored, and order 0 copies in record
        // order. The filter drops records with a blank ERR_CODE, so they do not reach ERRORS.DBF.
        sx_SetTranslate(false);
        sx_SetOrder(0);
        sx_SetFilter("!EMPTY(ERR_CODE)");
        copied = sx_CopyFile(EngineName(errors));
    } catch (const std::exception&) {
        copied = false;
    }
    // The area is still 0 when the open itself failed; otherwise it is closed on success and
    // failure alike, before the earlier area is selected again.
    if (area != 0) {
        sx_Select(area);
        sx_Close();
    }
    sx_Select(previous);
    // Not copied: the working file stays, so nothing the user corrected is lost.
    if (!copied)
        return;
    // The index beside the old ERRORS.DBF described records that are gone.
    if (const QString index = CdxFileName(errors); TableFileExists(index))
        QFile::remove(RealPath(index));
    // Reached only after a successful copy, when ERRORS.DBF holds the corrections and the working
    // file is no longer needed.
    QFile::remove(RealPath(work));
    if (const QString index = CdxFileName(work); TableFileExists(index))
        QFile::remove(RealPath(index));
}

// The grid is detached before the table it shows is closed. All six tables are closed whatever the
// mode.
void TfrmRCReport::closeTables() {
    grdErrors->SetTable(nullptr);
    for (TSouz* t : {szDIZOVErrors, szTKSErrors, szDIZOV_848Errors, szErr_Msg, szOldErrs, szPrim})
        t->close();
}

void TfrmRCReport::closeEvent(QCloseEvent* event) {
    // Set before anything can fail, so that the destructor skips its own clean-up, which would
    // delete the working file.
    closing_ = true;
    try {
        // Must precede closeTables and releaseDocument. A failure does not keep the window open:
        // the event is accepted in any case.
        writeBack();
    } catch (const std::exception&) {
        // The working file stays for the next report to find.
    }
    closeTables();
    releaseDocument();
    if (caller_)
        caller_->setEnabled(true);
    event->accept();
}
