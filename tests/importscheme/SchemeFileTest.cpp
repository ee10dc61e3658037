/*
 * Checks that an import scheme survives the way to a file and back, in the text form and in the
 * binary form, and that bad input is refused. Saving turns the scheme into a binary stream and,
 * for the text form, that stream into object text; loading text goes the other way. Most tests
 * start from buildExample, whose result must equal kExample once fileBytes has turned that into
 * file bytes. Expected texts are written here in UTF-8 with LF, while files hold code page 1251
 * with CRLF, so a comparison has to convert one side first. A refused file leaves an empty scheme
 * with new holders for unassigned areas, whereas a readable one changes only what it mentions.
 */
#include "importscheme/ImportSchema.h"
#include "importscheme/ObjectText.h"
#include "importscheme/ResourceFile.h"
#include "importscheme/SchemeStream.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compared byte for byte, so the order of properties, the indents and the final line end all
// count. It has to be changed together with buildExample. The UnassignedAreas part has no
// counterpart there, since a scheme brings those two holders with it.
const char* const kExample = R"(object TImportSchema
  DataBounds = 'Лист1$=5:40'
  Areas = <
    item
      Caption = 'таблица 1'
      ExtendedProps = 'TableType=ttSXFOX;Translated=TRUE'
      DataSetName = 'C:\IMPORT\GOODS.DBF'
      Areas = <
        item
          Caption = 'поле 1'
          FieldName = 'FIELD_00'
          FieldSize = 50
          FieldType = ftString
          Areas = <
            item
              Caption = 'область 1'
              Kind = rkRange
              PreprocessRules.CutLeft = 2
              Top = 2
              Left = 1
              Bottom = 40
              Right = 1
              SourceDataSetName = 'Лист1$'
              Anchors = [akLeft, akTop, akBottom]
              Areas = <>
            end>
        end
        item
          Caption = 'поле 2'
          FieldName = 'FIELD_01'
          FieldSize = 50
          FieldType = ftString
          AutoFill = True
          Areas = <
            item
              Caption = 'переменная 1'
              Kind = rkVariable
              RepeatCount = 65535
              Step = 1
              StartValue = '1'
              Areas = <>
            end>
        end>
    end>
  UnassignedAreas = <
    item
      Caption = 'Неприсоединенные поля'
      Areas = <
        item
          Caption = 'Неприсоединенные области'
          Areas = <>
        end>
    end>
end
)";

// The file's bytes for a text written here in UTF-8 with LF line ends.
std::string fileBytes(const std::string& utf8) {
    // The text passed in must not contain CR, or the line ends would be doubled. The line ends are
    // done first and the code page last, where a Cyrillic letter shrinks from two bytes to one.
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return win::fromUtf8(crlf, win::CodePage::Cp1251);
}

// The reverse of fileBytes, for expectations that are easier to read as UTF-8 with LF. It drops
// each CR, not just those before an LF.
std::string utf8Of(const std::string& bytes) {
    std::string lf;
    for (char c : win::toUtf8(bytes, win::CodePage::Cp1251))
        if (c != '\r')
            lf += c;
    return lf;
}

// Builds through the setters the scheme that kExample spells out. Properties absent from that
// text, such as the kind's default companions, are left untouched here.
void buildExample(TImportSchema& s) {
    s.SetDataBounds("Лист1$=5:40");
    TDataSetArea* t = s.Areas().Add();
    t->SetCaption("таблица 1");
    t->SetExtendedProps("TableType=ttSXFOX;Translated=TRUE");
    t->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    TFieldArea* f1 = t->Areas().Add();
    f1->SetCaption("поле 1");
    f1->SetFieldName("FIELD_00");
    f1->SetFieldSize(50);
    f1->SetFieldType(vcl::ftString);
    TRange* column = f1->Areas().Add();
    column->SetCaption("область 1");
    column->PreprocessRules().CutLeft = 2;
    // The arguments run left, top, right, bottom, so this is column 1, rows 2 to 40, while the
    // text form lists Top before Left.
    column->SetBounds(1, 2, 1, 40);
    column->SetSourceDataSetName("Лист1$");
    column->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    TFieldArea* f2 = t->Areas().Add();
    f2->SetCaption("поле 2");
    f2->SetFieldName("FIELD_01");
    f2->SetFieldSize(50);
    f2->SetFieldType(vcl::ftString);
    f2->SetAutoFill(true);
    TRange* number = f2->Areas().Add();
    number->SetCaption("переменная 1");
    number->SetKind(rkVariable);
    number->SetRepeatCount(65535);
    number->SetStep(1);
    number->SetStartValue("1");
}

