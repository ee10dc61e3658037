// The standard functions of scripts that the local library lacks: files, programs, messages, folder
// choice and the variables of other data sources. Every command runs in three stages (preparing,
// executing, finishing); an error of a stage reaches the script as the stage's text, the command name
// and the error's message in double quotes.
#pragma once

#include "framework/values/uclstub.h"

class TQorStdFuncStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorStdFuncStub() = default;

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override;

  private:
    std::unique_ptr<TVarValue> Execute(const QString& name, const TPPUParams& params);
};

// The package's registration: puts TQorStdFuncStub into the class registry so that a class data source
// creates it by name; again does nothing.
namespace qOrStdFunc {
void Register();
}

// Starts the command line (split as the run time splits one, never through a shell) in folder. Without
// wait: true once started. With it: waits timeout milliseconds at a time, asking after each whether to
// wait on; No ends the program. False, after a message, for a failed start, a non-zero exit code or an
// ended program.
bool qorRunProgram(const QString& commandLine, const QString& folder, int timeout, bool wait);
