/*
 * Finds a goods code in the classifier table, either by text in the name through a full-text index
 * or by the leading digits of the code, and leaves the chosen row in ChosenCode, ChosenAddCode and
 * ChosenName. openTable takes over the shared table on first need and releaseTable gives it back.
 * A text search goes from FindClick to Search, which takes record numbers from the index, checks
 * each name and has markGroup set the flags in hits_ that the filter reads through IsHit. A code
 * search follows the edits of the text through CodeSearch. state_ tells handlers that run in the
 * middle of a search that one is under way.
 */
#include "ui/tariff/FastFind.h"

#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/ui/FormFont.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/WorkArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The length a code must have to be chosen; a longer search text or table value is cut to it.
constexpr int kFastFindCodeLength = 9;
// A non-empty text below this length is searched only after the user confirms: three letters ask,
// four do not.
constexpr int kFastFindShortText = 4;
constexpr int kFastFindHelpContext = 19;

const QString kFastFindCaption = u"Поиск"_s;

bool isFastFindDelimiter(QChar c) {
    // These characters bound a whole word in wordMatches. The raw literal ends at the first
    // closing bracket followed directly by a quote, so that pair cannot occur inside the list.
    static const QString delimiters = uR"( ;:,./-+|\!@#&*()<>")"_s;
    return delimiters.contains(c);
}

void fastFindMessage(const QString& title, int kind, const QString& text) {
    MessageDlgText(title, text, kind, ButtonMask(bkOk));
}

// A field's text; empty for a field an older classifier table lacks.
QString fastFindText(const TSouz* table, const QString& field) {
    const vcl::Field* f = table->findField(field);
    return f ? f->asString() : QString();
}

// The shared classifier table's work area, for the rule that shows only the rows found.
xbase::WorkArea* fastFindArea(TSouz* table) {
    // The area can be looked up only while the table is open, so a visibility rule has to be
    // removed before the table is closed.
    return table && table->active() ? xbase::workAreas().find(table->workArea()) : nullptr;
}

}  // namespace

TfrmFastFind::TfrmFastFind(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmFastFind"_s);
    setWindowTitle(kFastFindCaption);
    StrHolder = {u"Строка поиска короче четырех символов: найдено может быть очень много строк."_s,
                 u"Искать эту строку?"_s};
    buildControls();
}

TfrmFastFind::~TfrmFastFind() {
    releaseTable();
}

