// The progress window of long work: caption, hint line, box gauge and an optional Cancel, always on top.
// It either sweeps its gauge to and fro by itself while the length of the work cannot be measured, or the
// work steps it; code that only holds the window may also send it the progress as a key (ProgressKey.h).
// The program installs its shared window with SetLongProcess, so that the models reach it as a
// TLongProcess.
#pragma once

#include "core/base/LongProcess.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TWin95Gauge;

class TLongProcessForm : public QDialog, public TLongProcess {
    Q_OBJECT
  public:
    explicit TLongProcessForm(QWidget* parent = nullptr);
    ~TLongProcessForm() override;

    void Start(const QString& caption, const QString& text, int mode) override;
    void StartStepped(const QString& caption, const QString& text, int mode) override;
    void SetHint(const QString& text) override;
    int GetProgress() const override;
    void SetProgress(int value) override;
    void SetMinValue(int value) override;
    void SetMaxValue(int value) override;
    bool IsVisible() const override { return isVisible(); }
    void SetVisible(bool on) override;
    void Finish() override;

    // One tick of the animation: 10 more towards the end it runs to, turning at 100 and at 0.
    void Animate();

    QLabel* HintCaption = nullptr;
    QPushButton* btnCancel = nullptr;
    QFrame* PanelCurrent = nullptr;
    TWin95Gauge* Meter = nullptr;
    QTimer* Timer = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void begin(const QString& caption, const QString& text, int mode);
};
