// The status bar of the document windows: from the right, date and time, a box gauge (or the memory
// load), the Caps, Num and Ins keys, and a text panel filling the rest. It refreshes itself twice a
// second; StartProgress sweeps the gauge while work of unknown length runs.
#pragma once

#include <QFrame>

class QLabel;
class QTimer;
class TWin95Gauge;

class TStatus : public QFrame {
    Q_OBJECT
  public:
    // The owner becomes the parent; the bar sits along its bottom.
    explicit TStatus(QWidget* owner);

    bool ShowDate() const { return showDate_; }
    void SetShowDate(bool on) { setShow(showDate_, on); }
    bool ShowTime() const { return showTime_; }
    void SetShowTime(bool on) { setShow(showTime_, on); }
    bool ShowKeys() const { return showKeys_; }
    void SetShowKeys(bool on) { setShow(showKeys_, on); }
    // The gauge shows either the work's progress or the memory load: setting one sets the other to its
    // opposite.
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool on);
    bool ShowResources() const { return !showProgress_; }
    void SetShowResources(bool on) { SetShowProgress(!on); }

    QString Caption() const;
    // Shown after one blank.
    void SetCaption(const QString& text);
    void StartProgress(const QString& text);
    void StopProgress();

    // What the refresh timer does: date and time, the memory load, the keys, and the widths when due.
    void Refresh();

    QLabel* DatePanel = nullptr;
    QLabel* ProgressPanel = nullptr;
    TWin95Gauge* Gauge = nullptr;
    QLabel* CapPanel = nullptr;
    QLabel* NumPanel = nullptr;
    QLabel* InsPanel = nullptr;
    QLabel* TextPanel = nullptr;
    QTimer* RefreshTimer = nullptr;
    QTimer* AnimationTimer = nullptr;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void setShow(bool& field, bool on);
    QLabel* makePanel(const QString& name, const QString& widthText);
    void relayout();
    void arrange();
    int textWidth(const QString& text) const;

    bool showDate_ = true;
    bool showTime_ = true;
    bool showKeys_ = true;
    bool showProgress_ = true;
    bool relayoutDue_ = true;
    QString caption_;
    QList<QLabel*> rightPanels_;  // from the right edge leftwards
};
