// "Запись из книги учета операций брокера": a cargo declaration entered in the broker's book of
// operations. The window shows the declaration's reference number, the broker's contract (found in the
// contract register by the domestic party's taxpayer number), the statistical value, the dollar rate and
// the box 47 payment totals, takes the charges for deferral, delay and the fine (each spread over the
// goods in the split window), and marks the declaration entered in the electronic and the paper book.
// Everything is written into the declaration's values: the editor saves them with the document, the
// archive browser writes them back into the archive records.
#pragma once

#include "core/data/Souz.h"
#include "model/tree/GraphMain.h"
#include "ui/declaration/DclBoxCommands.h"
#include "ui/kit/GetForm.h"

#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDclMainInternal;
class TValue;
namespace vcl {
class PictureEdit;
}

class TfrmBrokOp : public TGetForm, public TBrokOpWindow {
    Q_OBJECT
  public:
    explicit TfrmBrokOp(QWidget* parent = nullptr);
    ~TfrmBrokOp() override;

    vcl::PictureEdit* dbeFV7 = nullptr;
    vcl::PictureEdit* dbeFV54H = nullptr;
    QToolButton* abtnDogSelect = nullptr;
    QPlainTextEdit* mRusNaim = nullptr;
    QLineEdit* dbeFV_Otsr = nullptr;
    QLineEdit* dbeFV_Prosr = nullptr;
    QLineEdit* dbeFV_Shtraf = nullptr;
    vcl::PictureEdit* dbeFV46_ALL = nullptr;
    vcl::PictureEdit* dbeFV_DOLLAR = nullptr;
    // The split buttons "Разбить по товарам", tags 1 to 4: deferral, delay, fine, statistical value.
    std::array<QToolButton*, 4> SplitButtons{};
    // Fees, duties, excise, VAT, each with its part paid in the ways "УН" and "УР".
    std::array<QLabel*, 4> Totals{};
    std::array<QLabel*, 4> DeferredTotals{};
    QPushButton* rxlPaperStatus = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // Message 1.
    QStringList StrHolder;
    // The contract register ARCH_DOG.DBF of the archive folder.
    TSouz ContractTable;

    // Prepares the window for the declaration; false, keeping none, when the user cancelled a warning
    // that it was not printed or not converted.
    bool ShowForDocument(TDclMainInternal* declaration);
    TDclMainInternal* Document() const { return dcl_; }
    // The taxpayer number the contract register was searched for; empty when it has no contract of it.
    const QString& ContractInn() const { return contractInn_; }
    int ShowModal();
    // The boxes into the declaration's values, the dollar rate asked again when the reference number's
    // date differs from box 54's.
    void SaveFields();
    // The charge of the tag (1 to 4) spread over the goods in the split window; the value takes its total.
    void SplitCharge(int tag);
    void rxlPaperStatusClick();
    void abtnDogSelectClick();

    // The declaration window's interface: always ready; the document prepared and shown.
    bool Ready() const override { return true; }
    int RunForDocument(TArcDocument* document) override;

  protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Remembered {
        TValue* value = nullptr;
        uint8_t state = 0;
        QString mask;
    };
    TValue* contractNumber() const;
    TValue* chargeValue(int tag) const;
    QLineEdit* chargeBox(int tag) const;
    void bindToEditor(TValue* value);
    void openContractTable();
    void findContract();
    void fillMissingStatCosts();
    void showTotals();
    double stat46Sum() const;
    void askDollarRate(const QString& number);
    void restoreStates();
    void bindPictures();

    TDclMainInternal* dcl_ = nullptr;
    QString statusAtOpening_;
    std::array<Remembered, 4> states_{};
    QString contractInn_;
};

// The book window the application has, else a new one; the caller frees it.
TfrmBrokOp* GetBrokOpForm();
