// Start-up: the checks before the first page and the detection of an earlier installation, on the
// test program's own payload resources and the real registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "core/shStartup.h"
#include "engine/EngineFixtures.h"
#include "engine/suTooInst.h"
#include "payload/BlobReader.h"

namespace {

using namespace engine_test;

// Returns an empty optional when no fake is given, so the real call stays in place. Otherwise the
// override is built inside the optional with std::in_place and is never copied or moved.
template <class F>
std::optional<TWinCallOverride<F>> OverrideIf(F TWinCalls::*slot, F fake) {
  if (fake == nullptr) return std::nullopt;
  return std::optional<TWinCallOverride<F>>(std::in_place, slot, fake);
}

// Fails the lookup for resource number Id only. Integer resource names arrive as pointer values,
// so the comparison is on the pointer itself; every other lookup goes to the real FindResourceW.
template <uintptr_t Id>
HRSRC WINAPI FindWithout(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (reinterpret_cast<uintptr_t>(name) == Id) return nullptr;
  return ::FindResourceW(module, name, type);
}

// The call succeeds and only its answer is no, so the check sees a working call that reports no
// membership.
BOOL WINAPI NotAMember(HANDLE, PSID, PBOOL member) {
  *member = FALSE;
  return TRUE;
}

// Zero is what GetSystemDirectoryW returns on failure.
UINT WINAPI NoSystemDir(LPWSTR, UINT) { return 0; }

// With nothing overridden, the payload check returns StandInTotal and CheckStartup passes, handing
// the same total back.
TEST(Startup, IntactPayloadAndAdministratorPass) {
  EXPECT_EQ(CheckPayload(), StandInTotal);
  int64_t total = 0;
  EXPECT_EQ(CheckStartup(total), StaStartOk);
  EXPECT_EQ(total, StandInTotal);
}

// The cases fix the order of the checks. The system folder comes first and leaves total at 77. The
// installed blobs come next and set total to -1, even when rights are also missing. Membership is
// checked last, after total already holds StandInTotal. A missing read-me blob, 129, does not stop
// start-up.
TEST(Startup, FirstFailingCheckDecides) {
  const struct {
    const char* what;
    decltype(&::GetSystemDirectoryW) systemDir;
    decltype(&::FindResourceW) find;
    decltype(&::CheckTokenMembership) membership;
    uint8_t status;
    int64_t total;  // what the caller's total holds afterwards; 77 is its value before
  } cases[] = {
      {"no system folder", &NoSystemDir, nullptr, nullptr, StaNoSystemFolder, 77},
      {"no system folder, no rights", &NoSystemDir, nullptr, &NotAMember, StaNoSystemFolder, 77},
      {"installed blob missing", nullptr, &FindWithout<133>, nullptr, StaPayloadDamaged, -1},
      {"last installed blob missing", nullptr, &FindWithout<135>, nullptr, StaPayloadDamaged, -1},
      {"blob missing, no rights", nullptr, &FindWithout<128>, &NotAMember, StaPayloadDamaged, -1},
      {"read-me blob missing", nullptr, &FindWithout<129>, nullptr, StaStartOk, StandInTotal},
      {"no rights", nullptr, nullptr, &NotAMember, StaNotAdmin, StandInTotal},
  };
  for (const auto& c : cases) {
    // These locals hold any overrides for the rest of the loop body, so they cover the
    // CheckStartup call below.
    const auto systemDir = OverrideIf(&TWinCalls::GetSystemDirectoryW, c.systemDir);
    const auto find = OverrideIf(&TWinCalls::FindResourceW, c.find);
    const auto membership = OverrideIf(&TWinCalls::CheckTokenMembership, c.membership);
    int64_t total = 77;
    EXPECT_EQ(CheckStartup(total), c.status) << c.what;
    EXPECT_EQ(total, c.total) << c.what;
  }
}

BOOL WINAPI NoUserName(LPWSTR, LPDWORD) { return FALSE; }

// The name must match GetUserNameW's own answer. When that call fails, CurrentUserName gives an
// empty string.
TEST(Startup, CurrentUserNameIsTheLogonName) {
  wchar_t expected[300] = {};
  DWORD size = 300;
  ASSERT_TRUE(::GetUserNameW(expected, &size));
  EXPECT_EQ(CurrentUserName(), expected);
  EXPECT_FALSE(CurrentUserName().empty());

  const TWinCallOverride refused(&TWinCalls::GetUserNameW, &NoUserName);
  EXPECT_EQ(CurrentUserName(), L"");
}

// An earlier installation as its uninstall entry describes it: a folder with an uninstall program
// and the entry under HKEY_LOCAL_MACHINE. The product's traces are cleaned before and after.
class EarlierInstallation : public testing::Test {
 protected:
  void SetUp() override { MakeOldFolder(); }

