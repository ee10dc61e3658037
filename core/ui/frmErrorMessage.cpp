/*
 * Builds a message dialog with a title, a box of lines and a column of buttons, and reports which
 * button closed it. The free functions gather title and lines from a string holder, the string
 * resources or a split text, and pass them to Execute with a bit mask or to ExecuteCustom with a
 * list of kinds. Both fill the dialog, append the buttons and end in run, which sizes it, sets the
 * focus and shows it. Buttons are added and never removed, so a second run of the same object
 * would keep those of the first.
 */
#include "core/ui/frmErrorMessage.h"

#include "core/text/ResourceText.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/RichText.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int kMinWidth = 407;
constexpr int kMinHeight = 228;
constexpr int kButtonWidth = 99;
constexpr int kButtonHeight = 25;
// Counted to the left edge of the buttons: 118 less the width of 99 leaves a margin of 19. The
// pitch of 32 leaves 7 between buttons 25 high.
constexpr int kButtonsFromRight = 118;
constexpr int kRowPitch = 32;
constexpr int kFirstRowTop = 10;
constexpr int kTextLeft = 52;

// The result is also kept on the button as a property; the click handler does not read it but uses
// its own captured copy.
const char* const kResultProperty = "messageResult";

// One fixed button. A resourceId other than 0 takes precedence over the caption.
struct KindButton {
    const char* caption;
    int resourceId;  // the class library's standard text, when the button has one
    int result;
};

// Indexed by the button kind; kinds 0 and 19 have no fixed button.
const KindButton kKindButtons[21] = {
    {"", 0, 0},
    {"&Отложить", 0, mrmDefer},
    {"О&тключить", 0, mrmDisable},
    {"&Настроить", 0, mrmSetup},
    {"&Выполнить", 0, mrmExecute},
    {"", 65364, 4},
    {"", 65391, 6},
    {"", 65360, 7},
    {"Да для всех", 0, mrmYesToAll},
    {"Нет для всех", 0, mrmNoToAll},
    {"О&чистить", 0, mrmClear},
    {"Доб&авить", 0, mrmAdd},
    {"", 65366, 8},
    {"", 65389, 1},
    {"", 65390, 2},
    {"", 65362, mrmClose},
    {"&Копия", 0, mrmCopy},
    {"&Продолжить", 0, mrmContinue},
    {"По &умолчанию", 0, mrmDefault},
    {"", 0, 0},
    {"", 65361, 0},
};

// Window titles of the kinds 0 to 3 are the standard texts from this one on.
constexpr int kFirstKindTitleId = 65329;

// Gives the lines as its result and the title through the pointer, which is written unchecked and
// must not be null.
QStringList linesOf(const TStringHolder* strings, int titleId, int firstId, int lastId, QString* title) {
    *title = MessageString(strings, titleId);
    return CollectMessageLines(strings, firstId, lastId);
}

}  // namespace

QString ButtonKindCaption(int kind) {
    if (kind < 0 || kind > bkHelp)
        return QString();
    const KindButton& b = kKindButtons[kind];
    // The captions in the table are Cyrillic literals, hence the conversion from UTF-8. Kind 1
    // takes its literal, kind 6 the resource 65391.
    return b.resourceId ? ResourceText(b.resourceId) : QString::fromUtf8(b.caption);
}

int ButtonKindResult(int kind) {
    // An unknown kind answers 0, the same as the help button.
    if (kind < 0 || kind > bkHelp)
        return 0;
    return kKindButtons[kind].result;
}

QString MessageKindTitle(int kind) {
    // The resources follow the order of the kinds: mtInformation (2) reads 65331. Renumbering the
    // mt constants would mix up the titles.
    return kind >= mtWarning && kind <= mtConfirmation ? ResourceText(kFirstKindTitleId + kind) : QString();
}

TfrmErrorMessage::TfrmErrorMessage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmErrorMessage"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    QFont f(QStringLiteral("Arial Cyr"));
    // A new QFont has its own default size; this keeps the dialog's size and changes the family
    // alone.
    f.setPointSize(font().pointSize());
    setFont(f);
    // layoutControls subtracts fixed amounts from width and height; at this minimum the line box
    // still gets 228 - 80 = 148 pixels of height.
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    lblMessage = new QLabel(Bevel1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    // Without this the label might take a title that looks like markup for rich text.
    lblMessage->setTextFormat(Qt::PlainText);
    edLines = new QTextEdit(this);
    edLines->setObjectName(QStringLiteral("edLines"));
    edLines->setReadOnly(true);
    edLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Concerns what the user pastes or drops; fill can still insert formatted text through a
    // cursor.
    edLines->setAcceptRichText(false);
    // Merely remembered here and applied by fill, so SetLinesColor has an effect only before
    // Execute or ExecuteCustom.
    linesColor_ = palette().color(QPalette::Button);
    layoutControls();
}

