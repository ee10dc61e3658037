/*
 * Builds the number from the time's whole seconds t and the size: t = 100 and size 25 give 99 + 3
 * = 102.
 */
#include "exchange/comm/PacketId.h"

#include <cmath>

QString MakePacketIdFor(int64_t packetSize, rtl::DateTime at) {
    const double serial = rtl::dateTimeToSerial(at);
    const auto seconds = int64_t(std::trunc((serial - 722815.0) * 86400.0));
    const auto t = int32_t(uint32_t(uint64_t(seconds)));
    const int64_t id = int64_t(t / 11) * 11 + packetSize % 11;
    return QString::number(int32_t(uint32_t(uint64_t(id))));
}
