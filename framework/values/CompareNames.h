// The framework's one rule for names of variables, commands, fields and properties: two names match when
// their upper-case forms under the Windows ANSI rules (code page 1251, so Cyrillic letters and Ё fold too)
// are equal, compared exactly.
#pragma once

#include <QString>

bool CompareNames(const QString& a, const QString& b);

// A declared name as the tables keep it: every character of code 32 or less removed (so "a b" declares
// AB, as the reader reads it), then upper-cased by the same ANSI rules.
QString StrName(const QString& name);
