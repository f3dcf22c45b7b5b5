/*
 * Checks the path existence helpers, a UTC clock and a time tag, first against a real scratch
 * folder and then with CreateFileW and GetSystemTime swapped for fakes through TWinCallOverride.
 * The fakes write into the file-level openRecord, so each case resets it before calling and reads
 * it afterwards. Each override lasts only until the end of its scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/WinCalls.h"
#include "services/shUtiTools.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding one file, removed with everything in it at the end of the test.
class PathExistence : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing one folder.
    folder_ = fs::temp_directory_path() / ("vt_exists_" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
    file_ = folder_ / "present.txt";
    // The temporary stream is flushed and closed at the end of the statement, so the file exists
    // with its content before any test body runs.
    std::ofstream(file_) << "content";
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(PathExistence, FileAndFolder) {
  EXPECT_TRUE(FileExists(file_.wstring()));
  EXPECT_TRUE(PathExists(file_.wstring()));
  EXPECT_FALSE(FileExists(folder_.wstring()));
  EXPECT_TRUE(PathExists(folder_.wstring()));
  // A folder counts only as a path, with or without a trailing backslash.
  EXPECT_TRUE(PathExists(AddBackslash(folder_.wstring())));
}

TEST_F(PathExistence, MissingAndEmptyPaths) {
  const std::wstring missing = (folder_ / "missing.txt").wstring();
  EXPECT_FALSE(FileExists(missing));
  EXPECT_FALSE(PathExists(missing));
  EXPECT_FALSE(FileExists((folder_ / "no" / "such").wstring()));
  EXPECT_FALSE(FileExists(L""));
  EXPECT_FALSE(PathExists(L""));
}

TEST_F(PathExistence, FileHeldOpenWithoutSharingStillExists) {
  // Share mode 0 makes every further open of this file fail with a sharing violation while this
  // handle is held, yet both helpers must still report it.
  HANDLE held = ::CreateFileW(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FileExists(file_.wstring()));
  EXPECT_TRUE(PathExists(file_.wstring()));
  ::CloseHandle(held);
}

// What PathAccessible asked CreateFileW for, and which handle it closed.
struct TOpenRecord {
  DWORD access = 0;
  DWORD share = 0;
  DWORD disposition = 0;
  DWORD flags = 0;
  HANDLE closed = nullptr;
  DWORD error = ERROR_SUCCESS;  // what the refused open leaves for GetLastError
};
TOpenRecord openRecord;

const HANDLE FakeHandle = reinterpret_cast<HANDLE>(0x4711);

// Records the requested access, sharing, disposition and flags and hands back FakeHandle without
// touching the disk, so a test can check that exactly this handle gets closed.
HANDLE WINAPI RecordingOpen(LPCWSTR, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                            DWORD flags, HANDLE) {
  openRecord.access = access;
  openRecord.share = share;
  openRecord.disposition = disposition;
  openRecord.flags = flags;
  return FakeHandle;
}

BOOL WINAPI RecordingClose(HANDLE handle) {
  openRecord.closed = handle;
  return TRUE;
}

// Fails every open and leaves openRecord.error as the last error, so each case picks the failure
// the helpers see.
HANDLE WINAPI RefusedOpen(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  ::SetLastError(openRecord.error);
  return INVALID_HANDLE_VALUE;
}

TEST(PathAccessible, OpensForReadingWithFullSharingAndClosesAtOnce) {
  TWinCallOverride open(&TWinCalls::CreateFileW, &RecordingOpen);
  TWinCallOverride close(&TWinCalls::CloseHandle, &RecordingClose);
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

  openRecord = {};
  EXPECT_TRUE(FileExists(L"C:\\any.txt"));
  EXPECT_EQ(openRecord.access, static_cast<DWORD>(GENERIC_READ));
  EXPECT_EQ(openRecord.share, shareAll);
  EXPECT_EQ(openRecord.disposition, static_cast<DWORD>(OPEN_EXISTING));
  EXPECT_EQ(openRecord.flags, 0u);
  EXPECT_EQ(openRecord.closed, FakeHandle);

  openRecord = {};
  EXPECT_TRUE(PathExists(L"C:\\any"));
  EXPECT_EQ(openRecord.share, shareAll);
  // Files are opened with no flags, while PathExists passes FILE_FLAG_BACKUP_SEMANTICS, which
  // CreateFileW needs to open a folder.
  EXPECT_EQ(openRecord.flags, static_cast<DWORD>(FILE_FLAG_BACKUP_SEMANTICS));
  EXPECT_EQ(openRecord.closed, FakeHandle);
}

TEST(PathAccessible, RefusedOpenCountsOnlyWhenSomeoneHoldsThePath) {
  TWinCallOverride open(&TWinCalls::CreateFileW, &RefusedOpen);
  // Only errors saying that something holds the path make it exist; access denied counts as
  // absent, like a missing file or folder.
  const struct {
    DWORD error;
    bool exists;
  } cases[] = {
      {ERROR_ACCESS_DENIED, false},
      {ERROR_FILE_NOT_FOUND, false},
      {ERROR_PATH_NOT_FOUND, false},
      {ERROR_SHARING_VIOLATION, true},
      {ERROR_LOCK_VIOLATION, true},
  };
  for (const auto& c : cases) {
    openRecord = {};
    openRecord.error = c.error;
    EXPECT_EQ(FileExists(L"C:\\any.txt"), c.exists) << "error " << c.error;
    EXPECT_EQ(PathExists(L"C:\\any"), c.exists) << "error " << c.error;
  }
}

void WINAPI FixedSystemTime(LPSYSTEMTIME time) {
  *time = {};
  time->wYear = 2024;
  time->wMonth = 3;
  time->wDay = 6;
  time->wHour = 23;
  time->wMinute = 30;
  time->wSecond = 59;
  time->wMilliseconds = 999;
}

TEST(UtcTime, ComesFromGetSystemTime) {
  TWinCallOverride clock(&TWinCalls::GetSystemTime, &FixedSystemTime);
  // 23:30 UTC is already the next day east of UTC; the entry still gets the UTC date.
  EXPECT_EQ(UtcDateText(), L"2024-03-06");
  // TimeTag keeps the low 16 bits of its argument and puts seconds times 1024 plus milliseconds
  // above them: 59 * 1024 + 999 = 61415 = 0xEFE7, shifted left 16, plus 0x1234 taken from
  // 0xABCD1234.
  EXPECT_EQ(TimeTag(0xABCD1234), ((59u * 1024 + 999) << 16) + 0x1234);
  // CurrentUtcTime reads the same faked clock.
  const TUtcTime now = CurrentUtcTime();
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 30);
}

}  // namespace
