#pragma once
// What the engine tests share: the product's traces in the real registry, Program Files and the
// shell folders; scratch folders and the stand-in files; a window that collects the worker's
// messages; a listener to the shell's notifications; shortcuts and registry values read back; and,
// last, the fakes for the few answers that Wine cannot be made to give by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WinTestPaths.h"
#include "core/suGlobal.h"
#include "engine/suThrd.h"
#include "services/WinCalls.h"

#include <shobjidl.h>
#include "WinPendingRenames.h"

namespace engine_test {

namespace fs = std::filesystem;

inline constexpr int64_t StandInTotal = 8'289'861;
inline constexpr wchar_t UninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
inline constexpr wchar_t AppPathKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vantrel.exe";
inline constexpr const wchar_t* InstalledFiles[] = {L"Vantrel.exe", L"License_en.txt", L"License_de.txt",
                                                     L"vtres.dll",   L"Vantrel.chm",    L"Uninstall.exe"};

// The real answer of the shell, without going through the code under test.
inline std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH + 1] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

inline std::wstring ProductFolder() { return KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Vantrel\\"; }
inline std::wstring StartMenuFolder() { return KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\Vantrel"; }
inline std::wstring DesktopLink() { return KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Vantrel.lnk"; }

inline std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> StandIn(const wchar_t* name) {
  return FileBytes(fs::path(WinePath(VT_STANDIN_DIR) + L"\\" + name));
}

inline void PutFile(const fs::path& file, std::string_view contents) {
  std::ofstream(file, std::ios::binary) << contents;
}

// Removes a tree even when the setup or a test left read-only files in it.
inline void RemoveTree(const fs::path& folder) {
  std::error_code ignored;
  if (!fs::exists(folder, ignored)) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
    ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(folder, ignored);
}

inline std::wstring NtPath(const fs::path& file) { return L"\\??\\" + file.wstring(); }

inline bool IsPending(const fs::path& source, const std::wstring& target) {
  const TPendingList pending = ReadPending();
  return std::find(pending.begin(), pending.end(), std::make_pair(NtPath(source), target)) != pending.end();
}

// Takes every entry whose source lies in folder off the list of the next start.
inline void DropPendingUnder(const fs::path& folder) {
  const std::wstring prefix = NtPath(folder);
  TPendingList kept;
  for (auto& entry : ReadPending())
    if (entry.first.compare(0, prefix.size(), prefix) != 0) kept.push_back(std::move(entry));
  WritePending(kept);
}

// The files of a folder other than the given names.
inline std::vector<fs::path> FilesBesides(const fs::path& folder, const std::vector<std::wstring>& names) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (std::find(names.begin(), names.end(), entry.path().filename().wstring()) == names.end())
      files.push_back(entry.path());
  return files;
}

// A temporary name of the deployment: eight upper-case hexadecimal digits and ".tmp".
inline bool IsTemporaryName(const fs::path& file) {
  const std::wstring name = file.filename().wstring();
  return name.size() == 12 && name.substr(8) == L".tmp" &&
         name.find_first_not_of(L"0123456789ABCDEF") == 8;
}

// A scratch folder of the test, removed with everything in it, and with whatever the test
// scheduled for the next start inside it.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& tag)
      : path_(fs::temp_directory_path() / ("vt engine " + tag + " " + std::to_string(::GetCurrentProcessId()))) {
    RemoveTree(path_);
    fs::create_directories(path_);
  }
  ~TScratchFolder() {
    DropPendingUnder(path_);
    RemoveTree(path_);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const fs::path& path() const { return path_; }
  // The folder as the setup carries nsInsLoc: with a trailing backslash.
  std::wstring InsLoc() const { return path_.wstring() + L"\\"; }

 private:
  fs::path path_;
};

// A file held open by the test as another program would hold it. With FILE_SHARE_DELETE (a
// running program) it can be moved aside but not overwritten; without (a document open in an
// editor that locks it) neither.
class THeldFile {
 public:
  THeldFile(const fs::path& file, DWORD share)
      : h_(::CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(h_, INVALID_HANDLE_VALUE) << file.string();
  }
  ~THeldFile() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  THeldFile(const THeldFile&) = delete;
  THeldFile& operator=(const THeldFile&) = delete;

 private:
  HANDLE h_;
};

inline constexpr DWORD ShareLikeARunningProgram = FILE_SHARE_READ | FILE_SHARE_DELETE;
inline constexpr DWORD ShareNothing = 0;

// Everything an installation of the product leaves, removed when the guard is made and again when
// it ends, so that a test starts from a clean machine and leaves one.
inline void RemoveProductTraces() {
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, UninstallKey);
  ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, AppPathKey);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, AppPathKey);
  DropPendingUnder(ProductFolder());
  RemoveTree(ProductFolder());
  RemoveTree(StartMenuFolder());
  std::error_code ignored;
  fs::remove(DesktopLink(), ignored);
  fs::remove(KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Help.lnk", ignored);
}

