/*
 * Drives TExchange against a real exchange file in a temporary work folder. A test fills the
 * record that belongs to a command and calls Write(), looks at the text left in the file, then
 * lets a second TExchange Read() it back, often under another command that shares the section.
 * Between the two steps some tests spoil, shorten or delete keys to fix how bad input is read. The
 * file is the only thing the writing and the reading object share.
 */
#include "exchange/print/Exchange.h"

#include "PrintTestSupport.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/IniFile.h"

namespace {

using printtest::PrintTest;

// The base fixture points the program's paths at a new temporary folder for each test, so a test
// starts without an exchange file and sees only what it wrote itself.
class ExchangeTest : public PrintTest {
  protected:
    win::IniFile file() const { return win::IniFile(ExchangeFileName()); }
    QString key(const char* section, const char* name) const {
        return file()
            .value(QString::fromLatin1(section), QString::fromLatin1(name))
            .value_or(QStringLiteral("<none>"));
    }
};

TEST_F(ExchangeTest, EachCommandHasItsSection) {
    const std::pair<int, const char*> cases[] = {
        {1, "PrintInfo"},
        {2, "PrintInfo"},
        {3, "PrintDocData"},
        {4, "AddPrintInfo"},
        {7, "AddPrintInfo"},
        {11, "AddPrintInfo"},
        {8, "ErrPrintInfo"},
        {9, "ErrPrintInfo"},
        {10, "ErrPrintInfo"},
        {12, "ErrPrintInfo"},
        {5, ""},
        {6, ""},
    };
    for (const auto& [command, section] : cases)
        EXPECT_EQ(TExchange(command).SectionName().toStdString(), section) << command;
    // A command without a section writes nothing.
    TExchange(5).Write();
    // This holds only because nothing else in the test writes: the folder starts without the file,
    // so its absence shows that command 5 did not even create it.
    EXPECT_FALSE(QFile::exists(work(QStringLiteral("PAGEJOB.INI"))));
}

TEST_F(ExchangeTest, ModeFlagsTravelAsTheirMembersBetweenBars) {
    // Each set bit travels as its position: 0x21 is 1 + 32, bits 0 and 5. No bits leave a single
    // bar.
    EXPECT_EQ(ModeFlagsText(0x21), QStringLiteral("|0|5|"));
    EXPECT_EQ(ModeFlagsText(0), QStringLiteral("|"));
    EXPECT_EQ(ModeFlagsFromText(QStringLiteral("|5|")), 0x20);
    EXPECT_EQ(ModeFlagsFromText(QStringLiteral("|")), 0);
    // Neither number stands between two bars: the 5 has none before it and the 7 none after it, so
    // no flag is set.
    EXPECT_EQ(ModeFlagsFromText(QStringLiteral("5|7")), 0);
}

TEST_F(ExchangeTest, PrintInfoIsWrittenWholeAndReadsBack) {
    TExchange out(1);
    TPrintInfo& p = out.PrintInfo;
    p.AplFont = QStringLiteral("Arial Cyr");
    p.UserDir = WorkDir;
    p.ArchivDir = ArchiveFolderPath;
    p.TALVIRMode = 0x21;
    p.CongratulationString = QStringLiteral("С Новым годом, коллеги!");  // 23 characters
    p.Prt44SubZero = true;
    p.Prt44Delim = u';';
    // Set to false on purpose: the file must still get 1 for this key, and the reader gets true.
    p.PK_900 = false;
    out.Write();
    // The comparison covers order and number as well as names, so adding, dropping or moving a key
    // in Write() breaks it. Fields left unset, such as PrtOpisRazd, are written too.
    EXPECT_EQ(file().keys(QStringLiteral("PrintInfo")),
              (QStringList{"AplFont", "UserPrintIniDir", "ArchivDir", "DbfDir", "UserDir", "MainDir",
                           "AppsDir", "SharedDir", "TALVIRMode", "CongratulationString", "Prt44SubZero",
                           "Prt44Delim", "PrtOpisRazd", "PK_900"}));
    EXPECT_EQ(key("PrintInfo", "TALVIRMode"), QStringLiteral("|0|5|"));
    // The 23 characters are cut to the first 20.
    EXPECT_EQ(key("PrintInfo", "CongratulationString"), QStringLiteral("С Новым годом, колле"));
    EXPECT_EQ(key("PrintInfo", "PK_900"), QStringLiteral("1"));
    EXPECT_EQ(key("PrintInfo", "Prt44SubZero"), QStringLiteral("1"));
    EXPECT_EQ(key("PrintInfo", "PrtOpisRazd"), QStringLiteral("0"));

    TExchange in(2);
    in.Read();
    EXPECT_EQ(in.PrintInfo.AplFont, QStringLiteral("Arial Cyr"));
    EXPECT_EQ(in.PrintInfo.UserDir, WorkDir);
    EXPECT_EQ(in.PrintInfo.TALVIRMode, 0x21);
    EXPECT_TRUE(in.PrintInfo.Prt44SubZero);
    EXPECT_EQ(in.PrintInfo.Prt44Delim, u';');
    EXPECT_TRUE(in.PrintInfo.PK_900);

    // The delimiter reads as one character: the first of a longer text, a blank for none.
    for (const auto& [text, expected] : {std::pair{"ab", u'a'}, std::pair{"", u' '}}) {
        file().writeString(QStringLiteral("PrintInfo"), QStringLiteral("Prt44Delim"),
                           QString::fromLatin1(text));
        // The same object is read again, so a value from the previous pass must be replaced: the
        // empty text has to give a blank, not the "a" still held.
        in.Read();
        EXPECT_EQ(in.PrintInfo.Prt44Delim, QChar(expected)) << text;
    }
    // Missing keys read as their defaults.
    file().eraseSection(QStringLiteral("PrintInfo"));
    // The object still holds the values of the earlier reads, so Read() must assign the defaults
    // and not merely skip absent keys. PK_900 is the one here whose default is true.
    in.Read();
    EXPECT_TRUE(in.PrintInfo.PK_900);
    EXPECT_FALSE(in.PrintInfo.Prt44SubZero);
    EXPECT_TRUE(in.PrintInfo.AplFont.isEmpty());
}

TEST_F(ExchangeTest, TheRecordListTravelsOnlyWithAListPrint) {
    TExchange list(3);
    // A negative number marks a list print. It is not the length of the list: -3 goes with two
    // records here.
    list.PrintDocData.iRecNo = -3;
    list.RecNos.Add(4);
    list.RecNos.Add(9);
    list.Write();
    EXPECT_EQ(key("PrintDocData", "iRecNo"), QStringLiteral("-3"));
    EXPECT_EQ(key("PrintDocData", "ijRecno"), QStringLiteral("4,9"));

    // The file still holds "4,9" from the list print, so this Write() has to remove the old key,
    // not just leave it out.
    TExchange single(3);
    single.PrintDocData.iRecNo = 7;
    single.Write();
    EXPECT_EQ(key("PrintDocData", "ijRecno"), QStringLiteral("<none>"));

    // With a negative iRecNo the list is taken in its order, repeats included, while entries that
    // are unreadable, zero or negative are dropped. Otherwise the list is ignored and iRecNo
    // itself, even 0, becomes the only record.
    const struct {
        const char* iRecNo;
        const char* ijRecno;  // nullptr: no key
        std::vector<int> read;
    } cases[] = {
        {"-3", nullptr, {}},
        {"-3", "4,x,-1,0,9,4", {4, 9, 4}},
        {"7", "4,9", {7}},
        {"0", nullptr, {0}},
    };
    for (const auto& c : cases) {
        file().writeString(QStringLiteral("PrintDocData"), QStringLiteral("iRecNo"),
                           QString::fromLatin1(c.iRecNo));
        if (c.ijRecno)
            file().writeString(QStringLiteral("PrintDocData"), QStringLiteral("ijRecno"),
                               QString::fromLatin1(c.ijRecno));
        else
            file().deleteKey(QStringLiteral("PrintDocData"), QStringLiteral("ijRecno"));
        TExchange in(3);
        in.Read();
        std::vector<int> read;
        for (int i = 0; i < in.RecNos.Count(); ++i)
            read.push_back(in.RecNos.GetItem(i));
        EXPECT_EQ(read, c.read) << c.iRecNo << " " << (c.ijRecno ? c.ijRecno : "-");
    }
}

TEST_F(ExchangeTest, UnreadableNumbersReadAsZeroAndLongTextsAreCut) {
    TExchange out(3);
    out.PrintDocData.UserFiles = QString(70, u'U');
    out.Write();
    EXPECT_EQ(key("PrintDocData", "UserFiles").size(), 62);
    for (const char* name : {"PrintType", "PrintPage", "NdxInt", "iRecNo"})
        file().writeString(QStringLiteral("PrintDocData"), QString::fromLatin1(name), QStringLiteral("x"));
    // A readable number among the spoiled ones, to show that they don't affect their neighbours.
    file().writeString(QStringLiteral("PrintDocData"), QStringLiteral("NdxExt"), QStringLiteral("26"));
    TExchange in(3);
    // Preset to nonzero values, so that the zeros below prove Read() overwrote them.
    in.PrintDocData.PrintType = 5;
    in.PrintDocData.NdxInt = 5;
    in.Read();
    EXPECT_EQ(in.PrintDocData.PrintType, 0);
    EXPECT_EQ(in.PrintDocData.PrintPage, 0);
    EXPECT_EQ(in.PrintDocData.NdxInt, 0);
    EXPECT_EQ(in.PrintDocData.iRecNo, 0);
    EXPECT_EQ(in.PrintDocData.NdxExt, 26);
}

TEST_F(ExchangeTest, PrintDataIsOneCodeACharacter) {
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    EXPECT_EQ(PrintDataText(QByteArray("\x01\x00\x01", 3)), QStringLiteral("#1#0#1"));
    EXPECT_EQ(PrintDataFromText(QStringLiteral("#1#0#1")), QByteArray("\x01\x00\x01", 3));
    // Codes that don't fit a byte (300, -1) or aren't numbers (x) are skipped, and the rest close
    // up.
    EXPECT_EQ(PrintDataFromText(QStringLiteral("#1#300#x#-1#2")), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(PrintDataFromText(QString()).isEmpty());
}

TEST_F(ExchangeTest, DatesTravelAsDayMonthYearWhateverTheProgramsFormat) {
    // The format settings are shared by the whole program; the guard puts them back when the test
    // ends, also after a failure.
    rtl::FormatSettingsGuard keep;
    rtl::formatSettings().shortDateFormat = QStringLiteral("yyyy/MM/dd");
    rtl::formatSettings().dateSeparator = u'/';
    TExchange out(7);
    out.AddPrintInfo.DateFrom = rtl::encodeDate(2004, 3, 1);
    out.AddPrintInfo.FileName = QStringLiteral("C:\\ARCH\\ARCH_DOG.DBF");
    out.AddPrintInfo.PrintData = QByteArray("\x01\x03", 2);
    out.Write();
    EXPECT_EQ(key("AddPrintInfo", "DateFrom"), QStringLiteral("01.03.2004"));
    // A date that was never set is written as an empty value; the key itself is there.
    EXPECT_EQ(key("AddPrintInfo", "DateTo"), QString());
    EXPECT_EQ(key("AddPrintInfo", "PrintData"), QStringLiteral("#1#3"));
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, QStringLiteral("yyyy/MM/dd"));
    // February has no 31st day, so this well-formed text must read as 0, no date, without
    // disturbing DateFrom.
    file().writeString(QStringLiteral("AddPrintInfo"), QStringLiteral("DateTo"),
                       QStringLiteral("31.02.2004"));
    TExchange in(4);
    in.Read();
    EXPECT_EQ(in.AddPrintInfo.DateFrom, rtl::encodeDate(2004, 3, 1));
    EXPECT_EQ(in.AddPrintInfo.DateTo, 0);
    EXPECT_EQ(in.AddPrintInfo.FileName, QStringLiteral("C:\\ARCH\\ARCH_DOG.DBF"));
    EXPECT_EQ(in.AddPrintInfo.PrintData, QByteArray("\x01\x03", 2));
    EXPECT_EQ(rtl::formatSettings().dateSeparator, u'/');
}

TEST_F(ExchangeTest, ACommandRewritesOnlyItsOwnSection) {
    TExchange settings(1);
    settings.PrintInfo.AplFont = QStringLiteral("Arial Cyr");
    settings.Write();
    TExchange errors(10);
    errors.ErrPrintInfo.FileName = QStringLiteral("C:\\WORK\\ERRORS.DBF");
    errors.ErrPrintInfo.IndexName = QStringLiteral("NOM");
    errors.ErrPrintInfo.qrExpr = QStringLiteral("LEVEL<3");
    errors.ErrPrintInfo.MaxErrLevel = 3;
    errors.ErrPrintInfo.ErrMode = 2;
    errors.Write();
    // The errors were written after the settings into the same file, so the font survives only if
    // Write() leaves other sections alone.
    EXPECT_EQ(key("PrintInfo", "AplFont"), QStringLiteral("Arial Cyr"));
    TExchange back(12);
    back.Read();
    EXPECT_EQ(back.ErrPrintInfo.FileName, QStringLiteral("C:\\WORK\\ERRORS.DBF"));
    EXPECT_EQ(back.ErrPrintInfo.IndexName, QStringLiteral("NOM"));
    EXPECT_EQ(back.ErrPrintInfo.qrExpr, QStringLiteral("LEVEL<3"));
    EXPECT_EQ(back.ErrPrintInfo.MaxErrLevel, 3);
    EXPECT_EQ(back.ErrPrintInfo.ErrMode, 2);
    EXPECT_TRUE(back.ErrPrintInfo.Title.isEmpty());
}

}  // namespace
