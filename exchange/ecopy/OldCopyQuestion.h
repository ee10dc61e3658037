// What to do with an electronic copy already in the folder a new one is to be written to: the user
// replaces it (after a second, explicit confirmation), adds the new documents to it, or gives up.
#pragma once

#include <QString>

enum class TOldCopyAnswer { Replace, Add, Cancel };

// The converter's job flags for each way of writing: replacing also empties the output folder.
inline constexpr int kCopyJobReplace = 17;
inline constexpr int kCopyJobAdd = 1;

// Asks about the copy in the folder. The confirmation of a replacement is a box of its own that no "do
// not ask again" choice suppresses: the old copy is lost for good.
TOldCopyAnswer AskOldCopy(const QString& folder);
