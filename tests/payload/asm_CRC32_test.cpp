/*
 * Checks the table-driven CRC-32 routines against zlib and against a one-byte-at-a-time reference
 * loop. Crc32Init seeds an accumulator, Crc32Update folds bytes into it across any number of
 * calls, and the caller inverts the accumulator to get the finished checksum. CrcOf wraps that
 * sequence for one buffer. The tests cover known strings, the table itself, every length up to 600
 * at sixteen start offsets, megabyte buffers, split feeds and a negative length.
 */
#include "payload/asm_CRC32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "BlobBuilder.h"

namespace {

// Init, a single Update and the final inversion give a value that compares directly with zlib's
// crc32 started from 0.
uint32_t CrcOf(const void* data, int32_t n) {
  uint32_t acc;
  Crc32Init(acc);
  Crc32Update(data, n, acc);
  return ~acc;
}

// The plain one-lookup-a-byte loop: the reference every faster path must equal.
uint32_t ByteLoopAcc(const uint8_t* p, size_t n, uint32_t acc) {
  for (size_t i = 0; i < n; ++i) acc = (acc >> 8) ^ Crc32Table[(acc ^ p[i]) & 0xFF];
  return acc;
}

TEST(Crc32, KnownVectors) {
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(1000, 'a'), static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(std::string(1000, 'a').data()), 1000))},
  };
  // Only the length is streamed on failure, which tells the cases apart without printing the
  // 1000-character text.
  for (const auto& c : cases) EXPECT_EQ(CrcOf(c.text.data(), static_cast<int32_t>(c.text.size())), c.crc) << c.text.size();
}

TEST(Crc32, TableIsTheStandardOne) {
  EXPECT_EQ(Crc32Table[0], 0u);
  EXPECT_EQ(Crc32Table[1], 0x77073096u);
  EXPECT_EQ(Crc32Table[128], 0xEDB88320u);
  EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
  // zlib's own table checks all 256 entries, not just the four spot values above.
  const z_crc_t* zlibTable = get_crc_table();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Crc32Table[i], zlibTable[i]) << i;
}

TEST(Crc32, EqualsByteLoopAndZlibForEveryLengthAndAlignment) {
  const auto buf = RandomBytes(4096 + 64, 7);
  // The start moves across 16 byte offsets and every length from 0 to 600, so each block path and
  // its leftover bytes are compared with the byte loop.
  for (size_t offset = 0; offset < 16; ++offset) {
    for (size_t n = 0; n <= 600; ++n) {
      const uint8_t* p = buf.data() + offset;
      // Starting the reference from all ones and inverting at the end matches what Crc32Init and
      // CrcOf do, so both paths use the same seed.
      const uint32_t expected = ~ByteLoopAcc(p, n, 0xFFFFFFFFu);
      ASSERT_EQ(CrcOf(p, static_cast<int32_t>(n)), expected) << "offset " << offset << " length " << n;
      ASSERT_EQ(expected, crc32(0, p, static_cast<uInt>(n)));
    }
  }
  // From offset 3, these lengths reach close to the end of the 4160-byte buffer: 3 + 4096 = 4099.
  for (size_t n : {4096u, 4095u, 4033u}) {
    EXPECT_EQ(CrcOf(buf.data() + 3, static_cast<int32_t>(n)), ~ByteLoopAcc(buf.data() + 3, n, 0xFFFFFFFFu));
  }
}

TEST(Crc32, LargeRandomBuffersMatchZlib) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const auto buf = RandomBytes(1'000'000 + seed * 37, seed);
    EXPECT_EQ(CrcOf(buf.data(), static_cast<int32_t>(buf.size())),
              crc32(0, buf.data(), static_cast<uInt>(buf.size())));
  }
}

TEST(Crc32, PiecewiseUpdatesEqualOneUpdate) {
  const auto buf = RandomBytes(10'000, 3);
  // The pieces are 1, 6, 56, 1, 1, 65, 870, 3097, 5902 and 1 bytes, so an update that ends
  // mid-block is followed by one that starts mid-block. The accumulator carries across the calls
  // without inversion.
  const size_t cuts[] = {0, 1, 7, 63, 64, 65, 130, 1000, 4097, 9999, 10'000};
  uint32_t acc;
  Crc32Init(acc);
  for (size_t i = 1; i < std::size(cuts); ++i)
    Crc32Update(buf.data() + cuts[i - 1], static_cast<int32_t>(cuts[i] - cuts[i - 1]), acc);
  EXPECT_EQ(~acc, CrcOf(buf.data(), 10'000));
}

TEST(Crc32, NegativeLengthFeedsNothing) {
  uint32_t acc = 0x12345678u;
  // A negative length must leave the accumulator as it was.
  Crc32Update("abc", -1, acc);
  EXPECT_EQ(acc, 0x12345678u);
  Crc32Init(acc);
  // Init seeds all ones, the same value ByteLoopAcc is started from.
  EXPECT_EQ(acc, 0xFFFFFFFFu);
}

}  // namespace
