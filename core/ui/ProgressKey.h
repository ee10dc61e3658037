// Progress of long table work as the program's progress windows take it: a key-down event whose key
// code is 65536 minus the percentage done. A window recognises such a code by its high byte and takes
// 65536 minus the code as the position; a real key never has those bits, so it is left alone.
#pragma once

class QObject;

inline constexpr int ProgressKeyCode(int percent) {
    return 65536 - percent;
}
// Whether a key code is a progress code (any of bits 4 to 6 of its high byte set, nothing above).
inline constexpr bool IsProgressKeyCode(int key) {
    return key > 0 && key < 65536 && ((key >> 8) & 0x70) != 0;
}
inline constexpr int ProgressOfKeyCode(int key) {
    return 65536 - key;
}

// Tells the window (none: nothing) the percentage done. Sent: handled before the call returns; posted:
// queued for the window. Either way the application then handles its pending events.
void SendProgressKey(QObject* window, int percent, bool wait);
// Lets the application handle its pending events, so the windows stay alive during long work.
void ProcessPendingEvents();
