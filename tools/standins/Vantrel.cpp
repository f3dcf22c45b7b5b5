// Stand-in for the Vantrel application: a window that names the program and its version, so that
// starting the installed program visibly works. It closes like any other window.
#include <windows.h>

namespace {

constexpr wchar_t kClassName[] = L"VantrelStandinWindow";
constexpr wchar_t kTitle[] = L"Vantrel 4.40 (x64)";
constexpr wchar_t kMessage[] =
    L"Vantrel 4.40 (x64)\n\n"
    L"This is a stand-in program. It takes the place of the Vantrel application so that the setup "
    L"has a real program to install and start; it has no other function.\n\n"
    L"Copyright (C) Corvanel";
constexpr wchar_t kCloseText[] = L"Close";

// The client area is 440 by 150. The text box spans from the margin down to 92, above the button
// row. The button fills 336 to 424 across and 108 to 134 down.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 150;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
// Without WS_THICKFRAME or WS_MAXIMIZEBOX, the window keeps its fixed size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Holds the system message font. handle_ stays null when the metrics query fails, and the controls
// then keep their default font.
class TFont {
 public:
  TFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      handle_ = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  ~TFont() {
    if (handle_) DeleteObject(handle_);
  }
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  HFONT Handle() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

HWND AddChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, RECT box, int id, HFONT font) {
  // The child's id goes in the menu parameter; the static text uses -1 because nothing refers to
  // it.
  HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                               box.right - box.left, box.bottom - box.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  // FALSE skips an immediate redraw, because the window is not shown yet.
  if (child && font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

bool AddControls(HWND window, HFONT font) {
  const RECT textBox{kMargin, kMargin, kClientWidth - kMargin, kClientHeight - 2 * kMargin - kButtonHeight};
  const RECT buttonBox{kClientWidth - kMargin - kButtonWidth, kClientHeight - kMargin - kButtonHeight,
                       kClientWidth - kMargin, kClientHeight - kMargin};
  return AddChild(window, L"STATIC", kMessage, SS_LEFT, textBox, -1, font) &&
         AddChild(window, L"BUTTON", kCloseText, WS_TABSTOP | BS_DEFPUSHBUTTON, buttonBox, IDCANCEL, font);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // The font arrives as the last argument of CreateWindowExW. Returning -1 makes that call
      // fail, so wWinMain returns 1.
      return AddControls(window, static_cast<HFONT>(create->lpCreateParams)) ? 0 : -1;
    }
    case WM_COMMAND:
      // IsDialogMessageW turns Escape into IDCANCEL and Enter into IDOK, so both keys and the
      // Close button post WM_CLOSE. DefWindowProcW then destroys the window.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_DESTROY:
      // Posts WM_QUIT with 0, which ends the loop in wWinMain and becomes the exit code.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one may stand in for a brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

HWND CreateMainWindow(HINSTANCE instance, HFONT font) {
  RECT frame{0, 0, kClientWidth, kClientHeight};
  // Grows the rectangle by the caption and border, so the client area comes out at 440 by 150.
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  return CreateWindowExW(0, kClassName, kTitle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                         frame.bottom - frame.top, nullptr, nullptr, instance, font);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Declared first, so the font outlives the window and its controls until wWinMain returns.
  const TFont font;
  if (!RegisterWindowClass(instance)) return 1;
  HWND window = CreateMainWindow(instance, font.Handle());
  if (!window) return 1;
  ShowWindow(window, show);

  // The dialog manager gives the window Tab, Enter and Escape.
  MSG message;
  BOOL got;
  // GetMessageW returns 0 on WM_QUIT and -1 on error; both end the loop.
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // WM_QUIT carries PostQuitMessage's 0 in wParam; an error from GetMessageW returns 1.
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}
