/*
 * Builds the top-level window: the constructor registers the class, creates the window, reads its
 * DPI, picks a font face and sizes the client area, and fonts are then created on demand and
 * cached per TFontInfo for the form's lifetime. Focus is kept on a visible, enabled control
 * through showing, activation and the disabling of controls, with focusLentBy_ and focusLentTo_
 * recording a hand-off that ControlEnabled may undo. RunMessageLoop lets PreTranslate and then the
 * dialog manager see each message first, and the dialog manager's queries and commands come back
 * through HandleMessage.
 */
#include "toolkit/tkForm.h"

#include <algorithm>
#include <cwchar>

#include "toolkit/tkWidgets.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);

// Returning 0 stops the enumeration at the first family found; one match is enough.
int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontFamilyInstalled(const wchar_t* face) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // lf is zeroed, so copying at most LF_FACESIZE - 1 characters keeps the name terminated even
  // when face is longer.
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  // With a face name and DEFAULT_CHARSET only that family is enumerated, so found becomes true
  // only if it is installed.
  EnumFontFamiliesExW(dc, &lf, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring FaceOrMessageFont(const wchar_t* face) {
  if (FontFamilyInstalled(face)) return face;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // If the system metrics can't be read either, face is kept as given.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return metrics.lfMessageFont.lfFaceName;
  return face;
}

std::wstring Widen(const char* text) {
  // The first call measures; with -1 as the length the count includes the terminating null, which
  // is why the string is cut by one after the second call. A count of 0 means the conversion
  // failed and gives an empty string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

}  // namespace

int WindowDpi(HWND window) {
  // GetDpiForWindow is looked up at run time, so the program still starts where user32 lacks it; a
  // result of 0 also falls through to the screen's DPI.
  if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
    const FARPROC proc = GetProcAddress(user, "GetDpiForWindow");
    // A generic function pointer; going through void(*)() says the conversion is meant.
    if (const auto getDpi = reinterpret_cast<TGetDpiForWindow>(reinterpret_cast<void (*)()>(proc)))
      if (const UINT dpi = getDpi(window); dpi != 0) return static_cast<int>(dpi);
  }
  // The screen's vertical pixels per inch, and 96 if even that is unavailable.
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

TForm::TForm(const wchar_t* className, const wchar_t* iconName, int clientWidth, int clientHeight,
             const wchar_t* faceName, const TFontInfo& font)
    : TContainer(*this) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // metric + 1 turns SM_CXICON into SM_CYICON and SM_CXSMICON into SM_CYSMICON, so each icon is
  // loaded at the system's size for it; LR_SHARED leaves the images to the system.
  const auto icon = [&](int metric) {
    return static_cast<HICON>(LoadImageW(instance, iconName, IMAGE_ICON, GetSystemMetrics(metric),
                                         GetSystemMetrics(metric + 1), LR_SHARED));
  };
  RegisterToolkitClass(className, 0, icon(SM_CXICON), icon(SM_CXSMICON));
  // The DPI needs the window, and FontHandle sizes and names every font from dpi_ and face_, so
  // window, DPI, face and font must come in this order.
  CreateOwn(className, FormStyle, FormExStyle, nullptr);
  dpi_ = WindowDpi(Handle());
  face_ = FaceOrMessageFont(faceName);
  SetFont(font);
  // The sizes are given at 96 pixels per inch; 400 at 144 DPI becomes 600 device pixels.
  SetClientSize(ScaleLength(clientWidth, dpi_), ScaleLength(clientHeight, dpi_));
}

void TForm::SetClientSize(int clientWidth, int clientHeight) {
  // The client size becomes a window size including caption and borders; the window is then
  // limited to the work area, so a large request can leave a smaller client area than asked.
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExStyle);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int w = std::min<int>(frame.right - frame.left, work.right - work.left);
  const int h = std::min<int>(frame.bottom - frame.top, work.bottom - work.top);
  // Centred in the work area: a 1000-pixel-wide window on a work area from 0 to 1920 goes to x
  // 460.
  SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - w) / 2, work.top + (work.bottom - work.top - h) / 2,
               w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm::~TForm() {
  // Cleared first so that destroying the window here posts no WM_QUIT through the WM_DESTROY case.
  quitOnDestroy = false;
  if (Handle() != nullptr) DestroyWindow(Handle());
}

HFONT TForm::FontHandle(const TFontInfo& wanted) {
  // Fonts are cached by their TFontInfo and the form owns each handle until it is destroyed;
  // moving the pairs as the vector grows keeps the handle values unchanged.
  for (const auto& [known, font] : fonts_)
    if (known == wanted) return font.Get();
  LOGFONTW lf{};
  // A negative height asks for that character height: 12 pixels at 144 DPI gives -18, and 9 points
  // at 96 DPI gives -12.
  lf.lfHeight = -MulDiv(wanted.size, dpi_, wanted.inPoints ? 72 : 96);
  lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = wanted.italic ? TRUE : FALSE;
  lf.lfUnderline = wanted.underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  wcsncpy(lf.lfFaceName, face_.c_str(), LF_FACESIZE - 1);
  fonts_.emplace_back(wanted, TGdiObject<HFONT>(CreateFontIndirectW(&lf)));
  return fonts_.back().second.Get();
}

void TForm::Show() {
  ShowWindow(Handle(), SW_SHOW);
  // UpdateWindow paints at once; the focus is set only after showing, because EnsureFocus does
  // nothing while the window is hidden.
  UpdateWindow(Handle());
  EnsureFocus();
}

