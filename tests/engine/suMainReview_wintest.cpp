// The review: every status 30..39 from the state that causes it, which check wins when several
// fail, and the folder that the review creates and removes again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/EngineFixtures.h"
#include "engine/suMain.h"

namespace {

using namespace engine_test;

// Existing and UpdateExisting make the folder before the review, ParentMissing puts it under a
// folder "missing" that is never made, and the two Update values also switch the setup to
// InsTypUpdate.
enum TFolder { Creatable, Existing, ParentMissing, UpdateExisting, UpdateMissing };
enum TFiles { NoFile, PlainFile, RunningFile, LockedFile, ReadOnlyFile, ForeignFilesOnly };
// Each value is its own bit, so a case can OR several faults together. TReviewState turns each bit
// into an override of the call table.
enum TFault : unsigned { AppPathsRefused = 1, UninstallRefused = 2, NoPrograms = 4, NoDesktop = 8 };

// The defaults describe a new install into a folder that can be created, with the licence
// accepted, expecting StaSettingsOk. Each case sets only the fields it needs, with designated
// initialisers in declaration order.
struct TReviewCase {
  const char* what;
  bool eula = true;
  TFolder folder = Creatable;
  // INT64_MAX is written into nsTotSiz, so no real volume can report that much free.
  bool huge = false;  // more bytes needed than any disk has
  TFiles files = NoFile;
  bool canOvr = false;
  bool cutDsk = false;
  unsigned faults = 0;
  uint8_t status = StaSettingsOk;
};

// The state of one case, made real in a scratch folder; faults that Wine cannot show come from the
// call table.
class TReviewState {
 public:
  // ParentMissing places the folder one level below a folder that does not exist, so only that
  // case cannot create it with a single level.
  TReviewState(const TReviewCase& c, const fs::path& scratch)
      : folder_(c.folder == ParentMissing ? scratch / "missing" / "Vantrel" : scratch / "Vantrel") {
    if (c.folder == Existing || c.folder == UpdateExisting) fs::create_directory(folder_);
    if (c.files == ForeignFilesOnly) {
      PutFile(folder_ / "ReadMe_en.txt", "notes");
      PutFile(folder_ / "Vantrel.ini", "settings");
    } else if (c.files != NoFile) {
      PutFile(folder_ / "Vantrel.exe", "old");
      PutFile(folder_ / "Vantrel.chm", "old");
    }
    // The handle stays open as long as the state object, so the file is still in use while
    // ReviewSettings runs.
    if (c.files == RunningFile) held_.emplace(folder_ / "Vantrel.exe", ShareLikeARunningProgram);
    if (c.files == LockedFile) held_.emplace(folder_ / "Vantrel.chm", ShareNothing);
    if (c.files == ReadOnlyFile) {
      // The read-only helper is set up on the scratch folder before the attribute is applied, and
      // it lives as long as the state.
      readOnly_.emplace(scratch);
      ::SetFileAttributesW((folder_ / "Vantrel.chm").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    if (c.faults & AppPathsRefused) registry_.emplace(&TWinCalls::RegOpenKeyExW, &OpenRefusing<AppPathsBase>);
    if (c.faults & UninstallRefused) registry_.emplace(&TWinCalls::RegOpenKeyExW, &OpenRefusing<UninstallBase>);
    // Only one GetProcAddress override fits into shell_, so when both folder faults are set they
    // are combined into one ShellWithout with both CSIDLs instead of two overrides.
    const unsigned folders = c.faults & (NoPrograms | NoDesktop);
    if (folders == NoPrograms) shell_.emplace(&TWinCalls::GetProcAddress, &ShellWithout<CSIDL_COMMON_PROGRAMS>);
    if (folders == NoDesktop) shell_.emplace(&TWinCalls::GetProcAddress, &ShellWithout<CSIDL_COMMON_DESKTOPDIRECTORY>);
    if (folders == (NoPrograms | NoDesktop))
      shell_.emplace(&TWinCalls::GetProcAddress, &ShellWithout<CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY>);

    // The install location is passed with a trailing backslash.
    ns_ = AcceptedSetup(folder_.wstring() + L"\\");
    ns_.nsEulAgr = c.eula;
    ns_.nsInsTyp = c.folder == UpdateExisting || c.folder == UpdateMissing ? InsTypUpdate : InsTypNew;
    ns_.nsCanOvr = c.canOvr;
    ns_.nsCutDsk = c.cutDsk;
    if (c.huge) ns_.nsTotSiz = INT64_MAX;
  }

  const TNewSetup& ns() const { return ns_; }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  TNewSetup ns_;
  std::optional<THeldFile> held_;
  std::optional<TReadOnlyAsOnWindows> readOnly_;
  std::optional<TWinCallOverride<decltype(&::RegOpenKeyExW)>> registry_;
  std::optional<TWinCallOverride<decltype(&::GetProcAddress)>> shell_;
};

// Each test case rebuilds the scratch folder, because a case can leave a created folder or files
// behind.
class Review : public testing::Test {
 protected:
  // The whole tree is removed and an empty scratch folder is made again. The previous TReviewState
  // has already been destroyed, so its held file and overrides no longer stand in the way.
  void Clear() const {
    RemoveTree(scratch_.path());
    fs::create_directory(scratch_.path());
  }

  TScratchFolder scratch_{"review"};
};

TEST_F(Review, EachCodeFromTheStateThatCausesIt) {
  const TReviewCase cases[] = {
      {.what = "new folder", .status = StaSettingsOk},
      {.what = "existing empty folder", .folder = Existing, .status = StaSettingsOk},
      {.what = "update", .folder = UpdateExisting, .files = PlainFile, .canOvr = true, .status = StaSettingsOk},
      {.what = "licence refused", .eula = false, .status = StaEulaNotAccepted},
      {.what = "update folder gone", .folder = UpdateMissing, .status = StaUpdateFolderMissing},
      {.what = "parent missing", .folder = ParentMissing, .status = StaFolderNotCreated},
      {.what = "disk too small", .huge = true, .status = StaNoFreeSpace},
      {.what = "file locked", .folder = Existing, .files = LockedFile, .canOvr = true, .status = StaFilesInUse},
      {.what = "file read-only", .folder = Existing, .files = ReadOnlyFile, .canOvr = true, .status = StaFilesInUse},
      {.what = "running program", .folder = Existing, .files = RunningFile, .canOvr = true, .status = StaSettingsOk},
      {.what = "running program, no permission", .folder = Existing, .files = RunningFile,
       .status = StaReplaceNotAllowed},
      {.what = "files, no permission", .folder = Existing, .files = PlainFile, .status = StaReplaceNotAllowed},
      {.what = "foreign files, no permission", .folder = Existing, .files = ForeignFilesOnly, .status = StaSettingsOk},
      {.what = "App Paths refused", .faults = AppPathsRefused, .status = StaRegBaseKeyFailed},
      {.what = "Uninstall refused", .faults = UninstallRefused, .status = StaRegBaseKeyFailed},
      {.what = "no Start menu", .faults = NoPrograms, .status = StaNoStartMenuFolder},
      {.what = "no desktop, shortcut wanted", .cutDsk = true, .faults = NoDesktop, .status = StaNoDesktopFolder},
      {.what = "no desktop, no shortcut", .faults = NoDesktop, .status = StaSettingsOk},
  };
  for (const auto& c : cases) {
    Clear();
    // The starting value of created is set to !existed, and the check below shows what
    // ReviewSettings writes back into it.
    const bool existed = c.folder == Existing || c.folder == UpdateExisting;
    const TReviewState state(c, scratch_.path());
    bool created = !existed;
    EXPECT_EQ(ReviewSettings(state.ns(), created), c.status) << c.what;
    // For example, "disk too small" uses Creatable with a huge need: the review still makes the
    // folder and reports it through created, even though the status is StaNoFreeSpace. A refused
    // licence stops the review before the folder step, so it creates nothing.
    const bool shouldCreate = c.folder == Creatable && c.status != StaEulaNotAccepted;
    EXPECT_EQ(created, shouldCreate) << c.what;
    // ReviewSettings by itself never removes the folder it made. Removal is checked through
    // RunReviewTask in TaskRemovesTheFolderItCreatedAndNoOther.
    EXPECT_EQ(fs::is_directory(state.folder()), existed || shouldCreate) << c.what;
  }
}

// Each case sets two or more failing checks, and its status names the one that must win. Together
// they give the order licence, update folder or folder, space, files in use, permission, registry,
// Start menu, desktop.
TEST_F(Review, FirstFailingCheckWins) {
  const TReviewCase cases[] = {
      {.what = "licence before folder", .eula = false, .folder = ParentMissing, .huge = true, .status = StaEulaNotAccepted},
      {.what = "licence before update folder", .eula = false, .folder = UpdateMissing, .status = StaEulaNotAccepted},
      {.what = "update folder before space", .folder = UpdateMissing, .huge = true, .faults = NoPrograms,
       .status = StaUpdateFolderMissing},
      {.what = "folder before registry", .folder = ParentMissing, .faults = UninstallRefused,
       .status = StaFolderNotCreated},
      {.what = "space before files", .folder = Existing, .huge = true, .files = LockedFile, .status = StaNoFreeSpace},
      {.what = "in use before permission", .folder = Existing, .files = LockedFile, .status = StaFilesInUse},
      {.what = "permission before registry", .folder = Existing, .files = PlainFile, .faults = AppPathsRefused,
       .status = StaReplaceNotAllowed},
      {.what = "registry before Start menu", .cutDsk = true, .faults = UninstallRefused | NoPrograms | NoDesktop,
       .status = StaRegBaseKeyFailed},
      {.what = "Start menu before desktop", .cutDsk = true, .faults = NoPrograms | NoDesktop,
       .status = StaNoStartMenuFolder},
  };
  for (const auto& c : cases) {
    Clear();
    const TReviewState state(c, scratch_.path());
    // Only the status is compared here, so the starting value of created is not looked at
    // afterwards.
    bool created = false;
    EXPECT_EQ(ReviewSettings(state.ns(), created), c.status) << c.what;
  }
}

// A folder that the review created is gone afterwards, even when every check passed. A folder that
// existed before stays, whatever the status.
TEST_F(Review, TaskRemovesTheFolderItCreatedAndNoOther) {
  const struct {
    TReviewCase review;
    bool folderAfter;
  } cases[] = {
      {{.what = "created, all in order", .status = StaSettingsOk}, false},
      {{.what = "created, disk too small", .huge = true, .status = StaNoFreeSpace}, false},
      {{.what = "created, no Start menu", .faults = NoPrograms, .status = StaNoStartMenuFolder}, false},
      {{.what = "existing", .folder = Existing, .status = StaSettingsOk}, true},
      {{.what = "existing, disk too small", .folder = Existing, .huge = true, .status = StaNoFreeSpace}, true},
      {{.what = "update", .folder = UpdateExisting, .status = StaSettingsOk}, true},
      {{.what = "update folder gone", .folder = UpdateMissing, .status = StaUpdateFolderMissing}, false},
  };
  for (const auto& c : cases) {
    Clear();
    const TReviewState state(c.review, scratch_.path());
    // A null window is passed, so the task runs without anyone receiving progress.
    EXPECT_EQ(RunReviewTask(nullptr, state.ns()), c.review.status) << c.review.what;
    EXPECT_EQ(fs::is_directory(state.folder()), c.folderAfter) << c.review.what;
  }
}

TEST(RegistryBaseKeys, OpenForCreatingSubkeysOrNameTheFirstThatDoesNot) {
  // The index stays -1 when both base keys open, and it becomes 0 or 1 for the first key that is
  // refused.
  int32_t index = -1;
  EXPECT_TRUE(CheckRegistryBaseKeys(index));
  EXPECT_EQ(index, -1);
  {
    // This override ends with the block, so the next check refuses only the Uninstall key. The
    // index then moves from 0 to 1.
    const TWinCallOverride refused(&TWinCalls::RegOpenKeyExW, &OpenRefusing<AppPathsBase>);
    EXPECT_FALSE(CheckRegistryBaseKeys(index));
    EXPECT_EQ(index, 0);
  }
  const TWinCallOverride refused(&TWinCalls::RegOpenKeyExW, &OpenRefusing<UninstallBase>);
  EXPECT_FALSE(CheckRegistryBaseKeys(index));
  EXPECT_EQ(index, 1);
}

}  // namespace
