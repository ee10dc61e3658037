/*
 * Edits two texts of one goods item side by side, a customs name limited to 250 stored characters
 * and a description for the back side, and hands both to the caller as line lists with changed
 * flags. The caller fills the input fields and both texts, calls Run(), and reads the results once
 * it returns 1. The first show strips back-side references, adds typed-ahead text and may open the
 * assortment window at once. OK checks the length and then goes through the hidden btnClose to
 * done(1), where the texts get their final cleaning. GoodsList collects the goods numbers that are
 * to receive the description, starting with the current one.
 */
#include "ui/declaration/GoodDescr.h"

#include "core/data/LTable.h"
#include "core/ui/LimitMemo.h"
#include "model/boxes/BackSideKinds.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "refdata/assortment/AssortmentLines.h"
#include "refdata/assortment/MyGlobal.h"
#include "ui/assortment/GoodInf.h"
#include "ui/dialogs/GetGood.h"
#include "ui/rates/RollUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counted as faceLength() counts, so a line break costs two. The figure 250 is also written out in
// the LWarning label and in the message of BitBtn1Click(), which have to change together with it.
constexpr int kFaceLimit = 250;

// An empty text gives no lines at all, where split() would give one empty line; the line counter
// and the comparisons in prepareShow() depend on that.
QStringList descrMemoLines(const QString& text) {
    if (text.isEmpty())
        return {};
    QString t = text;
    // CR LF has to go first: replacing the single CR before it would turn each CR LF into two line
    // breaks and add blank lines.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// The text as the stored form counts it: lines joined by CR LF.
int faceLength(const TLimitMemo* memo) {
    const QString text = memo->toPlainText();
    // The memo holds one character per line break and the stored form two, so each break is added
    // once more: "ab\ncd" has 5 characters here and counts as 6.
    return int(text.size() + text.count(u'\n'));
}

// Whether the key puts a character into the text.
bool insertsCharacter(const QKeyEvent* key) {
    // Shortcuts such as Ctrl+C must still work when the name is full, so keys with Ctrl or Alt do
    // not count as typing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// A whole number of at least 0 asked for until one is given; none when cancelled.
std::optional<int> askLineLength(int start) {
    // The answer is trimmed and 0 is accepted. Anything that is not a whole number, or is
    // negative, brings the question back under the error title with the rejected text still in the
    // field; only a valid number or Cancel ends the loop.
    QString title = u"Ограничение длины строки"_s;
    QString value = QString::number(start);
    while (true) {
        const std::optional<QString> answer = rtl::questioner().input(
            {title, u"Введите максимальную длину строки оборота описания товара"_s, value, {}, false});
        if (!answer)
            return std::nullopt;
        bool ok = false;
        const int n = answer->trimmed().toInt(&ok);
        if (ok && n >= 0)
            return n;
        title = u"Ошибка. Исправьтесь..."_s;
        value = *answer;
    }
}

}  // namespace

// The capital spelling is looked for only if the small one is absent, and other mixtures of case
// stay. Lines that were blank from the start are dropped as well, so the result can be shorter
// even where no reference was found.
QStringList StripBackReferences(const QStringList& lines) {
    QStringList result;
    for (QString line : lines) {
        qsizetype at = line.indexOf(u"см. на обороте"_s);
        if (at < 0)
            at = line.indexOf(u"СМ. НА ОБОРОТЕ"_s);
        // 14 is the length of both spellings, spaces and full stop included; it has to follow any
        // change of the phrase.
        if (at >= 0)
            line.remove(at, 14);
        if (!line.trimmed().isEmpty())
            result << line;
    }
    return result;
}

// Moves the table to its first row and leaves it there. Each optional part is added only when its
// key fields are filled, so a quantity without a unit name is left out. With NAME "Bolt", DETAL
// "steel", COST "10" and VAL_NAME "USD" and the rest empty, the result is "Bolt,steel; 10 USD".
QString ComposeAssortmentDescription(TMemTable& lines) {
    lines.First();
    if (lines.Eof())
        return {};
    const auto f = [&lines](const char16_t* name) { return lines.FieldText(QString::fromUtf16(name)).trimmed(); };
    QString text = f(u"NAME");
    if (!f(u"DETAL").isEmpty())
        text += u',' + f(u"DETAL");
    if (!f(u"DOP_INFO").isEmpty())
        text += u" ("_s + f(u"DOP_INFO") + u')';
    if (!f(u"PK_NUM").isEmpty() && !f(u"PK_VOL").isEmpty())
        text += u"; "_s + f(u"PK_NAME") + u' ' + f(u"PK_NUM") + u" x "_s + f(u"PK_VOL") + u' ' + f(u"PK_ED_NAME");
    if (!f(u"PHYS_NAME").isEmpty() && !f(u"PHYS_NUM").isEmpty())
        text += u"; "_s + f(u"PHYS_NUM") + u' ' + f(u"PHYS_NAME");
    if (!f(u"COST").isEmpty() && !f(u"VAL_NAME").isEmpty())
        text += u"; "_s + f(u"COST") + u' ' + f(u"VAL_NAME");
    return text;
}

TfrmGoodDescr::TfrmGoodDescr(QWidget* owner) : QDialog(owner) {
    setObjectName(u"frmGoodDescr"_s);
    setWindowTitle(u"Описание товара"_s);
    setModal(true);
    setFont(QFont(u"Arial"_s, font().pointSize()));
    auto* layout = new QVBoxLayout(this);
    auto* lblFace = new QLabel(u"  &1. Таможенное наименование"_s, this);
    lblFace->setObjectName(u"lblFace"_s);
    layout->addWidget(lblFace);
    ediFace = new TLimitMemo(this);
    ediFace->setObjectName(u"ediFace"_s);
    lblFace->setBuddy(ediFace);
    layout->addWidget(ediFace, 1);
    auto* counters = new QHBoxLayout;
    LNumChar = new QLabel(u"0"_s, this);
    LNumChar->setObjectName(u"LNumChar"_s);
    LCountStr = new QLabel(u"0"_s, this);
    LCountStr->setObjectName(u"LCountStr"_s);
    LWarning = new QLabel(u"...тамож. наименование не должно содержать более 250 символов !!!"_s, this);
    LWarning->setObjectName(u"LWarning"_s);
    LWarning->hide();
    counters->addWidget(LNumChar);
    counters->addWidget(new QLabel(u"символов"_s, this));
    counters->addWidget(LCountStr);
    counters->addWidget(new QLabel(u"строк"_s, this));
    counters->addWidget(LWarning, 1);
    layout->addLayout(counters);
    auto* backHead = new QHBoxLayout;
    auto* lblBack = new QLabel(u"  &2. Описание товара"_s, this);
    lblBack->setObjectName(u"lblBack"_s);
    backHead->addWidget(lblBack);
    backHead->addWidget(new QLabel(u"(только для печати)"_s, this));
    backHead->addStretch(1);
    LNum = new QLabel(u"Наименований : 0"_s, this);
    LNum->setObjectName(u"LNum"_s);
    backHead->addWidget(LNum);
    layout->addLayout(backHead);
    ediBack = new TLimitMemo(this);
    ediBack->setObjectName(u"ediBack"_s);
    lblBack->setBuddy(ediBack);
    layout->addWidget(ediBack, 2);

    auto* copyRow = new QHBoxLayout;
    sbtnCopyFrom = new QToolButton(this);
    sbtnCopyFrom->setObjectName(u"sbtnCopyFrom"_s);
    sbtnCopyFrom->setText(u"Копировать\r\nиз др. товаров"_s);
    copyRow->addWidget(sbtnCopyFrom);
    chkCopy = new QCheckBox(u"Ко&пировать в товары:"_s, this);
    chkCopy->setObjectName(u"chkCopy"_s);
    copyRow->addWidget(chkCopy);
    ediBackCopy = new QLineEdit(this);
    ediBackCopy->setObjectName(u"ediBackCopy"_s);
    ediBackCopy->setReadOnly(true);
    ediBackCopy->setMaxLength(28);
    ediBackCopy->setEnabled(false);
    copyRow->addWidget(ediBackCopy);
    spBackCopy = new QToolButton(this);
    spBackCopy->setObjectName(u"spBackCopy"_s);
    spBackCopy->setText(u"..."_s);
    spBackCopy->setEnabled(false);
    copyRow->addWidget(spBackCopy);
    copyRow->addStretch(1);
    layout->addLayout(copyRow);

    auto* buttons = new QHBoxLayout;
    btnGetTovList = new QPushButton(u"Ассортимент товара..."_s, this);
    btnGetTovList->setObjectName(u"btnGetTovList"_s);
    // As the default button it answers Enter from fields that do not use the key themselves; in
    // the two memos Enter makes a new line and Ctrl+Enter stands for OK.
    btnGetTovList->setDefault(true);
    BitBtn1 = new QPushButton(u"OK"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"Отмена"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    // Never visible: BitBtn1Click() clicks it after the length check, and its click ends the
    // dialog with 1.
    btnClose = new QPushButton(this);
    btnClose->setObjectName(u"btnClose"_s);
    btnClose->hide();
    for (QPushButton* b : {btnGetTovList, BitBtn1, BitBtn2})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    popupBack = new QMenu(this);
    popupBack->setObjectName(u"popupBack"_s);
    mnuBackLimit = popupBack->addAction(u"Ограничение длины строки"_s);
    mnuBackLimit->setObjectName(u"mnuBackLimit"_s);
    // The tags are the case numbers of mnuSTDMenu(), and popupBackPopup() finds the actions by
    // these object names, so table and both methods have to stay in step.
    const struct {
        const char16_t* name;
        const char16_t* caption;
        int tag;
    } edits[] = {{u"mnuCopy", u"Копировать", 1},
                 {u"mnuCut", u"Вырезать", 2},
                 {u"mnuPaste", u"Вставить", 3},
                 {u"mnuClear", u"Очистить", 4},
                 {u"mnuSelectAll", u"Отметить все", 5}};
    for (const auto& e : edits) {
        QAction* a = popupBack->addAction(QString::fromUtf16(e.caption));
        a->setObjectName(QString::fromUtf16(e.name));
        const int tag = e.tag;
        connect(a, &QAction::triggered, this, [this, tag] { mnuSTDMenu(tag); });
    }
    connect(mnuBackLimit, &QAction::triggered, this, [this] { mnuBackLimitClick(); });
    connect(popupBack, &QMenu::aboutToShow, this, [this] { popupBackPopup(); });
    ediBack->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ediBack, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupBack->popup(ediBack->mapToGlobal(at)); });

    // Presses OK by itself after the assortment window was opened automatically.
    // btnGetTovListClick() starts it, and done() stops it so that it cannot fire on a dialog
    // already closed.
    TimerCloseForm = new QTimer(this);
    TimerCloseForm->setObjectName(u"TimerCloseForm"_s);
    TimerCloseForm->setSingleShot(true);
    TimerCloseForm->setInterval(10);
    connect(TimerCloseForm, &QTimer::timeout, this, [this] {
        TimerCloseForm->stop();
        BitBtn1Click();
    });

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(3); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnGetTovList, &QPushButton::clicked, this, [this] { btnGetTovListClick(); });
    connect(sbtnCopyFrom, &QToolButton::clicked, this, [this] { sbtnCopyFromClick(); });
    // Uses clicked, not toggled, so setting the box from code does not reset GoodsList or open the
    // goods choice.
    connect(chkCopy, &QCheckBox::clicked, this, [this] { chkCopyClick(); });
    connect(spBackCopy, &QToolButton::clicked, this, [this] { spBackCopyClick(); });
    ediFace->OnChange = [this](TLimitMemo*) { UpdateCounters(); };
    for (TLimitMemo* memo : {ediFace, ediBack})
        memo->installEventFilter(this);
    ediFace->setLineWrapMode(QPlainTextEdit::NoWrap);
    ediBack->setLineWrapMode(QPlainTextEdit::NoWrap);
}

