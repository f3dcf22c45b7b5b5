/*
 * Exercises the Windows shell helpers under Wine: known folders, the system folder, Administrators
 * membership, shell change notices, starting a program, and deleting or renaming files for the
 * next start. Each test routes Win32 entry points through TWinCallOverride to fakes that write
 * into file-level record structs, often while still making the real call. The test then checks
 * both the helper's result and how it called and cleaned up. The FileDeletion fixture reads the
 * pending-rename list through ReadPending. Its TearDown writes the list back without this folder's
 * entries, so no scheduled deletion outlives the test.
 */
#include "services/shWinTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "services/WinCalls.h"
#include "WinPendingRenames.h"

namespace {

namespace fs = std::filesystem;

TEST(KnownFolders, WineReportsTheCommonFolders) {
  const struct {
    uint32_t csidl;
    const wchar_t* path;
  } cases[] = {
      {CSIDL_COMMON_PROGRAMS, L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
      {CSIDL_COMMON_DESKTOPDIRECTORY, L"C:\\users\\Public\\Desktop"},
      {CSIDL_PROGRAM_FILES, L"C:\\Program Files"},
  };
  for (const auto& c : cases) {
    std::wstring path;
    EXPECT_TRUE(GetShellFolder(c.csidl, path)) << c.csidl;
    EXPECT_EQ(path, c.path) << c.csidl;
  }
  // Values the shell does not know must fail and must also clear the output, not leave the old
  // text in it.
  for (uint32_t unknown : {0x7Fu, 0x1234u}) {
    std::wstring path = L"stale";
    EXPECT_FALSE(GetShellFolder(unknown, path)) << unknown;
    EXPECT_EQ(path, L"") << unknown;
  }
}

// Which library GetShellFolder loaded and which it freed; the real calls still happen.
struct TLibraryRecord {
  std::wstring loaded;
  HMODULE module = nullptr;
  HMODULE freed = nullptr;
};
TLibraryRecord library;

// Records the name asked for and still loads the real library, so the rest of GetShellFolder runs
// normally and the module can be matched against the one freed.
HMODULE WINAPI RecordingLoad(LPCWSTR name) {
  library.loaded = name;
  library.module = ::LoadLibraryW(name);
  return library.module;
}

// Fails the load after recording the name.
HMODULE WINAPI RefusedLoad(LPCWSTR name) {
  library.loaded = name;
  return nullptr;
}

BOOL WINAPI RecordingFree(HMODULE module) {
  library.freed = module;
  return ::FreeLibrary(module);
}

// A stand-in for the export, so that a test decides what the shell answers.
struct TFolderCall {
  std::string export_;
  // The fields start at values the helper never passes, so each check proves the fake really
  // received a null window, a null token and the flag value.
  HWND window = reinterpret_cast<HWND>(1);
  int csidl = -1;
  HANDLE token = reinterpret_cast<HANDLE>(1);
  DWORD flags = 0xFFFF;
  HRESULT result = S_OK;
  const wchar_t* answer = L"";
};
TFolderCall folderCall;

HRESULT WINAPI FakeGetFolderPath(HWND window, int csidl, HANDLE token, DWORD flags, LPWSTR path) {
  folderCall.window = window;
  folderCall.csidl = csidl;
  folderCall.token = token;
  folderCall.flags = flags;
  // Copies the answer into the caller's buffer even when the result is a failure, so a test sees
  // whether text from a failed call is kept.
  std::wcscpy(path, folderCall.answer);
  return folderCall.result;
}

// Answers any export lookup with FakeGetFolderPath and records which export name was asked for.
FARPROC WINAPI FakeExport(HMODULE, LPCSTR name) {
  folderCall.export_ = name;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeGetFolderPath));
}

FARPROC WINAPI MissingExport(HMODULE, LPCSTR) { return nullptr; }

TEST(KnownFolders, Shell32ComesFromTheSystemFolderAndIsFreed) {
  const TWinCallOverride load(&TWinCalls::LoadLibraryW, &RecordingLoad);
  const TWinCallOverride free(&TWinCalls::FreeLibrary, &RecordingFree);
  library = {};
  std::wstring path;
  EXPECT_TRUE(GetShellFolder(CSIDL_PROGRAM_FILES, path));
  EXPECT_EQ(path, L"C:\\Program Files");
  // shell32 is loaded by its full path under the system folder, not by bare name.
  EXPECT_EQ(library.loaded, GetSystemDir() + L"\\shell32.dll");
  ASSERT_NE(library.module, nullptr);
  EXPECT_EQ(library.freed, library.module);
}

