// The record cards of the organisation books: the domestic organisation card over REG_TI.DBF (two pages,
// legal entity and natural person, with the head organisation of a branch), the foreign partner card over
// REG_IN.DBF and the account card over SHET_ORG.DBF. Each edits the current record of the book's table.
#pragma once

#include "ui/books/Sprav.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TComboEdit;

// The licence number as the card shows it under "XXXXX/XXXXXXXXXX": a series, "/" and a number become
// the series padded to 5 characters, "/" and the number (at most 15 characters); other texts unchanged.
QString LicenceDisplayText(const QString& stored);

class TFillRegTiForm : public TGetRecordForm {
    Q_OBJECT
  public:
    explicit TFillRegTiForm(QWidget* parent = nullptr);

    // The organisation as the card keeps it.
    struct Record {
        QString zayv, through, index, siti, fullAdr, telefon, telefax, nomr3, name, inn, kpp, datr, gr14k, zayv_,
            countryKod, country, index_, siti_, fullAdr_, telefon_;
        bool isMover = false, isDoverit = false, isHeadFirm = false;
    } Data;
    bool HasHeadFields = true;
    bool HasNomr3 = true;

    QTabWidget* Pages = nullptr;
    QLineEdit* edtZAYV = nullptr;
    QLineEdit* edtTHROUGH = nullptr;
    QLineEdit* edtFULL_ADR = nullptr;
    TComboEdit* edtNOMR1 = nullptr;
    TComboEdit* edtNOMR2 = nullptr;
    TComboEdit* edtRTN_KT = nullptr;
    QLineEdit* edtZAYV_ = nullptr;
    QLineEdit* edtFULL_ADR_ = nullptr;
    QLineEdit* edtCOUNTRYKOD = nullptr;
    QLineEdit* edtCOUNTRY = nullptr;
    QLineEdit* edtTELEFON_ = nullptr;
    TComboEdit* edtP_DOCCODE = nullptr;
    QLineEdit* edtP_DOCUM = nullptr;
    QLineEdit* edtP_ABBREV = nullptr;
    QLineEdit* Edit4 = nullptr;   // telephone
    QLineEdit* Edit5 = nullptr;   // fax
    QLineEdit* Edit7 = nullptr;   // OKPO
    QLineEdit* Edit8 = nullptr;   // short name
    QLineEdit* Edit11 = nullptr;  // FKN
    QLineEdit* edKPP = nullptr;
    QLineEdit* RegDate = nullptr;
    QLineEdit* Edit13 = nullptr;  // declarant's licence
    QLineEdit* Edit12 = nullptr;  // OGRN, shown only
    QCheckBox* cbMover = nullptr;
    QCheckBox* cbDoverit = nullptr;
    QCheckBox* cbDeclrnt = nullptr;
    QCheckBox* cbIsFilial = nullptr;
    QGroupBox* grpHead = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // From the table's current record into Data; the controls from Data; Data from the controls; Data
    // into the current record (put into edit state).
    void LoadRecord(TSouz& table);
    void FillControls(bool newRecord);
    void ShowCard();
    void SaveRecord(TSouz& table);
    void ClearTexts();
    // The head organisation's group follows "Филиал".
    void RefreshControls() override;
    void OkButtonClick();
    void NameExit();
    // A picker field: the book shown (seekFirst false) or the typed key looked up.
    void PickField(TComboEdit* field, bool seekFirst);
    void abtnCntryCode_gClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the domestic organisation card on the grid's current record (editing) or on the record just
// appended; true when it was saved. Errors are shown and the pending edit is cancelled.
bool EditRegTiRecord(bool editing, TApolloGrid* grid);

// The foreign partner and account cards: controls named "edFld" / "edi" + field name.
class TfrmAddIn : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmAddIn(QWidget* parent = nullptr);
    bool Modified = false;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLineEdit* edFldCOD_CNTRY = nullptr;
    QLineEdit* edFldCOUNTRY = nullptr;
    void abtnCOD_CNTRYClick();
};
bool EditForeignPartner(TSouz& table);

class TfrmAddSh : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmAddSh(QWidget* parent = nullptr);
    bool Modified = false;
    QComboBox* ediPRIZR = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
bool EditOrgAccount(TSouz& table);

// Installs the three cards behind the organisation books' card hooks.
void InstallOrgCards();
