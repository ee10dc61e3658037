/*
 * Shows the state of the parser given to setParser and lets the user change its variables and
 * debug switches. UpdateParser refills the list of data sources and passes the current row to
 * SelectDS, which refills the variables and functions and goes on to SelectVar and SelectFunc.
 * SetUp runs that refresh first, then shows the source text, the current character and the
 * message. The run and stop buttons do no more than change Waiting and Stop, which whoever drives
 * the script has to watch. The parser is a plain pointer that the panel does not own, so it must
 * stay alive while it is set.
 */
#include "framework/scripthost/Fdebug.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/Parser.h"
#include "framework/engine/ParserDebug.h"

#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/TextCodec.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <malloc.h>

#include <exception>

namespace {

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* toggle(QWidget* parent, const char* name, const QString& caption) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setCheckable(true);
    return b;
}

// Base is the colour a text edit paints behind its text. The palette is copied, changed and set
// back, which leaves its other colours alone.
void setBackground(QPlainTextEdit* edit, const QColor& color) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

}  // namespace

TDebugForm::TDebugForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DebugForm"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Msg = named(new QLabel(this), "Msg");
    Msg->setAutoFillBackground(true);
    Msg->setPalette(QPalette(QColor(0xFF, 0xFF, 0xE1)));
    SpeedButton4 = named(new QToolButton(this), "SpeedButton4");
    SpeedButton4->setText(QStringLiteral("OEM"));
    LRes = named(new QLabel(this), "LRes");
    top->addWidget(Msg, 1);
    top->addWidget(SpeedButton4);
    top->addWidget(LRes);
    layout->addLayout(top);

    Pages = named(new QTabWidget(this), "PageControl1");
    auto* script = new QWidget;
    auto* scriptLayout = new QVBoxLayout(script);
    NamePanel = named(new QLabel(script), "NamePanel");
    Txt = named(new QPlainTextEdit(script), "Txt");
    Txt->setReadOnly(true);
    scriptLayout->addWidget(NamePanel);
    scriptLayout->addWidget(Txt, 1);
    Pages->addTab(script, QStringLiteral("Скрипт"));

    // The widgets made here without a parent get one when they are added to a splitter, a tab page
    // or the layout of a page, and are freed with it.
    auto* objects = new QSplitter;
    cbDS = named(new QListWidget, "cbDS");
    auto* vars = new QWidget;
    auto* varsLayout = new QVBoxLayout(vars);
    varsLayout->addWidget(new QLabel(QStringLiteral(" Переменные")));
    VarList = named(new QListWidget, "VarList");
    EValue = named(new QLineEdit, "EValue");
    btnSet = named(new QPushButton(QStringLiteral("Ввод")), "btnSet");
    varsLayout->addWidget(VarList, 1);
    varsLayout->addWidget(EValue);
    varsLayout->addWidget(btnSet);
    auto* funcs = new QWidget;
    auto* funcsLayout = new QVBoxLayout(funcs);
    funcsLayout->addWidget(new QLabel(QStringLiteral(" Функции")));
    cbFunc = named(new QListWidget, "cbFunc");
    ENB = named(new QPlainTextEdit, "ENB");
    RB = named(new QPlainTextEdit, "RB");
    EXB = named(new QPlainTextEdit, "EXB");
    // The casts give the braced list one element type; the loop could not deduce it from pointers
    // to different classes.
    for (QWidget* w : {static_cast<QWidget*>(cbFunc), static_cast<QWidget*>(ENB), static_cast<QWidget*>(RB),
                       static_cast<QWidget*>(EXB)})
        funcsLayout->addWidget(w);
    objects->addWidget(cbDS);
    objects->addWidget(vars);
    objects->addWidget(funcs);
    Pages->addTab(objects, QStringLiteral("Объекты"));
    layout->addWidget(Pages, 1);

    PMemo = named(new QWidget(this), "PMemo");
    auto* memoLayout = new QVBoxLayout(PMemo);
    MsgMemo = named(new QTextEdit(PMemo), "MsgMemo");
    MsgMemo->setReadOnly(true);
    memoLayout->addWidget(MsgMemo);
    // Stays hidden until SetUp gets a message of more than one line.
    PMemo->hide();
    layout->addWidget(PMemo);

    auto* bottom = new QHBoxLayout;
    btnRun = named(new QPushButton(QStringLiteral("Пуск"), this), "btnRun");
    btnStop = named(new QPushButton(QStringLiteral("Стоп"), this), "btnStop");
    btnDebug = toggle(this, "btnDebug", QStringLiteral("Отладка"));
    btnTrace = toggle(this, "btnTrace", QStringLiteral("Трасса"));
    btnGoDown = toggle(this, "btnGoDown", QStringLiteral("Внутрь"));
    btnStopOnError = toggle(this, "btnStopOnError", QStringLiteral("Ошибки"));
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Обновить"));
    for (QWidget* w :
         {static_cast<QWidget*>(btnRun), static_cast<QWidget*>(btnStop), static_cast<QWidget*>(btnDebug),
          static_cast<QWidget*>(btnTrace), static_cast<QWidget*>(btnGoDown),
          static_cast<QWidget*>(btnStopOnError), static_cast<QWidget*>(SpeedButton1)})
        bottom->addWidget(w);
    layout->addLayout(bottom);

    // These signals also come when code changes the current row, not just on a click, which is why
    // the refilling methods block them.
    connect(cbDS, &QListWidget::currentRowChanged, this, &TDebugForm::SelectDS);
    connect(VarList, &QListWidget::currentRowChanged, this, &TDebugForm::SelectVar);
    connect(cbFunc, &QListWidget::currentRowChanged, this, &TDebugForm::SelectFunc);
    connect(btnSet, &QPushButton::clicked, this, &TDebugForm::setVariable);
    connect(btnRun, &QPushButton::clicked, this, [this] { Waiting = false; });
    connect(btnStop, &QPushButton::clicked, this, [this] { Stop = true; });
    // The switches are tied to clicked and not to toggled: setChecked in UpdateParser does not
    // emit clicked, so a refresh does not write the flags back.
    for (QPushButton* b : {btnDebug, btnTrace, btnGoDown, btnStopOnError})
        connect(b, &QPushButton::clicked, this, &TDebugForm::writeFlags);
    connect(SpeedButton1, &QToolButton::clicked, this, &TDebugForm::UpdateParser);
    connect(SpeedButton4, &QToolButton::clicked, this, &TDebugForm::switchCodePage);
}

