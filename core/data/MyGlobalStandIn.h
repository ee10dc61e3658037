// Moved: the holder's values are in MyGlobalValues.h.
#pragma once

#include "core/data/MyGlobalValues.h"

using TMyGlobal = TMyGlobalValues;
