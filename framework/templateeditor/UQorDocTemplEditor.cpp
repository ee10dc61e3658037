/*
 * Connects a document template to the designer window and runs the dialogs that edit its current
 * page. Link shares the template's document with the designer and Unlink takes it back; in
 * between, the edit methods follow one path: CurrentPage ends any field editing and finds the
 * page, the dialog is filled from the stored settings, and after OK the result is written back and
 * ShowChanges refreshes the designer. Cancel returns before the write, so the template keeps its
 * old settings. Template and designer may disappear at different times, so their pointers are
 * checked before use.
 */
#include "framework/templateeditor/UQorDocTemplEditor.h"

#include "framework/designer/Fdesign.h"
#include "framework/document/Uunibut.h"
#include "framework/folders/UQorDocTemplate.h"
#include "framework/templateeditor/TemplColForms.h"
#include "framework/templateeditor/TemplEditForms.h"
#include "framework/templateeditor/TemplTableForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qor {

namespace {

// Refills a lookup table with names numbered by their place in the list: {"a", "b"} gives the rows
// 0/"a" and 1/"b". The codes stored in a page are these positions, so reordering a list changes
// what stored numbers mean.
void FillTable(TMemTable& table, const QStringList& names) {
    table.Open();
    table.disableControls();
    // Delete itself brings the next row up, so the loop has no Next.
    for (table.First(); !table.Eof();)
        table.Delete();
    for (int i = 0; i < names.size(); ++i) {
        table.Append();
        table.setFieldValue(QStringLiteral("KodType"), i);
        table.setFieldValue(QStringLiteral("NameType"), names[i]);
        table.post();
    }
    table.First();
    table.enableControls();
}

}  // namespace

TQorDocTemplateEditor::TQorDocTemplateEditor(TQorDocTemplate* DocTemplate, TDesignForm* Designer)
    : DocTemplate(DocTemplate),
      Designer(Designer),
      FolderInfoForm(std::make_unique<TTemplFolderInfoEditForm>()),
      PropsInfoForm(std::make_unique<TTemplPropsInfoEditForm>()),
      SubsInfoForm(std::make_unique<TTemplSubsInfoEditForm>()),
      ColInfoForm(std::make_unique<TTemplColInfoEditForm>()),
      DocInfoForm(std::make_unique<TTemplDocInfoEditForm>()),
      PathsInfoForm(std::make_unique<TTemplPathsInfoEditForm>()) {
    Link();
    FolderInfoForm->FoldTypeEd->addItems(FolderTypeList());
    // The property types are filled once here, whereas the view types of the sub-folder dialog are
    // filled at each opening.
    FillTable(PropsInfoForm->TypesTbl, VarTypeNamesList());
    // The callback holds this; the form is owned by the editor and goes with it.
    ColInfoForm->OnColItemChange = [this] { CngColItem(); };
}

TQorDocTemplateEditor::~TQorDocTemplateEditor() {
    Unlink();
}

// The designer works on the template's document itself, so that what either side changes the other
// sees at once; the template's view of its current page belonged to the page handling before.
void TQorDocTemplateEditor::Link() {
    if (!DocTemplate || !Designer)
        return;
    DocTemplate->Current.reset();
    // Cleared before the template's document is shared, just as Unlink clears after letting it go,
    // so that cmdClear does not meet the template's document in the designer.
    Designer->cmdClear();
    Designer->ShareDoc(&DocTemplate->Doc);
    // From here on SourceFreed reports the end of the document, which is how the editor learns
    // that the template is gone.
    DocTemplate->Doc.AddListener(this);
}

void TQorDocTemplateEditor::Unlink() {
    if (Designer) {
        // A field still being typed into goes into the page before the designer lets go of it.
        Designer->Preview->CancelEdit();
        Designer->ShareDoc(nullptr);
        Designer->cmdClear();
        // SetDown comes first so that the click handler, called by hand, finds the button already
        // up.
        Designer->btnLock->SetDown(false);
        Designer->btnLockClick();
        Designer->SetMenuItem(QStringLiteral("All"), false);
    }
    if (DocTemplate) {
        // Without this the document could later notify an editor that no longer exists.
        DocTemplate->Doc.RemoveListener(this);
        DocTemplate->Current.reset();
    }
}