TfrmGoodDescr::~TfrmGoodDescr() = default;

// Returns a reference to one shared function, so a replacement applies to every dialog from then
// on. The default answers 0 without a Document, starts at the current item, and fills the preview
// memo with the stored description of the goods number it is handed.
std::function<int(TfrmGoodDescr&)>& TfrmGoodDescr::ChooseSourceGoods() {
    static std::function<int(TfrmGoodDescr&)> choose = [](TfrmGoodDescr& dialog) {
        if (!dialog.Document)
            return 0;
        TGoodsChoiceInfo info = GoodsChoiceInfoOf(*dialog.Document);
        info.InitialGoods = dialog.GoodsNum;
        return ChooseGoodsItem(dialog.Document, info, 0, [&dialog](QPlainTextEdit* memo, int goods) {
            memo->clear();
            memo->setPlainText(dialog.storedDescription(goods));
        });
    };
    return choose;
}

std::function<int(TfrmGoodInf&)>& TfrmGoodDescr::RunGoodInf() {
    static std::function<int(TfrmGoodInf&)> run = [](TfrmGoodInf& window) {
        return vcl::execDialog(window, {window.objectName(), window.windowTitle(), {}, {}, {}, {}});
    };
    return run;
}

void TfrmGoodDescr::SetDescription(const QString& text, bool changed) {
    ediBack->setPlainText(text);
    // Setting the text resets the modified flag, so the caller's value has to be put in
    // afterwards.
    ediBack->document()->setModified(changed);
    if (changed) {
        QTextCursor caret = ediBack->textCursor();
        // The caret goes two characters before the end, to position 8 in a text of 10; the lower
        // bound of 0 covers texts shorter than two characters.
        caret.setPosition(std::max(0, int(ediBack->toPlainText().size()) - 2));
        ediBack->setTextCursor(caret);
    }
}

