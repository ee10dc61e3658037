// Stand-in for the communication settings window ("Настройки коммуникации") of the exchange subsystem,
// which lies above the settings: that subsystem sets the hook to a function that creates the window,
// shows it modally, frees it and answers whether it was closed with OK. Unset, there is no window to
// show and the answer is false.
#pragma once

#include <functional>

extern std::function<bool()> ExecuteSetCommWindow;
