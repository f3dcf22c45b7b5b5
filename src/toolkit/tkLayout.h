#pragma once
// The alignment rules of the window toolkit, free of any window: given a container's client area
// and its children in creation order, where each child goes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class TAlign : uint8_t { None, Top, Bottom, Left, Right, Client };

struct TMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const TRect&) const = default;
};

// One child as the layout sees it, in device pixels.
struct TLayoutItem {
  TAlign align = TAlign::None;
  TMargins margins;
  int left = 0;  // None: position relative to the container's origin
  int top = 0;
  int width = 0;
  int height = 0;
  // Left and Right: keep `height` and centre it in the slot instead of taking the slot's height.
  bool keepHeight = false;
  bool visible = true;
};

// Device pixels of a length given at 96 pixels per inch, rounded to the nearest pixel.
int ScaleLength(int length, int dpi);
TMargins ScaleMargins(const TMargins& margins, int dpi);
// area without the margins on its four sides; never of negative size.
TRect Deflate(const TRect& area, const TMargins& margins);

// The rectangle of each item inside client less padding. Kinds are placed in the order Top (stacking downwards),
// Bottom (upwards), Left (rightwards), Right (leftwards), each kind in creation order, and every
// Client item then fills what is left. None items keep their position relative to client's origin,
// whatever the padding. An invisible item takes
// no space and gets an empty rectangle. No rectangle has a negative size.
std::vector<TRect> AlignItems(const TRect& client, const TMargins& padding, std::span<const TLayoutItem> items);

// The longest front part of text, cut after a whole word and followed by "...", for which fits
// answers true; text itself when it fits, and "..." alone when no word fits. fits must grow
// monotonically false as the text gets longer.
template <class TFits>
std::wstring FitWordsWithEllipsis(const std::wstring& text, TFits&& fits) {
  if (fits(text)) return text;
  const std::wstring ellipsis = L"...";
  // Word ends: the positions just before a blank that follows a non-blank.
  std::vector<size_t> ends;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == L' ' && text[i - 1] != L' ') ends.push_back(i);
  size_t low = 0, high = ends.size();  // answer: the number of word ends usable, found by bisection
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (fits(text.substr(0, ends[mid - 1]) + ellipsis))
      low = mid;
    else
      high = mid - 1;
  }
  return low == 0 ? ellipsis : text.substr(0, ends[low - 1]) + ellipsis;
}
