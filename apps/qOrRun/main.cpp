// qOrRun: the framework's start program (framework/launcher). It has no window: an error that stops it
// goes to the standard error stream.
#include "framework/launcher/qOrRun.h"

#include "framework/values/ModuleInfo.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    const QString self = qor::executablePath();
    QStringList arguments{self};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    try {
        return TqOrRun(self, arguments).Execute();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
