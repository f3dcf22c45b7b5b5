/*
 * Implements the toolkit's leaf controls over Win32. Labels and images are windows of the
 * toolkit's own classes that paint themselves through HandleMessage and Paint. Buttons, check
 * boxes, combo boxes and memos wrap standard system controls made by CreateStandard and are driven
 * by messages. The scope guards in the anonymous namespace pair each GDI acquisition (GetDC,
 * CreateCompatibleDC, SelectObject, BeginPaint) with its release, so every return path undoes it.
 * User actions arrive through Notify, which passes only the matching notification code to the
 * control's callback; the BM_SETCHECK and CB_SETCURSEL messages the program sends raise no such
 * notification.
 */
#include "toolkit/tkWidgets.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/tkForm.h"

namespace {

// Names under which the label and image window classes are registered by their constructors.
constexpr wchar_t LabelClass[] = L"VtLabel";
constexpr wchar_t ImageClass[] = L"VtImage";

// The DC of a window's client area, released on every path.
class TWindowDC {
 public:
  explicit TWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~TWindowDC() { ReleaseDC(window_, dc_); }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An off-screen DC compatible with a given DC, deleted when the scope ends; Paint of TImage uses
// it as the blit source.
class TMemoryDC {
 public:
  explicit TMemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
  ~TMemoryDC() { DeleteDC(dc_); }
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects a GDI object into a DC for a scope.
class TSelection {
 public:
  // SelectObject returns the object it displaced. Restoring it in the destructor leaves the DC as
  // it was found, and the selected object is no longer held by the DC.
  TSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~TSelection() { SelectObject(dc_, old_); }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint validates the update region, so the same area is not sent WM_PAINT again; EndPaint
// runs on every exit.
class TPaint {
 public:
  explicit TPaint(HWND window) : window_(window) { BeginPaint(window, &ps_); }
  ~TPaint() { EndPaint(window_, &ps_); }
  TPaint(const TPaint&) = delete;
  TPaint& operator=(const TPaint&) = delete;
  HDC Get() const { return ps_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
};

// Left and any unlisted value fall to DT_LEFT.
UINT AlignFlag(TTextAlign align) {
  switch (align) {
    case TTextAlign::Center: return DT_CENTER;
    case TTextAlign::Right: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

// Only End and Path map to a system flag. None and Word give 0, because Word is fitted by hand in
// TLabel::Paint.
UINT EllipsisFlag(TEllipsis ellipsis) {
  switch (ellipsis) {
    case TEllipsis::End: return DT_END_ELLIPSIS;
    case TEllipsis::Path: return DT_PATH_ELLIPSIS;
    default: return 0;
  }
}

// Lines are joined with CRLF, which a multiline edit control needs to break lines, and no
// separator trails. For example {"a","b"} gives "a\r\nb", and an empty vector gives an empty
// string.
std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += L"\r\n";
    text += lines[i];
  }
  return text;
}

// A read-only memo gives Tab, Enter and Escape back to the dialog manager, and is not selected
// whole when tabbed into.
LRESULT CALLBACK MemoKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  // The edit's own answer is kept and only these bits are cleared, so the other keys the edit asks
  // for stay with it.
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(window, message, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_HASSETSEL);
  // The subclass is removed on the window's last message so that its entry does not outlive the
  // window; the message still goes on below.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, MemoKeys, id);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// TLabel

TLabel::TLabel(TContainer& parent, int id) : TControl(parent, id) {
  // CS_HREDRAW and CS_VREDRAW repaint the whole label on resize, because alignment, wrapping and
  // ellipsis depend on its size.
  RegisterToolkitClass(LabelClass, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
  CreateOwn(LabelClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parent.Handle());
}

// Measures with the label's own font selected into a screen DC. The height is one line (tmHeight);
// the width is the single-line extent plus one pixel, and it is set only for alignments that leave
// the width to the control. Without autoSize the base item returns unchanged.
TLayoutItem TLabel::LayoutItem() const {
  TLayoutItem item = TControl::LayoutItem();
  if (!autoSize) return item;
  TWindowDC dc(Handle());
  TSelection font(dc.Get(), FontHandle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc.Get(), &tm);
  item.height = tm.tmHeight;
  if (align == TAlign::None || align == TAlign::Left || align == TAlign::Right) {
    const std::wstring text = Text();
    RECT calc{0, 0, 0, 0};
    // With DT_CALCRECT nothing is drawn; on a zero rect with DT_SINGLELINE, right is set to the
    // text's width.
    DrawTextW(dc.Get(), text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    item.width = calc.right + 1;
  }
  return item;
}

// The parent is relaid out only with autoSize, because only then does the label's size follow its
// text and font.
void TLabel::ContentChanged() {
  InvalidateRect(Handle(), nullptr, TRUE);
  if (autoSize) RealignParent();
}

// Fills the whole client area itself, since WM_ERASEBKGND is swallowed. It then draws the text
// without a background, in the system window-text colour when enabled and in gray text when
// disabled.
void TLabel::Paint(HDC dc) const {
  RECT area{};
  GetClientRect(Handle(), &area);
  FillRect(dc, &area, BackBrush());
  TSelection font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  std::wstring text = Text();
  // Wine draws the last letters of some texts a pixel or two past the width it measures for them,
  // and clipping to the measured box would cut them off: right-aligned text keeps a small gap,
  // and only the window's own edges clip.
  RECT box = area;
  // The gap is 2 units scaled to the window's DPI; std::max keeps right from passing left in a
  // very narrow label.
  if (textAlign == TTextAlign::Right) box.right = std::max<LONG>(box.left, box.right - ScaleLength(2, Dpi()));
  // DT_NOPREFIX draws & as itself instead of as a mnemonic underline.
  UINT flags = DT_NOPREFIX | DT_NOCLIP | AlignFlag(textAlign);
  // DT_EDITCONTROL makes wrapped text break as a multiline edit does. DrawText honours DT_VCENTER
  // only with DT_SINGLELINE, so vertical centring applies to unwrapped text only.
  if (wordWrap)
    flags |= DT_WORDBREAK | DT_EDITCONTROL;
  else
    flags |= DT_SINGLELINE | (verticalCenter ? DT_VCENTER : 0);
  // Word always takes this path, and so does any ellipsis but None on a wrapped label; wrapped
  // labels therefore never get the system ellipsis flags.
  if (ellipsis == TEllipsis::Word || (wordWrap && ellipsis != TEllipsis::None)) {
    // Cut after the last whole word that fits. The system's word ellipsis misplaces right-aligned
    // text under Wine and does not cut wrapped text at all, so the fitting is done here.
    const LONG w = box.right - box.left;
    const LONG h = box.bottom - box.top;
    // The predicate measures each candidate with the same flags as the final draw, so the fit
    // matches what is painted. The width must stay within the box, and with wrapping the height of
    // all lines must too.
    text = FitWordsWithEllipsis(text, [&](const std::wstring& candidate) {
      RECT calc{0, 0, w, 0};
      DrawTextW(dc, candidate.c_str(), -1, &calc, flags | DT_CALCRECT);
      return calc.right <= w && (!wordWrap || calc.bottom <= h);
    });
  } else if (!wordWrap) {
    // Only single-line text reaches this: it gets DT_END_ELLIPSIS or DT_PATH_ELLIPSIS, or no flag
    // for None.
    flags |= EllipsisFlag(ellipsis);
  }
  DrawTextW(dc, text.c_str(), -1, &box, flags);
}

LRESULT TLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      TPaint paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    // Erasing is skipped because Paint fills the whole area, which avoids a second fill and its
    // flicker.
    case WM_ERASEBKGND:
      return 1;
    // DLGC_STATIC tells the dialog manager that the label takes no keyboard input.
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    // HTTRANSPARENT passes mouse hits to the window beneath in the same thread, so the label never
    // takes clicks.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    // The font in wParam is not stored: Paint uses FontHandle(), so this message only repaints.
    case WM_SETFONT:
      InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FontHandle());
    // DefWindowProcW stores the new window text; the label is invalidated afterwards so that it
    // repaints with it.
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(Handle(), message, wParam, lParam);
      InvalidateRect(Handle(), nullptr, TRUE);
      return result;
    }
    default:
      return TControl::HandleMessage(message, wParam, lParam);
  }
}

// TButton

TButton::TButton(TContainer& parent, int id) : TControl(parent, id) {
  // WS_GROUP puts each button in its own group, so arrow keys do not move focus to its neighbours.
  CreateStandard(L"BUTTON", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);
  keepHeight = true;
}

void TButton::SetDefault(bool isDefault) {
  // With TRUE the button repaints in its new style. Only the look changes: the form's default
  // button is set separately.
  SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Notify(WORD code) {
  // A click is passed on only while the button is enabled and a handler is set.
  if (code == BN_CLICKED && Enabled() && onClick) onClick();
}

// TCheckBox

TCheckBox::TCheckBox(TContainer& parent, int id) : TControl(parent, id) {
  CreateStandard(L"BUTTON", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX);
}

// Indeterminate and unchecked both read as false.
bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Notify(WORD code) {
  // BS_AUTOCHECKBOX toggles the mark before BN_CLICKED arrives, so Checked() inside onClick
  // already gives the new state.
  if (code == BN_CLICKED && onClick) onClick();
}

// TComboBox

TComboBox::TComboBox(TContainer& parent, int id) : TControl(parent, id) {
  CreateStandard(L"COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST);
}

void TComboBox::Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

void TComboBox::AddItem(const std::wstring& item) {
  SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int TComboBox::ItemIndex() const {
  const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
  // The result is turned into -1 before it is narrowed to int.
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TComboBox::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TComboBox::Notify(WORD code) {
  // In a drop-down list CBN_SELCHANGE also fires while the user steps through the closed list with
  // the arrow keys, so onSelect can run once per step.
  if (code == CBN_SELCHANGE && onSelect) onSelect();
}

void TComboBox::MoveTo(const TRect& rect) {
  // The window's height includes the dropped-down list.
  TRect withList = rect;
  // The list's drop height is 160 units scaled to the window's DPI.
  withList.bottom += ScaleLength(160, Dpi());
  TControl::MoveTo(withList);
}

// TMemo

TMemo::TMemo(TContainer& parent, int id) : TControl(parent, id) {
  CreateStandard(L"EDIT",
                 WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                 WS_EX_CLIENTEDGE);
  // A limit of 0 lifts the edit control's default text cap, so long texts are not cut off.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
  // Subclass id 0; MemoKeys removes itself when the window is destroyed.
  SetWindowSubclass(Handle(), MemoKeys, 0, 0);
}

void TMemo::Clear() { SetLines({}); }

// lines_ mirrors the control's text, so Lines() answers without parsing the control.
void TMemo::SetLines(const std::vector<std::wstring>& lines) {
  lines_ = lines;
  SetWindowTextW(Handle(), JoinLines(lines_).c_str());
}

void TMemo::AddLine(const std::wstring& line) {
  // The separator goes before the new line, so the text never ends in an empty line, and the first
  // line of an empty memo gets none. This relies on lines_ matching the control's text.
  const std::wstring piece = (lines_.empty() ? L"" : L"\r\n") + line;
  lines_.push_back(line);
  // The selection is collapsed at the end and then replaced, which appends without resetting the
  // whole text. The caret then sits after the new line, where EM_SCROLLCARET scrolls to.
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(Handle()));
  SendMessageW(Handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

// BackBrush and BackColor both follow parentColor, so the painted background and the colour
// reported for it stay the same.
HBRUSH TMemo::BackBrush() const { return parentColor ? TControl::BackBrush() : GetSysColorBrush(COLOR_WINDOW); }

COLORREF TMemo::BackColor() const { return parentColor ? TControl::BackColor() : GetSysColor(COLOR_WINDOW); }

// TImage

TImage::TImage(TContainer& parent, int id) : TControl(parent, id) {
  RegisterToolkitClass(ImageClass, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
  CreateOwn(ImageClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parent.Handle());
}

void TImage::LoadBitmapResource(int resourceId) {
  // The new bitmap replaces the one held in bitmap_. LR_CREATEDIBSECTION loads a DIB section
  // instead of mapping the colours to the display. A failed load leaves a null handle, which Paint
  // treats as no picture.
  bitmap_ = TGdiObject<HBITMAP>(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::Paint(HDC dc) const {
  RECT area{};
  GetClientRect(Handle(), &area);
  FillRect(dc, &area, BackBrush());
  // With no bitmap only the background is shown.
  if (bitmap_.Get() == nullptr) return;
  BITMAP info{};
  GetObjectW(bitmap_.Get(), sizeof info, &info);
  TMemoryDC source(dc);
  TSelection picture(source.Get(), bitmap_.Get());
  if (transparent) {
    // Row bmHeight - 1 of the memory DC is the bitmap's bottom row, so the key is the bottom-left
    // pixel; every pixel of that colour is left out.
    const COLORREF key = GetPixel(source.Get(), 0, info.bmHeight - 1);
    // Both branches stretch the whole bitmap over the client area; for example, a 32x32 bitmap in
    // a 48x48 control is scaled by 1.5.
    TransparentBlt(dc, 0, 0, area.right, area.bottom, source.Get(), 0, 0, info.bmWidth, info.bmHeight, key);
  } else {
    // HALFTONE averages pixels while scaling, and the brush origin has to be set again after
    // choosing that mode.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, area.right, area.bottom, source.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  }
}

LRESULT TImage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      TPaint paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return TControl::HandleMessage(message, wParam, lParam);
  }
}
