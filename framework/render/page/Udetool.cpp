/*
 * Gives design tools their default behaviour and creates them by class name. SetPreview ties a
 * tool to a page view; from then on the view's events arrive through virtual methods, and changes
 * flow back through Modified and a repaint by the view's printer. Most other methods are empty
 * defaults for derived tools to override.
 */
#include "framework/render/page/Udetool.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace qor {

namespace {

// Settings and scripts name the base tool "TDesignTool", without the namespace of our code.
struct TDesignToolRegistration {
    TDesignToolRegistration() {
        vcl::registerClass({QStringLiteral("TDesignTool"), &TDesignTool::staticMetaObject,
                            [] { return std::unique_ptr<QObject>(std::make_unique<TDesignTool>()); }});
    }
    ~TDesignToolRegistration() { vcl::unregisterClass(&TDesignTool::staticMetaObject); }
} registration;

}  // namespace

// The document and selection are read once, here, so a view given another document has to be set
// again. The lambdas call virtual methods, so an override in a derived tool receives the events.
void TDesignTool::SetPreview(TPPUPreview* Preview) {
    preview_ = Preview;
    selection_ = Preview ? Preview->Selection : nullptr;
    doc_ = Preview ? Preview->Doc() : nullptr;
    if (Preview) {
        Preview->OnSelect = [this](QObject* sender) { PreviewSelect(sender); };
        Preview->OnFldChange = [this](QObject* sender) { PreviewFldChange(sender); };
    }
}

void TDesignTool::SetEditPanel(QWidget* Panel) {
    editPanel_ = Panel;
}

void TDesignTool::SelectFieldProperties(QObject*) {
    if (preview_)
        preview_->Select();
}

void TDesignTool::UpdatePreview(QObject*) {
    Modified();
    if (preview_)
        preview_->Printer->Preview();
}

// The selection is refreshed first, then Modified may recalculate, and the repaint comes last so
// that it shows the recalculated values.
void TDesignTool::FldChange(QObject*, const QStringList&) {
    if (preview_)
        preview_->RefreshSelect();
    Modified();
    if (preview_)
        preview_->Printer->Preview();
}

void TDesignTool::PreviewSelect(QObject*) {}

void TDesignTool::PreviewFldChange(QObject*) {
    Modified();
}

void TDesignTool::NewFieldPosition(QObject*, int& X, int& Y) {
    if (!preview_)
        return;
    X = preview_->CursorPos().x();
    Y = preview_->CursorPos().y();
}

// An unchanged value returns early and leaves the panel's visibility alone. Otherwise the panel is
// shown when the tool is being enabled while running, and hidden in the other cases.
void TDesignTool::SetEnabled(bool Value) {
    if (Value == enabled_)
        return;
    if (editPanel_)
        editPanel_->setVisible(Value && running_);
    enabled_ = Value;
}

void TDesignTool::SetFldLibrary(TFldHandlerLibrary*) {}

TFldHandlerLibrary* TDesignTool::GetFldLibrary() {
    return nullptr;
}

void TDesignTool::SetChildLibrary(TChildHandler*) {}

TChildHandler* TDesignTool::GetChildLibrary() {
    return nullptr;
}

void TDesignTool::SetStyleLibrary(TStyleHandler*) {}

void TDesignTool::EditField(QObject*, const QString& Name) {
    if (!doc_ || !preview_ || !doc_->GetDocFld(Name))
        return;
    // Any edit in progress is ended before the new one opens. An unknown name has already
    // returned, so it does not disturb that edit.
    preview_->CancelEdit();
    preview_->EditField(doc_->cmdDFH(Name));
}

void TDesignTool::Run() {
    running_ = true;
}

void TDesignTool::Stop() {
    running_ = false;
}

// Recalculation precedes OnModified, so the listener sees the new values. The listener is called
// even when no view is set.
void TDesignTool::Modified() {
    if (preview_ && preview_->AutoRecalc)
        preview_->Printer->Recalc();
    if (OnModified)
        OnModified(this);
}

bool TDesignTool::IsBrowser() {
    return true;
}

void TDesignTool::ServiceFld(QObject*, TDoc*, TDocFld*, int) {}

std::unique_ptr<TDesignTool> CreateDesignTool(const QString& ClassName) {
    std::unique_ptr<QObject> object = vcl::createClass(ClassName);
    // The type is tested before ownership is released, so an object of another class is destroyed
    // on return instead of leaking.
    if (!qobject_cast<TDesignTool*>(object.get()))
        return nullptr;
    return std::unique_ptr<TDesignTool>(static_cast<TDesignTool*>(object.release()));
}

}  // namespace qor
