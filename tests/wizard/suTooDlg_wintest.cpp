/*
 * Tests the installation-folder browser. BrowseCallback is called against a hidden recording
 * window that stands in for the shell dialog and lists the icon, caption and OK-text messages it
 * receives. SelectFolderDialog is first run with SHBrowseForFolderW and CoTaskMemFree replaced
 * through TWinCalls: the fake copies the BROWSEINFOW it gets and returns a chosen item, and every
 * freed pointer is noted. Then it runs against the real browser, which a thread timer drives from
 * inside its modal loop. The globals browse, freed and driver carry data between those callbacks
 * and the tests and are reset for each case.
 */
#include "wizard/suTooDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/suGlobal.h"

namespace {

// One of the messages that the browse callback may send to the dialog.
struct TSeenMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM icon = 0;    // WM_SETICON
  std::wstring text;  // WM_SETTEXT, BFFM_SETOKTEXT
  // The defaulted comparison lets whole message lists be compared with EXPECT_EQ, and PrintTo
  // below makes failures readable.
  bool operator==(const TSeenMessage&) const = default;
};
void PrintTo(const TSeenMessage& seen, std::ostream* out) {
  *out << "{message " << seen.message << ", wParam " << seen.wParam << ", icon " << seen.icon << ", text "
       << ::testing::PrintToString(seen.text) << "}";
}
using TSeen = std::vector<TSeenMessage>;

// WM_NCCREATE carries the create parameter, here the window's TSeen, which is kept in the user
// data; messages that arrive before it find null there and are not recorded. Every message still
// reaches DefWindowProcW, so the caption and icon really change and can be read back.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* seen = reinterpret_cast<TSeen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (seen != nullptr) {
    if (message == WM_SETICON) seen->push_back({message, wParam, lParam, L""});
    // For both text messages lParam is a wide string, and it is copied into the record while the
    // send is still in progress.
    if (message == WM_SETTEXT || message == BFFM_SETOKTEXT)
      seen->push_back({message, wParam, 0, reinterpret_cast<const wchar_t*>(lParam)});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window that stands in for the dialog and notes what is sent to it.
class TRecordingWindow {
 public:
  // seen is built before this body runs, so its address can serve as the create parameter.
  TRecordingWindow() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"VtRecordingWindow";
    RegisterClassW(&cls);  // fails harmlessly when an earlier test registered it
    handle_ = CreateWindowExW(0, cls.lpszClassName, L"before", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, cls.hInstance, &seen);
    // Drops whatever was recorded during creation, so tests see only what they send themselves.
    seen.clear();
  }
  ~TRecordingWindow() { DestroyWindow(handle_); }
  // Copying is deleted because the window holds the address of this object's seen list.
  TRecordingWindow(const TRecordingWindow&) = delete;
  TRecordingWindow& operator=(const TRecordingWindow&) = delete;

  HWND handle() const { return handle_; }
  std::wstring Caption() const {
    wchar_t text[64]{};
    GetWindowTextW(handle_, text, 64);
    return text;
  }

  TSeen seen;

 private:
  HWND handle_ = nullptr;
};

TEST(BrowseCallback, InitialisationSetsIconCaptionAndOkText) {
  TRecordingWindow dialog;
  ASSERT_NE(dialog.handle(), nullptr);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  // The info gives owner, icon, caption, prompt and OK text; the German texts show that the
  // callback passes on whatever it is given.
  const TDlgInfo info{nullptr, icon, L"Vantrel", txPpDlgS[LangGerman], txPpDlgB[LangGerman]};

  // With the info as data, the callback must set the big icon, then the caption, then the OK text,
  // and return 0.
  EXPECT_EQ(BrowseCallback(dialog.handle(), BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(&info)), 0);

  const TSeen expected{
      {WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon), L""},
      {WM_SETTEXT, 0, 0, L"Vantrel"},
      {BFFM_SETOKTEXT, 0, 0, L"Ausw\u00E4hlen"},
  };
  EXPECT_EQ(dialog.seen, expected);
  EXPECT_EQ(dialog.Caption(), L"Vantrel");
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.handle(), WM_GETICON, ICON_BIG, 0)), icon);
}

