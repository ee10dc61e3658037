// libFuzzer target for the printed-document reader: the input is the bytes of a ".ppd" file. Any input
// must load into a document or raise the reader's error (rtl::ReadError, or the program's exception for a
// value it refuses): no crash, no allocation or loop beyond what the bytes hold. A document that loads is
// written again and must read back. (It need not write the same bytes the second time: a memo's NUL
// character is kept by one read and ends the text at the next.) Built with -DTALV_FUZZ=ON (clang):
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTALV_FUZZ=ON -DTALV_BENCH=OFF
//   cmake --build build-fuzz --target ppd_fuzz
//   build-fuzz/fuzz/ppd_fuzz <work-dir> fuzz/ppd_corpus
#include "framework/document/Udoc.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "ppd_fuzz: %s\n", what);
    std::abort();
}

QByteArray written(const qor::TDoc& doc) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    doc.SaveToStream(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    qor::TDoc doc;
    try {
        doc.LoadFromStream(in);
    } catch (const rtl::Exception&) {
        // A damaged file is refused whole.
        return 0;
    }
    const QByteArray first = written(doc);
    QByteArray copy = first;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    qor::TDoc reread;
    try {
        reread.LoadFromStream(again);
    } catch (const rtl::Exception&) {
        broken("a document it wrote does not read back");
    }
    return 0;
}
