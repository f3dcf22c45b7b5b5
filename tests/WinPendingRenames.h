#pragma once
// Test helpers over the list of renames and deletes that Windows carries out at its next start.
#include <string>
#include <utility>
#include <vector>

#include "services/WinCalls.h"

// The renames and deletes that Windows carries out at the next start, as pairs of source and
// target in NT form ("\??\C:\..."); the target is empty for a delete.
using TPendingList = std::vector<std::pair<std::wstring, std::wstring>>;

inline constexpr wchar_t SessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr wchar_t PendingValue[] = L"PendingFileRenameOperations";

inline TPendingList ReadPending() {
  std::vector<wchar_t> data(1);
  DWORD size = 0;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, SessionManager, PendingValue, RRF_RT_REG_MULTI_SZ, nullptr, nullptr,
                     &size) == ERROR_SUCCESS) {
    data.resize(size / sizeof(wchar_t) + 2);
    ::RegGetValueW(HKEY_LOCAL_MACHINE, SessionManager, PendingValue, RRF_RT_REG_MULTI_SZ, nullptr, data.data(),
                   &size);
  }
  TPendingList pending;
  for (const wchar_t* at = data.data(); *at != L'\0';) {
    std::wstring source = at;
    at += source.size() + 1;
    std::wstring target = at;
    at += target.size() + 1;
    pending.emplace_back(std::move(source), std::move(target));
  }
  return pending;
}

inline void WritePending(const TPendingList& pending) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  if (pending.empty()) {
    ::RegDeleteValueW(key, PendingValue);
  } else {
    std::wstring data;
    for (const auto& [source, target] : pending) data += source + L'\0' + target + L'\0';
    data += L'\0';
    ::RegSetValueExW(key, PendingValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size() * sizeof(wchar_t)));
  }
  ::RegCloseKey(key);
}

