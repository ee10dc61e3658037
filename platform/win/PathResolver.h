// Paths as the system stores them (Windows style: "\" separators, drive letters, any letter case) turned
// into the real paths of this machine. Each component is matched against what exists, the exact name
// first, then without regard to case; a component that matches nothing, and all after it, keep the stored
// spelling, so a file created under the result gets the name as stored. A drive letter maps to a folder
// set in the per-user registry store (none by default); a path on an unmapped drive and a UNC path give
// a path under a plain file, which no call can open, list or create. Qt-free; paths are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The real path of a stored one. Relative paths stay relative (to the current folder); a trailing
// separator stays. An empty path stays empty.
std::string resolvePath(std::string_view storedPath);

// True for what resolvePath gives for an unmapped drive or a UNC path.
bool isUnreachablePath(std::string_view resolvedPath);

// The folder a drive letter stands for, from the registry store's drive map; nullopt when unmapped.
std::optional<std::string> driveFolder(char letter);

}  // namespace win