void TForm::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

// IsChild counts every descendant but not the form itself, so focus on the form's own window
// counts as not owned and EnsureFocus moves it to a control.
bool TForm::Owns(HWND window) const { return window != nullptr && IsChild(Handle(), window); }

void TForm::EnsureFocus() {
  // A hidden window takes no focus; showing it comes back here.
  if (!IsWindowVisible(Handle())) return;
  const HWND focus = GetFocus();
  if (Owns(focus) && IsWindowVisible(focus) && IsWindowEnabled(focus)) return;
  HWND target = nullptr;
  if (defaultButton != nullptr && IsWindowVisible(defaultButton->Handle()) && defaultButton->Enabled())
    target = defaultButton->Handle();
  else
    target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
  // The form's own window is the last resort when no control can take the focus.
  SetFocus(target != nullptr ? target : Handle());
  // Focus lent by a disabled control that moves on with its page stays lent.
  if (focus != nullptr && focus == focusLentTo_) focusLentTo_ = GetFocus();
}

void TForm::FocusNextAfter(HWND window) {
  // When window is the only tab stop, GetNextDlgTabItem returns it again and the form takes the
  // focus instead; focusLentTo_ records where the focus really landed, read back with GetFocus.
  const HWND next = GetNextDlgTabItem(Handle(), window, FALSE);
  SetFocus(next != nullptr && next != window ? next : Handle());
  focusLentBy_ = window;
  focusLentTo_ = GetFocus();
}

void TForm::ControlEnabled(HWND window) {
  // Only the control that lent the focus takes it back, and only if the focus has not moved since
  // and the control is visible; the loan is forgotten either way.
  if (window != focusLentBy_) return;
  if (GetFocus() == focusLentTo_ && IsWindowVisible(window)) SetFocus(window);
  focusLentBy_ = nullptr;
  focusLentTo_ = nullptr;
}

void TForm::ReportException(const char* message) {
  const std::wstring text = Widen(message);
  // A handler that throws falls through to the plain box, as does a missing handler.
  try {
    if (onException) {
      onException(text);
      return;
    }
  } catch (...) {
    // The handler itself failed; the plain box below still tells the user.
  }
  MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
}

bool TForm::PreTranslate(const MSG& message) {
  // Only Enter key-downs are examined; everything else goes on to the dialog manager.
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  const HWND focus = GetFocus();
  if (!Owns(focus)) return false;
  // The MSG is passed along so the control can answer for this very key.
  const auto code = SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
  // In a dialog the focused push button is the default one; the dialog manager only knows that in
  // dialogs, so Enter on any other push button is pressed here.
  if ((code & DLGC_WANTMESSAGE) != 0 || (code & DLGC_UNDEFPUSHBUTTON) == 0) return false;
  // BM_CLICK presses the focused push button; returning true keeps IsDialogMessageW from also
  // pressing the default button.
  SendMessageW(focus, BM_CLICK, 0, 0);
  return true;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // onMessage can take any message, including the ones handled below.
  if (onMessage && onMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CLOSE:
      // onCloseQuery returning false vetoes the close; without one the window always closes.
      if (!onCloseQuery || onCloseQuery()) DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      if (quitOnDestroy) PostQuitMessage(0);
      return 0;
    case WM_SHOWWINDOW:
      if (wParam != 0 && onShow) onShow();
      return 0;
    case WM_ACTIVATE:
      // Deactivation saves the focused control so reactivation can restore it; a saved window that
      // has since been hidden, disabled or destroyed gives way to EnsureFocus's choice.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (Owns(GetFocus())) savedFocus_ = GetFocus();
      } else {
        if (Owns(savedFocus_) && IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_))
          SetFocus(savedFocus_);
        else
          EnsureFocus();
        if (onActivate) onActivate();
      }
      return 0;
    case DM_GETDEFID:
      // IsDialogMessageW asks this to find the button Enter presses; DC_HASDEFID in the high word
      // marks the id as valid, and 0 means there is none.
      return defaultButton != nullptr ? MAKELRESULT(defaultButton->Id(), DC_HASDEFID) : 0;
    case WM_COMMAND: {
      const auto control = reinterpret_cast<HWND>(lParam);
      // A command with id IDCANCEL and no control window is how Escape arrives from the dialog
      // manager.
      if (control == nullptr && LOWORD(wParam) == IDCANCEL) {
        if (onCancelKey) onCancelKey();
      } else if (Owns(control) && GetParent(control) != Handle()) {
        // The dialog manager reports the default button here; its own parent knows the control.
        SendMessageW(GetParent(control), WM_COMMAND, wParam, lParam);
      } else {
        return TContainer::HandleMessage(message, wParam, lParam);
      }
      return 0;
    }
    default:
      return TContainer::HandleMessage(message, wParam, lParam);
  }
}

int RunMessageLoop(TForm& form) {
  MSG message{};
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; either ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    const HWND window = form.Handle();
    // PreTranslate goes first so that Enter on a push button is pressed before the dialog manager
    // could press the default button instead.
    if (window != nullptr && (form.PreTranslate(message) || IsDialogMessageW(window, &message))) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // WM_QUIT carries the code given to PostQuitMessage, which is 0 from the form's WM_DESTROY.
  return static_cast<int>(message.wParam);
}