void TfrmErrorMessage::fill(const QString& title, int kind, const QStringList& lines) {
    kind_ = kind;
    setWindowTitle(MessageKindTitle(kind));
    // SP_CustomBase stands for "no standard icon"; a kind outside the four keeps it and gets the
    // application's icon below.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (kind) {
        case mtWarning:
            pixmap = QStyle::SP_MessageBoxWarning;
            break;
        case mtError:
            pixmap = QStyle::SP_MessageBoxCritical;
            break;
        case mtInformation:
            pixmap = QStyle::SP_MessageBoxInformation;
            break;
        case mtConfirmation:
            pixmap = QStyle::SP_MessageBoxQuestion;
            break;
        default:
            break;
    }
    const QIcon icon =
        pixmap == QStyle::SP_CustomBase ? QApplication::windowIcon() : style()->standardIcon(pixmap);
    imgIcon->setPixmap(icon.pixmap(32, 32));

    lblMessage->setText(title);
    // One text stream, as the box takes it: a text that opens with the rich-text header is formatted.
    const QString text = lines.join(QStringLiteral("\n"));
    edLines->clear();
    if (IsRichText(text)) {
        QTextCursor cursor(edLines->document());
        InsertRichText(cursor, text);
    } else {
        edLines->setPlainText(text);
    }
    QPalette p = edLines->palette();
    p.setColor(QPalette::Base, linesColor_);
    edLines->setPalette(p);
}

// Appends one button; its place in buttons_ is its row on the window. The result is bound to the
// click by value. A help button records the help request and leaves the dialog open, so its result
// never ends a run.
QPushButton* TfrmErrorMessage::addButton(const QString& caption, int result, bool help) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("btn%1").arg(buttons_.size() + 1));
    b->setProperty(kResultProperty, result);
    b->setAutoDefault(true);
    if (help) {
        connect(b, &QPushButton::clicked, this, [this] { RecordHelpRequest(helpContext_); });
    } else {
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    buttons_.append(b);
    return b;
}

void TfrmErrorMessage::addKindButton(int kind) {
    // Kinds without a fixed button are skipped silently, so bits 0 and 19 of a mask make nothing.
    if (kind <= 0 || kind > bkHelp || kind == bkCustom)
        return;
    addButton(ButtonKindCaption(kind), ButtonKindResult(kind), kind == bkHelp);
}

int TfrmErrorMessage::Execute(const QString& title, int kind, const QStringList& lines, uint32_t mask,
                              int helpCtx, bool modeless) {
    fill(title, kind, lines);
    helpContext_ = helpCtx;
    if (helpCtx != 0)
        mask |= ButtonMask(bkHelp);
    // The buttons stand in the order of their bit numbers, whatever order the caller combined them
    // in: mbmOkCancel gives OK (13) above Cancel (14). The first row gets the focus.
    for (int bit = 0; bit <= bkHelp; ++bit) {
        if (mask & ButtonMask(bit))
            addKindButton(bit);
    }
    return run(0, modeless);
}

int TfrmErrorMessage::ExecuteCustom(const QString& title, int kind, const QStringList& lines,
                                    const QList<int>& buttons, int defaultIndex, int helpCtx, bool modeless,
                                    const QStringList& captions) {
    fill(title, kind, lines);
    helpContext_ = helpCtx;
    int focusRow = 0;
    int captionNo = 0;
    bool hasHelp = false;
    for (int i = 0; i < buttons.size(); ++i) {
        // An entry may add no button, so positions in the list and rows on the window can differ.
        // For kinds 19, 19, 14 with captions "" and "Go", the first entry adds nothing, "Go" is
        // row 0 and Cancel row 1; defaultIndex 2 therefore gives focusRow 1.
        const int before = int(buttons_.size());
        const int k = buttons[i];
        if (k == bkCustom) {
            // Counted for an empty caption too, so a result names the caption's place in the list:
            // in the example above "Go" answers -2, not -1.
            ++captionNo;
            if (captionNo <= captions.size()) {
                const QString& text = captions[captionNo - 1];
                if (!text.isEmpty()) {
                    // Text after the first bar becomes the tooltip, and further bars break its
                    // lines: "Send|Now|or later" shows "Send" with a tooltip of two lines.
                    const qsizetype bar = text.indexOf(u'|');
                    QPushButton* b = addButton(bar < 0 ? text : text.left(bar), -captionNo);
                    if (bar >= 0)
                        b->setToolTip(text.mid(bar + 1).replace(u'|', u'\n'));
                }
            } else {
                // When the captions run out the number itself is shown: a third custom button
                // without a caption reads "(3)" and answers -3.
                addButton(QStringLiteral("(%1)").arg(captionNo), -captionNo);
            }
        } else if (k == bkHelp) {
            // Repeated help entries give one button. hasHelp also stops the help context from
            // adding another after the loop.
            if (!hasHelp)
                addKindButton(bkHelp);
            hasHelp = true;
        } else {
            addKindButton(k);
        }
        // If the default entry made no button, the focus stays on the first row.
        if (i == defaultIndex && buttons_.size() > before)
            focusRow = before;
    }
    if (helpCtx != 0 && !hasHelp)
        addKindButton(bkHelp);
    return run(focusRow, modeless);
}

