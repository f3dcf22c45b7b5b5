/*
 * Tests, run on Windows, for the setup's payload text loader, install-folder check and byte-count
 * formatting. LoadPayloadText is checked two ways: against the installed text files, which
 * StandInLines decodes with its own code, and against fake resource bytes. For the fake bytes,
 * SetFakeResource packs them into a blob and FakeLock and FakeSize hand them out through
 * TWinCallOverride. The CheckInstallFolder cases assume the shell reports C:\Program Files, which
 * the InstallFolder fixture asserts first, and TCurrentDir moves the current directory for the
 * relative cases. FormatByteCount is checked with the user's real separator and with
 * FakeLocaleInfo, whose shared localeAnswer sets the reply and records the asked type.
 */
#include "wizard/suTooForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "WinTestPaths.h"
#include "payload/BlobBuilder.h"
#include "services/WinCalls.h"
#include "services/shWinTools.h"

namespace {

using TLines = std::vector<std::wstring>;

// The installed stand-in file as lines, decoded here independently of the unit: mark checked and
// dropped, UTF-8 to UTF-16, split at CR LF (the files use nothing else).
TLines StandInLines(const wchar_t* name) {
  // Opened in binary mode, so CR LF reaches the splitter below unchanged.
  std::ifstream in(std::filesystem::path(WinePath(VT_STANDIN_DIR) + L"\\" + name), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  const std::string body = bytes.substr(3);
  // UTF-16 never needs more code units than the UTF-8 has bytes, so a buffer of body.size() units
  // is enough. It is then cut to the count MultiByteToWideChar returns, which is 0 on failure.
  const int size = static_cast<int>(body.size());
  std::wstring text(body.size(), L'\0');
  text.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, body.data(), size, text.data(), size)));
  TLines lines;
  size_t start = 0;
  // "a\r\nb" gives "a" and "b". A text ending in CR LF leaves start at its end, and the check
  // after the loop then adds no empty last line.
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Payload numbers 3 and 4 load the English and German license files, and each must equal that file
// line for line.
TEST(LoadPayloadText, LicencesLoadAsTheirLines) {
  const struct {
    uint8_t n;
    const wchar_t* file;
    const wchar_t* firstLine;
  } cases[] = {
      {3, L"License_en.txt", L"VANTREL 4.40 - END-USER LICENSE AGREEMENT"},
      {4, L"License_de.txt", L"VANTREL 4.40 - ENDBENUTZER-LIZENZVERTRAG"},
  };
  for (const auto& c : cases) {
    // The list starts non-empty, so a match also shows that loading replaces the contents instead
    // of appending to them.
    TLines lines{L"left over"};
    ASSERT_TRUE(LoadPayloadText(lines, c.n)) << int(c.n);
    const TLines expected = StandInLines(c.file);
    // Without this bound, two empty or truncated results could compare equal and pass.
    ASSERT_GT(expected.size(), 20u) << int(c.n);
    EXPECT_EQ(lines, expected) << int(c.n);
    EXPECT_EQ(lines.front(), c.firstLine) << int(c.n);
  }
  // A line with typographic quotes shows that the text is read as UTF-8.
  TLines german;
  ASSERT_TRUE(LoadPayloadText(german, 4));
  EXPECT_NE(std::find_if(german.begin(), german.end(),
                         [](const std::wstring& line) { return line.starts_with(L"1.1 \u201ECorvanel\u201C "); }),
            german.end());
}

// Numbers 1 and 2 are the read-me payloads, which hold only the byte-order mark, so they load with
// zero lines. Numbers 8 and 255 have no resource, so they fail, and the list is still emptied.
TEST(LoadPayloadText, ReadMesHoldNoLinesAndMissingResourcesFail) {
  for (const uint8_t n : {1, 2}) {
    TLines lines{L"left over"};
    EXPECT_TRUE(LoadPayloadText(lines, n)) << int(n);
    EXPECT_TRUE(lines.empty()) << int(n);
  }
  for (const uint8_t n : {8, 255}) {
    TLines lines{L"left over"};
    EXPECT_FALSE(LoadPayloadText(lines, n)) << int(n);
    EXPECT_TRUE(lines.empty()) << int(n);
  }
}

