/*
 * Lays out and paints a box of a printed form: lines of controls stacked in lines_, with title and
 * captions drawn straight onto the frame. NewLine, AddItem and AddPanel fill it; SetRolledInLines
 * comes after them, since its height is measured from the lines already there. In Box and Panel
 * mode the layout is installed on the widget and Qt runs it; in Rolling and Overlay mode it stays
 * detached, and layOut runs it on resizes and layout requests. Caption strips are reserved as line
 * margins, so layout and painting must agree on CaptionHeight.
 */
#include "ui/declaration/BoxFrame.h"

#include "platform/vcl/Application.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSideMargin = 4;  // room for the 3-pixel bevel of a rolled-out panel
constexpr int kBottomMargin = 3;
constexpr int kItemSpacing = 3;
const QColor kBorderColour(120, 120, 120);
const QColor kCaptionColour(40, 60, 110);

// A box control of the window: its name is "dbe" and the field's.
bool isValueControl(const QWidget* w) {
    return w->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive);
}

}  // namespace

TBoxFrame::TBoxFrame(QWidget* parent, Mode mode, const QString& number, const QString& title)
    : QFrame(parent), mode_(mode), number_(number), title_(title) {
    if (!number.isEmpty())
        setProperty("BoxNumber", number);
    if (mode == Mode::Rolling || mode == Mode::Overlay) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // Without a parent the layout is not installed, so Qt does not force the lines' minimum height
    // on the frame and it can stay shorter than its contents.
    lines_ = ownLayout() ? new QVBoxLayout : new QVBoxLayout(this);
    lines_->setSpacing(0);
    lines_->setContentsMargins(kSideMargin, topMargin(), kSideMargin, kBottomMargin);
    // A box taller than its lines (it stands beside taller ones) keeps them at its top.
    lines_->addStretch(1);
    if (mode == Mode::Overlay)
        hide();
}

TBoxFrame::~TBoxFrame() {
    // A layout of the frame's own belongs to no widget.
    if (ownLayout())
        delete lines_;
}

QFont TBoxFrame::smallFont(bool bold) const {
    QFont f = font();
    // A 10-point font gives 8.5 points; an 8-point one would give 6.8 and is held at 7.
    f.setPointSizeF(std::max(7.0, f.pointSizeF() * 0.85));
    f.setBold(bold);
    return f;
}

int TBoxFrame::CaptionHeight() const {
    return QFontMetrics(smallFont(false)).height();
}

int TBoxFrame::topMargin() const {
    return mode_ == Mode::Box ? CaptionHeight() + 2 : 2;
}

void TBoxFrame::SetTitleLabel(QLabel* label) {
    titleLabel_ = label;
    if (!label)
        return;
    label->setParent(this);
    label->setFont(smallFont(true));
    label->setGeometry(kSideMargin, 1, std::max(0, width() - 2 * kSideMargin), CaptionHeight());
    if (number_.isEmpty()) {
        // The text up to the first dot becomes the number, "14" from "14. Title"; text without a
        // dot is taken whole.
        number_ = label->text().section(u'.', 0, 0).trimmed();
        setProperty("BoxNumber", number_);
    }
}

void TBoxFrame::NewLine() {
    line_ = new QHBoxLayout;
    line_->setSpacing(kItemSpacing);
    line_->setContentsMargins(0, 2, 0, 0);
    // The line's spare width goes after its controls when none of them stretches.
    line_->addStretch(0);
    // The index is that of the bottom stretch, so the line goes in above it: with two lines the
    // stretch is item 2, and the new line takes that place.
    lines_->insertLayout(lineCount(), line_);
    lineHasValues_ = false;
}

void TBoxFrame::AddItem(QWidget* control, int stretch) {
    if (!line_)
        NewLine();
    line_->insertWidget(line_->count() - 1, control, stretch);
    if (isValueControl(control)) {
        valueControls_.append(control);
        // The frame paints this control's caption, so it must hear when the hint, the properties
        // or the visibility change.
        control->installEventFilter(this);
        if (!lineHasValues_) {
            // The captions of the line's boxes stand in the strip above it.
            lineHasValues_ = true;
            line_->setContentsMargins(0, CaptionHeight(), 0, 0);
        }
    }
}

void TBoxFrame::AddPanel(TBoxFrame* panel) {
    if (panel->FrameMode() == Mode::Overlay) {
        // An overlay takes no room among the lines; layOut later sets its top, width and height
        // but keeps its x.
        overlays_.append(panel);
        panel->move(2, 0);
        return;
    }
    NewLine();
    line_->addWidget(panel, 1);
    // Clearing the current line makes the next control start a new one instead of sitting beside
    // the panel.
    line_ = nullptr;
}

void TBoxFrame::SetRolledInLines(int lines) {
    rolledInLines_ = lines;
    applyRolledInHeight();
}

