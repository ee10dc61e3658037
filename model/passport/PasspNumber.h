// A deal passport number in both of its forms: the older one of three parts (bank code, then two numbers)
// and the five-part number of instruction 117-I (8, 4 and 4 characters, the contract type, one character),
// with the passport's date, its completion date, its re-registration and its closing. Which form the
// number text takes follows the sheet code of the passport that holds it. The field names come from a
// prefix ("P0", "PB_P0", "PO_P0"); the whole number text is stored in the prefix's own field.
#pragma once

#include "model/passport/PassportParts.h"

#include <QString>

class TSpravValue;
class TValue;

// Whether a number line has the layout of a 117-I number: slashes at 9, 14, 19 and 21.
bool IsPassport117Text(const QString& text);

class TPasspNumber : public TPassportBlock {
  public:
    // An empty end field or closing prefix leaves those values unbound.
    TPasspNumber(const QString& name, TGraphParent* parent, const QString& prefix, const QString& dateField,
                 const QString& endField, const QString& closePrefix);

    // Every value in member order, a blank part 5 as "0" where the 117-I number needs it, then the text.
    void SaveValues(int16_t workArea) override;

    // The number as a line: the older form unless the passport's sheet code is 9 (or there is none).
    QString GetNumberText() const;
    // Takes the parts from a number line (a 117-I line also makes the passport's sheet code 9) and the
    // passport date from the date value; the parts of the other form are cleared.
    void SetFromText(const QString& text, const TValue* date);
    // The choice handler of the contract type (Nam117_4): with checkOnly the code is only looked up (an
    // unknown code is cleared, a known one gets its name); otherwise the user picks a type. False when the
    // types cannot be read, or the user gave up.
    bool ChooseContractType(TSpravValue* value, bool checkOnly);
    // The value of the prefix's field, its text made the current number text.
    TValue* NumberValue();
    // The sheet code of the passport holding the number; 0 outside a document.
    int SheetCode() const;

    TValue* Name_1;
    TValue* Name_2;
    TValue* Name_3;
    TValue* DateFrom;
    TValue* DateTo;
    TValue* Nam117_1;
    TValue* Nam117_2;
    TValue* Nam117_3;
    TSpravValue* Nam117_4;
    TValue* Nam117_5;
    TValue* PereNo;
    TValue* PereDate;
    TValue* CloseDate;
    TValue* CloseOsn;

  protected:
    std::vector<TGraphParent*> Members() const override;

  private:
    // Whether parts 1 to 4 of the 117-I number hold anything.
    bool has117Parts() const;

    TValue* numberText_;
};
