// The hexadecimal text form of the cipher library the update packets were made with (DEC 3): written in
// upper-case digits, two to a byte; read without regard to letter case, where the blanks, line breaks and
// punctuation of its table are passed over and any other character makes the text unreadable. Its "$"
// starts the digits anew once (a "$" prefix), and its "X" counts as a digit of value 16, as the library
// reads them.
#pragma once

#include <QByteArray>

#include <optional>

namespace updater {

QByteArray decHexText(const QByteArray& bytes);
// nullopt when a character is not of the form's table.
std::optional<QByteArray> decHexBytes(const QByteArray& text);

}  // namespace updater
