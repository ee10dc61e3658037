// Locking an archive record that another user may hold.
#pragma once

#include <cstdint>

// Locks the record of the selected area, asking Retry or Cancel while another user holds it; false on
// Cancel.
bool LockRecordWithRetry(uint32_t recNo);