  void MakeOldFolder() const {
    fs::create_directories(old_.path());
    PutFile(Program(), "uninstaller");
  }

  fs::path Program() const { return old_.path() / "Uninstall.exe"; }

  struct TEntry {
    std::wstring location;
    std::wstring uninstall;
    // The defaults describe 4.40: top byte 4, next byte 0x28 = 40, low 16 bits 0x1130 = 4400.
    // ReaderGivesEveryPartOfTheEntry reads this split back.
    DWORD version = 0x04281130;
    std::wstring displayVersion = L"4.40";
    const wchar_t* missing = nullptr;  // a value left out
    // Writes Version as REG_SZ text instead of a DWORD.
    bool versionAsText = false;
  };

  TEntry Entry() const { return {old_.path().wstring(), Program().wstring()}; }

  // Opens the key with set-value access only. Each text value's byte count includes its
  // terminating null; for example, 4.40 takes (4 + 1) * 2 = 10 bytes.
  static void Write(const TEntry& e) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto text = [&](const wchar_t* name, const std::wstring& value) {
      if (e.missing != nullptr && std::wstring_view(name) == e.missing) return;
      ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    };
    text(L"InstallLocation", e.location);
    text(L"UninstallString", e.uninstall);
    text(L"DisplayVersion", e.displayVersion);
    // The text is the decimal form of 0x04281130, so only the registry type differs from a valid
    // 4.40 Version. When missing names Version, no Version is written at all.
    if (e.versionAsText) {
      text(L"Version", L"69734704");
    } else if (e.missing == nullptr || std::wstring_view(e.missing) != L"Version") {
      ::RegSetValueExW(key, L"Version", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&e.version), sizeof e.version);
    }
    ::RegCloseKey(key);
  }

  TProductTraces traces_;
  TScratchFolder old_{"old install"};
};

// The reader strips the trailing /l:1 from the uninstall path and turns it into language 1. It
// also splits 0x04271130 into 4, 39 and 4400.
TEST_F(EarlierInstallation, ReaderGivesEveryPartOfTheEntry) {
  TEntry e = Entry();
  e.uninstall += L" /l:1";
  e.version = 0x04271130;
  e.displayVersion = L"4.39 beta";
  Write(e);
  TUInstInfo ui;
  ASSERT_TRUE(ReadInstalledInfo(ui));
  EXPECT_EQ(ui.uiSelLan, 1);
  EXPECT_EQ(ui.uiVerMaj, 4u);
  EXPECT_EQ(ui.uiVerMin, 39u);
  EXPECT_EQ(ui.uiVerBui, 4400u);
  EXPECT_EQ(ui.uiDspVer, L"4.39 beta");
  EXPECT_EQ(ui.uiUnInst, Program().wstring());
  EXPECT_EQ(ui.uiInsLoc, old_.path().wstring());
}

