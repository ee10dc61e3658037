// Box 37 of a goods item, the procedure: three two-character parts of one procedure code, each a value
// of its own field.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/Value.h"

#include <QStringList>

#include <array>

class TProcs : public TGraphParent {
  public:
    // Field names [0] to [2]: the three parts in order.
    TProcs(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The other box's parts, one by one, with change notification.
    void Assign(TGraphParent* source) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    void ClearValues();
    // Characters 1-2, 3-4 and 5-6 of the code into the three parts, with notification; a shorter code
    // gives shorter or empty parts.
    void SetFromCode(const QString& code);

    // Parts 1 to 3.
    TValue* SubSection(int part) const { return parts_.at(size_t(part - 1)); }

  private:
    std::array<TValue*, 3> parts_{};
};
