// The editor window of the vehicle card (kind 42): one vehicle's identification, type, engine, masses
// and dimensions, manufacturer, countries, type approval, owner and the owner's identity document,
// registration and commodity code. It shows one card, or the set of cards made from a cargo declaration's
// vehicle rows, through which the spinner "Документ №" steps.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class QLabel;
class QSpinBox;
class TKaTRInternal;

class TfrmKaTRView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmKaTRView(QWidget* parent = nullptr);

    // A set shows the spinner on its first card; a single card hides it.
    void BindDocument(TArcDocSetOrOne* document) override;
    // The card type "Заполняется карточка:" becomes the sheet; a cancelled choice changes nothing.
    void ChooseFillMode(QObject* argument) override;
    // The card type of the sheet the window shows, whenever it shows the document again (a sheet
    // switch among them).
    void RefreshView() override;

    TKaTRInternal* Card() const { return card_; }
    QSpinBox* DocNumber() const { return spedDocNum_; }
    QLabel* CardType() const { return lblSLKT_; }

  private:
    void buildLayout();
    void installHandlers();
    // The label shows message line sheet - 1; empty outside the list.
    void showCardType(int sheet);
    void stepThroughSet();
    void chooseReferenceValue(QObject* button);
    void chooseOwnerType();
    void chooseManufacturer();
    void chooseCommodityCode();
    void chooseOwnerDocument();

    TKaTRInternal* card_ = nullptr;
    QSpinBox* spedDocNum_ = nullptr;
    QLabel* lblDocNum_ = nullptr;
    QLabel* lblSLKT_ = nullptr;
};
