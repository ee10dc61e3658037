// The name-and-password dialog: a name field, a password field and a check box over OK and Cancel. Each
// use sets its own captions, shows or hides the check box and installs a close check that OK runs: the
// check may keep the dialog open (an entry refused, or a second stage shown) or close it as cancelled.
// The checks every use shares (a name and a password required; two equal entries of a new password) are
// here too. It runs through the dialogs host, so tests answer it as a user would.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TNamePasswordDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TNamePasswordDlg(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edPassword = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Run when OK is pressed: true closes the dialog with OK; false keeps it open (the check may also
    // have closed it as cancelled with reject()).
    using CloseCheck = std::function<bool(TNamePasswordDlg& dialog)>;
    void SetCloseCheck(CloseCheck check) { closeCheck_ = std::move(check); }

    // The field that has the focus when the dialog shows.
    void SetFirstFocus(QWidget* control) { firstFocus_ = control; }
    // The check box as wide as its text plus its height plus 5, centred in the dialog.
    void CentreCheckBox();
    // The second stage of a password change: both fields take the new password, the first one masked.
    void SetNewPasswordMode();

    // Shows the dialog modally; true when it closed with OK.
    bool Execute();

    // The name field holds something; otherwise "Необходимо указать имя" and the focus goes there.
    bool RequireName();
    // A name and a password ("Необходимо указать пароль" and the focus on the password field).
    bool RequireNameAndPassword();
    // The two entries of a new password are equal; otherwise the warning and the first field selected.
    bool RequireSamePasswords();

    QString Name() const;
    QString Password() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void okPressed();

    CloseCheck closeCheck_;
    QWidget* firstFocus_ = nullptr;
};
