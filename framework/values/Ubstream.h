// A read-only file stream that reads its file in blocks of 61440 bytes, for reading multi-page document
// files from the front: the small reads of a document's stream form (lengths, names) are served from the
// block. Only reading on from the start is buffered; a reader that starts again calls Reset.
#pragma once

#include <QFile>
#include <QString>

#include <memory>

class TBufStream {
  public:
    static constexpr qint64 kBlockSize = 0xF000;

    // Opens the file (a stored name, through the path resolver) and reads its first block;
    // rtl::FileOpenError when it cannot be opened.
    explicit TBufStream(const QString& fileName);
    TBufStream(const TBufStream&) = delete;
    TBufStream& operator=(const TBufStream&) = delete;

    // Up to count bytes into destination, fewer at the end of the file (0 there).
    qint64 Read(char* destination, qint64 count);
    // The next block of the file into the buffer.
    void FillBuffer();
    // Back to the file's first byte.
    void Reset();
    // A copy of the whole file under the name, replacing a file there; refused onto this stream's own file,
    // which a copy would truncate while reading it. Reset before reading on.
    void SaveToFile(const QString& fileName);

    QFile& File() { return file_; }
    qint64 BufPos = 0;

  private:
    QFile file_;
    std::unique_ptr<char[]> buffer_;
    qint64 filled_ = 0;  // bytes the last block filled
};