// Gives file bytes, not UTF-8: compare the result with fileBytes or pass it through utf8Of. Two
// schemes with equal text count as equal in these tests.
std::string textOf(const TImportSchema& s) {
    return SchemeToText(SchemeToBinary(s));
}

// Gives each test a temporary directory of its own, which is deleted together with the fixture, so
// file names can be reused between tests.
class SchemeFile : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // An ASSERT in a helper leaves only the helper; the calling test would go on after a failed
    // write, with the failure recorded.
    void write(const QString& name, const std::string& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // ASSERT needs a function returning void, hence EXPECT in this one.
    std::string read(const QString& name) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
};

TEST_F(SchemeFile, ExampleSavesByteForByteAndLoadsBackEqual) {
    // The separators are set to a comma and a space to show that the file does not depend on them:
    // 65535 must not be written as "65 535".
    rtl::FormatSettingsGuard keep;
    rtl::formatSettings().decimalSeparator = u',';
    rtl::formatSettings().thousandSeparator = u' ';
    TImportSchema s;
    buildExample(s);
    s.SaveToFile(path("x.ims"));
    EXPECT_EQ(read("x.ims"), fileBytes(kExample));

    TImportSchema back;
    back.LoadFromFile(path("x.ims"));
    EXPECT_EQ(textOf(back), fileBytes(kExample));
    // anchors were recorded against the file's bounds: a longer sheet stretches the column
    back.UpdateDataBounds({{"Лист1$", 5, 80}});
    // UpdateDataBounds comes first because it supplies the new size that AdjustRanges then
    // applies. The sheet's last row goes from 40 to 80, and the column, anchored at top and
    // bottom, follows it from 40 to 80.
    back.AdjustRanges();
    EXPECT_EQ(back.Areas().Items(0)->Areas().Items(0)->Areas().Items(0)->Bottom(), 80);
}

TEST_F(SchemeFile, StringsAsTheTextFormWritesThem) {
    // A null line marks the captions whose expected text is built in the loop from their length.
    struct Case {
        const char* what;
        QString caption;
        const char* line;  // the Caption line(s) in the text, without the first indent
    } cases[] = {
        {"apostrophe", "O'Neil", "Caption = 'O'#39'Neil'"},
        {"control characters", QString("a\tb") + QChar(1), "Caption = 'a'#9'b'#1"},
        {"64 characters stay on the line", QString(64, u'x'), nullptr},
        {"70 characters", QString(64, u'x') + "yyyyyy", nullptr},
    };
    for (const Case& c : cases) {
        TImportSchema s;
        s.Areas().Add()->SetCaption(c.caption);
        const std::string text = utf8Of(textOf(s));
        std::string expected;
        if (c.line) {
            // A character that cannot stand between quotes is written as # and its code outside
            // them, so the apostrophe splits O'Neil into 'O', #39 and 'Neil'.
            expected = std::string("      ") + c.line + "\n";
        } else if (c.caption.size() == 64) {
            expected = "      Caption = '" + std::string(64, 'x') + "'\n";
        } else {
            // Beyond 64 characters the value starts on a line of its own and is joined with plus
            // signs: 70 characters become pieces of 64 and 6. The space after the equals sign
            // stays, although nothing follows it on that line.
            expected = "      Caption = \n        '" + std::string(64, 'x') + "' +\n        'yyyyyy'\n";
        }
        // Searching from the item line on also proves that the caption is the first property
        // written for the table.
        EXPECT_NE(text.find("    item\n" + expected), std::string::npos) << c.what << "\n" << text;
        TImportSchema back;
        // The way back is checked too, so that a quoting mistake made alike in the expectation and
        // in the writer would still show.
        ReadSchemeBinary(ObjectTextToBinary(textOf(s)), back);
        EXPECT_EQ(back.Areas().Items(0)->Caption(), c.caption) << c.what;
    }
}

