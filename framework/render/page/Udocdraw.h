// The document drawer: runs a field operation over every field of one page in document order (draw,
// demonstration, refresh, switching), finds the topmost field under a point or crossing a band, reports
// the page's extent, and lays out field groups: a master stacks the fields its "Slaves" lists in a
// column or a row, with margins, gaps, alignment, stretching members and fixed or content-driven sizes.
#pragma once

#include "framework/render/page/Uflddraw.h"

#include <QSet>

namespace qor {

class TDocDraw : public TAbstractDocDraw {
  public:
    TDocDraw() = default;

    int GetHeight() override;
    int GetWidth() override;
    int GetLeft() override;
    int GetTop() override;
    void Draw() override;
    void Demo() override;
    void Refresh() override;
    int Locate() override;
    int Cross() override;
    void Recalc() override;
    void TurnOn() override;
    void TurnOff() override;
    void SelectByName(const QString& Name) override;
    void SelectByIndex(int Index) override;
    void GroupFields(const QString& Master, const QString& Slave) override;
    void HGroupFields(int MasterIndex, int SlaveIndex) override;

    // The "Settings" field's flagged families into the record's document defaults.
    static void LoadDefaults(const TDocFld& Settings, TFOData& Data);

    // A value that leaves a field's position value as it is.
    static constexpr int kKeep = -2147483647;

  private:
    // Clears the page unless "Settings" says "NoClear"; the "Settings" field or nullptr.
    TDocFld* ClearPage();
    void Ruler();
    void ForEach(void (TFldDraw::*operation)());
    void Measure(int index);
    void Place(int index, int left, int top, int width, int height);
    void PlaceMembers(TDocFld& master, bool row);
    QStringList Members(TDocFld& master);

    QSet<QString> visited_;
};

}  // namespace qor
