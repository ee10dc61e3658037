// The declaration window's life: the font sizes kept in TALVIR.INI under the window's class, telling the
// assortment store that a declaration is on screen, the goods payments grid's column layout, and the
// close refused while a party panel rolls.
#include "ui/declaration/FormDclView.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/Value.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/widgets/DrawGrid.h"
#include "platform/win/IniFile.h"

#include <QCloseEvent>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

int TFormDclView::DesignFontSize(const QWidget* control) {
    const QVariant design = control->property("DesignFontSize");
    return design.isValid() ? design.toInt() : control->font().pointSize();
}

void TFormDclView::Loaded() {
    TDocShowForm::Loaded();
    if (loadedFonts_)
        return;
    loadedFonts_ = true;
    if (dmDrawGridEvents)
        for (TDrawGrid* grid : findChildren<TDrawGrid*>())
            if (grid != static_cast<QWidget*>(grdErrors))
                dmDrawGridEvents->AssignHandlers(grid);
    if (WorkDir.isEmpty())
        return;
    try {
        win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
        const QString section = ClassName();
        for (QWidget* control : findChildren<QWidget*>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(u'_') || name.startsWith(u"qt_"_s))
                continue;
            const int design = DesignFontSize(control);
            control->setProperty("DesignFontSize", design);
            const QString key = name + u".Font.Size"_s;
            const QString stored = ini.readString(section, key, QString()).trimmed();
            if (stored.isEmpty())
                continue;
            bool ok = false;
            const int size = stored.toInt(&ok);
            if (!ok)
                continue;
            if (size == design) {
                ini.deleteKey(section, key);
            } else if (size > 0) {
                QFont f = control->font();
                f.setPointSize(size);
                control->setFont(f);
            }
        }
    } catch (const win::IniError&) {
        // A settings file that cannot be rewritten keeps its keys; the sizes read so far stand.
    }
}

void TFormDclView::mnuSysClick() {
    setActionShown(u"N13"_s, Settings() && Settings()->SetBrocker->BROCKER_USE->Value);
}

void TFormDclView::installLifeHandlers() {
    Handlers[u"mnuSysClick"_s] = [this](const TDclEvent&) { mnuSysClick(); };
    // The errors grid's popup: the panel's hidden buttons' commands.
    Handlers[u"btnVernoClick"_s] = [this](const TDclEvent&) { btnVernoClick(); };
    Handlers[u"btnGoToClick"_s] = [this](const TDclEvent&) { btnGoToClick(); };
}

void TFormDclView::FormShow() {
    TMyGlobalValues& store = MyGlobal();
    store.DeclarationShown = true;
    if (const auto* number = findChild<TExtLabelVar*>(u"dbeFV7"_s))
        store.DeclNumber = number->TextValue();
    if (TDclMainInternal* dcl = declaration_) {
        if (TGraphMain* date = dcl->FindHeaderValue(u"FV54A"_s, 3))
            if (auto* value = dynamic_cast<TValue*>(date))
                store.DeclShownDate = value->GetAsDate();
        store.DeclArchiveNumber = dcl->KeyValue() ? dcl->KeyValue()->GetAsInteger() : 0;
    }
    if (auto* grid = findChild<TDrawGrid*>(u"dbeFV47"_s)) {
        // The grid's column-moved handler keeps its column mapping, so it is told of the moves.
        if (grid->OnColumnMoved) {
            grid->OnColumnMoved(grid, 14, 8);
            grid->OnColumnMoved(grid, 2, 13);
        }
        const int widths[] = {50, 90, 50, 60, 40, 90, 50};
        if (grid->ColCount() < 8)
            grid->SetColCount(8);
        for (int c = 1; c <= 7; ++c)
            grid->SetColWidth(c, widths[c - 1]);
    }
    if (LockRegimeBoxes)
        LockRegimeBoxes();
    if (UpdateConditionalMark)
        UpdateConditionalMark();
}

void TFormDclView::FormHide() {
    MyGlobal().DeclarationShown = false;
}

bool TFormDclView::FormCloseQuery() {
    if (RollDepth > 0) {
        CloseRequested = true;
        return false;
    }
    return true;
}

void TFormDclView::showEvent(QShowEvent* event) {
    TDocShowForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormDclView::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        FormHide();
    TDocShowForm::hideEvent(event);
}

void TFormDclView::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    TDocShowForm::closeEvent(event);
}
