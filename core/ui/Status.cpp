/*
 * Keeps a status bar along its owner's bottom edge. A timer calls Refresh twice a second to put
 * the clock, the memory reading and the key toggles into the panels. Refresh changes texts only;
 * panel widths are measured again in relayout when relayoutDue_ is set, and arrange then places
 * the panels. A second timer sweeps the gauge between StartProgress and StopProgress.
 */
#include "core/ui/Status.h"

#include "core/ui/SystemState.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/DateTime.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

const QString kCap = QStringLiteral("  Cap  ");
const QString kNum = QStringLiteral("  Num  ");
const QString kIns = QStringLiteral("  Ins  ");

// The bar follows its owner's bottom edge, as a bar aligned to the bottom does.
class BottomAlign : public QObject {
  public:
    // The bar is the parent, so the filter goes when the bar does.
    BottomAlign(QWidget* bar, QWidget* owner) : QObject(bar), bar_(bar) { owner->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            place(static_cast<QWidget*>(watched));
        return false;
    }
    // An owner 600 wide and 400 high puts the bar at 0, 381 with size 600 by 19.
    void place(const QWidget* owner) { bar_->setGeometry(0, owner->height() - 19, owner->width(), 19); }

  private:
    QWidget* bar_;
};

}  // namespace

TStatus::TStatus(QWidget* owner) : QFrame(owner) {
    setObjectName(QStringLiteral("Status"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    if (owner) {
        auto* align = new BottomAlign(this, owner);
        // The filter acts only on later resizes, so the first placing is done by hand.
        align->place(owner);
    } else {
        resize(width(), 19);
    }

    // The order of these makePanel calls is the screen order from the right edge: date, progress,
    // Cap, Num, Ins.
    DatePanel = makePanel(QStringLiteral("DatePanel"), QStringLiteral("  00/00/00 00:00:00 am  "));
    ProgressPanel = makePanel(QStringLiteral("ProgressPanel"), QString(40, u' '));
    Gauge = new TWin95Gauge(ProgressPanel);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->SetParentColor(false);
    Gauge->SetColor(palette().color(QPalette::Button));
    Gauge->SetBoxWidth(5);
    Gauge->SetBoxes(31);
    Gauge->SetBoxColor(palette().color(QPalette::Highlight));
    CapPanel = makePanel(QStringLiteral("CapPanel"), kCap);
    NumPanel = makePanel(QStringLiteral("NumPanel"), kNum);
    InsPanel = makePanel(QStringLiteral("InsPanel"), kIns);
    // Made without makePanel, so that it stays out of rightPanels_ and can take the remaining
    // width.
    TextPanel = new QLabel(this);
    TextPanel->setObjectName(QStringLiteral("TextPanel"));
    TextPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TextPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    RefreshTimer->setInterval(500);
    connect(RefreshTimer, &QTimer::timeout, this, &TStatus::Refresh);
    AnimationTimer = new QTimer(this);
    AnimationTimer->setObjectName(QStringLiteral("AnimationTimer"));
    AnimationTimer->setInterval(10);
    connect(AnimationTimer, &QTimer::timeout, Gauge, &TWin95Gauge::Sweep);
    RefreshTimer->start();
    Refresh();
}

QLabel* TStatus::makePanel(const QString& name, const QString& widthText) {
    auto* panel = new QLabel(this);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->resize(textWidth(widthText), height());
    rightPanels_.append(panel);
    return panel;
}

int TStatus::textWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text);
}

void TStatus::setShow(bool& field, bool on) {
    field = on;
    relayoutDue_ = true;
    Refresh();
}

void TStatus::SetShowProgress(bool on) {
    showProgress_ = on;
    relayoutDue_ = true;
    Refresh();
}

QString TStatus::Caption() const {
    return caption_;
}

void TStatus::SetCaption(const QString& text) {
    caption_ = text;
    // The leading blank is for the screen only; Caption() returns the text without it.
    TextPanel->setText(u' ' + text);
}

void TStatus::StartProgress(const QString& text) {
    SetCaption(text);
    Gauge->SetLeftToRight(true);
    Gauge->SetProgress(0);
    // The sweep is driven by timer events, so it stands still while long work keeps the event loop
    // from running.
    AnimationTimer->start();
}

void TStatus::StopProgress() {
    AnimationTimer->stop();
    SetCaption(QString());
    Gauge->SetLeftToRight(true);
    Gauge->SetProgress(0);
}

void TStatus::Refresh() {
    const rtl::DateTime now = rtl::now();
    if (showDate_ && showTime_)
        DatePanel->setText(rtl::dateTimeToStr(now));
    else if (showDate_)
        DatePanel->setText(rtl::dateToStr(now));
    else if (showTime_)
        DatePanel->setText(rtl::timeToStr(now));
    else
        DatePanel->clear();

    Gauge->setGeometry(ProgressPanel->contentsRect());
    if (ShowResources()) {
        const int load = ReadMemoryLoad();
        // The boxes turn red below 20: a reading of 19 is red, 20 is not.
        Gauge->SetBoxColor(load >= 20 ? palette().color(QPalette::Highlight) : QColor(Qt::red));
        Gauge->SetProgress(load);
    }

    if (showKeys_) {
        const TKeyToggles keys = ReadKeyToggles();
        // A toggle that is off empties its panel but keeps the width, so the neighbours do not
        // move.
        NumPanel->setText(keys.NumLock ? kNum : QString());
        CapPanel->setText(keys.CapsLock ? kCap : QString());
        InsPanel->setText(keys.Insert ? kIns : QString());
    }
    // Last, because the date panel's width is measured from the text set above.
    if (relayoutDue_)
        relayout();
}

void TStatus::relayout() {
    relayoutDue_ = false;
    const bool dated = showDate_ || showTime_;
    // Width 0 makes arrange hide the panel.
    DatePanel->resize(dated ? textWidth(QStringLiteral("  ") + DatePanel->text() + QStringLiteral("  ")) : 0,
                      height());
    ProgressPanel->resize(textWidth(QString(40, u' ')), height());
    NumPanel->resize(showKeys_ ? textWidth(QStringLiteral(" Num ")) : 0, height());
    InsPanel->resize(showKeys_ ? textWidth(QStringLiteral(" Ins ")) : 0, height());
    CapPanel->resize(showKeys_ ? textWidth(QStringLiteral(" Cap ")) : 0, height());
    arrange();
    // The panel has just been resized, so the geometry Refresh gave the gauge is out of date.
    Gauge->setGeometry(ProgressPanel->contentsRect());
}

// The panels stand from the right edge leftwards in the order they were made; the text panel takes
// what is left.
void TStatus::arrange() {
    // With a width of 500 and panels of 130, 120, 30, 30 and 30, x goes 370, 250, 220, 190, 160,
    // and the text panel gets 160.
    int x = width();
    for (QLabel* panel : std::as_const(rightPanels_)) {
        const int w = panel->width();
        x -= w;
        panel->setGeometry(x, 0, w, height());
        panel->setVisible(w > 0);
    }
    // On a bar narrower than its panels x ends below 0, and the text panel shrinks to nothing.
    TextPanel->setGeometry(0, 0, std::max(x, 0), height());
}

void TStatus::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    arrange();
}

void TStatus::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    // setFont in the constructor can raise this before the panels exist, hence the DatePanel test.
    if (e->type() == QEvent::FontChange && DatePanel) {
        relayoutDue_ = true;
        Refresh();
    }
}
