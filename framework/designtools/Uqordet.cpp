/*
 * Joins the page view, the property inspector and the field list into one tool. The constructor
 * wires the forms' callbacks to the tool's methods, and SetPreview gives the aggregate and the
 * field list the same page and selection. A selection made in the list goes on to the page view,
 * one made in the page view goes on to the list, and both rebuild the aggregate for the inspector.
 * Inspector edits travel the other way, through the aggregate's Commit into the page fields.
 */
#include "framework/designtools/Uqordet.h"

#include "framework/designtools/Ffldctrl.h"
#include "framework/designtools/Fprpctrl.h"
#include "framework/document/handlers/Uchilib.h"
#include "framework/document/handlers/Ufldlib.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Uprv.h"

#include "platform/vcl/classes/ClassRegistry.h"

#include <QCursor>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const vcl::ClassRegistration<TQorDesignTool> registration;

constexpr int kPropertyPanelHeight = 238;

// The frame has no parent, so the tool must delete it unless a dock takes it. It gets its layout
// here because the constructor adds the form through layout().
QFrame* panel(const char* name) {
    auto* frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

// The selection menu's items moved to the front of the inspector's menu for one pop-up, and back after
// it however the command chosen ends.
class TMergedMenu {
  public:
    TMergedMenu(QMenu* Front, QMenu* Into) : front_(Front), into_(Into) {
        while (!front_->actions().isEmpty()) {
            QAction* last = front_->actions().last();
            front_->removeAction(last);
            // Taking from the back and inserting at the front keeps the order: A, B moved before
            // X, Y gives B, X, Y and then A, B, X, Y. For an empty menu value(0) is null, and
            // insertAction then appends.
            into_->insertAction(into_->actions().value(0), last);
            ++moved_;
        }
    }
    // Gives back as many items from the front as were moved, in order. The count decides, not the
    // items themselves, so nothing else may be put at the front of the menu while it is up.
    ~TMergedMenu() {
        for (int i = 0; i < moved_ && !into_->actions().isEmpty(); ++i) {
            QAction* first = into_->actions().first();
            into_->removeAction(first);
            front_->addAction(first);
        }
    }
    TMergedMenu(const TMergedMenu&) = delete;
    TMergedMenu& operator=(const TMergedMenu&) = delete;

  private:
    QMenu* front_;
    QMenu* into_;
    int moved_ = 0;
};

}  // namespace

// Members are initialised in the order the class declares them, so the panels must stay declared
// before the forms that are constructed on them.
TQorDesignTool::TQorDesignTool()
    : propertyPanel_(panel("PropertyPanel")),
      fieldPanel_(panel("FieldPanel")),
      propertyForm_(new TPropertyControlForm(propertyPanel_)),
      fieldForm_(new TFieldControlForm(fieldPanel_)) {
    propertyPanel_->setFixedHeight(kPropertyPanelHeight);
    propertyPanel_->layout()->addWidget(propertyForm_);
    propertyForm_->OnFieldChange = [this](QObject* sender, const QStringList& names) { FldChange(sender, names); };
    propertyForm_->OnAllRight = [this](QObject* sender) { agregator_.AllRight(sender); };
    propertyForm_->OnAllDown = [this](QObject* sender) { agregator_.AllDown(sender); };
    propertyForm_->OnAllHC = [this](QObject* sender) { agregator_.AllHC(sender); };
    propertyForm_->OnAllHEq = [this](QObject* sender) { agregator_.AllHEq(sender); };
    propertyForm_->OnAllVC = [this](QObject* sender) { agregator_.AllVC(sender); };
    propertyForm_->OnAllVEq = [this](QObject* sender) { agregator_.AllVEq(sender); };
    propertyForm_->OnFlushBitmapCache = [this](QObject*) {
        if (Preview() && Preview()->Printer)
            Preview()->Printer->FlushBitmapCash();
    };

    fieldPanel_->layout()->addWidget(fieldForm_);
    fieldForm_->OnSelect = [this](QObject* sender) { SelectFieldProperties(sender); };
    fieldForm_->OnEditField = [this](QObject* sender, const QString& name) { EditField(sender, name); };
    fieldForm_->OnChange = [this](QObject* sender) { UpdatePreview(sender); };
    fieldForm_->OnNewFieldPosition = [this](QObject* sender, int& left, int& top) {
        NewFieldPosition(sender, left, top);
    };
    // exec returns once the menu has closed. A replacement must not return earlier either, because
    // ServiceFld takes the merged items apart and frees the menus right after this call.
    PopupMenu = [](QMenu* menu) { menu->exec(QCursor::pos()); };
}

