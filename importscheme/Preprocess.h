// The text treatment of every value a scheme's value source gives: cut on the left and the right by a
// count of characters or up to a substring, a prefix and a postfix, then read as a date in the locale's
// short form.
#pragma once

#include "importscheme/StrUtils.h"

#include <QString>

enum TCutMethod { cmPos, cmSubstr };

struct TPreprocessRules {
    TCutMethod CutLeftMethod = cmPos;
    TCutMethod CutRightMethod = cmPos;
    int32_t CutLeft = 0;
    int32_t CutRight = 0;
    QString CutLeftSubstr;
    QString CutRightSubstr;
    bool ConvertToDate = false;
    TDateOrder DateOrder = doDMY;
    QString Prefix;
    QString Postfix;

    bool operator==(const TPreprocessRules&) const = default;
};

QString PreprocessValue(const QString& text, const TPreprocessRules& rules);
