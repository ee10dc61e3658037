/*
 * A desk calculator that keeps its working on a tape, where the last line is the number being
 * edited. Buttons, keys and dropped text all end in the same few editing methods, which read that
 * line with CurrentText and write it back with setCurrentText. op_ is the shared state: a space
 * means the number is still open, an operator means the line is finished and the next digit starts
 * a new one. Operation combines the last two lines and adds a separator and the result.
 * ShowCalculator keeps a single form and tells it which field receives the value.
 */
#include "ui/rates/RollUp.h"

#include "core/base/ProgramPaths.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/kit/FormStorage.h"
#include "ui/kit/oxForm.h"
#include "ui/rates/ValuteCalc.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRollUpHelp = 123;
// The limit counts the minus and the separator too, and keeps typed numbers well inside the
// 20-character column of TapeLine.
constexpr int kMaxTyped = 16;
constexpr int kMaxMemory = 20;
// The constructor restores and savePlacement saves under this one section; with different names
// the window would not find its place again.
const QString kRollUpSection = u"TRollUp"_s;

// QPointer does not own the form, but it turns null when the form is destroyed, which is how
// ShowCalculator knows to make a new one.
QPointer<TRollUp>& deskCalculator() {
    static QPointer<TRollUp> form;
    return form;
}

QChar decimalSeparator() {
    return rtl::formatSettings().decimalSeparator;
}

double tapeNumber(QString text) {
    text.replace(decimalSeparator(), u'.');
    return text.toDouble();
}

void paintButton(QPushButton* b, const QColor& colour) {
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
}

}  // namespace

// lineIsNumber recognises a separator by comparing with this exact text.
QString TRollUp::SeparatorLine() {
    // Code 151 of Windows-1251, the long dash.
    return QString(22, QChar(0x2014));
}

// The columns are fixed: sign at 0, number right-aligned at 2 to 21, operator at 23. "-12.5" with
// a plus becomes a minus, a space, 16 spaces, "12.5", a space and the plus. CurrentText and
// lineValue cut the number out by these positions, so a change here must be made there too, and
// numbers have to fit into 20 characters.
QString TRollUp::TapeLine(const QString& text, QChar op) {
    const bool negative = text.startsWith(u'-');
    const QString number = negative ? text.mid(1) : text;
    return QString(negative ? u'-' : u' ') + u' ' + number.rightJustified(20, u' ') + u' ' + op;
}

