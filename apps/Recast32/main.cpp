// Recast32: the batch converter. Windowless: it reads the task file its first argument names, converts
// the documents, and tells how it went by Error.txt in the user folder and its exit code alone.
#include <filesystem>
#include <string>
#include <vector>

#include "converter/run/Convert.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv[0], ec);
    converter::ConvertSetup setup;
    setup.programFolder = self.parent_path().string();
    return converter::convert(args, setup);
}