TEST(BrowseCallback, EverythingElseIsIgnored) {
  // A null info with BFFM_INITIALIZED, and every other message even with a valid info, must send
  // nothing and leave the caption at its creation text.
  const TDlgInfo info{nullptr, nullptr, L"Vantrel", txPpDlgS[0], txPpDlgB[0]};
  const auto data = reinterpret_cast<LPARAM>(&info);
  const struct {
    UINT message;
    LPARAM data;
  } cases[] = {
      {BFFM_INITIALIZED, 0}, {BFFM_SELCHANGED, data}, {BFFM_VALIDATEFAILEDW, data}, {BFFM_IUNKNOWN, data},
  };
  for (const auto& c : cases) {
    // A fresh window for each case, so no message from an earlier case is counted.
    TRecordingWindow dialog;
    EXPECT_EQ(BrowseCallback(dialog.handle(), c.message, 0, c.data), 0) << c.message;
    EXPECT_TRUE(dialog.seen.empty()) << c.message;
    EXPECT_EQ(dialog.Caption(), L"before") << c.message;
  }
}

// What SelectFolderDialog handed to the shell's browser, and what the stand-in browser answers.
struct TBrowseCall {
  // answer is what the fake browser returns; the other fields are copied from the BROWSEINFOW it
  // receives.
  PIDLIST_ABSOLUTE answer = nullptr;
  bool called = false;
  HWND owner = nullptr;
  PCIDLIST_ABSOLUTE root = nullptr;
  std::wstring rootPath;
  bool hasNameBuffer = false;
  std::wstring title;
  UINT flags = 0;
  BFFCALLBACK callback = nullptr;
  LPARAM data = 0;
  int image = -1;
  bool inApartment = false;
};
TBrowseCall browse;
std::vector<void*> freed;

// Turns the root into a path during the call, while the caller still holds that item.
PIDLIST_ABSOLUTE WINAPI FakeBrowse(LPBROWSEINFOW info) {
  browse.called = true;
  browse.owner = info->hwndOwner;
  browse.root = info->pidlRoot;
  wchar_t rootPath[MAX_PATH]{};
  if (info->pidlRoot != nullptr) SHGetPathFromIDListW(info->pidlRoot, rootPath);
  browse.rootPath = rootPath;
  browse.hasNameBuffer = info->pszDisplayName != nullptr;
  browse.title = info->lpszTitle != nullptr ? info->lpszTitle : L"(none)";
  browse.flags = info->ulFlags;
  browse.callback = info->lpfn;
  browse.data = info->lParam;
  browse.image = info->iImage;
  // S_FALSE: the caller has already entered an apartment on this thread.
  const HRESULT hr = CoInitialize(nullptr);
  browse.inApartment = hr == S_FALSE;
  // Both S_OK and S_FALSE succeed and must be balanced by CoUninitialize, so the fake leaves the
  // apartment state as it found it.
  if (SUCCEEDED(hr)) CoUninitialize();
  return browse.answer;
}

// Records each pointer and then frees it with the real call, so the test leaks no items.
void WINAPI RecordingFree(LPVOID memory) {
  freed.push_back(memory);
  ::CoTaskMemFree(memory);
}

// A failure here marks the test failed without stopping it.
PIDLIST_ABSOLUTE ItemOf(int csidl) {
  PIDLIST_ABSOLUTE item = nullptr;
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &item), S_OK) << csidl;
  return item;
}

bool WasFreed(const void* memory) { return std::find(freed.begin(), freed.end(), memory) != freed.end(); }

