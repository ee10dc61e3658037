// The customs value split dialog "Разбиение таможенной стоимости по товарам": the delivery terms, the
// contract currency, the five document costs with their currencies and rates, and the goods lines with
// their customs and statistical values and totals. Every edit recalculates; "&Сохранить" closes with the
// results to be written into the document, "&Отмена" without. The delivery terms bar some costs: a
// barred cost is cleared and closed, or, with input into barred fields allowed, kept enterable but grey.
#pragma once

#include "model/customsvalue/CustomsCost.h"
#include "ui/kit/GetForm.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TArrowButton;
class TArcDocument;
namespace vcl {
class PictureEdit;
}

class TfrmRaschet : public TGetForm {
    Q_OBJECT
  public:
    // Works on the model, which outlives it.
    explicit TfrmRaschet(TCustomsCost& model, QWidget* parent = nullptr);

    // Shows the model modally (under the caption when it is not blank); true when closed with
    // "&Сохранить". Whichever way it closes, the controls' values are back in the model.
    bool Execute(const QString& caption = QString());

    // The model's side of the dialog.
    void ReadFromDialog();
    void ShowInDialog();
    // Clears the barred costs' fields unless barred fields may be filled or the choice is hidden; true
    // when a non-zero amount was cleared (the model then reads the fields again).
    bool ClearBarredCosts();
    // The allowed costs from the delivery terms (the numeric code looked up from the letters when
    // blank); blank terms allow every cost.
    void SetAllowedCosts();

    // The handlers, callable as the user works them.
    void Recalculate();
    void ChooseCurrency(const QString& key);
    void ChooseTerms();
    void EditGood();
    void DeleteGood();
    void NewGood();
    void EnabledGrayClicked();
    void WriteReport();

    TCustomsCost& Model() const { return model_; }

    QFrame* Bevel1;
    QLineEdit* edUslovKod;
    TArrowButton* abtnovKod;
    QLineEdit* edKodKontr;
    TArrowButton* abtnKontr;
    vcl::PictureEdit* edKursKontr;
    // The cost rows in the order 17A, 17B, 17V, 20, 99.
    std::array<vcl::PictureEdit*, CostKindCount> edAmount{};
    std::array<QLineEdit*, CostKindCount> edCode{};
    std::array<TArrowButton*, CostKindCount> abtnCode{};
    std::array<vcl::PictureEdit*, CostKindCount> edRate{};
    QLabel* lbl99;
    QTableWidget* grdGoods;
    QLabel* lblGrdGoods;
    QCheckBox* cbEnabledGray;
    QLabel* blEnabledGray_1;
    QPushButton* bnNewGood;
    QPushButton* bnDelGood;
    QPushButton* bnEditGood;
    QPushButton* bnRecalc;
    QPushButton* btnReport;
    QPushButton* bnClose;
    QPushButton* bnCancel;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void prepareShowing();
    bool grayMode() const;
    void showGoods();
    void pressArrowOfActive();
    // The goods line of the grid's current row; -1 for none.
    int currentLine() const;

    TCustomsCost& model_;
    bool guard_ = false;
    bool valueDocumentLayout_ = false;
};

// The currency book and the delivery-terms picker the dialog opens (the code it opens on; the chosen
// code, or 1 with the numeric and letter codes); tests put their own.
std::function<QString(const QString& code)>& RaschetCurrencyChooser();
std::function<int(const QString& code, QString& chosenCode, QString& chosenLetters)>& RaschetTermsChooser();

// The split's view over a document: the dialog for the model, and the document's window told of the
// rewritten goods.
class TCostSplitDialogView : public TCostSplitView {
  public:
    explicit TCostSplitDialogView(TArcDocument& doc, QWidget* parent = nullptr) : doc_(doc), parent_(parent) {}
    bool ShowSplitDialog(TCustomsCost& model, const QString& caption) override;
    void GoodsRewritten(int currentItem) override;

  private:
    TArcDocument& doc_;
    QWidget* parent_;
};