TEST(KnownFolders, FailuresGiveFalseAndFreeWhatWasLoaded) {
  const TWinCallOverride free(&TWinCalls::FreeLibrary, &RecordingFree);
  {
    const TWinCallOverride load(&TWinCalls::LoadLibraryW, &RefusedLoad);
    library = {};
    std::wstring path = L"stale";
    EXPECT_FALSE(GetShellFolder(CSIDL_PROGRAM_FILES, path));
    EXPECT_EQ(path, L"");
    // Nothing was loaded, so nothing is freed.
    EXPECT_EQ(library.freed, nullptr);
  }
  const TWinCallOverride load(&TWinCalls::LoadLibraryW, &RecordingLoad);
  {
    const TWinCallOverride lookup(&TWinCalls::GetProcAddress, &MissingExport);
    library = {};
    std::wstring path = L"stale";
    EXPECT_FALSE(GetShellFolder(CSIDL_PROGRAM_FILES, path));
    EXPECT_EQ(path, L"");
    // A missing export still frees the module that was loaded.
    EXPECT_EQ(library.freed, library.module);
  }
  const TWinCallOverride lookup(&TWinCalls::GetProcAddress, &FakeExport);
  // The result is judged as a success code, not by equality with S_OK: S_FALSE counts as found,
  // and any failure leaves the path empty even when the shell wrote text.
  const struct {
    HRESULT result;
    const wchar_t* answer;
    bool found;
    const wchar_t* path;
  } cases[] = {
      {E_FAIL, L"C:\\Ignored", false, L""},
      {E_INVALIDARG, L"", false, L""},
      {S_FALSE, L"C:\\Answered", true, L"C:\\Answered"},
  };
  for (const auto& c : cases) {
    library = {};
    folderCall = {};
    folderCall.result = c.result;
    folderCall.answer = c.answer;
    std::wstring path = L"stale";
    // A flag in the csidl is passed on as it is: the setup never asks for a folder to be created.
    EXPECT_EQ(GetShellFolder(CSIDL_FLAG_CREATE | CSIDL_COMMON_PROGRAMS, path), c.found) << c.result;
    EXPECT_EQ(path, c.path) << c.result;
    EXPECT_EQ(folderCall.export_, "SHGetFolderPathW");
    EXPECT_EQ(folderCall.csidl, CSIDL_FLAG_CREATE | CSIDL_COMMON_PROGRAMS);
    EXPECT_EQ(folderCall.window, nullptr);
    EXPECT_EQ(folderCall.token, nullptr);
    // The helper asks for the current location, with no window and no token.
    EXPECT_EQ(folderCall.flags, static_cast<DWORD>(SHGFP_TYPE_CURRENT));
    EXPECT_EQ(library.freed, library.module);
  }
}

// Reports the system folder as unknown.
UINT WINAPI NoSystemDir(LPWSTR, UINT) { return 0; }

// Gives the length, then fails to fill the buffer.
UINT WINAPI SystemDirLengthOnly(LPWSTR buffer, UINT size) {
  // A null buffer gets the real required length and any other buffer gets 0, so GetSystemDir must
  // check the filling call as well as the sizing one.
  return buffer == nullptr ? ::GetSystemDirectoryW(buffer, size) : 0;
}

TEST(KnownFolders, UnknownSystemFolderLoadsNothing) {
  const TWinCallOverride dir(&TWinCalls::GetSystemDirectoryW, &NoSystemDir);
  const TWinCallOverride load(&TWinCalls::LoadLibraryW, &RecordingLoad);
  library = {};
  std::wstring path = L"stale";
  EXPECT_FALSE(GetShellFolder(CSIDL_PROGRAM_FILES, path));
  EXPECT_EQ(path, L"");
  // Without a system folder, no library load is even attempted.
  EXPECT_EQ(library.module, nullptr);
  EXPECT_EQ(library.loaded, L"");
}

TEST(SystemDir, IsWhatWindowsGivesOrEmpty) {
  wchar_t expected[MAX_PATH + 1] = {};
  ASSERT_NE(::GetSystemDirectoryW(expected, MAX_PATH + 1), 0u);
  EXPECT_EQ(GetSystemDir(), expected);
  // Wine spells its system folder in lower case.
  EXPECT_EQ(GetSystemDir(), L"C:\\windows\\system32");

  for (auto fake : {&NoSystemDir, &SystemDirLengthOnly}) {
    const TWinCallOverride call(&TWinCalls::GetSystemDirectoryW, fake);
    EXPECT_EQ(GetSystemDir(), L"");
  }
}

