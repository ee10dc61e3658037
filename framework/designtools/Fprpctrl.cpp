/*
 * Keeps the inspector's controls in step with one field, held as a pointer that is not owned.
 * SetFld stores the field and redraws everything; an edit writes through the accessors and then
 * calls NotifyClients, which commits the names and redraws the parts asked for. The grid works in
 * display names, so names are translated on the way in and back on the way out. The filling_ flag
 * tells the grid's own filling from a user's edit.
 */
#include "framework/designtools/Fprpctrl.h"

#include "framework/designtools/Fdoc2.h"
#include "framework/designtools/FldAccess.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"

#include <QTableWidget>

void TPropertyControlForm::SetFld(qor::TDocFld* Fld) {
    fld_ = Fld;
    DisplayFieldControls();
}

void TPropertyControlForm::DisplayFieldControls() {
    show();
    QWidget* parent = parentWidget();
    // With no field, or one without properties, the parent is hidden and the controls are not
    // refreshed, so they keep their earlier contents.
    if (!fld_ || fld_->cmdFPC() == 0) {
        if (parent)
            parent->hide();
        return;
    }
    if (parent && parent->isHidden())
        parent->show();
    DisplayCommonPanel();
    DisplayTypePanel();
    DisplayPrpList();
}

void TPropertyControlForm::NotifyClients(const QStringList& Names, bool Commit, bool Panels, bool List) {
    // The commit goes first, so the console and the grid below are read from the field after the
    // handler has run.
    if (Commit)
        FldChange(Names);
    if (Panels) {
        DisplayCommonPanel();
        DisplayTypePanel();
    }
    if (List)
        DisplayPrpList();
}

void TPropertyControlForm::FldChange(const QStringList& Names) {
    // The host may leave the handler unset, and calling an empty std::function would throw.
    if (OnFieldChange)
        OnFieldChange(this, Names);
}

void TPropertyControlForm::Guarded(const std::function<void()>& Command) {
    vcl::Application* app = vcl::Application::instance();
    // Without an application there is nobody to show the error, so it goes on to the caller.
    if (!app) {
        Command();
        return;
    }
    try {
        Command();
    } catch (const std::exception& e) {
        app->handleException(&e);
    }
}

void TPropertyControlForm::FlushBitmapCache() {
    if (OnFlushBitmapCache)
        OnFlushBitmapCache(this);
}

// This and the accessors below pass fld_ on unchecked, since the qor functions accept null.
QString TPropertyControlForm::GetSProperty(const QString& Name) const {
    return qor::GetSProperty(fld_, Name);
}

int TPropertyControlForm::GetIProperty(const QString& Name) const {
    return qor::GetIProperty(fld_, Name);
}

void TPropertyControlForm::SetSProperty(const QString& Name, const QString& Value) {
    qor::SetSProperty(fld_, Name, Value);
}

void TPropertyControlForm::SetIProperty(const QString& Name, int Value) {
    qor::SetIProperty(fld_, Name, Value);
}

void TPropertyControlForm::AppendSProperty(const QString& Name, const QString& Value) {
    qor::AppendSProperty(fld_, Name, Value);
}

void TPropertyControlForm::AppendIProperty(const QString& Name, int Value) {
    qor::AppendIProperty(fld_, Name, Value);
}

void TPropertyControlForm::AppendProperty(const QString& Name, TVarType Type, const QString& Value) {
    qor::AppendProperty(fld_, Name, Type, Value);
}

void TPropertyControlForm::DeleteProperty(const QString& Name) {
    qor::DeleteProperty(fld_, Name);
}

void TPropertyControlForm::EngToRus(QStringList& Names) const {
    // A name missing from the table stays as it is, so with an empty table the grid shows the
    // property names themselves.
    for (QString& name : Names)
        if (const int i = MEngToRus.indexOfName(name); i >= 0)
            name = MEngToRus.valueFromIndex(i);
}

// Has to undo EngToRus. If Width is shown as X but X has no entry here, a grid edit would go to a
// property named X, which SetSProperty does not create, and the edit would be lost.
QString TPropertyControlForm::RusToEng(const QString& Name) const {
    const int i = MRusToEng.indexOfName(Name);
    return i >= 0 ? MRusToEng.valueFromIndex(i) : Name;
}

void TPropertyControlForm::DisplayPrpList() {
    // setItem fires cellChanged, which is wired to GridEdited. Without the flag, filling the grid
    // would write each value back and commit it.
    filling_ = true;
    const int count = fld_ ? fld_->cmdFPC() : 0;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << fld_->cmdFPN(i);
    EngToRus(names);
    PrpGrid->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        auto* name = new QTableWidgetItem(names[i]);
        // GridEdited and DelPrp find the property by this text, so the user must not change it.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        PrpGrid->setItem(i, 0, name);
        QString text;
        try {
            // Row i is property i, as the names were collected by the same index.
            text = fld_->GetFldPrps(i)->RAsString();
        } catch (const rtl::Exception&) {
            // A value with no text form shows empty.
        }
        auto* value = new QTableWidgetItem(text);
        value->setForeground(Qt::black);
        value->setBackground(Qt::white);
        PrpGrid->setItem(i, 1, value);
    }
    filling_ = false;
}

void TPropertyControlForm::GridEdited(int Row, int Column) {
    if (filling_ || Column != 1 || !PrpGrid->item(Row, 0))
        return;
    const QString name = RusToEng(PrpGrid->item(Row, 0)->text());
    SetSProperty(name, PrpGrid->item(Row, 1)->text());
    // The grid stays as it is under the user's cursor.
    NotifyClients({name}, true, true, false);
}

void TPropertyControlForm::AddPrp() {
    TCreateFldPrp form(this);
    if (!form.Execute())
        return;
    AppendProperty(form.PrpName(), form.PrpType(), form.PrpValue());
    NotifyClients({form.PrpName()}, true, true, true);
}

void TPropertyControlForm::DelPrp() {
    const int row = PrpGrid->currentRow();
    if (row < 0 || !PrpGrid->item(row, 0))
        return;
    const QString shown = PrpGrid->item(row, 0)->text();
    // The question shows the name as the grid does, while the deletion needs the property's own
    // name.
    const QString name = RusToEng(shown);
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 QStringLiteral("Удалить свойство \"%1\" ?").arg(shown),
                 rtl::mbOK | rtl::mbCancel) == rtl::mrOk)
        DeleteProperty(name);
    // Notified whatever the answer: a deletion reaches every selected field through the commit.
    NotifyClients({name}, true, true, true);
}
