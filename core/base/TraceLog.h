// The trace log: one line a call, appended to the log beside the program (the executable's path with
// ".log") or to a named file. Each call opens, writes and closes the file, so a crash loses nothing
// written so far and other programs may read the log at any time. Lines are Windows-1251 with CR LF.
// Tracing is on when the marker file lay beside the program at start (bit 5 of ModeFlags); forced lines
// are written either way.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <string>

// Time-stamp kinds of WriteLogLine.
inline constexpr int lsNone = 0;
inline constexpr int lsTime = 1;      // "hh.nn.ss.zzz - "
inline constexpr int lsDateTime = 2;  // "dd.mm.yyyy hh.nn.ss.zzz - "

// The program's log file (a path of this machine).
QString ProgramLogFileName();

// The start-up's trace: Text as one line of the program's log, when tracing is on and Text is not empty.
void TraceStartup(const QString& text);

// The general writer. Nothing when Text is empty and StampKind is 0, or when tracing is off and Force is
// not set. FileName empty means the program's log; a stored path is resolved. Raises EInOutError when
// the file cannot be opened or written (the file is closed first).
void WriteLogLine(const QString& text, bool force = false, const QString& fileName = QString(),
                  int stampKind = lsNone);

// The stamp of a kind for a moment; empty for kinds without one.
QString LogStamp(int stampKind, rtl::DateTime at);

// The bytes of a log line's text: Windows-1251; a character the page cannot hold is written as
// "<U+XXXX>" so that the line still says what it was.
std::string LogBytes(const QString& text);
