// The bank details window of box 28 ("Графа 28 - Реквизиты банка"): the banks in which the declarant's
// organisation has a qualifying account (SHET_ORG.DBF of the shared folder, one row per bank through a
// temporary index _okpob1.cdx in the work folder), the accounts it has in the bank of the current row,
// and five result fields that follow the grid while their boxes are ticked. A bank without an address
// takes it from the country's bank book USERBANK.DBF by its KUB.
#pragma once

#include "ui/kit/GetForm.h"

#include <QComboBox>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TApolloGrid;
class TSouz;

// A drop-down list that is told before its list opens.
class TDropDownBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

class TGr28Form : public TGetForm {
    Q_OBJECT
  public:
    explicit TGr28Form(QWidget* parent = nullptr);
    ~TGr28Form() override;

    // Inputs.
    QString OrgInn;
    QString AccountKinds;
    QString StartBankFkn;
    QString StartAccount;
    // Outputs, read after an OK.
    QString ResultKub, ResultBankName, ResultBankFkn, ResultBankAddress, ResultAccount;
    QString AccountCondition;

    TApolloGrid* dbgBank = nullptr;
    TSouz* szBank = nullptr;
    TSouz* szAllBank = nullptr;
    QLineEdit* MaskEdit1 = nullptr;  // KUB
    QLineEdit* MaskEdit2 = nullptr;  // bank name
    QLineEdit* MaskEdit3 = nullptr;  // bank address
    QLineEdit* MaskEdit4 = nullptr;  // account
    QLineEdit* MaskEdit5 = nullptr;  // bank FKN
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    TDropDownBox* cbNumber = nullptr;
    QRadioButton* rbOwnBanks = nullptr;
    QRadioButton* rbAllBanks = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The temporary index file of the work folder.
    static QString TempIndexPath();

    void FormShow();
    // The result fields from the current row.
    void szBankDataChange();
    void cbNumberDropDown();
    void cbNumberChange();
    // Moves to a record of the grid (the transfer follows).
    void GoToRow(uint32_t rec);

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void closeTables();
    bool buildingList_ = false;
    bool listBuilt_ = false;
};

// The window among the application's top-level widgets, else a new one; its caller frees it.
TGr28Form* GetGr28Form();
