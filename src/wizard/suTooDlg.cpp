#include "wizard/suTooDlg.h"

#include <array>
#include <cwchar>

#include "engine/suTooCom.h"
#include "services/shWinTools.h"

namespace {

// Owns an item list that the shell allocated; an empty one frees nothing.
class TItemList {
 public:
  TItemList() = default;
  explicit TItemList(PIDLIST_ABSOLUTE items) : items_(items) {}
  ~TItemList() {
    if (items_ != nullptr) WinApi.CoTaskMemFree(items_);
  }
  TItemList(const TItemList&) = delete;
  TItemList& operator=(const TItemList&) = delete;

  PIDLIST_ABSOLUTE Get() const { return items_; }
  PIDLIST_ABSOLUTE* Out() { return &items_; }

 private:
  PIDLIST_ABSOLUTE items_ = nullptr;
};

// The resizable dialog with its new-folder button needs a desktop; without one the classic
// dialog is shown.
UINT BrowseFlags() {
  UINT flags = BIF_RETURNONLYFSDIRS | BIF_NOTRANSLATETARGETS;
  std::wstring desktop;
  if (GetShellFolder(CSIDL_DESKTOP, desktop)) flags |= BIF_NEWDIALOGSTYLE;
  return flags;
}

}  // namespace

bool SelectFolderDialog(const TDlgInfo& info, std::wstring& path) {
  path.clear();
  // The new dialog style works only in a COM apartment; the window's thread may not have one yet.
  const TComApartment apartment;

  std::array<wchar_t, MAX_PATH + 1> displayName{};
  TItemList root;
  // Without the Program Files item the tree starts at the desktop, which still works.
  WinApi.SHGetSpecialFolderLocation(info.dgFormHd, CSIDL_PROGRAM_FILES, root.Out());

  BROWSEINFOW browse{};
  browse.hwndOwner = info.dgFormHd;
  browse.pidlRoot = root.Get();
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = info.dgSubjec.c_str();
  browse.ulFlags = BrowseFlags();
  browse.lpfn = BrowseCallback;
  browse.lParam = reinterpret_cast<LPARAM>(&info);
  browse.iImage = 0;

  const TItemList chosen(WinApi.SHBrowseForFolderW(&browse));
  if (chosen.Get() == nullptr) return false;

  std::array<wchar_t, MAX_PATH + 1> buffer{};
  if (WinApi.SHGetPathFromIDListW(chosen.Get(), buffer.data())) {
    path.assign(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
  }
  return !path.empty();
}

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message != BFFM_INITIALIZED || data == 0) return 0;
  const auto& info = *reinterpret_cast<const TDlgInfo*>(data);
  WinApi.SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(info.dgAppIco));
  WinApi.SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(info.dgTitle.c_str()));
  WinApi.SendMessageW(window, BFFM_SETOKTEXT, 0, reinterpret_cast<LPARAM>(info.dgBtnSel.c_str()));
  return 0;
}