TRollUp::TRollUp(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(u"RollUp"_s);
    setWindowTitle(u"Калькулятор"_s);
    Decorator()->SetCaptionButtons({oxbRollUp, oxbHelp, oxbOnTop});
    SetHelpContext(kRollUpHelp);

    auto* layout = new QVBoxLayout(this);
    LBDisplay = new QListWidget(this);
    LBDisplay->setObjectName(u"LBDisplay"_s);
    // A fixed-width font keeps the sign, number and operator columns aligned.
    LBDisplay->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LBDisplay->setAcceptDrops(true);
    LBDisplay->setDragEnabled(true);
    // Qt delivers drag and drop events of a list to its viewport, so the filter is needed there
    // besides the one on the list for keys.
    LBDisplay->viewport()->installEventFilter(this);
    LBDisplay->setMinimumHeight(120);
    layout->addWidget(LBDisplay, 1);
    lMemory = new QLineEdit(this);
    lMemory->setObjectName(u"lMemory"_s);
    lMemory->setReadOnly(true);
    layout->addWidget(lMemory);

    auto* keys = new QGridLayout;
    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Without autoDefault the Enter key does not press a button, and without focus a clicked
        // button does not take the keys away from the tape. Enter is thus free to mean "=".
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    for (int d = 0; d < 10; ++d) {
        btnNum[d] = button(u"btnNum%1"_s.arg(d), QString::number(d));
        connect(btnNum[d], &QPushButton::clicked, this, [this, d] { Digit(d); });
    }
    PointButton = button(u"PointButton"_s, u"."_s);
    SignButton = button(u"SignButton"_s, u"±"_s);
    BackButton = button(u"BackButton"_s, u"Back"_s);
    ClearButton = button(u"ClearButton"_s, u"C"_s);
    PercentButton = button(u"PercentButton"_s, u"%"_s);
    DivideButton = button(u"DivideButton"_s, u"/"_s);
    MulButton = button(u"MulButton"_s, u"x"_s);
    MinusButton = button(u"MinusButton"_s, u"-"_s);
    PlusButton = button(u"PlusButton"_s, u"+"_s);
    EqualButton = button(u"EqualButton"_s, u"="_s);
    btnToM1 = button(u"btnToM1"_s, u"M1 +"_s);
    btnToM1->setToolTip(u"Записать в ячейку памяти (1)"_s);
    btnToM2 = button(u"btnToM2"_s, u"M2 +"_s);
    btnToM2->setToolTip(u"Записать в ячейку памяти (2)"_s);
    btnFromM1 = button(u"btnFromM1"_s, u"MR1"_s);
    btnFromM2 = button(u"btnFromM2"_s, u"MR2"_s);
    for (QPushButton* b : {btnFromM1, btnFromM2})
        b->setToolTip(u"Вызвать из памяти"_s);
    btnToM1->setProperty("Tag", 1);
    btnFromM1->setProperty("Tag", 1);
    btnToM2->setProperty("Tag", 2);
    btnFromM2->setProperty("Tag", 2);
    btnValueCancl = button(u"btnValueCancl"_s, u"&Калькулятор валюты"_s);
    btnSelect = button(u"btnSelect"_s, u"&Выход"_s);

    // The table copies the pointers, so it has to come after all the buttons are made. The null
    // cell stays empty in the layout.
    const QPushButton* grid[5][5] = {
        {btnToM1, btnToM2, btnFromM1, btnFromM2, ClearButton},
        {btnNum[7], btnNum[8], btnNum[9], DivideButton, BackButton},
        {btnNum[4], btnNum[5], btnNum[6], MulButton, PercentButton},
        {btnNum[1], btnNum[2], btnNum[3], MinusButton, SignButton},
        {btnNum[0], PointButton, EqualButton, PlusButton, nullptr},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (grid[r][c])
                keys->addWidget(const_cast<QPushButton*>(grid[r][c]), r, c);
    layout->addLayout(keys);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnValueCancl);
    bottom->addWidget(btnSelect);
    layout->addLayout(bottom);

    connect(PointButton, &QPushButton::clicked, this, &TRollUp::Point);
    connect(SignButton, &QPushButton::clicked, this, &TRollUp::Sign);
    connect(BackButton, &QPushButton::clicked, this, &TRollUp::Back);
    connect(ClearButton, &QPushButton::clicked, this, &TRollUp::Clear);
    // The multiply button sends "x" while the keypad sends an asterisk; Operation accepts both.
    // The init capture turns the character into a QChar and gives each lambda its own copy.
    for (const auto& [b, op] : {std::pair{PercentButton, u'%'},
                                {DivideButton, u'/'},
                                {MulButton, u'x'},
                                {MinusButton, u'-'},
                                {PlusButton, u'+'},
                                {EqualButton, u'='}})
        connect(b, &QPushButton::clicked, this, [this, op = QChar(op)] { Operation(op); });
    connect(btnToM1, &QPushButton::clicked, this, [this] { StoreMemory(1); });
    connect(btnToM2, &QPushButton::clicked, this, [this] { StoreMemory(2); });
    connect(btnFromM1, &QPushButton::clicked, this, [this] { RecallMemory(1); });
    connect(btnFromM2, &QPushButton::clicked, this, [this] { RecallMemory(2); });
    connect(btnValueCancl, &QPushButton::clicked, this, &TRollUp::CurrencyCalculatorClick);
    connect(btnSelect, &QPushButton::clicked, this, &TRollUp::SelectClick);
    LBDisplay->installEventFilter(this);
    installEventFilter(this);

    TFormStorage(kRollUpSection).RestorePlacement(this);
    // From here on the tape has at least one line, which the editing methods work on.
    LBDisplay->addItem(TapeLine(u"0"_s, u' '));
    refresh();
}

QStringList TRollUp::Tape() const {
    QStringList lines;
    for (int i = 0; i < LBDisplay->count(); ++i)
        lines << LBDisplay->item(i)->text();
    return lines;
}

