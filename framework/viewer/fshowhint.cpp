/*
 * Builds a frameless window of a label over a read-only text box and closes it by polling the
 * mouse. Showing the window starts a timer of 100 ms, and a tick that finds the cursor outside
 * both FieldRect and the window rejects the dialog. FieldRect has to be set in screen coordinates
 * before that: an empty rectangle contains no point, so then only the window itself would keep the
 * dialog open.
 */
#include "framework/viewer/fshowhint.h"

#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

TShowHintForm::TShowHintForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), CursorPos([] { return QCursor::pos(); }) {
    setObjectName(QStringLiteral("ShowHintForm"));
    setStyleSheet(QStringLiteral("TShowHintForm { border: 1px solid #919191; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The layout holds the window at its size hint, so a longer hint text makes it taller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    HintLbl = new QLabel(this);
    HintLbl->setObjectName(QStringLiteral("HintLbl"));
    HintLbl->setAlignment(Qt::AlignCenter);
    HintLbl->setWordWrap(true);
    HintLbl->setAutoFillBackground(true);
    QPalette yellow = HintLbl->palette();
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xD9));
    HintLbl->setPalette(yellow);
    HintLbl->setFixedWidth(240);
    layout->addWidget(HintLbl);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedSize(240, 64);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    layout->addWidget(Memo1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TShowHintForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Timer1->start();
}

// Both accept and reject end here, so the timer stops whichever way the dialog closes.
void TShowHintForm::done(int result) {
    Timer1->stop();
    QDialog::done(result);
}

void TShowHintForm::Timer1Timer() {
    const QPoint p = CursorPos();
    if (FieldRect.contains(p))
        return;
    // From the field onto the window the mouse may cross; it closes once outside both.
    if (!frameGeometry().contains(p))
        reject();
}
