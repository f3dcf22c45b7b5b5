/*
 * Checks the payload resources of the built setup program, which is loaded as a data file only.
 * Each blob is decoded with ReadPayloadBlob and compared with the file StandIn reads for it, and
 * its header sizes are matched against the resource and the table. Further tests check the read-me
 * contents, the total size, the icon, logo, manifest and version resources, and that a missing,
 * short or damaged resource is refused.
 */
#include "payload/BlobReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "WinTestPaths.h"

namespace {

struct TBlobExpectation {
  int id;
  const wchar_t* file;
  uint32_t unpacked;
  uint32_t packed;  // what the real product's blob packs to; the stand-ins land near it
};

constexpr TBlobExpectation Blobs[] = {
    {128, L"Vantrel.exe", 3'063'352, 1'051'331}, {129, L"ReadMe_en.txt", 3, 5},
    {130, L"ReadMe_de.txt", 3, 5},               {131, L"License_en.txt", 9'517, 3'394},
    {132, L"License_de.txt", 10'372, 3'980},     {133, L"vtres.dll", 641'080, 224'714},
    {134, L"Vantrel.chm", 4'446'188, 4'440'491}, {135, L"Uninstall.exe", 119'352, 48'559},
};

std::vector<uint8_t> StandIn(const wchar_t* name) {
  std::ifstream in(std::filesystem::path(WinePath(VT_STANDIN_DIR) + L"\\" + name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SetupResources : public ::testing::Test {
 protected:
  // Loaded as data, so its resources can be read without running any of its code.
  void SetUp() override {
    module_ = LoadLibraryExW(BuildPath(L"VantrelSetup.exe").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(SetupResources, EveryBlobDecodesToItsStandIn) {
  TMemoryStream stream;  // one stream for all, as the setup does
  for (const auto& b : Blobs) {
    TBlobHeader header;
    ASSERT_TRUE(ReadPayloadBlob(module_, b.id, stream, header)) << b.id;
    EXPECT_EQ(header.bhUnpSiz, b.unpacked) << b.id;
    ASSERT_EQ(stream.Size(), b.unpacked) << b.id;
    EXPECT_EQ(std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size()), StandIn(b.file)) << b.id;

    HRSRC info = FindResourceExW(module_, RT_RCDATA, MAKEINTRESOURCEW(b.id), 1031);
    ASSERT_NE(info, nullptr) << b.id << " carries language 1031";
    // The resource holds a 12-byte header followed by exactly the packed bytes.
    EXPECT_EQ(header.bhPakSiz, SizeofResource(module_, info) - 12) << b.id;
    // Only sizes above 100 are compared, within 10 percent; this leaves out the 5-byte read-me
    // blobs.
    if (b.packed > 100) {
      EXPECT_NEAR(header.bhPakSiz, b.packed, b.packed / 10) << b.id;
    }
  }
}

TEST_F(SetupResources, ReadMeBlobsHoldTheByteOrderMarkOnly) {
  TMemoryStream stream;
  for (int id : {129, 130}) {
    TBlobHeader header;
    ASSERT_TRUE(ReadPayloadBlob(module_, id, stream, header));
    EXPECT_EQ(std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size()),
              (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
  }
}

TEST_F(SetupResources, InstalledFilesTotalTheProductSize) {
  uint64_t total = 0;
  for (const auto& b : Blobs)
    if (b.id != 129 && b.id != 130) total += b.unpacked;
  // The six installed files sum to 8,289,861 bytes; the two read-me blobs are not counted.
  EXPECT_EQ(total, 8'289'861u);
}

TEST_F(SetupResources, ProgramCarriesIconLogoManifestAndVersion) {
  EXPECT_NE(FindResourceW(module_, L"MAINICON", RT_GROUP_ICON), nullptr);
  HRSRC logo = FindResourceW(module_, MAKEINTRESOURCEW(101), RT_BITMAP);
  ASSERT_NE(logo, nullptr);
  // A bitmap resource begins with its BITMAPINFOHEADER, so the logo's size can be read directly.
  const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module_, logo)));
  EXPECT_EQ(info->biWidth, 48);
  EXPECT_EQ(info->biHeight, 48);
  EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
  EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
}

TEST_F(SetupResources, MissingOrShortResourceIsRefused) {
  TMemoryStream stream;
  TBlobHeader header;
  EXPECT_FALSE(ReadPayloadBlob(module_, 136, stream, header));
  // 11 bytes is one short of the 12-byte header.
  TWinCallOverride shortResource(&TWinCalls::SizeofResource, +[](HMODULE, HRSRC) -> DWORD { return 11; });
  EXPECT_FALSE(ReadPayloadBlob(module_, 128, stream, header));
}

TEST_F(SetupResources, DamagedBlobIsRefused) {
  HRSRC info = FindResourceW(module_, MAKEINTRESOURCEW(131), RT_RCDATA);
  ASSERT_NE(info, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module_, info)));
  // Static so that the captureless lambda, which must convert to a plain function pointer, can
  // reach it. The flipped byte lies halfway through the copy.
  static std::vector<uint8_t> damaged;
  damaged.assign(bytes, bytes + SizeofResource(module_, info));
  damaged[damaged.size() / 2] ^= 0x55;
  TWinCallOverride lock(&TWinCalls::LockResource, +[](HGLOBAL) -> LPVOID { return damaged.data(); });
  TMemoryStream stream;
  TBlobHeader header;
  EXPECT_FALSE(ReadPayloadBlob(module_, 131, stream, header));
}

}  // namespace
