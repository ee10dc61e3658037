// The rate-choice window of a goods item's tariff ranges, as the goods item drives it: what the window is
// given, its modal run and the indexes it hands back. The window itself belongs to the declaration
// window's code, which installs its factory at start; without one nothing is shown and the choice counts
// as cancelled.
#pragma once

#include "refdata/tariff/Ranges.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QObject;
class TCountry;
class TSouz;

class TRateChoiceWindow {
  public:
    virtual ~TRateChoiceWindow();

    // The lists shown, one a payment kind (none where the kind has no list) and one a measure tab.
    std::array<TBaseList*, RatesKindCount> RateLists{};
    std::array<TMeasureList*, MeasureTabCount> MeasureLists{};
    // The chosen indexes: the item's when shown, the user's after the modal run.
    std::array<int, RatesKindCount> RateIndexes{};
    std::array<int, MeasureTabCount> MeasureIndexes{};
    // The group shown first: a payment kind; 255 or a kind without a list, the first group.
    int Mode = 0;
    TSouz* RateSigns = nullptr;  // the rate-sign book, for the user's own rates
    QChar CountryLetter = u' ';
    bool Import = true;
    TCountry* Country = nullptr;
    QStringList GoodsDescription;
    bool DescriptionVisible = true;
    QString Caption;
    QString FontName;
    bool AllVisible = false;    // btnAll
    bool CancelEnabled = true;  // CancelBtn
    bool CloseEnabled = true;   // the title bar's close button

    // Shown modally; the modal result: 1 OK (btnOk), 2 Cancel (CancelBtn), 8 btnAll.
    virtual int ShowModal() = 0;

    using TFactory = std::function<std::unique_ptr<TRateChoiceWindow>(QObject* owner)>;
    // The window the goods items create; an empty factory leaves them without one.
    static void SetFactory(TFactory factory);
    // None while no factory is installed.
    static std::unique_ptr<TRateChoiceWindow> Create(QObject* owner);
};
