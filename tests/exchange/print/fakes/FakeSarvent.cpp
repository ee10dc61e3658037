// A stand-in for the warehouse add-on's library, copied by the tests into an add-on folder as
// SARVENT.DLL. The test steers it through the environment: FAKE_SARVENT_LOG (a file each call appends a
// line to, and the load and unload too) and FAKE_SARVENT_VERSION (the version text it tells, up to the
// buffer it is given). FAKE_SARVENT_OLD builds an old add-on that has "RunSarvent" in place of
// "RunTalvirSarvent" and none of the other entries; FAKE_SARVENT_BARE one with no entry at all.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void fakeLog(const std::string& line) {
    if (const char* path = std::getenv("FAKE_SARVENT_LOG"))
        std::ofstream(path, std::ios::app) << line << '\n';
}

struct Loaded {
    Loaded() { fakeLog("load"); }
    ~Loaded() { fakeLog("unload"); }
} loaded;

[[maybe_unused]] void run(const char* entry, uintptr_t window, const char* code, const char* text) {
    fakeLog(std::string(entry) + " " + (window ? "window" : "none") + " " + code + " [" + text + "]");
}

}  // namespace

extern "C" {

#if defined(FAKE_SARVENT_BARE)
void SomethingElse() {}
#elif defined(FAKE_SARVENT_OLD)
void RunSarvent(uintptr_t window, const char* code, const char* text) {
    run("RunSarvent", window, code, text);
}
#else
void RunTalvirSarvent(uintptr_t window, const char* code, const char* text) {
    run("RunTalvirSarvent", window, code, text);
}
void RunSarvent(uintptr_t window, const char* code, const char* text) {
    run("RunSarvent", window, code, text);
}
void RunTalvirSarventDO(uintptr_t window, const char* code, const char* text) {
    run("RunTalvirSarventDO", window, code, text);
}
void GetSarventVersionNumber(int32_t size, char* buffer) {
    const char* version = std::getenv("FAKE_SARVENT_VERSION");
    const std::string text = version ? version : "2.530";
    const size_t n = text.size() < size_t(size) - 1 ? text.size() : size_t(size) - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    fakeLog("GetSarventVersionNumber " + std::to_string(size));
}
int32_t NewDU_FromTalvir(uint8_t fromDeclaration) {
    fakeLog("NewDU_FromTalvir " + std::to_string(fromDeclaration));
    return 7;
}
int32_t NewDO_FromTalvir(uint8_t fromDeclaration) {
    fakeLog("NewDO_FromTalvir " + std::to_string(fromDeclaration));
    return 8;
}
#endif
}
