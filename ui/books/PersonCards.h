// The person book of the shared folder (FIO_DECL.DBF: the persons who fill declarations, with their
// broker's licence, powers, identity document and contract), its picker and its card, and the card of
// one warehouse of the warehouse book (SKL_LCN.DBF).
#pragma once

#include "model/declaration/GtdRegistr.h"
#include "ui/books/Sprav.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TComboEdit;

// The person of the table's current record; texts cut to their lengths. A record without a licence
// number takes the broker's licence of the settings; a book of the old layout gives empty identity
// document, contract and FKN.
void ReadDeclarantPerson(TDeclarantPerson& person, TSouz& table);

class TDCLEditForm {
  public:
    explicit TDCLEditForm(QWidget* owner = nullptr);
    ~TDCLEditForm();
    QString KeyText;
    // Shows the book; on OK the chosen person goes into person. flag is the callers' and not used.
    void Execute(int& modalResult, int flag, TDeclarantPerson& person);
    TfrmSprav* Book() const { return book_.get(); }

  private:
    TBookHolder<TfrmSprav> book_;
};

class TfrmEditFIO : public TGetRecordForm {
    Q_OBJECT
  public:
    explicit TfrmEditFIO(QWidget* parent = nullptr);

    QLineEdit* edtFIO = nullptr;
    QLineEdit* edtTIPLIC = nullptr;
    TComboEdit* edtP_DOCCODE = nullptr;
    QLineEdit* edtP_DOCUM = nullptr;
    QLineEdit* edtP_ABBREV = nullptr;
    QDateEdit* edtLICDATE = nullptr;
    QRadioButton* rbtnLic = nullptr;
    QRadioButton* rbtnSvid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void LoadFromRecord(TApolloGrid* grid) override;
    void SaveToRecord(TApolloGrid* grid) override;
    // The identity document's code through the documents book: looked up (asking when missing) or
    // chosen in the book.
    void ChooseIdentityDocument(bool seekFirst);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void changed();
    bool watching_ = false;
};

// Opens the person card on the grid's current record; true when it was saved.
bool EditPersonRecord(TSouz& table, TApolloGrid* grid);

class TfrmScladCard : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmScladCard(QWidget* parent = nullptr);
    ~TfrmScladCard() override;

    QLineEdit* ediSK_Name = nullptr;
    QLineEdit* ediSK_Adr = nullptr;
    QLineEdit* ediSK_DOCNO = nullptr;
    QDateEdit* ediSK_DOCDATE = nullptr;
    QLineEdit* ediSK_LCN = nullptr;
    QDateEdit* ediSK_Date = nullptr;
    QComboBox* ediSK_TYPE = nullptr;
    TComboEdit* ediSK_CUST = nullptr;
    QLineEdit* ediSK_CUSTN = nullptr;
    QRadioButton* rbnTipNum1 = nullptr;
    QRadioButton* rbnTipNum2 = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;

    // The card's own table (SKL_LCN.DBF of the shared folder, tag LCN), set up but not opened.
    TSouz* szSclad = nullptr;
    QString OwnerInn;
    bool Modified = false;

    void LoadFromTable(TSouz& table);
    void SaveToTable(TSouz& table);
    void bnOKClick();
    void ediSK_CUSTButtonClick();
    void ediSK_CUSTChange();
    void HandleNavigationKey(QKeyEvent* key, bool& handled) override;

  private:
    bool loading_ = false;
};

// Opens the warehouse card on the table's current record; true when it stored the record.
bool EditWarehouse(TSouz& table);

struct TScladCardFields;
// The warehouse part's card: the controls filled from the part's fields, the book's record (appended
// or being edited) written on OK and the fields given back; Cancel drops the pending record.
bool ExecuteScladCard(TScladCardFields& fields, TSouz& book);

// Installs the cards of the person, warehouse and organisation books behind the books' card hooks.
void InstallBookCards();
