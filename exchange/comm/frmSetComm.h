// The window "Настройки коммуникации": how the communication manager is reached (settings group
// Talvrel) and how the remote control's reports are shown (group Fonts). It finds the installed copies
// of the manager, tells which variant is installed, lists the manager's stations from its NODE*.CFG
// files and can start the manager's own configuration wizard. Its controls are bound to the settings
// by their names ("set" and the key).
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QSpinBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace vcl {
class MaskEdit;
}

// A spin edit whose text the settings read and write, as they do an edit's.
class TCommSpinEdit : public QSpinBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ valueText WRITE setValueText)
  public:
    using QSpinBox::QSpinBox;
    QString valueText() const { return QString::number(value()); }
    void setValueText(const QString& text) { setValue(text.trimmed().toInt()); }
};

class TfrmSetComm : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmSetComm(QWidget* parent = nullptr);
    // Shown modally; true when closed with OK ("&Закрыть").
    bool Execute();

    // The window's events, as the user sets them off.
    void setTalvrelPathChange();
    void setDevizExit();
    void ChkFTPClick();
    void btnSelectPathClick();
    void btnSetupTalvrelClick();
    void btnSaveClick();

    QTabWidget* Pages = nullptr;
    QComboBox* setTalvrelPath = nullptr;
    QComboBox* setStation = nullptr;
    TCommSpinEdit* setInterval = nullptr;
    TCommSpinEdit* setTimeOut = nullptr;
    QComboBox* setTalvrelVersion = nullptr;
    vcl::MaskEdit* setDeviz = nullptr;
    QCheckBox* setReclaim = nullptr;
    QFontComboBox* setReportFont = nullptr;
    QComboBox* setRepFormat = nullptr;
    QCheckBox* ChkFTP = nullptr;
    QPushButton* btnSettingsRemote = nullptr;
    QPushButton* btnSelectPath = nullptr;
    QLabel* lblPath = nullptr;
    QWidget* pnlRemote = nullptr;
    QLabel* lblNotFound = nullptr;
    QLabel* lblFound = nullptr;
    QPushButton* btnSetupTalvrel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnHelp = nullptr;

    // Milliseconds of a steady clock, for the wait on the wizard's lock files.
    std::function<qint64()> Clock;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillFolderList();
    void modeView();
    bool changed() const;
    void save();

    bool shown_ = false;
};