// Bytes that stand in for resource 131 while a test runs.
std::vector<uint8_t> fakeResource;

// Both ignore their handles, so whatever resource is asked for, the loader reads fakeResource.
LPVOID WINAPI FakeLock(HGLOBAL) { return fakeResource.data(); }
DWORD WINAPI FakeSize(HMODULE, HRSRC) { return static_cast<DWORD>(fakeResource.size()); }

// Lays out the header struct's raw bytes followed by the packed stream. Resizing to the header
// size first gives memcpy its room.
void SetFakeResource(const std::string& text) {
  const TTestBlob blob = PackTestBlob(std::vector<uint8_t>(text.begin(), text.end()));
  fakeResource.resize(sizeof blob.header);
  std::memcpy(fakeResource.data(), &blob.header, sizeof blob.header);
  fakeResource.insert(fakeResource.end(), blob.packed.begin(), blob.packed.end());
}

// The cases show that CR LF, a lone LF and a lone CR each end a line, so "\r\r\n\n" gives three
// empty lines. A final line end adds no empty line, spaces and tabs are kept, only the first mark
// is dropped, and invalid UTF-8 becomes U+FFFD.
TEST(LoadPayloadText, SplitsLinesAsATextList) {
  const struct {
    const char* text;
    TLines lines;
  } cases[] = {
      {"\xEF\xBB\xBF" "a\r\nb\r\n", {L"a", L"b"}},
      {"\xEF\xBB\xBF" "a\r\nb", {L"a", L"b"}},
      {"\xEF\xBB\xBF" "a\r\n\r\nb\r\n\r\n", {L"a", L"", L"b", L""}},
      {"\xEF\xBB\xBF" "\r\n", {L""}},
      {"\xEF\xBB\xBF" "a\nb\rc\r", {L"a", L"b", L"c"}},
      {"\xEF\xBB\xBF" "\r\r\n\n", {L"", L"", L""}},
      {"\xEF\xBB\xBF" "  indented \t\r\n", {L"  indented \t"}},
      {"\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", {L"Gr\u00FC\u00DFe \u20AC"}},
      {"without mark\r\n", {L"without mark"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "x", {L"\uFEFFx"}},  // only the first mark is dropped
      {"\xEF\xBB\xBF" "bad \xC3(", {L"bad \uFFFD("}},
  };
  TWinCallOverride lock(&TWinCalls::LockResource, FakeLock);
  TWinCallOverride size(&TWinCalls::SizeofResource, FakeSize);
  for (const auto& c : cases) {
    SetFakeResource(c.text);
    TLines lines{L"left over"};
    EXPECT_TRUE(LoadPayloadText(lines, 3)) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

// Damaging either a checksum byte or a packed byte past the header must make the load fail, and
// the list must be emptied.
TEST(LoadPayloadText, DamagedTextGivesNoLines) {
  TWinCallOverride lock(&TWinCalls::LockResource, FakeLock);
  TWinCallOverride size(&TWinCalls::SizeofResource, FakeSize);
  const struct {
    const char* what;
    size_t offset;  // of the byte that is changed
  } cases[] = {
      {"checksum", 0},
      {"packed data", sizeof(TBlobHeader) + 4},
  };
  for (const auto& c : cases) {
    SetFakeResource("\xEF\xBB\xBF" "line one\r\nline two\r\nline three\r\n");
    // XOR with 0x55 always changes the byte, whatever its value.
    fakeResource[c.offset] ^= 0x55;
    TLines lines{L"left over"};
    EXPECT_FALSE(LoadPayloadText(lines, 3)) << c.what;
    EXPECT_TRUE(lines.empty()) << c.what;
  }
}

// Changes the current directory for one scope.
class TCurrentDir {
 public:
  // saved_ is sized to MAX_PATH for the call, then cut to the length returned, which excludes the
  // terminator. ok_ stays false when the change of directory fails.
  explicit TCurrentDir(const wchar_t* dir) {
    saved_.resize(MAX_PATH);
    saved_.resize(GetCurrentDirectoryW(MAX_PATH, saved_.data()));
    ok_ = SetCurrentDirectoryW(dir) != 0;
  }
  // Puts the saved directory back, so each loop pass in a test starts from the previous state.
  ~TCurrentDir() { SetCurrentDirectoryW(saved_.c_str()); }
  TCurrentDir(const TCurrentDir&) = delete;
  TCurrentDir& operator=(const TCurrentDir&) = delete;
  bool ok() const { return ok_; }

 private:
  std::wstring saved_;
  bool ok_ = false;
};

class InstallFolder : public ::testing::Test {
 protected:
  // The expected results below are exact paths, so a different Program Files folder would make
  // them meaningless. Asserting here stops the test instead.
  void SetUp() override {
    std::wstring programFiles;
    ASSERT_TRUE(GetShellFolder(CSIDL_PROGRAM_FILES, programFiles));
    ASSERT_EQ(programFiles, L"C:\\Program Files") << "the cases below are written for Wine's folder";
  }
};

// The cases accept a folder with a trailing separator, a different letter case, forward slashes or
// a "." component. They refuse Program Files itself, any ".." that leaves it, a look-alike prefix,
// a short name or another drive. The base is 17 characters, so the first long case is 17 + 243 =
// 260 characters and passes, while 261 is refused.
TEST_F(InstallFolder, OnlyFoldersStrictlyInsideProgramFilesPass) {
  const std::wstring base = L"C:\\Program Files\\";
  const struct {
    std::wstring folder;
    bool accepted;
  } cases[] = {
      {L"C:\\Program Files\\Vantrel", true},
      {L"C:\\Program Files\\Vantrel\\", true},
      {L"c:\\PROGRAM FILES\\Vantrel\\", true},
      {L"C:\\Program Files\\Corvanel\\Vantrel 4", true},
      {L"C:\\Program Files\\.\\Vantrel", true},
      {L"C:/Program Files/Vantrel", true},
      {L"C:\\Program Files", false},
      {L"C:\\Program Files\\", false},
      {L"c:\\program files\\.", false},
      {L"C:\\Program Files\\Vantrel\\..", false},
      {L"C:\\Program Files\\..\\Vantrel", false},
      {L"C:\\Program Files (x86)\\Vantrel", false},
      {L"C:\\Program Filesx", false},
      {L"C:\\Program Filesx\\Vantrel", false},
      {L"D:\\Apps\\Vantrel", false},
      {L"C:\\PROGRA~1\\Vantrel", false},
      {L"", false},
      {base + std::wstring(260 - base.size(), L'a'), true},
      {base + std::wstring(261 - base.size(), L'a'), false},
      {base + std::wstring(300, L'a'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckInstallFolder(c.folder), c.accepted) << c.folder << " (" << c.folder.size() << ")";
  }
}

// A relative folder is resolved from the current directory. A leading backslash resolves from the
// root of the current drive, so it passes even from C:\windows.
TEST_F(InstallFolder, RelativeFoldersResolveAgainstTheCurrentDirectory) {
  const struct {
    const wchar_t* current;
    const wchar_t* folder;
    bool accepted;
  } cases[] = {
      {L"C:\\Program Files", L"Vantrel", true},
      {L"C:\\Program Files", L".", false},
      {L"C:\\Program Files", L"..\\Program Files\\Vantrel", true},
      {L"C:\\Program Files", L"..\\Vantrel", false},
      {L"C:\\windows", L"Vantrel", false},
      {L"C:\\windows", L"\\Program Files\\Vantrel", true},
      {L"C:\\windows", L"..\\Program Files\\Vantrel", true},
  };
  for (const auto& c : cases) {
    // A new current directory is set for each case and restored at the end of that loop pass.
    const TCurrentDir current(c.current);
    ASSERT_TRUE(current.ok());
    EXPECT_EQ(CheckInstallFolder(c.folder), c.accepted) << c.folder << " in " << c.current;
  }
}

// Each refusal comes from a single failed call: LoadLibraryW returning null, or GetFullPathNameW
// returning 0. The last call expects acceptance once both overrides have left scope.
TEST_F(InstallFolder, RefusedWhenWindowsGivesNoAnswer) {
  {
    TWinCallOverride noShell(&TWinCalls::LoadLibraryW, +[](LPCWSTR) -> HMODULE { return nullptr; });
    EXPECT_FALSE(CheckInstallFolder(L"C:\\Program Files\\Vantrel"));
  }
  {
    TWinCallOverride noFullPath(&TWinCalls::GetFullPathNameW,
                                +[](LPCWSTR, DWORD, LPWSTR, LPWSTR*) -> DWORD { return 0; });
    EXPECT_FALSE(CheckInstallFolder(L"C:\\Program Files\\Vantrel"));
  }
  EXPECT_TRUE(CheckInstallFolder(L"C:\\Program Files\\Vantrel"));
}

// The real user locale is queried; four wide characters allow a separator of up to three
// characters.
std::wstring UserThousandSeparator() {
  wchar_t separator[4]{};
  EXPECT_NE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 4), 0);
  return separator;
}

// '|' in an expected text stands for the thousands separator.
std::wstring WithSeparator(const wchar_t* pattern, const std::wstring& separator) {
  // With ".", the pattern "1|000" becomes "1.000".
  std::wstring text;
  for (const wchar_t* p = pattern; *p != L'\0'; ++p) text += *p == L'|' ? separator : std::wstring(1, *p);
  return text;
}

// Halves round away from zero (2.5 gives 3, and -2.5 gives -3), and -0.4 gives "0" with no sign.
// 999999.5 rounds up into a new group. -2^63 is formatted, but 2^63 and above, the infinities and
// NaN give empty text.
TEST(FormatByteCount, GroupsWholeNumbersWithTheUsersSeparator) {
  const std::wstring separator = UserThousandSeparator();
  ASSERT_FALSE(separator.empty());
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {
      {8289861, L"8|289|861"},
      {0, L"0"},
      {999, L"999"},
      {1000, L"1|000"},
      {123456, L"123|456"},
      {-1234567, L"-1|234|567"},
      {-999, L"-999"},
      {0.4, L"0"},
      {-0.4, L"0"},
      {2.5, L"3"},
      {-2.5, L"-3"},
      {999999.5, L"1|000|000"},
      {9007199254740992.0, L"9|007|199|254|740|992"},
      {-9223372036854775808.0, L"-9|223|372|036|854|775|808"},
      {9223372036854775808.0, L""},
      {1e300, L""},
      {std::numeric_limits<double>::infinity(), L""},
      {-std::numeric_limits<double>::infinity(), L""},
      {std::numeric_limits<double>::quiet_NaN(), L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatByteCount(c.value), WithSeparator(c.text, separator)) << c.value;
}

// What the locale answers while a test runs, and what it was asked.
struct TLocaleAnswer {
  bool answers = true;
  const wchar_t* separator = L"";
  LCTYPE asked = 0;
};
TLocaleAnswer localeAnswer;

// Copies the separator, cut to size, and returns its length plus the terminator, as GetLocaleInfoW
// counts. It returns 0 when told not to answer.
int WINAPI FakeLocaleInfo(LCID, LCTYPE type, LPWSTR data, int size) {
  localeAnswer.asked = type;
  if (!localeAnswer.answers) return 0;
  lstrcpynW(data, localeAnswer.separator, size);
  return lstrlenW(data) + 1;
}

// An empty separator gives ungrouped digits, and a failed query falls back to a comma.
TEST(FormatByteCount, TakesTheSeparatorFromTheLocale) {
  const struct {
    bool answers;
    const wchar_t* separator;
    const wchar_t* text;
  } cases[] = {
      {true, L".", L"8.289.861"},
      {true, L"\u00A0", L"8\u00A0289\u00A0861"},
      {true, L"", L"8289861"},
      {false, L"", L"8,289,861"},  // no answer: the usual separator
  };
  TWinCallOverride fake(&TWinCalls::GetLocaleInfoW, FakeLocaleInfo);
  for (const auto& c : cases) {
    // asked is reset to 0, so the check below proves that this call queried the thousands
    // separator.
    localeAnswer = {c.answers, c.separator, 0};
    EXPECT_EQ(FormatByteCount(8289861.0), c.text) << c.separator;
    EXPECT_EQ(localeAnswer.asked, static_cast<LCTYPE>(LOCALE_STHOUSAND));
  }
}

}  // namespace
