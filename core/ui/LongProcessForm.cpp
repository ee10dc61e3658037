/*
 * Shows progress either by its own timer or by values the work hands in. Start sizes the window to
 * the hint and runs the timer, whose ticks move the gauge through Animate; StartStepped stops the
 * timer and leaves the gauge to SetProgress. The setters for hint, range and visibility update
 * both the TLongProcess base and the widgets, so that the two agree. Cancel just raises the base's
 * cancelled_ flag: the window stays up until the work notices and calls Finish.
 */
#include "core/ui/LongProcessForm.h"

#include "core/ui/FormFont.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The client heights of the window with and without Cancel (120 and 95 with the caption bar).
constexpr int kHeightWithCancel = 93;
constexpr int kHeight = 68;

}  // namespace

// Customised hints with just a title leave the caption bar without a close button.
TLongProcessForm::TLongProcessForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LongProcess"));
    QFont f(QStringLiteral("Arial Cyr"));
    f.setPixelSize(12);
    setFont(f);
    resize(297, 68);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, 0, 297, 68);
    HintCaption = new QLabel(this);
    HintCaption->setObjectName(QStringLiteral("HintCaption"));
    HintCaption->setAlignment(Qt::AlignCenter);
    HintCaption->setGeometry(1, 9, 295, 16);
    PanelCurrent = new QFrame(this);
    PanelCurrent->setObjectName(QStringLiteral("PanelCurrent"));
    PanelCurrent->setGeometry(7, 36, 281, 25);
    Meter = new TWin95Gauge(PanelCurrent);
    Meter->setObjectName(QStringLiteral("Meter"));
    Meter->move(1, 1);
    Meter->SetBoxColor(palette().color(QPalette::Highlight));
    Meter->SetBoxWidth(11);
    Meter->SetBoxHeight(20);
    Meter->SetBoxes(25);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->resize(89, 25);
    // The button spans 64 to 89, which fits the height of 93 with Cancel but not the 68 without
    // it, so begin changes the height together with the button's visibility.
    btnCancel->move((297 - 89) / 2 - 5, 64);
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    // The old window timer never ran faster than the system's 15 ms tick, whatever it was given.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(15);
    connect(Timer, &QTimer::timeout, this, &TLongProcessForm::Animate);
}

TLongProcessForm::~TLongProcessForm() {
    // The shared pointer is cleared only while it still refers to this window; another window
    // installed since then stays in place.
    if (&LongProcess() == this)
        SetLongProcess(nullptr);
}

void TLongProcessForm::begin(const QString& caption, const QString& text, int mode) {
    // The qualified name matters: a virtual call would land in this class's StartStepped, which
    // calls begin again without end.
    TLongProcess::StartStepped(caption, text, mode);
    setWindowTitle(caption);
    HintCaption->setText(text);
    // Each run starts with the range 0 to 100, so a caller with another range sets it after
    // starting.
    Meter->SetMinValue(0);
    Meter->SetMaxValue(100);
    // A mode other than 0 or 1 leaves the button and the height as they were.
    if (mode == 0) {
        btnCancel->show();
        setFixedHeight(kHeightWithCancel);
    } else if (mode == 1) {
        btnCancel->hide();
        setFixedHeight(kHeight);
    }
}

// The window widens for a long hint and spreads the gauge's boxes over the new width.
void TLongProcessForm::Start(const QString& caption, const QString& text, int mode) {
    // The font goes first, since the width below is measured with it.
    ApplyAppFont(this);
    const int width = std::max(305, fontMetrics().horizontalAdvance(text) + 20);
    setFixedWidth(width);
    HintCaption->resize(width - 10, HintCaption->height());
    // Whole division over the 25 boxes: a hint 400 wide gives a window of 420 and boxes of 390 /
    // 25 = 15. The remainder is lost, so the panel is then fitted to the gauge and centred again.
    Meter->SetBoxWidth((width - 30) / Meter->Boxes());
    PanelCurrent->resize(Meter->width() + 2, PanelCurrent->height());
    PanelCurrent->move((width - PanelCurrent->width()) / 2 - 2, PanelCurrent->y());
    btnCancel->move((width - btnCancel->width()) / 2 - 5, btnCancel->y());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    begin(caption, text, mode);
    Meter->SetLeftToRight(true);
    Meter->SetProgress(0);
    Timer->start();
    show();
    // Paints at once, as the caller may go straight into work without returning to the event loop.
    // The timer's ticks still need events to be processed.
    repaint();
}

void TLongProcessForm::StartStepped(const QString& caption, const QString& text, int mode) {
    // A sweep left running from Start would overwrite the values the work sets.
    Timer->stop();
    begin(caption, text, mode);
    Meter->SetLeftToRight(true);
    Meter->SetProgress(0);
    show();
    repaint();
}

void TLongProcessForm::SetHint(const QString& text) {
    TLongProcess::SetHint(text);
    HintCaption->setText(text);
}

int TLongProcessForm::GetProgress() const {
    return Meter->Progress();
}

void TLongProcessForm::SetProgress(int value) {
    Meter->SetProgress(value);
    // Read back from the gauge, so the base holds what the gauge shows rather than what was asked
    // for.
    progress_ = Meter->Progress();
}

void TLongProcessForm::SetMinValue(int value) {
    TLongProcess::SetMinValue(value);
    Meter->SetMinValue(value);
}

void TLongProcessForm::SetMaxValue(int value) {
    TLongProcess::SetMaxValue(value);
    Meter->SetMaxValue(value);
}

void TLongProcessForm::SetVisible(bool on) {
    TLongProcess::SetVisible(on);
    setVisible(on);
}

void TLongProcessForm::Finish() {
    Timer->stop();
    SetVisible(false);
}

void TLongProcessForm::Animate() {
    Meter->Sweep();
    progress_ = Meter->Progress();
}

// A progress code is no key: the gauge takes it and nothing else sees it.
void TLongProcessForm::keyPressEvent(QKeyEvent* e) {
    if (IsProgressKeyCode(e->key())) {
        SetProgress(ProgressOfKeyCode(e->key()));
        ProcessPendingEvents();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The window keeps the focus while it shows, so that nothing is typed into the form behind it.
void TLongProcessForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                activateWindow();
        });
}
