// The framework's one rule for names of variables, commands, fields and properties: two names match when
// their upper-case forms under the Windows ANSI rules (code page 1251, so Cyrillic letters and Ё fold too)
// are equal, compared exactly.
#pragma once

#include <QString>

bool CompareNames(const QString& a, const QString& b);
