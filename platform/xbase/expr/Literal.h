// Text values written as xBase string literals. Filters and keys are often built by pasting a value into
// an expression; going through here, no value can end its literal early and change what the expression
// does. The delimiter is one the value lacks ("", '' or []); a value holding all three is written as
// pieces joined with CHR(34).
#pragma once

#include <string>
#include <string_view>

namespace xbase {

std::string xbaseLiteral(std::string_view value);

}  // namespace xbase