// Compares addresses, so the end of another source is ignored. Once DocTemplate is null,
// CurrentPage returns nullptr and the dialogs do not open, and Unlink skips the template's half.
void TQorDocTemplateEditor::SourceFreed(TPageSource* Source) {
    if (DocTemplate && Source == &DocTemplate->Doc)
        DocTemplate = nullptr;
}

TQorFolderTemplateDynamic* TQorDocTemplateEditor::CurrentPage() {
    if (!DocTemplate)
        return nullptr;
    // Ended before the page is looked up, so that a dialog starts from what was typed in the
    // designer.
    if (Designer)
        Designer->Preview->CancelEdit();
    return DocTemplate->GetCurFolderTempl();
}

void TQorDocTemplateEditor::ShowChanges() {
    if (Designer)
        Designer->cmdUpdate();
}

// An unknown template name gives an empty list, as does a template that is gone, so callers can
// pass the result straight to a choice list.
QStringList TQorDocTemplateEditor::GetProps(const QString& TemplName) const {
    if (!DocTemplate)
        return {};
    const auto templ = DocTemplate->GetFolderTempl(TemplName);
    return templ ? templ->GetTemplPropsInfo()->GetPropsNames() : QStringList();
}

QStringList TQorDocTemplateEditor::GetHints(const QString& TemplName) const {
    if (!DocTemplate)
        return {};
    const auto templ = DocTemplate->GetFolderTempl(TemplName);
    return templ ? templ->GetTemplPropsInfo()->GetPropsHints() : QStringList();
}

void TQorDocTemplateEditor::CngColItem() {
    const QString item = ColInfoForm->ColItemEd->currentText();
    // Names and hints are matched by position, so both lists must be replaced together and come
    // from the same template.
    ColInfoForm->SelCardFld->SetNames(GetProps(item));
    ColInfoForm->SelCardFld->HintList = GetHints(item);
}

void TQorDocTemplateEditor::EditCurFoldInfo() {
    TQorFolderTemplateDynamic* page = CurrentPage();
    if (!page)
        return;
    // Works on a copy: Cancel drops it, and members the dialog does not show are carried over
    // unchanged.
    TTemplFolderInfo info = *page->GetTemplFolderInfo();
    TTemplFolderInfoEditForm& form = *FolderInfoForm;
    form.FoldNameEdit->setText(info.Name);
    form.FolderNameCaptionEd->setText(info.FolderNameCaption);
    form.FoldTypeEd->setCurrentIndex(info.FolderType);
    form.StylLibEd->setText(info.FolderStyleLib);
    if (!form.Run())
        return;
    info.Name = form.FoldNameEdit->text();
    info.FolderNameCaption = form.FolderNameCaptionEd->text();
    // The folder type is the index in the combo box. With nothing selected Qt reports -1, which is
    // stored as 0, the first type.
    info.FolderType = std::max(form.FoldTypeEd->currentIndex(), 0);
    info.FolderStyleLib = form.StylLibEd->text();
    page->SetTemplFolderInfo(info);
    ShowChanges();
}

void TQorDocTemplateEditor::EditCurPropsInfo() {
    TQorFolderTemplateDynamic* page = CurrentPage();
    if (!page)
        return;
    TTemplPropsInfoEditForm& form = *PropsInfoForm;
    // The form outlives each opening, so its table and its list of card fields are loaded again
    // from the current page.
    page->GetTemplPropsInfo()->SaveToDataSet(form.PropsTbl);
    form.SelCardFld->SetNames(page->GetCardFlds());
    if (!form.Run())
        return;
    // Built anew from the table's rows instead of from a copy, so rows deleted in the dialog do
    // not linger in the result.
    TTemplPropsInfo info;
    info.LoadFromDataSet(form.PropsTbl);
    page->SetTemplPropsInfo(info);
    ShowChanges();
}