void TfrmGoodDescr::SetCustomsName(const QStringList& lines) {
    ediFace->setPlainText(lines.join(u'\n'));
    ediFace->document()->setModified(false);
    // Long lines wrap at the window's edge only when the memo has no line length limit, that is a
    // size of 0 or less.
    ediFace->setLineWrapMode(ediFace->MaxLineSize() <= 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

QStringList TfrmGoodDescr::DescriptionLines() const {
    return descrMemoLines(ediBack->toPlainText());
}

QStringList TfrmGoodDescr::CustomsNameLines() const {
    return descrMemoLines(ediFace->toPlainText());
}

bool TfrmGoodDescr::FaceChanged() const {
    return ediFace->document()->isModified();
}

bool TfrmGoodDescr::BackChanged() const {
    return ediBack->document()->isModified();
}

int TfrmGoodDescr::Run() {
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {u"OK"_s, u"Cancel"_s}, {}, {}});
}

void TfrmGoodDescr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event can come again when the window is hidden and shown; preparing twice would strip
    // the texts again and could reopen the assortment.
    if (!shownOnce_) {
        shownOnce_ = true;
        prepareShow();
    }
}

void TfrmGoodDescr::prepareShow() {
    showAssortmentCount(ProgramMyGlobal().LoadItems(DocCode, GoodsNum));
    ediFace->setFocus();
    // The flags are saved here and put back after the stripping, so removing the references does
    // not look like an edit by the user.
    const bool faceModified = FaceChanged(), backModified = BackChanged();
    const QStringList face = StripBackReferences(CustomsNameLines());
    const QStringList back = StripBackReferences(DescriptionLines());
    if (face != CustomsNameLines())
        ediFace->setPlainText(face.join(u'\n'));
    if (back != DescriptionLines())
        ediBack->setPlainText(back.join(u'\n'));
    ediFace->document()->setModified(faceModified);
    ediBack->document()->setModified(backModified);
    // Has to come after the flags are restored: this is real typing and must leave the customs
    // name marked as changed. The text is then cleared, so it goes in once.
    if (!TypedAhead.isEmpty()) {
        ediFace->moveCursor(QTextCursor::End);
        ediFace->insertPlainText(TypedAhead);
        TypedAhead.clear();
    }
    UpdateCounters();
    SplitterMoved();
    // A list given by the caller is kept; otherwise the description goes to the current item
    // alone.
    if (GoodsList.isEmpty())
        GoodsList = {GoodsNum};
    if (MyGlobal().OpenAssortmentAtOnce)
        btnGetTovListClick();
}

