/*
 * Exercises the command library of the stack driver: text, number and date functions, code-page
 * conversion, stack access and files. Most calls go to "Local", whose stack also carries the
 * arguments, so a command works right above the frame that called it. A second stack data source,
 * "Own", separates the stack a command acts on from the one its arguments lie on. Results are
 * compared together with their type number where the type matters.
 */
#include "EngineSupport.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

using LocalLibrary = EngineSegment;

}  // namespace

TEST_F(LocalLibrary, CallsOnAHandBuiltFrame) {
    // The date and time texts in the table, both printed and parsed, depend on these two patterns.
    rtl::FormatSettings& fs = rtl::formatSettings();
    fs.shortDateFormat = "dd.mm.yyyy";
    fs.longTimeFormat = "hh:nn:ss";
    // Left empty: the rows need only its type, which Type reports as 6 and Format refuses.
    TVarValue bytes(typBinary);
    // Dates are day numbers counted from 30.12.1899: 37622 is 01.01.2003, the .5 adds noon, and
    // 37653 is 31 days later, 1 February. That is why a time alone prints with the date
    // 30.12.1899.
    const struct {
        const char* command;
        std::vector<TVarValue> args;
        const char* result;  // type:text, or the message
    } cases[] = {
        {"Copy", {str("abcdef"), integer(2), integer(3)}, "0:bcd"},
        {"copy", {str("abc"), integer(0), integer(2)}, "0:ab"},  // a start below 1 is 1
        {"Copy", {str("abc"), integer(4), integer(1)}, "0:"},
        {"Copy", {str("abc"), integer(2), integer(-1)}, "0:"},
        {"Copy", {str("abc"), integer(2), integer(99)}, "0:bc"},
        {"Right", {str("abcdef"), integer(2)}, "0:ef"},
        {"Right", {str("ab"), integer(5)}, "0:ab"},
        {"Right", {str("ab"), integer(0)}, "0:"},
        {"Delete", {str("abcdef"), integer(2), integer(3)}, "0:aef"},
        {"Delete", {str("abc"), integer(0), integer(1)}, "0:abc"},  // past either end: nothing
        {"Delete", {str("abc"), integer(4), integer(1)}, "0:abc"},
        {"Delete", {str("abc"), integer(2), integer(0)}, "0:abc"},
        {"Delete", {str("abc"), integer(2), integer(99)}, "0:a"},  // a count past the end: the rest
        {"Pos", {str("cd"), str("abcdef")}, "1:3"},
        {"Pos", {str("x"), str("abc")}, "1:0"},
        {"Pos", {str(""), str("abc")}, "1:0"},
        {"Length", {str("абв")}, "1:3"},
        {"Byte", {str("abc")}, "1:3"},
        {"Byte", {str("")}, "1:0"},
        {"Char", {integer(65)}, "0:A"},
        {"Char", {integer(0xC0)}, "0:А"},  // code page 1251
        {"Type", {flt(2.5)}, "1:2"},
        {"Type", {bytes}, "1:6"},
        {"ConvertToMemo", {str("a\r\nb")}, "4:a\r\nb\r\n"},
        {"Format", {str("%s-%d"), str("a"), integer(5)}, "0:a-5"},
        {"Format", {str("%.2f|%s"), flt(2.5), dateTime(37622)}, "0:2.50|01.01.2003"},
        {"Format", {str("%s %s"), str("a")}, "No argument for format '%s %s'"},
        {"Format", {str("%s"), bytes}, "Неизвестный тип "},
        {"UpCase", {str("abc я ё")}, "0:ABC Я ё"},
        {"UpperCase", {str("abc я")}, "0:ABC я"},
        {"LowerCase", {str("ABC Я")}, "0:abc Я"},
        {"ANSIUpperCase", {str("abc я ё")}, "0:ABC Я Ё"},
        {"ANSILowerCase", {str("Abc Я")}, "0:abc я"},
        {"Trunc", {flt(2.7)}, "1:2"},
        {"Trunc", {flt(-2.7)}, "1:-2"},
        {"Trunc", {flt(1e300)}, "'1E300' is not a valid integer value"},
        {"Trunc", {flt(std::numeric_limits<double>::quiet_NaN())}, "'NAN' is not a valid integer value"},
        {"EncodeDate", {integer(2003), integer(1), integer(1)}, "3:01.01.2003"},
        {"EncodeDate", {integer(2003), integer(2), integer(30)}, "ConvertError"},
        {"EncodeTime", {integer(12), integer(0), integer(0), integer(0)}, "3:30.12.1899 12:00:00"},
        {"DateToStr", {dateTime(37622.5)}, "0:01.01.2003"},
        {"TimeToStr", {dateTime(37622.5)}, "0:12:00:00"},
        {"FormatDateTime", {str("yyyy-mm-dd hh:nn"), dateTime(37622.5)}, "0:2003-01-01 12:00"},
        {"StrToDate", {str("01.01.2003")}, "3:01.01.2003"},
        {"StrToTime", {str("06:00:00")}, "3:30.12.1899 06:00:00"},
        {"Year", {dateTime(37622.5)}, "1:2003"},
        {"Month", {dateTime(37653)}, "1:2"},
        {"Day", {dateTime(37653)}, "1:1"},
        {"GetResource", {str("plain.bmp")}, "0:plain.bmp"},
        {"Sort", {}, "Неизвестная команда для стека \"Sort\""},
    };
    for (const auto& c : cases) {
        QString got;
        try {
            // The result is dereferenced at once, so a row may name only commands that return a
            // value or throw.
            const std::unique_ptr<TVarValue> r = run("Local", c.command, c.args);
            got = QString::number(int(r->VarType())) + u':' + r->RAsString();
        } catch (const rtl::ConvertError& e) {
            // A conversion error counts by its full message if the row states it, otherwise it
            // becomes the plain word "ConvertError". The row for 30 February thus checks just the
            // kind of error, while a changed Trunc message fails.
            got = QString::fromUtf8(c.result) == e.message() ? e.message() : QStringLiteral("ConvertError");
        } catch (const rtl::Exception& e) {
            got = e.message();
        }
        EXPECT_EQ(got, QString::fromUtf8(c.result)) << c.command;
    }
    // The frames of the calls that threw must be gone too; run() leaves its frame in a destructor
    // for that reason.
    EXPECT_EQ(local().cmdSizeOfVarSegment(), 0);
}

