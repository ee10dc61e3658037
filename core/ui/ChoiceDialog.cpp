/*
 * Builds a question form from a list of texts, runs it and turns the pressed button into a number.
 * ShowChoiceDialog first looks for a stored answer, then goes through Build and Run and may store
 * the result; ChoiceDialogFromStrings takes the same path for a slice of a list, without the
 * store. The title has to be set before Build, which measures it, and Build has to come before
 * Run, which looks for the buttons it made. The index kept in chosen_ decides whether the form was
 * answered or merely closed.
 */
#include "core/ui/ChoiceDialog.h"

#include "core/ui/AskOnce.h"
#include "core/ui/FormFont.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

QString captionPart(const QString& text) {
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.left(bar);
}

// Without a bar the hint is empty; "Yes|Save it" gives the caption "Yes" and the hint "Save it".
// Only the first bar splits, so later ones stay in the hint.
QString hintPart(const QString& text) {
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? QString() : text.mid(bar + 1);
}

}  // namespace

TdlgForm::TdlgForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgForm"));
    setWindowTitle(QStringLiteral("Dialog"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial Cyr"));
    f.setPixelSize(12);
    setFont(f);
    ApplyAppFont(this);
    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("FTimer"));
    // The timer is only wired here, not started. It stops itself first so that it fires once;
    // close() then passes through reject(), so a form that requires a choice stays open.
    connect(FTimer, &QTimer::timeout, this, [this] {
        FTimer->stop();
        close();
    });
}

int TdlgForm::BorderWidth() const {
    return style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}

int TdlgForm::CaptionHeight() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

// Works out the outer window size first, then places the children by running y downwards. With a
// frame of 4 and a font height of 14, h is 24; a widest caption of 100 makes e 120. One column is
// then 208 wide outside and 200 inside, which leaves 40 on both sides of the buttons.
void TdlgForm::Build(const QString& text, const QStringList& texts, const Layout& layout,
                     const QString& checkText, bool checked) {
    const QFontMetrics fm(font());
    const int bw = BorderWidth();
    const int c = CaptionHeight();
    auto caption = [&](const QString& t) { return layout.hints ? captionPart(t) : t; };

    // The title counts only for a column, where it can be wider than the buttons; in a row it is
    // left out.
    int e = layout.horizontal || !layout.captionWidth ? 0 : fm.horizontalAdvance(windowTitle());
    int n = 0;
    for (const QString& t : texts) {
        // Blank texts are skipped here and in the placing loop below alike, so n matches the
        // number of buttons made.
        if (t.trimmed().isEmpty())
            continue;
        e = std::max(e, fm.horizontalAdvance(caption(t)));
        ++n;
    }
    const int h = fm.height() + 10;
    e += 20;

    // The outer size of the window, frame and caption bar included.
    int width = layout.horizontal ? bw + (bw + e) * n + 80 : 2 * bw + e + 80;
    int height = layout.horizontal ? c + 2 * bw + h + 20 : c + 2 * bw + (bw + h) * n + 20;
    if (!checkText.isEmpty()) {
        width = std::max(width, fm.horizontalAdvance(captionPart(checkText)) + fm.height() + bw + 100);
        height += bw + h;
    }
    const int clientWidth = width - 2 * bw;

    int y = 10;
    text_ = text.trimmed();
    if (!text_.isEmpty()) {
        auto* label = new QLabel(text_, this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const int labelHeight = label->heightForWidth(clientWidth - 10);
        label->setGeometry(10, 10, clientWidth - 10, labelHeight);
        // The label pushes the buttons down and makes the window taller by the same amount, which
        // keeps the two in step.
        y += labelHeight + bw;
        height += labelHeight + bw;
    }

    int placed = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        if (t.trimmed().isEmpty())
            continue;
        // The place is the index in texts, while placed counts the buttons made. For "A", "", "C"
        // the buttons are BTN0 and BTN2 with results 1 and 3, yet they stand side by side in a
        // row.
        const int place = int(i);
        auto* button = new QPushButton(caption(t), this);
        button->setObjectName(QStringLiteral("BTN%1").arg(place));
        button->setProperty("Tag", place);
        button->setAutoDefault(false);
        if (layout.hints)
            button->setToolTip(hintPart(t));
        if (layout.horizontal) {
            button->setGeometry(40 + (bw + e) * placed, y, e, h);
        } else {
            button->setGeometry(40, y, e, h);
            y += bw + h;
        }
        ++placed;
        connect(button, &QPushButton::clicked, this, [this, place] {
            // Set before done(), because Run reads it to tell a choice from a plain close.
            chosen_ = place;
            done(place + 1);
        });
        buttons_.append(button);
    }

    if (!checkText.isEmpty()) {
        // A row leaves y at its own top, so the check box has to step past it; a column has
        // already moved y below its last button.
        if (layout.horizontal)
            y += bw + h;
        check_ = new QCheckBox(captionPart(checkText), this);
        check_->setObjectName(QStringLiteral("CHECKBOX1"));
        check_->setToolTip(hintPart(checkText));
        check_->setChecked(checked);
        check_->setGeometry(40, y, fm.horizontalAdvance(checkText) + fm.height() + 20,
                            check_->sizeHint().height());
    }
    // The size set here is the client area, so the frame and caption bar counted in height come
    // off again.
    setFixedSize(clientWidth, height - c - 2 * bw);
}