// Estimates the height as font height times line count times 1.2: at 16 pixels, 5 lines need 96,
// and a viewport lower than that gets a vertical scroll bar. Lines are counted as text blocks, so
// wrapping does not raise the figure. The horizontal bar of the customs name is off while it
// wraps, as nothing then runs past the edge.
void TfrmGoodDescr::SplitterMoved() {
    const int letter = QFontMetrics(font()).height();
    const auto needed = [letter](const TLimitMemo* memo) {
        return int(std::lround(letter * memo->document()->blockCount() * 1.2));
    };
    const bool faceShort = ediFace->viewport()->height() < needed(ediFace);
    if (ediFace->lineWrapMode() != QPlainTextEdit::NoWrap) {
        ediFace->setVerticalScrollBarPolicy(faceShort ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        ediFace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        ediFace->setVerticalScrollBarPolicy(faceShort ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        ediFace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    ediBack->setVerticalScrollBarPolicy(ediBack->viewport()->height() < needed(ediBack) ? Qt::ScrollBarAlwaysOn
                                                                                        : Qt::ScrollBarAlwaysOff);
    ediBack->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TfrmGoodDescr::showAssortmentCount(int count) {
    LNum->setText(u"Наименований : "_s + QString::number(std::max(0, count)));
}

// Exactly 250 is still within the limit and 251 turns red with the warning shown, while the line
// count turns red from 8 on. With a key code the call comes before the key has changed the text,
// so the caret's line may raise the count, for instance in an empty name that has no lines yet.
void TfrmGoodDescr::UpdateCounters(int key) {
    const int length = faceLength(ediFace);
    LNumChar->setText(QString::number(length));
    const bool over = length > kFaceLimit;
    LNumChar->setStyleSheet(over ? u"color: red"_s : u"color: black"_s);
    LWarning->setVisible(over);
    int lines = int(CustomsNameLines().size());
    // Relies on Qt numbering the arrow keys Left, Up, Right, Down in sequence.
    const bool arrow = key >= Qt::Key_Left && key <= Qt::Key_Down;
    if (key != 0 && !arrow && ediFace->LineNo() + 1 > lines)
        lines = ediFace->LineNo() + 1;
    LCountStr->setText(QString::number(lines));
    LCountStr->setStyleSheet(lines >= 8 ? u"color: red"_s : u"color: black"_s);
}

// Sees the keys before the memos do; returning true keeps a key from them, so F4, F7, Escape and
// Ctrl+Enter work as dialog commands and leave no trace in the text.
bool TfrmGoodDescr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == ediFace || watched == ediBack))
        UpdateCounters();
    if (event->type() == QEvent::KeyPress && (watched == ediFace || watched == ediBack)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_F7) {
            ShowCalculator(static_cast<QWidget*>(watched), true);
            return true;
        }
        if (key->key() == Qt::Key_F4) {
            btnGetTovList->click();
            return true;
        }
        if (ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            BitBtn1Click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            done(3);
            return true;
        }
        if (watched == ediFace) {
            // At exactly the limit the customs name takes no further character.
            if (faceLength(ediFace) == kFaceLimit && insertsCharacter(key) && !ediFace->textCursor().hasSelection())
                return true;
            UpdateCounters(key->key());
        }
    }
    // By the release the memo has taken the key in, so this call corrects the counters shown at
    // the press.
    if (event->type() == QEvent::KeyRelease && (watched == ediFace || watched == ediBack))
        UpdateCounters();
    return QDialog::eventFilter(watched, event);
}

