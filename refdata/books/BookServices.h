// What the reference books give the rest of the program, installed at start: the reference-book window
// behind the value tree's reference-bound values, the constants book behind F8 of the record-entry
// forms, and the main menu's commands that open the books for maintenance.
#pragma once

#include "model/tree/SpravValue.h"

// The reference-book window answering one request of a reference-bound value.
TSpravChoice RunSpravRequest(const TSpravRequest& request);

void InstallBookServices();
