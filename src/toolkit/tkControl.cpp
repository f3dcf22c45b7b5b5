/*
 * Wraps Win32 windows in C++ control objects. A window of a toolkit class gets its object through
 * CreateOwn, which passes this as the creation parameter. OwnClassProc stores that pointer in
 * GWLP_USERDATA at WM_NCCREATE and sends each later message to the object's virtual HandleMessage
 * until WM_NCDESTROY. TContainer lays out its children through AlignItems, paints their background
 * and forwards their notifications. TGroupBox adds a system frame behind its children, and
 * TScrollBox shifts the layout by its scroll positions.
 */
#include "toolkit/tkControl.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "toolkit/tkForm.h"

namespace {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

TRect ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// TControl

TControl::TControl(TContainer& parent, int id)
    : form_(&parent.Form()), parent_(&parent), id_(id), font_(parent.Font()) {}

// The form's own object has no parent, so RealignParent and the background queries skip the parent
// step.
TControl::TControl(TForm& self) : form_(&self) {}

void RegisterToolkitClass(const wchar_t* className, UINT style, HICON icon, HICON smallIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = &TControl::OwnClassProc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);  // fails harmlessly when the class exists already
}

void TControl::CreateStandard(const wchar_t* className, DWORD style, DWORD exStyle) {
  // The id is passed as the child's menu handle, so WM_COMMAND to the parent carries it and
  // ChildOf can find the sender.
  handle_ = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                            parent_->Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), Instance(),
                            nullptr);
  if (handle_ == nullptr) throw std::runtime_error("A control window could not be created.");
  // The font is set without a redraw because the window is still hidden and has zero size.
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

void TControl::CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent) {
  const HMENU menu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr;
  // handle_ is not assigned from the result: OwnClassProc sets it during WM_NCCREATE, and
  // WM_NCDESTROY clears it again if creation fails later, which the test below relies on.
  CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent, menu, Instance(), this);
  if (handle_ == nullptr) throw std::runtime_error("A window could not be created.");
}

LRESULT CALLBACK TControl::OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    // Messages that arrive before WM_NCCREATE find no pointer and go to DefWindowProcW below.
    self = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->handle_ = window;
  }
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // Clearing the pointer and handle_ here means no message after destruction reaches the object,
  // and Handle() reports the window as gone.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // An exception is reported to the form instead of unwinding into Windows code, and the message
  // then returns 0.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& e) {
    self->Form().ReportException(e.what());
  } catch (...) {
    self->Form().ReportException("Unknown error");
  }
  return 0;
}

LRESULT TControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, message, wParam, lParam);
}

bool TControl::Visible() const { return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }

void TControl::SetVisible(bool visible) {
  // Returning early avoids a parent realignment when nothing changes.
  if (visible == Visible()) return;
  ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
  RealignParent();
}

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void TControl::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  const bool hadFocus = GetFocus() == handle_;
  EnableWindow(handle_, enabled ? TRUE : FALSE);
  // The focus is passed on from a control that was just disabled, so it is not left on a window
  // that takes no input.
  if (hadFocus) Form().FocusNextAfter(handle_);
  if (enabled) Form().ControlEnabled(handle_);
}

std::wstring TControl::Text() const {
  // One more character holds the terminator, and the resize keeps only the characters that were
  // actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TControl::SetText(const std::wstring& text) {
  // Equal text skips ContentChanged.
  if (text == Text()) return;
  SetWindowTextW(handle_, text.c_str());
  ContentChanged();
}

void TControl::SetFont(const TFontInfo& font) {
  font_ = font;
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
  ContentChanged();
}

HFONT TControl::FontHandle() const { return Form().FontHandle(font_); }

int TControl::Dpi() const { return Form().Dpi(); }

void TControl::RealignParent() const {
  if (parent_ != nullptr) parent_->Realign();
}

TLayoutItem TControl::LayoutItem() const {
  TLayoutItem item;
  item.align = align;
  // Lengths are kept unscaled and converted to pixels for the current DPI on each layout.
  item.margins = ScaleMargins(margins, Dpi());
  item.left = ScaleLength(left, Dpi());
  item.top = ScaleLength(top, Dpi());
  item.width = ScaleLength(width, Dpi());
  item.height = ScaleLength(height, Dpi());
  item.keepHeight = keepHeight;
  item.visible = Visible();
  return item;
}

