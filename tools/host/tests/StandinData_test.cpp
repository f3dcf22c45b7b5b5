#include "StandinData.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "BlobPacker.h"

namespace {

// Packed payload bytes, without the blob header, per input byte; 1.0 or more means packing gained
// nothing. Callers pass non-empty data.
double PackedRatio(const TBytes& data) {
  return static_cast<double>(PackBlob(data).size() - kBlobHeaderSize) / static_cast<double>(data.size());
}

TEST(MakePaddedImage, KeepsTheImageAndHitsTheSize) {
  const TBytes image = {'M', 'Z', 0x90, 0x00, 0x03};
  // 5 leaves the image unpadded, 6 adds one byte, and 100'003 adds a large amount of padding.
  for (const std::size_t size : {std::size_t{5}, std::size_t{6}, std::size_t{100'003}}) {
    const TBytes padded = MakePaddedImage(image, size, 1, 300);
    ASSERT_EQ(padded.size(), size);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), padded.begin()));
  }
  // A size smaller than the 5-byte image is rejected.
  EXPECT_THROW(MakePaddedImage(image, 4, 1, 300), std::invalid_argument);
}

TEST(MakePaddedImage, SameSeedSameBytesOtherSeedOtherBytes) {
  const TBytes image = {'M', 'Z'};
  const TBytes first = MakePaddedImage(image, 50'000, 42, 300);
  EXPECT_EQ(first, MakePaddedImage(image, 50'000, 42, 300));
  EXPECT_NE(first, MakePaddedImage(image, 50'000, 43, 300));
}

// The fresh share is the knob that brings each stand-in to its packed size, so it must steer the ratio.
TEST(AppendMixedData, FreshShareSteersThePackedRatio) {
  double previous = 0;
  for (const unsigned share : {0u, 200u, 400u, 600u, 800u, kAllFresh}) {
    TBytes data;
    // The seed is the same each round, so only the share changes the data.
    TSplitMix64 random{5};
    AppendMixedData(data, 400'000, share, random);
    ASSERT_EQ(data.size(), 400'000u);
    const double ratio = PackedRatio(data);
    EXPECT_GT(ratio, previous) << "share " << share;
    previous = ratio;
  }
  // previous now holds the ratio for kAllFresh, the largest share.
  EXPECT_GE(previous, 1.0) << "all-fresh data must not pack";
}

TEST(AppendMixedData, RejectsShareAboveAll) {
  TBytes data;
  TSplitMix64 random{1};
  EXPECT_THROW(AppendMixedData(data, 10, kAllFresh + 1, random), std::invalid_argument);
}

TEST(MakeOpaqueData, HeadMakesItPackSlightly) {
  const std::size_t size = 600'000;
  const TBytes plain = MakeOpaqueData(size, 0, 9);
  const TBytes headed = MakeOpaqueData(size, 20'000, 9);
  ASSERT_EQ(plain.size(), size);
  ASSERT_EQ(headed.size(), size);
  EXPECT_GE(PackedRatio(plain), 1.0);
  // A 20'000-byte head must save more than 0.5% but less than 3%.
  EXPECT_LT(PackedRatio(headed), 0.995);
  EXPECT_GT(PackedRatio(headed), 0.97);
  // A head larger than the size is rejected.
  EXPECT_THROW(MakeOpaqueData(10, 11, 9), std::invalid_argument);
}

}  // namespace
