/*
 * Drives a dialog over an archive browser's table in two modes: search moves to one matching
 * record, filter leaves the matching records in view. ShowForTables takes the tables, notes the
 * browser's query, scope and order, and brings the full-text indexes up to date before showing. A
 * text run takes candidate record numbers from the index, checks each against the record itself
 * and adds the words found on the document's goods sheets; a search by field seeks a typed key on
 * one of the table's tags. busy_ holds off a second run during a build or text run, and stopAsked_
 * ends the long loops.
 */
#include "archive/Arfilter.h"

#include "archive/ArchView.h"
#include "core/data/Souz.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Cursors.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxRecordSets.h"
#include "platform/xbase/expr/Literal.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/FormStorage.h"
#include "ui/shell/FtsRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each word of a query takes one bit of a mask, so this bounds the bits in use. A longer query
// gets a full mask of 0 in RunTextSearch, which no record is allowed to match, so it finds
// nothing.
constexpr int kMaxWords = 8;
const QString kDateMask = u"!90/90/0099;1;_"_s;

// The searchable fields: tag, title; the key of a typed value is built in code, never evaluated.
struct FieldLine {
    const char* tag;
    const char* title;
};
// prepare() offers a line only when the main table has a tag of that name; KODARC is offered even
// without one. The tag is kept as the item's data, so the titles can change without touching the
// search.
constexpr FieldLine kFields[] = {
    {"NOM_P", "архивному номеру"},  {"IND_ORG", "росс. организации"}, {"IND_OKP", "ОКПО организации"},
    {"IND_INN", "ИНН организации"}, {"IND_DAT", "дате документа"},    {"FVNBLANK", "номеру бланка"},
    {"IND_DKD", "номеру ДКД"},      {"IND_TIR", "номеру МДП"},        {"KODARC", "номеру связаного ГТД"},
    {"APASNO", "номеру паспорта"},
};

struct Captions {
    const char* first;
    const char* second;
    const char* extended;
    const char* caption;
    const char* again;
};
// Entry 0 belongs to search mode and entry 1 to filter mode, as setCaptions() picks them. The same
// two buttons do different work in each mode, so the texts must stay in step with
// btnUpdateFilterClick() and btnFResetClick().
constexpr Captions kCaptions[2] = {
    {"Искать с&начала", "Искать &дальше", "&Расширенный поиск", "Поиск", "&Искать по значению поля"},
    {"Применить &фильтр", "&Сброс фильтра", "&Расширенный фильтр (доб.листы - товары)", "Фильтр",
     "&Искать в найденном (наложение фильтра)"},
};

void errorBox(const QString& title, const QString& text) {
    rtl::ask(rtl::DlgKind::Error, title, text, rtl::mbOK);
}

void information(const QString& text) {
    rtl::ask(rtl::DlgKind::Information, QString(), text, rtl::mbOK);
}

// The table's area selected for the engine's record sets; the area before comes back.
class AreaSelected {
  public:
    // The engine's filter and query-bit calls take no table and work on the selected area, so one
    // of these must be alive around each group of them. Copying is barred because a copy would put
    // the earlier area back a second time.
    explicit AreaSelected(TSouz& table) : before_(sx_Select(table.workArea())) {}
    ~AreaSelected() { sx_Select(before_); }
    AreaSelected(const AreaSelected&) = delete;
    AreaSelected& operator=(const AreaSelected&) = delete;

  private:
    int before_;
};

// Index building and the later check of hits both read a record through here, so the two see the
// same text under the same NeedTranslate setting.
QString recordText(TSouz& table) {
    return FtsRecordText(table.workArea(), table.NeedTranslate);
}

// Repeated blanks give no empty words: "  ab  cd " becomes "AB", "CD". Blank input gives an empty
// list, on which RunTextSearch returns at once.
QStringList wordsOf(const QString& text) {
    return text.toUpper().split(u' ', Qt::SkipEmptyParts);
}

// The key of a typed value on the field's order; none when the value cannot be such a key.
std::optional<QString> fieldKey(const QString& tag, const QString& typed) {
    QString value = typed;
    while (value.endsWith(u' '))
        value.chop(1);
    // Numbers are matched as six characters with leading zeros: "42" gives "000042". An empty
    // value, a character that is no digit or more than six digits gives no key, which the caller
    // reports as not found.
    if (tag == u"NOM_P"_s) {
        const QString digits = value.trimmed();
        bool ok = !digits.isEmpty();
        for (QChar c : digits)
            ok = ok && c.isDigit();
        if (!ok || digits.size() > 6)
            return std::nullopt;
        return digits.rightJustified(6, u'0');
    }
    // The date mask types slashes, so they become dots before parsing, and the key is year first:
    // "05/05/2024" gives "20240505". An unfinished or impossible date gives no key.
    if (tag == u"IND_DAT"_s) {
        rtl::DateTime day = 0;
        if (!rtl::tryStrToDate(value.trimmed().replace(u'/', u'.'), day))
            return std::nullopt;
        return rtl::formatDateTime(u"yyyymmdd"_s, day);
    }
    if (tag == u"FVNBLANK"_s) {
        int i = 0;
        while (i < value.size() && value[i] == u' ')
            ++i;
        return value.mid(i);
    }
    // Only the last six characters count, padded to full width: "1234567" gives "234567" and "42"
    // gives "000042".
    if (tag == u"KODARC"_s)
        return value.right(6).rightJustified(6, u'0');
    return value;
}

}  // namespace

