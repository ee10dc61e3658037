// The switches of a framework program, read once per process. An argument beginning with "-" names a
// parameter whose value is the next argument, whatever it looks like (-skin x.ini); every other argument
// is positional, in the order met.
#pragma once

#include "platform/rtl/StringList.h"

#include <QString>
#include <QStringList>

#include <memory>

class TqOrParamManager {
  public:
    // The process's arguments as they came.
    TqOrParamManager();
    // A command line of its own, split by the run time's rule; its first argument is the program's name.
    explicit TqOrParamManager(const QString& commandLine);

    // Keeps the text and reads its arguments after the program's name.
    void Parse(const QString& commandLine);
    // The first named parameter of that name, without regard to case; "" when none.
    QString GetByName(const QString& name) const;
    // Positional parameter n from 0; "" and an error entry in the log when there is none.
    QString GetByNumber(int n) const;

    const QString& CommandLine() const { return commandLine_; }
    const rtl::StringList& Named() const { return named_; }
    const rtl::StringList& Positional() const { return positional_; }

  private:
    void parseArguments(const QStringList& args);

    QString commandLine_;
    rtl::StringList named_;
    rtl::StringList positional_;
};

extern std::unique_ptr<TqOrParamManager> qOrParamManager;
