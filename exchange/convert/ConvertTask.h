// The batch converter's side of the program: a task file for a plain list of documents (an INI file
// with [Common] for the job and [Doc<n>] per document) and the run of the converter on it, waited for
// while the windows stay alive, with the converter's error lines shown to the user.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Job flags: converting (bit 1, and bit 4 for a plain list) or printing; bit 16 empties the output.
inline constexpr uint8_t tfConvert = 1;
inline constexpr uint8_t tfListConvert = 4;
inline constexpr uint8_t tfClearOut = 16;

namespace win {
class IniFile;
}

// The head of [Common]: the archive, the folders converted from and into, the reference tables, the deal
// and whether the output is emptied first.
void WriteTaskFolders(win::IniFile& ini, const QString& from, const QString& to, bool converting,
                      bool clearOut);

// Writes the task for the rule names and their record numbers (one [Doc<n>] each, in order) from the
// folder `from` into the folder `to` (stored forms), runs it and deletes it: true when the converter
// finished without errors. A task that cannot be written is deleted and answers false.
bool WriteTaskList(uint8_t flags, const QStringList& ids, const QList<int>& records, const QString& to,
                   const QString& from);

// Runs the task with a fresh run code, in the work folder, OK.TXT and ERROR.TXT of an earlier run
// deleted first, under the long-operation window (its line by the converting bit): the converter
// "RECAST32.EXE" of the applications folder when it is there and the setting Recast32_Exe allows it,
// waited for; otherwise the fallback runner "RUNNER.EXE" there, whose end is its finish file, the run
// code followed by "OK.TXT", waited for until it comes or the user cancels the window. True when the run
// ended without errors: ERROR.TXT (DOS code page, one error a line) is shown under "Ошибки при
// конвертации.", a converter that does not start or ends with a non-zero code answers "Ошибка выполнения
// <N>", a cancel "Прервано по желанию пользователя". A runner that does not start raises its start
// error. The finish file and the task are deleted whatever the end.
bool RunConverterTask(const QString& taskFile, uint8_t flags);

// The run code of a run started at the time: five digits of the program's generator seeded with the
// whole minutes since 1 January of its year.
QString ConverterRunCode(const QDateTime& at);
