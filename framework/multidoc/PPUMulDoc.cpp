// The page commands and the print job of the multi-page document.
#include "framework/multidoc/PPUMulDoc.h"

#include "framework/render/Uprint.h"
#include "framework/render/page/Udocdraw.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/GraphicTools.h"
#include "platform/vcl/Screen.h"

namespace qor {

// The renderer prints the current page through a drawer of its own.
struct TPPUMulDoc::PrintJob {
    // Declared before draw, whose data points at this printer, so that draw is destroyed first.
    std::unique_ptr<TPPUPrinter> printer = std::make_unique<TPPUPrinter>();
    TDocDraw draw;
    bool printed = false;
};

TPPUMulDoc::TPPUMulDoc() {
    SetActive(true);
    cmdCDP(QString());
    cmdHSDP(0);
}

// Defined here, where PrintJob is a complete type, as the unique_ptr to it requires.
TPPUMulDoc::~TPPUMulDoc() = default;

void TPPUMulDoc::cmdLoad(const QString& fileName) {
    Load(fileName, QString());
    // Load leaves no pages when the file is not found, and handle 0 needs one.
    if (GetCount() == 0)
        cmdCDP(QString());
    cmdHSDP(0);
}

void TPPUMulDoc::cmdSave(const QString& fileName) {
    Save(fileName, QString());
}

void TPPUMulDoc::cmdClear() {
    Clear();
    cmdCDP(QString());
    cmdHSDP(0);
}

int TPPUMulDoc::cmdCDP(const QString& name) {
    return AddDoc(name);
}

// "Default" resolves to a handle that is no valid page, so the Default document is not deleted by
// this.
void TPPUMulDoc::cmdDDP(const QString& name) {
    cmdHDDP(cmdDPH(name));
}

void TPPUMulDoc::cmdSDP(const QString& name) {
    cmdHSDP(cmdDPH(name));
}

void TPPUMulDoc::cmdRDP(const QString& name, const QString& newName) {
    cmdHRDP(cmdDPH(name), newName);
}

int TPPUMulDoc::cmdDPH(const QString& name) const {
    // Checked before the page names and in exact case; another spelling, such as "default", is
    // looked up as an ordinary page.
    if (name == QStringLiteral("Default"))
        return kDefaultHandle;
    return IndexOf(name);
}

QString TPPUMulDoc::cmdDPN(int handle) const {
    return ValidPage(handle) ? PageName(handle) : QString();
}

QString TPPUMulDoc::cmdDPS() const {
    return current_ == kDefaultHandle ? QStringLiteral("Properties") : cmdDPN(current_);
}

void TPPUMulDoc::cmdHSDP(int handle) {
    current_ = ValidPage(handle) || handle == kDefaultHandle ? handle : -1;
}

// The current handle is an index and does not follow its page: with three pages and page 1
// current, deleting page 0 leaves 1, now the former page 2.
void TPPUMulDoc::cmdHDDP(int handle) {
    if (!ValidPage(handle))
        return;
    SubDoc(handle);
    // The Default document's handle is above every page count, so it gives way to page 0 as well.
    if (current_ >= GetCount())
        current_ = 0;
}

void TPPUMulDoc::cmdHRDP(int handle, const QString& newName) {
    if (ValidPage(handle))
        SetName(handle, newName);
}

TDoc* TPPUMulDoc::GetPage() {
    if (current_ == kDefaultHandle)
        return &DefaultDoc();
    return current_ < 0 ? nullptr : GetDocs(current_);
}

// --- the print job ---------------------------------------------------------------------------------

TPPUMulDoc::PrintJob& TPPUMulDoc::Job(const char* command) {
    if (!job_)
        throw rtl::Exception(
            QStringLiteral("%1: печать не начата (нет cmdBeginPrint)").arg(QLatin1String(command)));
    return *job_;
}

void TPPUMulDoc::cmdBeginPrint() {
    job_.reset();
    // The job is stored only after BeginPrint succeeds, so a failed start leaves none and cmdPrint
    // reports that. The handler's raw pointer stays valid because moving the unique_ptr does not
    // move the job.
    auto job = std::make_unique<PrintJob>();
    PrintJob* j = job.get();
    j->draw.Data().Printer = j->printer.get();
    // The page is looked up when the printer asks for it, so choosing another page between two
    // cmdPrint calls is enough to print it. With no current page nothing is drawn.
    j->printer->OnPrint = [this, j](QObject*) {
        j->draw.Doc = GetPage();
        if (!j->draw.Doc)
            return;
        if (const TDocFld* settings = DefaultDoc().GetDocFld(QStringLiteral("Settings")))
            TDocDraw::LoadDefaults(*settings, j->draw.Data());
        j->draw.Draw();
        j->draw.Doc = nullptr;
    };
    j->printer->BeginPrint();
    job_ = std::move(job);
}

// The shift is in centimetres: 2.54 at 96 pixels per inch moves the page by 96 pixels. It is added
// to the margins for this page alone and taken off again on success and on failure, so shifts do
// not add up over a job.
void TPPUMulDoc::cmdPrint(double leftShift, double topShift) {
    PrintJob& job = Job("cmdPrint");
    // Pages of one job each on a sheet of their own: the renderer draws where it is told.
    if (job.printed)
        job.printer->NewPage();
    const int dx = vcl::nearest(leftShift / 2.54 * vcl::pixelsPerInch());
    const int dy = vcl::nearest(topShift / 2.54 * vcl::pixelsPerInch());
    TPPUPrinter& printer = *job.printer;
    printer.LeftMargin += dx;
    printer.TopMargin += dy;
    try {
        printer.Print();
    } catch (...) {
        printer.LeftMargin -= dx;
        printer.TopMargin -= dy;
        throw;
    }
    printer.LeftMargin -= dx;
    printer.TopMargin -= dy;
    // Set after a successful print, so a first page that failed does not make the next one start
    // with a new sheet.
    job.printed = true;
}

void TPPUMulDoc::cmdEndPrint() {
    Job("cmdEndPrint").printer->EndPrint();
    job_.reset();
}

}  // namespace qor