// Rebuilds the signed number from the columns of TapeLine and drops the operator: a line with a
// minus at 0 and "12.5" in the number column gives "-12.5". An empty tape or a blank line gives an
// empty string.
QString TRollUp::CurrentText() const {
    if (LBDisplay->count() == 0)
        return {};
    const QString line = LBDisplay->item(LBDisplay->count() - 1)->text();
    const QString number = line.mid(2, 20).trimmed();
    return line.startsWith(u'-') ? u'-' + number : number;
}

// The line is written with the operator held in op_, so callers must set op_ before calling this.
// Otherwise the line shows the old mark.
void TRollUp::setCurrentText(const QString& text) {
    if (LBDisplay->count() == 0)
        LBDisplay->addItem(QString());
    LBDisplay->item(LBDisplay->count() - 1)->setText(TapeLine(text, op_));
}

// The new line is blank and op_ is left alone; callers reset it afterwards, before they write the
// number.
void TRollUp::newLine() {
    LBDisplay->addItem(TapeLine(QString(), u' '));
    LBDisplay->setCurrentRow(LBDisplay->count() - 1);
}

void TRollUp::refresh() {
    for (QPushButton* b : {PercentButton, EqualButton, MulButton, MinusButton, PlusButton, DivideButton})
        paintButton(b, Qt::red);
    for (QPushButton* b : {ClearButton, BackButton, btnToM1, btnToM2, btnFromM1, btnFromM2})
        paintButton(b, Qt::blue);
    QPalette memory = lMemory->palette();
    memory.setColor(QPalette::Text, Qt::blue);
    lMemory->setPalette(memory);
    QFont small = BackButton->font();
    small.setPointSize(8);
    BackButton->setFont(small);
    // Focus goes back to the tape so that the next key reaches the calculator and not the memory
    // field.
    if (isVisible())
        LBDisplay->setFocus();
    if (LBDisplay->currentRow() < 0 && LBDisplay->count() > 0)
        LBDisplay->setCurrentRow(LBDisplay->count() - 1);
    // Rewriting the line with its own text brings the operator shown on the tape in step with op_.
    setCurrentText(CurrentText());
}

void TRollUp::Digit(int digit) {
    // The finished line must stay as the left operand. The new line is therefore added before
    // anything is written, and it starts as "0" so that the digit replaces it: after "12 +" the
    // keys 5 and 7 give "5" and then "57".
    if (op_ != u' ') {
        newLine();
        op_ = u' ';
        setCurrentText(u"0"_s);
    }
    QString t = CurrentText();
    if (t.size() < kMaxTyped) {
        if (t.isEmpty() || t == u"0"_s || t == u"-0"_s)
            t = QString::number(digit);
        else
            t += QString::number(digit);
        setCurrentText(t);
    }
    refresh();
}

// A number gets at most one separator. On an empty or a new line a zero is put in front, so the
// text can be read as a number at once.
void TRollUp::Point() {
    const QChar sep = decimalSeparator();
    if (op_ == u' ') {
        const QString t = CurrentText();
        if (!t.contains(sep) && t.size() < kMaxTyped)
            setCurrentText(t.isEmpty() ? u'0' + QString(sep) : t + sep);
    } else {
        newLine();
        op_ = u' ';
        setCurrentText(u'0' + QString(sep));
    }
    refresh();
}

// Unlike Digit and Point, this changes the last line even when it already carries an operator, and
// the operator stays: "5 +" becomes "-5 +".
void TRollUp::Sign() {
    const QString t = CurrentText();
    setCurrentText(t.startsWith(u'-') ? t.mid(1) : u'-' + t);
    refresh();
}

void TRollUp::Back() {
    QString t = CurrentText();
    t.chop(1);
    // The line falls back to zero instead of becoming blank or a bare minus: "-5" loses its digit,
    // leaves "-" and becomes "0".
    if (t.isEmpty() || t == u"-"_s)
        t = u"0"_s;
    setCurrentText(t);
    refresh();
}

// Clears the tape and the pending operator. The memory cells keep their values.
void TRollUp::Clear() {
    LBDisplay->clear();
    op_ = u' ';
    LBDisplay->addItem(TapeLine(u"0"_s, op_));
    LBDisplay->setCurrentRow(0);
    refresh();
}

