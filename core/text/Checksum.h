// The CRC-32 the program stamps its files and packets with, and the random digit strings that other
// programs must be able to draw again from the same seed.
#pragma once

#include <QString>

#include <cstdint>

// The start value of Crc32Buffer; every program that recomputes such a checksum starts from it.
constexpr uint32_t Crc32StartValue = 0xFFFFFFFFu;
constexpr int Crc32MaxLength = 65535;

// The reflected CRC-32 step (polynomial 0xEDB88320) over length bytes, without a final inversion: crc is
// updated and answered. More than Crc32MaxLength bytes in one call raise rtl::Exception.
uint32_t Crc32Update(const void* data, uint32_t& crc, int length);
uint32_t Crc32Buffer(const void* data, int length);

// The program's pseudo-random generator: 32-bit linear congruential, seed := seed * 134775813 + 1, and
// a number below n is the high half of seed * n.
class TProgramRandom {
  public:
    explicit TProgramRandom(uint32_t seed) : seed_(seed) {}
    // A number from 0 to n - 1; 0 for n <= 0.
    int Next(int n);

  private:
    uint32_t seed_;
};

// count decimal digits, each the next number below 10 of the generator seeded with seed.
QString RandomDigits(uint32_t seed, int count);
