// The checker's version, which it writes into the arguments of its first error record ("...v. 1.27;
// ... ошибок 2"): the text of the report's version label, the critical error level that the report draws
// in red, and the notice that the checker is newer than the one the program's message tables were made
// for (DIZOV.VER in the DBF folder).
#pragma once

#include <QString>

struct TCheckerVersion {
    QString Label;          // "Контроль ГТД: v. ..." or "Обработчик: v. ..."
    QString Version;        // four characters
    int CriticalLevel = 0;  // 0 when the arguments name none
};

TCheckerVersion CheckerVersionOf(const QString& arguments, bool checkProgram);

// Whether the version is newer than the first line of DIZOV.VER read as a number plus 0.03 (compared as
// texts with two decimals, the letter case aside); false when the line is no number.
bool CheckerIsNewer(const QString& version, const QString& knownVersion);

// The notice "Обновите ферсию Талвира!" when the checker is newer than DIZOV.VER of the DBF folder; a
// missing or unreadable file shows nothing.
void NoticeNewerChecker(const QString& version, bool checkProgram);