class TProductTraces {
 public:
  TProductTraces() { RemoveProductTraces(); }
  ~TProductTraces() { RemoveProductTraces(); }
  TProductTraces(const TProductTraces&) = delete;
  TProductTraces& operator=(const TProductTraces&) = delete;
};

// The choices of a new installation into folder with everything accepted.
inline TNewSetup AcceptedSetup(const std::wstring& insLoc) {
  TNewSetup ns;
  ns.nsEulAgr = true;
  ns.nsInsLoc = insLoc;
  ns.nsTotSiz = StandInTotal;
  return ns;
}

// One WM_SUPROGRESS as the window received it.
struct TProgress {
  uint32_t wParam = 0;
  intptr_t lParam = 0;
  bool operator==(const TProgress&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TProgress& p) {
  return out << "{0x" << std::hex << p.wParam << std::dec << ", " << p.lParam << "}";
}

inline uint8_t CodeOf(const TProgress& p) { return static_cast<uint8_t>(p.wParam >> 8); }

// A real window of the test that records every WM_SUPROGRESS it receives.
class TProgressWindow {
 public:
  TProgressWindow() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &Procedure;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = ClassName;
    ::RegisterClassW(&cls);  // fails harmlessly when an earlier window registered it
    hwnd_ = ::CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, this);
  }
  ~TProgressWindow() {
    if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  }
  TProgressWindow(const TProgressWindow&) = delete;
  TProgressWindow& operator=(const TProgressWindow&) = delete;

  HWND handle() const { return hwnd_; }
  const std::vector<TProgress>& received() const { return received_; }

  // Pumps messages until the finish message arrived or the time is up; true when it arrived.
  bool WaitForFinish(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Finished()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    return true;
  }

 private:
  static constexpr wchar_t ClassName[] = L"VantrelEngineTestWindow";

  bool Finished() const {
    return std::any_of(received_.begin(), received_.end(),
                       [](const TProgress& p) { return CodeOf(p) == StaTaskFinished; });
  }

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TProgressWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_SUPROGRESS && self != nullptr) {
      self->received_.push_back({static_cast<uint32_t>(wParam), static_cast<intptr_t>(lParam)});
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  std::vector<TProgress> received_;
};

// Runs one task on a worker, as the window does, and returns the messages in the order received.
inline std::vector<TProgress> RunWorker(const TNewSetup& ns, uint8_t task) {
  TProgressWindow window;
  EXPECT_NE(window.handle(), nullptr);
  TThrInst::Create(window.handle(), ns, task);
  EXPECT_TRUE(window.WaitForFinish()) << "no finish message within 20 s";
  return window.received();
}

// A shell change notification as a listener receives it: the event and the path, which the
// shell gives without a trailing backslash.
struct TNotification {
  LONG event = 0;
  std::wstring path;
  bool operator==(const TNotification&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TNotification& n) {
  return out << "{0x" << std::hex << n.event << std::dec << ", " << fs::path(n.path).string() << "}";
}

inline std::wstring WithoutBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// Listens, as any program can, to every change notification the shell delivers while it lives.
// The shell delivers by sending a message to a window of this thread, so the thread pumps messages
// while a worker runs (TProgressWindow::WaitForFinish does).
class TShellListener {
 public:
  TShellListener() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &Procedure;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = ClassName;
    ::RegisterClassW(&cls);  // fails harmlessly when an earlier listener registered it
    hwnd_ = ::CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, this);
    SHChangeNotifyEntry everywhere{nullptr, TRUE};
    id_ = ::SHChangeNotifyRegister(hwnd_, SHCNRF_ShellLevel | SHCNRF_InterruptLevel | SHCNRF_NewDelivery,
                                   SHCNE_ALLEVENTS, WM_SHELLCHANGE, 1, &everywhere);
    EXPECT_NE(id_, 0u) << "the shell takes no listener";
  }
  ~TShellListener() {
    if (id_ != 0) ::SHChangeNotifyDeregister(id_);
    if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
  }
  TShellListener(const TShellListener&) = delete;
  TShellListener& operator=(const TShellListener&) = delete;

  const std::vector<TNotification>& received() const { return received_; }

 private:
  static constexpr wchar_t ClassName[] = L"VantrelEngineTestShellListener";
  static constexpr UINT WM_SHELLCHANGE = WM_APP + 7;

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TShellListener*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message != WM_SHELLCHANGE || self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    PIDLIST_ABSOLUTE* items = nullptr;
    LONG event = 0;
    HANDLE lock = ::SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), static_cast<DWORD>(lParam), &items, &event);
    wchar_t path[MAX_PATH + 1] = {};
    if (lock != nullptr && items != nullptr && items[0] != nullptr) ::SHGetPathFromIDListW(items[0], path);
    self->received_.push_back({event, path});
    if (lock != nullptr) ::SHChangeNotification_Unlock(lock);
    return 0;
  }

  HWND hwnd_ = nullptr;
  ULONG id_ = 0;
  std::vector<TNotification> received_;
};

