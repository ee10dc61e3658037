// Text of the code pages as QString, for everything above the engine.
#pragma once

#include "platform/win/CodePage.h"

#include <QString>

namespace win {

QString toQString(std::string_view bytes, CodePage cp);
// Throws CodePageError for a character with no best fit in the page.
std::string fromQString(const QString& text, CodePage cp);

}  // namespace win
