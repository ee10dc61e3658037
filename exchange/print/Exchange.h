// The exchange file of the old print module: PAGEJOB.INI in the work folder carries the data of each
// request in one of four sections, the command deciding which; the program writes a section before it
// sends the command and reads one back after the answer. Every value is text; what does not read as a
// number or a date reads as 0, a missing key as its default. The file is never deleted: each command
// rewrites only its own section, and every write is on disk before the module is asked to read it.
#pragma once

#include "core/text/IntList.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/IniFile.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

// The print settings (commands 1 and 2).
struct TPrintInfo {
    QString AplFont;
    QString UserPrintIniDir;
    QString ArchivDir;
    QString DbfDir;
    QString UserDir;
    QString MainDir;
    QString AppsDir;
    QString SharedDir;
    uint8_t TALVIRMode = 0;        // the program's mode flags, members 0 to 7
    QString CongratulationString;  // at most 20 characters travel
    bool Prt44SubZero = false;
    QChar Prt44Delim = u' ';
    bool PrtOpisRazd = false;
    bool PK_900 = true;
};

// A document to print (command 3).
struct TPrintDocData {
    uint8_t PrintType = 0;
    int PrintPage = 0;
    int NdxExt = 0;      // the kind's external document code
    uint8_t NdxInt = 0;  // the kind's first archive slot
    int iRecNo = 0;      // the record, with the print bridge's conventions (-3: the record list)
    QString UserFiles;   // extra table names separated by blanks; at most 62 characters travel
};

// An error list, or a document kept in two tables (commands 8 to 12).
struct TErrPrintInfo {
    QString FileName;
    QString IndexName;
    QString qrExpr;
    int MaxErrLevel = 0;
    uint8_t ErrMode = 0;
    QString Title;
};

// A date range, a table, and the result of the last print, one character an item (commands 4, 7, 11).
struct TAddPrintInfo {
    rtl::DateTime DateFrom = 0;
    rtl::DateTime DateTo = 0;
    QString FileName;
    QByteArray PrintData;
};

enum TSectionKind { skNone, skPrintInfo, skPrintDocData, skErrPrintInfo, skAddPrintInfo };

// The exchange file's path: the work folder's PAGEJOB.INI.
QString ExchangeFileName();

// One command's exchange: its records filled and written, or read after the answer.
class TExchange {
  public:
    explicit TExchange(int command);

    int Command() const { return command_; }
    TSectionKind SectionKind() const;
    // The section's name; empty for a command that has none.
    QString SectionName() const;
    // Writes or reads the command's section; nothing for a command without one. Write raises
    // win::IniError when the file cannot be written (it is left as it was).
    void Write();
    void Read();

    TPrintInfo PrintInfo;
    TPrintDocData PrintDocData;
    TErrPrintInfo ErrPrintInfo;
    TAddPrintInfo AddPrintInfo;
    // The records of a list print (duplicates allowed).
    TIntList RecNos;

  private:
    void writePrintInfo();
    void readPrintInfo();
    void writePrintDocData();
    void readPrintDocData();
    void writeErrPrintInfo();
    void readErrPrintInfo();
    void writeAddPrintInfo();
    void readAddPrintInfo();

    win::IniFile ini_;
    int command_;
};

// The mode flags as the file holds them: "|" and each member followed by "|" ("|0|5|"; "|" for none).
QString ModeFlagsText(uint8_t flags);
uint8_t ModeFlagsFromText(const QString& text);
// The print result as the file holds it: "#" and the code of each character ("#1#0#1"); read back,
// pieces that are no number from 0 to 255 are skipped.
QString PrintDataText(const QByteArray& data);
QByteArray PrintDataFromText(const QString& text);