void TDebugForm::setParser(TParser* parser) {
    Parser = parser;
    if (!Parser) {
        hide();
        return;
    }
    UpdateParser();
    show();
}

void TDebugForm::UpdateParser() {
    if (!Parser)
        return;
    // The choice is remembered by row number, not by name, since the list is rebuilt from nothing.
    const int current = cbDS->currentRow();
    {
        // Without the blocker, clearing and selecting would call SelectDS while the list is half
        // built.
        const QSignalBlocker block(cbDS);
        cbDS->clear();
        for (int i = 0; i < Parser->Segment->cmdSizeOfDSSegment(); ++i)
            cbDS->addItem(Parser->Segment->cmdDSNameByIndex(i));
        // A row that no longer exists becomes "none": with row 3 chosen and two sources left, the
        // result is -1, and SelectDS then just empties the other lists.
        cbDS->setCurrentRow(current < cbDS->count() ? current : -1);
    }
    // Called by hand because the signal was blocked, and also when the row is the same, as the
    // variables may have changed since the last refresh.
    SelectDS(cbDS->currentRow());
    if (TParserDebug* d = Parser->Debug) {
        btnDebug->setChecked(d->Debug);
        btnTrace->setChecked(d->Trace);
        btnGoDown->setChecked(d->GoDown);
        btnStopOnError->setChecked(d->StopOnError);
    }
    // The number of bytes the C library's allocator has in use for the whole process, not for the
    // script alone.
    LRes->setText(QString::number(qulonglong(mallinfo2().uordblks)));
}

