// A read-only view of an open file through a shared mapping of its pages, for reads that must give the
// file's bytes as they are now and that come too often to cost a system call each (a shared table's
// records, an index's change counter). On a local disk the mapped pages are the file's own pages in the
// system's cache, which every write to the file changes at once, whoever writes: a read here is as fresh
// as a read call. A network folder's client may keep mapped pages it no longer checks with the server, so
// no view is made there and the callers read the file as before. A read of bytes the file no longer holds
// (another program cut it short) fails as a short read does, rather than stopping the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xbase {

class FileView {
  public:
    FileView() = default;
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Maps the file of the descriptor, which must stay open while the view is attached, when it lies on
    // a local disk; answers whether it did.
    bool attach(int fd);
    void detach();
    bool attached() const { return base_ != nullptr; }

    // Copies n bytes at offset into dst; false when there is no view or the file does not hold them (the
    // caller then reads the file).
    bool read(uint64_t offset, void* dst, size_t n);

  private:
    bool map(size_t length);

    int fd_ = -1;
    const char* base_ = nullptr;
    size_t length_ = 0;  // of the mapping, which may reach past the end of the file as it grows
};

}  // namespace xbase
