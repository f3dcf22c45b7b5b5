/*
 * Tests the version-resource reader by building resources byte by byte, writing them into copies
 * of the test program with the Win32 resource-update calls and reading them back. Serialize lays
 * out each TVersNode as a header, key, value and children with 4-byte padding, and fills in the
 * total length last. VersionResource assembles a root with fixed info, optional VarFileInfo
 * translations and StringFileInfo tables. ReadVersInfo yields one entry per translation with fixed
 * slots for the known string keys, and GetVersionSuffix turns the FileVersion of a single
 * translation into a short suffix.
 */
#include "services/VersInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WinTestPaths.h"
#include "services/WinCalls.h"

namespace {

namespace fs = std::filesystem;

// One node of a version resource as Windows lays it out: length, value length, type, key, value,
// children, each part starting on a 4-byte boundary.
struct TVersNode {
  std::wstring key;
  uint16_t type = 1;  // 1 text, 0 binary
  std::vector<BYTE> value;
  uint16_t valueLength = 0;  // characters for text, bytes for binary
  std::vector<TVersNode> children;
};

// Zero-fills up to the next multiple of 4: a size of 6 becomes 8, and 8 stays 8.
void PadTo4(std::vector<BYTE>& out) { out.resize((out.size() + 3) / 4 * 4, 0); }

// Writes a 16-bit little-endian value into bytes already reserved; any bits above 0xFFFF are
// dropped.
void Put16(std::vector<BYTE>& out, size_t at, size_t value) {
  out[at] = static_cast<BYTE>(value);
  out[at + 1] = static_cast<BYTE>(value >> 8);
}

// Padding first puts each node on a 4-byte boundary, including a child that follows an odd-length
// value. The six header bytes are reserved up front, and the length is written only after the
// children because it covers the whole subtree. The key is UTF-16 with its terminator and is
// padded before the value.
void Serialize(const TVersNode& node, std::vector<BYTE>& out) {
  PadTo4(out);
  const size_t start = out.size();
  out.resize(start + 6, 0);
  Put16(out, start + 2, node.valueLength);
  Put16(out, start + 4, node.type);
  const auto* key = reinterpret_cast<const BYTE*>(node.key.c_str());
  out.insert(out.end(), key, key + (node.key.size() + 1) * sizeof(wchar_t));
  PadTo4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const auto& child : node.children) Serialize(child, out);
  Put16(out, start, out.size() - start);
}

// Builds a text leaf: the value holds the characters plus terminator, and valueLength counts
// characters. L"1.0" gives 4 characters and 8 bytes.
TVersNode Text(const std::wstring& key, const std::wstring& text) {
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return {key, 1, {first, first + (text.size() + 1) * sizeof(wchar_t)}, static_cast<uint16_t>(text.size() + 1), {}};
}

// A string table named by language and code page in hexadecimal, as L"040904E4" for 0x0409 and
// 0x04E4.
struct TTable {
  const wchar_t* name;
  std::vector<TVersNode> strings;
};

// A whole resource; without translations it has no VarFileInfo at all.
std::vector<BYTE> VersionResource(const std::vector<TTable>& tables, const std::vector<TTransRec>& translations) {
  // Only the signature and structure version are set; the rest of the fixed info is zero.
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  const auto* fixedBytes = reinterpret_cast<const BYTE*>(&fixed);
  TVersNode root{L"VS_VERSION_INFO", 0, {fixedBytes, fixedBytes + sizeof fixed}, sizeof fixed, {}};
  if (!translations.empty()) {
    // Each translation is two little-endian 16-bit words, language then code page, so valueLength
    // is 4 bytes per entry.
    TVersNode var{L"Translation", 0, {}, static_cast<uint16_t>(translations.size() * 4), {}};
    for (const auto& t : translations)
      var.value.insert(var.value.end(), {static_cast<BYTE>(t.Lang), static_cast<BYTE>(t.Lang >> 8),
                                         static_cast<BYTE>(t.CharSet), static_cast<BYTE>(t.CharSet >> 8)});
    // VarFileInfo is placed before StringFileInfo among the root's children.
    root.children.push_back({L"VarFileInfo", 1, {}, 0, {var}});
  }
  TVersNode stringInfo{L"StringFileInfo", 1, {}, 0, {}};
  for (const auto& table : tables) stringInfo.children.push_back({table.name, 1, {}, 0, table.strings});
  root.children.push_back(stringInfo);
  std::vector<BYTE> out;
  Serialize(root, out);
  return out;
}

// Reads a slot as a zero-terminated string, so the text ends at its first zero.
std::wstring Slot(const TLocaVersInfo& info, int key) { return info.Values[key].data(); }

