// The user tables update shown in the structure-check window, as the program shows it: the window's
// title, step and totals captions, the book being updated and both gauges.
#pragma once

#include "core/startup/UpdateProgress.h"

#include <memory>

class TfrmCheckStructure;

class TCheckStructureProgress : public TUpdateProgress {
  public:
    TCheckStructureProgress();
    ~TCheckStructureProgress() override;

    void Start(const QString& caption, const QString& fileCaption, const QString& totalCaption,
               int totalMax) override;
    void SetTotalProgress(int value) override;
    void SetCurrent(const QString& description) override;
    void SetCurrentProgress(int value) override;
    void SetVisible(bool on) override;

    TfrmCheckStructure& Form() const { return *form_; }

  private:
    std::unique_ptr<TfrmCheckStructure> form_;
};
