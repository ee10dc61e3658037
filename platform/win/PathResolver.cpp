#include "platform/win/PathResolver.h"

#include "platform/win/Registry.h"

#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace win {

namespace {

// Under a plain file, so nothing below it can exist or be made.
constexpr std::string_view kUnreachable = "/dev/null/";

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entry of folder whose name equals name without regard to case; the first in byte order when
// several do.
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    std::vector<std::string> matches;
    while (dirent* entry = ::readdir(dir)) {
        if (QString::fromUtf8(entry->d_name).compare(wanted, Qt::CaseInsensitive) == 0)
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::string unreachable(std::string_view rest) {
    return std::string(kUnreachable) + std::string(rest);
}

}  // namespace

std::optional<std::string> driveFolder(char letter) {
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return std::nullopt;
    std::optional<QString> folder =
        Registry::readString(RegistryRoot::CurrentUser, driveMapKey(), QString(QChar(letter)));
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return folder->toStdString();
}

bool isUnreachablePath(std::string_view resolvedPath) {
    return resolvedPath.substr(0, kUnreachable.size()) == kUnreachable;
}

std::string resolvePath(std::string_view storedPath) {
    std::string path(storedPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        return path;

    std::string base;  // a real folder the rest is looked up in, used as it stands
    std::string rest = path;
    if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        return unreachable("UNC" + path.substr(1));
    }
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        std::optional<std::string> folder = driveFolder(path[0]);
        if (!folder)
            return unreachable(path);
        base = *folder;
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        rest = path.substr(2);
        if (rest.empty() || rest[0] != '/')
            rest.insert(rest.begin(), '/');
    }

    // Walk the components: an exact entry first, then one that differs in case only. Once a component
    // is missing, the rest cannot exist and keeps its stored spelling.
    std::string result = base;
    bool found = true;
    size_t pos = 0;
    if (!rest.empty() && rest[0] == '/') {
        if (result.empty() || result.back() != '/')
            result += '/';
        pos = 1;
    }
    bool trailing = rest.size() > 1 && rest.back() == '/';
    while (pos < rest.size()) {
        size_t end = rest.find('/', pos);
        if (end == std::string::npos)
            end = rest.size();
        std::string name = rest.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty())
            continue;
        std::string folder = result;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        if (found && name != "." && name != ".." && !entryExists(folder + name)) {
            std::optional<std::string> match = findIgnoringCase(folder, name);
            if (match)
                name = *match;
            else
                found = false;
        }
        result = folder + name;
    }
    if (trailing && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

}  // namespace win