void TfrmFastFind::buildControls() {
    auto* layout = new QVBoxLayout(this);
    // Room for a screen of classifier rows with their names; a smaller screen takes what it has.
    resize(780, 540);

    auto* searchRow = new QHBoxLayout;
    SearchCB = new QComboBox(this);
    SearchCB->setObjectName(u"SearchCB"_s);
    SearchCB->setEditable(true);
    SearchCB->setInsertPolicy(QComboBox::NoInsert);
    SearchCB->installEventFilter(this);
    SearchCB->lineEdit()->installEventFilter(this);
    btnFind = new QPushButton(u"&Искать"_s, this);
    btnFind->setObjectName(u"btnFind"_s);
    // No button is an auto-default one, so Enter is left to eventFilter, which gives it a meaning
    // by the control that has the focus.
    btnFind->setAutoDefault(false);
    chkCode = new QCheckBox(u" по &коду"_s, this);
    chkCode->setObjectName(u"chkCode"_s);
    chkFilter = new QCheckBox(u" &фильтр"_s, this);
    chkFilter->setObjectName(u"chkFilter"_s);
    searchRow->addWidget(SearchCB, 1);
    searchRow->addWidget(btnFind);
    searchRow->addWidget(chkCode);
    searchRow->addWidget(chkFilter);
    layout->addLayout(searchRow);

    auto* kindRow = new QHBoxLayout;
    rbtnKind = new QGroupBox(this);
    rbtnKind->setObjectName(u"rbtnKind"_s);
    auto* kindLayout = new QHBoxLayout(rbtnKind);
    rbtnKindAny = new QRadioButton(u"искать &любые вхождения"_s, rbtnKind);
    rbtnKindWords = new QRadioButton(u"искать полны&е слова"_s, rbtnKind);
    rbtnKindAny->setChecked(true);
    kindLayout->addWidget(rbtnKindAny);
    kindLayout->addWidget(rbtnKindWords);
    btnRebuild = new QPushButton(u"Пе&рестроить словарь поиска"_s, this);
    btnRebuild->setObjectName(u"btnRebuild"_s);
    btnRebuild->setToolTip(u"Перестроить словарь\r\nдля поиска по слову."_s);
    btnRebuild->setAutoDefault(false);
    kindRow->addWidget(rbtnKind, 1);
    kindRow->addWidget(btnRebuild);
    layout->addLayout(kindRow);

    grdFinder = new TApolloGrid(this);
    grdFinder->setObjectName(u"grdFinder"_s);
    grdFinder->SetOptions((grdFinder->Options() | goRowSelect) & ~unsigned(goHorzLine));
    grdFinder->installEventFilter(this);
    layout->addWidget(grdFinder, 1);

    auto* infoRow = new QHBoxLayout;
    pnlCode = new QLabel(this);
    pnlCode->setObjectName(u"pnlCode"_s);
    pnlCode->setFrameShape(QFrame::Panel);
    pnlCode->setFrameShadow(QFrame::Sunken);
    pnlFound = new QLabel(this);
    pnlFound->setObjectName(u"pnlFound"_s);
    pnlFound->setFrameShape(QFrame::Panel);
    pnlFound->setFrameShadow(QFrame::Sunken);
    gauCreate = new TWin95Gauge(this);
    gauCreate->setObjectName(u"gauCreate"_s);
    gauCreate->SetMinValue(0);
    gauCreate->SetMaxValue(100);
    gauCreate->hide();
    infoRow->addWidget(pnlCode, 2);
    infoRow->addWidget(pnlFound, 1);
    infoRow->addWidget(gauCreate, 1);
    layout->addLayout(infoRow);

    auto* buttons = new QHBoxLayout;
    btnGoTo = new QPushButton(u"&Выбор"_s, this);
    btnGoTo->setObjectName(u"btnGoTo"_s);
    btnClose = new QPushButton(u"&Закрыть"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    BitBtn1 = new QPushButton(u"Помощь"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    for (QPushButton* b : {btnGoTo, btnClose, BitBtn1})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnGoTo);
    buttons->addWidget(btnClose);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(btnFind, &QPushButton::clicked, this, &TfrmFastFind::FindClick);
    connect(btnGoTo, &QPushButton::clicked, this, &TfrmFastFind::GoToClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmFastFind::CloseClick);
    connect(btnRebuild, &QPushButton::clicked, this, &TfrmFastFind::RebuildClick);
    connect(BitBtn1, &QPushButton::clicked, this, [] { RecordHelpRequest(kFastFindHelpContext); });
    // The filter box is connected to clicked, which setChecked does not emit, so Search can set
    // the box without starting another search. The code box uses toggled, because changes made by
    // the code must also switch the controls.
    connect(chkFilter, &QCheckBox::clicked, this, &TfrmFastFind::FilterClick);
    connect(chkCode, &QCheckBox::toggled, this, &TfrmFastFind::codeToggled);
    connect(SearchCB, &QComboBox::editTextChanged, this, &TfrmFastFind::searchTextChanged);
    grdFinder->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { showCurrent(); };
    grdFinder->OnDblClick = [this](TDrawGrid*) { GoToClick(); };
}

void TfrmFastFind::SetCodeOnlyMode() {
    // Set before the box is checked, since codeToggled reads it to keep the kind group disabled.
    CodeMode = true;
    chkCode->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(chkCode), static_cast<QWidget*>(rbtnKind),
                       static_cast<QWidget*>(btnRebuild), static_cast<QWidget*>(chkFilter)})
        w->setEnabled(false);
    for (QWidget* w : {btnFind, BitBtn1, btnClose})
        w->hide();
}

QString TfrmFastFind::IndexPath() {
    QString name = NsiFileName(NsiClassifier);
    // The index lies beside the classifier table and shares its base name: a table file X.DBF has
    // the index X.IA. A name without a dot just gets the extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return NsiFolder(NsiClassifier) + name + u".IA"_s;
}

int TfrmFastFind::KindIndex() const {
    return rbtnKindWords->isChecked() ? 1 : 0;
}

