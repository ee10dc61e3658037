/*
 * Builds the message, input and choice boxes from the requests of the lower layers and turns their
 * outcome into answers. DialogsHost puts itself in as the program's questioner; each request makes
 * a dialog on the stack, whose run() passes a DialogRecord to execDialog and reads the result.
 * Buttons end a dialog through done() with the rtl modal results, so results are compared with
 * rtl::mrOk and its like. MessageDialog can also close itself: a single-shot timer, re-armed by
 * tick(), counts down to a deadline.
 */
#include "platform/vcl/DialogsHost.h"

#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vcl {

namespace {

// The standard buttons in the order the class library lays them out.
constexpr rtl::DlgButton kButtonOrder[] = {
    rtl::mbYes,    rtl::mbNo,  rtl::mbOK,      rtl::mbCancel,   rtl::mbAbort, rtl::mbRetry,
    rtl::mbIgnore, rtl::mbAll, rtl::mbNoToAll, rtl::mbYesToAll, rtl::mbHelp,  rtl::mbClose,
};

// The constructor of MessageDialog stores each button's modal result under this property, and
// button() finds the button by it.
const char* const kResultProperty = "modalResult";

QStringList captionsOf(const QList<QAbstractButton*>& buttons) {
    QStringList out;
    for (const QAbstractButton* b : buttons)
        out << plainCaption(b->text());
    return out;
}

// OK and Cancel at the foot of a dialog, closing it with their modal results.
QHBoxLayout* okCancelRow(QDialog* d, QList<QAbstractButton*>* made) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (rtl::DlgButton b : {rtl::mbOK, rtl::mbCancel}) {
        auto* button = new QPushButton(buttonCaption(b), d);
        const int result = rtl::resultOfButton(b);
        // The result is captured by value because the loop variable is gone by the time of the
        // click.
        QObject::connect(button, &QPushButton::clicked, d, [d, result] { d->done(result); });
        // Makes OK the button that Enter presses.
        button->setDefault(b == rtl::mbOK);
        row->addWidget(button);
        made->append(button);
    }
    row->addStretch();
    return row;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this, text that looks like markup would be taken as rich text instead of being shown
    // as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString buttonCaption(rtl::DlgButton button) {
    // The ampersand marks the letter that works as the button's shortcut. A value that is not one
    // of the standard buttons gets an empty caption.
    switch (button) {
        case rtl::mbYes:
            return QStringLiteral("&Да");
        case rtl::mbNo:
            return QStringLiteral("&Нет");
        case rtl::mbOK:
            return QStringLiteral("OK");
        case rtl::mbCancel:
            return QStringLiteral("Отмена");
        case rtl::mbAbort:
            return QStringLiteral("&Прервать");
        case rtl::mbRetry:
            return QStringLiteral("&Повторить");
        case rtl::mbIgnore:
            return QStringLiteral("&Пропустить");
        case rtl::mbAll:
            return QStringLiteral("Для &всех");
        case rtl::mbNoToAll:
            return QStringLiteral("Нет для всех");
        case rtl::mbYesToAll:
            return QStringLiteral("Да для всех");
        case rtl::mbHelp:
            return QStringLiteral("&Помощь");
        case rtl::mbClose:
            return QStringLiteral("&Закрыть");
    }
    return QString();
}

QString buttonName(rtl::DlgButton button) {
    // These names stay the same whatever the language of the captions, so a button can be looked
    // up by objectName.
    switch (button) {
        case rtl::mbYes:
            return QStringLiteral("Yes");
        case rtl::mbNo:
            return QStringLiteral("No");
        case rtl::mbOK:
            return QStringLiteral("OK");
        case rtl::mbCancel:
            return QStringLiteral("Cancel");
        case rtl::mbAbort:
            return QStringLiteral("Abort");
        case rtl::mbRetry:
            return QStringLiteral("Retry");
        case rtl::mbIgnore:
            return QStringLiteral("Ignore");
        case rtl::mbAll:
            return QStringLiteral("All");
        case rtl::mbNoToAll:
            return QStringLiteral("NoToAll");
        case rtl::mbYesToAll:
            return QStringLiteral("YesToAll");
        case rtl::mbHelp:
            return QStringLiteral("Help");
        case rtl::mbClose:
            return QStringLiteral("Close");
    }
    return QString();
}

