/*
 * Builds and takes apart a byte stream of tagged values. Integers and text go out as a kind byte
 * followed by a little-endian number or length-prefixed bytes. On reading, consumed bytes pass
 * through byte() or take(), which raise EComponentStream when too few are left. A caller gets the
 * kind from readValue() and hands it to the matching payload method.
 */
#include "importscheme/ComponentStream.h"

namespace {

[[noreturn]] void broken() {
    throw EComponentStream(QStringLiteral("Stream read error"));
}

}  // namespace

void ComponentWriter::writeLE(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out_ += char((v >> (8 * i)) & 0xFF);
}

// Text beyond 255 bytes is cut, since its length must fit one byte.
void ComponentWriter::writeStr(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out_ += char(n);
    out_ += s.substr(0, n);
}

// Takes the narrowest kind that holds v: 127 goes out as vaInt8, 128 as vaInt16, 40000 as vaInt32.
void ComponentWriter::writeInteger(int32_t v) {
    if (v >= -128 && v <= 127) {
        writeValue(vaInt8);
        writeLE(uint32_t(v), 1);
    } else if (v >= -32768 && v <= 32767) {
        writeValue(vaInt16);
        writeLE(uint32_t(v), 2);
    } else {
        writeValue(vaInt32);
        writeLE(uint32_t(v), 4);
    }
}

void ComponentWriter::writeString(std::string_view s) {
    if (s.size() <= 255) {
        writeValue(vaString);
        out_ += char(s.size());
    } else {
        writeValue(vaLString);
        writeLE(uint32_t(s.size()), 4);
    }
    out_ += s;
}

void ComponentWriter::writeIdent(std::string_view ident) {
    writeValue(vaIdent);
    writeStr(ident);
}

void ComponentWriter::writeSet(const std::vector<std::string>& members) {
    writeValue(vaSet);
    for (const std::string& m : members)
        writeStr(m);
    // An empty string closes the set, so no member may itself be empty.
    writeStr({});
}

uint8_t ComponentReader::byte() {
    if (pos_ >= in_.size())
        broken();
    return uint8_t(in_[pos_++]);
}

std::string_view ComponentReader::take(size_t n) {
    // Comparing with left() avoids the sum pos_ + n, which could wrap.
    if (n > left())
        broken();
    const std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
}

uint32_t ComponentReader::readLE(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(byte()) << (8 * i);
    return v;
}

void ComponentReader::readSignature() {
    if (take(kFilerSignature.size()) != kFilerSignature)
        broken();
}

TValueType ComponentReader::readValue() {
    const uint8_t b = byte();
    if (b > vaUTF8String)
        broken();
    return TValueType(b);
}

// Peeks without moving pos_ and without readValue()'s range check.
TValueType ComponentReader::nextValue() const {
    if (pos_ >= in_.size())
        broken();
    return TValueType(uint8_t(in_[pos_]));
}

void ComponentReader::readListEnd() {
    if (readValue() != vaNull)
        broken();
}

std::string ComponentReader::readStr() {
    return std::string(take(byte()));
}

int32_t ComponentReader::readIntegerOf(TValueType kind) {
    switch (kind) {
        case vaInt8:
            // The narrow cast restores the sign: byte FE is read as 254 and becomes -2.
            return int8_t(readLE(1));
        case vaInt16:
            return int16_t(readLE(2));
        case vaInt32:
            return int32_t(readLE(4));
        default:
            broken();
    }
}

std::string ComponentReader::readStringOf(TValueType kind) {
    switch (kind) {
        case vaString:
            return std::string(take(byte()));
        case vaLString:
            return std::string(take(readLE(4)));
        default:
            broken();
    }
}

// Consumes the closing empty string too, so the next read starts at the item after the set.
std::vector<std::string> ComponentReader::readSetBody() {
    std::vector<std::string> members;
    for (std::string m = readStr(); !m.empty(); m = readStr())
        members.push_back(std::move(m));
    return members;
}