// How IsAdminMember built, checked and freed its SID; the real calls still happen where asked.
struct TSidRecord {
  // Six bytes, the size of the identifier authority's Value array.
  std::vector<BYTE> authority;
  int subCount = 0;
  std::vector<DWORD> subs;
  PSID allocated = nullptr;
  PSID checked = nullptr;
  HANDLE token = reinterpret_cast<HANDLE>(1);
  PSID freed = nullptr;
};
TSidRecord sidRecord;

BOOL WINAPI RecordingAllocate(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD s0, DWORD s1, DWORD s2,
                              DWORD s3, DWORD s4, DWORD s5, DWORD s6, DWORD s7, PSID* sid) {
  sidRecord.authority.assign(authority->Value, authority->Value + 6);
  sidRecord.subCount = count;
  sidRecord.subs = {s0, s1, s2, s3, s4, s5, s6, s7};
  // The real allocation runs so the SID can be checked and freed normally; the returned pointer is
  // kept to match against the one freed.
  const BOOL result = ::AllocateAndInitializeSid(authority, count, s0, s1, s2, s3, s4, s5, s6, s7, sid);
  sidRecord.allocated = *sid;
  return result;
}

BOOL WINAPI RefusedAllocate(PSID_IDENTIFIER_AUTHORITY, BYTE, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                            DWORD, PSID*) {
  return FALSE;
}

PVOID WINAPI RecordingFreeSid(PSID sid) {
  sidRecord.freed = sid;
  return ::FreeSid(sid);
}

// Records the token and SID it was given, then answers "not a member" with success.
BOOL WINAPI NotAMember(HANDLE token, PSID sid, PBOOL member) {
  sidRecord.token = token;
  sidRecord.checked = sid;
  *member = FALSE;
  return TRUE;
}

// A failed check says "member" in its out value, which must not count.
BOOL WINAPI FailedCheck(HANDLE, PSID, PBOOL member) {
  *member = TRUE;
  return FALSE;
}

