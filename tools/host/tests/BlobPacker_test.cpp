/*
 * Checks PackBlob by reading each blob back with the zlib decoder from Inflate.h: the header
 * fields, a stream whose final block ends exactly at the blob's end, and the original bytes. The
 * inputs cover empty data, the three-byte mark, inputs of 64 and 65 bytes either side of the
 * short-input limit, repetitive text and random bytes. Separate tests bound the packed size for
 * the mark, random data and text.
 */
#include "BlobPacker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Inflate.h"
#include "SplitMix64.h"

namespace {

TBytes RandomBytes(std::size_t count, std::uint64_t seed) {
  TSplitMix64 random{seed};
  TBytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random.Next());
  return bytes;
}

TBytes RepeatedText(std::size_t count) {
  const std::string line = "Vantrel analyses compressed files.\r\n";
  TBytes bytes;
  while (bytes.size() < count) bytes.push_back(static_cast<std::uint8_t>(line[bytes.size() % line.size()]));
  return bytes;
}

struct TPackCase {
  const char* name;
  TBytes data;
};

// Lets gtest print the case name instead of a dump of its bytes.
void PrintTo(const TPackCase& packCase, std::ostream* out) { *out << packCase.name; }

class PackBlobTest : public ::testing::TestWithParam<TPackCase> {};

// Every blob must read back through zlib exactly as the setup reads it.
TEST_P(PackBlobTest, HeaderAndStreamReadBackThroughZlib) {
  const TBytes& data = GetParam().data;
  const TBytes blob = PackBlob(data);

  ASSERT_GE(blob.size(), kBlobHeaderSize);
  EXPECT_EQ(Le32(blob, 0), ZlibCrc32(data));
  EXPECT_EQ(Le32(blob, 4), blob.size() - kBlobHeaderSize);
  EXPECT_EQ(Le32(blob, 8), data.size());

  const TInflated inflated = InflateRaw(std::span(blob).subspan(kBlobHeaderSize));
  EXPECT_TRUE(inflated.ended);
  EXPECT_EQ(inflated.unusedIn, 0u) << "the final block must end at the end of the blob";
  EXPECT_EQ(inflated.bytes, data);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PackBlobTest,
    ::testing::Values(TPackCase{"Empty", {}}, TPackCase{"ByteOrderMark", {0xEF, 0xBB, 0xBF}},
                      TPackCase{"ShortLowAndHighBytes", {0x00, 0x8F, 0x90, 0xFF, 'A', 0x0D, 0x0A}},
                      TPackCase{"ShortRandom", RandomBytes(64, 3)}, TPackCase{"JustAboveShort", RandomBytes(65, 4)},
                      TPackCase{"RepeatedText", RepeatedText(200'000)},
                      TPackCase{"Random", RandomBytes(300'000, 7)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PackBlob, ByteOrderMarkTakesFivePackedBytes) {
  // 12 header bytes plus the 5-byte fixed-code block.
  EXPECT_EQ(PackBlob(TBytes{0xEF, 0xBB, 0xBF}).size(), kBlobHeaderSize + 5);
}

// Stored blocks cost 5 bytes per block of at most 64 KiB; Huffman-coding random bytes costs
// several bytes per thousand.
TEST(PackBlob, RandomDataStaysInStoredBlocks) {
  const TBytes data = RandomBytes(1'000'000, 11);
  const std::size_t packed = PackBlob(data).size() - kBlobHeaderSize;
  // For 1,000,000 random bytes, at most 500 bytes of overhead are allowed.
  EXPECT_LE(packed, data.size() + data.size() / 2000);
}

TEST(PackBlob, RepetitiveDataShrinks) {
  const TBytes data = RepeatedText(200'000);
  // 200,000 bytes of repeated text must pack, header included, to under 2,000 bytes.
  EXPECT_LT(PackBlob(data).size(), data.size() / 100);
}

}  // namespace