// A missing entry must also reset fields the caller filled before. InitNewSetup then proposes a
// new install below Program Files in English and keeps the size it was given.
TEST_F(EarlierInstallation, NoEntryIsANewInstallationBelowProgramFiles) {
  TUInstInfo ui;
  ui.uiSelLan = 1;
  ui.uiInsLoc = L"stale";
  EXPECT_FALSE(ReadInstalledInfo(ui));
  EXPECT_EQ(ui.uiSelLan, 0);
  EXPECT_EQ(ui.uiInsLoc, L"");

  TNewSetup ns;
  ns.nsTotSiz = StandInTotal;
  EXPECT_EQ(InitNewSetup(ns), StaStartOk);
  EXPECT_EQ(ns.nsInsLoc, L"C:\\Program Files\\Vantrel\\");
  EXPECT_EQ(ns.nsInsTyp, InsTypNew);
  EXPECT_EQ(ns.nsLangua, LangEnglish);
  EXPECT_EQ(ns.nsTotSiz, StandInTotal);
}

TEST_F(EarlierInstallation, VersionFolderProgramAndLanguageDecide) {
  enum TChange { None, Quoted, FolderGone, ProgramGone, ProgramLocked, VersionAsText };
  // The missing-value and text cases carry version 5.0, which on its own gives StaUninstallFirst.
  // StaStartOk there therefore shows the entry was not used.
  const struct {
    const char* what;
    DWORD version;
    bool german;  // the uninstall string ends in the language switch
    TChange change;
    const wchar_t* missing;  // a value left out of the entry
    uint8_t status;
    bool update;
    uint8_t language;
  } cases[] = {
      {"4.40", 0x04281130, false, None, nullptr, StaStartOk, true, LangEnglish},
      {"4.40 German", 0x04281130, true, None, nullptr, StaStartOk, true, LangGerman},
      {"4.39 German", 0x04271000, true, None, nullptr, StaStartOk, true, LangGerman},
      {"4.40 of another build", 0x0428FFFF, false, None, nullptr, StaStartOk, true, LangEnglish},
      {"4.41", 0x04291130, true, None, nullptr, StaUninstallFirst, false, LangEnglish},
      {"5.0", 0x05000001, false, None, nullptr, StaUninstallFirst, false, LangEnglish},
      {"3.99", 0x03631130, false, None, nullptr, StaUninstallFirst, false, LangEnglish},
      {"folder gone", 0x04281130, true, FolderGone, nullptr, StaStartOk, false, LangEnglish},
      {"uninstall program gone", 0x04281130, true, ProgramGone, nullptr, StaStartOk, false, LangEnglish},
      {"uninstall program locked", 0x04281130, true, ProgramLocked, nullptr, StaStartOk, true, LangGerman},
      {"quoted uninstall string", 0x04281130, false, Quoted, nullptr, StaStartOk, false, LangEnglish},
      {"no InstallLocation", 0x05000000, true, None, L"InstallLocation", StaStartOk, false, LangEnglish},
      {"no UninstallString", 0x05000000, true, None, L"UninstallString", StaStartOk, false, LangEnglish},
      {"no Version", 0x05000000, true, None, L"Version", StaStartOk, false, LangEnglish},
      {"no DisplayVersion", 0x05000000, true, None, L"DisplayVersion", StaStartOk, false, LangEnglish},
      {"Version as text", 0x05000000, true, VersionAsText, nullptr, StaStartOk, false, LangEnglish},
  };
  for (const auto& c : cases) {
    RemoveProductTraces();
    // The folder is rebuilt for each case because an earlier case may have deleted the uninstall
    // program.
    MakeOldFolder();
    TEntry e = Entry();
    e.version = c.version;
    e.missing = c.missing;
    if (c.german) e.uninstall += L" /l:1";
    // Quoting the whole string, switch included, is enough to make the setup treat it as a new
    // install.
    if (c.change == Quoted) e.uninstall = L"\"" + e.uninstall + L"\"";
    if (c.change == FolderGone) e.location = (old_.path() / "gone").wstring();
    if (c.change == ProgramGone) fs::remove(Program());
    e.versionAsText = c.change == VersionAsText;
    Write(e);
    // A share mode of 0 holds the program open exclusively. The case still expects an update, so
    // the program only has to be present.
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.change == ProgramLocked)
      lock = ::CreateFileW(Program().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);

    TNewSetup ns;
    ns.nsTotSiz = StandInTotal;
    EXPECT_EQ(InitNewSetup(ns), c.status) << c.what;
    EXPECT_EQ(ns.nsInsTyp, c.update ? InsTypUpdate : InsTypNew) << c.what;
    EXPECT_EQ(ns.nsLangua, c.language) << c.what;
    // An update keeps the old location; otherwise the default below Program Files is proposed.
    EXPECT_EQ(ns.nsInsLoc, c.update ? old_.InsLoc() : L"C:\\Program Files\\Vantrel\\") << c.what;
    EXPECT_EQ(ns.nsTotSiz, StandInTotal) << c.what;
    if (lock != INVALID_HANDLE_VALUE) ::CloseHandle(lock);
  }
}

