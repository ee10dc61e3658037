// What the status bar reads of the machine: the toggle keys (Num Lock, Caps Lock, Insert) and the memory
// load. Both are read through one installable reader each; the toolkit offers no portable way to read
// the lock lights, so without an installed reader the keys read as off, as they do on a machine without
// a keyboard or a display.
#pragma once

#include <functional>

struct TKeyToggles {
    bool NumLock = false;
    bool CapsLock = false;
    bool Insert = false;
};

using KeyTogglesReader = std::function<TKeyToggles()>;
// Installs the reader of the toggle keys (empty: all off) and gives back the one before.
KeyTogglesReader SetKeyTogglesReader(KeyTogglesReader reader);
TKeyToggles ReadKeyToggles();

using MemoryLoadReader = std::function<int()>;
// Installs the reader of the memory load (empty: the system's own) and gives back the one before.
MemoryLoadReader SetMemoryLoadReader(MemoryLoadReader reader);
// The share of the physical memory in use, in percent (0 when it cannot be read).
int ReadMemoryLoad();
