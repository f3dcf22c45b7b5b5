#pragma once
// Records shared between the setup and the uninstall entry it writes: a parsed command line and
// what the uninstall entry of an earlier installation tells.
#include <cstdint>
#include <string>

// Switches "/S:d", "/E:d", "/I:d", "/O:d" and "/L:d", and what remains of the text.
struct TCmdParams {
  bool cpModSil = false;
  bool cpEulAgr = false;
  bool cpDskIco = false;
  bool cpCanOvr = false;
  uint8_t cpSelLan = 0;
  std::wstring cpPa0Exe;  // the program part, trimmed, quotes kept
};

struct TUInstInfo {
  uint8_t uiSelLan = 0;
  uint32_t uiVerMaj = 0;
  uint32_t uiVerMin = 0;
  uint32_t uiVerBui = 0;
  std::wstring uiDspVer;
  std::wstring uiUnInst;  // path of the uninstall program, without its switches
  std::wstring uiInsLoc;  // as stored
};
