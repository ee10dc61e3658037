// The template editor: a document template edited beside the designer window. While the editor lives,
// the designer shows and edits the template's own document (its cards: fields and layout), and six
// dialogs edit what the cards do not show of the current page: its folder settings, properties,
// sub-folders, named paths and collection grid, and the document's root description. Destroying the
// editor hands the designer back its own empty document; the template keeps every change, for the host
// to save. Either the designer or the template may go first: the editor and the designer let go of
// what is gone.
#pragma once

#include "framework/document/PageSource.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TDesignForm;

namespace qor {

class TQorDocTemplate;
class TQorFolderTemplateDynamic;
class TTemplColInfoEditForm;
class TTemplDocInfoEditForm;
class TTemplFolderInfoEditForm;
class TTemplPathsInfoEditForm;
class TTemplPropsInfoEditForm;
class TTemplSubsInfoEditForm;

class TQorDocTemplateEditor : public TPageListener {
  public:
    // Links the template to the designer; neither is owned.
    TQorDocTemplateEditor(TQorDocTemplate* DocTemplate, TDesignForm* Designer);
    ~TQorDocTemplateEditor() override;
    TQorDocTemplateEditor(const TQorDocTemplateEditor&) = delete;
    TQorDocTemplateEditor& operator=(const TQorDocTemplateEditor&) = delete;

    // Each does nothing without a current page.
    void EditCurFoldInfo();
    void EditCurPropsInfo();
    void EditCurSubsInfo();
    void EditCurPathsInfo();
    // Collections only.
    void EditCurColInfo();
    void EditCurDocInfo();

    // The property names and their hints of a folder template; empty when there is none.
    QStringList GetProps(const QString& TemplName) const;
    QStringList GetHints(const QString& TemplName) const;
    // The collection dialog's item type changed: its choice of properties follows.
    void CngColItem();

    // nullptr once the template is gone.
    TQorDocTemplate* DocTemplate;
    // Empty once the window is gone.
    QPointer<TDesignForm> Designer;

    std::unique_ptr<TTemplFolderInfoEditForm> FolderInfoForm;
    std::unique_ptr<TTemplPropsInfoEditForm> PropsInfoForm;
    std::unique_ptr<TTemplSubsInfoEditForm> SubsInfoForm;
    std::unique_ptr<TTemplColInfoEditForm> ColInfoForm;
    std::unique_ptr<TTemplDocInfoEditForm> DocInfoForm;
    std::unique_ptr<TTemplPathsInfoEditForm> PathsInfoForm;

  private:
    void PageFreed(TPageSource*, TDoc*) override {}
    void SourceFreed(TPageSource* Source) override;
    void Link();
    void Unlink();
    // The current page's live view, the page view's field editing ended first; nullptr without a page.
    TQorFolderTemplateDynamic* CurrentPage();
    // The designer shows what a dialog wrote.
    void ShowChanges();
};

}  // namespace qor
