/*
 * Fixes the stream form of values byte for byte, in both directions, using in-memory buffers. A
 * value is one type byte followed by its data, with numbers stored lowest byte first. Beyond the
 * round trip, the tests cover shorter forms that are only read, type codes outside the known
 * range, damaged lengths and texts the code page cannot hold.
 */
#include "framework/ValueSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/CodePage.h"

namespace {

// The spaces in the tables only set the fields apart, as in type, marker, length and data; they
// are not part of the stream.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray saved(const TVarValue& v) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    v.SaveToStream(out);
    return bytes;
}

// The buffer is gone on return, so the value must have taken in all its data by then.
TVarValue loaded(const QByteArray& bytes) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return TVarValue(in);
}

}  // namespace

// Lengths count bytes, not characters: "Яё" is 2 because each letter takes one Windows-1251 byte.
// In a memo 00000100 is the number 0x10000, which announces one block of text, here 6 bytes for
// two lines with their breaks.
TEST(ValueStream, EveryTypeInItsStreamForm) {
    const struct {
        TVarValue value;
        const char* bytes;
    } cases[] = {
        {str("abc"), "00 FF 03000000 616263"},
        {str("Яё"), "00 FF 02000000 DFB8"},  // Windows-1251
        {integer(-2), "01 FEFFFFFF"},
        {flt(1.5), "02 000000000000F83F"},
        {dateTime(37622.5), "03 00000000D05EE240"},
        {memo({"a", "b"}), "04 00000100 06000000 610D0A620D0A"},
        {TVarValue(typAnyType), "05"},
        {binary(""), "06 00000000"},
        {binary("xyz"), "06 03000000 78797A"},
    };
    for (const auto& c : cases) {
        // Both sides go through toHex with the same spacing, so the grouping in the table does not
        // matter and a mismatch prints readable bytes.
        EXPECT_EQ(saved(c.value).toHex(' '), hex(c.bytes).toHex(' '));
        const TVarValue back = loaded(hex(c.bytes));
        EXPECT_EQ(back.VarType(), c.value.VarType());
        EXPECT_EQ(back.RAsString(), c.value.RAsString());
        // The text of binary data is empty and would match anything, so the bytes are compared.
        // Position 0 shows that loading leaves the data ready to be read from its start.
        if (c.value.VarType() == typBinary) {
            EXPECT_EQ(back.RAsBinary()->data(), c.value.RAsBinary()->data());
            EXPECT_EQ(back.RAsBinary()->pos(), 0);
        }
    }
}

// The first field decides the form. A string's FF announces a four-byte length, while a smaller
// byte is the length itself; a memo's first number is a line count unless it is 0x10000.
TEST(ValueStream, ReadersTakeTheShortAndOldForms) {
    EXPECT_EQ(loaded(hex("00 03 616263")).RAsString(), "abc");  // a length byte below 255
    EXPECT_EQ(linesOf(loaded(hex("04 02000000 01 61 02 6263"))), (QStringList{"a", "bc"}));  // N lines
    EXPECT_EQ(linesOf(loaded(hex("04 00000000"))), QStringList());
    // The five bytes are a, CR, b, LF, c, so a lone CR and a lone LF each end a line.
    EXPECT_EQ(linesOf(loaded(hex("04 00000100 05000000 610D620A63"))), (QStringList{"a", "b", "c"}));
}

TEST(ValueStream, ATypeCodeAboveSixIsKeptAndCarriesNoData) {
    QBuffer in;
    in.setData(hex("09 01 0A000000"));
    in.open(QIODevice::ReadOnly);
    const TVarValue odd(in);
    EXPECT_EQ(int(odd.VarType()), 9);
    EXPECT_EQ(in.pos(), 1);  // no data read
    // Reading goes on right after the unknown type byte, where 01 0A000000 is the integer 10.
    EXPECT_EQ(TVarValue(in).RAsInteger(), 10);
    // Otherwise it answers as a value of any type.
    EXPECT_EQ(odd.RAsString(), "");
    EXPECT_EQ(odd.RAsInteger(), 0);
    EXPECT_FALSE(odd.CompareCondition(ccEqual, odd));
    TVarValue copy = odd;
    copy.vLet(integer(3));
    copy.Zero();
    // Neither the assignment of 3 nor Zero has changed the value: it is still written as its lone
    // type byte.
    EXPECT_EQ(saved(copy), hex("09"));
    copy.Convert(typInteger);  // as a value of any type is converted
    EXPECT_EQ(copy.VarType(), typInteger);
}

TEST(ValueStream, LengthsBeyondTheDataAreADamagedStream) {
    for (const char* damaged : {
             "00 FF FFFFFF7F 6162",      // a string asking for 2 GB
             "00 FF FFFFFFFF",           // a negative length
             "00 05 6162",               // a short length beyond the data
             "04 00000100 FFFFFF7F 61",  // a memo asking for 2 GB
             "04 FFFFFFFF 01 61",        // four billion old-form lines
             "01 0102",                  // an integer cut short
             "02 00000000",              // a double cut short
             "",                         // no type byte
         }) {
        QBuffer in;
        in.setData(hex(damaged));
        in.open(QIODevice::ReadOnly);
        // Starts with a text of its own to show that loading replaces the old content only after
        // the new data has been read in full.
        TVarValue v = str("kept");
        EXPECT_THROW(v.LoadFromStream(in), rtl::ReadError) << damaged;
        EXPECT_EQ(v.RAsString(), "kept") << damaged;
    }
    // Binary data keeps what is there.
    const TVarValue b = loaded(hex("06 FFFFFF7F 616263"));
    // The declared size is far above the three bytes present, and those three are kept without an
    // error.
    EXPECT_EQ(b.RAsBinary()->data(), "abc");
    EXPECT_EQ(loaded(hex("06 0200")).RAsBinary()->data(), "");
    EXPECT_EQ(loaded(hex("06 F0FFFFFF 61")).RAsBinary()->data(), "");  // a negative size
}

// The text has to be encoded before the type byte goes out. The memo's first line would fit the
// page, yet it must not reach the stream either.
TEST(ValueStream, ATextThePageCannotHoldIsAnErrorAndWritesNothing) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(str("日本").SaveToStream(out), win::CodePageError);
    EXPECT_THROW(memo({"ok", "日"}).SaveToStream(out), win::CodePageError);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(saved(str("«a»")), hex("00 FF 03000000 AB61BB"));  // in the page
}

// WriteData leaves out the type byte, so the reader must already know each type and take the
// values in the order they were written.
TEST(ValueStream, DataAloneAtTheStreamsPosition) {
    QByteArray bytes;
    QBuffer io(&bytes);
    io.open(QIODevice::ReadWrite);
    integer(7).WriteData(io);
    str("x").WriteData(io);
    EXPECT_EQ(bytes, hex("07000000 FF 01000000 78"));
    io.seek(0);
    TVarValue i(typInteger), s(typString);
    i.ReadData(io);
    s.ReadData(io);
    EXPECT_EQ(i.RAsInteger(), 7);
    EXPECT_EQ(s.RAsString(), "x");
}
