// The settings of the remote check, remote.ini: the check server, the login, the proxy and the
// declarant of this workstation. Nothing is written unless something changed; the password is shown
// masked and written protected.
#pragma once

#include "exchange/remotecheck/RemoteIni.h"
#include "ui/kit/HelpBtnForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmSettingsRMI : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmSettingsRMI(const QString& programFolder, QWidget* parent = nullptr);
    // Shown modally.
    void Execute();
    // The window over the program's folder, as the check window and the communication settings open it.
    static void ShowSettings(QWidget* parent = nullptr);

    QLineEdit* edHost = nullptr;
    QLineEdit* edResource = nullptr;
    QLineEdit* edPort = nullptr;
    QCheckBox* chbSSL = nullptr;
    QLineEdit* edLogin = nullptr;
    QLineEdit* edPassword = nullptr;
    QLineEdit* edProxyIP = nullptr;
    QLineEdit* edProxyPort = nullptr;
    QLineEdit* edDeclarant = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

  protected:
    void reject() override;

  private:
    void load();
    void changed();
    void apply();
    void save();

    QString programFolder_;
    bool changed_ = false;
    bool loading_ = false;
};