int TfrmErrorMessage::run(int focusRow, bool modeless) {
    // Room for every button row, whatever the design height.
    const int needed = kFirstRowTop + kRowPitch * int(buttons_.size()) + kFirstRowTop;
    if (height() < needed)
        resize(width(), needed);
    // Called directly, because the new buttons have no place yet and a hidden window gets its
    // resize event later, if it was resized at all.
    layoutControls();
    // An edit control goes before the buttons. The cast below then gives null for it, and no
    // button is made the default here.
    QWidget* focus = editControl_;
    if (!focus && focusRow < buttons_.size())
        focus = buttons_[focusRow];
    if (auto* b = qobject_cast<QPushButton*>(focus))
        b->setDefault(true);

    vcl::ArrowCursor arrow;
    if (modeless) {
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);
        // A button ends the dialog through done(), which emits finished. Together with the
        // attribute this may queue the deletion twice, but the object is still deleted once. It
        // must therefore come from new.
        connect(this, &QDialog::finished, this, &QObject::deleteLater);
        QDialog::show();
        activateWindow();
        if (focus)
            focus->setFocus();
        // Not an answer of the user, though it equals the result of OK; the real one is in
        // ModelessResult while the dialog exists.
        return 1;
    }
    if (focus)
        focus->setFocus();
    // Describes the dialog to the host from what the widgets hold by now, so formatted lines are
    // passed on as plain text. The message comes first, then the lines if there are any.
    vcl::DialogRecord record;
    record.sort = QStringLiteral("message");
    record.title = windowTitle();
    record.text = lblMessage->text();
    const QString lines = edLines->toPlainText();
    if (!lines.isEmpty())
        record.text += u'\n' + lines;
    for (const QPushButton* b : buttons_)
        record.buttons << vcl::plainCaption(b->text());
    return vcl::execDialog(*this, record);
}

void TfrmErrorMessage::layoutControls() {
    const int w = width();
    const int h = height();
    // At a width of 407 the text column is 407 - 118 - 10 - 52 = 227 wide and ends at 279, 10
    // short of the buttons at 289.
    const int textWidth = w - kButtonsFromRight - 10 - kTextLeft;
    imgIcon->setGeometry(10, 15, 32, 32);
    Bevel1->setGeometry(kTextLeft, 8, textWidth, 57);
    lblMessage->setGeometry(4, 4, textWidth - 8, 49);
    edLines->setGeometry(kTextLeft, 70, textWidth, h - 70 - 10);
    for (int r = 0; r < buttons_.size(); ++r)
        buttons_[r]->setGeometry(w - kButtonsFromRight, kRowPitch * r + kFirstRowTop, kButtonWidth,
                                 kButtonHeight);
}

void TfrmErrorMessage::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutControls();
}

void TfrmErrorMessage::keyPressEvent(QKeyEvent* e) {
    // Taken before QDialog sees it, which would turn Escape into reject() and the answer 2. Escape
    // answers mrmClose instead.
    if (e->key() == Qt::Key_Escape) {
        if (e->modifiers() == Qt::NoModifier)
            done(mrmClose);
        return;  // with Shift, Ctrl or Alt it does nothing
    }
    QDialog::keyPressEvent(e);
}

// The close box.
void TfrmErrorMessage::reject() {
    // The value of Cancel, so callers can tell the close box from Escape, and must expect both
    // even when the dialog has no such button.
    done(2);
}

// A message must be answered: while it is up it takes the focus back from the program's other windows.
void TfrmErrorMessage::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Limited to the active modal dialog: a modeless one may lose the focus, and one covered by a
    // further modal dialog does not fight it.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        QApplication::activeModalWidget() == this) {
        // Waits until the change of activation has been handled. The dialog may be closed by then,
        // so the conditions are tested again; if it is destroyed, Qt drops the call.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && QApplication::activeModalWidget() == this)
                activateWindow();
        });
    }
}

QString MessageString(const TStringHolder* strings, int id) {
    // With a holder the id is an index from 0, and an id outside it gives an empty text without
    // falling back on the resources.
    if (strings)
        return id >= 0 && id < strings->size() ? strings->at(id) : QString();
    return ResourceText(id);
}

