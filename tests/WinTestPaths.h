#pragma once
// Paths of the build tree as Wine sees them: drive Z: is the Linux root.
#include <string>

inline std::wstring WinePath(const char* unixPath) {
  std::wstring path = L"Z:";
  for (const char* p = unixPath; *p != '\0'; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

inline std::wstring BuildPath(const wchar_t* name) { return WinePath(VT_BUILD_DIR) + L"\\" + name; }
