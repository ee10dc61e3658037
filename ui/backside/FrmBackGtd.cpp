/*
 * Runs the modal editor for the back-side rows of one declaration box. OpenBackSideEditor creates
 * the window, and PrepareEditor limits the caller's back table to one goods number and kind, then
 * copies the stored lines into a temporary DBF that the grid and the field panel work on. Rows go
 * back to the caller's table after the dialog ends with result 1, through the Save hook or
 * SaveBackSide. The order is strict: document and kind first, then the field list, the temporary
 * table, its rows, the panel and the mode. ReleaseBackTable must follow whatever the outcome,
 * since the window changes the table's order and scope.
 */
#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Sx.h"
#include "ui/backside/BackRowsGrid.h"
#include "ui/backside/BackSideHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The hourglass for a step, the cursor before put back on every way out.
class TBusyCursorScope {
  public:
    TBusyCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursorScope() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copied scope would pop one entry too many when
    // both copies are destroyed.
    TBusyCursorScope(const TBusyCursorScope&) = delete;
    TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;
};

QPushButton* backsideButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is auto-default unless told otherwise, and Enter pressed in a
    // field could then trigger it.
    b->setAutoDefault(false);
    return b;
}

QLabel* backsideLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// "%.2d" of a caption taken by the numbers in order.
QString formatGoodsCaption(QString caption, const QList<int>& numbers) {
    // A replaced placeholder is gone from the caption, so the next search finds the following one.
    // With {3, 12}, "%.2d / %.2d" becomes "03 / 12". Numbers left over are ignored, and
    // placeholders left over stay in the text.
    for (const int n : numbers) {
        const qsizetype at = caption.indexOf(u"%.2d"_s);
        if (at < 0)
            break;
        // The 4 is the length of "%.2d". Two is the minimum width: 7 gives "07", while 123 stays
        // "123".
        caption.replace(at, 4, u"%1"_s.arg(n, 2, 10, QChar(u'0')));
    }
    return caption;
}

}  // namespace

// One instance serves the whole program, built at the first call. It comes back as a modifiable
// reference so hooks can be installed from outside; callers here test a hook before calling it.
TBackSideHooks& BackSideHooks() {
    static TBackSideHooks hooks;
    return hooks;
}

// The controls must exist before anything else in the constructor, as the lines after it
// dereference them. No document is known yet; PrepareEditor has to run before the window is shown.
TFrmBackGtd::TFrmBackGtd(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"FrmBackGtd"_s);
    buildControls();
    // The print pane stays hidden until SetMode finds a PrintedImage for the document; its label
    // and splitter handle are hidden and shown together with it.
    memBackPrint->hide();
    lblBackPrint->hide();
    splGrid->handle(1)->hide();
    // The editor reads and writes dates as the stored rows do.
    savedDateFormat_ = rtl::formatSettings().shortDateFormat;
    // These format settings are shared, not private to the window: other code that reads them sees
    // this format as long as the window lives. The destructor puts the saved one back.
    rtl::formatSettings().shortDateFormat = u"dd.MM.yyyy"_s;
    // setChecked does not emit clicked, so loading the tick from the settings does not write it
    // back through the handler of cbSortG44.
    if (const TSettings* settings = Settings())
        cbSortG44->setChecked(settings->SetPrint->SortG44->Value);
}

// The order matters: the grid lets go of the table, the table closes its files, and then the
// folder is removed, since open files can keep a folder from being deleted. The null test on
// szTemp covers a window whose preparation ended before the temporary table was made.
TFrmBackGtd::~TFrmBackGtd() {
    rtl::formatSettings().shortDateFormat = savedDateFormat_;
    if (grdTemp)
        grdTemp->SetTable(nullptr);
    if (szTemp && szTemp->active())
        szTemp->close();
    // The private folder goes with every file the temporary table had.
    tempDir_.reset();
}