TEST_F(SchemeFile, DefaultsAndEmptyStringsAreLeftOutKindIsAlwaysWritten) {
    TImportSchema s;
    TDataSetArea* t = s.Areas().Add();
    TRange* r = t->Areas().Add()->Areas().Add();
    r->SetKind(rkGroup);
    TRange* child = r->Areas().Add();
    // These setters are called in another order than the properties appear in below: DateOrder is
    // set before ConvertToDate but written after it. The order in the text is fixed by the writer.
    child->SetHrzReadDirection(rdhRightToLeft);
    child->SetReadOrder(rdbRows);
    child->PreprocessRules().CutRightMethod = cmSubstr;
    child->PreprocessRules().DateOrder = doYMD;
    child->PreprocessRules().ConvertToDate = true;
    child->SetStep(-3);
    // An empty set differs from the default anchors, so it has to be written as [] to survive
    // loading.
    child->SetAnchors(0);
    const std::string text = utf8Of(textOf(s));
    // The child never had its kind set, yet Kind = rkRange appears, and Areas appears even when
    // empty. Captions, bounds and the other untouched properties are missing.
    EXPECT_EQ(text,
              "object TImportSchema\n"
              "  Areas = <\n"
              "    item\n"
              "      Areas = <\n"
              "        item\n"
              "          Areas = <\n"
              "            item\n"
              "              Kind = rkGroup\n"
              "              Areas = <\n"
              "                item\n"
              "                  Kind = rkRange\n"
              "                  PreprocessRules.CutRightMethod = cmSubstr\n"
              "                  PreprocessRules.ConvertToDate = True\n"
              "                  PreprocessRules.DateOrder = doYMD\n"
              "                  ReadOrder = rdbRows\n"
              "                  HrzReadDirection = rdhRightToLeft\n"
              "                  Anchors = []\n"
              "                  Step = -3\n"
              "                  Areas = <>\n"
              "                end>\n"
              "            end>\n"
              "        end>\n"
              "    end>\n"
              "  UnassignedAreas = <\n"
              "    item\n"
              "      Caption = 'Неприсоединенные поля'\n"
              "      Areas = <\n"
              "        item\n"
              "          Caption = 'Неприсоединенные области'\n"
              "          Areas = <>\n"
              "        end>\n"
              "    end>\n"
              "end\n");
    TImportSchema back;
    ReadSchemeBinary(ObjectTextToBinary(textOf(s)), back);
    EXPECT_EQ(textOf(back), textOf(s));
}

TEST_F(SchemeFile, LoadingKeepsWhatTheFileDoesNotSay) {
    // no DataBounds, Areas written empty, no UnassignedAreas
    write("partial.ims", fileBytes("object TImportSchema\n  Areas = <>\nend\n"));
    TImportSchema s;
    buildExample(s);
    // Something in the unassigned holder makes it visible if loading were to replace the holders
    // although the file does not mention them.
    s.UnassignedRanges()->Areas().Add()->SetCaption("лишняя");
    const std::string before = textOf(s);
    s.LoadFromFile(path("partial.ims"));
    // An empty Areas list in the file adds nothing and clears nothing, so the table of the example
    // is still there.
    EXPECT_EQ(textOf(s), before);

    // a named object and properties in any letter case read the same
    write("named.ims", fileBytes("object Schema1: TImportSchema\n  databounds = 'A=1:2'\nend\n"));
    s.LoadFromFile(path("named.ims"));
    EXPECT_EQ(s.DataBounds(), "A=1:2");
    EXPECT_EQ(s.Areas().Count(), 1);

    // With an empty name loading changes nothing and saving creates no file; neither one throws.
    s.LoadFromFile(QString());
    EXPECT_EQ(s.DataBounds(), "A=1:2");
    const QStringList left = files();
    s.SaveToFile(QString());
    EXPECT_EQ(files(), left);
}

