/*
 * Draws a caption strip of its own on a form and runs the buttons in it. The event filter of the
 * base class feeds HandleMessage, which lays the strip out again on resize, show, style and title
 * changes, while the CaptionRow child passes its painting and mouse back to the decorator.
 * RecalcMetrics works out colours and sizes first, then placeRow and LayoutButtons run, and
 * RefreshFrame repaints. buttons_ holds the four built-in buttons first and the custom ones behind
 * them; several loops rely on that order.
 */
#include "ui/kit/oxForm.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QSystemTrayIcon>
#include <QMenu>

namespace {

// The strip across the top of the form that stands for the caption bar: the decorator paints it and
// takes its mouse.
class CaptionRow : public QWidget {
  public:
    CaptionRow(ToxForm* decorator, QWidget* form) : QWidget(form), decorator_(decorator) {
        setObjectName(QStringLiteral("oxCaptionRow"));
        setAutoFillBackground(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        decorator_->PaintCaption(p);
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e); }

  private:
    void mouse(QMouseEvent* e) {
        // What the decorator does not take is ignored, so Qt passes it on to the parent, the form.
        // The row sits at the form's top left corner, so its mouse positions match the button
        // bounds.
        if (!decorator_->CaptionMouse(e))
            e->ignore();
    }
    ToxForm* decorator_;
};

const QString kRollUpGlyph = QStringLiteral("RollUpButton");
const QString kRollDownGlyph = QStringLiteral("RollDownButton");

}  // namespace

ToxForm::ToxForm(QObject* owner) : ToxBaseSubClass(owner) {
    QWidget* f = Form();
    row_ = new CaptionRow(this, f);
    // Layout runs from the right, so this first button stands rightmost and the start button
    // leftmost of the four.
    onTopBtn_ = addButton(false);
    onTopBtn_->Glyph = CaptionGlyph(QStringLiteral("OnTopButtonU"));
    onTopBtn_->DownGlyph = CaptionGlyph(QStringLiteral("OnTopButtonD"));
    onTopBtn_->OnClick = [this] { SetOnTop(!onTopBtn_->Down); };
    rollUpBtn_ = addButton(true);
    rollUpBtn_->Glyph = CaptionGlyph(kRollUpGlyph);
    rollUpBtn_->OnClick = [this] {
        SetRollUp(!rolledUp_);
        DoRollUp();
    };
    helpBtn_ = addButton(true);
    helpBtn_->Caption = QStringLiteral("?");
    QFont helpFont(QStringLiteral("MS Sans Serif"));
    helpFont.setBold(true);
    helpBtn_->OwnFont = helpFont;
    helpBtn_->OnClick = [this] { ContextHelp(); };
    // The start button opened the system's task list, which has no counterpart here; it shows and
    // presses like the others.
    startBtn_ = addButton(true);
    startBtn_->Glyph = CaptionGlyph(QStringLiteral("StartButton"));
    // The button rectangles come from the metrics, so these are measured first. placeRow does
    // nothing inside this call, as the hook is still off; SetEnabled then installs it and Hooked
    // places the row.
    RecalcMetrics();
    SetEnabled(true);
    LayoutButtons();
    RefreshFrame();
}

ToxForm::~ToxForm() {
    stopPicking();
    // Custom buttons leave the list of this object as they go, so they go while it still exists.
    while (!buttons_.empty() && qobject_cast<TNCCustomButton*>(buttons_.back()))
        delete buttons_.back();
    if (tray_ && trayShown_)
        tray_->hide();
    // The row paints through this object, so it must not outlive it.
    delete row_.data();
}

TNCButton* ToxForm::addButton(bool gapAfter) {
    auto* b = new TNCButton(this);
    b->GapAfter = gapAfter;
    buttons_.push_back(b);
    return b;
}

void ToxForm::RegisterCustomButton(TNCCustomButton* b) {
    buttons_.push_back(b);
}

void ToxForm::UnregisterCustomButton(TNCCustomButton* b) {
    std::erase(buttons_, b);
}

// --- properties ---

void ToxForm::SetGradientCaption(bool on) {
    if (on == gradientCaption_)
        return;
    gradientCaption_ = on;
    RefreshFrame();
}

void ToxForm::SetActiveGradient(const QColor& c) {
    if (c == activeGradient_)
        return;
    activeGradient_ = c;
    // The gradient and the text colour both derive from this colour, so a repaint alone would not
    // do.
    RecalcMetrics();
}

void ToxForm::SetInactiveGradient(const QColor& c) {
    if (c == inactiveGradient_)
        return;
    inactiveGradient_ = c;
    RecalcMetrics();
}

void ToxForm::SetItalicWords(int n) {
    if (n == italicWords_)
        return;
    italicWords_ = n;
    RecalcMetrics();
}

