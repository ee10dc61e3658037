// The batch converter's side of the program: a task file for a plain list of documents (an INI file
// with [Common] for the job and [Doc<n>] per document) and the run of the converter on it, waited for
// while the windows stay alive, with the converter's error lines shown to the user.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Job flags: converting (bit 1, and bit 4 for a plain list) or printing; bit 16 empties the output.
inline constexpr uint8_t tfConvert = 1;
inline constexpr uint8_t tfListConvert = 4;
inline constexpr uint8_t tfClearOut = 16;

// Writes the task for the rule names and their record numbers (one [Doc<n>] each, in order) from the
// folder `from` into the folder `to` (stored forms), runs it and deletes it: true when the converter
// finished without errors. A task that cannot be written is deleted and answers false.
bool WriteTaskList(uint8_t flags, const QStringList& ids, const QList<int>& records, const QString& to,
                   const QString& from);

// Runs the converter "RECAST32.EXE" of the applications folder on the task with a run code, in the work
// folder, waiting for its end; OK.TXT and ERROR.TXT of an earlier run are deleted first. ERROR.TXT left
// by the run (DOS code page, one error a line) is shown under "Ошибки при конвертации." and answers
// false; a converter that is missing, switched off or does not start answers false after
// "Ошибка выполнения <N>".
bool RunConverterTask(const QString& taskFile, uint8_t flags);

// Five digits drawn from a generator seeded with the minutes since 1 January of the year of `minutes`
// (the whole number of minutes since then).
QString ConverterRunCode(int64_t minutes);
