// The bank requisites of a document box (box 28 of the cargo declaration, the bank of a deal passport):
// the bank's code line, name, address and account and four fixed fields. The code line is checked against
// the format of a kind of bank code, and the kind may be read off the code itself.
#pragma once

#include "model/tree/GraphParent.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TInfoLine;
class TValue;

class TBank : public TGraphParent {
  public:
    // Field names B0 .. B5: bank code, name, address, account, the code's date, KUB (a name not given is
    // none). The code and its date are the number and date of one document line.
    TBank(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // Each item from the same item of another bank block.
    void Assign(TGraphParent* source) override;
    // Condition sets 1 and 24 open name, address and (for an export or re-import) the code's date; in
    // every case the code is checked and stays editable.
    void AdjustToDocument(int conditionSet, const TDocConditions& conditions, int lastIndex) override;

    // The items in order: code line, KUB, name, address, account, G285 .. G285C.
    void ReadFields(int16_t workArea, int16_t descWorkArea, int mode);
    void WriteFields(int16_t workArea);
    // Everything but KUB, which belongs to the document rather than to the bank.
    void ClearFields();
    TGraphMain* FindItem(const QString& key, int kind);

    // -1 .. 3 and 9; any other kind changes nothing. The code is checked again.
    void SetKind(int kind);
    // Whether the code fits the kind; kind 0 takes the kind from a code that has one.
    bool CheckBankCode();
    // The picture mask of the code; none of the kinds has one.
    QString KindMask() const { return QString(); }
    // The change handler of the code: a code being edited is checked and stays editable.
    static void BankCodeChanged(TValue* value);

    // -1 no check, 0 taken from the code, 1 .. 3 and 9 the formats.
    int Kind = 0;

    TInfoLine* OkpoText = nullptr;
    TValue* KUB = nullptr;
    TValue* Name = nullptr;
    TValue* Adress = nullptr;
    TValue* Schet = nullptr;
    TValue* G285 = nullptr;
    TValue* G285A = nullptr;
    TValue* G285B = nullptr;
    TValue* G285C = nullptr;
};
