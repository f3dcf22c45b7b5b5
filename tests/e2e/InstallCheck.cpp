#include "e2e/InstallCheck.h"

#include <shobjidl.h>

#include <cstdio>

#include "WinTestPaths.h"

std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // On failure the result is empty, and callers then build paths that start with a bare backslash.
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

std::wstring DefaultInstallFolder() { return KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Vantrel\\"; }

std::wstring StartMenuFolder() { return KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\Vantrel"; }

std::wstring DesktopShortcut() { return KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Vantrel.lnk"; }

std::wstring StandinPath(const std::wstring& name) { return WinePath(VT_STANDIN_DIR) + L"\\" + name; }

namespace {

// Deletes only the files directly in the folder and leaves subfolders alone. A folder holding
// subfolders therefore stays non-empty, and the later RemoveDirectoryW fails.
void EmptyFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

void CloseStandin() {
  while (HWND standin = FindWindowW(L"VantrelStandinWindow", nullptr)) {
    DWORD processId = 0;
    GetWindowThreadProcessId(standin, &processId);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    // Returning here when the process cannot be opened keeps the loop from finding the same window
    // forever.
    if (process == nullptr) return;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

}  // namespace

void RemoveProduct() {
  CloseStandin();
  std::wstring folder = DefaultInstallFolder();
  // DefaultInstallFolder ends with a backslash; removing it gives the form used to join file names
  // and to remove the directory.
  folder.pop_back();
  EmptyFolder(folder);
  RemoveDirectoryW(folder.c_str());
  EmptyFolder(StartMenuFolder());
  RemoveDirectoryW(StartMenuFolder().c_str());
  DeleteFileW(DesktopShortcut().c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, UninstallKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, UninstallKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, AppPathKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, AppPathKey);
}

// folder is expected to end with a backslash, because "Uninstall.exe" is appended directly.
void WriteUninstallEntry(uint32_t version, const std::wstring& folder) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, UninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  const auto text = [&](const wchar_t* name, const std::wstring& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  };
  text(L"InstallLocation", folder);
  text(L"UninstallString", folder + L"Uninstall.exe");
  // Major and minor are written without padding, so major 3 and minor 5 read "3.5", unlike
  // VersionText's "3.05".
  text(L"DisplayVersion", std::to_wstring(version >> 24) + L"." + std::to_wstring((version >> 16) & 0xFF));
  RegSetValueExW(key, L"Version", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), sizeof version);
  RegCloseKey(key);
}

std::optional<std::wstring> RegText(const wchar_t* key, const wchar_t* name) {
  // The first call only asks for the size in bytes, including the terminating null. The second
  // call reads into a buffer of that size.
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, value.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // Cutting at the first null drops the terminator that RegGetValueW stores inside the buffer.
  value.resize(wcslen(value.c_str()));
  return value;
}

std::optional<uint32_t> RegNumber(const wchar_t* key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::optional<TShortcut> ReadShortcut(const std::wstring& path) {
  // S_FALSE, returned when COM is already initialized on this thread, also counts as success.
  // CoUninitialize then runs once for each successful CoInitialize.
  const HRESULT init = CoInitialize(nullptr);
  std::optional<TShortcut> result;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH] = {};
        wchar_t folder[MAX_PATH] = {};
        wchar_t description[INFOTIPSIZE] = {};
        // SLGP_RAWPATH returns the stored target without expanding environment variables. The
        // getters' results are not checked, so a getter that fails leaves its field empty.
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetDescription(description, INFOTIPSIZE);
        result = TShortcut{target, folder, description};
      }
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}

bool FileExistsAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory at the path counts as no file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<char> FileBytes(const std::wstring& path) {
  std::vector<char> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // An empty vector stands for a missing file, a short read and an empty file alike.
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size()))
    bytes.clear();
  CloseHandle(file);
  return bytes;
}

// An existing target is overwritten.
bool CopyFileTo(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE; }

std::wstring UtcDate() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  wchar_t text[16] = {};
  swprintf(text, 16, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return text;
}

std::wstring Grouped(uint64_t number) {
  wchar_t separator[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
  std::wstring digits = std::to_wstring(number);
  // Separators are inserted every three digits from the right. For 1234567, insertion happens at 4
  // and then at 1, giving "1,234,567" with a comma separator. If the locale call fails, the zeroed
  // buffer adds nothing.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), separator);
  return digits;
}
