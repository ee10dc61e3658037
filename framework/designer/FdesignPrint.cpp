// The designer window's printing and picture export: every page, chosen pages with an optional question
// after each, the current page, the printer set-up, and pages saved as BMP, GIF or JPEG pictures.
#include "framework/designer/Fdesign.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/Fpgsel.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Umprint.h"

#include "platform/widgets/SelectDir.h"
#include "platform/win/StoredPath.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/Printer.h"

#include <QFileInfo>
#include <QPrintDialog>

#include <algorithm>
#include <vector>

namespace {

// The order of the filters has to match kPictureExtensions, since SavePageAs turns the chosen
// filter's number into an index of that array.
const QString kPictureFilter = QStringLiteral("Картинки BMP|*.bmp| Картинки GIF|*.gif| Картинки JPEG|*.jpg");
// Indexed by the picture kind, the same number that SavePicture takes.
const QString kPictureExtensions[] = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg")};

// The pages the selection window chose that the document has, in order. With a range the last one is
// the last page that exists, so no empty sheet follows it.
std::vector<int> ChosenPages(const TPageSelectForm& Form, const qor::TPPUMulDoc& Doc) {
    std::vector<int> pages;
    if (Form.GetIsRange()) {
        // Both ends are cut to the document: with 5 pages a range of 3 to 9 gives 3 and 4, and a
        // range that begins at -1 starts at 0. A range wholly past the end gives an empty list.
        for (int i = std::max(Form.GetBeginPage(), 0); i <= Form.GetEndPage() && i < Doc.GetCount(); ++i)
            pages.push_back(i);
    } else {
        // Pages chosen by name keep the order of the form's list; a name the document does not
        // have is left out.
        for (const QString& name : Form.GetPageList())
            if (const int index = Doc.IndexOf(name); index >= 0)
                pages.push_back(index);
    }
    return pages;
}

// Kind 0 BMP, 1 GIF, 2 JPEG.
void SavePicture(TPPUPrinter& Printer, int Kind, const QString& File) {
    // Any kind other than 0 and 1 is written as JPEG, so callers settle the range first: SaveDocTo
    // refuses other numbers and SavePageAs clamps.
    if (Kind == 0)
        Printer.SaveToBitmap(File);
    else if (Kind == 1)
        Printer.SaveToGIF(File);
    else
        Printer.SaveToJPEG(File);
}

}  // namespace

void TDesignForm::PrintBegin() {
    // A printer that cannot start is told at the first sheet, where the user may retry or give up.
    try {
        // The error can be dropped because PrintSheet finds the printer not printing and starts it
        // again, this time inside the try block of PrintProcess.
        Preview->Printer->BeginPrint();
    } catch (const vcl::PrinterError&) {
    }
}

void TDesignForm::PrintEnd() {
    Preview->Printer->EndPrint();
}

// Keeps start and end paired around the pages. A callback that returns early, because the user
// gave up, still gets PrintEnd, and so does one that throws, before its exception goes on.
void TDesignForm::PrintJob(const std::function<void()>& Pages) {
    PrintBegin();
    try {
        Pages();
    } catch (...) {
        PrintEnd();
        throw;
    }
    PrintEnd();
}

// Starts the job when PrintBegin did not manage to. Whatever this throws is turned into a question
// by PrintProcess.
void TDesignForm::PrintSheet() {
    vcl::Printer& printer = vcl::Printer::instance();
    if (printer.installed() && !printer.printing())
        Preview->Printer->BeginPrint();
    Preview->Printer->Print();
}

// Prints the page now selected and returns whether the job goes on; false stops all remaining
// pages. Acknow is also an output: the answer "All" clears it, so the caller must keep one
// variable for the whole job. With Last set no new sheet is begun, which would otherwise come out
// empty.
bool TDesignForm::PrintProcess(bool& Acknow, bool Last) {
    for (;;) {
        try {
            PrintSheet();
        } catch (const std::exception& e) {
            const int answer = rtl::ask(
                rtl::DlgKind::Error, QString(),
                QStringLiteral("Ошибка печати:\"%1\"\n\rПродолжить печать?").arg(QString::fromUtf8(e.what())),
                rtl::mbAbort | rtl::mbRetry | rtl::mbIgnore);
            if (answer == rtl::mrAbort)
                return false;
            // Retry prints the same page again without a new sheet. Ignore gives the page up and
            // moves on to a sheet for the next one.
            if (answer != rtl::mrIgnore)
                continue;
            if (!Last)
                Preview->Printer->NewPage();
            return true;
        }
        if (Acknow) {
            const int answer =
                rtl::ask(rtl::DlgKind::Confirmation, QString(), QStringLiteral("Продолжить печать?"),
                         rtl::mbYes | rtl::mbCancel | rtl::mbRetry | rtl::mbAll);
            if (answer == rtl::mrRetry) {
                // Again on a sheet of its own.
                Preview->Printer->NewPage();
                continue;
            }
            // "All" goes on and ends the questions, "Yes" goes on and asks again after the next
            // page, and any other answer ends the job.
            if (answer == rtl::mrAll)
                Acknow = false;
            else if (answer != rtl::mrYes)
                return false;
        }
        if (!Last)
            Preview->Printer->NewPage();
        return true;
    }
}

