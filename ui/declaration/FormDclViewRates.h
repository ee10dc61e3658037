// The commodity code, rates, preferences and payment boxes of the declaration window (boxes 33, 34, 36,
// 16, 41, 47 and B), and the rate commands: the handlers fill the window's slots by name; the functions
// below are what the window's other parts call.
#pragma once

#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"

#include <functional>

class QObject;
class QString;
class TAdditionList;
class TFormDclView;
class TPrefer;
class TRanges;

// Fills the window's slots of these boxes and of the value boxes (InstallValuesHandlers); the window's
// constructor calls it.
void InstallRatesHandlers(TFormDclView& form);

// After box 33 took a new code (sender: the control that changed it, may be none): the code's highlight,
// the tariff's units, the marking items and, for a full code, the rate choice or the preferences.
void AfterCommodityCodeChanged(TFormDclView& form, QObject* sender);
// Box 16 summarises the countries of origin of all goods, the current item's counted as code: the name
// of the one country, or "РАЗНЫЕ". True when box 16 changed.
bool UpdateOriginSummary(TFormDclView& form, const QString& code);
// The rates of the current goods item read again from the tariff, or the saved choices found again.
void ReloadCurrentGoodsRates(TFormDclView& form);
// The rates of every goods item read again ("Перечитать ставки для ВСЕХ товаров").
void ReloadAllGoodsRates(TFormDclView& form);
// The assortment lines rebuilt from the box 44 rows (folder empty: the store's own).
void LoadAssortmentFromBackRows(const QString& folder);
// A base value of box 47 changed (sender: its control, may be none): box 47 of the item and box B
// marked to be calculated again.
void GR47HaveChanged(TFormDclView& form, QObject* sender);
// Box 47 of every goods item in turn, the rates read again first; each item's payments through the
// window's CalcGoodsPayments.
void CalcBox47All(TFormDclView& form);
// The run over every item alone: the progress window, each item made current in turn; an item that fails
// stops the run and is shown.
void CalcBox47EveryItem(TFormDclView& form);
// Box B computed (in the mode of the sender's tag, if any) once every item's box 47 is; the marks of
// the mode shown through the window's SetBoxBMarks.
void CalcBoxBOf(TFormDclView& form, QObject* sender);
// Box 36 letters set by mask: bits 0 and 1 the fees, 2 the duty, 7 the excise; bound again when asked.
void SetPreferenceLetters(TFormDclView& form, TPrefer* prefer, int mask, const QString& letter, bool bind);

// Among the payment kinds whose bits the mask sets (900: kinds 2, 7, 8 and 9), the kind with the most
// rate variants (the first of equal ones; kind 2 when all are empty); count, when given, receives that
// number.
int LargestRateListKind(const TRanges& ranges, int* count, unsigned kindMask = 900);
// Whether the rates are read again on every command (setting AllwaysReload of GtdGraph47).
bool RatesAlwaysReload();
// The item's rates read again from the tariff when the setting says so or, for rates restored from the
// archive, the user agrees; otherwise the saved choice of every kind found again. True when read again.
bool RereadOrReselectRates(TAdditionList& item);
// The error of a command that needs the item's commodity code.
void NoCommodityCodeError(const TAdditionList* item);
// The measures of all tabs together.
int MeasureVariantCount(const TRanges& ranges);

// The reference-book window the box pickers of these boxes open (the program's book window unless a
// test puts another in place).
std::function<TSpravChoice(const TSpravRequest&)>& RatesBookBrowser();
// Today's date as these boxes see it; the clock, when set, answers instead of the system's.
rtl::DateTime RatesToday();
std::function<rtl::DateTime()>& RatesClock();
