// The library's file and path routines on stored (Windows-style) names, which go through the path
// resolver: deleting with retries, moving results out of the work folder, folders, path parts.
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

// A file name as a text of the descriptions gives it (CP866) in the form the path resolver takes
// (UTF-8), and back.
std::string nameFromText(const std::string& oem);
std::string nameToText(const std::string& utf8);

// The name (with its extension) of a stored or real path.
std::string namePart(const std::string& path);

// Whether something (a file, a folder, a link) has that real path.
bool fileExists(const std::string& real);

// ERFERASE: deletes the file, retrying every 0.5 s for `seconds` (its attributes cleared first); 0 when
// it is gone (at once when it never was), -1 when it is still there.
int erfErase(Library& lib, const std::string& file, double seconds = 10);

// MOVEFILE: source to target (a name, or a mask whose "*" name or extension stands for the source's).
// The target is replaced only by a complete copy: copied beside it under a temporary name, sizes
// compared, then swapped in; on any failure the old target stays and the copy goes. A failure ends the
// run with exit code 2, or with `soft` only answers false.
bool moveFile(Library& lib, const std::string& source, const std::string& target, bool move = true,
              bool soft = false);

// _SLASH: the trimmed path with one trailing backslash (add) or without one (remove); "" for "".
std::string slash(const std::string& path, bool add = true);

// DIR_EXIST: whether the folder exists (a drive root "C:\" and "" count as existing); with create,
// creates each missing level.
bool dirExist(const std::string& folder, bool create = false);

}  // namespace converter