TEST_F(LocalLibrary, FormatTextsAreCutTo255Characters) {
    EXPECT_EQ(run("Local", "Format", {str("%s"), str(QString(300, u'x'))})->RAsString().size(), 255);
}

TEST_F(LocalLibrary, OemAndAnsiConvertWholeTexts) {
    // 312 characters, well above the 255 at which Format cuts, so a shortened conversion would
    // fail the round trip below.
    const QString text = "Привет, мир " + QString(300, u'ж');
    const std::unique_ptr<TVarValue> oem = run("Local", "OEM", {str(text)});
    EXPECT_NE(oem->RAsString(), text);
    EXPECT_EQ(oem->RAsString().left(2), "Џа");  // the OEM bytes 8F E0 read in code page 1251
    EXPECT_EQ(run("Local", "ANSI", {*oem})->RAsString(), text);
}

TEST_F(LocalLibrary, TheOwnStackAndTheCallersFrame) {
    // A data source of its own stack, called with the arguments on Local's.
    TVarStack& own = *seg.cmdDS("Own", dkStack)->Stack();
    // The argument is pushed on Local's stack and the command copies it to Own's, where it
    // outlives the call's frame.
    run("Own", "Push", {str("kept")});
    EXPECT_EQ(own.cmdTopValue()->RAsString(), "kept");
    EXPECT_EQ(run("Own", "Top")->RAsString(), "kept");
    EXPECT_EQ(run("Own", "Pop")->RAsString(), "kept");
    EXPECT_EQ(own.cmdSizeOfVarSegment(), 0);
    // Popping the empty stack is an error and does not return an empty value.
    EXPECT_EQ(messageOf([&] { run("Own", "Pop"); }), "Переменная отсутствует в сегменте");

    TVarStack& stack = local();

    // A frame of two arguments with the call's own frame above it counts 2.
    stack.cmdEnter();
    stack.PushInteger(1);
    stack.PushString("b");
    // run() opens another frame with one argument, "own". The answer is 2 and not 1, because the
    // command counts the frame below its own.
    EXPECT_EQ(run("Local", "ParamCount", {str("own")})->RAsInteger(), 2);
    // Parameters count from 0, so 1 is the second value pushed.
    EXPECT_EQ(run("Local", "GetParam", {integer(1)})->RAsString(), "b");
    EXPECT_EQ(stack.cmdParamCount(), 2);  // the stack is left in order
    // Entry 0 is the frame's own mark and the parameters start at 1.
    EXPECT_EQ(stack.cmdBase(), 1);
    stack.cmdExit();
    EXPECT_EQ(stack.cmdSizeOfVarSegment(), 0);
}

TEST_F(LocalLibrary, Files) {
    const testsupport::TempDir dir;
    // Neither "a" nor "b" exists yet, so the command has to create both levels.
    const QString folder = QString::fromStdString(dir.file("a/b"));
    run("Local", "ForceDirectories", {str(folder)});
    EXPECT_TRUE(QDir(folder).exists());
    const QString file = folder + "/x.txt";
    EXPECT_EQ(run("Local", "FileExists", {str(file)})->RAsInteger(), 0);
    QFile f(file);
    // Opening for writing creates the file, empty; that is enough for FileExists.
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_EQ(run("Local", "FileExists", {str(file)})->RAsInteger(), 1);
    EXPECT_EQ(run("Local", "FileExists", {str(folder)})->RAsInteger(), 0);  // a folder is no file
    run("Local", "DeleteFile", {str(file)});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(run("Local", "GetTickCount")->VarType(), typInteger);
    // Compares with a null pointer: the command returns no value at all, not an empty one.
    EXPECT_EQ(run("Local", "ProcessMessages"), nullptr);
    EXPECT_EQ(run("Local", "Now")->VarType(), typDateTime);
}