// A German entry exists, yet the language and location keep their earlier values and the type
// stays new, so StaNoProgramsFolder is returned before the entry is applied.
TEST_F(EarlierInstallation, UnknownProgramFilesLeavesTheChoicesAlone) {
  TEntry e = Entry();
  e.uninstall += L" /l:1";
  Write(e);
  const TFoldersUnknown<CSIDL_PROGRAM_FILES> unknown;
  TNewSetup ns;
  ns.nsInsLoc = L"as before\\";
  EXPECT_EQ(InitNewSetup(ns), StaNoProgramsFolder);
  EXPECT_EQ(ns.nsInsLoc, L"as before\\");
  EXPECT_EQ(ns.nsInsTyp, InsTypNew);
  EXPECT_EQ(ns.nsLangua, LangEnglish);
}

// A copy of this program with one packed byte of one blob changed runs the child test below and
// must find the status the parent expects of it.
constexpr char DamagedBlobVariable[] = "VT_DAMAGED_BLOB";
constexpr char ExpectedStatusVariable[] = "VT_EXPECTED_STATUS";

// The blob of resource id as the program image holds it, and where it lies in the program file.
struct TBlobPlace {
  std::vector<uint8_t> bytes;
  // Stays 0 when no section holds the blob, and the caller's byte comparison then fails.
  size_t fileOffset = 0;
};

// The module handle is the image's base address, so the blob's offset from it is its relative
// virtual address. The section whose virtual range holds that address maps it to a file offset.
// For example, rva 0x5230 in a section at 0x5000 with raw data at 0x4400 lies at file offset
// 0x4630.
TBlobPlace PlaceOfBlob(int id) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  HRSRC info = ::FindResourceW(self, MAKEINTRESOURCEW(id), RT_RCDATA);
  const auto* data = static_cast<const uint8_t*>(::LockResource(::LoadResource(self, info)));
  TBlobPlace place;
  place.bytes.assign(data, data + ::SizeofResource(self, info));
  const auto* base = reinterpret_cast<const uint8_t*>(self);
  const auto rva = static_cast<uint32_t>(data - base);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData)
      place.fileOffset = rva - section->VirtualAddress + section->PointerToRawData;
  }
  return place;
}

std::wstring Widen(const std::string& text) { return {text.begin(), text.end()}; }

