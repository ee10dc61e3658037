// The base class of field modules: a field whose "Module" names a module is drawn, edited and tested by
// that module's handler, a class of this kind registered by name when its package loads. The defaults
// draw a hatched box and act as a plain box does.
#pragma once

#include "framework/render/page/Uflddraw.h"

#include "platform/vcl/Bitmap.h"

#include <QObject>

#include <memory>

namespace qor {

class TExternalHandler : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE TExternalHandler();
    ~TExternalHandler() override;

    // The module's 32 x 32 icon.
    vcl::Bitmap& Bitmap() { return *bitmap_; }

    virtual void InitFld(TDocFld* Fld);
    virtual void DrawFld(TAbstractDocDraw* Draw);
    virtual void DemoFld(TAbstractDocDraw* Draw);
    virtual void EditFld(TAbstractDocDraw* Draw);
    virtual void PostFld(TAbstractDocDraw* Draw);
    virtual void RecalcFld(TAbstractDocDraw* Draw);
    virtual void LocateFld(TAbstractDocDraw* Draw);
    virtual void CrossFld(TAbstractDocDraw* Draw);
    virtual void TurnOnFld(TAbstractDocDraw* Draw);
    virtual void TurnOffFld(TAbstractDocDraw* Draw);

  private:
    std::unique_ptr<vcl::Bitmap> bitmap_;
};

}  // namespace qor