QStringList CollectMessageLines(const TStringHolder* strings, int firstId, int lastId) {
    QStringList out;
    // Both ends are included, and an id without a text still adds an empty line: 10 to 12 gives
    // three lines.
    for (int id = firstId; id <= lastId; ++id)
        out << MessageString(strings, id);
    return out;
}

QStringList SplitMessageText(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each break closes a line, so empty lines in the middle are kept: "a", CR LF, CR LF, "b",
        // LF gives "a", "" and "b".
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        out << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text that ends in a break gets no further empty line, and an empty text gives an empty list.
    if (start < text.size())
        out << text.mid(start);
    return out;
}

int ShowResMessage(const TStringHolder* strings, int titleId, int firstId, int lastId, int helpCtx) {
    return MessageDlgRes(strings, titleId, firstId, lastId, mtError, ButtonMask(bkOk), helpCtx);
}

int MessageDlgRes(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind, uint32_t mask,
                  int helpCtx) {
    QString title;
    const QStringList lines = linesOf(strings, titleId, firstId, lastId, &title);
    return ShowMessageForm(title, kind, lines, mask, helpCtx);
}

int MessageDlgLines(const TStringHolder* strings, const QString& title, int firstId, int lastId, int kind,
                    uint32_t mask, int helpCtx) {
    return ShowMessageForm(title, kind, CollectMessageLines(strings, firstId, lastId), mask, helpCtx);
}

int MessageDlgText(const QString& title, const QString& text, int kind, uint32_t mask, int helpCtx) {
    return ShowMessageForm(title, kind, SplitMessageText(text), mask, helpCtx);
}

int ShowMessageForm(const QString& title, int kind, const QStringList& lines, uint32_t mask, int helpCtx) {
    // A modal run returns after the dialog has closed, so it can live on the stack.
    TfrmErrorMessage dlg;
    return dlg.Execute(title, kind, lines, mask, helpCtx, false);
}

int ShowMessageFormModeless(const QString& title, int kind, const QStringList& lines, uint32_t mask,
                            int helpCtx) {
    auto* dlg = new TfrmErrorMessage;  // frees itself when closed
    return dlg->Execute(title, kind, lines, mask, helpCtx, true);
}

int ShowMessageFormFmt(const QString& title, int kind, const QStringList& lines, const QList<int>& buttons,
                       int defaultIndex, int helpCtx, const QStringList& captions) {
    TfrmErrorMessage dlg;
    return dlg.ExecuteCustom(title, kind, lines, buttons, defaultIndex, helpCtx, false, captions);
}

int MessageDlgResFmt(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind,
                     const QList<int>& buttons, int defaultIndex, int helpCtx, const QStringList& captions) {
    QString title;
    const QStringList lines = linesOf(strings, titleId, firstId, lastId, &title);
    return ShowMessageFormFmt(title, kind, lines, buttons, defaultIndex, helpCtx, captions);
}

int MessageDlgResArgs(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind,
                      std::initializer_list<rtl::FormatArg> args, const QList<int>& buttons, int defaultIndex,
                      int helpCtx, const QStringList& captions) {
    QString title;
    // The lines are joined before formatting so that one argument list serves placeholders in
    // different lines. Splitting comes afterwards, so an argument that holds line breaks yields
    // lines of its own.
    const QString joined = linesOf(strings, titleId, firstId, lastId, &title).join(QStringLiteral("\r\n"));
    return ShowMessageFormFmt(title, kind, SplitMessageText(rtl::format(joined, args)), buttons, defaultIndex,
                              helpCtx, captions);
}

int MessageDlgTextFmt(const QString& title, int kind, const QString& text, const QList<int>& buttons,
                      int defaultIndex, int helpCtx, const QStringList& captionTexts) {
    return ShowMessageFormFmt(title, kind, SplitMessageText(text), buttons, defaultIndex, helpCtx,
                              captionTexts);
}

bool EditLinesDialog(const QString& title, QStringList& lines, bool wordWrap, int helpCtx) {
    TfrmErrorMessage dlg;
    // Must come before Execute, which applies the colour while filling the dialog.
    dlg.SetLinesColor(dlg.palette().color(QPalette::Base));
    dlg.edLines->setReadOnly(false);
    dlg.edLines->setLineWrapMode(wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // Puts the cursor in the text instead of on the OK button.
    dlg.SetEditControl(dlg.edLines);
    // Cancel, Escape and the close box all give something other than 1 and leave the caller's
    // lines untouched.
    if (dlg.Execute(title, mtInformation, lines, mbmOkCancel, helpCtx) != 1)
        return false;
    // Read back as plain text, so formatting is lost, and a line break at the very end adds no
    // empty line.
    lines = SplitMessageText(dlg.edLines->toPlainText());
    return true;
}
