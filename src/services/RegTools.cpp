/*
 * Wraps the registry calls: status codes become Booleans, reads check value types and sizes, and
 * keys can be handed to TRegKey owners. Reads clear their output first, so a false result leaves 0
 * or an empty text.
 */
#include "services/RegTools.h"

#include <limits>
#include <new>
#include <vector>

#include "services/shUtiTools.h"

namespace {

// ERROR_SUCCESS is the only status taken as success.
bool SetValue(HKEY key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  return WinApi.RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
         ERROR_SUCCESS;
}

}  // namespace

bool RegKeyOpen(HKEY parent, const std::wstring& path, REGSAM access, HKEY& key) {
  return WinApi.RegOpenKeyExW(parent, AddBackslash(path).c_str(), 0, access, &key) == ERROR_SUCCESS;
}

bool RegKeyCreate(HKEY parent, const std::wstring& path, HKEY& key) {
  return WinApi.RegCreateKeyExW(parent, AddBackslash(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS;
}

LSTATUS RegKeyClose(HKEY& key) {
  const LSTATUS result = WinApi.RegCloseKey(key);
  // Nulling on success lets TRegKey and other callers tell a closed handle from an open one.
  if (result == ERROR_SUCCESS) key = nullptr;
  return result;
}

bool RegReadDword(HKEY key, const std::wstring& name, uint32_t& value) {
  value = 0;
  DWORD type = REG_NONE;
  // Room for exactly one DWORD; a larger value makes the query fail.
  DWORD data = 0;
  DWORD size = sizeof data;
  // A REG_DWORD shorter than 4 bytes would fill only part of the number, so it is refused too.
  if (WinApi.RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data) {
    return false;
  }
  value = data;
  return true;
}

bool RegWriteDword(HKEY key, const std::wstring& name, uint32_t value) {
  const DWORD data = value;
  return SetValue(key, name, REG_DWORD, &data, sizeof data);
}

bool RegReadString(HKEY key, const std::wstring& name, std::wstring& text) {
  text.clear();
  DWORD type = REG_NONE;
  DWORD size = 0;
  // The first call passes no buffer and only learns the data size in bytes.
  if (WinApi.RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  try {
    // One unit more than the data fills, so the text ends even when the value lacks its zero.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    // The size from the first call, not the buffer's: a value that grew meanwhile fails.
    if (WinApi.RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                &size) != ERROR_SUCCESS) {
      return false;
    }
    text = buffer.data();
  } catch (const std::bad_alloc&) {
    text.clear();
    return false;
  }
  return true;
}

bool RegWriteString(HKEY key, const std::wstring& name, const std::wstring& text) {
  // Refuses a text whose byte size, terminator included, would not fit a DWORD.
  if (text.size() >= std::numeric_limits<DWORD>::max() / sizeof(wchar_t)) return false;
  // Size in bytes with the terminator: "abc" gives 4 units, 8 bytes.
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return SetValue(key, name, REG_SZ, text.c_str(), size);
}

// A null pointer with size 0 stores a value that has no data.
bool RegWriteEmptyBinary(HKEY key, const std::wstring& name) { return SetValue(key, name, REG_BINARY, nullptr, 0); }

bool RegWriteEmptyNone(HKEY key, const std::wstring& name) { return SetValue(key, name, REG_NONE, nullptr, 0); }

TRegKey RegOpenOwned(HKEY parent, const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  // A failed call yields an empty owner, so only a successfully opened key is ever closed by it.
  return RegKeyOpen(parent, path, access, key) ? TRegKey(key) : TRegKey();
}

TRegKey RegCreateOwned(HKEY parent, const std::wstring& path) {
  HKEY key = nullptr;
  return RegKeyCreate(parent, path, key) ? TRegKey(key) : TRegKey();
}
