// The rate-choice window of a goods item's tariff ranges, as the goods item drives it: what the window is
// given, its modal run and the indexes it hands back. The window itself belongs to the reference-data
// code, which installs its factory; until then the window answers Cancel without showing anything.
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

class TfrmRanges {
  public:
    virtual ~TfrmRanges();

    // The lists shown, one a payment kind (none where the kind has no list) and one a measure tab.
    std::array<TBaseList*, RatesKindCount> RateLists{};
    std::array<TMeasureList*, MeasureTabCount> MeasureLists{};
    // The chosen indexes: the item's when shown, the user's after the modal run.
    std::array<int, RatesKindCount> RateIndexes{};
    std::array<int, MeasureTabCount> MeasureIndexes{};
    int Mode = 0;
    TSouz* Countries = nullptr;  // reference table 2 as the goods item hands it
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
    virtual int ShowModal();

    using TFactory = std::function<std::unique_ptr<TfrmRanges>(QObject* owner)>;
    // Replaces the window the goods items create; an empty factory brings back the default one.
    static void SetFactory(TFactory factory);
    static std::unique_ptr<TfrmRanges> Create(QObject* owner);
};