// Rows outside the tape are answered with false, so Operation may ask for row -1 when the tape has
// one line. Blank lines and separators are no operands either.
bool TRollUp::lineIsNumber(int row) const {
    if (row < 0 || row >= LBDisplay->count())
        return false;
    const QString line = LBDisplay->item(row)->text();
    return !line.trimmed().isEmpty() && line != SeparatorLine();
}

// The row is not checked here, so lineIsNumber has to be asked first.
double TRollUp::lineValue(int row) const {
    const QString line = LBDisplay->item(row)->text();
    const double v = tapeNumber(line.mid(2, 20).trimmed());
    return line.startsWith(u'-') ? -v : v;
}

// Works strictly from left to right, without operator precedence. With "2 +" and "3" on the tape,
// pressing "x" adds a separator and "5 x"; typing 4 and "=" then gives 20. After a result the line
// above is a separator, so a further operator just marks the result and calculates nothing.
void TRollUp::Operation(QChar op) {
    // Dropping the old mark first lets a second operator replace the first: "5 +" followed by "x"
    // becomes "5 x".
    op_ = u' ';
    setCurrentText(CurrentText());
    const int previous = LBDisplay->count() - 2;
    if (lineIsNumber(previous)) {
        const double a = lineValue(previous);
        const QString prevLine = LBDisplay->item(previous)->text();
        // The operator to carry out stands at the end of the upper line; the argument op belongs
        // to the next step.
        const QChar prevOp = prevLine.isEmpty() ? u' ' : prevLine.back();
        const double b = tapeNumber(CurrentText());
        double result = 0;
        switch (prevOp.unicode()) {
            case u'%':
                // The upper line is the base and the lower one the percentage: "200 %" and 15 give
                // 15 * 200 / 100 = 30.
                result = b * a / 100;
                break;
            case u'*':
            case u'x':
                result = a * b;
                break;
            case u'+':
                result = a + b;
                break;
            case u'-':
                result = a - b;
                break;
            case u'/':
                // A zero divisor is reported and the result stays 0, which still goes onto the
                // tape below.
                if (b == 0)
                    rtl::ask(rtl::DlgKind::Error, QString(), u"Деление на Ноль!"_s, rtl::mbOK);
                else
                    result = a / b;
                break;
            default:
                break;
        }
        LBDisplay->addItem(SeparatorLine());
        newLine();
        QString text = rtl::floatToStr(result);
        // The result must carry the tape's separator, because Point looks for that character
        // before adding another.
        text.replace(u'.', decimalSeparator());
        setCurrentText(text);
    }
    // "=" leaves op_ as a space, so the result line remains open for editing.
    if (op != u'=') {
        op_ = op;
        setCurrentText(CurrentText());
    }
    refresh();
}

// The number replaces what the cell held; nothing is summed. Cell 2 maps to index 1 and any other
// value to index 0, and the memory field shows the first cell.
void TRollUp::StoreMemory(int cell) {
    memory_[cell == 2 ? 1 : 0] = CurrentText().left(kMaxMemory);
    if (cell != 2)
        lMemory->setText(memory_[0]);
    refresh();
}

// After an operator the stored number goes onto a new line as the second operand; otherwise it
// overwrites the number being typed. A cell that holds no text gives a blank line, which counts as
// 0 in a calculation.
void TRollUp::RecallMemory(int cell) {
    if (op_ != u' ') {
        newLine();
        op_ = u' ';
    }
    setCurrentText(memory_[cell == 2 ? 1 : 0]);
    refresh();
}

// The returned value replaces the number on the last line, converted to the tape's separator
// first.
void TRollUp::CurrencyCalculatorClick() {
    const double value = ShowCurrencyCalculator(nullptr, true, true);
    QString text = rtl::floatToStr(value);
    text.replace(u'.', decimalSeparator());
    setCurrentText(text);
    refresh();
}

// The caption follows what SelectClick will do: hand over the number when there is a target, close
// the window when there is none.
void TRollUp::SetTarget(QWidget* target) {
    target_ = target;
    btnSelect->setText(target ? u"&Выбрать"_s : u"&Выход"_s);
}

