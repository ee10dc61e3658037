// The caption decorator of a form. The window manager keeps the form's own caption and frame, so the
// decorator draws a thin caption row across the top of the form: the caption buttons laid out from the
// right as the system would place them beside its own (help, roll-up, stay-on-top, custom buttons), and
// on request a gradient caption with 3-D text, bar and border looks. It rolls the form up to that row,
// keeps it on top, applies tracking-size limits, routes context help to the control the user picks and
// keeps a notification-area icon where the desktop has a notification area.
#pragma once

#include "ui/kit/CaptionPaint.h"
#include "ui/kit/Gradient.h"
#include "ui/kit/NCButton.h"
#include "ui/kit/oxBaseSubClass.h"

#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QAction;
class QMouseEvent;
class QSystemTrayIcon;

enum TCaptionButton { oxbRollUp, oxbHelp, oxbStart, oxbOnTop, oxbCustom };
enum ToxfOption { oxfActiveGradient, oxfInactiveGradient, oxfMinMax };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// The form's border as the caption metrics see it.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// A set of a small enumeration.
template <class E>
class TEnumSet {
  public:
    TEnumSet() = default;
    TEnumSet(std::initializer_list<E> items) {
        for (E e : items)
            bits_ |= bit(e);
    }
    bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    bool operator==(const TEnumSet&) const = default;

  private:
    static uint32_t bit(E e) { return uint32_t(1) << int(e); }
    uint32_t bits_ = 0;
};
using TCaptionButtons = TEnumSet<TCaptionButton>;
using ToxfOptions = TEnumSet<ToxfOption>;

// A request for context help: a control (with the point in screen coordinates that was picked or where
// the mouse stood), or a menu item by its command identifier (property "Command") and itself.
struct THelpInfo {
    QWidget* control = nullptr;
    QPoint mousePos;
    bool menu = false;
    int menuCommand = 0;
    QAction* menuItem = nullptr;
};

// Sizes the decoration is laid out with.
struct TCaptionMetrics {
    int fx = 0, fy = 0;  // frame width and height
    int Hc = 0;          // caption height
    int Wb = 0;          // caption-button width
    QSize icon;
    QFont font;
};

class ToxForm : public ToxBaseSubClass {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using THelpSelectEvent = std::function<void(QObject* sender, QWidget* control, int contextId, bool& cancel)>;
    using TButtonClickEvent = std::function<void(QObject* sender, const QString& caption)>;

    // owner: the form; ENotOwnerError "A Form MUST be the owner" for anything else.
    explicit ToxForm(QObject* owner);
    ~ToxForm() override;

