// Runs the stand-ins as Windows runs them: the programs must open their window and end when it is
// closed, and every file must carry the product's version; the library must load and hold its texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The stand-ins lie in "standins" beside this test program (the build puts them there).
std::wstring StandinPath(const wchar_t* file) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  // Keeps the directory with its trailing separator; with no separator, npos + 1 wraps to 0 and
  // the whole string is erased.
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"standins\\" + file;
}

// The texts compared here are ASCII.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A test name from a file name: "Vantrel.exe" gives "Vantrel_exe".
std::string TestName(const wchar_t* file) {
  std::string name = Narrow(file);
  for (char& letter : name)
    if (letter == '.') letter = '_';
  return name;
}

// Starts a program and owns its process and thread handles; started_ records whether
// CreateProcessW succeeded.
class TProcess {
 public:
  explicit TProcess(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets a mutable string; the quotes keep
    // a path with spaces as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &info_) != FALSE;
  }
  ~TProcess() {
    if (!started_) return;
    // A process still running when the test ends is killed with exit code 99 before its handles
    // are closed.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  // The exit code, or STILL_ACTIVE when the process has not ended within the time.
  DWORD WaitForExit(DWORD milliseconds) const {
    DWORD code = STILL_ACTIVE;
    // On timeout or a failed wait, code keeps STILL_ACTIVE.
    if (WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0) GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// Walks top-level windows with exactly this title, from any process, and returns the first visible
// one owned by processId, so another program with the same title is ignored.
HWND FindProcessWindow(DWORD processId, const wchar_t* title) {
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, title); window;
       window = FindWindowExW(nullptr, window, nullptr, title)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// A cold Wine start takes a few seconds.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* title) {
  // 300 tries 50 ms apart give up after about 15 seconds.
  for (int i = 0; i < 300; ++i) {
    if (HWND window = FindProcessWindow(processId, title)) return window;
    Sleep(50);
  }
  return nullptr;
}

// Joins the text of every descendant window, each followed by a newline. Texts longer than 511
// units are cut, and a child with no text adds only the newline.
std::wstring ChildTexts(HWND window) {
  std::wstring texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM collected) -> BOOL {
        wchar_t text[512];
        const int length = GetWindowTextW(child, text, 512);
        // The collecting string travels through LPARAM because the callback cannot capture it.
        reinterpret_cast<std::wstring*>(collected)->append(text, static_cast<std::size_t>(length)).append(L"\n");
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

struct TProgramCase {
  const wchar_t* file;
  const wchar_t* title;
  const wchar_t* text;  // part of what the window says
};

void PrintTo(const TProgramCase& programCase, std::ostream* out) { *out << Narrow(programCase.file); }

class StandinProgramTest : public ::testing::TestWithParam<TProgramCase> {};

TEST_P(StandinProgramTest, OpensItsWindowAndEndsWhenClosed) {
  const TProgramCase& program = GetParam();
  // The process is killed at the end of the test if it is still running.
  const TProcess process(StandinPath(program.file));
  ASSERT_TRUE(process.Started()) << GetLastError();

  HWND window = WaitForProcessWindow(process.Id(), program.title);
  ASSERT_NE(window, nullptr) << "no window titled " << Narrow(program.title);
  const std::wstring texts = ChildTexts(window);
  EXPECT_NE(texts.find(program.text), std::wstring::npos) << Narrow(texts);

  // For the Vantrel window, WM_CLOSE leads to WM_DESTROY and PostQuitMessage(0). For the
  // uninstaller's message box, WM_CLOSE ends MessageBoxW and wWinMain returns 0. Either way the
  // expected exit code is 0.
  PostMessageW(window, WM_CLOSE, 0, 0);
  // STILL_ACTIVE after 10 seconds fails this check like any other nonzero code.
  EXPECT_EQ(process.WaitForExit(10000), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StandinProgramTest,
    ::testing::Values(TProgramCase{L"Vantrel.exe", L"Vantrel 4.40 (x64)", L"This is a stand-in program."},
                      TProgramCase{L"Uninstall.exe", L"Vantrel Uninstall", L"stand-in for the uninstaller"}),
    [](const auto& testInfo) { return TestName(testInfo.param.file); });

struct TVersionCase {
  const wchar_t* file;
  const wchar_t* description;
};

void PrintTo(const TVersionCase& versionCase, std::ostream* out) { *out << Narrow(versionCase.file); }

class StandinVersionTest : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(StandinVersionTest, CarriesTheProductVersion) {
  const std::wstring path = StandinPath(GetParam().file);
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource or could not be read.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  // The root query "\\" returns the fixed-size part of the version resource.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
  // MAKELONG(low, high): MS is 4 in the high word and 40 in the low, LS is 0 and 4400, so the file
  // version is 4.40.0.4400.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(40, 4));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(4400, 0));

  wchar_t* description = nullptr;
  UINT length = 0;
  // The description comes from the string block named by language and code page.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                             reinterpret_cast<void**>(&description), &length));
  EXPECT_EQ(std::wstring(description), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(Files, StandinVersionTest,
                         ::testing::Values(TVersionCase{L"Vantrel.exe", L"Vantrel"},
                                           TVersionCase{L"Uninstall.exe", L"Vantrel Uninstall"},
                                           TVersionCase{L"vtres.dll", L"Vantrel Resources"}),
                         [](const auto& testInfo) { return TestName(testInfo.param.file); });

// Loads a library for the test's lifetime; module_ is null when loading fails, and only a loaded
// module is freed.
class TLibrary {
 public:
  explicit TLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~TLibrary() {
    if (module_) FreeLibrary(module_);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  HMODULE Module() const { return module_; }

 private:
  HMODULE module_;
};

// A string table resource holds 16 strings, each as a length and that many UTF-16 units.
std::wstring StringInLanguage(HMODULE module, UINT id, WORD language) {
  // Strings are stored 16 per block, so id 8 lies in block 8 / 16 + 1 = 1 at position 8 % 16 = 8.
  // FindResourceExW picks the block in exactly the given language.
  HRSRC resource = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  // A missing block yields a readable text, so the comparison fails with a clear message.
  if (!resource) return L"(none)";
  const auto* units = static_cast<const WCHAR*>(LockResource(LoadResource(module, resource)));
  // Each step skips one entry: its length unit plus that many units.
  for (UINT i = 0; i < id % 16; ++i) units += 1 + *units;
  // Entries are not null-terminated, so the length comes from the count unit.
  return std::wstring(units + 1, *units);
}

TEST(StandinLibrary, LoadsAndHoldsItsTextsInBothLanguages) {
  const TLibrary library(StandinPath(L"vtres.dll"));
  ASSERT_NE(library.Module(), nullptr) << GetLastError();
  // The same id 2 gives a different text in each language, which shows that both language tables
  // are present.
  EXPECT_EQ(StringInLanguage(library.Module(), 2, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
            L"Analyses compressed files.");
  EXPECT_EQ(StringInLanguage(library.Module(), 2, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)),
            L"Analysiert komprimierte Dateien.");
  EXPECT_EQ(StringInLanguage(library.Module(), 8, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)),
            L"Das Archiv ist bei Offset %1 besch\u00E4digt.");
}

}  // namespace

// A Unicode entry point, so that test arguments survive any code page; gtest_main has only main.
int wmain(int argc, wchar_t** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Returns nonzero when any test failed.
  return RUN_ALL_TESTS();
}
