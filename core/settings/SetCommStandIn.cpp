/*
 * Defines the hook empty, so it tests false until something is assigned.
 */
#include "core/settings/SetCommStandIn.h"

std::function<bool()> ExecuteSetCommWindow;
