/*
 * Holds the one hook table of the program, made on the first call and shared by later callers.
 */
#include "ui/shell/ShellHooks.h"

TShellHooks& ShellHooks() {
    static TShellHooks hooks;
    return hooks;
}
