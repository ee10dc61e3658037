/*
 * Pins down the stream form of a document and how loading and saving behave when something goes
 * wrong. Streams are put together by hand from the docsupport pieces, loaded into a TDoc and
 * written out again, so reader and writer are checked against the same bytes. The stream tests
 * work in memory; the DocFile tests repeat the main rules through cmdSave and cmdLoad, where
 * replacing files and naming them in messages come in. A failed load must leave the document as it
 * was, and a failed save must leave the target as it was.
 */
#include "framework/document/Udoc.h"

#include "framework/document/DocSupport.h"
#include "support/TempDir.h"

#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docsupport;
using qor::TDoc;

namespace {

QString pathOf(const testsupport::TempDir& dir, const char* name) {
    return QString::fromStdString(dir.file(name));
}

}  // namespace

// The layout is a field count, then for a field its name, its property count and the properties,
// each a name, a type byte and the value. Numbers are 32-bit little-endian. In the first case FF
// 01000000 54 is the name T, FF 04000000 4C656674 is Left, and 01 0A000000 is the integer 10.
TEST(DocStream, WritesTheFormByteForByte) {
    struct Case {
        const char* what;
        std::unique_ptr<TDoc> doc;
        QByteArray bytes;
    };
    // A plain array, because Case holds a unique_ptr and so cannot be copied into a vector from a
    // braced list.
    Case cases[] = {
        {"one field T, integer Left 10", makeDoc({{u"T"_s, {{u"Left"_s, integer(10)}}}}),
         QByteArray::fromHex("01000000"
                             "FF0100000054"
                             "01000000"
                             "FF040000004C656674"
                             "010A000000")},
        {"empty document", makeDoc({}), QByteArray::fromHex("00000000")},
        {"field without properties", makeDoc({{u"Поле"_s, {}}}),
         le32(1) + nameBytes(u"Поле"_s) + QByteArray::fromHex("00000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hex text makes a mismatch readable in the failure output.
        EXPECT_EQ(bytesOf(*c.doc).toHex(), c.bytes.toHex());
        TDoc back;
        loadBytes(back, c.bytes);
        EXPECT_EQ(bytesOf(back).toHex(), c.bytes.toHex());
    }
}

TEST(DocStream, ShortNameFormReadsAsTheLongOne) {
    TDoc doc;
    // In the short form one length byte stands before the characters: 03 and "abc". The length
    // byte is not kept on saving; the name goes out in the long form, with FF and a 32-bit length.
    loadBytes(doc, le32(1) + QByteArray::fromHex("03") + "abc" + le32(1) + QByteArray::fromHex("02") + "Up" +
                       valueBytes(str(u"x"_s)));
    EXPECT_EQ(bytesOf(doc), bytesOf(*makeDoc({{u"abc"_s, {{u"Up"_s, str(u"x"_s)}}}})));
}

// Empty and repeated names, every type and a type code the program does not know come back as written,
// in order.
TEST(DocStream, RoundTripKeepsOrderNamesTypesAndValues) {
    // The leading 9 must equal the number of properties that follow. Odd has the type byte 09 and
    // nothing after it, so the reader has to go straight on to the name Last.
    const QByteArray field1 = le32(9) + nameBytes(u""_s) + valueBytes(str(u"Ёлка"_s)) + nameBytes(u"N"_s) +
                              valueBytes(integer(-7)) + nameBytes(u"n"_s) + valueBytes(flt(2.5)) +
                              nameBytes(u"Дата"_s) + valueBytes(dateTime(37622.5)) + nameBytes(u"M"_s) +
                              valueBytes(memo({u"a"_s, u""_s, u"б"_s})) + nameBytes(u"Any"_s) +
                              valueBytes(TVarValue(typAnyType)) + nameBytes(u"Bin"_s) +
                              valueBytes(binary(QByteArray("\0\1\2", 3))) + nameBytes(u"Odd"_s) +
                              QByteArray::fromHex("09") + nameBytes(u"Last"_s) + valueBytes(integer(1));
    // Three fields: F with the properties above, one with an empty name and no properties, and f,
    // which differs from F by case alone.
    const QByteArray bytes = le32(3) + nameBytes(u"F"_s) + field1 + nameBytes(u""_s) + le32(0) +
                             nameBytes(u"f"_s) + le32(1) + nameBytes(u"Z"_s) + valueBytes(str(u""_s));
    TDoc doc;
    loadBytes(doc, bytes);
    EXPECT_EQ(bytesOf(doc).toHex(), bytes.toHex());

    ASSERT_EQ(doc.cmdDFC(), 3);
    EXPECT_EQ(doc.cmdDFN(1), u""_s);
    EXPECT_EQ(doc.cmdDFN(2), u"f"_s);
    EXPECT_EQ(doc.cmdDFH(u"f"_s), 0) << "a look-up takes the first of a repeated name";
    const qor::TDocFld& f = *doc.GetDocFlds(0);
    EXPECT_EQ(f.GetString(u""_s, u"?"_s), u"Ёлка"_s);
    // By name, N finds the integer at index 1; the float n at index 2 is hidden behind it and is
    // reached by index.
    EXPECT_EQ(f.GetInteger(u"N"_s, 0), -7);
    EXPECT_EQ(f.cmdHFPT(2), typFloat);
    EXPECT_EQ(f.cmdFPT(u"ДАТА"_s), typDateTime);
    EXPECT_EQ(linesOf(*f.GetFldPrp(u"M"_s)), QStringList({u"a"_s, u""_s, u"б"_s}));
    // The length 3 is given because the data begins with a zero byte, which would end an ordinary
    // C string at once.
    EXPECT_EQ(f.GetFldPrp(u"Bin"_s)->RAsBinary()->data(), QByteArray("\0\1\2", 3));
    EXPECT_EQ(int(f.cmdFPT(u"Odd"_s)), 9);
    EXPECT_EQ(f.GetInteger(u"Last"_s, 0), 1) << "the unknown type carries no data";
}

// Counts and lengths that ask for more than the stream holds are a read error, and the document keeps
// what it held.
TEST(DocStream, DamagedStreamIsAReadErrorAndChangesNothing) {
    // Stops just where the type byte of property P is due, so a case can append a broken value to
    // it.
    const QByteArray field = nameBytes(u"F"_s) + le32(1) + nameBytes(u"P"_s);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Examples of the broken parts: FFFFFFFF7F is a long name of 0x7FFFFFFF bytes with one
    // present; 010A00 is an integer with two of its four bytes; 0610000000 is a binary value of 16
    // bytes with two present. The sizes must be checked against what the stream still holds, not
    // simply allocated.
    const Case cases[] = {
        {"nothing", QByteArray()},
        {"field count beyond the data", le32(0x7FFFFFFF)},
        {"negative field count", le32(-1)},
        {"name length beyond the data", le32(1) + QByteArray::fromHex("FFFFFFFF7F") + "F"},
        {"short name cut off", le32(1) + QByteArray::fromHex("05") + "F"},
        {"property count beyond the data", le32(1) + nameBytes(u"F"_s) + le32(1000)},
        {"value cut off", le32(1) + field + QByteArray::fromHex("010A00")},
        {"string length beyond the data", le32(1) + field + QByteArray::fromHex("00FF00000010") + "ab"},
        {"binary size beyond the data, last in the file",
         le32(1) + field + QByteArray::fromHex("0610000000") + "ab"},
        {"negative binary size", le32(1) + field + QByteArray::fromHex("06FFFFFFFF")},
        {"second field missing", le32(2) + field + valueBytes(integer(1)) + QByteArray(4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = makeDoc({{u"Old"_s, {{u"Left"_s, integer(1)}}}});
        int cleared = 0;
        // The count must stay 0: clearing may begin only once the whole stream has been read, or a
        // failure near its end would already have cost the old fields.
        doc->OnClear = [&](TDoc*) { ++cleared; };
        const QByteArray before = bytesOf(*doc);
        EXPECT_THROW(loadBytes(*doc, c.bytes), rtl::ReadError);
        EXPECT_EQ(bytesOf(*doc), before);
        EXPECT_EQ(cleared, 0);
    }
}

TEST(DocStream, LoadClearsOnceThroughOnClear) {
    auto doc = makeDoc({{u"Old"_s, {}}});
    std::vector<int> countsSeen;
    // Notes how many fields the document has at the moment of the call, so the 1 below shows that
    // Old was still there for the handler.
    doc->OnClear = [&](TDoc* sender) { countsSeen.push_back(sender->cmdDFC()); };
    loadBytes(*doc, bytesOf(*makeDoc({{u"New"_s, {}}})));
    EXPECT_EQ(countsSeen, std::vector<int>{1}) << "called once, before the old field is freed";
    EXPECT_EQ(doc->cmdDFN(0), u"New"_s);
}

TEST(DocStream, TextWithoutWindows1251FormLeavesTheStreamUntouched) {
    QByteArray b = "keep";
    QBuffer out(&b);
    // Append puts new bytes after "keep", so even a partly written document would show.
    out.open(QIODevice::Append);
    // Field A can be encoded and comes first. The buffer still has to stay as it was, so the text
    // is converted before anything is written.
    EXPECT_THROW(makeDoc({{u"A"_s, {}}, {u"☃"_s, {}}})->SaveToStream(out), win::CodePageError);
    EXPECT_THROW(makeDoc({{u"A"_s, {{u"P"_s, str(u"☃"_s)}}}})->SaveToStream(out), win::CodePageError);
    EXPECT_EQ(b, "keep");
}

TEST(DocFile, SaveAndLoadGoThroughTheWholeFile) {
    testsupport::TempDir dir;
    const QString path = pathOf(dir, "form.ppd");
    auto doc = makeDoc({{u"T"_s, {{u"Left"_s, integer(10)}, {u"Caption"_s, str(u"Итого"_s)}}}});
    doc->cmdSave(path);
    EXPECT_EQ(fileBytes(path), bytesOf(*doc));
    // The second document is shorter, so bytes left over from the first one would show at the end
    // of the file.
    makeDoc({{u"Short"_s, {}}})->cmdSave(path);
    EXPECT_EQ(fileBytes(path), bytesOf(*makeDoc({{u"Short"_s, {}}}))) << "an existing file is replaced";

    int cleared = 0;
    doc->OnClear = [&](TDoc*) { ++cleared; };
    doc->cmdLoad(path);
    // In memory the document still holds T, so this load has something to clear.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(doc->cmdDFN(0), u"Short"_s);
}

TEST(DocFile, FailedSaveKeepsTheOldFile) {
    testsupport::TempDir dir;
    const QString path = pathOf(dir, "form.ppd");
    auto doc = makeDoc({{u"T"_s, {}}});
    doc->cmdSave(path);
    const QByteArray saved = fileBytes(path);

    EXPECT_THROW(makeDoc({{u"☃"_s, {}}})->cmdSave(path), win::CodePageError);
    EXPECT_EQ(fileBytes(path), saved);
    // The folder listing would also reveal a temporary file left behind by the failed save.
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files), QStringList{u"form.ppd"_s})
        << "nothing written beside it";

    const QString noFolder = pathOf(dir, "missing/form.ppd");
    // Just the start of the message is compared; the text after it is left open.
    EXPECT_TRUE(messageOf([&] {
                    doc->cmdSave(noFolder);
                }).startsWith(u"Cannot create file \"%1\". "_s.arg(noFolder)));
}

TEST(DocFile, FailedLoadLeavesTheDocument) {
    testsupport::TempDir dir;
    const QString missing = pathOf(dir, "missing.ppd");
    const QString damaged = pathOf(dir, "damaged.ppd");
    // Two fields are promised and one is present, so the read fails after a complete field.
    writeFile(damaged, le32(2) + nameBytes(u"A"_s) + le32(0));

    auto doc = makeDoc({{u"Old"_s, {}}});
    int cleared = 0;
    doc->OnClear = [&](TDoc*) { ++cleared; };
    EXPECT_THROW(doc->cmdLoad(missing), rtl::FileOpenError);
    // A missing file and a damaged one fail differently: the first raises FileOpenError, the
    // second gives a message that names the file.
    EXPECT_EQ(messageOf([&] { doc->cmdLoad(damaged); }), u"Документ \"%1\" поврежден"_s.arg(damaged));
    EXPECT_EQ(doc->cmdDFC(), 1);
    EXPECT_EQ(doc->cmdDFN(0), u"Old"_s);
    EXPECT_EQ(cleared, 0);
}