TfrmAFilter::TfrmAFilter(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"frmAFilter"_s);
    setWindowTitle(u"Фильтр документов"_s);
    setModal(false);
    auto* layout = new QGridLayout(this);
    lblValue = new QLabel(u"Искомое значение"_s, this);
    edFilterValue = new QComboBox(this);
    edFilterValue->setObjectName(u"edFilterValue"_s);
    edFilterValue->setEditable(true);
    edFilterValue->setInsertPolicy(QComboBox::NoInsert);
    lblField = new QLabel(u"Выбор поля"_s, this);
    cbFieldName = new QComboBox(this);
    cbFieldName->setObjectName(u"cbFieldName"_s);
    meValue = new QLineEdit(this);
    meValue->setObjectName(u"meValue"_s);
    chAgain = new QCheckBox(this);
    chAgain->setObjectName(u"chAgain"_s);
    AddCheck = new QCheckBox(this);
    AddCheck->setObjectName(u"AddCheck"_s);
    AddCheck->setChecked(true);
    gauCreate = new TWin95Gauge(this);
    gauCreate->setObjectName(u"gauCreate"_s);
    gauCreate->SetBoxes(21);
    gauCreate->hide();
    // Auto-default is off so that the dialog does not choose a button for Enter by itself;
    // keyPressEvent() decides which one Enter presses in the current mode.
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnUpdateFilter = button("btnUpdateFilter");
    btnFReset = button("btnFReset");
    btnHelpMe = button("btnHelpMe");
    btnHelpMe->setText(u"&Помощь"_s);
    btnClose = button("btnClose");
    btnClose->setText(u"&Выход"_s);
    btnStop = button("btnStop");
    btnStop->setText(u"&Прервать"_s);
    btnStop->hide();
    layout->addWidget(lblValue, 0, 0);
    layout->addWidget(edFilterValue, 1, 0, 1, 2);
    layout->addWidget(lblField, 2, 0);
    layout->addWidget(cbFieldName, 3, 0);
    layout->addWidget(meValue, 3, 1);
    layout->addWidget(chAgain, 4, 0, 1, 2);
    layout->addWidget(AddCheck, 5, 0, 1, 2);
    layout->addWidget(gauCreate, 6, 0, 1, 2);
    layout->addWidget(btnStop, 6, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnUpdateFilter, btnFReset, btnHelpMe, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2, 7, 1);

    connect(btnUpdateFilter, &QPushButton::clicked, this, [this] { btnUpdateFilterClick(); });
    connect(btnFReset, &QPushButton::clicked, this, [this] { btnFResetClick(); });
    connect(btnHelpMe, &QPushButton::clicked, this,
            [this] { ApplicationHelpContext(SearchMode() ? 121 : 119); });
    connect(btnClose, &QPushButton::clicked, this, [this] { closeDialog(); });
    connect(btnStop, &QPushButton::clicked, this, [this] { stopAsked_ = true; });
    // clicked comes only from the user, not from setChecked(). Code that changes this box and
    // needs the rest of the form to follow must call chAgainClick() itself, as prepare() does.
    connect(chAgain, &QCheckBox::clicked, this, [this] {
        if (SearchMode())
            chAgainClick();
        else
            focusValue();
    });
    connect(AddCheck, &QCheckBox::clicked, this, [this] {
        if (!SearchMode())
            edFilterValue->setFocus();
    });
    connect(cbFieldName, &QComboBox::currentIndexChanged, this, [this] { cbFieldNameChange(); });
    // A record set built by RunSearch holds for one typed value. Any change of either text, from
    // code as well as from the keyboard, drops it, so the next search builds a new one and starts
    // from the first hit.
    connect(meValue, &QLineEdit::textChanged, this, [this] { dropRecordFilter(); });
    connect(edFilterValue, &QComboBox::editTextChanged, this, [this] { dropRecordFilter(); });
}

TfrmAFilter::~TfrmAFilter() {
    dropRecordFilter();
}

QString TfrmAFilter::IndexPath(TSouz& table) {
    return FtsIndexPath(table.GetNormalName());
}

// The window's placement is kept apart for each mode, so moving the search dialog does not move
// the filter dialog.
QString TfrmAFilter::storageSection() const {
    return SearchMode() ? u"TfrmAFilter"_s : u"TfrmAFilter_1"_s;
}