TEST_F(SchemeFile, BadFilesEmptyTheSchemeWithFreshHolders) {
    const std::string good = fileBytes(kExample);
    // Replaces the first occurrence only. The text searched for must occur in the example,
    // otherwise std::string::replace throws out_of_range, and it has to be plain ASCII with CRLF
    // line ends, because good already holds file bytes.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    std::string deep =
        "object TImportSchema\r\n  Areas = <\r\n    item\r\n      Areas = <\r\n        item\r\n";
    // None of the 200 nested groups is closed, so the reader has to give up deep inside the
    // nesting, and it must do so with the ordinary exception.
    for (int i = 0; i < 200; ++i)
        deep += "Kind = rkGroup Areas = < item ";
    // Several entries sit just past a limit: 65536 is one more than 16 bits hold, and code 300
    // does not fit a byte. The three-byte entry gives its length because it starts with a zero
    // byte.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown property", replaced("FieldSize = 50", "FieldWidth = 50")},
        {"unknown enumeration value", replaced("Kind = rkRange", "Kind = rkFoo")},
        {"string for an integer", replaced("Top = 2", "Top = '2'")},
        {"integer for a string", replaced("FieldName = 'FIELD_00'", "FieldName = 5")},
        {"unknown set member", replaced("akBottom]", "akMiddle]")},
        {"repeat count beyond 16 bits", replaced("RepeatCount = 65535", "RepeatCount = 65536")},
        {"truncated", good.substr(0, good.size() / 2)},
        {"end missing", good.substr(0, good.rfind("end"))},
        {"end extra", good + "end\r\n"},
        {"string running past the end", "object TImportSchema\r\n  DataBounds = 'abc"},
        {"plus running past the end", "object TImportSchema\r\n  DataBounds = 'abc' +"},
        {"code too large", replaced("'1'", "#300")},
        {"integer too large", replaced("Top = 2", "Top = 99999999999")},
        {"groups nested without end", deep},
        {"no text at all", std::string("\x00\x01\x02", 3)},
        {"empty file", ""},
        {"child object", replaced("\r\nend\r\n", "\r\n  object X: TFoo\r\n  end\r\nend\r\n")},
    };
    for (const Case& c : cases) {
        write("bad.ims", c.bytes);
        TImportSchema s;
        // The scheme is filled before the load, so the empty state checked below must come from
        // the refusal itself.
        buildExample(s);
        s.UnassignedRanges()->Areas().Add();
        try {
            s.LoadFromFile(path("bad.ims"));
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Файл схемы имеет несовместимый формат.") << c.what;
        }
        EXPECT_EQ(s.Areas().Count(), 0) << c.what;
        // ASSERT, because the next two checks reach through the first unassigned table and need it
        // to exist.
        ASSERT_EQ(s.UnassignedAreas().Count(), 1) << c.what;
        EXPECT_EQ(s.UnassignedTable()->Areas().Count(), 1) << c.what;
        // The range added before loading is gone, which tells fresh holders from ones left over.
        EXPECT_EQ(s.UnassignedRanges()->Areas().Count(), 0) << c.what;
    }
    TImportSchema s;
    EXPECT_THROW(s.LoadFromFile(path("missing.ims")), rtl::Exception);
    // One file, overwritten for each case, is all there may be: trying to load a missing file must
    // not create it.
    EXPECT_EQ(files(), QStringList{"bad.ims"});
}

