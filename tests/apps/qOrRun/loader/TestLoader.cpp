// A loader package as the launcher expects one: "Init" takes the launcher's module handle and returns when
// "the application" ends. It writes the file named by QORRUN_TEST_MARK, and whether the package named by
// QORRUN_TEST_PACKAGE, which calls the loader's own code, could be loaded.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int qOrRunTestLoaderValue() {
    return 7;
}

extern "C" __attribute__((visibility("default"))) void Init(void* moduleInstance) {
    if (const char* mark = std::getenv("QORRUN_TEST_MARK"))
        if (FILE* f = std::fopen(mark, "w")) {
            std::fprintf(f, "init %s\n", moduleInstance ? "handle" : "none");
            if (const char* package = std::getenv("QORRUN_TEST_PACKAGE"))
                std::fprintf(f, "package %s\n", ::dlopen(package, RTLD_NOW) ? "loaded" : ::dlerror());
            std::fclose(f);
        }
}
