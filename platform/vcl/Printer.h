// The program's printer as the class library gives it: the system's default printer, or a PDF file when
// one is named, with its page metrics in device pixels, the settings a device-mode block holds
// (orientation, paper code, paper size) and the print job with its painter. A change of settings during
// a job shapes the job's next page: a PDF would lose the pages already drawn if the job were restarted.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace vcl {

class PrinterError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

// Paper codes of the device mode.
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_A5 = 11;
constexpr int DMPAPER_USER = 256;
constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;

struct DeviceMode {
    int orientation = DMORIENT_PORTRAIT;
    int paperSize = DMPAPER_A4;
    int paperWidth = 2100;  // tenths of a millimetre, of the sheet upright
    int paperLength = 2970;
    bool operator==(const DeviceMode&) const = default;
};

class Printer {
  public:
    // The program's one printer.
    static Printer& instance();
    ~Printer();

    // Whether the system offers a printer; tests replace the question.
    static std::function<bool()>& systemHasPrinter();
    // A printer is there to print on: the system has one, or the output goes to a PDF file.
    bool installed();
    // Print into this PDF file rather than on the system's printer; empty gives the printer back.
    void setOutputFileName(const QString& file);
    QString outputFileName() const;

    // Printable area in device pixels and the device's pixels per inch.
    int pageWidth();
    int pageHeight();
    int dpiX();
    int dpiY();

    DeviceMode deviceMode();
    void setDeviceMode(const DeviceMode& mode);

    // The job: beginDoc raises PrinterError when the job cannot start.
    void beginDoc();
    void newPage();
    void endDoc();
    void abort();
    bool printing() const { return painter_ != nullptr; }
    // The job's painter, nullptr outside a job.
    QPainter* painter() const { return painter_.get(); }

    QPrinter& device();

  private:
    Printer();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace vcl
