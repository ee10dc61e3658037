// The dialog "Настройки Авто обновления": the time window in which the separate update program may work.
// Its OK writes the update program's exchange file RVKRENEW.INI into the work folder and starts the update
// program from its own folder (RVKPATH of INSTALL.INF [RVK] in the program folder); the program must be
// closed afterwards, so that the update program can replace its files. The main window's automatic
// update uses the form without showing it.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QString>

class QComboBox;
class QPushButton;

class TfrmAutoNew : public THelpBtnForm {
    Q_OBJECT
  public:
    // Reads the update folder and the stored time window ([RVK] of TALVIR.INI in the work folder, list
    // positions plus one) and fills the lists.
    explicit TfrmAutoNew(QWidget* parent = nullptr);

    // The update program's folder, as INSTALL.INF names it.
    QString UpdateFolder;
    // Three characters: who asks for the update (the main window's is "TVR").
    QString ProductCode;

    QComboBox* cbHourFrom = nullptr;
    QComboBox* cbMinFrom = nullptr;
    QComboBox* cbHourTo = nullptr;
    QComboBox* cbMinTo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The showing's step: the window from the current time to 23:59 in place of the stored one.
    void FormShow();
    // Writes RVKRENEW.INI and starts the update program; false (after saying so) when it did not start.
    bool StartUpdate();
    // Shown modally; true when OK started the update program.
    bool Execute();

  protected:
    void showEvent(QShowEvent* event) override;
    // OK: a list that is dropped down only closes; a failed start turns the close into Cancel.
    void accept() override;

  private:
    QString windowEnd(const QComboBox* hour, const QComboBox* minute) const;
};

// The auto-update of the main window for the product: the dialog shown modally, or (silent) only its
// showing's step and StartUpdate. True when the update program started.
bool RunAutoUpdate(QWidget* owner, const QString& product, bool silent);
