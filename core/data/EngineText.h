// Text between the program and the engine. Above the engine text is QString; the engine takes and gives
// CP1251 bytes (it turns them into the table's OEM bytes itself when the area translates).
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Throws win::CodePageError for a character CP1251 has no best fit for.
std::string ToEngineText(const QString& text);
QString FromEngineText(std::string_view bytes);
// An engine error's message (UTF-8) as text.
QString EngineMessage(const std::exception& e);
