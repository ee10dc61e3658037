// A folder made once for a whole test run (the demo work folder, the installed program folder), taken
// into a test's own folder: tests change their folder, and each must find it as it was made. Files keep
// their times, which tables and their indexes are judged by; the settings files that name the made
// folder's own path name the copy's instead, as if it had been made there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

namespace made_folder_copy {

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool replaceAll(std::string& text, const std::string& from, const std::string& to) {
    bool replaced = false;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        replaced = true;
    }
    return replaced;
}

// The path as it is written in a file: as it is, and as the program stores it ("\" separators).
inline std::string storedForm(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

inline std::filesystem::path withoutClosingSlash(const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace made_folder_copy

// Copies `from` with all it holds into `to` (made when missing). The error text; empty when copied.
inline std::string copyMadeFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    using namespace made_folder_copy;
    // Settings files are small; what is larger (programs, tables) is copied as it is.
    constexpr std::uintmax_t kLargestSettingsFile = 1 << 20;
    std::error_code ec;
    const fs::path source = fs::canonical(from, ec);
    if (ec)
        return "the made folder " + from.string() + " is missing: " + ec.message();
    const fs::path target = withoutClosingSlash(fs::absolute(to));
    fs::create_directories(target, ec);
    if (ec)
        return "the folder " + to.string() + " cannot be made: " + ec.message();
    // The made folder as its maker named it and as it really is, when a link leads there.
    std::vector<std::pair<std::string, std::string>> renames;
    for (const fs::path& name : {withoutClosingSlash(fs::absolute(from)), source}) {
        renames.emplace_back(name.string(), target.string());
        renames.emplace_back(storedForm(name.string()), storedForm(target.string()));
    }
    const auto fail = [](const fs::path& path, const std::error_code& error) {
        return "cannot copy " + path.string() + ": " + error.message();
    };
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& file = it->path();
        const fs::path copy = target / file.lexically_relative(source);
        if (it->is_symlink(ec)) {
            fs::copy_symlink(file, copy, ec);
        } else if (it->is_directory(ec)) {
            fs::create_directories(copy, ec);
        } else {
            std::string text = it->file_size(ec) <= kLargestSettingsFile ? readWhole(file) : std::string();
            bool renamed = false;
            // Only a text names a folder: a binary file's lengths and offsets would break.
            if (text.find('\0') == std::string::npos)
                for (const auto& [was, is] : renames)
                    renamed = replaceAll(text, was, is) || renamed;
            if (renamed) {
                std::ofstream out(copy, std::ios::binary | std::ios::trunc);
                out << text;
                out.close();
                if (!out)
                    return "cannot write " + copy.string();
                fs::permissions(copy, fs::status(file).permissions(), ec);
            } else {
                fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
            }
            if (!ec)
                fs::last_write_time(copy, fs::last_write_time(file), ec);
        }
        if (ec)
            return fail(file, ec);
    }
    return ec ? fail(source, ec) : std::string();
}

}  // namespace testsupport
