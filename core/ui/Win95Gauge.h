// The box gauge: progress shown as a row of separate boxes in a sunken frame, filled from the left or
// ending at the right edge. The number of boxes follows the width (width - 4 over the box pitch), the box
// height the height; the gauge is drawn off-screen and copied in one piece, so it does not flicker.
// Progress repaints at once, but at most kGaugeRepaintsPerSecond times a second: a step within the
// interval of the last paint is painted at its end, so work that steps per field pays nothing for it.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

inline constexpr int kGaugeRepaintsPerSecond = 20;

class TWin95Gauge : public QWidget {
    Q_OBJECT
  public:
    explicit TWin95Gauge(QWidget* parent = nullptr);

    int Boxes() const { return boxes_; }
    // 0 is taken as 1; the gauge takes the width of that many boxes.
    void SetBoxes(int boxes);
    int BoxWidth() const { return boxWidth_; }
    int BoxHeight() const { return boxHeight_; }
    // 4 to 256; another value shows "Valid Range 4 ~ 256." and keeps the old one.
    void SetBoxWidth(int width);
    void SetBoxHeight(int height);
    const QColor& BoxColor() const { return boxColor_; }
    void SetBoxColor(const QColor& color);
    const QColor& Color() const { return color_; }
    void SetColor(const QColor& color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    bool LeftToRight() const { return leftToRight_; }
    void SetLeftToRight(bool on);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    // A value equal to the current one or outside the range is ignored; otherwise OnChange follows.
    void SetProgress(int value);
    // 0 when the range is empty, else the whole percent of the range covered.
    int PercentDone() const;
    // The boxes filled now.
    int FilledBoxes() const;
    // One step of the to-and-fro sweep shown while the length of the work is unknown: 10 more towards the
    // end it runs to, turning at 100 and at 0.
    void Sweep();

    std::function<void(TWin95Gauge*)> OnChange;

    QSize sizeHint() const override { return {boxes_ * boxWidth_ + 4, boxHeight_ + 3}; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    bool validSize(int value) const;
    void fitBoxes();
    void resizeToBoxes();
    void repaintProgress();

    int boxes_ = 15;
    int boxWidth_ = 12;
    int boxHeight_ = 18;
    QColor boxColor_ = QColor(0, 0, 128);
    QColor color_ = QColor(192, 192, 192);
    bool parentColor_ = true;
    bool leftToRight_ = true;
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    QElapsedTimer painted_;  // since the last paint
    QTimer repaintLater_;    // the paint of a step made too soon after the last
};