void TBoxFrame::applyRolledInHeight() {
    if (mode_ != Mode::Rolling || rolledInLines_ <= 0 || lineCount() == 0)
        return;
    // The panel ends below its last line shown, the next line's caption strip left out.
    lines_->invalidate();
    // A trial layout at full height, because the lines have no positions before one has run.
    lines_->setGeometry(QRect(0, 0, std::max(width(), lines_->minimumSize().width()), lines_->sizeHint().height()));
    const int last = std::min(rolledInLines_, lineCount()) - 1;
    // With 2 of 5 lines shown, item 1 is the last; if its bottom pixel row is 45, the height is 47
    // and one row stays free under it.
    setFixedHeight(lines_->itemAt(last)->geometry().bottom() + 2);
}

int TBoxFrame::lineCount() const {
    return lines_->count() - 1;
}

int TBoxFrame::ContentHeight() const {
    lines_->invalidate();
    return lines_->sizeHint().height();
}

QString TBoxFrame::CaptionOf(const QWidget* control) {
    // A valid but empty BoxCaption still wins, so a control can go without a caption despite its
    // hint.
    const QVariant own = control->property("BoxCaption");
    if (own.isValid())
        return own.toString();
    return vcl::shortHint(control->toolTip()).trimmed();
}

QSize TBoxFrame::sizeHint() const {
    if (!ownLayout())
        return QFrame::sizeHint();
    // Reports the height in use, not that of the lines, so the outer layout makes no room for the
    // hidden ones.
    return {lines_->sizeHint().width(), height()};
}

QSize TBoxFrame::minimumSizeHint() const {
    if (!ownLayout())
        return QFrame::minimumSizeHint();
    return {lines_->minimumSize().width(), minimumHeight()};
}

void TBoxFrame::layOut() {
    // Placing the children can lead back here; the flag cuts the recursion off.
    if (layingOut_)
        return;
    layingOut_ = true;
    if (ownLayout()) {
        lines_->invalidate();
        // A 50-pixel panel with 120 pixels of lines is laid out at 120, and the frame's edge clips
        // the rest.
        lines_->setGeometry(QRect(0, 0, width(), std::max(height(), lines_->sizeHint().height())));
    }
    // A panel over the lower lines starts below the first one, where it leaves the panel's heading.
    const int overlayTop = lineCount() > 1 ? lines_->itemAt(1)->geometry().top() : 0;
    for (const QPointer<TBoxFrame>& overlay : overlays_)
        if (overlay)
            overlay->setGeometry(overlay->x(), overlayTop, std::max(0, width() - 4), overlay->ContentHeight());
    if (titleLabel_)
        titleLabel_->setGeometry(kSideMargin, 1, std::max(0, width() - 2 * kSideMargin), CaptionHeight());
    layingOut_ = false;
}

bool TBoxFrame::event(QEvent* event) {
    // With no layout installed, a child's size change reaches the frame as a LayoutRequest that it
    // must answer itself; updateGeometry then tells the outer layout.
    if (event->type() == QEvent::LayoutRequest && ownLayout()) {
        layOut();
        updateGeometry();
    }
    return QFrame::event(event);
}

bool TBoxFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTipChange:
        case QEvent::DynamicPropertyChange:
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void TBoxFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOut();
}

void TBoxFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const int strip = CaptionHeight();
    if (mode_ == Mode::Box) {
        p.setPen(kBorderColour);
        // A one-pixel pen draws one pixel past the rectangle's size, so it is shrunk to keep the
        // right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!titleLabel_) {
            // The box's number in bold, then its printed title, as the form prints them.
            p.setPen(palette().color(QPalette::WindowText));
            p.setFont(smallFont(true));
            const QString number = number_.isEmpty() ? QString() : number_ + u' ';
            const int numberWidth = p.fontMetrics().horizontalAdvance(number);
            p.drawText(QRect(kSideMargin, 1, numberWidth, strip), Qt::AlignLeft | Qt::AlignVCenter, number);
            p.setFont(smallFont(false));
            const int room = width() - 2 * kSideMargin - numberWidth;
            p.drawText(QRect(kSideMargin + numberWidth, 1, room, strip), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(title_, Qt::ElideRight, room));
        }
    }
    p.setFont(smallFont(false));
    p.setPen(kCaptionColour);
    for (const QWidget* control : std::as_const(valueControls_)) {
        if (control->isHidden())
            continue;
        const QString caption = CaptionOf(control);
        if (caption.isEmpty())
            continue;
        const QRect box = control->geometry();
        // A caption may run on over its box's buttons, up to the next box of the line.
        int right = width() - kSideMargin;
        // Boxes share a line when their vertical spans overlap. For a box at x 10 with the next
        // one at 80, right becomes 77 and the caption has 67 pixels.
        for (const QWidget* other : std::as_const(valueControls_))
            if (other != control && !other->isHidden() && other->x() > box.x() &&
                other->geometry().top() < box.bottom() && other->geometry().bottom() > box.top())
                right = std::min(right, other->x() - kItemSpacing);
        const int room = right - box.x();
        p.drawText(QRect(box.x(), box.y() - strip, room, strip), Qt::AlignLeft | Qt::AlignBottom,
                   p.fontMetrics().elidedText(caption, Qt::ElideRight, room));
    }
}
