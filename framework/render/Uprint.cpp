// The renderer's device and passes: page size on screen and on paper, printer settings, the print job,
// and the screen, print, bitmap and foreign-canvas passes that prepare a device and fire the owner's event.
#include "framework/render/Uprint.h"

#include "framework/render/Uqorgrf.h"
#include "platform/vcl/Printer.h"
#include "platform/vcl/Screen.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPicture>

#include <array>

using vcl::nearest;

namespace {

// Device-mode paper values of the paper codes 0 ... 6 (0: keep the printer's).
constexpr std::array<int, 7> kPaperValues = {0,
                                             vcl::DMPAPER_LETTER,
                                             vcl::DMPAPER_LEGAL,
                                             vcl::DMPAPER_A3,
                                             vcl::DMPAPER_A4,
                                             vcl::DMPAPER_A5,
                                             vcl::DMPAPER_USER};

}  // namespace

TPPUPrinter::TPPUPrinter(QWidget* Owner) : QWidget(Owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    PrinterChange();
}

TPPUPrinter::~TPPUPrinter() {
    CancelEdit();
    // Released before the members go, as its drawing on image_ must end before that image does.
    ownCanvas_.release();
}

void TPPUPrinter::SetZoom(double Value) {
    zoom_ = Value;
    // The new size comes first, so that the Refresh pass draws on an image of that size.
    PrinterChange();
    Invalidate();
    Refresh();
}

void TPPUPrinter::SetPageSize(int width, int height) {
    // Margins wider than the page would give a negative size; it becomes 0.
    resize(std::max(0, width), std::max(0, height));
}

void TPPUPrinter::PrinterChange() {
    const int P = vcl::pixelsPerInch();
    if (VirtualPaper) {
        SetPageSize(nearest(PaperWidth * zoom_ / 100), nearest(PaperHeight * zoom_ / 100));
        return;
    }
    vcl::Printer& printer = vcl::Printer::instance();
    if (printer.installed()) {
        const int horzRes = printer.pageWidth(), vertRes = printer.pageHeight();
        const int logPixelsX = printer.dpiX(), logPixelsY = printer.dpiY();
        // A printer that answers nothing usable is taken as no printer.
        if (horzRes > 0 && vertRes > 0 && logPixelsX > 0 && logPixelsY > 0) {
            // Device dots to screen pixels: 4800 dots at 600 dpi are 8 inches, which at 96 pixels
            // per inch and zoom 100 makes 768, before the margins come off.
            SetPageSize(nearest(double(horzRes) / logPixelsX * P / 100 * zoom_) - LeftMargin - RightMargin,
                        nearest(double(vertRes) / logPixelsY * P / 100 * zoom_) - TopMargin - BottomMargin);
            return;
        }
    }
    // An A4 sheet, upright, at the screen's resolution.
    SetPageSize(nearest(P / 254.0 * 21 * zoom_), nearest(P / 254.0 * 29.7 * zoom_));
}

void TPPUPrinter::PreparePrinter() {
    // Fired first, so the handler can still set Orientation, PaperSize or VirtualPaper for the
    // code below.
    Fire(OnPreparePrinter);
    vcl::Printer& printer = vcl::Printer::instance();
    if (!VirtualPaper && printer.installed()) {
        const int P = vcl::pixelsPerInch();
        vcl::DeviceMode mode = printer.deviceMode();
        bool changed = false;
        // Orientation counts from 0, the device mode from 1: 0 becomes 1 (upright), 1 becomes 2
        // (landscape).
        if (mode.orientation != Orientation + 1) {
            mode.orientation = Orientation + 1;
            changed = true;
        }
        // A code outside the table counts as 0, which leaves the printer's paper alone.
        const int code = PaperSize >= 0 && PaperSize < int(kPaperValues.size()) ? PaperSize : 0;
        if (code != 0 && mode.paperSize != kPaperValues[size_t(code)]) {
            mode.paperSize = kPaperValues[size_t(code)];
            changed = true;
        }
        if (code == 6) {
            // Screen pixels to tenths of a millimetre, 254 to the inch: 480 pixels at 96 per inch
            // are 1270.
            const int width = nearest(double(PaperWidth) / P * 254),
                      length = nearest(double(PaperHeight) / P * 254);
            if (mode.paperWidth != width || mode.paperLength != length) {
                mode.paperWidth = width;
                mode.paperLength = length;
                changed = true;
            }
        }
        // Within a job the printer takes the settings from the next page on.
        if (changed)
            printer.setDeviceMode(mode);
    }
    PrinterChange();
}

