#include "core/shStartup.h"

#include <cstdint>

#include "services/shUtiTools.h"

#ifdef _WIN32
#include "core/appGlobal.h"
#include "services/RegTools.h"
#endif

namespace {

// A switch is exactly "/", a letter, ":" and one digit.
bool IsSwitchShape(const std::wstring& token) {
  return token.size() == 4 && token[0] == L'/' && token[2] == L':';
}

// The digit of a switch, or -1 when its last character is not a digit.
int64_t SwitchDigit(const std::wstring& token) {
  int64_t digit = 0;
  return TextToInt64(token.substr(3, 1), digit) ? digit : -1;
}

void ApplySwitch(const std::wstring& token, TCmdParams& params) {
  const int64_t digit = SwitchDigit(token);
  switch (token[1]) {
    case L'E':
    case L'e':
      params.cpEulAgr = digit == 1;
      break;
    case L'I':
    case L'i':
      params.cpDskIco = digit == 1;
      break;
    case L'L':
    case L'l':
      if (digit >= 0 && digit < 2) {
        params.cpSelLan = static_cast<uint8_t>(digit);
      }
      break;
    case L'O':
    case L'o':
      params.cpCanOvr = digit == 1;
      break;
    case L'S':
    case L's':
      params.cpModSil = digit == 1;
      break;
    default:
      break;
  }
}

}  // namespace

// Switches are cut from the end one "/" at a time, so the leftmost occurrence of a letter decides,
// and a switch with anything but blanks after it is dropped.
TCmdParams ParseCmdParams(const std::wstring& text) {
  TCmdParams params;
  std::wstring rest = TrimText(text);
  for (int pos = LastDelimiter(L"/", rest); pos > 0; pos = LastDelimiter(L"/", rest)) {
    const size_t start = static_cast<size_t>(pos - 1);
    const std::wstring token = TrimText(rest.substr(start));
    if (IsSwitchShape(token)) {
      ApplySwitch(token, params);
    }
    rest.resize(start);
  }
  params.cpPa0Exe = TrimText(rest);
  return params;
}

#ifdef _WIN32
bool ReadInstalledInfo(TUInstInfo& ui) {
  ui = TUInstInfo{};
  uint32_t version = 0;
  bool ok = false;
  {
    const TRegKey key = RegOpenOwned(HKEY_LOCAL_MACHINE, AddBackslash(RegBaseKeys[1].Nam) + RegSubKeys[1].Nam,
                                     KEY_QUERY_VALUE);
    if (!key) return false;
    ok = RegReadString(key.Get(), RegValues[6].rvNam, ui.uiInsLoc) &&
         RegReadString(key.Get(), RegValues[8].rvNam, ui.uiUnInst) &&
         RegReadDword(key.Get(), RegValues[13].rvNam, version) &&
         RegReadString(key.Get(), RegValues[3].rvNam, ui.uiDspVer);
  }
  if (ok) {
    const TCmdParams cp = ParseCmdParams(ui.uiUnInst);
    ui.uiSelLan = cp.cpSelLan;
    ui.uiUnInst = cp.cpPa0Exe;
    ui.uiVerMaj = version >> 24;
    ui.uiVerMin = (version >> 16) & 0xFF;
    ui.uiVerBui = version & 0xFFFF;
  }
  return ok;
}
#endif