QString TfrmAFilter::fieldTag() const {
    return cbFieldName->currentIndex() < 0 ? QString() : cbFieldName->currentData().toString();
}

// The set is destroyed in the main table's own area, so this has to run while main_ still points
// to the table that the set was built on. Without a set it only resets the position, and repeated
// calls do no harm.
void TfrmAFilter::dropRecordFilter() {
    if (recordFilter_ > 0 && main_ && main_->active()) {
        const AreaSelected selected(*main_);
        sx_RYOFilterDestroy(recordFilter_);
    }
    recordFilter_ = -1;
    lastFound_ = 0;
}

void TfrmAFilter::SetTable(TSouz* table) {
    // The same table again keeps the view saved at first. A filter may be on the table by now, and
    // reading it here would make it pass for the browser's own query.
    if (table == main_)
        return;
    // Comes before main_ changes, since the old record set can only be released through the old
    // table.
    dropRecordFilter();
    main_ = table;
    if (!main_ || !main_->active()) {
        main_ = nullptr;
        goods_ = nullptr;
        savedQuery_.clear();
        savedTop_.clear();
        savedBottom_.clear();
        return;
    }
    savedQuery_ = main_->filter();
    savedTop_ = main_->scopeTop();
    savedBottom_ = main_->scopeBottom();
}

void TfrmAFilter::ShowForTables(const std::array<TSouz*, 7>& tables, const QString& keyField, bool hasGoods) {
    keyField_ = keyField;
    hasGoods_ = hasGoods;
    SetTable(tables[0]);
    // Set after SetTable(), which clears goods_ when the main table is missing or closed. A goods
    // table that is not open counts as none, and runs then look at the main records alone.
    goods_ = hasGoods && tables[1] && tables[1]->active() ? tables[1] : nullptr;
    if (!main_)
        return;
    savedOrder_ = main_->activeOrder();
    QApplication::processEvents();
    prepare();
    show();
    raise();
}

bool TfrmAFilter::rebuildIndexes() {
    // The goods index is tried only when the main one was built, so a stop by the user during the
    // first does not start the second.
    bool ok = BuildSearchIndex(*main_, ftsFilter);
    if (ok && goods_)
        ok = BuildSearchIndex(*goods_, ftsTov);
    meValue->setFocus();
    return ok;
}

void TfrmAFilter::prepare() {
    if (!QFileInfo::exists(IndexPath(*main_)) || (goods_ && !QFileInfo::exists(IndexPath(*goods_))))
        rebuildIndexes();
    // An index out of step with its table (documents saved since it was built) is built again.
    bool opened = true;
    for (auto [table, fts] : {std::pair{main_, &ftsFilter}, std::pair{goods_, &ftsTov}}) {
        if (!table || !opened)
            continue;
        if (fts->Open(IndexPath(*table)) < 0) {
            opened = false;
            continue;
        }
        // The build adds one entry for each record, deleted ones included, so the two counts agree
        // right after it. A table of 1200 records with an index of 1197 entries is indexed anew.
        const bool stale = uint32_t(fts->NumRecs()) != table->recordCount();
        fts->Close();
        if (stale)
            BuildSearchIndex(*table, *fts);
    }
    if (opened) {
        if (SearchMode()) {
            // Signals are held because filling the list would run cbFieldNameChange() on the way.
            // Qt selects the first item added to an empty list, hence the later reset to -1;
            // chAgainClick() can then select item 0 as a real change, which sets up the mask.
            const QSignalBlocker hold(cbFieldName);
            cbFieldName->clear();
            for (const FieldLine& line : kFields) {
                const QString tag = QString::fromLatin1(line.tag);
                if (tag == u"KODARC"_s || main_->tagOrder(tag) > 0)
                    cbFieldName->addItem(QString::fromUtf8(line.title), tag);
            }
            cbFieldName->setCurrentIndex(-1);
            SetHelpContext(121);
        } else {
            btnFResetClick();
            SetHelpContext(119);
        }
    }
    setCaptions();
    AddCheck->setVisible(!SearchMode());
    for (QWidget* w : std::initializer_list<QWidget*>{cbFieldName, lblField, meValue})
        w->setVisible(SearchMode());
    // The mask goes before the text, and both texts are emptied before chAgainClick() runs below,
    // so it finds no old value to carry from one edit to the other.
    meValue->setInputMask(QString());
    meValue->setProperty("EditMask", QString());
    meValue->clear();
    edFilterValue->setEditText(QString());
    if (SearchMode()) {
        chAgain->setChecked(false);
        chAgainClick();
    } else {
        AddCheck->setChecked(true);
    }
}

void TfrmAFilter::setCaptions() {
    const Captions& c = kCaptions[SearchMode() ? 0 : 1];
    btnUpdateFilter->setText(QString::fromUtf8(c.first));
    btnFReset->setText(QString::fromUtf8(c.second));
    AddCheck->setText(QString::fromUtf8(c.extended));
    setWindowTitle(QString::fromUtf8(c.caption));
    chAgain->setText(QString::fromUtf8(c.again));
}

