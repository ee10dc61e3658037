// A description as packets carry it: Windows-1251 bytes.
#pragma once

#include "platform/win/TextCodec.h"

#include <QByteArray>
#include <QString>

namespace updater_tests {

inline QByteArray cp1251(const QString& text) {
    return QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251));
}

}  // namespace updater_tests