void TControl::MoveTo(const TRect& rect) {
  SetWindowPos(handle_, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::Notify(WORD) {}

HBRUSH TControl::BackBrush() const { return parent_ != nullptr ? parent_->BackBrush() : GetSysColorBrush(COLOR_BTNFACE); }

COLORREF TControl::BackColor() const { return parent_ != nullptr ? parent_->BackColor() : GetSysColor(COLOR_BTNFACE); }

// TContainer

namespace {
constexpr wchar_t ContainerClass[] = L"VtContainer";
}

TContainer::TContainer(TContainer& parent, int id) : TControl(parent, id) {
  RegisterToolkitClass(ContainerClass, 0, nullptr, nullptr);
  CreateOwn(ContainerClass, ContainerStyle(), WS_EX_CONTROLPARENT, parent.Handle());
}

TContainer::TContainer(TForm& self) : TControl(self) {}

void TContainer::SetColor(COLORREF color) {
  color_ = color;
  brush_ = TGdiObject<HBRUSH>(CreateSolidBrush(color));
  InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH TContainer::BackBrush() const { return color_ ? brush_.Get() : TControl::BackBrush(); }

COLORREF TContainer::BackColor() const { return color_ ? *color_ : TControl::BackColor(); }

TRect TContainer::LayoutClient() const { return ClientRect(Handle()); }

TMargins TContainer::LayoutPadding() const { return ScaleMargins(padding, Dpi()); }

void TContainer::Realign() {
  // A container whose window does not exist yet, or no longer exists, has nothing to lay out.
  if (Handle() == nullptr) return;
  std::vector<TLayoutItem> items;
  items.reserve(children_.size());
  for (const auto& child : children_) items.push_back(child->LayoutItem());
  // items and rects run parallel to children_, and a hidden child keeps its old position.
  const std::vector<TRect> rects = AlignItems(LayoutClient(), LayoutPadding(), items);
  for (size_t i = 0; i < children_.size(); ++i)
    if (items[i].visible) children_[i]->MoveTo(rects[i]);
}

void TContainer::SetTabOrder(std::initializer_list<const TControl*> order) {
  HWND after = HWND_TOP;
  for (const TControl* control : order) {
    // Child z-order is the order of keyboard navigation, so each control goes right after the
    // previous one, starting at the top.
    SetWindowPos(control->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = control->Handle();
  }
}

TControl* TContainer::ChildOf(HWND window) const {
  for (const auto& child : children_)
    if (child->Handle() == window) return child.get();
  return nullptr;
}

LRESULT TContainer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Realign();
      return 0;
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(Handle(), &r);
      // Returning 1 tells Windows that the background is painted.
      FillRect(reinterpret_cast<HDC>(wParam), &r, BackBrush());
      return 1;
    }
    case WM_PRINTCLIENT: {
      // Themed controls ask for their parent's background this way.
      RECT r{};
      GetClientRect(Handle(), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, BackBrush());
      return 0;
    }
    case WM_COMMAND:
      // The notification code is in the high word of wParam, and the child's handle is in lParam.
      if (TControl* child = ChildOf(reinterpret_cast<HWND>(lParam))) child->Notify(HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const TControl* child = ChildOf(reinterpret_cast<HWND>(lParam));
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, child != nullptr ? child->BackColor() : BackColor());
      // The returned brush paints the control's background, so system controls take the colour of
      // their container or of themselves.
      return reinterpret_cast<LRESULT>(child != nullptr ? child->BackBrush() : BackBrush());
    }
    case WM_CLOSE:
      // Only the form closes; a multi-line edit posts this to its parent on Escape.
      return 0;
    default:
      return TControl::HandleMessage(message, wParam, lParam);
  }
}

// TGroupBox

namespace {
constexpr wchar_t GroupClass[] = L"VtGroup";
}