// A shortcut file as the shell reads it back.
struct TLinkInfo {
  bool loaded = false;
  std::wstring target;
  std::wstring workingDir;
  std::wstring description;
  bool operator==(const TLinkInfo&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TLinkInfo& l) {
  return out << "{" << l.loaded << ", " << fs::path(l.target).string() << ", " << fs::path(l.workingDir).string()
             << ", " << fs::path(l.description).string() << "}";
}

inline constexpr CLSID TestClsidShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID TestIidShellLinkW = {0x000214F9, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID TestIidPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

inline TLinkInfo ReadLink(const fs::path& file) {
  TLinkInfo info;
  const HRESULT init = ::CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(::CoCreateInstance(TestClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, TestIidShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(TestIidPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
    wchar_t text[MAX_PATH + 1] = {};
    info.loaded = true;
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) info.target = text;
    text[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) info.workingDir = text;
    text[0] = L'\0';
    if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) info.description = text;
  }
  if (persist != nullptr) persist->Release();
  if (link != nullptr) link->Release();
  if (SUCCEEDED(init)) ::CoUninitialize();
  return info;
}

// A registry value as stored: its type and its bytes.
struct TRawValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  bool operator==(const TRawValue&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRawValue& v) {
  out << "{type " << v.type << ",";
  for (uint8_t b : v.data) out << ' ' << int{b};
  return out << "}";
}

inline std::optional<TRawValue> ReadRaw(const wchar_t* key, const wchar_t* name) {
  DWORD size = 0;
  TRawValue value;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  value.data.resize(size);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.data.data(),
                     &size) != ERROR_SUCCESS)
    return std::nullopt;
  value.data.resize(size);
  return value;
}

inline bool KeyExists(const wchar_t* key) {
  HKEY h = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  ::RegCloseKey(h);
  return true;
}

inline TRawValue Sz(const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  return {REG_SZ, {bytes, bytes + (text.size() + 1) * sizeof(wchar_t)}};
}

inline TRawValue Dword(uint32_t value) {
  return {REG_DWORD,
          {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
           static_cast<uint8_t>(value >> 24)}};
}

// One payload blob of the program with one packed byte changed, served by LockResource in place
// of the real one while a TBlobDamaged lives.
struct TDamagedBlob {
  HGLOBAL real = nullptr;
  std::vector<uint8_t> bytes;
};

inline TDamagedBlob& DamagedBlob() {
  static TDamagedBlob blob;
  return blob;
}

inline LPVOID WINAPI LockDamaged(HGLOBAL loaded) {
  return loaded == DamagedBlob().real ? DamagedBlob().bytes.data() : ::LockResource(loaded);
}

class TBlobDamaged {
 public:
  explicit TBlobDamaged(int id) : lock_(&TWinCalls::LockResource, &LockDamaged) {
    HRSRC info = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
    TDamagedBlob& blob = DamagedBlob();
    blob.real = ::LoadResource(nullptr, info);
    const auto* data = static_cast<const uint8_t*>(::LockResource(blob.real));
    blob.bytes.assign(data, data + ::SizeofResource(nullptr, info));
    blob.bytes[12 + (blob.bytes.size() - 12) / 2] ^= 0x5A;
  }
  ~TBlobDamaged() { DamagedBlob() = {}; }
  TBlobDamaged(const TBlobDamaged&) = delete;
  TBlobDamaged& operator=(const TBlobDamaged&) = delete;

