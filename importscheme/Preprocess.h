// The text treatment of every value a scheme's value source gives: cut on the left and the right by a
// count of characters or up to a substring, read as a date, then a prefix and a postfix.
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
