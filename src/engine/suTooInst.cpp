/*
 * Runs the setup's start-up checks, payload deployment and registry registration. CheckStartup and
 * InitNewSetup run first: they check the platform, the system folder, payload integrity and admin
 * rights, then choose the install folder, switching to update mode when a compatible installation
 * is recorded. PayloadFilesReplaceable probes the target files before DeployPayloadFiles decodes
 * each installed payload blob from the resources and writes it, moving aside files it cannot
 * overwrite. WriteAppRegistration then walks the product registry tables from base keys to sub
 * keys to values, with inclusive index ranges linking each level to the next.
 */
#include "engine/suTooInst.h"

#include <algorithm>
#include <exception>

#include "core/appGlobal.h"
#include "core/appVersion.h"
#include "core/shStartup.h"
#include "payload/BlobReader.h"
#include "services/RegTools.h"
#include "services/shUtiTools.h"
#include "services/shWinTools.h"

namespace {

std::wstring PayloadPath(const std::wstring& folder, size_t index) {
  return AddBackslash(folder) + PayloadFiles[index].flFilNam;
}

// Owns a file handle from CreateFileW.
class TFileHandle {
 public:
  explicit TFileHandle(HANDLE h) : h_(h) {}
  ~TFileHandle() {
    if (valid()) WinApi.CloseHandle(h_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// Writes in chunks of at most 1 GiB so that each count fits a DWORD; 3 GiB takes three calls. A
// zero-byte write counts as failure, since the loop would otherwise never end.
bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    DWORD written = 0;
    if (!WinApi.WriteFile(file, data + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

uint32_t CreateFolder(const std::wstring& path) {
  return WinApi.CreateDirectoryW(path.c_str(), nullptr) ? 0 : WinApi.GetLastError();
}

bool HasFreeSpace(const std::wstring& path, int64_t needed) {
  ULARGE_INTEGER freeToCaller{}, total{};
  if (!WinApi.GetDiskFreeSpaceExW(path.c_str(), &freeToCaller, &total, nullptr)) return false;
  return needed < static_cast<int64_t>(freeToCaller.QuadPart);
}

bool FolderHasPayloadFile(const std::wstring& folder) {
  for (size_t i = 0; i < PayloadFiles.size(); ++i)
    if (PayloadFiles[i].flDoInst && FileExists(PayloadPath(folder, i))) return true;
  return false;
}

bool CanRenameFile(const std::wstring& path, int32_t index) {
  const std::wstring temp = DeletionTempName(path, index);
  if (!WinApi.MoveFileExW(path.c_str(), temp.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  if (WinApi.MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  // Last resort: the file keeps the temporary name until the restart, so the probe reports false.
  WinApi.MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT);
  return false;
}

bool PayloadFilesReplaceable(const std::wstring& folder) {
  bool result = true;
  // The loop ends at the first file that cannot be replaced.
  for (size_t i = 0; i < PayloadFiles.size() && result; ++i) {
    if (!PayloadFiles[i].flDoInst) continue;
    const std::wstring path = PayloadPath(folder, i);
    // Write access with no sharing succeeds only when no one else holds the file open; the handle
    // closes again at the end of the iteration.
    TFileHandle file(WinApi.CreateFileW(path.c_str(), FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.valid()) continue;
    switch (WinApi.GetLastError()) {
      // A missing file is no obstacle, because it will be created.
      case ERROR_FILE_NOT_FOUND:
        break;
      // In use elsewhere: the file counts as replaceable only if it can be moved aside and back.
      case ERROR_SHARING_VIOLATION:
        result = CanRenameFile(path, static_cast<int32_t>(i));
        break;
      default:
        result = false;
    }
  }
  return result;
}

HANDLE CreateTargetFile(const std::wstring& path) {
  return WinApi.CreateFileW(path.c_str(), FILE_WRITE_DATA, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenTargetFile(const std::wstring& path, int32_t index) {
  HANDLE h = CreateTargetFile(path);
  // The second attempt comes only after RenameForDeletion has freed the name.
  if (h == INVALID_HANDLE_VALUE && RenameForDeletion(path, index)) h = CreateTargetFile(path);
  return h;
}

bool DeployPayloadFiles(const std::wstring& folder) {
  // One stream serves every file; each ReadPayloadBlob call refills it.
  TMemoryStream stream;
  int written = 0;
  bool failed = false;
  for (size_t i = 0; i < PayloadFiles.size() && !failed; ++i) {
    if (!PayloadFiles[i].flDoInst) continue;
    // Exceptions are turned into a failure that ends the loop instead of reaching the caller.
    try {
      TBlobHeader header;
      if (!ReadPayloadBlob(nullptr, PayloadResourceBase + static_cast<int>(i), stream, header)) {
        failed = true;
        // continue still runs the loop test, which sees failed and ends the loop.
        continue;
      }
      TFileHandle file(OpenTargetFile(PayloadPath(folder, i), static_cast<int32_t>(i)));
      if (!file.valid() || !WriteAll(file.get(), stream.Data(), stream.Size())) {
        failed = true;
        continue;
      }
      ++written;
    } catch (const std::exception&) {
      failed = true;
    }
  }
  // The shell hears of the folder once any file was written, even when a later one failed.
  if (written > 0) NotifyShellPath(SHCNE_UPDATEDIR, folder);
  return !failed;
}

// Decodes each installed blob in full to verify it and sums the unpacked sizes, so blobs of 1000
// and 2500 bytes give 3500; -1 marks a damaged or unreadable blob and ends the walk.
int64_t CheckPayload() {
  int64_t total = 0;
  try {
    TMemoryStream stream;
    for (size_t i = 0; i < PayloadFiles.size() && total != -1; ++i) {
      if (!PayloadFiles[i].flDoInst) continue;
      TBlobHeader header;
      if (ReadPayloadBlob(nullptr, PayloadResourceBase + static_cast<int>(i), stream, header))
        total += header.bhUnpSiz;
      else
        total = -1;
    }
  } catch (const std::exception&) {
    total = -1;
  }
  return total;
}

// total is only set once platform and system folder have passed, and the admin check comes last,
// so a damaged payload is reported even without admin rights.
uint8_t CheckStartup(int64_t& total) {
  if (!IsTargetPlatform()) return StaWrongBitness;
  if (GetSystemDir().empty()) return StaNoSystemFolder;
  total = CheckPayload();
  if (total == -1) return StaPayloadDamaged;
  if (!IsAdminMember()) return StaNotAdmin;
  return StaStartOk;
}

uint8_t InitNewSetup(TNewSetup& ns) {
  std::wstring programFiles;
  if (!GetShellFolder(CSIDL_PROGRAM_FILES, programFiles)) return StaNoProgramsFolder;
  // Default target is the product folder under Program Files, with a trailing backslash.
  ns.nsInsLoc = AddBackslash(programFiles) + AddBackslash(ProductName);
  TUInstInfo ui;
  // No recorded installation means a fresh install into the default folder.
  if (!ReadInstalledInfo(ui)) return StaStartOk;
  // A different major version or a newer minor one must be removed first. Otherwise, when the old
  // folder and its uninstaller still exist, the run becomes an update into that folder with its
  // language; otherwise it stays a fresh install.
  if (ui.uiVerMaj != VerMajor || ui.uiVerMin > VerMinor) return StaUninstallFirst;
  if (PathExists(ui.uiInsLoc) && FileExists(ui.uiUnInst)) {
    ns.nsInsTyp = InsTypUpdate;
    ns.nsLangua = ui.uiSelLan;
    ns.nsInsLoc = AddBackslash(ui.uiInsLoc);
  }
  return StaStartOk;
}

std::wstring CurrentUserName() {
  // An empty string comes back whenever GetUserNameW fails, including for a name longer than the
  // buffer.
  wchar_t buffer[261] = {};
  DWORD size = 261;
  if (!WinApi.GetUserNameW(buffer, &size)) return {};
  return buffer;
}

bool RegValueWanted(uint8_t insTyp, const TRegValue& value) {
  // Index -1 marks a value that is never written; updates write only values flagged rvUpd, while
  // other install types write all of them.
  if (value.rvIdx == -1) return false;
  return insTyp == InsTypUpdate ? value.rvUpd : true;
}

bool WriteRegValue(HKEY key, const TRegValue& value, const TNewSetup& ns) {
  switch (value.rvTyp) {
    // RegTypeNone and RegTypeBinary become data-less markers; an unknown type fails the walk.
    case RegTypeNone:
      return RegWriteEmptyNone(key, value.rvNam);
    case RegTypeSz:
      return RegWriteString(key, value.rvNam, RegValueText(value.rvIdx, ns.nsLangua, ns.nsInsLoc));
    case RegTypeBinary:
      return RegWriteEmptyBinary(key, value.rvNam);
    case RegTypeDword:
      return RegWriteDword(key, value.rvNam, RegValueNumber(value.rvIdx, ns.nsTotSiz));
    default:
      return false;
  }
}

bool WriteAppRegistration(const TNewSetup& ns) {
  bool ok = true;
  for (size_t b = 0; b < RegBaseKeys.size() && ok; ++b) {
    const TKeyNfo& baseInfo = RegBaseKeys[b];
    // Base keys are only opened, never created, and only with the right to create sub keys.
    const TRegKey base = RegOpenOwned(HKEY_LOCAL_MACHINE, baseInfo.Nam, KEY_CREATE_SUB_KEY);
    ok = static_cast<bool>(base);
    // ix0..ixN is an inclusive range into RegSubKeys, as the sub key's range is into RegValues;
    // ixN below ix0 gives an empty range.
    for (int32_t s = baseInfo.ix0; s <= baseInfo.ixN && ok; ++s) {
      const TKeyNfo& subInfo = RegSubKeys[static_cast<size_t>(s)];
      const TRegKey sub = RegCreateOwned(base.Get(), subInfo.Nam);
      ok = static_cast<bool>(sub);
      for (int32_t v = subInfo.ix0; v <= subInfo.ixN && ok; ++v) {
        const TRegValue& value = RegValues[static_cast<size_t>(v)];
        if (RegValueWanted(ns.nsInsTyp, value)) ok = WriteRegValue(sub.Get(), value, ns);
      }
    }
  }
  return ok;
}

bool RegisterAssociations(const TNewSetup&) { return true; }

// Associations are registered only after the application values were all written.
bool RegisterApplication(const TNewSetup& ns) { return WriteAppRegistration(ns) && RegisterAssociations(ns); }
