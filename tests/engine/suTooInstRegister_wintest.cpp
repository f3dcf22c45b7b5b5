// Registration: the walk over the product's keys and values in the real registry, where it stops,
// and how each kind of table entry is written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/appGlobal.h"
#include "engine/EngineFixtures.h"
#include "engine/suTooInst.h"

namespace {

using namespace engine_test;

constexpr wchar_t ScratchKey[] = L"SOFTWARE\\VantrelEngineTest";

// In these six cases RegValueWanted is false for a negative index whatever the flags, false on an
// update when the update flag is off, and true otherwise, including for install type 7.
TEST(RegistrationTable, WantedUnlessNeverWrittenOrAnUpdateSkipsIt) {
  const struct {
    int32_t idx;
    bool upd;
    uint8_t insTyp;
    bool wanted;
  } cases[] = {
      {-1, true, InsTypNew, false}, {-1, true, InsTypUpdate, false}, {3, false, InsTypNew, true},
      {3, false, InsTypUpdate, false}, {3, true, InsTypUpdate, true}, {3, false, 7, true},
  };
  for (const auto& c : cases) {
    const TRegValue value{RegTypeSz, c.idx, c.upd, L"DisplayVersion"};
    EXPECT_EQ(RegValueWanted(c.insTyp, value), c.wanted) << c.idx << " " << c.upd << " " << int{c.insTyp};
  }
}

// Writes each table entry into a scratch key under HKEY_LOCAL_MACHINE and reads back the raw type
// and bytes. None and Binary entries are stored with no data, and a write that returns false must
// leave no value behind, which ReadRaw reports as nullopt.
TEST(RegistrationTable, EachTypeIsWrittenAsTheTableSays) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, ScratchKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  TNewSetup ns = AcceptedSetup(L"D:\\Tools\\Vantrel");
  // With German set, the uninstall string is expected to end in /l:1.
  ns.nsLangua = LangGerman;
  // 10240 comes back as the DWORD 10, stored little-endian as the bytes 10, 0, 0, 0.
  ns.nsTotSiz = 10240;
  const struct {
    TRegValue value;
    bool ok;
    std::optional<TRawValue> stored;
  } cases[] = {
      {{RegTypeNone, 11, true, L"Marker"}, true, TRawValue{REG_NONE, {}}},
      {{RegTypeBinary, 11, true, L"Blob"}, true, TRawValue{REG_BINARY, {}}},
      {{RegTypeSz, 6, true, L"Location"}, true, Sz(L"D:\\Tools\\Vantrel\\")},
      {{RegTypeSz, 8, true, L"Uninstall"}, true, Sz(L"D:\\Tools\\Vantrel\\Uninstall.exe /l:1")},
      {{RegTypeDword, 9, true, L"Size"}, true, TRawValue{REG_DWORD, {10, 0, 0, 0}}},
      {{REG_EXPAND_SZ, 6, true, L"Expandable"}, false, std::nullopt},
      {{7, 6, true, L"Other"}, false, std::nullopt},
  };
  // EXPECT rather than ASSERT inside the loop lets the key cleanup below run even after a failed
  // case.
  for (const auto& c : cases) {
    EXPECT_EQ(WriteRegValue(key, c.value, ns), c.ok) << fs::path(c.value.rvNam).string();
    EXPECT_EQ(ReadRaw(ScratchKey, c.value.rvNam), c.stored) << fs::path(c.value.rvNam).string();
  }
  ::RegCloseKey(key);
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, ScratchKey);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, ScratchKey);
}

// Named constants give SetRefusing a pointer with static storage, which a template argument needs.
constexpr wchar_t DefaultValue[] = L"";
constexpr wchar_t VersionMinor[] = L"VersionMinor";

