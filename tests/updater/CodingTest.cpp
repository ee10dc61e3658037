/*
 * Exercises TCoding from both ends: descriptions are enciphered to upper-case hexadecimal and read
 * back as lines, and digests are compared across differently split input. Encoding takes
 * Windows-1251 bytes while decoding returns Unicode lines, so the expected text is converted
 * before it is compared.
 */
#include "updater/Coding.h"

#include "platform/win/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using updater::TCoding;

const QByteArray kCodingKey = QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx").repeated(4);

// A description of exactly `size` bytes of Windows-1251 text, lines broken by CR LF.
QByteArray description(int size) {
    const QByteArray line = "[note]=\xD0\xE5\xEB\xE8\xE7 2.00.17.01<br>\r\n";
    // One line is 29 bytes, so 40 gives two repeats cut to 40 bytes: a whole line and 11 bytes of
    // the next. Size 0 still repeats once and is cut to nothing.
    return line.repeated(size / line.size() + 1).left(size);
}

TEST(TCoding, DescriptionsComeBackWhateverTheirLastBlock) {
    const TCoding coding(kCodingKey);
    for (const int size : {0, 1, 7, 8, 9, 2484}) {
        const QByteArray text = description(size);
        const QByteArray cipherText = coding.encode(text);
        EXPECT_EQ(cipherText.size(), 2 * size);
        EXPECT_EQ(cipherText, cipherText.toUpper());
        // Each byte is two digits, so at sizes 1, 7 and 9 the split falls inside a byte; decode
        // has to join the lines before it reads pairs.
        const std::optional<QStringList> lines = coding.decode({cipherText.left(size), cipherText.mid(size)});
        ASSERT_TRUE(lines.has_value()) << size;
        QString expected = win::toQString(std::string_view(text.constData(), text.size()), win::CodePage::Cp1251);
        while (expected.endsWith(u'\n') || expected.endsWith(u'\r'))
            expected.chop(1);
        EXPECT_EQ(lines->join(QStringLiteral("\r\n")), expected) << size;
        // An empty description decodes to an empty list, which is a success and differs from no
        // value.
        EXPECT_EQ(lines->isEmpty(), size == 0) << size;
    }
    EXPECT_EQ(coding.decode({coding.encode(description(40))})->first(), QStringLiteral("[note]=Релиз 2.00.17.01<br>"));
}

TEST(TCoding, TheDigestIsTheMd5OfTheLinesAndTheKeyInUpperCase) {
    const TCoding coding(kCodingKey);
    const QByteArray digest = coding.digest({"AB", "CD"});
    EXPECT_EQ(digest.size(), 32);
    EXPECT_EQ(digest, digest.toUpper());
    // Line boundaries do not enter the digest, so the same text split elsewhere gives the same
    // result.
    EXPECT_EQ(digest, coding.digest({"ABCD"}));
    EXPECT_NE(digest, coding.digest({"ABCE"}));
    EXPECT_NE(digest, TCoding(QByteArray(240, 'x')).digest({"ABCD"}));
    // MD5 of the key alone, as the reference tools compute it.
    EXPECT_EQ(TCoding(QByteArray("abc")).digest({}), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(TCoding, TextThatIsNoHexadecimalDoesNotDecode) {
    EXPECT_FALSE(TCoding(kCodingKey).decode({"12", "ZZ"}).has_value());
}

}  // namespace
