/*
 * Runs the work of the two worker tasks. ReviewSettings checks in a fixed order and stops at the
 * first failure, returning a status code. The review task runs the checks only and removes a
 * folder they created. The install task runs the same checks again. If they pass, it deploys the
 * files, registers the application and creates the shortcuts, posting a progress message after
 * each step and stopping at the first step that fails.
 */
#include "engine/suMain.h"

#include "core/appGlobal.h"
#include "engine/suThrd.h"
#include "engine/suTooCuts.h"
#include "engine/suTooInst.h"
#include "services/RegTools.h"
#include "services/shUtiTools.h"
#include "services/shWinTools.h"

namespace {

uint8_t CheckFolder(const TNewSetup& ns, bool& folderCreated) {
  // An update never creates the folder; the folder must already exist.
  if (ns.nsInsTyp == InsTypUpdate) return PathExists(ns.nsInsLoc) ? StaSettingsOk : StaUpdateFolderMissing;
  const uint32_t error = CreateFolder(ns.nsInsLoc);
  if (error == 0) {
    folderCreated = true;
  } else if (error != ERROR_ALREADY_EXISTS) {
    return StaFolderNotCreated;
  }
  return StaSettingsOk;
}

}  // namespace

uint8_t ReviewSettings(const TNewSetup& ns, bool& folderCreated) {
  folderCreated = false;
  if (!ns.nsEulAgr) return StaEulaNotAccepted;
  // The folder must be in place before free space and existing files are checked in it.
  if (const uint8_t folder = CheckFolder(ns, folderCreated); folder != StaSettingsOk) return folder;
  if (!HasFreeSpace(ns.nsInsLoc, ns.nsTotSiz)) return StaNoFreeSpace;
  // Files in use are reported before the overwrite permission, so a locked file gives 37 even when
  // replacing is allowed.
  if (FolderHasPayloadFile(ns.nsInsLoc)) {
    if (!PayloadFilesReplaceable(ns.nsInsLoc)) return StaFilesInUse;
    if (!ns.nsCanOvr) return StaReplaceNotAllowed;
  }
  int32_t index = 0;
  if (!CheckRegistryBaseKeys(index)) return StaRegBaseKeyFailed;
  std::wstring path;
  if (!GetShellFolder(CSIDL_COMMON_PROGRAMS, path)) return StaNoStartMenuFolder;
  // The desktop folder is looked up only when a desktop shortcut was chosen.
  if (ns.nsCutDsk && !GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, path)) return StaNoDesktopFolder;
  return StaSettingsOk;
}

uint8_t RunReviewTask(HWND, const TNewSetup& ns) {
  bool folderCreated = false;
  const uint8_t status = ReviewSettings(ns, folderCreated);
  // The review leaves the disk as it found it, so a later install sees the folder as new again.
  if (folderCreated) WinApi.RemoveDirectoryW(ns.nsInsLoc.c_str());
  return status;
}

bool CheckRegistryBaseKeys(int32_t& index) {
  for (size_t i = 0; i < RegBaseKeys.size(); ++i) {
    if (!RegOpenOwned(HKEY_LOCAL_MACHINE, RegBaseKeys[i].Nam, KEY_CREATE_SUB_KEY)) {
      index = static_cast<int32_t>(i);
      return false;
    }
  }
  return true;
}

uint8_t RunInstallTask(HWND hW, const TNewSetup& ns) {
  bool folderCreated = false;
  const uint8_t status = ReviewSettings(ns, folderCreated);
  if (status != StaSettingsOk) {
    if (folderCreated) WinApi.RemoveDirectoryW(ns.nsInsLoc.c_str());
    return status;
  }
  // The shell is told of the new folder only once the checks have passed and the folder is kept.
  if (folderCreated) NotifyShellPath(SHCNE_MKDIR, ns.nsInsLoc);

  // The task's result is the code of the first failed step (40, 41 or 42), or 43 when all three
  // succeed.
  bool ok = DeployPayloadFiles(ns.nsInsLoc);
  PostProgress(hW, TaskInstall, StaStepFiles, ok);
  if (!ok) return StaStepFiles;
  ok = RegisterApplication(ns);
  PostProgress(hW, TaskInstall, StaStepRegistry, ok);
  if (!ok) return StaStepRegistry;
  ok = CreateShortcuts(ns);
  PostProgress(hW, TaskInstall, StaStepShortcuts, ok);
  if (!ok) return StaStepShortcuts;
  return StaInstallDone;
}
