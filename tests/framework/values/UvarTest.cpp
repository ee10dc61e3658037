/*
 * Exercises TVarValue, a value with a type tag, through its readers, writers, conversions,
 * assignment and copies. The readers and writers convert between the value's own type and the one
 * asked for and raise ConvertError when they cannot, while Convert changes the type itself and
 * falls back to an empty value. vLet takes over another value's content but keeps the target's
 * type. Most tests run a table of cases and compare the resulting text, so the expected strings
 * also fix the number and date formats.
 */
#include "framework/ValueSupport.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using ScriptValues = ProgramSettings;

// What a step gave as text: a reader's result, or the value's own text after a writer; "ConvertError"
// when it raised that.
QString outcome(const std::function<QString()>& step) {
    // Turning the error into text lets failing cases stand in the same table as the others. Other
    // exceptions pass through and fail the test.
    try {
        return step();
    } catch (const rtl::ConvertError&) {
        return QStringLiteral("ConvertError");
    }
}

QString floatText(double x) {
    // 15 digits hide the binary rounding of a double, so that 0.1 gives "0.1".
    return QString::number(x, 'g', 15);
}

}  // namespace

TEST_F(ScriptValues, ReadersFollowTheConversionTable) {
    // Not a number has no integer value, so reading it as one must be an error, not some arbitrary
    // number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Dates are counted in days from 30.12.1899, with the time as the fraction: 37622 is
    // 01.01.2003 and 37622.5 is noon on that day. Integer bounds are tested after rounding, so
    // 2147483647.4 still fits, while 2147483647.5 does not.
    const struct {
        TVarValue value;
        char reader;  // S string, I integer, F float, D date-time
        const char* expected;
    } cases[] = {
        {str(" -5"), 'I', "-5"},  // leading blanks and a sign
        {str("+7"), 'I', "7"},
        {str("5 "), 'I', "ConvertError"},  // nothing after the digits
        {str("abc"), 'I', "ConvertError"},
        {str("2.5"), 'F', "2.5"},
        {str("2,5"), 'F', "ConvertError"},
        {str("01.01.2003 12:00:00"), 'D', "37622.5"},
        {str("01.01.2003"), 'D', "37622"},
        {integer(-12), 'S', "-12"},
        {integer(3), 'D', "3"},
        {flt(0.1), 'S', "0.1"},
        {flt(1.0 / 3), 'S', "0.333333333333333"},  // 15 significant digits
        {flt(2.5), 'I', "2"},                      // halves to even
        {flt(3.5), 'I', "4"},
        {flt(-2.5), 'I', "-2"},
        {flt(2147483647.4), 'I', "2147483647"},
        {flt(2147483647.5), 'I', "ConvertError"},  // rounds to 2^31
        {flt(-2147483648.5), 'I', "-2147483648"},
        {flt(1e20), 'I', "ConvertError"},
        {flt(nan), 'I', "ConvertError"},
        {dateTime(37622.5), 'S', "01.01.2003 12:00:00"},
        {dateTime(37622), 'S', "01.01.2003"},  // no time at midnight
        {dateTime(37622.5), 'I', "37622"},     // whole days, halves to even
        {dateTime(37623.5), 'I', "37624"},
        {dateTime(1e10), 'I', "ConvertError"},
        {memo({"a", "b"}), 'S', "a\r\nb\r\n"},
        {memo({"7"}), 'I', "ConvertError"},  // its text ends in CR LF
        {memo({}), 'S', ""},
        {TVarValue(typAnyType), 'S', ""},
        {TVarValue(typAnyType), 'I', "0"},
        {binary("xy"), 'S', ""},
        {binary("xy"), 'F', "0"},
    };
    for (const auto& c : cases) {
        const TVarValue& v = c.value;
        // The reader runs inside the step, so an error it raises becomes the text to compare.
        const QString got = outcome([&] {
            switch (c.reader) {
                case 'S':
                    return v.RAsString();
                case 'I':
                    return QString::number(v.RAsInteger());
                case 'F':
                    return floatText(v.RAsFloat());
                default:
                    return floatText(v.RASDateTime());
            }
        });
        EXPECT_EQ(got, QString::fromUtf8(c.expected))
            << int(v.VarType()) << " " << c.reader << " " << c.expected;
    }
}

