// The long-operation window as long work on the window thread sees it: a gauge that the work advances
// step by step while the window shows. The program installs its window at start; until then, and in
// tests, a window that shows nothing keeps the numbers, so the models never depend on a widget.
#pragma once

#include <QString>

class TLongProcess {
  public:
    virtual ~TLongProcess();

    // Shows the window with its animation running, for work whose length cannot be measured.
    virtual void Start(const QString& caption, const QString& text, int mode);
    // Shows the window without its animation; the caller advances the gauge from 0. Both starts put the
    // range back to 0 to 100 and clear the cancelled flag; mode 0 offers Cancel, mode 1 does not.
    virtual void StartStepped(const QString& caption, const QString& text, int mode);
    virtual void SetHint(const QString& text);
    virtual void SetMinValue(int value);
    virtual void SetMaxValue(int value);
    virtual int GetProgress() const { return progress_; }
    // As the gauge does: a value equal to the current one or outside 0 to the maximum is ignored.
    virtual void SetProgress(int value);
    virtual bool IsVisible() const { return visible_; }
    virtual void SetVisible(bool on);
    // Hides the window.
    virtual void Finish();
    // Whether Cancel was pressed since the last start; the work decides when to stop.
    virtual bool Cancelled() const { return cancelled_; }

    int GetMinValue() const { return minValue_; }
    int GetMaxValue() const { return maxValue_; }
    const QString& Caption() const { return caption_; }
    const QString& Text() const { return text_; }

  protected:
    QString caption_;
    QString text_;
    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    bool visible_ = false;
    bool cancelled_ = false;
};

// The installed window, or the one that shows nothing.
TLongProcess& LongProcess();
// Installs a window (not owned); nullptr puts back the one that shows nothing. Answers the one before.
TLongProcess* SetLongProcess(TLongProcess* window);

// One step of the gauge while the window shows; nothing otherwise.
void StepLongProcess();
