// What the value tree asks of the document editor window. The window implements this beside its widget
// base; the binding finds it by casting the form it binds to, so forms that are no editor window (the
// dialogs, the tests' forms) simply do without these services. The window is also what the shared grid
// events ask of a box grid's window: committing the open edit, its cell editor, and moving the focus
// between boxes (GoToNextBox, FocusBox).
#pragma once

#include "core/ui/DrawGridEvents.h"

#include <QObject>
#include <QString>

class QAction;
class QKeySequence;
class QWidget;
class TDrawGrid;
class TGraphParent;
class TGraphTable;
class TValue;

class TDocShowFormLink : public TGridBoxWindow {
  public:
    ~TDocShowFormLink() override = default;

    // The value the in-place editor is editing; nullptr when none.
    virtual TValue* EditedValue() const = 0;
    // The grid that owns the active cell editor, the box behind the in-place editor, or the active control.
    virtual QWidget* CurrentControl() const = 0;
    // Gives the focus back to a control without its enter and exit events.
    virtual void RestoreFocus(QWidget* control) = 0;
    // Builds the grid's column map "ColIndexes", its rows, columns and widths for the table.
    virtual void SetupGridColumns(TDrawGrid* grid, TGraphTable* table) = 0;
    // The goods item the window shows; nullptr when none.
    virtual TGraphParent* CurrentItem() const = 0;
    // The window's command that opens the back side of a kind (0 box 18, 1 box 21, 5 the goods
    // description ...) when it is visible, enabled and does something; nullptr when none.
    virtual QAction* BackCommandOfKind(int /*kind*/) const { return nullptr; }
    // The payment methods of a list kind offered on the current method; result is the choice (empty for
    // "Очистить"), or the current method when the window was closed. False without a choice.
    virtual bool ChoosePaymentMethod(const QString& current, int /*kind*/, bool /*allowClearing*/, QString& result) {
        result = current;
        return false;
    }
    // The currency book in choice mode on a code; the chosen code, empty when none.
    virtual QString ChooseCurrencyCode(const QString& /*code*/) { return {}; }
    // The visible, enabled item of the window's menu with that shortcut; nullptr when none.
    virtual QAction* MenuItemWithShortcut(const QKeySequence& /*shortcut*/) const { return nullptr; }
};

// The editor window behind a form; nullptr when the form is none.
inline TDocShowFormLink* DocShowFormOf(QObject* form) {
    return dynamic_cast<TDocShowFormLink*>(form);
}
