#include "model/boxes/PaymentLines.h"

#include "core/text/NumberText.h"

using namespace Qt::Literals::StringLiterals;

TRatePairChoice ChooseRatePair(const TRatePair& pair, uint8_t comparisonMode) {
    const bool larger = comparisonMode == 0;
    const bool alternative = larger ? pair.AltSumma > pair.Summa : pair.AltSumma < pair.Summa;
    const TRateSide main{pair.Base, pair.Rate, pair.Sign, pair.Summa};
    const TRateSide alt{pair.AltBase, pair.AltRate, pair.AltSign, pair.AltSumma};
    TRatePairChoice c;
    c.CmpSign = larger ? u"<"_s : u">"_s;
    c.CmpResult = alternative ? u"0"_s : u"1"_s;
    c.Applied = alternative ? alt : main;
    c.Other = alternative ? main : alt;
    c.Applied.Summa = RoundDecimals(2, false, c.Applied.Summa);
    return c;
}