// Writes the table's index file anew and closes it, so a caller has to open it before searching.
// True means a complete file. stopAsked_ stays set after a stop, which lets RunTextSearch tell a
// stop from an error.
bool TfrmAFilter::BuildSearchIndex(TSouz& table, TFts& fts) {
    fts.Close();
    try {
        fts.Create(IndexPath(table));
    } catch (const EFtsError&) {
        errorBox(u"Ошибка!"_s, u"Ошибка при создании файла индекса"_s);
        return false;
    }
    const uint32_t count = table.recordCount();
    // An empty table still gets its index file, with no entries. Otherwise the test for a missing
    // file would ask for a build at each opening.
    if (count == 0) {
        try {
            fts.Close();
        } catch (const EFtsError&) {
            errorBox(u"Ошибка!"_s, u"Ошибка при создании файла индекса"_s);
            return false;
        }
        return true;
    }
    table.disableControls();
    busy_ = 1;
    // A large archive takes a while: the dialog is on screen with its gauge and stop button.
    if (!isVisible())
        show();
    gauCreate->SetProgress(0);
    gauCreate->show();
    beginWalk();
    setWindowTitle(u"Создание файла поиска"_s);
    const uint32_t rec = table.recNo();
    const int order = table.activeOrder();
    const QString query = table.filter();
    const QString top = table.scopeTop(), bottom = table.scopeBottom();
    bool ok = true;
    {
        const vcl::BusyCursor wait;
        // Deleted records have their entries too: an entry's number is its record's.
        const DeletedVisible all;
        try {
            // No order, filter or scope may be active here: the walk must meet records 1 to count
            // in their physical order for entry numbers to equal record numbers.
            table.setActiveOrder(0);
            table.setFilter(QString());
            table.clearScope();
            for (uint32_t r = 1; r <= count && ok; ++r) {
                table.go(r);
                const int n = fts.Add(FtsRecordWords(recordText(table)), INT_MAX);
                // The product is taken in 64 bits because a record number times 100 can pass the
                // 32-bit range. Record 300 of 1200 shows 25.
                gauCreate->SetProgress(int(qint64(r) * 100 / count));
                if (n < 0) {
                    errorBox(u"Ошибка!"_s, u"Ошибка при создании индекса"_s);
                    ok = false;
                } else if (stopAsked()) {
                    ok = false;
                }
            }
        } catch (...) {
            // Whatever was thrown ends the build, not the method: the view, the cursor, the gauge
            // and the controls are still put back below.
            ok = false;
        }
        // The browser's view is as it was: its order, its query and its scope.
        table.setActiveOrder(order);
        table.setFilter(query);
        table.setScope(top, bottom);
        if (rec != 0)
            table.go(rec);
    }
    if (ok) {
        try {
            fts.Close();
        } catch (const EFtsError&) {
            errorBox(u"Ошибка!"_s, u"Ошибка при создании файла индекса"_s);
            ok = false;
        }
    } else {
        // A stopped or failed build leaves no index: the next run builds it whole.
        fts.Abandon();
    }
    endWalk();
    gauCreate->SetProgress(0);
    gauCreate->hide();
    setWindowTitle(u"Фильтр"_s);
    table.enableControls();
    // Back to 0 even when a text run asked for the build, which is why RunTextSearch sets its own
    // busy_ value only after both indexes are open.
    busy_ = 0;
    return ok;
}

// A missing file is built first. A file that is there but does not open is built once more and
// tried again, and only a second failure is reported to the caller.
bool TfrmAFilter::openSearchIndex(TSouz& table, TFts& fts) {
    const QString path = IndexPath(table);
    if (!QFileInfo::exists(path) && !BuildSearchIndex(table, fts))
        return false;
    if (fts.Open(path) >= 0)
        return true;
    return BuildSearchIndex(table, fts) && fts.Open(path) >= 0;
}

