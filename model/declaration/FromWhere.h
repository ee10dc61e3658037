// The source from which an exported goods item was obtained: one of eight kinds (own production, an
// earlier import, bought from a legal or a natural person, ...) with the supplier's data the kind calls
// for. The kind decides which groups of values the user fills in an export document; elsewhere they are
// hidden. The kind's text is never stored with it: it comes from the fixed list below.
#pragma once

#include "model/tree/SpravValue.h"

#include <QString>

#include <cstdint>

class TFirmLabel;
class TGtdNum;

// The text of kind 1 to 8; empty for any other number.
QString FromWhereKindText(int kind);

// Sets a value's text without telling anybody, leaving its modified flag as it was.
void SetValueTextSilently(TValue* value, const QString& text);

class TFromWhere : public TSpravValue {
  public:
    // The fields are built from base: the kind's code base + "C1" (its text in "_" + that), the legal
    // person's name base + "A2" and taxpayer number base + "A1", the declaration of the earlier import on
    // base + "A3", the natural person's passport base + "B1" and name base + "B2", and the number of the
    // declaration by which that person imported the goods, base + "B3".
    TFromWhere(const QString& name, TGraphParent* parent, const QString& base);

    // Every child takes the same child of another source, in child order.
    void Assign(TGraphParent* source) override;
    // After the pair's own reaction, a new kind sets the states of the groups and binds the source again.
    void ChildChanged(TGraphParent* changed) override;
    // Kind 0 (by code) only: a code that reads as a positive number is rewritten with two digits and, for
    // a known kind, the name takes the kind's text.
    bool Lookup(int kind) override;
    // The user picks one of the eight kinds; false when the dialog is closed without a choice.
    bool Choose() override;
    // Code and name, the legal person, the earlier declaration, the natural person and its declaration
    // number; then the kind's text by the code.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void Clear() override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    // In an export document the groups follow the kind; elsewhere they are hidden. The name is always
    // shown read-only.
    void UpdateStates();
    // The code as a number; 0 when it reads as none.
    int KindNumber() const;

    TFirmLabel* UrLic;
    TGtdNum* ImpGtd;
    TSpravValue* FizLic;
    TValue* ETD;
};
