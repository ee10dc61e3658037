// Texts in failure messages of the remote check tests, readable rather than as code units.
#pragma once

#include <QString>

#include <string>

inline std::string show(const QString& s) {
    return s.toStdString();
}