// Copies of this test program, which has no version resource of its own, with resources made by
// the tests put in; removed at the end.
class VersionFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id. Each test's files go into it, numbered by files_.
    folder_ = fs::temp_directory_path() / ("vt_version_" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Gives the path of the running test executable, the base file for every copy.
  static std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
  }

  // Copies the program to a new numbered file and adds the resource as the English (US)
  // VS_VERSION_INFO entry. EndUpdateResourceW with FALSE writes the change to the file instead of
  // discarding it.
  std::wstring WithResource(const std::vector<BYTE>& resource) {
    const fs::path file = folder_ / ("version" + std::to_string(++files_) + ".exe");
    fs::copy_file(ThisProgram(), file);
    HANDLE update = ::BeginUpdateResourceW(file.c_str(), FALSE);
    EXPECT_NE(update, nullptr);
    EXPECT_TRUE(::UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), const_cast<BYTE*>(resource.data()),
                                  static_cast<DWORD>(resource.size())));
    EXPECT_TRUE(::EndUpdateResourceW(update, FALSE));
    return file.wstring();
  }

  fs::path folder_;
  int files_ = 0;
};

constexpr TTransRec UsEnglish{0x0409, 0x04E4};
constexpr TTransRec German{0x0407, 0x04E4};

// Entries follow the order of the translation list, German first, not the order of the string
// tables. Slot 2 holds ProductName and VersInfoFileVersion holds FileVersion. The US table fills
// the first and last keys too, showing that each value lands in the slot of its own key. The third
// translation has no table of its own.
TEST_F(VersionFiles, ReadsTheStringsOfEachTranslationInOrder) {
  const std::wstring file = WithResource(VersionResource(
      {{L"040904E4",
        {Text(L"Comments", L"first key"), Text(L"CompanyName", L"Corvanel"), Text(L"FileVersion", L"1.7.0.4400"),
         Text(L"SpecialBuild", L"last key")}},
       {L"040704E4", {Text(L"ProductName", L"Vantrel DE")}}},
      {German, UsEnglish, {0x0409, 0x04B0}}));
  TVersInfoArr arr;
  uint32_t count = 0;
  ASSERT_TRUE(ReadVersInfo(file, arr, count));
  ASSERT_EQ(count, 3u);
  ASSERT_EQ(arr.size(), 3u);

  EXPECT_EQ(arr[0].Transl.Lang, 0x0407);
  EXPECT_EQ(arr[0].Transl.CharSet, 0x04E4);
  EXPECT_EQ(Slot(arr[0], 2), L"Vantrel DE");
  EXPECT_EQ(Slot(arr[0], VersInfoFileVersion), L"");

  EXPECT_EQ(arr[1].Transl.Lang, 0x0409);
  const wchar_t* expected[VersInfoKeyCount] = {L"first key", L"", L"", L"Corvanel", L"", L"", L"", L"", L"",
                                               L"1.7.0.4400", L"", L"last key"};
  for (int k = 0; k < VersInfoKeyCount; ++k) EXPECT_EQ(Slot(arr[1], k), expected[k]) << VersInfoKeys[k];

  // A translation without its string table reads as all-zero slots.
  EXPECT_EQ(arr[2].Transl.CharSet, 0x04B0);
  for (const auto& slot : arr[2].Values) EXPECT_EQ(slot, TVersInfoSlot{});
}

