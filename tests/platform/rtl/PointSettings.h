// Format settings with "." for decimals and a blank between thousands, as the program sets them.
#pragma once

#include "platform/rtl/FormatSettings.h"

inline rtl::FormatSettings pointSettings() {
    rtl::FormatSettings fs;
    fs.decimalSeparator = u'.';
    fs.thousandSeparator = u' ';
    return fs;
}
