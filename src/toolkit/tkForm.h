#pragma once
// The top-level window of the toolkit and the message loop that runs it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/tkControl.h"

class TButton;

// The DPI of window: its own where Windows can tell (GetDpiForWindow), else the screen's.
int WindowDpi(HWND window);

class TForm : public TContainer {
 public:
  // A window of class className whose client area has the given size at 96 pixels per inch,
  // centred on the work area and never larger than it. The class icon is the icon resource
  // iconName. Fonts use faceName, or the system's message font where faceName is not installed.
  TForm(const wchar_t* className, const wchar_t* iconName, int clientWidth, int clientHeight,
        const wchar_t* faceName, const TFontInfo& font);
  ~TForm() override;

  int Dpi() const { return dpi_; }
  HFONT FontHandle(const TFontInfo& wanted);

  // Sets the client area's size in device pixels, within the work area, centred on it.
  void SetClientSize(int clientWidth, int clientHeight);
  // Shows the window and gives the focus to the default button, or the first control.
  void Show();
  // Closes as the close box does: onCloseQuery decides, then the window is destroyed.
  void Close();
  // Keeps the focus on a visible, enabled control: the one that has it, else the default button,
  // else the first in Tab order.
  void EnsureFocus();
  // Hands the focus on from a control that is being disabled, and remembers where it went.
  void FocusNextAfter(HWND window);
  // A control was enabled: it takes back the focus it handed on, if the focus is still there.
  void ControlEnabled(HWND window);
  // Hands an exception's message (UTF-8) to onException; the program goes on.
  void ReportException(const char* message);
  // Keyboard messages the dialog manager would route unlike a dialog; true when handled.
  bool PreTranslate(const MSG& message);

  // Enter presses it while it is enabled (unless another push button has the focus).
  TButton* defaultButton = nullptr;
  // Destroying the window ends the message loop.
  bool quitOnDestroy = true;
  std::function<void(const std::wstring&)> onException;
  std::function<bool()> onCloseQuery;
  std::function<void()> onShow;
  std::function<void()> onActivate;
  // Escape.
  std::function<void()> onCancelKey;
  // Sees every message first; true when it handled the message and set the result.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Owns(HWND window) const;

  int dpi_ = 96;
  std::wstring face_;
  std::vector<std::pair<TFontInfo, TGdiObject<HFONT>>> fonts_;
  HWND savedFocus_ = nullptr;
  HWND focusLentBy_ = nullptr;
  HWND focusLentTo_ = nullptr;
};

// Runs the thread's messages until WM_QUIT. Keys inside form go through the dialog manager, so Tab,
// Shift+Tab, Enter, Escape, Space and mnemonics work as in a dialog. Returns WM_QUIT's code.
int RunMessageLoop(TForm& form);
