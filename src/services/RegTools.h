#pragma once
// The registry as the setup needs it: open, create and close keys, read and write texts and 32-bit
// numbers, write data-less marker values. Key paths are relative to the handle passed in; every
// operation reports success as a Boolean and never deletes anything.
#include <cstdint>
#include <string>

#include "services/WinCalls.h"

// Opens parent\path with the given access. The path gets a trailing backslash unless it is empty
// (which opens a new handle to parent itself). On false, key is whatever Windows left in it.
bool RegKeyOpen(HKEY parent, const std::wstring& path, REGSAM access, HKEY& key);
// Creates parent\path, or opens it when it exists, for reading and writing values.
bool RegKeyCreate(HKEY parent, const std::wstring& path, HKEY& key);
// Closes key and sets it to 0 on success; on failure key is left as it was. Returns the error code.
LSTATUS RegKeyClose(HKEY& key);

// True only for a REG_DWORD of exactly 4 bytes; otherwise value is 0.
bool RegReadDword(HKEY key, const std::wstring& name, uint32_t& value);
bool RegWriteDword(HKEY key, const std::wstring& name, uint32_t value);
// True only for a REG_SZ value; text ends at its first zero and is empty on false.
bool RegReadString(HKEY key, const std::wstring& name, std::wstring& text);
// Writes REG_SZ with the terminating zero; an empty text is stored as a lone terminator.
bool RegWriteString(HKEY key, const std::wstring& name, const std::wstring& text);
bool RegWriteEmptyBinary(HKEY key, const std::wstring& name);
bool RegWriteEmptyNone(HKEY key, const std::wstring& name);

// Owns a key handle from RegKeyOpen or RegKeyCreate and closes it with RegKeyClose.
class TRegKey {
 public:
  TRegKey() = default;
  explicit TRegKey(HKEY key) : key_(key) {}
  ~TRegKey() { Reset(); }
  TRegKey(TRegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  TRegKey& operator=(TRegKey&& other) noexcept {
    if (this != &other) {
      Reset();
      key_ = other.key_;
      other.key_ = nullptr;
    }
    return *this;
  }
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  void Reset() {
    if (key_ != nullptr) RegKeyClose(key_);
    key_ = nullptr;
  }
  HKEY key_ = nullptr;
};

// RegKeyOpen and RegKeyCreate into an owner; the owner stays empty when the call fails.
TRegKey RegOpenOwned(HKEY parent, const std::wstring& path, REGSAM access);
TRegKey RegCreateOwned(HKEY parent, const std::wstring& path);
