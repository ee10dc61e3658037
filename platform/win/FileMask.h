// File masks as Windows reads them ("*.*", "*.DBF", "A?.TXT"), matched without regard to case, and the
// entries of a folder that match one. The listing holds "." and ".." as Windows' does, because routines
// that work on every match rely on meeting them.
#pragma once

#include <QString>

#include <vector>

namespace win {

// "*" and "*.*" match every name; a mask ending in ".*" also matches the name without an extension;
// a mask ending in "." matches names without one; "?" matches one character, or none at the end of
// the name.
bool matchesMask(const QString& name, const QString& mask);

struct FolderEntry {
    QString name;
    bool isFolder = false;  // a real folder, not a link to one
    bool isSymLink = false;
};

// The entries of the (real) folder whose names match mask, "." and ".." among them when they match;
// sorted by name. Empty when the folder cannot be read.
std::vector<FolderEntry> matchingEntries(const QString& folder, const QString& mask);

}  // namespace win