void TfrmFastFind::SetKindIndex(int index) {
    (index == 1 ? rbtnKindWords : rbtnKindAny)->setChecked(true);
}

bool TfrmFastFind::IsHit(uint32_t rec) const {
    // Record numbers start at 1 and hits_ at 0, so record 1 is hits_[0]. Record 0 and records past
    // the end of the flags are not hits.
    return rec > 0 && rec <= hits_.size() && hits_[rec - 1];
}

// The table as this window shows it: OEM text, natural order, only the name, code and additional code.
void TfrmFastFind::applyOpenView(vcl::TableDataset& table) {
    table.setTranslate(true);
    table.setActiveOrder(0);
    for (int i = 0; i < table.fieldCount(); ++i)
        table.field(i)->setVisible(false);
    const std::pair<const char*, int> shown[] = {{"NAME", 300}, {"KOD", 10}, {"KOD_ADD", 4}};
    for (const auto& [name, width] : shown)
        if (vcl::Field* f = table.findField(QString::fromLatin1(name))) {
            f->setVisible(true);
            f->setDisplayWidth(width);
        }
    table.first();
}

bool TfrmFastFind::openTable() {
    // The first call takes the shared table and puts this window's handler in place of its
    // afterOpen, so that a reopening gets the same view. The old handler is kept for releaseTable.
    // When the opening fails table_ stays set, so a later call tries again without saving the
    // handler twice.
    if (!table_) {
        if (NsiClassifier >= NsiTableCount || !NsiBases[size_t(NsiClassifier)])
            return false;
        table_ = NsiBases[size_t(NsiClassifier)];
        savedAfterOpen_ = table_->events().afterOpen;
        table_->events().afterOpen = [this](vcl::TableDataset& t) { applyOpenView(t); };
        tookOverAfterOpen_ = true;
    }
    if (!table_->active()) {
        OpenNsiTable(NsiClassifier, false);
        if (!table_->active())
            return false;
        // The reference tables are handed out on their own tag; this window reads them in file order.
        showTable();
    } else if (grdFinder->Table() != table_) {
        showTable();
    }
    return true;
}

void TfrmFastFind::showTable() {
    applyOpenView(*table_);
    // One flag for each record, all cleared: hits of an earlier showing mean nothing for the table
    // as it is now.
    hits_.assign(table_->recordCount(), false);
    // An older classifier lacks the additional code: its column is left out, as its value is.
    grdFinder->Columns().Clear();
    const std::tuple<QString, QString, int> columns[] = {
        {u"NAME"_s, u"Наименование"_s, 60}, {u"KOD"_s, u"Код"_s, 10}, {u"KOD_ADD"_s, u"Пр."_s, 4}};
    for (const auto& [field, caption, width] : columns)
        if (table_->findField(field))
            grdFinder->Columns().AddColumn(field, caption)->DisplayWidth = uint16_t(width);
    grdFinder->SetEnableMark(true);
    grdFinder->SetTable(table_);
    sizeColumns();
    refreshGrid();
}

void TfrmFastFind::sizeColumns() {
    TColumnsInf& columns = grdFinder->Columns();
    const QFontMetrics metrics(grdFinder->font());
    int codes = 0;
    for (const auto& [field, digits] : {std::pair{u"KOD"_s, 10}, std::pair{u"KOD_ADD"_s, 3}})
        if (const int i = columns.IndexOf(field); i >= 0) {
            const int width = metrics.horizontalAdvance(QString(digits, u'0')) + 12;
            // Grid column 0 stands before the data columns, so the column with list index i is
            // grid column i + 1.
            grdFinder->FitColumnWidth(i + 1, width);
            codes += grdFinder->ColWidth(i + 1);
        }
    if (const int name = columns.IndexOf(u"NAME"_s); name >= 0) {
        // The name gets what the other columns leave. With a grid 760 wide, column 0 of 12, codes
        // of 130 and a scroll bar of 17, that is 760 - 12 - 130 - 17 - 8 = 593. In a narrow window
        // it keeps the width of 20 letters W instead.
        const int room = grdFinder->width() - grdFinder->ColWidth(0) - codes -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
        grdFinder->SetColWidth(name + 1, std::max(room, metrics.horizontalAdvance(u'W') * 20));
    }
}

