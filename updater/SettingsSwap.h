// Inishift's work: the five settings files an installation delivers as new copies beside the live ones
// (the live name with "_" appended) are put in place. Only a pair whose new copy exists is swapped, by
// renaming the new copy over the live file in one step, so a live file is never lost for want of its new
// copy, and a pair that cannot be swapped is passed over.
#pragma once

#include <QString>
#include <QStringList>

namespace updater {

// The live files, relative to the installation folder, in the order they are swapped.
QStringList SwappedSettingsFiles();

// Swaps the pairs under folder, which is used unchanged as a prefix of the stored names (so it ends with
// a separator; empty: the current folder). Returns how many pairs were swapped.
int SwapSettingsFiles(const QString& folder);

}  // namespace updater
