// A loader package as the launcher expects one: "Init" takes the launcher's module handle and returns when
// "the application" ends. It writes the file named by QORRUN_TEST_MARK.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void Init(void* moduleInstance) {
    if (const char* mark = std::getenv("QORRUN_TEST_MARK"))
        if (FILE* f = std::fopen(mark, "w")) {
            std::fprintf(f, "init %s\n", moduleInstance ? "handle" : "none");
            std::fclose(f);
        }
}
