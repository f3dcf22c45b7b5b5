#pragma once
// What an installation leaves on the machine, read from outside the setup: files, registry values
// and shortcuts; and the cleaning that puts the machine back as it was before.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/WinCalls.h"

inline constexpr wchar_t UninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
inline constexpr wchar_t AppPathKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vantrel.exe";
// The files the setup installs, in payload order.
inline const std::vector<std::wstring> InstalledFiles{L"Vantrel.exe", L"License_en.txt", L"License_de.txt",
                                                      L"vtres.dll",   L"Vantrel.chm",    L"Uninstall.exe"};

// A known folder (CSIDL) as Windows gives it, without a trailing backslash.
std::wstring KnownFolder(int csidl);
// "...\Program Files\Vantrel\", as the wizard shows the default folder.
std::wstring DefaultInstallFolder();
std::wstring StartMenuFolder();
std::wstring DesktopShortcut();
// The stand-in of a payload file, as the build made it.
std::wstring StandinPath(const std::wstring& name);

// Removes the product's files and folder, its Start-menu folder and desktop shortcut, and its
// registry keys; closes a running stand-in program first.
void RemoveProduct();
// Writes an uninstall entry as an installation of another version would have left it.
void WriteUninstallEntry(uint32_t version, const std::wstring& folder);

std::optional<std::wstring> RegText(const wchar_t* key, const wchar_t* name);
std::optional<uint32_t> RegNumber(const wchar_t* key, const wchar_t* name);

struct TShortcut {
  std::wstring target;
  std::wstring workingFolder;
  std::wstring description;
};
// Reads a shortcut file through the shell's link object.
std::optional<TShortcut> ReadShortcut(const std::wstring& path);

bool FileExistsAt(const std::wstring& path);
std::vector<char> FileBytes(const std::wstring& path);
bool CopyFileTo(const std::wstring& from, const std::wstring& to);

// Today's UTC date as YYYY-MM-DD.
std::wstring UtcDate();
// The number grouped by threes with the user's thousands separator.
std::wstring Grouped(uint64_t number);