// Prints every page without questions after each one, though an error still asks. The last page
// printed stays selected, while PrintDoc goes back to the earlier one.
void TDesignForm::cmdPrint() {
    PrintJob([this] {
        bool acknow = false;
        const int count = doc_->GetCount();
        for (int i = 0; i < count; ++i) {
            SelectDoc(i);
            if (!PrintProcess(acknow, i == count - 1))
                return;
        }
    });
}

void TDesignForm::PrintDoc() {
    if (doc_->GetCount() < 1)
        return;
    TPageSelectForm form(this);
    form.SetUp(0, doc_->GetCount() - 1, doc_->PageNames());
    if (!form.Execute())
        return;
    bool acknow = form.GetAcknow();
    const std::vector<int> pages = ChosenPages(form, *doc_);
    // PrintProcess prints what the view shows, so each page has to be selected first; the page the
    // user was on is remembered here and selected again afterwards.
    const int before = doc_->cmdHDPS();
    PrintJob([&] {
        for (size_t i = 0; i < pages.size(); ++i) {
            SelectDoc(pages[i]);
            // The last page is the last one chosen, not the document's last: for pages 1 and 4 no
            // new sheet follows page 4.
            if (!PrintProcess(acknow, i + 1 == pages.size()))
                return;
        }
    });
    SelectDoc(before);
}

void TDesignForm::PrintPage() {
    const int current = doc_->cmdHDPS();
    if (current < 0 || current >= doc_->GetCount())
        return;
    // The current page is already in the view, so nothing is selected, and as the only page it is
    // also the last.
    PrintJob([this] {
        bool acknow = false;
        PrintProcess(acknow, true);
    });
}

void TDesignForm::PrinterSetUp() {
    // The dialog works on the device of the shared printer that PrintSheet also checks. Once it is
    // accepted, the view's printer and the page size are brought up to date with the choice.
    QPrintDialog dialog(&vcl::Printer::instance().device(), this);
    if (vcl::execDialog(dialog, {QStringLiteral("print"), dialog.windowTitle(), {}, {}, {}, {}}) !=
        QDialog::Accepted)
        return;
    Preview->Printer->PreparePrinter();
    Preview->Printer->Preview();
    UpdatePageSize();
}

// Kind also indexes kPictureExtensions, so a number outside 0 to 2 must stop here.
void TDesignForm::SaveDocTo(int Kind) {
    if (doc_->GetCount() < 1 || Kind < 0 || Kind > 2)
        return;
    QString folder =
        fileName_.isEmpty() ? QString() : StoredFolder(QFileInfo(designer::Resolved(fileName_)).path());
    if (!SelectDirectoryDlg(QString(), folder, sdAllowCreate | sdPerformCreate, 0))
        return;
    TPageSelectForm form(this);
    form.SetUp(0, doc_->GetCount() - 1, doc_->PageNames());
    if (!form.Execute())
        return;
    // The name is cut at its first dot and the page's zero-based index is added in three digits:
    // "plan.v2.ppd", page index 7 and kind 1 give "plan007.gif".
    const QString base = designer::ExtractFileName(fileName_).section(u'.', 0, 0);
    const QString target = RealPath(folder);
    const int before = doc_->cmdHDPS();
    for (const int page : ChosenPages(form, *doc_)) {
        SelectDoc(page);
        SavePicture(*Preview->Printer, Kind,
                    target + u'/' + base + QStringLiteral("%1").arg(page, 3, 10, QLatin1Char('0')) +
                        kPictureExtensions[Kind]);
    }
    SelectDoc(before);
}

void TDesignForm::SavePageAs() {
    const int current = doc_->cmdHDPS();
    if (current < 0 || current >= doc_->GetCount())
        return;
    int filter = 1;
    QString file = designer::SaveFileName(this, kPictureFilter, QString(), QString(), &filter);
    if (file.isEmpty())
        return;
    // The picture's kind follows its extension; a name without one takes the chosen filter's.
    int kind = -1;
    // Case does not matter, so "plan.JPG" gives kind 2.
    for (int i = 0; i < 3; ++i)
        if (file.endsWith(kPictureExtensions[i], Qt::CaseInsensitive))
            kind = i;
    if (kind < 0) {
        // Filters count from 1 and kinds from 0: "plan" with the second filter becomes kind 1 and
        // "plan.gif". The clamp keeps the array index valid whatever number comes back.
        kind = std::clamp(filter - 1, 0, 2);
        file = designer::ChangeFileExt(file, kPictureExtensions[kind]);
    }
    SavePicture(*Preview->Printer, kind, file);
}
