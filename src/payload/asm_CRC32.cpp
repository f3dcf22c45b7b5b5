#include "payload/asm_CRC32.h"

#include <cpuid.h>
#include <immintrin.h>
#include <zlib.h>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the eight-byte loop assumes little-endian words");

namespace {

bool DetectCarrylessMultiply() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
}

// Read once at start-up, constant afterwards.
const bool HasCarrylessMultiply = DetectCarrylessMultiply();

uint32_t UpdateByTable(const uint8_t* p, size_t n, uint32_t acc) {
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    for (int i = 0; i < 8; ++i, word >>= 8) acc = (acc >> 8) ^ Crc32Table[(acc ^ word) & 0xFF];
  }
  for (; n > 0; --n, ++p) acc = (acc >> 8) ^ Crc32Table[(acc ^ *p) & 0xFF];
  return acc;
}

#define VT_CLMUL __attribute__((target("pclmul,sse4.1")))

VT_CLMUL __m128i Load(const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

// x * k folded forward over 128 bits, added to the next block.
VT_CLMUL __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds 64 bytes at a time with carry-less multiplication and reduces the remainder by Barrett's
// method. The constants are powers of x modulo the CRC polynomial, bit-reflected.
// Needs n >= 64; returns the accumulator after the largest multiple of 16 bytes, which it reports
// in `done`.
VT_CLMUL uint32_t UpdateByFolding(const uint8_t* p, size_t n, uint32_t acc, size_t& done) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
  const uint8_t* const start = p;

  __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(acc)));
  __m128i x2 = Load(p + 16), x3 = Load(p + 32), x4 = Load(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; n -= 64, p += 64) {
    x1 = Fold(x1, k1k2, Load(p));
    x2 = Fold(x2, k1k2, Load(p + 16));
    x3 = Fold(x3, k1k2, Load(p + 32));
    x4 = Fold(x4, k1k2, Load(p + 48));
  }
  x1 = Fold(x1, k3k4, x2);
  x1 = Fold(x1, k3k4, x3);
  x1 = Fold(x1, k3k4, x4);
  for (; n >= 16; n -= 16, p += 16) x1 = Fold(x1, k3k4, Load(p));

  // 128 bits to 64, then to 32 by Barrett reduction.
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_srli_si128(x, 4), _mm_clmulepi64_si128(_mm_and_si128(x, mask32), k5, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
  x = _mm_xor_si128(x, t);

  done = static_cast<size_t>(p - start);
  return static_cast<uint32_t>(_mm_extract_epi32(x, 1));
}

}  // namespace

void Crc32Init(uint32_t& acc) { acc = 0xFFFFFFFFu; }

void Crc32Update(const void* data, int32_t length, uint32_t& acc) {
  if (length <= 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t n = static_cast<size_t>(length);
  if (n >= 64) {
    if (!HasCarrylessMultiply) {
      acc = ~static_cast<uint32_t>(crc32_z(~acc, p, n));
      return;
    }
    size_t done = 0;
    acc = UpdateByFolding(p, n, acc, done);
    p += done;
    n -= done;
  }
  acc = UpdateByTable(p, n, acc);
}