    bool GradientCaption() const { return gradientCaption_; }
    void SetGradientCaption(bool on);
    const QColor& ActiveGradient() const { return activeGradient_; }
    void SetActiveGradient(const QColor& c);
    const QColor& InactiveGradient() const { return inactiveGradient_; }
    void SetInactiveGradient(const QColor& c);
    int ItalicWords() const { return italicWords_; }
    void SetItalicWords(int n);
    ToxfOptions Options() const { return options_; }
    void SetOptions(ToxfOptions o);
    TCaptionButtons CaptionButtons() const { return captionButtons_; }
    void SetCaptionButtons(TCaptionButtons b);
    const QStringList& CustomButtons() const { return customButtons_; }
    void SetCustomButtons(const QStringList& lines);
    bool RollUp() const { return rolledUp_; }
    void SetRollUp(bool on);
    // Looks: index 0 while active, 1 while inactive.
    T3DEffect CaptionEffect(bool active) const { return captionEffect_[active ? 0 : 1]; }
    void SetCaptionEffect(bool active, T3DEffect e);
    T3DEffect TextEffect(bool active) const { return textEffect_[active ? 0 : 1]; }
    void SetTextEffect(bool active, T3DEffect e);
    T3DEffect BorderEffect(bool active) const { return borderEffect_[active ? 0 : 1]; }
    void SetBorderEffect(bool active, T3DEffect e);
    // Tracking limits, applied with oxfMinMax.
    uint16_t MinWidth() const { return minWidth_; }
    void SetMinWidth(uint16_t v);
    uint16_t MinHeight() const { return minHeight_; }
    void SetMinHeight(uint16_t v);
    uint16_t MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(uint16_t v);
    uint16_t MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(uint16_t v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool OnTop() const;
    void SetOnTop(bool on);
    const QIcon& TrayIcon() const { return trayIcon_; }
    void SetTrayIcon(const QIcon& icon);
    const QString& TrayHint() const { return trayHint_; }
    void SetTrayHint(const QString& hint);
    QMenu* TrayMenu() const { return trayMenu_; }
    void SetTrayMenu(QMenu* menu) { trayMenu_ = menu; }
    bool TrayEnabled() const { return trayEnabled_; }
    void SetTrayEnabled(bool on);
    // The notification-area icon is on show.
    bool TrayShown() const { return trayShown_; }

    TNotifyEvent OnRollUp;
    TButtonClickEvent OnButtonClick;
    THelpSelectEvent OnHelpSelect;
    TNotifyEvent OnTrayClick;
    TNotifyEvent OnTrayDblClk;

    // The standard buttons, and every button in creation order (custom ones last).
    TNCButton* OnTopButton() const { return onTopBtn_; }
    TNCButton* RollUpButton() const { return rollUpBtn_; }
    TNCButton* HelpButton() const { return helpBtn_; }
    TNCButton* StartButton() const { return startBtn_; }
    const std::vector<TNCButton*>& Buttons() const { return buttons_; }

    const TCaptionMetrics& Metrics() const { return metrics_; }
    const TCaptionColors& Colors() const { return colors_; }
    TGradient& Gradient(bool active) { return gradient_[active ? 0 : 1]; }
    TFormBorderStyle BorderStyle() const;
    bool Active() const { return active_; }
    // The left edge of the leftmost caption button, in window coordinates.
    int ButtonAnchor() const { return anchor_; }
    // Height of the caption row: the rolled-up height of the form.
    int RowHeight() const { return 2 * metrics_.fy + metrics_.Hc; }
    // The caption rectangle: from the frame to the system-button area, Hc high.
    QRect CaptionRect() const;
    int SystemButtonsWidth() const;

    void RecalcMetrics();
    void LayoutButtons();
    void RefreshFrame() override;
    void Reattach() override;
    // The caption as drawn into the caption image of a state (text runs, cut and placed).
    struct TextRun {
        QString text;
        bool italic = false;
        int x = 0;
    };
    std::vector<TextRun> CaptionTextRuns() const;
    // The caption image of a state, the size of CaptionRect.
    QImage CaptionImage(bool active) const;
    // Paints the caption row: buttons, the caption image when GradientCaption, the border and bar looks.
    void PaintCaption(QPainter& p) const;

    // The mouse in the caption row (window coordinates); true when a caption button took it.
    bool CaptionMouse(QMouseEvent* event);
    // The help button: the context-help command, then the next click in the form picks the control.
    void ContextHelp();
    bool PickingHelp() const { return picking_; }
    void HandleHelp(const THelpInfo& info);

    void UpdateTrayIcon();

    virtual void DoRollUp();
    virtual void DoButtonClick(const QString& caption);
    virtual void DoHelpSelect(QWidget* control, int contextId, bool& cancel);
    virtual void DoTrayClick();
    virtual void DoTrayDblClk();

    void RegisterCustomButton(TNCCustomButton* b);
    void UnregisterCustomButton(TNCCustomButton* b);

  protected:
    bool HandleMessage(QEvent* event) override;
    void Hooked() override;
    void Unhooked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TNCButton* addButton(bool gapAfter);
    void placeRow();
    void formResized();
    void applyTrackingLimits();
    void stopPicking();
    bool pickEvent(QObject* watched, QEvent* event);
    void watchMenus();
    int menuHelpContext(const THelpInfo& info) const;
    void showTopic(int context);

    bool gradientCaption_ = false;
    QColor activeGradient_ = Qt::black;
    QColor inactiveGradient_ = Qt::black;
    int italicWords_ = 1;
    ToxfOptions options_{oxfActiveGradient, oxfInactiveGradient};
    TCaptionButtons captionButtons_{oxbRollUp, oxbHelp, oxbStart, oxbOnTop, oxbCustom};
    QStringList customButtons_;
    bool rolledUp_ = false;
    T3DEffect captionEffect_[2] = {ox3Normal, ox3Normal};
    T3DEffect textEffect_[2] = {ox3Normal, ox3Normal};
    T3DEffect borderEffect_[2] = {ox3Normal, ox3Normal};
    uint16_t minWidth_ = 0, minHeight_ = 0, maxWidth_ = 400, maxHeight_ = 300;
    TAlignment alignment_ = taLeftJustify;
    QIcon trayIcon_;
    QString trayHint_;
    QPointer<QMenu> trayMenu_;
    bool trayEnabled_ = false;

    TCaptionMetrics metrics_;
    TCaptionColors colors_;
    TGradient gradient_[2];
    QColor textColor_[2] = {Qt::white, Qt::white};
    bool active_ = false;
    int anchor_ = 0;

    TNCButton* onTopBtn_ = nullptr;
    TNCButton* rollUpBtn_ = nullptr;
    TNCButton* helpBtn_ = nullptr;
    TNCButton* startBtn_ = nullptr;
    std::vector<TNCButton*> buttons_;
    QPointer<TNCButton> captured_;

    bool rolling_ = false;
    int savedHeight_ = 0;
    int savedMinHeight_ = 0;

    QPointer<QWidget> row_;
    QMargins formMargins_;
    bool shownOnce_ = false;
    bool picking_ = false;

    QSystemTrayIcon* tray_ = nullptr;
    bool trayShown_ = false;
};
