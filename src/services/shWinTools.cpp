#include "services/shWinTools.h"

#include <array>
#include <cwchar>
#include <new>
#include <vector>

#include "services/WinCalls.h"
#include "services/shUtiTools.h"

namespace {

// Longer paths are not handed to the shell at all.
constexpr size_t MaxNotifyPath = MAX_PATH;

// Owns a SID from AllocateAndInitializeSid.
class TSid {
 public:
  explicit TSid(PSID sid) : sid_(sid) {}
  ~TSid() { WinApi.FreeSid(sid_); }
  TSid(const TSid&) = delete;
  TSid& operator=(const TSid&) = delete;

  PSID Get() const { return sid_; }

 private:
  PSID sid_;
};

// Owns a module from LoadLibraryW; an empty one (the load failed) frees nothing.
class TLibrary {
 public:
  explicit TLibrary(HMODULE module) : module_(module) {}
  ~TLibrary() {
    if (module_ != nullptr) WinApi.FreeLibrary(module_);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

using TGetFolderPath = decltype(&::SHGetFolderPathW);

// GetProcAddress hands out a generic function pointer; going through void(*)() tells the compiler
// that the conversion to the export's real type is meant.
TGetFolderPath FindGetFolderPath(HMODULE shell) {
  const FARPROC proc = WinApi.GetProcAddress(shell, "SHGetFolderPathW");
  return reinterpret_cast<TGetFolderPath>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

bool IsTargetPlatform() {
  static_assert(sizeof(void*) == 8, "the setup is built for 64-bit Windows only");
  return true;
}

bool IsAdminMember() {
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID sid = nullptr;
  if (!WinApi.AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0,
                                       0, 0, 0, 0, 0, &sid)) {
    return false;
  }
  const TSid administrators(sid);
  BOOL member = FALSE;
  return WinApi.CheckTokenMembership(nullptr, administrators.Get(), &member) && member;
}

std::wstring GetSystemDir() {
  const UINT length = WinApi.GetSystemDirectoryW(nullptr, 0);
  if (length == 0) return {};
  try {
    std::vector<wchar_t> buffer(size_t{length} + 1, L'\0');
    if (WinApi.GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size())) == 0) return {};
    return {buffer.data(), wcsnlen(buffer.data(), buffer.size())};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool GetShellFolder(uint32_t csidl, std::wstring& path) {
  path.clear();
  // Without the system folder the name alone would be searched for, starting in the folder the
  // setup was started from, where anyone could have put a shell32.dll of their own.
  const std::wstring systemDir = GetSystemDir();
  if (systemDir.empty()) return false;
  const std::wstring library = AddBackslash(systemDir) + L"shell32.dll";
  const TLibrary shell(WinApi.LoadLibraryW(library.c_str()));
  if (shell.Get() == nullptr) return false;
  const TGetFolderPath getFolderPath = FindGetFolderPath(shell.Get());
  if (getFolderPath == nullptr) return false;

  std::array<wchar_t, MAX_PATH + 1> buffer{};
  if (FAILED(getFolderPath(nullptr, static_cast<int>(csidl), nullptr, SHGFP_TYPE_CURRENT, buffer.data()))) {
    return false;
  }
  path.assign(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
  return true;
}

void NotifyShellPath(int32_t event, const std::wstring& path) {
  if (path.size() > MaxNotifyPath) return;
  WinApi.SHChangeNotify(event, SHCNF_PATHW, path.c_str(), nullptr);
}

bool RunProgram(const std::wstring& path) {
  const std::wstring quoted = L'"' + path + L'"';
  const HINSTANCE result = WinApi.ShellExecuteW(nullptr, L"Open", quoted.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values up to 32 are error codes in the shape of a module handle.
  return reinterpret_cast<uintptr_t>(result) > 32;
}

bool DeleteOnReboot(const std::wstring& path) {
  return WinApi.MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

std::wstring DeletionTempName(const std::wstring& path, int32_t index) {
  return ExtractFolder(path) + UInt64ToHex(TimeTag(static_cast<uint32_t>(index)), 8) + L".tmp";
}

bool RenameForDeletion(const std::wstring& path, int32_t index) {
  const std::wstring temporary = DeletionTempName(path, index);
  if (!WinApi.MoveFileExW(path.c_str(), temporary.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  return DeleteOnReboot(temporary);
}
