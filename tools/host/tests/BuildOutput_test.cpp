// Checks the stand-ins and blobs that this build made against the product's blob table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "BlobPacker.h"
#include "Inflate.h"

namespace {

// Each row holds the resource id, the file it packs, the expected unpacked size and the packed
// size from the table.
struct TBlobRow {
  int id;
  const char* file;
  std::size_t unpacked;
  std::size_t tablePacked;
};

constexpr TBlobRow kBlobTable[] = {
    {128, "Vantrel.exe", 3'063'352, 1'051'331},  {129, "ReadMe_en.txt", 3, 5},
    {130, "ReadMe_de.txt", 3, 5},                {131, "License_en.txt", 9'517, 3'394},
    {132, "License_de.txt", 10'372, 3'980},      {133, "vtres.dll", 641'080, 224'714},
    {134, "Vantrel.chm", 4'446'188, 4'440'491},  {135, "Uninstall.exe", 119'352, 48'559},
};

const std::filesystem::path kBlobDir = VT_BLOB_DIR;
const std::filesystem::path kStandinDir = VT_STANDIN_DIR;

TBytes ReadStandin(const char* file) { return ReadFileBytes(kStandinDir / file); }

std::string Text(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class BuiltBlobTest : public ::testing::TestWithParam<TBlobRow> {};

TEST_P(BuiltBlobTest, MatchesItsStandinAndTheTable) {
  const TBlobRow& row = GetParam();
  // Blob files are named by resource id, for example blob131.bin.
  const TBytes blob = ReadFileBytes(kBlobDir / ("blob" + std::to_string(row.id) + ".bin"));
  const TBytes file = ReadStandin(row.file);

  // The test stops here on a wrong size, since the checks below compare against this file.
  ASSERT_EQ(file.size(), row.unpacked);
  ASSERT_GE(blob.size(), kBlobHeaderSize);
  EXPECT_EQ(Le32(blob, 0), ZlibCrc32(file));
  EXPECT_EQ(Le32(blob, 4), blob.size() - kBlobHeaderSize);
  EXPECT_EQ(Le32(blob, 8), row.unpacked);

  const TInflated inflated = InflateRaw(std::span(blob).subspan(kBlobHeaderSize));
  EXPECT_TRUE(inflated.ended);
  EXPECT_EQ(inflated.unusedIn, 0u);
  // EXPECT_TRUE on == keeps a failure from printing both vectors, which run to megabytes.
  EXPECT_TRUE(inflated.bytes == file);

  const std::size_t packed = blob.size() - kBlobHeaderSize;
  // Ten percent either way: a table size of 3,394 gives 339, so 3,055 to 3,733 packed bytes pass.
  const std::size_t allowance = row.tablePacked / 10;
  EXPECT_LE(packed, row.tablePacked + allowance);
  EXPECT_GE(packed, row.tablePacked - allowance);
}

INSTANTIATE_TEST_SUITE_P(Payload, BuiltBlobTest, ::testing::ValuesIn(kBlobTable), [](const auto& testInfo) {
  // Test names may hold only letters, digits and underscores, so License_en.txt becomes
  // License_en_txt.
  std::string name = testInfo.param.file;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
});

// This matches the unpacked size of 3 in the table.
TEST(BuiltStandins, ReadMesAreTheByteOrderMarkOnly) {
  for (const char* file : {"ReadMe_en.txt", "ReadMe_de.txt"}) EXPECT_EQ(Text(ReadStandin(file)), "\xEF\xBB\xBF") << file;
}

TEST(BuiltStandins, LicensesAreBomCrlfTextsOfTheProduct) {
  struct TLicense {
    const char* file;
    const char* languageWord;
  };
  for (const TLicense& license : {TLicense{"License_en.txt", "Agreement"}, TLicense{"License_de.txt", "Lizenzvertrag"}}) {
    const std::string text = Text(ReadStandin(license.file));
    SCOPED_TRACE(license.file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every LF must follow a CR and every CR must precede an LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool lineFeedAlone = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
      const bool returnAlone = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
      ASSERT_FALSE(lineFeedAlone || returnAlone) << "at byte " << i;
    }
    for (const char* word : {"Vantrel", "Corvanel", license.languageWord})
      EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST(BuiltStandins, GermanLicenseUsesRealUmlauts) {
  const std::string text = Text(ReadStandin("License_de.txt"));
  for (const char* letter : {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F"})  // ä ö ü ß
    EXPECT_NE(text.find(letter), std::string::npos) << letter;
}

}  // namespace
