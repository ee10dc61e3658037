// The months of a temporary import or export that box 47's calculation asks the user for. The months
// dialog lives with the windows: the program installs the asker that shows it, tests script one.
#pragma once

#include <QString>

#include <functional>

// Asks for the months with the question, starting from and giving back `months`, the sums panel hidden
// when told; true when the user confirmed.
using TTemporaryMonthsAsker =
    std::function<bool(int& months, const QString& fontName, const QString& question, bool hideSums, double sum)>;

// Installs the asker; an empty one removes it.
void SetTemporaryMonthsAsker(TTemporaryMonthsAsker asker);
// Whether one is installed (the program's wiring check reads it).
bool TemporaryMonthsAskerInstalled();

// The installed asker's answer; without one nothing is asked, the months stay and the answer is false.
bool AskTemporaryMonths(int& months, const QString& fontName, const QString& question, bool hideSums, double sum);