TEST_F(ScriptValues, WritersConvertToTheValuesOwnType) {
    // Only one of the columns string and number counts in a row, depending on the writer; the
    // other is a filler. Any-type and binary values ignore these writers without an error.
    const struct {
        TVarType type;
        char writer;  // S string, I integer, F float, D date-time
        const char* string;
        double number;
        const char* expected;  // the value's text afterwards
    } cases[] = {
        {typString, 'D', "", 37622.5, "37622.5"},  // the serial number, not a formatted date
        {typString, 'I', "", 42, "42"},
        {typInteger, 'F', "", 2.5, "2"},
        {typInteger, 'F', "", 3.5, "4"},
        {typInteger, 'S', "12", 0, "12"},
        {typInteger, 'S', "abc", 0, "ConvertError"},
        {typFloat, 'S', "1.25", 0, "1.25"},
        {typDateTime, 'S', "01.01.2003 12:00:00", 0, "01.01.2003 12:00:00"},
        {typDateTime, 'S', "37622.5", 0, "ConvertError"},
        {typMemo, 'S', "a\r\nb", 0, "a\r\nb\r\n"},
        {typMemo, 'I', "", 7, "7\r\n"},
        {typMemo, 'F', "", 0.5, "0.5\r\n"},
        {typAnyType, 'S', "x", 0, ""},
        {typBinary, 'I', "", 1, ""},
    };
    for (const auto& c : cases) {
        // A fresh value for each row, so nothing is carried over from the row before.
        TVarValue v(c.type);
        const QString got = outcome([&] {
            switch (c.writer) {
                case 'S':
                    v.WAsString(QString::fromUtf8(c.string));
                    break;
                case 'I':
                    v.WAsInteger(int32_t(c.number));
                    break;
                case 'F':
                    v.WAsFloat(c.number);
                    break;
                default:
                    v.WAsDateTime(c.number);
                    break;
            }
            // Reached only if the writer succeeded; otherwise the outcome is the error.
            return v.RAsString();
        });
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << int(c.type) << " " << c.writer << " " << c.expected;
        // Holds for the failing rows too: a writer may change the content but not the type.
        EXPECT_EQ(v.VarType(), c.type);
    }
}

TEST_F(ScriptValues, AFailingWriterKeepsTheValue) {
    // Fails in two ways, by a text that is no number and by a float far beyond 32 bits. The 7 must
    // outlast both, so the conversion has to finish before the value is touched.
    TVarValue v = integer(7);
    EXPECT_THROW(v.WAsString("abc"), rtl::ConvertError);
    EXPECT_THROW(v.WAsFloat(1e300), rtl::ConvertError);
    EXPECT_EQ(v.RAsInteger(), 7);
}

TEST_F(ScriptValues, MemoAndBinaryObjectsOnlyForTheirOwnTypes) {
    // For these types the object readers give null, so a caller must test the pointer or know the
    // type first.
    for (const TVarType t : {typString, typInteger, typFloat, typDateTime, typAnyType}) {
        TVarValue v(t);
        EXPECT_EQ(v.RASMemo(), nullptr) << int(t);
        EXPECT_EQ(v.RAsBinary(), nullptr) << int(t);
    }
    EXPECT_NE(TVarValue(typMemo).RASMemo(), nullptr);
    EXPECT_EQ(TVarValue(typMemo).RAsBinary(), nullptr);
    EXPECT_NE(TVarValue(typBinary).RAsBinary(), nullptr);

    // WAsBinary takes the whole stream from its start and leaves it at its end.
    QByteArray bytes("abcdef");
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // Leaves the source in the middle; without a rewind the value would hold just "def".
    source.seek(3);
    TVarValue b(typBinary);
    b.WAsBinary(source);
    EXPECT_TRUE(source.atEnd());
    // The value's own stream stands at its start, ready to be read, although the source was left
    // at its end.
    EXPECT_EQ(b.RAsBinary()->pos(), 0);
    EXPECT_EQ(b.RAsBinary()->data(), bytes);
    // A string value ignores both object writers and raises no error.
    TVarValue s = str("x");
    s.WAsBinary(source);
    s.WAsMemo(*memo({"a"}).RASMemo());
    EXPECT_EQ(s.RAsString(), "x");
}

TEST_F(ScriptValues, ConvertKeepsWhatTheNewTypeCanHold) {
    // Unlike the writers, Convert does not raise an error for content that does not fit: "abc" as
    // an integer becomes 0, and as a date it becomes day 0, 30.12.1899. When binary or any-type is
    // the target, even the type stays as it was.
    const struct {
        TVarValue value;
        TVarType to;
        TVarType type;  // afterwards
        const char* text;
        int lines;  // for a memo
    } cases[] = {
        {str("12"), typInteger, typInteger, "12", 0},
        {str("abc"), typInteger, typInteger, "0", 0},  // silently the empty value
        {str("abc"), typDateTime, typDateTime, "30.12.1899", 0},
        {integer(5), typString, typString, "5", 0},
        {flt(2.5), typInteger, typInteger, "2", 0},
        {flt(1e20), typInteger, typInteger, "0", 0},
        {dateTime(37622.5), typFloat, typFloat, "37622.5", 0},
        {str("a\r\nb"), typMemo, typMemo, "a\r\nb\r\n", 1},  // one line, never split
        {integer(3), typMemo, typMemo, "3\r\n", 1},
        {memo({"a", "b"}), typString, typString, "a\r\nb\r\n", 0},
        {str("x"), typBinary, typString, "x", 0},  // binary and any change nothing
        {str("x"), typAnyType, typString, "x", 0},
        {binary("xy"), typString, typString, "", 0},
    };
    for (const auto& c : cases) {
        // Convert works in place, so it is given a copy of the row's value.
        TVarValue v = c.value;
        v.Convert(c.to);
        EXPECT_EQ(v.VarType(), c.type) << c.text;
        EXPECT_EQ(v.RAsString(), QString::fromUtf8(c.text));
        if (c.type == typMemo) {
            // The line count is needed because a memo holding "a\r\nb" as one line gives the same
            // text as a memo with two lines.
            EXPECT_EQ(v.RASMemo()->count(), c.lines) << c.text;
        }
    }
}

