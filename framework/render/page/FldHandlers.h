// What the page view binds to the field drawer's handler slots: the field-handler library (module
// fields), the child-document library (nested documents) and the style library. Each lies above the page
// view and implements its interface here; an operation reaches the field through the drawer's FldDraw.
#pragma once

#include "framework/render/page/Uflddraw.h"

namespace qor {

class TFldHandlerLibrary {
  public:
    virtual ~TFldHandlerLibrary() = default;
    virtual void DrawFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void DemoFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void EditFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void PostFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void RecalcFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void LocateFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void CrossFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void TurnOnFld(TAbstractDocDraw* FDocDraw) = 0;
    virtual void TurnOffFld(TAbstractDocDraw* FDocDraw) = 0;
};

class TChildHandler {
  public:
    virtual ~TChildHandler() = default;
    virtual void DrawChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void DemoChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void EditChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void PostChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void RecalcChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void LocateChild(TAbstractDocDraw* FDocDraw) = 0;
    virtual void CrossChild(TAbstractDocDraw* FDocDraw) = 0;
};

class TStyleHandler {
  public:
    virtual ~TStyleHandler() = default;
    virtual void StyleFld(TAbstractDocDraw* FDocDraw) = 0;
};

// The slots of a field drawer bound to the libraries' operations; nullptr unbinds.
void BindFldLibrary(TFldDraw& FldDraw, TFldHandlerLibrary* Library);
void BindChildLibrary(TFldDraw& FldDraw, TChildHandler* Library);
void BindStyleLibrary(TFldDraw& FldDraw, TStyleHandler* Library);

}  // namespace qor
