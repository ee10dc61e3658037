/*
 * Defines the hooks, which stay empty until assigned; test before calling.
 */
#include "core/settings/SetGroupsHooks.h"

std::function<void(const QString& folder)> ReopenSharedNsiTables;
std::function<void()> ClearRateCache;
std::function<void()> RecodeRubleCodes;
