// The box filling order of the temporary declaration (kind 35) and the statistical form (kind 154): per
// customs regime mode N, the boxes listed in the user's copy of the kind's field-description table in
// the order of their MOD_N values, each with its fill kind LOG_N (0 not filled, 1 automatically, 2 by
// the user). TfrmGraphMan edits one mode at a time and writes the order back on saving.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TSouz;

// The tables of a kind, as stored paths: the user table in the shared folder, its supplied template in
// the samples folder and the regime list in the DBF folder. Empty names for another kind.
struct TFillOrderFiles {
    QString User;
    QString Template;
    QString Modes;
};
TFillOrderFiles FillOrderFiles(int kind);

// Puts a fresh copy of the template in place of the user table, its index tags built from the index
// catalogue: the copy is made and indexed aside and swapped in, so a failure leaves the old table.
// False, with the reason in `error`, when it could not be done.
bool RecreateUserTable(int kind, QString* error = nullptr);

// The regime chooser over a regime list: answers false when cancelled, else the chosen regime's mode
// number (as text) and caption. The program installs the chooser window; without one nothing is chosen.
using TRegimeChooser =
    std::function<bool(const QString& modesFile, int helpContext, QString& modeNumber, QString& caption)>;
void SetRegimeChooser(TRegimeChooser chooser);
// Whether one is installed (the program's wiring check reads it).
bool RegimeChooserInstalled();

class TfrmGraphMan : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmGraphMan(int kind, QWidget* parent = nullptr);
    ~TfrmGraphMan() override;

    // Opens the user table (made from the template when missing) and shows the first mode: the one of
    // a chosen regime, or mode 1 when the kind has no regime list. False when the table did not open.
    bool LoadFillOrderTable();
    // Shows the order of mode N (0: none), asking first to save unsaved changes.
    void ShowModeOrder(int mode);
    // Writes the listed order into MOD_N and the fill kinds into LOG_N.
    void SaveOrder();
    // Asks, then replaces the user table by the template for all modes and closes the window.
    void ResetToDefault();
    // The regime button: choose a regime and show its mode.
    void ChooseRegime();
    // Moves the selected row to a 1-based position.
    void MoveSelectedTo(int position);

    int Mode() const { return mode_; }
    bool Changed() const { return changed_; }

    QListWidget* lbFields = nullptr;
    QComboBox* cbFillType = nullptr;
    QSpinBox* ediNumber = nullptr;
    QLineEdit* ediRejim = nullptr;
    QPushButton* btnRejim = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void selectionChanged();
    void askToSave();

    int kind_;
    int mode_ = 0;
    bool changed_ = false;
    bool filling_ = false;
    std::unique_ptr<TSouz> table_;
};

// Creates the window for kind 35 or 154, loads it, shows it modally and frees it.
void ShowFillOrder(int kind, QWidget* parent = nullptr);