void TfrmFastFind::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (grdFinder->Table())
        sizeColumns();
}

// Called from both done and the destructor; the second call finds table_ null and returns. The
// visibility rule and the afterOpen handler both capture this window, so neither may stay on the
// shared table after it.
void TfrmFastFind::releaseTable() {
    if (!table_)
        return;
    if (xbase::WorkArea* area = fastFindArea(table_))
        area->setVisibility(nullptr);
    grdFinder->SetTable(nullptr);
    if (table_->active())
        table_->close();
    if (tookOverAfterOpen_)
        table_->events().afterOpen = savedAfterOpen_;
    tookOverAfterOpen_ = false;
    table_ = nullptr;
}

void TfrmFastFind::refreshGrid() {
    if (!table_ || !table_->active())
        return;
    // At the end of the table there is no row to return to, and 0 marks that.
    const uint32_t rec = table_->eof() ? 0 : table_->recNo();
    grdFinder->RefreshView();
    // The view puts back the row it had; the table's record is the one to show.
    if (rec != 0) {
        grdFinder->GotoRecord(rec);
        table_->go(rec);
    }
    showCurrent();
}

void TfrmFastFind::showCurrent() {
    if (!table_ || !table_->active() || table_->isEmpty() || table_->eof()) {
        pnlCode->clear();
        return;
    }
    const QString code = fastFindText(table_, u"KOD"_s).trimmed();
    const QString add = fastFindText(table_, u"KOD_ADD"_s).trimmed();
    if (code.isEmpty()) {
        pnlCode->clear();
        return;
    }
    QString text = u"   Код ТНВЭД : "_s + code;
    if (!add.isEmpty())
        text += u"  Признак товара: "_s + add;
    pnlCode->setText(text);
}

void TfrmFastFind::setBusyButtons(bool enabled) {
    for (QPushButton* b : {btnFind, btnGoTo, BitBtn1, btnClose, btnRebuild})
        b->setEnabled(enabled);
    // In the code-only window rebuilding stays disabled after a search as well.
    if (enabled && CodeMode)
        btnRebuild->setEnabled(false);
}

void TfrmFastFind::setFilterView(bool on) {
    xbase::WorkArea* area = fastFindArea(table_);
    if (!area)
        return;
    // The rule asks IsHit about the area's current record at the time of each test, so it follows
    // later changes of hits_ without being set again.
    if (on)
        area->setVisibility([this, area] { return IsHit(area->recNo()); });
    else
        area->setVisibility(nullptr);
    grdFinder->SetOptions(on ? grdFinder->Options() | goHorzLine
                             : grdFinder->Options() & ~unsigned(goHorzLine));
}

void TfrmFastFind::clearFilterKeepingRecord() {
    if (!table_ || !table_->active())
        return;
    // The record number is read before the rule is dropped and gone to afterwards, so the user
    // stays on the same row, now among all the others.
    const uint32_t rec = table_->recNo();
    setFilterView(false);
    if (rec != 0)
        table_->go(rec);
    refreshGrid();
}

void TfrmFastFind::codeToggled(bool on) {
    rbtnKind->setEnabled(!on && !CodeMode);
    if (on) {
        // The code search has to reach rows outside the last result, so the filter goes off first.
        // Unchecking the box by code does not run FilterClick, hence the explicit call.
        if (chkFilter->isChecked()) {
            chkFilter->setChecked(false);
            clearFilterKeepingRecord();
        }
        chkFilter->hide();
    } else {
        chkFilter->show();
    }
}

void TfrmFastFind::searchTextChanged(const QString&) {
    if (chkCode->isChecked())
        CodeSearch();
    else
        LastCodePrefix.clear();
}