QString kindTitle(rtl::DlgKind kind) {
    switch (kind) {
        case rtl::DlgKind::Warning:
            return QStringLiteral("Предупреждение");
        case rtl::DlgKind::Error:
            return QStringLiteral("Ошибка");
        case rtl::DlgKind::Information:
            return QStringLiteral("Информация");
        case rtl::DlgKind::Confirmation:
            return QStringLiteral("Подтверждение");
        case rtl::DlgKind::Custom:
            // A custom box has no title of its own kind and takes the application's name below.
            break;
    }
    return QApplication::applicationDisplayName();
}

// ---------------------------------------------------------------------------------------------------------

MessageDialog::MessageDialog(const rtl::Question& q, QWidget* parent) : QDialog(parent), question_(q) {
    // title_ keeps the plain title, because the countdown overwrites the window title with the
    // seconds added.
    title_ = q.title.isEmpty() ? kindTitle(q.kind) : q.title;
    setWindowTitle(title_);
    setModal(true);

    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxQuestion;
    switch (q.kind) {
        case rtl::DlgKind::Warning:
            icon = QStyle::SP_MessageBoxWarning;
            break;
        case rtl::DlgKind::Error:
            icon = QStyle::SP_MessageBoxCritical;
            break;
        case rtl::DlgKind::Information:
            icon = QStyle::SP_MessageBoxInformation;
            break;
        case rtl::DlgKind::Confirmation:
            icon = QStyle::SP_MessageBoxQuestion;
            break;
        case rtl::DlgKind::Custom:
            icon = QStyle::SP_TitleBarMenuButton;
            break;
    }
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));

    auto* body = new QVBoxLayout;
    body->addWidget(wrappedLabel(q.text, this));
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel, 0, Qt::AlignTop);
    top->addLayout(body, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // A question without buttons still gets OK, so that the box can be answered.
    const rtl::DlgButtons mask = q.buttons ? q.buttons : rtl::DlgButtons(rtl::mbOK);
    // Walking the fixed table makes the layout independent of the mask's bit order.
    for (rtl::DlgButton b : kButtonOrder) {
        if (!(mask & b))
            continue;
        auto* button = new QPushButton(buttonCaption(b), this);
        button->setObjectName(buttonName(b));
        const int result = rtl::resultOfButton(b);
        // Stored for Help too, as mrNone; button() therefore refuses to look for mrNone.
        button->setProperty(kResultProperty, result);
        // Help has no result: it leaves the box open.
        if (result != rtl::mrNone)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        buttons_.append(button);
    }
    row->addStretch();

    // Escape answers as Cancel would, or No, or OK, the first of them that the box has.
    for (int r : {int(rtl::mrCancel), int(rtl::mrNo), int(rtl::mrOk)}) {
        // Yes and No give No; Yes, No and Cancel give Cancel. A box with only Abort and Retry has
        // none of the three, so escapeResult_ stays mrNone and Escape does nothing.
        if (button(r)) {
            escapeResult_ = r;
            break;
        }
    }
    // When the question names no default result, or one that no button has, the first button in
    // layout order gets the focus and answers Enter.
    QAbstractButton* focus = button(q.defaultResult);
    if (!focus && !buttons_.isEmpty())
        focus = buttons_.first();
    if (auto* push = qobject_cast<QPushButton*>(focus)) {
        push->setDefault(true);
        push->setFocus();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    // The check box sits under the buttons, as in the platform's message box.
    if (!q.checkBoxText.isEmpty()) {
        check_ = new QCheckBox(q.checkBoxText, this);
        check_->setChecked(q.checkBoxChecked);
        layout->addWidget(check_);
    }

    // The box is not visible yet, so this only prepares the timer and the title; showEvent()
    // starts the count.
    if (q.autoCloseSeconds > 0)
        setAutoClose(q.autoCloseSeconds * 1000,
                     q.defaultResult != rtl::mrNone ? q.defaultResult : int(rtl::mrCancel));
}

QAbstractButton* MessageDialog::button(int result) const {
    // Help carries mrNone, so without this test a question with no default result would put the
    // focus on Help.
    if (result == rtl::mrNone)
        return nullptr;
    for (QAbstractButton* b : buttons_) {
        if (b->property(kResultProperty).toInt() == result)
            return b;
    }
    return nullptr;
}

void MessageDialog::setAutoClose(int milliseconds, int result) {
    // Zero or a negative time switches the closing off: the timer stops and the title loses its
    // seconds.
    autoCloseMs_ = std::max(milliseconds, 0);
    autoCloseResult_ = result;
    if (autoCloseMs_ == 0) {
        if (timer_)
            timer_->stop();
        setWindowTitle(title_);
        return;
    }
    // The timer is made once and used again by later calls. It exists whenever autoCloseMs_ is
    // above zero, which showEvent(), tick() and autoClose() rely on.
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &MessageDialog::tick);
    }
    // For a box still hidden this deadline only feeds the title; showEvent() sets a fresh one.
    deadline_ = QDeadlineTimer(autoCloseMs_);
    showCountdown();
    // A box already on the screen gets no further show event, so its count has to start here.
    if (isVisible())
        tick();
}