// A panel already destroyed with the edit panel has cleared its QPointer, and deleting null does
// nothing. The forms are children of the panels and go with them.
TQorDesignTool::~TQorDesignTool() {
    // The panels live in the designer's edit panel once docked; the tool goes first, and takes them.
    delete propertyPanel_;
    delete fieldPanel_;
}

QWidget* TQorDesignTool::ToolForm() const {
    return propertyForm_;
}

void TQorDesignTool::SetEditPanel(QWidget* Panel) {
    TDesignTool::SetEditPanel(Panel);
    if (!Panel)
        return;
    auto* layout = qobject_cast<QBoxLayout*>(Panel->layout());
    if (!layout)
        layout = new QVBoxLayout(Panel);
    // The field list takes the room left, the inspector keeps its height below it.
    layout->addWidget(fieldPanel_, 1);
    layout->addWidget(propertyPanel_);
}

void TQorDesignTool::SetPreview(qor::TPPUPreview* Preview) {
    TDesignTool::SetPreview(Preview);
    agregator_.SetDoc(Doc());
    agregator_.SetSelection(Selection());
    fieldForm_->SetDoc(Doc());
    fieldForm_->SetSelection(Selection());
}

// The aggregate is a member, so the inspector is handed the same object each time; it must be
// rebuilt before it is handed over.
void TQorDesignTool::refreshInspector() {
    agregator_.Select();
    propertyForm_->SetFld(&agregator_);
}

void TQorDesignTool::SelectFieldProperties(QObject*) {
    refreshInspector();
    if (Preview())
        Preview()->Select();
}

void TQorDesignTool::PreviewSelect(QObject*) {
    refreshInspector();
    fieldForm_->Select();
}

// The page fields already hold the new values here, so the aggregate is read again from them and
// no Commit is made.
void TQorDesignTool::PreviewFldChange(QObject*) {
    refreshInspector();
    Modified();
}

void TQorDesignTool::FldChange(QObject* Sender, const QStringList& Names) {
    // Commit goes first, so that the page fields hold the new values when the base class passes
    // the change on.
    agregator_.Commit(Names);
    TDesignTool::FldChange(Sender, Names);
}

void TQorDesignTool::SetFldLibrary(qor::TFldHandlerLibrary* Library) {
    fldHandlers_ = Library;
    // The tool keeps the library as given, while the list needs the derived type and gets null
    // when the library is of another kind. GetFldLibrary can therefore return a library the list
    // does not use.
    fieldForm_->SetFldLibrary(dynamic_cast<qor::TFldLibrary*>(Library));
}

qor::TFldHandlerLibrary* TQorDesignTool::GetFldLibrary() {
    return fldHandlers_;
}

void TQorDesignTool::SetChildLibrary(qor::TChildHandler* Library) {
    childHandler_ = Library;
    fieldForm_->SetChildLibrary(dynamic_cast<qor::TChildLibrary*>(Library));
}

qor::TChildHandler* TQorDesignTool::GetChildLibrary() {
    return childHandler_;
}

void TQorDesignTool::SetStyleLibrary(qor::TStyleHandler* Library) {
    propertyForm_->StyleLibrary = dynamic_cast<qor::TStyleLibrary*>(Library);
}

void TQorDesignTool::Run() {
    agregator_.Select();
    fieldForm_->Run();
    fieldForm_->show();
    TDesignTool::Run();
}

void TQorDesignTool::Stop() {
    fieldForm_->hide();
    propertyForm_->hide();
    TDesignTool::Stop();
}

// Without a field the full menu is shown alone. With one, the selection menu's items are put
// before the inspector's, or the full menu is shown when the inspector has no menu.
void TQorDesignTool::ServiceFld(QObject*, qor::TDoc*, qor::TDocFld* Fld, int) {
    QMenu* full = fieldForm_->GetFullMenu();
    if (!Fld) {
        PopupMenu(full);
        fieldForm_->FreeFullMenu();
        return;
    }
    QMenu* menu = propertyForm_->GetMenu();
    QMenu* selection = fieldForm_->GetMenu();
    // Frees the menus on every way out from here on, an exception included. The inspector's menu
    // is freed only if there was one.
    struct TRelease {
        TQorDesignTool* tool;
        QMenu* menu;
        ~TRelease() {
            if (menu)
                tool->propertyForm_->FreeMenu(menu);
            tool->fieldForm_->FreeMenu();
            tool->fieldForm_->FreeFullMenu();
        }
    } release{this, menu};
    if (!menu) {
        PopupMenu(full);
        return;
    }
    // Declared after release, so it is destroyed first: the items return to their own menu before
    // either menu is freed.
    const TMergedMenu merged(selection, menu);
    PopupMenu(menu);
}
