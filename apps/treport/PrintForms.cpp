/*
 * Carries a print call from its form code to painted pages. PrintForm checks the form and mode,
 * parses the request, reads the declarations and settles which sheet is wanted, all before a
 * device is opened. It then paints straight to a PDF file or printer, or through the preview
 * dialog; each way ends in PaintDeclarations. Exceptions derived from std::exception stop at
 * PrintForm, which shows their text and returns false.
 */
#include "apps/treport/PrintForms.h"

#include "apps/treport/DeclarationRecord.h"
#include "apps/treport/DeclarationSheets.h"
#include "apps/treport/SheetPainter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDeclaration = u"000"_s;
const QString kAdditionalSheet = u"099"_s;

void printAtOnce(const TPrintFolders& folders, const QList<TDeclarationRecord>& declarations, int sheet) {
    const QString file =
        win::IniFile(folders.PrnFDefs).readString(u"Output"_s, u"File"_s, QString()).trimmed();
    if (!file.isEmpty()) {
        QPdfWriter pdf(RealPath(file));
        // Set before painting, because PaintDeclarations derives its scale from the device's
        // resolution.
        pdf.setResolution(600);
        PaintDeclarations(pdf, declarations, sheet);
        return;
    }
    if (QPrinterInfo::defaultPrinter().isNull())
        throw rtl::Exception(u"Принтер не установлен"_s);
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the paper's corner, from which the box frames are measured.
    printer.setFullPage(true);
    PaintDeclarations(printer, declarations, sheet);
}

void preview(QWidget* window, const QList<TDeclarationRecord>& declarations, int sheet) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, window);
    dialog.setObjectName(u"frmTreportPreview"_s);
    dialog.setWindowTitle(sheet > 0 ? u"ГТД: добавочный лист %1"_s.arg(sheet) : u"ГТД"_s);
    // The dialog asks for the pages whenever it needs them, so they are painted anew each time.
    // Capturing by reference holds because the dialog is destroyed before this function returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* p) { PaintDeclarations(*p, declarations, sheet); });
    vcl::DialogRecord record;
    record.sort = dialog.objectName();
    record.title = dialog.windowTitle();
    vcl::execDialog(dialog, record);
}

}  // namespace

int ChosenAdditionalSheet(const QString& prnFDefs) {
    const std::optional<std::string> bytes = win::readFileIfExists(RealPath(prnFDefs).toStdString());
    if (!bytes)
        return 0;
    // "\r\n" comes first in the pattern, so that such a line end is not split twice.
    const QStringList lines =
        win::toQString(*bytes, win::CodePage::Cp1251).split(QRegularExpression(u"\r\n|\r|\n"_s));
    bool inForm = false;
    for (const QString& line : lines) {
        if (line.contains(u"FORM=TD2"_s)) {
            // The next line beginning with "[" closes the block, so a count belonging to another
            // form is not taken.
            inForm = true;
        } else if (inForm && line.startsWith(u'[')) {
            break;
        } else if (inForm && line.contains(u"OPTION INSTANCECOUNT="_s)) {
            // "OPTION INSTANCECOUNT=2" gives 2; a value that is not a number gives 0, which
            // PrintForm refuses.
            return line.section(u'=', 1).trimmed().toInt();
        }
    }
    return 0;
}

bool PrintForm(const TPrintFolders& folders, QWidget* window, const QString& form, const QString& text, int mode) {
    if (form != kDeclaration && form != kAdditionalSheet)
        return false;
    // The preview bit is required even for printing at once: 66 passes, 64 alone does not.
    if (!(mode & kPrintModePreview))
        return false;
    try {
        const TPrintRequest request = ParsePrintRequest(text, folders);
        QList<TDeclarationRecord> declarations;
        if (!ReadDeclarations(request, declarations))
            return false;
        // Zero stands for all sheets of the declaration.
        int sheet = 0;
        if (form == kAdditionalSheet) {
            sheet = ChosenAdditionalSheet(folders.PrnFDefs);
            // Each declaration must have the sheet before anything is painted. Five goods items
            // make SheetCount 3, so sheets 1 and 2 are accepted and 3 is refused.
            for (const TDeclarationRecord& d : declarations)
                if (sheet < 1 || sheet >= SheetCount(int(d.Goods.size())))
                    throw rtl::Exception(u"В декларации нет добавочного листа %1"_s.arg(sheet));
        }
        if (mode & kPrintModeAtOnce)
            printAtOnce(folders, declarations, sheet);
        else
            preview(window, declarations, sheet);
        return true;
    } catch (const std::exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK, rtl::mrOk);
        return false;
    }
}
