/*
 * Reads a file's version resource and turns it into one record of fixed-size strings per
 * translation. ReadVersInfo loads the resource into a local buffer, GetTranslations reads its
 * Translation array, and GetLocaValues then fills one record per translation from that
 * translation's string table. Every lookup goes through QueryValue, which limits the answer to the
 * length the block declares for itself. GetVersionSuffix builds on ReadVersInfo and accepts only a
 * single US English / Western translation.
 */
#include "services/VersInfo.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "services/WinCalls.h"
#include "services/shUtiTools.h"

namespace {

constexpr uint16_t LangUsEnglish = 0x0409;
constexpr uint16_t CharSetWestern = 0x04E4;

struct TValueView {
  const uint8_t* data = nullptr;
  size_t units = 0;
};

// The value at subBlock, as a count of units of unitSize bytes, cut to the extent that the resource
// declares in its first word: a damaged length inside the resource must not make us read past it.
TValueView QueryValue(const void* block, const std::wstring& subBlock, size_t unitSize) {
  void* value = nullptr;
  UINT length = 0;
  if (!WinApi.VerQueryValueW(block, subBlock.c_str(), &value, &length) || value == nullptr) return {};
  uint16_t declared = 0;
  std::memcpy(&declared, block, sizeof declared);
  const auto start = reinterpret_cast<uintptr_t>(block);
  const auto at = reinterpret_cast<uintptr_t>(value);
  // A value outside the declared block gives an empty view, so the caller treats it as absent.
  if (at < start || at >= start + declared) return {};
  // Example: a block declaring 0x300 bytes, a string at offset 0x2F8 and unitSize 2 keep at most
  // (0x300 - 0x2F8) / 2 = 4 units, whatever length the query reported.
  return {static_cast<const uint8_t*>(value), std::min<size_t>(length, (start + declared - at) / unitSize)};
}

std::wstring StringTableName(const TTransRec& trans) {
  // Example: Lang 0x0409 and CharSet 0x04E4 give "\StringFileInfo\040904E4\", to which a key name
  // is appended.
  return L"\\StringFileInfo\\" + UInt64ToHex(trans.Lang, 4) + UInt64ToHex(trans.CharSet, 4) + L"\\";
}

}  // namespace

bool GetTranslations(const void* block, TTransArr& trans, uint32_t& count) {
  constexpr size_t entrySize = 4;
  const TValueView view = QueryValue(block, L"\\VarFileInfo\\Translation", 1);
  // The Translation length is taken in bytes (unitSize 1). Each entry is two little-endian words,
  // so 8 bytes give 2 entries and a trailing partial entry is dropped.
  count = static_cast<uint32_t>(view.units / entrySize);
  trans.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = view.data + i * entrySize;
    trans[i].Lang = static_cast<uint16_t>(entry[0] | entry[1] << 8);
    trans[i].CharSet = static_cast<uint16_t>(entry[2] | entry[3] << 8);
  }
  return count > 0;
}

bool GetLocaValues(const void* block, const TTransArr& trans, int32_t count, TVersInfoArr& arr) {
  const size_t filled = std::min({static_cast<size_t>(std::max(count, 0)), trans.size(), arr.size()});
  bool found = false;
  for (size_t j = 0; j < filled; ++j) {
    // Resetting the element first leaves the slot of every absent string all zeros.
    arr[j] = TLocaVersInfo{trans[j], {}};
    const std::wstring table = StringTableName(trans[j]);
    for (int k = 0; k < VersInfoKeyCount; ++k) {
      const TValueView view = QueryValue(block, table + VersInfoKeys[k], sizeof(wchar_t));
      if (view.units == 0) continue;
      // At most 64 characters are copied into a 65-character slot, so the last character is never
      // written and the string stays terminated.
      std::memcpy(arr[j].Values[k].data(), view.data,
                  std::min<size_t>(view.units, VersInfoSlotChars) * sizeof(wchar_t));
      found = true;
    }
  }
  return found;
}

bool ReadVersInfo(const std::wstring& fileName, TVersInfoArr& arr, uint32_t& count) {
  count = 0;
  try {
    DWORD ignored = 0;
    const DWORD size = WinApi.GetFileVersionInfoSizeW(fileName.c_str(), &ignored);
    if (size == 0) return false;
    std::vector<uint8_t> buffer(size);
    if (!WinApi.GetFileVersionInfoW(fileName.c_str(), 0, size, buffer.data())) return false;
    TTransArr trans;
    if (!GetTranslations(buffer.data(), trans, count)) return false;
    // Only elements that exist in arr are filled, so it must match the translation count before
    // GetLocaValues runs.
    arr.resize(count);
    return GetLocaValues(buffer.data(), trans, static_cast<int32_t>(count), arr);
  } catch (const std::exception&) {
    arr.clear();
    count = 0;
    return false;
  }
}

std::wstring GetVersionSuffix(const std::wstring& fileName) {
  TVersInfoArr arr;
  uint32_t count = 0;
  if (!ReadVersInfo(fileName, arr, count) || count != 1 || arr[0].Transl.Lang != LangUsEnglish ||
      arr[0].Transl.CharSet != CharSetWestern) {
    return {};
  }
  const std::wstring fileVersion = arr[0].Values[VersInfoFileVersion].data();
  const size_t dot = fileVersion.find(L'.');
  // Without a dot, or with nothing before it, there is no major part to show.
  if (dot == std::wstring::npos || dot == 0) return {};
  return L" v" + fileVersion.substr(0, dot);
}
