// The values of the newer generation of components: TVarValue under the names these components use, with
// the differences of their package. A memo's text has no line break after its last line (in the stream
// too: "a", "b" is the 4 bytes 61 0D 0A 62, and either form reads back), so a one-line memo "7" reads as
// 7; a date-time reads as its date alone ("dd/mm/yyyy", the system's date separator for "/"); Convert to a
// memo splits the text at its line breaks. Logical operators and the unary minus are added, and published
// properties are reached with collection items, sets as text and enumerations by name.
#pragma once

#include "framework/values/Uvar.h"

#include <QString>

class QObject;

// Lines whose text joins them with CR LF between them and nothing after the last.
class TqOrVMemo : public TVMemo {
  public:
    QString Text() const;
};

class TqOrVarValue : public TVarValue {
  public:
    using TVarValue::TVarValue;
    TqOrVarValue(const TVarValue& other) : TVarValue(other) {}
    // A value of the property's kind: a string holding the name of an enumeration's value or a set's text,
    // an integer for integer and character properties, a float or a string as before.
    TqOrVarValue(QObject* instance, const QString& path);

    // This value becomes an integer (as Convert does) holding 1 when both it and the other value read as
    // an integer are non-zero (vAnd), or either is (vOr), else 0.
    void vAnd(const TVarValue& other);
    void vOr(const TVarValue& other);
    // An integer holding 1 when this value was 0, else 0.
    void vNot();
    // Integers, floats and date-times negated in place; any other type is
    // "унарный минус не применим к операнду типа #" and the type code.
    void vNeg();

    // As TVarValue's; a string value also writes a set from its text ("a,b"; brackets accepted) and reads
    // it as that text, as it does an enumeration by name.
    void SetProperty(QObject* instance, const QString& path) const;
    void GetProperty(QObject* instance, const QString& path);

  protected:
    QString MemoText(const TVMemo& memo) const override;
    QString DateTimeText(double serial) const override;
    void TextToMemo(const QString& text, TVMemo& memo) const override;
};

// A named value; the value is created with the type and freed with the variable.
class TqOrVariable {
  public:
    explicit TqOrVariable(TVarType type) : Value(type) {}
    QString Name;
    TqOrVarValue Value;
};