void TfrmAFilter::RunTextSearch(const QString& text) {
    stopAsked_ = false;
    const QStringList words = wordsOf(text);
    if (words.isEmpty() || busy_ != 0 || !main_ || !main_->active())
        return;
    TSouz& main = *main_;
    gauCreate->SetProgress(0);
    // An index build the user stopped is no error.
    if (!openSearchIndex(main, ftsFilter)) {
        if (!stopAsked_)
            errorBox(u"Фильтр"_s, u"Ошибка создания или открытия индекса"_s);
        return;
    }
    TSouz* goods = hasGoods_ ? goods_ : nullptr;
    if (goods && !openSearchIndex(*goods, ftsTov)) {
        if (!stopAsked_)
            errorBox(u"Фильтр"_s, u"Ошибка создания или открытия индекса"_s);
        ftsFilter.Close();
        return;
    }
    const bool filterMode = !SearchMode();
    // From here until the end of the run closeDialog() does nothing and Esc presses the stop
    // button, since the messages handled inside the loops could otherwise close the dialog in the
    // middle of the walk.
    busy_ = 2;
    for (QPushButton* b : {btnUpdateFilter, btnFReset, btnHelpMe, btnClose})
        b->setEnabled(false);
    // With no filter from an earlier run there is nothing to narrow, so the overlay tick is taken
    // off and the run covers the whole table.
    if (!filterActive_)
        chAgain->setChecked(false);
    const bool overlay = filterMode && chAgain->isChecked();
    main.disableControls();
    if (goods)
        goods->disableControls();
    gauCreate->show();
    beginWalk();
    if (filterMode)
        setWindowTitle(u"Фильтр ->"_s);
    const int wordCount = int(words.size());
    // One bit for each word: three words give (1 << 3) - 1 = 7. A document matches when its
    // collected bits equal this value.
    const unsigned full = wordCount <= kMaxWords ? (1u << wordCount) - 1 : 0;
    QHash<QString, unsigned> goodsMasks;
    uint32_t found = 0;
    uint32_t start = 1;
    {
        const vcl::BusyCursor wait;
        const DeletedVisible all;
        // Sheets of goods: which words each document has on them.
        if (AddCheck->isChecked() && goods && goods->recordCount() > 0) {
            if (filterMode)
                setWindowTitle(u"Фильтр -> просмотр добавочных листов "_s);
            const int order = goods->activeOrder();
            goods->setActiveOrder(0);
            goods->setFilter(QString());
            goodsCount_ = 0;
            for (int k = 0; k < wordCount && k < kMaxWords && !stopAsked_; ++k) {
                // A word that the index cannot look up, or does not hold, leaves its bit clear for
                // all goods sheets; the document can still have it in its main record.
                if (ftsTov.SetSearchKey(words[k]) <= 0)
                    continue;
                for (int n = ftsTov.NextHit(); n > 0 && !stopAsked(); n = ftsTov.NextHit()) {
                    goods->go(uint32_t(n));
                    const QString record = recordText(*goods);
                    gauCreate->SetProgress(int(qint64(n) * 100 / goods->recordCount()));
                    const QString key = goods->FieldAsTrimString(keyField_);
                    // The sheets of one document share a key, so their bits add up. If one sheet
                    // has word 0 and another word 1, the entry goes from 1 to 3. Documents with no
                    // confirmed word are not kept.
                    unsigned mask = goodsMasks.take(key);
                    if (TFts::Verify(record, words[k]) == 1)
                        mask |= 1u << k;
                    if (mask != 0)
                        goodsMasks.insert(key, mask);
                }
            }
            goodsCount_ = int(goodsMasks.size());
            goods->setActiveOrder(order);
            if (filterMode)
                setWindowTitle(u"Фильтр -> просмотр основных листов "_s + QString::number(goodsCount_) +
                               u"/"_s + QString::number(goods->recordCount()));
        }
        // The main sheets: a candidate is every entry unless one word without the goods or the overlay
        // names them.
        gauCreate->SetProgress(0);
        // Read before the walk moves the table. A repeated search accepts only records past this
        // one, and a stopped or fruitless run returns to it.
        start = filterActive_ ? main.recNo() : 1;
        main.setActiveOrder(0);
        // An overlay keeps the present filter, because candidates() reads its bits to learn which
        // records are still in.
        if (!overlay)
            main.setFilter(QString());
        const uint32_t count = main.recordCount();
        {
            const AreaSelected selected(main);
            // After a stop among the goods sheets the list is left empty, so the loop is passed
            // over and control goes straight to the stopped branch below.
            const std::vector<uint32_t> recs =
                stopAsked_ ? std::vector<uint32_t>{} : candidates(words[0], overlay, goodsMasks);
            for (const uint32_t rec : recs) {
                main.go(rec);
                const QString record = recordText(main);
                unsigned mask = 0;
                for (int k = 0; k < wordCount && k < kMaxWords; ++k)
                    if (TFts::Verify(record, words[k]) == 1)
                        mask |= 1u << k;
                // The words may be spread over the document. For two words, the first in the main
                // record gives 1 and the second on a goods sheet gives 2, together 3, which is the
                // full mask.
                mask |= goodsMasks.value(main.FieldAsTrimString(keyField_));
                bool isFull = full != 0 && mask == full;
                // Only the documents of the browser's own view: the shown kind of a shared table.
                if (isFull && !overlay && !savedQuery_.trimmed().isEmpty())
                    isFull = main.evalLogical(savedQuery_);
                if (!filterMode) {
                    // Candidates come in rising record order, so the first one accepted is the
                    // nearest after the start, and the walk can end there.
                    if (isFull && (!filterActive_ || rec > start)) {
                        found = rec;
                        break;
                    }
                } else {
                    // Under an overlay a record stays only if its bit was set before and it
                    // matches now, so each further run can only shrink the filter. The first
                    // record kept becomes the current one afterwards.
                    const bool in = overlay ? sx_GetQueryBit(rec) && isFull : isFull;
                    sx_SetQueryBit(rec, in);
                    if (in && found == 0)
                        found = rec;
                }
                gauCreate->SetProgress(int(qint64(rec) * 100 / count));
                if (stopAsked())
                    break;
            }
        }
        // A search leaves the browser's view as it was.
        if (!filterMode && !overlay)
            main.setFilter(savedQuery_);
    }
    gauCreate->hide();
    main.enableControls();
    if (goods)
        goods->enableControls();
    for (QPushButton* b : {btnUpdateFilter, btnFReset, btnHelpMe, btnClose})
        b->setEnabled(true);
    // The walk ran in physical order; the browser's order returns before the table is placed on
    // the found or the start record.
    main.setActiveOrder(savedOrder_);
    ftsFilter.Close();
    ftsTov.Close();
    filterActive_ = true;
    endWalk();
    if (stopAsked_) {
        // A stopped run leaves no filter, and finds nothing: the browser's own view at the start record.
        status_ = u" Прервано!"_s;
        main.setFilter(savedQuery_);
        filterActive_ = false;
        main.go(start);
    } else if (found == 0) {
        status_ = u" Записей не найдено!"_s;
        information(u"Записей не найдено!"_s);
        // No filter is left: the browser's own view again.
        main.setFilter(savedQuery_);
        filterActive_ = false;
        main.go(start);
    } else {
        status_ = u" фильтр включен "_s + QString::number(main.visibleCount()) + u"/"_s +
                  QString::number(main.recordCount());
        main.go(found);
    }
    main.refresh();
    if (filterMode)
        setWindowTitle(u"Фильтр ->"_s + status_);
    busy_ = 0;
}

