// The full design tool: the page view joined with the property inspector and the field list, docked in
// the designer's edit panel (the list above, the inspector below it), and with the selection aggregate
// that the inspector edits. Every change is routed between them: a selection in one reaches the others,
// a change the inspector names is committed into every selected field, and the designer hears of each.
#pragma once

#include "framework/designtools/Uagr.h"
#include "framework/render/page/Udetool.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QMenu;
class TFieldControlForm;
class TPropertyControlForm;

class TQorDesignTool : public qor::TDesignTool {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorDesignTool();
    ~TQorDesignTool() override;

    TPropertyControlForm* PropertyForm() const { return propertyForm_; }
    TFieldControlForm* FieldForm() const { return fieldForm_; }
    qor::TAgregator& Agregator() { return agregator_; }
    QFrame* PropertyPanel() const { return propertyPanel_.data(); }
    QFrame* FieldPanel() const { return fieldPanel_.data(); }
    // What the designer hands to its page view's drawer.
    QWidget* ToolForm() const;

    void SetPreview(qor::TPPUPreview* Preview) override;
    void SetEditPanel(QWidget* Panel) override;
    void SelectFieldProperties(QObject* Sender) override;
    void FldChange(QObject* Sender, const QStringList& Names) override;
    void PreviewSelect(QObject* Sender) override;
    void PreviewFldChange(QObject* Sender) override;
    void SetFldLibrary(qor::TFldHandlerLibrary* Library) override;
    qor::TFldHandlerLibrary* GetFldLibrary() override;
    void SetChildLibrary(qor::TChildHandler* Library) override;
    qor::TChildHandler* GetChildLibrary() override;
    void SetStyleLibrary(qor::TStyleHandler* Library) override;
    void Run() override;
    void Stop() override;
    bool IsBrowser() override { return false; }
    void ServiceFld(QObject* Sender, qor::TDoc* Doc, qor::TDocFld* Fld, int Index) override;

    // Where a context menu is shown; the cursor's place unless a caller (a test) puts it elsewhere.
    std::function<void(QMenu* Menu)> PopupMenu;

  private:
    void popup(QMenu* Menu);
    void refreshInspector();

    qor::TAgregator agregator_;
    qor::TFldHandlerLibrary* fldHandlers_ = nullptr;
    qor::TChildHandler* childHandler_ = nullptr;
    // Docked, they belong to the edit panel too, which may go first.
    QPointer<QFrame> propertyPanel_;
    QPointer<QFrame> fieldPanel_;
    TPropertyControlForm* propertyForm_;
    TFieldControlForm* fieldForm_;
};
