// A string list whose objects (the pictures shown beside its lines) belong to it: each is freed when its
// line goes, the slot gets another, or the list is cleared or destroyed.
#pragma once

#include "platform/rtl/StringList.h"

class TTalvStringList : public rtl::OwningStringList {};