void ToxForm::SetOptions(ToxfOptions o) {
    if (o == options_)
        return;
    const bool hadLimits = options_.Contains(oxfMinMax);
    options_ = o;
    if (hadLimits && !o.Contains(oxfMinMax) && !rolledUp_) {
        Form()->setMinimumSize(0, 0);
        Form()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applyTrackingLimits();
    RefreshFrame();
}

void ToxForm::SetCaptionButtons(TCaptionButtons b) {
    if (b == captionButtons_)
        return;
    captionButtons_ = b;
    rollUpBtn_->Shown = b.Contains(oxbRollUp);
    helpBtn_->Shown = b.Contains(oxbHelp);
    startBtn_->Shown = b.Contains(oxbStart);
    onTopBtn_->Shown = b.Contains(oxbOnTop);
    LayoutButtons();
    RefreshFrame();
}

void ToxForm::SetCustomButtons(const QStringList& lines) {
    customButtons_ = lines;
    auto customCount = [this] {
        return std::count_if(buttons_.begin(), buttons_.end(),
                             [](TNCButton* b) { return qobject_cast<TNCCustomButton*>(b) != nullptr; });
    };
    // The custom buttons stand at the end of the list, so back() is one of them for as long as
    // their count is above zero.
    while (customCount() > lines.size())
        delete buttons_.back();
    // The new button is not stored here: it has to enter buttons_ through RegisterCustomButton, or
    // the count would never rise.
    while (customCount() < lines.size())
        new TNCCustomButton(this);
    // With four built-in buttons and two lines the list holds six, first is 4, and the captions go
    // to 4 and 5. Buttons that stay are renamed, not rebuilt.
    const size_t first = buttons_.size() - size_t(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        buttons_[first + size_t(i)]->Caption = lines[i];
    LayoutButtons();
    RefreshFrame();
}

void ToxForm::SetCaptionEffect(bool active, T3DEffect e) {
    // Index 0 is the active form and 1 the inactive one, here and in the other pairs.
    captionEffect_[active ? 0 : 1] = e;
    RefreshFrame();
}

void ToxForm::SetTextEffect(bool active, T3DEffect e) {
    textEffect_[active ? 0 : 1] = e;
    RefreshFrame();
}

void ToxForm::SetBorderEffect(bool active, T3DEffect e) {
    borderEffect_[active ? 0 : 1] = e;
    RefreshFrame();
}

void ToxForm::SetMinWidth(uint16_t v) {
    minWidth_ = v;
    applyTrackingLimits();
}

void ToxForm::SetMinHeight(uint16_t v) {
    minHeight_ = v;
    applyTrackingLimits();
}

void ToxForm::SetMaxWidth(uint16_t v) {
    maxWidth_ = v;
    applyTrackingLimits();
}

void ToxForm::SetMaxHeight(uint16_t v) {
    maxHeight_ = v;
    applyTrackingLimits();
}

void ToxForm::SetAlignment(TAlignment a) {
    if (a == alignment_)
        return;
    alignment_ = a;
    RefreshFrame();
}

void ToxForm::applyTrackingLimits() {
    // A rolled-up form may have to be lower than its minimum height allows, so the limits wait;
    // SetRollUp and formResized call this again once it is open.
    if (!options_.Contains(oxfMinMax) || rolling_ || rolledUp_)
        return;
    Form()->setMinimumSize(minWidth_, minHeight_);
    Form()->setMaximumSize(maxWidth_, maxHeight_);
}

// --- roll-up and on top ---

void ToxForm::SetRollUp(bool on) {
    if (on == rolledUp_)
        return;
    QWidget* f = Form();
    // The resize comes back through HandleMessage to formResized; rolling_ tells it that this
    // change of height is not the user's.
    rolling_ = true;
    rolledUp_ = on;
    if (on) {
        rollUpBtn_->Glyph = CaptionGlyph(kRollDownGlyph);
        // Height and minimum are saved before either is changed. The minimum goes down first
        // because QWidget::resize does not go below it.
        savedHeight_ = f->height();
        savedMinHeight_ = f->minimumHeight();
        // The form's layout would keep it as high as its controls need.
        f->setMinimumHeight(RowHeight());
        f->resize(f->width(), RowHeight());
    } else {
        rollUpBtn_->Glyph = CaptionGlyph(kRollUpGlyph);
        f->setMinimumHeight(savedMinHeight_);
        f->resize(f->width(), savedHeight_);
        savedHeight_ = 0;
    }
    rolling_ = false;
    applyTrackingLimits();
    RefreshFrame();
}

void ToxForm::formResized() {
    // With a row of 24, a height of 48 still counts as rolled up and 49 does not.
    QWidget* f = Form();
    // The user made a rolled-up form high again: it is no longer rolled up, at the height it was given.
    if (!rolling_ && rolledUp_ && f->height() > 2 * RowHeight()) {
        rolledUp_ = false;
        rollUpBtn_->Glyph = CaptionGlyph(kRollUpGlyph);
        f->setMinimumHeight(savedMinHeight_);
        savedHeight_ = 0;
        applyTrackingLimits();
    }
    placeRow();
    LayoutButtons();
    RefreshFrame();
}

bool ToxForm::OnTop() const {
    return onTopBtn_->Down;
}

void ToxForm::SetOnTop(bool on) {
    if (on == onTopBtn_->Down)
        return;
    onTopBtn_->Down = on;
    QWidget* f = Form();
    const bool visible = f->isVisible();
    const bool quiet = f->testAttribute(Qt::WA_ShowWithoutActivating);
    // A change of window flags hides the window; it comes back where it was, without taking the focus.
    f->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        f->setAttribute(Qt::WA_ShowWithoutActivating, true);
        f->show();
        f->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    RefreshFrame();
}

// --- metrics and layout ---

TFormBorderStyle ToxForm::BorderStyle() const {
    // A fixed size is known by the hint or by equal minimum and maximum sizes. Only a fixed window
    // that is no tool window is sorted by being a QDialog, so a dialog that can be resized counts
    // as bsSizeable.
    const QWidget* f = Form();
    const Qt::WindowFlags fl = f->windowFlags();
    if (fl & Qt::FramelessWindowHint)
        return bsNone;
    const bool fixed = (fl & Qt::MSWindowsFixedSizeDialogHint) || f->minimumSize() == f->maximumSize();
    if (f->windowType() == Qt::Tool)
        return fixed ? bsToolWindow : bsSizeToolWin;
    if (fixed)
        return qobject_cast<const QDialog*>(f) ? bsDialog : bsSingle;
    return bsSizeable;
}

void ToxForm::RecalcMetrics() {
    QWidget* f = Form();
    colors_ = TCaptionColors::FromPalette(f->palette());
    gradient_[0].SetBeginColor(colors_.activeCaption);
    gradient_[0].SetEndColor(activeGradient_);
    gradient_[1].SetBeginColor(colors_.inactiveCaption);
    gradient_[1].SetEndColor(inactiveGradient_);
    for (TGradient& g : gradient_)
        g.Rebuild();
    textColor_[0] = InverseColor(activeGradient_);
    textColor_[1] = InverseColor(inactiveGradient_);

    const TFormBorderStyle bs = BorderStyle();
    const bool tool = bs == bsToolWindow || bs == bsSizeToolWin;
    QStyleOptionTitleBar opt;
    opt.initFrom(f);
    opt.titleBarFlags = tool ? Qt::Tool : Qt::Window;
    const QStyle* st = f->style();
    metrics_.Hc = st->pixelMetric(QStyle::PM_TitleBarHeight, &opt);
    // Wb follows the title bar height, so the buttons come out nearly square: Hc 24 makes them 22
    // wide and 20 high.
    metrics_.Wb = metrics_.Hc;
    const bool sizing = bs == bsSizeable || bs == bsSizeToolWin;
    metrics_.fx = metrics_.fy =
        st->pixelMetric(sizing ? QStyle::PM_MdiSubWindowFrameWidth : QStyle::PM_DefaultFrameWidth, &opt);
    metrics_.icon = QSize(metrics_.Wb - 2, metrics_.Hc - 2);
    metrics_.font = QApplication::font("QMdiSubWindowTitleBar");
    placeRow();
    LayoutButtons();
    RefreshFrame();
}

int ToxForm::SystemButtonsWidth() const {
    const Qt::WindowFlags fl = Form()->windowFlags();
    // A minimize or maximize hint counts as three buttons, otherwise there is one. With Wb 24 and
    // fx 4 that makes 4 + 4 + 3 * 22 = 74, or 30 for one button; a tool window adds another 22.
    const int count = fl & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint) ? 3 : 1;
    const TFormBorderStyle bs = BorderStyle();
    const int small = metrics_.Wb - 2;
    int width = metrics_.fx + 4 + count * small;
    if (bs == bsToolWindow || bs == bsSizeToolWin)
        width += small;
    return width;
}

QRect ToxForm::CaptionRect() const {
    return QRect(metrics_.fx, metrics_.fy, Form()->width() - SystemButtonsWidth() - metrics_.fx, metrics_.Hc);
}

void ToxForm::LayoutButtons() {
    const int w = metrics_.Wb - 2, h = metrics_.Hc - 4, top = metrics_.fy + 2;
    // With 74 for the system buttons on a form 400 wide, anchor_ starts at 324, the first button
    // lies at 302 and the second at 280; if the second has a gap after it, the third lies at 256.
    anchor_ = Form()->width() - (SystemButtonsWidth() + 2);
    for (TNCButton* b : buttons_) {
        if (!b->Shown)
            continue;
        anchor_ -= w;
        b->Bounds = QRect(anchor_, top, w, h);
        if (b->GapAfter)
            anchor_ -= 2;
    }
}

void ToxForm::placeRow() {
    if (!row_ || !Enabled())
        return;
    QWidget* f = Form();
    row_->setGeometry(0, 0, f->width(), RowHeight());
    // The row height is added to the margins saved in Hooked, not to the current ones, so repeated
    // calls do not push the contents further down.
    f->setContentsMargins(formMargins_ + QMargins(0, RowHeight(), 0, 0));
    row_->show();
    row_->raise();
}

void ToxForm::Hooked() {
    formMargins_ = Form()->contentsMargins();
    placeRow();
}

void ToxForm::Unhooked() {
    if (row_)
        row_->hide();
    if (Form())
        Form()->setContentsMargins(formMargins_);
}

void ToxForm::RefreshFrame() {
    if (row_)
        row_->update();
    if (Form())
        Form()->update();
}

void ToxForm::Reattach() {
    ToxBaseSubClass::Reattach();
    RecalcMetrics();
}

// --- events of the form ---

bool ToxForm::HandleMessage(QEvent* event) {
    // F1 is the one event consumed here; the others are acted on and still reach the form.
    QWidget* f = Form();
    switch (event->type()) {
    case QEvent::Resize:
        formResized();
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        RecalcMetrics();
        return false;
    case QEvent::Show:
        // The tray icon waits for the first show. Menus and row are seen to at each show, and
        // SetOnTop brings a visible form through here again.
        if (!shownOnce_) {
            shownOnce_ = true;
            UpdateTrayIcon();
        }
        watchMenus();
        placeRow();
        return false;
    case QEvent::ActivationChange:
        if (!f->isMinimized()) {
            active_ = f->isActiveWindow();
            RefreshFrame();
        }
        return false;
    case QEvent::KeyPress:
        // F1 that no control took: the help of the focused control, at the mouse.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            QWidget* focused = f->focusWidget();
            HandleHelp({focused ? focused : f, QCursor::pos()});
            return true;
        }
        return false;
    case QEvent::Paint:
        // The filter runs ahead of the form's own paint event, so whatever the form paints itself
        // comes on top.
        if (BorderEffect(active_) != ox3Normal) {
            QPainter p(f);
            PaintBorderEffect(p, f->rect(), BorderEffect(active_), metrics_.fx, colors_);
        }
        return false;
    default:
        return false;
    }
}

