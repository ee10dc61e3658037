/*
 * Gives the hook variables their storage; all start out empty.
 */
#include "core/settings/SetGroupsStandIn.h"

std::function<void(const QString& folder)> ReopenSharedNsiTables;
std::function<void()> ClearRateCache;
std::function<void()> RecodeRubleCodes;