TEST_F(SchemeFile, BinaryFormLoadsSavesAsTextAndLoadsBackEqual) {
    TImportSchema s;
    buildExample(s);
    // The second argument selects the binary form; without it the text form is written.
    s.SaveToFile(path("old.ims"), false);
    const std::string binary = read("old.ims");
    // The file opens with two little-endian 32-bit numbers, 0 and 32. The length is passed to
    // std::string because the bytes contain zeros.
    EXPECT_EQ(binary.substr(0, 8), std::string("\0\0\0\0\x20\0\0\0", 8));
    EXPECT_NE(binary.find("TPF0"), std::string::npos);

    TImportSchema loaded;
    loaded.LoadFromFile(path("old.ims"));
    loaded.SaveToFile(path("new.ims"));
    // The binary form carries everything the text does: after a load from it, saving as text gives
    // the example exactly.
    EXPECT_EQ(read("new.ims"), fileBytes(kExample));
    TImportSchema again;
    again.LoadFromFile(path("new.ims"));
    EXPECT_EQ(textOf(again), textOf(s));

    // the header the class library's component resource routines write
    const std::string stream = SchemeToBinary(s);
    std::string res16 = "\xFF\x0A";
    // Zero bytes are appended as single characters, since a string literal would end at them.
    res16 += '\0';
    res16 += std::string("TIMPORTSCHEMA") + '\0' + "\x30\x10";
    const auto size = uint32_t(stream.size());
    // The stream's size goes in as four bytes, lowest first: 0x0123 becomes 23 01 00 00. It must
    // match the bytes that follow the header.
    for (int i = 0; i < 4; ++i)
        res16 += char((size >> (8 * i)) & 0xFF);
    write("old16.ims", res16 + stream);
    TImportSchema from16;
    from16.LoadFromFile(path("old16.ims"));
    EXPECT_EQ(textOf(from16), textOf(s));
}

TEST_F(SchemeFile, DamagedBinaryFormsAreRefused) {
    TImportSchema s;
    buildExample(s);
    const std::string stream = SchemeToBinary(s);
    const std::string res = ComponentResourceFile("TImportSchema", stream);
    // Takes the bytes by value, so each case damages its own copy and res stays whole for the
    // next.
    auto withByte = [](std::string bytes, size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    const size_t dataAt = res.find("TPF0");
    // A marker of 32 bytes comes first, and the component's own header starts at offset 32 with
    // the data size in bytes 0 to 3 and the header size in bytes 4 to 7. Setting the highest byte
    // of either to 0x7F claims about 2 GB, far more than the file has.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", res.substr(0, res.size() - 20)},
        {"data size beyond the file", withByte(res, 32 + 3, '\x7F')},
        {"header size beyond the file", withByte(res, 32 + 7, '\x7F')},
        {"no signature", withByte(res, dataAt, 'X')},
        {"long string length beyond the bytes",
         [&] {
             // Writes a stream by hand up to the type of the DataBounds value, then a length of
             // 0x7FFFFFFF with only three bytes behind it. The reader has to compare the length
             // with what is left.
             ComponentWriter w;
             w.writeSignature();
             w.writeStr("TImportSchema");
             w.writeStr("");
             w.writeStr("DataBounds");
             w.writeValue(vaLString);
             std::string b = w.bytes() + std::string("\xFF\xFF\xFF\x7F", 4) + "abc";
             return ComponentResourceFile("TImportSchema", b);
         }()},
        {"unknown value kind", withByte(res, res.find("Kind") + 4, '\x33')},
        {"only the marker", res.substr(0, 32)},
    };
    for (const Case& c : cases) {
        write("bad.ims", c.bytes);
        TImportSchema loaded;
        EXPECT_THROW(loaded.LoadFromFile(path("bad.ims")), rtl::Exception) << c.what;
        EXPECT_EQ(loaded.Areas().Count(), 0) << c.what;
        // After a refusal the scheme must still be usable, so the holder for unassigned ranges has
        // to exist.
        EXPECT_NE(loaded.UnassignedRanges(), nullptr) << c.what;
    }
}

TEST_F(SchemeFile, TheDemosInvoiceSampleSavesBackByteForByte) {
    const QString sample = QStringLiteral(TALV_SOURCE_DIR "/data/demo/SAMPLES/USERSF.ims");
    // The macro has to expand to a string literal, as it is joined to the path at compile time.
    QFile f(sample);
    // Opened without the text flag, so line ends arrive unchanged and the comparison below is a
    // true one of bytes.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string bytes = f.readAll().toStdString();
    TImportSchema s;
    s.LoadFromFile(sample);
    ASSERT_EQ(s.Areas().Count(), 1);
    EXPECT_EQ(s.Areas().Items(0)->DataSetName(), "USERSFT.DBF");
    EXPECT_EQ(s.Areas().Items(0)->Areas().Count(), 8);
    // Saved into the temporary directory, which leaves the sample in the source tree alone.
    s.SaveToFile(path("USERSF.ims"));
    EXPECT_EQ(read("USERSF.ims"), bytes);
}

}  // namespace
