#pragma once
#include <cstdint>
#include <string>

#include "core/suGlobal.h"
#include "services/WinCalls.h"

#include <shobjidl.h>

// One shortcut request of CreateShortcuts, and the counts of saved shortcuts.
struct TShortCutInfo {
  std::wstring scInsPat;  // installation folder: target folder and working directory
  std::wstring scCutPat;  // the product's Start-menu folder
  std::wstring scExeNam;  // target file inside scInsPat
  std::wstring scLnkNam;  // shortcut file name without ".lnk"
  std::wstring scDescri;
  bool scCreDsk = false;  // also on the common desktop
  int32_t scCntDsk = 0;
  int32_t scCntApp = 0;
};

// The Start-menu folder with a shortcut per named ShortCuts entry, and the desktop copy of the
// program's shortcut when nsCutDsk asks for it. Throws when the shell link object is missing.
bool CreateShortcuts(const TNewSetup& ns);
bool CreateShortcut(TShortCutInfo& info);
HRESULT SaveShellLink(const std::wstring& folder, IShellLinkW* link, IPersistFile* file, const TShortCutInfo& info);
bool DesktopShortcutExists();