TEST_F(ScriptValues, LetConvertsToThisValuesType) {
    // The target's type decides the result: a date-time of 1.5 goes into a float as 1.5. A memo
    // keeps its old lines when the other value is binary or any-type, because those have no text
    // to give.
    const struct {
        TVarValue target;
        TVarValue other;
        const char* text;  // the target's text afterwards
    } cases[] = {
        {TVarValue(typString), integer(5), "5"},
        {TVarValue(typInteger), str(" 12"), "12"},
        {TVarValue(typDateTime), str("01.01.2003"), "01.01.2003"},
        {TVarValue(typFloat), dateTime(1.5), "1.5"},
        {memo({"old"}), str("a\r\nb"), "a\r\nb\r\n"},  // the text gives lines
        {memo({"old"}), memo({"x", "y"}), "x\r\ny\r\n"},
        {memo({"old"}), TVarValue(typAnyType), "old\r\n"},
        {memo({"old"}), binary("z"), "old\r\n"},
        {TVarValue(typAnyType), str("x"), ""},
    };
    for (const auto& c : cases) {
        TVarValue v = c.target;
        v.vLet(c.other);
        // The type must stay the target's own, whatever the other value was.
        EXPECT_EQ(v.VarType(), c.target.VarType());
        EXPECT_EQ(v.RAsString(), QString::fromUtf8(c.text));
    }

    TVarValue b = binary("old");
    // A text does not replace binary content, and no error tells the caller so.
    b.vLet(str("new"));
    EXPECT_EQ(b.RAsBinary()->data(), "old");  // binary only from binary
    b.vLet(binary("new"));
    EXPECT_EQ(b.RAsBinary()->data(), "new");

    TVarValue i = integer(7);
    // A failed vLet must leave the old number in place, as a failed writer does.
    EXPECT_THROW(i.vLet(str("abc")), rtl::ConvertError);
    EXPECT_EQ(i.RAsInteger(), 7);
}

TEST_F(ScriptValues, CopiesOwnTheirData) {
    TVarValue a = memo({"1"});
    // The copy gets a memo object of its own; if both shared one, the added line would appear in a
    // as well.
    TVarValue b = a;
    b.RASMemo()->add("2");
    EXPECT_EQ(linesOf(a), QStringList{"1"});
    TVarValue c = binary("ab");
    TVarValue d(typString);
    // Assignment replaces the type too, so the string value becomes binary. This is the difference
    // from vLet, which keeps the type.
    d = c;
    d.RAsBinary()->write("zz");
    EXPECT_EQ(c.RAsBinary()->data(), "ab");
    EXPECT_EQ(d.VarType(), typBinary);

    TVarValue z = memo({"x"});
    // Zero empties the memo but keeps its object, so RASMemo can still be used afterwards.
    z.Zero();
    EXPECT_EQ(z.RASMemo()->count(), 0);
    TVarValue moved = std::move(z);
    EXPECT_EQ(z.VarType(), typAnyType);  // what is left holds nothing and is safe to read
    EXPECT_EQ(z.RAsString(), "");
}

TEST_F(ScriptValues, LoadFromTextReadsWindows1251) {
    TVarValue v(typString);
    // Three single bytes, one for each Cyrillic letter.
    v.LoadFromText("\xC0\xE1\xE2");
    EXPECT_EQ(v.RAsString(), "Абв");
    TVarValue i(typInteger);
    // The text is converted to the value's type, so the same call can fail for an integer.
    i.LoadFromText("42");
    EXPECT_EQ(i.RAsInteger(), 42);
    EXPECT_THROW(i.LoadFromText("x"), rtl::ConvertError);
}

// A new variable has no name yet, and its value already has the requested type.
TEST(ScriptVariable, HoldsANamedValueOfItsType) {
    TVariable v(typMemo);
    EXPECT_TRUE(v.Name.isEmpty());
    EXPECT_EQ(v.Value.VarType(), typMemo);
}