TGroupBox::TGroupBox(TContainer& parent, int id) : TContainer(parent, id) {
  // The system draws the frame only, so this window paints below its children itself: no
  // WS_CLIPCHILDREN here.
  SetWindowLongPtrW(Handle(), GWL_STYLE, GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
  frame_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0, 0, 0,
                           Handle(), nullptr, Instance(), nullptr);
  if (frame_ == nullptr) throw std::runtime_error("A group box could not be created.");
  SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

void TGroupBox::SetText(const std::wstring& text) {
  SetWindowTextW(frame_, text.c_str());
  TContainer::SetText(text);
}

TMargins TGroupBox::LayoutPadding() const {
  TMargins inner = TContainer::LayoutPadding();
  TEXTMETRICW tm{};
  HDC dc = GetDC(frame_);
  const HGDIOBJ old = SelectObject(dc, FontHandle());
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(frame_, dc);
  // Children start below the caption: the height of a line of the font plus 2 scaled pixels.
  // Example: a 16-pixel line with top padding 4 gives 22.
  inner.top += tm.tmHeight + ScaleLength(2, Dpi());
  return inner;
}

LRESULT TGroupBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The frame always covers the whole client area and stays at the bottom of the z-order, so
      // it is drawn under the children.
      SetWindowPos(frame_, HWND_BOTTOM, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOACTIVATE);
      break;
    case WM_SETFONT:
      // The frame shows the caption, so it gets the same font as the box.
      SendMessageW(frame_, WM_SETFONT, wParam, lParam);
      break;
    default:
      break;
  }
  return TContainer::HandleMessage(message, wParam, lParam);
}

// TScrollBox

TScrollBox::TScrollBox(TContainer& parent, int id) : TContainer(parent, id) {
  SetWindowLongPtrW(Handle(), GWL_STYLE, GetWindowLongPtrW(Handle(), GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
  // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the scroll bars added to the
  // style take effect.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  UpdateScrollBars();
}

void TScrollBox::SetRanges(int horizontal, int vertical) {
  if (horizontal == rangeH_ && vertical == rangeV_) return;
  rangeH_ = horizontal;
  rangeV_ = vertical;
  UpdateScrollBars();
  // A new range changes LayoutClient, so the children must be placed again.
  Realign();
}

void TScrollBox::UpdateScrollBars() {
  // Showing one bar narrows the client area, which may call for the other: two rounds settle it.
  for (int round = 0; round < 2; ++round) {
    const TRect client = ClientRect(Handle());
    const auto set = [&](int bar, int range, int page) {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_RANGE | SIF_PAGE;
      si.nMin = 0;
      // Example: range 500 and page 300 give a range of 0..499 with a 300-pixel page. With range
      // 200, nMax becomes 299 and the page covers it all, so there is nothing to scroll.
      si.nMax = std::max(range, page) - 1;
      si.nPage = static_cast<UINT>(std::max(page, 0));
      SetScrollInfo(Handle(), bar, &si, TRUE);
    };
    set(SB_HORZ, rangeH_, client.Width());
    set(SB_VERT, rangeV_, client.Height());
  }
}

TRect TScrollBox::LayoutClient() const {
  const TRect client = ClientRect(Handle());
  const int x = GetScrollPos(Handle(), SB_HORZ);
  const int y = GetScrollPos(Handle(), SB_VERT);
  // Example: client width 300, horizontal range 500 and position 120 give the layout area
  // -120..380, so children move left as the box scrolls right.
  return {-x, -y, std::max(client.Width(), rangeH_) - x, std::max(client.Height(), rangeV_) - y};
}

void TScrollBox::Scroll(int bar, WORD request) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, &si);
  // One line step is 16 pixels at 96 DPI, scaled to the current DPI.
  const int line = ScaleLength(16, Dpi());
  int pos = si.nPos;
  switch (request) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(Handle(), bar, &si, TRUE);  // clamps to the range
  Realign();
  InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT TScrollBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The page sizes follow the new client size, and the base handler then realigns.
      UpdateScrollBars();
      break;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    default:
      break;
  }
  return TContainer::HandleMessage(message, wParam, lParam);
}
