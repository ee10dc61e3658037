// The rules of the customs value declarations and the correction form that hold apart from their
// windows: the document number built from the signing date, the colour of a customs value, the licence
// text of a declarant split into its parts, the goods number of an unlinked new item, the split of a new
// total over the goods, and the kind and direction of a correction from its regime code.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

// Which document's number rule: the two value declarations differ in an empty number, the correction
// form gives an empty number no archive part even when linked.
enum class TValueDocNumbering { Dts1, Dts2, Kts };

// The number for a new date "dd.mm.yyyy": the mask's first word (else "000/" under the check program of
// 23.06.2010 on, "00000000/" before), the date as DDMMYY, "/" and, by the rule, the link's archive number
// in six digits. A conditional number ("Усл") stays: the answer is then a null text.
QString ValueDocNumberForDate(TValueDocNumbering rule, const QString& number, const QString& date,
                              const QString& mask, double checkProgramDate, const QString& archiveText);

// The font colour of a customs value: black empty (or no number), red negative, yellow zero, green
// positive.
QColor CustomsValueColour(const QString& text);

// A book's licence text as the licence number and its second part: split at the first "/" (without one
// the number is its first five characters; the second part only a whole number), else whole.
struct TLicenceParts {
    QString Number;
    QString Second;
};
TLicenceParts SplitLicenceText(const QString& text, bool split);

// The goods number in the linked declaration for a new item that is not linked: the larger of its own
// goods number and the others' largest + 1, so that no two items point at one declaration item.
int NextUnlinkedGoodsNumber(int ownNumber, const std::vector<int>& others);

// A new total corrected value over the goods by their previous values: each share rounded to whole units
// (a positive share that rounds to 0 is 1 under round-micro), the last the remainder, never below 0.
struct TNewTotalSplit {
    std::vector<double> Shares;
    bool Refused = false;   // several goods with a previous total of 0
    bool Clamped = false;   // the remainder fell below 0: the shares do not add up
};
TNewTotalSplit SplitNewTotal(double total, double previousTotal, const std::vector<double>& previous,
                             bool roundMicro);

// The correction's box 1 after a kind chosen from its book (n the code's first two characters as a
// number, 0 when they are none).
struct TKtsKind {
    QString KtsType;  // FV1G
    bool IsExport = false;
    int SourceFillMode = 0;  // SLKT_GTD
    QString Regime;          // FV1B
};
int KtsKindNumber(const QString& code);
void ApplyKtsKind(int n, TKtsKind& kind);
// The fill mode of the other direction: 1 and 3, 2 and 4 trade places.
int KtsModeOfOtherDirection(int mode);
