// qorprint: the print program talv_zrn starts with its print task file (CORVANTA.INI) as the one
// argument. QORPRINT_PDF names a PDF file that the filled form is printed into at once, in place of the
// preview, for runs with no one at the screen: its refusals then go only to the standard error stream.
#include "apps/qorprint/PrintJob.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"

#include <cstdio>

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    if (argc != 2) {
        std::fprintf(stderr, "%s\n", "Запуск: qorprint <файл задания печати>");
        return 1;
    }
    return RunPrintTask(QString::fromLocal8Bit(argv[1]), qEnvironmentVariable("QORPRINT_PDF"));
}
