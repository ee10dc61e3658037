/*
 * Wraps one lazily created QPrinter and the QPainter of the current job. Settings are translated
 * between device-mode numbers and Qt's page layout and can change during a job. The painter exists
 * exactly while a job runs: beginDoc creates it, endDoc and abort release it, and newPage does
 * nothing without it.
 */
#include "platform/vcl/Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace vcl {

namespace {

// Read in both directions: deviceMode looks up the code by id, setDeviceMode the id by code.
struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};
constexpr PaperCode kPapers[] = {{DMPAPER_LETTER, QPageSize::Letter},
                                 {DMPAPER_LEGAL, QPageSize::Legal},
                                 {DMPAPER_A3, QPageSize::A3},
                                 {DMPAPER_A4, QPageSize::A4},
                                 {DMPAPER_A5, QPageSize::A5}};

}  // namespace

Printer& Printer::instance() {
    static Printer printer;
    return printer;
}

Printer::Printer() = default;

// The painter has to end while its device still exists, so a job left open is aborted before the
// members go.
Printer::~Printer() {
    if (painter_)
        abort();
}

// Returns a reference, so assigning to it replaces the question for the whole program.
std::function<bool()>& Printer::systemHasPrinter() {
    // Asked once: the page is sized again at every zoom, and the spooler's list does not change under it.
    static std::function<bool()> ask = [] {
        static const bool has = !QPrinterInfo::availablePrinterNames().isEmpty();
        return has;
    };
    return ask;
}

QPrinter& Printer::device() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// A named PDF file settles it without asking the system; an empty function counts as no printer.
bool Printer::installed() {
    return !outputFileName().isEmpty() || (systemHasPrinter() && systemHasPrinter()());
}

void Printer::setOutputFileName(const QString& file) {
    QPrinter& p = device();
    // Set explicitly, so the file becomes a PDF whatever its name ends in.
    p.setOutputFormat(file.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    p.setOutputFileName(file);
}

// Looks at printer_ directly, so that merely asking does not create the device.
QString Printer::outputFileName() const {
    return printer_ && printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName()
                                                                       : QString();
}

int Printer::pageWidth() {
    return device().width();
}

int Printer::pageHeight() {
    return device().height();
}

int Printer::dpiX() {
    return device().logicalDpiX();
}

int Printer::dpiY() {
    return device().logicalDpiY();
}

DeviceMode Printer::deviceMode() {
    const QPageLayout layout = device().pageLayout();
    DeviceMode m;
    m.orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const QPageSize size = layout.pageSize();
    // Stands unless the table knows the size; the measurements below are filled in either way.
    m.paperSize = DMPAPER_USER;
    for (const PaperCode& p : kPapers)
        if (size.id() == p.id)
            m.paperSize = p.code;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Millimetres to tenths: A4, 210 by 297, gives 2100 by 2970, the same in landscape because the
    // page size describes the upright sheet.
    m.paperWidth = int(std::lround(mm.width() * 10));
    m.paperLength = int(std::lround(mm.height() * 10));
    return m;
}

// A known paper code wins over the measurements, which count only for other codes and when both
// are positive. With neither, the page size stays and only the orientation is applied.
void Printer::setDeviceMode(const DeviceMode& mode) {
    QPrinter& p = device();
    QPageSize size;
    for (const PaperCode& paper : kPapers)
        if (mode.paperSize == paper.code)
            size = QPageSize(paper.id);
    if (!size.isValid() && mode.paperWidth > 0 && mode.paperLength > 0)
        size = QPageSize(QSizeF(mode.paperWidth / 10.0, mode.paperLength / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    // The PDF engine takes a new layout during a job for the pages that follow.
    if (size.isValid() && !size.isEquivalentTo(p.pageLayout().pageSize()))
        p.setPageSize(size);
    const auto orientation =
        mode.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (p.pageLayout().orientation() != orientation)
        p.setPageOrientation(orientation);
}

void Printer::beginDoc() {
    if (painter_)
        throw PrinterError(QStringLiteral("Идет печать"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device()))
        throw PrinterError(QStringLiteral("Не удалось начать печать"));
    // Kept only after begin has succeeded, so a failed start leaves printing() false and beginDoc
    // can be called again.
    painter_ = std::move(painter);
}

void Printer::newPage() {
    if (painter_)
        device().newPage();
}

void Printer::endDoc() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void Printer::abort() {
    if (painter_) {
        // Cancels the job on the device before the painter ends, whereas endDoc just ends the
        // painter and so completes the job.
        device().abort();
        painter_->end();
        painter_.reset();
    }
}

}  // namespace vcl
