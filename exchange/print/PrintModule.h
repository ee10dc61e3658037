// The program's side of the old print module PAGEJOB.EXE, which lies in the program folder: the module
// is started when its window is absent, and every request is its section of PAGEJOB.INI (Exchange.h)
// and one message to the module's window that names the command and is answered once the module has
// done it. The window is the local socket that stands for window messages here (platform/win/
// CopyData.h): tag 1280, the command number as payload (32 bits, little-endian), the module's answer
// as the result. Any program could listen under the module's name, so only the process this program
// started, or one found running the program folder's PAGEJOB.EXE, is taken as the module. The module
// found by the last connection is the only state kept between calls; a command whose answer is wrong
// loses it, and a module that went away is dropped silently: commands then do nothing until the
// settings are sent again.
#pragma once

#include "exchange/print/Exchange.h"

#include <QString>

#include <cstdint>

// The name the module's window (class "TTalvirPrintForm", title "TalvirPrint") listens under.
inline QString PrintModuleWindowName() {
    return QStringLiteral("TTalvirPrintForm:TalvirPrint");
}
inline constexpr uint32_t kPrintModuleMessage = 1280;  // the first user message plus 256

// Starts the module, behind the splash "Модуль печати", when its window is absent, and waits, keeping
// the windows painted, until its window is there or it has ended. A start that fails is told.
void StartPrintModule();
// Sends one command to the module held; false when none is held (or it went away), and nothing is
// sent. Raises "Ошибка в модуле печати при вызове (n)" when the answer is not n, and drops the module.
// The program's windows are disabled while the module works and given back afterwards.
bool SendPrintCommand(int command);

// The commands, each writing and reading its section as its command says (a section is read only when
// its command was answered). SendPrintInfo starts the module when needed and raises "Ошибка соединения
// (0) с модулем печати" when no module comes up.
void SendPrintInfo(const TPrintInfo& info);
void ReadPrintInfo(TPrintInfo& info);
bool SendPrintDocData(const TPrintDocData& data, const TIntList* records);
void ReadPrintData(QByteArray& data);
void ShowModulePrintSetup();
void CloseModuleSession();
bool SendRegisterRange(const QString& fileName, rtl::DateTime from, rtl::DateTime to);
void SendErrorListJob(const TErrPrintInfo& info);
void SendDualTableJob(const TErrPrintInfo& info);

// The process of the module held; 0 for none.
int64_t PrintModuleProcess();

// Appends the text as one line to the file (the program's log when empty), when tracing is on or force
// is set; nothing for an empty text.
void WriteTraceLine(const QString& text, const QString& fileName, bool force);
