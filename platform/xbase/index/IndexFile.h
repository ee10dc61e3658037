// One index file on disk, shared by the CDX and NTX formats: positioned reads and writes, the share mode
// of the open, and the index lock. In shared mode every call runs inside a scope that holds the index lock
// (shared for reads, exclusive for writes) and compares the file's change token with the one seen last,
// so pages cached from before another process wrote are dropped. A write scope writes what the call
// changed only when it commits; an exception leaves the file as it was and the caches empty. A walk of the
// tree (a seek, a step) needs the lock only when it reads the file: see walk().
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/xbase/dbf/FileView.h"
#include "platform/xbase/index/IndexError.h"

namespace xbase {

enum class IndexOpenMode { Shared, Exclusive, ReadOnly };

class IndexFile {
  public:
    virtual ~IndexFile();
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    const std::string& path() const { return path_; }
    // The name without the folder, as messages show it.
    const std::string& fileName() const { return name_; }
    IndexOpenMode openMode() const { return mode_; }
    // Other processes may use the file at the same time.
    bool sharedUse() const { return mode_ != IndexOpenMode::Exclusive; }

    class ReadScope {
      public:
        explicit ReadScope(IndexFile& file);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

      private:
        IndexFile& file_;
    };

    class WriteScope {
      public:
        explicit WriteScope(IndexFile& file);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;
        void commit();

      private:
        IndexFile& file_;
        bool done_ = false;
    };

    // Runs a call that only reads the tree. In shared use it first reads the change token without the
    // lock (see readToken): when it is the one seen last, the pages held are the file's as it is now (a writer moves the
    // token once its pages are written), so the call uses them without the lock, and takes the lock only
    // when it must read a page, checking the token again under it. A token that moved in between means
    // the pages used so far may be from before another user's change: the call runs again from the
    // start, under the lock. Inside another scope it is part of that one.
    template <class F>
    auto walk(F&& f) -> decltype(f()) {
        if (depth_ == 0) {
            try {
                UnlockedWalk scope(*this);
                return f();
            } catch (const StaleWalk&) {
            }
        }
        ReadScope scope(*this);
        return f();
    }

  protected:
    // create: make the file (or empty an existing one). lockOffset: the byte of the index lock.
    IndexFile(std::string path, IndexOpenMode mode, uint64_t lockOffset, bool create);

    // Reads n bytes; a file that ends before them is damaged. On a local disk they are copied from a view
    // of the file, which is the file as it is now, without a system call.
    void readExact(uint64_t offset, void* buffer, size_t n, const std::string& tag);
    // Reads what there is (for headers of files being checked); returns the count read.
    size_t readSome(uint64_t offset, void* buffer, size_t n);
    // Reads the change token's bytes, on a local disk from the view, which a walk looks at without a
    // system call.
    size_t readToken(uint64_t offset, void* buffer, size_t n);
    void writeAll(uint64_t offset, const void* buffer, size_t n);
    // Pages by offset; adjacent ones go out in one write.
    void writePages(const std::map<uint32_t, std::string>& pages);
    uint64_t fileSize() const;
    void truncateTo(uint64_t size);

    bool inScope() const { return depth_ > 0; }
    bool inWriteScope() const { return depth_ > 0 && writing_; }

    [[noreturn]] void fail(IndexError::Kind kind, const std::string& tag, const std::string& detail) const;
    [[noreturn]] void damaged(const std::string& tag, const std::string& detail) const {
        fail(IndexError::Kind::Damaged, tag, detail);
    }

    // The bytes other processes' writers change on every commit, read from the file.
    virtual std::string readChangeToken() = 0;
    // Forget every page and header read so far.
    virtual void dropCaches() = 0;
    // Called when the outermost scope has its lock and has looked at the change token.
    virtual void scopeStarted() {}
    // Called once the write lock is held, before the first change of a write scope.
    virtual void beginChanges() {}
    // Write every changed page and header; in shared use also move the change token on.
    virtual void writeChanges() = 0;
    // Forget changes made in memory by a scope that did not commit.
    virtual void discardChanges() = 0;

  private:
    // Thrown out of a walk begun without the lock when the token moved before a page had to be read.
    struct StaleWalk {};
    class UnlockedWalk {
      public:
        explicit UnlockedWalk(IndexFile& file);
        ~UnlockedWalk();
        UnlockedWalk(const UnlockedWalk&) = delete;
        UnlockedWalk& operator=(const UnlockedWalk&) = delete;

      private:
        IndexFile& file_;
    };

    enum class Entry { Read, Walk, Write };
    void enter(Entry entry);
    void leave(bool commit);
    void lockIndex(bool exclusive);
    void unlockIndex();
    void checkToken();
    // A walk begun without the lock is about to read the file: the lock first, and the token unchanged.
    void lockForReading();

    std::string path_;
    std::string name_;
    IndexOpenMode mode_;
    uint64_t lockOffset_;
    int fd_ = -1;
    FileView view_;
    int depth_ = 0;
    bool writing_ = false;
    bool locked_ = false;    // the outermost scope holds the index lock
    bool unlocked_ = false;  // a walk that has not read the file and holds no lock
    bool failed_ = false;
    bool haveToken_ = false;
    std::string token_;
};

}  // namespace xbase
