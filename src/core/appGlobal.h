#pragma once
// Everything that makes this the setup of one product: the files it carries, the shortcuts, the
// registry keys and values it writes, and the builders of those values' data. All tables are
// compile-time constants, read by the window's thread and the worker alike.
#include <array>
#include <cstdint>
#include <string>

inline constexpr const wchar_t* ProductWebAddress = L"https://www.vantrel.com/";

struct TSuFileList {
  bool flDoInst = false;  // installed, as opposed to only shown by the wizard
  const wchar_t* flFilNam = L"";
};

struct TSCutNfo {
  const wchar_t* scNam = L"";  // empty: the file gets no shortcut
  std::array<const wchar_t*, 2> scDsc{L"", L""};  // by language index
};

// Registry types of TRegValue::rvTyp.
inline constexpr uint32_t RegTypeNone = 0;
inline constexpr uint32_t RegTypeSz = 1;
inline constexpr uint32_t RegTypeBinary = 3;
inline constexpr uint32_t RegTypeDword = 4;

struct TRegValue {
  uint32_t rvTyp = RegTypeNone;
  int32_t rvIdx = -1;   // case of RegValueText / RegValueNumber; -1: never written
  bool rvUpd = false;   // written also on an update installation
  const wchar_t* rvNam = L"";  // empty: the key's default value
};

struct TKeyNfo {
  int32_t ix0 = 0;  // inclusive range into the next table down
  int32_t ixN = 0;
  const wchar_t* Nam = L"";
};

// Entry i travels as RT_RCDATA 128 + i.
inline constexpr std::array<TSuFileList, 8> PayloadFiles{{
    {true, L"Vantrel.exe"},
    {false, L"ReadMe_en.txt"},
    {false, L"ReadMe_de.txt"},
    {true, L"License_en.txt"},
    {true, L"License_de.txt"},
    {true, L"vtres.dll"},
    {true, L"Vantrel.chm"},
    {true, L"Uninstall.exe"},
}};

// Parallel to PayloadFiles: entry i is a shortcut to file i.
inline constexpr std::array<TSCutNfo, 8> ShortCuts{{
    {L"Vantrel", {L"Analysis compressed files.", L"Analysiert komprimierte Dateien."}},
    {},
    {},
    {},
    {},
    {},
    {L"Help", {L"Vantrel: English manual", L"Vantrel: Benutzerhandbuch englisch"}},
    {},
}};

// Key paths under HKEY_LOCAL_MACHINE, each with its range of RegSubKeys.
inline constexpr std::array<TKeyNfo, 2> RegBaseKeys{{
    {0, 0, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
    {1, 1, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
}};

// Subkeys of their base key, each with its range of RegValues.
inline constexpr std::array<TKeyNfo, 2> RegSubKeys{{
    {0, 0, L"Vantrel.exe"},
    {1, 15, L"Vantrel"},
}};

inline constexpr std::array<TRegValue, 16> RegValues{{
    {RegTypeSz, 0, true, L""},
    {RegTypeSz, 1, true, L"DisplayIcon"},
    {RegTypeSz, 2, true, L"DisplayName"},
    {RegTypeSz, 3, true, L"DisplayVersion"},
    {RegTypeSz, 4, true, L"HelpLink"},
    {RegTypeSz, 5, true, L"InstallDate"},
    {RegTypeSz, 6, true, L"InstallLocation"},
    {RegTypeSz, 7, true, L"Publisher"},
    {RegTypeSz, 8, true, L"UninstallString"},
    {RegTypeDword, 9, true, L"EstimatedSize"},
    {RegTypeDword, 10, true, L"Language"},
    {RegTypeDword, 11, true, L"NoModify"},
    {RegTypeDword, 12, true, L"NoRepair"},
    {RegTypeDword, 13, true, L"Version"},
    {RegTypeDword, 14, true, L"VersionMajor"},
    {RegTypeDword, 15, true, L"VersionMinor"},
}};

// Appended to the uninstall-first note, by language index.
inline constexpr std::array<const wchar_t*, 2> UninstHint{L"", L""};

// File types offered for association; this product offers none.
inline constexpr std::array<const wchar_t*, 1> AssocExts{L""};

// "4.40": the minor version always has at least two digits.
std::wstring VersionText(uint32_t major, uint32_t minor);
// The REG_SZ data of builder cases 0..8 for an installation into folder; empty for other cases.
std::wstring RegValueText(int index, uint8_t language, const std::wstring& folder);
// The REG_DWORD data of builder cases 9..15; 0 for other cases.
uint32_t RegValueNumber(int index, int64_t total);