void TRollUp::SelectClick() {
    // target_ is a guarded pointer, so a field destroyed in the meantime counts as no target.
    if (!target_) {
        close();
        return;
    }
    const QString text = CurrentText().trimmed();
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(target_.data())) {
        picture->setValue(text);
        picture->setModified(true);
    } else if (auto* edit = qobject_cast<QLineEdit*>(target_.data())) {
        edit->setText(text);
        // QLineEdit::setText clears the modified flag, so it has to be set after the text for the
        // field to count as edited.
        edit->setModified(true);
    }
    FocusTargetWindow(target_);
}

// Qt gives a null source for a drag from another program, which is refused. The tape itself is
// ruled out because its lines can be dragged too.
bool TRollUp::AcceptsDropFrom(const QObject* source) const {
    if (!source || source == LBDisplay || source == LBDisplay->viewport())
        return false;
    return qobject_cast<const vcl::PictureEdit*>(source) || qobject_cast<const QLabel*>(source);
}

// Replays the text as key presses, so the length limit and the single separator hold here too.
// Either a point or a comma counts as the separator, and other characters are skipped: "1 234,50"
// arrives as 1234 and 50 with the tape's own separator between them.
void TRollUp::DropText(const QString& text) {
    if (op_ != u' ')
        newLine();
    op_ = u' ';
    // The zero gives way to the first digit, so a number being typed is replaced and not extended.
    setCurrentText(u"0"_s);
    for (QChar c : text.trimmed()) {
        if (c.isDigit())
            Digit(c.digitValue());
        else if (c == u'.' || c == u',')
            Point();
    }
    refresh();
}

// Returns true for a key that was used up, and false leaves it to the normal handling.
bool TRollUp::handleKey(QKeyEvent* key) {
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const int k = key->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        Digit(k - Qt::Key_0);
        return true;
    }
    switch (k) {
        case Qt::Key_Backspace:
            Back();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ctrl+Enter hands the number to the target field. Without a target it calculates, as
            // plain Enter does.
            if (ctrl && target_)
                SelectClick();
            else
                Operation(u'=');
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Delete:
            Clear();
            return true;
        case Qt::Key_Asterisk:
        case Qt::Key_Plus:
        case Qt::Key_Minus:
            // These signs count from the numeric keypad; from the main keyboard they are passed
            // on.
            if (!keypad)
                return false;
            Operation(k == Qt::Key_Asterisk ? u'*' : k == Qt::Key_Plus ? u'+' : u'-');
            return true;
        case Qt::Key_Slash:
            // The keypad's divide, else the key that is the point on the Russian layout.
            if (keypad)
                Operation(u'/');
            else
                Point();
            return true;
        case Qt::Key_Comma:
        case Qt::Key_Period:
            Point();
            return true;
        case Qt::Key_Equal:
            Operation(u'=');
            return true;
        case Qt::Key_F1:
            RecordHelpRequest(HelpContext());
            return true;
        default:
            return false;
    }
}

bool TRollUp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // The memory field keeps its keys.
        if (watched == lMemory || focusWidget() == lMemory)
            return THelpBtnForm::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == LBDisplay->viewport() &&
               (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (AcceptsDropFrom(drag->source()) && drag->mimeData()->hasText())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    } else if (watched == LBDisplay->viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (AcceptsDropFrom(drop->source())) {
            DropText(drop->mimeData()->text());
            drop->acceptProposedAction();
        }
        // The drop ends here even when refused, so the list does not insert the text as an item of
        // its own.
        return true;
    }
    return THelpBtnForm::eventFilter(watched, event);
}

void TRollUp::savePlacement() {
    TFormStorage(kRollUpSection).SavePlacement(this);
}

// The place is saved before the base class finishes the dialog.
void TRollUp::done(int result) {
    savePlacement();
    THelpBtnForm::done(result);
}

TRollUp* DeskCalculator() {
    return deskCalculator();
}

void ShowCalculator(QWidget* target, bool show) {
    // The form and the retargeting are set up once and again only if the form was destroyed. This
    // happens even when show is false, so the target is remembered for a later showing.
    if (!deskCalculator()) {
        deskCalculator() = new TRollUp;
        InstallCalculatorsRetarget();
    }
    TRollUp* form = deskCalculator();
    form->SetTarget(target);
    if (!show) {
        form->hide();
        return;
    }
    form->show();
    // A form left rolled up to its caption is unfolded, so the calculator can be used at once.
    form->Decorator()->SetRollUp(false);
    form->raise();
}
