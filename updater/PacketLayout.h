// The layout of an update packet file (little-endian): the header length L (2 bytes, at most 5000), the
// file's total size (4 bytes), L bytes of header (the enciphered description as hexadecimal text, then its
// 32-character digest) and, from 6 + L to the end, the ZIP archive of the files to install.
#pragma once

namespace updater {

inline constexpr int kPacketPrefix = 6;          // the two size fields
inline constexpr int kPacketDigestLength = 32;   // MD5 as hexadecimal text
inline constexpr int kPacketMaxHeader = 5000;    // the most L may be

}  // namespace updater
