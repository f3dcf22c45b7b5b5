/*
 * Creates the product's Start-menu folder and its .lnk shortcuts, and can put a copy of the first
 * one on the common desktop. CreateShortcuts prepares the folder and a COM apartment, then fills
 * one TShortCutInfo per named ShortCuts entry and hands it to CreateShortcut. CreateShortcut makes
 * one shell link object, saves it through SaveShellLink and counts each saved file in scCntApp or
 * scCntDsk. Those counts decide afterwards which folders the shell is told to refresh.
 */
#include "engine/suTooCuts.h"

#include <stdexcept>

#include "core/appGlobal.h"
#include "core/appVersion.h"
#include "engine/suTooCom.h"
#include "engine/suTooInst.h"
#include "services/shUtiTools.h"
#include "services/shWinTools.h"

namespace {

constexpr CLSID ClsidShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IidShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IidPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

std::wstring LinkFileName(const std::wstring& folder, const std::wstring& name) {
  return AddBackslash(folder) + name + L".lnk";
}

}  // namespace

HRESULT SaveShellLink(const std::wstring& folder, IShellLinkW* link, IPersistFile* file, const TShortCutInfo& info) {
  if (FAILED(link->SetPath((AddBackslash(info.scInsPat) + info.scExeNam).c_str()))) return E_FAIL;
  if (FAILED(link->SetWorkingDirectory(info.scInsPat.c_str()))) return E_FAIL;
  if (FAILED(link->SetDescription(info.scDescri.c_str()))) return E_FAIL;
  return file->Save(LinkFileName(folder, info.scLnkNam).c_str(), FALSE);
}

bool CreateShortcut(TShortCutInfo& info) {
  TComRef<IUnknown> object;
  if (FAILED(WinApi.CoCreateInstance(ClsidShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                     IidUnknown, object.out())))
    throw std::runtime_error("the shell link object cannot be created");
  TComRef<IShellLinkW> link;
  TComRef<IPersistFile> file;
  if (FAILED(object->QueryInterface(IidShellLinkW, link.out())) ||
      FAILED(object->QueryInterface(IidPersistFile, file.out())))
    throw std::runtime_error("the shell link object lacks an interface");

  // The Start-menu copy must be saved before the desktop copy is tried; the same configured link
  // object is saved again, and only the folder differs.
  HRESULT hr = SaveShellLink(info.scCutPat, link.get(), file.get(), info);
  if (FAILED(hr)) return false;
  ++info.scCntApp;
  if (info.scCreDsk) {
    // Reset so that a missing desktop folder makes the result false instead of keeping the earlier
    // success.
    hr = E_FAIL;
    std::wstring desktop;
    if (GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) {
      hr = SaveShellLink(desktop, link.get(), file.get(), info);
      if (SUCCEEDED(hr)) ++info.scCntDsk;
    }
  }
  return SUCCEEDED(hr);
}

bool CreateShortcuts(const TNewSetup& ns) {
  std::wstring programs;
  if (!GetShellFolder(CSIDL_COMMON_PROGRAMS, programs)) return false;
  TShortCutInfo info;
  info.scCutPat = AddBackslash(programs) + ProductName;
  const uint32_t error = CreateFolder(info.scCutPat);
  // 0 means a new folder the shell must hear of; ERROR_ALREADY_EXISTS is accepted without notice;
  // any other error ends the run before COM is started.
  if (error == 0) {
    NotifyShellPath(SHCNE_MKDIR, info.scCutPat);
  } else if (error != ERROR_ALREADY_EXISTS) {
    return false;
  }

  // COM must stay live while the loop creates link objects; the apartment ends when the function
  // returns.
  TComApartment com;
  if (!com.started()) return false;
  bool result = true;
  info.scInsPat = ns.nsInsLoc;
  // ShortCuts and PayloadFiles share indices, so entry i targets payload file i; an entry with an
  // empty name is skipped.
  for (size_t i = 0; i < ShortCuts.size(); ++i) {
    if (ShortCuts[i].scNam[0] == L'\0') continue;
    info.scExeNam = PayloadFiles[i].flFilNam;
    info.scLnkNam = ShortCuts[i].scNam;
    info.scDescri = ShortCuts[i].scDsc[LanguageIndex(ns.nsLangua)];
    // Only the first entry can get a desktop copy.
    info.scCreDsk = i == 0 && ns.nsCutDsk;
    // A failed shortcut does not stop the loop, so the remaining ones are still tried; an
    // exception from CreateShortcut does end it.
    if (!CreateShortcut(info)) result = false;
  }
  std::wstring desktop;
  if (info.scCntDsk > 0 && GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop))
    NotifyShellPath(SHCNE_UPDATEDIR, desktop);
  if (info.scCntApp > 0) NotifyShellPath(SHCNE_UPDATEDIR, info.scCutPat);
  return result;
}

// Checks only the first ShortCuts entry, the one that can have a desktop copy.
bool DesktopShortcutExists() {
  std::wstring desktop;
  return GetShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop) && FileExists(LinkFileName(desktop, ShortCuts[0].scNam));
}