// Creates the widgets, then the signal connections that use them. The members are plain pointers;
// the Qt parent of a widget deletes it. Grid and field panel are siblings in one layout, and
// SetMode switches between them by showing and hiding.
void TFrmBackGtd::buildControls() {
    auto* root = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(u"pnlTop"_s);
    auto* top = new QHBoxLayout(pnlTop);
    sbtnCopyFrom = new QToolButton(pnlTop);
    sbtnCopyFrom->setObjectName(u"sbtnCopyFrom"_s);
    lblCopyFrom = backsideLabel(pnlTop, "lblCopyFrom", u"Копировать\r\nиз др. товаров"_s);
    lbCopy = backsideLabel(pnlTop, "lbCopy", u"Ко&пировать\r\nв товары:"_s);
    chkCopy = new QCheckBox(pnlTop);
    chkCopy->setObjectName(u"chkCopy"_s);
    ediBackCopy = new QLineEdit(pnlTop);
    ediBackCopy->setObjectName(u"ediBackCopy"_s);
    ediBackCopy->setReadOnly(true);
    ediBackCopy->setText(u"Текущий товар"_s);
    spBackCopy = new QToolButton(pnlTop);
    spBackCopy->setObjectName(u"spBackCopy"_s);
    spBackCopy->setEnabled(false);
    cbSKIP_PRT = new QCheckBox(u"Не печатать на обороте"_s, pnlTop);
    cbSKIP_PRT->setObjectName(u"cbSKIP_PRT"_s);
    cbSortG44 = new QCheckBox(pnlTop);
    cbSortG44->setObjectName(u"cbSortG44"_s);
    lb_SortG44 = backsideLabel(pnlTop, "lb_SortG44", u"&Сортировать\r\nстроки гр.44"_s);
    btnSort = backsideButton(pnlTop, "btnSort", u"Сортировать"_s);
    pnlStatus = new QWidget(pnlTop);
    pnlStatus->setObjectName(u"pnlStatus"_s);
    auto* status = new QHBoxLayout(pnlStatus);
    Label1 = backsideLabel(pnlStatus, "Label1", u"Строка:"_s);
    lblRecord = backsideLabel(pnlStatus, "lblRecord", QString());
    status->addWidget(Label1);
    status->addWidget(lblRecord);
    // The list type is spelled out because the pointers have different widget classes, from which
    // a plain braced list could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{sbtnCopyFrom, lblCopyFrom, lbCopy, chkCopy, ediBackCopy,
                                                      spBackCopy, cbSKIP_PRT, cbSortG44, lb_SortG44, btnSort})
        top->addWidget(w);
    top->addStretch();
    top->addWidget(backsideLabel(pnlTop, "lblFrontColour", u"- лицевая сторона"_s));
    top->addWidget(backsideLabel(pnlTop, "lblBackColour", u"- оборотная сторона"_s));
    top->addWidget(pnlStatus);
    root->addWidget(pnlTop);

    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(u"pnlGrid"_s);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    splGrid = new QSplitter(Qt::Vertical, pnlGrid);
    splGrid->setObjectName(u"splGrid"_s);
    auto* gridRow = new QWidget(splGrid);
    auto* gridRowLayout = new QHBoxLayout(gridRow);
    grdTemp = new TBackRowsGrid(gridRow);
    grdTemp->setObjectName(u"grdTemp"_s);
    grdTemp->setContextMenuPolicy(Qt::CustomContextMenu);
    pnlMoveRec = new QWidget(gridRow);
    pnlMoveRec->setObjectName(u"pnlMoveRec"_s);
    auto* move = new QVBoxLayout(pnlMoveRec);
    btnUp = backsideButton(pnlMoveRec, "btnUp", u"▲"_s);
    btnDown = backsideButton(pnlMoveRec, "btnDown", u"▼"_s);
    move->addWidget(btnUp);
    move->addWidget(btnDown);
    move->addStretch();
    gridRowLayout->addWidget(grdTemp, 1);
    gridRowLayout->addWidget(pnlMoveRec);
    auto* printBox = new QWidget(splGrid);
    auto* printLayout = new QVBoxLayout(printBox);
    lblBackPrint = backsideLabel(printBox, "lblBackPrint", u"&2. Вид оборотной стороны на печати"_s);
    memBackPrint = new QPlainTextEdit(printBox);
    memBackPrint->setObjectName(u"memBackPrint"_s);
    printLayout->addWidget(lblBackPrint);
    printLayout->addWidget(memBackPrint);
    gridLayout->addWidget(splGrid);
    mnuPopupGrd = new QMenu(this);
    mnuPopupGrd->setObjectName(u"mnuPopupGrd"_s);
    mnuSkip_Prt = mnuPopupGrd->addAction(u"Не печатать на обороте      F9"_s);
    mnuSkip_Prt->setObjectName(u"mnuSkip_Prt"_s);
    mnuSkip_Prt->setCheckable(true);
    mnuCreateBackPrint = mnuPopupGrd->addAction(u"Сформировать оборотную сторону для печати"_s);
    mnuCreateBackPrint->setObjectName(u"mnuCreateBackPrint"_s);
    root->addWidget(pnlGrid, 1);

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(u"pnlButtons"_s);
    auto* buttons = new QHBoxLayout(pnlButtons);
    btnNew = backsideButton(pnlButtons, "btnNew", u"Новая"_s);
    btnEdit = backsideButton(pnlButtons, "btnEdit", u"Редактор"_s);
    btnDouble = backsideButton(pnlButtons, "btnDouble", u"Копия"_s);
    btnDelete = backsideButton(pnlButtons, "btnDelete", u"Удалить"_s);
    btnGr1821 = backsideButton(pnlButtons, "btnGr1821", u"Из гр.18"_s);
    btnPaste = backsideButton(pnlButtons, "btnPaste", u"Из буфера"_s);
    btnOk = backsideButton(pnlButtons, "btnOk", u"&ОK"_s);
    btnCancel = backsideButton(pnlButtons, "btnCancel", u"От&мена"_s);
    for (QPushButton* b : {btnNew, btnEdit, btnDouble, btnDelete, btnGr1821, btnPaste})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addWidget(pnlButtons);

    pnlFields = new QWidget(this);
    pnlFields->setObjectName(u"pnlFields"_s);
    auto* fields = new QVBoxLayout(pnlFields);
    sbFields = new QScrollArea(pnlFields);
    sbFields->setObjectName(u"sbFields"_s);
    sbFields->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(u"sbFieldsInner"_s);
    new QVBoxLayout(inner);
    // The scroll area takes ownership of inner, which was created without a parent for that
    // reason.
    sbFields->setWidget(inner);
    fields->addWidget(sbFields);
    root->addWidget(pnlFields, 1);
    pnlForm = new QWidget(this);
    pnlForm->setObjectName(u"pnlForm"_s);
    auto* form = new QHBoxLayout(pnlForm);
    btnSave = backsideButton(pnlForm, "btnSave", u"&Записать"_s);
    btnIgnore = backsideButton(pnlForm, "btnIgnore", u"От&мена"_s);
    form->addStretch();
    form->addWidget(btnSave);
    form->addWidget(btnIgnore);
    root->addWidget(pnlForm);
    pnlFields->hide();
    pnlForm->hide();
    resize(760, 520);

    // The number given to done is what execDialog returns: OpenBackSideEditor saves on 1 and drops
    // the edits on 2.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnNew, &QPushButton::clicked, this, [this] { New(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(btnDouble, &QPushButton::clicked, this, [this] { Copy(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveRow(true); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveRow(false); });
    connect(btnSort, &QPushButton::clicked, this, [this] { Sort(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnIgnore, &QPushButton::clicked, this, [this] { Ignore(); });
    connect(btnGr1821, &QPushButton::clicked, this, [this] { FillFromOther(btnGr1821); });
    connect(sbtnCopyFrom, &QToolButton::clicked, this, [this] { FillFromOther(sbtnCopyFrom); });
    connect(btnPaste, &QPushButton::clicked, this, [this] { PasteFromClipboard(); });
    // Either way the target list falls back to the window's own goods number first, so unticking
    // cancels an earlier choice. Unlike clicked, toggled also fires when code changes the tick.
    connect(chkCopy, &QCheckBox::toggled, this, [this](bool on) {
        spBackCopy->setEnabled(on);
        GoodsList = {goodsNumber_};
        if (on)
            ChooseGoods(true);
    });
    connect(spBackCopy, &QToolButton::clicked, this, [this] { ChooseGoods(true); });
    connect(cbSKIP_PRT, &QCheckBox::clicked, this, [this] {
        if (!quiet_)
            SideChosen = true;
    });
    // The setting changes at the click itself, so leaving the window with Cancel does not take it
    // back.
    connect(cbSortG44, &QCheckBox::clicked, this, [](bool on) {
        if (TSettings* settings = Settings())
            settings->SetPrint->SortG44->Value = on;
    });
    connect(mnuSkip_Prt, &QAction::triggered, this, [this] { ToggleSkipPrint(); });
    connect(mnuCreateBackPrint, &QAction::triggered, this, [this] { RefreshBackPrint(true, true); });
    connect(grdTemp, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The tick is brought up to date from the current row just before the menu opens. The
        // tests for an active, non-empty table come first so that SKIP_PRT is not read without a
        // record.
        mnuSkip_Prt->setChecked(szTemp && szTemp->active() && !(szTemp->recordCount() == 0) &&
                                szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean());
        // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend
        // on its parents.
        mnuCreateBackPrint->setVisible(!memBackPrint->isHidden());
        mnuPopupGrd->popup(grdTemp->mapToGlobal(at));
    });
    // textChanged fires for text set by code as well as for typing, so quiet_ has to be set around
    // a refill that must not count as the user's edit.
    connect(memBackPrint, &QPlainTextEdit::textChanged, this, [this] {
        if (!quiet_)
            PrintedImageEdited = true;
    });
    grdTemp->installEventFilter(this);
    memBackPrint->installEventFilter(this);
    lbCopy->installEventFilter(this);
    lb_SortG44->installEventFilter(this);
}

