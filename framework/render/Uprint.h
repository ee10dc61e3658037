// The page renderer: the surface one page of a printed document is drawn on. It knows nothing of
// documents: it prepares a device (canvas, coordinate mapping, default pen, font, brush, text background
// and alignment), fires an event in which its owner draws, and offers drawing primitives in document
// units (1/P inch, P the screen's pixels per inch; zoom in percent). The device is the control itself on
// screen, the printer, a bitmap for export to BMP, GIF and JPEG files, or a rectangle of another canvas
// for a document nested in a field.
//
// On screen the control keeps its page in an image of its own size: screen passes draw into that image
// and painting only copies it out, so marks drawn over the page and editors moved on it show without the
// page being drawn again, and pixels can be read back. The page is drawn again when the image is stale:
// after a change of size or zoom, or when the owner says so (Invalidate).
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
namespace qor {
class TDoc;
}

enum THTextAlign : std::uint8_t { thaLeft = 0, thaCenter = 1, thaRight = 2 };
// tvaBaseLine centres vertically.
enum TVTextAlign : std::uint8_t { tvaTop = 0, tvaBaseLine = 1, tvaBottom = 2 };

class THVAlign {
  public:
    THTextAlign HAlign = thaLeft;
    TVTextAlign VAlign = tvaTop;
    void Assign(const THVAlign& Source) { *this = Source; }
};

// The background of text: Mode 1 transparent, 2 opaque.
class TBack {
  public:
    vcl::Color Color = 0;
    std::int32_t Mode = 0;
    void Assign(const TBack& Source) { *this = Source; }
};

class TPPUPrinter : public QWidget {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // "No transparent colour" for the picture primitives.
    static constexpr vcl::Color NoTransparentColor = 0x7FFFFFFF;
    // The picture cache holds at most this many pictures.
    static constexpr int BitmapCashSize = 11;

    explicit TPPUPrinter(QWidget* Owner = nullptr);
    ~TPPUPrinter() override;

    TBack& Back() { return back_; }
    THVAlign& HVAlign() { return hvAlign_; }
    int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    // Paper code: 0 the printer's own, 1 Letter, 2 Legal, 3 A3, 4 A4, 5 A5, 6 PaperWidth x PaperHeight;
    // other codes count as 0.
    int PaperSize = 0;
    int PaperWidth = 0, PaperHeight = 0;
    // 0 portrait, 1 landscape.
    int Orientation = 0;
    double Zoom() const { return zoom_; }
    void SetZoom(double Value);
    // The page size comes from PaperWidth and PaperHeight and the printer is not asked.
    bool VirtualPaper = false;

    TNotifyEvent OnPrint, OnPreparePrinter, OnRecalc, OnRefresh;

    // The canvas being drawn on: the control's own outside a pass.
    vcl::Canvas* DrawCanvas() const { return drawCanvas_; }
    // The control's own canvas, over its page image.
    vcl::Canvas& Canvas() { return ownCanvas_; }
    // Device pixels of the surface being drawn.
    int OutputWidth() const { return outputWidth_; }
    int OutputHeight() const { return outputHeight_; }

    // Device and page.
    void PrinterChange();
    void PreparePrinter();
    void BeginPrint();
    void Print();
    void NewPage();
    void EndPrint();

    // Drawing passes.
    virtual void Preview();
    virtual void Refresh();
    void Recalc();
    // The page image is stale: the next paint draws the page again.
    void Invalidate();
    // A new bitmap of the control's size drawn through OnPrint; nullptr when the drawing failed.
    std::unique_ptr<vcl::Bitmap> GetPageBitmap();
    void SaveToBitmap(const QString& FileName);
    void SaveToGIF(const QString& FileName);
    void SaveToJPEG(const QString& FileName);
    // Draws through OnPrint into (X1, Y1)-(X2, Y2) of Canvas, device pixels from its current origin,
    // which stays moved by (X1, Y1). ClientLeft and ClientTop are not used.
    void MetaDraw(vcl::Canvas* Canvas, int ClientLeft, int ClientTop, int Width, int Height, int X1, int Y1,
                  int X2, int Y2);

    // Primitives, in document units, with the pen and brush of DrawCanvas.
    void Clear();
    void PutPixel(int X, int Y, vcl::Color Color);
    void DrawLine(int X1, int Y1, int X2, int Y2);
    // Corners inclusive, whichever way an axis runs; nothing when X1 = X2 or Y1 = Y2.
    void DrawRect(int X1, int Y1, int X2, int Y2);
    void DrawCircle(int X1, int Y1, int X2, int Y2);
    void DrawRoundRect(int X1, int Y1, int X2, int Y2, int CornerWidth, int CornerHeight);
    void DrawGradRect(int X1, int Y1, int X2, int Y2, vcl::Color TopLeftColor, vcl::Color TopRightColor,
                      vcl::Color BottomLeftColor, vcl::Color BottomRightColor);
    // Format: 0 BMP, 1 GIF, 2 JPEG.
    void DrawFileBitmap(int X1, int Y1, int X2, int Y2, int OffsetX, int OffsetY, std::uint32_t CopyMode,
                        bool Crop, vcl::Color TransparentColor, int Format, const QString& FileName);
    void DrawStreamBitmap(int X1, int Y1, int X2, int Y2, int OffsetX, int OffsetY, std::uint32_t CopyMode,
                          bool Crop, vcl::Color TransparentColor, QIODevice* Stream, int Format,
                          const QString& Name);
    void FlushBitmapCash();
    void DrawDoc(int X1, int Y1, int X2, int Y2, qor::TDoc* Doc);
    void SetFontColor(vcl::Color Color);
    void SetBrushColor(vcl::Color Color);