void TfrmFastFind::CodeSearch() {
    // setEditText below emits editTextChanged, which leads back here through searchTextChanged;
    // the flag stops that inner call.
    if (codeSearching_ || !openTable())
        return;
    codeSearching_ = true;
    QString text = SearchCB->currentText();
    if (text.size() > kFastFindCodeLength) {
        text.truncate(kFastFindCodeLength);
        SearchCB->setEditText(text);
    }
    // An edit that is no longer an extension of the last prefix (a deleted digit) starts over.
    if (!text.startsWith(LastCodePrefix))
        LastCodePrefix.clear();
    if (text.trimmed().isEmpty()) {
        LastCodePrefix.clear();
        codeSearching_ = false;
        return;
    }
    // The order and the record are saved because the seek needs the KOD index while the window
    // shows the table in another order.
    const int order = table_->activeOrder();
    const uint32_t rec = table_->recNo();
    table_->setIndexName(u"KOD"_s);
    bool found = false;
    if (text.trimmed() == LastCodePrefix) {
        found = table_->seek(LastCodePrefix);
    } else {
        // Tries the longest text first and shortens it down to the prefix already accepted. With
        // "84" accepted and "8471" typed, it seeks "8471" and then "847"; the first one found
        // becomes the accepted prefix. Without a hit the text goes back to "84".
        for (QString prefix = text; prefix.size() > LastCodePrefix.size(); prefix.chop(1)) {
            if (prefix != LastCodePrefix && table_->seek(prefix)) {
                LastCodePrefix = prefix.trimmed();
                found = true;
                break;
            }
        }
    }
    if (!found) {
        QApplication::beep();
        SearchCB->setEditText(LastCodePrefix);
        SearchCB->lineEdit()->setCursorPosition(int(LastCodePrefix.size()));
        if (rec != 0)
            table_->go(rec);
    }
    // The record is read while the KOD index is still active and gone to again once the former
    // order is back.
    const uint32_t at = table_->recNo();
    table_->setActiveOrder(order);
    if (at != 0)
        table_->go(at);
    refreshGrid();
    codeSearching_ = false;
}

void TfrmFastFind::FindClick() {
    if (state_ != fsIdle || !openTable())
        return;
    if (chkCode->isChecked()) {
        CodeSearch();
        if (!CodeMode) {
            // Opened on the caller's code, the window is then ready for words.
            chkCode->setChecked(false);
            SearchCB->setEditText(QString());
        }
    } else {
        // An empty text is not asked about: Search then only prepares the index and clears the
        // last result.
        const QString text = SearchCB->currentText().trimmed();
        if (!text.isEmpty() && text.size() < kFastFindShortText &&
            ShowMessageForm(u"Поиск короткой строки"_s, mtConfirmation, StrHolder, mbmYesNo) !=
                ButtonKindResult(bkYes))
            return;
        int matches = 0;
        {
            vcl::BusyCursor busy;
            gauCreate->SetProgress(0);
            gauCreate->show();
            if (!text.isEmpty()) {
                // A text searched before is removed from the list and put in again at the top, so
                // the history holds it once, the latest first.
                const int at = SearchCB->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
                if (at >= 0)
                    SearchCB->removeItem(at);
                SearchCB->insertItem(0, text);
                SearchCB->setCurrentIndex(0);
            }
            matches = Search(text);
            gauCreate->hide();
        }
        pnlFound->setText(u"Cовпадений : "_s + QString::number(matches));
    }
    grdFinder->setFocus();
}

bool TfrmFastFind::wordMatches(const QString& name, const QString& key) const {
    // Both strings must already be in upper case, as Search passes them, because the comparison
    // distinguishes case. For whole words the key needs a delimiter or the end of the name on each
    // side: "ЧАЙ" matches "ЧАЙ ЗЕЛЕНЫЙ", where a space follows, but not "ЧАЙНИК", where "Н" does.
    if (KindIndex() == 0)
        return TFts::Verify(name, key) == 1;
    const qsizetype at = name.indexOf(key);
    if (at < 0)
        return false;
    const qsizetype end = at + key.size();
    return (at == 0 || isFastFindDelimiter(name.at(at - 1))) &&
           (end >= name.size() || isFastFindDelimiter(name.at(end)));
}

