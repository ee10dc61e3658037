// The sections of a customs value declaration's goods item: A, the basis (the price); B, additions
// (form 1) or corrections (form 2); V, deductions (form 1) or further additions and deductions (form 2),
// each a node owning its amount lines; the form 1 sections total themselves. Beside them the currency
// conversion table at the foot of a goods item, the Yes/No pair of the form 1 questions and the set of
// check lines of which exactly one is marked (the form 2 choice of valuation method).
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/MemoValue.h"

#include <QStringList>

#include <array>
#include <cstdint>

class TLineSumma;
class TValue;
class TValute;

// Line kinds of the sections: a total, an amount line, the customs value line.
inline constexpr uint8_t lkTotal = 0;
inline constexpr uint8_t lkAmount = 1;
inline constexpr uint8_t lkCustomsValue = 2;

// An amount read from its text (empty reads 0) and its rate; 0 for a line without a currency box.
double DtsAmount(const TValue* value);
double DtsLineRate(const TLineSumma* line);
// round2, halves up.
double DtsRound2(double value);

// Two check marks of which one is set: "X" set, one blank cleared. A new pair answers No.
class TBoolValue : public TGraphParent {
  public:
    TBoolValue(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;

    void SetYes(bool on);
    bool IsYes() const;

    TValue* Yes;
    TValue* No;

  private:
    bool following_ = false;
};

// Lines of which exactly one reads "X".
class TCheckLines : public TStrLines {
  public:
    TCheckLines(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void ChildChanged(TGraphParent* changed) override;
    // The marked line; -1 when none.
    int MarkedLine() const;

  private:
    bool following_ = false;
};

// The currency conversion table: four rows, each the identifier of a box ("13A") and its amount in a
// foreign currency; filled rows stand first.
class TDtsBottom : public TGraphParent {
  public:
    TDtsBottom(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // The box's row takes the line (a new row the first empty one; none when all four are taken by other
    // boxes); a line with no national amount empties its row and the rows close up.
    void AddConversion(const QString& box, TLineSumma* line);
    void Compact();

    TValue* Graphs(int row) const { return graphs_.at(size_t(row - 1)); }
    TLineSumma* Values(int row) const { return values_.at(size_t(row - 1)); }
    bool RowEmpty(int row) const;

  private:
    void clearRow(int row);

    std::array<TValue*, 4> graphs_{};
    std::array<TLineSumma*, 4> values_{};
};

// Section A, the basis.
class TDtsGraphA : public TGraphParent {
  public:
    TDtsGraphA(const QString& name, TGraphParent* parent, int docKind);

    // 11a and 11b, and 11v and the total when the other section has them; what the other lacks is cleared.
    void Assign(TGraphParent* source) override;
    // Form 1: the total's national amount from the rounded 11a and 11b, its currency amount through the
    // rates (0 without a contract rate). Nothing on form 2.
    void RecalcTotal();

    int DocKind;
    TLineSumma* tzGR11a;
    TLineSumma* tzGR11b;
    TLineSumma* TotalRub = nullptr;  // form 1
    TLineSumma* tzGR11v = nullptr;   // form 2
};

// Section B of form 1, additions (boxes 13 to 18), from 58 field names.
class TDtsGraphB : public TGraphParent {
  public:
    TDtsGraphB(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    // Box 17's sum of the rounded 17a, 17b and 17v; the total of 13a to 16 and that sum; the total's
    // currency amount through the contract rate of section A.
    void RecalcTotal();

    // The eleven amount lines in their order: 13a, 13b, 14a, 14b, 14v, 14g, 15, 16, 17a, 17b, 17v.
    std::array<TLineSumma*, 11> Lines{};
    TValue* tzGR17Sum_B;
    TValue* tzGR17_B;
    TValue* tzGR17vDone_B;
    TLineSumma* TotalRub;
    TDtsGraphA* SectionA = nullptr;

    TLineSumma* tzGR17a_B() const { return Lines[8]; }
    TLineSumma* tzGR17b_B() const { return Lines[9]; }
    TLineSumma* tzGR17v_B() const { return Lines[10]; }
};

// Section V of form 1, deductions (boxes 19 to 22), from 17 field names.
class TDtsGraphV : public TGraphParent {
  public:
    TDtsGraphV(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    void Assign(TGraphParent* source) override;
    void RecalcTotal();

    TLineSumma* tzGR19;
    TLineSumma* tzGR20;
    TLineSumma* tzGR21;
    TLineSumma* TotalRub;
    TValue* tzGR20Place;
    TDtsGraphA* SectionA = nullptr;
};

// The form 2 sections: one national amount line per field name, "tzGR" + the box number from first on.
class TDts2Lines : public TGraphParent {
  public:
    TDts2Lines(const QString& name, TGraphParent* parent, const QStringList& fieldNames, int first);

    void Assign(TGraphParent* source) override;
    // The line of a box number; nullptr outside the section.
    TLineSumma* Box(int number) const;
    int First() const { return first_; }
    int Count() const { return int(lines_.size()); }

  private:
    int first_;
    std::vector<TLineSumma*> lines_;
};

// Section B of form 2, corrections (boxes 12 to 15), and section V, additions and deductions (16 to 24).
class TDts2GraphB : public TDts2Lines {
  public:
    TDts2GraphB(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
        : TDts2Lines(name, parent, fieldNames, 12) {}
};
class TDts2GraphV : public TDts2Lines {
  public:
    TDts2GraphV(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
        : TDts2Lines(name, parent, fieldNames, 16) {}
};
