/*
 * Computes children's rectangles with plain arithmetic and no window calls: lengths are scaled
 * from 96 pixels per inch, and AlignItems carves a shrinking free rectangle out of the padded
 * client area one alignment kind at a time. Every placement clamps sizes at zero, so crowded
 * layouts collapse items rather than inverting rectangles.
 */
#include "toolkit/tkLayout.h"

#include <algorithm>

namespace {

// Whole pixels, halves away from zero, as MulDiv rounds.
int RoundedRatio(int value, int numerator, int denominator) {
  // The product is taken in 64 bits so a large length times the DPI can't overflow; adding or
  // subtracting half the denominator before the truncating division rounds halves away from zero:
  // 3 at 144 DPI is 4.5 and gives 5, and -3 gives -5.
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

TRect Sized(int left, int top, int width, int height) {
  return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

// The item's height in a Left/Right slot of the given top and height.
TRect SideSlot(const TLayoutItem& item, int x, int slotTop, int slotHeight) {
  const TMargins& m = item.margins;
  // The space between the margins may be negative, and Sized then gives a zero height. With
  // keepHeight, a slot of 100 and an item of 30 put the item 35 below the slot top, any odd pixel
  // going below.
  const int available = slotHeight - m.top - m.bottom;
  if (!item.keepHeight) return Sized(x, slotTop + m.top, item.width, available);
  return Sized(x, slotTop + m.top + (available - item.height) / 2, item.width, item.height);
}

}  // namespace

int ScaleLength(int length, int dpi) { return RoundedRatio(length, dpi, 96); }

TMargins ScaleMargins(const TMargins& margins, int dpi) {
  return {ScaleLength(margins.left, dpi), ScaleLength(margins.top, dpi), ScaleLength(margins.right, dpi),
          ScaleLength(margins.bottom, dpi)};
}

TRect Deflate(const TRect& area, const TMargins& margins) {
  const int left = area.left + margins.left;
  const int top = area.top + margins.top;
  return {left, top, std::max(left, area.right - margins.right), std::max(top, area.bottom - margins.bottom)};
}

std::vector<TRect> AlignItems(const TRect& client, const TMargins& padding, std::span<const TLayoutItem> items) {
  // Invisible items keep this default empty rectangle at the origin.
  std::vector<TRect> result(items.size());
  TRect rest = Deflate(client, padding);
  // rest shrinks as each Top, Bottom, Left and Right item is placed; the clamps keep its right and
  // bottom from passing its left and top.
  const auto place = [&](TAlign kind, auto&& placeOne) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].visible && items[i].align == kind) result[i] = placeOne(items[i]);
  };
  // Tops and Bottoms span the whole width left by the padding, so Left and Right items get only
  // the height between the two stacks. For a 400 by 300 client without padding, a Top of height 40
  // gets {0,0,400,40}, a Left of width 100 then gets {0,40,100,300}, and a Client gets
  // {100,40,400,300}.
  place(TAlign::Top, [&](const TLayoutItem& it) {
    const TMargins& m = it.margins;
    const TRect r = Sized(rest.left + m.left, rest.top + m.top, rest.Width() - m.left - m.right, it.height);
    rest.top = std::min(rest.bottom, r.bottom + m.bottom);
    return r;
  });
  place(TAlign::Bottom, [&](const TLayoutItem& it) {
    const TMargins& m = it.margins;
    const TRect r = Sized(rest.left + m.left, rest.bottom - m.bottom - it.height, rest.Width() - m.left - m.right,
                          it.height);
    rest.bottom = std::max(rest.top, r.top - m.top);
    return r;
  });
  place(TAlign::Left, [&](const TLayoutItem& it) {
    const TRect r = SideSlot(it, rest.left + it.margins.left, rest.top, rest.Height());
    rest.left = std::min(rest.right, r.right + it.margins.right);
    return r;
  });
  place(TAlign::Right, [&](const TLayoutItem& it) {
    const TRect r = SideSlot(it, rest.right - it.margins.right - it.width, rest.top, rest.Height());
    rest.right = std::max(rest.left, r.left - it.margins.left);
    return r;
  });
  // rest is not changed here, so several Client items all get the same rectangle.
  place(TAlign::Client, [&](const TLayoutItem& it) { return Deflate(rest, it.margins); });
  // Measured from client rather than rest, so neither padding nor aligned siblings move these
  // items.
  place(TAlign::None, [&](const TLayoutItem& it) { return Sized(client.left + it.left, client.top + it.top, it.width, it.height); });
  return result;
}