// The new-style dialog flags; the fallback test expects the same set without BIF_NEWDIALOGSTYLE.
constexpr UINT NewDialogFlags = BIF_RETURNONLYFSDIRS | BIF_NOTRANSLATETARGETS | BIF_NEWDIALOGSTYLE;

// CSIDL_DRIVES is a virtual folder with no file-system path, so even a chosen item gives false and
// an empty path.
TEST(SelectFolderDialog, HandsTheBrowserItsRecordAndReturnsThePath) {
  const struct {
    const char* what;
    int chosen;  // -1: the user cancels
    bool result;
    const wchar_t* path;
  } cases[] = {
      {"a folder", CSIDL_PROGRAM_FILES_COMMON, true, L"C:\\Program Files\\Common Files"},
      {"cancel", -1, false, L""},
      {"no file-system path", CSIDL_DRIVES, false, L""},
  };
  TWinCallOverride fakeBrowse(&TWinCalls::SHBrowseForFolderW, FakeBrowse);
  TWinCallOverride recordFree(&TWinCalls::CoTaskMemFree, RecordingFree);
  TRecordingWindow owner;
  const TDlgInfo info{owner.handle(), nullptr, L"Vantrel", txPpDlgS[LangEnglish], txPpDlgB[LangEnglish]};
  for (const auto& c : cases) {
    browse = {};
    // A new item for each case, because the test expects SelectFolderDialog to free the answer it
    // gets.
    browse.answer = c.chosen >= 0 ? ItemOf(c.chosen) : nullptr;
    freed.clear();
    // The stale text shows that the path is overwritten, and emptied when no folder is chosen.
    std::wstring path = L"stale";

    EXPECT_EQ(SelectFolderDialog(info, path), c.result) << c.what;
    EXPECT_EQ(path, c.path) << c.what;

    ASSERT_TRUE(browse.called) << c.what;
    EXPECT_EQ(browse.owner, owner.handle()) << c.what;
    EXPECT_EQ(browse.rootPath, L"C:\\Program Files") << c.what;
    EXPECT_TRUE(browse.hasNameBuffer) << c.what;
    EXPECT_EQ(browse.title, L"Please select a subfolder as the installation folder.") << c.what;
    EXPECT_EQ(browse.flags, NewDialogFlags) << c.what;
    EXPECT_EQ(browse.callback, &BrowseCallback) << c.what;
    EXPECT_EQ(browse.data, reinterpret_cast<LPARAM>(&info)) << c.what;
    EXPECT_EQ(browse.image, 0) << c.what;
    EXPECT_TRUE(browse.inApartment) << c.what;
    // The root item must be freed once the browser returns.
    EXPECT_TRUE(WasFreed(browse.root)) << c.what;
    if (browse.answer != nullptr) {
      EXPECT_TRUE(WasFreed(browse.answer)) << c.what;
    }
  }
}

TEST(SelectFolderDialog, FallsBackWhenTheShellCannotHelp) {
  TWinCallOverride fakeBrowse(&TWinCalls::SHBrowseForFolderW, FakeBrowse);
  {
    // No desktop folder: the classic dialog, still rooted at Program Files.
    TWinCallOverride noShellFolders(&TWinCalls::LoadLibraryW, +[](LPCWSTR) -> HMODULE { return nullptr; });
    // The empty info gives no owner, and answer is reset to null, so only the flags and the root
    // are checked while the result is false.
    browse = {};
    std::wstring path;
    EXPECT_FALSE(SelectFolderDialog(TDlgInfo{}, path));
    EXPECT_EQ(browse.flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_NOTRANSLATETARGETS));
    EXPECT_EQ(browse.rootPath, L"C:\\Program Files");
  }
  {
    // No Program Files item: the tree starts at the desktop.
    TWinCallOverride noRoot(&TWinCalls::SHGetSpecialFolderLocation,
                            +[](HWND, int, PIDLIST_ABSOLUTE*) -> HRESULT { return E_FAIL; });
    browse = {};
    // ItemOf calls the shell directly rather than through TWinCalls, so it still gets an item
    // while the override is active.
    browse.answer = ItemOf(CSIDL_PROGRAM_FILES_COMMON);
    std::wstring path;
    EXPECT_TRUE(SelectFolderDialog(TDlgInfo{}, path));
    EXPECT_EQ(path, L"C:\\Program Files\\Common Files");
    EXPECT_TRUE(browse.called);
    EXPECT_EQ(browse.root, nullptr);
    EXPECT_EQ(browse.flags, NewDialogFlags);
  }
}

