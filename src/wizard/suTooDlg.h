#pragma once
// The shell's folder browser, for choosing the installation folder below Program Files.
#include <string>

#include "services/WinCalls.h"

// What the dialog shows. The caller owns it and keeps it alive while the dialog is open: the
// dialog's callback reads it through a pointer.
struct TDlgInfo {
  HWND dgFormHd = nullptr;   // owner window
  HICON dgAppIco = nullptr;  // big icon of the dialog window
  std::wstring dgTitle;      // caption of the dialog window
  std::wstring dgSubjec;     // prompt above the folder tree
  std::wstring dgBtnSel;     // caption of the OK button
};

// Shows the modal folder browser, rooted at Program Files. True with the chosen folder's path
// (without a trailing backslash); false with an empty path when the user cancels or the choice is
// not a file-system folder.
bool SelectFolderDialog(const TDlgInfo& info, std::wstring& path);

// The browser's callback; data points to the TDlgInfo. On BFFM_INITIALIZED it sets the dialog's
// icon, caption and OK text; every other message is ignored. Always 0.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);
