// Forwards to the document manager for units that still include this name.
#pragma once

#include "ui/docwindow/DocManager.h"