void TPPUPrinter::BeginPrint() {
    vcl::Printer& printer = vcl::Printer::instance();
    // A job still open is dropped, not finished. The settings go in before beginDoc so that they
    // hold for the first page. After this come Print for a page, NewPage between pages and
    // EndPrint.
    if (printer.printing())
        printer.abort();
    PreparePrinter();
    if (printer.installed())
        printer.beginDoc();
}

void TPPUPrinter::NewPage() {
    vcl::Printer::instance().newPage();
}

void TPPUPrinter::EndPrint() {
    vcl::Printer::instance().endDoc();
}

void TPPUPrinter::Fire(const TNotifyEvent& event) {
    if (event)
        event(this);
}

// Runs finish whether or not the handler throws, then passes the exception on. The passes clear
// busy_ in finish; left true, it would make later passes return at once.
void TPPUPrinter::FireThen(const TNotifyEvent& event, const std::function<void()>& finish) {
    try {
        Fire(event);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TPPUPrinter::Reset() {
    // Marks a pass as under way, for the caller to clear at its end; drawCanvas_ must already
    // point at the pass's canvas.
    busy_ = true;
    vcl::Canvas& c = *drawCanvas_;
    c.setPen({vcl::clBlack, 1, vcl::psSolid, vcl::pmCopy});
    vcl::Font font;
    font.setSize(10);
    font.color = vcl::clBlack;
    c.setFont(font);
    c.setBrush({vcl::clWhite, vcl::bsSolid});
    // Text starts on no background: a field whose Back has no mode must not get a box of Back's colour.
    c.setBackMode(vcl::TRANSPARENT);
    back_.Color = 0xFFFFFF;
    back_.Mode = 2;
    hvAlign_.HAlign = thaLeft;
    hvAlign_.VAlign = tvaTop;
}

void TPPUPrinter::ZoomMapping(vcl::Canvas& canvas) {
    const int P = vcl::pixelsPerInch();
    // The scale is rounded to whole pixels per inch: 96 at zoom 33 is 31.68, so 32 / 96 is used,
    // not 0.33.
    const double k = double(nearest(P * zoom_ / 100)) / P;
    canvas.setTransform(QTransform::fromScale(k, k));
}

void TPPUPrinter::EnsureImage() {
    if (image_.size() == size())
        return;
    // The canvas lets go of the old image before it is replaced. The new one is blank, hence
    // stale, and at least 1 by 1, as an empty QImage cannot be drawn on.
    ownCanvas_.release();
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    stale_ = true;
}

void TPPUPrinter::ScreenPass(const TNotifyEvent& event) {
    // A handler that asks for another screen pass while one runs gets nothing, which stops
    // recursion and keeps the running pass's canvas and output size.
    if (busy_)
        return;
    EnsureImage();
    drawCanvas_ = &ownCanvas_;
    outputWidth_ = width();
    outputHeight_ = height();
    Reset();
    ZoomMapping(ownCanvas_);
    FireThen(event, [&] {
        ownCanvas_.setTransform(QTransform());
        busy_ = false;
        update();
    });
}

void TPPUPrinter::Preview() {
    if (busy_)
        return;
    // Cleared before the pass, so an Invalidate from within OnPrint still leads to another
    // drawing.
    stale_ = false;
    ScreenPass(OnPrint);
}

void TPPUPrinter::Refresh() {
    ScreenPass(OnRefresh);
}

void TPPUPrinter::Recalc() {
    ScreenPass(OnRecalc);
}

void TPPUPrinter::Invalidate() {
    stale_ = true;
    update();
}

void TPPUPrinter::Paint() {
    EnsureImage();
    // During a pass the image is shown as it stands; otherwise a stale page is drawn first, before
    // paintEvent opens its painter on the widget.
    if (stale_ && !busy_)
        Preview();
}

void TPPUPrinter::paintEvent(QPaintEvent* event) {
    Paint();
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
}

void TPPUPrinter::Print() {
    if (busy_)
        return;
    busy_ = true;
    vcl::Printer& printer = vcl::Printer::instance();
    const int P = vcl::pixelsPerInch();
    // Without a usable printer the page is A4, taken in tenths of a millimetre: 794 by 1123 pixels
    // at 96 per inch.
    int pageWidth = nearest(P / 254.0 * 2100), pageHeight = nearest(P / 254.0 * 2970);
    int dpiX = P, dpiY = P;
    if (printer.installed() && printer.dpiX() > 0 && printer.dpiY() > 0) {
        pageWidth = printer.pageWidth();
        pageHeight = printer.pageHeight();
        dpiX = printer.dpiX();
        dpiY = printer.dpiY();
    }
    // Outside a job (no printer, or no job begun) the page is drawn as it would print and let go.
    QPicture scratch;
    QPainter scratchPainter;
    QPainter* painter = printer.painter();
    if (!painter) {
        scratchPainter.begin(&scratch);
        painter = &scratchPainter;
    }
    // Margins are in screen pixels and are scaled to dots: 48 at 96 per inch is 300 at 600 dpi.
    outputWidth_ = pageWidth - nearest(double(dpiX) * RightMargin / P);
    outputHeight_ = pageHeight - nearest(double(dpiY) * BottomMargin / P);
    vcl::Canvas canvas(painter);
    drawCanvas_ = &canvas;
    Reset();
    painter->save();
    QTransform mapping = QTransform::fromScale(double(dpiX) / P, double(dpiY) / P);
    // Applied to a point before the scale, so the margins stay in screen pixels like the rest of
    // the drawing.
    mapping.translate(LeftMargin, TopMargin);
    canvas.setTransform(mapping);
    FireThen(OnPrint, [&] {
        // Undoes the mapping on a painter the job goes on using; drawCanvas_ then leaves the local
        // canvas before that is gone.
        painter->restore();
        drawCanvas_ = &ownCanvas_;
        PrinterChange();
        busy_ = false;
    });
}

// Not stopped by busy_, so it can also run within a pass. An exception from OnPrint ends here as
// nullptr, as does a widget with no area.
std::unique_ptr<vcl::Bitmap> TPPUPrinter::GetPageBitmap() {
    if (width() <= 0 || height() <= 0)
        return nullptr;
    auto bitmap = std::make_unique<vcl::Bitmap>(width(), height());
    // A pass under way goes on with its own canvas and output size after this one.
    vcl::Canvas* const outer = drawCanvas_;
    const int outerWidth = outputWidth_, outerHeight = outputHeight_;
    const bool outerBusy = busy_;
    drawCanvas_ = &bitmap->canvas();
    outputWidth_ = width();
    outputHeight_ = height();
    Reset();
    ZoomMapping(bitmap->canvas());
    bool drawn = true;
    try {
        Fire(OnPrint);
    } catch (...) {
        drawn = false;
    }
    bitmap->canvas().setTransform(QTransform());
    bitmap->canvas().release();
    drawCanvas_ = outer;
    outputWidth_ = outerWidth;
    outputHeight_ = outerHeight;
    // Put back as it was, not cleared: Reset set it, and an outer pass may still be running.
    busy_ = outerBusy;
    if (!drawn)
        return nullptr;
    return bitmap;
}

void TPPUPrinter::SaveToBitmap(const QString& FileName) {
    if (auto bitmap = GetPageBitmap())
        qorBMPToBMPFile(*bitmap, FileName);
}

void TPPUPrinter::SaveToGIF(const QString& FileName) {
    if (auto bitmap = GetPageBitmap())
        qorBMPToGIFFile(*bitmap, FileName);
}

void TPPUPrinter::SaveToJPEG(const QString& FileName) {
    if (auto bitmap = GetPageBitmap())
        qorBMPToJPGFile(*bitmap, FileName);
}

void TPPUPrinter::MetaDraw(vcl::Canvas* Canvas, int /*ClientLeft*/, int /*ClientTop*/, int Width, int Height,
                           int X1, int Y1, int X2, int Y2) {
    if (busy_ || !Canvas)
        return;
    drawCanvas_ = Canvas;
    Reset();
    // Both corners belong to the target, hence the + 1: X1 10 and X2 109 give 100.
    if (Width == 0)
        Width = X2 - X1 + 1;
    if (Height == 0)
        Height = Y2 - Y1 + 1;
    const QTransform origin = Canvas->transform();
    // A QTransform product applies its left factor first, so X1 and Y1 are added in device pixels,
    // unscaled by the caller's transform.
    Canvas->setTransform(origin * QTransform::fromTranslate(X1, Y1));
    SetPageSize(Width, Height);
    outputWidth_ = Width;
    outputHeight_ = Height;
    // The target rectangle, in the device pixels the origin moved by.
    const QRegion target(QRect(QPoint(int(origin.dx()) + X1, int(origin.dy()) + Y1),
                               QPoint(int(origin.dx()) + X2, int(origin.dy()) + Y2)));
    const std::optional<QRegion> saved = Canvas->deviceClip();
    // The caller's clip is narrowed, not replaced, and the finish step puts it back.
    Canvas->setDeviceClip(saved ? *saved & target : target);
    FireThen(OnPrint, [&] {
        Canvas->setDeviceClip(saved);
        drawCanvas_ = &ownCanvas_;
        busy_ = false;
    });
}

void TPPUPrinter::DrawDoc(int X1, int Y1, int /*X2*/, int /*Y2*/, qor::TDoc* /*Doc*/) {
    LeftMargin += X1;
    TopMargin += Y1;
}
