// Picture fields: a picture mask with one character per position, and a data type that says how the
// text is read as a value. Picture characters (open positions):
//   X any character        ! any, upper case        L any, lower case      x any, a word's first upper
//   a letter               A letter, upper case     l letter, lower case
//   N letter or digit, upper case                   n letter or digit, lower case
//   9 digit                # digit, minus or blank  E digit, sign, decimal point or exponent
//   H, K hexadecimal digit, upper case              h hexadecimal digit, lower case
//   O octal digit          b binary digit           S sign: plus, minus or blank
//   B logical: T or F      Y yes or no: Y or N
//   1 to 8 characters defined by the program (any character until setUserChars says otherwise)
//   in dates: d, D day; m, M month; y year        in times: h hour; m, i minute; s second; t a or p
// A "." is the decimal point and shows the locale's decimal separator; in numbers a "," shows the
// thousands separator once a digit stands before it; in dates and times "/" and ":" show the date and
// time separators. Every other character is a literal.
// Two-digit years are placed by the date epoch: the hundred years starting with it.
#pragma once

#include "platform/vcl/MaskEngine.h"

#include <QHash>

#include <cstdint>
#include <optional>

namespace vcl {

// Data types of a picture field, numbered as the forms store them.
enum class PictureType : int {
    String = 0,
    Char = 1,
    Boolean = 2,
    YesNo = 3,
    LongInt = 4,
    Word = 5,
    Integer = 6,
    Byte = 7,
    ShortInt = 8,
    Real = 9,
    Extended = 10,
    Double = 11,
    Single = 12,
    Comp = 13,
    Date = 14,
    Time = 15,
};

// The engine environment's date epoch (1960 unless the program sets another).
int dateEpoch();

bool isIntegerType(PictureType t);
bool isFloatType(PictureType t);

class PictureMask : public MaskEngine {
  public:
    PictureMask(const QString& mask, PictureType type, int epoch = dateEpoch(),
                const Separators& seps = Separators::program());

    const QString& mask() const { return mask_; }
    PictureType dataType() const { return type_; }
    int epoch() const { return epoch_; }
    int maxLength() const { return length(); }

    // Makes chars the only characters accepted where the user picture character code (1 to 8) stands;
    // an empty chars accepts any character again. Filled positions keep what they hold.
    void setUserChars(QChar code, const QString& chars);

    // The whole text, literals in their places, positions not filled as blanks.
    QString text() const;
    // Only the characters of the open positions and the decimal point.
    QString textWithoutLiterals() const;
    // Position by position, as text() gives it; the mask's literals win over the text's characters, and a
    // character an open position refuses leaves it blank.
    void setText(const QString& value);
    // The characters fill the open positions in order.
    void setTextWithoutLiterals(const QString& value);
    bool isEmpty() const;

    // Numbers (integer and floating types; a string field reads its digits too). Empty reads as 0;
    // nullopt when the text is no number or lies outside the type's range.
    std::optional<double> number() const;
    // Writes the number right-aligned before the decimal point (or, for an editor that types into it,
    // from the first place on, so that a digit typed at the caret has room), rounded to the places after
    // it. False when it does not fit (the field is then left empty).
    enum class Align { Right, Left };
    bool setNumber(double value, Align align = Align::Right);

    // Dates as the program counts days (1 January of year 1 is day 1); 0 is no date. Empty reads as 0;
    // nullopt when the text is no date.
    std::optional<int64_t> date() const;
    void setDate(int64_t day);
    // Times in seconds since midnight; empty reads as 0; nullopt when the text is no time.
    std::optional<int> time() const;
    void setTime(int seconds);

    // Logical and yes/no fields: the first B or Y position. Empty reads as false.
    bool boolean() const;
    void setBoolean(bool value);

    // A two-digit year placed by the epoch.
    static int yearFromTwoDigits(int yy, int epoch);

    // Where a click at pos puts the caret: in a number, a click past its whole digits (on the blank places
    // after them or past the row's end) stands right after them, where a typed digit goes on.
    int clickedCaret(int pos) const;

  protected:
    bool accept(int pos, QChar& c) const override;
    bool matchesLiteral(int pos, QChar c) const override;
    void afterChange() override;
    // A number's decimals are a fixed row of digits: a digit typed there takes the place of the one under
    // the caret.
    bool replacesInFullGroup(int pos) const override;

  private:
    bool isDateOrTime() const { return type_ == PictureType::Date || type_ == PictureType::Time; }
    int decimalPos() const;  // position of the decimal point, -1 when none
    QString digitsOf(const QString& codes) const;
    void writeDigits(const QString& codes, int64_t value);
    bool hasSlot(QChar code) const;

    QString mask_;
    PictureType type_;
    int epoch_;
    Separators seps_;
    QHash<QChar, QString> userChars_;
};

}  // namespace vcl