// The sixteen values in the order of the walk: the application path, then the uninstall entry.
struct TValuePlace {
  const wchar_t* key;
  const wchar_t* name;
};
constexpr TValuePlace WalkOrder[] = {
    {AppPathKey, L""},
    {UninstallKey, L"DisplayIcon"},   {UninstallKey, L"DisplayName"},    {UninstallKey, L"DisplayVersion"},
    {UninstallKey, L"HelpLink"},      {UninstallKey, L"InstallDate"},    {UninstallKey, L"InstallLocation"},
    {UninstallKey, L"Publisher"},     {UninstallKey, L"UninstallString"}, {UninstallKey, L"EstimatedSize"},
    {UninstallKey, L"Language"},      {UninstallKey, L"NoModify"},       {UninstallKey, L"NoRepair"},
    {UninstallKey, L"Version"},       {UninstallKey, L"VersionMajor"},   {UninstallKey, L"VersionMinor"},
};

// Each case refuses one registry call and counts how far the walk got: the first written entries
// of WalkOrder must exist and the rest must not, so the count also checks the order. InstallDate
// is the sixth value, so refusing it leaves five. Refusing the default value keeps the App Paths
// key but creates no Uninstall key, because the walk ends before reaching it.
TEST(Registration, WalkStopsAtTheFirstFailureAndKeepsWhatItWrote) {
  using TOpen = decltype(&::RegOpenKeyExW);
  using TCreate = decltype(&::RegCreateKeyExW);
  using TSet = decltype(&::RegSetValueExW);
  const struct {
    const char* what;
    TOpen open;
    TCreate create;
    TSet set;
    size_t written;
    bool appPathKey;
    bool uninstallKey;
  } cases[] = {
      {"all in order", nullptr, nullptr, nullptr, 16, true, true},
      {"App Paths base refused", &OpenRefusing<AppPathsBase>, nullptr, nullptr, 0, false, false},
      {"App Paths subkey refused", nullptr, &CreateRefusing<AppPathSubkey>, nullptr, 0, false, false},
      {"default value refused", nullptr, nullptr, &SetRefusing<DefaultValue>, 0, true, false},
      {"Uninstall base refused", &OpenRefusing<UninstallBase>, nullptr, nullptr, 1, true, false},
      {"Uninstall subkey refused", nullptr, &CreateRefusing<UninstallSubkey>, nullptr, 1, true, false},
      {"InstallDate refused", nullptr, nullptr, &SetRefusing<InstallDateName>, 5, true, true},
      {"last value refused", nullptr, nullptr, &SetRefusing<VersionMinor>, 15, true, true},
  };
  const TProductTraces traces;
  for (const auto& c : cases) {
    // Each case starts with no product keys, so values left by the case before cannot be counted.
    RemoveProductTraces();
    std::optional<TWinCallOverride<TOpen>> open;
    std::optional<TWinCallOverride<TCreate>> create;
    std::optional<TWinCallOverride<TSet>> set;
    // Only the fake a case names is installed; the other optionals stay empty and leave the real
    // call in place.
    if (c.open != nullptr) open.emplace(&TWinCalls::RegOpenKeyExW, c.open);
    if (c.create != nullptr) create.emplace(&TWinCalls::RegCreateKeyExW, c.create);
    if (c.set != nullptr) set.emplace(&TWinCalls::RegSetValueExW, c.set);
    TNewSetup ns = AcceptedSetup(ProductFolder());
    ns.nsInsTyp = InsTypUpdate;  // every value is written on updates too

    // Must be true exactly in the case where all sixteen values are written.
    EXPECT_EQ(RegisterApplication(ns), c.written == 16) << c.what;
    EXPECT_EQ(KeyExists(AppPathKey), c.appPathKey) << c.what;
    EXPECT_EQ(KeyExists(UninstallKey), c.uninstallKey) << c.what;
    for (size_t i = 0; i < std::size(WalkOrder); ++i)
      EXPECT_EQ(ReadRaw(WalkOrder[i].key, WalkOrder[i].name).has_value(), i < c.written)
          << c.what << ": " << fs::path(WalkOrder[i].name).string();
  }
}

}  // namespace
