// The commodity classifier's additional unit of a code.
#pragma once

#include <QString>

#include <optional>

// The 3-character unit ED of the classifier record of the code (followed by the additional code when that
// is not blank); none when the classifier lacks the key or does not open.
std::optional<QString> ClassifierUnit(const QString& code, const QString& addCode);
