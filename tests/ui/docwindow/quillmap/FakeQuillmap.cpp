// A stand-in for the import-scheme library in the document window tests. The test steers it through
// the environment: FAKE_QUILLMAP_LOG (a file each call appends a line to), FAKE_QUILLMAP_EDIT ("0": the
// user cancels the schema editor), FAKE_QUILLMAP_SCHEMA and FAKE_QUILLMAP_SOURCE (the names the editor
// ends with) and FAKE_QUILLMAP_IMPORT ("0": the import fails). The import copies the tables the test
// prepared in the folder "<source>.tables" into the target folder, as the library writes its tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

std::string fakeEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void fakeLog(const std::string& line) {
    const std::string path = fakeEnv("FAKE_QUILLMAP_LOG");
    if (!path.empty())
        std::ofstream(path, std::ios::app) << line << '\n';
}

void fakePut(char* buffer, const std::string& text) {
    const size_t n = text.size() < 1023 ? text.size() : 1023;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char AdoEditImportSchema(uintptr_t, char* scheme, char* origin) {
    fakeLog(std::string("edit|") + scheme + "|" + origin);
    if (fakeEnv("FAKE_QUILLMAP_EDIT") == "0")
        return 0;
    if (!fakeEnv("FAKE_QUILLMAP_SCHEMA").empty())
        fakePut(scheme, fakeEnv("FAKE_QUILLMAP_SCHEMA"));
    if (!fakeEnv("FAKE_QUILLMAP_SOURCE").empty())
        fakePut(origin, fakeEnv("FAKE_QUILLMAP_SOURCE"));
    return 1;
}

#ifndef FAKE_QUILLMAP_NO_IMPORT
__attribute__((visibility("default"))) unsigned char AdoImportDataBase(uintptr_t, const char* source,
                                                                       const char* target, const char* scheme,
                                                                       int32_t create) {
    namespace fs = std::filesystem;
    std::set<std::string> present;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target, ec))
        present.insert(entry.path().filename().string());
    std::string listing;
    for (const std::string& name : present)
        listing += (listing.empty() ? "" : ",") + name;
    fakeLog(std::string("import|") + source + "|" + target + "|" + scheme + "|" + std::to_string(create) + "|" +
            listing);
    if (fakeEnv("FAKE_QUILLMAP_IMPORT") == "0")
        return 0;
    for (const auto& entry : fs::directory_iterator(std::string(source) + ".tables", ec))
        fs::copy_file(entry.path(), std::string(target) + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing, ec);
    return 1;
}
#endif
}