void TfrmGoodDescr::BitBtn1Click() {
    // Stays set even if the length check refuses. A later Cancel is still not cleaned up, because
    // done() also asks for result 1.
    okPressed_ = true;
    // Checked again here because the key filter stops typed characters only at exactly 250 and
    // does not look at pasted text.
    if (faceLength(ediFace) <= kFaceLimit) {
        btnClose->click();
        return;
    }
    rtl::ask(rtl::DlgKind::Warning, QString(), u"Таможенное наименование не должно содержать более 250 !!!"_s,
             rtl::mbOK);
}

void TfrmGoodDescr::done(int result) {
    // Only a close through OK rewrites the texts; on Cancel they stay as the user left them.
    if (okPressed_ && result == 1) {
        const auto clean = [](TLimitMemo* memo) {
            QStringList lines = StripBackReferences(descrMemoLines(memo->toPlainText()));
            // Each tab becomes six spaces.
            for (QString& line : lines)
                line.replace(u'\t', u"      "_s);
            const bool modified = memo->document()->isModified();
            const QString text = lines.join(u'\n');
            if (text != memo->toPlainText())
                memo->setPlainText(text);
            // Replacing the text clears the flag, so the earlier state is restored and
            // FaceChanged() still tells whether the user edited the name.
            memo->document()->setModified(modified);
        };
        clean(ediFace);
        clean(ediBack);
        // Overrides the flag just restored: after OK the description counts as changed even if
        // nobody touched it.
        ediBack->document()->setModified(true);
    }
    TimerCloseForm->stop();
    QDialog::done(result);
}