// A 100-character value keeps its first 64 characters, and slot index 64 holds the terminator.
TEST_F(VersionFiles, LongStringsKeepTheirFirst64Characters) {
  std::wstring hundred;
  // The letters A to Z repeat, so a cut at the wrong place shows in the compared text.
  for (int i = 0; i < 100; ++i) hundred += static_cast<wchar_t>(L'A' + i % 26);
  const std::wstring file =
      WithResource(VersionResource({{L"040904E4", {Text(L"Comments", hundred)}}}, {UsEnglish}));
  TVersInfoArr arr;
  uint32_t count = 0;
  ASSERT_TRUE(ReadVersInfo(file, arr, count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(Slot(arr[0], 0), hundred.substr(0, 64));
  EXPECT_EQ(arr[0].Values[0][64], L'\0');
}

// valueLength claims 60 characters where only 4 exist. The value is the last thing in the
// resource, and the slot ends up holding abc followed by zeros.
TEST_F(VersionFiles, LengthClaimingMoreThanTheResourceIsCutAtItsEnd) {
  TVersNode damaged = Text(L"Comments", L"abc");
  damaged.valueLength = 60;
  const std::wstring file = WithResource(VersionResource({{L"040904E4", {damaged}}}, {UsEnglish}));
  TVersInfoArr arr;
  uint32_t count = 0;
  ASSERT_TRUE(ReadVersInfo(file, arr, count));
  ASSERT_EQ(count, 1u);
  TVersInfoSlot expected{L'a', L'b', L'c'};
  EXPECT_EQ(arr[0].Values[0], expected);
}

// Each case must fail and give an empty suffix. count reports the translations found: 0 without
// VarFileInfo, and 1 when a translation exists but no table does. arr keeps its earlier entry when
// no translation is found and is not checked in the translation-without-strings case.
TEST_F(VersionFiles, NoTranslationOrNoStringIsFalse) {
  TLocaVersInfo marker;
  marker.Transl = German;
  const struct {
    const char* label;
    std::wstring file;
    uint32_t count;
    bool arrKept;
  } cases[] = {
      {"strings without translation",
       WithResource(VersionResource({{L"040904E4", {Text(L"FileVersion", L"1.0")}}}, {})), 0, true},
      {"translation without strings", WithResource(VersionResource({}, {UsEnglish})), 1, false},
      {"no version resource", ThisProgram(), 0, true},
      {"missing file", (folder_ / "missing.exe").wstring(), 0, true},
  };
  for (const auto& c : cases) {
    // arr starts with one German entry and count with 99, so the test can see whether a failed
    // read keeps or overwrites them.
    TVersInfoArr arr{marker};
    uint32_t count = 99;
    EXPECT_FALSE(ReadVersInfo(c.file, arr, count)) << c.label;
    EXPECT_EQ(count, c.count) << c.label;
    if (c.arrKept) {
      ASSERT_EQ(arr.size(), 1u) << c.label;
      EXPECT_EQ(arr[0].Transl.Lang, German.Lang) << c.label;
    }
    EXPECT_EQ(GetVersionSuffix(c.file), L"") << c.label;
  }
}

TEST_F(VersionFiles, SuffixNeedsOneUsEnglishTranslationAndAMajorPart) {
  const struct {
    const char* label;
    std::vector<TTable> tables;
    std::vector<TTransRec> translations;
    const wchar_t* suffix;
  } cases[] = {
      {"setup's own kind", {{L"040904E4", {Text(L"FileVersion", L"1.7.0.4400")}}}, {UsEnglish}, L" v1"},
      {"two digits", {{L"040904E4", {Text(L"FileVersion", L"10.2")}}}, {UsEnglish}, L" v10"},
      {"two translations", {{L"040904E4", {Text(L"FileVersion", L"1.7")}}}, {UsEnglish, UsEnglish}, L""},
      {"German", {{L"040704E4", {Text(L"FileVersion", L"1.7")}}}, {German}, L""},
      {"Unicode code page", {{L"040904B0", {Text(L"FileVersion", L"1.7")}}}, {{0x0409, 0x04B0}}, L""},
      // No dot, or nothing before it: there is no major part, and the label keeps its own text.
      {"no dot", {{L"040904E4", {Text(L"FileVersion", L"4400")}}}, {UsEnglish}, L""},
      {"leading dot", {{L"040904E4", {Text(L"FileVersion", L".7")}}}, {UsEnglish}, L""},
      {"no FileVersion", {{L"040904E4", {Text(L"ProductName", L"Vantrel")}}}, {UsEnglish}, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetVersionSuffix(WithResource(VersionResource(c.tables, c.translations))), c.suffix) << c.label;
  }
}

// Reads a built setup program found by BuildPath. It has exactly one US English translation, and
// its Comments slot is empty.
TEST(VersionSuffix, OfTheSetupProgram) {
  const std::wstring setup = BuildPath(L"VantrelSetup.exe");
  TVersInfoArr arr;
  uint32_t count = 0;
  ASSERT_TRUE(ReadVersInfo(setup, arr, count));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(arr[0].Transl.Lang, 0x0409);
  EXPECT_EQ(arr[0].Transl.CharSet, 0x04E4);
  EXPECT_EQ(Slot(arr[0], 3), L"Corvanel");
  EXPECT_EQ(Slot(arr[0], 2), L"Vantrel");
  EXPECT_EQ(Slot(arr[0], 5), L"4.40");
  EXPECT_EQ(Slot(arr[0], VersInfoFileVersion), L"1.7.0.4400");
  EXPECT_EQ(Slot(arr[0], 10), L"VantrelSetup.exe");
  EXPECT_EQ(Slot(arr[0], 0), L"");
  EXPECT_EQ(GetVersionSuffix(setup), L" v1");
}

// GetTranslations and GetLocaValues parse a block in memory. A count of 5 with one entry in arr
// fills only that entry and succeeds, while a count of -1 fails without touching arr. A block
// without VarFileInfo fails, sets count to 0 and empties the translation list it was given.
TEST(VersionBlock, CountBeyondTheArraysFillsOnlyWhatExists) {
  const std::vector<BYTE> block = VersionResource(
      {{L"040904E4", {Text(L"ProductName", L"one")}}, {L"040704E4", {Text(L"ProductName", L"two")}}},
      {UsEnglish, German});
  TTransArr trans;
  uint32_t count = 0;
  ASSERT_TRUE(GetTranslations(block.data(), trans, count));
  ASSERT_EQ(count, 2u);

  TVersInfoArr arr(1);
  EXPECT_TRUE(GetLocaValues(block.data(), trans, 5, arr));
  ASSERT_EQ(arr.size(), 1u);
  EXPECT_EQ(Slot(arr[0], 2), L"one");

  TVersInfoArr untouched(2);
  untouched[0].Values[2][0] = L'x';
  EXPECT_FALSE(GetLocaValues(block.data(), trans, -1, untouched));
  EXPECT_EQ(Slot(untouched[0], 2), L"x");

  const std::vector<BYTE> bare = VersionResource({}, {});
  trans = {UsEnglish};
  EXPECT_FALSE(GetTranslations(bare.data(), trans, count));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(trans.empty());
}

}  // namespace
