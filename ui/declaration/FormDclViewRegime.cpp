// Box 1 of the declaration window (the direction and the regime code), the boxes this edition keeps
// read-only, and the conditional-declaration mark of the main window.
#include "ui/declaration/FormDclView.h"

#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphMain.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "ui/shell/MainFormTalvir.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

void lockRegimeNode(QObject* form, TGraphParent* node) {
    if (!node)
        return;
    if (auto* field = dynamic_cast<TGraphMain*>(node))
        field->SetState(fsReadOnly);
    else
        SetStateAll(node, fsReadOnly);
    node->BindControls(form);
}

}  // namespace

void TFormDclView::installRegimeHandlers() {
    LockRegimeBoxes = [this] {
        if (TDclMainInternal* dcl = declaration_) {
            lockRegimeNode(this, dcl->tzGR07);
            lockRegimeNode(this, dcl->tzGR16);
            lockRegimeNode(this, dcl->tzGR28 ? dcl->tzGR28->G285 : nullptr);
            lockRegimeNode(this, dcl->tzGR23);
            if (auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem()))
                lockRegimeNode(this, item->Good() ? item->Good()->Data() : nullptr);
        }
        for (const QString& name : {u"abtnFV16"_s, u"dbeFV331"_s, u"dbeFV332"_s})
            if (auto* control = findChild<QWidget*>(name))
                control->setEnabled(false);
    };
    UpdateConditionalMark = [this] {
        TMainFormTalvir* main = ProgramMainWindow();
        if (!main)
            return;
        const TDclMainInternal* dcl = declaration_;
        main->ConditionalDeclarationOpen =
            dcl && dcl->tzGR07 && dcl->tzGR07->GetText().startsWith(u"Усл"_s);
    };
    Handlers[u"dbeFV1AChange"_s] = [this](const TDclEvent& event) {
        if (!isVisible())
            return;
        if (event.NewValue && event.Action && *event.NewValue != u"ЭК"_s && *event.NewValue != u"ИМ"_s)
            *event.Action = false;
        if (LockRegimeBoxes)
            LockRegimeBoxes();
    };
    Handlers[u"dbeFV1AHaveChanged"_s] = [this](const TDclEvent&) {
        if (!isVisible())
            return;
        RefreshView();
        // While the document loads or binds, the full redraw comes at its end.
        if (TDclMainInternal* dcl = declaration_; dcl && dcl->GetState() != dsLoading && dcl->GetState() != dsBinding)
            RebindNode(dcl);
    };
    Handlers[u"dbeFV1BChange"_s] = [this](const TDclEvent&) {
        if (LockRegimeBoxes)
            LockRegimeBoxes();
    };
}
