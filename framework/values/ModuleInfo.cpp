#include "framework/values/ModuleInfo.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>

namespace qor {

QString executablePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString moduleFileOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return QString();
    if (inMainProgram(address))
        return executablePath();
    return QFile::decodeName(info.dli_fname);
}

namespace {

struct Probe {
    uintptr_t address;
    bool inside = false;
};

// The first object the loader lists is the program itself; its loaded segments say what it holds.
int probeMainProgram(dl_phdr_info* info, size_t, void* data) {
    auto* probe = static_cast<Probe*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        if (probe->address >= start && probe->address < start + ph.p_memsz)
            probe->inside = true;
    }
    return 1;  // only the first object
}

}  // namespace

bool inMainProgram(const void* address) {
    Probe probe{reinterpret_cast<uintptr_t>(address)};
    dl_iterate_phdr(probeMainProgram, &probe);
    return probe.inside;
}

}  // namespace qor