// The hit's row and the rows around it of the same group (INDEX1) join the result.
void TfrmFastFind::markGroup(uint32_t rec) {
    const uint32_t count = table_->recordCount();
    // Grows the flags when the table has gained records since they were laid out, so that mark
    // stays within them.
    if (hits_.size() < count)
        hits_.resize(count, false);
    table_->go(rec);
    const QString group = fastFindText(table_, u"INDEX1"_s);
    const auto mark = [this](uint32_t r) {
        hits_[r - 1] = true;
        grdFinder->SetMark(r, true);
    };
    mark(rec);
    // Without the group field every row is an entry of its own.
    if (!table_->findField(u"INDEX1"_s)) {
        table_->go(rec);
        return;
    }
    // Rows of one group are expected side by side, so each direction stops at the first different
    // INDEX1. With the values 7, 7, 8, 8, 8, 9 and a hit on row 4, rows 3 to 5 are marked. From
    // row 1 the loop starts at 0 and does not run, so the unsigned counter never wraps.
    for (uint32_t r = rec - 1; r >= 1; --r) {
        table_->go(r);
        if (fastFindText(table_, u"INDEX1"_s) != group)
            break;
        mark(r);
    }
    for (uint32_t r = rec + 1; r <= count; ++r) {
        table_->go(r);
        if (fastFindText(table_, u"INDEX1"_s) != group)
            break;
        mark(r);
    }
    // The walk has moved the table, so it is put back on the hit.
    table_->go(rec);
}

// Returns the number of names that matched, not of rows shown: one match can bring in its whole
// group, and two matches in one group count twice. An empty text goes through the same steps
// without a search, which opens the index, builds it when missing and clears the earlier result.
int TfrmFastFind::Search(const QString& text) {
    if (state_ != fsIdle || !openTable())
        return 0;
    const int order = table_->activeOrder();
    const uint32_t before = table_->recNo();
    // Updates are held back because the table moves to one record after another below; the
    // matching calls at the end release them.
    grdFinder->LockUpdate(true);
    table_->disableControls();
    state_ = fsSearching;
    setBusyButtons(false);
    int matches = 0;
    // An exception is reported and falls through to the code below, which has to restore the
    // state, buttons, order and updates on every outcome.
    try {
        // With the old filter still on, the table would show just the rows of the previous result.
        setFilterView(false);
        table_->setActiveOrder(0);
        hits_.assign(table_->recordCount(), false);
        grdFinder->UnmarkAll();
        const QString indexFile = IndexPath();
        bool ready = true;
        // BuildIndex leaves the index file closed, so it is opened next in the same way as one
        // that was there before.
        if (!QFileInfo(RealPath(indexFile)).isFile() && BuildIndex() != 0) {
            fastFindMessage(kFastFindCaption, mtError, u"Ошибка создания индекса"_s);
            ready = false;
        }
        if (ready && FtsFinder.Open(RealPath(indexFile)) != 0) {
            fastFindMessage(kFastFindCaption, mtError, u"Невозможно открыть индекс"_s);
            ready = false;
        }
        if (ready) {
            table_->first();
            // Names are put into the index in upper case, so the key has to be too.
            const QString key = text.toUpper();
            const int found = key.isEmpty() ? 0 : FtsFinder.SetSearchKey(key);
            if (key.isEmpty()) {
                // An empty text only opens (and builds) the index and clears the last result.
            } else if (found == TFts::kKeyNotFound) {
                fastFindMessage(u"Ошибка!"_s, mtWarning, u"Не найдено ключа %1 в %2"_s.arg(key, indexFile));
            } else if (found <= 0) {
                fastFindMessage(QString(), mtWarning, u"Setup: Запись не найдена!"_s);
            } else {
                const uint32_t total = std::max<uint32_t>(table_->recordCount(), 1);
                // The index only proposes records; each name is read and tested by wordMatches
                // before it counts.
                for (int rec = FtsFinder.NextHit(); rec > 0; rec = FtsFinder.NextHit()) {
                    // reject sets this state while events are handled inside the loop. The search
                    // then ends at the next hit and keeps the matches found so far.
                    if (state_ == fsStopping) {
                        state_ = fsSearching;
                        break;
                    }
                    // An index built earlier can name records that the table no longer has.
                    if (uint32_t(rec) > table_->recordCount())
                        continue;
                    table_->go(uint32_t(rec));
                    ProcessPendingEvents();
                    // The product is taken in 64 bits because a large record number times 100
                    // would overflow 32. Record 5000 of 20000 gives 25.
                    gauCreate->SetProgress(int(uint64_t(rec) * 100 / total));
                    // Event handling may have moved the table, so it goes to the hit again before
                    // the name is read.
                    table_->go(uint32_t(rec));
                    const QString name = fastFindText(table_, u"NAME"_s).toUpper();
                    if (wordMatches(name, key)) {
                        markGroup(uint32_t(rec));
                        ++matches;
                    }
                }
                table_->first();
                if (matches == 0)
                    fastFindMessage(QString(), mtInformation, u"Вхождение не найдено"_s);
            }
        }
    } catch (const std::exception& e) {
        fastFindMessage(kFastFindCaption, mtError, QString::fromUtf8(e.what()));
    }
    // The filter turns on by itself when something was found and off when nothing was.
    chkFilter->setChecked(matches > 0);
    state_ = fsIdle;
    setBusyButtons(true);
    FtsFinder.Close();
    if (table_->active()) {
        // The order comes back before the position is set. A filtered view starts at its first
        // row; otherwise the table returns to the row it had before the search.
        table_->setActiveOrder(order);
        setFilterView(chkFilter->isChecked());
        if (chkFilter->isChecked())
            table_->first();
        else if (before != 0)
            table_->go(before);
    }
    table_->enableControls();
    grdFinder->LockUpdate(false);
    refreshGrid();
    return matches;
}

