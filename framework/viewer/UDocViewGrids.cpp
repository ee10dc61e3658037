// The viewer's grid commands: setting up and restoring the grids' views, the master grid's exports to
// text, HTML, Excel and XML (each file opened with its program once written), the focused cell's colours
// and the key filter of the master.
#include "framework/viewer/UDocView.h"

#include "framework/dbmanager/UKeyFilter.h"
#include "framework/designer/DesignerControls.h"
#include "framework/gridviews/FGridSetupFormExt.h"
#include "framework/gridviews/GridSetupTree.h"
#include "framework/gridviews/Ugridviewstorage.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/viewer/GridExport.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/DesktopOpener.h"
#include "platform/vcl/ExceptionDialog.h"

#include <exception>

namespace {

// Carries out the viewer's grid commands: view setup, reset to defaults, exports of the master
// grid, cell colours and the key filter. The setup commands pass through setUpGrid, which binds
// the shared dialog to one grid, runs it and then saves the view to the file named by the grid's
// query. The exports pass through ExportMaster and differ in the file type and the writer they
// supply. Commands that need a query or a filter return quietly when it is absent.
void setUpGrid(TGridSetupFormExt& form, TdxDBGrid& grid, const QString& viewFile) {
    form.SetGrid(&grid);
    ExecuteSetupDialog(form);
    GridViewSave(grid, viewFile);
}

}  // namespace

void TDocViewForm::MainGridCustomizeBtnClick() {
    TLinkedQuery* master = LQ ? LQ->MasterQuery : nullptr;
    // An inactive query is skipped as well as a missing one, so the dialog opens only over an open
    // master.
    if (master && master->GetActive())
        setUpGrid(*GridSetupForm, *MasterGrid, master->GetMasterGridViewIniFile());
}

void TDocViewForm::DetailGridSetupBtnClick() {
    TLinkedQuery* detail = LQ ? LQ->DetailQuery : nullptr;
    if (detail && detail->GetActive())
        setUpGrid(*GridSetupForm, *DetailGrid, detail->GetDetailGridViewIniFile());
}

void TDocViewForm::RestoreDefBtnClick() {
    if (!LQ)
        return;
    // Only an explicit Yes resets the views; any other answer leaves them as they are.
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 QStringLiteral("Все настройки главной и подчиненной таблиц будут сброшены в исходное "
                                "состояние. Продолжить?"),
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        LQ->RestoreViewGridDef();
}

// Asks for a file name, runs the given writer and opens the result. An empty name means the dialog
// was cancelled and ends the export. When the writer throws, the error is shown and the file is
// not opened.
void TDocViewForm::ExportMaster(const QString& ext, const QString& filter, bool clearName,
                                const std::function<void(const QString&)>& write) {
    SaveDialog1.DefaultExt = ext;
    SaveDialog1.Filter = filter;
    // The XML export passes false and so is offered the name stored by the previous export; the
    // others start with an empty name.
    if (clearName)
        SaveDialog1.FileName.clear();
    const QString name = designer::SaveFileName(this, SaveDialog1.Filter, SaveDialog1.DefaultExt, QString(),
                                                nullptr, SaveDialog1.FileName);
    if (name.isEmpty())
        return;
    SaveDialog1.FileName = name;
    // The export starts from a menu action, and an exception must not escape through Qt's signal
    // delivery, so it ends here.
    try {
        write(name);
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
        return;
    }
    vcl::openWrittenFile(name);
}

void TDocViewForm::ExportToTxtBtnClick() {
    // The "c" of the filter's first word is Latin, as the dialog has always shown it.
    ExportMaster(QStringLiteral("txt"), QStringLiteral("Текcтовые файлы (*.txt)|*.txt"), true,
                 [this](const QString& file) {
                     SaveToText(*MasterGrid, file, true, QStringLiteral("\t"), QStringLiteral("|"),
                                QStringLiteral("|"));
                 });
}

void TDocViewForm::ExportToHTMLBtnClick() {
    ExportMaster(QStringLiteral("htm"), QStringLiteral("HTML файлы (*.htm)|*.htm"), true,
                 [this](const QString& file) { SaveToHTML(*MasterGrid, file, true); });
}

void TDocViewForm::ExportToXLSBtnClick() {
    ExportMaster(QStringLiteral("xls"), QStringLiteral("Электронные таблицы Excel (*.xls)|*.xls"), true,
                 [this](const QString& file) { SaveToXLS(*MasterGrid, file, true); });
}

void TDocViewForm::ExportToXMLClick() {
    ExportMaster(QStringLiteral("xml"), QStringLiteral("XML файлы (*.xml)|*.xml"), false,
                 [this](const QString& file) { SaveToXML(*MasterGrid, file, true); });
}

// Called for the cells of both grids. A cell without the flag returns early and keeps the colours
// the view passed in.
void TDocViewForm::DetailGridCustomDrawCell(bool focused, QColor& background, QColor& text) {
    if (!focused)
        return;
    background = QColor(0xE0, 0xE0, 0xE0);
    text = Qt::red;
}

void TDocViewForm::KeyFilterActExecute() {
    if (!LQ || !LQ->KeyFilter)
        return;
    // The rows are refreshed only when the form reports true, while the count is updated either
    // way.
    if (LQ->KeyFilter->ShowSelKeyForm())
        LQ->KeyFilterRefresh();
    SetViewCount();
}

// Applies a criterion supplied by the caller without showing the selection form, then makes the
// same refresh as KeyFilterActExecute.
void TDocViewForm::CmdSetKeyFilter(const QVariant& criteria) {
    if (!LQ || !LQ->KeyFilter)
        return;
    LQ->KeyFilter->SetKeyFilter(criteria);
    LQ->KeyFilterRefresh();
}
