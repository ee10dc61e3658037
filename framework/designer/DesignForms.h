// The designer windows alive in the process, each by a number of its own. Scripts name a window by this
// number ("Self", and the script binding's window commands), never by an address: a number of a window
// that has gone finds nothing.
#pragma once

class TDesignForm;

// A new number, never given before.
int RegisterDesignForm(TDesignForm* Form);
void UnregisterDesignForm(int Id);
// nullptr when no live window has the number.
TDesignForm* FindDesignForm(int Id);
