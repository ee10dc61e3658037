/*
 * Converts text at the engine's boundary through CP1251 both ways; exception messages are decoded
 * as UTF-8 instead.
 */
#include "core/data/EngineText.h"

#include "platform/win/TextCodec.h"

#include <exception>

std::string ToEngineText(const QString& text) {
    return win::fromQString(text, win::CodePage::Cp1251);
}

QString FromEngineText(std::string_view bytes) {
    return win::toQString(bytes, win::CodePage::Cp1251);
}

QString EngineMessage(const std::exception& e) {
    return QString::fromUtf8(e.what());
}
