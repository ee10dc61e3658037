// The library's routines about the program and the machine: the command line, the program file's
// version texts and the type of a drive.
#include <sys/vfs.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "converter/lib/Files.h"
#include "converter/lib/Library.h"
#include "converter/lib/Strings.h"
#include "converter/runtime/Args.h"
#include "platform/win/PathResolver.h"

#ifndef TALV_VERSION
#define TALV_VERSION "1.0.0.0"
#endif

namespace converter {
namespace {

using xbase::FunctionCall;

namespace fs = std::filesystem;

// The drive types as Windows numbers them.
enum DriveType { kDriveUnknown = 0, kNoRootFolder = 1, kFixed = 3, kRemote = 4, kCdRom = 5, kRamDisk = 6 };

std::string commandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string line(std::istreambuf_iterator<char>(in), {});
    while (!line.empty() && line.back() == '\0')
        line.pop_back();
    for (char& c : line) {
        if (c == '\0')
            c = ' ';
    }
    return line;
}

// A drive ("C", "C:", "C:\") or a folder through the path resolver; no argument: the current folder.
int driveType(const std::string& drive) {
    std::string stored = trimmed(drive);
    if (stored.size() == 1 || (stored.size() == 2 && stored[1] == ':'))
        stored = stored.substr(0, 1) + ":\\";
    const std::string real = stored.empty() ? std::string(".") : win::resolvePath(stored);
    if (win::isUnreachablePath(real))
        return kNoRootFolder;
    struct statfs st{};
    if (::statfs(real.c_str(), &st) != 0)
        return kNoRootFolder;
    switch (static_cast<unsigned long>(st.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
            return kRemote;
        case 0x9660:      // ISO 9660
        case 0x15013346:  // UDF
            return kCdRom;
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
            return kRamDisk;
        default:
            return kFixed;
    }
}

// Only the program's own file carries version texts here; this system's files have no version block.
std::string versionText(const std::string& file, const std::string& key) {
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    const fs::path asked = fs::canonical(win::resolvePath(nameFromText(file)), ec);
    if (ec || asked != self)
        return std::string();
    const std::string k = upperAscii(trimmed(key));
    return k.empty() || k == "FILEVERSION" || k == "PRODUCTVERSION" ? std::string(TALV_VERSION) : std::string();
}

}  // namespace

void registerProgramFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("GETCOMMANDLINE", 0, 0, [](FunctionCall& c) { c.result.setCharacter(nameToText(commandLine())); }, 'C');
    // FILEVERSIONINFO(file, [key]): the file's version ("FileVersion" unless another key is asked).
    t.add("FILEVERSIONINFO", 1, 2, [](FunctionCall& c) {
        c.result.setCharacter(versionText(c.text(0), given(c, 1) ? c.text(1) : std::string()));
    }, 'C');
    t.add("GETDRIVETYPE", 0, 1, [](FunctionCall& c) {
        c.result.setNumeric(driveType(given(c, 0) ? nameFromText(c.text(0)) : std::string()));
    }, 'N');
}

}  // namespace converter
