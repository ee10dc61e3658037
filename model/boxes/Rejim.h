// Box 1 of the declaration, the customs regime: the declaration type ("ИМ", "ЭК" ...), the regime code
// and a reference-bound mark of which only the code is stored. In a cargo declaration the mark comes
// from INF1TD.DBF.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <QStringList>

class TRejim : public TGraphParent {
  public:
    // Field names [0] type, [1] regime code, [2] the mark's code.
    TRejim(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    void ClearValues();

    TValue* RType() const { return rType_; }
    TValue* RCode() const { return rCode_; }
    TSpravValue* RPriz() const { return rPriz_; }

  private:
    TValue* rType_;
    TValue* rCode_;
    TSpravValue* rPriz_;
};
