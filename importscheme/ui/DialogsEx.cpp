/*
 * Builds message boxes at run time, sized from the font and the text, and runs them modally. Both
 * constructors turn their arguments into a list of button specs with a default and a cancel index,
 * and build() lays out the widgets from it. runBox() then sets the help context and position and
 * hands the box to the dialogs host, whose answer goes back to the caller. The one-line boxes at
 * the end take another path, through rtl::ask.
 */
#include "importscheme/ui/DialogsEx.h"

#include "importscheme/ImportSchema.h"
#include "importscheme/ui/Resources.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/HelpRequests.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <array>

namespace {

// The buttons' order from left to right; the set passed by the caller carries no order of its own.
constexpr std::array<rtl::DlgButton, 11> kButtonOrder = {
    rtl::mbYes,    rtl::mbNo,  rtl::mbOK,      rtl::mbCancel,   rtl::mbAbort, rtl::mbRetry,
    rtl::mbIgnore, rtl::mbAll, rtl::mbNoToAll, rtl::mbYesToAll, rtl::mbHelp};

// The picture returned for Custom is only a filler: the caller must look at has before using it.
QStyle::StandardPixmap iconOf(rtl::DlgKind kind, bool& has) {
    has = true;
    switch (kind) {
        case rtl::DlgKind::Warning:
            return QStyle::SP_MessageBoxWarning;
        case rtl::DlgKind::Error:
            return QStyle::SP_MessageBoxCritical;
        case rtl::DlgKind::Information:
            return QStyle::SP_MessageBoxInformation;
        case rtl::DlgKind::Confirmation:
            return QStyle::SP_MessageBoxQuestion;
        case rtl::DlgKind::Custom:
            break;
    }
    has = false;
    return QStyle::SP_MessageBoxInformation;
}

QScreen* primaryScreen() {
    return QApplication::primaryScreen();
}

}  // namespace

// Default and cancel are found by preference, not by place. For Yes and No the default search
// finds no OK and takes Yes, index 0; the cancel search finds no Cancel and takes No, index 1, so
// Escape answers No.
TMessageExForm::TMessageExForm(const QString& message, const QString& details, rtl::DlgKind kind,
                               rtl::DlgButtons buttons, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kind == rtl::DlgKind::Custom ? QApplication::applicationName() : vcl::kindTitle(kind));
    QList<ButtonSpec> specs;
    int defaultIndex = -1;
    int cancelIndex = -1;
    auto indexOf = [&](rtl::DlgButton b) {
        for (int i = 0; i < specs.size(); ++i)
            if (specs[i].name == vcl::buttonName(b))
                return i;
        // -1 lets the searches below go on to their next choice, and stays as the index when none
        // of the choices is in the set.
        return -1;
    };
    for (rtl::DlgButton b : kButtonOrder)
        if (buttons & b)
            specs.push_back(
                {vcl::buttonName(b), vcl::buttonCaption(b), b == rtl::mbHelp ? 0 : rtl::resultOfButton(b)});
    for (rtl::DlgButton b : {rtl::mbOK, rtl::mbYes, rtl::mbRetry})
        if (defaultIndex < 0)
            defaultIndex = indexOf(b);
    // OK comes last, so a box with OK alone can still be closed with Escape, and answers OK.
    for (rtl::DlgButton b : {rtl::mbCancel, rtl::mbNo, rtl::mbOK})
        if (cancelIndex < 0)
            cancelIndex = indexOf(b);
    build(message, details, kind, specs, defaultIndex, cancelIndex);
}

// The caption is used for the Custom kind alone; the other kinds take the host's title.
TMessageExForm::TMessageExForm(const QString& caption, const QString& message, rtl::DlgKind kind,
                               const QList<int>& results, const QStringList& captions, QWidget* parent)
    : QDialog(parent) {
    if (kind == rtl::DlgKind::Custom)
        setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    else
        setWindowTitle(vcl::kindTitle(kind));
    QList<ButtonSpec> specs;
    int cancelIndex = -1;
    for (int i = 0; i < captions.size(); ++i) {
        // A caption without a result at its place gets mrNone, so results may be the shorter list.
        const int result = i < results.size() ? results[i] : rtl::mrNone;
        specs.push_back({QStringLiteral("Button_%1").arg(i), captions[i], result});
        if (result == rtl::mrCancel && cancelIndex < 0)
            cancelIndex = i;
    }
    // The first button is the default. Without an mrCancel among the results the cancel index
    // stays -1, and Escape does nothing.
    build(message, QString(), kind, specs, 0, cancelIndex);
}

