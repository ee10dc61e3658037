// A field-handler package: its load registers TTestHandler, its unload withdraws it. The handler marks
// the fields it edits, and on a field with "Throw" it spoils the canvas and raises.
#include "framework/document/handlers/ExternalHandler.h"
#include "platform/vcl/classes/ClassRegistry.h"

#include <stdexcept>

class TTestHandler : public qor::TExternalHandler {
    Q_OBJECT
  public:
    Q_INVOKABLE TTestHandler() = default;

    void DrawFld(qor::TAbstractDocDraw* Draw) override {
        vcl::Canvas& c = *Draw->Data().Printer->DrawCanvas();
        c.setPen({vcl::clRed, 5});
        c.setBrush({vcl::clGreen, vcl::bsCross});
        c.setTransform(QTransform::fromTranslate(7, 7));
        c.intersectClipRect({0, 0, 3, 3});
        if (Draw->FldDraw().Fld->GetFldPrp("Throw"))
            throw std::runtime_error("module failed");
    }
    void EditFld(qor::TAbstractDocDraw* Draw) override {
        Draw->FldDraw().Fld->CreateInteger("Edited", 1);
        TExternalHandler::EditFld(Draw);
    }
    void InitFld(qor::TDocFld* Fld) override { Fld->CreateInteger("Initialised", 1); }
};

namespace {
const vcl::ClassRegistration<TTestHandler> registration;
}

#include "HandlerPackage.moc"
