// The three guarded stages every command of the framework's stubs runs in (preparing, executing,
// finishing): an error of a stage reaches the script as the stage's text, the command name, a blank and
// the error's message in double quotes.
#pragma once

#include "framework/values/Uparams.h"

#include <QString>

#include <functional>
#include <memory>

class TVarValue;

// prepare takes what the command works on (the base stub has freed the previous result before);
// execute makes the result value, which is then turned into the result record.
std::unique_ptr<TPPUParam> RunGuardedCommand(const QString& name, const std::function<void()>& prepare,
                                             const std::function<std::unique_ptr<TVarValue>()>& execute);

// A stub whose commands need nothing taken beforehand: preparing is the base stub's freeing alone.
std::unique_ptr<TPPUParam> RunGuardedCommand(const QString& name,
                                             const std::function<std::unique_ptr<TVarValue>()>& execute);