// Answers false while no document is bound, so BindDocument has to come before BuildFieldList and
// the caption, which both branch on it.
bool TFrmBackGtd::CorrectionForm() const {
    return document_ && document_->GetDocKind() == 14;
}

// The search ignores case and the first match wins. The pointer refers into FieldList and becomes
// invalid once BuildFieldList replaces the list; nullptr means the name is not among the fields.
const TAvailField* TFrmBackGtd::FieldOf(const QString& name) const {
    for (const TAvailField& f : FieldList)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The mode code is read once here, with 0 for no document; a later change in the document is not
// picked up until the next bind.
void TFrmBackGtd::BindDocument(TArcDocument* document) {
    document_ = document;
    regimeCode_ = document ? document->ModeCode() : 0;
}

// Depends on kind_ and on the bound document, and must run before createTempTable, which turns the
// entries into columns.
void TFrmBackGtd::BuildFieldList() {
    FieldList = ParseFieldLines(BackFieldLines(kind_, CorrectionForm()));
}

// Accepts kinds 0 to 16 and 19; for others it returns and leaves the members as they were.
// GoodsList must be filled beforehand, because its first entry, or 0 for an empty list, is the
// starting goods number. The resulting goodsNumber_ later goes into the caption and the row key.
void TFrmBackGtd::SetKind() {
    if (kind_ == 17 || kind_ == 18 || kind_ > 19 || kind_ < 0)
        return;
    int goods = GoodsList.isEmpty() ? 0 : GoodsList.first();
    BackBoxInfo(kind_, box_, letter_, goods);
    goodsNumber_ = goods;
    // These kinds have the field panel alone: with 0 missing from allowedModes_, SetMode refuses
    // to switch them to the grid.
    if (kind_ == 4 || kind_ == 5 || kind_ == 12) {
        allowedModes_ = {1};
        mode_ = 1;
    } else {
        allowedModes_ = {0, 1};
        mode_ = 0;
    }
}

// Mode 0 shows the grid with its buttons, mode 1 the field panel. A mode outside allowedModes_ is
// ignored: for kind 4 the set is {1}, so SetMode(0) changes nothing. mode_ is assigned last, so
// whatever the steps in between call still sees the previous mode.
void TFrmBackGtd::SetMode(int mode) {
    if (!allowedModes_.contains(mode))
        return;
    if (mode == 0) {
        if (PrintedImage) {
            memBackPrint->show();
            lblBackPrint->show();
            splGrid->handle(1)->show();
            RefreshBackPrint(false, true);
        }
        pnlGrid->show();
        pnlButtons->show();
        pnlStatus->show();
        pnlFields->hide();
        pnlForm->hide();
        grdTemp->setFocus();
        // Kind 15 offers the button even where PrepareEditor cleared CopyFrom, because there it
        // fills the goods description from box 31.
        const bool copyFrom = kind_ == 15 || CopyFrom;
        if (kind_ == 15)
            lblCopyFrom->setText(u"Заполнить описание\r\nтовара из 31-й графы"_s);
        sbtnCopyFrom->setVisible(copyFrom);
        lblCopyFrom->setVisible(copyFrom);
        cbSKIP_PRT->hide();
        cbSKIP_PRT->setEnabled(true);
        const bool box44 = kind_ == 7 || kind_ == 11 || kind_ == 13;
        cbSortG44->setVisible(box44);
        lb_SortG44->setVisible(box44);
    } else {
        pnlFields->show();
        pnlForm->show();
        pnlGrid->hide();
        pnlButtons->hide();
        pnlStatus->hide();
        if (lastFocused_)
            lastFocused_->setFocus();
        else if (firstControl_)
            firstControl_->setFocus();
        sbtnCopyFrom->hide();
        lblCopyFrom->hide();
        cbSortG44->hide();
        lb_SortG44->hide();
        // For kind 11 the flag is fixed: it is passed as true and the box is then disabled, so the
        // user can see it but not change it. Mode 0 enables the box again.
        if (kind_ == 11) {
            cbSKIP_PRT->show();
            SetSkipPrintQuietly(true);
            cbSKIP_PRT->setEnabled(false);
        } else if (cbSKIP_PRT->isEnabled()) {
            cbSKIP_PRT->show();
        }
        // Not every panel holds these fields, so a name without a control is passed over. The ones
        // found stay visible but cannot be edited.
        for (const char* name : {"G44KV", "G44NV", "G44OKPO", "K44KV", "K44NV", "K44OKPO", "FV_002"})
            if (QWidget* w = panelControl(u"edFld"_s, QString::fromLatin1(name)))
                w->setEnabled(false);
        if (memoControl_ && HasPresetText) {
            QTextCursor cursor = memoControl_->textCursor();
            // Puts the cursor two characters before the end of the preset text, kept within the
            // memo. A preset of 10 characters gives 8, or 5 if the memo holds just 5; a preset of
            // 1 would give -1 and is raised to 0.
            cursor.setPosition(std::clamp<int>(int(PresetText.size()) - 2, 0, int(memoControl_->toPlainText().size())));
            memoControl_->setTextCursor(cursor);
        }
    }
    mode_ = mode;
}

// Builds the temporary table from FieldList and opens it as szTemp. A failure throws, and
// OpenBackSideEditor then releases the back table before passing the exception on.
void TFrmBackGtd::createTempTable() {
    tempDir_ = std::make_unique<QTemporaryDir>();
    const auto cannotCreate = [] {
        return rtl::Exception(u"Cannot create file %1"_s.arg(u"временной базы"_s));
    };
    if (!tempDir_->isValid())
        throw cannotCreate();
    tempFileName_ = tempDir_->filePath(u"~FR00001.DBF"_s);
    // Starts at 1 for the SKIP_PRT column added at the end. Three fields, one of them with a
    // companion, give 1 + 1 + 1 + 2 = 5; the count has to match the CreateField calls below.
    int fieldCount = 1;
    for (const TAvailField& f : FieldList)
        fieldCount += f.Companion.isEmpty() ? 1 : 2;
    TLTable maker;
    bool made = maker.CreateNew(tempFileName_, xbase::kDriverCdx, fieldCount);
    for (const TAvailField& f : FieldList) {
        if (!made)
            break;
        // Memo and date columns have fixed widths in a DBF: 10 for the reference into the memo
        // file, 8 for a date stored as YYYYMMDD. The width from the field list counts for the
        // other types.
        const int width = f.Type == u'M' ? 10 : f.Type == u'D' ? 8 : f.Width;
        made = maker.CreateField(f.Name, QString(f.Type), width, f.Type == u'N' ? f.Decimals : 0);
        if (made && !f.Companion.isEmpty())
            made = maker.CreateField(f.Companion, u"C"_s, 255, 0);
    }
    // made carries the first failure through to this point, so one test covers the creation, the
    // columns and the final step.
    made = made && maker.CreateField(u"SKIP_PRT"_s, u"L"_s, 1, 0) && maker.CreateExec();
    if (!made)
        throw cannotCreate();
    // Owned by the window as a Qt child, so the destructor closes it but does not delete it.
    szTemp = new TSouz(this);
    szTemp->setObjectName(u"szTemp"_s);
    szTemp->setTableName(tempFileName_);
    szTemp->setExclusive(true);
    szTemp->setTranslate(false);
    szTemp->NeedTranslate = false;
    szTemp->open();
}

// Writes into the current record of szTemp, which must already be in insert or edit state. A name
// without a column is skipped silently; a value that cannot be converted is left out and noted in
// droppedDates_ with its row and field for the message shown later.
void TFrmBackGtd::writeTempValue(const QString& field, const QString& value, const QString& rowName) {
    vcl::Field* f = szTemp->findField(field);
    if (!f)
        return;
    switch (f->dataType()) {
        case 'D': {
            QString text = value.trimmed();
            // A ten-character date loses the first two digits of its year: 31.12.2024 goes to
            // tryStrToDate as 31.12.24. Text of another length is passed as it is.
            if (text.size() == 10)
                text.remove(6, 2);
            rtl::DateTime date = 0;
            if (!rtl::tryStrToDate(text, date)) {
                // Dropped, it would be lost at the next save: the user is told when the window opens.
                droppedDates_ << u"Строка %1, поле %2: \"%3\""_s.arg(rowName, field, value.trimmed());
                return;
            }
            f->setAsDate(int64_t(date));
            return;
        }
        case 'M':
            f->setAsString(value.left(3072));
            return;
        default:
            try {
                f->setAsString(value);
            } catch (const vcl::DatabaseError&) {
                // A value the column cannot take stays out, as a date that does not convert.
                droppedDates_ << u"Строка %1, поле %2: \"%3\""_s.arg(rowName, field, value.trimmed());
            }
    }
}

// Turns stored lines into editor rows. It relies on the order and scope set by PrepareEditor and
// on an open, empty szTemp. Lines are gathered into one record until FIELD_LAST is set: three
// lines with the mark on the second and third give two rows, the first built from two lines.
void TFrmBackGtd::loadRows() {
    if (document_ && (kind_ == 0 || kind_ == 1))
        if (auto* dcl = dynamic_cast<TDclMainInternal*>(document_)) {
            TTransport* box = kind_ == 0 ? dcl->tzGR18 : dcl->tzGR21;
            if (box && box->CodeVid)
                DefaultVehicleKind = box->CodeVid->Code()->GetText().trimmed().left(2);
        }
    // Cleared first, so a document without tzGR19 ends up with no default container rather than an
    // earlier one.
    DefaultContainer.clear();
    if (auto* dcl = dynamic_cast<TDclTypeDocument*>(document_); dcl && dcl->tzGR19)
        DefaultContainer = dcl->tzGR19->GetText().trimmed().left(1);
    TLTable& back = *backTable_;
    // Looked up once for the whole loop; a back table without this column leaves the flag of the
    // loaded rows unset by the code below.
    const bool backHasSkip = back.FieldNum(u"SKIP_PRT"_s) > 0;
    back.GoTop();
    // Deleted lines at the top are passed before the first append, because a table holding nothing
    // else would otherwise yield a blank row.
    while (!back.Eof() && back.IsDeleted())
        back.Skip(1);
    if (!back.Eof())
        szTemp->append();
    bool presetUsed = false;
    int row = 1;
    while (!back.Eof()) {
        // Rows a save marked deleted stay in the table until it is packed.
        if (back.IsDeleted()) {
            back.Skip(1);
            continue;
        }
        const QString name = back.GetTrimText(u"FIELD_NAME"_s);
        QString data;
        if (HasPresetText && !presetUsed) {
            // The pending text is the first row's: a second stored row keeps its own data.
            data = PresetText;
            presetUsed = true;
        } else {
            data = back.GetText(u"FIELD_DATA"_s);
        }
        const QString rowName = QString::number(row);
        // A line named "---" packs several fields into FIELD_DATA, so the text is searched for
        // each column in turn and blanks are skipped. Another name stands for a single column, and
        // a name with no such column is ignored.
        if (name == u"---"_s) {
            for (int i = 0; i < szTemp->fieldCount(); ++i) {
                const QString field = szTemp->field(i)->fieldName();
                const QString value = ExtractLineValue(data, field);
                if (!value.trimmed().isEmpty())
                    writeTempValue(field, value, rowName);
            }
        } else if (szTemp->findField(name)) {
            writeTempValue(name, data, rowName);
        }
        if (back.GetLogical(u"FIELD_LAST"_s)) {
            if (backHasSkip)
                szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(back.GetLogical(u"SKIP_PRT"_s));
            szTemp->post();
            ++row;
            back.Skip(1);
            if (!back.Eof())
                szTemp->append();
        } else {
            back.Skip(1);
        }
        Loaded = true;
    }
    // Posts a record still open after the loop, such as one whose last stored line carries no
    // FIELD_LAST mark.
    if (szTemp->state() == vcl::DatasetState::Insert || szTemp->state() == vcl::DatasetState::Edit)
        szTemp->post();
}

// Returns false when the back table cannot be opened or its index cannot be built. The caller must
// call ReleaseBackTable in that case too, since the table may already have been opened here.
bool TFrmBackGtd::PrepareEditor(TArcDocument* document, TLTable& backTable, int goodsNumber,
                                const QString* presetText, int kind) {
    backTable_ = &backTable;
    // Remembered so that ReleaseBackTable can give a table that was already open its former order.
    // A closed table has none to keep.
    backOrder_ = backTable.GetActive() ? backTable.IndexOrd() : 0;
    BindDocument(document);
    if (CorrectionForm() && document && BackSideHooks().CorrectedGoodsNumber)
        CorrectedGoodsNumber = BackSideHooks().CorrectedGoodsNumber(*document);
    GoodsList = {goodsNumber};
    kind_ = kind;
    HasPresetText = presetText != nullptr;
    PresetText = presetText ? *presetText : QString();

    // Points at the document's own memo for kinds 0, 1, 3 and 8 when the document has the matching
    // type. For the rest it stays null, and SetMode then leaves the print pane hidden.
    PrintedImage = nullptr;
    if (auto* dcl = dynamic_cast<TDclMainInternal*>(document)) {
        if (kind == 0)
            PrintedImage = dcl->tzGR18BMemo;
        else if (kind == 1)
            PrintedImage = dcl->tzGR21BMemo;
        else if (kind == 8)
            PrintedImage = dcl->tzGR53BackPrt;
    }
    if (kind == 3 && document)
        if (auto* item = dynamic_cast<TAdditionList*>(document->CurrentItem()))
            PrintedImage = item->CarBackMemo();

    if ((document && document->GetDocKind() == 182) || kind == 13) {
        ediBackCopy->setText(u"Все товары"_s);
        chkCopy->hide();
        chkCopy->setEnabled(false);
        ediBackCopy->hide();
        spBackCopy->hide();
        CopyFrom = false;
    }
    // Copying to other goods makes sense for a per-goods kind in a document with at least two
    // items. The null test must stand before ItemCount.
    if (!BackSideKind(kind).perGoods || kind == 12 || !document || document->ItemCount() <= 1) {
        chkCopy->setEnabled(false);
        CopyFrom = false;
    }
    BuildFieldList();
    SetKind();

    QString caption = BackSideKind(kind).windowCaption;
    if (goodsNumber_ != 0) {
        caption = formatGoodsCaption(caption, CorrectionForm() ? QList<int>{goodsNumber_, CorrectedGoodsNumber}
                                                               : QList<int>{goodsNumber_});
        caption.replace(u"DBR"_s, u"DCL"_s);
        if (kind == 15 && CorrectionForm()) {
            caption.replace(u"DCL"_s, u"KTC"_s);
            caption.replace(u"DBR"_s, u"KBR"_s);
        }
    }
    setWindowTitle(caption);

    if (!backTable.GetActive()) {
        backWasTranslating_ = backTable.NeedTranslate;
        backOpenMode_ = backTable.OpenMode;
        backTable.NeedTranslate = false;
        backTable.OpenMode = 2;
        const int outcome = backTable.OpenWithRetry();
        // Both properties go back before the outcome is tested, so a failed open leaves the
        // caller's table object with its own settings as well.
        backTable.NeedTranslate = backWasTranslating_;
        backTable.OpenMode = backOpenMode_;
        if (outcome != orDone)
            return false;
        backOpenedHere_ = true;
    }
    if (!EnsureBackSideTags(backTable)) {
        // Without its row key the table's rows cannot be told apart by kind: nothing is shown or saved.
        ShowMessageForm(QString(), mtError,
                        {u"Не удалось построить индекс GRAFA базы оборота "_s + backTable.FileName()}, ButtonMask(bkOk));
        return false;
    }

    btnGr1821->hide();
    // Tells whether the listed kinds, apart from the one being edited, have lines to fill from:
    // kind 1 with {0, 1, 8} asks about 0 and 8. Without such lines the button stays hidden.
    const auto others = [this](const QList<int>& kinds) {
        QList<int> rest;
        for (const int k : kinds)
            if (k != kind_)
                rest << k;
        return AnyBackSideLines(*backTable_, 0, rest);
    };
    if (kind == 0 || kind == 1 || kind == 8) {
        if (others({0, 1, 8})) {
            btnGr1821->setText(u"Из графы..."_s);
            btnGr1821->setToolTip(u"Заполнение оборота\rпо данным из граф\r18 / 21 / 53"_s);
            btnGr1821->show();
        }
    } else if (kind == 9) {
        if (others({0, 1})) {
            btnGr1821->setText(u"Из гр.18"_s);
            btnGr1821->setToolTip(u"Заполнение оборота\rпо данным из гр. 18"_s);
            btnGr1821->show();
        }
    } else if (kind == 16) {
        if (others({0, 1, 8, 9})) {
            btnGr1821->setText(u"Из графы..."_s);
            btnGr1821->setToolTip(u"Заполнение оборота\rпо данным из граф\r18 / 21 / 33 / 53"_s);
            btnGr1821->show();
        }
    }

    // Order before scope, because scope limits apply to the active index. The same key at both
    // ends narrows the table to one goods number and kind, which is what loadRows walks through.
    backTable.SetOrder(backTable.TagArea(u"GRAFA"_s));
    const QString key = BackRowKey(goodsNumber_, kind);
    backTable.SetScope(key, key);
    backTable.GoTop();
    createTempTable();
    {
        TBusyCursorScope busy;
        loadRows();
    }
    buildPanel();
    setupGridColumns();
    szTemp->first();
    grdTemp->SetTable(szTemp);
    szTemp->SetOnDataChange([this](vcl::DataSource&, vcl::Field*) { UpdateCommands(); });
    // The handlers are attached after loadRows, so its posts do not reach them. PrintedImageFlag
    // is raised in showEvent for kinds 0 and 1; from then on a posted row refreshes the printed
    // image.
    szTemp->events().afterPost = [this](vcl::TableDataset&) {
        if (PrintedImageFlag)
            RefreshBackPrint(false, false);
    };
    szTemp->events().beforePost = [this](vcl::TableDataset&) {
        // The memo of the panel writes itself into its field once per build of the panel.
        if (memoControl_) {
            // The memo's object name is a three-character prefix followed by the field name, so
            // mid(3) yields the column to write.
            const QString field = memoControl_->objectName().mid(3);
            if (vcl::Field* f = szTemp->findField(field))
                f->setAsString(memoControl_->toPlainText());
        }
    };
    // Passes the mode chosen by SetKind back in to apply its visibility rules. The panel has to be
    // built by now, as the panel mode looks up its controls.
    SetMode(mode_);
    if (!memBackPrint->isHidden())
        RefreshBackPrint(false, true);
    // In panel mode a record must be open for editing from the start: a new one for an empty
    // table, otherwise the first row, to which first() moved above.
    if (mode_ == 1) {
        if ((szTemp->recordCount() == 0))
            szTemp->append();
        else
            szTemp->edit();
        // With no stored line the loop in loadRows does not run and the preset text is still
        // unused, so it is placed in the leading memo field here.
        if (HasPresetText && !FieldList.empty() && FieldList.front().Type == u'M') {
            szTemp->fieldByName(FieldList.front().Name).setAsString(PresetText);
            if (memoControl_)
                memoControl_->setPlainText(PresetText);
        }
        LoadRowIntoPanel();
        if (memoControl_ && HasPresetText) {
            QTextCursor cursor = memoControl_->textCursor();
            cursor.setPosition(std::max<int>(0, int(memoControl_->toPlainText().size()) - 2));
            memoControl_->setTextCursor(cursor);
        }
    }
    // Skipped in panel mode, where the record just appended may still be blank and is waiting for
    // input.
    if (mode_ == 0)
        DeleteEmptyRows();
    UpdateCommands();
    return true;
}

// Reports the values writeTempValue could not store. The list is emptied afterwards, so showing
// the window again does not repeat the message.
void TFrmBackGtd::askStoredDates() {
    if (droppedDates_.isEmpty())
        return;
    QStringList lines = {u"Следующие значения сохраненных строк не являются датами"_s,
                         u"и при записи оборота будут потеряны:"_s};
    lines << droppedDates_;
    ShowMessageForm(u"Внимание"_s, mtWarning, lines, ButtonMask(bkOk));
    droppedDates_.clear();
}

// Leaves the table as the caller had it: closed if it was opened here, otherwise without a scope
// and in its former order. The scope is lifted while the order it was set on is still active.
// Clearing backTable_ makes a second call harmless.
void TFrmBackGtd::ReleaseBackTable() {
    if (!backTable_)
        return;
    if (backOpenedHere_) {
        backTable_->Close();
    } else if (backTable_->GetActive()) {
        backTable_->SetScope(QString(), QString());
        backTable_->SetOrder(backOrder_);
    }
    backTable_ = nullptr;
}

void TFrmBackGtd::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    // Dragged at most to the screen less a margin.
    if (const QScreen* screen = this->screen())
        setMaximumSize(screen->availableGeometry().width() - 40, screen->availableGeometry().height() - 80);
    if (kind_ == 0 || kind_ == 1) {
        btnSort->setVisible(mode_ == 0);
        // Set here and not in PrepareEditor, so posts made while the editor is being prepared do
        // not rebuild the printed image through afterPost.
        PrintedImageFlag = true;
    } else {
        btnSort->hide();
    }
    setupGridColumns();
    askStoredDates();
}

