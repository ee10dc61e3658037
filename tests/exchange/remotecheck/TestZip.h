// ZIP archives for the remote check tests, made with libzip: each entry with its bytes and, when given,
// the attributes it is stored with (the system that made it and its attribute word).
#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rctest {

struct ZipEntry {
    std::string name;
    std::string bytes;
    int system = -1;  // ZIP_OPSYS_DOS, ZIP_OPSYS_UNIX; -1: libzip's default
    zip_uint32_t attributes = 0;
};

inline QByteArray makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        throw std::runtime_error("cannot make " + path);
    for (const ZipEntry& e : entries) {
        zip_source_t* source = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error("cannot add " + e.name);
        if (e.system >= 0)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, zip_uint8_t(e.system), e.attributes);
    }
    if (zip_close(z) != 0)
        throw std::runtime_error("cannot write " + path);
    FILE* f = std::fopen(path.c_str(), "rb");
    QByteArray all;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        all.append(buffer, qsizetype(n));
    std::fclose(f);
    return all;
}

}  // namespace rctest
