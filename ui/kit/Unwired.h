// A control or event whose handler nobody registered, or a hook the program never installed, met while
// the program runs: a hole in the program's wiring. It is never passed over in silence: the trace log
// gets a line naming it, a user who pressed something is told that the function is not there, and a test
// program fails the running test (its main points the reporter at its framework).
#pragma once

#include <QString>

#include <functional>

// what: the handler's or hook's name; userAction: a user pressed or chose something that reached it.
void ReportUnwired(const QString& what, bool userAction);

// The text a user is shown for a function that is not there.
QString UnwiredFunctionText();

// Called with the report before anything else; process-wide; returns the reporter before. A test
// program's reporter fails the running test, and then nothing is logged or shown.
using TUnwiredReporter = std::function<void(const QString& what)>;
TUnwiredReporter SetUnwiredReporter(TUnwiredReporter reporter);
