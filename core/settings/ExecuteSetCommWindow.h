// The communication settings window ("Настройки коммуникации") belongs to the exchange subsystem, which
// lies above the settings: the program sets this hook at start to a function that creates the window,
// shows it modally, frees it and answers whether it was closed with OK. Unset, there is no window to
// show and the answer is false.
#pragma once

#include <functional>

extern std::function<bool()> ExecuteSetCommWindow;
