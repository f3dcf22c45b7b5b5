#pragma once
// Reads the string tables of a version resource, one per translation, and the version suffix of the
// setup's window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry of \VarFileInfo\Translation.
struct TTransRec {
  uint16_t Lang = 0;
  uint16_t CharSet = 0;
};
using TTransArr = std::vector<TTransRec>;

inline constexpr int VersInfoKeyCount = 12;
// A slot keeps at most this many characters and always ends in a zero.
inline constexpr int VersInfoSlotChars = 64;
using TVersInfoSlot = std::array<wchar_t, VersInfoSlotChars + 1>;

// The index of a key is the index of its slot in TLocaVersInfo::Values.
inline constexpr std::array<const wchar_t*, VersInfoKeyCount> VersInfoKeys = {
    L"Comments",       L"InternalName",    L"ProductName",     L"CompanyName",
    L"LegalCopyright", L"ProductVersion",  L"FileDescription", L"LegalTrademarks",
    L"PrivateBuild",   L"FileVersion",     L"OriginalFilename", L"SpecialBuild"};
inline constexpr int VersInfoFileVersion = 9;

// The strings of one translation; an absent string leaves its slot all zeros.
struct TLocaVersInfo {
  TTransRec Transl;
  std::array<TVersInfoSlot, VersInfoKeyCount> Values{};
};
using TVersInfoArr = std::vector<TLocaVersInfo>;

// block is a version resource as GetFileVersionInfoW returns it. Reads its Translation array into
// trans; true when it holds at least one entry.
bool GetTranslations(const void* block, TTransArr& trans, uint32_t& count);
// Fills arr[j] from the string table of trans[j] for j below count (and below the sizes of trans and
// arr). True when any string was found.
bool GetLocaValues(const void* block, const TTransArr& trans, int32_t count, TVersInfoArr& arr);
// Reads the version resource of a file into arr, one element per translation; count is the number
// of translations, 0 when there is no resource or no translation (arr is then left as it was). True
// when any string was found. An error on the way (out of memory) empties arr.
bool ReadVersInfo(const std::wstring& fileName, TVersInfoArr& arr, uint32_t& count);
// " v" and the major part of FileVersion (the text before its first "."), for a resource whose only
// translation is US English / 1252. Empty otherwise, and when FileVersion holds no "." or nothing
// before it.
std::wstring GetVersionSuffix(const std::wstring& fileName);