// Runs the copy with the child test alone; its report must show that test run and passed.
void RunDamagedCopy(const fs::path& copy, int id, uint8_t status, const fs::path& report) {
  // The block holds each inherited NAME=value string with its null, then the two extra variables,
  // then one more null that ends the block.
  std::wstring environment;
  wchar_t* inherited = ::GetEnvironmentStringsW();
  for (const wchar_t* at = inherited; *at != L'\0'; at += std::wcslen(at) + 1) environment += std::wstring(at) + L'\0';
  ::FreeEnvironmentStringsW(inherited);
  environment += Widen(DamagedBlobVariable) + L"=" + std::to_wstring(id) + L'\0';
  environment += Widen(ExpectedStatusVariable) + L"=" + std::to_wstring(status) + L'\0';
  environment += L'\0';
  // The filter runs only the child test in the copy, and the XML report shows whether it actually
  // ran.
  std::wstring command = L"\"" + copy.wstring() + L"\" --gtest_filter=StartupChild.* \"--gtest_output=xml:" +
                         report.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CREATE_UNICODE_ENVIRONMENT is needed because the block is wide. command.data() is passed
  // because CreateProcessW may write into its command-line buffer.
  ASSERT_TRUE(::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                               environment.data(), nullptr, &startup, &process))
      << ::GetLastError();
  ::CloseHandle(process.hThread);
  // A copy that hangs is reported and killed after 60 seconds instead of stalling the suite.
  if (::WaitForSingleObject(process.hProcess, 60'000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the copy for blob " << id << " did not end within 60 s";
    ::TerminateProcess(process.hProcess, 1);
  }
  // Starts at 1 so that a failed GetExitCodeProcess still counts as a failure.
  DWORD exitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u) << "blob " << id;
  const std::vector<uint8_t> xml = FileBytes(report);
  const std::string text(xml.begin(), xml.end());
  // A zero exit code alone would also follow a skipped or filtered-out test, so the summary must
  // show exactly one test with no skips.
  EXPECT_NE(text.find("tests=\"1\" failures=\"0\" disabled=\"0\" skipped=\"0\" errors=\"0\""), std::string::npos)
      << "blob " << id << ":\n" << text;
}

// Each case writes a copy of this program with one packed byte of one blob flipped, then runs it.
// Installed blobs 128 and 135 must make start-up fail as damaged; read-me blobs 129 and 130 must
// not.
TEST(StartupDamagedCopy, InstalledBlobGivesTwoAReadMeBlobDoesNot) {
  wchar_t self[MAX_PATH + 1] = {};
  ASSERT_NE(::GetModuleFileNameW(nullptr, self, MAX_PATH + 1), 0u);
  const std::vector<uint8_t> program = FileBytes(self);
  const TScratchFolder scratch("damaged copy");
  const struct {
    int id;
    uint8_t status;
  } cases[] = {{128, StaPayloadDamaged}, {135, StaPayloadDamaged}, {129, StaStartOk}, {130, StaStartOk}};
  for (const auto& c : cases) {
    const TBlobPlace place = PlaceOfBlob(c.id);
    // The blob must be longer than its 12-byte header so that there is a packed byte to change.
    ASSERT_GT(place.bytes.size(), 12u);
    // Confirms that the computed file offset really holds the blob before anything is damaged.
    ASSERT_TRUE(std::equal(place.bytes.begin(), place.bytes.end(), program.begin() + place.fileOffset))
        << "blob " << c.id << " is not where the section table says";
    std::vector<uint8_t> damaged = program;
    // Flips the middle packed byte after the header. A 17-byte blob, with 12 header bytes and 5
    // packed bytes, has byte 12 + 5 / 2 = 14 changed.
    damaged[place.fileOffset + 12 + (place.bytes.size() - 12) / 2] ^= 0x5A;
    const fs::path copy = scratch.path() / ("engine_tests_" + std::to_string(c.id) + ".exe");
    std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                static_cast<std::streamsize>(damaged.size()));
    RunDamagedCopy(copy, c.id, c.status, scratch.path() / ("report_" + std::to_string(c.id) + ".xml"));
  }
}

// Skipped in a normal run. In a damaged copy, the named blob must fail to decode and CheckStartup
// must return the expected status, with total -1 unless start-up passes.
TEST(StartupChild, DamagedCopyFindsTheExpectedStatus) {
  const char* id = std::getenv(DamagedBlobVariable);
  const char* status = std::getenv(ExpectedStatusVariable);
  if (id == nullptr || status == nullptr) GTEST_SKIP() << "runs only in a damaged copy of the program";
  TMemoryStream stream;
  TBlobHeader header;
  EXPECT_FALSE(ReadPayloadBlob(nullptr, std::atoi(id), stream, header)) << "the copy's blob " << id << " decodes";
  int64_t total = 0;
  EXPECT_EQ(CheckStartup(total), std::atoi(status));
  EXPECT_EQ(total, std::atoi(status) == StaStartOk ? StandInTotal : -1);
}

}  // namespace
