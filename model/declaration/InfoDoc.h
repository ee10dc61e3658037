// The box-44 block of a goods item: the lines of the documents presented with it and the free memo
// that lists them all, each line bound to fields the owning document names. A memo line is found by
// the number it starts with, as box 44 numbers its entries.
#pragma once

#include "model/declaration/InfoLine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TGraphMain;
class TMemValue;

class TInfoDoc : public TGraphParent {
  public:
    static constexpr int FieldNameCount = 46;

    // Field names D0 .. D45 (a dash or a name not given is none) and the document kind code of the
    // owning document: only kinds other than 0 and 105 keep full-text fields on their lines.
    TInfoDoc(const QString& name, TGraphParent* parent, const QStringList& fieldNames, int documentType);

    // Nothing without a source block; a line only when the source line's number is filled (the others
    // keep what they hold); the memo always.
    void Assign(TGraphParent* source) override;

    // The lines Line1 .. Line10, then the memo; Line11 takes no part.
    void ReadFields(int16_t workArea, int16_t descWorkArea, int mode);
    void WriteFields(int16_t workArea);
    void ClearFields();
    // The first match in the same order, the memo last; nullptr when none.
    TGraphMain* FindItem(const QString& key, int kind);

    // The memo line of the block whose leading number equals number, trimmed; with strip, also without
    // its number and the box-44 print delimiter after it. Empty when doc is null or no line has it.
    static void LineByNumber(const TInfoDoc* doc, bool strip, QString& result, double number);

    // The fourteen lines of the block's own operations, in order.
    std::array<TInfoLine*, 14> Lines() const;

    int DocumentType() const { return documentType_; }

    TInfoLine* Line1 = nullptr;
    TInfoLine* Line2 = nullptr;
    TInfoLine* Line3 = nullptr;
    TInfoLine* Line3Wide = nullptr;
    TInfoLine* Line4 = nullptr;
    TInfoLine* Line5 = nullptr;
    TInfoLine* Line6 = nullptr;
    TInfoLine* Line7 = nullptr;
    TInfoLine* Line7a = nullptr;
    TInfoLine* Line7b = nullptr;
    TInfoLine* Line7c = nullptr;
    TMarkedLine* Line8 = nullptr;
    TInfoLine* Line9 = nullptr;
    TInfoLine* Line10 = nullptr;
    // The same field as Line10; reached only by the walks of the value tree.
    TInfoLine* Line11 = nullptr;
    TMemValue* FullMemo = nullptr;

  private:
    int documentType_;
};
