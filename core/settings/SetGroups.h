// The twenty setting groups of the settings container, and the groups they hold.
#pragma once

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/SetGroupsPrint.h"