// --- caption buttons ---

bool ToxForm::CaptionMouse(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QEvent::Type type = event->type();
    // From press to release the captured button takes all mouse events of the row, even outside
    // its bounds. It is told whether the pointer is over it, on each move and at the release.
    if (captured_) {
        TNCButton* b = captured_;
        const bool over = b->Bounds.contains(pos);
        if (type == QEvent::MouseMove) {
            if (b->MouseMove(over))
                RefreshFrame();
        } else if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
            // Cleared before MouseUp, whose click handler may close the form or delete this
            // object; alive then shows whether anything is left to repaint.
            captured_ = nullptr;
            QPointer<ToxForm> alive(this);
            b->MouseUp(over);
            if (alive)
                RefreshFrame();
        }
        return true;
    }
    TNCButton* hit = nullptr;
    // Later buttons win where bounds overlap. Hidden and disabled ones are passed over, so a press
    // on a disabled button goes on to the form.
    for (auto it = buttons_.rbegin(); it != buttons_.rend() && !hit; ++it)
        if ((*it)->Shown && (*it)->Enabled && (*it)->Bounds.contains(pos))
            hit = *it;
    if (!hit)
        return false;
    // Qt reports the second press of a quick pair as a double click, so without that case fast
    // repeated clicks would be lost.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        event->button() == Qt::LeftButton) {
        Form()->raise();
        Form()->activateWindow();
        captured_ = hit;
        hit->MouseDown();
        RefreshFrame();
    }
    return true;
}

// --- events ---

void ToxForm::DoRollUp() {
    // An event with no handler set is skipped, here and in the methods below.
    if (OnRollUp)
        OnRollUp(this);
}

void ToxForm::DoButtonClick(const QString& caption) {
    if (OnButtonClick)
        OnButtonClick(this, caption);
}

void ToxForm::DoHelpSelect(QWidget* control, int contextId, bool& cancel) {
    // cancel goes by reference, so the handler can change it; without a handler it keeps the
    // caller's value.
    if (OnHelpSelect)
        OnHelpSelect(this, control, contextId, cancel);
}

void ToxForm::DoTrayClick() {
    if (OnTrayClick)
        OnTrayClick(this);
}

void ToxForm::DoTrayDblClk() {
    if (OnTrayDblClk)
        OnTrayDblClk(this);
}
