// The identifier the communication manager knows a package by: the local time in seconds on a fixed
// origin, wrapped to a signed 32-bit number, rounded down to a multiple of 11 and carrying the package's
// size modulo 11, so that the centre can tell a package from its neighbours in time.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <cstdint>

// The identifier of a package of packetSize bytes sent at the local time `at`.
QString MakePacketIdFor(int64_t packetSize, rtl::DateTime at);
