// The base of the designer's tools: panels that edit the selected fields' properties, groups, links,
// styles. The designer connects each tool to its page view and edit panel, runs and stops it, enables
// and disables it, and passes field and selection events on. Tools are created by their registered
// class name (vcl::ClassRegistration<TheTool>).
#pragma once

#include "framework/render/page/Uprv.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace qor {

class TDesignTool : public QObject {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    Q_INVOKABLE TDesignTool() = default;

    TDoc* Doc() const { return doc_; }
    TPPUPreview* Preview() const { return preview_; }
    TSelection* Selection() const { return selection_; }
    QWidget* EditPanel() const { return editPanel_; }
    bool Enabled() const { return enabled_; }
    bool Running() const { return running_; }
    TNotifyEvent OnModified;

    virtual void SetPreview(TPPUPreview* Preview);
    virtual void SetEditPanel(QWidget* Panel);
    virtual void SelectFieldProperties(QObject* Sender);
    virtual void UpdatePreview(QObject* Sender);
    virtual void FldChange(QObject* Sender, const QStringList& Names);
    virtual void PreviewSelect(QObject* Sender);
    virtual void PreviewFldChange(QObject* Sender);
    // The view's insertion point, in document units.
    virtual void NewFieldPosition(QObject* Sender, int& X, int& Y);
    virtual void SetEnabled(bool Value);
    virtual void SetFldLibrary(TFldHandlerLibrary* Library);
    virtual TFldHandlerLibrary* GetFldLibrary();
    virtual void SetChildLibrary(TChildHandler* Library);
    virtual TChildHandler* GetChildLibrary();
    virtual void SetStyleLibrary(TStyleHandler* Library);
    virtual void EditField(QObject* Sender, const QString& Name);
    virtual void Run();
    virtual void Stop();
    virtual void Modified();
    virtual bool IsBrowser();
    virtual void ServiceFld(QObject* Sender, TDoc* Doc, TDocFld* Fld, int Index);

  private:
    TDoc* doc_ = nullptr;
    QPointer<TPPUPreview> preview_;
    TSelection* selection_ = nullptr;
    QPointer<QWidget> editPanel_;
    bool enabled_ = false;
    bool running_ = false;
};

// A new tool of the registered class of that name; nullptr when none is, or it is no design tool.
std::unique_ptr<TDesignTool> CreateDesignTool(const QString& ClassName);

}  // namespace qor
