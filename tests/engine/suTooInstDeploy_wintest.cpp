// File deployment: folders, free space, existing payload files and writing the payload, on real
// files of a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/suTooInst.h"

namespace {

using namespace engine_test;

class Deployment : public testing::Test {
 protected:
  // Paths are built inside the scratch folder, while Folder() gives the scratch folder's install
  // location as a string.
  fs::path At(const wchar_t* name) const { return scratch_.path() / name; }
  std::wstring Folder() const { return scratch_.InsLoc(); }

  TScratchFolder scratch_{"deploy"};
};

TEST_F(Deployment, CreateFolderMakesTheLastLevelOnly) {
  const fs::path folder = At(L"Vantrel");
  // CreateFolder returns the Win32 error code, 0 on success. It does not create missing parent
  // levels, so the deep path fails with ERROR_PATH_NOT_FOUND and leaves nothing behind.
  EXPECT_EQ(CreateFolder(folder.wstring()), 0u);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(CreateFolder(folder.wstring()), static_cast<uint32_t>(ERROR_ALREADY_EXISTS));
  const fs::path deep = At(L"missing") / "Vantrel";
  EXPECT_EQ(CreateFolder(deep.wstring()), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(fs::exists(At(L"missing")));
}

// This records the last free-space call: its path, and whether a pointer for the total free bytes
// was passed.
struct TSpaceCall {
  std::wstring path;
  bool askedTotalFree = true;
};
TSpaceCall spaceCall;

template <ULONGLONG Free, BOOL Result = TRUE>
BOOL WINAPI FixedFreeSpace(LPCWSTR path, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree) {
  spaceCall = {path, totalFree != nullptr};
  freeToCaller->QuadPart = Free;
  total->QuadPart = Free * 2;
  return Result;
}

TEST_F(Deployment, FreeSpaceMustExceedTheNeed) {
  EXPECT_TRUE(HasFreeSpace(Folder(), StandInTotal));
  EXPECT_FALSE(HasFreeSpace(Folder(), INT64_MAX));
  {
    const TWinCallOverride space(&TWinCalls::GetDiskFreeSpaceExW, &FixedFreeSpace<1000>);
    const struct {
      int64_t needed;
      bool enough;
    } cases[] = {{999, true}, {1000, false}, {1001, false}, {0, true}, {-1, true}};
    for (const auto& c : cases) EXPECT_EQ(HasFreeSpace(Folder(), c.needed), c.enough) << c.needed;
    EXPECT_EQ(spaceCall.path, Folder());
    // HasFreeSpace passes null for the total free bytes and checks the path exactly as it was
    // given.
    EXPECT_FALSE(spaceCall.askedTotalFree);
  }
  // A volume that cannot be read counts as full, whatever the call left in its outputs.
  const TWinCallOverride failing(&TWinCalls::GetDiskFreeSpaceExW, &FixedFreeSpace<1'000'000, FALSE>);
  EXPECT_FALSE(HasFreeSpace(Folder(), 1));
}

// Only names from InstalledFiles count as payload. A folder that has a payload name does not
// count, and neither does a file held without sharing, so the check never needs to open the file.
TEST_F(Deployment, OnlyInstalledFilesCountAsPayload) {
  EXPECT_FALSE(FolderHasPayloadFile(Folder()));
  PutFile(At(L"ReadMe_en.txt"), "notes");
  PutFile(At(L"ReadMe_de.txt"), "Hinweise");
  PutFile(At(L"Other.exe"), "other");
  fs::create_directory(At(L"vtres.dll"));  // a folder of a payload file's name is no file
  EXPECT_FALSE(FolderHasPayloadFile(Folder()));
  fs::remove(At(L"vtres.dll"));
  for (const wchar_t* name : InstalledFiles) {
    PutFile(At(name), "old");
    EXPECT_TRUE(FolderHasPayloadFile(Folder())) << fs::path(name).string();
    {
      const THeldFile held(At(name), ShareNothing);
      EXPECT_TRUE(FolderHasPayloadFile(Folder())) << fs::path(name).string() << " held";
    }
    fs::remove(At(name));
  }
}

// A file that is held like a running program still counts as replaceable. A file held without
// sharing, or a read-only payload file, does not.
TEST_F(Deployment, ReplaceableUnlessReadOnlyOrLockedAgainstMoving) {
  EXPECT_TRUE(PayloadFilesReplaceable(Folder()));
  for (const wchar_t* name : InstalledFiles) PutFile(At(name), "old");
  EXPECT_TRUE(PayloadFilesReplaceable(Folder()));
  {
    const THeldFile running(At(L"Vantrel.exe"), ShareLikeARunningProgram);
    EXPECT_TRUE(PayloadFilesReplaceable(Folder()));
  }
  // The test moved the running program aside and back: it is where it was, and nothing else is.
  EXPECT_EQ(FileBytes(At(L"Vantrel.exe")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The payload has six names, so the list covers all of them, and any file besides them would be
  // a leftover from the check.
  EXPECT_EQ(FilesBesides(scratch_.path(), {InstalledFiles, InstalledFiles + 6}).size(), 0u);
  {
    const THeldFile locked(At(L"Uninstall.exe"), ShareNothing);
    EXPECT_FALSE(PayloadFilesReplaceable(Folder()));
  }
  // The read-only helper is set up on the scratch folder before any attribute is applied.
  const TReadOnlyAsOnWindows readOnly(scratch_.path());
  ::SetFileAttributesW(At(L"License_de.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(PayloadFilesReplaceable(Folder()));
  ::SetFileAttributesW(At(L"License_de.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  // A read-only file that is not part of the payload is none of the setup's business.
  PutFile(At(L"ReadMe_en.txt"), "notes");
  ::SetFileAttributesW(At(L"ReadMe_en.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(PayloadFilesReplaceable(Folder()));
}

// Moves as Windows does, except that the way back is refused, as if another program took the
// name in between. A move scheduled for the next start is still accepted.
BOOL WINAPI NoWayBack(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if ((flags & MOVEFILE_DELAY_UNTIL_REBOOT) == 0 && IsTemporaryName(from)) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return ::MoveFileExW(from, to, flags);
}

TEST_F(Deployment, CanRenameFileMovesAsideAndBack) {
  PutFile(At(L"vtres.dll"), "old");
  // The file is moved to a temporary name and back again, so afterwards its bytes are unchanged
  // and no other file is left. A file that does not exist gives false and leaves nothing behind.
  EXPECT_TRUE(CanRenameFile(At(L"vtres.dll").wstring(), 5));
  EXPECT_EQ(FileBytes(At(L"vtres.dll")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(FilesBesides(scratch_.path(), {L"vtres.dll"}).size(), 0u);
  EXPECT_FALSE(CanRenameFile(At(L"Vantrel.chm").wstring(), 6));
  EXPECT_EQ(FilesBesides(scratch_.path(), {L"vtres.dll"}).size(), 0u);
}

TEST_F(Deployment, CanRenameFileThatCannotMoveBackSaysSoAndSchedulesTheReturn) {
  PutFile(At(L"vtres.dll"), "old");
  const TWinCallOverride move(&TWinCalls::MoveFileExW, &NoWayBack);
  // The move back is refused, so the result is false. The file stays under its temporary name, and
  // a replacing move back to the original name is scheduled for the next start.
  EXPECT_FALSE(CanRenameFile(At(L"vtres.dll").wstring(), 5));
  const std::vector<fs::path> aside = FilesBesides(scratch_.path(), {});
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsTemporaryName(aside[0])) << aside[0].string();
  // The number passed as the second argument shows up as four digits at positions 4 to 7 of the
  // temporary name: 5 becomes "0005".
  EXPECT_EQ(aside[0].filename().wstring().substr(4, 4), L"0005");
  EXPECT_EQ(FileBytes(aside[0]), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // "!" in front of the target asks for the target to be replaced.
  EXPECT_TRUE(IsPending(aside[0], L"!" + NtPath(At(L"vtres.dll")))) << "the way back is not scheduled";
}

// CreateTargetFile truncates the file, so only the three new bytes remain of the longer old text.
// While its handle is open, the file can still be opened for reading but not for writing, even by
// a caller that offers full sharing.
TEST_F(Deployment, TargetFileIsReplacedAndSharedForReadingOnly) {
  PutFile(At(L"License_en.txt"), "a much longer old text");
  HANDLE target = CreateTargetFile(At(L"License_en.txt").wstring());
  ASSERT_NE(target, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(target, "new", 3, &written, nullptr));
  HANDLE reader = ::CreateFileW(At(L"License_en.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
  HANDLE writer = ::CreateFileW(At(L"License_en.txt").c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
  ::CloseHandle(target);
  EXPECT_EQ(FileBytes(At(L"License_en.txt")), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(Deployment, TargetFileInUseIsMovedAsideForDeletion) {
  PutFile(At(L"Vantrel.exe"), "running");
  {
    const THeldFile running(At(L"Vantrel.exe"), ShareLikeARunningProgram);
    // The file that is in use is moved aside, and an empty new file takes its name. The old copy,
    // with its bytes, is scheduled for deletion, which is shown by an empty target in IsPending.
    HANDLE target = OpenTargetFile(At(L"Vantrel.exe").wstring(), 0);
    ASSERT_NE(target, INVALID_HANDLE_VALUE);
    ::CloseHandle(target);
  }
  EXPECT_EQ(fs::file_size(At(L"Vantrel.exe")), 0u);
  const std::vector<fs::path> aside = FilesBesides(scratch_.path(), {L"Vantrel.exe"});
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsTemporaryName(aside[0])) << aside[0].string();
  EXPECT_EQ(FileBytes(aside[0]), (std::vector<uint8_t>{'r', 'u', 'n', 'n', 'i', 'n', 'g'}));
  EXPECT_TRUE(IsPending(aside[0], L""));

  PutFile(At(L"Uninstall.exe"), "locked");
  const THeldFile locked(At(L"Uninstall.exe"), ShareNothing);
  // A file held without sharing cannot be moved aside, so the call fails. Neither a temporary file
  // nor a new file is left besides the ones already there.
  EXPECT_EQ(OpenTargetFile(At(L"Uninstall.exe").wstring(), 7), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FilesBesides(scratch_.path(), {L"Vantrel.exe", L"Uninstall.exe", aside[0].filename().wstring()}).size(), 0u);
}

TEST_F(Deployment, WritesTheSixFilesAndTellsTheShellOnce) {
  PutFile(At(L"vtres.dll"), std::string(700'000, 'x'));  // longer than the new file: truncated
  const TShellListener shell;
  EXPECT_TRUE(DeployPayloadFiles(Folder()));
  for (const wchar_t* name : InstalledFiles) EXPECT_EQ(FileBytes(At(name)), StandIn(name)) << fs::path(name).string();
  EXPECT_EQ(FilesBesides(scratch_.path(), {InstalledFiles, InstalledFiles + 6}).size(), 0u);
  // All six files together trigger a single SHCNE_UPDATEDIR for the folder.
  EXPECT_EQ(shell.received(), (std::vector<TNotification>{{SHCNE_UPDATEDIR, scratch_.path().wstring()}}));
}

TEST_F(Deployment, StopsAtTheFirstFailureAndKeepsWhatWasWritten) {
  const struct {
    const char* what;
    int damagedBlob;              // 0: none
    const wchar_t* locked;        // held without sharing
    std::vector<std::wstring> written;
  } cases[] = {
      {"damaged License_en.txt", 131, nullptr, {L"Vantrel.exe"}},
      {"damaged Vantrel.exe", 128, nullptr, {}},
      {"locked vtres.dll", 0, L"vtres.dll", {L"Vantrel.exe", L"License_en.txt", L"License_de.txt"}},
  };
  for (const auto& c : cases) {
    // Only the top-level entries are removed, which is enough because the deployment writes files
    // only.
    for (const auto& entry : fs::directory_iterator(scratch_.path())) fs::remove(entry.path());
    if (c.locked != nullptr) PutFile(At(c.locked), "locked");
    std::optional<TBlobDamaged> damaged;
    if (c.damagedBlob != 0) damaged.emplace(c.damagedBlob);
    std::optional<THeldFile> held;
    if (c.locked != nullptr) held.emplace(At(c.locked), ShareNothing);
    const TShellListener shell;

    EXPECT_FALSE(DeployPayloadFiles(Folder())) << c.what;
    for (const wchar_t* name : InstalledFiles) {
      const bool written = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      if (written) {
        EXPECT_EQ(FileBytes(At(name)), StandIn(name)) << c.what << ": " << fs::path(name).string();
      } else if (c.locked == nullptr || std::wstring_view(name) != c.locked) {
        EXPECT_FALSE(fs::exists(At(name))) << c.what << ": " << fs::path(name).string();
      }
    }
    if (c.locked != nullptr) {
      // The handle is released first because a file held without sharing cannot be read.
      held.reset();
      EXPECT_EQ(FileBytes(At(c.locked)), (std::vector<uint8_t>{'l', 'o', 'c', 'k', 'e', 'd'})) << c.what;
    }
    const std::vector<TNotification> expected =
        c.written.empty() ? std::vector<TNotification>{} : std::vector<TNotification>{{SHCNE_UPDATEDIR, scratch_.path().wstring()}};
    EXPECT_EQ(shell.received(), expected) << c.what;
  }
}

TEST_F(Deployment, MissingFolderWritesNothing) {
  const TShellListener shell;
  // A folder that does not exist gives false, and the shell is not notified.
  EXPECT_FALSE(DeployPayloadFiles((scratch_.path() / "missing").wstring() + L"\\"));
  EXPECT_TRUE(shell.received().empty());
}

TEST_F(Deployment, RunningProgramIsReplacedAndTheOldOneScheduledForDeletion) {
  PutFile(At(L"Vantrel.exe"), "running");
  {
    const THeldFile running(At(L"Vantrel.exe"), ShareLikeARunningProgram);
    EXPECT_TRUE(DeployPayloadFiles(Folder()));
  }
  EXPECT_EQ(FileBytes(At(L"Vantrel.exe")), StandIn(L"Vantrel.exe"));
  const std::vector<fs::path> aside = FilesBesides(scratch_.path(), {InstalledFiles, InstalledFiles + 6});
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(IsTemporaryName(aside[0])) << aside[0].string();
  // The running Vantrel.exe gets index 0 in its temporary name, and the old copy is scheduled for
  // deletion while the new bytes take its place.
  EXPECT_EQ(aside[0].filename().wstring().substr(4, 4), L"0000");
  EXPECT_EQ(FileBytes(aside[0]), (std::vector<uint8_t>{'r', 'u', 'n', 'n', 'i', 'n', 'g'}));
  EXPECT_TRUE(IsPending(aside[0], L""));
}

}  // namespace
