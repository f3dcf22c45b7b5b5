// Whole installation runs on a worker into Wine's Program Files, checked from outside: the files,
// the registry values, the shortcuts as the shell reads them, the shell notifications and the
// messages the window receives. Each test starts and ends without any trace of the product.
#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "core/appGlobal.h"
#include "engine/EngineFixtures.h"
#include "engine/suMain.h"
#include "engine/suTooCuts.h"
#include "engine/suTooInst.h"

namespace {

using namespace engine_test;

// Collects the value names under an HKEY_LOCAL_MACHINE key. A key that cannot be opened gives an
// empty list, so a missing key counts as zero values. Enumeration stops at the first index that
// RegEnumValueW does not return with success, which includes running past the last value.
std::vector<std::wstring> ValueNames(const wchar_t* key) {
  std::vector<std::wstring> names;
  HKEY h = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // RegEnumValueW replaces length with the number of characters it copied, not counting the
    // terminator, so the buffer size must be restored before every call.
    DWORD length = 256;
    if (::RegEnumValueW(h, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  ::RegCloseKey(h);
  return names;
}

// Today's date in UTC as zero-padded year-month-day, ten characters plus the terminator, which
// fits in the 16-character buffer.
std::wstring UtcDate() {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  wchar_t text[16];
  std::swprintf(text, 16, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return text;
}

// One expected registry value; an empty name selects the key's default value, as the App Paths
// entry uses.
struct TExpectedValue {
  const wchar_t* key;
  const wchar_t* name;
  TRawValue value;
};

// The sixteen values of an installation into folder (with its trailing backslash).
std::vector<TExpectedValue> ProductValues(const std::wstring& folder, uint8_t language, const std::wstring& date) {
  // Table order matters. The failure test treats index 5 as InstallDate and counts written values
  // as a prefix of this list. The one App Paths value and the fifteen uninstall values are also
  // the totals the first test checks with ValueNames.
  return {
      {AppPathKey, L"", Sz(folder + L"Vantrel.exe")},
      {UninstallKey, L"DisplayIcon", Sz(folder + L"Vantrel.exe,0")},
      {UninstallKey, L"DisplayName", Sz(L"Vantrel v4.40 x64")},
      {UninstallKey, L"DisplayVersion", Sz(L"4.40")},
      {UninstallKey, L"HelpLink", Sz(ProductWebAddress)},
      {UninstallKey, L"InstallDate", Sz(date)},
      {UninstallKey, L"InstallLocation", Sz(folder)},
      {UninstallKey, L"Publisher", Sz(L"Corvanel")},
      {UninstallKey, L"UninstallString", Sz(folder + L"Uninstall.exe" + (language == LangGerman ? L" /l:1" : L""))},
      {UninstallKey, L"EstimatedSize", Dword(8095)},
      {UninstallKey, L"Language", Dword(1033)},
      {UninstallKey, L"NoModify", Dword(1)},
      {UninstallKey, L"NoRepair", Dword(1)},
      {UninstallKey, L"Version", Dword(0x04281130)},
      {UninstallKey, L"VersionMajor", Dword(4)},
      {UninstallKey, L"VersionMinor", Dword(40)},
  };
}

// Converts through fs::path to a narrow string, used only to label gtest failure messages.
std::string Narrow(const std::wstring& text) { return fs::path(text).string(); }

class Installation : public testing::Test {
 protected:
  // Stops each test at once if CheckPayload's total differs from StandInTotal, the size later
  // tests put into nsTotSiz.
  void SetUp() override { ASSERT_EQ(CheckPayload(), StandInTotal); }

  // Starts from the accepted setup for the product folder and asks for a desktop shortcut, so
  // tests can check both its creation and its absence after failures.
  static TNewSetup NewSetup() {
    TNewSetup ns = AcceptedSetup(ProductFolder());
    ns.nsCutDsk = true;
    return ns;
  }

  // Runs the install task on a worker and compares its messages; InstallDate may be either day
  // if the run crosses midnight.
  std::vector<TProgress> Install(const TNewSetup& ns) {
    // The two dates bracket the worker run; ExpectValues chooses between them.
    dayBefore_ = UtcDate();
    std::vector<TProgress> messages = RunWorker(ns, TaskInstall);
    dayAfter_ = UtcDate();
    return messages;
  }

  void ExpectValues(const std::wstring& folder, uint8_t language) const {
    const std::optional<TRawValue> date = ReadRaw(UninstallKey, L"InstallDate");
    // Uses dayAfter_ only when the stored bytes equal it exactly; a missing or different value is
    // compared against dayBefore_ and reported as a mismatch.
    const std::wstring day = date && date->data == Sz(dayAfter_).data ? dayAfter_ : dayBefore_;
    for (const auto& v : ProductValues(folder, language, day))
      EXPECT_EQ(ReadRaw(v.key, v.name), v.value) << Narrow(v.name);
  }

  // Each installed file must hold exactly the bytes of StandIn for its name, and FilesBesides with
  // the first six names must find nothing else in the folder.
  static void ExpectFiles(const std::wstring& folder) {
    for (const wchar_t* name : InstalledFiles)
      EXPECT_EQ(FileBytes(folder + name), StandIn(name)) << Narrow(name);
    EXPECT_EQ(FilesBesides(folder, {InstalledFiles, InstalledFiles + 6}).size(), 0u);
  }

  // The expected shortcuts point at the program and the help file, both with the install folder as
  // second path, and their description text depends on the language.
  static void ExpectStartMenu(const std::wstring& folder, uint8_t language) {
    const TLinkInfo program{true, folder + L"Vantrel.exe", folder,
                            language == LangGerman ? L"Analysiert komprimierte Dateien." : L"Analysis compressed files."};
    const TLinkInfo help{true, folder + L"Vantrel.chm", folder,
                         language == LangGerman ? L"Vantrel: Benutzerhandbuch englisch" : L"Vantrel: English manual"};
    EXPECT_EQ(ReadLink(StartMenuFolder() + L"\\Vantrel.lnk"), program);
    EXPECT_EQ(ReadLink(StartMenuFolder() + L"\\Help.lnk"), help);
    EXPECT_EQ(FilesBesides(StartMenuFolder(), {L"Vantrel.lnk", L"Help.lnk"}).size(), 0u);
  }

  TProductTraces traces_;
  std::wstring dayBefore_;
  std::wstring dayAfter_;
};

// Exact message sequence of a successful install task. The failure cases below compare against
// variants of it in which one entry or the final value differs.
const std::vector<TProgress> Completed = {{0x023001, 0}, {0x022801, 0}, {0x022901, 0}, {0x022A01, 0}, {0x023101, 43}};

TEST_F(Installation, NewInstallationLeavesFilesValuesShortcutsAndNotifications) {
  const TNewSetup ns = NewSetup();
  // Pins the default location, so the literal paths in the notifications match.
  ASSERT_EQ(ns.nsInsLoc, L"C:\\Program Files\\Vantrel\\");
  EXPECT_FALSE(DesktopShortcutExists());
  // Created before the run so that it records every shell notification the install sends.
  const TShellListener shell;
  EXPECT_EQ(Install(ns), Completed);

  ExpectFiles(ns.nsInsLoc);
  ExpectValues(ns.nsInsLoc, LangEnglish);
  // Exact counts prove that no value is written beyond the sixteen in the table.
  EXPECT_EQ(ValueNames(AppPathKey).size(), 1u);
  EXPECT_EQ(ValueNames(UninstallKey).size(), 15u);
  ExpectStartMenu(ns.nsInsLoc, LangEnglish);
  // The desktop shortcut must read the same as the Start menu program link.
  EXPECT_EQ(ReadLink(DesktopLink()), ReadLink(StartMenuFolder() + L"\\Vantrel.lnk"));
  EXPECT_TRUE(DesktopShortcutExists());
  const std::wstring desktop = KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  const std::wstring folder = WithoutBackslash(ns.nsInsLoc);
  // Order matters: the folder is made and updated, the Start menu folder is made, then the desktop
  // and the Start menu are updated.
  EXPECT_EQ(shell.received(), (std::vector<TNotification>{{SHCNE_MKDIR, folder},
                                                       {SHCNE_UPDATEDIR, folder},
                                                       {SHCNE_MKDIR, StartMenuFolder()},
                                                       {SHCNE_UPDATEDIR, desktop},
                                                       {SHCNE_UPDATEDIR, StartMenuFolder()}}));

  // The next start finds this installation and updates it.
  TNewSetup next;
  // A fresh InitNewSetup must detect the installation just made as an update in the same place and
  // language.
  EXPECT_EQ(InitNewSetup(next), StaStartOk);
  EXPECT_EQ(next.nsInsTyp, InsTypUpdate);
  EXPECT_EQ(next.nsInsLoc, ns.nsInsLoc);
  EXPECT_EQ(next.nsLangua, LangEnglish);
}

TEST_F(Installation, GermanUpdateRewritesEverythingAndKeepsForeignValues) {
  ASSERT_EQ(Install(NewSetup()), Completed);
  const std::wstring folder = ProductFolder();
  // Changed content proves the update rewrites files, because ExpectFiles compares every byte.
  PutFile(folder + L"vtres.dll", "changed since");
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  // Ten characters plus the terminator give the 22 bytes passed to RegSetValueExW. InstallDate
  // must be today's date again after the update, while the foreign Comments value must survive.
  const std::wstring old = L"2001-02-03";
  ::RegSetValueExW(key, L"InstallDate", 0, REG_SZ, reinterpret_cast<const BYTE*>(old.c_str()), 22);
  ::RegSetValueExW(key, L"Comments", 0, REG_SZ, reinterpret_cast<const BYTE*>(old.c_str()), 22);
  ::RegCloseKey(key);
  // This setup comes from InitNewSetup rather than NewSetup, so the existing desktop link is
  // expected to be left exactly as it was.
  const TLinkInfo desktopBefore = ReadLink(DesktopLink());

  TNewSetup ns;
  ASSERT_EQ(InitNewSetup(ns), StaStartOk);
  ASSERT_EQ(ns.nsInsTyp, InsTypUpdate);
  ns.nsTotSiz = StandInTotal;
  ns.nsEulAgr = true;
  ns.nsLangua = LangGerman;
  // The review runs before nsCanOvr is set and reports its two messages.
  EXPECT_EQ(RunWorker(ns, TaskReview), (std::vector<TProgress>{{0x013001, 0}, {0x013101, 38}}));
  ns.nsCanOvr = true;
  const TShellListener shell;
  EXPECT_EQ(Install(ns), Completed);

  ExpectFiles(folder);
  ExpectValues(folder, LangGerman);
  EXPECT_EQ(ReadRaw(UninstallKey, L"Comments"), Sz(old));
  ExpectStartMenu(folder, LangGerman);
  EXPECT_EQ(ReadLink(DesktopLink()), desktopBefore);
  // Only update notifications arrive, with no SHCNE_MKDIR, because both folders already exist.
  EXPECT_EQ(shell.received(), (std::vector<TNotification>{{SHCNE_UPDATEDIR, WithoutBackslash(folder)},
                                                       {SHCNE_UPDATEDIR, StartMenuFolder()}}));

  TNewSetup next;
  EXPECT_EQ(InitNewSetup(next), StaStartOk);
  EXPECT_EQ(next.nsLangua, LangGerman);
}

TEST_F(Installation, FailedCheckInstallsNothing) {
  const struct {
    const char* what;
    bool eula;
    bool huge;
    bool filesPresent;  // payload files in the folder, replacing not permitted
    uint8_t status;
  } cases[] = {
      {"licence refused", false, false, false, StaEulaNotAccepted},
      {"disk too small", true, true, false, StaNoFreeSpace},
      {"replacing not permitted", true, false, true, StaReplaceNotAllowed},
  };
  for (const auto& c : cases) {
    RemoveProductTraces();
    TNewSetup ns = NewSetup();
    ns.nsEulAgr = c.eula;
    // No disk can hold INT64_MAX bytes, which forces the free-space check to fail.
    if (c.huge) ns.nsTotSiz = INT64_MAX;
    if (c.filesPresent) {
      // A file already in the folder makes the run expect StaReplaceNotAllowed.
      fs::create_directory(ns.nsInsLoc);
      PutFile(ns.nsInsLoc + L"Vantrel.exe", "old");
    }
    const TShellListener shell;
    // A failed check gives only the first message and a final one that carries the case's status.
    EXPECT_EQ(Install(ns), (std::vector<TProgress>{{0x023001, 0}, {0x023101, c.status}})) << c.what;
    // The folder that the checks made for the disk-too-small case is gone again.
    EXPECT_EQ(fs::exists(ns.nsInsLoc), c.filesPresent) << c.what;
    if (c.filesPresent) {
      EXPECT_EQ(FileBytes(ns.nsInsLoc + L"Vantrel.exe"), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.what;
      EXPECT_EQ(FilesBesides(ns.nsInsLoc, {L"Vantrel.exe"}).size(), 0u) << c.what;
    }
    EXPECT_FALSE(KeyExists(UninstallKey)) << c.what;
    EXPECT_FALSE(KeyExists(AppPathKey)) << c.what;
    EXPECT_FALSE(fs::exists(StartMenuFolder())) << c.what;
    EXPECT_FALSE(fs::exists(DesktopLink())) << c.what;
    EXPECT_TRUE(shell.received().empty()) << c.what;
  }
}

// Replaces CoInitialize with a failure result.
HRESULT WINAPI RefusedCom(LPVOID) { return E_OUTOFMEMORY; }

// Replaces CoCreateInstance. It clears the out pointer and reports that the class is not
// registered.
HRESULT WINAPI NoShellLink(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object) {
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}

// filesWritten counts a prefix of InstalledFiles. startMenuFolder says whether an empty Start menu
// folder is expected to remain.
TEST_F(Installation, FailedStepEndsTheRunAndNothingIsRolledBack) {
  enum TStep { Files, Values, Subkey, Com, Link };
  const struct {
    const char* what;
    TStep fault;
    std::vector<TProgress> messages;
    size_t filesWritten;
    size_t valuesWritten;  // of the sixteen, in table order
    bool startMenuFolder;
  } cases[] = {
      {"damaged License_en.txt", Files, {{0x023001, 0}, {0x022802, 0}, {0x023101, 40}}, 1, 0, false},
      {"InstallDate refused", Values, {{0x023001, 0}, {0x022801, 0}, {0x022902, 0}, {0x023101, 41}}, 6, 5, false},
      {"uninstall key refused", Subkey, {{0x023001, 0}, {0x022801, 0}, {0x022902, 0}, {0x023101, 41}}, 6, 1, false},
      {"COM refused", Com, {{0x023001, 0}, {0x022801, 0}, {0x022901, 0}, {0x022A02, 0}, {0x023101, 42}}, 6, 16, true},
      {"no shell link object", Link, {{0x023001, 0}, {0x022801, 0}, {0x022901, 0}, {0x023103, 255}}, 6, 16, true},
  };
  for (const auto& c : cases) {
    RemoveProductTraces();
    // Only the override for the current case is engaged. Each one is destroyed at the end of its
    // iteration, so the next case runs with the normal calls again.
    std::optional<TBlobDamaged> damaged;
    std::optional<TWinCallOverride<decltype(&::RegSetValueExW)>> values;
    std::optional<TWinCallOverride<decltype(&::RegCreateKeyExW)>> subkey;
    std::optional<TWinCallOverride<decltype(&::CoInitialize)>> com;
    std::optional<TWinCallOverride<decltype(&::CoCreateInstance)>> link;
    if (c.fault == Files) damaged.emplace(131);
    // By the table, the five values before InstallDate are written before the refusal.
    if (c.fault == Values) values.emplace(&TWinCalls::RegSetValueExW, &SetRefusing<InstallDateName>);
    // With the uninstall key refused, only the App Paths value at index 0 is written.
    if (c.fault == Subkey) subkey.emplace(&TWinCalls::RegCreateKeyExW, &CreateRefusing<UninstallSubkey>);
    if (c.fault == Com) com.emplace(&TWinCalls::CoInitialize, &RefusedCom);
    if (c.fault == Link) link.emplace(&TWinCalls::CoCreateInstance, &NoShellLink);

    const TNewSetup ns = NewSetup();
    EXPECT_EQ(Install(ns), c.messages) << c.what;
    // The folder stays although the checks of this run made it.
    EXPECT_TRUE(fs::is_directory(ns.nsInsLoc)) << c.what;
    // Files before filesWritten must be complete, and every later file must be absent.
    for (size_t i = 0; i < 6; ++i) {
      const std::wstring file = ns.nsInsLoc + InstalledFiles[i];
      if (i < c.filesWritten) {
        EXPECT_EQ(FileBytes(file), StandIn(InstalledFiles[i])) << c.what << ": " << Narrow(file);
      } else {
        EXPECT_FALSE(fs::exists(file)) << c.what << ": " << Narrow(file);
      }
    }
    // Built with dayAfter_, but the InstallDate entry is only checked for presence.
    const std::vector<TExpectedValue> all = ProductValues(ns.nsInsLoc, LangEnglish, dayAfter_);
    for (size_t i = 0; i < all.size(); ++i) {
      if (i == 5 && i < c.valuesWritten) {  // InstallDate: its day is checked by the full runs
        EXPECT_TRUE(ReadRaw(all[i].key, all[i].name).has_value()) << c.what;
      } else if (i < c.valuesWritten) {
        EXPECT_EQ(ReadRaw(all[i].key, all[i].name), all[i].value) << c.what << ": " << Narrow(all[i].name);
      } else {
        EXPECT_EQ(ReadRaw(all[i].key, all[i].name), std::nullopt) << c.what << ": " << Narrow(all[i].name);
      }
    }
    // The Start menu folder exists only in the COM and link cases, and then it stays empty.
    EXPECT_EQ(fs::is_directory(StartMenuFolder()), c.startMenuFolder) << c.what;
    if (c.startMenuFolder) {
      EXPECT_TRUE(fs::is_empty(StartMenuFolder())) << c.what;
    }
    EXPECT_FALSE(fs::exists(DesktopLink())) << c.what;
  }
}

TEST_F(Installation, RunningProgramIsReplacedDuringAnUpdate) {
  ASSERT_EQ(Install(NewSetup()), Completed);
  const std::wstring folder = ProductFolder();
  // Marks the old program so the set-aside copy can be recognised by its bytes.
  PutFile(folder + L"Vantrel.exe", "running");
  TNewSetup ns;
  ASSERT_EQ(InitNewSetup(ns), StaStartOk);
  ns.nsTotSiz = StandInTotal;
  ns.nsEulAgr = true;
  ns.nsCanOvr = true;
  {
    // The review and the install both run while the program file is held open the way a running
    // program holds it. The install must still complete.
    const THeldFile running(folder + L"Vantrel.exe", ShareLikeARunningProgram);
    EXPECT_EQ(RunWorker(ns, TaskReview), (std::vector<TProgress>{{0x013001, 0}, {0x013101, 39}}));
    EXPECT_EQ(Install(ns), Completed);
  }
  EXPECT_EQ(FileBytes(folder + L"Vantrel.exe"), StandIn(L"Vantrel.exe"));
  // Exactly one extra file remains: it has a temporary name, keeps the old bytes, and IsPending
  // confirms it for an empty second argument.
  const std::vector<fs::path> aside = FilesBesides(folder, {InstalledFiles, InstalledFiles + 6});
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsTemporaryName(aside[0])) << aside[0].string();
  EXPECT_EQ(FileBytes(aside[0]), (std::vector<uint8_t>{'r', 'u', 'n', 'n', 'i', 'n', 'g'}));
  EXPECT_TRUE(IsPending(aside[0], L""));

  PutFile(folder + L"Vantrel.chm", "locked");
  // Opened with no sharing at all, the help file stops the install after the first message, with
  // 37 as the final value.
  const THeldFile locked(folder + L"Vantrel.chm", ShareNothing);
  EXPECT_EQ(Install(ns), (std::vector<TProgress>{{0x023001, 0}, {0x023101, 37}}));
}

}  // namespace