// The time runs from the showing: a box made long before it is shown still stays its full time.
void MessageDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A running timer means the count has begun, so showing the box again does not lengthen its
    // time.
    if (autoCloseMs_ > 0 && !timer_->isActive()) {
        deadline_ = QDeadlineTimer(autoCloseMs_);
        tick();
    }
}

int MessageDialog::msLeft() const {
    // An expired deadline gives 0, never a negative number.
    return int(std::max<qint64>(deadline_.remainingTime(), 0));
}

// Wakes on each whole second left, so that the countdown steps evenly, and on the deadline.
void MessageDialog::tick() {
    const int left = msLeft();
    if (left <= 0) {
        autoClose();
        return;
    }
    showCountdown();
    // With 2500 ms left the title says 3 and the wait is 500 ms; at 2000 ms it says 2 and the wait
    // is a full 1000 ms. The single-shot timer has to be started anew on each pass.
    timer_->start(left % 1000 ? left % 1000 : 1000);
}

// The seconds left stand in the title, so the user sees that the box will go by itself.
void MessageDialog::showCountdown() {
    // Rounded up: 1 ms left still shows 1, and 2001 ms shows 3.
    setWindowTitle(QStringLiteral("%1 (%2)").arg(title_).arg((msLeft() + 999) / 1000));
}

bool MessageDialog::autoClose() {
    // Without a closing time there may be no timer at all, so this test also guards the next line.
    if (autoCloseMs_ <= 0)
        return false;
    timer_->stop();
    done(autoCloseResult_);
    return true;
}

void MessageDialog::keyPressEvent(QKeyEvent* e) {
    // QDialog would turn Escape into reject() and so into Cancel, even in a box without such a
    // button. Plain Escape is therefore answered here and goes no further, also when it has no
    // result.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (escapeResult_ != rtl::mrNone)
            done(escapeResult_);
        return;
    }
    QDialog::keyPressEvent(e);
}

// The close box.
void MessageDialog::reject() {
    // Closing the window reports Cancel even when the box shows no Cancel button, so callers must
    // be ready for that result.
    done(rtl::mrCancel);
}

rtl::Answer MessageDialog::run() {
    // The record describes the box to execDialog: its kind, title, text, button captions and check
    // box text, with no list items.
    DialogRecord record{QStringLiteral("message"), title_, question_.text, captionsOf(buttons_),
                        question_.checkBoxText,    {}};
    const int result = execDialog(*this, record);
    // After an answer by the user the timer may still be running, and its timeout would call
    // done() on a dialog already finished.
    if (timer_)
        timer_->stop();
    // A box without a check box answers false.
    return rtl::Answer{result, check_ ? check_->isChecked() : false};
}

// ---------------------------------------------------------------------------------------------------------