// Sizes follow the font through an average letter width and the line height. With a width of 8 and
// a height of 16 the margins are 16, a button is 128 by 28 and the space between buttons 8; two
// buttons then need 2 * 128 + 8 = 264.
void TMessageExForm::build(const QString& message, const QString& details, rtl::DlgKind kind,
                           const QList<ButtonSpec>& specs, int defaultIndex, int cancelIndex) {
    setObjectName(QStringLiteral("MessageExForm"));
    setFont(QApplication::font("QMessageBox"));
    const QFontMetrics fm(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int charWidth = std::max(1, fm.horizontalAdvance(letters) / 52);
    const int charHeight = fm.height();
    const int hMargin = MulDiv(8, charWidth, 4);
    const int vMargin = MulDiv(8, charHeight, 8);
    const int iconGap = MulDiv(10, charWidth, 4);
    const int textGap = MulDiv(10, charHeight, 8);
    const int buttonHeight = MulDiv(14, charHeight, 8);
    const int buttonSpace = MulDiv(4, charWidth, 4);
    int buttonWidth = MulDiv(64, charWidth, 4);
    QList<ButtonSpec> all = specs;
    // "More" goes in last, so the default and cancel indexes, counted in specs, still hold for the
    // longer list.
    if (!details.isEmpty())
        all.push_back({QStringLiteral("More"), QStringLiteral("Подробно"), rtl::mrNone});
    // All buttons share one width, that of the widest caption plus 8 when it exceeds the standard
    // width.
    for (const ButtonSpec& s : all)
        buttonWidth = std::max(buttonWidth, fm.horizontalAdvance(vcl::plainCaption(s.caption)) + 8);

    bool hasIcon = false;
    const QStyle::StandardPixmap pixmap = iconOf(kind, hasIcon);
    // The text wraps at half the screen's width, or at 640 when there is no screen.
    const int maxText = primaryScreen() ? primaryScreen()->geometry().width() / 2 : 640;
    QRect textRect = fm.boundingRect(QRect(0, 0, maxText, 0), Qt::TextWordWrap, message);
    const int iconSpace = hasIcon ? 32 + iconGap : 0;
    const int textHeight = std::max(textRect.height(), hasIcon ? 32 : 0);
    const int textWidth = textRect.width() + iconSpace;
    const int row = int(all.size()) * buttonWidth + std::max(0, int(all.size()) - 1) * buttonSpace;
    // The wider of text and button row decides. In the example above, a text of 200 with an icon
    // takes 200 + 32 + 20 = 252, less than the row's 264, so the box is 264 + 32 = 296 wide and
    // the row starts at 16.
    const int width = std::max(textWidth, row) + 2 * hMargin;
    const int height = vMargin + textHeight + textGap + buttonHeight + vMargin;

    if (hasIcon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Image"));
        icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
        icon->setGeometry(hMargin, vMargin, 32, 32);
    }
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("Message"));
    text->setWordWrap(true);
    text->setGeometry(hMargin + iconSpace, vMargin, textRect.width() + 1, textHeight);

    int x = (width - row) / 2;
    const int y = vMargin + textHeight + textGap;
    for (int i = 0; i < all.size(); ++i) {
        auto* b = new QPushButton(all[i].caption, this);
        b->setObjectName(all[i].name);
        b->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + buttonSpace;
        const int result = all[i].result;
        if (all[i].name == u"More") {
            more_ = b;
            b->setIcon(MoreButtonPicture(false));
            b->setLayoutDirection(Qt::RightToLeft);
            connect(b, &QPushButton::clicked, this, &TMessageExForm::ToggleDetails);
            // The details button gets no result and stays out of buttons_, so it neither closes
            // the box nor appears among the captions runBox() reports.
            continue;
        }
        buttons_ << b;
        // Help records its request and leaves the box open; the other buttons here end it with
        // their result.
        if (all[i].name == u"Help")
            connect(b, &QPushButton::clicked, this, [this] { RecordHelpRequest(helpContext_); });
        else
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        if (i == defaultIndex) {
            b->setDefault(true);
            b->setFocus();
        }
        if (i == cancelIndex)
            cancelResult_ = result;
    }
    if (!details.isEmpty()) {
        memo_ = new QPlainTextEdit(details, this);
        memo_->setObjectName(QStringLiteral("Memo"));
        memo_->setReadOnly(true);
        memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The memo lies just below the bottom edge, out of sight until ToggleDetails() makes the
        // window taller.
        memo_->setGeometry(0, height, width, kMemoHeight);
        memo_->hide();
    }
    setFixedSize(width, height);
    if (QScreen* s = primaryScreen())
        move(s->geometry().center() - rect().center());
}

