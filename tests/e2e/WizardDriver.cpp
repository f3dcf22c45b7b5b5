/*
 * Drives the setup wizard from outside its process. TProcess starts a program and ends it on
 * destruction if it still runs. Free functions find top-level windows and controls by class,
 * caption, id or text. TWizard finds the wizard window of a process and reads or operates its
 * controls by id, looking each control up again on every call. Key, the constructor and
 * SaveScreenshot wait until the wizard has handled what was sent, using a WM_NULL round trip and a
 * short sleep. The screenshot helpers copy the window's pixels from the screen into a 24-bit
 * bitmap file.
 */
#include "e2e/WizardDriver.h"

#include <thread>

#include "WinTestPaths.h"
#include "wizard/ControlIds.h"

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the deadline, so a condition that holds at once succeeds even
  // with a zero limit. Polling happens every 20 ms.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// TProcess

TProcess::TProcess(const std::wstring& program, const std::wstring& arguments) {
  // Quoting the program keeps a path with spaces as one argument. CreateProcessW needs a writable
  // command line, which is why data() is passed.
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info_))
    info_ = {};
}

TProcess::~TProcess() {
  if (info_.hProcess == nullptr) return;
  // A zero timeout only tests whether the process still runs; only a running process is terminated
  // and given up to 5 seconds to end.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool TProcess::WaitForExit(std::chrono::milliseconds limit) const {
  return info_.hProcess != nullptr &&
         WaitForSingleObject(info_.hProcess, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

// Windows

namespace {

struct TWindowSearch {
  DWORD processId = 0;
  std::wstring className;
  std::wstring caption;  // empty: any
  HWND found = nullptr;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<TWindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE continues the enumeration; FALSE, below, stops it at the first window of the
  // process that is visible and has the class and, if one is given, the caption.
  if (owner != search.processId || !IsWindowVisible(window) || ClassOf(window) != search.className) return TRUE;
  if (!search.caption.empty() && WindowText(window) != search.caption) return TRUE;
  search.found = window;
  return FALSE;
}

struct TChildSearch {
  int id = 0;
  const std::wstring* text = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<TChildSearch*>(data);
  // When text is given, it alone decides the match and the id is ignored. EnumChildWindows also
  // visits nested children, so the first match in enumeration order wins.
  const bool match = search.text != nullptr ? WindowText(window) == *search.text : GetDlgCtrlID(window) == search.id;
  if (!match) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

HWND FindProcessWindow(DWORD processId, const wchar_t* className) {
  TWindowSearch search{processId, className, {}, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDialog(DWORD processId, const std::wstring& caption) {
  // "#32770" is the system class of standard dialog boxes, so this finds message boxes and similar
  // dialogs shown by the process.
  TWindowSearch search{processId, L"#32770", caption, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowText(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // One extra character leaves room for the terminating null. Resizing to the copied count drops
  // it, along with any unused room.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

HWND FindControl(HWND window, int id) {
  TChildSearch search{id, nullptr, nullptr};
  EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindControlWithText(HWND window, const std::wstring& text) {
  TChildSearch search{0, &text, nullptr};
  EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// TWizard

TWizard::TWizard(const TProcess& process) {
  // window_ is assigned inside the condition, so after a timeout it stays null and Settle is
  // skipped.
  WaitUntil([&] { return (window_ = FindProcessWindow(process.Id(), WizardClassName)) != nullptr; });
  if (window_ != nullptr) Settle();
}

HWND TWizard::Control(int id) const { return FindControl(window_, id); }

std::wstring TWizard::Text(int id) const { return WindowText(Control(id)); }

bool TWizard::Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }

bool TWizard::Visible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }

bool TWizard::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<std::wstring> TWizard::Lines(int id) const {
  const std::wstring text = Text(id);
  std::vector<std::wstring> lines;
  // Lines are split on CRLF. "a\r\nb" gives {"a", "b"}, a trailing CRLF adds a final empty line,
  // and empty text gives no lines.
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L"\r\n", start);
    lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return lines;
    start = end + 2;
  }
}

std::wstring TWizard::LastLine(int id) const {
  const std::vector<std::wstring> lines = Lines(id);
  return lines.empty() ? std::wstring() : lines.back();
}

int TWizard::PageFrame() const {
  // The first visible frame in this order is returned, and 0 when none is visible.
  for (int frame : {IdFramWelc, IdFramLice, IdFramPrep, IdFramRevi, IdFramFini})
    if (Visible(frame)) return frame;
  return 0;
}

// SendMessageW returns only after the click is handled, so a click that opens a modal box would
// block the test. PostClick queues the click and returns at once.
void TWizard::Click(int id) const { SendMessageW(Control(id), BM_CLICK, 0, 0); }

void TWizard::PostClick(int id) const { PostMessageW(Control(id), BM_CLICK, 0, 0); }

HWND TWizard::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Asking the wizard's own thread gives its focused control, even though the test process does
  // not share that thread's input state.
  GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
  return info.hwndFocus;
}

void TWizard::Key(WORD key) const {
  const HWND target = Focus();
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  // The lParam holds a repeat count of 1 and the scan code in bits 16 to 23. On key-up, bits 30
  // and 31 mark the key as previously down and being released.
  PostMessageW(target, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(target, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
  Settle();
}

void TWizard::Settle() const {
  // The window answers once it is back in its message loop; painting follows when it is idle.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  std::this_thread::sleep_for(100ms);
}

void TWizard::Screenshot(const std::wstring& name) const { SaveScreenshot(window_, name); }

void SaveScreenshot(HWND window, const std::wstring& name) {
  // BitBlt copies screen pixels, so the window must be repainted, including children and frame,
  // and must not be covered by anything else.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  std::this_thread::sleep_for(300ms);
  SaveWindowBitmap(window, ScreenshotFolder() + L"\\" + name + L".bmp");
}

// Screenshots

std::wstring ScreenshotFolder() {
  const std::wstring folder = BuildPath(L"e2e-screenshots");
  // The call fails when the folder already exists, and that failure is ignored.
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

bool SaveWindowBitmap(HWND window, const std::wstring& path) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  // A positive height makes the rows bottom-up, which is the order GetDIBits writes them into
  // pixels.
  header.biHeight = h;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Each row is padded to a multiple of 4 bytes: a width of 101 needs 303 bytes, rounded up to
  // 304.
  const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) / 4) * 4;
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * static_cast<size_t>(h));
  const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.data(),
                              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // GDI objects are released before this check, so a failed copy does not leak them.
  if (lines != h) return false;

  BITMAPFILEHEADER file{};
  // 0x4D42 is the bitmap file signature. The pixel data starts right after the two headers, since
  // a 24-bit bitmap has no colour table.
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
                  WriteFile(out, &header, sizeof header, &written, nullptr) &&
                  WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
  CloseHandle(out);
  return ok;
}
