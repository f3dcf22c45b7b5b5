/*
 * Exercises the registry helpers against the real Windows registry and, through TWinCallOverride,
 * against replaced Win32 entry points. Each fixture test gets a fresh key under HKEY_LOCAL_MACHINE
 * and writes raw values with RegSetValueExW or reads them with RegQueryValueExW. That lets the
 * helpers' typed reads and writes be checked against the stored type and bytes. Recording hooks
 * capture the path, options and access mask the helpers pass to RegOpenKeyExW and RegCreateKeyExW,
 * and refusing hooks force failures. The keyCall and replacement globals carry data between hooks
 * and tests, so each test sets them before the call it checks.
 */
#include "services/RegTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every test key is created below this path, and TearDown tries to remove it after each test.
constexpr wchar_t ScratchRoot[] = L"SOFTWARE\\VantrelSetupTest";

// Each char becomes one wchar_t, which keeps the ASCII names gtest gives for suites and tests.
std::wstring Widen(const char* text) { return {text, text + std::strlen(text)}; }

// Gives the raw UTF-16 bytes of text, with the two-byte terminator if asked, as RegSetValueExW
// takes them for REG_SZ. For L"ab" with the terminator that is (2 + 1) * 2 = 6 bytes.
std::vector<BYTE> BytesOf(const std::wstring& text, bool withTerminator) {
  const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
  return {first, first + (text.size() + (withTerminator ? 1 : 0)) * sizeof(wchar_t)};
}

