#pragma once
// The base of the window toolkit: a control owns one window; a container owns its child controls
// and lays them out by their alignment. Lengths are given at 96 pixels per inch and scaled by the
// form's DPI. Windows own the window tree (destroying the form destroys every window); the
// containers own the control objects.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/WinCalls.h"
#include "toolkit/tkLayout.h"

class TContainer;
class TForm;

// A font of the form's face: height in pixels at 96 pixels per inch, or in points.
struct TFontInfo {
  int size = 12;
  bool inPoints = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const TFontInfo&) const = default;
};

// Owns a GDI object (font, brush, bitmap).
template <class THandle>
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(THandle handle) : handle_(handle) {}
  ~TGdiObject() {
    if (handle_ != nullptr) DeleteObject(handle_);
  }
  TGdiObject(TGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  THandle Get() const { return handle_; }

 private:
  THandle handle_ = nullptr;
};

class TControl {
 public:
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return handle_; }
  int Id() const { return id_; }
  TForm& Form() const { return *form_; }
  TContainer* Parent() const { return parent_; }

  // Placement at 96 pixels per inch; the parent applies it when it realigns.
  TAlign align = TAlign::None;
  TMargins margins;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool keepHeight = false;
  void Place(TAlign how, int w, int h, TMargins around = {}) {
    align = how;
    width = w;
    height = h;
    margins = around;
  }

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  // A control that is disabled while it has the focus hands the focus on, and takes it back when
  // it is enabled again unless the focus was moved meanwhile.
  void SetEnabled(bool enabled);
  std::wstring Text() const;
  virtual void SetText(const std::wstring& text);
  const TFontInfo& Font() const { return font_; }
  void SetFont(const TFontInfo& font);

  // The layout's view of this control, in device pixels.
  virtual TLayoutItem LayoutItem() const;
  // Moves the window to the rectangle the layout gave it.
  virtual void MoveTo(const TRect& rect);
  // A WM_COMMAND notification from this control's window.
  virtual void Notify(WORD code);
  // What is painted behind this control's content; the parent's background unless overridden.
  virtual HBRUSH BackBrush() const;
  virtual COLORREF BackColor() const;

 protected:
  TControl(TContainer& parent, int id);
  explicit TControl(TForm& self);

  // A window of a standard class (BUTTON, EDIT ...) as this control's window.
  void CreateStandard(const wchar_t* className, DWORD style, DWORD exStyle = 0);
  // A window of one of the toolkit's own classes; its messages go to HandleMessage.
  void CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Called when the text or font changed: a control whose size follows them asks for a new layout.
  virtual void ContentChanged() {}
  HFONT FontHandle() const;
  int Dpi() const;
  void RealignParent() const;

 public:
  // The window procedure of every toolkit class: it reaches the control through GWLP_USERDATA, set
  // at WM_NCCREATE, and hands any exception to the form.
  static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND handle_ = nullptr;
  TForm* form_;
  TContainer* parent_ = nullptr;
  int id_ = 0;
  TFontInfo font_;
};

// Registers a window class of the toolkit once per process; repeated calls are harmless.
void RegisterToolkitClass(const wchar_t* className, UINT style, HICON icon, HICON smallIcon);

class TContainer : public TControl {
 public:
  TContainer(TContainer& parent, int id);

  template <class T, class... TArgs>
  T& Add(TArgs&&... args) {
    auto child = std::make_unique<T>(*this, std::forward<TArgs>(args)...);
    T& result = *child;
    children_.push_back(std::move(child));
    return result;
  }

  // Inner spacing at 96 pixels per inch, kept free of aligned children.
  TMargins padding;
  // A background of its own; without one the container shows its parent's.
  void SetColor(COLORREF color);
  void Realign();
  // Orders the children's windows for the keyboard (Tab) without changing the layout.
  void SetTabOrder(std::initializer_list<const TControl*> order);
  // The child control whose window this is; nullptr for any other window.
  TControl* ChildOf(HWND window) const;

  HBRUSH BackBrush() const override;
  COLORREF BackColor() const override;

 protected:
  explicit TContainer(TForm& self);
  // The rectangle the children are aligned in, and the padding inside it, in device pixels.
  virtual TRect LayoutClient() const;
  virtual TMargins LayoutPadding() const;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  static DWORD ContainerStyle() { return WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS; }

 private:
  std::vector<std::unique_ptr<TControl>> children_;
  std::optional<COLORREF> color_;
  TGdiObject<HBRUSH> brush_;
};

// A plain area: panels, and the pages of a wizard.
class TPanel : public TContainer {
 public:
  using TContainer::TContainer;
};

class TFrame : public TContainer {
 public:
  using TContainer::TContainer;
};

// A captioned frame around its children; the caption's height is kept free at the top.
class TGroupBox : public TContainer {
 public:
  TGroupBox(TContainer& parent, int id);
  void SetText(const std::wstring& text) override;

 protected:
  TMargins LayoutPadding() const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND frame_ = nullptr;  // the system's group-box button, below every child
};

// Scrolls its children over an area of at least the given ranges (device pixels).
class TScrollBox : public TContainer {
 public:
  TScrollBox(TContainer& parent, int id);
  void SetRanges(int horizontal, int vertical);
  // The scrolled area the children are aligned in, in client coordinates.
  TRect ContentRect() const { return LayoutClient(); }

 protected:
  TRect LayoutClient() const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateScrollBars();
  void Scroll(int bar, WORD request);

  int rangeH_ = 0;
  int rangeV_ = 0;
};
