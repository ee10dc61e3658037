// The warehouse dispatcher's workstation "Сарвент" through its add-on library SARVENT.DLL in the add-on's
// folder: loaded on the first use (from that file only) and kept for the run, its entries looked up by
// name, each of which may be missing. Its documents ("ДУ", "ДО") are made from a declaration whose
// electronic copy the program wrote into the add-on's folder.
#pragma once

#include "ui/docwindow/CheckedLibrary.h"

#include <QString>

#include <cstdint>

inline constexpr char kSarventFileName[] = "SARVENT.DLL";

// The entries as the add-on exports them.
using TSarventRun = void (*)(TAppWindowHandle appHandle, const char* code, const char* text);
using TSarventVersion = void (*)(int32_t size, char* buffer);
using TSarventNewFromTalvir = int32_t (*)(uint8_t fromDeclaration);

// Loads the library when the link is on and its file is there (TSetSarvent::IsAvailable), unless it is
// loaded already; a file that does not load is reported ("Ошибка соединения с библиотекой "Сарвента"!")
// and tried again next time. True when it is loaded.
bool ConnectSarvent();
// Lets the library go; the program's end.
void UnloadSarvent();

// The add-on's new warehouse document (ДУ) or report document (ДО), made from the declaration of its
// folder's copy when fromDeclaration is 1; 0 when there is no such entry.
int NewDUFromDecl(uint8_t fromDeclaration);
int NewDOFromDecl(uint8_t fromDeclaration);
// The add-on's base of documents ("RunTalvirSarvent", else "RunSarvent"), with a warning when it has
// neither; and its base of report documents ("RunTalvirSarventDO").
void ViewDOBase();
void RunDO();
// The add-on's version text (at most 255 characters); empty when it is not connected or tells none.
QString GetSarventVersion();
