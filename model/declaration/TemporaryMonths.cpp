/*
 * Keeps one replaceable callback for the whole program and passes the months question to it.
 */
#include "model/declaration/TemporaryMonths.h"

#include <utility>

namespace {

TTemporaryMonthsAsker& installedMonthsAsker() {
    static TTemporaryMonthsAsker asker;
    return asker;
}

}  // namespace

void SetTemporaryMonthsAsker(TTemporaryMonthsAsker asker) {
    installedMonthsAsker() = std::move(asker);
}

bool TemporaryMonthsAskerInstalled() {
    return bool(installedMonthsAsker());
}

bool AskTemporaryMonths(int& months, const QString& fontName, const QString& question, bool hideSums, double sum) {
    const TTemporaryMonthsAsker& asker = installedMonthsAsker();
    if (!asker)
        return false;
    // The asker works on a copy, so a dialog cancelled after changing 3 to 6 leaves the caller's
    // 3.
    int answer = months;
    if (!asker(answer, fontName, question, hideSums, sum))
        return false;
    months = answer;
    return true;
}
