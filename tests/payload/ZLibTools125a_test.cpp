/*
 * Tests DecodeBlobStream, which replaces a stream's packed bytes with the file a blob header
 * describes, and TMemoryStream. Blobs come from PackTestBlob. A decode succeeds only with the
 * exact size and CRC. The failure cases cover wrong headers, cut or random data, and sizes near
 * the 32-bit limits. Either way, the stream's position must end at 0.
 */
#include "payload/ZLibTools125a.h"

#include <gtest/gtest.h>

#include <vector>

#include "BlobBuilder.h"

namespace {

std::vector<uint8_t> Contents(const TMemoryStream& s) { return {s.Data(), s.Data() + s.Size()}; }

TEST(DecodeBlobStream, RoundTripsTypicalFiles) {
  const std::vector<std::vector<uint8_t>> files = {
      {0xEF, 0xBB, 0xBF},             // a read-me that is only its byte-order mark
      {0x42},                         //
      WordyBytes(9517, 1),            // licence-sized text
      RandomBytes(200'000, 2),        // incompressible: stored blocks
      WordyBytes(1'500'000, 3),       // longer than one 64 KiB window of input
  };
  // Level 0 writes stored blocks, so each file is decoded from stored data as well as from
  // compressed deflate data.
  for (int level : {0, 1, 9}) {
    for (const auto& file : files) {
      const auto blob = PackTestBlob(file, level);
      auto stream = StreamOf(blob.packed);
      ASSERT_TRUE(DecodeBlobStream(stream, blob.header)) << file.size() << " level " << level;
      EXPECT_EQ(Contents(stream), file);
      EXPECT_EQ(stream.Position(), 0u);
    }
  }
}

TEST(DecodeBlobStream, EmptyFileDecodesToEmptyStream) {
  const auto blob = PackTestBlob({});
  auto stream = StreamOf(blob.packed);
  // The CRC-32 of no bytes is 0, so a header of 0, the packed size and 0 describes the empty file.
  EXPECT_TRUE(DecodeBlobStream(stream, {0, blob.header.bhPakSiz, 0}));
  EXPECT_EQ(stream.Size(), 0u);
  EXPECT_EQ(stream.Position(), 0u);
}

TEST(DecodeBlobStream, ReadsFromTheStartWhateverThePosition) {
  const auto file = WordyBytes(5000, 9);
  const auto blob = PackTestBlob(file);
  auto stream = StreamOf(blob.packed);  // position is at the end after writing
  ASSERT_TRUE(DecodeBlobStream(stream, blob.header));
  EXPECT_EQ(Contents(stream), file);
}

TEST(DecodeBlobStream, ReusedStreamDecodesOneFileAfterAnother) {
  TMemoryStream stream;
  // Sizes fall from 70000 to 35000 to 23333, so bytes left over from a longer file would show up
  // in the comparison.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    const auto file = WordyBytes(static_cast<size_t>(70'000 / seed), seed);
    const auto blob = PackTestBlob(file);
    stream.Clear();
    stream.Write(blob.packed.data(), blob.packed.size());
    ASSERT_TRUE(DecodeBlobStream(stream, blob.header));
    EXPECT_EQ(Contents(stream), file);
  }
}

TEST(DecodeBlobStream, RejectsBadHeadersAndBadData) {
  const auto file = WordyBytes(100'000, 4);
  const auto blob = PackTestBlob(file);
  const TBlobHeader h = blob.header;
  auto truncated = blob.packed;
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> garbage = RandomBytes(blob.packed.size(), 5);

  struct Case {
    const char* what;
    TBlobHeader header;
    std::vector<uint8_t> packed;
  };
  // The 1032 case asks for one byte more than 10 packed bytes can yield at deflate's largest ratio
  // of 1032 to 1.
  const Case cases[] = {
      {"wrong CRC", {h.bhCrcVal ^ 1, h.bhPakSiz, h.bhUnpSiz}, blob.packed},
      {"one byte more than the data", {h.bhCrcVal, h.bhPakSiz, h.bhUnpSiz + 1}, blob.packed},
      {"one byte less than the data", {h.bhCrcVal, h.bhPakSiz, h.bhUnpSiz - 1}, blob.packed},
      {"packed size cuts the stream", {h.bhCrcVal, h.bhPakSiz / 2, h.bhUnpSiz}, blob.packed},
      {"truncated stream", {h.bhCrcVal, h.bhPakSiz, h.bhUnpSiz}, truncated},
      {"garbage deflate data", {h.bhCrcVal, h.bhPakSiz, h.bhUnpSiz}, garbage},
      {"no data at all", h, {}},
      {"unpacked size near 4 GiB", {h.bhCrcVal, h.bhPakSiz, 0xFFFFFFFFu}, blob.packed},
      {"unpacked size just over 2 GiB", {h.bhCrcVal, h.bhPakSiz, 0x80000000u}, blob.packed},
      {"packed size near 4 GiB", {h.bhCrcVal, 0xFFFFFFFEu, h.bhUnpSiz}, blob.packed},
      {"more output than deflate can give", {h.bhCrcVal, 10, 10 * 1032 + 1}, blob.packed},
      {"zero packed bytes, some output", {h.bhCrcVal, 0, h.bhUnpSiz}, blob.packed},
  };
  for (const auto& c : cases) {
    auto stream = StreamOf(c.packed);
    EXPECT_FALSE(DecodeBlobStream(stream, c.header)) << c.what;
    EXPECT_EQ(stream.Position(), 0u) << c.what;
  }
}

TEST(DecodeBlobStream, AnyChangedPackedByteIsRejectedOrHarmless) {
  const auto file = WordyBytes(3000, 6);
  const auto blob = PackTestBlob(file);
  // Each packed byte is inverted in turn, and all but the last must make the decode fail.
  for (size_t i = 0; i < blob.packed.size(); ++i) {
    auto damaged = blob.packed;
    damaged[i] ^= 0xFF;
    auto stream = StreamOf(damaged);
    const bool ok = DecodeBlobStream(stream, blob.header);
    if (i + 1 < blob.packed.size()) {
      ASSERT_FALSE(ok) << "byte " << i;
    } else if (ok) {
      // The last byte may hold nothing but the end-of-block code, which is never reached because
      // exactly bhUnpSiz bytes are asked for; what was produced must still be the file.
      EXPECT_EQ(Contents(stream), file);
    }
  }
}

TEST(DecodeBlobStream, PackedSizeBeyondTheDataUsesWhatIsThere) {
  // The packed count in the header is not compared with what the stream holds.
  const auto file = WordyBytes(20'000, 8);
  const auto blob = PackTestBlob(file);
  auto stream = StreamOf(blob.packed);
  EXPECT_TRUE(DecodeBlobStream(stream, {blob.header.bhCrcVal, blob.header.bhPakSiz + 1000, blob.header.bhUnpSiz}));
  EXPECT_EQ(Contents(stream), file);
}

// Writing extends the stream and moves the position. A position past the end is set back to the
// size, where a read gives 0 bytes, and Clear empties the stream and resets the position.
TEST(MemoryStream, ReadsWritesAndKeepsPositionInRange) {
  TMemoryStream s;
  s.Write("abcdef", 6);
  EXPECT_EQ(s.Size(), 6u);
  EXPECT_EQ(s.Position(), 6u);
  s.SetPosition(2);
  s.Write("XY", 2);
  char out[8] = {};
  s.SetPosition(0);
  EXPECT_EQ(s.Read(out, sizeof out), 6u);
  EXPECT_EQ(std::string(out, 6), "abXYef");
  s.SetPosition(100);
  EXPECT_EQ(s.Position(), 6u);
  EXPECT_EQ(s.Read(out, 1), 0u);
  s.Clear();
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Position(), 0u);
}

}  // namespace
