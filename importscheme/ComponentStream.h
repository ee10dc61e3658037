// The class library's binary component stream ("TPF0"): a signature, then per object its class and
// name, its properties as name and typed value up to an end mark, and its children. Values carry a
// kind byte in front. The writer builds the stream; the reader takes one apart and never reads past its
// end: every length is checked against the bytes left before anything is taken.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TValueType : uint8_t {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String
};

inline constexpr std::string_view kFilerSignature = "TPF0";

// A stream that does not hold what its marks promise.
class EComponentStream : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

class ComponentWriter {
  public:
    const std::string& bytes() const { return out_; }

    void writeSignature() { out_ += kFilerSignature; }
    void writeValue(TValueType kind) { out_ += char(kind); }
    // A short string: one length byte, at most 255 bytes.
    void writeStr(std::string_view s);
    void writeInteger(int32_t v);
    // vaString up to 255 bytes, vaLString beyond.
    void writeString(std::string_view s);
    void writeIdent(std::string_view ident);
    void writeBoolean(bool v) { writeValue(v ? vaTrue : vaFalse); }
    void writeSet(const std::vector<std::string>& members);
    void writeListEnd() { writeValue(vaNull); }

  private:
    void writeLE(uint32_t v, int bytes);
    std::string out_;
};

class ComponentReader {
  public:
    explicit ComponentReader(std::string_view bytes) : in_(bytes) {}

    bool atEnd() const { return pos_ >= in_.size(); }
    size_t left() const { return in_.size() - pos_; }
    void readSignature();
    TValueType readValue();
    TValueType nextValue() const;
    bool endOfList() const { return nextValue() == vaNull; }
    void readListEnd();
    std::string readStr();
    // The payload of a value whose kind was read already.
    int32_t readIntegerOf(TValueType kind);
    std::string readStringOf(TValueType kind);
    std::vector<std::string> readSetBody();

  private:
    uint8_t byte();
    std::string_view take(size_t n);
    uint32_t readLE(int bytes);

    std::string_view in_;
    size_t pos_ = 0;
};
