/*
 * Turns an error's kind, file, tag and detail into one Russian message for what(), and keeps kind,
 * file and tag for callers to read.
 */
#include "platform/xbase/index/IndexError.h"

namespace xbase {

namespace {

std::string composeMessage(IndexError::Kind kind, const std::string& file, const std::string& tag,
                           const std::string& detail) {
    std::string text = "Индексный файл \"" + file + "\"";
    // An empty tag means the error concerns the file as a whole.
    if (!tag.empty())
        text += ", тег \"" + tag + "\"";
    switch (kind) {
        case IndexError::Kind::Damaged:
            text += ": файл повреждён (" + detail + "). Требуется переиндексация.";
            break;
        // detail is left out here, so it may be empty.
        case IndexError::Kind::Busy:
            text += " занят другим пользователем.";
            break;
        case IndexError::Kind::Mismatch:
            text += " не соответствует таблице (" + detail + "). Требуется переиндексация.";
            break;
        // These kinds add no words of their own: detail alone must explain the error.
        case IndexError::Kind::Io:
        case IndexError::Kind::Usage:
        case IndexError::Kind::Expression:
            text += ": " + detail;
            break;
    }
    return text;
}

}  // namespace

IndexError::IndexError(Kind kind, const std::string& file, const std::string& tag, const std::string& detail)
    : std::runtime_error(composeMessage(kind, file, tag, detail)), kind_(kind), file_(file), tag_(tag) {}

}  // namespace xbase