TEST(AdminMembership, TheAdministratorsGroupOfTheCallersToken) {
  const TWinCallOverride allocate(&TWinCalls::AllocateAndInitializeSid, &RecordingAllocate);
  const TWinCallOverride free(&TWinCalls::FreeSid, &RecordingFreeSid);
  sidRecord = {};
  // Wine runs every process as a member of Administrators.
  EXPECT_TRUE(IsAdminMember());
  // The SID built is S-1-5-32-544: NT authority 5 with the built-in domain 32 and the
  // Administrators alias 544, using only two sub-authorities.
  EXPECT_EQ(sidRecord.authority, (std::vector<BYTE>{0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(sidRecord.subCount, 2);
  EXPECT_EQ(sidRecord.subs, (std::vector<DWORD>{32, 544, 0, 0, 0, 0, 0, 0}));
  ASSERT_NE(sidRecord.allocated, nullptr);
  EXPECT_EQ(sidRecord.freed, sidRecord.allocated);

  {
    const TWinCallOverride check(&TWinCalls::CheckTokenMembership, &NotAMember);
    sidRecord = {};
    EXPECT_FALSE(IsAdminMember());
    // A null token makes CheckTokenMembership check the caller's own token.
    EXPECT_EQ(sidRecord.token, nullptr);
    EXPECT_EQ(sidRecord.checked, sidRecord.allocated);
    // The SID is freed whatever the check answered.
    EXPECT_EQ(sidRecord.freed, sidRecord.allocated);
  }
  {
    const TWinCallOverride check(&TWinCalls::CheckTokenMembership, &FailedCheck);
    sidRecord = {};
    // A failed check counts as no membership, and the SID is still freed.
    EXPECT_FALSE(IsAdminMember());
    EXPECT_EQ(sidRecord.freed, sidRecord.allocated);
  }
}

TEST(AdminMembership, NoSidMeansNoMembershipAndNothingToFree) {
  const TWinCallOverride allocate(&TWinCalls::AllocateAndInitializeSid, &RefusedAllocate);
  const TWinCallOverride free(&TWinCalls::FreeSid, &RecordingFreeSid);
  sidRecord = {};
  EXPECT_FALSE(IsAdminMember());
  // No SID was allocated, so FreeSid must not be called.
  EXPECT_EQ(sidRecord.freed, nullptr);
}

struct TNotifyRecord {
  bool sent = false;
  LONG event = 0;
  UINT flags = 0;
  std::wstring path;
  LPCVOID second = nullptr;
};
TNotifyRecord notified;

// first is read as a wide string, which matches the SHCNF_PATHW flag the helper must pass.
void WINAPI RecordingNotify(LONG event, UINT flags, LPCVOID first, LPCVOID second) {
  notified = {true, event, flags, static_cast<const wchar_t*>(first), second};
}

TEST(ShellNotify, SendsPathsOfUpTo260Characters) {
  const TWinCallOverride notify(&TWinCalls::SHChangeNotify, &RecordingNotify);
  // "C:\" is 3 characters, so 3 + 257 = 260 is the longest path sent, and a 261-character path is
  // dropped without any call.
  const struct {
    LONG event;
    std::wstring path;
    bool sent;
  } cases[] = {
      {SHCNE_MKDIR, L"C:\\Program Files\\Vantrel", true},
      {SHCNE_UPDATEDIR, L"C:\\" + std::wstring(257, L'a'), true},
      {SHCNE_UPDATEDIR, L"C:\\" + std::wstring(258, L'a'), false},
  };
  for (const auto& c : cases) {
    notified = {};
    // second is set non-null first, so the check below proves the helper passed null.
    notified.second = &notified;
    NotifyShellPath(c.event, c.path);
    ASSERT_EQ(notified.sent, c.sent) << c.path.size();
    if (!c.sent) continue;
    EXPECT_EQ(notified.event, c.event);
    EXPECT_EQ(notified.flags, static_cast<UINT>(SHCNF_PATHW));
    EXPECT_EQ(notified.path, c.path);
    EXPECT_EQ(notified.second, nullptr);
  }
}

struct TExecuteRecord {
  HWND owner = reinterpret_cast<HWND>(1);
  std::wstring verb;
  std::wstring file;
  bool parameters = true;
  bool directory = true;
  INT show = -1;
  uintptr_t result = 0;
};
TExecuteRecord executed;

HINSTANCE WINAPI RecordingExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                  INT show) {
  executed.owner = owner;
  executed.verb = verb;
  executed.file = file;
  executed.parameters = parameters != nullptr;
  executed.directory = directory != nullptr;
  executed.show = show;
  return reinterpret_cast<HINSTANCE>(executed.result);
}

TEST(RunProgram, OpensTheQuotedPath) {
  const TWinCallOverride execute(&TWinCalls::ShellExecuteW, &RecordingExecute);
  // ShellExecuteW's result means success only above 32, and a value wider than 32 bits also counts
  // as started.
  const struct {
    uintptr_t result;
    bool started;
  } cases[] = {{33, true}, {0x140000000, true}, {32, false}, {SE_ERR_FNF, false}, {0, false}};
  for (const auto& c : cases) {
    executed = {};
    executed.result = c.result;
    EXPECT_EQ(RunProgram(L"C:\\Program Files\\Vantrel\\Vantrel.exe"), c.started) << c.result;
    EXPECT_EQ(executed.owner, nullptr);
    EXPECT_EQ(executed.verb, L"Open");
    // The path is passed in double quotes, with no parameters and no working folder.
    EXPECT_EQ(executed.file, L"\"C:\\Program Files\\Vantrel\\Vantrel.exe\"");
    EXPECT_FALSE(executed.parameters);
    EXPECT_FALSE(executed.directory);
    EXPECT_EQ(executed.show, SW_SHOWNORMAL);
  }
}

// A real call against a path that does not exist.
TEST(RunProgram, MissingProgramIsFalse) { EXPECT_FALSE(RunProgram(L"C:\\No Such Folder\\Vantrel.exe")); }

bool IsPendingDelete(const fs::path& file) {
  const TPendingList pending = ReadPending();
  return std::find(pending.begin(), pending.end(), std::make_pair(L"\\??\\" + file.wstring(), std::wstring())) !=
         pending.end();
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder with one file in use by nobody. Whatever the test scheduled for the next start
// inside the folder is taken off the list again, and the folder is removed.
class FileDeletion : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vt_delete_" + std::to_string(::GetCurrentProcessId()));
    // Clears whatever an earlier run under the same process id left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "Vantrel.exe";
    std::ofstream(file_, std::ios::binary) << "old contents";
  }
  void TearDown() override {
    // Every scheduled entry whose source lies in this folder is dropped and the rest is written
    // back, so the test leaves nothing scheduled for the next start.
    const std::wstring prefix = L"\\??\\" + folder_.wstring();
    TPendingList kept;
    for (auto& entry : ReadPending())
      if (entry.first.compare(0, prefix.size(), prefix) != 0) kept.push_back(std::move(entry));
    WritePending(kept);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Lists every file in the folder except file_, which is where a renamed file turns up.
  std::vector<fs::path> OtherFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path() != file_) files.push_back(entry.path());
    return files;
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(FileDeletion, DeleteOnRebootLeavesTheFileAndSchedulesIt) {
  ASSERT_FALSE(IsPendingDelete(file_));
  EXPECT_TRUE(DeleteOnReboot(file_.wstring()));
  // The file stays in place until the next start; only the schedule changes.
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_TRUE(IsPendingDelete(file_));
}

TEST_F(FileDeletion, RenameMovesTheFileAsideUnderATimeTagName) {
  ASSERT_TRUE(RenameForDeletion(file_.wstring(), 7));
  EXPECT_FALSE(fs::exists(file_));
  const std::vector<fs::path> others = OtherFiles();
  ASSERT_EQ(others.size(), 1u);
  const std::wstring name = others[0].filename().wstring();
  // The name is four hex digits of time, four of the index, then .tmp. The time part is seconds *
  // 1024 + milliseconds, at most 59 * 1024 + 999 = 0xEFE7, and index 7 gives 0007.
  ASSERT_EQ(name.size(), 12u) << name;
  EXPECT_EQ(name.substr(8), L".tmp");
  EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEF"), 8u) << name;
  EXPECT_EQ(name.substr(4, 4), L"0007");
  EXPECT_LE(std::stoul(name.substr(0, 4), nullptr, 16), 0xEFE7u) << name;
  EXPECT_EQ(Contents(others[0]), "old contents");
  EXPECT_TRUE(IsPendingDelete(others[0]));
}

void WINAPI TwelvePointThreeFourFive(LPSYSTEMTIME time) {
  *time = {};
  time->wYear = 2024;
  time->wMonth = 3;
  time->wDay = 7;
  time->wSecond = 12;
  time->wMilliseconds = 345;
}

TEST_F(FileDeletion, NameIsSecondsMillisecondsAndTheIndexReplacingAnOldOne) {
  const TWinCallOverride clock(&TWinCalls::GetSystemTime, &TwelvePointThreeFourFive);
  // 12 * 1024 + 345 = 12633 = 0x3159 is the time part; the index keeps only its low 16 bits, so
  // 0x12345 gives 2345 and -1 gives FFFF.
  const struct {
    int32_t index;
    const char* name;
  } cases[] = {{2, "31590002.tmp"}, {0x12345, "31592345.tmp"}, {-1, "3159FFFF.tmp"}};
  for (const auto& c : cases) {
    const fs::path temporary = folder_ / c.name;
    // A file already at the target name must be replaced by the renamed one.
    std::ofstream(temporary, std::ios::binary) << "left from before";
    std::ofstream(file_, std::ios::binary) << "contents " << c.index;
    ASSERT_TRUE(RenameForDeletion(file_.wstring(), c.index)) << c.index;
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(Contents(temporary), "contents " + std::to_string(c.index));
    EXPECT_TRUE(IsPendingDelete(temporary)) << c.name;
  }
}

// Lets the rename through but fails any delayed at-reboot move, so only the scheduling step fails.
BOOL WINAPI MoveButNoSchedule(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) return FALSE;
  return ::MoveFileExW(from, to, flags);
}

TEST_F(FileDeletion, FailedRenameOrScheduleIsFalse) {
  const fs::path missing = folder_ / "missing.dll";
  EXPECT_FALSE(RenameForDeletion(missing.wstring(), 1));
  // A failed rename leaves no file behind.
  EXPECT_EQ(OtherFiles().size(), 0u);

  const TWinCallOverride move(&TWinCalls::MoveFileExW, &MoveButNoSchedule);
  EXPECT_FALSE(RenameForDeletion(file_.wstring(), 1));
  // When scheduling fails the rename is not undone: the file stays moved aside and unscheduled.
  EXPECT_FALSE(fs::exists(file_));
  const std::vector<fs::path> others = OtherFiles();
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(Contents(others[0]), "old contents");
  EXPECT_FALSE(IsPendingDelete(others[0]));
}

}  // namespace