 private:
  TWinCallOverride<decltype(&::LockResource)> lock_;
};

// Windows refuses to open a read-only file for writing. Wine keeps the attribute as the file's
// Unix write permission, which does not stop a process that runs as root; there the call table
// gives Windows' answer, and every other open stays real.
inline HANDLE WINAPI CreateFileHonouringReadOnly(LPCWSTR path, DWORD access, DWORD share,
                                                 LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                                 HANDLE templateFile) {
  constexpr DWORD writing = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;
  const DWORD attributes = ::GetFileAttributesW(path);
  if ((access & writing) != 0 && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == FILE_ATTRIBUTE_READONLY) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(path, access, share, security, disposition, flags, templateFile);
}

// Whether this Wine refuses by itself to open a read-only file for writing.
inline bool ReadOnlyHonoured(const fs::path& scratch) {
  const fs::path probe = scratch / "read-only probe";
  PutFile(probe, "probe");
  ::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE h = ::CreateFileW(probe.c_str(), FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool refused = h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED;
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  ::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove(probe);
  return refused;
}

class TReadOnlyAsOnWindows {
 public:
  explicit TReadOnlyAsOnWindows(const fs::path& scratch) {
    if (!ReadOnlyHonoured(scratch)) open_.emplace(&TWinCalls::CreateFileW, &CreateFileHonouringReadOnly);
  }

 private:
  std::optional<TWinCallOverride<decltype(&::CreateFileW)>> open_;
};

// The shell's SHGetFolderPathW, except that it knows none of the Missing folders.
template <int... Missing>
HRESULT WINAPI FolderPathWithout(HWND window, int csidl, HANDLE token, DWORD flags, LPWSTR path) {
  if (((csidl == Missing) || ...)) return E_FAIL;
  return ::SHGetFolderPathW(window, csidl, token, flags, path);
}

template <int... Missing>
FARPROC WINAPI ShellWithout(HMODULE module, LPCSTR name) {
  const bool byName = (reinterpret_cast<uintptr_t>(name) >> 16) != 0;
  if (byName && std::string_view(name) == "SHGetFolderPathW")
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FolderPathWithout<Missing...>));
  return ::GetProcAddress(module, name);
}

// Makes the shell forget the known folders Missing for the life of the object.
template <int... Missing>
class TFoldersUnknown {
 public:
  TFoldersUnknown() : lookup_(&TWinCalls::GetProcAddress, &ShellWithout<Missing...>) {}

 private:
  TWinCallOverride<decltype(&::GetProcAddress)> lookup_;
};

// Registry base keys that cannot be opened for creating subkeys: the one whose path holds
// Fragment. Every other open is real.
template <const wchar_t* Fragment>
LSTATUS WINAPI OpenRefusing(HKEY parent, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
  if ((access & KEY_CREATE_SUB_KEY) != 0 && path != nullptr && std::wstring_view(path).find(Fragment) != std::wstring_view::npos)
    return ERROR_ACCESS_DENIED;
  return ::RegOpenKeyExW(parent, path, options, access, key);
}

// Registry writes that Windows refuses: the value called Name, or the subkey whose path begins
// with Name. Every other call is real.
template <const wchar_t* Name>
LSTATUS WINAPI SetRefusing(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  if (name != nullptr && std::wstring_view(name) == Name) return ERROR_ACCESS_DENIED;
  return ::RegSetValueExW(key, name, reserved, type, data, size);
}

template <const wchar_t* Name>
LSTATUS WINAPI CreateRefusing(HKEY parent, LPCWSTR path, DWORD reserved, LPWSTR cls, DWORD options, REGSAM access,
                              const LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
  if (path != nullptr && std::wstring_view(path).find(Name) == 0) return ERROR_ACCESS_DENIED;
  return ::RegCreateKeyExW(parent, path, reserved, cls, options, access, security, key, disposition);
}

inline constexpr wchar_t InstallDateName[] = L"InstallDate";
inline constexpr wchar_t AppPathSubkey[] = L"Vantrel.exe\\";
inline constexpr wchar_t UninstallSubkey[] = L"Vantrel\\";

inline constexpr wchar_t AppPathsBase[] = L"\\App Paths";
inline constexpr wchar_t UninstallBase[] = L"\\Uninstall";

}  // namespace engine_test