// Gives the record numbers worth checking, rising and without repeats. The caller must have the
// main area selected, the order at 0 and ftsFilter open. These are only candidates: the caller
// still verifies each word against the record. The order is 0 again on return.
std::vector<uint32_t> TfrmAFilter::candidates(const QString& firstWord, bool overlay,
                                              const QHash<QString, unsigned>& goodsMasks) {
    TSouz& main = *main_;
    const uint32_t count = main.recordCount();
    std::vector<uint32_t> recs;
    // The fallback when the table has no order on the key field: with four records it gives 1, 2,
    // 3, 4. The run is slower but misses no document whose words stand only on its goods sheets.
    const auto everyRecord = [&] {
        recs.resize(count);
        std::iota(recs.begin(), recs.end(), 1u);
        return recs;
    };
    // A document holds every word only when it holds the first: in its main record, which the index
    // names, or on its goods sheets. The overlay keeps no record that the filter before did not keep.
    if (overlay) {
        for (uint32_t r = 1; r <= count; ++r)
            if (sx_GetQueryBit(r))
                recs.push_back(r);
        return recs;
    }
    if (ftsFilter.SetSearchKey(firstWord) > 0)
        for (int n = ftsFilter.NextHit(); n > 0; n = ftsFilter.NextHit())
            recs.push_back(uint32_t(n));
    if (!goodsMasks.isEmpty()) {
        // The main records of the documents with goods found, through the order of their key.
        int keyOrder = 0;
        // An order fits only when its whole key expression is the key field, in any letter case.
        // An empty tag name marks the end of the table's orders.
        for (int order = 1; keyOrder == 0 && !main.tagName(order).isEmpty(); ++order) {
            main.setActiveOrder(order);
            if (main.indexKey().trimmed().compare(keyField_, Qt::CaseInsensitive) == 0)
                keyOrder = order;
        }
        if (keyOrder == 0) {
            main.setActiveOrder(0);
            return everyRecord();
        }
        main.setActiveOrder(keyOrder);
        // The records of one key follow each other in the key's order.
        for (auto it = goodsMasks.begin(); it != goodsMasks.end(); ++it)
            for (bool in = main.seek(it.key());
                 in && !main.eof() && main.FieldAsTrimString(keyField_) == it.key(); main.next())
                recs.push_back(main.recNo());
        main.setActiveOrder(0);
    }
    // A document with the first word in its main record and a match on its goods comes in twice:
    // 7, 3 and 3 become 3, 7. Search mode also relies on the rising order to find the next hit.
    std::sort(recs.begin(), recs.end());
    recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
    return recs;
}

