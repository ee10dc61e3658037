// Two books with behaviour of their own. The book of domestic organisations and persons (REG_TI) shows
// its many columns, filters organisations against persons, can be linked to a resident organisation,
// imports another REG_TI file, and opens beside itself three lists that follow the organisation under
// the cursor: its foreign partners, its accounts and the broker's contracts with it. The country book
// (OKSMT) explains the current country's trade regime in a side panel.
#pragma once

#include "ui/books/Pickers.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;

class TfrmSpravREG_TI : public TfrmSprav {
    Q_OBJECT
  public:
    explicit TfrmSpravREG_TI(QWidget* owner = nullptr);
    ~TfrmSpravREG_TI() override;

    QAction* acPartnersList = nullptr;
    QAction* acAccountsList = nullptr;
    QAction* acContractsList = nullptr;
    QAction* acOrgOnly = nullptr;
    QAction* acPersonOnly = nullptr;
    QCheckBox* cbInn_Subj = nullptr;

    std::unique_ptr<TGr08Form> PartnersList;
    std::unique_ptr<TfrmShetOrg> AccountsList;
    std::unique_ptr<TfrmRegDog> ContractsList;
    int OrgOnlySlot = -1;
    int PersonOnlySlot = -1;
    QString ResidentInn;

    // Links the book to a resident: only the organisations whose INN_SUBJ is the resident's INN.
    void SetResidentInn(const QString& inn);
    // A looked-up organisation stays visible under the resident filter.
    void Execute(const QString& keyValue, const QString& caption, const QString& tableName, const QString& indexName,
                 int reserved, QString& result) override;
    void FormShow() override;
    void FormClose() override;

    void acPartnersListExecute();
    void acAccountsListExecute();
    void acContractsListExecute();
    void acOrgOnlyExecute(QAction* sender);
    void grdBaseChangeCurRec();
    void acImportExecute();
    // The import's copy of one REG_TI record into the book.
    static void CopyRegTiRecord(TSouz& source, TSouz& book);

  private:
    QString residentCondition() const;
    void rebuildResidentSlot();
    void openLists();
    void closeLists();
    QString lookedUpInn_;
};

// The regime text of a country: its Prefer and Develop letters and its code.
QString OksmtPreferenceText(const QString& prefer, const QString& develop, const QString& code);

class TfrmSpravOKSMT : public TfrmSprav {
    Q_OBJECT
  public:
    explicit TfrmSpravOKSMT(QWidget* owner = nullptr);
    QWidget* Panel1 = nullptr;
    QLabel* lblPreferenses = nullptr;
    void grdBaseChangeCurRec();
};
