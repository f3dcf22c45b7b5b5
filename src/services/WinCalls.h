#pragma once
// The one header of the project that includes <windows.h>. MinGW's defaults target old Windows
// versions, so the version is pinned here for every unit.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef WINVER
#define WINVER 0x0601
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Kept out by WIN32_LEAN_AND_MEAN, but the shell calls of the table need them.
#include <shellapi.h>
#include <shlobj.h>

// Every Windows function that the setup's logic calls goes through this table. It holds the real
// functions; a test swaps single entries for its own scope with TWinCallOverride to make Windows
// answer what the test needs, and everything it does not swap stays real.
struct TWinCalls {
  decltype(&::AllocateAndInitializeSid) AllocateAndInitializeSid = ::AllocateAndInitializeSid;
  decltype(&::CheckTokenMembership) CheckTokenMembership = ::CheckTokenMembership;
  decltype(&::CloseHandle) CloseHandle = ::CloseHandle;
  decltype(&::CoCreateInstance) CoCreateInstance = ::CoCreateInstance;
  decltype(&::CoInitialize) CoInitialize = ::CoInitialize;
  decltype(&::CoTaskMemFree) CoTaskMemFree = ::CoTaskMemFree;
  decltype(&::CoUninitialize) CoUninitialize = ::CoUninitialize;
  decltype(&::CreateDirectoryW) CreateDirectoryW = ::CreateDirectoryW;
  decltype(&::CreateFileW) CreateFileW = ::CreateFileW;
  decltype(&::CreateThread) CreateThread = ::CreateThread;
  decltype(&::FindResourceW) FindResourceW = ::FindResourceW;
  decltype(&::FreeLibrary) FreeLibrary = ::FreeLibrary;
  decltype(&::FreeSid) FreeSid = ::FreeSid;
  decltype(&::GetDiskFreeSpaceExW) GetDiskFreeSpaceExW = ::GetDiskFreeSpaceExW;
  decltype(&::GetFileVersionInfoSizeW) GetFileVersionInfoSizeW = ::GetFileVersionInfoSizeW;
  decltype(&::GetFileVersionInfoW) GetFileVersionInfoW = ::GetFileVersionInfoW;
  decltype(&::GetFullPathNameW) GetFullPathNameW = ::GetFullPathNameW;
  decltype(&::GetLastError) GetLastError = ::GetLastError;
  decltype(&::GetLocaleInfoW) GetLocaleInfoW = ::GetLocaleInfoW;
  decltype(&::GetProcAddress) GetProcAddress = ::GetProcAddress;
  decltype(&::GetSystemDirectoryW) GetSystemDirectoryW = ::GetSystemDirectoryW;
  decltype(&::GetSystemTime) GetSystemTime = ::GetSystemTime;
  decltype(&::GetUserNameW) GetUserNameW = ::GetUserNameW;
  decltype(&::LoadLibraryW) LoadLibraryW = ::LoadLibraryW;
  decltype(&::LoadResource) LoadResource = ::LoadResource;
  decltype(&::LockResource) LockResource = ::LockResource;
  decltype(&::MoveFileExW) MoveFileExW = ::MoveFileExW;
  decltype(&::MultiByteToWideChar) MultiByteToWideChar = ::MultiByteToWideChar;
  decltype(&::PostMessageW) PostMessageW = ::PostMessageW;
  decltype(&::RegCloseKey) RegCloseKey = ::RegCloseKey;
  decltype(&::RegCreateKeyExW) RegCreateKeyExW = ::RegCreateKeyExW;
  decltype(&::RegOpenKeyExW) RegOpenKeyExW = ::RegOpenKeyExW;
  decltype(&::RegQueryValueExW) RegQueryValueExW = ::RegQueryValueExW;
  decltype(&::RegSetValueExW) RegSetValueExW = ::RegSetValueExW;
  decltype(&::RemoveDirectoryW) RemoveDirectoryW = ::RemoveDirectoryW;
  decltype(&::SHBrowseForFolderW) SHBrowseForFolderW = ::SHBrowseForFolderW;
  decltype(&::SHChangeNotify) SHChangeNotify = ::SHChangeNotify;
  decltype(&::SHGetPathFromIDListW) SHGetPathFromIDListW = ::SHGetPathFromIDListW;
  decltype(&::SHGetSpecialFolderLocation) SHGetSpecialFolderLocation = ::SHGetSpecialFolderLocation;
  decltype(&::SendMessageW) SendMessageW = ::SendMessageW;
  decltype(&::ShellExecuteW) ShellExecuteW = ::ShellExecuteW;
  decltype(&::SizeofResource) SizeofResource = ::SizeofResource;
  decltype(&::VerQueryValueW) VerQueryValueW = ::VerQueryValueW;
  decltype(&::WriteFile) WriteFile = ::WriteFile;
};

extern TWinCalls WinApi;

// Replaces one entry of WinApi until the end of the scope. Not for use while a worker thread runs.
template <class TFunc>
class TWinCallOverride {
 public:
  TWinCallOverride(TFunc TWinCalls::*slot, TFunc replacement) : slot_(slot), saved_(WinApi.*slot) {
    WinApi.*slot_ = replacement;
  }
  ~TWinCallOverride() { WinApi.*slot_ = saved_; }
  TWinCallOverride(const TWinCallOverride&) = delete;
  TWinCallOverride& operator=(const TWinCallOverride&) = delete;

 private:
  TFunc TWinCalls::*slot_;
  TFunc saved_;
};
