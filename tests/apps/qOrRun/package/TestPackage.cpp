// A package of the program the loader holds: it calls the loader's code, which it finds only when the
// loader's symbols are global.
extern "C" int qOrRunTestLoaderValue();

extern "C" __attribute__((visibility("default"))) int qOrRunTestPackageValue() {
    return qOrRunTestLoaderValue();
}
