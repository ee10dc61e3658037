/*
 * Runs a modeless find dialog whose window is built on the first Execute and reused afterwards.
 * Each Execute takes over the caption, prompt and style, lays the controls out again from the
 * prompt's height and remembers the window that was active. OK copies the edit into FindText and
 * calls OnFind, while Cancel and closing both end in closed(), which hides the dialog and
 * reactivates the remembered window.
 */
#include "ui/kit/SearchDislog.h"

#include "platform/vcl/DialogsHost.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int kWidth = 280;
constexpr int kHeight = 160;
constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 27;
constexpr int kMargin = 10;
}  // namespace

TSearchDislog::TSearchDislog(QObject* owner) : QObject(owner) {}

TSearchDislog::~TSearchDislog() {
    // The window's own destruction sends events; they are no longer ours to look at.
    if (window_)
        window_->removeEventFilter(this);
    // The window has no parent to delete it, so it is deleted here; if it was never built the
    // pointer is null and nothing happens.
    delete window_;
}

void TSearchDislog::build() {
    // Owned by the application, not by the report window, so that it can stay on top of it.
    window_ = new QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    window_->setObjectName(QStringLiteral("SearchDislog"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(true);
    window_->setFont(f);
    window_->resize(kWidth, kHeight);

    label_ = new QLabel(window_);
    label_->move(kMargin, kMargin);
    label_->adjustSize();
    edit_ = new QLineEdit(window_);
    edit_->setObjectName(QStringLiteral("edFind"));
    ok_ = new QPushButton(vcl::buttonCaption(rtl::mbOK), window_);
    ok_->setDefault(true);
    cancel_ = new QPushButton(vcl::buttonCaption(rtl::mbCancel), window_);

    QObject::connect(ok_, &QPushButton::clicked, this, [this] {
        // FindText is set before the call so that the handler can read the new text from it.
        FindText = edit_->text();
        if (OnFind)
            OnFind(this);
    });
    QObject::connect(cancel_, &QPushButton::clicked, window_, &QDialog::reject);
    QObject::connect(window_, &QDialog::finished, this, [this] { closed(); });
    // Cancel arrives through finished, but a close request is caught as an event, so both routes
    // are needed to reach closed().
    window_->installEventFilter(this);
}

void TSearchDislog::Execute() {
    if (!window_)
        build();
    ownerWindow_ = QApplication::activeWindow();
    window_->setWindowTitle(Caption);
    // Changing a window flag hides the window in Qt, so this must come before the show() below.
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, Style == fsStayOnTop);
    label_->setText(Prompt);
    label_->adjustSize();

    const int clientWidth = window_->width();
    const int editTop = label_->y() + label_->height() + 5;
    edit_->setGeometry(kMargin, editTop, clientWidth - 2 * kMargin, edit_->sizeHint().height());
    const int buttonsTop = edit_->y() + edit_->height() + kMargin;
    // Centres the two buttons as one group: with a width of 280 the pair takes 164, so OK starts
    // at 58 and Cancel at 145, leaving 58 on the right.
    const int pairLeft = (clientWidth - (2 * kButtonWidth + kMargin)) / 2;
    ok_->setGeometry(pairLeft, buttonsTop, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(pairLeft + kButtonWidth + kMargin, buttonsTop, kButtonWidth, kButtonHeight);
    // The height follows from the controls, so a taller prompt gives a taller dialog; the width
    // stays as it was built.
    window_->setFixedSize(clientWidth, buttonsTop + kButtonHeight + kMargin);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window_->move(screen->availableGeometry().center() - window_->rect().center());

    edit_->selectAll();
    window_->show();
    window_->raise();
    window_->activateWindow();
    edit_->setFocus();
}

void TSearchDislog::CloseDialog() {
    if (window_ && window_->isVisible())
        window_->close();
}

bool TSearchDislog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window_)
        closed();
    return QObject::eventFilter(watched, event);
}

void TSearchDislog::closed() {
    FindText = edit_->text();
    window_->hide();
    // The pointer is guarded and turns null if that window was destroyed while the dialog was
    // open.
    if (ownerWindow_)
        ownerWindow_->activateWindow();
}
