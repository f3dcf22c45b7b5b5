#pragma once
// Drives a running VantrelSetup.exe from outside, the way a person would: it finds the window and
// its controls by their ids, clicks with window messages, types with key messages to the focused
// control, reads what the controls show, and saves screenshots of the window.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "services/WinCalls.h"

using namespace std::chrono_literals;

// Polls until ready() is true or the time is up; true when it became true.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit = 30s);

// A started program; ended (if still running) when this goes.
class TProcess {
 public:
  TProcess(const std::wstring& program, const std::wstring& arguments = L"");
  ~TProcess();
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  DWORD Id() const { return info_.dwProcessId; }
  DWORD ThreadId() const { return info_.dwThreadId; }
  bool Started() const { return info_.hProcess != nullptr; }
  // True when the process ended within the limit.
  bool WaitForExit(std::chrono::milliseconds limit = 30s) const;

 private:
  PROCESS_INFORMATION info_{};
};

// The visible top-level window of class className that belongs to the process; nullptr if none.
HWND FindProcessWindow(DWORD processId, const wchar_t* className);
// The visible top-level dialog (#32770) of the process whose caption is caption.
HWND FindDialog(DWORD processId, const std::wstring& caption);

std::wstring WindowText(HWND window);
// A descendant of window with this control id; nullptr if none.
HWND FindControl(HWND window, int id);
// A descendant of window whose text is text; nullptr if none.
HWND FindControlWithText(HWND window, const std::wstring& text);

class TWizard {
 public:
  // Waits for the wizard window of the process.
  explicit TWizard(const TProcess& process);
  HWND Window() const { return window_; }
  bool Found() const { return window_ != nullptr; }

  HWND Control(int id) const;
  std::wstring Text(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;  // the control and every parent up to the window
  bool Checked(int id) const;
  // The lines a memo shows.
  std::vector<std::wstring> Lines(int id) const;
  std::wstring LastLine(int id) const;
  // The page shown: the id of the visible page frame.
  int PageFrame() const;

  // A click with the mouse: the button's own click, handled before this returns.
  void Click(int id) const;
  // The same click, queued, for a button whose handler opens a modal window.
  void PostClick(int id) const;
  // A key pressed and released on the control that has the keyboard focus.
  void Key(WORD key) const;
  HWND Focus() const;
  // Waits until the window is back in its message loop, and a moment for painting.
  void Settle() const;

  // Saves the window as it is on the screen into the screenshot folder as name + ".bmp".
  void Screenshot(const std::wstring& name) const;

 private:
  HWND window_ = nullptr;
};

// Repaints the window, then saves it into the screenshot folder as name + ".bmp".
void SaveScreenshot(HWND window, const std::wstring& name);
// Saves the pixels of a window as shown on the screen as a 24-bit BMP; true on success.
bool SaveWindowBitmap(HWND window, const std::wstring& path);
// The folder for screenshots, made when missing.
std::wstring ScreenshotFolder();