// Gives the first undeleted row whose key begins with that of the goods item. The found flag
// separates a stored but empty description from none at all, as both return an empty text.
// Although const, it changes the order and position of the caller's BackTable.
QString TfrmGoodDescr::storedDescription(int goods, bool* found) const {
    if (found)
        *found = false;
    if (!BackTable || !BackTable->GetActive() || goods <= 0 || !EnsureBackSideTags(*BackTable))
        return {};
    BackTable->SetOrder(BackTable->TagArea(u"GRAFA"_s));
    const QString key = BackRowKey(goods, 5);
    if (!BackTable->Seek(key))
        return {};
    for (; !BackTable->Eof() && BackTable->KeyData().startsWith(key); BackTable->Skip(1))
        if (!BackTable->IsDeleted()) {
            if (found)
                *found = true;
            return BackTable->GetText(u"FIELD_DATA"_s);
        }
    return {};
}

void TfrmGoodDescr::sbtnCopyFromClick() {
    const int chosen = ChooseSourceGoods()(*this);
    if (chosen <= 0)
        return;
    bool found = false;
    const QString stored = storedDescription(chosen, &found);
    // Without a stored row the present description is left alone; a row with an empty text does
    // replace it.
    if (!found)
        return;
    ediBack->clear();
    ediBack->setPlainText(QString(stored).replace(u"\r\n"_s, u"\n"_s));
    ediBack->document()->setModified(true);
}

// Both ticking and unticking bring the target back to the current item alone. Ticking then opens
// the choice at once, which therefore starts with nothing ticked.
void TfrmGoodDescr::chkCopyClick() {
    spBackCopy->setEnabled(chkCopy->isChecked());
    GoodsList = {GoodsNum};
    ediBackCopy->clear();
    if (spBackCopy->isEnabled())
        spBackCopy->click();
}

// The current item comes first in GoodsList and is not named in the field. For item 2 of 4, listed
// is 1, 3, 4; ticking 1 and 3 gives GoodsList 2, 1, 3 and the text "1, 3". Any other result, such
// as closing with Escape, leaves list and field unchanged. The field holds 28 characters at most,
// so GoodsList is what counts, not the text.
void TfrmGoodDescr::ApplyCopyChoice(int result, const QList<int>& ticked, const QList<int>& listed) {
    if (result == rtl::mrOk) {
        GoodsList = QList<int>{GoodsNum} + ticked;
        if (!listed.isEmpty() && ticked.size() == listed.size()) {
            ediBackCopy->setText(u"Все товары"_s);
        } else if (ticked.isEmpty()) {
            ediBackCopy->setText(u"Текущий товар"_s);
        } else {
            QStringList numbers;
            for (int n : ticked)
                numbers << QString::number(n);
            ediBackCopy->setText(numbers.join(u", "_s));
        }
    } else if (result == rtl::mrIgnore) {
        GoodsList = {GoodsNum};
        ediBackCopy->setText(u"Текущий товар"_s);
    } else if (result == rtl::mrAll) {
        GoodsList = QList<int>{GoodsNum} + listed;
        ediBackCopy->setText(u"Все товары"_s);
    }
}

