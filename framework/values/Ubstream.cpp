#include "framework/values/Ubstream.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileLock.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <cstring>

TBufStream::TBufStream(const QString& fileName)
    : file_(QString::fromStdString(win::resolvePath(fileName.toStdString()))),
      buffer_(std::make_unique<char[]>(kBlockSize)) {
    if (!file_.open(QIODevice::ReadOnly))
        throw rtl::FileOpenError(fileName, win::ownErrorWords(file_.errorString()));
    FillBuffer();
}

void TBufStream::FillBuffer() {
    const qint64 n = file_.read(buffer_.get(), kBlockSize);
    if (n < 0)
        throw rtl::ReadError();
    filled_ = n;
}

qint64 TBufStream::Read(char* destination, qint64 count) {
    qint64 remaining = count;
    while (remaining > 0) {
        const qint64 available = filled_ - BufPos;
        if (available < 0)
            throw rtl::Exception(QStringLiteral("Error of stream buffer block"));
        if (available == 0) {
            FillBuffer();
            BufPos = 0;
            if (filled_ == 0)
                break;
            continue;
        }
        const qint64 n = std::min(available, remaining);
        std::memcpy(destination + (count - remaining), buffer_.get() + BufPos, size_t(n));
        BufPos += n;
        remaining -= n;
    }
    return count - remaining;
}

void TBufStream::Reset() {
    file_.seek(0);
    BufPos = 0;
    FillBuffer();
}

void TBufStream::SaveToFile(const QString& fileName) {
    file_.seek(0);
    try {
        win::copyFile(file_.fileName().toStdString(), win::resolvePath(fileName.toStdString()),
                      size_t(kBlockSize));
    } catch (const win::FileError& e) {
        throw rtl::Exception(QString::fromUtf8(e.what()));
    }
}
