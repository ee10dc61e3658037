// The choice of the connection to the internet: the choices in a list (a double click confirms), the
// FTP proxy and its host, and passive transfers.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmFTPSetup : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmFTPSetup(QWidget* parent = nullptr);

    QListWidget* lbConnections = nullptr;
    QCheckBox* cbProxy = nullptr;
    QLineEdit* edProxy = nullptr;
    QCheckBox* cbPassive = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    void proxyClicked(bool checked);
};

// Runs the dialog; on OK true with the chosen position, the proxy flag and host and the passive flag.
bool ChooseConnectionDialog(const QString& caption, const QStringList& choices, int& index, bool& passive,
                            QString& proxyName, bool& viaProxy);
