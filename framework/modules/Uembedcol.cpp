/*
 * Puts a live form on the page while a field is turned on and takes it away when the field is
 * turned off. TurnOnFld calls FldToControl, which keeps the form in controls_ under a new id and
 * writes that id into the field. TurnOffFld follows the id back to the form, saves its class name
 * through ControlToFld and deletes it.
 */
#include "framework/modules/Uembedcol.h"

#include "framework/modules/FEmbedCol.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const QString kClassName = QStringLiteral("EmbedColClassName");
const QString kControl = QStringLiteral("Control");

vcl::Color ColorOf(const qor::TDocFld& Fld, const QString& Name, vcl::Color Default) {
    return vcl::Color(Fld.GetInteger(Name, qint32(Default)));
}

}  // namespace

TEmbedColHandler::TEmbedColHandler() = default;

TEmbedColHandler::~TEmbedColHandler() = default;

void TEmbedColHandler::InitFld(qor::TDocFld* Fld) {
    Fld->CreateInteger(QStringLiteral("Left"), 0);
    Fld->CreateInteger(QStringLiteral("Top"), 0);
    Fld->CreateInteger(QStringLiteral("Width"), 300);
    Fld->CreateInteger(QStringLiteral("Height"), 300);
    Fld->CreateString(kClassName, QStringLiteral("TEmbedColForm"));
}

// "Control" is set to 0 before the early returns, so a field whose form cannot be made holds no id
// and TurnOffFld has no control to look for.
QWidget* TEmbedColHandler::FldToControl(qor::TDocFld* Fld, QWidget* Parent, qor::TAbstractDocDraw* Draw) {
    // The class comes from the document: only a collection form is made, and nothing at all of
    // another class.
    Fld->CreateInteger(kControl, 0);
    const vcl::PersistentClass* cls = vcl::findClass(Fld->GetString(kClassName, QString()));
    // Inheritance is tested on the meta object before create runs, so the constructor of an
    // unrelated class is not entered.
    if (!cls || !cls->meta || !cls->meta->inherits(&TEmbedColForm::staticMetaObject) || !cls->create)
        return nullptr;
    std::unique_ptr<QObject> made = cls->create();
    auto* form = qobject_cast<TEmbedColForm*>(made.get());
    if (!form)
        return nullptr;
    // Up to here an early return destroys the object; from here the parent owns the form, unless
    // TurnOffFld deletes it first.
    made.release();
    form->setParent(Parent);
    const qor::TFOData& d = Draw->Data();
    form->setGeometry(d.Left, d.Top, d.Width, d.Height);
    form->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    form->SetColCaption(Fld->GetString(QStringLiteral("Caption"), QString()));
    // Only 1 gives ekPopup; a missing "Kind" or another number gives ekDirect.
    form->Initialize(Fld->GetInteger(QStringLiteral("Kind"), 0) == 1 ? ekPopup : ekDirect);
    TEmbedColFormRed& grid = *form->GridForm();
    grid.SetBorderColor(ColorOf(*Fld, QStringLiteral("BorderColor"), 8421504));
    grid.SetShowBorder(Fld->GetInteger(QStringLiteral("ShowBorder"), 0) == 1);
    grid.SetCaptionFontColor(ColorOf(*Fld, QStringLiteral("ColInfoFontColor"), vcl::clWindowText));
    grid.SetControlPanelColor(ColorOf(*Fld, QStringLiteral("ControlPanelColor"), 14737632));
    grid.SetGridLineColor(ColorOf(*Fld, QStringLiteral("GridLineColor"), vcl::clNone));
    // The fifth letter of the two header names is the Cyrillic capital En, as documents store them.
    grid.SetHeaderColor(ColorOf(*Fld, QStringLiteral("GridНeaderColor"), vcl::clBtnFace));
    grid.SetHeaderFontColor(ColorOf(*Fld, QStringLiteral("GridНeaderFontColor"), vcl::clWindowText));
    grid.SetCellColor(ColorOf(*Fld, QStringLiteral("GridCellColor"), vcl::clWhite));
    // Shown after setWindowFlags, which can hide a widget.
    form->show();
    form->setProperty("Tag", QVariant::fromValue(quintptr(Fld)));
    // Counting up first makes the first id 1, which leaves 0 to mean no control.
    const int id = ++lastId_;
    controls_[id] = form;
    Fld->CreateInteger(kControl, id);
    return form;
}

void TEmbedColHandler::ControlToFld(QWidget* Control, qor::TDocFld* Fld) {
    Fld->CreateString(kClassName, QString::fromLatin1(Control->metaObject()->className()));
}

// The QPointer turns null when the widget is destroyed elsewhere, for instance with its parent, so
// a known id can also give nullptr.
QWidget* TEmbedColHandler::ControlOf(int Id) const {
    const auto found = controls_.find(Id);
    return found == controls_.end() ? nullptr : found->second.data();
}

void TEmbedColHandler::TurnOnFld(qor::TAbstractDocDraw* Draw) {
    try {
        if (qor::TDocFld* fld = Draw->FldDraw().Fld)
            FldToControl(fld, Draw->Data().Printer, Draw);
        TExternalHandler::TurnOnFld(Draw);
    } catch (...) {
    }
}

void TEmbedColHandler::TurnOffFld(qor::TAbstractDocDraw* Draw) {
    try {
        qor::TDocFld* fld = Draw->FldDraw().Fld;
        if (fld && fld->GetInteger(kControl, 0) != 0) {
            const int id = fld->GetInteger(kControl, 0);
            // An id this handler did not give this field (a stale one from a saved document) has
            // nothing to end.
            QWidget* control = ControlOf(id);
            // The tag settles whose control it is: a saved id of 3 may match the third control
            // made in this session, which stands for another field and must stay.
            if (control && control->property("Tag").value<quintptr>() == quintptr(fld)) {
                // The class name is read from the control itself, so this has to precede the
                // delete.
                ControlToFld(control, fld);
                delete control;
                controls_.erase(id);
            }
            fld->SetInteger(kControl, 0);
        }
        TExternalHandler::TurnOffFld(Draw);
    } catch (...) {
    }
}
