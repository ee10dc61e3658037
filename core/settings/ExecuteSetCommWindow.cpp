/*
 * Defines the hook empty, so it tests false until something is assigned.
 */
#include "core/settings/ExecuteSetCommWindow.h"

std::function<bool()> ExecuteSetCommWindow;