// Answers 0 when the index is written and -1 on failure. Called from Search or from RebuildClick,
// it puts back the state it found.
int TfrmFastFind::BuildIndex() {
    if (!openTable())
        return -1;
    const QString indexFile = RealPath(IndexPath());
    try {
        FtsFinder.Create(indexFile);
    } catch (const EFtsError&) {
        fastFindMessage(u"Ошибка!"_s, mtError, u"Ошибка при создании индекса"_s);
        return -1;
    }
    gauCreate->SetProgress(0);
    setWindowTitle(u"Создание файла поиска"_s);
    const int previous = state_;
    // In this state reject and done do nothing, so the window cannot close while events are
    // handled during the building.
    state_ = fsBuilding;
    int result = 0;
    const uint32_t count = table_->recordCount();
    const uint32_t total = std::max<uint32_t>(count, 1);
    // By record number, deleted records too: each entry's number is the record it stands for.
    for (uint32_t rec = 1; rec <= count; ++rec) {
        table_->go(rec);
        // A record with an empty name is added as well: skipping one would shift the numbers of
        // all later entries away from their records.
        const int entry = FtsFinder.Add(fastFindText(table_, u"NAME"_s).trimmed().toUpper());
        if (entry < 0) {
            result = -1;
            break;
        }
        gauCreate->SetProgress(int(uint64_t(entry) * 100 / total));
        // Lets the window respond once in 256 records: at 256, 512 and so on.
        if ((rec & 0xFF) == 0)
            ProcessPendingEvents();
    }
    if (result == 0) {
        try {
            // Closing can fail as well, so the result is settled only after it. A build that broke
            // off is abandoned instead of closed.
            FtsFinder.Close();
        } catch (const EFtsError&) {
            result = -1;
        }
    } else {
        FtsFinder.Abandon();
    }
    if (result != 0)
        fastFindMessage(u"Ошибка!"_s, mtError, u"Ошибка при создании индекса"_s);
    table_->first();
    state_ = previous;
    gauCreate->hide();
    setWindowTitle(kFastFindCaption);
    return result;
}

void TfrmFastFind::RebuildClick() {
    if (state_ != fsIdle || !openTable())
        return;
    // The empty search clears the marks, the hits and the filter, so the rebuilding starts with
    // all rows in view.
    Search(QString());
    grdFinder->LockUpdate(true);
    table_->disableControls();
    gauCreate->show();
    const int result = BuildIndex();
    gauCreate->hide();
    table_->enableControls();
    grdFinder->LockUpdate(false);
    refreshGrid();
    if (result == -1)
        fastFindMessage(kFastFindCaption, mtError, u"Ошибка создания индекса"_s);
}

void TfrmFastFind::FilterClick() {
    if (chkFilter->isChecked()) {
        FindClick();
        // FindClick can return without searching, for example when the user declines a short text.
        // The view is therefore set from the box as it stands now, over the flags of the last
        // search.
        setFilterView(chkFilter->isChecked());
        state_ = fsIdle;
    } else {
        clearFilterKeepingRecord();
    }
    grdFinder->setFocus();
}

