// The engine's entry points, with the names the program calls them by. Most act on the selected work
// area. Failures throw xbase::EngineError, whose code tells them apart (11011 the file is held by
// another user, 10245 the record is locked by another user) and whose message names the file.
// The expression calls (sx_EvalString, sx_Locate, sx_DBFilter, sx_Query, sx_Count, ...) are declared
// in SxExpr.h, the index calls (sx_IndexTag, sx_Seek, sx_SetScope, ...) in SxIndex.h.
#pragma once

#include "platform/xbase/dbf/DbfError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace xbase {

// Open modes of sx_Use.
inline constexpr int kOpenShared = 0;
inline constexpr int kOpenReadOnly = 1;
inline constexpr int kOpenExclusive = 2;

// Drivers of sx_Use and sx_CreateNew: Clipper tables (NTX, DBT memos) and FoxPro tables (CDX, FPT).
inline constexpr int kDriverNtx = 1;
inline constexpr int kDriverCdx = 2;

// Data types of sx_Replace.
inline constexpr int kReplaceInteger = 1;
inline constexpr int kReplaceLong = 2;
inline constexpr int kReplaceDouble = 8;
inline constexpr int kReplaceLogical = 128;
inline constexpr int kReplaceText = 1024;  // dates as "YYYYMMDD", blank for none
inline constexpr int kReplaceMemo = 3072;

// A value given to sx_Replace; its kind must suit the data type.
using SxValue = std::variant<int32_t, int64_t, double, bool, std::string_view>;

// Called with the percentage done (1 to 100, each value once) while sx_Pack and sx_Zap run.
using TableProgressCallback = std::function<void(int percent)>;

}  // namespace xbase

// Areas. sx_Use opens a table in the lowest free area, selects it and answers its number; an empty
// alias is the file's name without folder and extension.
int sx_Use(std::string_view file, std::string_view alias, int openMode, int driver);
void sx_Close();                          // the selected area
int sx_Select(int area);                  // answers the area selected before
int sx_WorkArea(std::string_view alias);  // 0 for a free alias, the selected area for an empty one

// Settings. Translation is per area; the rest is engine-wide.
void sx_SetTranslate(bool on);
void sx_SetDateFormat(int format);  // 0 American, 1 ANSI, 2 British, 3 French, 4 German, 5 Italian, 6 Spanish
void sx_SetCentury(bool on);
void sx_SetDeleted(bool hide);
// Answers the property's value; with a value, sets it first and answers the previous one.
int sx_SysProp(int item, std::optional<int> value = std::nullopt);

// Protection.
void sx_SetPassword(std::string_view password);
bool sx_DbfEncrypt();
bool sx_IsEncrypted(int area);  // area 0: the selected one

// Creation: sx_CreateNew begins a table (answers a creation area, 0 on failure), sx_CreateField adds
// its fields, sx_CreateExec writes it and ends the creation area. The new table is left closed.
int sx_CreateNew(std::string_view file, std::string_view alias, int driver, int fieldCount);
bool sx_CreateField(std::string_view name, std::string_view type, int width, int decimals);
bool sx_CreateExec();

// Position.
void sx_GoTop();
void sx_GoBottom();
void sx_Go(uint32_t recNo);
void sx_Skip(int64_t count);
bool sx_Eof();
bool sx_Bof();
uint32_t sx_RecNo();
uint32_t sx_RecCount();

// Fields, by name (numbers from 1). sx_FieldOffset is the byte offset in the record of sx_GetRecord,
// whose byte 0 is the deleted flag.
int sx_FieldCount();
std::string sx_FieldName(int number);
int sx_FieldNum(std::string_view name);  // 0 when there is no such field
std::string sx_FieldType(std::string_view name);
int sx_FieldWidth(std::string_view name);
int sx_FieldDecimals(std::string_view name);
int sx_FieldOffset(std::string_view name);
int sx_RecSize();
// The same by the number sx_FieldNum answers, for a routine that reads or writes one field in several
// steps: the name is sought once. A number the table has no field for fails as a missing name does.
char sx_FieldTypeAt(int number);
int sx_FieldDecimalsAt(int number);
std::string sx_GetTrimStringAt(int number);
void sx_ReplaceAt(int number, int dataType, xbase::SxValue value);

// Reading the current record. Text of C and M fields is translated when the area translates.
std::string sx_GetString(std::string_view field);
std::string sx_GetTrimString(std::string_view field);
std::string sx_GetDateString(std::string_view field);  // in the engine's date format
int sx_GetInteger(std::string_view field);
int64_t sx_GetLong(std::string_view field);
double sx_GetDouble(std::string_view field);
bool sx_GetLogical(std::string_view field);
// The memo as an engine buffer (NUL-terminated) the caller frees with sx_MemDealloc; nullptr for an
// empty memo. A positive line width breaks longer lines at blanks with CR LF.
char* sx_GetMemo(std::string_view field, int lineWidth);
void sx_MemDealloc(void* buffer);
// A memo as stored, never translated and with every byte kept (pictures and other binary contents).
std::string sx_GetMemoBytes(std::string_view field);
std::string sx_GetRecord();  // the record as stored, deleted flag first, not translated
bool sx_Deleted();

// Writing.
void sx_Replace(std::string_view field, int dataType, xbase::SxValue value);
void sx_PutRecord(std::string_view record);
// Stores the bytes into a memo field as they are, never translated.
void sx_PutMemoBytes(std::string_view field, std::string_view bytes);
void sx_AppendBlank();
void sx_Append();
void sx_Delete();
void sx_Recall();
void sx_Commit();
void sx_Pack();
void sx_Zap();
// The engine-wide callback of sx_Pack and sx_Zap; an empty one reports nothing.
void sx_SetTableProgress(xbase::TableProgressCallback callback);
// Copies the visible records of the selected area, in its order and scope, into a new table file.
bool sx_CopyFile(std::string_view file);
// Writes a new, empty table file with the selected area's structure (fields and memo file, no index).
bool sx_CopyStructure(std::string_view file);

// Locks: true when taken. sx_Rlock lets go of the area's other record locks, as Clipper's RLOCK does.
bool sx_Rlock(uint32_t recNo);
bool sx_Flock();
void sx_Unlock(uint32_t recNo);  // 0: every lock of the area