void TfrmGoodDescr::spBackCopyClick() {
    QDialog choice(this, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    choice.setObjectName(u"frmCopyTo"_s);
    choice.setFont(QApplication::font());
    choice.resize(ediBackCopy->width() + spBackCopy->width(), QFontMetrics(choice.font()).height() + 160);
    auto* layout = new QVBoxLayout(&choice);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* current = new QPushButton(u"Текущий товар"_s, &choice);
    current->setFixedHeight(23);
    layout->addWidget(current);
    auto* list = new QListWidget(&choice);
    QList<int> listed;
    const int count = Document ? Document->ItemCount() : 0;
    for (int n = 1; n <= count; ++n) {
        if (n == GoodsNum)
            continue;
        auto* item = new QListWidgetItem(u"  "_s + QString::number(n), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(GoodsList.contains(n) ? Qt::Checked : Qt::Unchecked);
        // Keeps the goods number of each row, because the skipped current item shifts them: with
        // item 2 of 4 current, rows 0, 1, 2 stand for goods 1, 3, 4.
        listed << n;
    }
    layout->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, &choice);
    auto* all = new QPushButton(u"Все товары"_s, &choice);
    for (QPushButton* b : {ok, all}) {
        b->setFixedHeight(23);
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(current, &QPushButton::clicked, &choice, [&choice] { choice.done(rtl::mrIgnore); });
    connect(ok, &QPushButton::clicked, &choice, [&choice] { choice.done(rtl::mrOk); });
    connect(all, &QPushButton::clicked, &choice, [&choice] { choice.done(rtl::mrAll); });
    ok->setDefault(true);
    const int result =
        vcl::execDialog(choice, {choice.objectName(), choice.windowTitle(), {},
                                 {u"Текущий товар"_s, u"OK"_s, u"Все товары"_s}, {}, {}});
    // The ticks are read after the choice has closed, which works because the list lives as long
    // as the local dialog. They are passed on whatever the button, and ApplyCopyChoice() uses them
    // only for OK.
    QList<int> ticked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ticked << listed.at(i);
    ApplyCopyChoice(result, ticked, listed);
}

void TfrmGoodDescr::mnuBackLimitClick() {
    // Cancelling the question leaves both limit and text as they were.
    if (const std::optional<int> size = askLineLength(ediBack->MaxLineSize())) {
        ediBack->SetMaxLineSize(*size);
        ediBack->ApplyLimits();
    }
}

// Runs before each opening of the menu: copy and cut need a selection, paste needs text on the
// clipboard.
void TfrmGoodDescr::popupBackPopup() {
    const bool selected = ediBack->textCursor().hasSelection();
    for (const char16_t* name : {u"mnuCopy", u"mnuCut"})
        if (auto* a = popupBack->findChild<QAction*>(QString::fromUtf16(name)))
            a->setEnabled(selected);
    if (auto* a = popupBack->findChild<QAction*>(u"mnuPaste"_s))
        a->setEnabled(QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty());
}

void TfrmGoodDescr::mnuSTDMenu(int tag) {
    switch (tag) {
        case 1: ediBack->copy(); break;
        case 2: ediBack->cut(); break;
        case 3: ediBack->paste(); break;
        // Unlike cut, this also drops the undo history, so the text cannot be brought back with
        // undo.
        case 4: ediBack->clear(); break;
        case 5: ediBack->selectAll(); break;
        default: break;
    }
}

// Runs from the button, from F4 and, when OpenAssortmentAtOnce is set, from prepareShow(). The
// inner block destroys the window before the store's lines are counted.
void TfrmGoodDescr::btnGetTovListClick() {
    TMyGlobal& store = ProgramMyGlobal();
    {
        TfrmGoodInf window(this, &store);
        window.GoodsItem = GoodsItem;
        window.GoodsCode = GoodsCode;
        window.AddCode = AddCode;
        window.RefDir = RefDir;
        window.UserDir = WorkDir;
        window.DocCode = DocCode;
        window.GoodsNum = GoodsNum;
        const int result = RunGoodInf()(window);
        // Collected over repeated openings and before the result is looked at, so a change is
        // reported even if the window was cancelled or opened again without changes.
        AssortmentChanged = AssortmentChanged || window.AssortmentChanged;
        WidthsChanged = WidthsChanged || window.WidthsChanged;
        if (result == QDialog::Accepted || result == rtl::mrOk) {
            ediBack->clear();
            ediBack->document()->setModified(true);
            TakeOver = window.ChkMove && window.ChkMove->isChecked();
            TotalPlaces = window.TotalPlaces;
            FirstPlaceKind = window.FirstPlaceKind;
            TotalPhys = window.TotalPhys;
            TotalDop = window.TotalDop;
            TotalNetto = window.TotalNetto;
            TotalBrutto = window.TotalBrutto;
            TotalCost = window.TotalCost;
            if (window.SingleNameOnFace) {
                ediBack->setPlainText(ComposeAssortmentDescription(store.Lines()));
                // Cancels the automatic OK below, so the dialog stays open with the composed
                // description in view.
                MyGlobal().OpenAssortmentAtOnce = false;
            }
        }
    }
    const int lines = store.Lines().RecordCount();
    showAssortmentCount(lines);
    // With two or more lines the description ends up empty, including one just composed from the
    // first line; with none or one it stays.
    if (lines > 1)
        ediBack->clear();
    ediFace->setFocus();
    if (MyGlobal().OpenAssortmentAtOnce) {
        // Cleared first so that the next dialog does not open the assortment again. The timer puts
        // OK off until control is back in the event loop, as this may still be running inside
        // showEvent(); a customs name that is too long then brings the usual warning and keeps the
        // dialog open.
        MyGlobal().OpenAssortmentAtOnce = false;
        TimerCloseForm->start();
    }
}