    // Text, in document units; (X1, Y1)-(X2, Y2) is an inclusive box. Fixed output gives every character
    // CharWidth; proportional output is the font's own, aligned by HVAlign.
    void DrawCaption(int X1, int Y1, int X2, int Y2, int CharWidth, bool Fixed, bool WordWrap,
                     const QString& Text);
    // Lines wrapped at spaces and Delimiters, one every LineHeight; a line is drawn only while it ends
    // above Y2. LineHeight < 0: the whole text word-broken in the box, with no layout of its own. Angle in
    // degrees.
    void DrawText(int X1, int Y1, int X2, int Y2, int CharWidth, int LineHeight, int Angle, bool Fixed,
                  const QString& Delimiters, const QStringList& Lines);
    // The height DrawText lays out, the lines below the box counted too.
    int TextHeight(int X1, int Y1, int X2, int Y2, int CharWidth, int LineHeight, bool Fixed,
                   const QString& Delimiters, const QStringList& Lines);
    // One line placed in (X1, Y)-(X2, Y2).
    void DrawTxtLine(int X1, int Y, int X2, int Y2, int CharWidth, bool Fixed, const QString& Text);
    void PasteString(const vcl::Rect& Rect, int CharWidth, bool Fixed, bool WordWrap, const QString& Text);
    void ProperTextOut(const vcl::Rect& Rect, bool WordWrap, const QString& Text);
    // At (X, Y) with the spacing array as the characters' advances.
    void FixedTextOut(int X, int Y, unsigned Options, const vcl::Rect& Rect, const QString& Text);
    void CreateFixedTextOut(int Count, int CharWidth);
    void DestroyFixedTextOut();
    void GetTextSizes(const QString& Text, int& Width, int& Height);
    // The DT_ alignment flags of HVAlign.
    unsigned GetDrawTextAlign() const;
    // Back's colour and mode for text (mode 0 keeps the canvas's); the brush is saved for RestoreBack.
    void SetBack();
    void RestoreBack();

    // In-place editing over a field, (X1, Y1)-(X2, Y2) in document units. Opening an editor cancels the
    // open one unread. The caption editor takes the page's colour under it (Color is not used), a masked
    // line with a mask, else a memo; the combo and the text editor stand out from the page in the
    // contrast of the font colour.
    void EditCaption(int X1, int Y1, int X2, int Y2, vcl::Color Color, bool WordWrap, int MaxLength,
                     const QString& EditMask, const QString& Text);
    void EditComboCaption(int X1, int Y1, int X2, int Y2, const QString& Text, const QStringList& Items);
    void EditText(int X1, int Y1, int X2, int Y2, const QStringList& Lines);
    // The open caption editor's text, and the editor closed; "" for the text editor or none.
    void PostCaption(QString& Text);
    // Closes the open editor; the text editor's lines (the user's own line breaks only) into Lines.
    void PostText(QStringList* Lines);
    void CancelEdit();
    bool IsEdit() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }
    int EditLeft = 0, EditTop = 0;
    // Posted by the editors, so they run once the key handling is over: Escape or Enter in a one-line
    // editor or a pick from the combo; Tab; Shift+Tab.
    TNotifyEvent OnCancelEdit, OnSelectNext, OnSelectPrev;

  protected:
    // A pass is under way.
    bool Busy() const { return busy_; }
    // The page image has the control's size (a new one is blank and stale).
    void EnsurePage() { EnsureImage(); }
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void Paint();

  private:
    // Fixed output in Rect, placed by HVAlign from the text's fixed width and its height.
    void PasteFixed(const vcl::Rect& Rect, int CharWidth, const QString& Text);
    // Puts the new editor in place: geometry in pixels, the canvas font scaled by the zoom.
    void OpenEditor(QWidget* editor, QRect geometry);
    void Post(const TNotifyEvent& event);
    // Pixels of a document coordinate at the zoom.
    int Zoomed(double x) const;
    void Reset();
    void ScreenPass(const TNotifyEvent& event);
    void Fire(const TNotifyEvent& event);
    // Fires the event, then puts the device back with finish, also when the event throws.
    void FireThen(const TNotifyEvent& event, const std::function<void()>& finish);
    void ZoomMapping(vcl::Canvas& canvas);
    void EnsureImage();
    void SetPageSize(int width, int height);
    vcl::Bitmap* CachedPicture(const QString& name,
                               const std::function<std::unique_ptr<vcl::Bitmap>()>& decode);
    void DrawPicture(const vcl::Bitmap& picture, int X1, int Y1, int X2, int Y2, int OffsetX, int OffsetY,
                     std::uint32_t CopyMode, bool Crop, vcl::Color TransparentColor);

    double zoom_ = 100;
    TBack back_;
    THVAlign hvAlign_;
    QImage image_;
    vcl::Canvas ownCanvas_{&image_};
    vcl::Canvas* drawCanvas_ = &ownCanvas_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool busy_ = false;
    bool stale_ = true;
    std::vector<std::pair<QString, std::unique_ptr<vcl::Bitmap>>> cash_;
    vcl::Brush savedBrush_;
    QWidget* editor_ = nullptr;
    std::vector<int> spacing_;
};