InputDialog::InputDialog(const rtl::InputRequest& r, QWidget* parent) : QDialog(parent), request_(r) {
    setWindowTitle(r.title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = wrappedLabel(r.prompt, this);
    layout->addWidget(prompt);
    // edit_ points at the entry in both cases; picture_ is set only for a request with a mask, and
    // text() chooses by it.
    if (r.mask.isEmpty()) {
        edit_ = new QLineEdit(r.value, this);
    } else {
        picture_ = new PictureEdit(this);
        picture_->setPictureMask(r.mask);
        picture_->setValue(r.value);
        edit_ = picture_;
    }
    // Goes through edit_, so a masked entry hides its characters as well.
    if (r.password)
        edit_->setEchoMode(QLineEdit::Password);
    // A shortcut letter in the prompt leads into the entry.
    prompt->setBuddy(edit_);
    layout->addWidget(edit_);
    QList<QAbstractButton*> buttons;
    layout->addLayout(okCancelRow(this, &buttons));
    edit_->setFocus();
}

QString InputDialog::text() const {
    // The masked entry is read through its own value(), the counterpart of the setValue() that
    // filled it.
    return picture_ ? picture_->value() : edit_->text();
}

std::optional<QString> InputDialog::run() {
    DialogRecord record{QStringLiteral("input"),
                        windowTitle(),
                        request_.prompt,
                        {buttonCaption(rtl::mbOK), buttonCaption(rtl::mbCancel)},
                        QString(),
                        {}};
    // Anything but OK gives no value, so a cancelled box can be told from an empty text that was
    // confirmed.
    if (execDialog(*this, record) != rtl::mrOk)
        return std::nullopt;
    return text();
}

// ---------------------------------------------------------------------------------------------------------

ChoiceDialog::ChoiceDialog(const rtl::ChoiceRequest& r, QWidget* parent) : QDialog(parent), request_(r) {
    setWindowTitle(r.title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (!r.prompt.isEmpty())
        layout->addWidget(wrappedLabel(r.prompt, this));
    list_ = new QListWidget(this);
    for (qsizetype i = 0; i < r.items.size(); ++i) {
        auto* item = new QListWidgetItem(r.items[i], list_);
        if (r.multiple) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A checked list shorter than the items leaves the remaining ones unticked.
            item->setCheckState(i < r.checked.size() && r.checked[i] ? Qt::Checked : Qt::Unchecked);
        }
    }
    // An index out of range, such as -1 or 5 for three items, falls back to the first row.
    if (!r.items.isEmpty())
        list_->setCurrentRow(r.index >= 0 && r.index < r.items.size() ? r.index : 0);
    // In a single choice, activating an item answers at once as OK would. A check list stays open,
    // since activation there must not end the ticking.
    if (!r.multiple)
        connect(list_, &QListWidget::itemActivated, this, [this] { done(rtl::mrOk); });
    layout->addWidget(list_);
    QList<QAbstractButton*> buttons;
    layout->addLayout(okCancelRow(this, &buttons));
    list_->setFocus();
}

std::optional<rtl::Choice> ChoiceDialog::run() {
    DialogRecord record{QStringLiteral("choice"),
                        windowTitle(),
                        request_.prompt,
                        {buttonCaption(rtl::mbOK), buttonCaption(rtl::mbCancel)},
                        QString(),
                        request_.items};
    if (execDialog(*this, record) != rtl::mrOk)
        return std::nullopt;
    rtl::Choice choice;
    // currentRow() is -1 when the list is empty, so OK alone does not prove that an item was
    // chosen.
    choice.index = list_->currentRow();
    if (request_.multiple) {
        // One entry for each item in list order, so the positions agree with the request's items.
        // For a single choice the list stays empty.
        for (int i = 0; i < list_->count(); ++i)
            choice.checked.append(list_->item(i)->checkState() == Qt::Checked);
    }
    return choice;
}

// ---------------------------------------------------------------------------------------------------------

DialogsHost::DialogsHost() : previous_(rtl::setQuestioner(this)) {}

DialogsHost::~DialogsHost() {
    // Steps back only if this host is still the one in place; a questioner installed later is left
    // alone. previous_ has to be alive at this moment, as it becomes the current one again.
    if (&rtl::questioner() == this)
        rtl::setQuestioner(previous_);
}

rtl::Answer DialogsHost::ask(const rtl::Question& q) {
    // The active window becomes the parent, so the box stands over the window in use; with none
    // active it has no parent.
    MessageDialog d(q, QApplication::activeWindow());
    return d.run();
}

std::optional<QString> DialogsHost::input(const rtl::InputRequest& r) {
    InputDialog d(r, QApplication::activeWindow());
    return d.run();
}

std::optional<rtl::Choice> DialogsHost::choose(const rtl::ChoiceRequest& r) {
    ChoiceDialog d(r, QApplication::activeWindow());
    return d.run();
}

}  // namespace vcl
