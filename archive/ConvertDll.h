// The outside conversion library RECAST32 of the program folder ("RECAST32.so"): its start-up call
// INIT_CONVERT_DLL and its conversion CONVERT_EXT, which takes a block of 2049 bytes naming the kind of
// conversion and the folders and files it works on. The library is loaded for each call and freed at
// once; it is found only by its full path, so no search path decides what code runs.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr int ConvertBlockSize = 2049;

// What the block says: the conversion kind (0 a conditional release application, 1 inspection acts) and
// its texts, each a length-prefixed Windows-1251 string of at most 255 bytes in a 256-byte slot.
struct TConvertBlock {
    uint8_t Kind = 0;
    QString ArchiveFolder;
    QString DbfFolder;
    QString WorkFolder;
    QString SourceFolder;
    QString SharedFolder;
    QString Files;
};

// The block's bytes; a text longer than its slot raises rtl::Exception naming it, never cut.
QByteArray MakeConvertBlock(const TConvertBlock& block);

// The library's full file name on this machine.
QString ConvertDllPath();
// INIT_CONVERT_DLL's answer: false when the library or the entry is missing, the call raised, or it
// answered 0.
bool LoadConvertDll();
// CONVERT_EXT on a copy of the block (which must be ConvertBlockSize bytes): its result byte, false when
// the library or the entry is missing or the call raised.
bool CallConvertExt(const QByteArray& block);
