// Context help of the caption decorator: the help button's picking of a control, F1 in the form and in
// its menus, and the routing of a request to the help topic of the control, of a label or memo at the
// point, or of the nearest parent that has one.
#include "core/startup/ProgramCursors.h"
#include "core/ui/ExtValueControl.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/HelpBtnForm.h"
#include "ui/kit/oxForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

// The program's cursor for picking a control for help.
constexpr int kHelpCursor = 2;

int helpContextOf(const QObject* o) {
    return o ? o->property("HelpContext").toInt() : 0;
}

// Labels and value memos only paint a spot of the control that holds them; a request for that spot
// names the holder and the point.
bool isPainted(const QWidget* w) {
    return qobject_cast<const TExtValueControl*>(w) || qobject_cast<const QLabel*>(w);
}

void menuItems(const QWidget* menu, QList<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        out.append(a);
        if (QMenu* sub = a->menu())
            menuItems(sub, out);
    }
}

}  // namespace

void ToxForm::ContextHelp() {
    if (auto* form = qobject_cast<THelpBtnForm*>(Form()))
        form->SetHelpCursorMode(1);
    if (picking_)
        return;
    picking_ = true;
    QApplication::setOverrideCursor(ScreenCursor(kHelpCursor));
    qApp->installEventFilter(this);
}

void ToxForm::stopPicking() {
    if (!picking_)
        return;
    picking_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool ToxForm::eventFilter(QObject* watched, QEvent* event) {
    if (picking_ && pickEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction()) {
            QAction* item = menu->activeAction();
            THelpInfo info;
            info.menu = true;
            info.menuCommand = item->property("Command").toInt();
            info.menuItem = item;
            HandleHelp(info);
            return true;
        }
    }
    return ToxBaseSubClass::eventFilter(watched, event);
}

bool ToxForm::pickEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stopPicking();
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    stopPicking();
    QWidget* f = Form();
    // A click elsewhere ends the picking and does what it always does.
    if (w->window() != f)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return true;
    const QPoint at = w->mapTo(f, mouse->position().toPoint());
    // childAt finds disabled controls too; the caption row stands for the form.
    QWidget* control = f->childAt(at);
    if (!control || control == row_ || (row_ && row_->isAncestorOf(control)))
        control = f;
    HandleHelp({control, f->mapToGlobal(at)});
    return true;
}

void ToxForm::watchMenus() {
    QWidget* f = Form();
    for (QMenu* menu : f->findChildren<QMenu*>())
        menu->installEventFilter(this);
    if (auto* popup = qobject_cast<QMenu*>(f->property("PopupMenu").value<QObject*>()))
        popup->installEventFilter(this);
}

int ToxForm::menuHelpContext(const THelpInfo& info) const {
    QWidget* f = Form();
    QList<const QWidget*> menus;
    if (const QMenuBar* bar = f->findChild<QMenuBar*>())
        menus.append(bar);
    if (const auto* popup = qobject_cast<QMenu*>(f->property("PopupMenu").value<QObject*>()))
        menus.append(popup);
    for (const QWidget* menu : menus) {
        QList<QAction*> items;
        menuItems(menu, items);
        if (info.menuCommand != 0)
            for (const QAction* a : items)
                if (a->property("Command").toInt() == info.menuCommand)
                    return helpContextOf(a);
        for (const QAction* a : items)
            if (a == info.menuItem)
                return helpContextOf(a);
    }
    return 0;
}

void ToxForm::HandleHelp(const THelpInfo& info) {
    if (info.menu) {
        if (const int context = menuHelpContext(info))
            showTopic(context);
        return;
    }
    QWidget* f = Form();
    QWidget* control = info.control;
    if (!control || (control != f && !f->isAncestorOf(control)))
        return;
    QWidget* holder = control;
    while (holder != f && isPainted(holder))
        holder = holder->parentWidget();
    QWidget* painted = nullptr;
    for (QWidget* w = holder->childAt(holder->mapFromGlobal(info.mousePos)); w && w != holder && !painted;
         w = w->parentWidget())
        if (isPainted(w))
            painted = w;
    QWidget* start = painted ? painted : holder;
    bool cancel = false;
    DoHelpSelect(holder, helpContextOf(start), cancel);
    if (cancel)
        return;
    for (QWidget* w = start; w; w = w == f ? nullptr : w->parentWidget())
        if (const int context = helpContextOf(w)) {
            showTopic(context);
            return;
        }
}

void ToxForm::showTopic(int context) {
    const bool popup = captionButtons_.Contains(oxbHelp) || (Form()->windowFlags() & Qt::WindowContextHelpButtonHint);
    ApplicationHelpCommand(popup ? HELP_CONTEXTPOPUP : HELP_CONTEXT, context);
}
