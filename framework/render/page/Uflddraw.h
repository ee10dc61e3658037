// The field drawer: one operation (draw, demonstration, recalculation, point and band tests, in-place
// edit, post, switching on and off) on one field of a printed page. It reads the field's properties,
// sets the renderer's pen, brush, font, background and alignment and draws through the renderer's
// primitives. Kinds it does not draw itself (nested documents, module fields) and styles go to handlers
// that the page view binds; any operation may also be taken over per field by an outside handler.
#pragma once

#include "framework/document/Udoc.h"
#include "framework/render/Uprint.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/GraphicTools.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace qor {

enum TFldTypes : std::uint8_t { ftCaption = 0, ftText, ftShape, ftBitmap, ftChild, ftExternal };
enum TFldOperation : std::uint8_t {
    foDraw = 0,
    foDemo,
    foRecalc,
    foLocate,
    foCross,
    foEdit,
    foPost,
    foTurnOn,
    foTurnOff,
};
constexpr int kFldOperations = 9;
// Operations a nested document takes: all but the two switches.
constexpr int kChildOperations = 7;

class TAbstractDocDraw;
struct TFOData;

using TFldOperationEvent = std::function<void(TAbstractDocDraw* FDocDraw)>;
// A value for a property the field does not hold; nullptr for none. The handler keeps what it returns.
using TGetPrpEvent = std::function<TFldPrp*(TDocFld* Fld, const QString& Name, TFOData* AData)>;

// The record a document drawer, its field drawer and every handler share.
struct TFOData {
    std::uint8_t Operation = foDraw;
    QString FieldName;
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool PositionValid = false;
    TPPUPrinter* Printer = nullptr;
    std::int32_t PointX = 0, PointY = 0;
    // Left, top, right, bottom.
    vcl::Rect CrossRect;
    bool LocateFocusable = false;
    bool Inside = false;
    bool Crossed = false;
    bool FrameOn = false;
    vcl::Pen FramePen;
    vcl::Brush FrameBrush;
    bool EditDone = false;
    vcl::Font DocFont;
    TBack DocBack;
    vcl::Pen DocFramePen;
    vcl::Brush DocFrameBrush;
    THVAlign DocAlign;
    vcl::Pen DocPen;
    vcl::Brush DocBrush;
    vcl::Font RulerFont;
    vcl::Pen RulerPen, RulerDotPen;
    double CmPerInch = 2.54;
    vcl::Brush EnabledBrush, DisabledBrush;
    vcl::Pen DemoFramePen;
    bool NoRuler = false;
};

// An operation number no kind knows: "TFLDDRAW> Unknown <kind> operation <n>".
class EFldOperation : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

class TFldDraw {
  public:
    TFldDraw(TAbstractDocDraw* docDraw, TFOData* data) : DocDraw(docDraw), Data(data) {}

    TDocFld* Fld = nullptr;
    TAbstractDocDraw* DocDraw;
    TFOData* Data;

    // Indexed by TFldOperation. Of the outside handlers the page view binds only the draw handler.
    std::array<TFldOperationEvent, kFldOperations> OutsideHandlers;
    std::array<TFldOperationEvent, kFldOperations> ModuleHandlers;
    std::array<TFldOperationEvent, kChildOperations> ChildHandlers;
    TFldOperationEvent StyleHandler;
    TGetPrpEvent OnGetPrp;

    void Draw();
    void Refresh();
    void Demo();
    void Recalc();
    // True when no editor stays open. Runs on the position last read.
    bool Edit();
    void Post();
    bool Locate();
    bool Cross();
    void TurnOn();
    void TurnOff();

    bool GetPosition();
    void SetPosition();
    void PointInsidePosition();
    void RectCrossPosition();
    void DemoBackGround();
    void OperateFrame();
    TFldPrp* GetPublicPrp(const QString& Name);
    void GeneralTurnOn();
    void GeneralTurnOff();

    void InternalOperation(TFldOperation Operation, const QString& OutsideName,
                           const TFldOperationEvent& Handler);
    void OperateTypicaly();
    void OperateFrameSettings();
    void OperateStyleSettings();
    void OperateFontSettings();
    void OperateBrushSettings();
    void OperateBackSettings();
    void OperatePenSettings();
    void OperateHVAlignSettings();

    void OperateCaption();
    void OperateText();
    void OperateShape();
    void OperateBitmap();
    void OperateChild();
    void OperateExternal();

    static QString FABC(const QString& Name) { return Name; }

  private:
    int Int(const char* name, int def) const;
    void CaptionAndTextAttributes();
    [[noreturn]] void Unknown(const char* kind) const;
    // Switches the field on or off when that is the operation; an unknown operation raises.
    bool Switching(const char* kind);
    void LineTests();
    void DrawLineShape();
    void DrawPicture();
};

// The two barbs of an arrow head at (X, Y) pointing back along (W, H); false when the line has no length.
struct ArrowHead {
    int BaseX, BaseY, X1, Y1, X2, Y2;
};
bool ArrowAt(int X, int Y, int W, int H, int Length, int HalfWidth, bool AtStart, ArrowHead& Head);

// A document drawer: one page, its field drawer and the operation record they share.
class TAbstractDocDraw {
  public:
    TAbstractDocDraw();
    virtual ~TAbstractDocDraw();
    TAbstractDocDraw(const TAbstractDocDraw&) = delete;
    TAbstractDocDraw& operator=(const TAbstractDocDraw&) = delete;

    TFldDraw& FldDraw() { return *fldDraw_; }
    TFOData& Data() { return *data_; }
    TDoc* Doc = nullptr;

    virtual int GetHeight() = 0;
    virtual int GetWidth() = 0;
    virtual int GetLeft() = 0;
    virtual int GetTop() = 0;
    virtual void Draw() = 0;
    virtual void Demo() = 0;
    virtual void Refresh() = 0;
    virtual int Locate() = 0;
    virtual int Cross() = 0;
    virtual void Recalc() = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    virtual void SelectByName(const QString& Name) = 0;
    virtual void SelectByIndex(int Index) = 0;
    virtual void GroupFields(const QString& Master, const QString& Slave) = 0;
    virtual void HGroupFields(int MasterIndex, int SlaveIndex) = 0;

  private:
    std::unique_ptr<TFOData> data_;
    std::unique_ptr<TFldDraw> fldDraw_;
};

}  // namespace qor
