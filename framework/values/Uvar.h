// The framework's one typed value. Script variables, stack entries, call results and every property of a
// printed document's fields are TVarValue: a type code and the data of that type, owned by the value and
// copied on assignment. A value keeps its own type; readers give it in another type and writers convert
// what they are given to it, by the conversion tables of the script language. The stream form (type byte,
// then data) is part of the printed-document file format.
#pragma once

#include "platform/rtl/StringList.h"

#include <QBuffer>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;
class QObject;

// The codes are stored in files. A code above 6 read from a stream is kept as it is: such a value carries
// no data and answers as typAnyType.
enum TVarType : uint8_t {
    typString = 0,
    typInteger = 1,
    typFloat = 2,
    typDateTime = 3,  // days since 30 December 1899, the fraction the time of day
    typMemo = 4,
    typAnyType = 5,
    typBinary = 6,
};

enum TCompareCondition { ccEqual, ccNotEqual, ccLess, ccGreat, ccLessEqual, ccGreatEqual };

// Lines of text. Text is every line followed by CR LF; setting it splits at CR LF, CR or LF.
class TVMemo : public rtl::StringList {
  public:
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
};

class TVarValue {
  public:
    // The type's empty value: "", 0, 0.0, the date-time 0.0, no lines, no bytes.
    explicit TVarValue(TVarType type = typAnyType);
    // A value in stream form at the stream's position.
    explicit TVarValue(QIODevice& stream);
    // A value of the property's type holding its contents (see SetProperty for paths).
    TVarValue(QObject* instance, const QString& path);
    TVarValue(const TVarValue& other);
    TVarValue& operator=(const TVarValue& other);
    TVarValue(TVarValue&& other) noexcept;
    TVarValue& operator=(TVarValue&& other) noexcept;
    virtual ~TVarValue();

    TVarType VarType() const { return type_; }

    // Type byte and data, written in one piece once the data is known to be writable (a text the code
    // page cannot hold leaves the stream untouched).
    void SaveToStream(QIODevice& stream) const;
    // Type byte and data; a value that fails to read leaves this one as it was.
    void LoadFromStream(QIODevice& stream);
    void WriteData(QIODevice& stream) const;
    void ReadData(QIODevice& stream);
    // The empty value of the present type.
    void Zero();

    // Readers give this value in the asked type; text that does not parse is rtl::ConvertError, and so is
    // a number outside the 32-bit range (or NaN) asked for as an integer.
    QString RAsString() const;
    int32_t RAsInteger() const;
    double RAsFloat() const;
    double RASDateTime() const;
    // The value's own memo or byte stream, nullptr for every other type.
    TVMemo* RASMemo() { return memo_.get(); }
    const TVMemo* RASMemo() const { return memo_.get(); }
    QBuffer* RAsBinary() { return binary_.get(); }
    const QBuffer* RAsBinary() const { return binary_.get(); }

    // Writers convert to this value's type; a failing conversion leaves the value as it was.
    void WAsString(const QString& s);
    void WAsInteger(int32_t i);
    void WAsFloat(double x);
    void WAsDateTime(double x);
    // Memo values only: the lines are copied.
    void WAsMemo(const TVMemo& memo);
    // Binary values only: the whole stream from its start, which is left at its end; this one is rewound.
    void WAsBinary(QIODevice& stream);
    // Zero-terminated Windows-1251 text, read as WAsString reads it.
    void LoadFromText(const char* text);

    // Changes the type, keeping what the conversion allows; text that does not parse gives the new type's
    // empty value without an error. Nothing happens for typAnyType and typBinary.
    void Convert(TVarType type);
    // Assignment: this value keeps its type and takes the other's contents converted to it.
    void vLet(const TVarValue& other);
    // The other value is read in this value's type; typAnyType and binary values are never anything.
    bool CompareCondition(TCompareCondition condition, const TVarValue& other) const;
    // "=", "<>", "<", ">", "<=", ">=": the result ("1"/"0", 1/0, 1.0/0.0, the line "1"/"0") replaces this
    // value's contents; another operator is an error and changes nothing.
    void vCompare(const QString& op, const TVarValue& other);
    // In place, this value being the left operand and keeping its type; a failing step changes nothing.
    void vAdd(const TVarValue& other);
    void vSub(const TVarValue& other);
    void vMul(const TVarValue& other);
    void vDiv(const TVarValue& other);

    // A path is a published property's name, or an object property's name, "." and a path into the object
    // it holds (Font.Size). 'Свойство "X" отсутствует' for a name the class does not publish.
    void SetProperty(QObject* instance, const QString& path) const;
    void GetProperty(QObject* instance, const QString& path);

  protected:
    // Where the newer generation of values (TqOrVarValue) reads otherwise. The memo's text as the readers
    // and the stream see it: every line followed by CR LF.
    virtual QString MemoText(const TVMemo& memo) const;
    // A date-time read as text: the short date and the long time.
    virtual QString DateTimeText(double serial) const;
    // Convert's memo of a value's text: one line, never split, whatever line breaks the text holds.
    virtual void TextToMemo(const QString& text, TVMemo& memo) const;

  private:
    void CreateInside();
    void DestroyInside();
    void copyDataFrom(const TVarValue& other);
    QByteArray dataBytes() const;
    void setBinary(const QByteArray& bytes);

    TVarType type_;
    QString string_;
    int32_t integer_ = 0;
    double float_ = 0;  // float and date-time
    std::unique_ptr<TVMemo> memo_;
    std::unique_ptr<QBuffer> binary_;
};

// A named value; the value is created with the type and freed with the variable.
class TVariable {
  public:
    explicit TVariable(TVarType type) : Value(type) {}
    QString Name;
    TVarValue Value;
};
