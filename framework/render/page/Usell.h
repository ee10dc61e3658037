// The names of the selected fields of a page view, in the order they were selected.
#pragma once

#include "platform/rtl/StringList.h"

namespace qor {

class TSelection : public rtl::StringList {};

}  // namespace qor