// Does nothing in a box built without details.
void TMessageExForm::ToggleDetails() {
    if (!memo_)
        return;
    // isHidden() tells the memo's own state even while the box itself is not on the screen, where
    // isVisible() would be false for an open memo too.
    const bool show = memo_->isHidden();
    memo_->setVisible(show);
    more_->setIcon(MoreButtonPicture(show));
    setFixedSize(width(), height() + (show ? kMemoHeight : -kMemoHeight));
}

// Escape never reaches QDialog, which would reject the box with a result none of its buttons may
// stand for. A box without a cancel button simply stays open.
void TMessageExForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (cancelResult_ != rtl::mrNone)
            done(cancelResult_);
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {

// Both coordinates must be 0 or more to replace the centred place build() gave the box; -1 in
// either keeps it.
int runBox(TMessageExForm& box, int helpContext, int left, int top) {
    box.SetHelpContext(helpContext);
    if (left >= 0 && top >= 0)
        box.move(left, top);
    QStringList captions;
    for (QPushButton* b : box.Buttons())
        captions << vcl::plainCaption(b->text());
    // The label is found by the object name build() gives it, so the two must change together.
    const QLabel* text = box.findChild<QLabel*>(QStringLiteral("Message"));
    return vcl::execDialog(box, {QStringLiteral("MessageExForm"),
                                 box.windowTitle(),
                                 text ? text->text() : QString(),
                                 captions,
                                 QString(),
                                 {}});
}

}  // namespace

int MessageDlgEx(const QString& message, const QString& details, rtl::DlgKind kind, rtl::DlgButtons buttons,
                 int helpContext, int left, int top) {
    try {
        TMessageExForm box(message, details, kind, buttons);
        return runBox(box, helpContext, left, top);
    } catch (const std::exception&) {
        // 0 is none of the answers a caller asks for, so comparing with mrYes, as the editor does,
        // reads a failure as a refusal.
        return 0;
    }
}

int MessageDlgFree(const QString& caption, const QString& message, rtl::DlgKind kind, int helpContext,
                   const QList<int>& results, const QStringList& captions) {
    try {
        TMessageExForm box(caption, message, kind, results, captions);
        return runBox(box, helpContext, -1, -1);
    } catch (const std::exception&) {
        return 0;
    }
}

void ShowInformation(const QString& message) {
    rtl::ask(rtl::DlgKind::Information, QStringLiteral("Информация"), message, rtl::mbOK);
}

void ShowError(const std::exception& e) {
    rtl::ask(rtl::DlgKind::Error, vcl::kindTitle(rtl::DlgKind::Error), QString::fromUtf8(e.what()),
             rtl::mbOK);
}

bool Confirm(const QString& message) {
    // Any answer but OK counts as no.
    return rtl::ask(rtl::DlgKind::Confirmation, QStringLiteral("Подтверждение"), message,
                    rtl::mbOK | rtl::mbCancel) == rtl::mrOk;
}

bool AskYesNo(const QString& message) {
    return rtl::ask(rtl::DlgKind::Confirmation, QStringLiteral("Подтверждение"), message,
                    rtl::mbYes | rtl::mbNo) == rtl::mrYes;
}