bool TfrmFastFind::readyForChoice() const {
    return table_ && table_->active() && !table_->isEmpty() && !table_->eof();
}

void TfrmFastFind::takeCurrentRow() {
    ChosenCode = fastFindText(table_, u"KOD"_s).trimmed().left(kFastFindCodeLength);
    ChosenAddCode = fastFindText(table_, u"KOD_ADD"_s).trimmed().left(3);
    ChosenName = fastFindText(table_, u"NAME"_s).trimmed();
}

void TfrmFastFind::GoToClick() {
    if (state_ != fsIdle || !readyForChoice())
        return;
    takeCurrentRow();
    // With the filter on, the first choice only opens the full list at the same row, so that its
    // neighbours can be seen; a second one accepts it.
    if (chkFilter->isChecked()) {
        chkFilter->setChecked(false);
        clearFilterKeepingRecord();
        return;
    }
    // A heading row with a shorter code, say of four digits, cannot be chosen; the window stays
    // open with a message.
    if (ChosenCode.size() == kFastFindCodeLength) {
        choosing_ = true;
        accept();
        choosing_ = false;
    } else {
        fastFindMessage(QString(), mtInformation, u"Должен быть выбран полный код товара"_s);
    }
}

void TfrmFastFind::CloseClick() {
    // QDialog answers the close event with reject, so closing here also stops a running search
    // first.
    close();
}

void TfrmFastFind::reject() {
    // During a search the first request to close only stops it. While the index is being built, or
    // a stop is already pending, the request is ignored.
    if (state_ == fsSearching) {
        state_ = fsStopping;
        return;
    }
    if (state_ != fsIdle)
        return;
    QDialog::reject();
}

// accept and QDialog::reject both end here. The current row has to be read before releaseTable,
// which closes the table.
void TfrmFastFind::done(int result) {
    if (state_ != fsIdle)
        return;
    if (CodeMode && !choosing_ && result != Accepted && readyForChoice()) {
        // Closing the code-only window chooses the row it stands on.
        takeCurrentRow();
        if (ChosenCode.size() == kFastFindCodeLength)
            result = Accepted;
        else
            fastFindMessage(QString(), mtInformation, u"Должен быть выбран полный код товара"_s);
    }
    releaseTable();
    QDialog::done(result);
}

void TfrmFastFind::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ApplyAppFont(this);
    // With the code box checked, a changed text already runs CodeSearch through searchTextChanged.
    SearchCB->setEditText(InitialText);
    state_ = fsIdle;
    // The opening search runs even for an empty text, so a missing index is built now. Its count
    // of matches is then cleared from the panel.
    FindClick();
    pnlFound->clear();
    SearchCB->setFocus();
}

void TfrmFastFind::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmFastFind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == SearchCB || watched == SearchCB->lineEdit()) {
        // Enter chooses the row in code mode, where the table has already followed the typing, and
        // starts the search in word mode. Shift+Enter goes on to the default handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            SearchCB->hidePopup();
            if (chkCode->isChecked())
                GoToClick();
            else
                FindClick();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched != grdFinder)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            GoToClick();
            return true;
        case Qt::Key_Escape:
            CloseClick();
            return true;
        case Qt::Key_Backspace: {
            QString text = SearchCB->currentText();
            // Shortening "8471" to "847" makes CodeSearch drop the longer prefix and seek "847"
            // anew. When the last character goes, the code search is left.
            text.chop(1);
            if (text.isEmpty()) {
                chkCode->setChecked(false);
                SearchCB->setEditText(QString());
            } else {
                SearchCB->setEditText(text);
                if (!chkCode->isChecked())
                    CodeSearch();
            }
            return true;
        }
        default:
            break;
    }
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return QDialog::eventFilter(watched, event);
    const QChar c = typed.at(0);
    if (c >= u'0' && c <= u'9') {
        // Checked before the digit is added, so that the change of text runs the code search.
        if (!chkCode->isChecked())
            chkCode->setChecked(true);
        SearchCB->setEditText(SearchCB->currentText() + c);
        return true;
    }
    // Any other character leaves the code search.
    SearchCB->setEditText(QString());
    chkCode->setChecked(false);
    return true;
}
