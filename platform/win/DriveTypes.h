// The kind of device a folder lies on, as the choice of an electronic copy's output judges it: there are
// no drive types here, so the folder's file system stands for them (a FAT or exFAT medium is removable,
// a network file system remote, a CD or DVD file system a CD drive, any other fixed). Tests put their own
// answer in place.
#pragma once

#include <QString>

#include <functional>

enum class TDriveType { Unknown, Removable, Fixed, Remote, CdRom };

// The answer for a stored folder; a folder that does not exist is judged by the nearest folder that does.
using TDriveTypeOf = std::function<TDriveType(const QString& folder)>;
TDriveTypeOf& DriveTypeHook();
TDriveType DriveTypeOf(const QString& folder);

// Whether the stored folder is the root of its drive: a drive letter's root, or the top folder of its file
// system.
bool IsDriveRoot(const QString& folder);