// Returns 0 when preparation fails or the dialog ends with anything but 1; otherwise the result is
// that of the save. goodsList is optional and is filled after an accepted dialog, leaving the
// caller's list untouched on Cancel.
uint8_t OpenBackSideEditor(TArcDocument* document, TLTable& backTable, int goodsNumber, const QString* presetText,
                           int helpContext, const QString& helpFile, QList<int>* goodsList, int kind) {
    Q_UNUSED(helpFile);
    auto window = std::make_unique<TFrmBackGtd>(QApplication::activeWindow());
    if (helpContext != 0)
        window->SetHelpContext(helpContext);
    uint8_t result = 0;
    try {
        if (!window->PrepareEditor(document, backTable, goodsNumber, presetText, kind)) {
            window->ReleaseBackTable();
            return 0;
        }
        vcl::DialogRecord record;
        record.sort = u"FrmBackGtd"_s;
        record.title = window->windowTitle();
        if (vcl::execDialog(*window, record) == 1) {
            const auto& save = BackSideHooks().Save;
            // The save has to run while the window exists: the edited rows live in its temporary
            // table, and its destructor restores the date format. An installed hook replaces
            // SaveBackSide entirely.
            result = save ? save(*window, backTable) : SaveBackSide(*window, backTable);
            if (goodsList)
                *goodsList = window->GoodsList;
        }
    } catch (...) {
        // The window's destructor does not release the back table, so an exception must do it here
        // before moving on, or the caller would keep a scoped or open table.
        window->ReleaseBackTable();
        throw;
    }
    window->ReleaseBackTable();
    return result;
}
