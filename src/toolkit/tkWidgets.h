#pragma once
// The leaf controls of the toolkit. A change that the program makes (a caption, a check mark, a
// selection) raises no event; only the user's actions do.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/tkControl.h"

enum class TEllipsis : uint8_t { None, End, Word, Path };
enum class TTextAlign : uint8_t { Left, Center, Right };

// Text on its parent's background. Without wordWrap it is one line; a text that does not fit is cut
// as ellipsis says. autoSize makes its height one line of its font, and its width the text's width
// where its alignment does not stretch it.
class TLabel : public TControl {
 public:
  TLabel(TContainer& parent, int id);

  TTextAlign textAlign = TTextAlign::Left;
  bool verticalCenter = false;
  bool wordWrap = false;
  TEllipsis ellipsis = TEllipsis::None;
  bool autoSize = true;

  TLayoutItem LayoutItem() const override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ContentChanged() override;

 private:
  void Paint(HDC dc) const;
};

class TButton : public TControl {
 public:
  TButton(TContainer& parent, int id);
  // The button that Enter presses: drawn as the default one.
  void SetDefault(bool isDefault);
  std::function<void()> onClick;
  void Notify(WORD code) override;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TContainer& parent, int id);
  bool Checked() const;
  void SetChecked(bool checked);
  // The user changed the check mark.
  std::function<void()> onClick;
  void Notify(WORD code) override;
};

// A drop-down list to pick one item from.
class TComboBox : public TControl {
 public:
  TComboBox(TContainer& parent, int id);
  void Clear();
  void AddItem(const std::wstring& item);
  // -1 when no item is selected.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The user selected an item.
  std::function<void()> onSelect;
  void Notify(WORD code) override;
  void MoveTo(const TRect& rect) override;
};

// Read-only text of many lines with a vertical scroll bar; long lines wrap. Tab, Enter and Escape
// keep their meaning for the window instead of going into the text.
class TMemo : public TControl {
 public:
  TMemo(TContainer& parent, int id);
  // Painted on the parent's background instead of the window colour.
  bool parentColor = false;

  const std::vector<std::wstring>& Lines() const { return lines_; }
  void Clear();
  void SetLines(const std::vector<std::wstring>& lines);
  // Appends a line and scrolls it into view.
  void AddLine(const std::wstring& line);

  HBRUSH BackBrush() const override;
  COLORREF BackColor() const override;

 private:
  std::vector<std::wstring> lines_;
};

// A bitmap resource drawn over the control's whole area; transparent takes the colour of its
// bottom-left pixel as see-through.
class TImage : public TControl {
 public:
  TImage(TContainer& parent, int id);
  void LoadBitmapResource(int resourceId);
  bool transparent = false;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc) const;
  TGdiObject<HBITMAP> bitmap_;
};