void TQorDocTemplateEditor::EditCurSubsInfo() {
    TQorFolderTemplateDynamic* page = CurrentPage();
    if (!page)
        return;
    TTemplSubsInfoEditForm& form = *SubsInfoForm;
    page->GetTemplSubsInfo()->SaveToDataSet(form.SubsTbl);
    // The pick lists are renewed at each opening, as the template's list and the page's collection
    // fields can differ from the last time.
    form.SetTemplNames(DocTemplate->GetTemplsList());
    form.SetEmColFlds(page->GetEmColFlds());
    FillTable(form.ViewTypesTbl, ColViewTypeList());
    if (!form.Run())
        return;
    TTemplSubsInfo info;
    info.LoadFromDataSet(form.SubsTbl);
    page->SetTemplSubsInfo(info);
    ShowChanges();
}

void TQorDocTemplateEditor::EditCurPathsInfo() {
    TQorFolderTemplateDynamic* page = CurrentPage();
    if (!page)
        return;
    TTemplPathsInfoEditForm& form = *PathsInfoForm;
    form.PathsMemo->setPlainText(page->GetTemplPaths()->join(u'\n'));
    if (!form.Run())
        return;
    // One path per line. "a\n\nb\n" splits into "a", "", "b", ""; the loop drops the last one and
    // keeps the blank line in the middle. An empty memo splits into one empty string and ends as
    // an empty list.
    QStringList lines = form.PathsMemo->toPlainText().split(u'\n');
    // The memo's last line break makes no path.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    page->SetTemplPaths(lines);
    ShowChanges();
}

void TQorDocTemplateEditor::EditCurColInfo() {
    TQorFolderTemplateDynamic* page = CurrentPage();
    // Type 1 marks a collection here; it is also the second entry of the folder type box in the
    // folder dialog.
    if (!page || page->GetTemplFolderInfo()->FolderType != 1)
        return;
    TTemplColInfo info = *page->GetTemplColInfo();
    TTemplColInfoEditForm& form = *ColInfoForm;
    form.SetColItems(DocTemplate->GetTemplsList(), info.ColItemType);
    form.SetUpColGrid->SetHeaderRows(info.GridHeight);
    form.SetUpColGrid->SetHeaderColor(info.HeaderColor);
    form.SetUpColGrid->SetHeaderFontColor(info.HeaderFontColor);
    // Filled from the stored item type; when the user picks another one, CngColItem replaces both
    // lists.
    form.SelCardFld->SetNames(GetProps(info.ColItemType));
    form.SelCardFld->HintList = GetHints(info.ColItemType);
    info.GridProps.SaveToDataSet(form.GridPrpsTbl);
    if (!form.Run())
        return;
    info.GridProps.LoadFromDataSet(form.GridPrpsTbl);
    // Columns repeats the names of GridProps in the same order, so it is rebuilt whenever the grid
    // rows are read back: rows A and B give the columns A, B.
    info.Columns.clear();
    for (const TTemplGridPropInfo& prop : info.GridProps.Items)
        info.Columns << prop.Name;
    info.ColItemType = form.ColItemEd->currentText();
    info.GridHeight = form.SetUpColGrid->HeaderRows();
    info.HeaderColor = form.SetUpColGrid->HeaderColor();
    info.HeaderFontColor = form.SetUpColGrid->HeaderFontColor();
    page->SetTemplColInfo(info);
    ShowChanges();
}

void TQorDocTemplateEditor::EditCurDocInfo() {
    // The page itself is not needed, but the call ends field editing, and a result other than
    // nullptr proves that DocTemplate is set for the lines below.
    if (!CurrentPage())
        return;
    TTemplDocInfo info = DocTemplate->GetTemplDocInfo();
    TTemplDocInfoEditForm& form = *DocInfoForm;
    // The form is reused, so without clear the template names would pile up with each opening.
    form.RootTemplateEd->clear();
    form.RootTemplateEd->addItems(DocTemplate->GetTemplsList());
    form.DocNameEdit->setText(info.RootName);
    form.DocCaptionEd->setText(info.RootCaption);
    // Set after the items are added, because a combo box that is not editable can select only a
    // text it already lists.
    form.RootTemplateEd->setCurrentText(info.RootTemplate);
    form.PrintScriptEd->setText(info.PrintScript);
    if (!form.Run())
        return;
    info.RootName = form.DocNameEdit->text();
    info.RootCaption = form.DocCaptionEd->text();
    info.RootTemplate = form.RootTemplateEd->currentText();
    info.PrintScript = form.PrintScriptEd->text();
    DocTemplate->SetTemplDocInfo(info);
    ShowChanges();
}

}  // namespace qor