// Drives the real browser from inside its modal loop: once it shows, note what it shows, then
// select a folder and press OK, or press Cancel.
struct TBrowserDriver {
  const wchar_t* select = nullptr;  // nullptr: Cancel
  bool found = false;
  std::wstring caption;
  std::wstring okText;
  std::vector<std::wstring> texts;  // of all child windows
};
TBrowserDriver driver;

// Collects each child's text so that the prompt can be searched for later.
BOOL CALLBACK NoteChildText(HWND child, LPARAM) {
  wchar_t text[256]{};
  GetWindowTextW(child, text, 256);
  driver.texts.emplace_back(text);
  return TRUE;
}

// Looks on this thread for a visible window of the standard dialog class, reads its caption, OK
// text and child texts, then closes it with a posted OK or Cancel; returning FALSE ends the
// enumeration.
BOOL CALLBACK DriveBrowser(HWND window, LPARAM) {
  wchar_t cls[16]{};
  GetClassNameW(window, cls, 16);
  if (std::wstring(cls) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  driver.found = true;
  wchar_t text[256]{};
  GetWindowTextW(window, text, 256);
  driver.caption = text;
  GetDlgItemTextW(window, IDOK, text, 256);
  driver.okText = text;
  EnumChildWindows(window, NoteChildText, 0);
  if (driver.select != nullptr) {
    // TRUE tells the browser that lParam is a path string rather than an item list.
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(driver.select));
    // Posted rather than sent, so OK is handled by the browser's loop after this callback and the
    // timer return.
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  } else {
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  }
  return FALSE;
}

// Fires every 50 ms through whatever loop runs on this thread; once found is set, later ticks do
// nothing.
void CALLBACK OnBrowserTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (!driver.found) EnumThreadWindows(GetCurrentThreadId(), DriveBrowser, 0);
}

TEST(SelectFolderDialog, RealBrowserShowsTheLanguageTexts) {
  const struct {
    uint8_t language;
    const wchar_t* select;
    bool result;
    const wchar_t* path;
  } cases[] = {
      {LangEnglish, nullptr, false, L""},
      {LangGerman, L"C:\\Program Files\\Common Files", true, L"C:\\Program Files\\Common Files"},
  };
  TRecordingWindow owner;
  for (const auto& c : cases) {
    const TDlgInfo info{owner.handle(), nullptr, L"Vantrel", txPpDlgS[c.language], txPpDlgB[c.language]};
    driver = {};
    driver.select = c.select;
    // A thread timer with no window, dispatched by the browser's modal loop while
    // SelectFolderDialog blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, OnBrowserTimer);
    std::wstring path = L"stale";
    const bool result = SelectFolderDialog(info, path);
    KillTimer(nullptr, timer);

    ASSERT_TRUE(driver.found) << int(c.language);
    EXPECT_EQ(result, c.result) << int(c.language);
    EXPECT_EQ(path, c.path) << int(c.language);
    EXPECT_EQ(driver.caption, L"Vantrel");
    // The OK button and the prompt must carry the texts of the chosen language.
    EXPECT_EQ(driver.okText, info.dgBtnSel);
    EXPECT_NE(std::find(driver.texts.begin(), driver.texts.end(), info.dgSubjec), driver.texts.end())
        << "prompt shown, language " << int(c.language);
  }
}

}  // namespace