int TdlgForm::Run(int defaultButton) {
    // A defaultButton of 0 looks for "BTN-1" and finds nothing, so no button is made default; the
    // place of a blank text ends the same way.
    if (auto* focused = findChild<QPushButton*>(QStringLiteral("BTN%1").arg(defaultButton - 1))) {
        focused->setDefault(true);
        focused->setFocus();
    }
    QStringList captions;
    for (const QPushButton* b : buttons_)
        captions << vcl::plainCaption(b->text());
    const int result = vcl::execDialog(
        *this, {QStringLiteral("choice"), windowTitle(), text_, captions, check_ ? check_->text() : QString(), {}});
    // Without a pressed button the answer is 0, whatever code the dialog host gave back.
    return chosen_ < 0 ? 0 : result;
}

// Escape and the close box: refused until a button is pressed when a choice is required.
void TdlgForm::reject() {
    if (mustChoose_ && chosen_ < 0)
        return;
    QDialog::reject();
}

// A stay-on-top window (the progress window) would hide the question; it goes below while it shows.
void TdlgForm::showEvent(QShowEvent* e) {
    ApplyAppFont(this);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            // Changing a window flag hides the widget in Qt, so show() has to follow. A window
            // lowered once no longer has the flag, so a second show event does not add it again.
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            w->show();
            madeNormal_.append(w);
        }
    }
    QDialog::showEvent(e);
}

void TdlgForm::done(int r) {
    // The dialog is closed before the other windows are raised again. QDialog::reject() also ends
    // here, so Escape and the close box restore them too; clearing the list keeps a second call
    // from doing it twice.
    QDialog::done(r);
    for (const QPointer<QWidget> w : std::as_const(madeNormal_)) {
        if (w) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
        }
    }
    madeNormal_.clear();
}

int ShowChoiceDialog(TCheckBoxData* data, bool horizontal, const QString& caption, const QString& text,
                     const QStringList& buttons, bool mustChoose, int defaultButton) {
    win::RegistryIniFile* store = ConfirmationsStore();
    QString checkText;
    if (data) {
        // A stored answer returns before a form exists and leaves data->Checked as it was.
        if (!data->Key.isEmpty() && store && store->valueExists(kConfirmationsSection, data->Key))
            return store->readInteger(kConfirmationsSection, data->Key, 0);
        checkText = data->Text;
        // The default text needs a key; a record with neither text nor key gets no check box.
        if (checkText.isEmpty() && !data->Key.isEmpty())
            checkText = QStringLiteral("Больше не спрашивать");
    }
    TdlgForm form(QApplication::activeWindow());
    form.setWindowTitle(caption);
    form.SetMustChoose(mustChoose);
    TdlgForm::Layout layout;
    layout.horizontal = horizontal;
    form.Build(text, buttons, layout, checkText, data && data->Checked);
    const int answer = form.Run(defaultButton);
    if (data && form.CheckBox()) {
        data->Checked = form.CheckBox()->isChecked();
        // Only a choice is remembered: a window closed without one would otherwise never come again.
        if (!data->Key.isEmpty() && data->Checked && answer > 0 && store) {
            try {
                store->writeInteger(kConfirmationsSection, data->Key, answer);
            } catch (const win::IniError&) {
                // Not kept: the question is simply asked again next time.
            }
        }
    }
    return answer;
}

int ChoiceDialog(bool horizontal, const QString& caption, const QString& text, const QStringList& buttons,
                 bool mustChoose, int defaultButton) {
    return ShowChoiceDialog(nullptr, horizontal, caption, text, buttons, mustChoose, defaultButton);
}

int ChoiceDialogFromStrings(bool horizontal, const QString& caption, const QString& text, const QStringList& list,
                            int first, int last, bool mustChoose, int defaultButton) {
    // The range is clamped to the list: -2..9 on four items becomes 0..3, and a range that ends
    // before it starts gives no buttons. Answers count from the clamped first, so with 3..5 the
    // button for item 4 returns 2.
    first = std::max(first, 0);
    last = std::min<int>(last, int(list.size()) - 1);
    const QStringList texts = last >= first ? list.mid(first, last - first + 1) : QStringList();
    TdlgForm form(QApplication::activeWindow());
    form.setWindowTitle(caption);
    form.SetMustChoose(mustChoose);
    TdlgForm::Layout layout;
    layout.horizontal = horizontal;
    layout.hints = false;
    layout.captionWidth = false;
    form.Build(text, texts, layout, QString(), false);
    return form.Run(defaultButton);
}