// Holds a value's type and bytes as stored, for comparison without going through the helpers under
// test.
struct TRawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// A key of its own under HKEY_LOCAL_MACHINE for each test, named after it and removed afterwards.
class RegTools : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The path adds suite and test name, for example ...\RegTools.QueryOnlyKeyRefusesWrites, so no
    // two tests share a key.
    path_ = std::wstring(ScratchRoot) + L"\\" + Widen(test->test_suite_name()) + L"." + Widen(test->name());
    HKEY key = nullptr;
    // A failed create aborts the test before its body runs.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    // key_ holds the handle that Key() returns; TearDown replaces it with an empty TRegKey before
    // the tree is deleted.
    key_ = TRegKey(key);
  }
  void TearDown() override {
    // Dropping the handle first means the tree is deleted while this test holds no handle on it.
    key_ = TRegKey();
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, path_.c_str());
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, ScratchRoot);  // only once no other test still uses it
  }

  HKEY Key() const { return key_.Get(); }

  // Writes past the helpers, so reads can be tried on types and sizes the helpers never write.
  void PutRaw(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) const {
    ASSERT_EQ(::RegSetValueExW(Key(), name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  }

  // The first query, with no buffer, gets the size, and the second fills a buffer of that size.
  // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
  // returning void.
  TRawValue GetRaw(const wchar_t* name) const {
    TRawValue value;
    DWORD size = 0;
    EXPECT_EQ(::RegQueryValueExW(Key(), name, nullptr, &value.type, nullptr, &size), ERROR_SUCCESS) << name;
    value.data.resize(size);
    EXPECT_EQ(::RegQueryValueExW(Key(), name, nullptr, &value.type, value.data.data(), &size), ERROR_SUCCESS);
    return value;
  }

  std::wstring path_;
  TRegKey key_;
};

TEST_F(RegTools, WritesEveryTypeTheSetupUses) {
  // An empty string stores just a terminator, {0, 0}. The empty name L"" addresses the key's
  // default value. The DWORD is stored little-endian, 0x12345678 as 78 56 34 12. The two empty
  // writes store no bytes at all, as REG_BINARY and REG_NONE.
  struct {
    const wchar_t* name;
    bool (*write)(HKEY, const std::wstring&);
    DWORD type;
    std::vector<BYTE> data;
  } const cases[] = {
      {L"Text", [](HKEY k, const std::wstring& n) { return RegWriteString(k, n, L"Vantrel 4.40"); }, REG_SZ,
       BytesOf(L"Vantrel 4.40", true)},
      {L"Empty", [](HKEY k, const std::wstring& n) { return RegWriteString(k, n, L""); }, REG_SZ, {0, 0}},
      {L"", [](HKEY k, const std::wstring& n) { return RegWriteString(k, n, L"default"); }, REG_SZ,
       BytesOf(L"default", true)},
      {L"Number", [](HKEY k, const std::wstring& n) { return RegWriteDword(k, n, 0x12345678); }, REG_DWORD,
       {0x78, 0x56, 0x34, 0x12}},
      {L"Marker", [](HKEY k, const std::wstring& n) { return RegWriteEmptyBinary(k, n); }, REG_BINARY, {}},
      {L"Flag", [](HKEY k, const std::wstring& n) { return RegWriteEmptyNone(k, n); }, REG_NONE, {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.write(Key(), c.name)) << c.name;
    const TRawValue stored = GetRaw(c.name);
    EXPECT_EQ(stored.type, c.type) << c.name;
    EXPECT_EQ(stored.data, c.data) << c.name;
  }

  // text starts as "stale", so a read that succeeds without assigning would show.
  std::wstring text = L"stale";
  EXPECT_TRUE(RegReadString(Key(), L"Text", text));
  EXPECT_EQ(text, L"Vantrel 4.40");
  EXPECT_TRUE(RegReadString(Key(), L"Empty", text));
  EXPECT_EQ(text, L"");
  EXPECT_TRUE(RegReadString(Key(), L"", text));
  EXPECT_EQ(text, L"default");
  uint32_t number = 0;
  EXPECT_TRUE(RegReadDword(Key(), L"Number", number));
  EXPECT_EQ(number, 0x12345678u);
  // Rewriting with all bits set checks that a value above INT32_MAX comes back unchanged.
  ASSERT_TRUE(RegWriteDword(Key(), L"Number", 0xFFFFFFFF));
  EXPECT_TRUE(RegReadDword(Key(), L"Number", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
}

// Only REG_SZ counts as text: expandable, multi-string, number and binary values are refused even
// when their bytes are valid text. Every refusal, like a missing value, leaves the output empty
// instead of stale.
TEST_F(RegTools, ReadStringAcceptsOnlyText) {
  PutRaw(L"Expand", REG_EXPAND_SZ, BytesOf(L"%TEMP%", true));
  // std::wstring(L"a\0", 2) keeps the inner zero, so with the terminator the stored characters are
  // a, 0, 0.
  PutRaw(L"Multi", REG_MULTI_SZ, BytesOf(std::wstring(L"a\0", 2), true));
  PutRaw(L"Number", REG_DWORD, {1, 0, 0, 0});
  PutRaw(L"Bytes", REG_BINARY, BytesOf(L"text", true));
  for (const wchar_t* name : {L"Expand", L"Multi", L"Number", L"Bytes", L"Missing"}) {
    std::wstring text = L"stale";
    EXPECT_FALSE(RegReadString(Key(), name, text)) << name;
    EXPECT_EQ(text, L"") << name;
  }
}

// Stored REG_SZ data need not be terminated or even whole characters. Without a terminator abc
// still reads as abc, and an inner zero ends the text at ab. The three bytes x, 0, y give xy, so
// an odd last byte is kept as a character. No data at all is an empty but successful read.
TEST_F(RegTools, ReadStringEndsAtTheFirstZero) {
  const struct {
    const wchar_t* name;
    std::vector<BYTE> data;
    const wchar_t* expected;
  } cases[] = {
      {L"Unterminated", BytesOf(L"abc", false), L"abc"},
      {L"Embedded", BytesOf(std::wstring(L"ab\0cd", 5), true), L"ab"},
      {L"OddSize", {'x', 0, 'y'}, L"xy"},
      {L"NoData", {}, L""},
  };
  for (const auto& c : cases) {
    PutRaw(c.name, REG_SZ, c.data);
    std::wstring text;
    EXPECT_TRUE(RegReadString(Key(), c.name, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// Only REG_DWORD with exactly four bytes is a number. A QWORD, a two-byte DWORD and four-byte
// binary data are refused, and each refusal, like a missing value, sets the output to 0.
TEST_F(RegTools, ReadDwordAcceptsOnlyFourByteNumbers) {
  const struct {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {L"Qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}},
      {L"TwoBytes", REG_BINARY, {1, 0}},
      {L"FourBytes", REG_BINARY, {1, 0, 0, 0}},
      {L"ShortDword", REG_DWORD, {1, 0}},
      {L"Text", REG_SZ, BytesOf(L"1", true)},
  };
  for (const auto& c : cases) PutRaw(c.name, c.type, c.data);
  for (const wchar_t* name : {L"Qword", L"TwoBytes", L"FourBytes", L"ShortDword", L"Text", L"Missing"}) {
    uint32_t value = 0xDEADBEEF;
    EXPECT_FALSE(RegReadDword(Key(), name, value)) << name;
    EXPECT_EQ(value, 0u) << name;
  }
}

TEST_F(RegTools, PathsWithAndWithoutBackslashAddressTheSameKey) {
  {
    // The inner scope releases the created handle before the key is reopened by path.
    const TRegKey created = RegCreateOwned(Key(), L"Sub\\Deeper");
    ASSERT_TRUE(created);
    ASSERT_TRUE(RegWriteString(created.Get(), L"Where", L"deeper"));
  }
  for (const wchar_t* path : {L"Sub\\Deeper", L"Sub\\Deeper\\"}) {
    const TRegKey opened = RegOpenOwned(Key(), path, KEY_QUERY_VALUE);
    ASSERT_TRUE(opened) << path;
    std::wstring text;
    EXPECT_TRUE(RegReadString(opened.Get(), L"Where", text)) << path;
    EXPECT_EQ(text, L"deeper") << path;
  }
  HKEY missing = nullptr;
  // A missing subkey makes the open fail.
  EXPECT_FALSE(RegKeyOpen(Key(), L"Sub\\Missing", KEY_QUERY_VALUE, missing));
}

// An empty path opens or creates the parent itself but must return a distinct handle. The test
// hands that handle to its own TRegKey owner.
TEST_F(RegTools, EmptyPathGivesANewHandleToTheParent) {
  ASSERT_TRUE(RegWriteString(Key(), L"Here", L"parent"));
  HKEY opened = nullptr;
  ASSERT_TRUE(RegKeyOpen(Key(), L"", KEY_QUERY_VALUE, opened));
  const TRegKey openedOwner(opened);
  HKEY created = nullptr;
  ASSERT_TRUE(RegKeyCreate(Key(), L"", created));
  const TRegKey createdOwner(created);

  for (HKEY handle : {opened, created}) {
    EXPECT_NE(handle, Key());
    std::wstring text;
    EXPECT_TRUE(RegReadString(handle, L"Here", text));
    EXPECT_EQ(text, L"parent");
  }
  // A write through the created handle is read back through Key(), showing that both name the same
  // key.
  ASSERT_TRUE(RegWriteDword(created, L"ThroughCreated", 5));
  uint32_t value = 0;
  EXPECT_TRUE(RegReadDword(Key(), L"ThroughCreated", value));
  EXPECT_EQ(value, 5u);
}

TEST_F(RegTools, CreateOpensAnExistingKeyAndKeepsItsValues) {
  // The first TRegKey is a temporary that lives only for this statement. The second create finds
  // the key with the value it wrote still in place.
  ASSERT_TRUE(RegWriteString(RegCreateOwned(Key(), L"Entry").Get(), L"First", L"kept"));
  const TRegKey again = RegCreateOwned(Key(), L"Entry");
  ASSERT_TRUE(again);
  ASSERT_TRUE(RegWriteDword(again.Get(), L"Second", 2));
  std::wstring text;
  EXPECT_TRUE(RegReadString(again.Get(), L"First", text));
  EXPECT_EQ(text, L"kept");
}

TEST_F(RegTools, QueryOnlyKeyRefusesWrites) {
  ASSERT_TRUE(RegWriteDword(Key(), L"Value", 1));
  // Reopening the test key by its full path with KEY_QUERY_VALUE only: reads work and every write
  // helper reports false.
  const TRegKey readOnly = RegOpenOwned(HKEY_LOCAL_MACHINE, path_, KEY_QUERY_VALUE);
  ASSERT_TRUE(readOnly);
  uint32_t value = 0;
  EXPECT_TRUE(RegReadDword(readOnly.Get(), L"Value", value));
  EXPECT_FALSE(RegWriteDword(readOnly.Get(), L"Value", 2));
  EXPECT_FALSE(RegWriteString(readOnly.Get(), L"Other", L"x"));
  EXPECT_FALSE(RegWriteEmptyBinary(readOnly.Get(), L"Other"));
  EXPECT_FALSE(RegWriteEmptyNone(readOnly.Get(), L"Other"));
}

// What RegKeyOpen and RegKeyCreate asked Windows for. The calls go on to the real registry.
struct TKeyCallRecord {
  std::wstring path;
  // 0xFFFF and the true flags below are values a hook always overwrites, so a call that never
  // reached a hook fails the checks.
  DWORD options = 0xFFFF;
  REGSAM access = 0;
  bool classGiven = true;
  bool securityGiven = true;
};
// Holds what the hook that ran last recorded; tests reset it before each call they inspect.
TKeyCallRecord keyCall;

// The open call has no class or security arguments, so both flags are recorded as not given before
// forwarding to the real call.
LSTATUS WINAPI RecordingOpen(HKEY parent, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
  keyCall = {path, options, access, false, false};
  return ::RegOpenKeyExW(parent, path, options, access, key);
}

// Records whether a class string or security attributes were passed, then forwards every argument
// to the real call.
LSTATUS WINAPI RecordingCreate(HKEY parent, LPCWSTR path, DWORD reserved, LPWSTR keyClass, DWORD options,
                               REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key,
                               LPDWORD disposition) {
  keyCall = {path, options, access, keyClass != nullptr, security != nullptr};
  return ::RegCreateKeyExW(parent, path, reserved, keyClass, options, access, security, key, disposition);
}

// Create asks for non-volatile keys with only query and set-value access, no class and no security
// attributes. Open passes options 0 and the caller's mask unchanged. Both send a non-empty path
// with a backslash appended and an empty path as it is.
TEST_F(RegTools, KeysAreOpenedWithTheGivenMaskAndCreatedForValuesOnly) {
  const TWinCallOverride open(&TWinCalls::RegOpenKeyExW, &RecordingOpen);
  const TWinCallOverride create(&TWinCalls::RegCreateKeyExW, &RecordingCreate);

  keyCall = {};
  EXPECT_TRUE(RegCreateOwned(Key(), L"Sub"));
  EXPECT_EQ(keyCall.path, L"Sub\\");
  EXPECT_EQ(keyCall.options, static_cast<DWORD>(REG_OPTION_NON_VOLATILE));
  EXPECT_EQ(keyCall.access, static_cast<REGSAM>(KEY_QUERY_VALUE | KEY_SET_VALUE));
  EXPECT_FALSE(keyCall.classGiven);
  EXPECT_FALSE(keyCall.securityGiven);

  for (REGSAM access : {KEY_QUERY_VALUE, KEY_CREATE_SUB_KEY}) {
    keyCall = {};
    EXPECT_TRUE(RegOpenOwned(Key(), L"Sub", access));
    EXPECT_EQ(keyCall.path, L"Sub\\");
    EXPECT_EQ(keyCall.options, 0u);
    EXPECT_EQ(keyCall.access, access);
  }
  keyCall = {};
  EXPECT_TRUE(RegOpenOwned(Key(), L"", KEY_QUERY_VALUE));
  EXPECT_EQ(keyCall.path, L"");
}

LSTATUS WINAPI RefusedOpen(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY) { return ERROR_ACCESS_DENIED; }

LSTATUS WINAPI RefusedCreate(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY,
                             LPDWORD) {
  return ERROR_ACCESS_DENIED;
}

// With both calls refused, every open and create helper, raw or owned, reports failure.
TEST_F(RegTools, RefusedOpenOrCreateIsFalse) {
  const TWinCallOverride open(&TWinCalls::RegOpenKeyExW, &RefusedOpen);
  const TWinCallOverride create(&TWinCalls::RegCreateKeyExW, &RefusedCreate);
  HKEY key = nullptr;
  EXPECT_FALSE(RegKeyOpen(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_CREATE_SUB_KEY, key));
  EXPECT_FALSE(RegKeyCreate(Key(), L"Sub", key));
  EXPECT_FALSE(RegOpenOwned(HKEY_LOCAL_MACHINE, L"SOFTWARE", KEY_QUERY_VALUE));
  EXPECT_FALSE(RegCreateOwned(Key(), L"Sub"));
}

LSTATUS WINAPI RefusedClose(HKEY) { return ERROR_INVALID_HANDLE; }

// RegKeyClose returns the close status and clears the caller's handle only on ERROR_SUCCESS. A
// refused close leaves the handle set, so the real close after the scope can still release it.
TEST_F(RegTools, CloseClearsTheHandleOnlyOnSuccess) {
  HKEY key = nullptr;
  ASSERT_TRUE(RegKeyOpen(Key(), L"", KEY_QUERY_VALUE, key));
  const HKEY opened = key;
  {
    const TWinCallOverride close(&TWinCalls::RegCloseKey, &RefusedClose);
    EXPECT_EQ(RegKeyClose(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(key, opened);
  }
  EXPECT_EQ(RegKeyClose(key), ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
}

// Replaces the value between the size query and the data query of RegReadString.
std::wstring replacement;

// Only the size query (data is null) triggers the replacement, so RegReadString's second query
// meets new data under the size it was given first.
LSTATUS WINAPI QueryThenReplace(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                LPDWORD size) {
  const LSTATUS result = ::RegQueryValueExW(key, name, reserved, type, data, size);
  if (data == nullptr) {
    const std::vector<BYTE> bytes = BytesOf(replacement, true);
    ::RegSetValueExW(key, name, 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  return result;
}

// The value starts as abc, 8 bytes with its terminator. Growing it to abcd (10 bytes) or abcdefgh
// (18 bytes) makes the data query too big for the buffer, and the read fails with an empty result
// without asking again. Shrinking it to ab (6 bytes) fits and reads ab.
TEST_F(RegTools, ReadStringDoesNotRetryAValueThatGrew) {
  const struct {
    const wchar_t* changedTo;
    bool read;
    const wchar_t* text;
  } cases[] = {
      {L"abcd", false, L""},
      {L"abcdefgh", false, L""},
      {L"ab", true, L"ab"},
  };
  const TWinCallOverride query(&TWinCalls::RegQueryValueExW, &QueryThenReplace);
  for (const auto& c : cases) {
    PutRaw(L"Changing", REG_SZ, BytesOf(L"abc", true));
    replacement = c.changedTo;
    std::wstring text = L"stale";
    EXPECT_EQ(RegReadString(Key(), L"Changing", text), c.read) << c.changedTo;
    EXPECT_EQ(text, c.text) << c.changedTo;
  }
}

}  // namespace
