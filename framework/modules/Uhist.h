// The chart field module: every field whose "Module" names it is drawn as an axis or a graph from its
// own properties, and edited in the settings window, whose changes the page shows while it is open and
// which a cancel undoes.
#pragma once

#include "framework/document/handlers/ExternalHandler.h"

#include <memory>

class THistHandler : public qor::TExternalHandler {
    Q_OBJECT
  public:
    Q_INVOKABLE THistHandler();
    ~THistHandler() override;

    void InitFld(qor::TDocFld* Fld) override;
    void DrawFld(qor::TAbstractDocDraw* Draw) override;
    void EditFld(qor::TAbstractDocDraw* Draw) override;
    void HistFormApply(QObject* Sender);

  private:
    // The field as it was before the edit, for a cancel to bring back.
    std::unique_ptr<qor::TDocFld> backup_;
    qor::TAbstractDocDraw* draw_ = nullptr;
};
