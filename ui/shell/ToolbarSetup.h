// The main window's toolbar customisation: which of its buttons the toolbar shows, chosen section by
// section in a window of check marks, and kept in the work folder's settings file
// ([FormSettings\TMainFormTalvirToolbar], a button name and 1 or 0) so that the next run shows the same.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QList>
#include <QString>

class QToolButton;
class QTreeWidget;

// The buttons the user may show or hide: every toolbar button but those the menu's visibility rules
// show and hide (the remote check, the short declarations, the control document).
QList<QToolButton*> CustomizableToolbarButtons(QWidget* toolbar);
// Shows or hides the buttons as the settings file keeps them; a button it does not name keeps its state.
void RestoreToolbarLayout(QWidget* toolbar, const QString& settingsFile);
void StoreToolbarLayout(QWidget* toolbar, const QString& settingsFile);

class TfrmToolbarSetup : public THelpBtnForm {
    Q_OBJECT
  public:
    // The buttons of the toolbar grouped by their sections, each marked as it is shown now.
    explicit TfrmToolbarSetup(QWidget* toolbar, QWidget* parent = nullptr);
    // The marks given to the buttons (shown and enabled, or hidden and disabled).
    void Apply();

    QTreeWidget* tvButtons = nullptr;

  private:
    QWidget* toolbar_;
};