// With the box unticked this is a text search. Otherwise it seeks the typed key on the chosen tag,
// gathers the matching records once into recordFilter_, and each later call steps to the next of
// them from lastFound_.
void TfrmAFilter::RunSearch(bool fromStart) {
    if (!chAgain->isChecked()) {
        RunTextSearch(edFilterValue->currentText());
        return;
    }
    if (!main_ || !main_->active() || busy_ != 0)
        return;
    TSouz& main = *main_;
    const uint32_t remembered = main.recNo();
    const QString tag = fieldTag();
    if (tag.isEmpty()) {
        errorBox(QString(), u"Не задано поле поиска!"_s);
        return;
    }
    // Every return below this point goes through finish(), which turns the controls on again; a
    // new early return must do the same.
    main.disableControls();
    const QString query = main.filter();
    savedOrder_ = main.activeOrder();
    const std::optional<QString> built = fieldKey(tag, meValue->text());
    const int order = main.tagOrder(tag);
    bool found = false;
    QString key, alternative;
    if (built && order > 0) {
        key = *built;
        main.setActiveOrder(order);
        main.first();
        // A key with a slash after ten characters is sought in two spellings: "1234567890/12"
        // becomes "1234567890  /12", and the text as typed is kept as the alternative.
        if (tag == u"APASNO"_s && key.size() >= 11 && key[10] == u'/') {
            alternative = key;
            key = key.left(10) + u"  "_s + key.mid(10);
        }
        found = main.seek(key) || (!alternative.isEmpty() && main.seek(alternative));
    }
    // Puts back the order and query found on entry and stands on the hit, or on the record that
    // was current before when there is none.
    const auto finish = [&] {
        main.setFilter(QString());
        main.setActiveOrder(savedOrder_);
        main.setFilter(query);
        main.go(lastFound_ > 0 ? lastFound_ : remembered);
        main.enableControls();
    };
    if (!found && (tag != u"KODARC"_s || !built)) {
        information(u"Значение не найдено!"_s);
        lastFound_ = 0;
        finish();
        return;
    }
    const AreaSelected selected(main);
    // A set from an earlier call is used again while the value and the field are unchanged, so
    // going on to the next hit does not walk the keys again.
    if (recordFilter_ <= 0) {
        recordFilter_ = sx_RYOFilterCreate();
        if (recordFilter_ <= 0) {
            rtl::ask(rtl::DlgKind::Warning, QString(),
                     u"Ошибка создания RYO-фильтра;\rВозможно, не хватает ресурсов"_s, rtl::mbOK);
            recordFilter_ = -1;
            main.clearScope();
            finish();
            return;
        }
        const vcl::BusyCursor wait;
        // The records whose key begins with the one sought follow it in the order.
        for (; found && !main.eof(); main.next()) {
            vcl::processMessages();
            const QString value = main.EvalString(main.CurrentIndexKey());
            if (value.startsWith(key) || (!alternative.isEmpty() && value.startsWith(alternative))) {
                sx_RYOFilterSetBit(recordFilter_, main.recNo(), true);
            } else if (alternative.isEmpty() || value.left(alternative.size()) > alternative) {
                // With one spelling the first key that does not match ends the run of hits. With
                // two, other keys may lie between them, so the walk goes on until a key sorts
                // after the alternative.
                break;
            }
        }
    }
    if (!sx_RYOFilterActivate(recordFilter_, 2))
        sx_RYOFilterActivate(recordFilter_, 1);
    // first() and next() move within the activated set, in the tag's order. At the end of the set
    // lastFound_ becomes 0, so the call after the message starts again from the first hit.
    if (lastFound_ == 0 || fromStart) {
        main.first();
        lastFound_ = main.eof() ? 0 : main.recNo();
    } else {
        main.go(lastFound_);
        main.next();
        lastFound_ = main.eof() ? 0 : main.recNo();
    }
    main.clearScope();
    if (lastFound_ == 0) {
        information(u"Значение не найдено!"_s);
    }
    finish();
}

void TfrmAFilter::btnUpdateFilterClick() {
    if (SearchMode()) {
        if (meValue->text().trimmed().isEmpty() && edFilterValue->currentText().isEmpty())
            return;
        RunSearch(true);
    } else {
        if (edFilterValue->currentText().isEmpty())
            return;
        RunTextSearch(edFilterValue->currentText());
    }
    focusValue();
    rememberText();
    // A run the user stopped keeps the dialog, for another try.
    if (!SearchMode() && !stopAsked_) {
        hide();
        if (auto* browser = qobject_cast<TfrmArchView*>(parent()))
            browser->UpdateChosenCount();
    }
}

// In search mode this is "find next"; only in filter mode does it reset. prepare() and
// closeDialog() therefore check the mode before they call it, or they would start a search.
void TfrmAFilter::btnFResetClick() {
    if (SearchMode()) {
        RunSearch(false);
        return;
    }
    setWindowTitle(u"Фильтр"_s);
    edFilterValue->setEditText(QString());
    chAgain->setChecked(false);
    filterActive_ = false;
    if (main_ && main_->active()) {
        main_->setFilter(savedQuery_);
        main_->setScope(savedTop_, savedBottom_);
    }
}

