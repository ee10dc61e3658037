// The application's error display, for an error that a command of the archive catches so that it can go
// on or put its window back in order.
#pragma once

#include <exception>

void ShowApplicationError(const std::exception& e);
