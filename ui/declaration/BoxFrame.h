// A box of a document's printed form as its page shows it: a frame with the box's number and printed title
// in its top corner, its controls in lines below, and over each value control its caption (the control's
// own "BoxCaption", else the short hint that binding gives it from the field list's caption). The frame
// paints the title and the captions itself rather than holding a label widget each: a form holds hundreds
// of boxes. A panel inside a box is such a frame without a title. A panel that rolls out (the party
// panels) or slides in over its box (the head-organisation panels) lays its controls out at their full
// height whatever its own, so that a rolled-in panel hides its lower lines instead of squeezing them.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class TBoxFrame : public QFrame {
    Q_OBJECT
  public:
    // Box: a box of the form. Panel: a part of a box laid out with it. Rolling: a panel shorter than its
    // contents, showing its first lines until it rolls out. Overlay: a panel over the lower lines of its
    // parent panel, hidden until it slides in.
    enum class Mode { Box, Panel, Rolling, Overlay };
    TBoxFrame(QWidget* parent, Mode mode, const QString& number = {}, const QString& title = {});
    ~TBoxFrame() override;

    Mode FrameMode() const { return mode_; }
    QString Number() const { return number_; }
    QString Title() const { return title_; }
    // A label of the window's own that stands for the title (its text changes with the fill mode).
    void SetTitleLabel(QLabel* label);

    // The controls that follow go on a new line.
    void NewLine();
    // A control at the end of the current line; stretch 0 keeps it at its own width.
    void AddItem(QWidget* control, int stretch);
    // A nested panel on a line of its own.
    void AddPanel(TBoxFrame* panel);
    // A rolling panel shows this many lines while rolled in.
    void SetRolledInLines(int lines);

    // The height the controls take with every line shown, frame included.
    int ContentHeight() const;
    // The caption drawn over a control: its "BoxCaption", else its hint up to a "|".
    static QString CaptionOf(const QWidget* control);
    // The height of the caption strip over a line of value controls, and of the title strip.
    int CaptionHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool ownLayout() const { return mode_ == Mode::Rolling || mode_ == Mode::Overlay; }
    // The lines so far (the last item of the frame's layout is the stretch below them).
    int lineCount() const;
    void layOut();
    void applyRolledInHeight();
    QFont smallFont(bool bold) const;
    int topMargin() const;

    Mode mode_;
    QString number_;
    QString title_;
    QPointer<QLabel> titleLabel_;
    QVBoxLayout* lines_ = nullptr;
    QHBoxLayout* line_ = nullptr;
    bool lineHasValues_ = false;
    QList<QWidget*> valueControls_;
    QList<QPointer<TBoxFrame>> overlays_;
    int rolledInLines_ = 0;
    bool layingOut_ = false;
};