void TfrmAFilter::chAgainClick() {
    const bool byField = chAgain->isChecked();
    AddCheck->setChecked(!AddCheck->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{cbFieldName, lblField, meValue})
        w->setVisible(byField);
    filterActive_ = false;
    dropRecordFilter();
    // A value typed under a date mask is not carried over. Without a mask the text follows the
    // user to the edit that is now in use, and one made up of blanks and dots alone counts as
    // empty and leaves the search text as it was.
    if (meValue->inputMask().isEmpty()) {
        if (byField) {
            meValue->setText(edFilterValue->currentText());
        } else {
            const QString text = meValue->text();
            bool meaningful = false;
            for (QChar c : text)
                meaningful = meaningful || (c != u' ' && c != u'.');
            if (meaningful)
                edFilterValue->setEditText(text);
        }
    }
    if (byField && cbFieldName->currentIndex() < 0 && cbFieldName->count() > 0)
        cbFieldName->setCurrentIndex(0);
    focusValue();
}

void TfrmAFilter::cbFieldNameChange() {
    dropRecordFilter();
    if (!main_ || !main_->active())
        return;
    const int order = main_->tagOrder(fieldTag());
    bool date = false;
    if (order > 0) {
        // The key expression is read from the active order, so the field's order is made active
        // for a moment and the one before is put back.
        const int before = main_->activeOrder();
        main_->setActiveOrder(order);
        const QString key = main_->indexKey().trimmed().toUpper();
        main_->setActiveOrder(before);
        // A date field's key, as itself or through DTOS().
        QString field = key;
        // Five characters go from the front and one from the end: "DTOS(DAT_D)" has 11, and mid(5,
        // 5) leaves "DAT_D".
        if (field.startsWith(u"DTOS("_s) && field.endsWith(u')'))
            field = field.mid(5, field.size() - 6).trimmed();
        vcl::Field* f = main_->findField(field);
        date = f && f->dataType() == 'D';
    }
    // The form's mask, kept as given, and the same mask in the edit's terms: two digits, two, four.
    meValue->setProperty("EditMask", date ? kDateMask : QString());
    meValue->setInputMask(date ? u"00/00/0000;_"_s : QString());
    meValue->clear();
}

void TfrmAFilter::focusValue() {
    if (SearchMode() && chAgain->isChecked())
        meValue->setFocus();
    else
        edFilterValue->setFocus();
}

void TfrmAFilter::rememberText() {
    const QString text = edFilterValue->currentText();
    if (!text.isEmpty() && edFilterValue->findText(text) < 0) {
        // Without the block, inserting the item and setting the text would signal a changed text,
        // and dropRecordFilter() would lose the place of the last hit right after a search.
        const QSignalBlocker hold(edFilterValue);
        edFilterValue->insertItem(0, text);
        edFilterValue->setEditText(text);
    }
}

void TfrmAFilter::beginWalk() {
    stopAsked_ = false;
    btnStop->setEnabled(true);
    btnStop->show();
}

// The click on the stop button is delivered only while messages are handled, so a long loop must
// call this and not just read stopAsked_. It also keeps the gauge and window painted.
bool TfrmAFilter::stopAsked() {
    vcl::processMessages();
    return stopAsked_;
}

void TfrmAFilter::endWalk() {
    btnStop->hide();
}

void TfrmAFilter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter goes on to the next hit in search mode and applies the filter in filter mode. During a
    // run it is left to the base class and starts nothing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && busy_ == 0) {
        if (SearchMode())
            btnFReset->click();
        else
            btnUpdateFilter->click();
        rememberText();
        return;
    }
    THelpBtnForm::keyPressEvent(event);
}

void TfrmAFilter::reject() {
    // Esc hides the dialog; the filter stays on the browser's table. During a walk it stops the walk.
    if (busy_ != 0)
        btnStop->click();
    else
        hide();
}

// Unlike Esc, which hides the dialog and keeps the filter, closing takes the filter off and lets
// the table go. The record number is read before the reset so the browser stays on its record, and
// SetTable(nullptr) comes last because the steps before it need main_ and the saved view.
void TfrmAFilter::closeDialog() {
    if (busy_ != 0)
        return;
    meValue->clear();
    const uint32_t rec = main_ && main_->active() ? main_->recNo() : 0;
    if (!SearchMode())
        btnFResetClick();
    filterActive_ = false;
    setWindowTitle(u"Фильтр"_s);
    hide();
    TFormStorage(storageSection(), false).SavePlacement(this);
    if (main_ && main_->active()) {
        main_->setActiveOrder(savedOrder_);
        if (rec != 0)
            main_->go(rec);
    }
    SetTable(nullptr);
}

void TfrmAFilter::closeEvent(QCloseEvent* event) {
    // The window is never really closed, only hidden by closeDialog(), so it can be shown again;
    // during a run it stays as it is.
    event->ignore();
    closeDialog();
}

void TfrmAFilter::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    TFormStorage(storageSection(), false).RestorePlacement(this);
    goodsCount_ = 0;
    focusValue();
}
