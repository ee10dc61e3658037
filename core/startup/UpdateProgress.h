// The window the user tables update shows while it works: its caption, the book being updated with a
// gauge of 100 steps that the routines inside one book move by progress keys, and a total gauge over the
// books. The program shows it in its structure-check window; the base shows nothing and keeps the
// numbers, so the update's routines never depend on a widget.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TUpdateProgress : public QObject {
  public:
    TUpdateProgress();
    ~TUpdateProgress() override;

    // Shows the window with its three captions and a total gauge of totalMax steps.
    virtual void Start(const QString& caption, const QString& fileCaption, const QString& totalCaption,
                       int totalMax);
    virtual void SetTotalProgress(int value);
    // The book now updated, its gauge back at 0.
    virtual void SetCurrent(const QString& description);
    virtual void SetCurrentProgress(int value);
    virtual void SetVisible(bool on);

    static constexpr int CurrentMax = 100;
    const QString& Caption() const { return caption_; }
    const QString& FileCaption() const { return fileCaption_; }
    const QString& TotalCaption() const { return totalCaption_; }
    const QString& Current() const { return current_; }
    int TotalMax() const { return totalMax_; }
    int TotalProgress() const { return total_; }
    int CurrentProgress() const { return currentProgress_; }
    bool Visible() const { return visible_; }

  protected:
    // A progress key moves the current gauge and goes no further; other events pass on.
    bool event(QEvent* e) override;

  private:
    QString caption_;
    QString fileCaption_;
    QString totalCaption_;
    QString current_;
    int totalMax_ = 0;
    int total_ = 0;
    int currentProgress_ = 0;
    bool visible_ = false;
};

// Makes the window of one run of the update: the structure-check window while a window system runs,
// the base otherwise, or what an installed maker makes.
using TUpdateProgressFactory = std::function<std::unique_ptr<TUpdateProgress>()>;
// Installs the maker; an empty one puts back the window that shows nothing.
void SetUpdateProgressFactory(TUpdateProgressFactory factory);
// Whether one is installed (the program's wiring check reads it).
bool UpdateProgressFactoryInstalled();
std::unique_ptr<TUpdateProgress> NewUpdateProgress();
