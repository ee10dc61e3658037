// A stand-in for the print library in the print bridge tests: each call is a line of the log file
// FAKE_TREPORT_LOG, its arguments separated by tabs; PrintDocSetup answers FAKE_TREPORT_RESULT ("0":
// false, anything else true). Built a second time without PrintDocSetup.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void logLine(const std::string& line) {
    const char* path = std::getenv("FAKE_TREPORT_LOG");
    if (path && *path)
        std::ofstream(path, std::ios::app) << line << '\n';
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void FREInitialize(uintptr_t window, const char* docs,
                                                          const char* defs, const char* forms,
                                                          const char* user, const char* last) {
    logLine("FREInitialize\t" + std::to_string(window) + '\t' + docs + '\t' + defs + '\t' + forms + '\t' +
            user + '\t' + last);
}

#ifndef FAKE_TREPORT_NO_SETUP
__attribute__((visibility("default"))) unsigned char PrintDocSetup(uintptr_t window, const char* docType,
                                                                   const char* data, int32_t mode) {
    logLine("PrintDocSetup\t" + std::to_string(window) + '\t' + docType + '\t' + data + '\t' +
            std::to_string(mode));
    const char* result = std::getenv("FAKE_TREPORT_RESULT");
    return result && std::string(result) == "0" ? 0 : 1;
}
#endif
}
