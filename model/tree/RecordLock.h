// Locking an archive record that another user may hold.
#pragma once

#include <cstdint>

// Locks the record of the selected area, asking Retry or Cancel while another user holds it; the question
// closes itself after 3 s, as Cancel. False on Cancel. The selected area is the caller's again afterwards.
bool LockRecordWithRetry(uint32_t recNo);