void TDebugForm::SetUp(const QString& msg) {
    UpdateParser();
    TParserSource* source = Parser ? Parser->Source : nullptr;
    NamePanel->setText(source ? source->Name : QString());
    Txt->setPlainText(source ? source->GetText() : QString());
    // Without a source the position is -1, which selectCurrentChar takes as nothing to mark. The
    // text has to be in Txt before the marking, because setting it resets the cursor.
    selection_ = source ? source->Pos : -1;
    selectCurrentChar();
    const QString error = Parser ? Parser->ErrorText : QString();
    // The parser's own error wins over the message passed in: with msg "step" and an error "bad
    // name" the label reads "<bad name>", in red.
    const QString text = error.isEmpty() ? msg : error;
    Msg->setText(u'<' + text + u'>');
    MsgMemo->clear();
    // The colour holds for the new text because the memo was just cleared: setPlainText keeps the
    // current format only when the cursor is at the start of the document.
    MsgMemo->setTextColor(error.isEmpty() ? palette().color(QPalette::Text) : QColor(Qt::red));
    MsgMemo->setPlainText(text);
    QPalette p = Msg->palette();
    p.setColor(QPalette::WindowText,
               error.isEmpty() ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    Msg->setPalette(p);
    // One of the two is shown at a time: the label for a single line, the memo for more.
    // isVisibleTo asks whether the memo would show inside the panel, which gives the right answer
    // even while the panel itself is hidden.
    PMemo->setVisible(MsgMemo->document()->lineCount() > 1);
    Msg->setVisible(!PMemo->isVisibleTo(this));
}

void TDebugForm::selectCurrentChar() {
    // The document counts one closing paragraph mark beyond the text. A text of 5 characters has a
    // count of 6, so positions 0 to 4 can be marked and 5, the end of the text, cannot.
    if (selection_ < 0 || selection_ + 1 >= Txt->document()->characterCount())
        return;
    QTextCursor c = Txt->textCursor();
    c.setPosition(selection_);
    // Moving with the anchor kept selects exactly one character.
    c.setPosition(selection_ + 1, QTextCursor::KeepAnchor);
    Txt->setTextCursor(c);
    Txt->ensureCursorVisible();
}

void TDebugForm::ClearDS() {
    // Blocked so that emptying the lists does not call SelectVar and SelectFunc.
    const QSignalBlocker a(VarList), b(cbFunc);
    VarList->clear();
    cbFunc->clear();
    ENB->clear();
    RB->clear();
    EXB->clear();
    EValue->clear();
}

// Always clears first, so an index of -1 or a source that is not found leaves the page empty
// instead of showing the previous source.
void TDebugForm::SelectDS(int index) {
    ClearDS();
    TDS* ds = Parser && index >= 0 ? Parser->Segment->cmdDSByIndex(index) : nullptr;
    if (!ds)
        return;
    {
        const QSignalBlocker a(VarList), b(cbFunc);
        for (int i = 0; i < ds->Vars->cmdSizeOfVarSegment(); ++i)
            VarList->addItem(ds->Vars->cmdVarNameByIndex(i));
        for (int i = 0; i < ds->Funcs.cmdSizeOfFuncSegment(); ++i)
            cbFunc->addItem(ds->Funcs.cmdFuncNameByIndex(i));
    }
    SelectVar(VarList->currentRow());
    SelectFunc(cbFunc->currentRow());
}

void TDebugForm::SelectVar(int index) {
    TDS* ds = Parser && cbDS->currentRow() >= 0 ? Parser->Segment->cmdDSByIndex(cbDS->currentRow()) : nullptr;
    // The index is checked against the variables as they are now, not against the list, which may
    // date from an earlier refresh. A bad index leaves the edit field as it was.
    if (ds && index >= 0 && index < ds->Vars->cmdSizeOfVarSegment())
        EValue->setText(ds->Vars->cmdVarByIndex(index)->RAsString());
}

void TDebugForm::SelectFunc(int index) {
    TDS* ds = Parser && cbDS->currentRow() >= 0 ? Parser->Segment->cmdDSByIndex(cbDS->currentRow()) : nullptr;
    if (!ds || index < 0 || index >= ds->Funcs.cmdSizeOfFuncSegment())
        return;
    const TFuncDef* f = ds->Funcs.cmdFuncByIndex(index);
    // A function may lack any of the three sources; its box is then emptied, so that no text of
    // the function chosen before remains.
    ENB->setPlainText(f->Enter ? f->Enter->GetText() : QString());
    RB->setPlainText(f->Run ? f->Run->GetText() : QString());
    EXB->setPlainText(f->Exit ? f->Exit->GetText() : QString());
}

// A text that is no value of the variable's type is refused with the conversion's message; an error
// must not leave a window event.
void TDebugForm::setVariable() {
    TDS* ds = Parser && cbDS->currentRow() >= 0 ? Parser->Segment->cmdDSByIndex(cbDS->currentRow()) : nullptr;
    const int index = VarList->currentRow();
    if (!ds || index < 0 || index >= ds->Vars->cmdSizeOfVarSegment())
        return;
    TVarValue* var = ds->Vars->cmdVarByIndex(index);
    try {
        // The text is converted into a copy, which brings the variable's type along. If the
        // conversion throws, the assignment below is not reached and the script's variable keeps
        // its value.
        TVarValue edited(*var);
        edited.WAsString(EValue->text());
        *var = edited;
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
}

// The opposite direction of UpdateParser: all four switches are written, whichever was clicked.
void TDebugForm::writeFlags() {
    if (!Parser || !Parser->Debug)
        return;
    Parser->Debug->Debug = btnDebug->isChecked();
    Parser->Debug->Trace = btnTrace->isChecked();
    Parser->Debug->GoDown = btnGoDown->isChecked();
    Parser->Debug->StopOnError = btnStopOnError->isChecked();
}

void TDebugForm::switchCodePage() {
    // The button's caption holds the state. It starts as "OEM", so the first click converts from
    // 866 to 1251 and leaves "Dos"; the next converts back and leaves "Win", and from there the
    // two alternate.
    const bool toAnsi = SpeedButton4->text() != QStringLiteral("Dos");
    try {
        // The shown text is first turned back into bytes, because it is the bytes that are read
        // anew in the other code page.
        const std::string bytes = win::fromQString(Msg->text(), win::CodePage::Cp1251);
        const std::string converted = toAnsi
                                          ? win::recode(bytes, win::CodePage::Cp866, win::CodePage::Cp1251)
                                          : win::recode(bytes, win::CodePage::Cp1251, win::CodePage::Cp866);
        Msg->setText(win::toQString(converted, win::CodePage::Cp1251));
        SpeedButton4->setText(toAnsi ? QStringLiteral("Dos") : QStringLiteral("Win"));
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
}

// Run gives back the buttons and the white background but not the text, which returns with the
// next SetUp.
void TDebugForm::Idle() {
    btnRun->setEnabled(false);
    btnStop->setEnabled(false);
    Txt->clear();
    setBackground(Txt, Qt::lightGray);
}

void TDebugForm::Run() {
    btnRun->setEnabled(true);
    btnStop->setEnabled(true);
    setBackground(Txt, Qt::white);
}

// Activating the window again keeps the current character marked.
bool TDebugForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        selectCurrentChar();
    return QWidget::event(e);
}
