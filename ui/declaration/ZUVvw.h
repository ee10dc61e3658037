// The editor window of the application for conditional release (kind 182): the declaration window's
// boxes and handlers on three pages of its own ("Основной лист", "Описание товаров", "Служебные
// отметки"), box 1 fixed to "ИМ" 40 "ЗУВ", box 47 computed as for goods of origin "250" without
// preferences, and the application's own choices of boxes 9, 14 and 49, box B modes and back sides.
#pragma once

#include "ui/declaration/FormDclView.h"

class TZUVInternal;

// The release application's pages and menus.
const TDclLayout& ZUVLayout();

class TZUVForm : public TFormDclView {
    Q_OBJECT
  public:
    explicit TZUVForm(QWidget* parent = nullptr);

    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    // A new application starts on sheet 1.
    void ChooseFillMode(QObject* argument) override;

    TZUVInternal* Application() const;
    // Ticks the box B mode item of the mode's first letter: "V" currency, "R" roubles, any other both.
    void ShowBoxBMode();
    // The first preference letters of the current item's box 36 by mask (bits 0 or 1, 2 and 7).
    void SetPreferences(int mask, const QString& text, bool bind);
    // The declarant from the organisations book into box 14, then its box A accounts.
    void ChooseDeclarant();
    // Box 16 from the goods' origins, text standing for the current item's code; true when it changed.
    bool RefreshOriginCountry(const QString& text);

  private:
    void installHandlers();
    void installPartyHandlers();
    void installBackHandlers();
    bool calcGoodsPayments(TDocShowForm* window);
    void chooseBox9();
    void editBackSide(QObject* button);
    void duplicateGoods();
};
