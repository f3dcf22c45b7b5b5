#pragma once
#include <array>
#include <cstdint>

// CRC-32 as in zlib and PNG: reflected polynomial 0xEDB88320, initial value and final XOR 0xFFFFFFFF.
inline constexpr std::array<uint32_t, 256> Crc32Table = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void Crc32Init(uint32_t& acc);
// Feeds `length` bytes into `acc` without the final XOR; the CRC of a buffer is ~acc afterwards.
// A negative length feeds nothing.
void Crc32Update(const void* data, int32_t length, uint32_t& acc);
