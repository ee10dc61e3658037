/*
 * Applies the checker's new numbers to an electronic copy, then shows the check's text and error
 * table in the document's editor window or in a report window of its own. ShowCheckReport picks
 * the way and passes the work to showEmbedded or showWindow. Both report a dead end by throwing
 * ECheckErrors, which ShowCheckReport catches with other standard exceptions to take down what is
 * already on screen. The renumbering has to come first, because the errors are loaded from the
 * same folder afterwards.
 */
#include "exchange/checkerrors/CheckReport.h"

#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "exchange/checkerrors/CheckErrorsError.h"
#include "exchange/checkerrors/CheckerNumbers.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAbstractButton>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The error panel of the document's editor window, when the document is shown in one that has it.
TDocShowForm* embeddingWindow(TArcDocument* document, TSouz*& errors, TSouz*& explanations) {
    TDocShowForm* window = DocumentWindowOf(document);
    if (!window)
        return nullptr;
    // The error table is required: without szErrors the result is null and ShowCheckReport falls
    // back to the report window. The explanations table may be missing; the load then gets a null
    // pointer for it.
    errors = window->findChild<TSouz*>(u"szErrors"_s);
    if (!errors)
        return nullptr;
    explanations = window->findChild<TSouz*>(u"szErr_Msg"_s);
    return window;
}

void showEmbedded(TDocShowForm& window, TSouz& errors, TSouz* explanations, const QString& folder,
                  bool checkProgram) {
    // Hides what an earlier check left until the new errors are loaded. A folder without
    // ERRORS.DBF returns early below, so the panel stays hidden although the text may have been
    // handed over.
    window.ShowCheckErrors(false);
    if (QString text; ReadCheckText(folder, text))
        window.ShowCheckResult(text);
    // The same table object serves one check after another, so it is closed before LoadErrors gets
    // it as the working table, and also when this folder has no errors to load.
    errors.close();
    if (!TableFileExists(folder + u"ERRORS.DBF"_s))
        return;
    TErrorLoad load;
    load.Mode = emDIZOV_848;
    load.CopyFolder = folder;
    load.CheckProgram = checkProgram;
    load.Working = &errors;
    load.Explanation = explanations;
    TLoadedErrors loaded;
    if (!LoadErrors(load, loaded))
        throw ECheckErrors(QString());
    vcl::setTag(&errors, loaded.CriticalLevel);
    window.ShowCheckErrors(true);
}

void showWindow(TfrmRCReport& report, const QString& folder, const QString& selectedDecl) {
    QString text;
    if (ReadCheckText(folder, text))
        report.meReport->setPlainText(text);
    else
        report.nbReport->removeTab(report.nbReport->indexOf(report.pgReport));
    if (TableFileExists(folder + u"ERRORS.DBF"_s)) {
        if (!report.LoadErrors(folder, selectedDecl))
            throw ECheckErrors(QString());
        report.show();
        return;
    }
    // Without an error table the errors page goes as well. If the text page was already removed
    // above, no page is left and the count of zero ends in the exception; otherwise the window
    // opens with the text alone.
    report.nbReport->removeTab(report.nbReport->indexOf(report.pgErrors));
    report.BindDocument(nullptr);
    if (report.nbReport->count() == 0)
        throw ECheckErrors(u"838"_s);
    report.btnCorrect->hide();
    report.btnPrim->hide();
    report.btnPrint->hide();
    report.show();
}

}  // namespace

// Leaves text untouched when it returns false. An empty file is a success with an empty text.
bool ReadCheckText(const QString& copyFolder, QString& text) {
    const QString name = JoinNormalName(copyFolder, u"REZULT.TXT"_s);
    QFile file(RealPath(name));
    if (!TableFileExists(name) || !file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Cuts both line-end characters, so files with CR LF and with LF give the same text once
        // the lines are joined by a single line feed.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromStdString(win::toUtf8(line.toStdString(), win::CodePage::Cp866));
    }
    text = lines.join(u'\n');
    return true;
}

void ShowCheckReport(QAbstractButton* caller, QWidget* owner, const QString& copyFolder,
                     const QString& selectedDecl, bool checkProgram, TArcDocument* document, bool embed) {
    vcl::BusyCursor busy;
    // File names are appended to folder directly further on, so it must end in a separator;
    // joining it with an empty name serves that.
    const QString folder = JoinNormalName(copyFolder, QString());
    TSouz* errors = nullptr;
    TSouz* explanations = nullptr;
    TDocShowForm* window = embed ? embeddingWindow(document, errors, explanations) : nullptr;
    // A guarded pointer turns null by itself if the window is destroyed during the calls below, so
    // the handler does not touch a deleted report.
    QPointer<TfrmRCReport> report;
    try {
        // The cast gives null for a missing owner or one that is no TCheckerRenamer, and the
        // renaming step is then left out.
        ApplyCheckerNumbers(folder, document, dynamic_cast<TCheckerRenamer*>(owner));
        if (window) {
            showEmbedded(*window, *errors, explanations, folder, checkProgram);
            return;
        }
        report = new TfrmRCReport(owner);
        report->CheckProgram = checkProgram;
        report->BindDocument(document);
        report->DirectCorrection = embed;
        report->SetMode(ReportMode());
        showWindow(*report, folder, selectedDecl);
        report->SetCallerButton(caller);
    } catch (const std::exception&) {
        if (report) {
            // A window already on screen is closed in the normal way; one that was not shown yet
            // would get no close from the user, so it is deleted here.
            if (report->isVisible())
                report->close();
            else
                delete report.data();
        }
        if (window) {
            try {
                window->ShowCheckErrors(false);
            } catch (const std::exception&) {
                // The panel is hidden whatever its files did.
            }
        }
        if (caller)
            caller->setEnabled(false);
    }
}
